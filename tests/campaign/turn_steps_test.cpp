#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "campaign/mission_advance.h"
#include "campaign/mission_recreate.h"
#include "campaign/results_intake.h"
#include "campaign/site_repair.h"
#include "campaign/situation.h"
#include "campaign/turn.h"
#include "campaign/unit_losses.h"
#include "campaign_fixture.h"
#include "files/text_lines.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/target.h"
#include "model/units.h"

namespace {

// A situation saved at day 3, 8:00, held in memory, the clock set by each
// test; live sites and units made as each test needs them.
class TurnStepTest : public CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        sit_ = std::make_unique<situation>();
        Sit = sit_.get();
        Sit->sit_time[0] = 3;
        Sit->sit_time[1] = 8;
        clock(3, 16);
    }

    void TearDown() override
    {
        Sit = nullptr;
        sit_.reset();
        CampaignTest::TearDown();
    }

    static void clock(int day, int hour)
    {
        world_status_conf[0] = day;
        world_status_conf[1] = hour;
        world_status_conf[2] = 0;
    }

    SIT_MOBILE_TYPE* record(int mission, int type, int side, int x, int y, int index = 0, int slot = 0)
    {
        SIT_MOBILE_TYPE r;
        r.type = type;
        r.status = UNIT_OK;
        r.strength = 90;
        r.alleg = side;
        r.mission = mission;
        r.fg_index = static_cast<int8_t>(index);
        r.slot = static_cast<int8_t>(slot);
        r.home_site = 1;
        r.pos.x = x;
        r.pos.y = y;
        std::snprintf(r.name, sizeof r.name, "\"R%d\"", Sit->mob_qty);
        Sit->add_mob(r);
        return Sit->mobs[Sit->mob_qty - 1].get();
    }

    // A saved ground mission (land supply) of one group of count units of
    // the type, from (100, 100) at 8:00 to (120, 130) at 20:00.
    mis_info saved_ground(int number, int type, int count)
    {
        return saved(number, MEDIUM_GROUND, MT_LAND_SUPPLY, type, count);
    }

    // The same route for a mission of any medium and kind.
    mis_info saved(int number, int medium, int mis_type, int type, int count, int home_base = -1)
    {
        mis_info m;
        m.medium = medium;
        m.alleg = 0;
        m.mis_num = number;
        m.mis_type = mis_type;
        m.status = 1;
        m.strt_time[0] = 3;
        m.strt_time[1] = 8;
        m.strt_hour = 80;
        m.end_hour = 100;
        fltgrp g;
        g.task = TASK_SUPPLY;
        g.qty = count;
        g.type = type;
        g.status = 1;
        g.route_a = 0;
        g.route_b = 0;
        g.pos.x = 100;
        g.pos.y = 100;
        g.home_base = home_base;
        FULL_WYPT_TYPE a = wp(100, 100, 0, 8);
        FULL_WYPT_TYPE b = wp(120, 130, 9, 20);
        b.index = 1;
        g.add_wp(a);
        g.add_wp(b);
        m.add_FltGrp(g);
        return m;
    }

    // A live land supply mission of one group of the saved route's kind, of
    // trucks, with no units yet.
    ground_mission* live_convoy(int number)
    {
        ground_mission* live = group_mission<ground_mission>(number, 1, ground_miss, Qty_Gr_Ms);
        live->medium = MEDIUM_GROUND;
        live->mis_type = MT_LAND_SUPPLY;
        ++Num_Missions;
        group* g = live->groups[0];
        g->task = TASK_SUPPLY;
        g->unit_type = 49;
        route(g, {wp(100, 100, 0, 8), wp(120, 130, 9, 20)});
        return live;
    }

    // u takes the next seat of the live mission's group.
    static void serve(FULL_MOBILE_TYPE* u, ground_mission* live)
    {
        group* g = live->groups[0];
        u->mission = live->number;
        u->index = 0;
        u->seat = static_cast<int8_t>(g->count);
        u->group = g;
        g->units[g->count++] = u;
    }

    // A case of a table on an empty plan and situation, saved at day 3,
    // 8:00, the clock at 16:00.
    void next_case()
    {
        plan_test::clear_test_plan();
        Sit->clear();
        Sit->sit_time[0] = 3;
        Sit->sit_time[1] = 8;
        clock(3, 16);
    }

    std::unique_ptr<situation> sit_;
};

TEST_F(TurnStepTest, RecreationFindsUnitsInOrderAndNeverConvertsFromAfar)
{
    Target_Site* near = site(SITE_TOWN, 0, 100, 100);
    Target_Site* far = site(SITE_TOWN, 0, 300, 300);
    // Record 0: an SA-6 whose unit has gone; a free ground unit of the side
    // stands at its place (b). Record 1: a truck with a free truck far away
    // (c). Record 2: a truck with nothing free of its type but a tank far
    // away, which stays a tank: a truck is made (d).
    FULL_MOBILE_TYPE* at_place = unit_of(65, 0, near);
    FULL_MOBILE_TYPE* far_truck = unit_of(49, 0, far);
    FULL_MOBILE_TYPE* far_tank = unit_of(71, 0, far);
    record(5004, 69, 0, 100, 100, 0, 0);
    record(5004, 49, 0, 140, 140, 0, 1);
    record(5004, 49, 0, 140, 140, 0, 2);
    mis_info m = saved_ground(5004, 49, 3);
    // The arrival delivered in an earlier turn: the live route keeps the
    // mark in its own field, not as a view's selection flag.
    m.fg[0].wp[1].reserved1 = LOAD_HANDED_OVER;
    const int units_before = Num_Mobiles;
    ASSERT_EQ(recreate_mssn_from_tsit(&m), 1);
    ASSERT_EQ(Qty_Gr_Ms, 1);
    ground_mission* made = ground_miss[0];
    EXPECT_EQ(m.mis_num, made->number);
    EXPECT_EQ(made->restored, 1);
    EXPECT_EQ(made->count, 1);
    group* g = made->groups[0];
    EXPECT_EQ(g->units[0], at_place);
    EXPECT_EQ(at_place->type, 69);
    EXPECT_STREQ(at_place->pilot.name, "\"SA 6\"");
    EXPECT_EQ(g->units[1], far_truck);
    EXPECT_EQ(far_truck->pilot.pos.x, 140);
    EXPECT_EQ(far_tank->type, 71);
    EXPECT_EQ(far_tank->mission, -1);
    EXPECT_EQ(Num_Mobiles, units_before + 1);
    EXPECT_EQ(g->units[2], Mobile[Num_Mobiles - 1]);
    EXPECT_EQ(g->units[2]->type, 49);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->units[i]->mission, made->number);
        EXPECT_EQ(g->units[i]->strength, 90);
        EXPECT_EQ(Sit->mobs[i]->mission, made->number);
    }
    EXPECT_EQ(g->launch_state, 1);
    ASSERT_EQ(g->wpt_count, 2);
    EXPECT_FALSE(g->wpts[0]->load_handed_over);
    EXPECT_TRUE(g->wpts[1]->load_handed_over);
    EXPECT_EQ(g->wpts[1]->reserved1, 0);
    // It runs for the hours saved, not from the clock on.
    EXPECT_EQ(made->start_hour, 80);
    EXPECT_EQ(made->end_hour, 100);
    EXPECT_EQ(verify_mobs_2_flts(), 1);
}

