// Flight targeting from a site and from the flight's own route.
#include "support/plan_fixture.h"
#include "model/lists.h"

class Targeting : public RulesTest {
protected:
    Target_Site* site(std::initializer_list<int> types, int status = 1, int x = 100, int y = 100,
                      int side = 1, const char* name = "Brevik")
    {
        Target_Site* s = site_at(5, x, y, side, name);
        s->status = static_cast<int8_t>(status);
        structures(s, types);
        return s;
    }
    static int slot_of(const flight* f, const Target_Site* s, int k)
    {
        for (int i = 0; i < s->target_qty; ++i)
            if (f->assigned[k] == s->targets[i])
                return i;
        return -1;
    }
    static std::vector<int> slots(const flight* f, const Target_Site* s)
    {
        std::vector<int> v;
        for (int k = 0; k < f->count; ++k)
            v.push_back(slot_of(f, s, k));
        return v;
    }
};

TEST_F(Targeting, StrikeAssignmentWithTheRunwayAndCaptureRules)
{
    Target_Site* s = site({48, 44, 48});
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 4);
    f->set_target(0, s->pos, 5);
    EXPECT_EQ(slots(f, s), (std::vector<int>{0, 2, 0, 0}));
    EXPECT_EQ(s->targets[0]->is_targeted(), 3);
    EXPECT_EQ(f->attk_kind, 1);
    EXPECT_EQ(f->attk_routes_qty, 6);
    const ATTK_ROUTE_TYPE built_in = Get_Attk_Route(1, 3);
    EXPECT_EQ(std::memcmp(f->attk_routes[3], &built_in, sizeof built_in), 0);
    EXPECT_EQ(f->tgt_area_specified, 1);
    EXPECT_EQ(f->attk_pattern_specified, 1);
    EXPECT_EQ(f->tgt_area_type, 5);
    EXPECT_STREQ(f->tgt_area_name, "Brevik");
    ASSERT_NE(f->tgt_area_pos, nullptr);
    EXPECT_EQ(f->tgt_area_pos->x, 100);

    Target_Site* s2 = site({48, 44, 48}, 1, 150, 150, 1, "Holm");
    plane_mission* capture = air(1, 22, 1);
    flight* g = add_flight(capture, 2, 8, 4);
    g->set_target(0 + 1, s2->pos, 5);
    EXPECT_EQ(slots(g, s2), (std::vector<int>{1, 0, 2, 0}));
    EXPECT_EQ(g->attk_kind, 3);

    // A damaged site (status not 1): the first pass takes intact structures only.
    Target_Site* s3 = site({44, 44}, 0, 200, 200, 1, "Vik");
    s3->strengths[0] = 50;
    plane_mission* m3 = air(2, 4, 1);
    flight* h = add_flight(m3, 3, 8, 2);
    h->set_target(2, s3->pos, 5);
    EXPECT_EQ(slots(h, s3), (std::vector<int>{1, 0}));

    // Nothing to strike, or no such site: reported, the flight left untargeted.
    Target_Site* empty = site({49, 83}, 1, 250, 250, 1, "Nothing");
    flight* e = add_flight(m3, 2, 8, 2);
    testing::internal::CaptureStderr();
    e->set_target(3, empty->pos, 5);
    e->set_target(40, empty->pos, 5);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Trouble Targeting!"), std::string::npos);
    EXPECT_EQ(e->tgt_area_specified, 0);
}

TEST_F(Targeting, AFailedStrikeAssignmentLeavesNoSlotFilled)
{
    Target_Site* first = site({44, 45});
    Target_Site* nothing = site({49, 83}, 1, 250, 250, 1, "Nothing");
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 2);
    f->set_target(0, first->pos, 5);
    testing::internal::CaptureStderr();
    f->set_target(1, nothing->pos, 5);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Trouble Targeting!"), std::string::npos);
    EXPECT_EQ(f->assigned[0], nullptr);
    EXPECT_EQ(f->assigned[1], nullptr);
    EXPECT_EQ(first->targets[0]->is_targeted() + first->targets[1]->is_targeted(), 0);
}

