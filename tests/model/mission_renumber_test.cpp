/*
 * Checks how stored mission numbers follow a deletion. A deleter frees the mission, closes its gap
 * in plane_miss, then calls renumber_after_mission_delete with the removed number. Every stored
 * number above it drops by one, and each reference to it is cleared, in missions, flights, groups,
 * timeslots, units, sea rows, player and global selections and simulator conditions. The last test
 * deletes a site first and checks that each pointer to it or its target is cleared, so a later
 * flight deletion reaches no freed memory.
 */
#include <gtest/gtest.h>

#include "model/roads.h"
#include "support/plan_fixture.h"
#include "model/sim_conditions.h"

using Renumbering = PlanTest;

TEST_F(Renumbering, EveryStoredMissionNumberFollowsADeletion)
{
    base* ab = airbase(1);
    base* pt = port(2);
    plane_mission* m0 = air_mission(0, 1);
    plane_mission* m1 = air_mission(1, 1);
    plane_mission* m2 = air_mission(2, 1);
    ship_mission* m3 = group_mission(3, 1, ship_miss, Qty_Sh_Ms);
    // m0 names mission 2, which drops to 1; m2 names the mission about to go, so its partner
    // becomes -1.
    m0->partner_mission = 2;
    m2->partner_mission = 1;
    m0->flights[0]->tgt_mission = 3;   // a sea group: lowered
    m2->flights[0]->tgt_mission = 1;   // the deleted mission: no target
    m2->flights[0]->tgt_index = 0;
    m3->groups[0]->tgt_mission = 2;
    add_tslot(ab, 2, 0);
    add_tslot(ab, 0, 0);
    add_tslot(pt, 3, 0, 15);
    // u1 belongs to the deleted mission, so both its mission and index become -1, while u2's
    // mission 2 drops to 1.
    FULL_MOBILE_TYPE* u2 = unit(MEDIUM_AIR, 2, 0);
    FULL_MOBILE_TYPE* u1 = unit(MEDIUM_AIR, 1, 0);
    auto* row = new shrt_mis_desc(m3, m3->groups[0]);
    sea_mssns[0] = row;
    Total_Sea_Groups = 1;
    // The player's mission 2 lies above the deleted one, so it and its subscript drop by one while
    // player_ac_set stays 1.
    plane_mission::player_mission = 2;
    plane_mission::player_mission_subscrpt = 2;
    player_ac_set = 1;
    Global_Air_Mission = 2;
    GAM_Subscript = 2;
    Global_Sea_Mission = 3;
    GSM_Subscript = 0;

    // What a deleter does with mission 1.
    delete m1;
    table_remove(plane_miss, Qty_Pl_Ms, 1);
    renumber_after_mission_delete(1);

    EXPECT_EQ(m0->number, 0);
    EXPECT_EQ(m2->number, 1);
    EXPECT_EQ(m3->number, 2);
    EXPECT_EQ(m0->partner_mission, 1);
    EXPECT_EQ(m2->partner_mission, -1);
    EXPECT_EQ(m0->flights[0]->tgt_mission, 2);
    // Unlike partners and units, which take -1, the flight target that named mission 1 reads 0.
    EXPECT_EQ(m2->flights[0]->tgt_mission, 0);
    EXPECT_EQ(m3->groups[0]->tgt_mission, 1);
    EXPECT_EQ(ab->tslots[0]->mission, 1);
    EXPECT_EQ(ab->tslots[1]->mission, 0);
    EXPECT_EQ(pt->tslots[0]->mission, 2);
    EXPECT_EQ(u2->mission, 1);
    EXPECT_EQ(u1->mission, -1);
    EXPECT_EQ(u1->index, -1);
    EXPECT_EQ(row->mission, 2);
    EXPECT_EQ(plane_mission::player_mission, 1);
    EXPECT_EQ(plane_mission::player_mission_subscrpt, 1);
    EXPECT_EQ(player_ac_set, 1);
    EXPECT_EQ(Global_Air_Mission, 1);
    EXPECT_EQ(GAM_Subscript, 1);
    EXPECT_EQ(Global_Sea_Mission, 2);
    EXPECT_EQ(GSM_Subscript, 0);
    EXPECT_EQ(mission::last_mis_deleted, 1);

    // Deleting the player's mission clears the player's flight.
    delete m2;
    // m2 now holds number 1, so this second removal deletes the player's mission.
    table_remove(plane_miss, Qty_Pl_Ms, 1);
    renumber_after_mission_delete(1);
    EXPECT_EQ(player_ac_set, 0);
    EXPECT_EQ(plane_mission::player_mission, -1);
    EXPECT_EQ(Global_Air_Mission, -1);
    EXPECT_EQ(GAM_Subscript, -1);
    delete row;
    sea_mssns[0] = nullptr;
    Total_Sea_Groups = 0;
}

TEST_F(Renumbering, SimulatorVictoryConditionsFollowTheirMissions)
{
    // Renumbering for mission 1 clears condition 1, lowers condition 2 to mission 1 with its index
    // 0 kept, and leaves mission 0 and the -1 entry as they are.
    SIM_COND_TYPE conds[4] = {{0, 0, 1, 50}, {1, 1, 0, 100}, {2, 2, 0, 75},
                              {SIM_COND_NO_AMMO, -1, -1, -1}};
    for (int i = 0; i < 4; ++i)
        sim_cond[i] = &conds[i];
    num_cond = 4;
    renumber_after_mission_delete(1);
    EXPECT_EQ(conds[0].mission, 0);
    EXPECT_EQ(conds[1].mission, -1);  // named the deleted mission
    EXPECT_EQ(conds[2].mission, 1);
    EXPECT_EQ(conds[3].mission, -1);
    EXPECT_EQ(conds[2].index, 0);
    // The globals are cleared because they point at conditions on this test's stack.
    for (auto& c : sim_cond)
        c = nullptr;
    num_cond = 0;
}

TEST_F(Renumbering, SitesMayBeDeletedBeforeMissions)
{
    auto* s = new base();
    s->kind = SITE_AIRFIELD;
    auto* t = new target();
    s->targets[0] = t;
    s->target_qty = 1;
    plane_mission* m = air_mission(0, 1);
    flight* f = m->flights[0];
    f->Set_Assigned_Tgt(2, t);
    f->home_base_ptr = s;
    FULL_MOBILE_TYPE* u = unit(MEDIUM_AIR);
    u->owning_site = s;
    vic_cond[4].site = s;
    vic_cond[4].side = 1;
    route[7].controller = s;

    delete s;  // the structure goes with its site
    EXPECT_EQ(f->assigned[2], nullptr);
    EXPECT_EQ(f->home_base_ptr, nullptr);
    EXPECT_EQ(u->owning_site, nullptr);
    EXPECT_EQ(vic_cond[4].site, nullptr);
    // A victory condition losing its site also has its side set to 6.
    EXPECT_EQ(vic_cond[4].side, 6);
    EXPECT_EQ(route[7].controller, nullptr);
    // assigned[2] was cleared with the site, so the flight's deletion has no freed target to
    // reach.
    m->delete_flight(0);  // no use of the freed structure
    EXPECT_EQ(m->count, 0);
}
