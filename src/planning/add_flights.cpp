#include "planning/add_flights.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/delete_missions.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/time_distance.h"
#include "model/timeslots.h"
#include "model/units.h"
#include "model/zone.h"
#include "planning/mission_lists.h"
#include "planning/range_checks.h"
#include "planning/weapons.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/msgbox.h"

namespace {

constexpr int MODE_CAMPAIGN = 1;
constexpr int MODE_SIMULATOR = 2;

// Waypoint actions.
constexpr int WPT_NO_ACTION = 0;
constexpr int WPT_TAKE_OFF = 1;
constexpr int WPT_LANDING = 2;
constexpr int WPT_INGRESS = 3;
constexpr int WPT_REFUEL = 5;
constexpr int WPT_STRIKE_TARGET = 8;
constexpr int WPT_LAUNCH = 15;

// Flight tasks.
// Group tasks.
constexpr int GROUP_ESCORT = 0;
constexpr int GROUP_INTERCEPT = 8;

// Air mission types.
constexpr int MIS_CAP = 2;
constexpr int MIS_AWACS_PATROL = 6;
constexpr int MIS_JSTARS_PATROL = 7;
constexpr int MIS_REFUELLER_PATROL = 8;

// The altitude (hundreds of feet) of a copied ingress or strike waypoint.
constexpr int COPIED_ATTACK_ALT = 10;
// Reach of avail_in_area around its point, in sectors.
constexpr int AREA_REACH = 3;
// The supply one aircraft costs its airbase.
constexpr int AIRCRAFT_COST = 20;

// The types add_air_flight tries, by side.
const int AIR_EAST[] = {33, 28, 30, 26, 31, 22, 34, 25, 27, 32, 29, 23, 24, 35, 20};
const int AIR_SWEDEN[] = {16, 5, 18, 4, 6, 15, 12, 10, 7, 8, 13, 11, 9, 17, 0, 3};
const int AIR_FINLAND[] = {9, 5, 18, 4, 6, 15, 12, 10, 7, 8, 13, 11, 17, 0, 3, 16};
const int AIR_WEST[] = {5, 18, 4, 6, 15, 12, 10, 7, 8, 13, 11, 9, 17, 0, 3, 16};
// The ship types add_sea_group tries.
const int SEA_EAST[] = {43, 44, 45, 46, 47, 36, 37};
const int SEA_WEST[] = {38, 39, 40, 41, 36, 37};
// The ground types add_grd_group tries.
const int GRD_EAST[] = {62, 68, 69, 64, 65, 66, 67, 71, 63, 70};
const int GRD_WEST[] = {52, 53, 54, 55, 50, 51, 56, 57, 58, 59, 61, 49, 60};

struct type_list {
    const int* types;
    int qty;
};

template <size_t N>
type_list list_of(const int (&a)[N])
{
    return {a, static_cast<int>(N)};
}

bool east_bloc(int side)
{
    return side == 1 || side == 4;
}

type_list air_types(int side)
{
    if (east_bloc(side))
        return list_of(AIR_EAST);
    if (side == 2)
        return list_of(AIR_SWEDEN);
    if (side == 3)
        return list_of(AIR_FINLAND);
    return list_of(AIR_WEST);
}

type_list sea_types(int side)
{
    return east_bloc(side) ? list_of(SEA_EAST) : list_of(SEA_WEST);
}

type_list ground_types(int side)
{
    return (east_bloc(side) || side == 3) ? list_of(GRD_EAST) : list_of(GRD_WEST);
}

bool in_theatre(const FULL_WYPT_TYPE& w)
{
    return w.x >= 0 && w.x <= 399 && w.y >= 0 && w.y <= 399;
}

THR_POS_TYPE pos_of(const FULL_WYPT_TYPE& w)
{
    return extract_pos(w);
}

// Moves a waypoint's time `minutes` later, carrying into the hour.
void add_minutes(FULL_WYPT_TYPE& w, int minutes)
{
    w.minute += minutes;
    if (w.minute >= 60) {
        w.minute -= 60;
        w.hour += 1;
    }
}

// A patrol point or loop without a time of its own.
bool untimed_patrol_point(const FULL_WYPT_TYPE& w)
{
    return (w.action == ACT_PATROL || w.action == ACT_PATROL_LOOP) && w.hour == 0 && w.minute == 0 && w.second == 0;
}

void set_time(FULL_WYPT_TYPE& w, const WPT_TIME_TYPE& t)
{
    w.hour = t.hour;
    w.minute = t.minute;
    w.second = t.second;
}

WPT_TIME_TYPE time_of(const FULL_WYPT_TYPE& w)
{
    return {w.hour, w.minute, w.second};
}

// Adds a copied waypoint at the next place of the new route, or drops it
// with the diagnostic when it lies outside the theatre.
template <class M>
void add_copy(M* member, FULL_WYPT_TYPE w, const char* outside)
{
    if (!in_theatre(w)) {
        corner_write(outside);
        return;
    }
    w.index = member->wpt_count;
    member->Add_waypoint(w);
}

// The first copy of a route of fewer than three waypoints: waypoint 0 with
// its last two values cleared.
template <class M>
void copy_first_waypoint(M* member, const FULL_WYPT_TYPE& first)
{
    FULL_WYPT_TYPE w = first;
    w.reserved1 = 0;
    w.reserved2 = 0;
    add_copy(member, w, "Darn! 2");
}

// The staging waypoint taken over from the previous member must lie on the
// copied route, which can be shorter (a short route gives one waypoint, a
// waypoint outside the theatre is dropped): the mission file refuses a
// staging waypoint past the route's end. Outside it, there is none (0).
template <class M>
void keep_staging_on_route(M* member)
{
    if (member->cur_wpt < 0 || member->cur_wpt >= member->wpt_count)
        member->cur_wpt = 0;
}

// Entry i of a mission table in use; null otherwise.
template <class M>
M* table_entry(M* const* table, int qty, int i)
{
    return (i >= 0 && i < qty && i < MAX_MISS_TABLE) ? table[i] : nullptr;
}

// The waypoints of the previous member's route that a copy walks; a route
// of fewer than three gives the new member only its first waypoint (done
// here, result 0).
template <class M>
int copied_route_length(M* member, const M* previous)
{
    const int qty = previous->wpt_count < MAX_WPTS ? previous->wpt_count : MAX_WPTS;
    if (qty < 1 || previous->wpts[0] == nullptr)
        return 0;
    if (qty < 3) {
        copy_first_waypoint(member, *previous->wpts[0]);
        return 0;
    }
    return qty;
}

// Appends the list row of a new flight or group (it links itself to it).
template <class Member>
void append_row(mission* m, Member* member, shrt_mis_desc** rows, int& total)
{
    if (total < 0 || total >= MAX_MSSN_ROWS)
        return;
    rows[total++] = new shrt_mis_desc(m, member);
}

// The zone's "Request Failed!" refusal of the group adders.
int refuse_full_zone()
{
    beep();
    const char* lines[] = {"Request Failed!", "There are too many objects already assigned",
                           "to this area. This group cannot be added."};
    OK_Box(lines, 3, 1);
    set_mouse(0);
    return 0;
}

// The two passes of the unit finders: the first free unit of the pool in
// pool order that `free_here` accepts, then (unless reserves are never
// used) the first reserve that `reserve_here` accepts.
template <class FreeHere, class ReserveHere>
FULL_MOBILE_TYPE* find_unit(FreeHere free_here, ReserveHere reserve_here)
{
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (u != nullptr && u->mission == -1 && u->status == UNIT_OK && free_here(u))
            return u;
    }
    if (Global_Reserved_Sanctity == 2)
        return nullptr;
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (u != nullptr && u->status == UNIT_RESERVED && reserve_here(u))
            return u;
    }
    return nullptr;
}

