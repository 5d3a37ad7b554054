// What missions cost and carry in supply. Every unit of a mission costs
// supply at the site its flight or group starts from; a supply flight or
// group takes its load out of that site and is entered among the incoming
// supply missions of the site it delivers to.
//
// Whoever makes a mission, flight or group, or adds units to it, charges and
// loads afterwards (action 10, LOAD); whoever deletes one or removes units
// refunds and unloads beforehand (action 9, UN_LOAD); a change is a refund of
// the old state followed by a charge of the new one. A charge stops at 0 and
// a refund at the site's maximum supply. Nothing of this happens in
// simulator-mission mode. Every operation returns 1.
#pragma once

#include "model/plan_types.h"

class mission;
class flight;
class group;
class Target_Site;

inline constexpr int WPT_UN_LOAD = 9;
inline constexpr int WPT_LOAD = 10;

// The site at the flight's or group's own position (first in list order),
// null when none.
Target_Site* get_start_site(const flight* f);
Target_Site* get_start_site(const group* g);

// The supply a supply flight or group carries now: its unit type's capacity
// times its unit count, 650 a unit for a group from a port to an airfield;
// 0 for any other task.
int supply_load(const flight* f);
int supply_load(const group* g);

// With LOAD the supply flight's or group's mission takes the first free
// incoming-supply slot of its delivery site (unless already there, and not
// at all when the ten slots are taken); with any other action the first slot
// holding it is emptied.
int mark_dest_site(flight* f, waypoint_actions action);
int mark_dest_site(group* g, waypoint_actions action);
int mark_dest_site(flight* f);
int mark_dest_site(group* g);

// The load of a supply flight or group taken from (LOAD) or given back to
// its start site, then mark_dest_site with the same action.
int load_stores(flight* f, waypoint_actions action);
int load_stores(group* g, waypoint_actions action);
// For the supply missions (air and ground type 17, sea type 5): every flight
// or group.
int load_stores(mission* m, waypoint_actions action);
int load_stores(mission* m);

// The units' cost of any flight or group taken from (LOAD) or given back to
// its start site.
int pay_4_units(flight* f, waypoint_actions action);
int pay_4_units(group* g, waypoint_actions action);
int pay_4_units(mission* m, waypoint_actions action);
int pay_4_units(mission* m);
