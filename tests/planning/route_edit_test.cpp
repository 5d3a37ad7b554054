// Route edits, re-timing, leg speed limits and the repair of too fast legs,
// the flight windows' time edit and what a profile drag does to the plan.
#include "planning/route_edit.h"

#include <gtest/gtest.h>

#include "model/time_distance.h"
#include "support/plan_fixture.h"

namespace {

// Aircraft type of every flight that route() builds; SetUp overwrites this entry's speeds and
// TearDown puts the copy back, so the leg figures below rest on 400 and 600 mph alone.
constexpr int kType = 3;

class RouteEdit : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // Copy of the shared table entry, so speed changes made here and inside tests (one sets
        // both speeds to 0) do not carry over into later tests.
        saved = AC[kType];
        // With 400 mph low and 600 high, the leg speed falls between them by the mean altitude of
        // the leg. At a mean of 5,000 ft it is 450 mph, and 320 miles then take 2,560 s, the
        // figure the re-timing tests expect.
        AC[kType].speed_low = 400;
        AC[kType].speed_high = 600;
        world_status_conf[0] = 0;
        world_status_conf[1] = 6;
        // Side 0 airbase at (100,100): routes that start and end there reserve their take-off and
        // landing here, and slots_of(home, 0) reads those reservations back as "hh:mm/action/…"
        // entries.
        home = airbase_at(0, 100, 100);
        // Mission that every flight made by route() joins.
        m = air(0, 4, 0);
    }
    void TearDown() override
    {
        AC[kType] = saved;
        // TearDown resets the entry that SetUp set to 6, then lets the base fixture tear down
        // last.
        world_status_conf[1] = 0;
        RulesTest::TearDown();
    }

    // Adds a kType flight to m; task 2 unless told, and the standby test passes 8.
    flight* route(std::initializer_list<FULL_WYPT_TYPE> wps, int task = 2)
    {
        return add_flight(m, task, kType, 2, wps);
    }

    // Time of waypoint i in seconds, as the hms(...) values and the second counts in these tests
    // are.
    static long t(flight* f, int i) { return wpt_digital(f->wpts[i]); }

    AC_DATA_TYPE saved;
    base* home = nullptr;
    plane_mission* m = nullptr;
};

TEST_F(RouteEdit, AddBeforeTheLandingTakesTheMidpoint)
{
    // Take-off at x 10 at 07:00, landing at x 13 at 08:00: the inserted point takes x (10+13)/2 =
    // 11 and the mid time 07:30, and the landing moves to index 2 with its action kept.
    flight* f = route({wp(10, 50, 0, 1, 7, 0), wp(13, 50, 0, 2, 8, 0, 1)});
    EXPECT_EQ(add_wpt(f, f->wpts[1], nullptr, nullptr), 1);
    ASSERT_EQ(f->wpt_count, 3);
    EXPECT_EQ(f->wpts[1]->x, 11);
    EXPECT_EQ(f->wpts[1]->alt, 2);  // 200 feet: neither take-off nor landing
    EXPECT_EQ(f->wpts[1]->action, 0);
    EXPECT_EQ(t(f, 1), hms(7, 30, 0));
    EXPECT_EQ(f->wpts[2]->action, 2);
    EXPECT_EQ(f->wpts[2]->index, 2);
}

TEST_F(RouteEdit, AddToAStandbyFlightMakesAReservedRoundTrip)
{
    // One waypoint with action 14 and task 8. Adding a waypoint turns it into a take-off and a
    // landing in the same place, 300 s apart, and both are reserved at once at home.
    flight* f = route({wp(100, 100, 0, 14, 7, 0)}, 8);
    EXPECT_EQ(add_wpt(f, f->wpts[0], nullptr, nullptr), 1);
    ASSERT_EQ(f->wpt_count, 2);
    EXPECT_EQ(f->wpts[0]->action, 1);
    EXPECT_EQ(f->wpts[1]->action, 2);
    EXPECT_EQ(f->wpts[1]->x, 100);
    EXPECT_EQ(t(f, 1) - t(f, 0), 300);
    EXPECT_EQ(f->end_edit, 0);  // served at once
    EXPECT_EQ(slots_of(home, 0), "07:00/1/0 07:05/2/0");
}

