// Mission synchronisation: the members of a mission fly the lead member's
// legs at one common speed and leave their base one after another at a fixed
// spacing; air and sea missions reserve their departures and arrivals as one
// block. A synchronisation that finds no block leaves the mission as it was
// (routes and reservations) and reports 0.
#include <cmath>
#include <vector>

#include "model/tables.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/timeslots.h"
#include "kit/helpers.h"
#include "model/lists.h"
#include "model/time_distance.h"

namespace {

constexpr int AIR_SPACING = 120;
constexpr int SEA_SPACING = 900;
// A patrol pulled back into the planning window lands on a quarter hour.
constexpr long QUARTER_HOUR = 900;
// Bound of the arrival search of the other missions, which can otherwise
// alternate near the window end (pulled back 900 s, pushed on 120 s at a
// time).
constexpr int ARRIVAL_SEARCH_LIMIT = 20000;

const int AIR_RANKING[] = {0, 1, 2, 11, 3, 4, 5, 6, 7, 8, 9, 10, 12};
const int SEA_RANKING[] = {0, 7, 8, 12};
const int GROUND_RANKING[] = {0, 8, 12};

// Member order: one pass per ranked task, members of that task in index
// order, at most count entries; members whose task has no rank follow in
// index order, so every member is placed exactly once.
template <class Member, size_t N>
std::vector<Member*> member_order(Member* const* members, int count, const int (&ranking)[N])
{
    std::vector<Member*> order;
    std::vector<bool> placed(MAX_MEMBERS, false);
    if (count > MAX_MEMBERS)
        count = MAX_MEMBERS;
    for (int task : ranking) {
        for (int i = 0; i < count && static_cast<int>(order.size()) < count; ++i) {
            if (!placed[i] && members[i] != nullptr && members[i]->task == task) {
                order.push_back(members[i]);
                placed[i] = true;
            }
        }
    }
    for (int i = 0; i < count; ++i)
        if (!placed[i] && members[i] != nullptr)
            order.push_back(members[i]);
    return order;
}

// The whole minute at or before t, as wpt_time splits a time before the day.
long whole_minutes(long t)
{
    return t - ((t % 60) + 60) % 60;
}

void store_hms(FULL_WYPT_TYPE* w, long s)
{
    WPT_TIME_TYPE t = wpt_time(s);
    w->hour = t.hour;
    w->minute = t.minute;
    w->second = t.second;
}

// Leg times of a route in seconds at speed v; legs of length 0 of a sea or
// ground route last 2700 s after an unload waypoint and a day after an
// as-tasked one.
std::vector<double> leg_times(FULL_WYPT_TYPE* const* wpts, int wpt_count, double v, bool surface)
{
    std::vector<double> legs;
    for (int j = 0; j + 1 < wpt_count; ++j) {
        const long d = distance(*wpts[j], *wpts[j + 1]);
        double t = d / v * 3600.0;
        if (surface && d == 0) {
            if (wpts[j]->action == 9)
                t = 2700.0;
            else if (wpts[j]->action == 0)
                t = 86400.0;
        }
        legs.push_back(t);
    }
    return legs;
}

// Route times of one member from its waypoint 0: each waypoint gets the
// previous one's time plus the lead's leg time, truncated after each
// addition. A member with more legs than the lead flies its own further legs
// at the common speed.
template <class Member>
void time_route(Member* m, const std::vector<double>& lead_legs, double v, bool surface)
{
    if (m->wpt_count < 1)
        return;
    std::vector<double> own;
    if (m->wpt_count - 1 > static_cast<int>(lead_legs.size()))
        own = leg_times(m->wpts, m->wpt_count, v, surface);
    long prev = wpt_digital(m->wpts[0]);
    for (int k = 1; k < m->wpt_count; ++k) {
        const double leg = (k - 1 < static_cast<int>(lead_legs.size())) ? lead_legs[k - 1] : own[k - 1];
        prev = static_cast<long>(prev + leg);
        m->Set_waypoint_time_digital(k, static_cast<unsigned long>(prev < 0 ? 0 : prev));
    }
}

// What a synchronisation changes, kept so that a failed one can put it back.
struct Snapshot {
    struct Removed {
        base* at;
        TIMESLOT_TYPE record;
    };
    std::vector<Removed> removed;
    std::vector<std::vector<FULL_WYPT_TYPE>> routes;
};

template <class Member>
void keep_routes(Snapshot& s, Member* const* members, int count)
{
    for (int i = 0; i < count && i < MAX_MEMBERS; ++i) {
        std::vector<FULL_WYPT_TYPE> r;
        if (members[i] != nullptr)
            for (int k = 0; k < members[i]->wpt_count; ++k)
                r.push_back(*members[i]->wpts[k]);
        s.routes.push_back(r);
    }
}

template <class Member>
void restore_routes(const Snapshot& s, Member* const* members, int count)
{
    for (int i = 0; i < count && i < MAX_MEMBERS; ++i)
        if (members[i] != nullptr)
            for (int k = 0; k < members[i]->wpt_count && k < static_cast<int>(s.routes[i].size()); ++k)
                *members[i]->wpts[k] = s.routes[i][k];
}

// Deletes every record of mission number at base b, keeping copies; with
// an index of 0 or more, only those of that member.
void remove_mission_slots(base* b, int number, Snapshot* keep, int index = -1)
{
    int i = 0;
    while (i < b->tslot_qty) {
        if (b->tslots[i]->mission == number && (index < 0 || b->tslots[i]->index == index)) {
            if (keep != nullptr)
                keep->removed.push_back({b, *b->tslots[i]});
            b->Delete_Timeslot(i);
        } else {
            ++i;
        }
    }
}

// Takes out what a failed synchronisation reserved and puts back what it
// removed.
void roll_back(Snapshot& s, base* const* table, int qty, int number)
{
    for (int b = 0; b < qty; ++b)
        if (table[b] != nullptr)
            remove_mission_slots(table[b], number, nullptr);
    for (const auto& r : s.removed)
        r.at->Add_Timeslot(r.record);
}

TIMESLOT_TYPE make_slot(int day, long s, int action, const mission* m, int index)
{
    return timeslot_at(day, s, action, m->mis_type, m->number, index);
}

// A time past midnight as a time of the next day (86400 itself stays).
long on_one_day(long t)
{
    return t > DAY_SECONDS ? t - DAY_SECONDS : t;
}

// When a patrolling flight reaches its patrol area (its first patrol
// waypoint), on its route's clock, as the patrol figures of its route read
// it; -1 for a route without a patrol waypoint.
long patrol_arrival(flight* f)
{
    int p = -1;
    for (int j = 1; j < f->wpt_count && p < 0; ++j)
        if (f->wpts[j]->action == 6)
            p = j;
    const long v = f->Get_waypoint_time_digital(0, 2);
    if (p < 0 || v <= 0)
        return -1;
    long A = 0;
    for (int j = 1; j <= p; ++j)
        A += f->Get_Leg_Length(j);
    return wpt_digital(f->wpts[0]) + static_cast<long>(static_cast<double>(A) / v * 3600.0);
}

// Departure search: from t, the first time whose block [t - before, t + w]
// holds no reservation; false when the window end is passed first.
bool departure_search(const base* b, long& t, long before, long w, long step, long E)
{
    for (;;) {
        bool clash = false;
        for (int i = 0; i < b->tslot_qty; ++i) {
            if (E < t)
                return false;
            const long u = tslot_time(*b->tslots[i]);
            if (t - before <= u && u <= t + w) {
                clash = true;
                break;
            }
        }
        if (!clash)
            return true;
        t += step;
    }
}

// The smallest mission_speed of the aircraft types of the flights; 0 when
// none is known.
int slowest_mission_speed(flight* const* flights, int n_members)
{
    int v = 0;
    for (int i = 0; i < n_members; ++i) {
        if (flights[i] == nullptr)
            continue;
        const int type = flights[i]->ac_type;
        if (type >= 0 && type < NUM_AC_TYPES && AC[type].mission_speed > 0 &&
            (v == 0 || AC[type].mission_speed < v))
            v = AC[type].mission_speed;
    }
    return v;
}

bool patrol_mission(int mis_type)
{
    return mis_type == 2 || mis_type == 6 || mis_type == 7 || mis_type == 8;
}

}  // namespace

