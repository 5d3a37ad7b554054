// What the medium branches of the mission builder share: the call's
// arguments, the waypoint helpers, the list rows, and the record of what a
// refusal has to put back.
#pragma once

#include <string>
#include <vector>

#include "model/allocation.h"
#include "model/flight.h"
#include "model/plan_types.h"

class mission;
class plane_mission;
class ship_mission;
class ground_mission;
class base;
class flight;
class group;
class Target_Site;
class FULL_MOBILE_TYPE;
struct shrt_mis_desc;

namespace builder {

// Waypoint actions the builder writes.

struct build_call {
    int medium = 0;
    int side = 0;
    int type = 0;
    THR_POS_TYPE from;
    THR_POS_TYPE to;
    int base_index = -1;
    int tgt_ref = -1;
    int tgt_index = -1;
    long tot = -1;
    int announce = 0;
    // A trial: the build stops once every member has its units and route,
    // and is then taken back as a refusal is.
    bool trial = false;
};

// Why the build under way, or the last one, was refused: the lines of the
// refusal box after its title.
std::vector<std::string>& build_refusal();

using unit_undo = allocation_undo;

// The undo record of the build under way.
unit_undo& build_undo();

// A flight or group plan's tasks as bit sets (bit t: task t).
constexpr unsigned task_bit(int task) { return 1u << task; }

struct planned_task {
    int task;
    bool required;
};

// The order in which a plan's members are built: pass 1 every required
// task, pass 2 every optional task that is not required, each pass in
// ascending task order.
std::vector<planned_task> plan_order(unsigned required, unsigned optional);

// Builds the members of a plan in plan_order: make() adds an empty member
// (false when the mission has no room), build(task) completes it (false:
// it failed), drop() deletes the failed last member. A failed required
// member refuses the mission (0); a failed optional one is dropped.
template <class Make, class Build, class Drop>
int build_members(unsigned required, unsigned optional, Make make, Build build, Drop drop)
{
    for (const planned_task& p : plan_order(required, optional)) {
        if (!make())
            return 0;
        if (!build(p.task)) {
            if (p.required)
                return 0;
            drop();
        }
    }
    return 1;
}

// Start and end hour of a finished mission: the campaign day × 24 plus the
// hours of the first and the last waypoint of its first member.
void set_mission_hours(mission* m, FULL_WYPT_TYPE* const* wpts, int wpt_count);

// The campaign clock: hour × 3600 seconds.
long clock_hour_secs();

// A waypoint at a position: x, y, altitude and offsets; everything else 0.
FULL_WYPT_TYPE wpt_at(const THR_POS_TYPE& p, int index);
// Sets x, y, altitude and offsets of w from the position.
void place_exactly(FULL_WYPT_TYPE& w, const THR_POS_TYPE& p);

// Holds a waypoint inside the theatre: its sectors brought to 0..399, and
// where the point would still lie off the map (a negative offset in sector
// 0), its offset to 0. Routes shaped around a base or a target near the
// map's edge would otherwise leave the theatre, and the mission file could
// not be read back.
void hold_in_theatre(FULL_WYPT_TYPE& w);
// The same for every waypoint of a route.
void hold_in_theatre(FULL_WYPT_TYPE* const* wpts, int count);

// The list row of a flight or group appended to the medium's full list; 0
// (no row) when the list is full.
int append_row(mission* m, flight* f);
int append_row(mission* m, group* g);
// Takes the member's row out of the medium's full list and closes it up.
void remove_row(shrt_mis_desc* d, int medium);

// A new group before its units: task, side, position, status 1, current
// waypoint 0.
void start_group(group* g, int task, int side, const THR_POS_TYPE& pos);
// The same group once its units are taken: their count and type, route_a
// 0, no waypoints, no target.
void group_units(group* g, int count, int type);

// Every group but the master (the group holding the master flag, which the
// group record does not keep) flies the master's route: grown to the
// master's waypoint count and each waypoint replaced by the master's.
void copy_master_route(group* const* groups, int count, const group* master);

// Medium branches, run once the empty mission is in its table: 1 the
// mission is complete and counted, 0 refused. A refused branch leaves its
// members in the mission; the caller removes them.
int build_air(plane_mission* m, const build_call& c, base* start);
int build_ground(ground_mission* m, const build_call& c);
int build_sea(ship_mission* m, const build_call& c);

// The second zone-weight add of each aircraft of a flight (the flight keeps
// its aircraft in f->aircraft); taken back when a refusal removes it.
void undo_second_zone_adds(flight* f);

}  // namespace builder
