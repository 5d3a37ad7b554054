// The routes of the computer's air supply and ferry flights: whether the
// straight ride between two points is safe enough for a side, and, when it
// is not, a route that leaves the straight line and follows one of the two
// inner sea lanes. The danger tests read the occupation grid and the
// alliance attitudes; in simulator-mission mode every ride is safe and no
// route is built.
#pragma once

#include "model/plan_types.h"

class Target_Site;

// Waypoints of the longest route the lanes allow: the two ends, their two
// approach points and the 19 nodes of the longer lane.
inline constexpr int AI_ROUTE_MAX_WPTS = 23;

// 1 when enough of the six samples of the ride from a to b (at k/7 of the
// way, k = 1..6) lie in zones not held by a side hostile to `side`: all six
// for levels -1 and 0, then 5, 4, 3 and 2 for levels 1 to 4, all six for
// any other level. Here a side is hostile when its attitude toward `side`
// is 0 or less.
int safe_ride(int side, THR_POS_TYPE a, THR_POS_TYPE b, int level);
int safe_ride(int side, THR_POS_TYPE a, THR_POS_TYPE b);
int safe_ride(int side, Target_Site* a, Target_Site* b);

// 1 when the point (both points) lies in the inner-sea area, which lane 1
// serves; else 0, lane 0.
int get_water_circuit(THR_POS_TYPE p);
int get_water_circuit(THR_POS_TYPE a, THR_POS_TYPE b);

// The node of the lane (0 or 1) nearest to p among those that the ride from
// p passes at the level (-1: no test); the lower index on a tie; -1 none.
int get_closest_junction(THR_POS_TYPE p, int lane, int level, allegiances side);

// The template of a route waypoint: index -1, altitude 250, the campaign
// clock's hour, everything else 0.
FULL_WYPT_TYPE empty_wypt();

// The route from origin to destination into route[0..] (caller's records):
// take-off, two sectors below and left of the origin, the lane nodes when
// the straight ride is unsafe, two sectors below and left of the
// destination, landing. Result 1 with *count set and the route's length
// added to *length; 0, with nothing changed, when a lane end finds no
// junction (or in simulator-mission mode).
int get_waypoint_route(allegiances side, Target_Site* origin, Target_Site* dest, FULL_WYPT_TYPE** route,
                       int* count, long* length);
// The same into a scratch route: only the result and the length count.
int get_waypoint_route(allegiances side, Target_Site* origin, Target_Site* dest, long* length);
