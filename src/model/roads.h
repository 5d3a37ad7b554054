// The theatre's built-in road network and the nearest-node and nearest-site
// searches.
#pragma once

#include <cstdint>

#include "model/lists.h"
#include "model/plan_types.h"
#include "model/time_distance.h"

inline constexpr int NUM_ROAD_NODES = 85;

struct node_type {
    int32_t index = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t links[6] = {-1, -1, -1, -1, -1, -1};
    uint8_t level = 0;   // thinning level; 255 never dropped
    uint8_t side = 255;
    Target_Site* controller = nullptr;
};

extern node_type route[NUM_ROAD_NODES];

// Number of the node nearest to the position (the lower number on a tie).
int closest_node(THR_POS_TYPE position);
// Distance in miles between two nodes.
long distance(node_type a, node_type b);
// The site of the site list nearest to the position, or null; with a side
// (0 and up), only that side's sites count, and with a kind (0 and up) only
// sites of that kind.
Target_Site* closest_site(THR_POS_TYPE position, int side = -1, int kind = -1);
// Gives every node the site nearest to it.
void set_node_controllers();

// Places of a road walk and of the route made from it.
inline constexpr int ROAD_WALK_SLOTS = 160;

// The road route from node a to node b for a side whose roads carry the
// side byte `bloc`: a greedy walk along the links nearest to b that prefers
// the side's own roads and backs out of loops, the loops then taken out,
// and the path shortened to `limit` nodes (class 2 nodes dropped first, then
// class 1, then nodes with fewer links, never a node of class 255).
// give_up set: the walk fails (result 0) when it reaches path entry 158,
// even with b, or never reaches b. give_up clear: the walk stops when it holds 160 nodes, and the
// route keeps only what the walk reached. Result the number of nodes put
// into out (its first a; its last b when b was reached).
int road_path(int a, int b, int bloc, int limit, bool give_up, int out[ROAD_WALK_SLOTS]);
