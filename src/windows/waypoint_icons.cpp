/*
 * Waypoint icons for the Theatre Map and the profile window come from two fixed pools. next_wicon
 * hands out the next free entry, and initialize links it into the map or the profile list, chosen
 * by its window. show, paste, save_background and erase draw at a position worked out from the
 * waypoint, and hit tests the mouse against it. clear_images empties both lists before a repaint
 * and clears the waypoint marks when the mission changes. forget_route_icons unlinks the icons of
 * a route or waypoint that is being freed, so that the lists never point at one.
 */
#include "windows/waypoint_icons.h"

#include <cstdio>

#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "kit/widget.h"
#include "windows/map_features.h"
#include "windows/map_pictures.h"
#include "windows/mwindow.h"
#include "windows/profile_geometry.h"

wpt_icn wicon_mp[MAX_MAP_WICONS];
// The number of map pool entries handed out since the last clear_images.
int ttl_mp_wicon = 0;
wpt_icn wicon_pr[MAX_PROF_WICONS];
int ttl_pr_wicon = 0;
// The waypoint last hit on the map; reset when its icons are forgotten.
FULL_WYPT_TYPE* wpt_icn::hoticn = nullptr;

namespace {

// One note per pool between clears; clear_images resets the flag.
bool pool_full_told[2] = {false, false};

bool on_map(const mwindow* w)
{
    return w != nullptr && w->win_number == WIN_THEATRE_MAP;
}

// Keeps the kit's clip rectangle for the time of a drawing.
struct KeepClip {
    int x1, x2, y1, y2;
    KeepClip() { fg_getclip(&x1, &x2, &y1, &y2); }
    ~KeepClip() { fg_setclip(x1, x2, y1, y2); }
};

}  // namespace

wpt_icn* next_wicon(int window)
{
    // Window 0 selects the map pool; any other value selects the profile pool.
    const bool map = window == 0;
    int& count = map ? ttl_mp_wicon : ttl_pr_wicon;
    const int limit = map ? MAX_MAP_WICONS : MAX_PROF_WICONS;
    if (count >= limit) {
        // One painting may not end the program: the icons past the pool are
        // left out, and the user's work goes on.
        if (!pool_full_told[map ? 0 : 1])
            std::fprintf(stderr, "%s\n", map ? "Too many Wicons!" : "Too many Wiconsp!");
        pool_full_told[map ? 0 : 1] = true;
        // Callers must check for nullptr; nothing is handed out until clear_images resets the
        // count.
        return nullptr;
    }
    return &(map ? wicon_mp : wicon_pr)[count++];
}

void wpt_icn::initialize(flight* f, FULL_WYPT_TYPE* w, mwindow* win)
{
    // kind 1 marks a flight owner and kind 2 a group owner.
    kind = 1;
    owner = f;
    waypoint = w;
    window = win;
    initialize();
}

void wpt_icn::initialize(group* g, FULL_WYPT_TYPE* w, mwindow* win)
{
    kind = 2;
    owner = g;
    waypoint = w;
    window = win;
    initialize();
}

void wpt_icn::initialize()
{
    // Re-initialising an icon that is still linked unlinks it first, so it is never in a list
    // twice.
    if (initialized)
        release();
    // The list is chosen by the window at this moment; release makes the same test, so the window
    // must not change while the icon is linked.
    if (on_map(window))
        store(&wpt_mp_start, &wpt_mp_end);
    else
        store(&wpt_pr_start, &wpt_pr_end);
    shown = pasted = ICN_NONE;
    initialized = 1;
}

void wpt_icn::release()
{
    if (!initialized)
        return;
    if (on_map(window))
        remove(&wpt_mp_start, &wpt_mp_end);
    else
        remove(&wpt_pr_start, &wpt_pr_end);
    initialized = 0;
}

int wpt_icn::medium() const
{
    // 0 when the owner is not a group, 2 for a sea group, 1 for any other group.
    const group* g = owner_group();
    if (g == nullptr)
        return 0;
    return g->get_medium() == MEDIUM_SEA ? 2 : 1;
}