TEST_F(RouteEdit, AddRefusals)
{
    flight* f = route({wp(10, 50, 0, 1, 7, 0), wp(13, 50, 0, 2, 8, 0)});
    // Fills the route up to MAX_WPTS, so the next add must be refused with 0.
    for (int i = 2; i < MAX_WPTS; ++i)
        add_wpt(f, f->wpts[0], nullptr, nullptr);
    ASSERT_EQ(f->wpt_count, MAX_WPTS);
    EXPECT_EQ(add_wpt(f, f->wpts[0], nullptr, nullptr), 0);

    ship_mission* s = sea(1, 5, 0);
    group* g = add_group(s, 0, 0, 1, {wp(1, 1, 0, 0, 7, 0), wp(5, 1, 0, 0, 9, 0)});
    // A group cannot take a waypoint after its last one. Inserting after its first instead takes
    // the midpoint of x 1 and 5, which is 3.
    EXPECT_EQ(add_wpt(g, g->wpts[1], nullptr, nullptr), 0);  // after a group's last
    EXPECT_EQ(add_wpt(g, g->wpts[0], nullptr, nullptr), 1);
    EXPECT_EQ(g->wpts[1]->x, 3);
}

TEST_F(RouteEdit, AddBeforeAWaypointWithoutFixedTimeStaysInOrder)
{
    // The landing holds no fixed time: the new waypoint cannot lie before
    // its predecessor.
    flight* f = route({wp(10, 50, 0, 1, 7, 0), wp(12, 50, 100, 0, 7, 30), wp(13, 50, 0, 2)});
    EXPECT_EQ(add_wpt(f, f->wpts[1], nullptr, nullptr), 1);
    EXPECT_GE(t(f, 2), t(f, 1));
}

TEST_F(RouteEdit, DeleteTheLandingDeletesTheWaypointBeforeIt)
{
    // Deleting the landing removes the waypoint before it. The landing then follows the take-off
    // at altitude 0, and since both lie in one sector it lands 300 s after take-off.
    flight* f = route({wp(10, 50, 0, 1, 7, 0), wp(20, 50, 150, 0, 7, 30), wp(10, 50, 40, 2, 8, 0)});
    EXPECT_EQ(del_wpt(f, f->wpts[2], nullptr, nullptr), 1);
    ASSERT_EQ(f->wpt_count, 2);
    EXPECT_EQ(f->wpts[0]->action, 1);
    EXPECT_EQ(f->wpts[1]->action, 2);
    EXPECT_EQ(f->wpts[1]->alt, 0);
    EXPECT_EQ(t(f, 1), hms(7, 5));  // same sector: take-off + 300 seconds
    EXPECT_EQ(del_wpt(f, f->wpts[0], nullptr, nullptr), 0);
}

TEST_F(RouteEdit, DeletingDownToOneMakesAnInterceptorOnStandby)
{
    flight* f = route({wp(100, 100, 0, 1, 7, 0), wp(120, 100, 0, 2, 8, 0)});
    f->tgt_area_specified = f->attk_pattern_specified = 1;
    // A slot added by hand at home must also be gone once the flight falls to one waypoint.
    add_tslot(home, 0, 0, 1);
    EXPECT_EQ(del_wpt(f, f->wpts[1], nullptr, nullptr), 1);
    ASSERT_EQ(f->wpt_count, 1);
    // The lone waypoint becomes standby (action 14, task 8), loses its target and attack flags and
    // its time, and frees every reservation at home.
    EXPECT_EQ(f->wpts[0]->action, 14);
    EXPECT_EQ(f->task, 8);
    EXPECT_EQ(f->tgt_area_specified + f->attk_pattern_specified, 0);
    EXPECT_EQ(t(f, 0), 0);
    EXPECT_EQ(slots_of(home, 0), "");
}

