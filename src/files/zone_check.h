// The zone-capacity check that runs before every mission file is written:
// a zone of 10 x 10 sectors holds at most a weight of 80 of mission units.
#pragma once

// Recomputes the zones' weights and, when a zone is full, asks once whether
// the missions may be trimmed; then trims every full zone. 1 when every zone
// was within capacity or was trimmed, 0 when the user refused (nothing was
// trimmed then).
int certify_zone_capacities();
// Whether the last certify_zone_capacities trimmed a zone.
extern bool zone_trimmed;

// Trims the zone at row, column: releases the last unit of the groups, then
// the ships' groups, then the flights based at the zone's sites until the
// weight released reaches the zone's excess. Nothing below weight 80.
void slim_2_cap(int row, int col);