int wpt_icn::tile_index() const
{
    // An index outside 0..MAX_WPTS-1 falls back to tile 0.
    const int i = waypoint != nullptr ? waypoint->index : 0;
    return i >= 0 && i < MAX_WPTS ? i : 0;
}

flt_coord wpt_icn::get_screenpos_flt() const
{
    flt_coord p;
    if (waypoint == nullptr || window == nullptr)
        return p;
    // Map: the position is scaled by zoom, y is flipped against a 400-unit height, and scroll is
    // subtracted. With zoom 2 and fy 100 the icon sits 800 - 200 = 600 below the window top before
    // scroll.
    if (on_map(window)) {
        float fx = 0, fy = 0;
        wypt_2_flt(waypoint, &fx, &fy);
        const float z = window->zoomfactor;
        p.x = window->x + fx * z - window->scroll_x;
        p.y = window->y + (400.0f * z - fy * z) - window->scroll_y;
        return p;
    }
    // Profile: x comes from the waypoint's time between the flight's start and end times, y from
    // its altitude above a baseline 111 rows below the window top. With no flight the time is 0.
    flight* f = owner_flight();
    const long t = f != nullptr ? f->Get_waypoint_time_digital(waypoint->index) : 0;
    p.x = static_cast<float>(profile_x(t, flight::starttime, flight::endtime, window->x + 35));
    p.y = static_cast<float>(profile_y(waypoint->alt, window->y + 21 + 90));
    return p;
}

coord wpt_icn::get_screenpos() const
{
    coord c;
    if (waypoint == nullptr || window == nullptr)
        return c;
    if (on_map(window)) {
        const float z = window->zoomfactor;
        // The map case reads the waypoint's x and y directly and truncates.
        c.x = static_cast<int>(window->x + waypoint->x * z - window->scroll_x);
        c.y = static_cast<int>(window->y + (400.0f * z - waypoint->y * z) - window->scroll_y);
        return c;
    }
    const flt_coord p = get_screenpos_flt();
    c.x = static_cast<int>(p.x);
    c.y = static_cast<int>(p.y);
    return c;
}

namespace {

// The tile and overlays of an icon at the graphics cursor.
void draw_icon(const wpt_icn& icn, int b, bool map)
{
    if (map) {
        // Brightness 4 and above uses the frame tile of the medium; the map mark is reserved2, the
        // profile mark reserved1.
        const unsigned char* pic = b >= 4 ? map_wicon_frame(icn.medium())
                                          : map_wicon(icn.medium(), b, icn.tile_index());
        fg_clpimage(pic, 10, 10);
        if (icn.waypoint->reserved2 != 0)
            fg_clpimage(mapovr(), 10, 10);
        if (icn.get_strike())
            fg_clpimage(mp_strkovr(), 10, 10);
        return;
    }
    fg_clpimage(prof_wicon(b, icn.tile_index()), 10, 12);
    if (icn.waypoint->reserved1 != 0)
        fg_clpimage(profovr(), 10, 12);
    if (icn.get_strike())
        fg_clpimage(prf_strkovr(), 10, 12);
}

}  // namespace

void wpt_icn::show(icon_brightness b)
{
    // Brightness outside ICN_NONE+1..ICN_HIGHLIGHT draws nothing and leaves shown unchanged.
    if (b <= ICN_NONE || b > ICN_HIGHLIGHT || waypoint == nullptr || window == nullptr)
        return;
    const flt_coord p = get_screenpos_flt();
    const bool map = on_map(window);
    // The cursor is the lower-left corner. A map icon is centred on the point; a profile icon's
    // bottom row is at the point, matching hit's p.y - 12..p.y.
    fg_move(static_cast<int>(p.x - 5), static_cast<int>(map ? p.y + 5 : p.y));
    draw_icon(*this, b, map);
    shown = b;
}

