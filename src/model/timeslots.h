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

// The campaign clock (elements 1 and 2 of world_status_conf), in seconds
// of its day.
long campaign_clock_seconds();

// Days from the campaign day (element 0 of world_status_conf) to a
// reservation's day. A reservation keeps its day as a signed byte, so from
// day 128 on the stored day wraps: the difference is folded into -128..127,
// which tells every day near the clock's apart on every day the clock takes.
// Every comparison or ordering of reservation days goes through here.
int tslot_days_from_clock(int day);

// Time of a reservation in seconds on the routes' clock, which counts from
// midnight of the campaign day (element 0 of world_status_conf): a
// reservation of the next day lies past 86400, one of the day before below
// 0, so that reservations of different days never meet.
long tslot_time(const TIMESLOT_TYPE& t);

// The reservation record of an action at time t (seconds from midnight of
// the given day, hours taken whole), for member index of the mission. A
// time past midnight is stored on the day it falls on, as an hour of that
// day (0 to 23): the form every mission file carries.
TIMESLOT_TYPE timeslot_at(int day, long t, int action, int mis_type, int mission, int index);

// The airbase (Airbase) or port (Port) whose site id is id; null when none.
base* find_airbase(int site_id);
base* find_port(int site_id);

// Re-reserves the departure and/or arrival named by the pending flag
// (end_edit) and writes the times found into the route. 1 when something
// was pending (the flag is cleared), 0 when nothing was. A member under way
// keeps the take-off (or launch) it made before the clock, and its time.
int verify_tslots(flight* f);
int verify_tslots(group* g);
