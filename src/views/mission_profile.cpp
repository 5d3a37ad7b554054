// The Mission Profile window's contents: the selected air mission's flights
// side-on, time from left to right and altitude upwards, with the selected
// flight's counters above. The routes are painted into the window's memory
// picture; the selected waypoint can be dragged in time and altitude, and
// waypoints marked in the profile move with it.
#include "views/window_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/time_distance.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/route_edit.h"
#include "kit/button.h"
#include "kit/countbox.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/panel.h"
#include "kit/requests.h"
#include "kit/widget.h"
#include "views/flight_common.h"
#include "views/flight_windows.h"
#include "views/widget_maker.h"
#include "windows/map_features.h"
#include "windows/map_pictures.h"
#include "windows/mwindow.h"
#include "windows/route_drawing.h"
#include "windows/waypoint_icons.h"
#include "windows/window_hooks.h"

namespace {

const char* const kActNames[16] = {"As Tasked", "Takeoff", "Land",     "Ingress",  "Egress",
                                   "Refuel",    "Patrol",  "Ptrl Loop", "Strike",  "Unload",
                                   "Load",      "Pass",    "Scn-Lock", "Scn-Fire", "Standby",
                                   "Launch"};

enum { C_FLIGHT, C_WYPT, C_ALT, C_TIME };
enum { B_SET, B_BREAK, B_CLEAR };

constexpr int kAxis = 562;    // pixels of the time axis
constexpr int kBase = 90;     // the base line in the memory picture

int last_mission = -2;  // the selected air mission of the last update

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(587, 101, 25);
    m.counter(1, "Flight:", 9, CB_SIGNED, 151);
    m.counter(1, "Wypt:", 30, CB_SIGNED_BIG, 151);
    m.counter(0, "Alt:", 90000, CB_UNSIGNED, 151);
    m.counter(0, "Time:", 86400, CB_TIME, 151);
    m.button("  Set  ", 151);
    m.button(" Break ", 151);
    m.button("Clr All", 151);
    win.main_panel = win.widgets->panels[0].get();
}

CountBox& counter(mwindow& win, int i)
{
    return *win.widgets->counters[i];
}

void place(mwindow& win)
{
    const int x = win.x, y = win.y;
    win.widgets->panels[0]->repos(x + 12, y + 20);
    counter(win, C_FLIGHT).repos(x + 157, y + 4);
    counter(win, C_WYPT).repos(x + 305, y + 4);
    counter(win, C_ALT).repos(x + 447, y + 4);
    counter(win, C_TIME).repos(x + 531, y + 4);
    win.widgets->buttons[B_SET]->repos(x + 552, y + 57);
    win.widgets->buttons[B_BREAK]->repos(x + 550, y + 72);
    win.widgets->buttons[B_CLEAR]->repos(x + 551, y + 87);
}

constexpr auto fill = fill_rect;

void draw_fixed(mwindow& win)
{
    const int x = win.x, y = win.y;
    fgf_select(regsys);
    fill(151, x - 1, x + win.w + 1, y - 1, y + win.h + 1);
    win.widgets->panels[0]->show();
    fill(249, x + 13, x + 598, y + 21, y + 120);
    fgf_justify(-1, 1);
    printflat(x + 4, y + 5, "Type:");
    printflat(x + 193, y + 5, "Role:");
    printflat(x + 345, y + 5, "Act:");
    for (int c = C_FLIGHT; c <= C_TIME; ++c)
        counter(win, c).show();
    draw_altword(x + 3, y + 82);
    altitude_strip(x, x + 598, y + 21, y + 70, y + 111,
                   {y + 24, y + 39, y + 54, y + 69, y + 84, y + 96});
    strip_axes(x + 35, y + 21, y + 112, x + 598);
    altitude_marks(x + 34, {"40000", "25000", "10000", "5500", "1000", "500"},
                   {y + 24, y + 39, y + 54, y + 69, y + 84, y + 96});
    fgf_select(regsys);
}

