// The Theatre Map's overlays: air-defence circles of the sea and ground
// groups, the coverage circles and symbols of the early-warning radar sites,
// the ports and airbases, painted into the source image right after it is
// rebuilt; and the scale bar, drawn on the screen at each repaint.
#include "model/aa_range.h"
#include "model/group.h"
#include "model/site.h"
#include "platform/fg.h"
#include "kit/screen.h"
#include "windows/map_coords.h"
#include "windows/map_pictures.h"
#include "windows/map_settings.h"
#include "windows/mwindow.h"

namespace {

constexpr float RADAR_REACH = 46.6f;  // sectors, every early-warning site alike

int overlay_side_colour(int side)
{
    return side >= 0 && side < 6 ? alleg_clr[side] : alleg_clr[0];
}

// A circle of radius r pixels about the buffer point of a position's sectors
// in the map's source image.
void paint_circle(const THR_POS_TYPE& pos, int r, int side, int style)
{
    const mwindow* map = Window[WIN_THEATRE_MAP];
    char* buf = winbuffer[WIN_THEATRE_MAP];
    if (map == nullptr || buf == nullptr)
        return;
    const float z = map->zoomfactor;
    const int edge = static_cast<int>(400.0f * z);
    fg_setcolor(overlay_side_colour(side));
    mm_circle(static_cast<int>(pos.x * z), static_cast<int>(400.0f * z - pos.y * z), r, buf, edge, edge,
              static_cast<fill_type>(style));
}

}  // namespace

int group::show_range(int where, int style)
{
    const float reach = get_AA_range(unit_type);
    if (reach == 0.0f)
        return 0;
    const mwindow* map = Window[WIN_THEATRE_MAP];
    if (where == PLOT_BUFFER && map != nullptr)
        paint_circle(pos, static_cast<int>(reach / 3.0f * map->zoomfactor), allegiance, style);
    return 1;
}

int Target_Site::show_range(int where, int style)
{
    if (kind != 0 || status != 1)
        return 0;
    const mwindow* map = Window[WIN_THEATRE_MAP];
    if (where == PLOT_BUFFER && map != nullptr)
        paint_circle(pos, static_cast<int>(RADAR_REACH * map->zoomfactor), allegiance, style);
    return status;
}

int mwindow::update_pasted_background()
{
    if (win_number != WIN_THEATRE_MAP)
        return 0;
    clipping(push, x, x + w, y, y + h);
    static const int sam_styles[4] = {0, FILL_EVERY_THIRD_ROW, FILL_OUTLINE, FILL_SOLID};
    static const int radar_styles[4] = {0, FILL_OUTLINE, FILL_EVERY_FIFTH_COLUMN, 0};
    const int sams = (mapo & MAPO_SAMS_MASK) >> MAPO_SAMS_SHIFT;
    const int radar = (mapo & MAPO_RADAR_MASK) >> MAPO_RADAR_SHIFT;
    if (sams != 0)
        for (dblink* d = grps_start; d != nullptr; d = d->next)
            static_cast<group*>(d)->show_range(PLOT_BUFFER, sam_styles[sams]);
    if (radar != 0) {
        for (int i = 0; i < other_tgt_qty; ++i)
            if (Target[i] != nullptr && Target[i]->kind == 0)
                Target[i]->show_range(PLOT_BUFFER, radar_styles[radar]);
        for (int i = 0; i < other_tgt_qty; ++i)
            if (Target[i] != nullptr && Target[i]->kind == 0)
                Target[i]->Show_on_Map(1);
    }
    if (mapo & MAPO_SITES) {
        for (int i = 0; i < port_qty; ++i)
            if (Port[i] != nullptr)
                Port[i]->Show_on_Map(1);
        for (int i = 0; i < airbase_qty; ++i)
            if (Airbase[i] != nullptr)
                Airbase[i]->Show_on_Map(1);
    }
    clipping(pop);
    return 1;
}

int mwindow::show_scale(int off)
{
    const int setting = (mapo & MAPO_SCALE_MASK) >> MAPO_SCALE_SHIFT;
    if (off != 0 || setting == 0)
        return 1;
    // Settings 1, 2, 3 show the sets scale1, scale0, scale2.
    static const int set_of_setting[4] = {0, 0, 1, 2};
    fg_move(x + 10, y + 23);
    fg_clpimage(scale_bar(set_of_setting[setting], zoom_int), 52, 13);
    return 1;
}
