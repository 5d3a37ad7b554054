/*
 * Tests whether a straight flight is safe by sampling six points along it against the occupation
 * grid and counting those whose zone holder is not hostile. When the direct ride is unsafe, the
 * supply and ferry route detours along a sea lane: lane 1 when both ends lie inside the inner-sea
 * rectangles, else lane 0. The route joins the lane at the safe junction nearest the origin, walks
 * node indices to the one nearest the destination, and then lands. Global_Mode 2 makes every ride
 * safe and builds no route.
 */
#include "campaign/ai_routes.h"

#include "campaign/engagement.h"
#include "files/mission_file.h"
#include "model/alleg_array.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/sea_lanes.h"
#include "model/site.h"
#include "model/time_distance.h"

namespace {

// The cruise altitude of every route waypoint other than take-off and landing.
constexpr int INTERCEPT_ROUTE_ALT = 250;

struct sector_rect {
    int x1, x2, y1, y2;
};

// The inner seas, bounds inclusive.
constexpr sector_rect INNER_SEA[] = {
    {272, 316, 85, 112}, {228, 287, 180, 249}, {202, 278, 89, 208}, {174, 280, 0, 166}, {163, 280, 0, 17},
};

// Side i is a danger to side s on a ride when its attitude toward s is 0 or
// less (neutral counts); a side is never a danger to itself.
bool ride_hostile(int i, int s)
{
    return i != s && alleg_attitude(i, s) <= 0;
}

// The side holding the zone of a sector. Sector row 0 would fall one row
// south of the grid; it belongs to the southernmost row.
int zone_holder(int x, int y)
{
    // Rows count down from the top of the grid. For example, x=123 and y=257 give column 12 and
    // row 14. Out-of-grid values clamp to the edge rows and columns.
    int row = (400 - y) / 10;
    int col = x / 10;
    row = row < 0 ? 0 : row > ALLEG_ROWS - 1 ? ALLEG_ROWS - 1 : row;
    col = col < 0 ? 0 : col > ALLEG_COLS - 1 ? ALLEG_COLS - 1 : col;
    return Alleg_Mtx[row][col];
}

int samples_needed(int level)
{
    switch (level) {
    case 1:
        return 5;
    case 2:
        return 4;
    case 3:
        return 3;
    case 4:
        return 2;
    default:
        return 6;
    }
}

THR_POS_TYPE sector(int x, int y)
{
    THR_POS_TYPE p;
    p.x = x;
    p.y = y;
    return p;
}

// Any lane other than 1 yields lane 0.
const lane_node* lane_nodes(int lane, int* n)
{
    if (lane == 1) {
        *n = circuit1_nodes;
        return circuit1;
    }
    *n = circuit0_nodes;
    return circuit0;
}

// Built on empty_wypt, so the hour is the current hour and the index stays -1 until the route
// numbers it.
FULL_WYPT_TYPE route_point(int x, int y, int alt, int action)
{
    FULL_WYPT_TYPE w = empty_wypt();
    w.x = x;
    w.y = y;
    w.alt = alt;
    w.action = action;
    return w;
}

}  // namespace

int safe_ride(int side, THR_POS_TYPE a, THR_POS_TYPE b, int level)
{
    if (Global_Mode == 2)
        return 1;
    int safe = 0;
    for (int k = 1; k <= 6; ++k) {
        const float t = static_cast<float>(k) / 7.0f;
        // Samples truncate toward zero. A ride from (0,0) to (70,0) samples x = 10, 20, ..., 60.
        const int x = static_cast<int>(static_cast<float>(a.x) + static_cast<float>(b.x - a.x) * t);
        const int y = static_cast<int>(static_cast<float>(a.y) + static_cast<float>(b.y - a.y) * t);
        const int holder = zone_holder(x, y);
        // Holders outside the side range count as safe samples.
        if (holder < 0 || holder >= ALLEG_SIDES || !ride_hostile(holder, side))
            ++safe;
    }
    return safe >= samples_needed(level) ? 1 : 0;
}

int safe_ride(int side, THR_POS_TYPE a, THR_POS_TYPE b)
{
    return safe_ride(side, a, b, -1);
}

