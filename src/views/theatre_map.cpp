// The Theatre Map window's contents. Its picture (the map, overlays, routes
// and icons) is the window system's map drawing; the contents' own work is
// the click block: a click on a waypoint icon selects that waypoint with its
// mission and flight or group and lets the user drag it; Shift and a click
// toggles a waypoint's mark; a drag over empty map draws a rubber band that
// marks every icon inside it; and dragging one marked waypoint moves the
// other marked waypoints of the moving actions by the same distance.
#include "views/window_kinds.h"

#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "kit/widget.h"
#include "windows/map_coords.h"
#include "windows/mwindow.h"
#include "windows/waypoint_icons.h"

namespace {

// The ordinary redraw (mode 0) shows the selection: left at 0 it would take
// every route off the map at each redraw of the desktop.
void draw_changing(mwindow& win, int mode)
{
    win.update_map(mode == 0 ? -1 : mode);
}

void redraw_at_brightness(wpt_icn* icn)
{
    icn->show(static_cast<icon_brightness>(icn->shown > icn->pasted ? icn->shown : icn->pasted));
}

void clear_all_marks()
{
    for_icons_from_end(0, [](wpt_icn* icn) {
        if (icn->waypoint->reserved2 != 0) {
            icn->waypoint->reserved2 = 0;
            redraw_at_brightness(icn);
        }
        return false;
    });
}

// The waypoint actions that follow a group move: none, ingress, egress,
// refuel, patrol, patrol loop, strike.
bool moves_with_group(int action)
{
    return action == 0 || (action >= 3 && action <= 8);
}

int read_buttons()
{
    fg_mousepos(&mousex, &mousey, &mousebuts);
    return mousebuts;
}

// The next poll of a loop that runs while a button is held: it rests first.
int read_held_buttons()
{
    held_mousepos(&mousex, &mousey, &mousebuts);
    return mousebuts;
}

// The icon a click prefers: the selected waypoint of the medium last chosen.
wpt_icn* preferred_icon(int x, int y)
{
    wpt_icn* found = nullptr;
    for_icons_from_end(0, [&](wpt_icn* icn) {
        if (!icn->hit(x, y))
            return false;
        const int index = icn->waypoint->index;
        const group* g = icn->owner_group();
        const bool wanted =
            (global_pref == 0 && icn->kind == 1 && index == Global_Air_Wypt) ||
            (global_pref == 2 && g != nullptr && g->get_medium() == MEDIUM_SEA && index == Global_Sea_Wypt) ||
            (global_pref == 1 && g != nullptr && g->get_medium() == MEDIUM_GROUND && index == Global_Grd_Wypt);
        if (wanted)
            found = icn;
        return wanted;
    });
    return found;
}

template <class M>
int subscript_of(M* const* table, int qty, const mission* m)
{
    for (int i = 0; i < qty; ++i)
        if (table[i] == m)
            return i;
    return -1;
}

// Selects the icon's waypoint, its route and mission; the emphasis of its
// medium (1 air, 2 sea, 3 ground).
int select_icon(const wpt_icn& icn)
{
    const int index = icn.waypoint->index;
    if (flight* f = icn.owner_flight()) {
        Global_Air_Wypt = index;
        Global_Air_Mission = f->Get_Mission_Number();
        Global_Air_Flight = f->index;
        if (const int s = subscript_of(plane_miss, Qty_Pl_Ms, f->mission); s >= 0)
            GAM_Subscript = s;
        return 1;
    }
    group* g = icn.owner_group();
    if (g->get_medium() == MEDIUM_SEA) {
        Global_Sea_Wypt = index;
        Global_Sea_Mission = g->Get_Mission_Number();
        Global_Sea_Group = g->index;
        if (const int s = subscript_of(ship_miss, Qty_Sh_Ms, g->mission); s >= 0)
            GSM_Subscript = s;
        return 2;
    }
    Global_Grd_Wypt = index;
    Global_Grd_Mission = g->Get_Mission_Number();
    Global_Grd_Group = g->index;
    if (const int s = subscript_of(ground_miss, Qty_Gr_Ms, g->mission); s >= 0)
        GGM_Subscript = s;
    return 3;
}

void announce(mwindow& win, int emphasis)
{
    const selection_snapshot& s = click_selection;
    int n = 0;
    if (emphasis == 1) {
        if (s.air_wypt != Global_Air_Wypt || s.air_mission != Global_Air_Mission ||
            s.air_flight != Global_Air_Flight || s.air_subscript != GAM_Subscript)
            n = Narrowcast(WIN_AIR_MISSIONS);
        n += Narrowcast(WIN_FLIGHT_CONTROL) + Narrowcast(WIN_PROFILE);
    } else if (emphasis == 2) {
        if (s.sea_wypt != Global_Sea_Wypt || s.sea_mission != Global_Sea_Mission ||
            s.sea_group != Global_Sea_Group || s.sea_subscript != GSM_Subscript)
            n = Narrowcast(WIN_SEA_MISSIONS);
    } else {
        if (s.grd_wypt != Global_Grd_Wypt || s.grd_mission != Global_Grd_Mission ||
            s.grd_group != Global_Grd_Group || s.grd_subscript != GGM_Subscript)
            n = Narrowcast(WIN_GROUND_MISSIONS);
    }
    if (n != 0)
        rebuild_screen = 1;
    if (!rebuild_screen)
        win.update_graphic();
}

// Moves every other marked waypoint of the moving actions by (dx, dy).
void move_marked(mwindow& win, wpt_icn& clicked, float dx, float dy)
{
    for_icons_from_end(0, [&](wpt_icn* icn) {
        FULL_WYPT_TYPE* w = icn->waypoint;
        if (w->reserved2 == 0 || w == clicked.waypoint || !moves_with_group(w->action))
            return false;
        if (flight* f = clicked.owner_flight()) {
            f->show_style = 0;
            f->map_painted = 0;
        } else if (group* g = clicked.owner_group()) {
            g->show_style = 0;
            g->map_painted = 0;
        }
        float fx = 0, fy = 0;
        wypt_2_flt(w, &fx, &fy);
        fx += dx;
        fy += dy;
        flt_2_wpt(&fx, &fy, w);
        if (w->x < 0 || w->x > 399) {
            w->x = w->x < 0 ? 0 : 399;
            w->x_off = 0;
        }
        if (w->y < 0 || w->y > 399) {
            w->y = w->y < 0 ? 0 : 399;
            w->y_off = 0;
        }
        win.redraw_flag = 1;
        if (!rebuild_screen)
            win.update_graphic();
        return false;
    });
}

void handle_icon(mwindow& win, wpt_icn& icn)
{
    if (shift_pressed()) {
        icn.waypoint->reserved2 = icn.waypoint->reserved2 != 0 ? 0 : 1;
        redraw_at_brightness(&icn);
        return;
    }
    if (icn.waypoint->reserved2 == 0)
        clear_all_marks();
    float x0 = 0, y0 = 0;
    wypt_2_flt(icn.waypoint, &x0, &y0);
    const int emphasis = select_icon(icn);
    // The icon list is handed out afresh by the update below; the route and
    // waypoint stay.
    FULL_WYPT_TYPE* w = icn.waypoint;
    flight* f = icn.owner_flight();
    group* g = icn.owner_group();
    win.update_map(emphasis, 0);
    set_mouse(0);
    if (f != nullptr)
        f->Show(0, 1, 0, 0);
    else
        g->Show(0, 1, 0, 0);
    announce(win, emphasis);
    float x1 = 0, y1 = 0;
    wypt_2_flt(w, &x1, &y1);
    if (x1 != x0 || y1 != y0) {
        note_change();
        wpt_icn moved;
        moved.waypoint = w;
        moved.owner = f != nullptr ? static_cast<void*>(f) : static_cast<void*>(g);
        moved.kind = f != nullptr ? 1 : 2;
        move_marked(win, moved, x1 - x0, y1 - y0);
    }
}

void rubber_band(mwindow& win)
{
    fg_boxdepth(1, 1);
    read_buttons();
    const int X = win.x, Y = win.y, W = win.w, H = win.h;
    if (mousebuts != 1 || mousex < X || mousex > X + W || mousey < Y || mousey > Y + H)
        return;
    clear_all_marks();
    fg_mouselim(X, X + W, Y, Y + H);
    const int ax = mousex, ay = mousey;
    int bx = ax, by = ay;
    auto box = [&](int px, int py) {
        fg_boxx(ax < px ? ax : px, ax < px ? px : ax, ay < py ? ay : py, ay < py ? py : ay);
    };
    // The box is XORed in one fixed colour so that drawing it twice leaves
    // no trace and it shows whatever colour was set before.
    fg_setcolor(102);
    box(bx, by);
    set_mouse(1);
    while (read_held_buttons() == 1) {
        if (mousex != bx || mousey != by) {
            set_mouse(0);
            box(bx, by);
            bx = mousex;
            by = mousey;
            box(bx, by);
            set_mouse(1);
        }
    }
    wait_buttons_released(3, false, &mousex, &mousey, &mousebuts);
    set_mouse(0);
    const int x1 = ax < bx ? ax : bx, x2 = ax < bx ? bx : ax;
    const int y1 = ay < by ? ay : by, y2 = ay < by ? by : ay;
    for_icons_from_end(0, [&](wpt_icn* icn) {
        const coord p = icn->get_screenpos();
        if (p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2)
            icn->waypoint->reserved2 = 1;
        return false;
    });
    box(bx, by);
    for_icons_from_end(0, [](wpt_icn* icn) {
        if (icn->waypoint->reserved2 != 0)
            redraw_at_brightness(icn);
        return false;
    });
    fg_boxdepth(win.frame_w, win.frame_h);
    set_mouse(1);
    fg_mouselim(1, fg_getmaxx(), 1, fg_getmaxy());
    wait_buttons_released(1, true, &mousex, &mousey, &mousebuts);
}

int click(mwindow& win, int x, int y)
{
    read_buttons();
    int cx1, cx2, cy1, cy2;
    fg_getclip(&cx1, &cx2, &cy1, &cy2);
    fg_setclip(win.x, win.x + win.w, win.y, win.y + win.h);

    wpt_icn* start = preferred_icon(x, y);
    wpt_icn* chosen = nullptr;
    for (dblink* d = start != nullptr ? static_cast<dblink*>(start) : wpt_mp_end; d != nullptr; d = d->prev) {
        auto* icn = static_cast<wpt_icn*>(d);
        if (icn->hit(x, y)) {
            chosen = icn;
            break;
        }
    }
    if (chosen != nullptr) {
        handle_icon(win, *chosen);
        wait_buttons_released(1, true, &mousex, &mousey, &mousebuts);
    } else {
        rubber_band(win);
    }
    fg_setclip(cx1, cx2, cy1, cy2);
    set_mouse(0);
    return click_finished;
}

}  // namespace

const window_contents theatre_map_contents{.draw_changing = draw_changing, .click = click};
