// PLACEHOLDER calls into plan rules whose code is not built yet. Each one
// says so on standard error and does nothing; none fakes a result. The code
// that builds the rule replaces the call sites (grep not_built_yet_).
#pragma once

class flight;
class group;
class FULL_MOBILE_TYPE;

// Deletes every reservation of the flight at every airbase.
void not_built_yet_release_tslots(flight* f);
// Deletes every reservation of the group at every port.
void not_built_yet_release_tslots(group* g);
// Adds (dir != -1) or subtracts (dir == -1) the unit's weight in its zone.
void not_built_yet_adjust_zone_array(FULL_MOBILE_TYPE* u, int dir);
