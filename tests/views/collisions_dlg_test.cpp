// The search of the Friendly Collisions dialog.
#include <string>
#include <vector>

#include "model/time_distance.h"
#include "support/plan_fixture.h"
#include "views/dialogs/collisions_dlg.h"

namespace {

struct route_wp {
    int x, y;
    long t;  // seconds of the day as stored, 0 for a time not fixed
    int action = 0;
};

class Collisions : public RulesTest {
protected:
    flight* flight_of(int number, int side, const std::vector<route_wp>& route)
    {
        plane_mission* m = nullptr;
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            if (plane_miss[i]->number == number)
                m = plane_miss[i];
        if (m == nullptr) {
            m = air_mission(number);
            m->allegiance = side;
        }
        m->create_new_flight();
        flight* f = m->flights[m->count - 1];
        f->allegiance = side;
        f->ac_type = 5;
        for (size_t i = 0; i < route.size(); ++i) {
            FULL_WYPT_TYPE w;
            w.index = static_cast<int>(i);
            w.x = route[i].x;
            w.y = route[i].y;
            w.action = route[i].action;
            const WPT_TIME_TYPE t = wpt_time(route[i].t);
            w.hour = t.hour;
            w.minute = t.minute;
            w.second = t.second;
            f->Add_waypoint(w);
        }
        return f;
    }
    static long hms(int h, int m, int s = 0) { return h * 3600L + m * 60L + s; }
};

TEST_F(Collisions, TheEdgeCasesOfTheSearch)
{
    flight* own = flight_of(0, 0, {{90, 100, hms(9, 0)}, {100, 100, hms(10, 0)}});
    FULL_WYPT_TYPE* here = own->wpts[1];
    flight_of(0, 0, {{90, 100, hms(9, 0)}, {100, 100, hms(9, 50)}});        // own mission: never
    flight_of(1, 1, {{90, 100, hms(9, 0)}, {100, 100, hms(9, 50)}});        // other side: never
    flight_of(2, 0, {{90, 100, hms(9, 0)}, {108, 100, hms(9, 50)}});        // 20 miles, 10 min: listed
    flight_of(3, 0, {{90, 100, hms(9, 0)}, {108, 103, hms(9, 50)}});        // 21 miles: not
    flight_of(4, 0, {{90, 100, hms(9, 0)}, {100, 100, hms(9, 40)}});        // exactly 1200 s before: listed
    flight_of(5, 0, {{90, 100, hms(9, 0)}, {100, 100, hms(10, 0)}});        // at T itself: not
    flight_of(6, 0, {{90, 100, hms(10, 5)}, {100, 100, hms(9, 50)}});       // starts later: not considered
    flight_of(7, 0, {{90, 100, hms(9, 0)}, {101, 100, hms(9, 45)}, {100, 100, hms(9, 55)}});  // one line, wpt 2
    const std::vector<std::string> lines = collision_lines(own, here);
    const std::vector<std::string> expected = {
        "Mission 3    Flight 1  Wpt 2",
        "Mission 5    Flight 1  Wpt 2",
        "Mission 8    Flight 1  Wpt 2",
    };
    EXPECT_EQ(lines, expected);
}

// A waypoint before the clock's day, at -0:30 (hour -1, minute 30): a
// flight that starts at -0:15 starts after it and is not considered; one
// that starts at -0:45 is.
TEST_F(Collisions, AWaypointBeforeTheDayComparesStartsByItsRoundedDownHour)
{
    flight* own = flight_of(0, 0, {{90, 100, -hms(1, 0)}, {100, 100, -hms(0, 30)}});
    flight_of(1, 0, {{90, 100, -hms(0, 15)}, {100, 100, -hms(0, 40)}});
    flight_of(2, 0, {{90, 100, -hms(0, 45)}, {100, 100, -hms(0, 40)}});
    EXPECT_EQ(collision_lines(own, own->wpts[1]), std::vector<std::string>{"Mission 3    Flight 1  Wpt 2"});
}

TEST_F(Collisions, NothingFoundAndAtMostTwentyLines)
{
    flight* own = flight_of(0, 0, {{90, 100, hms(9, 0)}, {100, 100, hms(10, 0)}});
    EXPECT_EQ(collision_lines(own, own->wpts[1]), std::vector<std::string>{"No Collisions!"});
    for (int m = 1; m <= 25; ++m)
        flight_of(m, 0, {{90, 100, hms(9, 0)}, {100, 100, hms(9, 50)}});
    const std::vector<std::string> lines = collision_lines(own, own->wpts[1]);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front(), "Mission 2    Flight 1  Wpt 2");
    EXPECT_EQ(lines.back(), "Mission 21   Flight 1  Wpt 2");
}