// Takes a unit found by find_unit: a reserve becomes OK (and, when
// home_site is given, based there).
void take_found(FULL_MOBILE_TYPE* u, int mission, int index, int slot, int home_site)
{
    if (u->status == UNIT_RESERVED) {
        u->status = UNIT_OK;
        if (home_site >= 0)
            u->home_site = static_cast<int8_t>(home_site);
    }
    u->take_for(mission, index, slot);
}

// The unit that the campaign ties to a new flight or group: the unit taken
// for it. Its weight goes onto its zone a second time, as the mission
// builders do; the zone table is rebuilt from the units at every save.
void weigh_again(FULL_MOBILE_TYPE* u, int mission, int index, int seat)
{
    u->mission = mission;
    adjust_zone_array(u, 1);
    u->seat = static_cast<int8_t>(seat);
    u->index = static_cast<int8_t>(index);
}

// Tries the side's types in order with the unit finder; the first type that
// yields a unit. -1 when none does.
template <class Find>
int first_type_found(type_list list, Find find, FULL_MOBILE_TYPE** unit)
{
    for (int i = 0; i < list.qty; ++i) {
        *unit = nullptr;
        if (find(list.types[i], unit) == 1)
            return list.types[i];
    }
    return -1;
}

// The first type of the list of which the mission's start base has a unit
// for member n (taken for it); -1 when none does.
int first_type_at_base(const mission* m, type_list list, int n, FULL_MOBILE_TYPE** unit);

