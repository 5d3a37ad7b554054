// Route timing, speed and fuel; mission synchronisation.
#include "support/plan_fixture.h"
#include "model/lists.h"
#include "model/time_distance.h"

using Timing = RulesTest;
using Sync = RulesTest;

TEST_F(Timing, LegsTimesAndSpeeds)
{
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 2, {wp(0, 0, 0, 1, 10, 0), wp(3, 4), wp(6, 8, 0, 0, 9, 0)});
    EXPECT_EQ(f->Get_Leg_Length(0), -1);
    EXPECT_EQ(f->Get_Leg_Length(1), 12);  // 12.8 miles, truncated
    const WPT_TIME_TYPE t1 = f->Get_waypoint_time(1);  // unfixed and no patrol: no time
    EXPECT_EQ(digital_time(t1), 0);
    EXPECT_EQ(digital_time(f->Get_waypoint_time(0)), hms(10, 0));
    EXPECT_EQ(f->Get_Wpt_Speed(0), -1.0);
    f->Set_waypoint_time_digital(1, hms(9, 30));
    EXPECT_EQ(f->Get_Wpt_Speed(2), -1.0);  // ends before it starts
    f->Set_waypoint_time_digital(2, 90000);
    EXPECT_EQ(f->wpts[2]->hour, 25);
    EXPECT_EQ(f->wpts[2]->minute, 0);
    EXPECT_NEAR(f->Get_Wpt_Speed(2, 100.0), 100.0 / (90000 - hms(9, 30)) * 3600, 1e-9);
    flight empty;
    EXPECT_EQ(empty.Get_waypoint_time_digital(3), 0);  // no route: nothing read
}

// A carried route's times may lie before the clock's day (hours reduced by
// the days gone by); an edit that sets such a time, or one a little later,
// stores what it reads back, for flights and groups alike.
TEST_F(Timing, TimesBeforeTheDayReadBackAsStored)
{
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 2, {wp(0, 0, 0, 1, 10, 0), wp(3, 4), wp(6, 8)});
    auto* g = new group();
    g->Add_waypoint(wp(0, 0));
    for (long t : {-4 * 3600L, -4 * 3600L + 5, -12600L, -1L, 0L, 59L, 90000L}) {
        f->Set_waypoint_time_digital(1, static_cast<unsigned long>(t));
        g->Set_waypoint_time_digital(0, static_cast<unsigned long>(t));
        EXPECT_EQ(f->Get_waypoint_time_digital(1), t);
        EXPECT_EQ(g->Get_waypoint_time_digital(0), t);
        EXPECT_GE(f->wpts[1]->minute, 0) << t;
        EXPECT_GE(f->wpts[1]->second, 0) << t;
    }
    // Half past three before the day: hour -4 and 30 minutes.
    f->Set_waypoint_time_digital(1, static_cast<unsigned long>(-12600L));
    EXPECT_EQ(f->wpts[1]->hour, -4);
    EXPECT_EQ(f->wpts[1]->minute, 30);
    delete g;
}

// Read along its route, a time before the take-off's is one past midnight
// kept as the hour of the day it falls on: it comes after the take-off, at
// the first such time of day. At the take-off's own time and after it, and
// as an hour past 23, a time is as kept.
TEST(TimeOnRoute, ATimeBeforeTheTakeOffsFallsAfterIt)
{
    constexpr long D = 86400, H = 3600, M = 60;
    const struct {
        long t, takeoff, on_route;
    } cases[] = {
        {7 * M, 16 * H + 21 * M, D + 7 * M},                 // the early-warning patrol's landing
        {0, 22 * H + 40 * M, D},                             // exactly midnight
        {16 * H + 21 * M - 1, 16 * H + 21 * M, D + 16 * H + 21 * M - 1},
        {16 * H + 21 * M, 16 * H + 21 * M, 16 * H + 21 * M},
        {25 * H + 20 * M, 23 * H + 55 * M, 25 * H + 20 * M},  // kept past 23
        {2 * H, 25 * H, D + 2 * H},                          // after a take-off kept past 23
        {7 * M - D, 16 * H + 21 * M - D, 7 * M},             // a carried route, a day back
    };
    for (const auto& c : cases)
        EXPECT_EQ(time_on_route(c.t, c.takeoff), c.on_route) << c.t << " after " << c.takeoff;
}

