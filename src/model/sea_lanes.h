// The theatre's built-in sea lanes: four fixed node tables that sea routes
// follow (three circuits that ports join at a junction node, and the outer
// lane that long routes fall back on), the two water zones of the inner
// seas, and the nearest-node rule that picks a lane node for a point.
#pragma once

#include <cstdint>
#include <vector>

class base;
class group;
struct THR_POS_TYPE;

struct lane_node {
    int32_t index = 0;
    int32_t x = 0;
    int32_t y = 0;
};

inline constexpr int circuit0_nodes = 19;
inline constexpr int circuit1_nodes = 8;
inline constexpr int circuit2_nodes = 5;
inline constexpr int outer_circuit_nodes = 5;

extern const lane_node circuit0[circuit0_nodes];
extern const lane_node circuit1[circuit1_nodes];
extern const lane_node circuit2[circuit2_nodes];
extern const lane_node outer_circuit[outer_circuit_nodes];

// A rectangle of water (x1 <= x <= x2, y1 <= y <= y2) and its number.
struct water_zone_type {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t number = 0;
};

extern const water_zone_type water_zone0;  // the water of circuit 2
extern const water_zone_type water_zone1;  // the water of circuit 1

bool in_water_zone(const water_zone_type& z, int x, int y);

// The lane a port's circuit number names: 0 circuit0, 1 circuit1, any other
// value circuit2. The node count goes to *count when count is not null.
const lane_node* lane_of_circuit(int circuit, int* count = nullptr);
// 0, 1 or 2: the lane a circuit number names.
int lane_number(int circuit);

// How many of the lane's first nodes the nearest-node rule may choose:
// circuit0's last node is never chosen (18 of 19), every node of the others.
int lane_choosable(int circuit);

// Of the first n nodes, the one nearest to (x, y) by the map distance of
// whole sectors; a later node wins only when strictly nearer, so the lowest
// index wins a tie. -1 when n is below 1.
int nearest_lane_node(const lane_node* nodes, int n, int x, int y);

// True when the port's circuit (0, 1 or 2) and junction (a node of that
// lane) fit the lane tables, so that a route can leave and enter it.
bool port_on_lane(const base* p);

// Why no sea route can join S and D for a mission type, whatever its
// length: a port whose lane data does not fit the lane tables (D counts for
// a ferry or a supply run only), or two ports on different lanes; 0 when
// the lanes join them.
inline constexpr int SEA_LANES_JOIN = 0;
inline constexpr int SEA_LANE_DATA_BAD = 1;
inline constexpr int SEA_LANES_APART = 2;
int sea_lanes_fault(int type, const base* S, const base* D);

// Sea mission types whose routes follow the lanes.
inline constexpr int SEA_PATROL = 1;
inline constexpr int SEA_SUPPLY = 5;
inline constexpr int SEA_AIR_DEFENSE = 10;
inline constexpr int SEA_FERRY = 13;

// One waypoint of a sea route between the launch and the landing: its
// sector, whether it lies on a lane or a harbour approach (altitude 0), and
// its action.
struct sea_point {
    int x;
    int y;
    bool on_lane;
    int action;
};

// The waypoints of a sea mission's leading group between its launch and its
// landing: out of the start port S by its approach points (last to first),
// along S's lane, and for
//  - FERRY: into the destination port D by its approach points;
//  - PATROL / AIR DEFENSE: to the lane node nearest the point (px, py), the
//    patrol figure there (four corners 3 sectors out, or the point twice),
//    and back the same way;
//  - SEA SUPPLY: into D, two unloading stops at D, and back.
// A patrol or supply route of 30 waypoints or more is laid on the outer
// lane instead. False, with nothing laid, when a port's lane data does not
// fit the tables, the ports lie on different lanes, or the route needs more
// than a group's 30 waypoints.
bool sea_route(int type, const base* S, const base* D, int px, int py, std::vector<sea_point>& out);

// Lays a sea route into a group that holds its launch and its landing:
// copies of its last waypoint (action 0) go in after the launch until the
// route fits, and the waypoints between the two ends take the route's
// points (altitude 0 on lanes and approaches, the points' actions). With
// back_to given, the first and the last waypoint take that whole position
// as the launch and the landing.
void lay_sea_route(group* g, const std::vector<sea_point>& route, const THR_POS_TYPE* back_to);