// Opens member n of a mission: false when the table gives another slot.
template <class M, class Create>
bool open_member(M* m, int n, Create create)
{
    const int before = m->count;
    create();
    return m->count == before + 1 && n == before;
}

}  // namespace

int avail_at_base(int type, int side, int base_id, int mission, int index, int slot,
                  FULL_MOBILE_TYPE** unit)
{
    if (Global_Mode == MODE_SIMULATOR)
        return 1;
    const int medium = type < FIRST_SHIP_TYPE ? MEDIUM_AIR : MEDIUM_SEA;
    const base* b = medium == MEDIUM_AIR ? find_airbase(base_id) : find_port(base_id);
    FULL_MOBILE_TYPE* u = find_unit(
        [&](const FULL_MOBILE_TYPE* c) {
            return c->medium == medium && homed_at(*c, base_id) && c->allegiance == side &&
                   c->type == type;
        },
        [&](const FULL_MOBILE_TYPE* c) {
            return b != nullptr && c->medium == medium && c->allegiance == side && c->type == type &&
                   c->pilot.pos.x == b->pos.x && c->pilot.pos.y == b->pos.y;
        });
    if (u == nullptr)
        return 0;
    take_found(u, mission, index, slot, base_id);
    if (unit != nullptr)
        *unit = u;
    return 1;
}

int avail_in_area(int type, int side, coord point, int mission, int index, int slot,
                  FULL_MOBILE_TYPE** unit)
{
    if (Global_Mode == MODE_SIMULATOR)
        return 1;
    auto here = [&](const FULL_MOBILE_TYPE* c) {
        return c->medium == MEDIUM_GROUND && c->allegiance == side && c->type == type &&
               std::abs(c->pilot.pos.x - point.x) <= AREA_REACH &&
               std::abs(c->pilot.pos.y - point.y) <= AREA_REACH;
    };
    FULL_MOBILE_TYPE* u = find_unit(here, here);
    if (u == nullptr)
        return 0;
    take_found(u, mission, index, slot, -1);
    if (unit != nullptr)
        *unit = u;
    return 1;
}

// ---- add_air_flight ----------------------------------------------------------------------

namespace {

int first_type_at_base(const mission* m, type_list list, int n, FULL_MOBILE_TYPE** unit)
{
    return first_type_found(
        list,
        [&](int t, FULL_MOBILE_TYPE** u) {
            return avail_at_base(t, m->allegiance, m->start_site, m->number, n, 0, u);
        },
        unit);
}

// Copies the previous flight's route to the new flight n: a short route
// gives its first waypoint only; otherwise every waypoint two minutes later,
// the take-off and landing settled at the airbase (when the mission starts
// at one) and the attack waypoints made plain; a patrol's points and loop
// keep their action, and its untimed points stay untimed. A take-off that its search
// moved further takes the copied route with it, so that no waypoint comes
// before it; the landing is then reserved at the airbase where the mission
// lands, on the day it falls on (a patrol's landing past midnight, kept as
// an hour of the next day, included).
void copy_air_route(plane_mission* m, flight* f, const flight* p, base* airbase)
{
    const int qty = copied_route_length(f, p);
    long moved = 0;
    bool landing = false;
    for (int k = 0; k < qty; ++k) {
        FULL_WYPT_TYPE w = *p->wpts[k];
        // A patrol's points carry no time of their own (00:00:00): they
        // stay untimed, or they would become plain waypoints of 00:02,
        // before the take-off.
        if (k == 0 || !untimed_patrol_point(w))
            add_minutes(w, 2);
        if (k == 0 || k == qty - 1) {
            // Past midnight the copied take-off and landing keep their
            // hours on the routes' clock (24:01, not 00:01 of this morning,
            // before the clock), so they are reserved on the next day.
            const int action = k == 0 ? WPT_TAKE_OFF : WPT_LANDING;
            w.action = action;
            if (k == 0) {
                w.reserved1 = 0;
                w.reserved2 = 0;
            }
            if (in_theatre(w) && airbase != nullptr) {
                if (k == 0) {
                    const WPT_TIME_TYPE asked = time_of(w);
                    WPT_TIME_TYPE t = asked;
                    airbase->get_tslot(m->mis_type, m->number, f->index, &t, action, SITE_AIRFIELD);
                    set_time(w, t);
                    moved = digital_time(t) - digital_time(asked);
                } else {
                    landing = true;
                }
            }
        } else if (w.action != ACT_PATROL && w.action != ACT_PATROL_LOOP) {
            // The patrol's points and its loop stay as they are, so that
            // the new flight flies the patrol with the flight it copies.
            if (w.action == WPT_STRIKE_TARGET || w.action == WPT_INGRESS)
                w.alt = COPIED_ATTACK_ALT;
            w.action = WPT_NO_ACTION;
        }
        add_copy(f, w, "Darn!");
    }
    if (moved != 0)
        shift_route_times(f->wpts, f->wpt_count, moved);
    if (landing && f->wpt_count > 1) {
        FULL_WYPT_TYPE* last = f->wpts[f->wpt_count - 1];
        set_time(*last, wpt_time(reserve_landing(landing_airbase(m, airbase), m->mis_type, m->number, f->index,
                                                 wpt_digital(last), wpt_digital(f->wpts[0]))));
    }
}

}  // namespace

