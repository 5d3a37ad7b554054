// The Flight Control window's contents: the editor of the selected flight of
// the selected air mission and of its selected waypoint. The drawing shows
// the mission, the flight's task, type, quantity, the waypoint's action,
// altitude and time, a time-altitude strip of the mission's flights and two
// fuel gauges; it also slows down a too fast leg to the selected waypoint.
// The clicks edit the flight.
#include "views/window_kinds.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/tables.h"
#include "model/time_distance.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/button.h"
#include "kit/countbox.h"
#include "kit/dropbox.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/panel.h"
#include "kit/widget.h"
#include "planning/flight_edit.h"
#include "planning/flight_targeting.h"
#include "planning/player_flight.h"
#include "planning/route_edit.h"
#include "views/dialogs/set_start_spot.h"
#include "views/flight_common.h"
#include "views/flight_windows.h"
#include "views/widget_maker.h"
#include "windows/frame_pictures.h"
#include "windows/help_context.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"
#include "windows/window_hooks.h"

namespace {

const char* const kActions[16] = {"As Tasked", "Takeoff", "Land",     "Ingress",  "Egress",  "Refuel",
                                  "Patrol",    "Ptrl Loop", "Strike", "Unload",   "Load",    "Pass",
                                  "ScanLock",  "ScanFire", "Standby", "Launch"};
const char* const kTasks[13] = {"ESCORT", "WW",    "STRIKE", "SEADSTRK", "REFUEL", "AWACS",  "JSTAR",
                                "ANTISHIP", "INTCPT", "EECM", "RESCUE",   "MOB STRK", "SUPPLY"};

// The widgets in the order create() makes them.
enum { P_MAIN, P_GAUGE_WPT, P_GAUGE_TTL };
enum { B_ADD, B_DEL, B_TGTS, B_SET_START, B_TIMING, B_ARMS };
enum { D_ACT, D_TYPE, D_TASK };
enum { C_FLIGHT, C_QTY, C_WYPT, C_ALT, C_TIME };

struct widgets_of {
    kind_widgets& k;
    Panel& panel(int i) { return *k.panels[i]; }
    Button& button(int i) { return *k.buttons[i]; }
    Dropbox& drop(int i) { return *k.drop_lists[i]; }
    CountBox& counter(int i) { return *k.counters[i]; }
};

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(343, 62, 25);
    m.panel(20, 52, 25);
    m.panel(20, 52, 25);
    m.button("Add");
    m.button("Del");
    m.button("Tgts", 151);
    m.button("Set Start", 151);
    m.picture_button(TIMEDTL, 51, 7);
    m.picture_button(ARMSBUT, 51, 7);
    m.drop_list("Act:", 249, 16, kActions);
    m.drop_list("A/C Type:", 151, 36, actype);
    {
        // The type list at x + 234 was laid out for narrower type names than
        // the regular font gives: it ends a pixel before the "A/C Qty:"
        // label, which stands right-aligned on x + 343.
        const int old = fgf_select(regsys);
        const int label = fgf_width("A/C Qty:", 8);
        fgf_select(old);
        win.widgets->drop_lists.back()->fit_width(343 - label - 234 - 15);
    }
    m.drop_list("Task:", 151, 13, kTasks);
    m.counter(1, "Flight:", 9, CB_SIGNED, 151);
    m.counter(0, "A/C Qty:", 9, CB_SIGNED, 151, 1);
    m.counter(1, "Wypt:", 30, CB_SIGNED_BIG, 249);
    m.counter(0, "Alt:", 90000, CB_UNSIGNED, 249);
    m.counter(0, "Time:", 86400, CB_TIME, 249);
    win.main_panel = win.widgets->panels[P_MAIN].get();
}

