/*
 * Paints the routes of the selected missions and of bookmarked flights and groups into the Theatre
 * Map's source image, and lets the selected waypoint be dragged. mwindow::update_map resets every
 * route's show_style, mark_routes sets it from the current selections, and the source image is
 * rebuilt when a shown route's map_painted differs, the zoom or a selected mission changed, or
 * force is set. Each medium is then painted in media_order, so the preferred one lands on top.
 * flight::Show and group::Show wrap their fields in a painted_route for show_on_map, which paints
 * once per state change, records the route in the shown tables, may scroll to follow it and runs
 * the drag loop. Positions are map units on a 400-unit square, scaled by the zoom factor with y
 * flipped.
 */
#include "windows/route_drawing.h"

#include <cmath>

#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "windows/map_coords.h"
#include "windows/map_pictures.h"
#include "windows/map_settings.h"
#include "windows/mwindow.h"
#include "windows/profile_geometry.h"
#include "windows/site_icons.h"
#include "windows/waypoint_icons.h"

// When non-null, clear_map_painted passes its window argument to this function and clears nothing
// itself.
void (*clear_map_painted_test_stand_in)(int) = nullptr;

namespace {

// Colour of routes with show_style 1 or 2, and of the legs redrawn after a drag.
constexpr int SELECTED_COLOUR = 15;
// Colour of the rubber band that drag_waypoint draws with exclusive-or lines.
constexpr int BAND_COLOUR = 102;

// Only a window that exists and is WIN_OPEN counts; a minimised map still counts here, which is
// why map_open tests minimized as well.
bool window_open(int n)
{
    return Window[n] != nullptr && Window[n]->state == WIN_OPEN;
}

// Focus level 1 is the window in front.
bool window_in_front(int n)
{
    return window_open(n) && Window[n]->focus_level == 1;
}

// Yields the selected mission only when its global number is non-negative, its subscript lies in
// 0..qty-1 and the slot is filled; otherwise null, so callers skip that medium.
template <class M>
M* selected_mission(M* const* table, int qty, int subscript, int number)
{
    if (number < 0 || subscript < 0 || subscript >= qty || table[subscript] == nullptr)
        return nullptr;
    return table[subscript];
}

plane_mission* sel_air()
{
    return selected_mission(plane_miss, Qty_Pl_Ms, GAM_Subscript, Global_Air_Mission);
}
ship_mission* sel_sea()
{
    return selected_mission(ship_miss, Qty_Sh_Ms, GSM_Subscript, Global_Sea_Mission);
}
ground_mission* sel_grd()
{
    return selected_mission(ground_miss, Qty_Gr_Ms, GGM_Subscript, Global_Grd_Mission);
}

// The member index is checked against both the mission's count and MAX_MEMBERS; a null mission or
// an index outside either bound gives null.
template <class T, class M>
T* member_of(M* m, T* (M::*members)[MAX_MEMBERS], int i)
{
    if (m == nullptr || i < 0 || i >= m->count || i >= MAX_MEMBERS)
        return nullptr;
    return (m->*members)[i];
}

flight* sel_flight()
{
    return member_of(sel_air(), &plane_mission::flights, Global_Air_Flight);
}
group* sel_sea_group()
{
    return member_of(sel_sea(), &ship_mission::groups, Global_Sea_Group);
}
group* sel_grd_group()
{
    return member_of(sel_grd(), &ground_mission::groups, Global_Grd_Group);
}

// Marks the routes of one medium's selection: bookmarked routes of other
// missions -2, the mates of the selected route -1, the selected one 2 when
// its medium is emphasised, else 1.
template <class T, class M>
void mark_medium(M* m, T* (M::*members)[MAX_MEMBERS], T* const* bookmarks, int bookmarked, int number,
                 T* selected, bool emphasised)
{
    // Bookmarks of the selected mission itself keep their style here, because the member loop
    // below marks them as mates.
    for (int i = 0; i < bookmarked && i < MAX_BKMKD; ++i)
        if (bookmarks[i] != nullptr && bookmarks[i]->Get_Mission_Number() != number)
            bookmarks[i]->show_style = -2;
    // The selected route is skipped so that it ends with 1 or 2, set just below.
    for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i)
        if ((m->*members)[i] != nullptr && (m->*members)[i] != selected)
            (m->*members)[i]->show_style = -1;
    if (selected != nullptr)
        selected->show_style = emphasised ? 2 : 1;
}

