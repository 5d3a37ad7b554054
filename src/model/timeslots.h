// Base reservations: every airbase and port keeps a time-ordered table of
// take-offs, landings and launches so that no two movements come too close.
// The table operations are members of base; the search for a free time is
// base::get_tslot; this header adds the re-reservation after a route's times
// changed and the small time helpers the rules share.
#pragma once

#include "model/plan_types.h"

class base;
class flight;
class group;

// Spacing and move limits of the free-time search.
inline constexpr int AIRFIELD_SPACING = 120;
inline constexpr int PORT_SPACING = 900;
inline constexpr int DAY_SECONDS = 86400;
inline constexpr int WINDOW_SECONDS = 28800;  // the eight-hour planning window

// Time of a reservation in seconds: hour * 3600 + minute * 60.
long tslot_time(const TIMESLOT_TYPE& t);

// The reservation record of an action at time t (seconds of the day, hours
// taken whole) on the given day, for member index of the mission.
TIMESLOT_TYPE timeslot_at(int day, long t, int action, int mis_type, int mission, int index);

// The airbase (Airbase) or port (Port) whose site id is id; null when none.
base* find_airbase(int site_id);
base* find_port(int site_id);

// Re-reserves the departure and/or arrival named by the pending flag
// (end_edit) and writes the times found into the route. 1 when something
// was pending (the flag is cleared), 0 when nothing was.
int verify_tslots(flight* f);
int verify_tslots(group* g);