TEST_F(Targeting, AStructureWithSixAttackersTakesMoreWithoutRecords)
{
    // Two strikes of four on a site of one structure: all eight aircraft
    // get it, the first six with an attacker record.
    Target_Site* s = site({44});
    plane_mission* m = air(0, 4, 1);
    flight* a = add_flight(m, 2, 8, 4);
    flight* b = add_flight(m, 2, 8, 4);
    a->set_target(0, s->pos, 5);
    b->set_target(0, s->pos, 5);
    EXPECT_EQ(slots(a, s), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(slots(b, s), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(s->targets[0]->is_targeted(), 6);
    EXPECT_EQ(s->targets[0]->get_is_courter(b, 3), 0);
    // Releasing an unrecorded slot leaves the records alone.
    b->Set_Assigned_Tgt(3, nullptr);
    EXPECT_EQ(s->targets[0]->is_targeted(), 6);
    b->Set_Assigned_Tgt(3, s->targets[0]);
    // The structure's deletion empties every slot that names it.
    delete s->targets[0];
    s->targets[0] = nullptr;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a->assigned[k], nullptr) << k;
        EXPECT_EQ(b->assigned[k], nullptr) << k;
    }
}

TEST_F(Targeting, ReTargetingLeavesNothingOfThePreviousSite)
{
    Target_Site* first = site({44, 45, 46, 47});
    Target_Site* second = site({44}, 1, 200, 200, 1, "Holm");
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 4);
    f->set_target(0, first->pos, 5);
    ASSERT_EQ(slots(f, first), (std::vector<int>{0, 1, 2, 3}));
    f->set_target(1, second->pos, 5);
    EXPECT_EQ(slots(f, second), (std::vector<int>{0, 0, 0, 0}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(first->targets[i]->is_targeted(), 0) << i;
    EXPECT_EQ(second->targets[0]->is_targeted(), 4);
}

TEST_F(Targeting, IngressPlacementAndResizing)
{
    Target_Site* s = site({44, 45, 46, 47});
    s->targets[0]->extra3 = 90;
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 4, {wp(0, 0, 0, 1), wp(50, 50, 0, 3), wp(60, 60, 0, 8), wp(0, 0, 0, 2)});
    flight* escort = add_flight(m, 0, 8, 2, {wp(0, 0, 0, 1), wp(50, 50), wp(0, 0, 0, 2)});
    EXPECT_EQ(m->set_target(0, s->pos, 5), 1);
    EXPECT_EQ(f->wpts[1]->x, 56);  // four sectors west of the strike waypoint
    EXPECT_EQ(f->wpts[1]->y, 60);
    EXPECT_EQ(escort->wpts[1]->x, 56);  // the others follow the ingress point
    EXPECT_EQ(escort->wpts[1]->y, 60);

    // With angle 0 the ingress waypoint stays where it is.
    Target_Site* flat = site({44}, 1, 300, 300, 1, "Flat");
    plane_mission* m2 = air(1, 4, 1);
    flight* f2 = add_flight(m2, 2, 8, 1, {wp(0, 0, 0, 1), wp(50, 50, 0, 3), wp(60, 60, 0, 8)});
    coord c;
    c.x = -1;
    f2->set_target(1, flat->pos, 5, &c);
    EXPECT_EQ(f2->wpts[1]->x, 50);
    EXPECT_EQ(f2->wpts[1]->y, 50);
    EXPECT_EQ(c.x, 50);  // the ingress point as it was found

    f->resize_targeting(-1, 4, 2);
    EXPECT_EQ(s->targets[2]->is_targeted(), 0);
    EXPECT_EQ(s->targets[3]->is_targeted(), 0);
    EXPECT_EQ(f->assigned[2], nullptr);
    EXPECT_EQ(f->assigned[1], s->targets[1]);
    f->resize_targeting(1, 2, 4);
    EXPECT_EQ(slots(f, s), (std::vector<int>{0, 1, 2, 3}));

    std::strcpy(s->name, "Renamed");
    testing::internal::CaptureStderr();
    EXPECT_EQ(f->resize_targeting(1, 2, 3), 0);  // the site is no longer found
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m->set_target(0, s->pos, 5), 1);
    EXPECT_EQ(escort->set_target(0, s->pos, 5), 0);  // escorts target nothing
    EXPECT_EQ(air(2, 5, 1)->set_target(0, s->pos, 5), 0);  // no targeting for this type
}

