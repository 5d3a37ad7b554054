// The waypoint details pop-up: what a waypoint belongs to, its speed, time
// and altitude, and buttons that change the time or altitude, add or delete
// a waypoint, make it current, open the flight's targeting or list the
// collisions at the waypoint.
#include "views/dialogs/waypoint_details.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/time_distance.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/countbox_dlg.h"
#include "planning/flight_targeting.h"
#include "planning/route_edit.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/requests.h"
#include "kit/widget.h"
#include "views/dialogs/collisions_dlg.h"
#include "windows/picture_canvas.h"
#include "windows/waypoint_icons.h"

namespace {

// The pop-up's size in pixels. It is used for the screen area saved under the box and for the
// frame. wpt_details_corner uses it to keep the whole box on the screen.
constexpr int kW = 163, kH = 128;

// ---- Button pictures -------------------------------------------------------
// A raised face with its label in the 3 x 5 letter set, in the colours of a
// text button's label: plain text when enabled, grey text when greyed. (Index
// 0 is transparent in a picture, so a black label would not show.)
std::vector<unsigned char> button_picture(const char* label, int w, int greyed)
{
    Canvas c(w, 9);
    c.fill(0, 0, w - 1, 8, KC_FACE);
    c.frame(0, 0, w - 1, 8, KC_DARK);
    // The light top edge stops one pixel short of the right end, and the light left edge one pixel
    // short of the bottom. The dark frame keeps the right and bottom edges, which gives the raised
    // look.
    c.fill(0, 0, w - 2, 0, KC_LIGHT);
    c.fill(0, 0, 0, 7, KC_LIGHT);
    c.centred(2, label, greyed ? KC_GREY_TEXT : KC_PLAIN);
    return c.px;
}

// Both pictures of one button and their shared width, handed together to Button::init; the height
// is always 9.
struct button_pictures {
    std::vector<unsigned char> normal, greyed;
    int w;
};

// The pictures are built once, on the first call, and then kept. which must lie in 0..6 and index
// the list in the order of the enum below.
const button_pictures& pictures_of(int which)
{
    static const std::vector<button_pictures> all = [] {
        // Label and picture width of each button, in the order B_TIME to B_COLLIS. MAKE ACTIVE is
        // wider because it sits alone on the bottom row of a group's pop-up.
        const std::pair<const char*, int> defs[] = {{"TIME", 42},   {"ALT", 42},         {"ADD WPT", 42},
                                                    {"DEL WPT", 42}, {"TARGETS", 51}, {"MAKE ACTIVE", 90},
                                                    {"COLLIS", 48}};
        std::vector<button_pictures> v;
        for (auto [label, w] : defs)
            v.push_back({button_picture(label, w, 0), button_picture(label, w, 1), w});
        return v;
    }();
    return all[static_cast<size_t>(which)];
}

// Indexes into btn, pos and pictures_of alike, so these three must keep the same order.
enum { B_TIME, B_ALT, B_WPTAD, B_WPTDL, B_TGTS, B_MKACTV, B_COLLIS };

// A name out of a table of n entries, "?" outside it.
const char* table_name(const char* const* table, int n, int i) { return i >= 0 && i < n ? table[i] : "?"; }

// Finds a mission's slot by comparing pointers one by one: -1 when it is absent or qty is 0 or
// less.
int table_index(void* const* table, int qty, const void* m)
{
    for (int i = 0; i < qty; ++i)
        if (table[i] == m)
            return i;
    return -1;
}

// Is w the current waypoint of the current flight or group of its kind?
bool is_current(flight* f, group* g, const FULL_WYPT_TYPE* w)
{
    // A flight is current only when the current air mission's subscript is valid and that
    // mission's flight slot at Global_Air_Flight holds f. The waypoint index must also match.
    if (f != nullptr) {
        if (GAM_Subscript < 0 || GAM_Subscript >= Qty_Pl_Ms || plane_miss[GAM_Subscript] == nullptr)
            return false;
        plane_mission* m = plane_miss[GAM_Subscript];
        return Global_Air_Flight >= 0 && Global_Air_Flight < MAX_MEMBERS && m->flights[Global_Air_Flight] == f &&
               Global_Air_Wypt == w->index;
    }
    // Medium 1 picks the ground lists and globals; any other medium picks the sea lists, as
    // make_active does.
    if (g == nullptr || g->mission == nullptr)
        return false;
    const bool ground = g->get_medium() == 1;
    const int sub = ground ? GGM_Subscript : GSM_Subscript;
    const int qty = ground ? Qty_Gr_Ms : Qty_Sh_Ms;
    if (sub < 0 || sub >= qty)
        return false;
    ::mission* m = ground ? static_cast<::mission*>(ground_miss[sub]) : static_cast<::mission*>(ship_miss[sub]);
    const int member = ground ? Global_Grd_Group : Global_Sea_Group;
    const int wypt = ground ? Global_Grd_Wypt : Global_Sea_Wypt;
    // All three must agree: the same mission object, the same group index and the same waypoint
    // index.
    return m == g->mission && member == g->index && wypt == w->index;
}

// Makes w current, its flight or group and (a choice of ours) the owning
// mission too, so that the member index always names a member of the
// current mission. True when the current mission or its current flight or
// group changed: the mission lists and Armaments then show another
// selection.
bool make_active(flight* f, group* g, FULL_WYPT_TYPE* w)
{
    // Example: f's mission sits at plane_miss[3] while GAM_Subscript is 1. The subscript becomes 3
    // and the result is true even if the flight index stays the same. When the mission is not in
    // the list, only the flight and waypoint are set.
    if (f != nullptr) {
        const int was_sub = GAM_Subscript, was_flight = Global_Air_Flight;
        const int sub = table_index(reinterpret_cast<void* const*>(plane_miss), Qty_Pl_Ms, f->mission);
        if (sub >= 0) {
            GAM_Subscript = sub;
            Global_Air_Mission = f->mission->number;
        }
        Global_Air_Wypt = w->index;
        Global_Air_Flight = f->index;
        // global_pref is set to 0 here, to 1 for a ground group and to 2 for a sea group.
        global_pref = 0;
        f->map_painted = 0;
        f->prof_painted = 0;
        // Only the waypoint changed means false: the caller then notifies the route windows
        // instead of broadcasting.
        return GAM_Subscript != was_sub || Global_Air_Flight != was_flight;
    }
    bool changed = false;
    // Here f is null, so the caller must pass a group.
    if (g->get_medium() == 1) {
        const int was_sub = GGM_Subscript, was_group = Global_Grd_Group;
        const int sub = table_index(reinterpret_cast<void* const*>(ground_miss), Qty_Gr_Ms, g->mission);
        if (sub >= 0) {
            GGM_Subscript = sub;
            Global_Grd_Mission = g->mission->number;
        }
        Global_Grd_Wypt = w->index;
        Global_Grd_Group = g->index;
        global_pref = 1;
        changed = GGM_Subscript != was_sub || Global_Grd_Group != was_group;
    } else {
        const int was_sub = GSM_Subscript, was_group = Global_Sea_Group;
        const int sub = table_index(reinterpret_cast<void* const*>(ship_miss), Qty_Sh_Ms, g->mission);
        if (sub >= 0) {
            GSM_Subscript = sub;
            Global_Sea_Mission = g->mission->number;
        }
        Global_Sea_Wypt = w->index;
        Global_Sea_Group = g->index;
        global_pref = 2;
        changed = GSM_Subscript != was_sub || Global_Sea_Group != was_group;
    }
    g->map_painted = 0;
    return changed;
}

// The task names a row of flt_ac; a task outside 0..12 shows "?". snprintf cuts the text at 79
// characters.
std::string dialog_subtitle(flight* f, const FULL_WYPT_TYPE* w)
{
    char text[80];
    std::snprintf(text, sizeof text, "FLIGHT %d: %s    WAYPOINT %d", f->index + 1,
                  table_name(flt_ac, 13, f->task), w->index + 1);
    return text;
}

double speed_of(flight* f, group* g, const FULL_WYPT_TYPE* w)
{
    return f != nullptr ? f->Get_Wpt_Speed(w->index) : g->Get_Wpt_Speed(w->index);
}

}  // namespace

