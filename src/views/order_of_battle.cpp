// The Order of Battle window's contents: three bar charts comparing the six
// sides' aircraft, ground units and ships, and for the chosen side four count
// boxes that resize its forces in the unit pool (and convert its fighters
// between the two classes), with a button to its detail dialog.
#include "views/window_kinds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/oob_units.h"
#include "model/sim_conditions.h"
#include "model/units.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "platform/random.h"
#include "kit/button.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/panel.h"
#include "kit/radio.h"
#include "kit/widget.h"
#include "files/player_flight_file.h"
#include "planning/player_flight.h"
#include "planning/route_edit.h"
#include "planning/weapons.h"
#include "kit/msgbox.h"
#include "views/dialogs/oob_detail_dlg.h"
#include "views/order_of_battle.h"
#include "views/widget_maker.h"
#include "views/flight_common.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

// The widgets in the order create makes them.
enum { AIR_PANEL, GROUND_PANEL, SEA_PANEL, SIDE_PANEL };
enum { AIR_BOX, CLASS_BOX, GROUND_BOX, SEA_BOX };

constexpr int BOX_LIMIT[4] = {4001, 101, 10001, 1001};
constexpr int CHART_TOP[3] = {11, 113, 200};     // aircraft, ground units, ships
constexpr int CHART_BOTTOM[3] = {75, 177, 264};
constexpr const char* HEADS[6] = {"NT", "RS", "SW", "FN", "BL", "DN"};

Panel& panel(mwindow& win, int i) { return *win.widgets->panels[static_cast<size_t>(i)]; }
CountBox& box(mwindow& win, int i) { return *win.widgets->counters[static_cast<size_t>(i)]; }
Button& detail_button(mwindow& win) { return *win.widgets->buttons[0]; }

// The chosen side: the index of the chosen radio, 0 when none is chosen.
int chosen_side(const mwindow& win)
{
    for (int s = 0; s < 6; ++s)
        if (win.alleg_boxes[s] != nullptr && win.alleg_boxes[s]->is_checked())
            return s;
    return 0;
}

void choose_default_side(mwindow& win)
{
    for (Gradio* r : win.alleg_boxes)
        if (r != nullptr && r->is_checked())
            return;
    if (win.alleg_boxes[0] != nullptr)
        win.alleg_boxes[0]->set_check();
}

// A force box's maximum: the pool's room above the value, within the box's
// own limit.
int force_limit(int box_index, int value)
{
    return std::min(value + MAX_MOBILES - Num_Mobiles, BOX_LIMIT[box_index]);
}

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    for (int i = 0; i < 3; ++i)
        m.panel(120, 65, 151);
    m.panel(164, 52, 249);
    m.button(" Detail ");
    m.counter(0, "Aircraft: ", 4001, CB_SIGNED, 249);
    m.counter(0, "Percent Class 1: ", 101, CB_SIGNED, 249);
    m.counter(0, "Ground Units: ", 10001, CB_SIGNED, 249);
    m.counter(0, "Ships: ", 1001, CB_SIGNED, 249);
    m.alleg_boxes();
    for (auto& row : win.oob_cells)
        for (int& cell : row)
            cell = -1;
}

void place(mwindow& win)
{
    const int x = win.x, y = win.y;
    panel(win, AIR_PANEL).repos(x + 15, y + 11);
    panel(win, GROUND_PANEL).repos(x + 15, y + 113);
    panel(win, SEA_PANEL).repos(x + 15, y + 200);
    panel(win, SIDE_PANEL).repos(x + 2, y + 287);
    box(win, AIR_BOX).repos(x + 74, y + 79);
    box(win, CLASS_BOX).repos(x + 103, y + 94);
    box(win, GROUND_BOX).repos(x + 86, y + 181);
    box(win, SEA_BOX).repos(x + 66, y + 268);
    detail_button(win).repos(x + 57, y + 292);
    const int rx[6] = {6, 6, 62, 62, 118, 118};
    const int ry[6] = {320, 332, 320, 332, 320, 332};
    for (int s = 0; s < 6; ++s)
        win.alleg_boxes[s]->repos(x + rx[s], y + ry[s]);
    choose_default_side(win);
}

void draw_fixed(mwindow& win)
{
    fg_setcolor(249);
    fg_clprect(win.x - 1, win.x + win.w + 1, win.y - 1, win.y + win.h + 1);
    fgf_select(regsys);
    for (auto& p : win.widgets->panels)
        p->show();
    choose_default_side(win);
    for (Gradio* r : win.alleg_boxes)
        r->show();
    for (auto& c : win.widgets->counters)
        c->show();
    detail_button(win).show();
}

