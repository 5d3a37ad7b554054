/*
 * Builds an AI air mission that carries units from one site to another. Helpers in ai_build enter
 * a plane mission in the table, add and man flights, and add timed waypoints held inside the
 * theatre. Create_AI_Mission checks the room and a route, picks free aircraft with purpose 4 of
 * one type owned by the origin, and may add a two-aircraft escort. It then lays out a straight or
 * routed path and synchronises or reserves the landings. The units are paid for before the mission
 * is counted in the table at the end.
 */
#include "campaign/ai_air_supply.h"

#include <algorithm>

#include "campaign/ai_routes.h"
#include "campaign/ai_units.h"
#include "campaign/mission_builder_parts.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/site_supply.h"
#include "model/supply_ledger.h"
#include "model/tables.h"
#include "model/time_distance.h"
#include "model/timeslots.h"
#include "model/unit_creation.h"
#include "model/units.h"
#include "model/zone.h"
#include "planning/weapons.h"
#include "kit/helpers.h"

namespace ai_build {

// Walks the global flight list and writes a corner message for each flight whose count is
// negative; Create_AI_Mission calls it before and after a build.
void check_flights()
{
    for (dblink* d = flts_start; d != nullptr; d = d->next)
        if (static_cast<flight*>(d)->count < 0)
            corner_write("trouble flt!");
}

// Ties go to the lowest type index, since only a strictly larger count replaces best. For example,
// types {3, 3, 7, 7, 2} give 3; an empty list gives -1.
int most_numerous_type(const std::vector<FULL_MOBILE_TYPE*>& candidates)
{
    int per_type[NUM_AC_TYPES] = {};
    for (const FULL_MOBILE_TYPE* u : candidates)
        if (u->type >= 0 && u->type < NUM_AC_TYPES)
            ++per_type[u->type];
    int best = -1;
    for (int t = 0; t < NUM_AC_TYPES; ++t)
        if (per_type[t] > 0 && (best == -1 || per_type[t] > per_type[best]))
            best = t;
    return best;
}

// The mission is written into the slot at Qty_Pl_Ms but not counted; the caller increases
// Qty_Pl_Ms when the build is complete.
plane_mission* enter_mission(int side, mistype type, int start_site)
{
    if (Qty_Pl_Ms < 0 || Qty_Pl_Ms >= MAX_MISS_TABLE)
        return nullptr;
    const int number = get_next_miss_num();
    auto* m = new plane_mission();
    plane_miss[Qty_Pl_Ms] = m;
    note_change(3);
    m->number = number;
    m->medium = MEDIUM_AIR;
    m->status = STATUS_OK;
    m->allegiance = side;
    m->mis_type = type;
    m->start_site = start_site;
    m->vc_gen = 4;
    return m;
}

// Success is detected by the flight count growing by one; otherwise the result is null.
// home_base_ptr is null when home is not a base.
flight* new_flight(plane_mission* m, int task, const THR_POS_TYPE& pos, Target_Site* home, int home_id)
{
    const int before = m->count;
    m->create_new_flight();
    if (m->count != before + 1)
        return nullptr;
    flight* f = m->flights[before];
    f->task = task;
    f->allegiance = m->allegiance;
    f->status = STATUS_OK;
    f->pos = pos;
    f->cur_wpt = 0;
    f->home_base = home_id;
    f->home_base_ptr = dynamic_cast<base*>(home);
    f->tgt_area_type = -1;
    return f;
}

// f->count must already be set, and units must hold at least that many entries. Each unit is
// linked both ways: into the flight's aircraft slot, and through its own flight, mission, index
// and seat.
void man_flight(flight* f, FULL_MOBILE_TYPE* const* units)
{
    for (int i = 0; i < f->count && i < MAX_MEMBERS; ++i) {
        FULL_MOBILE_TYPE* u = units[i];
        f->Create_New_Pilot(i);
        f->Set_Pilot(i, extract_pilot(u->pilot));
        f->aircraft[i] = u;
        u->flight = f;
        u->mission = f->mission->number;
        adjust_zone_array(u, 1);
        u->index = static_cast<int8_t>(f->index);
        u->seat = static_cast<int8_t>(i);
    }
}

// Only tasks 0 to 11 with a valid aircraft type get their default loads; any other flight keeps
// its pylons as they are.
void default_stores(flight* f)
{
    if (!valid_ac_type(f->ac_type) || f->task < 0 || f->task >= 12)
        return;
    for (int p = 0; p < NUM_PYLONS; ++p)
        f->pylons[p] = AC[f->ac_type].default_loads[f->task][p];
}

// secs is turned into hour, minute and second by wpt_time before the point is added.
void add_timed_wpt(flight* f, int index, int x, int y, int alt, int x_off, int y_off, int action, long secs)
{
    FULL_WYPT_TYPE w;
    w.index = index;
    w.x = x;
    w.y = y;
    w.alt = alt;
    w.x_off = x_off;
    w.y_off = y_off;
    w.action = action;
    const WPT_TIME_TYPE t = wpt_time(secs);
    w.hour = t.hour;
    w.minute = t.minute;
    w.second = t.second;
    // A site near the map's edge puts the point off the map; the mission
    // file's reader refuses such a waypoint, so it is held to the theatre.
    builder::hold_in_theatre(w);
    f->Add_waypoint(w);
}

}  // namespace ai_build