void place(mwindow& win)
{
    widgets_of g{*win.widgets};
    const int x = win.x, y = win.y;
    g.panel(P_MAIN).repos(x + 13, y + 52);
    g.panel(P_GAUGE_WPT).repos(x + 365, y + 52);
    g.panel(P_GAUGE_TTL).repos(x + 392, y + 52);
    g.counter(C_FLIGHT).repos(x + 40, y + 15);
    g.drop(D_TASK).repos(x + 105, y + 15);
    g.drop(D_TYPE).repos(x + 234, y + 15);
    g.counter(C_QTY).repos(x + 345, y + 15);
    g.button(B_TGTS).repos(x + 380, y + 15);
    g.button(B_SET_START).repos(x + 353, y + 1);
    g.counter(C_WYPT).repos(x + 33, y + 35);
    g.button(B_ADD).repos(x + 72, y + 35);
    g.button(B_DEL).repos(x + 105, y + 35);
    g.drop(D_ACT).repos(x + 167, y + 35);
    g.counter(C_ALT).repos(x + 265, y + 35);
    g.counter(C_TIME).repos(x + 349, y + 35);
    g.button(B_TIMING).repos(x + 13, y + 116);
    g.button(B_ARMS).repos(x + 67, y + 116);
}

bool sim_mode()
{
    return Global_Mode == 2;
}

constexpr auto fill = fill_rect;

// The strip's background: value band, the two altitude bands, guide lines.
void strip_background(int x, int y)
{
    fill(151, x + 35, x + 355, y + 105, y + 113);
    altitude_strip(x, x + 355, y + 53, y + 78, y + 104, {y + 56, y + 67, y + 78, y + 91});
}

// The day the selected waypoint's time falls on, when it is not the clock's
// day ("-1 DAY"), flat in the tiny font under the Time label and against
// its field: the only room beside the field, between the Alt counter, the
// label and the strip's frame. Nothing there on the clock's day.
void draw_time_day(int x, int y, std::optional<long> t)
{
    fill(249, x + 320, x + 348, y + 44, y + 51);
    if (!t)
        return;
    const std::string day = upper_case(day_text(day_of(*t)).c_str());
    if (day.empty())
        return;
    const int old = fgf_select(tiny);
    fg_setclip(x + 320, x + 348, y + 44, y + 51);
    fgf_justify(-1, 1);
    printflat(x + 320, y + 45, day.c_str());
    fg_setclip(0, 639, 0, 399);
    fgf_select(old);
}

void draw_fixed(mwindow& win)
{
    widgets_of g{*win.widgets};
    const int x = win.x, y = win.y;
    fgf_select(regsys);
    fill(249, x - 1, x + win.w + 1, y - 1, y + win.h + 1);
    fill(151, x - 1, x + win.w + 1, y - 1, y + 30);
    fgf_justify(-1, 1);
    printflat(x + 81, y + 1, "Mission:");
    printflat(x + 155, y + 1, "Type:");
    printflat(x + 265, y + 1, "Target:");
    g.panel(P_MAIN).show();
    g.panel(P_GAUGE_WPT).show();
    g.panel(P_GAUGE_TTL).show();
    fgf_justify(-1, 1);
    printflat(x + 368, y + 106, "WPT");
    printflat(x + 397, y + 106, "TTL");
    printflat(x + 170, y + 115, "TIME");
    printflat(x + 366, y + 115, "FUEL REQD");
    draw_altword(x + 3, y + 102);
    g.counter(C_FLIGHT).show();
    g.drop(D_TASK).show();
    g.drop(D_TYPE).show();
    g.counter(C_QTY).show();
    g.counter(C_WYPT).show();
    g.button(B_ADD).show();
    g.button(B_DEL).show();
    g.drop(D_ACT).show();
    g.counter(C_ALT).show();
    g.counter(C_TIME).show();
    g.button(B_TGTS).show();
    if (sim_mode())
        g.button(B_SET_START).show();
    fill(151, x + 14, x + 34, y + 53, y + 113);
    fill(151, x + 14, x + 355, y + 105, y + 113);
    altitude_strip(x, x + 355, y + 53, y + 78, y + 104, {y + 56, y + 67, y + 78, y + 91});
    strip_axes(x + 35, y + 53, y + 105, x + 354);
    altitude_marks(x + 34, {"25000", "12500", "1000", "500"}, {y + 56, y + 67, y + 78, y + 91});
    g.button(B_TIMING).show();
    g.button(B_ARMS).show();
    fill(78, x + 366, x + 384, y + 53, y + 103);
    fill(78, x + 393, x + 411, y + 53, y + 103);
    fgf_select(regsys);
}