void draw_changing(mwindow& win, int)
{
    set_mouse(0);
    const int x = win.x, y = win.y;
    fgf_select(regsys);
    for (Gradio* r : win.alleg_boxes)
        r->show();
    const int c = chosen_side(win);
    const std::array<oob_side_forces, 6> f = oob_count_forces();

    int top[3] = {0, 0, 0};
    for (const oob_side_forces& s : f) {
        top[0] = std::max(top[0], s.aircraft);
        top[1] = std::max(top[1], s.ground);
        top[2] = std::max(top[2], s.ships);
    }
    int scale[3];
    for (int k = 0; k < 3; ++k)
        scale[k] = oob_chart_scale(k, top[k] + top[k] / 20);

    box(win, AIR_BOX).update(f[c].aircraft, force_limit(AIR_BOX, f[c].aircraft));
    box(win, CLASS_BOX).update(oob_class1_percent(f[c]));
    box(win, GROUND_BOX).update(f[c].ground, force_limit(GROUND_BOX, f[c].ground));
    box(win, SEA_BOX).update(f[c].ships, force_limit(SEA_BOX, f[c].ships));

    fgf_select(tiny);
    for (int k = 0; k < 3; ++k) {
        const int t = y + CHART_TOP[k];
        // The whole column is painted afresh, not just under the labels: on
        // the screen it is drawn on the other page and copied over whole,
        // so no row of it may keep what that page held.
        OffPage off(true);
        fg_setcolor(249);
        fg_clprect(x + 138, x + 157, t, t + 65);
        const std::string full = std::to_string(scale[k]);
        const std::string half = std::to_string(scale[k] / 2);
        fgf_justify(-1, 1);
        printflat(x + 139, t, full.c_str());
        fgf_justify(-1, 0);
        printflat(x + 139, t + 32, half.c_str());
        fgf_justify(-1, -1);
        printflat(x + 139, t + 65, "0");
        off.finish(x + 138, x + 157, t, t + 65);
    }

    {
        OffPage off(true);
        fg_setcolor(249);
        fg_clprect(x + 14, x + win.w - 4, y + 1, y + 10);
        fgf_justify(-1, -1);
        for (int s = 0; s < 6; ++s)
            print3d(x + 22 + 19 * s, y + 9, HEADS[s], s == c ? 1 : 0);
        off.finish(x + 14, x + win.w - 4, y + 1, y + 10);
    }

    for (int k = 0; k < 3; ++k) {
        OffPage off(true);
        Panel& p = panel(win, k);
        p.show();
        const int B = y + CHART_BOTTOM[k];
        for (int s = 0; s < 6; ++s) {
            if (Hide_Allegiance[s] != 0)
                continue;
            const int count = k == 0 ? f[s].aircraft : k == 1 ? f[s].ground : f[s].ships;
            const int h = oob_bar_height(count, scale[k]);
            const int L = x + 20 + 19 * s;
            fg_setcolor(alleg_clr[s]);
            fg_clprect(L, L + 14, B - h, B);
            if (h > 2) {
                fg_setcolor(0);
                fg_clprect(L + 15, L + 17, B - h + 3, B);
            }
        }
        rect r;
        p.get_extremes(&r);
        off.finish(r.x1, r.x2, r.y1, r.y2);
    }
    fgf_select(regsys);
}

// ---- Clicks ----------------------------------------------------------------

void render(mwindow& win)
{
    win.redraw_flag = 1;
    if (!rebuild_screen)
        win.update_graphic();
}

// Steps a count box by one left press, or while the right button is held at
// the counter's held pace, and returns the value after stepping, within
// lo..hi.
int step_box(CountBox& cb, int which, int side)
{
    const int lo = which == CLASS_BOX && side == 0 ? 10 : 0;
    const int hi = which == CLASS_BOX ? 100 : cb.get_maximum() - 1;
    auto clamp = [&](int v) { return std::clamp(v, lo, std::max(lo, hi)); };
    int v = cb.get_current();
    if (mousebuts != 2) {
        const int r = cb.react(0);
        if (r >= 0)
            v = clamp(r);
        cb.update(v);
        return v;
    }
    const int speed = which == CLASS_BOX ? 1 : which == GROUND_BOX ? 3 : 2;
    // One step at once, then one whenever the counter's held pace lets it,
    // until the button is let go or the value reaches its end.
    cb.hold_right([&] {
        const int r = cb.react(speed);
        if (r >= 0)
            v = clamp(r);
        cb.update(v);
        set_mouse(1);
        return !(v >= hi || (which == AIR_BOX && v == 0) || (which == CLASS_BOX && side == 0 && v == 10));
    });
    return v;
}

