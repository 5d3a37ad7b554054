// The road walk of the built-in network where it cannot reach its end: the
// island of nodes 21 and 25 has no road to the mainland.
#include "model/roads.h"

#include <algorithm>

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