// A saved supply ship rebuilt in port takes back its own ship (by name),
// not a spare of its type standing there before it in the pool.
TEST_F(TurnStepTest, RecreationTakesBackTheRecordsOwnShipBeforeASpare)
{
    Target_Site* port = site(SITE_PORT, 0, 100, 100);
    FULL_MOBILE_TYPE* spare = unit_of(36, 0, port);
    const SIT_MOBILE_TYPE* r = record(5004, 36, 0, 100, 100);
    FULL_MOBILE_TYPE* own = unit_of(36, 0, port);
    std::snprintf(own->pilot.name, sizeof own->pilot.name, "%s", r->name);
    mis_info m = saved(5004, MEDIUM_SEA, MT_SEA_SUPPLY, 36, 1);
    ASSERT_EQ(recreate_mssn_from_tsit(&m), 1);
    ASSERT_EQ(Qty_Sh_Ms, 1);
    EXPECT_EQ(ship_miss[0]->groups[0]->units[0], own);
    EXPECT_EQ(own->mission, m.mis_num);
    EXPECT_EQ(spare->mission, -1);
    EXPECT_EQ(verify_mobs_2_flts(), 1);
}

namespace {

// A live convoy whose group differs from the saved one in one member: only
// "the same" is its twin.
struct TwinMemberCase {
    const char* what;
    int task, type;
    bool extra_waypoint, twin;
};
const TwinMemberCase kTwinMemberCases[] = {
    {"the same", TASK_SUPPLY, 49, false, true},
    {"another task", TASK_STRIKE, 49, false, false},
    {"another type", TASK_SUPPLY, 63, false, false},
    {"another waypoint count", TASK_SUPPLY, 49, true, false},
};

}  // namespace

TEST_F(TurnStepTest, ALiveMissionWhoseMemberDiffersIsNoTwin)
{
    for (const TwinMemberCase& c : kTwinMemberCases) {
        SCOPED_TRACE(c.what);
        next_case();
        Target_Site* near = site(SITE_TOWN, 0, 100, 100);
        ground_mission* live = group_mission<ground_mission>(0, 1, ground_miss, Qty_Gr_Ms);
        live->medium = MEDIUM_GROUND;
        live->mis_type = MT_LAND_SUPPLY;
        ++Num_Missions;
        group* g = live->groups[0];
        g->task = c.task;
        g->unit_type = c.type;
        g->count = 1;
        route(g, {wp(100, 100, 0, 8), wp(120, 130, 9, 20)});
        if (c.extra_waypoint)
            route(g, {wp(100, 100, 0, 23)});
        unit_of(49, 0, near);
        record(5004, 49, 0, 100, 100);
        mis_info m = saved_ground(5004, 49, 1);
        ASSERT_EQ(recreate_mssn_from_tsit(&m), 1);
        EXPECT_EQ(live->restored, c.twin ? 1 : 0);
        EXPECT_EQ(Qty_Gr_Ms, c.twin ? 1 : 2);
        EXPECT_EQ(m.mis_num, c.twin ? 0 : 1);
    }
}

// The saved convoy's own truck (told by the pool) serves on a live mission
// of its kind: that mission is its twin, whatever its route's hours, only
// when its group has the saved task, type and waypoint count; otherwise no
// mission is claimed and none is built beside it.
TEST_F(TurnStepTest, AMissionItsUnitsServeOnIsItsTwinOnlyWhenItsMembersAgree)
{
    for (const TwinMemberCase& c : kTwinMemberCases) {
        SCOPED_TRACE(c.what);
        next_case();
        Target_Site* near = site(SITE_TOWN, 0, 100, 100);
        ground_mission* live = live_convoy(0);
        group* g = live->groups[0];
        g->task = c.task;
        g->unit_type = c.type;
        g->wpts[1]->hour = 21;  // the two files disagree on an hour
        if (c.extra_waypoint)
            route(g, {wp(100, 100, 0, 23)});
        FULL_MOBILE_TYPE* own = unit_of(49, 0, near);
        serve(own, live);
        unit_of(49, 0, near);  // a free truck the convoy could be built of
        record(5004, 49, 0, 100, 100);
        mis_info m = saved_ground(5004, 49, 1);
        EXPECT_EQ(recreate_mssn_from_tsit(&m), c.twin ? 1 : 0);
        EXPECT_EQ(live->restored, c.twin ? 1 : 0);
        EXPECT_EQ(Qty_Gr_Ms, 1);
        EXPECT_EQ(own->mission, live->number);
        if (c.twin) {
            EXPECT_EQ(m.mis_num, live->number);
        }
    }
}

// The saved convoy's own trucks serve on two live missions of its kind: no
// one of them is its twin by its units, so the twin is the one whose route
// agrees with the saved route, whichever mission its first or last truck
// serves on.
TEST_F(TurnStepTest, UnitsServingOnTwoMissionsLeaveTheTwinToTheRoute)
{
    Target_Site* near = site(SITE_TOWN, 0, 100, 100);
    ground_mission* other = live_convoy(0);
    other->groups[0]->wpts[1]->hour = 21;
    ground_mission* agreeing = live_convoy(1);
    std::vector<FULL_MOBILE_TYPE*> trucks;
    for (int i = 0; i < 3; ++i) {
        trucks.push_back(unit_of(49, 0, near));
        record(5004, 49, 0, 100, 100, 0, i);
    }
    serve(trucks[0], other);
    serve(trucks[1], agreeing);
    serve(trucks[2], other);
    mis_info m = saved_ground(5004, 49, 3);
    ASSERT_EQ(recreate_mssn_from_tsit(&m), 1);
    EXPECT_EQ(m.mis_num, agreeing->number);
    EXPECT_EQ(agreeing->restored, 1);
    EXPECT_EQ(other->restored, 0);
    EXPECT_EQ(Qty_Gr_Ms, 2);
}