// Emphasis 0 marks nothing; 1, 2 and 3 pick air, sea or ground for style 2. Air is marked whenever
// a mission is selected, sea and ground only while their mission windows are open. Example:
// emphasis 2 with both a flight and a sea group selected gives the flight 1 and the group 2.
void mark_routes(int emphasis)
{
    if (emphasis == 0)
        return;
    if (plane_mission* m = sel_air())
        mark_medium(m, &plane_mission::flights, flight::bkmkd_flts, flight::ttl_bkmkd_flights,
                    Global_Air_Mission, sel_flight(), emphasis == 1);
    if (ship_mission* m = sel_sea(); m != nullptr && window_open(WIN_SEA_MISSIONS))
        mark_medium(m, &ship_mission::groups, group::bkmkd_grps, group::ttl_bkmkd_groups,
                    Global_Sea_Mission, sel_sea_group(), emphasis == 2);
    if (ground_mission* m = sel_grd(); m != nullptr && window_open(WIN_GROUND_MISSIONS))
        mark_medium(m, &ground_mission::groups, group::bkmkd_grps, group::ttl_bkmkd_groups,
                    Global_Grd_Mission, sel_grd_group(), emphasis == 3);
}

// Paints one medium's routes: bookmarks of other missions, the mates, the
// selected route last.
template <class T, class M>
void paint_medium(M* m, T* (M::*members)[MAX_MEMBERS], T* const* bookmarks, int bookmarked, T* selected)
{
    // Without a selected mission nothing is painted, not even the bookmarks.
    if (m == nullptr)
        return;
    for (int i = 0; i < bookmarked && i < MAX_BKMKD; ++i)
        if (bookmarks[i] != nullptr && bookmarks[i]->show_style == -2)
            bookmarks[i]->Show(0, 0, -1, 1);
    for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i)
        if ((m->*members)[i] != nullptr && (m->*members)[i] != selected)
            (m->*members)[i]->Show(0);
    // Painted after its mates so that it lies on top of them.
    if (selected != nullptr)
        selected->Show(0);
}

// Side of the zoomed map image in pixels: at zoom 2, 400 units give 800. It bounds the mm_ drawing
// into the source image.
int buffer_edge(const mwindow& map)
{
    return static_cast<int>(400.0f * map.zoomfactor);
}

// One route as the map painting sees it, flight or group alike.
struct painted_route {
    // Points at the route's own waypoint array; its first count entries must be non-null.
    FULL_WYPT_TYPE* const* wpts;
    int count;
    int side;
    // Reference to the route's show_style, the state it is to be shown in.
    int& show_me;
    // Reference to the route's map_painted, updated by show_on_map once the route is painted.
    int& shown_map;
    int sel_wpt;         // the selected waypoint of the route's medium
    bool is_selected;    // the selected flight or group of its medium
    int first_dot;       // bookmark dots are drawn from the last waypoint down to this one
    // Exactly one of f and g is set by the Show members; f non-null means a flight.
    flight* f;
    group* g;
};

int route_side_colour(int side)
{
    // Sides 0 to 5 take their own colour; any other side takes side 0's.
    return side >= 0 && side < 6 ? alleg_clr[side] : alleg_clr[0];
}

