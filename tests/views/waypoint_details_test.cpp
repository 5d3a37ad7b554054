// The waypoint details pop-up: its place beside the icon, its buttons'
// states, Make active, the altitude and time dialogs, and the screen put
// back.
#include "views/dialogs/waypoint_details.h"

#include <vector>

#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "kit/requests.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/waypoint_icons.h"

namespace {

class WaypointDetails : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        plan_test::fill_builtin_tables();
    }
    void TearDown() override
    {
        plan_test::clear_test_plan();
        WindowTest::TearDown();
    }
    // A flight of `wpts` waypoints, a minute and 10 sectors apart.
    flight* flight_with(int wpts, int task = TASK_STRIKE)
    {
        auto* m = new plane_mission();
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        m->create_new_flight();
        flight* f = m->flights[0];
        f->task = task;
        f->ac_type = 7;
        f->count = 2;
        for (int i = 0; i < wpts; ++i) {
            FULL_WYPT_TYPE w = wp(100 + 10 * i, 100, 50, i == 0 ? ACT_TAKEOFF : ACT_NONE, 9, i);
            w.index = i;
            f->Add_waypoint(w);
        }
        return f;
    }
};

TEST_F(WaypointDetails, TheBoxStandsBesideTheIconAndInsideTheScreen)
{
    EXPECT_EQ(wpt_details_corner(100, 50).x, 105);
    EXPECT_EQ(wpt_details_corner(100, 50).y, 46);
    EXPECT_EQ(wpt_details_corner(630, 50).x, 639 - 2 - 163);
    EXPECT_EQ(wpt_details_corner(100, 390).y, 399 - 2 - 128);
}

TEST_F(WaypointDetails, ButtonStatesFollowTheWaypoint)
{
    flight* f = flight_with(3);
    struct row {
        const char* what;
        const FULL_WYPT_TYPE* w;
        wpt_details_able want;
    };
    // First waypoint: no speed (Time off), take-off (Altitude off), no Del.
    const wpt_details_able first = wpt_details_buttons(f, nullptr, f->wpts[0]);
    EXPECT_FALSE(first.time);
    EXPECT_FALSE(first.alt);
    EXPECT_FALSE(first.del);
    EXPECT_TRUE(first.add);
    EXPECT_TRUE(first.tgts);
    EXPECT_TRUE(first.collis);
    const wpt_details_able second = wpt_details_buttons(f, nullptr, f->wpts[1]);
    EXPECT_TRUE(second.time);
    EXPECT_TRUE(second.alt);
    EXPECT_TRUE(second.del);

    // A refuelling flight has no targets; a full route takes no more.
    flight* full = flight_with(MAX_WPTS, TASK_REFUEL);
    const wpt_details_able f30 = wpt_details_buttons(full, nullptr, full->wpts[5]);
    EXPECT_FALSE(f30.add);
    EXPECT_FALSE(f30.tgts);

    // A group waypoint: no Time, no Altitude, no Collisions.
    auto* gm = new ground_mission();
    gm->medium = 1;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, gm);
    gm->create_new_group();
    group* g = gm->groups[0];
    FULL_WYPT_TYPE gw = wp(10, 10);
    g->Add_waypoint(gw);
    gw.index = 1;
    g->Add_waypoint(gw);
    const wpt_details_able grp = wpt_details_buttons(nullptr, g, g->wpts[1]);
    EXPECT_FALSE(grp.time);
    EXPECT_FALSE(grp.alt);
    EXPECT_FALSE(grp.collis);
    EXPECT_TRUE(grp.del);

    // Make active is off only for the current waypoint of the current flight.
    GAM_Subscript = 0;
    Global_Air_Flight = 0;
    Global_Air_Wypt = 1;
    EXPECT_FALSE(wpt_details_buttons(f, nullptr, f->wpts[1]).active);
    EXPECT_TRUE(wpt_details_buttons(f, nullptr, f->wpts[2]).active);
}

TEST_F(WaypointDetails, MakeActiveFromTheMapAlsoSelectsTheMission)
{
    open(WIN_THEATRE_MAP, 1);
    flight_with(2);
    flight* f = flight_with(3);  // the second mission's flight
    GAM_Subscript = 0;
    Global_Air_Mission = 0;
    plane_miss[1]->number = 1;
    wpt_icn icn(f, f->wpts[2], Window[WIN_THEATRE_MAP]);
    const coord c = wpt_details_corner(icn.get_screenx(), icn.get_screeny());
    Window[WIN_ARMAMENTS]->redraw_flag = 0;
    hb.wait_for(plat::kEventBox).click(c.x + 20, c.y + 128 - 12).polls(3);
    icn.details_react();
    icn.release();
    EXPECT_EQ(Window[WIN_ARMAMENTS]->redraw_flag, 1);  // it shows the newly current flight
    EXPECT_EQ(GAM_Subscript, 1);
    EXPECT_EQ(Global_Air_Mission, 1);
    EXPECT_EQ(Global_Air_Flight, 0);
    EXPECT_EQ(Global_Air_Wypt, 2);
    EXPECT_EQ(global_pref, 0);
    // The desktop was drawn anew after the box went: nothing of the box or
    // of the screen from before the choice is left.
    const std::vector<unsigned char> after = visible_page();
    Broadcast();
    EXPECT_EQ(visible_page(), after);
}

TEST_F(WaypointDetails, TheAltitudeAndTimeDialogs)
{
    flight* f = flight_with(3);
    FULL_WYPT_TYPE* w = f->wpts[1];
    // Cancel, and OK without a step, change nothing.
    hb.wait_for(plat::kEventBox).key(27, 0);
    EXPECT_EQ(new_alt(f, w, 100, 100), 0);
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(new_alt(f, w, 100, 100), 0);
    EXPECT_EQ(w->alt, 50);

    // A stored time past midnight is kept when the dialog is closed unstepped.
    w->hour = 25;
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(new_time(f, w, 100, 100), 0);
    EXPECT_EQ(w->hour, 25);
}

}  // namespace