coord wpt_details_corner(int ix, int iy)
{
    const int maxx = fg_getmaxx(), maxy = fg_getmaxy();
    coord c{ix + 5, iy - 4};
    if (c.x + kW > maxx - 2)
        c.x = (maxx - 2) - kW;
    if (c.y + kH > maxy - 2)
        c.y = (maxy - 2) - kH;
    return c;
}

wpt_details_able wpt_details_buttons(flight* f, group* g, const FULL_WYPT_TYPE* w)
{
    wpt_details_able a{};
    const bool is_flight = f != nullptr;
    // The speed is truncated, so 0.9 counts as no speed and Time stays greyed.
    a.time = is_flight && static_cast<int>(speed_of(f, g, w)) >= 1;
    // Altitude is adjustable only for a flight's waypoint whose action is not take-off, landing or
    // standby.
    a.alt = is_flight && w->action != ACT_TAKEOFF && w->action != ACT_LANDING && w->action != ACT_STANDBY;
    a.add = (is_flight ? f->wpt_count : g->wpt_count) < MAX_WPTS;
    // Every waypoint except the first (index 0) may be deleted.
    a.del = w->index != 0;
    a.tgts = is_flight && (f->task == TASK_STRIKE || f->task == TASK_SEAD_STRIKE);
    a.active = !is_current(f, g, w);
    a.collis = is_flight;
    return a;
}