// A saved mission that no unit record is of, alive or dead, is never built:
// it would be a mission of nobody. A live twin it finds is claimed as ever.
TEST_F(TurnStepTest, ASavedMissionOfNoUnitRecordsIsNeverBuilt)
{
    for (const bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "with a live twin" : "without");
        next_case();
        Target_Site* near = site(SITE_TOWN, 0, 100, 100);
        FULL_MOBILE_TYPE* free_truck = unit_of(49, 0, near);
        ground_mission* live = twin ? live_convoy(0) : nullptr;
        record(5005, 49, 0, 100, 100);  // another mission's
        mis_info m = saved_ground(5004, 49, 1);
        const int missions = Num_Missions;
        const int pool = Num_Mobiles;
        passed_over why = passed_over::repeated;
        EXPECT_EQ(recreate_mssn_from_tsit(&m, &why), twin ? 1 : 0);
        EXPECT_EQ(why, twin ? passed_over::none : passed_over::no_units);
        EXPECT_EQ(Num_Missions, missions);
        EXPECT_EQ(Qty_Gr_Ms, twin ? 1 : 0);
        EXPECT_EQ(m.mis_num, twin ? live->number : 5004);
        EXPECT_EQ(free_truck->mission, -1);
        EXPECT_EQ(Num_Mobiles, pool);
    }
}

// A damaged situation lists a convoy of two groups, then a listing under
// another number with no unit records. Alike in all but its number, that
// listing is the first one's copy, whether the mission is under way or has
// ended (the first listing, at place 0, is the one it copies); differing in
// any one group (the first or the last) it is a mission of its own, of no
// units. Each is passed over with a diagnostic line that says why.
TEST_F(TurnStepTest, AListingIsACopyOnlyWhenAlikeInEveryGroup)
{
    struct Case {
        const char* what;
        int differs;  // the group whose route differs; -1 none
        passed_over why;
        const char* line;
        int end_hour;  // the clock is at hour 88
        int copy_of;
    };
    for (const Case& c :
         {Case{"alike", -1, passed_over::repeated, "Saved mission listed twice under another number\n", 100, 0},
          Case{"alike, ended", -1, passed_over::repeated, "Saved mission listed twice under another number\n", 85, 0},
          Case{"the first group differs", 0, passed_over::no_units, "Saved mission with no unit records\n", 100, -1},
          Case{"the last group differs", 1, passed_over::no_units, "Saved mission with no unit records\n", 100, -1}}) {
        SCOPED_TRACE(c.what);
        next_case();
        mis_info first = saved_ground(5004, 49, 1);
        first.end_hour = c.end_hour;
        first.add_FltGrp(first.fg[0]);
        for (int j = 0; j < 2; ++j)
            record(5004, 49, 0, 100, 100, j, 0);
        mis_info second = first;
        second.mis_num = 5009;
        if (c.differs >= 0)
            second.fg[c.differs].wp[1].hour = 21;
        Sit->add_svd_Missions(first);
        Sit->add_svd_Missions(second);
        passed_over why = passed_over::none;
        int copy_of = 7;
        testing::internal::CaptureStderr();
        EXPECT_EQ(recreate_mssn_from_tsit(Sit->mssns[1].get(), &why, &copy_of), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(copy_of, c.copy_of);
        EXPECT_EQ(Qty_Gr_Ms, 0);
    }
}

// The listings are the first mssn_qty slots, no more: a mission held in the
// slot just past them is no listing, neither as the earlier listing a
// mission would copy nor as the later one, nor as the mission's own place.
// The unlisted copy of no unit records is passed over for that alone.
TEST_F(TurnStepTest, ASlotPastTheListingsIsNoListing)
{
    for (const bool copy_past : {true, false}) {
        SCOPED_TRACE(copy_past ? "the copy past the listings" : "the mission it copies past them");
        next_case();
        mis_info first = saved_ground(5004, 49, 1);
        record(5004, 49, 0, 100, 100);
        mis_info second = first;
        second.mis_num = 5009;
        Sit->add_svd_Missions(copy_past ? first : second);
        Sit->add_svd_Missions(copy_past ? second : first);
        Sit->mssn_qty = 1;
        passed_over why = passed_over::none;
        int copy_of = 7;
        testing::internal::CaptureStderr();
        EXPECT_EQ(recreate_mssn_from_tsit(Sit->mssns[copy_past ? 1 : 0].get(), &why, &copy_of), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Saved mission with no unit records\n");
        EXPECT_EQ(why, passed_over::no_units);
        EXPECT_EQ(copy_of, -1);
    }
}

// A destroyed unit is never taken again, and a living one is not made dead
// for another's loss: a record reported destroyed claims no unit (its own
// unit, first in the pool, is destroyed already: the loss is taken), a
// living record passes over a destroyed unit at its place, and the losses
// leave the group with its living units only.
TEST_F(TurnStepTest, RecreationNeverRevivesADestroyedUnit)
{
    Target_Site* near = site(SITE_TOWN, 0, 100, 100);
    FULL_MOBILE_TYPE* wreck = unit_of(49, 0, near, UNIT_DEAD);
    FULL_MOBILE_TYPE* truck = unit_of(49, 0, near);
    wreck->strength = 0;
    record(5004, 49, 0, 100, 100, 0, 0)->status = UNIT_DEAD;
    record(5004, 49, 0, 100, 100, 0, 1);
    mis_info m = saved_ground(5004, 49, 2);
    const int units_before = Num_Mobiles;
    // The destroyed unit's seat is empty on purpose: no diagnostic for it.
    testing::internal::CaptureStderr();
    ASSERT_EQ(recreate_mssn_from_tsit(&m), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("trouble finding"), std::string::npos);
    take_losses(&m);
    group* g = ground_miss[0]->groups[0];
    EXPECT_EQ(g->count, 1);
    EXPECT_EQ(g->units[0], truck);
    EXPECT_EQ(g->units[1], nullptr);
    EXPECT_EQ(truck->seat, 0);
    EXPECT_EQ(truck->status, UNIT_OK);
    EXPECT_EQ(wreck->status, UNIT_DEAD);
    EXPECT_EQ(wreck->mission, -1);
    EXPECT_EQ(Num_Mobiles, units_before);
    EXPECT_EQ(verify_mobs_2_flts(), 1);
    Sit_updated = 1;
    EXPECT_EQ(get_survivors(&m, 0), 1);

    // A seat of a living member with no record at all is still told.
    unit_of(49, 0, near);
    record(5005, 49, 0, 100, 100, 0, 0);
    mis_info short_of_one = saved_ground(5005, 49, 2);
    testing::internal::CaptureStderr();
    ASSERT_EQ(recreate_mssn_from_tsit(&short_of_one), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("trouble finding"), std::string::npos);
}

// Three supply ships were saved; the sortie sank the second (dead in the
// campaign file) and handed back the group with its two living ships only.
// The second's record reported destroyed kills no other ship.
TEST_F(TurnStepTest, AShipSunkOutsideItsGroupIsTheLossItsRecordReports)
{
    Target_Site* port = site(SITE_PORT, 0, 100, 100);
    ship_mission* live = group_mission<ship_mission>(0, 1, ship_miss, Qty_Sh_Ms);
    live->medium = MEDIUM_SEA;
    live->mis_type = MT_SEA_SUPPLY;
    ++Num_Missions;
    group* g = live->groups[0];
    g->task = TASK_SUPPLY;
    g->unit_type = 36;
    route(g, {wp(100, 100, 0, 8), wp(120, 130, 9, 20)});
    std::vector<FULL_MOBILE_TYPE*> ships;
    for (int i = 0; i < 3; ++i) {
        const SIT_MOBILE_TYPE* r = record(5004, 36, 0, 100, 100, 0, i);
        FULL_MOBILE_TYPE* u = unit_of(36, 0, port, i == 1 ? UNIT_DEAD : UNIT_OK);
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "%s", r->name);
        ships.push_back(u);
    }
    Sit->mobs[1]->status = UNIT_DEAD;
    for (FULL_MOBILE_TYPE* u : {ships[0], ships[2]}) {
        u->mission = 0;
        u->index = 0;
        u->seat = static_cast<int8_t>(g->count);
        u->group = g;
        g->units[g->count++] = u;
    }
    mis_info m = saved(5004, MEDIUM_SEA, MT_SEA_SUPPLY, 36, 3);
    ASSERT_EQ(recreate_mssn_from_tsit(&m), 1);
    ASSERT_EQ(m.mis_num, 0);
    take_losses(&m);
    EXPECT_EQ(g->count, 2);
    EXPECT_EQ(g->units[0], ships[0]);
    EXPECT_EQ(g->units[1], ships[2]);
    EXPECT_EQ(ships[0]->status, UNIT_OK);
    EXPECT_EQ(ships[2]->status, UNIT_OK);
    EXPECT_EQ(ships[1]->status, UNIT_DEAD);
    EXPECT_EQ(verify_mobs_2_flts(), 1);
}

// Three supply ships were saved; the battle results reported the first
// destroyed, while the campaign file shows the second sunk in its seat.
// The loss is the second's, taken once: no other ship dies, and each
// ship's record follows its own ship, the first alive and the second dead.
TEST_F(TurnStepTest, AShipsRecordFollowsItsOwnShip)
{
    Target_Site* port = site(SITE_PORT, 0, 100, 100);
    ship_mission* live = group_mission<ship_mission>(0, 1, ship_miss, Qty_Sh_Ms);
    live->medium = MEDIUM_SEA;
    live->mis_type = MT_SEA_SUPPLY;
    ++Num_Missions;
    group* g = live->groups[0];
    g->task = TASK_SUPPLY;
    g->unit_type = 36;
    route(g, {wp(100, 100, 0, 8), wp(120, 130, 9, 20)});
    std::vector<FULL_MOBILE_TYPE*> ships;
    for (int i = 0; i < 3; ++i) {
        const SIT_MOBILE_TYPE* r = record(5004, 36, 0, 100, 100, 0, i);
        FULL_MOBILE_TYPE* u = unit_of(36, 0, port, i == 1 ? UNIT_DEAD : UNIT_OK, 0);
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "%s", r->name);
        u->index = 0;
        u->seat = static_cast<int8_t>(i);
        u->group = g;
        g->units[g->count++] = u;
        ships.push_back(u);
    }
    Sit->mobs[0]->status = UNIT_DEAD;
    mis_info m = saved(5004, MEDIUM_SEA, MT_SEA_SUPPLY, 36, 3);
    ASSERT_EQ(recreate_mssn_from_tsit(&m), 1);
    ASSERT_EQ(m.mis_num, 0);
    take_losses(&m);
    EXPECT_EQ(g->count, 2);
    EXPECT_EQ(g->units[0], ships[0]);
    EXPECT_EQ(g->units[1], ships[2]);
    EXPECT_EQ(ships[0]->status, UNIT_OK);
    EXPECT_EQ(ships[2]->status, UNIT_OK);
    EXPECT_EQ(Sit->mobs[0]->status, UNIT_OK);
    EXPECT_EQ(Sit->mobs[1]->status, UNIT_DEAD);
    EXPECT_EQ(Sit->mobs[2]->status, UNIT_OK);
}

