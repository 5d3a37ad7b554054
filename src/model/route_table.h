// The waypoint table of a flight or group: both keep their route as
// wpts[0 .. wpt_count-1], each waypoint numbered by its slot.
#pragma once

#include <algorithm>

#include "model/flight.h"
#include "model/plan_types.h"

// Inserts w at slot w.index (0..wpt_count), moving the later waypoints up
// one; 1 done, 0 when the table is full or the slot lies outside it.
inline int insert_waypoint(FULL_WYPT_TYPE** wpts, int& wpt_count, const FULL_WYPT_TYPE& w)
{
    int k = w.index;
    if (wpt_count < 0 || wpt_count >= MAX_WPTS || k < 0 || k > wpt_count)
        return 0;
    wpts[wpt_count] = new FULL_WYPT_TYPE();
    for (int j = wpt_count; j > k; --j) {
        *wpts[j] = *wpts[j - 1];
        wpts[j]->index += 1;
    }
    *wpts[k] = w;
    ++wpt_count;
    return 1;
}

// Takes the waypoint at slot n (below wpt_count) out, moving the later
// waypoints down one; n at or past the end changes nothing.
inline void remove_waypoint(FULL_WYPT_TYPE** wpts, int& wpt_count, int n)
{
    if (n < wpt_count) {
        --wpt_count;
        for (int j = n; j < wpt_count; ++j) {
            *wpts[j] = *wpts[j + 1];
            wpts[j]->index = j;
        }
        delete wpts[wpt_count];
        wpts[wpt_count] = nullptr;
    }
}

// The staging waypoint (the one the flight or group stands at) after
// waypoint n of a route was removed, leaving `count` waypoints: it stays the
// same waypoint while the ones before it move down; when it is itself
// removed, the one before it takes its place (waypoint 0 stays 0); and it
// never lies past the route, which the mission file would refuse.
inline int staging_after_removal(int staging, int n, int count)
{
    if (n <= staging && staging > 0)
        --staging;
    return std::clamp(staging, 0, count > 0 ? count - 1 : 0);
}

// The staging waypoint after a waypoint was inserted at slot k of a route
// of `count` waypoints before it: it stays the same waypoint, which moves
// up one when the new one comes at or before it.
inline int staging_after_insertion(int staging, int k, int count)
{
    return count > 0 && k <= staging && staging < count ? staging + 1 : staging;
}
