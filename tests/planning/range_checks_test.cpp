// Reach of a new air mission: tanker places of a side and the out-and-back
// test of a target, direct or through a tanker place.
#include "planning/range_checks.h"

#include "model/allocation.h"
#include "model/time_distance.h"
#include "support/plan_fixture.h"

namespace {

THR_POS_TYPE at(int x, int y)
{
    THR_POS_TYPE p;
    p.x = x;
    p.y = y;
    return p;
}

// A position due north-east of `from` whose distance from it is exactly
// `miles` (searched over whole sectors); fails the test when none is found.
THR_POS_TYPE at_miles(THR_POS_TYPE from, long miles)
{
    for (int a = 0; a < 200; ++a)
        for (int b = 0; b <= a; ++b) {
            THR_POS_TYPE p = at(from.x + a, from.y + b);
            if (distance(from, p) == miles)
                return p;
        }
    ADD_FAILURE() << "no position at " << miles << " miles";
    return from;
}

}  // namespace

class RangeChecks : public RulesTest {
protected:
    // A tanker flight of the side with the given route (task 4 unless told).
    flight* tanker(int side, std::initializer_list<FULL_WYPT_TYPE> route, int task = 4)
    {
        plane_mission* m = air(Qty_Pl_Ms, 8, 0, side);
        return add_flight(m, task, 17, 1, route);
    }
};

TEST_F(RangeChecks, DirectReachIsStrictlyUnderHalfTheRange)
{
    const THR_POS_TYPE base = at(50, 50);
    struct Case {
        int range;
        long miles;
        int expected;
    } cases[] = {
        {301, 149, 1}, {301, 150, 0},  // half of 301 is 150, and the test is strict
        {0, 0, 0},     {1, 0, 0},      // half 0: not even the base itself
        {2, 0, 1},
    };
    for (const Case& c : cases) {
        WPT_THR_POS_TYPE via;
        via.x = 77;
        const int got = within_range(base, at_miles(base, c.miles), nullptr, 0, &via, c.range, true);
        EXPECT_EQ(got, c.expected) << c.range << " " << c.miles;
        EXPECT_EQ(via.x, c.expected ? -1 : 77) << "via is written only on success";
    }
    // Without the check everything is in reach and via keeps its value.
    WPT_THR_POS_TYPE via;
    via.x = 77;
    EXPECT_EQ(within_range(base, at(399, 399), nullptr, 0, &via, 0, false), 1);
    EXPECT_EQ(via.x, 77);
}

TEST_F(RangeChecks, TankerPlacesOfTheSide)
{
    // Patrol loop first: the first waypoint gives the point.
    tanker(0, {wp(60, 60, 250, 7), wp(70, 70), wp(80, 80)});
    // Take-off, refuel, landing without a loop: the last-but-one (second).
    tanker(0, {wp(10, 10, 0, 1), wp(20, 20, 250, 5), wp(10, 10, 0, 2)});
    // Two waypoints, no loop: nothing.
    tanker(0, {wp(30, 30, 0, 1), wp(30, 30, 0, 2)});
    // Other side, other task: nothing.
    tanker(1, {wp(40, 40, 250, 7)});
    tanker(0, {wp(45, 45, 250, 7)}, 5);

    const FULL_WYPT_TYPE* points[10];
    const int n = refuel_points(0, points, 10, at(50, 50), 17);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(points[0]->x, 60);
    EXPECT_EQ(points[1]->x, 20);
    EXPECT_EQ(points[2], nullptr);

    // The first qualifying place in table order wins, though the second
    // lies closer to the target.
    const THR_POS_TYPE target = at(20, 26);
    WPT_THR_POS_TYPE via;
    const int range = 2 * static_cast<int>(distance(at(60, 60), target)) + 2;
    ASSERT_EQ(within_range(at(399, 0), target, points, n, &via, range, true), 1);
    EXPECT_EQ(via.x, 60);
    EXPECT_EQ(via.alt, 250);
}

