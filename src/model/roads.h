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
// The site of the site list nearest to the position, or null.
Target_Site* closest_site(THR_POS_TYPE position);
// Gives every node the site nearest to it.
void set_node_controllers();
