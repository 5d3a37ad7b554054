/*
 * Draws target sites and mission zones on the Theatre Map and other windows, and tests mouse hits
 * on them. Show_on_map records each site it paints, except in mode 2, in shown_sites; Show_ID
 * stacks site-name labels using the heights kept in labels. forget_shown_sites, which
 * clear_map_painted calls for the map, resets the painted flags of recorded sites still in the
 * tgts list and empties both. Positions are on the same 400-unit square as the routes, scaled by
 * zoom with y flipped.
 */
#include "windows/site_icons.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "model/site.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/widget.h"
#include "windows/map_coords.h"
#include "windows/map_pictures.h"
#include "windows/mwindow.h"

namespace {

// Sites painted since the last forget; a site painted twice is listed twice.
std::vector<Target_Site*> shown_sites;
// Heights of the labels written so far; the first 0 ends the list.
int labels[MAX_SITE_LABELS] = {};

bool drawable_side(int side)
{
    return side >= 0 && side <= 5;
}

// The screen point of a position's sectors on the Theatre Map, offsets
// ignored, truncated.
coord map_point(const THR_POS_TYPE& pos, const mwindow& map)
{
    // Example: at zoom 2 with map.y 50 and no scroll, pos.y 100 lands at 50 + 800 - 200 = 650.
    const float z = map.zoomfactor;
    return {static_cast<int>(map.x + pos.x * z - map.scroll_x),
            static_cast<int>(map.y + 400.0f * z - pos.y * z - map.scroll_y)};
}

// The border itself is outside.
bool strictly_inside(coord p, const mwindow& map)
{
    return map.x < p.x && p.x < map.x + map.w && map.y < p.y && p.y < map.y + map.h;
}

}  // namespace

int site_picture_kind(int t)
{
    // Maps a site kind to its picture index; unlisted kinds take 0.
    switch (t) {
    case 12: return 1;
    case 0: case 1: return 2;
    case 4: return 3;
    case 6: case 13: return 4;
    case 2: case 5: case 14: return 5;
    case 18: return 6;
    case 3: return 7;
    default: return 0;
    }
}

int site_hit_tolerance(int t)
{
    // Half-width of the square around a site that counts as a hit: 4, 5 or 7 pixels.
    switch (t) {
    case 3: return 4;
    case 4: case 6: case 7: case 8: case 9: case 10: case 11: case 13: case 15: case 16: case 17: return 5;
    default: return 7;
    }
}

int shown_site_count()
{
    return static_cast<int>(shown_sites.size());
}

int site_label_count()
{
    int n = 0;
    while (n < MAX_SITE_LABELS && labels[n] != 0)
        ++n;
    return n;
}

void forget_shown_sites()
{
    // Only sites still in the plan: a plan cleared since the painting has
    // taken its sites with it.
    std::unordered_set<const Target_Site*> alive;
    // The pointers in shown_sites are only followed after being found in the live list.
    for (dblink* d = tgts_start; d != nullptr; d = d->next)
        alive.insert(static_cast<Target_Site*>(d));
    for (Target_Site* s : shown_sites)
        if (alive.count(s) != 0) {
            s->map_painted = 0;
            s->map_painted2 = 0;
        }
    shown_sites.clear();
    // The names are written anew on the rebuilt map, so their heights go too.
    std::memset(labels, 0, sizeof labels);
}

// Unzoomed and unscrolled: the site is placed from the window's origin, its number written beside
// its icon in the tiny font, and the old font restored.
void Target_Site::Show()
{
    const mwindow* map = Window[WIN_THEATRE_MAP];
    if (!drawable_side(allegiance) || map == nullptr)
        return;
    scr_x = map->x + pos.x;
    scr_y = map->y + 400 - pos.y;
    fg_move(scr_x - 7, scr_y + 9);
    fg_clpimage(icnwrk(allegiance, pick_mark ? 1 : 0, site_picture_kind(this->kind)), 14, 18);
    char number[16];
    std::snprintf(number, sizeof number, "%d", site_id);
    const int old = fgf_select(tiny);
    printflat(scr_x + 2, scr_y, number, 0);
    fgf_select(old);
}