int new_alt(flight* f, FULL_WYPT_TYPE* w, int x, int y)
{
    const std::string sub = dialog_subtitle(f, w);
    // w->alt holds hundreds: 350 is offered as 35000. An entry of 36000 is stored as 360, and
    // Cancel (-1) or an unchanged 35000 stores nothing.
    const long alt = w->alt * 100L;
    const long v = countbox_dlg(0, x, y, 249, "ALTITUDE:", 90000, CB_UNSIGNED, 0, "ADJUSTING ALTITUDE",
                                sub.c_str(), -1, alt);
    if (v == -1 || v == alt)
        return 0;
    w->alt = static_cast<int32_t>(v / 100);
    note_change();
    return 1;
}

int new_time(flight* f, FULL_WYPT_TYPE* w, int x, int y)
{
    const std::string sub = dialog_subtitle(f, w);
    // A stored 25:00:00 gives 90000 seconds. The counter shows 86399, and OK without a step
    // returns 86399, which matches shown, so nothing is stored.
    const long seconds = digital_time(WPT_TIME_TYPE{w->hour, w->minute, w->second});
    const long v = countbox_dlg(0, x, y, 249, "TIME:", 86400, CB_TIME, 0, "ADJUSTING TIME", sub.c_str(), -1,
                                seconds);
    // A time past midnight is shown within the day by the counter; OK without
    // a step keeps the stored time instead of storing the shown one.
    const long shown = seconds > 86399 ? 86399 : seconds;
    if (v == -1 || v == seconds || v == shown)
        return 0;
    store_waypoint_time(f, w, v);
    return 1;
}