// Counts of one side's units of one medium for the force boxes: per type
// the units that may be deleted or drawn from, and those on missions.
struct type_counts {
    int total[NUM_UNIT_TYPES] = {};
    int busy = 0;
};

type_counts count_types(int medium, int side)
{
    type_counts t;
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr || u->allegiance != side || u->medium != medium || u->type < 0 || u->type >= NUM_UNIT_TYPES)
            continue;
        if (u->status == UNIT_OK) {
            ++t.total[u->type];
            if (u->mission != -1)
                ++t.busy;
        } else if (u->status == UNIT_RESERVED) {
            // The aircraft box counts reserve aircraft only on the side's
            // own airbases.
            if (medium == MEDIUM_AIR && !oob_on_own_airbase(u))
                continue;
            ++t.total[u->type];
        }
    }
    return t;
}

// The in-use limit of a force box: true when b was raised to the units on
// missions.
bool hold_busy(CountBox& cb, int& b, int busy, oob_message msg)
{
    if (b >= busy)
        return false;
    b = busy;
    cb.update(b);
    oob_tell(msg);
    return true;
}

// "Aircraft: ". Result 0 when the click stops early.
int aircraft_box(mwindow& win, int side, int a, int b)
{
    if (b != a) {
        const type_counts t = count_types(MEDIUM_AIR, side);
        hold_busy(box(win, AIR_BOX), b, t.busy, OOB_MSG_AIRCRAFT_IN_USE);
        const int n = std::abs(b - a);
        if (n == 0)
            return 0;
        if (b == 0) {
            oob_del_unit_search(MEDIUM_AIR, -1, side, 4, OOB_WINDOW);
        } else {
            base* at = oob_fewest_aircraft_base(side);
            if (at == nullptr) {
                oob_tell(OOB_MSG_NO_BASES);
                box(win, AIR_BOX).update(a);
                return 0;
            }
            for (int i = 0; i < n; ++i) {
                const int type = oob_pick_type(t.total, MEDIUM_AIR, side);
                if (b > a) {
                    if (oob_add_unit(type, side, at, {}, OOB_WINDOW) != OOB_ADDED)
                        break;
                } else {
                    oob_del_unit(MEDIUM_AIR, type, side, OOB_WINDOW);
                }
            }
        }
    }
    render(win);
    return 1;
}

// "Ground Units: " and "Ships: ". Result 0 when the click stops early.
int surface_box(mwindow& win, int which, int side, int a, int b)
{
    const bool ships = which == SEA_BOX;
    const int medium = ships ? MEDIUM_SEA : MEDIUM_GROUND;
    if (b != a) {
        const type_counts t = count_types(medium, side);
        hold_busy(box(win, which), b, t.busy, ships ? OOB_MSG_SHIPS_IN_USE : OOB_MSG_GROUND_IN_USE);
        const int n = std::abs(b - a);
        if (n == 0)
            return 0;
        std::vector<Target_Site*> sites;
        if (!ships) {
            sites = oob_ground_sites(side);
            if (sites.empty())
                return 0;
        }
        for (int i = 0; i < n; ++i) {
            const int type = oob_pick_type(t.total, medium, side);
            if (b > a) {
                const oob_add_result r = oob_add_unit(type, side, nullptr, sites, OOB_WINDOW);
                if (r == OOB_NO_PLACE)
                    oob_tell(OOB_MSG_NO_SHIP_PLACE);
                if (r != OOB_ADDED)
                    break;
            } else if (!oob_del_unit(medium, type, side, OOB_WINDOW)) {
                return 0;
            }
        }
    }
    win.redraw_flag = 1;
    win.update_graphic();
    return 1;
}

// The new type of a converted fighter, by a fresh draw.
int converted_type(int side, int to_class)
{
    const bool east = side == 1 || side == 4;
    const int r = plat::rand_draw();
    if (to_class == 1) {
        static constexpr int east1[3] = {33, 31, 30}, west1[3] = {5, 10, 9};
        return (east ? east1 : west1)[r % 3];
    }
    if (east) {
        static constexpr int east2[4] = {27, 28, 25, 25};
        return east2[r % 4];
    }
    static constexpr int west2[5] = {6, 7, 8, 16, 19};
    return west2[r % 5];
}