TEST_F(Collisions, TheWindowReachesBackAcrossMidnight)
{
    flight* own = flight_of(0, 0, {{90, 100, hms(0, 1)}, {100, 100, hms(0, 5)}});
    flight_of(1, 0, {{90, 100, hms(0, 0, 30)}, {100, 100, hms(23, 58)}});  // 7 minutes before: listed
    flight_of(2, 0, {{90, 100, hms(0, 0, 30)}, {100, 100, hms(23, 35)}});  // 30 minutes before: not
    EXPECT_EQ(collision_lines(own, own->wpts[1]),
              std::vector<std::string>{"Mission 2    Flight 1  Wpt 2"});
}

TEST_F(Collisions, AWaypointWithoutAFixedTimeUsesItsComputedTime)
{
    flight* own = flight_of(0, 0, {{80, 100, hms(9, 0)}, {90, 100, hms(9, 10)}, {100, 100, 0, 6},
                                   {110, 100, hms(11, 0), 7}, {120, 100, hms(12, 0)}});
    const long T = own->Get_waypoint_time_digital(2);
    ASSERT_GT(T, hms(9, 0));
    flight_of(1, 0, {{90, 100, hms(8, 30)}, {100, 100, T - 600}});
    EXPECT_EQ(collision_lines(own, own->wpts[2]), std::vector<std::string>{"Mission 2    Flight 1  Wpt 2"});
}

}  // namespace

// The box itself: drawn over the screen, closed by Enter, the screen put back.
#include "support/window_fixture.h"
#include "kit/help.h"

namespace {

class CollisionsBox : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
    }
    void TearDown() override
    {
        plan_test::clear_test_plan();
        WindowTest::TearDown();
    }
};

TEST_F(CollisionsBox, OpensOverTheScreenAndEnterPutsItBack)
{
    auto* m = new plane_mission();
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    flight* f = m->flights[0];
    FULL_WYPT_TYPE w;
    w.hour = 9;
    f->Add_waypoint(w);
    fg_setcolor(7);
    fg_clprect(0, 639, 0, 399);
    const std::vector<unsigned char> before = visible_page();
    bool seen = false;
    hb.wait_for(plat::kEventBox).marker([&] {
        seen = true;
        EXPECT_NE(visible_page(), before);
        EXPECT_EQ(Help::curr_context, 37);
    });
    hb.key(13, 0);
    collisions_dlg(f, f->wpts[0]);
    EXPECT_TRUE(seen);
    EXPECT_EQ(visible_page(), before);
}

// Left open, the box rests in each pass that found nothing (as the desktop
// does) and answers the next key at once.
TEST_F(CollisionsBox, LeftOpenItRestsAndAnswersTheNextKey)
{
    auto* m = new plane_mission();
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    flight* f = m->flights[0];
    f->Add_waypoint(FULL_WYPT_TYPE{});
    Rests r;
    hb.wait_for(plat::kEventBox);
    count_rests(r, 300);
    hb.key(13, 0);
    collisions_dlg(f, f->wpts[0]);
    EXPECT_TRUE(hb.script_done());
    EXPECT_GE(r.pumps, 300);
    EXPECT_GE(r.waits, r.pumps / 3 - 2);   // a pass reads two or three times
}

}  // namespace
