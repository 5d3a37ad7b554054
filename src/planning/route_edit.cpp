#include "planning/route_edit.h"

#include <algorithm>
#include <cstdio>

#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/time_distance.h"
#include "model/timeslots.h"
#include "kit/helpers.h"
#include "kit/requests.h"

namespace {

const AC_DATA_TYPE* type_of(const flight* f)
{
    return f->ac_type >= 0 && f->ac_type < NUM_AC_TYPES ? &AC[f->ac_type] : nullptr;
}

// Where w stands in a route: its slot, else its index field.
template <class R>
int slot_of(const R* r, const FULL_WYPT_TYPE* w)
{
    for (int i = 0; i < r->wpt_count; ++i)
        if (r->wpts[i] == w)
            return i;
    return w->index;
}

int32_t mid(int32_t a, int32_t b)
{
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    return lo + (hi - lo) / 2;
}

// The waypoint halfway between a and b in position and time, with index
// `index` and no action; b's time not earlier than a's is asked of the
// caller.
FULL_WYPT_TYPE midpoint(const FULL_WYPT_TYPE& a, const FULL_WYPT_TYPE& b, long ta, long tb,
                        int index)
{
    FULL_WYPT_TYPE w;
    w.index = index;
    w.x = mid(a.x, b.x);
    w.y = mid(a.y, b.y);
    w.alt = mid(a.alt, b.alt);
    w.x_off = mid(a.x_off, b.x_off);
    w.y_off = mid(a.y_off, b.y_off);
    w.action = ACT_NONE;
    const WPT_TIME_TYPE t = wpt_time(ta + (tb - ta) / 2);
    w.hour = t.hour;
    w.minute = t.minute;
    w.second = t.second;
    return w;
}

void set_time(FULL_WYPT_TYPE* w, long s)
{
    const WPT_TIME_TYPE t = wpt_time(s < 0 ? 0 : s);
    w->hour = t.hour;
    w->minute = t.minute;
    w->second = t.second;
}

int hour_of_day(int hour)
{
    return ((hour % 24) + 24) % 24;
}

int mis_type_of(const flight* f)
{
    return f->mission != nullptr ? f->mission->mis_type : 0;
}

// Asks base b for a slot of the action at time s; the granted time goes into
// w. "Trouble5" on the diagnostic line when none is granted.
void reserve(flight* f, base* b, FULL_WYPT_TYPE* w, long s, int action)
{
    WPT_TIME_TYPE t = wpt_time(s);
    if (b->get_tslot(static_cast<mistype>(mis_type_of(f)), f->Get_Mission_Number(), f->index, &t,
                     static_cast<waypoint_actions>(action), SITE_AIRFIELD))
        set_time(w, digital_time(t));
    else
        corner_write("Trouble5");
}

// Moves f's take-off reservation at its home airbase to the time of its
// first waypoint, not before the campaign clock. False, with a diagnostic,
// when f has no home airbase.
bool renew_takeoff(flight* f)
{
    base* home = find_airbase(f->home_base);
    if (home == nullptr) {
        std::fprintf(stderr, "No home airbase for flight %d of mission %d: take-off not renewed\n", f->index + 1,
                     f->Get_Mission_Number() + 1);
        return false;
    }
    const long clock = world_status_conf[1] * 3600L;
    f->release_tslots(1);
    reserve(f, home, f->wpts[0], std::max(wpt_digital(f->wpts[0]), clock), ACT_TAKEOFF);
    return true;
}

// Moves waypoint i no earlier than it can be reached: a patrol-loop waypoint
// the loop's time after the take-off, any other (patrol waypoints aside) the
// leg's flying time after waypoint i - 1. True when an ordinary waypoint was
// pushed later.
bool push_reachable(flight* f, int i)
{
    FULL_WYPT_TYPE* w = f->wpts[i];
    if (w->action == ACT_PATROL)
        return false;
    if (w->action == ACT_PATROL_LOOP) {
        const long earliest = wpt_digital(f->wpts[0]) + f->Get_waypoint_time_digital(i, 3);
        if (wpt_digital(w) < earliest)
            set_time(w, earliest);
        return false;
    }
    const double leg = shortest_leg_seconds(f, i);
    const double earliest = f->Get_waypoint_time_digital(i - 1) + leg;
    if (leg < 0 || wpt_digital(w) >= earliest)
        return false;
    f->Set_waypoint_time_digital(i, static_cast<unsigned long>(earliest));
    return true;
}

}  // namespace