// ---- Routes in the profile ----

template <class F>
void each_flight(F fn)
{
    for (int i = 0; i < Qty_Pl_Ms; ++i) {
        plane_mission* m = plane_miss[i];
        if (m == nullptr)
            continue;
        for (int j = 0; j < m->count && j < MAX_MEMBERS; ++j)
            if (m->flights[j] != nullptr)
                fn(m->flights[j]);
    }
}

double buffer_x(long t)
{
    return profile_x(t, flight::starttime, flight::endtime, 0);
}

// Paints flight f into the profile's memory picture: its route in its side's
// colour (white when emphasised), its icons, or only dots when quiet, and
// for an emphasised flight the hours (flat) and its take-off and landing
// times (raised, as Flight Control's strip shows them).
void paint_flight(mwindow& win, flight* f, int quiet)
{
    if (f->wpt_count < 1 || win.src_vb < 0)
        return;
    const int n = f->wpt_count;
    std::vector<coord> at(n);
    std::vector<long> t = route_times(f);
    for (int i = 0; i < n; ++i) {
        at[i] = f->Get_screenpos(i, WIN_PROFILE, PLOT_BUFFER);
        if (i > 0 && t[i] < t[i - 1])
            t[i - 1] = t[i];
    }
    const int W = Global_Air_Wypt;
    fg_vbopen(win.src_vb);
    fg_setclip(1, kAxis, 0, kBase);
    const int side = f->allegiance >= 0 && f->allegiance < 6 ? f->allegiance : 0;
    fg_setcolor(f->show_style >= 1 ? 15 : alleg_clr[side]);
    for (int i = 1; i < n; ++i) {
        if (f->show_style == 2 && (i == W || i == W + 1))
            continue;
        fg_move(at[i - 1].x, at[i - 1].y);
        fg_draw(at[i].x, at[i].y);
    }
    if (quiet) {
        fg_setclip(0, 400, 0, 400);
        for (int i = n - 1; i >= 0; --i) {
            fg_move(at[i].x - 1, at[i].y + 1);
            fg_clpimage(side_dot(side), 3, 3);
        }
    }
    fg_setclip(0, 639, 0, 399);
    fg_vbclose();
    if (!quiet)
        paste_route_icons(win, f, nullptr, f->wpts, n, f->show_style, W);
    if (f->show_style > 0) {
        fg_vbopen(win.src_vb);
        const int old = fgf_select(tiny);
        // The take-off time left-justified at its waypoint, the landing time
        // ending two pixels right of its waypoint, both raised and centred on
        // row 96; the hours flat in the label colour, left-justified and
        // centred on row 95 (print_time's own justification), so that they
        // sit wholly in the band under the axis. A midnight into another day
        // reads as that day ("+1 DAY": a descender would fall below the
        // picture). No label prints over another: a time that would meet
        // one goes to the other side of its waypoint, or along the row to
        // the nearest clear place, and an hour mark that would meet a time
        // is left out.
        std::vector<row_label> labels;
        std::vector<std::string> texts;
        std::vector<long> when;
        auto add = [&](long time, int x, int justify, bool hour, const std::string& text) {
            texts.push_back(text);
            when.push_back(time);
            labels.push_back({x, fgf_width(text.c_str(), static_cast<int>(text.size())), justify, hour});
        };
        for (int i = 0; i < n; ++i) {
            const int a = f->wpts[i]->action;
            if (a == 1 || a == 2)
                add(t[i], at[i].x + (a == 1 ? 0 : 2), a == 1 ? -1 : 1, false,
                    upper_case(time_day_text(t[i], 0).c_str()));
        }
        const size_t times = labels.size();
        for (long h = flight::starttime; h < flight::endtime; h += 3600)
            add(h, static_cast<int>(buffer_x(h)), -1, true, upper_case(hour_mark_text(h).c_str()));
        // A text from column 0 shows whole from the clip's column 1: the
        // digits' first column is blank.
        const std::vector<std::optional<int>> laid = lay_out_labels(labels, 0, kAxis);
        fg_setclip(1, kAxis, 0, 98);
        for (size_t k = times; k < labels.size(); ++k) {
            if (!laid[k])
                continue;
            fgf_justify(-1, 0);
            printflat(*laid[k], 95, texts[k].c_str(), 17);
        }
        // The times' raised shadow reaches one row lower than the hours,
        // down to the picture's last row, which the clip takes in so that
        // they show whole.
        fg_setclip(1, kAxis, 0, 99);
        for (size_t k = 0; k < times; ++k)
            print_route_time(when[k], *laid[k], 96, 1, -1, 0, 0);
        fgf_select(old);
        fgf_justify(-1, 1);
        fg_setclip(0, 639, 0, 399);
        fg_vbclose();
    }
    f->prof_painted = f->show_style;
    table_list_once(flights_shown, ttl_flts_shn, f, true);
}