int add_air_flight()
{
    plane_mission* m = table_entry(plane_miss, Qty_Pl_Ms, GAM_Subscript);
    if (m == nullptr)
        return 0;
    const int n = m->count;
    if (n >= MAX_MEMBERS || n <= 0 || m->flights[n - 1] == nullptr)
        return 0;

    base* airbase = find_airbase(m->start_site);
    if (airbase == nullptr)
        corner_write("trouble");

    if (!open_member(m, n, [m] { m->create_new_flight(); })) {
        corner_write("Trouble adding flight.");
        return 0;
    }
    flight* f = m->flights[n];
    const flight* p = m->flights[n - 1];
    f->allegiance = m->allegiance;
    f->count = 1;
    f->ac_type = -1;
    f->tgt_mission = 0;
    f->tgt_index = 0;
    f->home_base = p->home_base;
    f->sim_base = p->sim_base;

    FULL_MOBILE_TYPE* unit = nullptr;
    const int type = first_type_at_base(m, air_types(m->allegiance), n, &unit);
    if (type < 0) {
        m->delete_flight(n);
        return 0;
    }
    f->ac_type = type;

    f->task = TASK_ESCORT;
    f->master = 0;
    f->status = STATUS_OK;
    f->pos = p->pos;
    f->route_arg1 = 1;
    f->cur_wpt = p->cur_wpt;
    f->index = n;
    f->Set_Tgt_Area_Specified(false);
    f->Set_Attk_Pattern_Specified(false);
    std::memset(f->pylons, 0, sizeof f->pylons);
    f->tgt_area_type = -1;

    copy_air_route(m, f, p, airbase);
    keep_staging_on_route(f);
    // A copy of a flight under way would take off before the clock: the new
    // flight is timed from the clock instead, standing at its base, and the
    // flights under way keep their times. Without a take-off in the planning
    // window it is not added.
    if (m->flight_under_way(n - 1)) {
        f->cur_wpt = 0;
        if (airbase != nullptr)
            f->pos = airbase->pos;
        if (m->time_added_flight(n) == 0) {
            m->delete_flight(n);
            return 0;
        }
    }

    f->Create_New_Pilot(0);
    if (unit != nullptr) {
        f->Set_Pilot(0, extract_pilot(unit->pilot));
        weigh_again(unit, m->number, n, 0);
        unit->flight = f;
        f->aircraft[0] = unit;
    } else {
        PILOT_MISSNFILE_TYPE pilot;
        std::strcpy(pilot.name, "trovlen");
        f->Set_Pilot(0, pilot);
    }

    Load_Default(m->number, n);
    append_row(m, f, air_mssns, Total_Air_Flights);
    note_change(4);
    return 1;
}

// ---- add_flight --------------------------------------------------------------------------