// Paints the route into the map's source image (steps of the painting).
void paint_route(painted_route& r, mwindow& map, int quiet)
{
    const float z = map.zoomfactor;
    const int edge = buffer_edge(map);
    char* buf = winbuffer[WIN_THEATRE_MAP];
    if (buf == nullptr || r.count <= 0)
        return;
    int px[MAX_WPTS], py[MAX_WPTS];
    // At most MAX_WPTS points are painted, whatever count says.
    const int n = r.count < MAX_WPTS ? r.count : MAX_WPTS;
    for (int i = 0; i < n; ++i) {
        // Flights go through Get_screenpos in PLOT_BUFFER mode; groups use the same formula
        // inline. Y is flipped: at zoom 2 a waypoint at y 100 lands at 800 - 200 = 600.
        if (r.f != nullptr) {
            const coord c = r.f->Get_screenpos(i, WIN_THEATRE_MAP, PLOT_BUFFER);
            px[i] = c.x;
            py[i] = c.y;
            continue;
        }
        float fx = 0, fy = 0;
        wypt_2_flt(r.wpts[i], &fx, &fy);
        px[i] = static_cast<int>(fx * z);
        py[i] = static_cast<int>(400.0f * z - fy * z);
    }
    // Selected routes (1 or 2) take the selected colour, all others their side's.
    fg_setcolor(r.show_me >= 1 ? SELECTED_COLOUR : route_side_colour(r.side));
    mm_move(px[0], py[0]);
    for (int i = 1; i < n; ++i) {
        // For an emphasised route the legs into and out of the selected waypoint are skipped, as
        // the drag draws them itself. With sel_wpt 3, the legs ending at points 3 and 4 only move
        // the pen.
        if (r.show_me == 2 && (i == r.sel_wpt || i == r.sel_wpt + 1))
            mm_move(px[i], py[i]);
        else
            mm_draw(px[i], py[i], buf, edge, edge);
    }
    // A group that has passed its first waypoint gets a 5-pixel cross at its current position.
    if (r.g != nullptr && r.g->cur_wpt > 0) {
        // Where the group stands now, between the waypoints behind it and
        // the ones ahead.
        fg_setcolor(route_side_colour(r.side));
        const int gx = static_cast<int>(r.g->pos.x * z), gy = static_cast<int>(400.0f * z - r.g->pos.y * z);
        mm_line(gx - 2, gy - 2, gx + 2, gy + 2, buf, edge, edge);
        mm_line(gx - 2, gy + 2, gx + 2, gy - 2, buf, edge, edge);
    }
    // Loud painting pastes numbered icons; quiet painting draws 3x3 side dots straight into the
    // map's virtual buffer, with the caller's clip saved and restored around it.
    if (!quiet) {
        paste_route_icons(map, r.f, r.g, r.wpts, n, r.show_me, r.sel_wpt);
    } else if (map.src_vb >= 0) {
        int cx1, cx2, cy1, cy2;
        fg_getclip(&cx1, &cx2, &cy1, &cy2);
        fg_vbopen(map.src_vb);
        fg_setclip(0, edge, 0, edge);
        // Groups pass cur_wpt, so waypoints already behind them get no dot; flights pass 0, so
        // every waypoint gets one.
        const int from = r.first_dot > 0 ? r.first_dot : 0;
        for (int i = n - 1; i >= from; --i) {
            fg_move(px[i] - 1, py[i] + 1);
            fg_clpimage(side_dot(r.side), 3, 3);
        }
        fg_vbclose();
        fg_setclip(cx1, cx2, cy1, cy2);
    }
}

void auto_follow(const painted_route& r, mwindow& map)
{
    if (r.count <= 0)
        return;
    // The bounds start at the opposite extremes, so the first waypoint sets all four.
    int minx = 399, maxx = 0, miny = 399, maxy = 0;
    for (int i = 0; i < r.count && i < MAX_WPTS; ++i) {
        const FULL_WYPT_TYPE* w = r.wpts[i];
        minx = w->x < minx ? w->x : minx;
        maxx = w->x > maxx ? w->x : maxx;
        miny = w->y < miny ? w->y : miny;
        maxy = w->y > maxy ? w->y : maxy;
    }
    const float z = map.zoomfactor;
    const int left = static_cast<int>(minx * z), right = static_cast<int>(maxx * z);
    const int top = static_cast<int>(400.0f * z - maxy * z), bottom = static_cast<int>(400.0f * z - miny * z);
    // Scrolls unless the route overlaps the view horizontally and fits inside it vertically;
    // otherwise the view is left alone.
    if (!(map.scroll_x + map.w < left || map.scroll_x > right || bottom > map.scroll_y + map.h ||
          top < map.scroll_y))
        return;
    // Centres the view on the route's box, in zoomed pixels: at zoom 2 a centre x of 200 gives
    // scroll_x = 400 - w/2.
    const int cx = (minx + maxx) / 2, cy = (miny + maxy) / 2;
    map.scroll_x = static_cast<int>(cx * z - map.w / 2.0f);
    map.scroll_y = static_cast<int>(400.0f * z - cy * z - map.h / 2.0f);
    // The far-edge clamp runs before the zero clamps, so an image smaller than the window ends at
    // scroll 0.
    if (map.scroll_x + map.w >= map.img_w && map.scroll_x > 0)
        map.scroll_x = map.img_w - map.w;
    if (map.scroll_y + map.h >= map.img_h && map.scroll_y > 0)
        map.scroll_y = map.img_h - map.h;
    if (map.scroll_x < 0)
        map.scroll_x = 0;
    if (map.scroll_y < 0)
        map.scroll_y = 0;
    map.movebars(3);
}

// The waypoint of a route at a mouse point of the map.
void wypt_from_mouse(FULL_WYPT_TYPE* w, const mwindow& map, int mx, int my)
{
    const float z = map.zoomfactor;
    // The inverse of the map plotting: window-relative pixel plus scroll, divided by zoom, with y
    // flipped. At zoom 2, a pixel 200 down from the top of the image gives y = 400 - 100 = 300.
    const float fx = ((mx - map.x) + map.scroll_x) / z;
    const float fy = 400.0f - ((my - map.y) + map.scroll_y) / z;
    flt_2_wpt(&fx, &fy, w);
}