// The turn makes, homes and places no unit at a site of another side: a
// truck made for a saved record is made at the nearest site of its own
// side, and a finished mission's survivors are not placed at an enemy's.
TEST_F(TurnStepTest, NothingIsMadeOrPlacedAtASiteOfAnotherSide)
{
    Target_Site* enemy = site(SITE_TOWN, 1, 140, 141);
    Target_Site* own = site(SITE_TOWN, 0, 100, 100);
    record(5004, 49, 0, 140, 140, 0, 0);
    mis_info m = saved_ground(5004, 49, 1);
    ASSERT_EQ(recreate_mssn_from_tsit(&m), 1);
    const FULL_MOBILE_TYPE* made = ground_miss[0]->groups[0]->units[0];
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->owning_site, own);
    EXPECT_EQ(made->pilot.pos.x, 100);

    // A finished mission of side 0 whose route ends at the enemy's town.
    Sit->clear();
    plan_test::clear_test_plan();
    enemy = site(SITE_TOWN, 1, 140, 141);
    own = site(SITE_TOWN, 0, 100, 100);
    record(4, 49, 0, 100, 100);
    mis_info done = saved_ground(4, 49, 1);
    FULL_MOBILE_TYPE* truck = unit_of(49, 0, own);
    Sit_updated = 1;
    move_units(&done, 0, extract_pos(done.fg[0].wp[0]), extract_pos(wp(140, 141, 0, 20)));
    EXPECT_EQ(truck->pilot.pos.x, 100);
    EXPECT_NE(truck->owning_site, enemy);
    // To a site of its own side it goes.
    move_units(&done, 0, extract_pos(done.fg[0].wp[0]), extract_pos(wp(100, 100, 0, 20)));
    EXPECT_EQ(truck->owning_site, own);
}