TEST_F(Targeting, GroundGroupsForWeaselsAndMobileStrikes)
{
    ground_mission* enemy = ground(3, 13, 1);
    add_group(enemy, 0, 62, 2)->pos.x = 103;  // Shilka, 3 sectors away
    enemy->groups[0]->pos.y = 100;
    group* sa6 = add_group(enemy, 0, 69, 2);  // SA-6, 10 sectors away
    sa6->pos.x = 110;
    sa6->pos.y = 100;
    group* tanks = add_group(enemy, 0, 71, 2);
    tanks->pos.x = 100;
    tanks->pos.y = 100;
    THR_POS_TYPE at;
    at.x = 100;
    at.y = 100;
    plane_mission* m = air(0, 11, 1);
    flight* weasel = add_flight(m, 1, 8, 2);
    weasel->set_target(0, at, 5);
    EXPECT_EQ(weasel->tgt_mission, 3);
    EXPECT_EQ(weasel->tgt_index, 1);  // the long-range SAM before the nearer gun
    EXPECT_EQ(sa6->flts_tgt_here[0], weasel);
    EXPECT_EQ(weasel->attk_kind, 2);

    // The second mobile strike passes over the tanks, now attacked, for the
    // untargeted gun nearby.
    struct { int ac, variant, index; } mobiles[] = {{29, 1, 2}, {8, 2, 0}};
    for (auto [ac, variant, index] : mobiles) {
        flight* mob = add_flight(m, 11, ac, 2);
        mob->set_target(0, at, 5);
        EXPECT_EQ(mob->tgt_index, index) << ac;
        EXPECT_EQ(mob->attk_variant, variant) << ac;
        // Reloaded from an empty library: the copies go, their count stays.
        EXPECT_EQ(mob->attk_routes_qty, 6) << ac;
        EXPECT_EQ(mob->attk_routes[0], nullptr) << ac;
    }
    // A second target for the weasel leaves no entry behind at the first.
    sa6->pos.x = 300;
    weasel->set_target(0, at, 5);
    EXPECT_EQ(weasel->tgt_index, 0);
    EXPECT_EQ(sa6->get_is_targeted(), 0);
}

// Numbers (0, 0) also name member 0 of mission 0: a weasel aimed there and
// then elsewhere leaves no record at it, as at any other target.
TEST_F(Targeting, AWeaselAimedAwayFromMemberZeroOfMissionZeroLeavesNoRecord)
{
    group* first = add_group(ground(0, 13, 1), 0, 62, 2);
    first->pos.x = 100;
    first->pos.y = 100;
    group* other = add_group(ground(3, 13, 1), 0, 62, 2);
    other->pos.x = 300;
    other->pos.y = 300;
    plane_mission* m = air(1, 11, 1);
    flight* weasel = add_flight(m, 1, 8, 2);
    THR_POS_TYPE at;
    at.x = 100;
    at.y = 100;
    weasel->set_target(0, at, 5);
    ASSERT_EQ(first->flts_tgt_here[0], weasel);
    EXPECT_EQ(weasel->tgt_mission, 0);
    EXPECT_EQ(weasel->tgt_index, 0);

    first->pos.x = 399;
    other->pos.x = 100;
    other->pos.y = 100;
    weasel->set_target(0, at, 5);
    EXPECT_EQ(weasel->tgt_mission, 3);
    EXPECT_EQ(other->flts_tgt_here[0], weasel);
    EXPECT_EQ(first->get_is_targeted(), 0);
    EXPECT_EQ(weasel->held_by_grps, std::vector<group*>{other});
}

TEST_F(Targeting, KillMissionsNameTheirTargetByNumber)
{
    ship_mission* convoy = sea(7, 17, 2, 1);
    for (int task : {0, 12, 0, 12})
        add_group(convoy, task, 36, 1);
    plane_mission* m = air(0, 16, 1);
    for (int i = 0; i < 3; ++i)
        add_flight(m, 7, 8, 2);
    EXPECT_EQ(m->set_target(7, THR_POS_TYPE{}), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m->flights[i]->tgt_mission, 7);
        EXPECT_EQ(m->flights[i]->attk_kind, 5);
    }
    EXPECT_EQ(m->flights[0]->tgt_index, 1);
    EXPECT_EQ(m->flights[1]->tgt_index, 3);
    EXPECT_EQ(m->flights[2]->tgt_index, 1);

    plane_mission* tanker = air(4, 8, 1, 1);
    add_flight(tanker, 0, 33, 2);
    add_flight(tanker, 4, 20, 1);
    plane_mission* kill = air(5, 9, 1);
    flight* icpt = add_flight(kill, 8, 8, 2);
    add_flight(kill, 0, 8, 2);
    EXPECT_EQ(kill->set_target(4, THR_POS_TYPE{}), 1);
    EXPECT_EQ(icpt->tgt_mission, 4);
    EXPECT_EQ(icpt->tgt_index, 1);
    EXPECT_EQ(kill->flights[1]->tgt_mission, 0);
}

