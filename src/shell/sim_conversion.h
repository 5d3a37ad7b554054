// How turning a campaign's plan into a simulation (Alt+6) takes back what
// it did to the plan when the conversion does not go through.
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
// writer dropped) did to them since.
// Only flights, groups and bases still in the plan are put back.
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