// The rubber band from the previous icon through (mx, my) to the next one,
// drawn (and removed again) with exclusive-or lines.
void band(const wpt_icn* prev, const wpt_icn* next, int mx, int my)
{
    // Drawing the same band twice at the same point removes it, so take_away in drag_waypoint only
    // repeats the last call.
    fg_setcolor(BAND_COLOUR);
    if (prev != nullptr) {
        fg_move(prev->get_screenpos_flt());
        fg_drawx(mx, my);
    }
    if (next != nullptr) {
        fg_move(next->get_screenpos_flt());
        fg_drawx(mx, my);
    }
}

// Drags the selected waypoint of the route with the mouse until the left
// button is released.
void drag_waypoint(mwindow& map, wpt_icn* prev, wpt_icn* sel, wpt_icn* next, int margin)
{
    const int X = map.x, Y = map.y, W = map.w, H = map.h;
    // The mouse is kept inside the margin, so the edge test below is met by pressing against the
    // limit.
    fg_mouselim(X + margin, X + W - margin, Y + margin, Y + H - margin);
    int mx = 0, my = 0, b = 0;
    fg_mousepos(&mx, &my, &b);
    // The point the band and icon were last drawn at; take_away always removes them there.
    coord at{static_cast<int>(sel->get_screenpos_flt().x), static_cast<int>(sel->get_screenpos_flt().y)};
    band(prev, next, at.x, at.y);
    sel->save_background();
    sel->show(ICN_HIGHLIGHT);
    // Scroll per pass, in pixels: zoom 1.5 gives ceil(3.0) = 3.
    const int step = static_cast<int>(std::ceil(2.0f * map.zoomfactor));
    // The waypoint itself follows the mouse at each redraw; the background is saved before the
    // highlighted icon covers it.
    auto redraw_at = [&](int nx, int ny) {
        band(prev, next, nx, ny);
        at = {nx, ny};
        wypt_from_mouse(sel->waypoint, map, nx, ny);
        sel->save_background();
        sel->show(ICN_HIGHLIGHT);
    };
    // The icon's background must be restored before the band is removed, and both before any
    // redraw or scroll, or stale pixels remain.
    auto take_away = [&] {
        sel->erase();
        band(prev, next, at.x, at.y);
    };
    // Runs while the left button is held; a release at any point ends the drag.
    while (b & 1) {
        held_mousepos(&mx, &my, &b);
        if (!(b & 1))
            break;
        const bool at_edge = mx <= X + margin || mx >= X + W - margin || my <= Y + margin || my >= Y + H - margin;
        // At the margin the map scrolls a step per pass towards any side that still has image
        // beyond it; the inner loop ends when all buttons are up or the mouse leaves the margin.
        if (at_edge) {
            while (b != 0) {
                int dx = 0, dy = 0;
                if (mx <= X + margin && map.scroll_x > 0)
                    dx = -step;
                else if (mx >= X + W - margin && map.scroll_x + W < map.img_w - 1)
                    dx = step;
                if (my <= Y + margin && map.scroll_y > 0)
                    dy = -step;
                else if (my >= Y + H - margin && map.scroll_y + H < map.img_h - 1)
                    dy = step;
                // Against an edge with nothing left to scroll, the icon still follows the mouse.
                if (dx == 0 && dy == 0 && (mx != at.x || my != at.y)) {
                    take_away();
                    redraw_at(mx, my);
                }
                const bool scrolled = dx != 0 || dy != 0;
                if (scrolled) {
                    take_away();
                    map.scroll_x += dx;
                    map.scroll_y += dy;
                    // The view stops one pixel short of the image's far edge, matching the img_w -
                    // 1 test above.
                    if (map.scroll_x > map.img_w - W - 1)
                        map.scroll_x = map.img_w - W - 1;
                    if (map.scroll_y > map.img_h - H - 1)
                        map.scroll_y = map.img_h - H - 1;
                    if (map.scroll_x < 0)
                        map.scroll_x = 0;
                    if (map.scroll_y < 0)
                        map.scroll_y = 0;
                    // The repaint wipes the old view, so the band and icon are drawn again
                    // afterwards.
                    map.repaint();
                    map.movebars(3);
                    redraw_at(mx, my);
                }
                // A step scrolls on at once; a pass with nothing to
                // scroll rests until the mouse moves or the clock ticks.
                if (scrolled)
                    fg_mousepos(&mx, &my, &b);
                else
                    held_mousepos(&mx, &my, &b);
                if (!(mx <= X + margin || mx >= X + W - margin || my <= Y + margin || my >= Y + H - margin))
                    break;
            }
            continue;
        }
        if (mx != at.x || my != at.y) {
            take_away();
            redraw_at(mx, my);
        }
    }
    // After release the band goes, the legs are drawn solid and the waypoint takes its final
    // point.
    take_away();
    fg_setcolor(SELECTED_COLOUR);
    if (prev != nullptr) {
        fg_move(prev->get_screenpos_flt());
        fg_draw(at.x, at.y);
    }
    if (next != nullptr) {
        fg_move(next->get_screenpos_flt());
        fg_draw(at.x, at.y);
    }
    wypt_from_mouse(sel->waypoint, map, at.x, at.y);
    // The neighbours go back to dim and the moved waypoint to bright, both on screen and in the
    // source image.
    for (wpt_icn* icn : {prev, next})
        if (icn != nullptr) {
            icn->show(ICN_DIM);
            icn->paste(ICN_DIM);
        }
    sel->show(ICN_BRIGHT);
    sel->paste(ICN_BRIGHT);
    // The moved legs into the source image, so that a repaint keeps them.
    char* buf = winbuffer[WIN_THEATRE_MAP];
    if (buf != nullptr) {
        const int edge = buffer_edge(map);
        // Screen point to source-image point: minus the window's origin, plus the scroll.
        const int sx = at.x - map.x + map.scroll_x, sy = at.y - map.y + map.scroll_y;
        for (wpt_icn* icn : {prev, next})
            if (icn != nullptr) {
                const flt_coord p = icn->get_screenpos_flt();
                mm_line(static_cast<int>(p.x) - map.x + map.scroll_x, static_cast<int>(p.y) - map.y + map.scroll_y,
                        sx, sy, buf, edge, edge);
            }
    }
    // The mouse is free again over the whole screen.
    fg_mouselim(0, fg_getmaxx(), 0, fg_getmaxy());
}