// A rebuilt aircraft or ship keeps the home its record saved while that
// base is still of its side, even where it stands nearer another base of
// its side (under way, turn after turn); a base that went to another side
// after the save homes it at the nearest airfield (port) of its own side
// instead, and no longer owns it. An own town nearer than any own base is
// no home for either.
TEST_F(TurnStepTest, ARebuiltUnitIsNeverHomedAtABaseOfAnotherSide)
{
    struct Case {
        const char* what;
        int medium, kind, mis_type, type;
        int home_side;  // -1: the record has no home
        bool nearest;   // homed at the nearest own base, else as saved
        bool away;      // stands beside the nearer own base, not at home
    };
    const Case cases[] = {
        {"ferry, home airfield gone to the enemy", MEDIUM_AIR, SITE_AIRFIELD, MT_FERRY, 14, 1, true, false},
        {"ferry, home airfield still its side's", MEDIUM_AIR, SITE_AIRFIELD, MT_FERRY, 14, 0, false, false},
        {"ferry away from its home, still its side's", MEDIUM_AIR, SITE_AIRFIELD, MT_FERRY, 14, 0, false, true},
        {"ferry away from its home gone to the enemy", MEDIUM_AIR, SITE_AIRFIELD, MT_FERRY, 14, 1, true, true},
        {"ferry without a home", MEDIUM_AIR, SITE_AIRFIELD, MT_FERRY, 14, -1, false, false},
        {"sea supply, home port gone to the enemy", MEDIUM_SEA, SITE_PORT, MT_SEA_SUPPLY, 36, 1, true, false},
        {"sea supply, home port still its side's", MEDIUM_SEA, SITE_PORT, MT_SEA_SUPPLY, 36, 0, false, false},
        {"sea supply away from its home port", MEDIUM_SEA, SITE_PORT, MT_SEA_SUPPLY, 36, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        next_case();
        Target_Site* home = site(c.kind, c.home_side < 0 ? 1 : c.home_side, 100, 100);
        site(SITE_TOWN, 0, 104, 104);
        Target_Site* near = site(c.kind, 0, 130, 130);
        site(c.kind, 0, 300, 300);
        site(c.kind, 1, 110, 110);
        // The unit stands at the base it was saved at, owned by it, or under
        // way beside the nearer base.
        const int at = c.away ? 128 : 100;
        FULL_MOBILE_TYPE* u = unit_of(c.type, 0, home);
        u->pilot.pos.x = u->pilot.pos.y = at;
        u->owning_site = c.away ? nullptr : home;
        record(5004, c.type, 0, at, at)->home_site = c.home_side < 0 ? -1 : home->site_id;
        mis_info m = saved(5004, c.medium, c.mis_type, c.type, 1, home->site_id);
        ASSERT_EQ(recreate_mssn_from_tsit(&m), 1);
        ASSERT_EQ(u->mission, m.mis_num);
        const int expected = c.nearest ? near->site_id : c.home_side < 0 ? -1 : home->site_id;
        EXPECT_EQ(u->home_site, expected);
        EXPECT_EQ(u->owning_site == home, c.home_side == 0 && !c.away);
        EXPECT_EQ(u->strength, 90);
        EXPECT_EQ(verify_mobs_2_flts(), 1);
    }
}

TEST_F(TurnStepTest, AMissionThatCannotBeMadeReleasesWhatItClaimed)
{
    Target_Site* near = site(SITE_TOWN, 0, 100, 100);
    FULL_MOBILE_TYPE* truck = unit_of(49, 0, near);
    record(5004, 49, 0, 100, 100, 0, 0);
    record(5004, 49, 0, 100, 100, 0, 1);
    mis_info m = saved_ground(5004, 49, 2);
    // The pool is full: the second truck can be neither found nor made.
    const int real = Num_Mobiles;
    Num_Mobiles = MAX_MOBILES;
    const int result = recreate_mssn_from_tsit(&m);
    Num_Mobiles = real;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Qty_Gr_Ms, 0);
    EXPECT_EQ(truck->mission, -1);
    EXPECT_EQ(truck->seat, -1);
    EXPECT_EQ(m.mis_num, 5004);
    EXPECT_EQ(Sit->mobs[0]->mission, 5004);

    // Past 1,000 missions nothing is claimed either.
    Num_Missions = MAX_MISSIONS;
    EXPECT_EQ(recreate_mssn_from_tsit(&m), 0);
    EXPECT_EQ(truck->mission, -1);
    Num_Missions = 0;
}

TEST_F(TurnStepTest, EndedMissionsAndTheClockBehind)
{
    mis_info m = saved_ground(5004, 49, 1);
    record(5004, 49, 0, 100, 100);
    m.end_hour = 31;
    clock(1, 8);  // absolute hour 32
    Sit->sit_time[0] = 1;
    Sit->sit_time[1] = 0;
    EXPECT_EQ(recreate_mssn_from_tsit(&m), 1);
    EXPECT_EQ(m.mis_num, 15004);
    EXPECT_EQ(Sit->mobs[0]->mission, 15004);
    clock(0, 16);
    EXPECT_EQ(recreate_mssn_from_tsit(&m), -2);
    m.status = 0;
    EXPECT_EQ(recreate_mssn_from_tsit(&m), 0);
    EXPECT_STREQ(mob_typename(5), "\"\"");
    EXPECT_STREQ(mob_typename(62), "\"ZSU 23 4 Shilka\"");
}

TEST_F(TurnStepTest, RepairBySiteKindAndPeriods)
{
    struct Case {
        int type, saved, live, periods, expected;
    };
    const Case cases[] = {
        {48, 0, 0, 1, 33},   {48, 33, 33, 1, 66},  {48, 66, 66, 1, 99}, {48, 99, 99, 1, 100},
        {68, 0, 0, 1, 50},   {68, 50, 50, 1, 100}, {48, 0, 0, 2, 66},   {84, 0, 0, 1, 50},
        {37, 0, 0, 1, 1},    {48, 50, 0, 1, 0},  // hit again since: the total fell, no repair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " from " + std::to_string(c.saved));
        plan_test::clear_test_plan();
        Sit->clear();
        Target_Site* s = site(SITE_TOWN, 0, 10, 11, {{c.type, c.live}, {12, 40}});
        std::snprintf(s->name, sizeof s->name, "\"Oulu\"");
        SIT_SITE_TYPE r;
        std::snprintf(r.name, sizeof r.name, "Oulu");
        r.tgt_qty = 1;  // the second structure is not in the record
        r.strength[0] = c.saved;
        for (int j = 1; j < MAX_SIT_TGTS; ++j)
            r.strength[j] = -1;
        r.str_sum = c.saved;
        Sit->add_site(r);
        // Another site whose name holds the record's is not the same site.
        Target_Site* other = site(SITE_TOWN, 0, 20, 21, {{c.type, 0}});
        std::snprintf(other->name, sizeof other->name, "Oulu North");
        clock(3, 8 + 8 * c.periods);
        EXPECT_EQ(repair_sites(1), 1);
        EXPECT_EQ(s->strengths[0], c.expected);
        EXPECT_EQ(s->strengths[1], 40);
        EXPECT_EQ(other->strengths[0], 0);
    }
    clock(3, 8);
    EXPECT_EQ(repair_sites(1), 0);
    Sit = nullptr;
    clock(4, 8);
    EXPECT_EQ(repair_sites(1), 0);
    Sit = sit_.get();
}

