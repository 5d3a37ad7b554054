/*
 * Holds the fixed sea-lane tables and water zones, and builds sea-mission routes from them.
 * sea_route first asks sea_lanes_fault whether the two ports share a lane that fits the tables,
 * then reads each port's approach points through exits_of. It checks the waypoint count against
 * MAX_WPTS before writing anything, then lays exits, lane stretches and the mission figure into a
 * list of sea_point. lay_sea_route copies that list into a group between its launch and landing
 * waypoints, adding waypoints through Add_waypoint until the route fits.
 */
#include "model/sea_lanes.h"

#include <cstdlib>

#include "model/flight.h"
#include "model/group.h"
#include "model/plan_types.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/zone.h"

const lane_node circuit0[circuit0_nodes] = {
    {0, 123, 0},    {1, 112, 35},   {2, 71, 10},    {3, 40, 23},    {4, 32, 49},
    {5, 29, 120},   {6, 69, 161},   {7, 97, 173},   {8, 120, 207},  {9, 123, 255},
    {10, 174, 292}, {11, 201, 329}, {12, 239, 351}, {13, 283, 352}, {14, 306, 337},
    {15, 355, 338}, {16, 376, 322}, {17, 380, 311}, {18, 399, 312},
};

const lane_node circuit1[circuit1_nodes] = {
    {0, 220, 0}, {1, 218, 20}, {2, 229, 39}, {3, 232, 73},
    {4, 206, 86}, {5, 210, 128}, {6, 234, 184}, {7, 257, 201},
};

const lane_node circuit2[circuit2_nodes] = {
    {0, 399, 198}, {1, 370, 209}, {2, 368, 224}, {3, 377, 238}, {4, 398, 233},
};

const lane_node outer_circuit[outer_circuit_nodes] = {
    {0, 110, 25}, {1, 50, 5}, {2, 8, 118}, {3, 250, 378}, {4, 389, 331},
};

const water_zone_type water_zone0 = {341, 188, 399, 254, 0};
const water_zone_type water_zone1 = {186, 0, 372, 224, 1};

bool in_water_zone(const water_zone_type& z, int x, int y)
{
    // Both edges count as inside the zone.
    return z.x1 <= x && x <= z.x2 && z.y1 <= y && y <= z.y2;
}

int lane_number(int circuit)
{
    // Any value other than 0 and 1, negatives included, names lane 2.
    return circuit == 0 ? 0 : circuit == 1 ? 1 : 2;
}

const lane_node* lane_of_circuit(int circuit, int* count)
{
    static const lane_node* const tables[3] = {circuit0, circuit1, circuit2};
    static const int counts[3] = {circuit0_nodes, circuit1_nodes, circuit2_nodes};
    const int lane = lane_number(circuit);
    if (count != nullptr)
        *count = counts[lane];
    return tables[lane];
}

int lane_choosable(int circuit)
{
    int n = 0;
    lane_of_circuit(circuit, &n);
    // Circuit 0 hides its last node from the nearest-node rule, so its 19 nodes give 18.
    return lane_number(circuit) == 0 ? n - 1 : n;
}

