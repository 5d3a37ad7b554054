// The road walk of the built-in network where it cannot reach its end: the
// island of nodes 21 and 25 has no road to the mainland.
#include "model/roads.h"

#include <algorithm>
#include <initializer_list>

#include <gtest/gtest.h>

TEST(RoadPath, AWalkThatNeverArrivesKeepsOnlyWhatItReached)
{
    int out[ROAD_WALK_SLOTS];
    // Failing form: no route at all.
    EXPECT_EQ(road_path(0, 21, 0, 13, true, out), 0);
    // Keeping form: a route from the start over nodes the walk passed,
    // never the unreachable end, never longer than the walk.
    for (int& o : out)
        o = -2;
    const int c = road_path(0, 21, 0, 13, false, out);
    ASSERT_GE(c, 1);
    ASSERT_LE(c, ROAD_WALK_SLOTS);
    EXPECT_EQ(out[0], 0);
    for (int i = 0; i < c; ++i) {
        EXPECT_GE(out[i], 0) << i;
        EXPECT_LT(out[i], NUM_ROAD_NODES) << i;
        EXPECT_NE(out[i], 21) << i;
        EXPECT_NE(out[i], 25) << i;
    }
    EXPECT_EQ(out[c], -2);  // nothing written past the route
}

TEST(RoadPath, SameNodeAndANeighbour)
{
    int out[ROAD_WALK_SLOTS];
    ASSERT_EQ(road_path(4, 4, 0, 13, false, out), 1);
    EXPECT_EQ(out[0], 4);
    // Node 0 links to node 3 directly.
    ASSERT_EQ(road_path(0, 3, 0, 13, true, out), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 3);
}

// A network of its own: a chain a, c1, ..., b and a dead-end spur of 77
// nodes from a, whose first node lies nearer b than c1. The walk goes down
// the spur, stays one step at its end, comes back and takes the chain: b is
// path entry 2 * 77 + 2 + chain. The built-in network is put back at the
// end of each test.
namespace {

constexpr int kSpur = 77;

struct SavedRoadNetwork {
    node_type kept[NUM_ROAD_NODES];
    SavedRoadNetwork() { std::copy(route, route + NUM_ROAD_NODES, kept); }
    ~SavedRoadNetwork() { std::copy(kept, kept + NUM_ROAD_NODES, route); }
};

// Node 0 is a, nodes 1..77 the spur, kSpur + 1 .. kSpur + chain the chain;
// the result is b's number.
int build_spur_network(int chain)
{
    for (int i = 0; i < NUM_ROAD_NODES; ++i) {
        route[i] = node_type{};
        route[i].index = i;
        route[i].side = 1;  // none of the walking side's own roads
    }
    auto place = [](int n, int x, int y) {
        route[n].x = x;
        route[n].y = y;
    };
    auto link = [](int n, std::initializer_list<int> to) {
        int j = 0;
        for (int t : to)
            route[n].links[j++] = t;
    };
    const int c1 = kSpur + 1, b = c1 + chain;
    place(0, 100, 100);
    for (int s = 1; s <= kSpur; ++s) {
        place(s, 110, 100 - s / 2);
        link(s, {s - 1, s + 1});
    }
    route[kSpur].links[1] = -1;
    link(0, {1, c1});
    for (int i = 0; i < chain; ++i) {
        place(c1 + i, 100 + 50 * i, 160);
        link(c1 + i, {i == 0 ? 0 : c1 + i - 1, c1 + i + 1});
    }
    place(b, 200, 100);
    link(b, {b - 1});
    return b;
}

}  // namespace

TEST(RoadPath, TheWalkFailsWhenItsLastStepFillsEntry158)
{
    SavedRoadNetwork keep;
    int out[ROAD_WALK_SLOTS];
    int b = build_spur_network(1);
    EXPECT_GT(road_path(0, b, 0, 13, true, out), 0);  // b at entry 157
    b = build_spur_network(2);
    EXPECT_EQ(road_path(0, b, 0, 13, true, out), 0);  // b at entry 158
}

// A walk that may not give up holds 160 nodes: b as its 160th node (entry
// 159) is reached and ends the route; one node further, the walk stops on
// its 160th node and the route ends there.
TEST(RoadPath, AWalkThatMayNotGiveUpStopsAtItsHundredAndSixtiethNode)
{
    SavedRoadNetwork keep;
    int out[ROAD_WALK_SLOTS];
    int b = build_spur_network(3);
    int c = road_path(0, b, 0, 13, false, out);
    ASSERT_GE(c, 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[c - 1], b);  // entry 159
    EXPECT_EQ(out[c - 2], b - 1);

    b = build_spur_network(4);
    c = road_path(0, b, 0, 13, false, out);
    ASSERT_GE(c, 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[c - 1], b - 1);  // the chain's last node, entry 159
    EXPECT_EQ(std::count(out, out + c, b), 0);
}
