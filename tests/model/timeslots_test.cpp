// Zone capacity and base reservations.
#include "support/plan_fixture.h"
#include "model/time_distance.h"

using Zones = RulesTest;
using Timeslots = RulesTest;

TEST_F(Zones, PositionsMapToRowsCountedFromTheNorth)
{
    struct { int x, y, row, col; } cases[] = {
        {0, 399, 0, 0}, {0, 0, 39, 0}, {399, 200, 19, 39}, {5, 395, 0, 0}, {-5, 500, 0, 0},
    };
    for (auto c : cases) {
        THR_POS_TYPE p;
        p.x = c.x;
        p.y = c.y;
        int row = -1, col = -1;
        get_zone(p, &row, &col);
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    }
    EXPECT_EQ(get_object_weight(29), 2);
    EXPECT_EQ(get_object_weight(68), 3);
    EXPECT_EQ(get_object_weight(5), 1);
    EXPECT_EQ(get_object_weight(500), 1);
}

TEST_F(Zones, RemainingWeightAndMissionMargin)
{
    THR_POS_TYPE p;
    p.x = 105;
    p.y = 205;
    int row = 0, col = 0;
    get_zone(p, &row, &col);
    zone_array[row][col] = 74;
    EXPECT_EQ(remaining_weight(p), 6);
    EXPECT_EQ(safe_2_add_miss(p), 1);
    zone_array[row][col] = 75;
    EXPECT_EQ(safe_2_add_miss(p), 0);
    zone_array[row][col] = 85;
    EXPECT_EQ(remaining_weight(p), -5);
    p.x = 400;  // outside the theatre: no room, and no table entry touched
    EXPECT_EQ(remaining_weight(p), 0);
}

TEST_F(Zones, AdjustmentsKeepTheirValueAndRebuildSkipsStrayUnits)
{
    FULL_MOBILE_TYPE* su25 = unit_at(0, 29, 0, 1, 10, 10);
    su25->mission = 4;
    testing::internal::CaptureStderr();
    int row = 0, col = 0;
    get_zone(su25, &row, &col);
    zone_array[row][col] = 78;
    adjust_zone_array(su25, 1);
    EXPECT_EQ(zone_array[row][col], 80);  // over capacity, reported, kept
    zone_array[row][col] = 0;
    adjust_zone_array(su25, -1);
    EXPECT_EQ(zone_array[row][col], -2);  // below zero, reported, kept
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Overweight zone!"), std::string::npos);
    EXPECT_NE(log.find("Weight trouble"), std::string::npos);

    FULL_MOBILE_TYPE* stray = unit_at(1, 68, 0, 1, 450, 10);
    stray->mission = 4;
    FULL_MOBILE_TYPE* sa11 = unit_at(1, 68, 0, 1, 10, 10);
    sa11->mission = 5;
    unit_at(1, 68, 0, 1, 10, 10);  // free: never counts
    testing::internal::CaptureStderr();
    reset_zone_array();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Screwed up linked list!"), std::string::npos);
    EXPECT_EQ(zone_array[row][col], 5);  // the Su-25 and the SA-11 after the stray one
    EXPECT_EQ(zone_total(), 5);
}

TEST_F(Timeslots, InsertionKeepsTimeOrderWithTheTieRule)
{
    base* b = airbase_at(1, 0, 0);
    b->Add_Timeslot(slot(10, 5, 1));
    b->Add_Timeslot(slot(10, 0, 2));
    b->Add_Timeslot(slot(10, 10, 3));
    b->Add_Timeslot(slot(10, 5, 4));
    int order[4];
    for (int i = 0; i < 4; ++i)
        order[i] = b->tslots[i]->mission;
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{2, 4, 1, 3}));
    b->Add_Timeslot(slot(10, 0, 5));
    EXPECT_EQ(b->tslots[1]->mission, 5);  // right after the equal entry 0

    b->Delete_Timeslot(0);
    EXPECT_EQ(b->tslots[0]->mission, 5);
    EXPECT_EQ(b->tslot_qty, 4);
    EXPECT_EQ(b->tslots[4], nullptr);
    b->Delete_Timeslot(7);  // not in use: nothing happens
    EXPECT_EQ(b->tslot_qty, 4);

    testing::internal::CaptureStderr();
    while (b->tslot_qty < MAX_TSLOTS)
        ASSERT_EQ(b->Add_Timeslot(slot(11, 0)), 1);
    EXPECT_EQ(b->Add_Timeslot(slot(11, 0)), 0);  // the 241st is refused
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(b->tslot_qty, MAX_TSLOTS);
}

