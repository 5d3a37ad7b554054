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

// The mark a supply waypoint of the situation's record carries (in its
// first reserved value) once a turn has delivered its flight's or group's
// load there; the live waypoint holds it as load_handed_over. It travels
// with the route in the situation, never in the mission file, so that a later
// waypoint at the same site knows the load handed over. A waypoint that no
// turn delivered (it fell before the campaign's first clock, or in a period
// loaded without a situation) carries none. Situations saved before the
// mark existed hold the Mission Profile's selection flag in that value (1
// where a waypoint was marked), so the mark is a value that no older file
// holds there, the bytes "HAND" in the file: a waypoint marked in an older
// build's profile is no delivery.
inline constexpr int32_t LOAD_HANDED_OVER = 0x444E4148;

// A waypoint of the situation's record as a live route holds it: the
// delivery mark in load_handed_over, the first reserved value (in a live
// route the views' selection flag) clear.
FULL_WYPT_TYPE live_waypoint(FULL_WYPT_TYPE recorded);
// A live waypoint as the situation records it: the delivery mark in the
// first reserved value, never a view's selection flag.
FULL_WYPT_TYPE recorded_waypoint(FULL_WYPT_TYPE live);

// 0 when no destination site was found (or a supply waypoint has none), 2
// when the destination has changed sides (the mission is turned back), 1
// otherwise. Each supply waypoint of the period delivers at the site under
// it, one on no site nothing, and is marked LOAD_HANDED_OVER; a flight or
// group hands over its load once at a site: a waypoint there after a marked
// one delivers nothing. A mission still under way advances whatever the
// result, its live route taking the marks. Needs Sit; m carries the number of its live mission.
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
