// The map picker of the sea-mission wizard: the start port among the side's
// own, then a port on the start port's lane to ferry to or resupply, or a
// patrol point at sea that is pulled onto the lane when it does not lie in
// open water of the start port's circuit.
#pragma once

#include "model/plan_types.h"

// mode 0: the start port (kind ignored), the result its index in Port, its
// position in *pos and its circuit number in *circuit. mode 1: kind 24 (ferry
// destination) or 26 (port to resupply): a port of the side on the lane
// *circuit names, other than the new mission's start port, the result its
// index in Port; kind 22 (patrol point): *pos read as the start port's
// position and given the point's sectors (snapped on closing), result 1;
// kind 19 (attack area): one of the areas of other sides' sea missions, *pos
// given its centre, the result the first area's mission number, or 1 once
// an area was clicked. -1 after Cancel or Esc, when nothing was offered,
// for any other kind, and when a screen buffer cannot be had.
int Get_port(int side, int mode, int kind, THR_POS_TYPE* pos, int* circuit);
int Get_port(int side, int mode, int kind, THR_POS_TYPE* pos);

// Where a patrol point of a port on `circuit` ends up: kept in open water
// of that circuit's sea, else moved onto the nearest node of the circuit's
// lane (circuit0's last node excepted); any other circuit keeps it.
void snap_patrol_point(int circuit, THR_POS_TYPE* pos);