base* landing_airbase(const plane_mission* m, base* start)
{
    const flight* f0 = m->flights[0];
    if ((m->mis_type == 13 || m->mis_type == 17 || m->mis_type == 22) && f0 != nullptr && f0->wpt_count > 0) {
        const FULL_WYPT_TYPE* last = f0->wpts[f0->wpt_count - 1];
        for (int b = 0; b < airbase_qty; ++b)
            if (Airbase[b] != nullptr && Airbase[b]->pos.x == last->x && Airbase[b]->pos.y == last->y)
                return Airbase[b];
    }
    return start;
}

bool plane_mission::flight_under_way(int n) const
{
    if (Global_Mode != 1 || n < 0 || n >= count || n >= MAX_MEMBERS || flights[n] == nullptr)
        return false;
    const flight* f = flights[n];
    if (f->launch_state != 0)
        return true;
    return f->wpt_count > 0 && f->wpts[0] != nullptr && wpt_digital(f->wpts[0]) < campaign_clock_seconds();
}

bool plane_mission::under_way() const
{
    for (int i = 0; i < count && i < MAX_MEMBERS; ++i)
        if (flight_under_way(i))
            return true;
    return false;
}

int plane_mission::time_added_flight(int n)
{
    // Interceptions keep their times, as the synchronisation leaves them.
    if (mis_type == 1 || n < 0 || n >= count || n >= MAX_MEMBERS || flights[n] == nullptr)
        return 1;
    flight* F = flights[n];
    if (F->wpt_count < 1 || F->wpts[0] == nullptr)
        return 1;
    const int n_members = count < MAX_MEMBERS ? count : MAX_MEMBERS;
    const int v = slowest_mission_speed(flights, n_members);
    if (v <= 0) {
        corner_write("slowest_speed");
        return 0;
    }
    const std::vector<double> legs = leg_times(F->wpts, F->wpt_count, v, false);

    // Only the new flight's own reservations go (the allocation's take-off,
    // a copied route's): the rest of the mission keeps its own. Without a
    // take-off they are put back, and the route is not touched.
    Snapshot snap;
    for (int b = 0; b < airbase_qty; ++b)
        if (Airbase[b] != nullptr)
            remove_mission_slots(Airbase[b], number, &snap, n);

    const int d = world_status_conf[0];
    const long E = world_status_conf[1] * 3600L + WINDOW_SECONDS;
    base* start = find_airbase(start_site);
    long t = whole_minutes(campaign_clock_seconds());
    if (start != nullptr && !departure_search(start, t, AIR_SPACING, AIR_SPACING, AIR_SPACING, E)) {
        corner_write("Cannot find timeslot!!!");
        for (const auto& r : snap.removed)
            r.at->Add_Timeslot(r.record);
        return 0;
    }
    if (start != nullptr)
        start->Add_Timeslot(make_slot(d, t, 1, this, n));
    store_hms(F->wpts[0], t);
    time_route(F, legs, v, false);
    if (start == nullptr)
        return 1;

    // It lands after the rest of the mission, spaced as the block's landings
    // are, and no earlier than its own route does, on the routes' clock (a
    // landing kept as a time of the next day counts after its take-off).
    const int last = F->wpt_count - 1;
    const long own = wpt_digital(F->wpts[last]);
    long s = own + 60;
    bool others = false;
    long rest = 0;
    for (int i = 0; i < n_members; ++i) {
        const flight* f = flights[i];
        if (i == n || f == nullptr || f->wpt_count < 1 || f->wpts[0] == nullptr ||
            f->wpts[f->wpt_count - 1] == nullptr)
            continue;
        const long lands = time_on_route(wpt_digital(f->wpts[f->wpt_count - 1]), wpt_digital(f->wpts[0]));
        if (!others || lands > rest)
            rest = lands;
        others = true;
    }
    if (others && rest + AIR_SPACING >= own)
        s = rest + AIR_SPACING;
    s = whole_minutes(s);

    // The first free minute from there at the landing airbase; the
    // mission's own landings are its block, spaced already. A patrol's
    // landing past midnight is kept and reserved as a time of the next day,
    // as the synchronisation keeps it. Reservations lie on the routes'
    // clock (a landing of the next day after today's), so the search runs
    // there.
    base* land = landing_airbase(this, start);
    const bool patrol = patrol_mission(mis_type);
    auto kept = [patrol](long at) { return patrol ? on_one_day(at) : at; };
    for (int steps = 0; steps < ARRIVAL_SEARCH_LIMIT; ++steps) {
        bool clash = false;
        for (int i = 0; i < land->tslot_qty && !clash; ++i) {
            const TIMESLOT_TYPE& r = *land->tslots[i];
            if (r.mission == number && r.action == 2)
                continue;
            const long u = tslot_time(r);
            clash = s - AIR_SPACING <= u && u <= s + AIR_SPACING;
        }
        if (!clash)
            break;
        s += AIR_SPACING;
    }
    const long at = kept(s);
    land->Add_Timeslot(make_slot(at != s ? d + 1 : d, at, 2, this, n));
    F->Set_waypoint_time_digital(last, static_cast<unsigned long>(at));
    return 1;
}

