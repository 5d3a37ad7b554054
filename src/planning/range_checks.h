// Reach of a new air mission: the refuelling points of a side's tankers that
// an aircraft can reach from its base, and whether a target lies within
// reach, straight from the base or through one of those points. The rule is
// out and back: a target is in reach closer than half the aircraft's range;
// a tanker place counts within the full range of the base.
#pragma once

#include <cstdint>

#include "model/plan_types.h"
#include "windows/map_coords.h"

class Target_Site;

// Fills points with the refuelling points of side's tanker flights (task 4)
// that `aircraft` reaches from start with its range on full external tanks,
// and returns how many there are. Each entry points at the live waypoint of
// the tanker flight that gives the point: its first patrol-loop waypoint,
// else its last-but-one when it has more than two. All `capacity` slots are
// cleared first; the first `capacity` qualifying points in flight-list order
// are kept and the rest are null.
int refuel_points(allegiances side, const FULL_WYPT_TYPE** points, int capacity,
                  THR_POS_TYPE start, mobiletypes aircraft);

// 1 when `to` lies closer than range / 2 to `from`, or to one of the first
// `count` points (the first in table order wins); via then receives -1 in
// its first field (direct) or the point's position fields. 0 otherwise, via
// untouched. With check_range false: 1, via untouched.
int within_range(THR_POS_TYPE from, THR_POS_TYPE to, const FULL_WYPT_TYPE* const* points,
                 int count, WPT_THR_POS_TYPE* via, int range, bool check_range);
int within_range(THR_POS_TYPE from, const Target_Site* site, const FULL_WYPT_TYPE* const* points,
                 int count, WPT_THR_POS_TYPE* via, int range, bool check_range);

// The range on full external tanks of an aircraft type; 0 outside the table.
int ac_full_range(mobiletypes type);