// The map part of Show, shared by flights and groups; may_drag says whether
// the route's rules allow the selected waypoint to be dragged.
void show_on_map(painted_route& r, int drag, int follow, int quiet, bool may_drag)
{
    mwindow* map = Window[WIN_THEATRE_MAP];
    // Width of the edge band that scrolls during a drag: 1 pixel when quiet, else 5.
    const int margin = quiet ? 1 : 5;
    fg_setclip(map->x, map->x + map->w, map->y, map->y + map->h);
    // Only a map in front may drag.
    if (map->focus_level != 1)
        drag = 0;
    // Nothing to paint when no drag is asked and the painted state already matches; the clip is
    // reset on every way out.
    if (drag == 0 && r.shown_map == r.show_me) {
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
        return;
    }
    if (drag == 0) {
        // Paints, records the new painted state, adds the route to its shown table once, and may
        // scroll to follow it.
        paint_route(r, *map, quiet);
        r.shown_map = r.show_me;
        if (r.f != nullptr)
            table_list_once(flights_shown, ttl_flts_shn, r.f, true);
        else
            table_list_once(groups_shown, ttl_grps_shn, r.g, true);
        if (follow == 1 && (mapo & MAPO_AUTO_FOLLOW))
            auto_follow(r, *map);
    }
    wpt_icn *prev = nullptr, *sel = nullptr, *next = nullptr;
    // Looks among the map's icons from the newest for this route's selected waypoint and its two
    // neighbours, stopping once all are found. The first waypoint needs no previous one and the
    // last no next one, so with sel_wpt 0 only the selected and next icons are sought.
    for_icons_from_end(0, [&](wpt_icn* icn) {
        if (icn->owner != (r.f != nullptr ? static_cast<void*>(r.f) : static_cast<void*>(r.g)))
            return false;
        const int i = icn->waypoint->index;
        if (i == r.sel_wpt && sel == nullptr)
            sel = icn;
        else if (i == r.sel_wpt - 1 && prev == nullptr)
            prev = icn;
        else if (i == r.sel_wpt + 1 && next == nullptr)
            next = icn;
        return sel != nullptr && (prev != nullptr || r.sel_wpt == 0) &&
               (next != nullptr || r.sel_wpt == r.count - 1);
    });
    // A drag needs the drag flag, the selected route, its icon found, the route's own rule and the
    // left button alone (b == 1).
    if (drag && r.is_selected && sel != nullptr && may_drag) {
        int mx = 0, my = 0, b = 0;
        fg_mousepos(&mx, &my, &b);
        mousebuts = b;
        if (b == 1) {
            drag_waypoint(*map, prev, sel, next, margin);
            // A dragged group waypoint is checked again; when it is the group's current one, the
            // group's position moves with it.
            if (r.g != nullptr) {
                r.g->verify_wpt_locs();
                if (r.sel_wpt == r.g->cur_wpt && sel->waypoint != nullptr) {
                    r.g->pos.x = sel->waypoint->x;
                    r.g->pos.y = sel->waypoint->y;
                    r.g->pos.x_off = sel->waypoint->x_off;
                    r.g->pos.y_off = sel->waypoint->y_off;
                }
            }
        }
    }
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
}

