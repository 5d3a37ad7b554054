// The Friendly Collisions dialog: the flights of the same side, of other
// missions, that pass within 20 miles of a waypoint in the 20 minutes before
// it is reached.
#pragma once

#include <string>
#include <vector>

#include "model/plan_types.h"

class flight;

// One line per flight found (at most 20, in flight-list order), or the one
// line "No Collisions!". Times are seconds of the day compared across
// midnight; a waypoint without a fixed time (0:00:00) is taken at its
// computed time.
std::vector<std::string> collision_lines(flight* flt, FULL_WYPT_TYPE* wpt);

// The modal box titled "Friendly Collisions" with those lines, " OK " and
// " Help " (help context 37). Reads the plan only.
void collisions_dlg(flight* flt, FULL_WYPT_TYPE* wpt);