int add_wpt(flight* f, FULL_WYPT_TYPE* w, int*, int*)
{
    if (f == nullptr || w == nullptr || f->wpt_count < 1)
        return 0;
    const int n = f->wpt_count;
    if (n >= MAX_WPTS) {
        beep();
        return 0;
    }
    int at = slot_of(f, w);
    if (at == n - 1 && at != 0)
        at = n - 2;
    if (at < 0 || at >= n)
        return 0;
    FULL_WYPT_TYPE nw;
    if (n == 1) {
        f->wpts[0]->action = ACT_TAKEOFF;
        nw = *f->wpts[0];
        nw.index = 1;
        nw.action = ACT_LANDING;
        set_time(&nw, f->Get_waypoint_time_digital(0) + 300);
        f->end_edit = 3;
    } else {
        // A later waypoint without a fixed time takes its computed time; one
        // still earlier than w's is taken as w's time.
        const long ta = f->Get_waypoint_time_digital(at);
        long tb = f->Get_waypoint_time_digital(at + 1);
        if (tb < ta)
            tb = ta;
        nw = midpoint(*f->wpts[at], *f->wpts[at + 1], ta, tb, at + 1);
        if (nw.alt == 0)
            nw.alt = 2;
    }
    nw.reserved1 = nw.reserved2 = 0;
    f->Add_waypoint(nw);
    note_change();
    if (f->end_edit != 0)
        verify_tslots(f);
    f->map_painted = 0;
    f->prof_painted = 0;
    Narrowcast({WIN_THEATRE_MAP, WIN_PROFILE, WIN_FLIGHT_CONTROL});
    return 1;
}

int add_wpt(group* g, FULL_WYPT_TYPE* w, int*, int*)
{
    if (g == nullptr || w == nullptr || g->wpt_count < 1)
        return 0;
    const int n = g->wpt_count;
    if (n >= MAX_WPTS) {
        beep();
        return 0;
    }
    const int at = slot_of(g, w);
    FULL_WYPT_TYPE nw;
    if (n == 1) {
        nw = *g->wpts[0];
        nw.index = 1;
        nw.action = ACT_NONE;
        if (g->get_medium() == MEDIUM_SEA)
            g->wpts[0]->action = ACT_LAUNCH;
    } else {
        if (at < 0 || at >= n - 1) {
            beep();
            return 0;
        }
        const long ta = wpt_digital(g->wpts[at]);
        long tb = wpt_digital(g->wpts[at + 1]);
        if (tb < ta)
            tb = ta;
        nw = midpoint(*g->wpts[at], *g->wpts[at + 1], ta, tb, at + 1);
    }
    nw.reserved1 = nw.reserved2 = 0;
    g->Add_waypoint(nw);
    note_change();
    Narrowcast({WIN_THEATRE_MAP});
    return 1;
}

int del_wpt(flight* f, FULL_WYPT_TYPE* w, int*, int*)
{
    if (f == nullptr || w == nullptr || f->wpt_count < 1)
        return 0;
    int at = slot_of(f, w);
    if (at <= 0 || at >= f->wpt_count)
        return 0;
    if (at == f->wpt_count - 1)
        --at;
    f->Del_waypoint(at);
    note_change();
    const int n = f->wpt_count;
    if (n == 1) {
        FULL_WYPT_TYPE* only = f->wpts[0];
        only->action = ACT_STANDBY;
        if (f->task == TASK_STRIKE) {
            f->Set_Tgt_Area_Specified(0);
            f->Set_Attk_Pattern_Specified(0);
        }
        f->task = TASK_INTCPT;
        set_time(only, 0);
        f->release_tslots(0);
        only->alt = 0;
    } else if (n == 2) {
        f->wpts[0]->action = ACT_TAKEOFF;
        f->wpts[0]->alt = 0;
        f->wpts[1]->action = ACT_LANDING;
        f->wpts[1]->alt = 0;
        if (f->wpts[0]->x == f->wpts[1]->x && f->wpts[0]->y == f->wpts[1]->y)
            set_time(f->wpts[1], wpt_digital(f->wpts[0]) + 300);
    }
    if (Global_Air_Wypt > n - 1)
        Global_Air_Wypt = std::max(n - 1, 0);
    f->map_painted = 0;
    f->prof_painted = 0;
    Narrowcast({WIN_THEATRE_MAP, WIN_FLIGHT_CONTROL, WIN_PROFILE});
    return 1;
}