// Every route edit the user makes is unsaved work; a refused one is not.
TEST_F(RouteEdit, EveryEditCountsAsUnsavedWork)
{
    flight* f = route({wp(10, 50, 0, 1, 7, 0), wp(20, 50, 150, 0, 7, 30), wp(10, 50, 40, 2, 8, 0)});
    ship_mission* s = sea(1, 5, 0);
    group* g = add_group(s, 12, 36, 1, {wp(10, 10, 0, 0, 7, 0), wp(12, 10, 0, 0, 8, 0)});
    // Reads the global edit counter; each check states the running total expected after the steps
    // above it.
    auto counted = [](const char* what, int expected_count) {
        EXPECT_EQ(changes[CHANGE_EDITS], expected_count) << what;
    };
    EXPECT_EQ(del_wpt(f, f->wpts[0], nullptr, nullptr), 0);
    EXPECT_EQ(del_wpt(g, g->wpts[0], nullptr, nullptr), 0);
    counted("refused deletions", 0);
    EXPECT_EQ(add_wpt(f, f->wpts[0], nullptr, nullptr), 1);
    counted("a flight's waypoint added", 1);
    EXPECT_EQ(del_wpt(f, f->wpts[1], nullptr, nullptr), 1);
    counted("a flight's waypoint deleted", 2);
    EXPECT_EQ(add_wpt(g, g->wpts[0], nullptr, nullptr), 1);
    EXPECT_EQ(del_wpt(g, g->wpts[1], nullptr, nullptr), 1);
    counted("a group's waypoint added and deleted", 4);
    EXPECT_EQ(store_waypoint_time(f, f->wpts[1], hms(7, 40, 0)), 1);
    counted("a time from the pop-up", 5);
    // A stepper that returns -1 means the counter was not stepped: nothing is stored and nothing
    // is counted.
    EXPECT_EQ(edit_waypoint_time(f, 1, 13, [] { return -1L; }), -1);
    counted("a time counter not stepped", 5);
    EXPECT_EQ(edit_waypoint_time(f, 1, 13, [] { return hms(7, 45, 0); }), hms(7, 45, 0));
    counted("a time counter stepped", 6);
    const FULL_WYPT_TYPE before = *f->wpts[1];
    // A drag whose waypoint still equals its before-copy counts nothing; raising its altitude by
    // 10 makes it count.
    propagate_profile_drag(f, 1, before, {});
    counted("a drag that moved nothing", 6);
    f->wpts[1]->alt += 10;
    propagate_profile_drag(f, 1, before, {});
    counted("a drag in the profile", 7);
}

TEST_F(RouteEdit, LegTimesAndLimits)
{
    // 125 sectors = 320 miles.
    struct Case {
        int alt0, alt1;
        double seconds;
        int limit;
    } cases[] = {
        {100, 100, 320.0 / 500 * 3600, 400},   // 10,000 ft: halfway between the speeds
        {300, 300, 320.0 / 600 * 3600, 600},   // 30,000 ft: the high speed
        {0, 0, 320.0 / 400 * 3600, 400},
        {150, 250, 320.0 / 600 * 3600, 600},   // mean exactly 20,000 ft
    };
    for (const Case& c : cases) {
        flight* f = route({wp(0, 10, c.alt0, 1, 7, 0), wp(125, 10, c.alt1, 2, 9, 0)});
        // Worked case: 320 miles at a mean of 10,000 ft run at 500 mph, which gives 2,304 s. The
        // limit stays at the low speed below a mean of 20,000 ft and takes the high speed from
        // there on.
        EXPECT_NEAR(shortest_leg_seconds(f, 1), c.seconds, 1e-6) << c.alt0 << " " << c.alt1;
        EXPECT_EQ(leg_speed_limit(f, 1), c.limit) << c.alt0 << " " << c.alt1;
    }
}