void drag_waypoint(mwindow& win, flight* f);

// The profile's part of flight::Show: paints f unless it is painted as it
// is to be shown, or, with drag set in the front window, drags the selected
// waypoint of the selected flight while the left button is held.
void show_flight(mwindow& win, flight& f, int drag, int, int quiet)
{
    if (win.focus_level != 1)
        drag = 0;
    if (drag == 0) {
        if (f.prof_painted != f.show_style)
            paint_flight(win, &f, quiet);
        return;
    }
    if (&f == selected_air_flight() && LBP())
        drag_waypoint(win, &f);
}

}  // namespace

int update_prof(mwindow& win, int emphasis, int force)
{
    if (win.win_number != WIN_PROFILE)
        return 0;
    plane_mission* m = selected_air_mission();
    flight* sel = selected_air_flight();
    each_flight([](flight* f) { f->show_style = 0; });
    if (emphasis != 0 && m != nullptr) {
        for (int i = 0; i < flight::ttl_bkmkd_flights; ++i) {
            flight* b = flight::bkmkd_flts[i];
            if (b != nullptr && b->mission != m)
                b->show_style = -2;
        }
        for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i)
            if (m->flights[i] != nullptr)
                m->flights[i]->show_style = -1;
        if (sel != nullptr)
            sel->show_style = emphasis == 1 ? 2 : 1;
    }
    const int mission = m != nullptr ? m->number : -1;
    bool rebuild = force != 0 || mission != last_mission;
    for (int i = 0; i < ttl_flts_shn && !rebuild; ++i)
        if (flights_shown[i] != nullptr && flights_shown[i]->show_style != flights_shown[i]->prof_painted)
            rebuild = true;
    last_mission = mission;
    if (rebuild) {
        win.refresh_sourceimage();
        each_flight([](flight* f) { f->prof_painted = 0; });
        while (ttl_flts_shn > 0)
            table_remove(flights_shown, ttl_flts_shn, ttl_flts_shn - 1);
        clear_images(1);
    }
    if (emphasis != 0) {
        long start = 86401, end = 0;
        each_flight([&](flight* f) {
            if (f->show_style == 0 || f->wpt_count < 1)
                return;
            const long takeoff = f->Get_waypoint_time_digital(0);
            start = std::min(start, takeoff);
            end = std::max(end, time_on_route(f->Get_waypoint_time_digital(30), takeoff));
        });
        if (end > 0 || start < 86401) {
            long s = 0, e = 0;
            profile_span(start, end, &s, &e);
            flight::starttime = static_cast<int32_t>(s);
            flight::endtime = static_cast<int32_t>(e);
        }
    }
    fg_setclip(0, 639, 0, 399);
    if (m != nullptr) {
        for (int i = 0; i < flight::ttl_bkmkd_flights; ++i) {
            flight* b = flight::bkmkd_flts[i];
            if (b != nullptr && b->show_style == -2)
                show_flight(win, *b, 0, 0, 1);
        }
        for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i)
            if (m->flights[i] != nullptr && m->flights[i] != sel)
                show_flight(win, *m->flights[i], 0, 0, 0);
        if (sel != nullptr)
            show_flight(win, *sel, 0, 0, 0);
    }
    win.repaint();
    fg_setclip(0, 639, 0, 399);
    return 1;
}