int del_wpt(group* g, FULL_WYPT_TYPE* w, int*, int*)
{
    if (g == nullptr || w == nullptr || g->wpt_count < 1)
        return 0;
    const int at = slot_of(g, w);
    if (at <= 0) {
        beep();
        return 0;
    }
    if (at >= g->wpt_count)
        return 0;
    g->Del_waypoint(at);
    note_change();
    if (g->wpt_count == 1)
        g->wpts[0]->action = ACT_NONE;
    Narrowcast({WIN_THEATRE_MAP});
    return 1;
}

void Waypoint_Modify(flight* f, int old_type)
{
    if (f == nullptr || old_type < 0 || old_type >= NUM_AC_TYPES || type_of(f) == nullptr)
        return;
    const int from = AC[old_type].cruise_alt;
    const int to = type_of(f)->cruise_alt;
    for (int i = 0; i < f->wpt_count; ++i)
        if (f->wpts[i] != nullptr && f->wpts[i]->alt == from)
            f->wpts[i]->alt = to;
}

double shortest_leg_seconds(const flight* f, int i)
{
    const AC_DATA_TYPE* ac = type_of(f);
    if (ac == nullptr || i < 1 || i >= f->wpt_count)
        return -1.0;
    const FULL_WYPT_TYPE* a = f->wpts[i - 1];
    const FULL_WYPT_TYPE* b = f->wpts[i];
    const long d = distance(*a, *b);
    const long m = (a->alt * 100L + b->alt * 100L) / 2;
    const double frac = m * 0.00005;
    const double v = frac < 1.0 ? ac->speed_low + (ac->speed_high - ac->speed_low) * frac
                                : static_cast<double>(ac->speed_high);
    if (v <= 0)
        return -1.0;
    return d / v * 3600.0;
}

int leg_speed_limit(const flight* f, int k)
{
    const AC_DATA_TYPE* ac = type_of(f);
    if (ac == nullptr || k < 1 || k >= f->wpt_count)
        return 0;
    const long mean = (f->wpts[k - 1]->alt * 100L + f->wpts[k]->alt * 100L) / 2;
    return mean / 20000 >= 1 ? ac->speed_high : ac->speed_low;
}

bool leg_too_fast(flight* f, int k)
{
    const int limit = leg_speed_limit(f, k);
    return limit > 0 && f->Get_Wpt_Speed(k) > limit;
}

long repair_leg_speeds(flight* f, int w)
{
    if (f == nullptr || w < 1 || w >= f->wpt_count || !leg_too_fast(f, w))
        return 0;
    // A leg whose speed does not come from its end time (a patrol leg) is
    // not slowed by a later time: its steps stop at once.
    constexpr int kMaxSteps = DAY_SECONDS / 20;
    long delay = 0;
    for (int k = w; k < f->wpt_count; ++k) {
        if (delay != 0)
            set_time(f->wpts[k], digital_time(f->Get_waypoint_time(k)) + delay);
        double speed = f->Get_Wpt_Speed(k);
        for (int steps = 0; steps < kMaxSteps && leg_too_fast(f, k); ++steps) {
            set_time(f->wpts[k], digital_time(f->Get_waypoint_time(k)) + 20);
            delay += 20;
            const double now = f->Get_Wpt_Speed(k);
            if (now >= speed)
                break;
            speed = now;
        }
    }
    return delay;
}

void mark_end_edit(flight* f, int w)
{
    if (w == 0)
        f->end_edit |= 1;
    else if (w == f->wpt_count - 1)
        f->end_edit |= 2;
}

