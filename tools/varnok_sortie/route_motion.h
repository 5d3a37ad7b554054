// Where a flight or group of a mission stands at a time of its route, as the
// simulator moves it: at its first waypoint until that waypoint's time, then
// along each leg at the pace the waypoint times give, and at its last
// waypoint once the route is flown. Shared by the sortie stand-in and the
// sample world, which starts some missions already under way.
#pragma once

#include "model/group.h"
#include "model/plan_types.h"
#include "model/units.h"

namespace route_motion {

// Seconds from midnight of the route's day (hours may pass 24).
inline long seconds_of(const FULL_WYPT_TYPE& w)
{
    return w.hour * 3600L + w.minute * 60L + w.second;
}

// Moves m (a flight or group) to where its route puts it at time t, in
// seconds from midnight of the day its waypoint hours count from: its
// position and its current waypoint (the last one passed). False, and m
// unchanged, when it has not left yet or has no route.
template <class Member>
bool advance_to(Member* m, long t)
{
    if (m->wpt_count < 1 || m->wpts[0] == nullptr || t < seconds_of(*m->wpts[0]))
        return false;
    int cur = 0;
    while (cur + 1 < m->wpt_count && m->wpts[cur + 1] != nullptr && seconds_of(*m->wpts[cur + 1]) <= t)
        ++cur;
    const FULL_WYPT_TYPE& a = *m->wpts[cur];
    const bool last = cur + 1 >= m->wpt_count || m->wpts[cur + 1] == nullptr;
    const FULL_WYPT_TYPE& b = last ? a : *m->wpts[cur + 1];
    const long ta = seconds_of(a), tb = seconds_of(b);
    // Along the leg in 1/2048 sector, the altitude in hundreds of feet.
    auto along = [&](long from, long to) {
        return tb > ta ? from + (to - from) * (t - ta) / (tb - ta) : from;
    };
    const long x = along(a.x * 2048L + a.x_off, b.x * 2048L + b.x_off);
    const long y = along(a.y * 2048L + a.y_off, b.y * 2048L + b.y_off);
    THR_POS_TYPE p;
    p.x = static_cast<int32_t>(x / 2048);
    p.x_off = static_cast<int32_t>(x % 2048);
    p.y = static_cast<int32_t>(y / 2048);
    p.y_off = static_cast<int32_t>(y % 2048);
    p.alt = static_cast<int32_t>(along(a.alt, b.alt));
    m->pos = p;
    m->cur_wpt = cur;
    return true;
}

// A group moves with its units: every unit present and alive stands where
// the group stands.
inline bool advance_group_to(group* g, long t)
{
    if (!advance_to(g, t))
        return false;
    for (int i = 0; i < g->count && i < MAX_GROUP_UNITS; ++i)
        if (g->units[i] != nullptr && g->units[i]->status == UNIT_OK) {
            THR_POS_TYPE& u = g->units[i]->pilot.pos;
            u.x = g->pos.x;
            u.y = g->pos.y;
            u.alt = g->pos.alt;
            u.x_off = g->pos.x_off;
            u.y_off = g->pos.y_off;
        }
    return true;
}

}  // namespace route_motion