// A reservation at h:m of the day after the clock's.
TIMESLOT_TYPE next_day_slot(int h, int m)
{
    return timeslot_at(world_status_conf[0] + 1, h * 3600L + m * 60L, 1, 0, 99, 0);
}

TEST_F(Timeslots, FreeTimeSearch)
{
    struct Case {
        const char* what;
        int camp_hour;
        std::vector<TIMESLOT_TYPE> existing;
        WPT_TIME_TYPE asked;
        int action;
        int kind;
        int result;
        long found;
        int day;  // of the reservation made, -1 none
    };
    world_status_conf[0] = 3;  // the reservations below are of the clock's day unless named
    std::vector<Case> cases = {
        {"empty base", 6, {}, {6, 0, 0}, 1, SITE_AIRFIELD, 1, hms(6, 0), 3},
        {"one minute off", 6, {slot(6, 1)}, {6, 0, 0}, 1, SITE_AIRFIELD, 1, hms(6, 4), 3},
        {"port spacing", 6, {slot(10, 10)}, {10, 0, 0}, 15, SITE_PORT, 1, hms(10, 30), 3},
        {"120 s apart do not clash", 6, {slot(6, 0)}, {6, 2, 0}, 1, SITE_AIRFIELD, 1, hms(6, 2), 3},
        {"before the window", 6, {}, {5, 59, 59}, 1, SITE_AIRFIELD, 1, hms(5, 59, 59), -1},
        {"before the window, day before", 0, {}, {-1, 45, 0}, 1, SITE_AIRFIELD, 1, hms(-1, 45), -1},
        {"the window's last minute", 6, {}, {13, 59, 0}, 2, SITE_AIRFIELD, 1, hms(13, 59), 3},
        {"past the window's end", 6, {}, {14, 0, 0}, 2, SITE_AIRFIELD, 1, hms(14, 0), 3},
        {"exactly clock + 8 at 16:00", 16, {}, {24, 0, 0}, 2, SITE_AIRFIELD, 1, hms(24, 0), 4},
        {"pushed to exactly midnight", 20, {slot(23, 57)}, {23, 58, 0}, 2, SITE_AIRFIELD, 1, hms(24, 0), 4},
        {"pushed past midnight", 20, {slot(23, 57), next_day_slot(0, 0)}, {23, 58, 0}, 2, SITE_AIRFIELD, 1,
         hms(24, 2), 4},
        {"next morning", 16, {next_day_slot(1, 20)}, {25, 21, 0}, 2, SITE_AIRFIELD, 1, hms(25, 23), 4},
    };
    for (Case& c : cases) {
        plan_test::clear_test_plan();
        world_status_conf[0] = 3;
        world_status_conf[1] = c.camp_hour;
        base* b = c.kind == SITE_PORT ? port_at(1, 0, 0) : airbase_at(1, 0, 0);
        for (const TIMESLOT_TYPE& t : c.existing)
            b->Add_Timeslot(t);
        WPT_TIME_TYPE t = c.asked;
        EXPECT_EQ(b->get_tslot(4, 7, 2, &t, c.action, c.kind), c.result) << c.what;
        EXPECT_EQ(digital_time(t), c.found) << c.what;
        const std::string mine = slots_of(b, 7);
        EXPECT_EQ(!mine.empty(), c.day != -1) << c.what << ": " << mine;
        if (c.day != -1) {
            const TIMESLOT_TYPE* r = nullptr;
            for (int i = 0; i < b->tslot_qty; ++i)
                if (b->tslots[i]->mission == 7)
                    r = b->tslots[i];
            // On its own day, as an hour of that day: the same minute on
            // the routes' clock as the time written back.
            EXPECT_EQ(r->day, c.day) << c.what;
            EXPECT_EQ(tslot_time(*r), c.found) << c.what;
            EXPECT_EQ(r->index, 2) << c.what;
            EXPECT_EQ(r->action, c.action) << c.what;
            EXPECT_EQ(b->tslot_qty, static_cast<int>(c.existing.size()) + 1) << c.what;
        }
    }
}

