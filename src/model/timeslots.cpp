#include "model/timeslots.h"

#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "kit/helpers.h"
#include "model/time_distance.h"
#include "kit/kit_globals.h"

long campaign_clock_seconds()
{
    return world_status_conf[1] * 3600L + world_status_conf[2] * 60L;
}

int tslot_days_from_clock(int day)
{
    // The difference taken modulo 256 and read as a signed byte.
    return static_cast<int8_t>(static_cast<uint8_t>(day - world_status_conf[0]));
}

long tslot_time(const TIMESLOT_TYPE& t)
{
    return tslot_days_from_clock(t.day) * static_cast<long>(DAY_SECONDS) + t.hour * 3600L + t.minute * 60L;
}

base* find_airbase(int site_id)
{
    for (int i = 0; i < airbase_qty; ++i)
        if (Airbase[i] != nullptr && Airbase[i]->site_id == site_id)
            return Airbase[i];
    return nullptr;
}

base* find_port(int site_id)
{
    for (int i = 0; i < port_qty; ++i)
        if (Port[i] != nullptr && Port[i]->site_id == site_id)
            return Port[i];
    return nullptr;
}

namespace {

// Day, hour and minute as one count of minutes from the campaign day's
// midnight, so that a reservation of the next day comes after the evening's.
long tslot_key(const TIMESLOT_TYPE& t)
{
    return tslot_time(t) / 60;
}

}  // namespace

int base::Add_Timeslot(TIMESLOT_TYPE t)
{
    if (tslot_qty < 0 || tslot_qty >= MAX_TSLOTS) {
        corner_write("Timeslot table full: reservation refused");
        return 0;
    }
    const long key = tslot_key(t);
    int place = tslot_qty;
    if (tslot_qty == 0) {
        place = 0;
    } else if (key < tslot_key(*tslots[0])) {
        place = 0;
    } else if (key > tslot_key(*tslots[tslot_qty - 1])) {
        place = tslot_qty;
    } else {
        // The first entry i from 1 with key(i-1) <= key <= key(i): an equal
        // key goes before the equal ones, except after an equal entry 0.
        for (int i = 1; i < tslot_qty; ++i) {
            if (tslot_key(*tslots[i - 1]) <= key && tslot_key(*tslots[i]) >= key) {
                place = i;
                break;
            }
        }
    }
    tslots[tslot_qty] = new TIMESLOT_TYPE;
    for (int j = tslot_qty; j > place; --j)
        *tslots[j] = *tslots[j - 1];
    *tslots[place] = t;
    ++tslot_qty;
    return 1;
}

void base::Delete_Timeslot(int n)
{
    if (n < 0 || n >= tslot_qty || tslots[n] == nullptr)
        return;
    delete tslots[n];
    for (int j = n; j < tslot_qty - 1; ++j)
        tslots[j] = tslots[j + 1];
    tslots[tslot_qty - 1] = nullptr;
    --tslot_qty;
}

int base::get_tslot(mistype mis_type, int mission, int index, WPT_TIME_TYPE* time,
                    waypoint_actions action, int kind, int direction)
{
    // A time before the clock is history (or was asked for a past hour):
    // nothing is searched or reserved.
    const int camp_hour = world_status_conf[1];
    if (time->hour < camp_hour)
        return 1;

    long t = digital_time(*time);
    const long S = (kind == SITE_PORT) ? PORT_SPACING : AIRFIELD_SPACING;
    const int L = (kind == SITE_PORT) ? 32 : 240;
    const long step = (direction < 0) ? -S : S;
    int moves = 0;
    bool restarted = false;

    const bool departure = (action == 1 || action == 15);
    // The search ends: t only moves one way and the table is finite, so a
    // free time is always reached; departures are also bounded by the limit.
    for (;;) {
        if (departure && moves > L) {
            // A departure gets one second search from an earlier start.
            if (restarted)
                break;
            restarted = true;
            moves = 0;
            t -= WINDOW_SECONDS;
            for (int i = 0; i < tslot_qty; ++i) {
                if (tslots[i]->mission == mission && tslots[i]->index == index) {
                    t = tslot_time(*tslots[i]) + S;
                    break;
                }
            }
            if (t < camp_hour * 3600L)
                t = camp_hour * 3600L;
        }
        bool clash = false;
        for (int i = 0; i < tslot_qty; ++i) {
            long u = tslot_time(*tslots[i]);
            if (t - S + 1 <= u && u <= t + S - 1) {
                clash = true;
                break;
            }
        }
        if (!clash)
            break;
        t += step;
        ++moves;
    }
    if (departure && moves > L)
        return 0;  // nothing found after the restart: nothing reserved

    // The time found is reserved on the day it falls on, whatever the
    // hour: a landing past the window's end or past midnight belongs to a
    // mission that is not over, and a minute left unreserved would be given
    // to the next mission asked at this base.
    *time = wpt_time(t);
    Add_Timeslot(timeslot_at(world_status_conf[0], t, action, mis_type, mission, index));
    return 1;
}