void Target_Site::Show(int x, int y, int style, int w, int h)
{
    (void)h;
    if (!drawable_side(allegiance))
        return;
    // With w and h both -1 the 400-unit square is placed at x, y; otherwise x is scaled to width w
    // and y runs from a 360 baseline.
    if (w == -1 && h == -1) {
        scr_x = x + pos.x;
        scr_y = y + 400 - pos.y;
    } else {
        scr_x = static_cast<int>(pos.x * w / 400.0 + x);
        scr_y = y - pos.y + 360;
    }
    const int px = scr_x, py = scr_y;
    // Style 1 draws small squares, with airfields and ports larger and coloured by kind; style 2
    // an 11x11 picture; any other the full 14x18 icon.
    if (style == 1) {
        if (this->kind == SITE_AIRFIELD || this->kind == SITE_PORT) {
            fg_setcolor(0);
            fg_clprect(px - 1, px + 3, py - 1, py + 3);
            fg_setcolor(this->kind == SITE_AIRFIELD ? 1 : 2);
            fg_clprect(px - 2, px + 2, py - 2, py + 2);
        } else {
            fg_setcolor(0);
            fg_clprect(px, px + 2, py, py + 2);
            fg_setcolor(4);
            fg_clprect(px - 1, px + 1, py - 1, py + 1);
        }
    } else if (style == 2) {
        fg_move(px - 5, py + 5);
        fg_clpimage(allicn(allegiance, small_set, site_picture_kind(this->kind)), 11, 11);
    } else {
        fg_move(px - 7, py + 9);
        fg_clpimage(icnwrk(allegiance, pick_mark ? 1 : 0, site_picture_kind(this->kind)), 14, 18);
    }
}

void Target_Site::Show_on_Map(int mode)
{
    mwindow* map = Window[WIN_THEATRE_MAP];
    if (map == nullptr)
        return;
    const float z = map->zoomfactor;
    // A site of no side has no symbol of its own: it is not drawn.
    const bool drawn = drawable_side(allegiance);
    const int side = drawn ? allegiance : 0;
    // Mode 1 paints into the source image and sets map_painted2; other modes draw on screen, only
    // strictly inside the map, and set map_painted. Mode 1 chooses its picture from airfield, port
    // or other rather than site_picture_kind.
    if (mode == 1) {
        map_fx = pos.x * z;
        map_fy = 400.0f * z - pos.y * z;
        const int pic = this->kind == SITE_AIRFIELD ? 6 : this->kind == SITE_PORT ? 1 : 7;
        if (drawn && map->src_vb >= 0) {
            int cx1, cx2, cy1, cy2;
            fg_getclip(&cx1, &cx2, &cy1, &cy2);
            fg_vbopen(map->src_vb);
            const int edge = static_cast<int>(400.0f * z - 1.0f);
            fg_setclip(0, edge, 0, edge);
            float fx = 0, fy = 0;
            wypt_2_flt(&pos, &fx, &fy);
            fg_move(static_cast<int>(fx * z - 7), static_cast<int>(400.0f * z - fy * z + 9));
            fg_clpimage(icnwrk(side, pick_mark ? 1 : 0, pic), 14, 18);
            fg_vbclose();
            fg_setclip(cx1, cx2, cy1, cy2);
        }
        map_painted2 = 1;
    } else {
        const coord p = map_point(pos, *map);
        if (drawn && strictly_inside(p, *map)) {
            fg_move(p.x - 7, p.y + 9);
            fg_clpimage(icnwrk(side, pick_mark ? 1 : 0, site_picture_kind(this->kind)), 14, 18);
        }
        map_painted = 1;
    }
    if (mode != 2)
        shown_sites.push_back(this);
}