TEST_F(Timing, PatrolLoopsFitBetweenArrivalAndPatrolEnd)
{
    ASSERT_EQ(AC[8].mission_speed, 450);
    plane_mission* m = air(0, 2, 1);
    flight* f = add_flight(m, 8, 8, 2,
                           {wp(0, 0, 0, 1, 10, 0), wp(10, 0, 0, 6), wp(10, 10, 0, 6), wp(0, 10, 0, 7, 12, 0),
                            wp(0, 0, 0, 2, 12, 30)});
    // A = 25 miles to the patrol area (200 s at 450), B = 75 miles a loop,
    // arrival 10:03:20, patrol until 12:00: 11 loops at 424 mph.
    EXPECT_EQ(f->Get_waypoint_time_digital(2, 1), 424);
    EXPECT_EQ(f->loops, 11);
    EXPECT_EQ(f->Get_waypoint_time_digital(1), hms(10, 3, 20));
    EXPECT_EQ(f->Get_waypoint_time_digital(2), hms(10, 3, 20) + 212);
    EXPECT_EQ(f->Get_waypoint_time_digital(3, 3), 800);  // (A + B) / v
    EXPECT_NEAR(f->Get_Wpt_Speed(2), 424.0, 1e-9);
    // A patrol that ends earlier in the day ends the next day.
    f->Set_waypoint_time_digital(3, hms(0, 30));
    EXPECT_EQ(f->Get_waypoint_time_digital(2, 1), (86 * 75 * 3600L) / (88200 - 36200));
    EXPECT_EQ(f->loops, 86);
    // Too short for one loop: patrol speed 0, and no time for the patrol.
    f->Set_waypoint_time_digital(3, hms(10, 5));
    EXPECT_EQ(f->Get_waypoint_time_digital(2, 1), 0);
    EXPECT_EQ(f->loops, 0);
    EXPECT_EQ(f->Get_Wpt_Speed(2), 0.0);
    EXPECT_EQ(f->Get_waypoint_time_digital(2), 0);

    // Without a patrol-loop waypoint nothing can be computed.
    f->wpts[3]->action = 0;
    EXPECT_EQ(f->Get_waypoint_time_digital(2, 1), -1);
    EXPECT_EQ(f->Get_waypoint_time_digital(2), 0);
}

TEST_F(Timing, FuelCarriedAndUsed)
{
    // One leg of 25.6 miles at 30,000 ft in 307 s: slow enough for no speed
    // factor, high enough for no altitude factor; 90 for the take-off.
    auto fuel = [this](int type, int store) {
        plane_mission* m = air(Qty_Pl_Ms, 4, 1);
        flight* f = add_flight(m, 2, type, 1, {wp(0, 0, 300, 1, 10, 0, 0), wp(10, 0, 300, 0, 10, 5, 7)});
        f->pylons[0] = static_cast<int8_t>(store);
        return f->Get_Pct_Fuel_Used(2);
    };
    EXPECT_NEAR(fuel(8, 0), (90 + 25.6) / 1300, 1e-9);
    EXPECT_NEAR(fuel(8, 27), (90 + 25.6 * 1.01) / (1300 + 1120 / 4), 1e-9);
    // A type whose internal range is the larger carries no more with a tank.
    EXPECT_NEAR(fuel(11, 27), (90 + 25.6 * 1.01) / 3800, 1e-9);
    // Equal ranges: the tank's share is capped away.
    EXPECT_NEAR(fuel(1, 27), (90 + 25.6 * 1.01 * 1.07) / 5754, 1e-9);
}

TEST_F(Timing, FuelChargesAClimbButNotADescent)
{
    // The same 25.6-mile leg between 20,000 and 30,000 ft (mean altitude
    // 25,000: no altitude factor; ten minutes: no speed factor), flown up
    // and down: only the climb adds its 10,000 ft as 1.894 miles.
    auto fuel = [this](int from_alt, int to_alt) {
        plane_mission* m = air(Qty_Pl_Ms, 4, 1);
        flight* f = add_flight(m, 2, 8, 1, {wp(0, 0, from_alt, 1, 10, 0, 0), wp(10, 0, to_alt, 0, 10, 10, 0)});
        return f->Get_Pct_Fuel_Used(2);
    };
    EXPECT_NEAR(fuel(200, 300), (90 + 25.6 + 100 * 100 / 5280.0) / 1300, 1e-9);
    EXPECT_NEAR(fuel(300, 200), (90 + 25.6) / 1300, 1e-9);
}

