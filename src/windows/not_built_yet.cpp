// Services of windows/ that are not built yet.
#include "shell/ui/not_built_yet.h"
#include "model/site.h"
#include "windows/map_features.h"
#include "windows/mwindow.h"

int map_feature_dlg(int, int, int, int)
{
    not_built_yet("map_feature_dlg");
    return 0;
}

void clear_images(int)
{
    not_built_yet("clear_images (waypoint icons)");
}

void (*clear_map_painted_test_stand_in)(int) = nullptr;

void clear_map_painted(int keep_groups)
{
    if (clear_map_painted_test_stand_in != nullptr) {
        clear_map_painted_test_stand_in(keep_groups);
        return;
    }
    not_built_yet("clear_map_painted (map routes)");
}

int icons_under_mouse()
{
    not_built_yet("waypoint icons under the mouse");
    return 0;
}

int mwindow::update_pasted_background()
{
    not_built_yet("update_pasted_background (map overlays)");
    return 0;
}

int mwindow::show_scale(int)
{
    not_built_yet("show_scale (map scale bar)");
    return 0;
}

void wpt_icn_profile_paste(flight*, int)
{
    not_built_yet("wpt_icn (Mission Profile waypoint icons)");
}

void Target_Site::Show(int, int)
{
    not_built_yet("Target_Site::Show (site icons)");
}

int Target_Site::hit(int, int)
{
    not_built_yet("Target_Site::hit (site icons)");
    return 0;
}

void miss_zone::show()
{
    not_built_yet("miss_zone::show (zone boxes)");
}

int miss_zone::hit(int, int) const
{
    not_built_yet("miss_zone::hit (zone boxes)");
    return 0;
}