int plane_mission::synchronize(int from_master, patrol_fit* fit)
{
    // The caller hears what was seen however the synchronisation ends.
    patrol_fit seen;
    struct tell_on_return {
        patrol_fit* to;
        const patrol_fit& seen;
        ~tell_on_return()
        {
            if (to != nullptr)
                *to = seen;
        }
    } tell{fit, seen};
    if (mis_type == 1)
        return 1;
    const int n_members = count < MAX_MEMBERS ? count : MAX_MEMBERS;
    std::vector<flight*> order = member_order(flights, n_members, AIR_RANKING);
    if (order.empty())
        return 1;
    flight* lead = order[0];

    const int v = slowest_mission_speed(flights, n_members);
    if (v <= 0) {
        corner_write("slowest_speed");
        return 0;
    }
    const std::vector<double> legs = leg_times(lead->wpts, lead->wpt_count, v, false);

    Snapshot snap;
    keep_routes(snap, flights, n_members);
    for (int b = 0; b < airbase_qty; ++b)
        if (Airbase[b] != nullptr)
            remove_mission_slots(Airbase[b], number, &snap);
    const int d = world_status_conf[0];
    const long E = world_status_conf[1] * 3600L + WINDOW_SECONDS;
    const long w = static_cast<long>(order.size()) * AIR_SPACING;
    seen.window_end = E;

    base* start = find_airbase(start_site);

    long t = world_status_conf[1] * 3600L;
    if (from_master != 0) {
        for (int i = 0; i < n_members; ++i) {
            if (flights[i] != nullptr && flights[i]->master != 0) {
                if (flights[i]->wpt_count > 0)
                    t = wpt_digital(flights[i]->wpts[0]);
                break;
            }
        }
    }
    t = whole_minutes(t);

    if (start != nullptr && !departure_search(start, t, AIR_SPACING, w, AIR_SPACING, E)) {
        corner_write("Cannot find timeslot!!!");
        roll_back(snap, Airbase, airbase_qty, number);
        return 0;
    }

    for (size_t i = 0; i < order.size(); ++i) {
        flight* F = order[i];
        long s = t + AIR_SPACING * static_cast<long>(i);
        if (F->task == 12 && mis_type == 22)
            s += 720;
        if (start != nullptr)
            start->Add_Timeslot(make_slot(d, s, 1, this, F->index));
        if (F->wpt_count > 0)
            store_hms(F->wpts[0], s);
    }
    for (int i = 0; i < n_members; ++i)
        if (flights[i] != nullptr)
            time_route(flights[i], legs, v, false);
    // The latest landing of a flight's route flown once, as just timed: no
    // flight lands before its own route does (the arrivals below).
    for (flight* F : order) {
        if (F->wpt_count < 1)
            continue;
        const long own = F->Get_waypoint_time_digital(F->wpt_count - 1);
        if (own > seen.route_landing) {
            seen.route_landing = own;
            seen.route_seconds = own - wpt_digital(F->wpts[0]);
        }
    }

    // A mission without a start airbase keeps its re-timed routes and makes
    // no reservations.
    if (start == nullptr || lead->wpt_count < 1)
        return 1;

    base* land = landing_airbase(this, start);

    const int lead_last = lead->wpt_count - 1;
    long ta = lead->Get_waypoint_time_digital(lead_last);
    long L = 0;
    const bool patrol = patrol_mission(mis_type);
    // A patrol's landing time past midnight is kept as a time of the next
    // day (a day less) and searched so; `next_day` puts it back on the clock
    // of the routes, which counts on from the campaign day's midnight, so
    // that the loop, the landing and the flights' own route times compare.
    long next_day = 0;
    std::vector<long> patrol_reached(static_cast<size_t>(n_members), -1);
    auto set_loop_times = [&]() {
        const long loop = on_one_day(ta + next_day - L);
        for (int i = 0; i < n_members; ++i) {
            flight* f = flights[i];
            if (f == nullptr)
                continue;
            for (int k = 1; k < f->wpt_count; ++k)
                if (f->wpts[k]->action == 7)
                    f->Set_waypoint_time_digital(k, static_cast<unsigned long>(loop < 0 ? 0 : loop));
        }
    };
    if (patrol) {
        if (lead_last >= 1)
            L = static_cast<long>(legs[lead_last - 1]);
        ta = wpt_digital(lead->wpts[0]) + (mis_type == 2 ? 14000 : 28000);
        if (ta > DAY_SECONDS) {
            ta -= DAY_SECONDS;
            next_day = DAY_SECONDS;
        }
        for (int i = 0; i < n_members; ++i) {
            flight* f = flights[i];
            if (f == nullptr)
                continue;
            patrol_reached[i] = patrol_arrival(f);
            for (int k = 1; k < f->wpt_count; ++k)
                if (f->wpts[k]->action == 6)
                    f->Set_waypoint_time_digital(k, 0);
        }
        set_loop_times();
    }

    // Arrival search: a clash moves the landing on by 120 s.
    bool found = false;
    if (patrol) {
        // Reservations lie on the routes' clock: a landing of the next day
        // is tested there.
        auto clashes = [&](long at) {
            at += next_day;
            for (int i = 0; i < land->tslot_qty; ++i) {
                const long u = tslot_time(*land->tslots[i]);
                if (at - AIR_SPACING <= u && u <= at + w)
                    return true;
            }
            return false;
        };
        // A patrol whose end comes past the window's end while the base has
        // reservations to test against is pulled back into the window, only
        // as far as it must be: to the latest quarter hour at or before the
        // end whose block is free and that comes after the take-off. How far
        // it moves depends on the slots it meets, not on how many records
        // the base holds. With no free quarter hour nothing is timed.
        bool pulled = false;
        for (;;) {
            if (land->tslot_qty > 0 && E < ta) {
                pulled = true;
                seen.pulled_back = true;
                break;
            }
            if (!clashes(ta)) {
                found = true;
                break;
            }
            ta += AIR_SPACING;
        }
        if (pulled) {
            for (long q = E - ((E % QUARTER_HOUR) + QUARTER_HOUR) % QUARTER_HOUR; q > t; q -= QUARTER_HOUR) {
                if (!clashes(q)) {
                    ta = q;
                    found = true;
                    break;
                }
            }
            if (found)
                set_loop_times();
        }
    } else {
        // Other missions land no earlier than their own routes do (the
        // arrivals below): the search is pulled back by 900 s at the window
        // end and pushed on by 120 s at a clash; bounded, as it can
        // alternate near the end.
        int steps = 0;
        while (steps < ARRIVAL_SEARCH_LIMIT) {
            bool clash = false;
            for (int i = 0; i < land->tslot_qty && steps < ARRIVAL_SEARCH_LIMIT; ++i) {
                if (E < ta) {
                    ta -= 900;
                    ++steps;
                    set_loop_times();
                }
                const long u = tslot_time(*land->tslots[i]);
                if (ta - AIR_SPACING <= u && u <= ta + w) {
                    ta += AIR_SPACING;
                    ++steps;
                    clash = true;
                    break;
                }
            }
            if (!clash) {
                found = steps < ARRIVAL_SEARCH_LIMIT;
                break;
            }
        }
    }
    // The loop comes after the arrival at the patrol area: a landing pulled
    // back that far leaves no patrol, and the mission cannot be timed.
    const long loop_at = ta + next_day - L;
    for (int i = 0; found && patrol && i < n_members; ++i)
        if (patrol_reached[i] >= 0 && loop_at <= patrol_reached[i])
            found = false;
    if (!found) {
        corner_write("Cannot find timeslot!!!");
        restore_routes(snap, flights, n_members);
        roll_back(snap, Airbase, airbase_qty, number);
        return 0;
    }

    // Arrivals, on the routes' clock: a flight whose own route lands later
    // lands a minute after it. A patrol's landing after midnight is kept and
    // reserved as a time of the next day; its loop is never after it.
    for (size_t i = 0; i < order.size(); ++i) {
        flight* F = order[i];
        if (F->wpt_count < 1)
            continue;
        long s = ta + next_day + AIR_SPACING * static_cast<long>(i);
        const long own = F->Get_waypoint_time_digital(F->wpt_count - 1);
        if (own > s)
            s = own + 60;
        s = whole_minutes(s);
        int day = d;
        long kept = s;
        if (patrol) {
            for (int k = 1; k < F->wpt_count - 1; ++k)
                if (F->wpts[k]->action == 7 && loop_at > s)
                    F->Set_waypoint_time_digital(k, static_cast<unsigned long>(on_one_day(s)));
            kept = on_one_day(s);
            if (kept != s)
                day = d + 1;
        }
        land->Add_Timeslot(make_slot(day, kept, 2, this, F->index));
        F->Set_waypoint_time_digital(F->wpt_count - 1, static_cast<unsigned long>(kept));
    }
    return 1;
}

