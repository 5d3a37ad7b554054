// The figures the base and site windows compute: runway designations,
// supply gauges, aircraft rows and counts, attitude levels.
#include "views/site_figures.h"

#include <gtest/gtest.h>

#include <string>

#include "model/site.h"
#include "model/units.h"
#include "support/plan_fixture.h"
#include "views/alliance_levels.h"

namespace {

// Each heading's tenth is rounded half up and brought into 1 to 18, with 0 shown as 18: 95 gives
// 9.5, rounded to 10; 265 gives 27, which becomes 9; -5 and 360 give 18; 725 gives 73, which
// becomes 1.
TEST(RunwayDesignation, RoundsTheHeadingHalfUpIntoOneToEighteen)
{
    const struct {
        int heading, designation;
    } cases[] = {{0, 18},   {4, 18},   {5, 1},    {14, 1},   {15, 2},   {85, 9},   {94, 9},  {95, 10},
                 {175, 18}, {184, 18}, {185, 1},  {265, 9},  {270, 9},  {355, 18}, {359, 18},
                 {360, 18}, {365, 1},  {-5, 18},  {725, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(runway_designation(c.heading), c.designation) << "heading " << c.heading;
}

// With a capacity of 1000 and a bar of 51, a supply up to 200 is Low, up to 640 Medium, and above
// that High. The height is 51 x supply / capacity, truncated, at least 1 and at most the bar: 640
// gives 32.64, so 32.
TEST(SupplyGauge, ColourLevelAndMarkAtTheThresholds)
{
    Target_Site s;
    s.capacity = 1000;
    s.max_supply = 6500;
    const struct {
        int supply, colour;
        std::string word;
        int height;
    } cases[] = {{0, 4, "Low", 1},       {200, 4, "Low", 10},      {201, 44, "Medium", 10},
                 {640, 44, "Medium", 32}, {641, 119, "High", 32},  {1000, 119, "High", 51},
                 {4000, 119, "High", 51}};
    for (const auto& c : cases) {
        s.supply = c.supply;
        const supply_gauge g = gauge_of(s, 51);
        EXPECT_EQ(g.colour, c.colour) << c.supply;
        EXPECT_EQ(g.word, c.word) << c.supply;
        EXPECT_EQ(g.height, c.height) << c.supply;
        // Every case keeps the maximum at 6500, above the capacity, so none of them gets a mark.
        EXPECT_EQ(g.mark, 0) << "a maximum above the scale draws no mark";
    }

    // A capacity above 5000 is scaled to 5000; the maximum's mark lies
    // strictly inside the bar.
    s.capacity = 8000;
    s.supply = 2500;
    s.max_supply = 2500;
    supply_gauge g = gauge_of(s, 52);
    // The capacity is capped at 5000, so 2500 fills half of 52, which is 26, and the mark is drawn
    // at that same height.
    EXPECT_EQ(g.cap, 5000);
    EXPECT_EQ(g.height, 26);
    EXPECT_EQ(g.mark, 26);
    s.max_supply = 50;  // 52 x 50 / 5000 = 0: no mark
    EXPECT_EQ(gauge_of(s, 52).mark, 0);

    // No capacity: the lowest bar, never a division by zero.
    s.capacity = 0;
    g = gauge_of(s, 51);
    EXPECT_EQ(g.height, 1);
    EXPECT_EQ(g.colour, 4);
}

// Above 50 is level 2, 1 to 50 is level 1, 0 is level 0, and the negative values mirror these.
// Stepping past either end wraps round to the other end.
TEST(AttitudeLevels, ValuesLevelsAndTheWrap)
{
    const struct {
        int value, level;
    } cases[] = {{127, 2}, {75, 2}, {51, 2}, {50, 1}, {1, 1}, {0, 0}, {-1, -1}, {-50, -1}, {-51, -2}, {-128, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(attitude_level(c.value), c.level) << c.value;
    EXPECT_EQ(next_level(2, 1), -2);
    EXPECT_EQ(next_level(-2, -1), 2);
    EXPECT_EQ(next_level(2, -1), 1);
    EXPECT_EQ(level_info(2).value, 100);
    EXPECT_EQ(level_info(-2).value, -100);
    EXPECT_EQ(level_info(1).value, 50);
    EXPECT_EQ(level_info(-1).colour, 4);
    EXPECT_EQ(level_info(0).colour, 22);
}

class BaseAircraft : public PlanTest {};

// Makes a plane unit, medium 0, at a map point and enters it as a mobile unit. Its home site is
// kept as an int8_t.
FULL_MOBILE_TYPE* aircraft(int type, int side, int home, int status, int mission, int x, int y)
{
    auto* u = new FULL_MOBILE_TYPE();
    u->medium = 0;
    u->type = type;
    u->allegiance = side;
    u->status = status;
    u->mission = mission;
    u->home_site = static_cast<int8_t>(home);
    u->pilot.pos.x = x;
    u->pilot.pos.y = y;
    enter_mobile(u);
    return u;
}

TEST_F(BaseAircraft, CountsByRowHomeAndSector)
{
    // Id 200 does not fit the int8_t home_site, but the units homed here must still be counted.
    base* b = plan_test::add_base(true, "HIGH ID", 100, 100, 200);  // an id above 127
    b->allegiance = 1;
    aircraft(27, 1, 200, UNIT_OK, -1, 5, 5);    // MIG-29 homed here, free
    aircraft(27, 1, 200, UNIT_OK, 3, 5, 5);     // on a mission
    aircraft(27, 1, -1, UNIT_RESERVED, -1, 100, 100);  // a reserve in the sector
    aircraft(27, 1, -1, UNIT_RESERVED, -1, 101, 100);  // a reserve elsewhere
    aircraft(8, 1, 200, UNIT_OK, -1, 100, 100);  // an F-16: no row for side 1
    aircraft(27, 0, 200, UNIT_OK, -1, 100, 100); // another side
    const base_aircraft c = count_base_aircraft(*b);
    // Type 27 of side 1 falls in row 7, which is 27 - 20.
    const int row = 27 - 20;
    // Total counts both MIG-29s homed here. Available counts only the one without a mission.
    // Reserve counts only the one standing in the base's sector.
    EXPECT_EQ(c.total[row], 2);
    EXPECT_EQ(c.available[row], 1);
    EXPECT_EQ(c.reserve[row], 1);
    EXPECT_TRUE(c.met[row]);
    for (int r = 0; r < BASE_AC_ROWS; ++r) {
        if (r != row) {
            EXPECT_EQ(c.total[r] + c.available[r] + c.reserve[r], 0) << r;
        }
    }
    EXPECT_EQ(base_ac_row(1, 8), -1);
    EXPECT_EQ(base_ac_row(0, 20), -1);
    EXPECT_EQ(base_ac_row_count(4), 16);
    EXPECT_EQ(base_ac_row_count(2), 20);
}

}  // namespace
