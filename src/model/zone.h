// Zone capacity: the theatre is a grid of 40 x 40 zones of 10 x 10 sectors.
// Every unit that belongs to a mission weighs on the zone it stands in; a
// zone is full at weight 80, and a new mission may start only where at least
// 6 remain. The table is kept by adding a unit's weight once when it is
// marked with a mission and removing it once when it is released.
#pragma once

#include "model/plan_types.h"

class FULL_MOBILE_TYPE;
class Target_Site;

inline constexpr int ZONE_ROWS = 40;
inline constexpr int ZONE_COLS = 40;
inline constexpr int ZONE_CAPACITY = 80;
inline constexpr int ZONE_MISSION_MARGIN = 6;

// Summed weight of the marked units of each zone, [row][column].
extern int zone_array[ZONE_ROWS][ZONE_COLS];

// Direction of adjust_zone_array: -1 removes the weight, anything else adds.
using adjust_dir = int;

// A sector coordinate held inside the theatre, 0..399.
int clamp_sector(int v);
// Zone of a position: row (399 - y) / 10, column x / 10. A position outside
// the theatre is brought to the nearest zone; use zone_valid() to tell.
void get_zone(FULL_MOBILE_TYPE* unit, int* row, int* column);
void get_zone(THR_POS_TYPE position, int* row, int* column);
// True when both sectors of the position lie in 0..399.
bool zone_valid(const THR_POS_TYPE& position);

// Weight of one unit of a type: 2 for the Su-25, 3 for the SA-11, else 1.
int get_object_weight(mobiletypes type);

// Adds the unit's weight to its zone, or removes it with direction -1. A unit
// outside the theatre touches no zone (reported to the diagnostic sink).
void adjust_zone_array(FULL_MOBILE_TYPE* unit, adjust_dir direction);

// Rebuilds the whole table from the unit list. A marked unit outside the
// theatre is reported and skipped; the others are still counted.
void reset_zone_array();

// 80 minus the weight of the zone (negative when over capacity). A position
// outside the theatre has no room: 0.
int remaining_weight(Target_Site* site);
int remaining_weight(THR_POS_TYPE position);

// 1 when at least 6 remain in the zone, else 0.
int safe_2_add_miss(Target_Site* site);
int safe_2_add_miss(THR_POS_TYPE position);

// Test hook of the main loop: does nothing.
int run_test(int);
