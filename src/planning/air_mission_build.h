// Building a new air mission once the wizard knows its side, type, start
// airbase, destination, start offset and flights: one flight per included
// task with aircraft and pilots from the start airbase, a tanker when the
// aircraft lack the range, the main flight's shaped route given to the
// others, targets, timing and costs. Everything is taken or nothing: a
// refusal removes the half-built mission with all it holds.
#pragma once

#include <vector>

#include "model/plan_types.h"

class plane_mission;

inline constexpr int NUM_FLIGHT_TASKS = 13;  // flight tasks 0..12

// The route constants of one wizard run; the five offsets are halved
// (integer division) for a short mission.
struct route_constants {
    int approach = 7;
    int egress = 5;
    int leg = 2;
    int cruise_alt = 80;
    int attack_alt = 6;
    int patrol_alt = 250;
    int box_half = 2;
    int far_off = 10;
    int near_off = 4;
    int orbit_half_height = 3;
    int orbit_half_length = 16;
};

// The aircraft a flight of the task asks for: one tanker, early-warning,
// surveillance or supply aircraft, two of every other kind.
int aircraft_wanted(int task);

// A flight the wizard offers for a mission type: label, flight task and
// state (0 unticked, 1 ticked, 2 ticked and locked). The wizard's check list
// and the target picker's test of reach both start from these.
struct offered_flight {
    const char* label;
    int task;
    int state;
};
// The flights offered for a mistype, in the check list's order.
std::vector<offered_flight> offered_flights(int mis_type);

// What the wizard's dialogs decided.
struct air_mission_request {
    int side = 0;
    int mis_type = 0;
    THR_POS_TYPE S;                      // start airbase position
    THR_POS_TYPE D;                      // destination
    int start_base = -1;                 // index in Airbase of the start airbase
    int picked = -1;                     // index (Airbase, Target, Port) or mission number
    int target_kind = -1;                // handed to the targeting
    long start_offset = 0;               // seconds after the campaign clock hour
    bool included[NUM_FLIGHT_TASKS] = {};
};

// Makes the new air mission (number, medium, status, side, type and start
// site set from the request) in the plane_miss slot past the counted ones,
// with no flights. Null when the table has no free slot.
plane_mission* make_half_built_mission(const air_mission_request& r);

// Builds the flights, route, targets and timing of m (the half-built
// mission in plane_miss[Qty_Pl_Ms]) and finishes it: 1 made, with the
// success box and the new selection; 0 refused, with its box, and the
// mission removed (see discard_half_built).
int build_air_mission(plane_mission* m, const air_mission_request& r);

// Removes the half-built mission: every flight through delete_flight (units,
// pilots, timeslots and zone weights released) with its list row, then the
// mission itself, and empties its plane_miss slot.
void discard_half_built(plane_mission* m);

// The number of waypoints, main task and patrol-loop figure of the main
// flight of a mistype (the main task of 6, 7 and 8 is any but 0 and 1: -1).
struct mission_shape {
    int wpts;
    int main_task;
    int loops_main;
    int loops_other;
};
mission_shape shape_of(int mis_type);