TEST_F(Timeslots, CrowdedBaseEndsTheSearch)
{
    world_status_conf[1] = 6;
    base* b = airbase_at(1, 0, 0);
    for (int i = 0; i < 240; ++i)
        b->Add_Timeslot(slot(6 + (1 + 4 * i) / 60, (1 + 4 * i) % 60));
    WPT_TIME_TYPE t{6, 0, 0};
    EXPECT_EQ(b->get_tslot(4, 7, 0, &t, 1, SITE_AIRFIELD), 0);  // two full searches, no time
    EXPECT_EQ(digital_time(t), hms(6, 0));
    EXPECT_EQ(b->tslot_qty, 240);

    t = {6, 0, 0};
    EXPECT_EQ(b->get_tslot(4, 7, 0, &t, 2, SITE_AIRFIELD), 1);  // a landing is not limited
    EXPECT_EQ(digital_time(t), hms(22, 0));
    EXPECT_EQ(b->tslot_qty, 240);  // the table is full: refused

    plan_test::clear_test_plan();
    world_status_conf[1] = 6;
    b = airbase_at(1, 0, 0);
    for (int i = 0; i < 240; ++i)
        b->Add_Timeslot(slot(6 + (2 * i) / 60, (2 * i) % 60));
    t = {6, 0, 0};
    EXPECT_EQ(b->get_tslot(4, 7, 0, &t, 1, SITE_AIRFIELD), 1);  // 240 moves: within the limit
    EXPECT_EQ(digital_time(t), hms(14, 0));
    EXPECT_EQ(b->tslot_qty, 240);
}

TEST_F(Timeslots, ReleaseByActionAtEveryAirbase)
{
    base* a = airbase_at(1, 0, 0);
    base* b = airbase_at(2, 50, 50);
    plane_mission* m = air(3, 4, 1);
    flight* f = add_flight(m, 2, 8, 2);
    a->Add_Timeslot(slot(8, 0, 3, 0, 1));
    b->Add_Timeslot(slot(9, 0, 3, 0, 2));
    a->Add_Timeslot(slot(8, 2, 3, 1, 1));  // another flight of the mission
    f->release_tslots(2);
    EXPECT_EQ(slots_of(a, 3), "08:00/1/0 08:02/1/1");
    EXPECT_EQ(slots_of(b, 3), "");
    b->Add_Timeslot(slot(9, 0, 3, 0, 2));
    f->release_tslots();
    EXPECT_EQ(slots_of(a, 3), "08:02/1/1");
    EXPECT_EQ(slots_of(b, 3), "");

    a->Add_Timeslot(slot(8, 0, 3, 0, 1));
    f->home_base = -1;  // no home: nothing released
    testing::internal::CaptureStderr();
    f->release_tslots();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("can't release tslot"), std::string::npos);
    EXPECT_EQ(slots_of(a, 3), "08:00/1/0 08:02/1/1");
}

TEST_F(Timeslots, VerifyReReservesThePendingTimes)
{
    world_status_conf[1] = 6;
    base* a = airbase_at(1, 0, 0);
    plane_mission* m = air(3, 4, 1);
    flight* f = add_flight(m, 2, 8, 2, {wp(0, 0, 0, 1, 7, 0), wp(10, 0, 0, 0, 7, 10), wp(0, 0, 0, 2, 7, 30)});
    a->Add_Timeslot(slot(7, 0, 99));
    a->Add_Timeslot(slot(6, 30, 3, 0, 1));  // the old take-off
    EXPECT_EQ(verify_tslots(f), 0);
    f->end_edit = 3;
    EXPECT_EQ(verify_tslots(f), 1);
    EXPECT_EQ(f->end_edit, 0);
    // The take-off moved two minutes takes its route with it.
    EXPECT_EQ(slots_of(a, 3), "07:02/1/0 07:32/2/0");
    EXPECT_EQ(wpt_secs(f->wpts[0]), hms(7, 2));
    EXPECT_EQ(wpt_secs(f->wpts[1]), hms(7, 12));
    EXPECT_EQ(wpt_secs(f->wpts[2]), hms(7, 32));

    // A sea group re-reserves a take-off and a landing at the airfield
    // spacing; its old launch record goes with the old take-off.
    base* p = port_at(5, 100, 100);
    ship_mission* sm = sea(4, 16, 5);
    group* g = add_group(sm, 0, 40, 2, {wp(100, 100, 0, 15, 8, 0), wp(120, 100, 0, 0, 9, 0)});
    p->Add_Timeslot(slot(8, 1, 99));
    p->Add_Timeslot(slot(7, 45, 4, 0, 15));  // the old launch
    g->end_edit = 3;
    EXPECT_EQ(verify_tslots(g), 1);
    EXPECT_EQ(slots_of(p, 4), "08:04/1/0 09:00/2/0");
    EXPECT_EQ(wpt_secs(g->wpts[0]), hms(8, 4));

    ground_mission* gm = ground(5, 13);
    group* gg = add_group(gm, 0, 58, 1, {wp(1, 1)});
    gg->end_edit = 2;
    EXPECT_EQ(verify_tslots(gg), 1);  // ground groups hold no reservations
    EXPECT_EQ(gg->end_edit, 0);
}