namespace {

// The mission numbered `number` among the first `before` air missions; null
// when none.
const plane_mission* air_mission_before(int before, int number)
{
    for (int i = 0; i < before; ++i)
        if (plane_miss[i] != nullptr && plane_miss[i]->number == number)
            return plane_miss[i];
    return nullptr;
}

// The route of a flight made by add_flight: the mission's first flight's
// waypoints with their times; the first becomes the take-off, the last the
// landing, the others plain except refuelling; a strike waypoint past the
// first leg flies at the altitude of waypoint 1.
void copy_lead_route(flight* f, const flight* lead)
{
    const int qty = lead->wpt_count < MAX_WPTS ? lead->wpt_count : MAX_WPTS;
    for (int k = 0; k < qty; ++k) {
        if (lead->wpts[k] == nullptr)
            continue;
        FULL_WYPT_TYPE w = *lead->wpts[k];
        if (w.action == WPT_STRIKE_TARGET && k >= 2 && lead->wpts[1] != nullptr)
            w.alt = lead->wpts[1]->alt;
        if (k == 0)
            w.action = WPT_TAKE_OFF;
        else if (k == qty - 1)
            w.action = WPT_LANDING;
        else if (w.action != WPT_REFUEL)
            w.action = WPT_NO_ACTION;
        w.index = f->wpt_count;
        f->Add_waypoint(w);
    }
}

// The aircraft the allocation marked for slot i of member k of the mission.
FULL_MOBILE_TYPE* marked_aircraft(int mission, int k, int i)
{
    for (int j = 0; j < Num_Mobiles && j < MAX_MOBILES; ++j) {
        FULL_MOBILE_TYPE* u = Mobile[j];
        if (u != nullptr && u->medium == MEDIUM_AIR && u->mission == mission && u->index == k &&
            u->seat == i)
            return u;
    }
    return nullptr;
}

// Asks the airbase for the aircraft of flight k (Get_AC) and, when their
// range falls short of a mission without a tanker, for a tanker on station
// and then again with the tanker's help. Result true with the aircraft
// taken (type, count and pilots written).
bool allocate_aircraft(plane_mission* m, int mission_index, base* b, int k, int task, int wanted,
                       THR_POS_TYPE farthest, long range, bool under_way, int* type, int* count,
                       PILOT_MISSNFILE_TYPE** pilots)
{
    long takeoff = 0;
    for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i) {
        flight* other = m->flights[i];
        if (i == k || other == nullptr)
            continue;
        const long t = other->Get_waypoint_time_digital(0);
        if (t > takeoff)
            takeoff = t;
    }
    takeoff += 120;
    // The flight added to a mission under way takes off from the clock on,
    // and a tanker is looked for on station then.
    const long now = campaign_clock_seconds();
    if (under_way && takeoff < now)
        takeoff = now;

    int seat = 0;
    *count = wanted;
    long r = range;
    const int got = b->Get_AC(m->mis_type, task, m->number, k, &seat, type, count, &takeoff, pilots, &r);
    if (got == 1)
        return true;
    // Aircraft short of range that already rely on a tanker would fly with
    // nothing taken and no type: refused like a base without aircraft.
    if (got == 0 || m->partner_mission != -1)
        return false;

    const long reach = distance(b->pos, farthest);
    if (reach > r)
        return false;
    tanker_choice tanker;
    if (!search_tanker(mission_index, m->allegiance, farthest, &takeoff, &tanker))
        return false;
    const long via = reach + distance(tanker.point, farthest);
    if (via >= r)
        return false;
    long need = via;
    seat = 0;
    *count = wanted;
    if (b->Get_AC(m->mis_type, task, m->number, k, &seat, type, count, &takeoff, pilots, &need) != 1)
        return false;
    m->partner_mission = tanker.mission->number;
    return true;
}

}  // namespace