// The flight an aircraft flies in, null when none.
flight* flight_of(const FULL_MOBILE_TYPE* u, plane_mission** owner)
{
    for (int i = 0; i < Qty_Pl_Ms; ++i) {
        plane_mission* m = plane_miss[i];
        if (m != nullptr && m->number == u->mission) {
            *owner = m;
            return u->index >= 0 && u->index < m->count ? m->flights[u->index] : nullptr;
        }
    }
    return nullptr;
}

// The aircraft that change type together with u: u alone when it flies in
// no flight, else every aircraft of its flight, so that a flight's aircraft
// stay of its one type.
std::vector<FULL_MOBILE_TYPE*> converted_with(FULL_MOBILE_TYPE* u, flight** fl, plane_mission** m)
{
    *fl = nullptr;
    *m = nullptr;
    if (u->status == UNIT_OK && u->mission != -1)
        *fl = flight_of(u, m);
    if (*fl == nullptr)
        return {u};
    std::vector<FULL_MOBILE_TYPE*> all;
    for (int k = 0; k < Num_Mobiles; ++k) {
        FULL_MOBILE_TYPE* o = Mobile[k];
        if (o != nullptr && o->medium == MEDIUM_AIR && o->allegiance == u->allegiance &&
            o->mission == u->mission && o->index == u->index)
            all.push_back(o);
    }
    return all;
}

// Tells the user that the player's flight changed type: what it is now,
// and what the player flies when it can no longer be flown.
void tell_player_flight_converted(int type, bool dropped)
{
    std::vector<std::string> lines = {std::string("The player's flight now flies ") + Abbr_AC_Type(type) + "."};
    if (dropped)
        lines.emplace_back("The player cannot fly that type.");
    tell_player_flight_changed(lines, dropped);
}

// "Percent Class 1: ". Result 0 when no conversion is needed.
int class_box(mwindow& win, int side, int a, int b)
{
    if (b == a)
        return 1;
    if (side == 0 && b == 10)
        oob_tell(OOB_MSG_NATO_CLASS_FLOOR);
    const oob_side_forces f = oob_count_forces()[static_cast<size_t>(side)];
    // The share is worked out in double and only then kept in a float:
    // multiplied out in float, 30% of 100 fighters came to 29.99999 and a
    // step from 29% to 30% converted none.
    const float target = static_cast<float>(b * 0.01 * (f.class1 + f.class2));
    const int n = static_cast<int>(std::fabs(target - static_cast<float>(f.class1)));
    if (n == 0)
        return 0;
    const int from = static_cast<float>(f.class1) >= target ? 1 : 2;
    const int to = 3 - from;
    // An aircraft of a flight converts with its whole flight, counting one
    // step for each counted aircraft; a flight with more aircraft than steps
    // are left is passed over, so the share does not overshoot.
    int left = n;
    // The player's flight as it was when the click began: after several
    // conversions the box names its type as it ends, whatever flights took
    // the player's role in between.
    flight* players = nullptr;
    bool player_dropped = false;
    std::vector<int> tried;
    while (left > 0) {
        FULL_MOBILE_TYPE* u = nullptr;
        flight* fl = nullptr;
        plane_mission* m = nullptr;
        std::vector<FULL_MOBILE_TYPE*> group;
        for (int k = 0; k < Num_Mobiles && u == nullptr; ++k) {
            FULL_MOBILE_TYPE* c = Mobile[k];
            if (c == nullptr || c->medium != MEDIUM_AIR || !oob_counted(c, side) ||
                oob_aircraft_class(c->type) != from || std::find(tried.begin(), tried.end(), k) != tried.end())
                continue;
            group = converted_with(c, &fl, &m);
            int counted = 0;
            for (const FULL_MOBILE_TYPE* g : group)
                counted += oob_counted(g, side) ? 1 : 0;
            if (counted > left) {
                tried.push_back(k);
                continue;
            }
            u = c;
            left -= std::max(counted, 1);
        }
        if (u == nullptr)
            break;
        const int old_type = u->type;
        const int type = converted_type(side, to);
        for (FULL_MOBILE_TYPE* g : group)
            g->type = type;
        note_change(12);
        if (fl == nullptr)
            continue;
        fl->ac_type = type;
        // As a change of type in Flight Control: a player's flight that can
        // no longer be flown gives way to another, and the stores and the
        // standard altitudes follow the new type.
        if (is_player_flight(fl)) {
            if (players == nullptr)
                players = fl;
            if (!verify_flight_flyable(fl)) {
                flight::player_flight = -1;
                plane_mission::player_mission = -1;
                plane_mission::player_mission_subscrpt = -1;
                player_flight_lost();
                Set_Player_AC_Dlg(0);
                player_dropped = true;
            }
        }
        Armament_Verify(fl);
        Waypoint_Modify(fl, old_type);
        if (GAM_Subscript >= 0 && GAM_Subscript < Qty_Pl_Ms && plane_miss[GAM_Subscript] == m) {
            mark_windows(win, {WIN_FLIGHT_CONTROL, WIN_ARMAMENTS});
        }
    }
    // The box shows what the pool holds, also when a flight too large for
    // the steps left kept some or all of the share from changing.
    box(win, CLASS_BOX).update(oob_class1_percent(oob_count_forces()[static_cast<size_t>(side)]));
    if (players != nullptr)
        tell_player_flight_converted(players->ac_type, player_dropped);
    return 1;
}

