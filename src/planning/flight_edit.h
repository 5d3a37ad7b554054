// The edits of a flight's task, aircraft type and aircraft count, with the
// aircraft units of the campaign taken into and released from its seats and
// the supply refunded and charged around the change.
#pragma once

#include "model/tables.h"

class flight;
class FULL_MOBILE_TYPE;

// The aircraft a flight may be given: per type the count available (q) and
// the count offered (o), the types offered (o at least the flight's count),
// and the quantity counter's maximum (the smaller of 7 and q of the flight's
// own type + 1; the counter stops one below it).
struct aircraft_offer {
    int q[NUM_AC_TYPES] = {};
    int o[NUM_AC_TYPES] = {};
    int offered[NUM_AC_TYPES] = {};
    int offered_count = 0;
    int qty_max = 0;
};
aircraft_offer aircraft_offers(const flight* f);

// Releases unit u from its flight: no seat, mission or flight, its weight off
// its zone, and for a transport its owning site's count of free transports
// raised.
void release_unit(FULL_MOBILE_TYPE* u);

// A new task v: the supply refunded, the task set, the targets and default
// stores renewed, the supply charged again. 1 when the task changed.
int change_flight_task(flight* f, int v);
// A new aircraft type v: in campaign mode the flight's aircraft are exchanged
// for free aircraft of type v, all or none (0 and nothing changed when too
// few are found); the player's flight is given up when the player can no
// longer fly it; the stores and the standard altitudes follow the type.
int change_flight_type(flight* f, int v);
// A new aircraft count v: in campaign mode one aircraft taken into the next
// seat or the last seat's aircraft given back with its pilot record; the
// sub-targets re-spread; the supply refunded and charged again. 1 when the
// count changed.
int change_flight_quantity(flight* f, int v);
