// Reach of a new air mission: the refuelling points of a side's tankers that
// an aircraft can reach from its base, and whether a target lies within
// reach, straight from the base or through one of those points. The rule is
// out and back: within_range takes a target closer than half the aircraft's
// range (exactly half is out), air_reach, which the builders and the target
// picker share, one whose way out and back is within the figure of reach
// (exactly half of it is in); a tanker place counts within the full range of
// the base.
#pragma once

#include <cstdint>
#include <vector>

#include "model/plan_types.h"
#include "windows/map_coords.h"

class Target_Site;
class plane_mission;
class base;

// Fills points with the refuelling points of side's tanker flights (task 4)
// that `aircraft` reaches from start with its range on full external tanks,
// and returns how many there are. Each entry points at the live waypoint of
// the tanker flight that gives the point: its first patrol-loop waypoint,
// else its last-but-one when it has more than two. All `capacity` slots are
// cleared first; the first `capacity` qualifying points in flight-list order
// are kept and the rest are null.
int refuel_points(allegiances side, const FULL_WYPT_TYPE** points, int capacity,
                  THR_POS_TYPE start, mobiletypes aircraft);

// 1 when `to` lies closer than range / 2 to `from`, or to one of the first
// `count` points (the first in table order wins); via then receives -1 in
// its first field (direct) or the point's position fields. 0 otherwise, via
// untouched. With check_range false: 1, via untouched.
int within_range(THR_POS_TYPE from, THR_POS_TYPE to, const FULL_WYPT_TYPE* const* points,
                 int count, WPT_THR_POS_TYPE* via, int range, bool check_range);
int within_range(THR_POS_TYPE from, const Target_Site* site, const FULL_WYPT_TYPE* const* points,
                 int count, WPT_THR_POS_TYPE* via, int range, bool check_range);

// The range on full external tanks of an aircraft type; 0 outside the table.
int ac_full_range(mobiletypes type);

// ---- The reach the air mission builders and the target picker share ----

// The refuelling point of a tanker mission: waypoint 1 of its first flight
// when that flight has more than two waypoints, else the flight's start.
// False when the mission has no first flight.
bool refuelling_point(const plane_mission* tanker, THR_POS_TYPE* at);

// The time a tanker mission is on station, in seconds from the midnight of
// its take-off: from its first flight's first waypoint to its last. A
// landing stored below the take-off is a time of the next day and comes
// back 86400 later; one stored equal to the take-off is a patrol of no
// length, on station at that second only. False when the mission has no
// first flight or that flight no route.
bool patrol_window(const plane_mission* tanker, long* from, long* to);

// What the tanker search found: the tanker mission and its refuelling point.
struct tanker_choice {
    const plane_mission* mission = nullptr;
    THR_POS_TYPE point{};
};

// Searches the tankers of the side among the missions before `before` in
// plane_miss (except `except`): each pass first moves the take-off 20
// minutes later, then takes the tanker on station at that time whose
// refuelling point lies nearest the farthest point. Passes go on while none
// was chosen and some tanker's window was missed, and end once the take-off
// has passed the latest window: a search against windows all in the past
// fails.
bool search_tanker(int before, int side, THR_POS_TYPE farthest, long* takeoff, tanker_choice* out,
                   const plane_mission* except = nullptr);

// Whether aircraft whose figure of reach is `reach` (base::Get_AC's range:
// the miles the whole flight may fly) go out `out` miles to a target and
// back `back` miles from it to a tanker's refuelling point.
bool reaches_through_tanker(long out, long back, long reach);

// How an air mission of side's aircraft with that figure of reach, taking
// off from `from` at `takeoff`, reaches `to`, as the builder finds it: 1
// directly (out and back within the figure), 2 through the tanker the
// builder's search chooses, 0 not at all. via receives -1 in its first field
// (direct) or the refuelling point.
int air_reach(THR_POS_TYPE from, THR_POS_TYPE to, long reach, int side, long takeoff,
              WPT_THR_POS_TYPE* via);

// One flight of a new air mission as the builder asks for its aircraft:
// its task and how many aircraft it wants.
struct asked_flight {
    int task;
    int want;
};

// How the air builder, building `flights` in that order from airbase b at
// `takeoff`, reaches `to`: each flight's aircraft come from what the
// flights before it left, at the distance figure out and back, or, for a
// flight none of whose aircraft reach that far, out and back to the tanker
// the builder's search chooses within that flight's figure of reach (the
// flights after it then fly by that tanker too). 1 every flight directly,
// 2 through a tanker, 0 not at all: some flight gets no aircraft. via
// receives -1 in its first field (direct) or the refuelling point.
int mission_reach(const base* b, THR_POS_TYPE to, const std::vector<asked_flight>& flights, int side,
                  long takeoff, WPT_THR_POS_TYPE* via);
