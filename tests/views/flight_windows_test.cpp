// The figures of the flight planning windows: offered tasks and actions,
// the profile's span and scale, the fuel gauges.
#include "views/flight_windows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/plan_fixture.h"

namespace {

TEST(ProfileSpan, WholeHoursAroundTheRoutes)
{
    struct Case {
        long first, last, start, end;
    } cases[] = {
        {hms(6, 10), hms(8, 30), hms(6, 0), hms(9, 0)},
        {hms(6, 2), hms(8, 30), hms(5, 0), hms(9, 0)},
        {hms(6, 10), hms(8, 57), hms(6, 0), hms(10, 0)},
        {hms(6, 4), hms(8, 56), hms(6, 0), hms(9, 0)},  // exactly four minutes either way
    };
    for (const Case& c : cases) {
        long s = -1, e = -1;
        profile_span(c.first, c.last, &s, &e);
        EXPECT_EQ(s, c.start) << c.first;
        EXPECT_EQ(e, c.end) << c.last;
    }
}

TEST(ProfileScale, AltitudesTimesAndTheirInverse)
{
    EXPECT_DOUBLE_EQ(profile_y(5, 90), 90 - 12.5);        // 500 ft
    EXPECT_NEAR(profile_y(50, 90), 90 - 25 - 13.32, 1e-9);  // 5,000 ft
    EXPECT_DOUBLE_EQ(profile_y(200, 90), 90 - 65);        // 20,000 ft
    EXPECT_DOUBLE_EQ(profile_x(hms(7, 0), hms(6, 0), hms(8, 0), 36), 36 + 281);
    EXPECT_DOUBLE_EQ(profile_x(14400, 0, 0, 0), 281);     // a span of 0 is 8 hours
    EXPECT_EQ(profile_time_at(36 + 281, hms(6, 0), hms(8, 0), 36), hms(7, 0));
    const int heights[] = {0, 12, 25, 40, 55, 65, 200};
    const int alts[] = {0, 4, 10, 55, 100, 200, 600};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(profile_alt_at(heights[i]), alts[i]) << heights[i];
}

// A label is laid out only with a clear column between its span (its text
// and the raised text's shadow a column either side) and every span laid
// out before it, on either side. Here a time from 100, ten wide, takes
// columns 99 to 110; an hour mark ten wide, centred, takes x - 6 to x + 5
// and gives way to it.
TEST(RowLabels, AnHourMarkNeedsAClearColumnEitherSideOfATime)
{
    const struct {
        int mark_x;
        bool shown;
    } cases[] = {{92, true}, {93, false}, {117, false}, {118, true}};
    for (const auto& c : cases) {
        const std::vector<row_label> labels = {{100, 10, -1, false}, {c.mark_x, 10, 0, true}};
        const std::vector<std::optional<int>> laid = lay_out_labels(labels, 0, 300);
        ASSERT_EQ(laid.size(), 2u);
        EXPECT_EQ(laid[0], 100) << c.mark_x;
        EXPECT_EQ(laid[1].has_value(), c.shown) << c.mark_x;
        if (c.shown) {
            EXPECT_EQ(*laid[1], c.mark_x - 5) << c.mark_x;
        }
    }
}

// A route's time is never left out, and the times keep the route's order
// along the row. Where its own side meets the time before it, it goes to
// the other side of its point (a landing's own side ends at its point),
// where both do it moves along the row to the nearest place a blank
// glyph's width (four columns) clear of it, and where its own side passes
// the row's end it ends at its point. With no room left after the time
// before it, it ends at the row's end and the time before it goes to its
// other side. An hour mark shows whole or not at all: one that passes
// either end of the row is left out.
TEST(RowLabels, TimesMoveInOrderAndHourMarksGiveWayOrAreLeftOut)
{
    struct Case {
        const char* what;
        int hi;
        std::vector<row_label> labels;
        std::vector<std::optional<int>> laid;
    } cases[] = {
        {"clear", 300, {{100, 10, -1, false}, {120, 10, -1, false}}, {100, 120}},
        // A landing ending two columns past its point, from 104 to 113,
        // meets a take-off from 100: it starts at its point instead.
        {"other side", 300, {{100, 10, -1, false}, {113, 10, 1, false}}, {100, 113}},
        // A long take-off time (60 wide, 100..159 and its shadow 99..160)
        // and a landing inside it: moved to the first place past it.
        {"moved", 300, {{100, 60, -1, false}, {120, 20, -1, false}}, {100, 167}},
        // No room after it in a row ending at 180: the landing ends there
        // and the take-off ends at its point.
        {"no room after", 180, {{100, 60, -1, false}, {120, 20, -1, false}}, {41, 160}},
        {"passes the end", 300, {{100, 10, -1, false}, {295, 10, -1, false}}, {100, 286}},
        {"first mark cut", 300, {{4, 10, 0, true}, {50, 10, 0, true}}, {std::nullopt, 45}},
        {"last mark cut", 300, {{50, 10, 0, true}, {297, 10, 0, true}}, {45, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lay_out_labels(c.labels, 0, c.hi), c.laid) << c.what;
}

class OfferedChoices : public PlanTest {};

TEST_F(OfferedChoices, TasksByMissionType)
{
    struct Case {
        int mis_type;
        std::vector<int> tasks;
    } cases[] = {{0, {8}}, {5, {0, 12}}, {16, {0, 1, 7, 9}}, {19, {}}, {23, {0, 1, 8, 9, 11}}, {30, {}}};
    for (const Case& c : cases) {
        int flags[36] = {};
        EXPECT_EQ(offered_tasks(c.mis_type, flags), static_cast<int>(c.tasks.size())) << c.mis_type;
        std::vector<int> got;
        for (int t = 0; t < 13; ++t)
            if (flags[t])
                got.push_back(t);
        EXPECT_EQ(got, c.tasks) << c.mis_type;
    }
}

TEST_F(OfferedChoices, ActionsByWaypoint)
{
    plane_mission* m = air_mission(0, 1);
    flight* f = m->flights[0];
    auto actions = [&](int w) {
        int flags[36] = {};
        offered_actions(f, w, flags);
        std::vector<int> got;
        for (int a = 0; a < 16; ++a)
            if (flags[a])
                got.push_back(a);
        return got;
    };
    f->Add_waypoint(wp(1, 1));
    EXPECT_EQ(actions(0), std::vector<int>{14});
    for (int i = 1; i < 5; ++i) {
        FULL_WYPT_TYPE w = wp(1, 1, 0, i == 1 ? 6 : 0);
        w.index = i;
        f->Add_waypoint(w);
    }
    f->task = 2;
    EXPECT_EQ(actions(0), std::vector<int>{1});
    EXPECT_EQ(actions(4), std::vector<int>{2});
    EXPECT_EQ(actions(1), (std::vector<int>{0, 3, 4, 5, 8}));
    EXPECT_EQ(actions(2), (std::vector<int>{0, 3, 4, 5, 7, 8}));  // after a patrol
    f->task = 1;
    EXPECT_EQ(actions(3), (std::vector<int>{0, 5}));
    f->task = 4;
    EXPECT_EQ(actions(3), (std::vector<int>{0, 5, 6}));
}

TEST(FuelGauge, ColourBands)
{
    auto bands = [](double used) {
        std::vector<int> colours;
        for (const gauge_band& b : gauge_bands(used, 25))
            colours.push_back(b.colour);
        return colours;
    };
    EXPECT_EQ(bands(0.5), std::vector<int>{119});
    EXPECT_EQ(bands(0.95), (std::vector<int>{119, 44}));
    EXPECT_EQ(bands(1.5), (std::vector<int>{119, 44, 4}));
    EXPECT_TRUE(bands(0).empty());
    const std::vector<gauge_band> b = gauge_bands(3.0, 25);
    EXPECT_EQ(b.back().to, 75);  // the caller cuts it at the top of the bar
}

}  // namespace

namespace {

TEST_F(OfferedChoices, GaugeCapacityFromTheTanks)
{
    plane_mission* m = air_mission(0, 1);
    flight* f = m->flights[0];
    f->ac_type = 9;
    const AC_DATA_TYPE saved = AC[9];
    struct Case {
        int internal, full;
        std::vector<int> tanks;
        long capacity;
    } cases[] = {
        {400, 800, {27}, 500},
        {400, 800, {28, 28, 27}, 800},  // capped at the full range
        {400, 800, {}, 400},
        {800, 400, {28}, 800},          // internal range the larger: a tank adds nothing
    };
    for (const Case& c : cases) {
        AC[9].range_internal = c.internal;
        AC[9].range_max = c.full;
        for (int8_t& p : f->pylons)
            p = 0;
        for (size_t i = 0; i < c.tanks.size(); ++i)
            f->pylons[i] = static_cast<int8_t>(c.tanks[i]);
        const gauge_scale s = fuel_gauge_scale(f);
        EXPECT_EQ(s.capacity, c.capacity);
        EXPECT_DOUBLE_EQ(s.h, static_cast<double>(c.capacity) / c.internal * 25);
    }
    AC[9] = saved;
}

}  // namespace