TEST_F(TurnStepTest, PositionsAlongTheRoute)
{
    // Hours 20, 22 and 26 of a mission started the day before, the clock at
    // hour 0: the third waypoint is the first ahead, the flight stands
    // between the second and the third.
    mis_info m;
    m.mis_type = MT_FERRY;
    m.strt_time[0] = 3;
    m.status = 1;
    fltgrp g;
    for (int k : {0, 1, 2}) {
        FULL_WYPT_TYPE w = wp(100 + 10 * k, 100, k == 2 ? 2 : 0, 20 + 2 * k + (k == 2 ? 2 : 0));
        w.index = k;
        g.add_wp(w);
    }
    m.add_FltGrp(g);
    plane_mission* pm = air_mission(0, 1);
    flight* f = pm->flights[0];
    f->ac_type = 14;
    route(f, {wp(0, 0, 0, 0), wp(0, 0, 0, 0), wp(0, 0, 0, 0)});
    clock(4, 0);
    move_units(f, &m.fg[0], &m);
    EXPECT_EQ(f->wpts[0]->hour, -4);
    EXPECT_EQ(f->wpts[1]->hour, -2);
    EXPECT_EQ(f->wpts[2]->hour, 2);
    EXPECT_EQ(f->cur_wpt, 1);
    EXPECT_EQ(f->pos.x, 115);  // half way from 110 at 22:00 to 120 at 02:00

    // Before the first waypoint: current 0, placed before it on the line
    // through the first two (a negative fraction).
    clock(3, 18);
    move_units(f, &m.fg[0], &m);
    EXPECT_EQ(f->cur_wpt, 0);
    EXPECT_EQ(f->pos.x, 90);

    // The same line near the map's west edge would start off the map: the
    // flight waits at the edge (5 - 10 = -5 held to 0), and a line that
    // stays on the map is not moved.
    for (auto [first, expect] : {std::pair{5, 0}, std::pair{10, 0}, std::pair{11, 1}}) {
        mis_info edge = m;
        for (int k = 0; k < 3; ++k)
            edge.fg[0].wp[k].x = first + 10 * k;
        move_units(f, &edge.fg[0], &edge);
        EXPECT_EQ(f->pos.x, expect) << first;
        EXPECT_EQ(f->pos.x_off, 0) << first;
    }

    // Two waypoints at one time, or no next one: it stands at the current.
    m.fg[0].wp[1].hour = 20;
    move_units(f, &m.fg[0], &m);
    EXPECT_EQ(f->pos.x, 100);

    // A waypoint exactly at the clock's hour is the next one: the flight
    // has just reached it from the one before.
    {
        mis_info on_time = m;
        for (int k = 0; k < 3; ++k)
            on_time.fg[0].wp[k].hour = 8 + 8 * k;
        clock(3, 16);
        move_units(f, &on_time.fg[0], &on_time);
        EXPECT_EQ(f->cur_wpt, 0);
        EXPECT_EQ(f->pos.x, 110);
        clock(3, 18);
    }

    // A saved waypoint index outside the saved route names no slot.
    m.fg[0].wp[1].index = 29;
    const int before = f->wpt_count;
    move_units(f, &m.fg[0], &m);
    EXPECT_EQ(f->wpt_count, before);
    EXPECT_EQ(f->wpts[1]->x, 110);
}

// Values at the ends of their fields move a flight without an overflow.
TEST_F(TurnStepTest, ExtremeRouteValuesCountWithoutOverflow)
{
    mis_info m;
    m.mis_type = MT_FERRY;
    m.strt_time[0] = 4;
    m.status = 1;
    fltgrp g;
    g.add_wp(wp(100, 100, 0, 4, 0, 0, INT32_MIN));
    FULL_WYPT_TYPE b = wp(110, 100, 2, 8, 0, 0, INT32_MAX);
    b.index = 1;
    g.add_wp(b);
    m.add_FltGrp(g);
    plane_mission* pm = air_mission(0, 1);
    flight* f = pm->flights[0];
    f->ac_type = 14;
    route(f, {wp(0, 0, 0, 0), wp(0, 0, 0, 0)});

    // Altitudes at both ends of 32 bits: half way between, 0.
    clock(4, 6);
    move_units(f, &m.fg[0], &m);
    EXPECT_EQ(f->cur_wpt, 0);
    EXPECT_EQ(f->pos.x, 105);
    EXPECT_EQ(f->pos.alt, 0);

    // Far before a route whose first two waypoints lie a second apart: the
    // altitude, far beyond 32 bits on the line, is held to them.
    m.fg[0].wp[0] = wp(100, 100, 0, 8, 0, 0, 0);
    m.fg[0].wp[1] = wp(110, 100, 2, 8, 0, 1, INT32_MIN);
    m.fg[0].wp[1].index = 1;
    move_units(f, &m.fg[0], &m);
    EXPECT_EQ(f->cur_wpt, 0);
    EXPECT_EQ(f->pos.x, 0);  // far off the line's end: held at the map's edge
    EXPECT_EQ(f->pos.alt, INT32_MAX);

    // A waypoint passed more days ago than a route's hours hold keeps the
    // earliest hour a route holds.
    m.strt_time[0] = 0;
    clock(2000, 0);
    m.fg[0].wp[0].hour = 0;
    m.fg[0].wp[1].hour = 48000 + 8;
    move_units(f, &m.fg[0], &m);
    EXPECT_EQ(f->wpts[0]->hour, -MAX_ROUTE_HOUR);
    EXPECT_EQ(f->wpts[1]->hour, 8);

    // A start day at the far end of 32 bits: the days between it and the
    // clock count without an overflow, and every hour is long past.
    m.strt_time[0] = INT32_MIN + 1;
    clock(3, 0);
    move_units(f, &m.fg[0], &m);
    EXPECT_EQ(f->wpts[0]->hour, -MAX_ROUTE_HOUR);
    EXPECT_EQ(f->wpts[1]->hour, -MAX_ROUTE_HOUR);
    EXPECT_EQ(pm->created_at[0], 3);
}