TEST_F(RangeChecks, TankerPlacesFilteredByFullRangeAndCapacity)
{
    const THR_POS_TYPE start = at(50, 50);
    const long range = AC[2].range_max;  // 450 miles
    const THR_POS_TYPE edge = at_miles(start, range);
    const THR_POS_TYPE beyond = at_miles(start, range + 1);
    tanker(0, {wp(beyond.x, beyond.y, 250, 7)});
    tanker(0, {wp(edge.x, edge.y, 250, 7)});      // exactly the full range: kept
    tanker(0, {wp(beyond.x, beyond.y, 250, 7)});
    tanker(0, {wp(51, 51, 250, 7)});
    tanker(0, {wp(52, 52, 250, 7)});

    const FULL_WYPT_TYPE* points[3];
    EXPECT_EQ(refuel_points(0, points, 3, start, 2), 3);
    EXPECT_EQ(points[0]->x, edge.x);
    EXPECT_EQ(points[1]->x, 51);
    EXPECT_EQ(points[2]->x, 52);

    // More places than slots: the first in flight-list order, never more.
    for (int i = 0; i < 4; ++i)
        tanker(0, {wp(53 + i, 53, 250, 7)});
    const FULL_WYPT_TYPE* two[2];
    EXPECT_EQ(refuel_points(0, two, 2, start, 2), 2);
    EXPECT_EQ(two[0]->x, edge.x);
    EXPECT_EQ(two[1]->x, 51);
}

// The reach the builder and the picker share, at its exact edges: out and
// back within the figure, else out and back to the tanker the builder's
// search takes, which must be on station at or after the take-off.
TEST_F(RangeChecks, AirReachDirectOrThroughTheBuildersTanker)
{
    const THR_POS_TYPE base = at(50, 50);
    const THR_POS_TYPE target = at_miles(base, 300);
    const long morning = 8 * 3600L;
    struct Case {
        long reach;
        int expected;
    };
    // No tanker: 600 covers 300 out and 300 back; a mile less does not.
    for (const Case& c : {Case{600, 1}, Case{599, 0}, Case{400, 0}}) {
        WPT_THR_POS_TYPE via;
        via.x = 77;
        EXPECT_EQ(air_reach(base, target, c.reach, 0, morning, &via), c.expected) << c.reach;
        EXPECT_EQ(via.x, c.expected == 1 ? -1 : 77) << c.reach;
    }

    // A tanker on station 08:00 to 20:00 whose refuelling point (its second
    // waypoint) lies 100 miles from the target: 300 out and 100 back to it.
    const THR_POS_TYPE point = at_miles(target, 100);
    tanker(0, {wp(base.x, base.y, 0, 1, 8), wp(point.x, point.y, 250, 5, 9), wp(base.x, base.y, 0, 2, 20)});
    for (const Case& c : {Case{600, 1}, Case{400, 2}, Case{399, 0}}) {
        WPT_THR_POS_TYPE via;
        via.x = 77;
        EXPECT_EQ(air_reach(base, target, c.reach, 0, morning, &via), c.expected) << c.reach;
        EXPECT_EQ(via.x, c.expected == 2 ? point.x : c.expected == 1 ? -1 : 77) << c.reach;
    }
    // The other side's aircraft have no tanker; after 20:00 this one has left.
    EXPECT_EQ(air_reach(base, target, 400, 1, morning, nullptr), 0);
    EXPECT_EQ(air_reach(base, target, 400, 0, 20 * 3600L, nullptr), 0);
    EXPECT_EQ(air_reach(base, target, 400, 0, 20 * 3600L - 1200, nullptr), 2);
}

// A tanker patrol that takes off at 23:00 and lands at 01:30 keeps its
// landing as 1:30, below its take-off: the search takes it on station until
// 01:30 of the next day (a time past 86 400 on the search's clock), to the
// second. Each case starts the search one step (20 minutes) before the time
// its first pass tries.
TEST_F(RangeChecks, TankerSearchCountsAPatrolLandingPastMidnight)
{
    const THR_POS_TYPE point = at(70, 70);
    tanker(0, {wp(50, 50, 0, 1, 23), wp(point.x, point.y, 250, 5, 23, 30), wp(50, 50, 0, 2, 1, 30)});
    plane_mission* const patrol = plane_miss[Qty_Pl_Ms - 1];
    long from = 0, to = 0;
    ASSERT_TRUE(patrol_window(patrol, &from, &to));
    EXPECT_EQ(from, 23 * 3600L);
    EXPECT_EQ(to, 86400L + 1 * 3600 + 30 * 60);

    const long day = 86400;
    struct Case {
        long first_pass;
        bool found;
        long takeoff_after;
    } cases[] = {
        {22 * 3600L + 40 * 60, true, 23 * 3600L},   // waits one pass for the take-off
        {23 * 3600L, true, 23 * 3600L},             // from its take-off
        {day + 30 * 60, true, day + 30 * 60},       // 00:30
        {day + 90 * 60, true, day + 90 * 60},       // 01:30, its landing
        {day + 90 * 60 + 60, false, day + 91 * 60}, // 01:31: gone
    };
    for (const Case& c : cases) {
        long takeoff = c.first_pass - 1200;
        tanker_choice got;
        EXPECT_EQ(search_tanker(Qty_Pl_Ms, 0, at(90, 90), &takeoff, &got), c.found) << c.first_pass;
        EXPECT_EQ(takeoff, c.takeoff_after) << c.first_pass;
        EXPECT_EQ(got.mission, c.found ? patrol : nullptr) << c.first_pass;
        EXPECT_EQ(got.point.x, c.found ? point.x : 0) << c.first_pass;
    }
}