long edit_waypoint_time(flight* f, int w, int retry_bound, const std::function<long()>& react,
                        const std::function<void()>& stored)
{
    const int n = f != nullptr ? f->wpt_count : 0;
    const AC_DATA_TYPE* ac = f != nullptr ? type_of(f) : nullptr;
    if (w < 0 || w >= n || ac == nullptr)
        return -1;
    // A limit of 0 or less constrains nothing.
    auto over = [](double s, double limit) { return s == -1 || (limit > 0 && s > limit); };
    double vA = ac->speed_low, vB = ac->speed_low;
    const long t0 = f->Get_waypoint_time_digital(w);
    double sA = 0, sB = 0;
    if (w + 1 < n) {
        sB = f->Get_Wpt_Speed(w + 1);
        for (int i = 0; i < retry_bound && over(sB, vB); ++i) {
            f->Set_waypoint_time_digital(w + 1, f->Get_waypoint_time_digital(w + 1) + 5);
            sB = f->Get_Wpt_Speed(w + 1);
        }
    }
    bool moved = false;
    if (w != 0) {
        sA = f->Get_Wpt_Speed(w);
        for (int i = 0; i < retry_bound && over(sA, vA); ++i) {
            f->Set_waypoint_time_digital(w, f->Get_waypoint_time_digital(w) + 5);
            sA = f->Get_Wpt_Speed(w);
            moved = true;
        }
    }
    const long v = moved ? f->Get_waypoint_time_digital(w) : react();
    if (v == -1)
        return -1;
    f->Set_waypoint_time_digital(w, static_cast<unsigned long>(v < 0 ? 0 : v));
    note_change();
    if (stored)
        stored();
    if (w != 0) {
        vA = leg_speed_limit(f, w);
        sA = f->Get_Wpt_Speed(w);
    }
    if (w + 1 < n) {
        vB = leg_speed_limit(f, w + 1);
        sB = f->Get_Wpt_Speed(w + 1);
    }
    if (over(sA, vA) || over(sB, vB))
        f->Set_waypoint_time_digital(w, static_cast<unsigned long>(t0));
    return v;
}

int store_waypoint_time(flight* f, FULL_WYPT_TYPE* w, long seconds)
{
    if (f == nullptr || w == nullptr || f->wpt_count < 1)
        return 0;
    const bool takeoff_moved = f->wpts[0] == w && wpt_digital(w) != seconds;
    set_time(w, seconds);
    note_change();
    if (takeoff_moved)
        renew_takeoff(f);
    return validify_wpt_times(f);
}

int validify_wpt_times(flight* f)
{
    if (f == nullptr || f->wpt_count < 1)
        return 1;
    for (int i = 0; i < airbase_qty; ++i)
        if (Airbase[i] != nullptr && Airbase[i]->site_id == f->home_base)
            f->home_base_ptr = Airbase[i];
    base* home = f->home_base_ptr;
    // A ferry, supply or base-capture flight lands away from home.
    base* land = home != nullptr && f->mission != nullptr ? landing_airbase(f->mission, home) : home;
    const int number = f->Get_Mission_Number();
    bool takeoff_found = false;
    int land_h = -1, land_m = -1;
    if (home != nullptr) {
        for (const base* b : {home, land}) {
            for (int i = 0; i < b->tslot_qty; ++i) {
                const TIMESLOT_TYPE* t = b->tslots[i];
                if (t == nullptr || t->mission != number || t->index != f->index)
                    continue;
                // A reservation holds an hour of its own day; a route's hour
                // after midnight counts on past 24 (or, for a patrol's
                // landing, lies before its take-off's): both are compared as
                // a time of the day.
                if (b == home && t->action == ACT_TAKEOFF && t->hour == hour_of_day(f->wpts[0]->hour) &&
                    t->minute == f->wpts[0]->minute)
                    takeoff_found = true;
                else if (b == land && t->action == ACT_LANDING) {
                    land_h = t->hour;
                    land_m = t->minute;
                }
            }
            if (land == home)
                break;
        }
    } else {
        // No home airbase: the times are made flyable, the reservations
        // cannot be moved.
        corner_write("No home airbase: reservations not moved");
    }
    if (takeoff_found) {
        f->release_tslots(1);
        reserve(f, home, f->wpts[0], wpt_digital(f->wpts[0]), ACT_TAKEOFF);
    }
    for (int i = 1; i < f->wpt_count; ++i)
        if (f->wpts[i]->action == ACT_PATROL)
            set_time(f->wpts[i], 0);
    const int last = f->wpt_count - 1;
    for (int i = 1; i <= last; ++i) {
        FULL_WYPT_TYPE* w = f->wpts[i];
        push_reachable(f, i);
        const bool ordinary = w->action != ACT_PATROL && w->action != ACT_PATROL_LOOP &&
                              shortest_leg_seconds(f, i) >= 0;
        if (ordinary && i == last && land != nullptr && (hour_of_day(w->hour) != land_h || w->minute != land_m)) {
            f->release_tslots(2);
            reserve(f, land, w, wpt_digital(w), ACT_LANDING);
        }
    }
    return 1;
}

