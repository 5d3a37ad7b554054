// Editing a route and keeping its times flyable: inserting and deleting
// waypoints of flights and groups, re-timing a flight after a time changed,
// the speed limit of a leg and the repair of too fast legs, the time edit of
// the flight windows' "Time:" counters, the altitudes that follow a change of
// aircraft type, and what a waypoint dragged in the Mission Profile does to
// the other waypoints and to the reservations at the airbases.
#pragma once

#include <functional>
#include <vector>

#include "model/plan_types.h"

class flight;
class group;

// Inserts a waypoint after w (a flight's new waypoint always goes before its
// final one). 1 when added; 0 with a beep when the route is full, or for a
// group when w is its last waypoint. The two int* are not used.
int add_wpt(flight* f, FULL_WYPT_TYPE* w, int*, int*);
int add_wpt(group* g, FULL_WYPT_TYPE* w, int*, int*);
// Deletes waypoint w (a flight's final waypoint is never removed: the one
// before it goes instead). A flight's first waypoint: 0 and nothing done; a
// group's: a beep and nothing done.
int del_wpt(flight* f, FULL_WYPT_TYPE* w, int*, int*);
int del_wpt(group* g, FULL_WYPT_TYPE* w, int*, int*);

// After the aircraft type of f changed from old_type: every waypoint at the
// old type's standard altitude takes the new type's.
void Waypoint_Modify(flight* f, int old_type);

// The shortest flying time of the leg that ends at waypoint i (i >= 1), in
// seconds: distance over the type's speed at the two waypoints' mean
// altitude. -1 when the type flies at no speed (no constraint).
double shortest_leg_seconds(const flight* f, int i);

// The speed limit of the leg that ends at waypoint k (k >= 1): the type's
// high-altitude maximum speed from a mean altitude of 20,000 feet, else its
// low-altitude one.
int leg_speed_limit(const flight* f, int k);
// True when the speed flown on the leg to k is above its limit; a limit of
// 0 or less constrains nothing.
bool leg_too_fast(flight* f, int k);

// When the leg to waypoint w is too fast, moves w and every later waypoint
// later in 20-second steps until no leg from w on is too fast. Returns the
// delay added to the last waypoint (0 when nothing moved).
long repair_leg_speeds(flight* f, int w);

// Marks a new time of waypoint w for re-reservation at the home airbase when
// the plan is next saved: the take-off (w 0) or the landing (the last
// waypoint). The marks add up, so an edit of the landing after one of the
// take-off re-reserves both.
void mark_end_edit(flight* f, int w);

// The time edit of the flight windows' "Time:" counters on waypoint w with a
// retry bound. react() steps the counter (-1: no change) and is asked only
// when the incoming leg needed no move; `stored` runs right after the new
// time is stored. The new time is kept only when both neighbouring legs are
// then within their limits. Returns the counter's value, or w's moved time,
// or -1 when nothing was stored.
long edit_waypoint_time(flight* f, int w, int retry_bound, const std::function<long()>& react,
                        const std::function<void()>& stored = {});

// The time edit of the waypoint pop-up: w takes the time (seconds of the
// day) and the route is re-timed (validify_wpt_times). A new time of the
// first waypoint moves the take-off reservation with it, as a drag in the
// Mission Profile does. Returns 1, or 0 when nothing was stored.
int store_waypoint_time(flight* f, FULL_WYPT_TYPE* w, long seconds);

// Re-times the flight's route from its first waypoint: every waypoint
// reachable at the aircraft's speed, the take-off and landing reservations at
// the home airbase moved with the times. Returns 1.
int validify_wpt_times(flight* f);

// A waypoint of a shown flight that moves with a dragged one.
struct marked_wypt {
    flight* owner;
    FULL_WYPT_TYPE* wypt;
};

// What a drag in the Mission Profile left to do: the dragged waypoint of f
// moved from `before` to its present time and altitude; the marked waypoints
// move by the same amounts, every flight touched gets its take-off renewed
// when its take-off moved, its patrol times recomputed and later waypoints
// pushed to reachable times (a pushed landing renews its landing). 1 when
// any time was renewed or pushed (the profile must be redrawn), else 0.
int propagate_profile_drag(flight* f, int wypt, const FULL_WYPT_TYPE& before,
                           const std::vector<marked_wypt>& marked);