// A ferry's landing, edited, is re-reserved at the airbase under its last
// waypoint, where it lands, and its old minute there is given up; its home
// airbase holds only its take-off.
TEST_F(Timeslots, AnEditedLandingOfAFerryIsReservedWhereItLands)
{
    world_status_conf[1] = 6;
    base* home = airbase_at(1, 0, 0);
    base* dest = airbase_at(2, 40, 0);
    plane_mission* m = air(3, 13, 1);
    flight* f = add_flight(m, 1, 8, 2, {wp(0, 0, 0, 1, 7, 0), wp(20, 0, 0, 0, 7, 10), wp(40, 0, 0, 2, 7, 30)});
    home->Add_Timeslot(slot(7, 0, 3, 0, 1));
    dest->Add_Timeslot(slot(7, 30, 3, 0, 2));
    dest->Add_Timeslot(slot(7, 36, 99, 0, 2));  // another mission's landing

    set_wpt_digital(f->wpts[2], static_cast<unsigned long>(hms(7, 35)));
    f->end_edit = 2;
    EXPECT_EQ(verify_tslots(f), 1);
    EXPECT_EQ(slots_of(home, 3), "07:00/1/0");
    EXPECT_EQ(slots_of(dest, 3), "07:39/2/0");  // two minutes on from 07:35 until clear
    EXPECT_EQ(wpt_secs(f->wpts[2]), hms(7, 39));
}

// A reservation of (mission, index) at the given day and minute on the
// routes' clock: "day/hh:mm/action".
std::string held_by(const base* b, int mission, int index = 0)
{
    std::string s;
    for (int i = 0; i < b->tslot_qty; ++i) {
        const TIMESLOT_TYPE& t = *b->tslots[i];
        if (t.mission != mission || t.index != index)
            continue;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%s%d/%02d:%02d/%d", s.empty() ? "" : " ", t.day, t.hour, t.minute, t.action);
        s += buf;
    }
    return s;
}