void wpt_icn::details_react()
{
    // kind 1 means a flight and kind 2 a group. With any other kind, or without a waypoint, the
    // pop-up is not opened at all.
    flight* f = kind == 1 ? static_cast<flight*>(owner) : nullptr;
    group* g = kind == 2 ? static_cast<group*>(owner) : nullptr;
    FULL_WYPT_TYPE* w = waypoint;
    if ((f == nullptr && g == nullptr) || w == nullptr)
        return;
    const coord corner = wpt_details_corner(get_screenx(), get_screeny());
    const int x0 = corner.x, y0 = corner.y, x1 = x0 + kW, y1 = y0 + kH;
    const int maxx = fg_getmaxx(), maxy = fg_getmaxy();
    // The clip is opened to the whole screen so the save and the frame reach the full box. Later
    // it is narrowed to a 5-pixel inset for the contents.
    fg_setclip(0, maxx, 0, maxy);

    SavedArea saved;
    // On failure nothing has been drawn and box_opened has not been called, so returning here
    // needs no undoing.
    if (!saved.save(x0, y0, kW, kH)) {
        std::printf("Not enuf mem for tempbuff.\n");
        std::fflush(stdout);
        return;
    }

    char title[48];
    std::snprintf(title, sizeof title, "%s %d   WAYPOINT %d", f != nullptr ? "FLIGHT" : "GROUP",
                  (f != nullptr ? f->index : g->index) + 1, w->index + 1);
    Bevel frame;
    frame.init(x0, y0, kW, kH, 1, title, tiny);
    frame.show();
    fg_setclip(x0 + 5, x1 - 5, y0 + 5, y1 - 5);

    // Fixed lines.
    fgf_select(tiny != 0 ? tiny : regsys);
    // Labels end right-justified at x0 + 55 and values start left-justified at x0 + 62, 10 pixels
    // apart. The SPEED value is drawn by refresh, since it can change while the pop-up is open.
    fgf_justify(1, 1);
    const char* labels[] = {"MISSION:", "ROLE:", "A/C TYPE:", "QTY:", "ACTION:", "SPEED:"};
    for (int i = 0; i < 6; ++i)
        print3d(x0 + 55, y0 + 20 + 10 * i, labels[i], 0);
    ::mission* m = f != nullptr ? static_cast<::mission*>(f->mission) : g->mission;
    const int task = f != nullptr ? f->task : g->task;
    std::string type;
    if (f != nullptr)
        type = AC_Type(f->ac_type);
    else
        type = g->get_medium() == 1 ? Gr_Type(g->unit_type) : Sea_Type(g->unit_type);
    char qty[16];
    std::snprintf(qty, sizeof qty, "%d", f != nullptr ? f->count : g->count);
    fgf_justify(-1, 1);
    // A flight or group without a mission shows "?" as its mission type.
    print3d(x0 + 62, y0 + 21, upper_case(m != nullptr ? Mission_Type(m->mis_type) : "?").c_str(), 1);
    print3d(x0 + 62, y0 + 31, upper_case(table_name(gr_ac, 13, task)).c_str(), 1);
    print3d(x0 + 62, y0 + 41, upper_case(type.c_str()).c_str(), 1);
    print3d(x0 + 62, y0 + 51, qty, 1);
    print3d(x0 + 62, y0 + 61, upper_case(table_name(wayact, 16, w->action)).c_str(), 1);

    // Buttons at their absolute places.
    Button btn[7];
    // TIME and ALT are stacked under the fields, and ADD, DEL and TARGETS sit 28 pixels above the
    // bottom. On a group's pop-up MAKE ACTIVE moves right, since COLLIS is never shown there.
    const int pos[7][2] = {{x0 + 11, y0 + 75}, {x0 + 11, y0 + 86}, {x0 + 11, y1 - 28}, {x0 + 56, y1 - 28},
                           {x0 + 101, y1 - 28}, {f != nullptr ? x0 + 11 : x0 + 35, y1 - 16}, {x0 + 104, y1 - 16}};
    for (int i = 0; i < 7; ++i) {
        const button_pictures& p = pictures_of(i);
        btn[i].init(pos[i][0], pos[i][1], p.normal.data(), p.w, 9, p.greyed.data());
    }
    // The latch lives only for this pop-up, so the next opening starts with Time judged afresh.
    bool time_lost = false;  // the speed once read N/A: Time stays disabled
    auto refresh = [&] {
        wpt_details_able a = wpt_details_buttons(f, g, w);
        if (f != nullptr && !a.time)
            time_lost = true;
        if (time_lost)
            a.time = false;
        // Same order as the enum, so able[i] belongs to btn[i].
        const bool able[7] = {a.time, a.alt, a.add, a.del, a.tgts, a.active, a.collis};
        for (int i = 0; i < 7; ++i) {
            // For a group COLLIS is neither enabled nor drawn. The click test below checks f
            // itself instead of the button's state.
            if (i == B_COLLIS && f == nullptr)
                continue;
            btn[i].set_able(able[i] ? 1 : 0);
            btn[i].show();
        }
        fgf_select(tiny != 0 ? tiny : regsys);
        fgf_justify(-1, 1);
        char text[24];
        fg_setcolor(KC_FACE);
        // The value fields are cleared before each is printed again, so a shorter number leaves no
        // trace of the longer one before it.
        fg_clprect(x0 + 61, x1 - 4, y0 + 70, y0 + 82);
        const int speed = static_cast<int>(speed_of(f, g, w));
        if (speed < 1)
            std::snprintf(text, sizeof text, "N/A");
        else
            std::snprintf(text, sizeof text, "%d", speed);
        print3d(x0 + 62, y0 + 71, text, 1);
        fg_setcolor(KC_FACE);
        fg_clprect(x0 + 61, x1, y0 + 74, y0 + 84);
        // The time of day, and the day it falls on when it is not this one.
        // A flight's time is read on its route's clock, as Flight Control's
        // Time field, the strip and the profile read it: a landing kept as
        // an hour before its take-off's is the next day's.
        long t = digital_time(WPT_TIME_TYPE{w->hour, w->minute, w->second});
        // Only waypoints after the first are re-read on the route's clock; the take-off's own time
        // is taken as stored.
        if (f != nullptr)
            for (int k = 1; k < f->wpt_count; ++k)
                if (f->wpts[k] == w && w->action != 6)
                    t = time_on_route(t, f->Get_waypoint_time_digital(0));
        print_time(t, x0 + 62, y0 + 83, 1, -1, -1, 1);
        // An empty day text means the time falls on this day, and nothing follows the time.
        // Otherwise the day is printed one "00:00:00 " width to the right.
        const std::string day = upper_case(day_text(day_of(t)).c_str());
        if (!day.empty())
            print3d(x0 + 62 + fgf_width("00:00:00 ", 9), y0 + 83, day.c_str(), 1);
        fg_setcolor(KC_FACE);
        fg_clprect(x0 + 61, x1 - 4, y0 + 85, y0 + 95);
        // The altitude is shown in full units (hundreds times 100); groups have none.
        if (f != nullptr)
            std::snprintf(text, sizeof text, "%d", w->alt * 100);
        else
            std::snprintf(text, sizeof text, "N/A");
        print3d(x0 + 62, y0 + 94, text, 1);
    };

    // Waiting for release first keeps the click that opened the pop-up from hitting a button or
    // counting as a click outside.
    wait_buttons_released(3);
    flushkey();
    box_opened();
    bool due = true;
    bool close = false;
    bool broadcast = false;  // the current selection changed: every window shows it anew
    // Runs a dialog of its own with the pop-up's clipping switched off.
    auto unclipped = [&](auto&& run) {
        fg_setclip(0, maxx, 0, maxy);
        auto r = run();
        fg_setclip(x0 + 5, x1 - 5, y0 + 5, y1 - 5);
        return r;
    };
    // The fields are redrawn only after a change. At most one button is handled per poll, in the
    // order below, and any key from box_key closes the pop-up.
    while (!close) {
        if (due) {
            refresh();
            due = false;
        }
        set_mouse(1);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        if (mousebuts != 0) {
            // Armaments is told only when the targeting dialog reports a change.
            if (btn[B_TGTS].is_abled() && btn[B_TGTS].hit()) {
                btn[B_TGTS].react();
                if (unclipped([&] { return flight_tgt_dlg(f); }) != 0) {
                    due = true;
                    Narrowcast({WIN_ARMAMENTS});
                }
            } else if (btn[B_ALT].is_abled() && btn[B_ALT].hit()) {
                btn[B_ALT].react();
                if (unclipped([&] { return new_alt(f, w, x0, y0); }) != 0) {
                    due = true;
                    Narrowcast({WIN_PROFILE, WIN_FLIGHT_CONTROL});
                }
            } else if (btn[B_TIME].is_abled() && btn[B_TIME].hit()) {
                btn[B_TIME].react();
                if (unclipped([&] { return new_time(f, w, x0, y0); }) != 0) {
                    due = true;
                    Narrowcast({WIN_PROFILE, WIN_FLIGHT_CONTROL});
                }
            } else if (btn[B_WPTAD].is_abled() && btn[B_WPTAD].hit()) {
                btn[B_WPTAD].react();
                const int ok = unclipped(
                    [&] { return f != nullptr ? add_wpt(f, w, nullptr, nullptr) : add_wpt(g, w, nullptr, nullptr); });
                // After a successful add or delete the pop-up closes instead of refreshing, and
                // the route windows and the map are told.
                if (ok != 0) {
                    Narrowcast({WIN_PROFILE, WIN_FLIGHT_CONTROL, WIN_THEATRE_MAP});
                    close = true;
                }
            } else if (btn[B_WPTDL].is_abled() && btn[B_WPTDL].hit()) {
                btn[B_WPTDL].react();
                const int ok = unclipped(
                    [&] { return f != nullptr ? del_wpt(f, w, nullptr, nullptr) : del_wpt(g, w, nullptr, nullptr); });
                if (ok != 0) {
                    Narrowcast({WIN_PROFILE, WIN_FLIGHT_CONTROL, WIN_THEATRE_MAP});
                    close = true;
                }
            } else if (btn[B_MKACTV].is_abled() && btn[B_MKACTV].hit()) {
                btn[B_MKACTV].react();
                if (make_active(f, g, w))
                    broadcast = true;  // after the box is gone, or it would put back the old screen
                else
                    Narrowcast({WIN_PROFILE, WIN_FLIGHT_CONTROL, WIN_THEATRE_MAP});
                // Make Active always closes the pop-up, whether or not the selection changed.
                close = true;
            } else if (f != nullptr && btn[B_COLLIS].hit()) {
                btn[B_COLLIS].react();
                unclipped([&] {
                    collisions_dlg(f, w);
                    return 0;
                });
                close = true;
            } else if (mousex < x0 || mousex > x1 || mousey < y0 || mousey > y1) {
                wait_buttons_released(3);
                close = true;
            }
        }
        if (box_key() != 0)
            close = true;
    }
    wait_buttons_released(3);
    // The full-screen clip comes back before the saved area is restored, so the restore is not cut
    // at the 5-pixel inset.
    fg_setclip(0, maxx, 0, maxy);
    saved.restore();
    if (broadcast)
        Broadcast();
    box_closed();
}