void Target_Site::Show_ID()
{
    const mwindow* map = Window[WIN_THEATRE_MAP];
    if (map == nullptr)
        return;
    set_mouse(0);
    const coord p = map_point(pos, *map);
    if (!strictly_inside(p, *map))
        return;
    // Each earlier label within 5 pixels pushes this one down 6, and the first empty slot keeps
    // the result. Example: entries 103 and 109 move y 103 to 109, then to 115. With the table
    // full, the label is still written but not recorded.
    int y = p.y + 3;
    for (int& entry : labels) {
        if (entry == 0) {
            entry = y;
            break;
        }
        if (entry >= y - 5 && entry <= y + 5)
            y += 6;
    }
    // The name may fill its field without an end mark: the label keeps one.
    char text[sizeof name + 1] = {};
    // The name is written in capitals.
    std::strncpy(text, name, sizeof text - 1);
    for (char* c = text; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    const int old = fgf_select(tiny);
    fgf_justify(-1, 0);
    print3d(p.x + 8, y, text, 1);
    fgf_select(old);
}

flt_coord Target_Site::get_screenpos_flt() const
{
    flt_coord c;
    const mwindow* map = Window[WIN_THEATRE_MAP];
    if (map == nullptr)
        return c;
    float fx = 0, fy = 0;
    wypt_2_flt(&pos, &fx, &fy);
    const float z = map->zoomfactor;
    // Unlike map_point, offsets count and nothing is truncated; the default coord comes back when
    // there is no map.
    c.x = map->x + fx * z - map->scroll_x;
    c.y = map->y + (400.0f * z - fy * z) - map->scroll_y;
    return c;
}

int Target_Site::hit(int x, int y)
{
    const int t = site_hit_tolerance(this->kind);
    const flt_coord p = get_screenpos_flt();
    // Within reach of its map position the left button gives 1 and the right button whatever
    // show_details returns; otherwise 0.
    if (p.x - t <= x && x <= p.x + t && p.y - t <= y && y <= p.y + t) {
        int mx = 0, my = 0, b = 0;
        fg_mousepos(&mx, &my, &b);
        if (b & 1)
            return 1;
        if (b & 2)
            return show_details();
        return 0;
    }
    // Outside that reach, the point set by the last Show call is tested against the same distance.
    return scr_x - t <= x && x <= scr_x + t && scr_y - t <= y && y <= scr_y + t ? 1 : 0;
}

int Target_Site::hit()
{
    int mx = 0, my = 0, b = 0;
    fg_mousepos(&mx, &my, &b);
    return hit(mx, my);
}

int Target_Site::vctry_hit(int x, int y)
{
    if (!drawable_side(allegiance))
        return 0;
    // Places the site as Show does with a width given, then tests the mouse, not x and y, within 5
    // pixels.
    scr_x = pos.x + x;
    scr_y = y - pos.y + 360;
    int mx = 0, my = 0, b = 0;
    fg_mousepos(&mx, &my, &b);
    return mx >= scr_x - 5 && mx <= scr_x + 5 && my >= scr_y - 5 && my <= scr_y + 5 ? 1 : 0;
}

void miss_zone::show() const
{
    // The box depth is set even for a zone whose side has no picture.
    fg_boxdepth(2, 2);
    if (!drawable_side(allegiance))
        return;
    fg_move(left, bottom);
    fg_clpimage(zone_box(allegiance, active ? 0 : 1), 48, 18);
}

void miss_zone::show(int x, int y) const
{
    fg_move(x + left, y + bottom);
    if (active)
        fg_clpimage(z_nato(), 11, 11);
    else
        fg_clpimage(z_nato_d(), 10, 10);
}

int miss_zone::hit(int x, int y) const
{
    // Inclusive, with top above bottom on screen.
    return left <= x && x <= right && top <= y && y <= bottom ? 1 : 0;
}