namespace {

// Deletes at each base of the table every record of (mission, index) with
// the given action (0: any).
void release_in(base* const* table, int qty, int mission, int index, int action)
{
    for (int b = 0; b < qty; ++b) {
        base* ab = table[b];
        if (ab == nullptr)
            continue;
        int i = 0;
        while (i < ab->tslot_qty) {
            const TIMESLOT_TYPE& r = *ab->tslots[i];
            if (r.mission == mission && r.index == index && (action == 0 || r.action == action))
                ab->Delete_Timeslot(i);
            else
                ++i;
        }
    }
}

}  // namespace

void flight::release_tslots(int action)
{
    if (home_base == -1) {
        corner_write("can't release tslot");
        return;
    }
    release_in(Airbase, airbase_qty, Get_Mission_Number(), index, action);
}

void group::release_tslots(int action)
{
    if (Airbase_Number == -1) {
        corner_write("can't release tslot");
        return;
    }
    release_in(Port, port_qty, Get_Mission_Number(), index, action);
}

void group::release_tslots()
{
    // A group's reservations are named by mission and index; they are
    // released even when the home port is unknown.
    if (Airbase_Number == -1)
        corner_write("group without home port releases its reservations");
    release_in(Port, port_qty, Get_Mission_Number(), index, 0);
}

namespace {

void store_time(FULL_WYPT_TYPE* w, const WPT_TIME_TYPE& t)
{
    w->hour = t.hour;
    w->minute = t.minute;
    w->second = t.second;
}

// True when a departure at time t (routes' clock) lies before the clock and
// base b holds a departure of (mission, index) from before the clock too:
// the member is under way, its take-off is history, and that reservation
// stays as it is, with the route's time. A departure moved before the clock
// by an edit of a member not yet started holds no such reservation.
bool departed(const base* b, int mission, int index, long t)
{
    const long clock = campaign_clock_seconds();
    if (t >= clock)
        return false;
    for (int i = 0; i < b->tslot_qty; ++i) {
        const TIMESLOT_TYPE& r = *b->tslots[i];
        if (r.mission == mission && r.index == index && (r.action == 1 || r.action == 15) &&
            tslot_time(r) < clock)
            return true;
    }
    return false;
}

}  // namespace

int verify_tslots(flight* f)
{
    if (f->end_edit == 0)
        return 0;
    int flag = f->end_edit;
    f->end_edit = 0;
    base* home = find_airbase(f->home_base);
    if (home == nullptr) {
        corner_write("trouble, verify tslots");
        return 1;
    }
    if (f->wpt_count < 1)
        return 1;
    const int mis_type = f->mission != nullptr ? f->mission->mis_type : 0;
    if ((flag == 1 || flag == 3) &&
        !departed(home, f->Get_Mission_Number(), f->index, f->Get_waypoint_time_digital(0))) {
        const long asked = f->Get_waypoint_time_digital(0);
        WPT_TIME_TYPE t = f->Get_waypoint_time(0);
        f->release_tslots(1);
        home->get_tslot(mis_type, f->Get_Mission_Number(), f->index, &t, 1, SITE_AIRFIELD);
        store_time(f->wpts[0], t);
        // A take-off moved by its search takes the rest of the route with
        // it, so no waypoint comes before it and every leg keeps its length;
        // the landing moved with it is reserved again below.
        const long moved = digital_time(t) - asked;
        if (moved != 0 && f->wpt_count > 1) {
            shift_route_times(f->wpts, f->wpt_count, moved);
            flag = 3;
        }
    }
    if (flag == 2 || flag == 3) {
        const int last = f->wpt_count - 1;
        base* land = f->mission != nullptr ? landing_airbase(f->mission, home) : home;
        f->release_tslots(2);
        store_time(f->wpts[last], wpt_time(reserve_landing(land, mis_type, f->Get_Mission_Number(), f->index,
                                                           f->Get_waypoint_time_digital(last),
                                                           f->Get_waypoint_time_digital(0))));
    }
    return 1;
}

