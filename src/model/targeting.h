// Building blocks of flight targeting shared by the targeting from a given
// site and the recomputation from a flight's own route: the strike
// assignment, the ground-group search, the attack routes and the failure
// report.
#pragma once

#include <functional>

#include "model/plan_types.h"

class flight;
class Target_Site;

// Gives aircraft slots from..to-1 of f a structure of the site each (three
// passes, runway rule when slot 0 is among them, capture-base rule when
// asked). false when a slot is left without a structure.
bool strike_assignment(flight* f, Target_Site* site, int from, int to, bool capture_rule);

// Attack kind of a strike by the structure type of its lead aircraft: the
// table used with a given site (set_target with a position) and the one
// used by the recomputation from the route.
int attack_kind_from_site(int structure_type);
int attack_kind_from_route(int structure_type);

// attk_kind = k, six built-in routes of kind k, pattern marked specified.
void set_attack_routes(flight* f, int k);

// Ground-group search around (x, y) among the groups of ground missions
// that `enemy` accepts (by side). Weasel: air-defence types; otherwise the
// mobile-strike types. true on a match.
bool ground_group_search(flight* f, int x, int y, bool weasel, const std::function<bool(int)>& enemy);

// The attack-pattern variant of a mobile strike and the pattern reload.
void mobile_strike_pattern(flight* f);

// Forgets f's mission target (by number and index) and its entry in the
// target's targeted-here table.
void drop_mission_target(flight* f);

// The named target site of a flight: in Airbase (type 18), Port (12) or
// Target (otherwise), by name compared up to the first line break.
Target_Site* find_named_site(int tgt_area_type, const char* name);

// Reports a targeting that cannot be done: a diagnostic and a message to
// the user; the operation is abandoned and the program goes on.
void targeting_trouble(const char* why);