TEST_F(Timing, PatrolTimedAtTheSlowestTypeOfTheMission)
{
    // The patrolling F-16 (450) flies with a C-130 (420) between two more
    // F-16s: the mission's speed, and the flying time to the end of the
    // first loop, are the C-130's.
    ASSERT_EQ(AC[8].mission_speed, 450);
    ASSERT_EQ(AC[14].mission_speed, 420);
    plane_mission* m = air(0, 2, 1);
    flight* f = add_flight(m, 8, 8, 2,
                           {wp(0, 0, 0, 1, 10, 0), wp(10, 0, 0, 6), wp(10, 10, 0, 6), wp(0, 10, 0, 7, 12, 0),
                            wp(0, 0, 0, 2, 12, 30)});
    add_flight(m, 12, 14, 1);
    add_flight(m, 0, 8, 1);
    EXPECT_EQ(f->Get_waypoint_time_digital(2, 2), 420);
    // 25 miles to the patrol area and a loop of 75: 100 miles at 420.
    EXPECT_EQ(f->Get_waypoint_time_digital(3, 3), 100 * 3600 / 420);
}

TEST_F(Sync, FlightsTimedAtTheSlowestTypeOfTheMission)
{
    // The first leg of an F-16's route: alone at 450; with a C-130 in its
    // mission at 420, as long as the C-130's own.
    auto first_leg = [this](std::initializer_list<int> types) {
        plan_test::clear_test_plan();
        world_status_conf[1] = 8;
        airbase_at(1, 100, 100);
        plane_mission* m = air(0, 4, 1);
        for (int type : types)
            add_flight(m, 2, type, 1, {wp(100, 100, 0, 1), wp(150, 100, 50), wp(100, 100, 0, 2)});
        EXPECT_EQ(m->synchronize(0), 1);
        const flight* f = m->flights[0];
        return wpt_secs(f->wpts[1]) - wpt_secs(f->wpts[0]);
    };
    const long alone = first_leg({8});
    const long slow = first_leg({14});
    EXPECT_GT(slow, alone);
    EXPECT_EQ(first_leg({8, 14, 8}), slow);
}

// A master flight's take-off before the clock's day leaves at the whole
// minute at or before it, as a time before the day is stored.
TEST_F(Sync, ATakeOffBeforeTheDayLeavesAtTheMinuteBeforeIt)
{
    const long cases[][2] = {{-1, -60}, {-61, -120}, {-60, -60}, {59, 0}};
    for (const auto& [take_off, leaves] : cases) {
        SCOPED_TRACE(take_off);
        plan_test::clear_test_plan();
        plane_mission* m = air(0, 4, 1);  // no airbase 1: nothing reserved
        flight* f = add_flight(m, 2, 8, 1, {wp(100, 100, 0, 1), wp(110, 100, 50), wp(100, 100, 0, 2)});
        f->master = 1;
        f->Set_waypoint_time_digital(0, static_cast<unsigned long>(take_off));
        EXPECT_EQ(m->synchronize(1), 1);
        EXPECT_EQ(wpt_secs(f->wpts[0]), leaves);
        EXPECT_EQ(f->wpts[0]->second, 0);
    }
}

TEST_F(Sync, FlightsLeaveInTaskOrderAndReserveOneBlock)
{
    world_status_conf[1] = 8;
    base* a = airbase_at(1, 100, 100);
    plane_mission* m = air(5, 4, 1);
    for (int task : {2, 0, 2, 0})
        add_flight(m, task, 8, 2, {wp(100, 100, 0, 1), wp(110, 100, 50), wp(100, 100, 0, 2)});
    a->Add_Timeslot(slot(12, 0, 5, 0, 2));  // an old reservation of the mission
    EXPECT_EQ(m->synchronize(0), 1);
    const long starts[4] = {hms(8, 4), hms(8, 0), hms(8, 6), hms(8, 2)};
    int arrivals = 0;
    for (int i = 0; i < 4; ++i) {
        flight* f = m->flights[i];
        EXPECT_EQ(wpt_secs(f->wpts[0]), starts[i]) << i;
        EXPECT_GT(wpt_secs(f->wpts[1]), starts[i]);
        // Each flight's landing time is its reservation.
        for (int k = 0; k < a->tslot_qty; ++k) {
            const TIMESLOT_TYPE& t = *a->tslots[k];
            if (t.mission == 5 && t.index == i && t.action == 2) {
                EXPECT_EQ(tslot_time(t), wpt_secs(f->wpts[2]));
                ++arrivals;
            }
        }
    }
    EXPECT_EQ(arrivals, 4);
    EXPECT_EQ(slots_of(a, 5).substr(0, 39), "08:00/1/1 08:02/1/3 08:04/1/0 08:06/1/2");
}

