// The air-defence reach of each unit type.
#include <gtest/gtest.h>

#include <map>

#include "model/aa_range.h"

// Every type from below the first ship to past the last SAM: those named
// reach as far as given, every other none.
TEST(AaRange, EachTypeReachesItsOwnDistanceAndNoOtherAny)
{
    const std::map<int, float> reach = {
        {38, 50.0f}, {39, 50.0f}, {43, 50.0f}, {44, 50.0f}, {45, 50.0f}, {46, 50.0f}, {47, 50.0f},
        {52, 2.75f}, {53, 0.7f},  {54, 31.0f}, {55, 1.5f},  {62, 2.25f}, {68, 45.0f}, {69, 11.0f},
    };
    for (int type = -1; type <= 72; ++type) {
        const auto it = reach.find(type);
        EXPECT_EQ(get_AA_range(type), it == reach.end() ? 0.0f : it->second) << type;
    }
}