bool map_open()
{
    return window_open(WIN_THEATRE_MAP) && !Window[WIN_THEATRE_MAP]->minimized;
}

}  // namespace

void paste_route_icons(mwindow& win, flight* f, group* g, FULL_WYPT_TYPE* const* wpts, int count,
                       int show_me, int sel_wpt)
{
    // Pool 0 belongs to the Theatre Map, pool 1 to any other window.
    const int pool = win.win_number == WIN_THEATRE_MAP ? 0 : 1;
    wpt_icn* sel = nullptr;
    for (int i = count - 1; i >= 0; --i) {
        // In pool 1 an icon already holding this waypoint is released, with a notice in the
        // corner, before a new one is handed out.
        if (pool == 1)
            for_icons_from_end(1, [&](wpt_icn* old) {
                if (old->waypoint != wpts[i])
                    return false;
                corner_write("Duplicating wicon--prof!");
                old->release();
                return true;
            });
        wpt_icn* icn = next_wicon(pool);
        // With the pool used up this waypoint gets no icon and the rest are still tried.
        if (icn == nullptr)
            continue;
        if (f != nullptr)
            icn->initialize(f, wpts[i], &win);
        else
            icn->initialize(g, wpts[i], &win);
        const bool this_sel = i == sel_wpt;
        if (this_sel)
            sel = icn;
        // An emphasised route's selected waypoint is not pasted here at all.
        if (show_me < 1)
            icn->paste(ICN_DIMMEST);
        else if (!this_sel)
            icn->paste(ICN_DIM);
        else if (show_me == 1)
            icn->paste(ICN_BRIGHT);
    }
    // Icons are pasted from the last waypoint down, so lower ones may cover the selected one;
    // pasting it again puts it on top.
    if (show_me == 1 && sel != nullptr)
        sel->paste(ICN_BRIGHT);
}

void media_order(int pref, int order[3])
{
    // 0 air, 1 ground, 2 sea: the preferred medium last.
    static const int orders[3][3] = {{2, 1, 0}, {0, 2, 1}, {0, 1, 2}};
    // A preference outside 0..2 is taken as air. Example: preference 1 gives air, sea, then ground
    // last.
    const int p = pref >= 0 && pref <= 2 ? pref : 0;
    for (int i = 0; i < 3; ++i)
        order[i] = orders[p][i];
}

int flight::Show(int window, int drag, int follow, int quiet)
{
    // Window -1 means both, 0 the map, 1 the profile.
    if ((window == -1 || window == 0) && map_open()) {
        // With the air missions window in front the map always follows the flight.
        if (window_in_front(WIN_AIR_MISSIONS))
            follow = 1;
        const bool selected = this == sel_flight();
        painted_route r{wpts, wpt_count, allegiance, show_style, map_painted, Global_Air_Wypt, selected, 0, this, nullptr};
        // A flight's first and last waypoints never drag: with 5 waypoints only 1 to 3 may.
        show_on_map(r, drag, follow, quiet, Global_Air_Wypt > 0 && Global_Air_Wypt < wpt_count - 1);
    }
    // The profile draws the flight only when its contents supply show_flight.
    if ((window == -1 || window == 1) && window_open(WIN_PROFILE) && Window[WIN_PROFILE]->contents->show_flight)
        Window[WIN_PROFILE]->contents->show_flight(*Window[WIN_PROFILE], *this, drag, follow, quiet);
    return 1;
}