using Retarget = Targeting;

TEST_F(Retarget, FlightsWithoutAGroundAttackLoseTheirTargetActions)
{
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 0, 8, 2, {wp(0, 0, 0, 1), wp(5, 5, 0, 3), wp(9, 9, 0, 8), wp(12, 12, 0, 4)});
    f->tgt_mission = 3;
    f->tgt_index = 1;
    EXPECT_EQ(f->set_target(), 1);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(f->wpts[i]->action, 0) << i;
    EXPECT_EQ(f->tgt_mission, 0);
    EXPECT_EQ(f->tgt_index, 0);
}

TEST_F(Retarget, TheStrikeWaypointAndTheNearestHostileSite)
{
    Global_Mode = 2;  // every other side is hostile
    airbase_at(1, 0, 0, 0);
    Target_Site* near = site({12, 44}, 1, 32, 0, 1, "Near");
    site({44}, 1, 60, 0, 0, "Own");  // our own side: never a target
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 2, {wp(0, 0, 0, 1), wp(10, 0), wp(30, 0), wp(0, 0, 0, 2)});
    EXPECT_EQ(f->set_target(), 1);
    EXPECT_EQ(f->wpts[2]->action, 8);  // the farthest from home
    EXPECT_EQ(f->wpts[1]->action, 3);
    EXPECT_STREQ(f->tgt_area_name, "Near");
    EXPECT_EQ(f->assigned[0], near->targets[0]);
    EXPECT_EQ(f->attk_kind, 1);  // a small warehouse leads: laydown here
    // A second run starts afresh.
    EXPECT_EQ(f->set_target(), 1);
    EXPECT_EQ(near->targets[0]->is_targeted(), 1);
    EXPECT_EQ(near->targets[1]->is_targeted(), 1);
    // A named site that is gone: reported, and the targeting is kept.
    std::strcpy(near->name, "Renamed");
    testing::internal::CaptureStderr();
    EXPECT_EQ(f->set_target(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Trouble Targeting!"), std::string::npos);
    EXPECT_EQ(f->assigned[0], near->targets[0]);
    EXPECT_EQ(f->tgt_area_specified, 1);
    EXPECT_STREQ(f->tgt_area_name, "Near");
    std::strcpy(near->name, "Near");

    flight* g = add_flight(m, 2, 8, 1, {wp(0, 0, 0, 1), wp(30, 0), wp(0, 0, 0, 2)});
    EXPECT_EQ(g->set_target(), 1);
    EXPECT_EQ(g->wpts[1]->action, 8);
    EXPECT_EQ(g->wpts[0]->action, 1);  // strike at waypoint 1: no ingress before it
}

TEST_F(Retarget, CandidateSitesByMissionTypeEdgeAndAttitude)
{
    Global_Mode = 1;
    // Side 0: neutral to 1, hostile to 2 (the row is the plan's, freed with it).
    Alleg_Array[0] = new signed char[ALLEG_ROW]{0, 0, 0, -1, 0, 0, 0};
    base* enemy_field = airbase_at(3, 120, 100, 2);
    structures(enemy_field, {48});
    std::strcpy(enemy_field->name, "Field");
    base* enemy_port = port_at(4, 101, 100, 2);
    structures(enemy_port, {63});
    std::strcpy(enemy_port->name, "Harbour");
    Target_Site* neutral = site({44}, 1, 100, 100, 1, "Neutral");

    plane_mission* kill = air(0, 3, 1);
    flight* f = add_flight(kill, 2, 8, 1, {wp(0, 0, 0, 1), wp(100, 100, 0, 8), wp(0, 0, 0, 2)});
    EXPECT_EQ(f->set_target(), 1);
    EXPECT_STREQ(f->tgt_area_name, "Field");  // airfield kill: airbases only
    EXPECT_EQ(f->tgt_area_type, SITE_AIRFIELD);

    plane_mission* strike = air(1, 4, 1);
    flight* g = add_flight(strike, 2, 8, 1, {wp(0, 0, 0, 1), wp(100, 100, 0, 8), wp(0, 0, 0, 2)});
    EXPECT_EQ(g->set_target(), 1);
    EXPECT_STREQ(g->tgt_area_name, "Harbour");
    enemy_port->edge = 1;  // a port at the edge of the theatre is never a candidate
    EXPECT_EQ(g->set_target(), 1);
    EXPECT_STREQ(g->tgt_area_name, "Field");

    Global_Mode = 2;  // outside a campaign the neutral side is hostile too
    EXPECT_EQ(g->set_target(), 1);
    EXPECT_STREQ(g->tgt_area_name, "Neutral");
    (void)neutral;
}

TEST_F(Retarget, AntiShipFlightsTakeTheNearestHostileConvoy)
{
    Global_Mode = 2;
    site({44}, 1, 0, 0, 1, "Somewhere");
    ship_mission* far = sea(2, 17, 1, 1);
    add_group(far, 12, 36, 1)->pos.x = 300;
    ship_mission* near = sea(3, 17, 1, 1);
    for (int task : {0, 0, 12})
        add_group(near, task, 36, 1)->pos.x = 110;
    plane_mission* m = air(0, 16, 1);
    flight* f = add_flight(m, 7, 8, 2, {wp(0, 0, 0, 1), wp(100, 0, 0, 8), wp(0, 0, 0, 2)});
    EXPECT_EQ(f->set_target(), 1);
    EXPECT_EQ(f->tgt_mission, 3);
    EXPECT_EQ(f->tgt_index, 2);
    EXPECT_EQ(f->attk_kind, 5);
    near->groups[2]->task = 0;
    EXPECT_EQ(f->set_target(), 1);
    EXPECT_EQ(f->tgt_index, 0);

    // Nothing hostile anywhere: reported, the program goes on.
    plan_test::clear_test_plan();
    Global_Mode = 2;
    plane_mission* lone = air(0, 4, 1);
    flight* s = add_flight(lone, 2, 8, 1, {wp(0, 0, 0, 1), wp(5, 5, 0, 8)});
    testing::internal::CaptureStderr();
    EXPECT_EQ(s->set_target(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Trouble Targeting!"), std::string::npos);
    // An anti-ship flight needs a hostile site near its route as well.
    ship_mission* convoy = sea(1, 17, 1, 1);
    add_group(convoy, 12, 36, 1)->pos.x = 10;
    flight* a = add_flight(lone, 7, 8, 1, {wp(0, 0, 0, 1), wp(5, 5, 0, 8)});
    testing::internal::CaptureStderr();
    EXPECT_EQ(a->set_target(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Trouble Targeting!"), std::string::npos);
    EXPECT_EQ(a->tgt_mission, 0);
}

TEST_F(Retarget, WeaselsAndMobileStrikesOfASideWithoutHostileSidesStayUntargetedUntold)
{
    // Side 2 is hostile to nobody (the first campaign's neutral sides), yet
    // its convoy attack carries a Wild Weasel pair and a mobile-strike pair.
    Global_Mode = 1;
    Alleg_Array[2] = new signed char[ALLEG_ROW]{0, 0, 0, 100, 0, 0, 0};
    site({44}, 1, 40, 0, 0, "Elsewhere");
    plane_mission* m = air(0, 16, 2);
    flight* ww = add_flight(m, 1, 8, 2, {wp(0, 0, 0, 1), wp(30, 0), wp(0, 0, 0, 2)});
    flight* mob = add_flight(m, 11, 0, 2, {wp(0, 0, 0, 1), wp(30, 0), wp(0, 0, 0, 2)});
    testing::internal::CaptureStderr();
    EXPECT_EQ(ww->set_target(), 1);
    EXPECT_EQ(mob->set_target(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Trouble Targeting!"), std::string::npos);
    // As after a search that finds no group: no target, the kind-2 routes.
    for (const flight* f : {ww, mob}) {
        EXPECT_EQ(f->tgt_mission, 0);
        EXPECT_EQ(f->tgt_index, 0);
        EXPECT_EQ(f->attk_kind, 2);
        EXPECT_EQ(f->attk_pattern_specified, 1);
    }
    EXPECT_EQ(mob->attk_variant, 1);  // an A-10 flight

    // A strike flight of that side has nothing to attack: still told.
    flight* s = add_flight(air(1, 4, 2), 2, 8, 1, {wp(0, 0, 0, 1), wp(30, 0, 0, 8), wp(0, 0, 0, 2)});
    testing::internal::CaptureStderr();
    EXPECT_EQ(s->set_target(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Trouble Targeting!"), std::string::npos);
}