TEST_F(RouteEdit, RetimingPushesUnreachableWaypointsAndMovesTheReservations)
{
    flight* f = route({wp(0, 10, 0, 1, 7, 0), wp(125, 10, 100, 0, 7, 10), wp(0, 10, 0, 2, 7, 20)});
    // Moving home under the first and last waypoints makes the landing one that home reserves.
    home->pos.x = 0;
    home->pos.y = 10;
    EXPECT_EQ(validify_wpt_times(f), 1);
    // Waypoint 1 is pushed from 07:10 to the earliest time the leg allows, and the landing follows
    // by at least the same leg time back.
    EXPECT_EQ(t(f, 1), hms(7, 0) + 2560);  // 320 miles at 5,000 ft: 450 mph
    EXPECT_GE(t(f, 2), t(f, 1) + 2560);
    EXPECT_NE(slots_of(home, 0).find("/2/0"), std::string::npos);  // landing reserved
}

// A ferry lands away from its airbase: the re-timing moves its landing's
// reservation at the airbase under its last waypoint, and its home
// airbase keeps only its take-off.
TEST_F(RouteEdit, RetimingAFerryMovesItsLandingWhereItLands)
{
    // Ferry mission type: its landing belongs to the airbase at its last waypoint, not to home.
    m->mis_type = 13;
    base* dest = airbase_at(1, 125, 10);
    flight* f = route({wp(0, 10, 0, 1, 7, 0), wp(60, 10, 100, 0, 7, 10), wp(125, 10, 0, 2, 7, 20)});
    home->pos.x = 0;
    home->pos.y = 10;
    home->Add_Timeslot(slot(7, 0, 0, 0, 1));
    dest->Add_Timeslot(slot(7, 20, 0, 0, 2));
    EXPECT_EQ(validify_wpt_times(f), 1);
    ASSERT_GT(t(f, 2), hms(7, 20));  // 320 miles at 5,000 ft cannot be flown in 20 minutes
    EXPECT_EQ(slots_of(home, 0), "07:00/1/0");
    char landing[16];
    // The expected destination slot is built from the re-timed landing, as hh:mm taken from its
    // seconds.
    std::snprintf(landing, sizeof landing, "%02ld:%02ld/2/0", t(f, 2) / 3600, t(f, 2) / 60 % 60);
    EXPECT_EQ(slots_of(dest, 0), landing);
}

TEST_F(RouteEdit, SpeedRepairMovesTheLegAndEveryLaterWaypoint)
{
    // 320 miles in 20 minutes: far above 400 mph.
    flight* f = route({wp(0, 10, 0, 1, 7, 0), wp(125, 10, 0, 0, 7, 20), wp(130, 10, 0, 2, 9, 0)});
    const long later = t(f, 2);
    // Leg 1 covers 320 miles in 20 minutes, so it is delayed. The test requires the delay to be a
    // whole number of 20 s steps, to bring the leg to 400 mph or less, and to shift the landing by
    // exactly the same delay.
    const long delay = repair_leg_speeds(f, 1);
    EXPECT_GT(delay, 0);
    EXPECT_EQ(delay % 20, 0);
    EXPECT_LE(f->Get_Wpt_Speed(1), 400);
    EXPECT_GT(f->Get_Wpt_Speed(1) + 1e-9, 320.0 / ((t(f, 1) - t(f, 0) + 20) / 3600.0) - 1e-6);
    EXPECT_EQ(t(f, 2), later + delay);
}