using namespace ai_build;

namespace {

constexpr int ESCORT_PLAYER_TYPE = 5;
constexpr int ESCORT_SU35 = 33;
constexpr int MAX_CANDIDATES = 100;
constexpr int ROUTE_ALT = 250;
// Used in the travel time T = straight × 3600 / 325 seconds; for example, a straight distance of
// 130 gives 1440 seconds.
constexpr float SUPPLY_SPEED = 325.0f;

long ac_range(int type)
{
    // A type outside the table has range 0, so it never meets a positive need.
    return type >= 0 && type < NUM_AC_TYPES ? AC[type].range_max : 0;
}

// The capital units a base may still take; no allowance for other sites.
int capital_room(Target_Site* s)
{
    auto* b = dynamic_cast<base*>(s);
    return b != nullptr ? b->get_cptl_units_allwd() - b->get_cptls_at_base() : 0;
}

// Candidates owned by the origin: the active ones that `fits`, then, unless
// 100 were found or reserves are never used, the reserves; at most 100.
template <class Fits>
std::vector<FULL_MOBILE_TYPE*> candidates(Target_Site* origin, Fits fits)
{
    std::vector<FULL_MOBILE_TYPE*> out;
    owned_units& index = owned_units::current();
    auto walk = [&](int status) {
        index.walk(origin, [&](FULL_MOBILE_TYPE* u) {
            if (u->medium == MEDIUM_AIR && u->mission == -1 && u->status == status &&
                u->allegiance == origin->allegiance && fits(u))
                out.push_back(u);
            return out.size() < MAX_CANDIDATES;
        });
    };
    walk(UNIT_OK);
    if (out.size() < MAX_CANDIDATES && Global_Reserved_Sanctity != 2)
        walk(UNIT_RESERVED);
    return out;
}

// Keeps the candidates whose range reaches `need`, then those of the most
// numerous type; that type, or -1 when none is left.
int choose_type(std::vector<FULL_MOBILE_TYPE*>& c, long need)
{
    c.erase(std::remove_if(c.begin(), c.end(), [need](const FULL_MOBILE_TYPE* u) { return ac_range(u->type) < need; }),
            c.end());
    const int type = most_numerous_type(c);
    c.erase(std::remove_if(c.begin(), c.end(), [type](const FULL_MOBILE_TYPE* u) { return u->type != type; }),
            c.end());
    return type;
}

// A flight of the first `count` candidates: a reserve taken becomes active,
// is owned afresh and based at the mission's start site; a transport leaves
// the origin's free supply units.
flight* build_flight(plane_mission* m, Target_Site* origin, int task, int type, int count,
                     const std::vector<FULL_MOBILE_TYPE*>& c)
{
    flight* f = new_flight(m, task, origin->pos, origin, m->start_site);
    if (f == nullptr)
        return nullptr;
    f->ac_type = type;
    f->count = std::min<int>(count, static_cast<int>(c.size()));
    f->count = std::min(f->count, MAX_MEMBERS);
    man_flight(f, c.data());
    for (int i = 0; i < f->count; ++i) {
        FULL_MOBILE_TYPE* u = c[static_cast<size_t>(i)];
        if (u->status == UNIT_RESERVED) {
            u->status = UNIT_OK;
            u->set_owning_site();
            u->home_site = static_cast<int8_t>(m->start_site);
        }
        // Each unit with purpose 4 lowers the origin's idle count for its medium, but never below
        // zero.
        if (u->purpose == 4 && u->medium >= 0 && u->medium < 3 && origin->idle_supply_units[u->medium] > 0)
            --origin->idle_supply_units[u->medium];
    }
    default_stores(f);
    builder::append_row(m, f);
    return f;
}

// Four points: take-off at S; a climb point 3 sectors off the origin 300 seconds later; an
// approach 3 sectors off the destination 300 seconds before arrival; and landing at S + T. With S
// = 25200 and T = 1440, the approach falls at 26340 and the landing at 26640.
void straight_route(flight* f, Target_Site* origin, Target_Site* dest, long S, float T)
{
    const THR_POS_TYPE& o = origin->pos;
    const THR_POS_TYPE& d = dest->pos;
    add_timed_wpt(f, 0, o.x, o.y, o.alt, o.x_off, o.y_off, ACT_TAKEOFF, S);
    add_timed_wpt(f, 1, o.x - 3, o.y - 3, ROUTE_ALT, 0, 0, ACT_NONE, S + 300);
    add_timed_wpt(f, 2, d.x + 3, d.y + 3, ROUTE_ALT, 0, 0, ACT_NONE,
                  static_cast<long>(static_cast<float>(S) + T - 300.0f));
    add_timed_wpt(f, 3, d.x, d.y, d.alt, d.x_off, d.y_off, ACT_LANDING, static_cast<long>(static_cast<float>(S) + T));
}

// A flight from a site that is not an airfield starts in the air at
// waypoint 1, at the start time, kept inside the theatre.
void start_in_air(flight* f, long S)
{
    if (f->wpt_count < 2)
        return;
    f->cur_wpt = 1;
    f->Set_waypoint_time_digital(1, static_cast<unsigned long>(S));
    FULL_WYPT_TYPE* w = f->wpts[1];
    // The air start is clamped to sectors 1 to 398 before the flight's position is taken from it.
    w->x = std::clamp(w->x, 1, 398);
    w->y = std::clamp(w->y, 1, 398);
    f->pos = extract_pos(*w);
}

}  // namespace

