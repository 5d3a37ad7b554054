// The waypoint details pop-up: its place beside the icon, its buttons'
// states, Make active, the altitude and time dialogs, and the screen put
// back.
#include "views/dialogs/waypoint_details.h"

#include <string>
#include <vector>

#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "kit/requests.h"
#include "kit/widget.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/waypoint_icons.h"

namespace {

// The pixels of colour `ink` inside a picture button at (x, y) of w x 9, as
// offsets from its corner.
std::vector<int> wpt_button_ink(const std::vector<unsigned char>& page, int x, int y, int w, int ink)
{
    std::vector<int> at;
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c <= w + 1; ++c)
            if (page[static_cast<size_t>((y + r) * 640 + x + c)] == ink)
                at.push_back(r * 1000 + c);
    return at;
}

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

TEST_F(WaypointDetails, EveryButtonShowsItsWordEnabledAndGreyed)
{
    open(WIN_THEATRE_MAP, 1);
    flight* f = flight_with(3);
    // The pop-up of waypoint n as the screen shows it once its buttons are up.
    auto popup_of = [&](int n, coord& corner) {
        wpt_icn icn(f, f->wpts[n], Window[WIN_THEATRE_MAP]);
        corner = wpt_details_corner(icn.get_screenx(), icn.get_screeny());
        std::vector<unsigned char> shot;
        hb.wait_for(plat::kEventBox).polls(2).marker([&] { shot = visible_page(); }).key(27, 0);
        icn.details_react();
        icn.release();
        return shot;
    };
    // Waypoint 1 of 3: every button but Make active enabled; waypoint 0 (a
    // take-off, no speed): Time, Altitude and Delete greyed.
    GAM_Subscript = 0;
    Global_Air_Flight = 0;
    Global_Air_Wypt = 1;
    coord c1{}, c0{};
    const std::vector<unsigned char> second = popup_of(1, c1);
    const std::vector<unsigned char> first = popup_of(0, c0);
    struct button {
        const char* name;
        int dx, dy, w;  // dy from the box's top; negative: from its bottom
    };
    const button buttons[] = {{"TIME", 11, 75, 42},    {"ALT", 11, 86, 42},     {"ADD WPT", 11, -28, 42},
                              {"DEL WPT", 56, -28, 42}, {"TARGETS", 101, -28, 51}, {"MAKE ACTIVE", 11, -16, 90},
                              {"COLLIS", 104, -16, 48}};
    auto ink = [&](const std::vector<unsigned char>& page, coord c, const button& b, int colour) {
        return wpt_button_ink(page, c.x + b.dx, b.dy > 0 ? c.y + b.dy : c.y + 128 + b.dy, b.w, colour);
    };
    for (const button& b : buttons) {
        const bool on_first = std::string(b.name) != "TIME" && std::string(b.name) != "ALT" &&
                              std::string(b.name) != "DEL WPT";
        const bool on_second = std::string(b.name) != "MAKE ACTIVE";
        // The word in plain text when enabled, in grey when greyed; the same
        // letters either way.
        const std::vector<int> word = ink(on_second ? second : first, on_second ? c1 : c0, b, KC_PLAIN);
        EXPECT_GE(word.size(), 10u) << b.name;
        const std::vector<int> grey = ink(on_second ? first : second, on_second ? c0 : c1, b, KC_GREY_TEXT);
        if (on_first != on_second) {
            EXPECT_EQ(grey, word) << b.name;
        }
    }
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
