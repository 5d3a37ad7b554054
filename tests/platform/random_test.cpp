#include <gtest/gtest.h>

#include "platform/random.h"

// The first draws from state 1, worked out by hand from
// state = state * 22695477 + 1 (mod 2^64), result = bits 32..62 of the state.
TEST(Random, FirstDrawsFromStateOne)
{
    plat::rand_reset();
    EXPECT_EQ(plat::rand_draw(), 0);
    EXPECT_EQ(plat::rand_draw(), 119927);
    EXPECT_EQ(plat::rand_draw(), 950081144);
    EXPECT_EQ(plat::rand_draw(), 759785117);
    EXPECT_EQ(plat::rand_draw(), 1840109577);
    plat::rand_reset();
    EXPECT_EQ(plat::rand_draw(), 0);
    EXPECT_EQ(plat::rand_draw(), 119927);
}

TEST(Random, NeverNegativeOverALongRun)
{
    plat::rand_reset();
    for (int i = 0; i < 100000; ++i) ASSERT_GE(plat::rand_draw(), 0);
}