TEST_F(RouteEdit, SpeedRepairLeavesALaterTooFastLegAndEndsWithoutALimit)
{
    flight* f = route({wp(0, 10, 0, 1, 7, 0), wp(5, 10, 0, 0, 8, 0), wp(130, 10, 0, 2, 8, 1)});
    // Repair starts at leg 1, which is slow (5 sectors in an hour). The too fast leg 2 (125
    // sectors in 60 s) is left alone, so the result is 0 and the landing keeps 08:01.
    EXPECT_EQ(repair_leg_speeds(f, 1), 0);
    EXPECT_EQ(t(f, 2), hms(8, 1));
    AC[kType].speed_low = AC[kType].speed_high = 0;  // no limit: nothing to repair
    EXPECT_EQ(repair_leg_speeds(f, 2), 0);
}

TEST_F(RouteEdit, TimeEditUndoesAStepThatMakesTheNextLegTooFast)
{
    // Leg 2 needs 2,880 s at 400 mph; it has 2,885.
    flight* f = route({wp(0, 10, 0, 1, 7, 0), wp(5, 10, 0, 0, 8, 0), wp(130, 10, 0, 2, 8, 48, 5)});
    int stored = 0;
    // Stepping waypoint 1 to 08:00:10 leaves leg 2 only 2,875 s. The stepped value is still
    // returned and the store callback still runs once, but the waypoint is set back to 08:00.
    // Stepping to 07:59:55 gives 2,890 s and is kept.
    EXPECT_EQ(edit_waypoint_time(f, 1, 13, [] { return hms(8, 0, 10); }, [&] { ++stored; }),
              hms(8, 0, 10));
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(t(f, 1), hms(8, 0));  // set back
    EXPECT_EQ(edit_waypoint_time(f, 1, 13, [] { return hms(7, 59, 55); }), hms(7, 59, 55));
    EXPECT_EQ(t(f, 1), hms(7, 59, 55));
    EXPECT_EQ(edit_waypoint_time(f, 1, 13, [] { return -1L; }), -1);
    EXPECT_EQ(t(f, 1), hms(7, 59, 55));
}

TEST_F(RouteEdit, TimeEditFirstMovesATooFastIncomingLegWithinItsBound)
{
    flight* f = route({wp(0, 10, 0, 1, 7, 0), wp(125, 10, 0, 0, 7, 30), wp(126, 10, 0, 2, 12, 0)});
    bool asked = false;
    // The incoming leg (125 sectors in 30 minutes) is too fast, so the edit moves the time itself
    // without calling the stepper. It returns 07:30 plus 65 s; the leg is still too fast, so the
    // waypoint keeps 07:30.
    const long v = edit_waypoint_time(f, 1, 13, [&] { asked = true; return 0L; });
    EXPECT_FALSE(asked);
    EXPECT_EQ(v, hms(7, 30) + 13 * 5);
    EXPECT_EQ(t(f, 1), hms(7, 30));  // still too fast: the old time comes back
}

TEST_F(RouteEdit, WaypointModifyChangesOnlyTheOldStandardAltitude)
{
    const int a = 5, b = 6;
    // Only kType is restored by TearDown, so this test saves and restores both entries it changes.
    const AC_DATA_TYPE sa = AC[a], sb = AC[b];
    AC[a].cruise_alt = 150;
    AC[b].cruise_alt = 300;
    flight* f = route({wp(0, 10, 0, 1), wp(5, 10, 150), wp(6, 10, 200), wp(7, 10, 150), wp(0, 10, 0, 2)});
    f->ac_type = b;
    Waypoint_Modify(f, a);
    // Points at the old type's cruise altitude 150 take the new type's 300. The 200 point and the
    // take-off and landing at 0 are left as they were.
    const int want[] = {0, 300, 200, 300, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f->wpts[i]->alt, want[i]) << i;
    AC[a] = sa;
    AC[b] = sb;
}

class ProfileDrag : public RouteEdit {};