long reserve_landing(base* b, int mis_type, int mission, int index, long stored, long takeoff)
{
    // A landing kept as an hour of the next day (a patrol's past midnight,
    // stored before its take-off's hour) is searched and reserved on the
    // routes' clock, then kept in its own form again.
    const long on_route = time_on_route(stored, takeoff);
    WPT_TIME_TYPE t = wpt_time(on_route);
    if (b != nullptr)
        b->get_tslot(mis_type, mission, index, &t, 2, SITE_AIRFIELD);
    const long found = digital_time(t);
    return on_route != stored && found > DAY_SECONDS ? found - DAY_SECONDS : found;
}

void shift_route_times(FULL_WYPT_TYPE* const* wpts, int count, long by)
{
    // A time stored as an hour of the next day moves in its own form: the
    // same amount later keeps it the same time after the take-off.
    for (int k = 1; k < count && k < MAX_WPTS; ++k) {
        FULL_WYPT_TYPE* w = wpts[k];
        if (w == nullptr)
            continue;
        const long t = wpt_digital(w);
        if (t == 0 && (w->action == 6 || w->action == 7))
            continue;  // a patrol figure without a time of its own
        store_time(w, wpt_time(t + by));
    }
}

int verify_tslots(group* g)
{
    if (g->end_edit == 0)
        return 0;
    const int flag = g->end_edit;
    g->end_edit = 0;
    if (g->get_medium() == MEDIUM_GROUND)
        return 1;
    base* home = find_port(g->Airbase_Number);
    if (home == nullptr) {
        corner_write("trouble, verify tslots");
        return 1;
    }
    if (g->wpt_count < 1)
        return 1;
    const int mis_type = g->mission != nullptr ? g->mission->mis_type : 0;
    // A re-reserved departure and arrival at the port are a take-off (1)
    // and a landing (2) at the airfield spacing. The group's launch record
    // (15) from its allocation or synchronisation is its departure too: it
    // is released with the take-off, so that no second departure remains.
    if ((flag == 1 || flag == 3) && !departed(home, g->Get_Mission_Number(), g->index, wpt_digital(g->wpts[0]))) {
        FULL_WYPT_TYPE* w = g->wpts[0];
        WPT_TIME_TYPE t{w->hour, w->minute, w->second};
        g->release_tslots(1);
        g->release_tslots(15);
        home->get_tslot(mis_type, g->Get_Mission_Number(), g->index, &t, 1, SITE_AIRFIELD);
        store_time(w, t);
    }
    if (flag == 2 || flag == 3) {
        FULL_WYPT_TYPE* w = g->wpts[g->wpt_count - 1];
        WPT_TIME_TYPE t{w->hour, w->minute, w->second};
        g->release_tslots(2);
        home->get_tslot(mis_type, g->Get_Mission_Number(), g->index, &t, 2, SITE_AIRFIELD);
        store_time(w, t);
    }
    return 1;
}

TIMESLOT_TYPE timeslot_at(int day, long t, int action, int mis_type, int mission, int index)
{
    // A time past midnight (or before it) is kept as a time of its own day.
    const long days = t >= 0 ? t / DAY_SECONDS : -((-t + DAY_SECONDS - 1) / DAY_SECONDS);
    TIMESLOT_TYPE r;
    const WPT_TIME_TYPE w = wpt_time(t - days * DAY_SECONDS);
    r.day = static_cast<int8_t>(day + days);
    r.hour = static_cast<int8_t>(w.hour);
    r.minute = static_cast<int8_t>(w.minute);
    r.action = action;
    r.mis_type = mis_type;
    r.mission = mission;
    r.index = static_cast<int8_t>(index);
    return r;
}