int group::Show(int window, int drag, int follow, int quiet)
{
    if (!(window == -1 || window == 0) || !map_open())
        return 1;
    const mwindow* grd = Window[WIN_GROUND_MISSIONS];
    const mwindow* sea = Window[WIN_SEA_MISSIONS];
    // Ground (1) is preferred when both mission windows exist and ground's focus_level is smaller;
    // sea (2) otherwise. The result stays in the group's preference.
    preference = grd != nullptr && sea != nullptr && grd->focus_level < sea->focus_level ? 1 : 2;
    if (window_in_front(preference == 1 ? WIN_GROUND_MISSIONS : WIN_SEA_MISSIONS))
        follow = 1;
    // Unit types 36 to 48 count as sea groups, and take the sea selection's waypoint and group.
    const bool is_sea = unit_type >= 36 && unit_type <= 48;
    const int sel_wpt = is_sea ? Global_Sea_Wypt : Global_Grd_Wypt;
    const bool selected = this == (is_sea ? sel_sea_group() : sel_grd_group());
    bool may_drag;
    // For sea, only waypoints after the current one and before the last may drag: with cur_wpt 2
    // and 6 waypoints, 3 and 4. For ground, any after the current one, or any at all in
    // Global_Mode 2.
    if (preference == 2)
        may_drag = sel_wpt > cur_wpt && sel_wpt < wpt_count - 1;
    else
        may_drag = sel_wpt > cur_wpt || Global_Mode == 2;
    painted_route r{wpts, wpt_count, allegiance, show_style, map_painted, sel_wpt, selected, cur_wpt, nullptr, this};
    show_on_map(r, drag, follow, quiet, may_drag && sel_wpt >= 0 && sel_wpt < wpt_count);
    return 1;
}

namespace {

template <class M, class T>
void show_mission(M& m, T* (M::*members)[MAX_MEMBERS], T* selected, int window, int drag)
{
    // Mates are shown with the default arguments; the selected route comes last, with the drag and
    // no follow, and only if it belongs to this mission.
    for (int i = 0; i < m.count && i < MAX_MEMBERS; ++i)
        if ((m.*members)[i] != nullptr && (m.*members)[i] != selected)
            (m.*members)[i]->Show(window);
    if (selected != nullptr && table_find((m.*members), m.count, selected) >= 0)
        selected->Show(window, drag, 0);
}

}  // namespace

int plane_mission::Show(int window, int drag)
{
    show_mission(*this, &plane_mission::flights, sel_flight(), window, drag);
    return 0;
}

int ship_mission::Show(int window, int drag)
{
    show_mission(*this, &ship_mission::groups, sel_sea_group(), window, drag);
    return 1;
}

int ground_mission::Show(int window, int drag)
{
    show_mission(*this, &ground_mission::groups, sel_grd_group(), window, drag);
    return 1;
}

int mwindow::update_show_mes(int emphasis)
{
    // Resets only the routes in the shown tables, then marks the selections anew; update_map
    // resets every route instead.
    for (int i = 0; i < ttl_flts_shn && i < MAX_SHOWN; ++i)
        if (flights_shown[i] != nullptr)
            flights_shown[i]->show_style = 0;
    for (int i = 0; i < ttl_grps_shn && i < MAX_SHOWN; ++i)
        if (groups_shown[i] != nullptr)
            groups_shown[i]->show_style = 0;
    mark_routes(emphasis);
    return 1;
}

int mwindow::update_map(int emphasis, int force)
{
    // Only the Theatre Map paints routes; any other window returns 0.
    if (win_number != WIN_THEATRE_MAP)
        return 0;
    // The statics persist across calls: the first call takes the current zoom as known.
    static bool first = true;
    static float last_zoom = 1.0f;
    static int last_missions[3] = {-1, -1, -1};
    if (first) {
        last_zoom = zoomfactor;
        first = false;
    }
    const int now[3] = {Global_Air_Mission, Global_Sea_Mission, Global_Grd_Mission};
    bool changed = last_zoom != zoomfactor;
    for (int m = 0; m < 3; ++m)
        changed = changed || now[m] != last_missions[m];
    // A new zoom or a new selected mission makes every painted route stale: images and painted
    // states are cleared and a rebuild forced.
    if (changed) {
        last_zoom = zoomfactor;
        for (int m = 0; m < 3; ++m)
            last_missions[m] = now[m];
        clear_images(0);
        clear_map_painted(0);
        force = 1;
    }

    for (dblink* d = flts_start; d != nullptr; d = d->next)
        static_cast<flight*>(d)->show_style = 0;
    for (dblink* d = grps_start; d != nullptr; d = d->next)
        static_cast<group*>(d)->show_style = 0;
    mark_routes(emphasis);

    // A rebuild refreshes the source image and empties the shown tables, as every route must be
    // painted again; force is cleared so it runs once.
    auto rebuild = [&] {
        refresh_sourceimage();
        force = 0;
        ttl_flts_shn = 0;
        ttl_grps_shn = 0;
    };
    bool rebuilt = false;
    for (int i = 0; i < ttl_flts_shn && !rebuilt; ++i)
        if (force || flights_shown[i]->show_style != flights_shown[i]->map_painted) {
            rebuild();
            rebuilt = true;
        }
    // Groups are checked only when nothing changed and the flights forced no rebuild.
    if (!changed && !rebuilt)
        for (int i = 0; i < ttl_grps_shn && !rebuilt; ++i)
            if (force || groups_shown[i]->show_style != groups_shown[i]->map_painted) {
                rebuild();
                rebuilt = true;
            }
    if (force)
        rebuild();

    // Routes whose painted state already matches paint nothing in show_on_map; the repaint copies
    // the source image to the screen.
    if (emphasis != 0 && !minimized) {
        fg_setclip(x, x + w, y, y + h);
        int order[3];
        media_order(global_pref, order);
        for (int medium : order) {
            if (medium == 0)
                paint_medium(sel_air(), &plane_mission::flights, flight::bkmkd_flts, flight::ttl_bkmkd_flights,
                             sel_flight());
            else if (medium == 2 && window_open(WIN_SEA_MISSIONS))
                paint_medium(sel_sea(), &ship_mission::groups, group::bkmkd_grps, group::ttl_bkmkd_groups,
                             sel_sea_group());
            else if (medium == 1 && window_open(WIN_GROUND_MISSIONS))
                paint_medium(sel_grd(), &ground_mission::groups, group::bkmkd_grps, group::ttl_bkmkd_groups,
                             sel_grd_group());
        }
    }
    repaint();
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    return 1;
}