void wpt_icn::paste(icon_brightness b)
{
    if (b <= ICN_NONE || b > ICN_HIGHLIGHT || waypoint == nullptr || window == nullptr ||
        window->src_vb < 0)
        return;
    // The clip rectangle changed below is restored when the function returns.
    KeepClip keep;
    const bool map = on_map(window);
    // The source image's own tile for the highlight: the bright one.
    const int tile = b >= ICN_HIGHLIGHT && map ? ICN_BRIGHT : b;
    // Drawing goes into the window's source buffer, so positions leave out the window origin and
    // scroll: the map uses the zoomed 400-unit square, the profile x origin 0 and baseline 90.
    fg_vbopen(window->src_vb);
    if (map) {
        const float z = window->zoomfactor;
        const int edge = static_cast<int>(400.0f * z);
        fg_setclip(0, edge, 0, edge);
        float fx = 0, fy = 0;
        wypt_2_flt(waypoint, &fx, &fy);
        fg_move(static_cast<int>(fx * z - 5), static_cast<int>(400.0f * z - fy * z + 5));
    } else {
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
        flight* f = owner_flight();
        const long t = f != nullptr ? f->Get_waypoint_time_digital(waypoint->index) : 0;
        fg_move(static_cast<int>(profile_x(t, flight::starttime, flight::endtime, 0) - 5),
                static_cast<int>(profile_y(waypoint->alt, 90)));
    }
    draw_icon(*this, tile, map);
    fg_vbclose();
    pasted = b;
}

void wpt_icn::save_background()
{
    const flt_coord p = get_screenpos_flt();
    const bool map = on_map(window);
    saved_x = static_cast<int>(p.x - 5);
    // The profile background starts one row lower and is 13 rows high, one more than the 12-row
    // icon.
    saved_y = map ? static_cast<int>(p.y + 5) : static_cast<int>(p.y) + 1;
    fg_move(saved_x, saved_y);
    fg_getimage(background, 10, map ? 10 : 13);
}

void wpt_icn::erase()
{
    // The saved position is used, so the icon can be erased after its waypoint has moved;
    // save_background must come first.
    fg_move(saved_x, saved_y);
    fg_putimage(background, 10, on_map(window) ? 10 : 13);
}

int wpt_icn::get_strike() const
{
    // draw_icon puts the strike overlay on icons for which this returns 1.
    return waypoint != nullptr && waypoint->action == 8 ? 1 : 0;
}

int wpt_icn::hit(int x, int y)
{
    if (waypoint == nullptr || window == nullptr)
        return 0;
    const flt_coord p = get_screenpos_flt();
    if (on_map(window)) {
        // The map needs either button held and records hoticn; the profile needs the left button
        // and records nothing.
        if (p.x - 5 <= x && x <= p.x + 5 && p.y - 5 <= y && y <= p.y + 5 && (LBP() || RBP())) {
            hoticn = waypoint;
            return 1;
        }
        return 0;
    }
    return p.x - 5 <= x && x <= p.x + 5 && p.y - 12 <= y && y <= p.y && LBP() ? 1 : 0;
}

int wpt_icn::hit()
{
    int mx = 0, my = 0, b = 0;
    fg_mousepos(&mx, &my, &b);
    return hit(mx, my);
}

void wpt_icn::screenpos_2_wypt(int x, int)
{
    flight* f = owner_flight();
    if (f == nullptr || on_map(window) || waypoint == nullptr || window == nullptr)
        return;
    // A negative time is clamped to 0; a waypoint with action 6 keeps its time but still takes the
    // new altitude.
    const long t = profile_time_at(x, flight::starttime, flight::endtime, window->x + 36);
    if (waypoint->action != 6)
        f->Set_waypoint_time_digital(waypoint->index, static_cast<unsigned long>(t < 0 ? 0 : t));
    // The first and last waypoints are held at altitude 0; the others take the mouse's height
    // above the profile baseline.
    if (waypoint->index == 0 || waypoint->index == f->wpt_count - 1) {
        waypoint->alt = 0;
        return;
    }
    int mx = 0, my = 0, b = 0;
    fg_mousepos(&mx, &my, &b);
    waypoint->alt = profile_alt_at(window->y + 21 + 90 - my);
}

void wpt_icn::show_details()
{
    wait_buttons_released(3);
    details_react();
}

int icons_under_mouse()
{
    int count = 0;
    // Only the map list (0) is counted.
    for_icons_from_end(0, [&](wpt_icn* icn) {
        count += icn->hit(mousex, mousey);
        return false;
    });
    return count;
}