// A finished ferry of two ships, the first reported sunk but still afloat
// in the pool: the one survivor placed at the route's end is the second
// ship, never the first.
TEST_F(TurnStepTest, OnlyShipsNotReportedDestroyedArePlacedAsSurvivors)
{
    Target_Site* port = site(SITE_PORT, 0, 100, 100);
    Target_Site* dock = site(SITE_PORT, 0, 120, 130);
    mis_info m = saved(4, MEDIUM_SEA, MT_FERRY, 38, 2);
    SIT_MOBILE_TYPE* sunk = record(4, 38, 0, 100, 100, 0, 0);
    sunk->status = UNIT_DEAD;
    const SIT_MOBILE_TYPE* afloat = record(4, 38, 0, 100, 100, 0, 1);
    FULL_MOBILE_TYPE* first = unit_of(38, 0, port);
    std::snprintf(first->pilot.name, sizeof first->pilot.name, "%s", sunk->name);
    FULL_MOBILE_TYPE* second = unit_of(38, 0, port);
    std::snprintf(second->pilot.name, sizeof second->pilot.name, "%s", afloat->name);
    Sit_updated = 1;
    move_units(&m, 0, extract_pos(m.fg[0].wp[0]), extract_pos(m.fg[0].wp[1]));
    EXPECT_EQ(second->owning_site, dock);
    EXPECT_EQ(second->pilot.pos.x, 120);
    EXPECT_EQ(first->pilot.pos.x, 100);
    EXPECT_NE(first->owning_site, dock);
}

TEST_F(TurnStepTest, DeliveryAndSurvivorsByRoad)
{
    Target_Site* port = site(SITE_PORT, 0, 100, 100, {{TGT_QUAY, 100}}, 0);
    Target_Site* field = site(SITE_AIRFIELD, 0, 120, 130, {{TGT_RUNWAY, 100}}, 0);
    field->max_supply = 1400;
    mis_info m = saved_ground(4, 49, 3);
    m.fg[0].wp[1].hour = 12;  // unloads within the period
    for (int i = 0; i < 3; ++i)
        record(4, 49, 0, 100, 100, 0, i);
    Sit->mobs[2]->status = UNIT_DEAD;
    Sit_updated = 1;
    EXPECT_EQ(get_survivors(&m, 0), 2);
    // They arrive at 12:00 and leave at 13:00: two unloading waypoints at
    // the field, one load.
    FULL_WYPT_TYPE leave = wp(120, 130, 9, 13);
    leave.index = 2;
    m.fg[0].add_wp(leave);
    EXPECT_EQ(update_sit_mission(&m), 1);
    // Trucks from a port to an airfield carry 650 each: 1300.
    EXPECT_EQ(field->supply, 1300);
    EXPECT_EQ(update_sit_mission(&m), 1);
    EXPECT_EQ(field->supply, 1400);  // no more than the maximum

    // On the summary's road each record counts its own truck (by its place
    // in the pool) while it lives, wherever the sortie left it; never a
    // record reported destroyed, nor a free truck standing at the records'
    // place.
    Sit_updated = 0;
    std::vector<FULL_MOBILE_TYPE*> own;
    for (int i = 0; i < 3; ++i)
        own.push_back(unit_of(49, 0, i == 0 ? port : field));
    unit_of(49, 0, port);  // free, at the records' place
    ASSERT_EQ(own[0]->subscript, 0);
    EXPECT_EQ(get_survivors(&m, 0), 2);
    own[1]->status = UNIT_DEAD;
    EXPECT_EQ(get_survivors(&m, 0), 1);
    EXPECT_EQ(get_survivors(&m, 5), 0);
    // When the records and the pool do not agree, no truck can be told:
    // the records say who survived.
    own[0]->type = 63;
    EXPECT_EQ(get_survivors(&m, 0), 2);
    own[0]->type = 49;

    // A ship is the record's own by its whole name only: a live ship whose
    // name is part of the record's does not stand in for the sunk one.
    mis_info ship = saved_ground(5, 36, 1);
    const SIT_MOBILE_TYPE* r = record(5, 36, 0, 100, 100);
    FULL_MOBILE_TYPE* part = unit_of(36, 0, port);
    std::snprintf(part->pilot.name, sizeof part->pilot.name, "R");
    FULL_MOBILE_TYPE* sunk = unit_of(36, 0, port, UNIT_DEAD);
    std::snprintf(sunk->pilot.name, sizeof sunk->pilot.name, "%s", r->name);
    EXPECT_EQ(get_survivors(&ship, 0), 0);
}

