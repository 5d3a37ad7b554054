// The map picker of the ground-mission wizard: a free point in a zone of the
// side (or of its bloc) or a site of the side (or of its allies), with the
// side's ground units tallied in the panel.
#pragma once

#include "model/plan_types.h"
#include "model/site.h"

// mode 0 start, 1 destination; kind 22 patrol or defence area, 24 area to
// move to, 26 supply; *marker 8888 with kind 22 in mode 0 marks a point
// defence start. Zone picks return the zone number and set *pos to the
// point (altitude, offsets and sixth value 0); site picks return the site's
// place in the offer and set *pos to its position. A destination patrol
// point in open water is moved to the nearest site. -1 after Cancel or Esc,
// when nothing was offered, after OK on an own destination whose zone is at
// capacity, and when a screen buffer cannot be had.
int Get_grd_zone(int side, int mode, int kind, THR_POS_TYPE* pos, int* marker);
int Get_grd_zone(int side, int mode, int kind, THR_POS_TYPE* pos);

// The zone from which the ground wizard takes a group's units: the side's,
// five sectors round the start point either way, its centre the start.
miss_zone units_zone(int side, THR_POS_TYPE start);