// Sets a button's state and draws it in that state every time: the window's
// kept picture, put back before this drawing, shows each button as it was
// when the picture was taken, which may be another flight's state.
void able(Button& b, bool on)
{
    if (on)
        b.en_able();
    else
        b.dis_able();
}

// The empty state: no air mission selected.
void draw_empty(mwindow& win)
{
    widgets_of g{*win.widgets};
    const int x = win.x, y = win.y;
    fill(151, x + 123, x + 142, y + 1, y + 11);
    fill(151, x + 184, x + 263, y + 1, y + 11);
    fill(151, x + 306, x + (sim_mode() ? 352 : 390), y + 1, y + 11);
    for (int c : {C_FLIGHT, C_QTY, C_WYPT})
        g.counter(c).update(-1, -1);
    const int none[Dropbox::kMaxItems] = {};
    for (int d : {D_TYPE, D_TASK, D_ACT})
        g.drop(d).update(0, none, -1);
    // With no flight the buttons can do nothing, and show it: drawn greyed
    // over the kept picture, which shows them as they were when it was
    // taken. Set Start shows only in the simulator's mode.
    for (int b : {B_ADD, B_DEL, B_TGTS})
        able(g.button(b), false);
    if (sim_mode())
        able(g.button(B_SET_START), false);
    else
        g.button(B_SET_START).set_able(0);
    g.counter(C_ALT).update(-1);
    g.counter(C_TIME).update(-1);
    draw_time_day(x, y, std::nullopt);
    strip_background(x, y);
    fill(78, x + 366, x + 384, y + 53, y + 103);
    fill(78, x + 393, x + 411, y + 53, y + 103);
}

// The time-altitude strip of the mission's flights.
void draw_strip(const plane_mission* m, flight* sel, int W, int x, int y)
{
    // The whole strip as the window's picture holds it, down to the frame's
    // lower edge that the times' shadow reaches: a drawing made straight
    // over the last one (each step of a held counter) leaves nothing of it.
    fg_setclip(x + 35, x + 355, y + 53, y + 114);
    strip_background(x, y);
    fg_setcolor(0);
    fg_move(x + 35, y + 105);
    fg_draw(x + 354, y + 105);
    fg_setcolor(KC_LIGHT);
    fg_move(x + 35, y + 114);
    fg_draw(x + 355, y + 114);
    fg_setclip(x + 35, x + 355, y + 53, y + 104);
    const strip_band band = flight_strip_band(m);
    const int x0 = x + 42;
    const int old = fgf_select(tiny);
    // The selected flight's take-off and landing times, each starting at
    // its point (or ending there where it would pass the strip's end or
    // meet another, or else moved along the row to where it is clear), and
    // the hours, centred on theirs; an hour that would meet a time or pass
    // the strip's ends is left out, so that no label prints over another
    // and each shows whole.
    const std::vector<coord> sel_pts = strip_points(sel, band, x0, y + 104);
    std::vector<row_label> labels;
    std::vector<long> when;
    auto add = [&](long t, int at, int justify, bool hour, const std::string& text) {
        when.push_back(t);
        labels.push_back({at, fgf_width(text.c_str(), static_cast<int>(text.size())), justify, hour});
    };
    const std::vector<long> sel_times = route_times(sel);
    for (int i = 0; i < sel->wpt_count; ++i)
        if (sel->wpts[i]->action == 1 || sel->wpts[i]->action == 2)
            add(sel_times[i], sel_pts[i].x, -1, false, upper_case(time_day_text(sel_times[i], 0).c_str()));
    const size_t times = labels.size();
    for (long t = band.start; t <= band.end + 1; t += 3600) {
        char text[9];
        time_text(t, 0, text);
        add(t, strip_x(t, band, x0), 0, true, text);
    }
    const std::vector<std::optional<int>> laid = lay_out_labels(labels, x + 35, x + 355);
    fg_setclip(x + 35, x + 355, y + 53, y + 114);
    for (size_t k = times; k < labels.size(); ++k)
        if (laid[k])
            print_time(when[k], *laid[k], y + 108, 4, -1, 1, 0);
    int colour = 23;
    auto draw_flight = [&](flight* f, int c, bool selected) {
        const std::vector<coord> pts = strip_points(f, band, x0, y + 104);
        fg_setclip(x + 35, x + 355, y + 53, selected ? y + 114 : y + 104);
        fg_setcolor(c);
        for (size_t i = 0; i < pts.size(); ++i) {
            if (i == 0)
                fg_move(pts[i].x, pts[i].y);
            else
                fg_draw(pts[i].x, pts[i].y);
        }
        if (selected) {
            fgf_select(tiny);
            for (size_t k = 0; k < times; ++k)
                print_route_time(when[k], *laid[k], y + 109, 1, -1, 1, 0);
            if (W < static_cast<int>(pts.size()))
                draw_cross(pts[W].x, pts[W].y, 4);
        } else if (W != 0 && W < static_cast<int>(pts.size())) {
            draw_cross(pts[W].x, pts[W].y, f->index == 1 ? 22 : 20);
        }
    };
    for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i) {
        flight* f = m->flights[i];
        if (f == nullptr || i == Global_Air_Flight)
            continue;
        draw_flight(f, colour, false);
        colour -= 2;
    }
    draw_flight(sel, 1, true);
    fg_setclip(0, 639, 0, 399);
    fgf_select(old);
}

