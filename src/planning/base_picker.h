// The modal map picker of the air-mission wizard: the start airbase among the
// side's own, then what the mission goes to (an enemy airbase or site, a
// site of a category, an own airbase, an enemy mission's marker or a free
// patrol point), with targets filtered by the reach of the start base's
// aircraft and the side's tankers.
#pragma once

#include "model/plan_types.h"
#include "planning/range_checks.h"

// for_target 0: the start pick, result the chosen base's index in Airbase
// and its position in *pos. Otherwise the target pick of `code` (18 to 25):
// an index in Airbase (18, 24), in Target or Port (23, 25), a mission number
// (19, 20, 21) or 1 for the patrol point (22, *pos read as the start base's
// position and given the point's sectors). -1 for Cancel, for a pick with
// no candidate (after a message) and when a screen buffer cannot be had.
// *category of 0 or more asks for the category buttons (set to 0 at the
// opening, the category in force on return). *aircraft receives the type
// whose range governs, *via the tanker place used (first field -1: direct).
int Get_base(int side, int for_target, int code, THR_POS_TYPE* pos, int* category, bool check_range,
             mobiletypes* aircraft, WPT_THR_POS_TYPE* via);

// The patrol-offset counter turns for every patrol pick of the program's
// run (0 right, 1 down, 2 left, 3 up); tests start it afresh.
void reset_patrol_offset();
