// The ground-mission wizard behind "Add Mission" of Ground Mission Control.
#pragma once

// Asks for the side, the kind of mission, the start and the destination, and
// builds the ground mission. 1 when a mission was made, 0 when it was
// refused, cancelled or failed.
int add_miss_grd();

#include "model/flight.h"
#include "model/plan_types.h"

// The ground wizard's blocs: NATO 0, Russia 1, every other side its own
// number or, in campaign mode, the bloc it is allied with both ways; the
// zones' blocs (10 for an unheld zone) and every road node's side byte from
// the zone it stands in.
void set_ground_blocs();

// The road nodes of a ground group's route from `from` to `to` for a side
// of the bloc: at most `limit` nodes before the last is dropped when it lies
// exactly at the destination; at most 30. The number of nodes.
int ground_road_route(THR_POS_TYPE from, THR_POS_TYPE to, int bloc, int limit, int nodes[MAX_WPTS]);