int add_flight(int count, int side, int base_id, int mission_index, int task)
{
    plane_mission* m = table_entry(plane_miss, Qty_Pl_Ms, mission_index);
    if (m == nullptr || m->allegiance != side || m->count >= MAX_MEMBERS)
        return 0;
    base* b = find_airbase(base_id);
    if (b == nullptr)
        return 0;
    if (remaining_weight(b) < count || b->supply < count * AIRCRAFT_COST)
        return 0;

    // A mission under way keeps the times of its flights: only the new one
    // is timed, from the clock.
    const bool under_way = m->under_way();
    const int partner_before = m->partner_mission;
    const int k = m->count;
    if (!open_member(m, k, [m] { m->create_new_flight(); }))
        return 0;
    flight* f = m->flights[k];
    f->pos = b->pos;
    f->task = task;
    f->allegiance = side;
    f->status = STATUS_OK;
    f->cur_wpt = 0;
    f->home_base = base_id;
    f->sim_base = m->sim_base;

    // The point of the mission's route farthest from the airbase.
    const flight* lead = m->flights[0];
    THR_POS_TYPE farthest;
    long far_d = 0;
    for (int i = 0; lead != nullptr && i < lead->wpt_count && i < MAX_WPTS; ++i) {
        if (lead->wpts[i] == nullptr)
            continue;
        const THR_POS_TYPE p = pos_of(*lead->wpts[i]);
        const long d = distance(b->pos, p);
        if (d > far_d) {
            far_d = d;
            farthest = p;
        }
    }

    PILOT_MISSNFILE_TYPE records[6];
    PILOT_MISSNFILE_TYPE* pilots[6];
    for (int i = 0; i < 6; ++i)
        pilots[i] = &records[i];
    int type = -1;
    int got = 0;
    bool ok = far_d > 0;
    if (ok) {
        long range = 2 * far_d;
        if (m->partner_mission != -1) {
            // A refuelling mission that is not among the earlier missions is
            // looked for among all of them; not found, the flight flies
            // there and back alone.
            const plane_mission* t = air_mission_before(mission_index, m->partner_mission);
            if (t == nullptr)
                t = air_mission_before(Qty_Pl_Ms, m->partner_mission);
            THR_POS_TYPE point;
            if (t != nullptr && refuelling_point(t, &point))
                range = distance(point, farthest) + distance(b->pos, point);
        }
        // The allocation takes at most six aircraft, and in simulator mode
        // does not say so: the flight asks for no more than it can hold.
        const bool one = task == TASK_REFUEL || task == TASK_AWACS || task == TASK_JSTAR;
        ok = allocate_aircraft(m, mission_index, b, k, task, one ? 1 : std::min(count, 6), farthest, range,
                               under_way, &type, &got, pilots);
    }
    if (!ok) {
        m->delete_flight(k);
        return 0;
    }

    f->count = got;
    f->ac_type = type;
    f->tgt_area_type = -1;
    for (int i = 0; i < got && i < 6; ++i) {
        f->Create_New_Pilot(i);
        f->Set_Pilot(i, records[i]);
        if (FULL_MOBILE_TYPE* u = marked_aircraft(m->number, k, i)) {
            u->status = UNIT_OK;
            weigh_again(u, m->number, k, i);
            u->flight = f;
            f->aircraft[i] = u;
        }
    }

    Load_Default(f);
    f->route_arg1 = 0;
    f->wpt_count = 0;
    f->tgt_mission = 0;
    f->tgt_index = 0;
    if (m->mis_type == MIS_CAP)
        f->route_arg1 = 46;
    else if (m->mis_type == MIS_AWACS_PATROL || m->mis_type == MIS_JSTARS_PATROL ||
             m->mis_type == MIS_REFUELLER_PATROL)
        f->route_arg1 = (task == TASK_ESCORT || task == TASK_WW) ? 84 : 52;

    copy_lead_route(f, lead);

    THR_POS_TYPE area;
    area.x = area.y = area.alt = area.x_off = area.y_off = area.extra = -1;
    for (int i = 0; i < k; ++i) {
        const flight* o = m->flights[i];
        if (o != nullptr && o->tgt_area_specified && o->tgt_area_pos != nullptr) {
            area = *o->tgt_area_pos;
            break;
        }
    }
    f->set_target(-1, area, -1);

    // A flight that finds no take-off in the planning window is not added:
    // its aircraft go back, their zones weighed as before, and a tanker its
    // allocation chose is let go.
    if (under_way && m->time_added_flight(k) == 0) {
        for (int i = 0; i < got && i < 6; ++i)
            if (f->aircraft[i] != nullptr)
                adjust_zone_array(f->aircraft[i], -1);
        m->delete_flight(k);
        m->partner_mission = partner_before;
        return 0;
    }
    load_stores(f, WPT_LOAD);
    pay_4_units(f, WPT_LOAD);
    if (!under_way)
        m->synchronize(0);

    append_row(m, f, air_mssns, Total_Air_Flights);
    note_change(4);
    return 1;
}

// ---- add_aircraft_to_flight --------------------------------------------------------------

int add_aircraft_to_flight(int count, int side, int base_id, int mission_index, int flight_index)
{
    plane_mission* m = table_entry(plane_miss, Qty_Pl_Ms, mission_index);
    flight* f = mission_flight(m, flight_index);
    const base* b = find_airbase(base_id);
    if (f == nullptr || b == nullptr || remaining_weight(const_cast<base*>(b)) < count)
        return 0;

    load_stores(f, WPT_UN_LOAD);
    pay_4_units(f, WPT_UN_LOAD);

    // Never more than six aircraft in a flight.
    const int room = MAX_MEMBERS - f->count;
    int wanted = count < room ? count : room;
    auto take = [&](FULL_MOBILE_TYPE* u, bool reserve_pass) {
        const int slot = f->count;
        if (reserve_pass) {
            u->home_site = static_cast<int8_t>(base_id);
            u->status = UNIT_OK;
        }
        u->take_for(m->number, f->index, slot);
        // Each aircraft gets its pilot record and its place in the flight, so
        // that the files name it with its flight.
        u->flight = f;
        f->aircraft[slot] = u;
        f->Create_New_Pilot(slot);
        f->Set_Pilot(slot, extract_pilot(u->pilot));
        ++f->count;
        --wanted;
    };
    auto fits = [&](const FULL_MOBILE_TYPE* u) {
        return u != nullptr && u->medium == MEDIUM_AIR && u->type == f->ac_type && u->mission == -1 &&
               u->allegiance == side && u->purpose >= 6;
    };
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES && wanted > 0; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (fits(u) && homed_at(*u, base_id) && u->status == UNIT_OK)
            take(u, false);
    }
    if (wanted > 0 && Global_Reserved_Sanctity != 2) {
        for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES && wanted > 0; ++i) {
            FULL_MOBILE_TYPE* u = Mobile[i];
            if (fits(u) && u->status != UNIT_DEAD && u->pilot.pos.x == b->pos.x &&
                u->pilot.pos.y == b->pos.y)
                take(u, true);
        }
    }

    load_stores(f, WPT_LOAD);
    pay_4_units(f, WPT_LOAD);
    note_change(4);
    return 1;
}

