// The computer's air supply and ferry missions, built without any dialog:
// a flight of transport aircraft from an origin site to a destination
// airfield, an escort pair when the origin lies away from danger, the
// route, the times, pilots and stores, and the supply charged and loaded.
// Also the pieces of an air mission that the computer's interceptions build
// the same way.
#pragma once

#include <vector>

#include "model/plan_types.h"

class Target_Site;
class plane_mission;
class flight;
class FULL_MOBILE_TYPE;

// One air mission of the type (13 ferry, 17 supply) carrying count
// transports of the origin's side from origin to dest; medium must be 0.
// The new mission, or null with nothing built (owning sites given to the
// units walked stay).
plane_mission* Create_AI_Mission(missmedium medium, Target_Site* origin, Target_Site* dest, int count,
                                 mistype type);

namespace ai_build {

// Every flight of the plan with a negative aircraft count is reported to
// the diagnostic sink.
void check_flights();

// The aircraft type with the most candidates, the lower number on a tie;
// -1 for no candidate.
int most_numerous_type(const std::vector<FULL_MOBILE_TYPE*>& candidates);

// A new air mission of the computer (generator code 4) at the end of the
// air-mission table, not counted yet; changes[3] is raised. Null when the
// table is full.
plane_mission* enter_mission(int side, mistype type, int start_site);

// A new flight of the mission with the common fields set: task, side,
// status OK, position, starting at take-off, home airbase, no target site.
// Null when the mission has six flights.
flight* new_flight(plane_mission* m, int task, const THR_POS_TYPE& pos, Target_Site* home, int home_id);

// Puts units[i] into aircraft slot i of the flight (as many as the flight's
// count): the pilot record from the unit, the unit marked with the mission,
// flight and slot, its weight added to its zone.
void man_flight(flight* f, FULL_MOBILE_TYPE* const* units);

// The default stores of the flight's aircraft type for its task.
void default_stores(flight* f);

// Appends seconds-of-day waypoints: index as given, hours not wrapped.
void add_timed_wpt(flight* f, int index, int x, int y, int alt, int x_off, int y_off, int action, long secs);

}  // namespace ai_build