TEST_F(ProfileDrag, MarkedWaypointsMoveByTheSameTimeAndAltitude)
{
    flight* f = route({wp(0, 10, 0, 1, 7, 0), wp(5, 10, 100, 0, 8, 0), wp(0, 10, 0, 2, 10, 0)});
    flight* g = route({wp(0, 10, 0, 1, 7, 10), wp(5, 10, 100, 0, 8, 10), wp(0, 10, 0, 2, 10, 0)});
    const FULL_WYPT_TYPE before = *f->wpts[1];
    // f's waypoint 1 is dragged by 10 minutes and 50 altitude units. The marked waypoint of g
    // moves by the same amounts, 08:10 to 08:20, and f's own entry in the marked list does not
    // move it a second time.
    f->wpts[1]->minute = 10;
    f->wpts[1]->alt = 150;
    propagate_profile_drag(f, 1, before, {{g, g->wpts[1]}, {f, f->wpts[1]}});
    EXPECT_EQ(t(g, 1), hms(8, 20));
    EXPECT_EQ(g->wpts[1]->alt, 150);
    EXPECT_EQ(t(f, 1), hms(8, 10));  // the dragged one itself moves once
    EXPECT_EQ(f->wpts[1]->alt, 150);
}

// A landing kept as the next day's hour (00:07), which the profile shows
// after the day before's times and stores dragged as 24:10, moved three
// minutes: the marked waypoints move three minutes, not a day.
TEST_F(ProfileDrag, ALandingPastMidnightMovesTheMarkedByItsOwnShift)
{
    flight* f = route({wp(0, 10, 0, 1, 16, 21), wp(5, 10, 100, 0, 17, 0), wp(0, 10, 0, 2, 0, 7)});
    flight* g = route({wp(0, 10, 0, 1, 16, 30), wp(5, 10, 100, 0, 17, 10), wp(0, 10, 0, 2, 20, 0)});
    const FULL_WYPT_TYPE before = *f->wpts[2];
    // The landing is stored as 00:07 and dragged to 24:10 (86,400 + 600 s). The shift counted is 3
    // minutes, so g's 17:10 becomes 17:13.
    set_wpt_digital(f->wpts[2], 86400 + hms(0, 10));
    propagate_profile_drag(f, 2, before, {{g, g->wpts[1]}});
    EXPECT_EQ(t(g, 1), hms(17, 13));
    EXPECT_EQ(t(f, 2), 86400 + hms(0, 10));
}

TEST_F(ProfileDrag, ATakeOffMovedLaterRenewsItsSlot)
{
    flight* f = route({wp(100, 100, 0, 1, 7, 0), wp(105, 100, 100, 0, 8, 0), wp(100, 100, 0, 2, 10, 0)});
    verify_tslots(f);
    f->end_edit = 3;
    verify_tslots(f);
    ASSERT_EQ(slots_of(home, 0), "07:00/1/0 10:00/2/0");
    const FULL_WYPT_TYPE before = *f->wpts[0];
    // A take-off dragged from 07:00 to 07:30 replaces its slot; the landing slot stays at 10:00.
    f->wpts[0]->minute = 30;
    EXPECT_EQ(propagate_profile_drag(f, 0, before, {}), 1);
    EXPECT_EQ(slots_of(home, 0), "07:30/1/0 10:00/2/0");
}

TEST_F(ProfileDrag, ATakeOffTimeTypedInThePopUpMovesItsSlotToo)
{
    flight* f = route({wp(100, 100, 0, 1, 7, 0), wp(105, 100, 100, 0, 8, 0), wp(100, 100, 0, 2, 10, 0)});
    verify_tslots(f);
    f->end_edit = 3;
    verify_tslots(f);
    ASSERT_EQ(slots_of(home, 0), "07:00/1/0 10:00/2/0");
    EXPECT_EQ(store_waypoint_time(f, f->wpts[0], hms(7, 40)), 1);
    EXPECT_EQ(t(f, 0), hms(7, 40));
    EXPECT_EQ(slots_of(home, 0), "07:40/1/0 10:00/2/0");
    // Another waypoint's time leaves the take-off where it is.
    EXPECT_EQ(store_waypoint_time(f, f->wpts[1], hms(8, 30)), 1);
    EXPECT_EQ(t(f, 1), hms(8, 30));
    EXPECT_EQ(slots_of(home, 0), "07:40/1/0 10:00/2/0");
}

