#include "model/sea_lanes.h"

#include "model/plan_types.h"
#include "model/time_distance.h"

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
    return z.x1 <= x && x <= z.x2 && z.y1 <= y && y <= z.y2;
}

int lane_number(int circuit)
{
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
        if (best < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}