TEST_F(Sync, DepartureSpacingAtAirbaseAndPort)
{
    world_status_conf[1] = 8;
    base* a = airbase_at(1, 100, 100);
    a->Add_Timeslot(slot(7, 58));
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 1, {wp(100, 100, 0, 1), wp(100, 100, 0, 2)});
    m->synchronize(0);
    EXPECT_EQ(wpt_secs(f->wpts[0]), hms(8, 2));

    base* p = port_at(2, 50, 50);
    p->Add_Timeslot(slot(7, 45));
    ship_mission* s = sea(1, 16, 2);
    group* g = add_group(s, 12, 36, 1, {wp(50, 50, 0, 15), wp(60, 50)});
    s->synchronize(0);
    EXPECT_EQ(wpt_secs(g->wpts[0]), hms(8, 0));
    EXPECT_EQ(slots_of(p, 1).substr(0, 10), "08:00/15/0");
}

// The departure block runs from t - 120 to t + 120 per flight, both ends
// held: a reservation exactly at its end moves the take-off on until the
// reservation lies before the block.
TEST_F(Sync, AReservationAtTheBlocksEndMovesTheTakeOff)
{
    world_status_conf[1] = 8;
    base* a = airbase_at(1, 100, 100);
    a->Add_Timeslot(slot(8, 2));
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 1, {wp(100, 100, 0, 1), wp(100, 100, 0, 2)});
    EXPECT_EQ(m->synchronize(0), 1);
    EXPECT_EQ(wpt_secs(f->wpts[0]), hms(8, 6));
    EXPECT_EQ(slots_of(a, 0).substr(0, 9), "08:06/1/0");
}

// Patrols at clock hour 16 of day 2, the lead leaving at the hour given on a
// route of take-off, patrol, loop and landing whose last leg (76 miles at
// 450) takes 608 s. The loop is the patrol's end less that leg, the landing
// the patrol's end on the whole minute; past midnight both are times of the
// next day, the landing reserved on that day, after the evening's take-offs.
// A second flight lands 120 s after the lead.
TEST_F(Sync, PatrolsLandAfterTheirLoop)
{
    struct Case {
        int mis_type;
        long takeoff, loop, landing;
        int landing_day;
        const char* slots;
    };
    const Case cases[] = {
        // Combat air patrol: 14000 s, landing 23:53:20 on the minute.
        {2, hms(20, 0), hms(23, 53, 20) - 608, hms(23, 53), 2, "20:00/1/0 20:02/1/1 23:53/2/0 23:55/2/1"},
        // Early warning: 28000 s, 01:46:40 of the next day.
        {6, hms(18, 0), hms(1, 46, 40) - 608, hms(1, 46), 3, "18:00/1/0 18:02/1/1 01:46/2/0 01:48/2/1"},
        // Leaving at 16:18 the patrol ends at 00:04:40 of the next day, and
        // its loop, 608 s earlier, at 23:54:32 of the campaign day.
        {6, hms(16, 18), hms(23, 54, 32), hms(0, 4), 3, "16:18/1/0 16:20/1/1 00:04/2/0 00:06/2/1"},
    };
    for (const Case& c : cases) {
        plan_test::clear_test_plan();
        world_status_conf[0] = 2;
        world_status_conf[1] = 16;
        base* a = airbase_at(1, 100, 100);
        plane_mission* m = air(0, c.mis_type, 1);
        const WPT_TIME_TYPE t0 = wpt_time(c.takeoff);
        flight* f[2];
        for (int i = 0; i < 2; ++i)
            f[i] = add_flight(m, 8, 8, 1,
                              {wp(100, 100, 0, 1, t0.hour, t0.minute), wp(110, 100, 50, 6), wp(130, 100, 50, 7),
                               wp(100, 100, 0, 2)});
        f[0]->master = 1;
        EXPECT_EQ(m->synchronize(1), 1);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(wpt_secs(f[i]->wpts[0]), c.takeoff + 120 * i);
            EXPECT_EQ(wpt_secs(f[i]->wpts[1]), 0);  // left to the patrol computation
            EXPECT_EQ(wpt_secs(f[i]->wpts[2]), c.loop) << c.takeoff;
            EXPECT_EQ(wpt_secs(f[i]->wpts[3]), c.landing + 120 * i) << c.takeoff;
            // Read on one clock the route runs forward: the patrol begins
            // after the take-off and ends before the landing.
            const long takeoff = wpt_secs(f[i]->wpts[0]);
            const long loop = f[i]->Get_waypoint_time_digital(2) + (c.loop < takeoff ? 86400 : 0);
            const long landing = f[i]->Get_waypoint_time_digital(3) + (c.landing < takeoff ? 86400 : 0);
            EXPECT_GT(f[i]->Get_waypoint_time_digital(1, 1), 0);
            EXPECT_LT(takeoff, loop);
            EXPECT_LE(loop, landing);
        }
        EXPECT_EQ(slots_of(a, 0), c.slots);
        ASSERT_EQ(a->tslot_qty, 4);
        for (int i = 0; i < a->tslot_qty; ++i)
            EXPECT_EQ(a->tslots[i]->day, a->tslots[i]->action == 2 ? c.landing_day : 2)
                << c.takeoff << " " << int(a->tslots[i]->hour);
    }
}