// At the 16:00 sitting of day 2, a mission across midnight (take-off 23:45,
// landing 01:20 of day 3) whose landing is edited keeps its landing
// reserved on the day it falls on, wherever it lies past the window's end;
// a second mission asked for that minute is kept off it.
TEST_F(Timeslots, AnEditedLandingPastTheWindowStaysReservedOnItsDay)
{
    world_status_conf[0] = 2;
    world_status_conf[1] = 16;
    base* a = airbase_at(1, 0, 0);
    plane_mission* m = air(3, 4, 1);
    flight* f = add_flight(m, 2, 8, 2, {wp(0, 0, 0, 1, 23, 45), wp(10, 0, 0, 0, 24, 30), wp(0, 0, 0, 2, 25, 20)});
    a->Add_Timeslot(timeslot_at(2, hms(23, 45), 1, 4, 3, 0));
    a->Add_Timeslot(timeslot_at(2, hms(25, 20), 2, 4, 3, 0));

    struct Edit {
        long landing, reserved;
        const char* held;
    };
    const Edit edits[] = {
        {hms(24, 0), hms(24, 0), "2/23:45/1 3/00:00/2"},   // exactly the clock + 8
        {hms(23, 59), hms(23, 59), "2/23:45/1 2/23:59/2"}, // the window's last minute
        {hms(24, 1), hms(24, 1), "2/23:45/1 3/00:01/2"},   // one past midnight
        {hms(25, 20), hms(25, 20), "2/23:45/1 3/01:20/2"},
    };
    for (const Edit& e : edits) {
        set_wpt_digital(f->wpts[2], static_cast<unsigned long>(e.landing));
        f->end_edit = 2;
        EXPECT_EQ(verify_tslots(f), 1);
        EXPECT_EQ(held_by(a, 3), e.held) << e.landing;
        EXPECT_EQ(wpt_secs(f->wpts[2]), e.reserved);
    }

    // The same minute asked by another mission's landing goes two minutes
    // later, and both are held.
    plane_mission* m2 = air(4, 4, 1);
    flight* g = add_flight(m2, 2, 8, 2, {wp(0, 0, 0, 1, 23, 50), wp(0, 0, 0, 2, 25, 20)});
    g->end_edit = 3;
    EXPECT_EQ(verify_tslots(g), 1);
    EXPECT_EQ(held_by(a, 4), "2/23:50/1 3/01:22/2");
    EXPECT_EQ(wpt_secs(g->wpts[1]), hms(25, 22));
    EXPECT_EQ(held_by(a, 3), "2/23:45/1 3/01:20/2");

    // A take-off of a mission not yet started, edited to before the clock,
    // holds no reservation (its old one goes): the window's rule.
    set_wpt_digital(g->wpts[0], static_cast<unsigned long>(hms(15, 50)));
    g->end_edit = 1;
    EXPECT_EQ(verify_tslots(g), 1);
    EXPECT_EQ(held_by(a, 4), "3/01:22/2");
    EXPECT_EQ(wpt_secs(g->wpts[0]), hms(15, 50));
}

// A patrol's landing past midnight is kept as an hour of the next day,
// before its take-off's hour: an edit of it is searched and reserved on the
// next day, kept off another mission's minute there, and stored in its own
// form again.
TEST_F(Timeslots, AnEditedLandingKeptAsAnHourOfTheNextDayStaysReserved)
{
    world_status_conf[0] = 2;
    world_status_conf[1] = 16;
    base* a = airbase_at(1, 0, 0);
    plane_mission* m = air(3, 4, 1);
    flight* f = add_flight(m, 2, 8, 2, {wp(0, 0, 0, 1, 18, 0), wp(10, 0, 0, 0, 19, 0), wp(0, 0, 0, 2, 1, 46)});
    a->Add_Timeslot(timeslot_at(2, hms(18, 0), 1, 6, 3, 0));
    a->Add_Timeslot(timeslot_at(3, hms(1, 46), 2, 6, 3, 0));
    a->Add_Timeslot(timeslot_at(3, hms(1, 50), 2, 4, 7, 0));  // another mission's landing

    f->end_edit = 2;
    EXPECT_EQ(verify_tslots(f), 1);
    EXPECT_EQ(held_by(a, 3), "2/18:00/1 3/01:46/2");
    EXPECT_EQ(wpt_secs(f->wpts[2]), hms(1, 46));

    // Moved to the other mission's minute, it goes on to a free one.
    set_wpt_digital(f->wpts[2], static_cast<unsigned long>(hms(1, 50)));
    f->end_edit = 2;
    EXPECT_EQ(verify_tslots(f), 1);
    EXPECT_EQ(held_by(a, 3), "2/18:00/1 3/01:52/2");
    EXPECT_EQ(wpt_secs(f->wpts[2]), hms(1, 52));
}