int safe_ride(int side, Target_Site* a, Target_Site* b)
{
    return safe_ride(side, a->pos, b->pos, -1);
}

int get_water_circuit(THR_POS_TYPE p)
{
    for (const sector_rect& r : INNER_SEA)
        if (p.x >= r.x1 && p.x <= r.x2 && p.y >= r.y1 && p.y <= r.y2)
            return 1;
    return 0;
}

int get_water_circuit(THR_POS_TYPE a, THR_POS_TYPE b)
{
    return get_water_circuit(a) != 0 && get_water_circuit(b) != 0 ? 1 : 0;
}

int get_closest_junction(THR_POS_TYPE p, int lane, int level, allegiances side)
{
    int n = 0;
    const lane_node* nodes = lane_nodes(lane, &n);
    const THR_POS_TYPE from = sector(p.x, p.y);
    // Nodes at a distance of 10000 or more are never chosen. The strict comparison keeps the lower
    // index on a tie.
    long best = 10000;
    int found = -1;
    for (int i = 0; i < n; ++i) {
        const THR_POS_TYPE node = sector(nodes[i].x, nodes[i].y);
        if (level != -1 && !safe_ride(side, p, node, level))
            continue;
        const long d = distance(from, node);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

FULL_WYPT_TYPE empty_wypt()
{
    FULL_WYPT_TYPE w;
    w.index = -1;
    w.alt = INTERCEPT_ROUTE_ALT;
    w.action = ACT_NONE;
    w.hour = world_status_conf[1];
    return w;
}

int get_waypoint_route(allegiances side, Target_Site* origin, Target_Site* dest, FULL_WYPT_TYPE** route,
                       int* count, long* length)
{
    if (Global_Mode == 2)
        return 0;
    // The approach point sits two sectors below and left of the destination, at cruise altitude.
    const FULL_WYPT_TYPE landing = route_point(dest->pos.x, dest->pos.y, 0, ACT_LANDING);
    const FULL_WYPT_TYPE approach = route_point(dest->pos.x - 2, dest->pos.y - 2, INTERCEPT_ROUTE_ALT, ACT_NONE);

    FULL_WYPT_TYPE w[AI_ROUTE_MAX_WPTS];
    int n = 0;
    w[n++] = route_point(origin->pos.x, origin->pos.y, 0, ACT_TAKEOFF);
    w[n++] = route_point(origin->pos.x - 2, origin->pos.y - 2, INTERCEPT_ROUTE_ALT, ACT_NONE);
    // Lane junctions must pass three of six samples from their end point.
    if (!safe_ride(side, dest->pos, origin->pos, -1)) {
        const int lane = get_water_circuit(origin->pos, dest->pos);
        const int from = get_closest_junction(origin->pos, lane, 3, side);
        const int to = get_closest_junction(dest->pos, lane, 3, side);
        if (from == -1 || to == -1)
            return 0;
        int nodes = 0;
        const lane_node* lane_table = lane_nodes(lane, &nodes);
        // Walks from the origin junction to the destination junction inclusive, in either
        // direction. Equal junctions add one node.
        const int step = to >= from ? 1 : -1;
        for (int i = from;; i += step) {
            w[n++] = route_point(lane_table[i].x, lane_table[i].y, INTERCEPT_ROUTE_ALT, ACT_NONE);
            if (i == to)
                break;
        }
    }
    w[n++] = approach;
    w[n++] = landing;

    // The length is the sum of the straight legs between consecutive waypoints.
    long legs = 0;
    for (int i = 0; i < n; ++i) {
        w[i].index = i;
        if (i > 0)
            legs += distance(w[i - 1], w[i]);
    }
    // Results are written only on success, and route must point at n caller records.
    for (int i = 0; i < n; ++i)
        *route[i] = w[i];
    *count = n;
    *length += legs;
    return 1;
}

int get_waypoint_route(allegiances side, Target_Site* origin, Target_Site* dest, long* length)
{
    FULL_WYPT_TYPE scratch[MAX_WPTS];
    FULL_WYPT_TYPE* route[MAX_WPTS];
    for (int i = 0; i < MAX_WPTS; ++i)
        route[i] = &scratch[i];
    int count = 0;
    return get_waypoint_route(side, origin, dest, route, &count, length);
}