namespace {

// The airbase whose position lies in the sectors of waypoint w.
base* airbase_at(const FULL_WYPT_TYPE* w)
{
    for (int i = 0; i < airbase_qty; ++i)
        if (Airbase[i] != nullptr && Airbase[i]->pos.x == w->x && Airbase[i]->pos.y == w->y)
            return Airbase[i];
    return nullptr;
}

struct affected_flight {
    flight* f;
    long takeoff;  // take-off time before the drag's propagation
};

}  // namespace

int propagate_profile_drag(flight* f, int wypt, const FULL_WYPT_TYPE& before,
                           const std::vector<marked_wypt>& marked)
{
    if (f == nullptr || wypt < 0 || wypt >= f->wpt_count)
        return 0;
    FULL_WYPT_TYPE* dragged = f->wpts[wypt];
    // The shift as the route flies it: a landing kept as the next day's
    // hour (00:07) and dragged in the profile, which shows it after the
    // day before's times, to 00:10 moved three minutes, not a day.
    const long takeoff = wpt_digital(wypt == 0 ? &before : f->wpts[0]);
    const long dt = wypt == 0 ? wpt_digital(dragged) - wpt_digital(&before)
                              : time_on_route(wpt_digital(dragged), takeoff) - time_on_route(wpt_digital(&before), takeoff);
    const int dalt = dragged->alt - before.alt;
    if (dt != 0 || dalt != 0)
        note_change();

    // The dragged flight's take-off as it stood before the drag, so that a
    // dragged take-off renews its reservation too.
    std::vector<affected_flight> flights;
    flights.push_back({f, wypt == 0 ? wpt_digital(&before) : wpt_digital(f->wpts[0])});
    for (const marked_wypt& m : marked) {
        if (m.owner == nullptr || m.wypt == nullptr || m.owner->wpt_count < 1)
            continue;
        if (std::none_of(flights.begin(), flights.end(),
                         [&](const affected_flight& a) { return a.f == m.owner; }))
            flights.push_back({m.owner, wpt_digital(m.owner->wpts[0])});
        if (m.wypt == dragged)
            continue;
        m.wypt->alt = std::max(0, m.wypt->alt + dalt);
        set_time(m.wypt, std::max(0L, wpt_digital(m.wypt) + dt));
        Narrowcast(WIN_PROFILE);
        Narrowcast(WIN_FLIGHT_CONTROL);
    }

    int changed = 0;
    for (const affected_flight& a : flights) {
        if (wpt_digital(a.f->wpts[0]) == a.takeoff)
            continue;
        changed = 1;
        renew_takeoff(a.f);
    }
    for (const affected_flight& a : flights)
        for (int i = 1; i < a.f->wpt_count; ++i)
            if (a.f->wpts[i]->action == ACT_PATROL)
                set_time(a.f->wpts[i], 0);
    for (const affected_flight& a : flights) {
        flight* g = a.f;
        const int last = g->wpt_count - 1;
        for (int i = 1; i <= last; ++i) {
            FULL_WYPT_TYPE* w = g->wpts[i];
            if (!push_reachable(g, i))
                continue;
            changed = 1;
            if (i != last)
                continue;
            base* b = airbase_at(w);
            if (b == nullptr)
                b = find_airbase(g->home_base);
            if (b == nullptr) {
                std::fputs("Big Trouble with speed==kvawrk line 4023\n", stderr);
                continue;
            }
            g->release_tslots(2);
            reserve(g, b, w, wpt_digital(w), ACT_LANDING);
        }
    }
    return changed;
}