// At the 00:00 sitting of day 3 a flight under way since 23:45 of day 2
// (the campaign engine's re-reservation, then an edit of its landing)
// keeps its take-off of the day before and its time; its landing moves.
// A sea group under way keeps its launch of the day before the same way.
TEST_F(Timeslots, AMemberUnderWayKeepsItsTakeOffOfTheDayBefore)
{
    world_status_conf[0] = 3;
    world_status_conf[1] = 0;
    base* a = airbase_at(1, 0, 0);
    plane_mission* m = air(3, 4, 1);
    flight* f = add_flight(m, 2, 8, 2, {wp(0, 0, 0, 1, -1, 45), wp(10, 0, 0, 0, 0, 30), wp(0, 0, 0, 2, 1, 20)});
    a->Add_Timeslot(timeslot_at(2, hms(23, 45), 1, 4, 3, 0));
    a->Add_Timeslot(timeslot_at(2, hms(25, 20), 2, 4, 3, 0));
    a->Add_Timeslot(slot(1, 22, 99));  // another mission's landing
    f->end_edit = 3;
    EXPECT_EQ(verify_tslots(f), 1);
    EXPECT_EQ(held_by(a, 3), "2/23:45/1 3/01:20/2");
    EXPECT_EQ(wpt_secs(f->wpts[0]), hms(-1, 45));
    set_wpt_digital(f->wpts[2], static_cast<unsigned long>(hms(1, 23)));
    f->end_edit = 2;
    EXPECT_EQ(verify_tslots(f), 1);
    EXPECT_EQ(held_by(a, 3), "2/23:45/1 3/01:25/2");  // 01:23 is too close to 01:22
    EXPECT_EQ(wpt_secs(f->wpts[2]), hms(1, 25));

    base* p = port_at(5, 100, 100);
    ship_mission* sm = sea(4, 16, 5);
    group* g = add_group(sm, 0, 40, 2, {wp(100, 100, 0, 15, -2, 0), wp(120, 100, 0, 0, 2, 0)});
    p->Add_Timeslot(timeslot_at(2, hms(22, 0), 15, 16, 4, 0));
    g->end_edit = 3;
    EXPECT_EQ(verify_tslots(g), 1);
    EXPECT_EQ(held_by(p, 4), "2/22:00/15 3/02:00/2");
    EXPECT_EQ(wpt_secs(g->wpts[0]), hms(-2, 0));
}

// A take-off the user moved is re-reserved when the plan is saved; when its
// search moves it on past the mission's other flights, the route goes with
// it by the same amount, so no waypoint comes before the take-off, and the
// landing moved with it is reserved again (a landing moved later only
// lengthens the last leg). At the three sitting hours, across midnight and
// past the window's end, a patrol's landing kept as an hour of the next day
// included.
TEST_F(Timeslots, ATakeOffMovedByItsSearchTakesItsRouteAlong)
{
    struct Case {
        const char* what;
        int hour;      // the sitting
        int mis_type;  // 6: a patrol
        long takeoff;  // as the user left it
        long first;    // waypoint 1
        long landing;  // as stored
        long others;   // the mission's other take-offs: here and 2 minutes on
        long busy;     // another mission's landing, -1 none
        long new_takeoff, new_first, new_landing;
        const char* held;  // the flight's reservations, "day/hh:mm/action"
    };
    const Case cases[] = {
        {"across midnight", 16, 4, hms(23, 55, 5), hms(23, 59, 8), hms(25, 10), hms(23, 57), -1, hms(24, 1, 5),
         hms(24, 5, 8), hms(25, 16), "3/00:01/1 3/01:16/2"},
        {"past the morning window's end", 0, 4, hms(7, 55, 5), hms(7, 59, 8), hms(9, 0), hms(7, 57), -1,
         hms(8, 1, 5), hms(8, 5, 8), hms(9, 6), "2/08:01/1 2/09:06/2"},
        {"the landing pushed on", 8, 4, hms(9, 0, 5), hms(9, 10), hms(10, 0), hms(9, 2), hms(10, 6), hms(9, 6, 5),
         hms(9, 16), hms(10, 8), "2/09:06/1 2/10:08/2"},
        {"a patrol landing next morning", 16, 6, hms(18, 0, 5), hms(18, 30), hms(1, 46), hms(18, 2), -1,
         hms(18, 6, 5), hms(18, 36), hms(1, 52), "2/18:06/1 3/01:52/2"},
    };
    for (const Case& c : cases) {
        plan_test::clear_test_plan();
        world_status_conf[0] = 2;
        world_status_conf[1] = c.hour;
        base* a = airbase_at(1, 0, 0);
        plane_mission* m = air(3, c.mis_type, 1);
        flight* f = add_flight(m, 2, 8, 2, {wp(0, 0, 0, 1), wp(10, 0, 0, 0), wp(20, 0, 0, 6), wp(0, 0, 0, 2)});
        set_wpt_digital(f->wpts[0], static_cast<unsigned long>(c.takeoff));
        set_wpt_digital(f->wpts[1], static_cast<unsigned long>(c.first));
        set_wpt_digital(f->wpts[3], static_cast<unsigned long>(c.landing));
        // The flight's take-off and landing from before the edit, the
        // mission's other take-offs, another mission's landing.
        a->Add_Timeslot(timeslot_at(2, c.takeoff / 60 * 60, 1, c.mis_type, 3, 0));
        a->Add_Timeslot(timeslot_at(2, time_on_route(c.landing, c.takeoff), 2, c.mis_type, 3, 0));
        a->Add_Timeslot(timeslot_at(2, c.others, 1, c.mis_type, 3, 1));
        a->Add_Timeslot(timeslot_at(2, c.others + 120, 1, c.mis_type, 3, 2));
        if (c.busy >= 0)
            a->Add_Timeslot(timeslot_at(2, c.busy, 2, 4, 7, 0));
        f->end_edit = 1;
        EXPECT_EQ(verify_tslots(f), 1) << c.what;
        EXPECT_EQ(f->end_edit, 0) << c.what;
        EXPECT_EQ(wpt_secs(f->wpts[0]), c.new_takeoff) << c.what;
        EXPECT_EQ(wpt_secs(f->wpts[1]), c.new_first) << c.what;
        EXPECT_EQ(wpt_secs(f->wpts[2]), 0) << c.what;  // a patrol waypoint keeps no time
        EXPECT_EQ(wpt_secs(f->wpts[3]), c.new_landing) << c.what;
        EXPECT_EQ(held_by(a, 3), c.held) << c.what;
        // Every leg forward, on the routes' clock.
        EXPECT_LT(c.new_takeoff, c.new_first) << c.what;
        EXPECT_LT(c.new_first, time_on_route(c.new_landing, c.new_takeoff)) << c.what;
    }
}