void clear_map_painted(int window)
{
    if (clear_map_painted_test_stand_in != nullptr) {
        clear_map_painted_test_stand_in(window);
        return;
    }
    // Every flight's map and profile states go back to 0.
    for (dblink* d = flts_start; d != nullptr; d = d->next) {
        auto* f = static_cast<flight*>(d);
        f->map_painted = 0;
        f->prof_painted = 0;
    }
    ttl_flts_shn = 0;
    // A non-zero window clears flights only; window 0 also clears groups, their shown table and
    // the shown sites.
    if (window != 0)
        return;
    for (dblink* d = grps_start; d != nullptr; d = d->next)
        static_cast<group*>(d)->map_painted = 0;
    ttl_grps_shn = 0;
    forget_shown_sites();
}

coord flight::Get_screenpos(int n, int window, map_plot_type where)
{
    coord c;
    // Without waypoints, a known window or an existing window, the default coord is returned.
    if (wpt_count < 1 || (window != WIN_THEATRE_MAP && window != WIN_PROFILE) || Window[window] == nullptr)
        return c;
    // n is clamped to the route: with 5 waypoints, n 9 becomes 4 and -1 becomes 0.
    n = n < 0 ? 0 : (n > wpt_count - 1 ? wpt_count - 1 : n);
    if (n >= MAX_WPTS || wpts[n] == nullptr)
        return c;
    const FULL_WYPT_TYPE& w = *wpts[n];
    const mwindow& win = *Window[window];
    if (window == WIN_THEATRE_MAP) {
        float fx = 0, fy = 0;
        wypt_2_flt(&w, &fx, &fy);
        const float z = win.zoomfactor;
        // PLOT_BUFFER gives source-image pixels; any other place adds the window's origin and
        // removes its scroll.
        if (where == PLOT_BUFFER) {
            c.x = static_cast<int>(fx * z);
            c.y = static_cast<int>(400.0f * z - fy * z);
        } else {
            c.x = static_cast<int>(win.x + fx * z - win.scroll_x);
            c.y = static_cast<int>(win.y + (400.0f * z - fy * z) - win.scroll_y);
        }
        return c;
    }
    // A time past midnight kept as the next day's hour is drawn after the
    // times of the day before.
    const long kept = where == PLOT_PROFILE && w.action == 7 ? Get_waypoint_time_digital(n, 4)
                                                              : Get_waypoint_time_digital(n);
    // Waypoints after the first are timed on from the first one's time by time_on_route.
    const long t = n > 0 ? time_on_route(kept, Get_waypoint_time_digital(0)) : kept;
    // Buffer and profile plots are placed from a source origin; screen plots add the window's
    // offsets.
    const bool source = where == PLOT_BUFFER || where == PLOT_PROFILE;
    c.x = static_cast<int>(profile_x(t, starttime, endtime, source ? 0 : win.x + 36));
    c.y = static_cast<int>(profile_y(w.alt, source ? 90 : win.y + 111));
    return c;
}
