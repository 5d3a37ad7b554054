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

// A network of its own: a chain a, c1 (, c2), b and a dead-end spur of 77
// nodes from a, whose first node lies nearer b than c1. The walk goes down
// the spur, stays one step at its end, comes back and takes the chain: b is
// path entry 2 * 77 + 3 over one chain node, 2 * 77 + 4 over two.
TEST(RoadPath, TheWalkFailsWhenItsLastStepFillsEntry158)
{
    struct saved_route {
        node_type kept[NUM_ROAD_NODES];
        saved_route() { std::copy(route, route + NUM_ROAD_NODES, kept); }
        ~saved_route() { std::copy(kept, kept + NUM_ROAD_NODES, route); }
    } keep;
    constexpr int kSpur = 77;
    auto build = [](int chain) {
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
        // Nodes: 0 a, 1..77 the spur, then the chain and b.
        const int c1 = kSpur + 1, c2 = kSpur + 2, b = c1 + chain;
        place(0, 100, 100);
        for (int s = 1; s <= kSpur; ++s) {
            place(s, 110, 100 - s / 2);
            link(s, {s - 1, s + 1});
        }
        route[kSpur].links[1] = -1;
        link(0, {1, c1});
        place(c1, 100, 160);
        place(c2, 150, 160);
        place(b, 200, 100);
        if (chain == 1) {
            link(c1, {0, b});
        } else {
            link(c1, {0, c2});
            link(c2, {c1, b});
        }
        link(b, {c1 + chain - 1});
        return b;
    };
    int out[ROAD_WALK_SLOTS];
    int b = build(1);
    EXPECT_GT(road_path(0, b, 0, 13, true, out), 0);  // b at entry 157
    b = build(2);
    EXPECT_EQ(road_path(0, b, 0, 13, true, out), 0);  // b at entry 158
}