// A convoy of four trucks unloads at a town at 12:00 and its route ends
// there within the period. The sortie killed one or two of them (dead in
// the campaign file, each reported in the summary by mission and type):
// every living truck delivers, 25 each, and is placed at the route's end,
// whichever truck was killed; the dead stay where they fell.
TEST_F(TurnStepTest, EveryLivingTruckOfAConvoyDeliversAndStandsAtItsRoutesEnd)
{
    struct Case {
        const char* what;
        std::vector<int> killed;
    };
    const Case cases[] = {
        {"the third killed", {2}},
        {"the first killed", {0}},
        {"the last killed", {3}},
        {"the second and the fourth killed", {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        next_case();
        reset_results_intake();
        Target_Site* from = site(SITE_TOWN, 0, 100, 100);
        Target_Site* to = site(SITE_TOWN, 0, 120, 130, {{TGT_SMALL_WAREHOUSE, 100}}, 0);
        to->max_supply = 5000;
        std::vector<FULL_MOBILE_TYPE*> trucks;
        std::string summary = "Campaign Time is Day 4 at 08:00:00\r\nCOLLISION TIME AT DAY 4 HOUR 15 MIN 40\r\n";
        for (int i = 0; i < 4; ++i) {
            record(4, 49, 0, 100, 100, 0, i);
            const bool killed = std::find(c.killed.begin(), c.killed.end(), i) != c.killed.end();
            trucks.push_back(unit_of(49, 0, from, killed ? UNIT_DEAD : UNIT_OK));
            if (killed)
                summary += "TARGET MISSION #4\r\nTARGET: BEDFORD\r\nCOLLISION RESULT DEAD\r\n";
        }
        write_text_file("SUM0.TXT", summary);
        Sit_updated = 0;
        read_results_file();
        mis_info m = saved_ground(4, 49, 4);
        m.fg[0].wp[1].hour = 12;
        m.end_hour = 84;  // over by the clock
        const int alive = 4 - static_cast<int>(c.killed.size());
        EXPECT_EQ(get_survivors(&m, 0), alive);
        update_sit_mission(&m);
        EXPECT_EQ(to->supply, alive * Unit_Supply_Capacity(49));
        for (int i = 0; i < 4; ++i) {
            const bool killed = trucks[i]->status == UNIT_DEAD;
            EXPECT_EQ(trucks[i]->pilot.pos.x, killed ? 100 : 120) << i;
            EXPECT_EQ(trucks[i]->owning_site, killed ? nullptr : to) << i;
        }
    }
    reset_results_intake();
}

// A supply flight landed at a field at 6:00, before the period, took off
// and lands there again at 10:00. Its first landing carries the value a
// situation saved before the delivery mark existed holds where the Mission
// Profile marked the waypoint (1), or none, or the delivery mark: only the
// delivery mark keeps the second landing from handing over the load, once.
TEST_F(TurnStepTest, OnlyTheDeliveryMarkKeepsALaterLandingFromDelivering)
{
    struct Case {
        const char* what;
        int32_t first_mark;
        bool delivers;
    };
    const Case cases[] = {
        {"unmarked", 0, true},
        {"marked in an older build's profile", 1, true},
        {"delivered by an earlier turn", LOAD_HANDED_OVER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        next_case();
        site(SITE_AIRFIELD, 0, 100, 100, {{TGT_RUNWAY, 100}}, 0);
        Target_Site* field = site(SITE_AIRFIELD, 0, 120, 130, {{TGT_RUNWAY, 100}}, 15);
        field->max_supply = 5000;
        mis_info m = saved(4, MEDIUM_AIR, MT_FERRY, 14, 2);
        fltgrp& g = m.fg[0];
        g.wp_qty = 0;
        for (FULL_WYPT_TYPE w : {wp(100, 100, ACT_TAKEOFF, 5), wp(120, 130, ACT_LANDING, 6),
                                 wp(120, 130, ACT_TAKEOFF, 9), wp(120, 130, ACT_LANDING, 10)}) {
            w.index = g.wp_qty;
            g.add_wp(w);
        }
        g.wp[1].reserved1 = c.first_mark;
        EXPECT_EQ(live_waypoint(g.wp[1]).load_handed_over, !c.delivers);
        for (int i = 0; i < 2; ++i)
            record(4, 14, 0, 100, 100, 0, i);
        Sit_updated = 1;
        update_sit_mission(&m);
        const int load = 2 * Unit_Supply_Capacity(14);
        EXPECT_EQ(field->supply, 15 + (c.delivers ? load : 0));
        EXPECT_EQ(g.wp[3].reserved1, c.delivers ? LOAD_HANDED_OVER : 0);
        EXPECT_EQ(recorded_waypoint(live_waypoint(g.wp[3])).reserved1, g.wp[3].reserved1);
    }
}

// Three unloadings, one on a point of the road where no site stands, the
// others at an airfield and a town in the period: the one on the road
// delivers nothing, and the others each their load at the site under them,
// once, wherever the road point lies in the route and whichever period it
// is set for.
TEST_F(TurnStepTest, EachUnloadingDeliversAtTheSiteUnderItOnly)
{
    struct Case {
        const char* what;
        int field_hour, town_hour, road_hour;
        int result;
    };
    const Case cases[] = {
        {"the road in the middle", 10, 12, 11, 0},
        {"the road last", 10, 11, 12, 0},
        {"the road in a later period", 10, 11, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        next_case();
        site(SITE_PORT, 0, 100, 100, {{TGT_QUAY, 100}}, 0);
        Target_Site* field = site(SITE_AIRFIELD, 0, 120, 130, {{TGT_RUNWAY, 100}}, 0);
        Target_Site* town = site(SITE_TOWN, 0, 130, 140, {{TGT_SMALL_WAREHOUSE, 100}}, 0);
        field->max_supply = 5000;
        town->max_supply = 5000;
        mis_info m = saved_ground(4, 49, 2);
        m.fg[0].wp[1].hour = c.field_hour;
        // The route in time order, whatever the stops' places.
        std::vector<FULL_WYPT_TYPE> rest = {wp(130, 140, ACT_UNLOAD, c.town_hour), wp(110, 115, ACT_UNLOAD, c.road_hour)};
        if (rest[1].hour < rest[0].hour)
            std::swap(rest[0], rest[1]);
        for (FULL_WYPT_TYPE& w : rest) {
            w.index = m.fg[0].wp_qty;
            m.fg[0].add_wp(w);
        }
        for (int i = 0; i < 2; ++i)
            record(4, 49, 0, 100, 100, 0, i);
        Sit_updated = 1;
        EXPECT_EQ(update_sit_mission(&m), c.result);
        EXPECT_EQ(field->supply, 1300);  // two trucks from a port to an airfield
        EXPECT_EQ(town->supply, 50);     // and to a town
    }
}

TEST_F(TurnStepTest, SupplyRestoredIntoTheSiteOfTheRecordsOwnPlace)
{
    // Two live towns share a name. The record at place 1 restores the
    // second of them (the first of the name from its own place on); the
    // record at place 2, past both, falls back to the first of the name.
    Target_Site* first = site(SITE_TOWN, 0, 10, 10, {}, 7);
    Target_Site* second = site(SITE_TOWN, 0, 20, 10, {}, 7);
    Target_Site* other = site(SITE_TOWN, 0, 30, 10, {}, 7);
    for (Target_Site* s : {first, second, other}) {
        std::snprintf(s->name, sizeof s->name, "%s", s == other ? "OTHER" : "TWIN");
        s->max_supply = 5000;
    }
    auto saved_site = [&](const char* name, int supply) {
        SIT_SITE_TYPE r;
        std::snprintf(r.name, sizeof r.name, "%s", name);
        r.supply = supply;
        Sit->add_site(r);
    };
    saved_site("OTHER", 5001);  // cut to the maximum
    saved_site("TWIN", 100);
    saved_site("TWIN", 200);
    saved_site("NOWHERE", 300);  // matches no site: skipped
    EXPECT_EQ(supply_restore(0), 1);
    EXPECT_EQ(first->supply, 200);
    EXPECT_EQ(second->supply, 100);
    EXPECT_EQ(other->supply, 5000);
}

}  // namespace
