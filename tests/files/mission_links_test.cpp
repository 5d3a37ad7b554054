// Linking after a load: structures by their place in a site, and the
// campaign's flights and groups already under way.
#include <gtest/gtest.h>

#include "files/mission_file.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "model/units.h"
#include "support/plan_fixture.h"
#include "model/lists.h"

using namespace mf_test;
using Links = PlanFileTest;

TEST_F(Links, StructureOfTheSecondSiteInTheSameSector)
{
    reset_plan();
    build_theatre();
    // OTHER sits in ROVIK's sector, later in the list, so the lookup must go past the first site
    // at that position to find the tower.
    base* other = add_base(true, "OTHER", 120, 300, 5);  // ROVIK's sector, later in the list
    auto* tower = new target();
    tower->type = 46;
    tower->x = 7;
    tower->y = 8;
    tower->z = 9;
    other->targets[0] = tower;
    other->target_qty = 1;
    THR_POS_TYPE pos;
    pos.x = 120;
    pos.y = 300;
    target probe;
    probe.x = 7;
    probe.y = 8;
    probe.z = 9;
    // A match needs the site's position and the target's x, y and z; changing z or the sector's x
    // alone loses it.
    probe.type = 0;  // only the place counts
    EXPECT_EQ(match_target_pointer(pos, probe), tower);
    probe.z = 1;
    EXPECT_EQ(match_target_pointer(pos, probe), nullptr);
    pos.x = 121;
    probe.z = 9;
    EXPECT_EQ(match_target_pointer(pos, probe), nullptr);
}

TEST_F(Links, FlightsUnderWayAtTheCampaignHour)
{
    reset_plan();
    // In mode 1 the clock hour is read from world_status_conf[1], here 10:00.
    Global_Mode = 1;
    world_status_conf[1] = 10;
    plane_miss[0] = new plane_mission();
    Qty_Pl_Ms = 1;
    auto add = [](int hour, int minute, int cur) {
        plane_miss[0]->create_new_flight();
        flight* f = plane_miss[0]->flights[plane_miss[0]->count - 1];
        for (int i = 0; i < 2; ++i) {
            FULL_WYPT_TYPE w;
            w.index = i;
            w.hour = hour + i;
            w.minute = minute;
            f->Add_waypoint(w);
        }
        f->cur_wpt = cur;
        return f;
    };
    // Each flight gets two waypoints, at hour:minute and an hour later. The 09:30 start lies
    // before 10:00 and is marked launched, and its aircraft loses its home site (-1). The 10:00
    // start is not before the clock and stays 0. A flight already at waypoint 1 counts as launched
    // whatever its times.
    flight* early = add(9, 30, 0);
    flight* on_time = add(10, 0, 0);
    flight* staged = add(10, 0, 1);
    FULL_MOBILE_TYPE unit;
    unit.home_site = 3;
    early->aircraft[0] = &unit;
    early->count = 1;
    EXPECT_EQ(set_mobs_still_assigned(), 1);
    EXPECT_EQ(early->launch_state, 1);
    EXPECT_EQ(unit.home_site, -1);
    EXPECT_EQ(on_time->launch_state, 0);
    EXPECT_EQ(staged->launch_state, 1);
    // The aircraft is a local, so the flight must not keep its address past the test.
    early->aircraft[0] = nullptr;

    // In mode 2 no flight is marked, even one whose start time has passed, and the call returns 0.
    Global_Mode = 2;
    on_time->launch_state = 0;
    EXPECT_EQ(set_mobs_still_assigned(), 0);
    EXPECT_EQ(on_time->launch_state, 0);
}
