// The saved moving missions brought to the present clock: supply delivered
// during the period, finished missions marked and their units placed at
// their destination, and the flights and groups still under way moved along
// their routes.
#pragma once

#include "model/plan_types.h"

class mis_info;
class fltgrp;
class flight;
class group;

// 0 when no destination site was found (or a supply waypoint has none), 2
// when the destination has changed sides (the mission is turned back), 1
// otherwise. Each supply waypoint of the period delivers at the site under
// it, one on no site nothing; a mission still under way advances whatever
// the result. Needs Sit; m carries the number of its live mission.
int update_sit_mission(mis_info* m);

// Moves a live flight or group of a mission under way to where its route
// puts it at the clock.
void move_units(flight* f, const fltgrp* g, const mis_info* m);
void move_units(group* gr, const fltgrp* g, const mis_info* m);

// Places the survivors of saved flight or group index of a finished mission
// at `to`: the free, living units that were on it (by name, or for a
// vehicle by the pool's agreement with the records) standing at their
// records' places; a free unit that was not on it stays where it stands.
void move_units(const mis_info* m, int index, THR_POS_TYPE from, THR_POS_TYPE to);