// A loop less than a minute from the base: the landing on its whole minute
// would come before the loop, which then waits for it.
TEST_F(Sync, ALoopNextToTheBaseIsNotAfterTheLanding)
{
    world_status_conf[0] = 2;
    world_status_conf[1] = 16;
    base* a = airbase_at(1, 100, 100);
    plane_mission* m = air(0, 6, 1);
    flight* f = add_flight(m, 8, 8, 1,
                           {wp(100, 100, 0, 1, 18, 0), wp(110, 100, 50, 6), wp(100, 100, 50, 7), wp(100, 100, 0, 2)});
    f->master = 1;
    EXPECT_EQ(m->synchronize(1), 1);
    EXPECT_EQ(wpt_secs(f->wpts[3]), hms(1, 46));
    EXPECT_EQ(wpt_secs(f->wpts[2]), hms(1, 46));
    EXPECT_EQ(slots_of(a, 0), "18:00/1/0 01:46/2/0");
}

// At clock hour 8 a patrol leaving at 16:00 must land by the window's end:
// a landing pulled back that far leaves the loop before the patrol area is
// reached. Nothing is timed and the old reservations stay.
TEST_F(Sync, APatrolLandingPulledBeforeItsPatrolIsNotTimed)
{
    world_status_conf[0] = 2;
    world_status_conf[1] = 8;
    base* a = airbase_at(1, 100, 100);
    for (int i = 0; i < 40; ++i)
        a->Add_Timeslot(slot(0 + (6 * i) / 60, (6 * i) % 60));
    a->Add_Timeslot(slot(15, 0, 0, 0, 1));  // the mission's old take-off
    plane_mission* m = air(0, 6, 1);
    flight* f = add_flight(m, 8, 8, 1,
                           {wp(100, 100, 0, 1, 16, 0), wp(110, 100, 50, 6), wp(130, 100, 50, 7), wp(100, 100, 0, 2)});
    f->master = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(m->synchronize(1), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot find timeslot!!!"), std::string::npos);
    EXPECT_EQ(slots_of(a, 0), "15:00/1/0");
    EXPECT_EQ(wpt_secs(f->wpts[0]), hms(16, 0));
    EXPECT_EQ(wpt_secs(f->wpts[2]), 0);
    EXPECT_EQ(wpt_secs(f->wpts[3]), 0);
}

// At clock hour 0 of day 2 a refueller patrol lands by the window's end,
// 08:00. One whose patrol would end later is pulled back only as far as it
// must be: to the latest free quarter hour at or before the end, however
// many other reservations its base holds. A patrol's natural end is its
// take-off + 28000 s, never a whole minute: the one just inside the window
// (07:59:40, from a take-off at 00:13) is kept, the one just past it
// (08:00:40, from 00:14) comes back to 08:00. The patrol area lies close to
// the base, so that the route fits a quarter of an hour.
TEST_F(Sync, APatrolPulledBackLandsAtTheLatestFreeQuarterHour)
{
    struct Case {
        int takeoff_h, takeoff_m;
        std::vector<std::pair<int, int>> others;  // other missions' reservations
        long patrol_end, landing;
    };
    std::vector<std::pair<int, int>> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({i / 2, 30 * (i % 2)});
    const Case cases[] = {
        {7, 45, {}, hms(8, 0), hms(8, 0)},
        {7, 45, {{1, 0}, {2, 0}, {3, 0}}, hms(8, 0), hms(8, 0)},
        {7, 45, ten, hms(8, 0), hms(8, 0)},
        // 08:00 is taken (its block reaches back to 07:58): 07:45 is free.
        {7, 0, {{7, 59}}, hms(7, 45), hms(7, 45)},
        // So are 08:00 and 07:45 (a landing at 07:46 lies in its block).
        {7, 0, {{7, 59}, {7, 46}}, hms(7, 30), hms(7, 30)},
        {0, 13, {{1, 0}}, hms(7, 59, 40), hms(7, 59)},
        {0, 14, {{1, 0}}, hms(8, 0), hms(8, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.takeoff_h) + ":" + std::to_string(c.takeoff_m) + " with " +
                     std::to_string(c.others.size()) + " others");
        plan_test::clear_test_plan();
        world_status_conf[0] = 2;
        world_status_conf[1] = 0;
        base* a = airbase_at(1, 100, 100);
        for (const auto& o : c.others)
            a->Add_Timeslot(slot(o.first, o.second));
        plane_mission* m = air(0, 8, 1);
        flight* f = add_flight(m, 4, 8, 1,
                               {wp(100, 100, 0, 1, c.takeoff_h, c.takeoff_m), wp(102, 100, 50, 6),
                                wp(104, 100, 50, 7), wp(100, 100, 0, 2)});
        f->master = 1;
        ASSERT_EQ(m->synchronize(1), 1);
        EXPECT_EQ(wpt_secs(f->wpts[0]), hms(c.takeoff_h, c.takeoff_m));
        EXPECT_EQ(wpt_secs(f->wpts[3]), c.landing);
        // The loop is its last leg before the patrol's end.
        const long last_leg = distance(*f->wpts[2], *f->wpts[3]) * 3600L / AC[8].mission_speed;
        EXPECT_EQ(wpt_secs(f->wpts[2]), c.patrol_end - last_leg);
        EXPECT_GT(f->Get_waypoint_time_digital(1, 1), 0);
        const WPT_TIME_TYPE l = wpt_time(c.landing);
        char landed[16];
        std::snprintf(landed, sizeof landed, "%02d:%02d/2/0", l.hour, l.minute);
        EXPECT_NE(slots_of(a, 0).find(landed), std::string::npos) << slots_of(a, 0);
        EXPECT_EQ(a->tslot_qty, static_cast<int>(c.others.size()) + 2);
    }
}

// A patrol reaches its patrol area at the end of the leg into its first
// patrol waypoint, and its loop must come after that. A combat air patrol
// (14000 s at 450 mph) leaving at 09:00 out 640 miles east, then 640 north
// to the patrol waypoint, loops 4096 s before its patrol ends: at 9904 s,
// after the turn north (5120 s) but before the patrol area (10240 s), and
// it is not timed. Out only 512 miles east it reaches the area at 9216 s,
// and is.
TEST_F(Sync, APatrolReachesItsAreaAtTheEndOfTheLegIntoIt)
{
    for (const auto& [east, timed] : {std::pair{350, 0}, std::pair{300, 1}}) {
        SCOPED_TRACE(east);
        plan_test::clear_test_plan();
        world_status_conf[0] = 2;
        world_status_conf[1] = 8;
        airbase_at(1, 100, 100);
        plane_mission* m = air(0, 2, 1);
        flight* f = add_flight(m, 8, 8, 1,
                               {wp(100, 100, 0, 1, 9, 0), wp(east, 100, 50), wp(east, 350, 50, 6),
                                wp(100, 300, 50, 7), wp(100, 100, 0, 2)});
        f->master = 1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(m->synchronize(1), timed);
        testing::internal::GetCapturedStderr();
        if (timed == 1) {
            EXPECT_EQ(wpt_secs(f->wpts[3]), hms(9, 0) + 14000 - 4096);
        }
    }
}

TEST_F(Sync, BaseCaptureSupplyLeavesLaterAndLandsAtTheCapturedBase)
{
    world_status_conf[1] = 8;
    base* a = airbase_at(1, 100, 100);
    base* target = airbase_at(2, 120, 100, 1);
    plane_mission* m = air(3, 22, 1);
    add_flight(m, 0, 8, 2, {wp(100, 100, 0, 1), wp(120, 100, 0, 2)});
    flight* supply = add_flight(m, 12, 14, 2, {wp(100, 100, 0, 1), wp(120, 100, 0, 2)});
    EXPECT_EQ(m->synchronize(0), 1);
    EXPECT_EQ(slots_of(a, 3), "08:00/1/0 08:14/1/1");
    EXPECT_EQ(wpt_secs(supply->wpts[0]), hms(8, 14));
    EXPECT_EQ(slots_of(target, 3).size(), std::string("hh:mm/2/0 hh:mm/2/1").size());
}

TEST_F(Sync, SeaAndGroundRoutesFollowTheLeadAtCommonSpeed)
{
    world_status_conf[1] = 8;
    port_at(2, 50, 50);
    ship_mission* s = sea(1, 16, 2);
    group* g = add_group(s, 12, 36, 1, {wp(50, 50, 0, 15), wp(60, 50, 0, 9), wp(60, 50, 0, 0), wp(60, 50, 0, 2)});
    s->synchronize(0);
    const long leg0 = static_cast<long>(distance(*g->wpts[0], *g->wpts[1]) / 25.0 * 3600.0);
    EXPECT_EQ(wpt_secs(g->wpts[1]), hms(8, 0) + leg0);
    EXPECT_EQ(wpt_secs(g->wpts[2]) - wpt_secs(g->wpts[1]), 2700);   // at an unload waypoint
    EXPECT_EQ(wpt_secs(g->wpts[3]) - wpt_secs(g->wpts[2]), 86400);  // at an as-tasked one

    add_group(s, 7, 40, 1, {wp(50, 50, 0, 15), wp(60, 50)});
    s->synchronize(0);
    const long fast = static_cast<long>(distance(*g->wpts[0], *g->wpts[1]) / 35.0 * 3600.0);
    EXPECT_EQ(wpt_secs(g->wpts[1]) - wpt_secs(g->wpts[0]), fast);  // the anti-ship group leads

    ground_mission* gm = ground(2, 13);
    group* a = add_group(gm, 8, 58, 2, {wp(10, 10, 0, 0, 3, 0), wp(20, 10)});
    group* b = add_group(gm, 0, 58, 2, {wp(10, 10, 0, 0, 4, 0), wp(20, 10), wp(30, 10)});
    gm->synchronize(0);
    EXPECT_EQ(wpt_secs(a->wpts[0]), hms(8, 0));
    EXPECT_EQ(wpt_secs(b->wpts[0]), hms(8, 0));
    EXPECT_EQ(wpt_secs(a->wpts[1]), wpt_secs(b->wpts[1]));  // b leads (escort) and a follows its legs
    EXPECT_GT(wpt_secs(b->wpts[2]), wpt_secs(b->wpts[1]));  // its own further leg is timed too
}

TEST_F(Sync, NoBlockLeavesTheMissionAsItWas)
{
    world_status_conf[1] = 8;
    base* a = airbase_at(1, 100, 100);
    base* other = airbase_at(2, 200, 200);
    for (int i = 0; i < 240; ++i)
        a->Add_Timeslot(slot(8 + (2 * i) / 60, (2 * i) % 60));
    other->Add_Timeslot(slot(9, 0, 5, 0, 2));
    plane_mission* m = air(5, 4, 1);
    flight* f = add_flight(m, 2, 8, 1, {wp(100, 100, 0, 1, 7, 0), wp(110, 100), wp(100, 100, 0, 2, 9, 0)});
    testing::internal::CaptureStderr();
    EXPECT_EQ(m->synchronize(0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot find timeslot!!!"), std::string::npos);
    EXPECT_EQ(slots_of(other, 5), "09:00/2/0");
    EXPECT_EQ(slots_of(a, 5), "");
    EXPECT_EQ(wpt_secs(f->wpts[0]), hms(7, 0));
    EXPECT_EQ(wpt_secs(f->wpts[1]), 0);
}

TEST_F(Sync, AnArrivalSearchThatCannotSettleEnds)
{
    // The landing base is booked every 2 minutes up to the window end: the
    // arrival is pushed past the end, pulled back 15 minutes, pushed on
    // again, and so on. The search gives up and the mission is left as it was.
    world_status_conf[1] = 8;
    base* a = airbase_at(1, 100, 100);
    base* land = airbase_at(2, 120, 100);
    for (int i = 0; i < 240; ++i)
        land->Add_Timeslot(slot(8 + (2 * i) / 60, (2 * i) % 60));
    a->Add_Timeslot(slot(12, 0, 5, 0, 1));  // the mission's old take-off
    plane_mission* m = air(5, 13, 1);
    flight* f = add_flight(m, 12, 14, 1, {wp(100, 100, 0, 1, 12, 0), wp(120, 100, 0, 2, 13, 0)});
    testing::internal::CaptureStderr();
    EXPECT_EQ(m->synchronize(0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot find timeslot!!!"), std::string::npos);
    EXPECT_EQ(slots_of(a, 5), "12:00/1/0");
    EXPECT_EQ(slots_of(land, 5), "");
    EXPECT_EQ(land->tslot_qty, 240);
    EXPECT_EQ(wpt_secs(f->wpts[0]), hms(12, 0));
    EXPECT_EQ(wpt_secs(f->wpts[1]), hms(13, 0));
}

// A landing past the window's end (16:00 at clock hour 8) is pulled back a
// quarter hour before each reservation of the base is tested, while it is
// still past the end (one pulled back onto the end stays there); a loop
// waypoint takes the landing time so pulled back. The flight itself lands
// after its own route, a minute on. Two legs of 1792 miles at the C-130's
// 420 take 15360 s each: the route lands 8:32 after its take-off. Old
// reservations before the window clash with nothing.
TEST_F(Sync, ALandingPastTheWindowIsPulledBackAQuarterHourPerReservation)
{
    const struct {
        int up_h, up_m;  // the master flight's take-off
        int old;         // reservations at the base besides the take-off
        long loop;       // the loop waypoint's time
    } cases[] = {{8, 0, 0, hms(16, 17)},
                 {8, 0, 1, hms(16, 2)},
                 {8, 0, 2, hms(15, 47)},
                 {8, 0, 3, hms(15, 47)},
                 {7, 43, 1, hms(16, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.up_h) + ":" + std::to_string(c.up_m) + " " + std::to_string(c.old));
        plan_test::clear_test_plan();
        world_status_conf[1] = 8;
        base* a = airbase_at(1, 100, 100);
        for (int i = 0; i < c.old; ++i)
            a->Add_Timeslot(slot(7, 10 * i));
        plane_mission* m = air(0, 4, 1);
        flight* f = add_flight(m, 12, 14, 1,
                               {wp(100, 100, 0, 1, c.up_h, c.up_m), wp(800, 100, 0, 7), wp(100, 100, 0, 2)});
        f->master = 1;
        ASSERT_EQ(m->synchronize(1), 1);
        EXPECT_EQ(wpt_secs(f->wpts[1]), c.loop);
        const long lands = hms(c.up_h, c.up_m) + hms(8, 33);
        EXPECT_EQ(wpt_secs(f->wpts[2]), lands);
        char slots[64];
        std::snprintf(slots, sizeof slots, "%02d:%02d/1/0 %02ld:%02ld/2/0", c.up_h, c.up_m, lands / 3600,
                      lands / 60 % 60);
        EXPECT_EQ(slots_of(a, 0), slots);
    }
}

TEST_F(Sync, SeaArrivalsInsideTheWindowOnly)
{
    world_status_conf[0] = 5;
    world_status_conf[1] = 8;
    base* p = port_at(2, 50, 50);
    ship_mission* s = sea(1, 16, 2);
    for (int i = 0; i < 2; ++i)
        add_group(s, 12, 36, 1, {wp(50, 50, 0, 15), wp(60, 50), wp(50, 50, 0, 2)});
    EXPECT_EQ(s->synchronize(0), 1);
    int arrivals = 0;
    for (int i = 0; i < p->tslot_qty; ++i) {
        const TIMESLOT_TYPE& t = *p->tslots[i];
        EXPECT_EQ(t.day, 5);
        if (t.action != 2)
            continue;
        ++arrivals;
        EXPECT_EQ(tslot_time(t), wpt_secs(s->groups[t.index]->wpts[2]));
    }
    EXPECT_EQ(arrivals, 2);
    EXPECT_EQ(changes[3], 2);
    EXPECT_EQ(wpt_secs(s->groups[1]->wpts[2]) - wpt_secs(s->groups[0]->wpts[2]), 900);

    // A voyage that ends after the window reserves no arrival.
    ship_mission* far = sea(2, 16, 2);
    group* g = add_group(far, 12, 36, 1, {wp(50, 50, 0, 15), wp(250, 50), wp(50, 50, 0, 2)});
    EXPECT_EQ(far->synchronize(0), 1);
    EXPECT_EQ(slots_of(p, 2).find("/2/"), std::string::npos);
    EXPECT_GT(wpt_secs(g->wpts[2]), hms(16, 0));
}