TEST_F(ProfileDrag, APushedLandingRenewsItsLandingSlot)
{
    // The way back covers 125 sectors in 5 minutes, so dragging waypoint 1 to 08:10 pushes the
    // landing to at least 08:10 plus 2,560 s. The old 08:05 landing slot has to give way to a new
    // one.
    flight* f = route({wp(100, 100, 0, 1, 7, 0), wp(225, 100, 100, 0, 8, 0), wp(100, 100, 0, 2, 8, 5)});
    f->end_edit = 3;
    verify_tslots(f);
    const FULL_WYPT_TYPE before = *f->wpts[1];
    f->wpts[1]->minute = 10;
    EXPECT_EQ(propagate_profile_drag(f, 1, before, {}), 1);
    EXPECT_GE(t(f, 2), hms(8, 10) + 2560);
    const std::string slots = slots_of(home, 0);
    EXPECT_EQ(slots.find("08:05/2"), std::string::npos) << slots;
    EXPECT_NE(slots.find("/2/0"), std::string::npos) << slots;
}

TEST_F(ProfileDrag, AFlightWithoutItsAirbaseAndManyFlightsAtOnce)
{
    std::vector<marked_wypt> marked;
    for (int i = 0; i < 7; ++i) {
        plane_mission* other = air(10 + i, 4, 77);
        flight* g = add_flight(other, 8, kType, 1, {wp(0, 10, 0, 1, 7, 0), wp(0, 10, 0, 2, 12, 0)});
        // Airbase 77 does not exist, so these flights have no base to reserve at, yet their marked
        // take-offs must still move.
        ASSERT_EQ(g->home_base, 77);  // no such airbase
        marked.push_back({g, g->wpts[0]});
    }
    flight* f = route({wp(0, 10, 0, 1, 7, 0), wp(5, 10, 100, 0, 8, 0), wp(0, 10, 0, 2, 10, 0)});
    const FULL_WYPT_TYPE before = *f->wpts[1];
    f->wpts[1]->minute = 5;
    // The 5 minute drag moves all seven marked take-offs to 07:05.
    EXPECT_EQ(propagate_profile_drag(f, 1, before, marked), 1);
    for (const marked_wypt& mw : marked)
        EXPECT_EQ(t(mw.owner, 0), hms(7, 5));  // every one of the seven moved
}

}  // namespace

// A ferry's landing is reserved at its destination; a time typed in the
// pop-up that pushes the landing on moves that reservation there, and
// leaves none at the base the ferry leaves from.
TEST_F(ProfileDrag, AFerrysPushedLandingStaysReservedAtItsDestination)
{
    m->mis_type = 13;
    base* dest = airbase_at(1, 225, 100);
    flight* f = route({wp(100, 100, 0, 1, 7, 0), wp(160, 100, 100, 0, 7, 10), wp(225, 100, 0, 2, 8, 5)});
    f->end_edit = 3;
    verify_tslots(f);
    ASSERT_EQ(slots_of(home, 0), "07:00/1/0");
    ASSERT_EQ(slots_of(dest, 0), "08:05/2/0");
    // At 07:50 the 65 sectors left to the destination cannot be flown by 08:05. The landing is
    // pushed later, its slot moves with it at dest, and home keeps only the take-off.
    EXPECT_EQ(store_waypoint_time(f, f->wpts[1], hms(7, 50)), 1);
    EXPECT_GT(t(f, 2), hms(8, 5));
    EXPECT_EQ(slots_of(home, 0), "07:00/1/0");
    char held[16];
    std::snprintf(held, sizeof held, "%02ld:%02ld/2/0", t(f, 2) / 3600, t(f, 2) / 60 % 60);
    EXPECT_EQ(slots_of(dest, 0), held);
}
