// The built-in geography the world must agree with: roads, sea lanes,
// movement zones.
#include "world.h"

#include "model/roads.h"
#include "model/sea_lanes.h"

#include <algorithm>

namespace world {

// The road network is the program's own built-in table.
const std::vector<RoadNode>& road_nodes()
{
    // The node list is built once, on the first call. Negative link entries mean no link and are
    // dropped.
    static const std::vector<RoadNode> nodes = [] {
        std::vector<RoadNode> out;
        for (const node_type& n : route) {
            RoadNode r{n.x, n.y, {}};
            for (int l : n.links)
                if (l >= 0) r.links.push_back(l);
            out.push_back(r);
        }
        return out;
    }();
    return nodes;
}

// Each undirected leg appears once as (smaller, larger). A link listed from both ends, 3 to 7 and
// 7 to 3, gives the single leg (3,7).
std::vector<std::pair<int, int>> road_legs()
{
    std::vector<std::pair<int, int>> legs;
    const auto& nodes = road_nodes();
    for (size_t a = 0; a < nodes.size(); ++a)
        for (int b : nodes[a].links) {
            const std::pair<int, int> leg{std::min<int>(static_cast<int>(a), b),
                                          std::max<int>(static_cast<int>(a), b)};
            if (std::find(legs.begin(), legs.end(), leg) == legs.end()) legs.push_back(leg);
        }
    return legs;
}

// The sea lanes are the program's own built-in tables, in node order.
const std::vector<std::vector<Pt>>& sea_lanes()
{
    // The order is circuit0, circuit1, circuit2, then the outer circuit; a site's circuit number
    // indexes this list.
    static const std::vector<std::vector<Pt>> lanes = [] {
        auto copy = [](const lane_node* nodes, int n) {
            std::vector<Pt> out;
            for (int i = 0; i < n; ++i)
                out.push_back({double(nodes[i].x), double(nodes[i].y)});
            return out;
        };
        return std::vector<std::vector<Pt>>{copy(circuit0, circuit0_nodes), copy(circuit1, circuit1_nodes),
                                            copy(circuit2, circuit2_nodes),
                                            copy(outer_circuit, outer_circuit_nodes)};
    }();
    return lanes;
}

int movement_zone(int x, int y)
{
    // Tests run in order and the first match wins. With x at most 241, y=257 falls in zone 4
    // because that test comes before zone 5's. Anything else, such as (100,50), is zone 6.
    if (x >= 230 && y <= 104) return 0;
    if (x >= 230 && y >= 105 && y <= 192) return 1;
    if (x >= 300 && y >= 193) return 2;
    if (x >= 242 && x <= 299 && y >= 193) return 3;
    if (x <= 241 && y >= 257) return 4;
    if (x <= 241 && y >= 193 && y <= 257) return 5;
    return 6;
}

}  // namespace world