namespace {

// Whether there is a flight to show: without one the window draws its empty
// counters, which are not kept as its picture.
bool flight_shown()
{
    const flight* f = selected_air_flight();
    return selected_air_mission() != nullptr && f != nullptr && f->wpt_count >= 1;
}

bool picture_kept(const mwindow&)
{
    return flight_shown();
}

void draw_changing(mwindow& win, int mode)
{
    win.w = 605;
    win.h = 125;
    fgf_select(regsys);
    const int x = win.x, y = win.y;
    plane_mission* m = selected_air_mission();
    flight* f = selected_air_flight();
    fill(151, x + 34, x + 119, y + 5, y + 15);
    fill(151, x + 224, x + 274, y + 5, y + 15);
    fill(151, x + 366, x + 423, y + 5, y + 15);
    if (!flight_shown()) {
        counter(win, C_FLIGHT).update(-1, -1);
        counter(win, C_WYPT).update(-1, -1);
        counter(win, C_ALT).update(-1);
        counter(win, C_TIME).update(-1);
        return;
    }
    const int n = f->wpt_count;
    const int W = std::clamp(Global_Air_Wypt, 0, n - 1);
    FULL_WYPT_TYPE* w = f->wpts[W];
    fgf_justify(-1, 1);
    print3d(x + 35, y + 6, Mission_Type(m->mis_type), 1);
    print3d(x + 225, y + 6, Flight_Type(f->task), 1);
    if (w->action >= 0 && w->action < 16)
        print3d(x + 367, y + 6, kActNames[w->action], 1);
    counter(win, C_FLIGHT).update(Global_Air_Flight, m->count);
    counter(win, C_WYPT).update(W, n);
    counter(win, C_ALT).update(w->alt * 100L, (W == 0 || W == n - 1) ? 1 : 90000);
    repair_leg_speeds(f, W);
    CountBox& time = counter(win, C_TIME);
    const bool patrol = w->action == 6;
    if (patrol && time.get_abled())
        time.dis_able();
    else if (!patrol && !time.get_abled())
        time.en_able();
    time.update(digital_time(f->Get_waypoint_time(W)));
    // The contents drawing runs in mode 0, which would mark no route at all
    // and leave the strip empty: the drawing emphasises the selected flight,
    // as a click in the strip does.
    update_prof(win, mode != 0 ? mode : 1, 0);
}

// The waypoint of a profile icon, null when its flight or the waypoint has
// gone since the icons were handed out.
FULL_WYPT_TYPE* wypt_of(const wpt_icn* icn, flight** owner = nullptr)
{
    flight* f = icn->owner_flight();
    for (dblink* d = flts_start; d != nullptr; d = d->next) {
        if (static_cast<flight*>(d) != f)
            continue;
        for (int i = 0; i < f->wpt_count && i < MAX_WPTS; ++i)
            if (f->wpts[i] == icn->waypoint) {
                if (owner != nullptr)
                    *owner = f;
                return icn->waypoint;
            }
        return nullptr;
    }
    return nullptr;
}

bool marked(const wpt_icn* icn)
{
    const FULL_WYPT_TYPE* w = wypt_of(icn);
    return w != nullptr && w->reserved1 != 0;
}

// An icon drawn again on the screen as it was last drawn or pasted.
void reshow(wpt_icn* icn)
{
    icn->show(static_cast<icon_brightness>(std::max(icn->shown, icn->pasted)));
}

void unmark_all(mwindow& win)
{
    for_icons_from_end(1, [&](wpt_icn* icn) {
        if (marked(icn)) {
            icn->waypoint->reserved1 = 0;
            win.redraw_flag = 1;
            reshow(icn);
        }
        return false;
    });
}

// The band from the previous waypoint's point through the dragged one's to
// the next one's, drawn by exclusive-or so that drawing it again erases it.
void band(const std::vector<coord>& pts, int W, coord at)
{
    fg_setcolor(102);
    if (W > 0) {
        fg_move(pts[W - 1].x, pts[W - 1].y);
        fg_drawx(at.x, at.y);
    }
    if (W + 1 < static_cast<int>(pts.size())) {
        fg_move(at.x, at.y);
        fg_drawx(pts[W + 1].x, pts[W + 1].y);
    }
}

// Drags the selected waypoint of f while the left button is held.
void drag_waypoint(mwindow& win, flight* f)
{
    const int n = f->wpt_count;
    const int W = Global_Air_Wypt;
    if (W < 0 || W >= n)
        return;
    FULL_WYPT_TYPE* w = f->wpts[W];
    const FULL_WYPT_TYPE before = *w;
    const long start = flight::starttime, end = flight::endtime;
    const long span = end - start != 0 ? end - start : 28800;
    const int x0 = win.x + 36, base = win.y + 111;
    std::vector<coord> pts(n);
    for (int i = 0; i < n; ++i)
        pts[i] = f->Get_screenpos(i, WIN_PROFILE, PLOT_SCREEN);
    const double leg = W > 0 ? std::max(0.0, shortest_leg_seconds(f, W)) : 0.0;
    const int shortest = static_cast<int>(leg * kAxis / span);
    int left = x0 + 2, right = x0 + kAxis - 2, top = win.y + 22, bottom = base;
    if (W == 0) {
        const long clock = world_status_conf[1] * 3600L;
        if (clock > start)
            left = static_cast<int>(profile_x(clock, start, end, x0));
        top = base;
        right = pts[n - 1].x;
    } else {
        const int earliest = pts[W - 1].x + shortest;
        left = pts[W].x >= earliest ? earliest + (W == n - 1 ? 2 : 5) : pts[W - 1].x + 2;
        if (W == n - 1)
            top = base;
        else if (w->action == 6)
            left = right = pts[W].x;
    }
    if (left > right)
        left = right;
    fg_mouselim(left, right, top, bottom);
    coord at = pts[W];
    fg_mousemov(at.x, at.y);
    fg_mousepos(&mousex, &mousey, &mousebuts);
    const coord from{mousex, mousey};
    at = from;
    set_mouse(0);
    band(pts, W, at);
    wpt_icn* icn = nullptr;
    for_icons_from_end(1, [&](wpt_icn* i) {
        if (i->waypoint == w)
            icn = i;
        return icn != nullptr;
    });
    // The waypoint's time and altitude from a mouse point, through its icon
    // (an unlisted one when the pool had none left for it).
    wpt_icn own;
    own.kind = 1;
    own.owner = f;
    own.waypoint = w;
    own.window = &win;
    wpt_icn& mover = icn != nullptr ? *icn : own;
    auto follow = [&](int mx, int) { mover.screenpos_2_wypt(mx, 0); };
    auto lift = [&] {
        if (icn != nullptr) {
            icn->save_background();
            icn->show(ICN_HIGHLIGHT);
        }
    };
    auto put_down = [&] {
        if (icn != nullptr)
            icn->erase();
    };
    lift();
    while (mousebuts & 1) {
        held_mousepos(&mousex, &mousey, &mousebuts);
        if (mousex == at.x && mousey == at.y)
            continue;
        put_down();
        band(pts, W, at);
        at = {mousex, mousey};
        follow(at.x, at.y);
        band(pts, W, at);
        lift();
    }
    put_down();
    band(pts, W, at);
    fg_mouselim(1, fg_getmaxx(), 1, fg_getmaxy());
    // Released where it started: nothing changes.
    if (at.x == from.x && at.y == from.y) {
        *w = before;
        return;
    }
    follow(at.x, at.y);
    std::vector<marked_wypt> moving;
    for_icons_from_end(1, [&](wpt_icn* i) {
        flight* o = nullptr;
        if (FULL_WYPT_TYPE* mw = wypt_of(i, &o); mw != nullptr && mw->reserved1 != 0)
            moving.push_back({o, mw});
        return false;
    });
    propagate_profile_drag(f, W, before, moving);
    for (const marked_wypt& mw : moving)
        mw.owner->prof_painted = 0;
    f->prof_painted = 0;
    f->map_painted = 0;
    win.redraw_flag = 1;
    Narrowcast(WIN_FLIGHT_CONTROL);
    update_prof(win, 1, 1);
}

void box_select(mwindow& win)
{
    const int x1 = win.x + 35, x2 = win.x + 596, y1 = win.y + 21, y2 = win.y + 111;
    unmark_all(win);
    fg_mouselim(x1, x2, y1, y2);
    const coord anchor{mousex, mousey};
    coord to = anchor;
    fg_boxdepth(1, 1);
    set_mouse(0);
    fg_boxx(std::min(anchor.x, to.x), std::max(anchor.x, to.x), std::min(anchor.y, to.y),
            std::max(anchor.y, to.y));
    auto box = [&] {
        fg_boxx(std::min(anchor.x, to.x), std::max(anchor.x, to.x), std::min(anchor.y, to.y),
                std::max(anchor.y, to.y));
    };
    while (mousebuts & 1) {
        held_mousepos(&mousex, &mousey, &mousebuts);
        if (mousex == to.x && mousey == to.y)
            continue;
        box();
        to = {mousex, mousey};
        box();
    }
    wait_buttons_released(3);
    for_icons_from_end(1, [&](wpt_icn* icn) {
        const coord p = icn->get_screenpos();
        if (std::min(anchor.x, to.x) <= p.x && p.x <= std::max(anchor.x, to.x) &&
            std::min(anchor.y, to.y) <= p.y && p.y <= std::max(anchor.y, to.y))
            if (FULL_WYPT_TYPE* w = wypt_of(icn))
                w->reserved1 = 1;
        return false;
    });
    win.redraw_flag = 1;
    box();
    for_icons_from_end(1, [](wpt_icn* icn) {
        if (marked(icn))
            reshow(icn);
        return false;
    });
    fg_boxdepth(win.frame_w, win.frame_h);
    fg_mouselim(1, fg_getmaxx(), 1, fg_getmaxy());
}

bool selection_changed()
{
    const selection_snapshot& s = click_selection;
    return s.air_wypt != Global_Air_Wypt || s.air_mission != Global_Air_Mission ||
           s.air_flight != Global_Air_Flight || s.air_subscript != GAM_Subscript;
}

void select_point(mwindow& win, int wypt, flight* owner)
{
    Global_Air_Wypt = wypt;
    Global_Air_Mission = owner->Get_Mission_Number();
    Global_Air_Flight = owner->index;
    for (int i = 0; i < Qty_Pl_Ms; ++i)
        if (plane_miss[i] == owner->mission) {
            GAM_Subscript = i;
            break;
        }
    update_prof(win, 1, 0);
    set_mouse(0);
    owner->Show(1, 1, 0);
    win.redraw_flag = 1;
    if (selection_changed() && Narrowcast(WIN_FLIGHT_CONTROL))
        rebuild_screen = 1;
    if (!rebuild_screen)
        win.update_graphic();
    wait_buttons_released(1);
}

// A step of the Time counter changes the counter's field and the strip,
// where the waypoint moves along the time axis; nothing else of the window.
// Only those two are drawn again (a held counter steps some nine times a
// second), and the window's cached picture is taken anew at its next
// drawing. Flight Control shows the time too: it is marked for its next
// drawing, and the screen is built again only when some of it is in view.
void show_time_step(mwindow& win, flight* f, int W)
{
    win.redraw_flag = 1;
    if (Narrowcast(WIN_FLIGHT_CONTROL) != 0 && Window[WIN_FLIGHT_CONTROL]->totally_obscured() == 0) {
        rebuild_screen = 1;
        return;
    }
    // As the window's drawing does, a leg left too fast is slowed first.
    repair_leg_speeds(f, W);
    counter(win, C_TIME).update(digital_time(f->Get_waypoint_time(W)));
    f->prof_painted = 0;
    update_prof(win, 1, 0);
}

int click(mwindow& win, int, int)
{
    flight* f = selected_air_flight();
    plane_mission* m = selected_air_mission();
    if (m == nullptr || f == nullptr || f->wpt_count < 1)
        return 0;
    fgf_select(regsys);
    const int W = std::clamp(Global_Air_Wypt, 0, f->wpt_count - 1);
    // A counter held with the right button repeats at the kit's pace, not
    // on every pass of the main loop; until its next step is due the click
    // is the counter's and does nothing.
    auto due = [&win](int c) { return counter(win, c).step_due(mousebuts); };
    if (counter(win, C_FLIGHT).hit()) {
        const int v = due(C_FLIGHT) ? counter(win, C_FLIGHT).react() : -1;
        if (v != -1 && v < m->count && m->flights[v] != nullptr) {
            if (m->flights[v]->wpt_count <= Global_Air_Wypt)
                Global_Air_Wypt = 0;
            Global_Air_Flight = v;
            mark_windows(win, {WIN_ARMAMENTS, WIN_AIR_MISSIONS, WIN_FLIGHT_CONTROL, WIN_THEATRE_MAP});
        }
    } else if (counter(win, C_WYPT).hit()) {
        if (!due(C_WYPT))
            return click_finished;
        const int v = counter(win, C_WYPT).react();
        if (v == -1) {
            beep();
        } else {
            Global_Follow_Wypt = 1;
            Global_Air_Wypt = v;
            f->map_painted = 0;
            f->prof_painted = 0;
            mark_windows(win, {WIN_FLIGHT_CONTROL, WIN_THEATRE_MAP});
        }
    } else if (counter(win, C_ALT).hit()) {
        const int v = due(C_ALT) ? counter(win, C_ALT).react() : -1;
        if (v != -1) {
            f->wpts[W]->alt = v / 100;
            note_change();
            mark_windows(win, {WIN_FLIGHT_CONTROL});
        }
    } else if (counter(win, C_TIME).hit()) {
        if (!due(C_TIME))
            return click_finished;
        CountBox& c = counter(win, C_TIME);
        const long v = edit_waypoint_time(
            f, W, 51, [&c] { return static_cast<long>(mousebuts == 2 ? c.react(1) : c.react()); },
            [f, W] { mark_end_edit(f, W); });
        if (v != -1)
            show_time_step(win, f, W);
    } else if (mousebuts != 0) {
        set_mouse(0);
        wpt_icn* hit = nullptr;
        for_icons_from_end(1, [&](wpt_icn* icn) {
            if (wypt_of(icn) != nullptr && icn->hit(mousex, mousey))
                hit = icn;
            return hit != nullptr;
        });
        if (hit != nullptr) {
            flight* owner = nullptr;
            FULL_WYPT_TYPE* w = wypt_of(hit, &owner);
            if (!shift_pressed()) {
                if (w->reserved1 == 0)
                    unmark_all(win);
                select_point(win, w->index, owner);
            } else {
                w->reserved1 = 1 - w->reserved1;
                reshow(hit);
            }
            set_mouse(1);
            return click_finished;
        }
        if (mousebuts == 1 && win.x + 35 <= mousex && mousex <= win.x + 596 && win.y + 21 <= mousey &&
            mousey <= win.y + 111)
            box_select(win);
        set_mouse(1);
    }
    return click_finished;
}

}  // namespace

const window_contents mission_profile_contents{.create = create,
                                               .place = place,
                                               .draw_fixed = draw_fixed,
                                               .draw_changing = draw_changing,
                                               .picture_kept = picture_kept,
                                               .click = click,
                                               .show_flight = show_flight};