// ---- add_sea_group -----------------------------------------------------------------------

namespace {

// Copies the previous group's route to the new sea group n: a short route
// gives its first waypoint only; otherwise the launch 15 minutes later
// (hours not wrapped) settled at the home port, and every later waypoint
// shifted by the same amount, the landing settled there too. In the
// campaign the launch is asked no earlier than the clock, as an added
// flight's take-off: a copy of a group under way would leave port before
// it, unreserved, and be at once far along the route. false when the
// campaign's launch finds no free time at the port (nothing is reserved).
bool copy_sea_route(ship_mission* m, group* g, const group* p, base* port)
{
    const int qty = copied_route_length(g, p);
    long shift = 0;
    for (int k = 0; k < qty; ++k) {
        FULL_WYPT_TYPE w = *p->wpts[k];
        const long was = wpt_digital(p->wpts[k]);
        if (k == 0) {
            w.action = WPT_LAUNCH;
            add_minutes(w, 15);
            const bool campaign = Global_Mode == MODE_CAMPAIGN;
            if (campaign && wpt_digital(&w) < campaign_clock_seconds())
                set_time(w, wpt_time(campaign_clock_seconds()));
            if (in_theatre(w)) {
                WPT_TIME_TYPE t = time_of(w);
                if (port->get_tslot(m->mis_type, m->number, g->index, &t, WPT_LAUNCH, SITE_PORT) == 0 && campaign)
                    return false;
                set_time(w, t);
            }
            shift = wpt_digital(&w) - was;
        } else {
            set_time(w, wpt_time(was + shift));
            if (k == qty - 1) {
                w.action = WPT_LANDING;
                if (in_theatre(w)) {
                    WPT_TIME_TYPE t = time_of(w);
                    port->get_tslot(m->mis_type, m->number, g->index, &t, WPT_LANDING, SITE_PORT);
                    set_time(w, t);
                }
            } else {
                w.action = WPT_NO_ACTION;
            }
        }
        add_copy(g, w, "Darn!");
    }
    return true;
}

// The fields every new group starts with.
void start_group(group* g, const mission* m)
{
    g->allegiance = m->allegiance;
    g->count = 1;
    g->unit_type = -1;
    g->tgt_mission = 0;
    g->tgt_index = 0;
}

// The unit taken for a new group becomes its unit 0.
void tie_group_unit(group* g, FULL_MOBILE_TYPE* u)
{
    u->group = g;
    g->units[0] = u;
}

}  // namespace

int add_sea_group()
{
    ship_mission* m = table_entry(ship_miss, Qty_Sh_Ms, GSM_Subscript);
    if (m == nullptr)
        return 0;
    const int n = m->count;
    if (n >= MAX_MEMBERS)
        return 0;
    // A mission without a home port gets no group; the window says so.
    base* port = find_port(m->start_site);
    if (port == nullptr) {
        corner_write("Sea mission without its home port: no group added.");
        return 0;
    }
    if (remaining_weight(port) < get_object_weight(36))
        return refuse_full_zone();
    if (n <= 0 || m->groups[n - 1] == nullptr)
        return 0;

    if (!open_member(m, n, [m] { m->create_new_group(); })) {
        corner_write("Trouble adding flight.");
        return 0;
    }
    group* g = m->groups[n];
    const group* p = m->groups[n - 1];
    start_group(g, m);
    g->Airbase_Number = m->start_site;
    g->sim_base = p->sim_base;

    FULL_MOBILE_TYPE* unit = nullptr;
    const int type = first_type_at_base(m, sea_types(m->allegiance), n, &unit);
    if (type < 0) {
        m->delete_group(n);
        return 0;
    }
    g->unit_type = type;

    g->task = GROUP_ESCORT;
    g->status = STATUS_OK;
    g->pos = p->pos;
    g->route_arg1 = 1;
    g->cur_wpt = p->cur_wpt;
    g->index = n;

    if (unit != nullptr) {
        weigh_again(unit, m->number, n, 0);
        tie_group_unit(g, unit);
    }

    // In the campaign the new ship stands in its port and joins the route
    // from its start, whatever the group it copies has done; one that finds
    // no launch at the port is not added (its ship goes back, weighed in its
    // zone as before).
    if (!copy_sea_route(m, g, p, port)) {
        if (unit != nullptr)
            adjust_zone_array(unit, -1);
        m->delete_group(n);
        return 0;
    }
    keep_staging_on_route(g);
    if (Global_Mode == MODE_CAMPAIGN) {
        g->cur_wpt = 0;
        g->pos = port->pos;
    }

    append_row(m, g, sea_mssns, Total_Sea_Groups);
    note_change(5);
    return 1;
}