int nearest_lane_node(const lane_node* nodes, int n, int x, int y)
{
    THR_POS_TYPE p;
    p.x = x;
    p.y = y;
    int best = -1;
    long best_d = 0;
    for (int i = 0; i < n; ++i) {
        THR_POS_TYPE q;
        q.x = nodes[i].x;
        q.y = nodes[i].y;
        const long d = distance(p, q);
        // best < 0 takes the first node whatever its distance; after that only a strictly smaller
        // distance replaces it.
        if (best < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

bool port_on_lane(const base* p)
{
    // A null port, or a circuit outside 0 to 2, fails before the tables are read; lane_of_circuit
    // alone would map such a circuit to lane 2.
    if (p == nullptr || p->circuit < 0 || p->circuit > 2)
        return false;
    int n = 0;
    lane_of_circuit(p->circuit, &n);
    return p->junction >= 0 && p->junction < n;
}

namespace {

struct port_exits {
    std::vector<sea_point> points;  // the approach points, first to last
    int last_x;                     // the last of them, or the port itself without any
    int last_y;
};

port_exits exits_of(const base* p)
{
    port_exits e;
    // approach_qty is clamped to the range 0 to MAX_APPROACH and null approach entries are
    // skipped, so points may hold fewer entries than the count.
    const int n = p->approach_qty < 0 ? 0 : p->approach_qty > MAX_APPROACH ? MAX_APPROACH : p->approach_qty;
    for (int i = 0; i < n; ++i)
        if (const int32_t* a = p->approach[i])
            e.points.push_back({a[0], a[1], true, ACT_NONE});
    // last_x and last_y give the outermost exit, used to pick an outer-lane node; a port with no
    // approach points uses its own position.
    e.last_x = e.points.empty() ? p->pos.x : e.points.back().x;
    e.last_y = e.points.empty() ? p->pos.y : e.points.back().y;
    return e;
}

int stretch_length(int a, int b)
{
    // Node count of a stretch including both ends: 3 to 7 gives 5, and a node to itself gives 1.
    return std::abs(a - b) + 1;
}

void add_stretch(std::vector<sea_point>& out, const lane_node* lane, int a, int b)
{
    // Steps toward b in either direction and includes both ends, so a equal to b adds one node.
    const int step = a <= b ? 1 : -1;
    for (int i = a;; i += step) {
        out.push_back({lane[i].x, lane[i].y, true, ACT_NONE});
        if (i == b)
            break;
    }
}

void add_exits(std::vector<sea_point>& out, const port_exits& e, bool outward)
{
    const int n = static_cast<int>(e.points.size());
    // Outward lists the approach points last to first and inward first to last, so the way out
    // retraces the way in.
    for (int i = 0; i < n; ++i)
        out.push_back(e.points[static_cast<size_t>(outward ? n - 1 - i : i)]);
}

}  // namespace

int sea_lanes_fault(int type, const base* S, const base* D)
{
    // For a patrol or air defense, D only needs to be non-null; its circuit is still compared
    // below, where any value other than 0 or 1 names lane 2.
    if (!port_on_lane(S) || D == nullptr || ((type == SEA_FERRY || type == SEA_SUPPLY) && !port_on_lane(D)))
        return SEA_LANE_DATA_BAD;
    if (lane_number(S->circuit) != lane_number(D->circuit))
        return SEA_LANES_APART;
    return SEA_LANES_JOIN;
}

bool sea_route(int type, const base* S, const base* D, int px, int py, std::vector<sea_point>& out)
{
    out.clear();
    if (sea_lanes_fault(type, S, D) != SEA_LANES_JOIN)
        return false;
    const port_exits es = exits_of(S);
    const port_exits ed = exits_of(D);
    const int hs = static_cast<int>(es.points.size());
    const int hd = static_cast<int>(ed.points.size());
    const lane_node* lane = lane_of_circuit(S->circuit);
    int a = S->junction;

    if (type == SEA_FERRY) {
        const int b = D->junction;
        // The 2 counts the launch and the landing. A ferry has no fallback lane, so a count over
        // MAX_WPTS fails. Example: one exit at each port and a stretch from 3 to 7 need 2 + 1 + 1
        // + 5 = 9.
        if (2 + hs + hd + stretch_length(a, b) > MAX_WPTS)
            return false;
        add_exits(out, es, true);
        add_stretch(out, lane, a, b);
        add_exits(out, ed, false);
        return true;
    }

    if (type == SEA_PATROL || type == SEA_AIR_DEFENSE) {
        const int figure = type == SEA_PATROL ? 4 : 2;
        int b = nearest_lane_node(lane, lane_choosable(S->circuit), px, py);
        // The way out and back doubles the exits and the stretch; figure counts the four box
        // corners or the point twice.
        int n = 2 + 2 * hs + 2 * stretch_length(a, b) + figure;
        // A count of exactly MAX_WPTS already moves the route to the outer lane, yet on the outer
        // lane that same count is accepted.
        if (n >= MAX_WPTS) {
            lane = outer_circuit;
            // On the outer lane the start node is the one nearest S's outermost exit rather than
            // S's junction, and all five nodes may be chosen.
            a = nearest_lane_node(outer_circuit, outer_circuit_nodes, es.last_x, es.last_y);
            b = nearest_lane_node(outer_circuit, outer_circuit_nodes, px, py);
            n = 2 + 2 * hs + 2 * stretch_length(a, b) + figure;
            if (n > MAX_WPTS)
                return false;
        }
        add_exits(out, es, true);
        add_stretch(out, lane, a, b);
        if (type == SEA_PATROL) {
            // The box round the point stays inside the theatre, also for a
            // point on its edge.
            const int x1 = clamp_sector(px - 3), x2 = clamp_sector(px + 3);
            const int y1 = clamp_sector(py - 3), y2 = clamp_sector(py + 3);
            out.push_back({x1, y1, false, ACT_NONE});
            out.push_back({x2, y1, false, ACT_NONE});
            out.push_back({x2, y2, false, ACT_NONE});
            out.push_back({x1, y2, false, ACT_NONE});
        } else {
            // The point goes in twice as an off-lane point, so lay_sea_route leaves its altitude
            // as copied.
            out.push_back({px, py, false, ACT_NONE});
            out.push_back({px, py, false, ACT_NONE});
        }
        add_stretch(out, lane, b, a);
        add_exits(out, es, false);
        return true;
    }

    if (type != SEA_SUPPLY)
        return false;
    int b = D->junction;
    // A supply run goes out and back through both ports' exits, and the final 2 counts the two
    // unload stops.
    int n = 2 + 2 * hs + 2 * hd + 2 * stretch_length(a, b) + 2;
    if (n >= MAX_WPTS) {
        lane = outer_circuit;
        a = nearest_lane_node(outer_circuit, outer_circuit_nodes, es.last_x, es.last_y);
        b = nearest_lane_node(outer_circuit, outer_circuit_nodes, ed.last_x, ed.last_y);
        n = 2 + 2 * hs + 2 * hd + 2 * stretch_length(a, b) + 2;
        if (n > MAX_WPTS)
            return false;
    }
    add_exits(out, es, true);
    add_stretch(out, lane, a, b);
    add_exits(out, ed, false);
    // The unload stops sit on D itself and are off-lane, so their altitude is not set to 0.
    out.push_back({D->pos.x, D->pos.y, false, ACT_UNLOAD});
    out.push_back({D->pos.x, D->pos.y, false, ACT_UNLOAD});
    add_exits(out, ed, true);
    add_stretch(out, lane, b, a);
    add_exits(out, es, false);
    return true;
}

void lay_sea_route(group* g, const std::vector<sea_point>& route, const THR_POS_TYPE* back_to)
{
    if (g == nullptr || g->wpt_count < 1)
        return;
    // Two more than the route: waypoint 0 is the launch and waypoint n - 1 the landing.
    const int n = static_cast<int>(route.size()) + 2;
    // The last waypoint, with its action cleared, is the template for every inserted and rewritten
    // waypoint.
    FULL_WYPT_TYPE tmpl = *g->wpts[g->wpt_count - 1];
    tmpl.action = ACT_NONE;
    // New copies go in at slot 1 so the launch stays first; a failed insert returns with the route
    // not written.
    while (g->wpt_count < n) {
        FULL_WYPT_TYPE w = tmpl;
        w.index = 1;
        if (!g->Add_waypoint(w))
            return;
    }
    // Each middle waypoint is rebuilt from the template, so any field not set here comes from the
    // last waypoint. Waypoints already past n - 1 are left alone.
    for (int k = 1; k < n - 1; ++k) {
        const sea_point& p = route[static_cast<size_t>(k - 1)];
        FULL_WYPT_TYPE* w = g->wpts[k];
        *w = tmpl;
        w->index = k;
        w->x = p.x;
        w->y = p.y;
        // Off-lane points keep the template's altitude.
        if (p.on_lane)
            w->alt = 0;
        w->action = p.action;
        w->reserved1 = 0;
        w->reserved2 = 0;
    }
    // Without back_to, the two ends keep their current position and action.
    if (back_to != nullptr) {
        for (FULL_WYPT_TYPE* w : {g->wpts[0], g->wpts[n - 1]}) {
            w->x = back_to->x;
            w->y = back_to->y;
            w->alt = back_to->alt;
            w->x_off = back_to->x_off;
            w->y_off = back_to->y_off;
        }
        g->wpts[0]->action = ACT_LAUNCH;
        g->wpts[n - 1]->action = ACT_LANDING;
    }
}