int ship_mission::synchronize(int)
{
    const int n_members = count < MAX_MEMBERS ? count : MAX_MEMBERS;
    std::vector<group*> order = member_order(groups, n_members, SEA_RANKING);
    if (order.empty())
        return 1;
    group* lead = order[0];
    double v = 25.0;
    for (group* g : order)
        if (g->task == 7 || g->task == 8)
            v = 35.0;
    const std::vector<double> legs = leg_times(lead->wpts, lead->wpt_count, v, true);

    Snapshot snap;
    keep_routes(snap, groups, n_members);
    base* port = find_port(start_site);
    if (port != nullptr)
        remove_mission_slots(port, number, &snap);
    const int day = world_status_conf[0];
    const int hour = world_status_conf[1];
    const long E = hour * 3600L + WINDOW_SECONDS;
    const long w = static_cast<long>(order.size()) * SEA_SPACING;

    long t = hour * 3600L;
    if (port != nullptr && !departure_search(port, t, SEA_SPACING - 1, w, SEA_SPACING, E)) {
        corner_write("Cannot find timeslot!!!");
        base* one[1] = {port};
        roll_back(snap, one, 1, number);
        return 0;
    }
    for (size_t i = 0; i < order.size(); ++i) {
        group* G = order[i];
        const long s = t + SEA_SPACING * static_cast<long>(i);
        if (port != nullptr)
            port->Add_Timeslot(make_slot(day, s, 15, this, G->index));
        if (G->wpt_count > 0)
            store_hms(G->wpts[0], s);
    }
    for (int i = 0; i < n_members; ++i)
        if (groups[i] != nullptr)
            time_route(groups[i], legs, v, true);

    if (port == nullptr || lead->wpt_count < 1)
        return 1;
    long ta = lead->Get_waypoint_time_digital(lead->wpt_count - 1);
    if (ta >= E)
        return 1;
    // The arrival rises by 900 s at each clash and stops at the window end,
    // so the search ends.
    for (bool clash = true; clash;) {
        clash = false;
        for (int i = 0; i < port->tslot_qty; ++i) {
            if (E < ta)
                break;
            const long u = tslot_time(*port->tslots[i]);
            if (ta - (SEA_SPACING - 1) <= u && u <= ta + w) {
                ta += SEA_SPACING;
                clash = true;
                break;
            }
        }
    }
    for (size_t i = 0; i < order.size(); ++i) {
        group* G = order[i];
        long s = ta + SEA_SPACING * static_cast<long>(i);
        if (s / 3600 > hour + 8)
            break;
        s = whole_minutes(s);
        if (G->wpt_count < 1)
            continue;
        port->Add_Timeslot(make_slot(day, s, 2, this, G->index));
        G->Set_waypoint_time_digital(G->wpt_count - 1, static_cast<unsigned long>(s));
        note_change(3);
    }
    return 1;
}

int ground_mission::synchronize(int)
{
    const int n_members = count < MAX_MEMBERS ? count : MAX_MEMBERS;
    std::vector<group*> order = member_order(groups, n_members, GROUND_RANKING);
    if (order.empty())
        return 1;
    const double v = 25.0;
    const std::vector<double> legs = leg_times(order[0]->wpts, order[0]->wpt_count, v, true);
    const unsigned long start = static_cast<unsigned long>(world_status_conf[1]) * 3600UL;
    for (int i = 0; i < n_members; ++i) {
        group* g = groups[i];
        if (g == nullptr || g->wpt_count < 1)
            continue;
        g->Set_waypoint_time_digital(0, start);
        time_route(g, legs, v, true);
    }
    return 1;
}