// ---- add_grd_group -----------------------------------------------------------------------

int add_grd_group()
{
    ground_mission* m = table_entry(ground_miss, Qty_Gr_Ms, GGM_Subscript);
    if (m == nullptr)
        return 0;
    const int n = m->count;
    if (n >= MAX_MEMBERS || n <= 0 || m->groups[n - 1] == nullptr)
        return 0;
    const group* p = m->groups[n - 1];
    if (remaining_weight(p->pos) < get_object_weight(68))
        return refuse_full_zone();

    if (!open_member(m, n, [m] { m->create_new_group(); })) {
        corner_write("Trouble adding group.");
        return 0;
    }
    group* g = m->groups[n];
    start_group(g, m);
    g->sim_base = p->sim_base;

    const coord at{p->pos.x, p->pos.y};
    FULL_MOBILE_TYPE* unit = nullptr;
    const int type = first_type_found(
        ground_types(m->allegiance),
        [&](int t, FULL_MOBILE_TYPE** u) {
            return avail_in_area(t, m->allegiance, at, m->number, n, 0, u);
        },
        &unit);
    if (type < 0) {
        m->delete_group(n);
        return 0;
    }
    g->unit_type = type;

    g->task = GROUP_INTERCEPT;
    g->status = STATUS_OK;
    g->pos = p->pos;
    g->route_arg1 = 1;
    g->cur_wpt = 0;
    g->index = n;

    if (unit != nullptr)
        tie_group_unit(g, unit);

    if (p->wpt_count > 0 && p->wpts[0] != nullptr)
        copy_first_waypoint(g, *p->wpts[0]);

    append_row(m, g, grd_mssns, Total_Grd_Groups);
    note_change(5);
    return 1;
}

// ---- Remove_Mission ----------------------------------------------------------------------

int Remove_Mission(missmedium medium, int side, mistype type, int, THR_POS_TYPE position)
{
    if (medium != MEDIUM_GROUND)
        return 0;
    auto here = [&](const group* g) {
        return g != nullptr && g->pos.x == position.x && g->pos.y == position.y;
    };
    auto concerned = [&](const ground_mission* m) {
        return m != nullptr && m->mis_type == type && m->allegiance == side;
    };
    auto finish = [](int deleted) {
        if (deleted == 0)
            return 0;
        reset_scanner_wins();
        return 1;
    };

    // First pass: a group of two units, or groups adding up to two.
    for (int i = 0; i < Qty_Gr_Ms && i < MAX_MISS_TABLE; ++i) {
        ground_mission* m = ground_miss[i];
        if (!concerned(m))
            continue;
        const int groups = m->count < MAX_MEMBERS ? m->count : MAX_MEMBERS;
        int sum = 0;
        for (int k = 0; k < groups; ++k) {
            const group* g = m->groups[k];
            if (!here(g))
                continue;
            if (g->count == 2)
                return finish(groups > 1 ? del_grd_group(i, k) : del_grd_miss(i));
            sum += g->count;
            if (sum != 2)
                continue;
            if (k == groups - 1)
                return finish(del_grd_miss(i));
            int all = 1;
            for (int j = k; j >= 0; --j)
                if (del_grd_group(i, j) == 0)
                    all = 0;
            return finish(all);
        }
    }

    // Second pass: the first whole mission with a group there.
    for (int i = 0; i < Qty_Gr_Ms && i < MAX_MISS_TABLE; ++i) {
        ground_mission* m = ground_miss[i];
        if (!concerned(m))
            continue;
        const int groups = m->count < MAX_MEMBERS ? m->count : MAX_MEMBERS;
        for (int k = 0; k < groups; ++k)
            if (here(m->groups[k]))
                return finish(del_grd_miss(i));
    }
    return 0;
}
