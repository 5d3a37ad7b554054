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
class plane_mission;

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

// Reserves at b the landing of member index of the mission, stored in its
// route as `stored` (seconds; an hour of the next day when before the
// take-off's, as a patrol's landing past midnight is kept) after a take-off
// at `takeoff`. The landing is searched and reserved on the day it falls on;
// the result is the time found, in the form it was stored. No base: the
// time is kept.
long reserve_landing(base* b, int mis_type, int mission, int index, long stored, long takeoff);

// Moves every time of a route after its take-off (waypoint 0) by `by`
// seconds, each in the form it is stored; a patrol waypoint without a time
// keeps none.
void shift_route_times(FULL_WYPT_TYPE* const* wpts, int count, long by);

// The airbase where the flights of mission m land: its start airbase
// `start`, except for ferry, supply and base-capture missions, which land at
// the airbase under the last waypoint of flight 0 when there is one.
base* landing_airbase(const plane_mission* m, base* start);

// Re-reserves the departure and/or arrival named by the pending flag
// (end_edit) and writes the times found into the route. 1 when something
// was pending (the flag is cleared), 0 when nothing was. A member under way
// keeps the take-off (or launch) it made before the clock, and its time. A
// flight's take-off moved by the search moves the rest of its route by the
// same amount, and its landing is reserved again (at the airbase it lands
// at); a landing moved later only lengthens the last leg.
int verify_tslots(flight* f);
int verify_tslots(group* g);