bool show_icon_details(int n)
{
    wpt_icn* found = nullptr;
    int seen = 0;
    for_icons_from_end(0, [&](wpt_icn* icn) {
        // n is zero-based among the hit icons, counted from the end of the list; the walk stops at
        // the match.
        if (icn->hit(mousex, mousey) && seen++ == n)
            found = icn;
        return found != nullptr;
    });
    if (found == nullptr)
        return false;
    found->show_details();
    return true;
}

namespace {

// Unlinks the icons of a window's list that show the route (and the
// waypoint, when one is given) and forgets what they showed.
void forget_in_list(dblink*& start, dblink*& end, const void* route, const void* waypoint)
{
    for (dblink* d = start; d != nullptr;) {
        auto* icn = static_cast<wpt_icn*>(d);
        // next is read before the icon is unlinked, so the walk survives the removal.
        d = d->next;
        if (icn->owner != route || (waypoint != nullptr && icn->waypoint != waypoint))
            continue;
        if (wpt_icn::hoticn == icn->waypoint)
            wpt_icn::hoticn = nullptr;
        icn->remove(&start, &end);
        icn->initialized = 0;
        icn->owner = nullptr;
        icn->waypoint = nullptr;
    }
}

// Unlinks every icon of a window's list and frees the whole pool.
template <int N>
void release_pool(wpt_icn (&pool)[N], dblink*& start, dblink*& end, int& count)
{
    // Linked icons are unlinked from the end until the list is empty; then the whole pool is
    // marked free and the count reset, so next_wicon starts again at entry 0.
    while (end != nullptr) {
        auto* icn = static_cast<wpt_icn*>(end);
        icn->remove(&start, &end);
        icn->initialized = 0;
    }
    for (wpt_icn& icn : pool)
        icn.initialized = 0;
    count = 0;
}

}  // namespace

void clear_images(int window)
{
    // The missions seen at the last clear; -1 makes the first call count as a change.
    static int map_missions[3] = {-1, -1, -1};
    static int prof_mission = -1;
    const bool map = window == -1 || window == 0;
    const bool prof = window == -1 || window == 1;

    // A route or waypoint freed since the painting has taken its icons
    // with it (forget_route_icons), so every icon listed shows a live
    // waypoint.
    auto clear_marks = [&](int win, bool map_mark) {
        for_icons_from_end(win, [&](wpt_icn* icn) {
            if (icn->waypoint != nullptr)
                (map_mark ? icn->waypoint->reserved2 : icn->waypoint->reserved1) = 0;
            return false;
        });
    };

    if (map) {
        const int now[3] = {Global_Air_Mission, Global_Sea_Mission, Global_Grd_Mission};
        // Each mission kind that changed asks for a map redraw and clears the map marks.
        for (int m = 0; m < 3; ++m) {
            if (now[m] == map_missions[m])
                continue;
            if (Window[WIN_THEATRE_MAP] != nullptr)
                Window[WIN_THEATRE_MAP]->redraw_flag = 1;
            map_missions[m] = now[m];
            clear_marks(0, true);
        }
        // The pool is emptied on every call, whether or not the mission changed.
        release_pool(wicon_mp, wpt_mp_start, wpt_mp_end, ttl_mp_wicon);
        pool_full_told[0] = false;
    }
    if (prof) {
        // The profile follows only the air mission.
        if (Global_Air_Mission != prof_mission) {
            if (Window[WIN_PROFILE] != nullptr)
                Window[WIN_PROFILE]->redraw_flag = 1;
            if (Window[WIN_FLIGHT_CONTROL] != nullptr)
                Window[WIN_FLIGHT_CONTROL]->redraw_flag = 1;
            clear_marks(1, false);
            prof_mission = Global_Air_Mission;
        }
        release_pool(wicon_pr, wpt_pr_start, wpt_pr_end, ttl_pr_wicon);
        pool_full_told[1] = false;
    }
}

void forget_route_icons(const void* route, const void* waypoint)
{
    // A null route does nothing; a null waypoint forgets every icon of the route in both lists.
    if (route == nullptr)
        return;
    forget_in_list(wpt_mp_start, wpt_mp_end, route, waypoint);
    forget_in_list(wpt_pr_start, wpt_pr_end, route, waypoint);
}