void draw_gauges(flight* f, int W, int x, int y)
{
    const gauge_scale s = fuel_gauge_scale(f);
    const double p[2] = {f->Get_Pct_Fuel_Used(W + 1), f->Get_Pct_Fuel_Used(f->wpt_count)};
    const int left[2] = {x + 366, x + 393};
    const int bottom = y + 103, top = y + 53;
    for (int g = 0; g < 2; ++g) {
        const int l = left[g], r = l + 17;
        fill(78, l, r, top, bottom);
        for (const gauge_band& b : gauge_bands(p[g], s.h)) {
            const int hi = std::max(top, bottom - b.to);
            const int lo = bottom - b.from;
            if (hi <= lo)
                fill(b.colour, l, r, hi, lo);
        }
        const int mark = bottom - static_cast<int>(s.h);
        if (mark >= top) {
            fg_setcolor(22);
            fg_move(l, mark);
            fg_draw(r, mark);
        }
    }
}

void draw_changing(mwindow& win, int)
{
    win.w = 420;
    win.h = 125;
    fgf_select(regsys);
    widgets_of g{*win.widgets};
    const int x = win.x, y = win.y;
    plane_mission* m = selected_air_mission();
    flight* f = selected_air_flight();
    if (m == nullptr || f == nullptr || f->wpt_count < 1) {
        draw_empty(win);
        return;
    }
    const int n = f->wpt_count;
    int W = std::clamp(Global_Air_Wypt, 0, n - 1);

    fill(151, x + 123, x + 142, y + 1, y + 11);
    fill(151, x + 184, x + 263, y + 1, y + 11);
    fill(151, x + 306, x + (sim_mode() ? 352 : 390), y + 1, y + 11);
    fgf_justify(-1, 1);
    char num[16];
    std::snprintf(num, sizeof num, "%d", m->number + 1);
    print3d(x + 125, y + 2, num, 1);
    print3d(x + 186, y + 2, Mission_Type(m->mis_type), 1);
    print3d(x + 307, y + 2, tgt_area_type(f->tgt_area_type), 1);

    if (sim_mode())
        able(g.button(B_SET_START), true);
    g.counter(C_FLIGHT).update(Global_Air_Flight, m->count);
    g.counter(C_WYPT).update(W, n);
    able(g.button(B_DEL), W != 0);
    able(g.button(B_ADD), n < MAX_WPTS);
    able(g.button(B_TGTS), f->tgt_area_specified != 0);

    if (Global_Mode != 0) {
        const aircraft_offer a = aircraft_offers(f);
        g.drop(D_TYPE).update(a.offered_count, a.offered, f->ac_type);
        g.counter(C_QTY).update(f->count, a.qty_max);
    }
    int flags[Dropbox::kMaxItems] = {};
    g.drop(D_TASK).update(offered_tasks(m->mis_type, flags), flags, f->task);
    std::fill(std::begin(flags), std::end(flags), 0);
    g.drop(D_ACT).update(offered_actions(f, W, flags), flags, f->wpts[W]->action);
    g.counter(C_ALT).update(f->wpts[W]->alt * 100L, (W == 0 || W == n - 1) ? 1 : 90000);

    repair_leg_speeds(f, W);

    CountBox& time = g.counter(C_TIME);
    const bool patrol = f->wpts[W]->action == 6;
    if (patrol)
        time.dis_able();
    else
        time.en_able();
    time.update(digital_time(f->Get_waypoint_time(W)));
    // The day as the route flies it, as the strip's times give it: a
    // landing kept as an hour before its take-off's is the next day's.
    draw_time_day(x, y, patrol ? std::nullopt : std::optional<long>(route_times(f)[static_cast<size_t>(W)]));

    draw_strip(m, f, W, x, y);
    if (W != 0) {
        char spd[32];
        std::snprintf(spd, sizeof spd, "SPD REQD: %d", static_cast<int>(f->Get_Wpt_Speed(W)));
        const int old = fgf_select(tiny);
        fgf_justify(-1, 1);
        printflat(x + 37, y + 55, spd);
        fgf_select(old);
    }
    fg_setclip(0, 639, 0, 399);
    g.button(B_TIMING).show();
    g.button(B_ARMS).show();
    draw_gauges(f, W, x, y);
    fgf_select(regsys);
    fgf_justify(-1, 1);
}