// A reservation's day is a signed byte: from campaign day 128 on it wraps.
// Flights asked for one minute at one base are kept apart on every day as
// on day 2, a reservation of the next day stays after the evening's, and
// one of the day before before it.
TEST_F(Timeslots, ReservationsKeepFlightsApartOnEveryCampaignDay)
{
    for (const int day : {2, 126, 127, 128, 200, 255, 256, 1000}) {
        plan_test::clear_test_plan();
        world_status_conf[0] = day;
        world_status_conf[1] = 8;
        base* b = airbase_at(1, 0, 0);
        WPT_TIME_TYPE t1{9, 0, 0}, t2{9, 0, 0};
        b->get_tslot(4, 7, 0, &t1, 1, SITE_AIRFIELD);
        b->get_tslot(4, 8, 0, &t2, 1, SITE_AIRFIELD);
        EXPECT_EQ(digital_time(t1), hms(9, 0)) << day;
        EXPECT_EQ(digital_time(t2), hms(9, 2)) << day;

        world_status_conf[1] = 16;
        WPT_TIME_TYPE l1{24, 10, 0}, l2{24, 10, 0};
        b->get_tslot(4, 7, 0, &l1, 2, SITE_AIRFIELD);
        b->get_tslot(4, 8, 0, &l2, 2, SITE_AIRFIELD);
        EXPECT_EQ(digital_time(l1), hms(24, 10)) << day;
        EXPECT_EQ(digital_time(l2), hms(24, 12)) << day;
        // The file's byte: day 128 is kept as -128.
        EXPECT_EQ(b->tslots[2]->day, static_cast<int8_t>(day + 1)) << day;
        EXPECT_EQ(tslot_time(*b->tslots[2]), hms(24, 10)) << day;

        // The day before, today and the next day in time order, whatever
        // order they were added in.
        b->Add_Timeslot(timeslot_at(day, hms(-1, 30), 2, 4, 9, 0));
        b->Add_Timeslot(timeslot_at(day, hms(23, 0), 2, 4, 9, 1));
        std::vector<long> order;
        for (int i = 0; i < b->tslot_qty; ++i)
            order.push_back(tslot_time(*b->tslots[i]));
        EXPECT_EQ(order, (std::vector<long>{hms(-1, 30), hms(9, 0), hms(9, 2), hms(23, 0), hms(24, 10), hms(24, 12)}))
            << day;
        EXPECT_EQ(tslot_days_from_clock(day - 1), -1);
        EXPECT_EQ(tslot_days_from_clock(day + 127), 127);
        EXPECT_EQ(tslot_days_from_clock(day + 128), -128);
    }
}
