// Which flights may be the player's.
#include <gtest/gtest.h>

#include "files/config_file.h"
#include "files/player_flight_file.h"
#include "support/plan_fixture.h"

// One row of the table below: the flight's type, side, first and last waypoint hours and plane
// count, the value put in File_Config.player_rule, and the result verify_flight_flyable must give.
struct FlyableCase {
    const char* name;
    int ac_type, side, first_hour, last_hour, count;
    uint8_t rule;  // configuration byte 299
    int expected;
};

class Flyable : public PlanTest, public ::testing::WithParamInterface<FlyableCase> {
protected:
    // Puts the rule back to 0, so a row that switches it on cannot change the rows and tests that
    // run after it.
    void TearDown() override
    {
        File_Config.player_rule = 0;
        PlanTest::TearDown();
    }
};

TEST_P(Flyable, TypeSideTimingAndSize)
{
    const FlyableCase& c = GetParam();
    world_status_conf[1] = 10;  // the campaign hour
    File_Config.player_rule = c.rule;
    flight* f = air_mission(0, 1)->flights[0];
    f->ac_type = c.ac_type;
    f->allegiance = c.side;
    f->count = c.count;
    // Three waypoints: the first and the middle one at first_hour, the last at last_hour, so the
    // rows move only the two ends.
    for (int k = 0; k < 3; ++k) {
        FULL_WYPT_TYPE w;
        w.index = k;
        w.hour = k == 0 ? c.first_hour : k == 2 ? c.last_hour : c.first_hour;
        w.minute = 59;  // minutes never count
        f->Add_waypoint(w);
    }
    EXPECT_EQ(verify_flight_flyable(f), c.expected) << c.name;
}

// With the hour at 10, hours 10 to 17 pass while 9 or 18 fail. 0x0D sets bit 0 and puts 6 in bits
// 1-3; 0x0C keeps that 6 with bit 0 clear.
INSTANTIATE_TEST_SUITE_P(
    Table, Flyable,
    ::testing::Values(FlyableCase{"hour to hour + 7", 5, 0, 10, 17, 4, 0, 1},
                      FlyableCase{"last at hour + 8", 5, 0, 10, 18, 4, 0, 0},
                      FlyableCase{"first before the hour", 5, 0, 9, 12, 4, 0, 0},
                      FlyableCase{"another type", 6, 0, 10, 12, 4, 0, 0},
                      FlyableCase{"another side", 5, 1, 10, 12, 4, 0, 0},
                      // Rule on with a minimum of 6 (bits 1-3 = 6).
                      FlyableCase{"four of a minimum of six", 5, 0, 10, 12, 4, 0x0D, 0},
                      FlyableCase{"six of six", 5, 0, 10, 12, 6, 0x0D, 1},
                      FlyableCase{"minimum with the rule off", 5, 0, 10, 12, 4, 0x0C, 1}));

using FlyableFlight = PlanTest;

TEST_F(FlyableFlight, NeedsTwoWaypoints)
{
    flight* f = air_mission(0, 1)->flights[0];
    f->ac_type = 5;
    f->Add_waypoint(FULL_WYPT_TYPE{});
    EXPECT_EQ(verify_flight_flyable(f), 0);
    EXPECT_EQ(verify_flight_flyable(nullptr), 0);
}
