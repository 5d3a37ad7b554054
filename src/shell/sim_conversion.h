// What turning a campaign's plan into a simulation (Alt+6) does to the plan
// before it is written, and how a conversion that does not go through takes
// all of it back.
#pragma once

#include <array>
#include <vector>

#include "model/flight.h"
#include "model/plan_types.h"

class base;
class group;

// The routes, staging waypoints and positions of every flight and group,
// the reservations of every airbase and port, and both clocks (the
// campaign's and the mission file's world status), as they are when taken.
// restore() puts them back exactly, whatever the save's reviews (ground
// routes cut, members stood at their staging waypoints, reservations the
// writer dropped) and the move to the simulator's clock did to them since.
// Only flights, groups and bases still in the plan are put back. Every
// window is then drawn again from the plan.
class plan_routes_keep {
public:
    plan_routes_keep();
    void restore() const;

private:
    struct route {
        void* owner;
        bool is_flight;
        int wpt_count;
        int cur_wpt;
        THR_POS_TYPE pos;
        std::array<bool, MAX_WPTS> present;
        std::array<FULL_WYPT_TYPE, MAX_WPTS> wpts;
    };
    struct reservations {
        base* b;
        std::vector<TIMESLOT_TYPE> slots;
    };
    std::vector<route> routes_;
    std::vector<reservations> bases_;
    std::array<int, 6> clock_;
    std::array<int, 4> world_;
};

// Puts the plan on the simulator's clock, which starts every simulation at
// 00:00 of day 0: every waypoint time of every flight and group, and every
// reservation at an airbase or a port, moves back by the campaign's clock
// (day and hour), and the campaign clock becomes 0. A flight's time stored
// before its take-off's (a landing or loop past midnight) is of the next
// day. A time before the campaign's hour (a leg already gone by) becomes a
// time before 00:00: a negative hour, minutes and seconds kept. A patrol
// waypoint without a stored time stays without one: it is timed from its
// loop. The simulation's time of day becomes the campaign's hour.
void move_plan_to_sim_clock();