// A landing stored equal to the take-off is a patrol of no length, not one
// of a whole day: on station at that second and no other.
TEST_F(RangeChecks, TankerPatrolLandingAtItsTakeOffLastsNoTime)
{
    tanker(0, {wp(50, 50, 0, 1, 23), wp(70, 70, 250, 5, 23), wp(50, 50, 0, 2, 23)});
    long from = 0, to = 0;
    ASSERT_TRUE(patrol_window(plane_miss[Qty_Pl_Ms - 1], &from, &to));
    EXPECT_EQ(to, from);
    for (const long first_pass : {23 * 3600L, 23 * 3600L + 1}) {
        long takeoff = first_pass - 1200;
        tanker_choice got;
        EXPECT_EQ(search_tanker(Qty_Pl_Ms, 0, at(90, 90), &takeoff, &got), first_pass == 23 * 3600L)
            << first_pass;
    }
}

// A mission's flights take their aircraft one after another, each from what
// the ones before it left, as the builder takes them. Two SLX (1090) and two
// F-15 (2879) stand at the base; the escort asks first and prefers the SLX,
// as does the strike after it. Out and back within 1090 the escort takes
// the SLX and the strike the F-15. Farther, the escort must take the
// F-15, leaving the strike the SLX that cannot fly it: not reached, though
// each flight alone, on the whole base, reaches 2879. A tanker near the
// target brings the SLX back within reach.
TEST_F(RangeChecks, MissionReachTakesEachFlightsAircraftFromWhatIsLeft)
{
    Global_Mode = 1;
    Global_Reserved_Sanctity = 0;
    world_status_conf[1] = 8;
    base* b = airbase_at(1, 50, 50);
    for (int type : {5, 5, 7, 7})
        unit_at(0, type, 0, 1, 50, 50);
    const std::vector<asked_flight> escorted_strike = {{0, 2}, {2, 2}};
    ASSERT_EQ(ac_reach(b, 2, 2).reach, 2879);
    const long morning = 8 * 3600L;
    struct Case {
        long out;
        int expected;
    };
    // The sectors nearest to and farthest from the base on either side of
    // 545 miles out (whole sectors do not give every distance).
    THR_POS_TYPE inside = b->pos, outside = b->pos;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y <= x; ++y) {
            const THR_POS_TYPE p = at(b->pos.x + x, b->pos.y + y);
            const long d = distance(b->pos, p);
            if (d <= 545 && d > distance(b->pos, inside))
                inside = p;
            if (d > 545 && (outside.x == b->pos.x || d < distance(b->pos, outside)))
                outside = p;
        }
    ASSERT_GE(distance(b->pos, inside), 540);
    ASSERT_LE(distance(b->pos, outside), 550);
    for (const Case& c : {Case{500, 1}, Case{distance(b->pos, inside), 1}, Case{distance(b->pos, outside), 0}}) {
        const THR_POS_TYPE target = c.out == distance(b->pos, inside)    ? inside
                                    : c.out == distance(b->pos, outside) ? outside
                                                                         : at_miles(b->pos, c.out);
        WPT_THR_POS_TYPE via;
        via.x = 77;
        EXPECT_EQ(mission_reach(b, target, escorted_strike, 0, morning, &via), c.expected) << c.out;
        EXPECT_EQ(via.x, c.expected == 1 ? -1 : 77) << c.out;
        // The strike alone reaches all of them.
        EXPECT_EQ(mission_reach(b, target, {{2, 2}}, 0, morning, nullptr), 1) << c.out;
    }
    // Nothing was taken by the trials.
    for (int i = 0; i < Num_Mobiles; ++i)
        EXPECT_EQ(Mobile[i]->mission, -1) << i;

    // Just past 545 out and 100 back from the tanker's point fit the SLX's
    // 1090.
    const THR_POS_TYPE target = outside;
    const THR_POS_TYPE point = at_miles(target, 100);
    tanker(0, {wp(50, 50, 0, 1, 8), wp(point.x, point.y, 250, 5, 9), wp(50, 50, 0, 2, 20)});
    WPT_THR_POS_TYPE via;
    EXPECT_EQ(mission_reach(b, target, escorted_strike, 0, morning, &via), 2);
    EXPECT_EQ(via.x, point.x);
    EXPECT_EQ(via.y, point.y);
}