// The force boxes' maxima after a change of the pool.
void relimit(mwindow& win)
{
    for (int which : {AIR_BOX, GROUND_BOX, SEA_BOX}) {
        CountBox& cb = box(win, which);
        cb.update(cb.get_current(), force_limit(which, cb.get_current()));
    }
}

int click(mwindow& win, int, int)
{
    const int c = chosen_side(win);
    fgf_select(regsys);
    int which = -1;
    for (int i = AIR_BOX; i <= SEA_BOX && which < 0; ++i)
        if (box(win, i).hit())
            which = i;
    if (which < 0) {
        if (detail_button(win).hit()) {
            detail_button(win).react();
            win.redraw_flag = 1;
            if (OOB_Dtl_Dlg(c) == 1)
                win.update_graphic();
            return click_finished;
        }
        for (int s = 0; s < 6; ++s) {
            Gradio* r = win.alleg_boxes[s];
            if (!r->hit() || r->is_checked())
                continue;
            for (Gradio* other : win.alleg_boxes)
                if (other != r && other->is_checked())
                    other->uncheck();
            r->check();
            render(win);
            break;
        }
        return click_finished;
    }

    CountBox& cb = box(win, which);
    const int a = cb.get_current();
    if (which != CLASS_BOX)
        cb.update(a, force_limit(which, a));
    const int b = step_box(cb, which, c);
    int done = 1;
    switch (which) {
    case AIR_BOX: done = aircraft_box(win, c, a, b); break;
    case CLASS_BOX: done = class_box(win, c, a, b); break;
    default: done = surface_box(win, which, c, a, b); break;
    }
    if (done == 0)
        return 0;
    relimit(win);
    return click_finished;
}

}  // namespace

std::array<oob_side_forces, 6> oob_count_forces()
{
    std::array<oob_side_forces, 6> f{};
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr || u->allegiance < 0 || u->allegiance > 5 || !oob_counted(u, u->allegiance))
            continue;
        oob_side_forces& s = f[static_cast<size_t>(u->allegiance)];
        if (u->medium == MEDIUM_AIR) {
            ++s.aircraft;
            const int k = oob_aircraft_class(u->type);
            s.class1 += k == 1;
            s.class2 += k == 2;
        } else if (u->medium == MEDIUM_GROUND) {
            ++s.ground;
        } else if (u->medium == MEDIUM_SEA) {
            ++s.ships;
        }
    }
    return f;
}

int oob_class1_percent(const oob_side_forces& f)
{
    const int fighters = f.class1 + f.class2;
    if (fighters == 0)
        return 100;
    const float p = 100.0f * static_cast<float>(f.class1) / static_cast<float>(fighters);
    return std::min(static_cast<int>(p), 100);
}

int oob_chart_scale(int chart, int m)
{
    if (chart == 0) {
        if (m > 2100)
            return (m + m / 10) / 10 * 10;
        static constexpr int above[7] = {1950, 1700, 1450, 1200, 950, 700, 450};
        static constexpr int gives[7] = {2250, 2000, 1750, 1500, 1250, 1000, 750};
        for (int i = 0; i < 7; ++i)
            if (m > above[i])
                return gives[i];
        return 500;
    }
    if (m > 1750)
        return (m + m / 10) / 10 * 10;
    for (int k = 16; k >= 0; --k)
        if (m > 50 + 100 * k)
            return 200 + 100 * k;
    return 100;
}

int oob_bar_height(int count, int scale)
{
    return scale > 0 ? count * 63 / scale : 0;
}

const window_contents order_of_battle_contents{
    .create = create,
    .place = place,
    .draw_fixed = draw_fixed,
    .draw_changing = draw_changing,
    .picture_kept = picture_drawn_afresh,
    .click = click,
};