plane_mission* Create_AI_Mission(missmedium medium, Target_Site* origin, Target_Site* dest, int count, mistype type)
{
    if (origin == nullptr || dest == nullptr || medium != MEDIUM_AIR || !safe_2_add_miss(origin))
        return nullptr;
    if (Num_Missions >= MAX_MISSIONS || Qty_Pl_Ms >= MAX_MISS_TABLE)
        return nullptr;
    check_flights();

    // The allowance comes from the destination's room for capital units, limited by the origin's
    // room when that room is not zero. For example, rooms of 4 at the destination and 2 at the
    // origin give 2; a destination that is not a base gives 0 and excludes capital units.
    int allowance = capital_room(dest);
    if (allowance != 0)
        allowance = std::min(allowance, capital_room(origin));
    // An escort is sought only when origin->closest_danger() is at least 200.
    const bool escort_wanted = origin->closest_danger() >= 200;
    const int side = origin->allegiance;
    const long straight = distance(origin, dest);
    // When the straight ride is not safe, get_waypoint_route is called here only for the route
    // length L; the waypoints are fetched after the candidates are known.
    const bool straight_safe = safe_ride(side, origin, dest) != 0;
    long L = 0;
    if (straight_safe)
        L = straight;
    else if (!get_waypoint_route(side, origin, dest, &L))
        return nullptr;

    std::vector<FULL_MOBILE_TYPE*> cargo = candidates(origin, [&](const FULL_MOBILE_TYPE* u) {
        return (!is_capital_unit(u->type) || allowance != 0) && u->purpose == 4 && ac_range(u->type) >= L;
    });
    if (cargo.empty())
        return nullptr;
    // Cargo types must also reach twice the straight distance: with straight = 150, a type with
    // range 250 is dropped even if it covers L.
    const int cargo_type = choose_type(cargo, 2 * straight);
    if (cargo_type == -1)
        return nullptr;
    // A capital type is limited to the allowance; an allowance of 0 then ends the build at the
    // next check.
    if (is_capital_unit(cargo_type) && allowance < count)
        count = allowance;
    if (count < 1)
        return nullptr;

    FULL_WYPT_TYPE route_recs[MAX_WPTS];
    FULL_WYPT_TYPE* route[MAX_WPTS];
    for (int i = 0; i < MAX_WPTS; ++i)
        route[i] = &route_recs[i];
    int route_n = 0;
    if (!straight_safe && !get_waypoint_route(side, origin, dest, route, &route_n, &L))
        return nullptr;

    // A mission from a site that is not an airfield takes the destination's site id as its start
    // site.
    const int start_site = origin->kind == SITE_AIRFIELD ? origin->site_id : dest->site_id;
    plane_mission* m = enter_mission(side, type, start_site);
    if (m == nullptr)
        return nullptr;
    flight* cargo_flight =
        build_flight(m, origin, type == 13 ? TASK_ESCORT : TASK_SUPPLY, cargo_type, count, cargo);
    if (cargo_flight != nullptr)
        cargo_flight->master = 1;

    if (escort_wanted) {
        std::vector<FULL_MOBILE_TYPE*> escort = candidates(origin, [&](const FULL_MOBILE_TYPE* u) {
            return u->type != ESCORT_PLAYER_TYPE && u->type != ESCORT_SU35 && (u->purpose == 6 || u->purpose == 7) &&
                   ac_range(u->type) >= L;
        });
        escort.erase(std::remove_if(escort.begin(), escort.end(),
                                    [straight](const FULL_MOBILE_TYPE* u) { return ac_range(u->type) < 2 * straight; }),
                     escort.end());
        // An escort of 2 aircraft of the most numerous type is added only when more than 18
        // candidates are left after the range filters.
        if (escort.size() > 18) {
            const int escort_type = choose_type(escort, 0);
            build_flight(m, origin, TASK_ESCORT, escort_type, 2, escort);
        }
    }

    // S is the start of the hour after world_status_conf[1], in seconds; for example, 6 gives
    // 25200.
    const long S = (world_status_conf[1] + 1) * 3600L;
    const float T = static_cast<float>(straight) * 3600.0f / SUPPLY_SPEED;
    for (int i = 0; i < m->count; ++i) {
        flight* f = m->flights[i];
        // route_n stays 0 only on the straight, safe path; each routed flight gets its own copy of
        // the route, held inside the theatre.
        if (route_n == 0) {
            straight_route(f, origin, dest, S, T);
        } else {
            for (int k = 0; k < route_n; ++k)
                f->Add_waypoint(*route[k]);
            builder::hold_in_theatre(f->wpts, f->wpt_count);
        }
    }
    // At an airfield the mission's own synchronisation sets the times; otherwise each flight's
    // landing is reserved separately below.
    if (origin->kind == SITE_AIRFIELD) {
        m->synchronize(1);
    } else {
        // Flights from a site that is not an airfield start in the air and
        // reserve no take-off; each still lands at an airfield, and its
        // landing is reserved there as the synchronisation reserves one.
        base* land = landing_airbase(m, find_airbase(m->start_site));
        for (int i = 0; i < m->count; ++i) {
            flight* f = m->flights[i];
            start_in_air(f, S);
            if (f->wpt_count < 2)
                continue;
            FULL_WYPT_TYPE* last = f->wpts[f->wpt_count - 1];
            // The reserved time replaces the time of the flight's last waypoint.
            const long at = reserve_landing(land, m->mis_type, m->number, f->index, wpt_digital(last),
                                            wpt_digital(f->wpts[0]));
            f->Set_waypoint_time_digital(f->wpt_count - 1, static_cast<unsigned long>(at));
        }
    }

    pay_4_units(m, WPT_LOAD);
    if (type == 17)
        load_stores(m, WPT_LOAD);
    // The mission is counted in the table only now, after the flights, waypoints and payment are
    // done.
    ++Qty_Pl_Ms;
    ++Num_Missions;
    for (int i = 0; i < m->count; ++i)
        Load_Default(m->number, i);
    // The mission hours are taken from the first flight's waypoints, and only when that flight
    // exists.
    if (const flight* first = m->flights[0])
        builder::set_mission_hours(m, first->wpts, first->wpt_count);
    note_change(3);
    check_flights();
    return m;
}
