#include "windows/not_built_yet.h"

#include <cstdio>

void not_built_yet_reset_scanner_wins()
{
    std::fprintf(stderr, "PLACEHOLDER reset_scanner_wins: mission lists not built yet\n");
}

void not_built_yet_Set_Mission_Globals()
{
    std::fprintf(stderr, "PLACEHOLDER Set_Mission_Globals: mission lists not built yet\n");
}

#include "windows/mwindow.h"
#include "shell/ui/kit_globals.h"

void not_built_yet_mission_list_setup(mwindow& win)
{
    std::fprintf(stderr, "PLACEHOLDER mission-list set-up of window %d: not built yet\n",
                 win.win_number);
}

namespace {
void say_once(bool& said, const char* text)
{
    if (!said)
        std::fprintf(stderr, "PLACEHOLDER %s: not built yet\n", text);
    said = true;
}
}  // namespace

void not_built_yet_clear_images(int)
{
    static bool said = false;
    say_once(said, "clear_images (waypoint icons)");
}

void not_built_yet_clear_map_painted(int)
{
    static bool said = false;
    say_once(said, "clear_map_painted (map routes)");
}

void not_built_yet_update_pasted_background(mwindow&)
{
    static bool said = false;
    say_once(said, "update_pasted_background (map overlays)");
}

void not_built_yet_show_scale(mwindow&)
{
    static bool said = false;
    say_once(said, "show_scale (map scale bar)");
}

int not_built_yet_icons_under_mouse()
{
    static bool said = false;
    say_once(said, "waypoint icons under the mouse");
    return 0;
}

void not_built_yet_list_reset(mwindow&)
{
    static bool said = false;
    say_once(said, "mission-list reset");
}

Target_Site* not_built_yet_get_tsite_ptr(const char*)
{
    static bool said = false;
    say_once(said, "get_tsite_ptr (site look-up by name)");
    return nullptr;
}