// The row of the Air Mission Control list that shows the flight takes its
// new task.
void retask_list_row(const plane_mission* m, int task)
{
    const mwindow* list = Window[WIN_AIR_MISSIONS];
    const int rows = list != nullptr ? list->list_count : 0;
    for (int i = 0; i < rows && i < MAX_MSSN_ROWS; ++i) {
        shrt_mis_desc* d = in_use_air_mssns[i];
        if (d != nullptr && d->mission == m->number && d->index == Global_Air_Flight) {
            d->task = static_cast<int8_t>(task);
            return;
        }
    }
}

// Brings window `kind` to the front, opening it when closed.
int front(int kind)
{
    mwindow* w = Window[kind];
    if (w == nullptr || w->state != WIN_OPEN) {
        Toggle_Window(kind);
        rebuild_screen = 1;
        return 1;
    }
    Demote_All_Above(w->focus_level);
    w->focus_level = 1;
    set_help_context();
    rebuild_screen = 1;
    wait_buttons_released(1);
    return 1;
}

void tell(std::initializer_list<const char*> lines)
{
    beep();
    std::vector<const char*> l(lines);
    OK_Box(l.data(), static_cast<int>(l.size()), 1);
    set_mouse(0);
}

int click(mwindow& win, int, int)
{
    plane_mission* m = selected_air_mission();
    flight* f = selected_air_flight();
    if (m == nullptr || f == nullptr || f->wpt_count < 1)
        return 0;
    widgets_of g{*win.widgets};
    fgf_select(regsys);
    const int W = std::clamp(Global_Air_Wypt, 0, f->wpt_count - 1);

    // A counter held with the right button repeats at the kit's pace, not
    // on every pass of the main loop; until its next step is due the click
    // is the counter's and does nothing.
    auto due = [&g](int c) { return g.counter(c).step_due(mousebuts); };
    if (g.counter(C_FLIGHT).hit()) {
        const int v = due(C_FLIGHT) ? g.counter(C_FLIGHT).react() : -1;
        if (v != -1 && v < m->count && m->flights[v] != nullptr) {
            if (m->flights[v]->wpt_count <= Global_Air_Wypt)
                Global_Air_Wypt = 0;
            Global_Air_Flight = v;
            mark_windows(win, {WIN_ARMAMENTS, WIN_AIR_MISSIONS, WIN_THEATRE_MAP, WIN_PROFILE});
        }
    } else if (g.drop(D_TASK).hit()) {
        const int v = g.drop(D_TASK).react();
        set_mouse(1);
        if (v != -1 && change_flight_task(f, v)) {
            retask_list_row(m, v);
            mark_windows(win, {WIN_ARMAMENTS, WIN_AIR_MISSIONS});
        }
    } else if (g.drop(D_TYPE).hit()) {
        const int v = g.drop(D_TYPE).react();
        set_mouse(1);
        // A player's flight given an aircraft the player cannot fly passes
        // the role on: the box says to which flight, or that none is left.
        player_role_watch role;
        if (v != -1 && change_flight_type(f, v)) {
            mark_windows(win, {WIN_ARMAMENTS});
            role.tell_if_moved({"now flies " + std::string(Abbr_AC_Type(v)) + "s, which the player cannot fly."});
        }
    } else if (g.counter(C_QTY).hit()) {
        const int v = due(C_QTY) ? g.counter(C_QTY).react() : -1;
        if (v != -1 && change_flight_quantity(f, v))
            mark_windows(win, {WIN_ARMAMENTS});
    } else if (g.button(B_TGTS).hit()) {
        g.button(B_TGTS).react();
        if (f->tgt_area_specified == 0)
            tell({"No Targets!", "This flight type does not require", "explicit targeting."});
        else if (f->launch_state != 0)
            tell({"Targeting Unavailble!", "This flight is currently returning",
                  "from its strike. Targets cannot be", "altered."});
        else {
            flight_tgt_dlg(f);
            mark_windows(win, {WIN_ARMAMENTS});
        }
    } else if (sim_mode() && g.button(B_SET_START).hit()) {
        g.button(B_SET_START).react();
        if (Set_Start_Spot_Dlg(f))
            mark_windows(win, {WIN_PROFILE});
        set_help_context();
    } else if (g.counter(C_WYPT).hit()) {
        const int v = due(C_WYPT) ? g.counter(C_WYPT).react() : -1;
        if (v != -1) {
            f->map_painted = 0;
            f->prof_painted = 0;
            Global_Follow_Wypt = 1;
            Global_Air_Wypt = v;
            mark_windows(win, {WIN_THEATRE_MAP, WIN_ARMAMENTS, WIN_PROFILE});
        }
    } else if (g.button(B_ADD).hit()) {
        g.button(B_ADD).react();
        add_wpt(f, f->wpts[W], nullptr, nullptr);
        mark_windows(win, {WIN_THEATRE_MAP, WIN_PROFILE});
    } else if (g.button(B_DEL).hit()) {
        g.button(B_DEL).react();
        del_wpt(f, f->wpts[W], nullptr, nullptr);
        mark_windows(win, {WIN_THEATRE_MAP, WIN_PROFILE});
    } else if (g.drop(D_ACT).hit()) {
        const int v = g.drop(D_ACT).react();
        set_mouse(1);
        if (v != -1) {
            const int old = f->wpts[W]->action;
            f->wpts[W]->action = v;
            f->check_waypoint_validity(W, old, v);
            note_change();
            win.redraw_flag = 1;
            win.update_graphic();
        }
    } else if (g.counter(C_ALT).hit()) {
        const int v = due(C_ALT) ? g.counter(C_ALT).react() : -1;
        if (v != -1) {
            f->wpts[W]->alt = v / 100;
            note_change();
            mark_windows(win, {WIN_PROFILE});
        }
    } else if (g.counter(C_TIME).hit()) {
        CountBox& c = g.counter(C_TIME);
        if (due(C_TIME)) {
            // A new take-off or landing time is re-reserved at the home
            // airbase when the plan is next saved, as after the Profile's
            // edit: else the old minute stays held and the new one free.
            const long v = edit_waypoint_time(
                f, W, 13, [&c] { return static_cast<long>(mousebuts == 2 ? c.react(1) : c.react()); },
                [f, W] { mark_end_edit(f, W); });
            if (v != -1)
                mark_windows(win, {WIN_PROFILE});
        }
    } else if (g.button(B_TIMING).hit()) {
        g.button(B_TIMING).react();
        return front(WIN_PROFILE);
    } else if (g.button(B_ARMS).hit()) {
        g.button(B_ARMS).react();
        return front(WIN_ARMAMENTS);
    }
    return click_finished;
}

}  // namespace

const window_contents flight_control_contents{.create = create,
                                              .place = place,
                                              .draw_fixed = draw_fixed,
                                              .draw_changing = draw_changing,
                                              .click = click};
