// Growing missions that exist: another flight of an air mission, more
// aircraft for a flight, another group of a sea or ground mission, and the
// taking of one free unit at a base or near a point that these share with
// the mission builders. Ground forces of a kind can also be taken away from
// a place, group by group.
//
// Every operation opens the new flight or group first and fills it
// afterwards; when it then finds no unit it deletes it again, so a refused
// request leaves the mission as it was. None of them marks a window: the
// caller redraws. In simulator-mission mode no unit is taken: the unit
// finders succeed without a unit and the first type of the side's list is
// used.
#pragma once

#include "model/plan_types.h"

class FULL_MOBILE_TYPE;

// Takes one free unit of the type and side at the base with that site id
// (aircraft for types below 36, else ships) for the given mission number,
// flight or group index and slot: first a free unit based there, then,
// unless reserves are never used, a reserve standing at the base, which
// becomes OK and based there. Result 1 with the unit written through `unit`,
// 0 when there is none. In simulator-mission mode 1 at once, nothing
// written.
int avail_at_base(int type, int side, int base_id, int mission, int index, int slot,
                  FULL_MOBILE_TYPE** unit);

// The ground counterpart: a free ground unit of the type and side standing
// within 3 sectors of the point in x and in y, then (by the reserve policy)
// such a reserve. Result as avail_at_base.
int avail_in_area(int type, int side, coord point, int mission, int index, int slot,
                  FULL_MOBILE_TYPE** unit);

// Adds a flight of one aircraft to the current air mission (plane_miss entry
// GAM_Subscript), copying the route of its last flight. 1 done, 0 nothing
// added (the caller tells the user).
int add_air_flight();

// Adds a flight of the given task with up to `count` aircraft from the
// airbase with that site id to the air mission at that index of plane_miss;
// a flight that cannot reach the mission's farthest point is tied to a
// tanker mission of its side when one is on station. 1 done, 0 nothing
// added.
int add_flight(int count, int side, int base_id, int mission_index, int task);

// Adds up to `count` aircraft of the flight's own type (never more than six
// in the flight) from the airbase with that site id to flight
// `flight_index` of the air mission at that index. 0 when the base's zone
// has no room (or the base or flight does not exist), else 1, also when no
// aircraft was found.
int add_aircraft_to_flight(int count, int side, int base_id, int mission_index, int flight_index);

// Adds a group of one ship to the current sea mission (ship_miss entry
// GSM_Subscript), launching from its home port on the route of its last
// group. 1 done, 0 nothing added.
int add_sea_group();

// Adds a group of one ground unit to the current ground mission (ground_miss
// entry GGM_Subscript), at the first waypoint of its last group. 1 done, 0
// nothing added.
int add_grd_group();

// Takes ground forces of the given side and mission type away from the
// sectors of `position`, one step at a time (a group of two units, or
// groups that add up to two, else the first whole mission standing there).
// Only the ground medium is handled. 1 when forces were removed, else 0. The
// fourth argument is not used (callers pass -1).
int Remove_Mission(missmedium medium, int side, mistype type, int unused, THR_POS_TYPE position);
