// The built-in geography the world must agree with: roads, sea lanes,
// movement zones.
#include "world.h"

#include "model/roads.h"

#include <algorithm>

namespace world {

// The road network is the program's own built-in table.
const std::vector<RoadNode>& road_nodes()
{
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

// The sea lanes the program's sea planning follows, in node order.
// PLACEHOLDER: a copy of the program's built-in lanes until the sea planning
// holds them; then this reads the program's tables.
const std::vector<std::vector<Pt>>& sea_lanes()
{
    static const std::vector<std::vector<Pt>> lanes = {
        {{123, 0}, {112, 35}, {71, 10}, {40, 23}, {32, 49}, {29, 120}, {69, 161}, {97, 173},
         {120, 207}, {123, 255}, {174, 292}, {201, 329}, {239, 351}, {283, 352}, {306, 337},
         {355, 338}, {376, 322}, {380, 311}, {399, 312}},
        {{220, 0}, {218, 20}, {229, 39}, {232, 73}, {206, 86}, {210, 128}, {234, 184}, {257, 201}},
        {{399, 198}, {370, 209}, {368, 224}, {377, 238}, {398, 233}},
        {{110, 25}, {50, 5}, {8, 118}, {250, 378}, {389, 331}},
    };
    return lanes;
}

int movement_zone(int x, int y)
{
    if (x >= 230 && y <= 104) return 0;
    if (x >= 230 && y >= 105 && y <= 192) return 1;
    if (x >= 300 && y >= 193) return 2;
    if (x >= 242 && x <= 299 && y >= 193) return 3;
    if (x <= 241 && y >= 257) return 4;
    if (x <= 241 && y >= 193 && y <= 257) return 5;
    return 6;
}

}  // namespace world
