// Deleting whole missions with the renumbering, and the sortie adjustment
// to an airbase's supply.
#include "model/delete_missions.h"
#include "model/sim_conditions.h"
#include "support/plan_fixture.h"
#include "model/lists.h"

#include <string>
#include <vector>

using Deleting = RulesTest;
using Supply = RulesTest;

namespace {

void add_row(mission* m, flight* f)
{
    air_mssns[Total_Air_Flights++] = new shrt_mis_desc(m, f);
}

void add_row(mission* m, group* g, shrt_mis_desc** rows, int& total)
{
    rows[total++] = new shrt_mis_desc(m, g);
}

void set_sim_conds(std::initializer_list<SIM_COND_TYPE> conds)
{
    for (SIM_COND_TYPE*& c : sim_cond) {
        delete c;
        c = nullptr;
    }
    num_cond = 0;
    for (const SIM_COND_TYPE& c : conds)
        sim_cond[num_cond++] = new SIM_COND_TYPE(c);
    sim_vic_cond_set = 1;
}

// The conditions in use, as "kind/mission/index".
std::string sim_conds()
{
    std::string s;
    for (int i = 0; i < num_cond; ++i)
        s += (s.empty() ? "" : " ") + std::to_string(sim_cond[i]->kind) + "/" +
             std::to_string(sim_cond[i]->mission) + "/" + std::to_string(sim_cond[i]->index);
    return s;
}

}  // namespace

TEST_F(Deleting, EveryStoredNumberFollowsTheDeletion)
{
    base* a = airbase_at(1, 10, 10);
    base* p = port_at(2, 20, 20);
    plane_mission* m0 = air(0, 4, 1);
    ship_mission* m1 = sea(1, 16, 2);
    ground_mission* m2 = ground(2, 13);
    plane_mission* m3 = air(3, 4, 1);
    flight* f0 = add_flight(m0, 2, 8, 1);
    group* g1 = add_group(m1, 12, 36, 1);
    group* g2 = add_group(m2, 8, 58, 1);
    flight* f3 = add_flight(m3, 8, 8, 1);
    add_group(m2, 8, 58, 1);
    add_row(m0, f0);
    add_row(m1, g1, sea_mssns, Total_Sea_Groups);
    add_row(m2, g2, grd_mssns, Total_Grd_Groups);
    add_row(m2, m2->groups[1], grd_mssns, Total_Grd_Groups);
    add_row(m3, f3);
    FULL_MOBILE_TYPE* ship = unit_at(2, 36, 0, 2, 20, 20);
    ship->mission = 1;
    ship->index = 0;
    FULL_MOBILE_TYPE* later = unit_at(0, 8, 0, 1, 10, 10);
    later->mission = 3;
    later->index = 0;
    a->Add_Timeslot(slot(8, 0, 3, 0, 1));
    p->Add_Timeslot(slot(8, 0, 1, 0, 15));
    p->Add_Timeslot(slot(9, 0, 2, 0, 2));
    f0->tgt_mission = 2;
    f0->tgt_index = 1;
    f3->tgt_mission = 1;
    f3->tgt_index = 0;
    a->supply_missions[0] = m1;
    set_sim_conds({{0, 3, 0, 100}, {2, 1, 0, 100}, {1, 0, 0, 50}, {4, -1, -1, -1}});
    plane_mission::player_mission = 3;
    plane_mission::player_mission_subscrpt = 1;
    player_ac_set = 1;
    GSM_Subscript = 0;
    Global_Sea_Mission = 1;

    EXPECT_EQ(del_sea_miss(5), 0);  // no such entry
    EXPECT_EQ(del_sea_miss(), -1);
    EXPECT_EQ(m0->number, 0);
    EXPECT_EQ(m2->number, 1);
    EXPECT_EQ(m3->number, 2);
    EXPECT_EQ(Num_Missions, 3);
    EXPECT_EQ(Qty_Sh_Ms, 0);
    EXPECT_EQ(ship_miss[0], nullptr);
    EXPECT_EQ(Total_Sea_Groups, 0);
    EXPECT_EQ(grd_mssns[0]->mission, 1);
    EXPECT_EQ(grd_mssns[1]->mission, 1);
    EXPECT_EQ(air_mssns[1]->mission, 2);
    EXPECT_EQ(ship->mission, -1);
    EXPECT_EQ(later->mission, 2);
    EXPECT_EQ(slots_of(a, 2), "08:00/1/0");
    EXPECT_EQ(slots_of(p, 1), "09:00/2/0");  // the sea mission's launch is gone
    EXPECT_EQ(p->tslot_qty, 1);
    EXPECT_EQ(f0->tgt_mission, 1);  // (2, 1) -> (1, 1)
    EXPECT_EQ(f0->tgt_index, 1);
    EXPECT_EQ(f3->tgt_mission, 0);  // it targeted the deleted mission
    EXPECT_EQ(f3->tgt_index, 0);
    EXPECT_EQ(a->supply_missions[0], nullptr);
    EXPECT_EQ(plane_mission::player_mission, 2);
    EXPECT_EQ(player_ac_set, 1);
    EXPECT_EQ(GSM_Subscript, -1);
    EXPECT_EQ(Global_Sea_Mission, -1);
    EXPECT_EQ(sim_conds(), "0/2/0 2/-1/0 1/0/0 4/-1/-1");  // the sea mission's: none, dropped at the check
    EXPECT_EQ(sim_vic_cond_set, 1);

    // The ground mission (now 1) takes its two rows with it.
    EXPECT_EQ(del_grd_miss(0), -1);
    EXPECT_EQ(Total_Grd_Groups, 0);
    EXPECT_EQ(f0->tgt_mission, 0);
    EXPECT_EQ(m3->number, 1);

    // Deleting the player's mission, the last entry of its table.
    EXPECT_EQ(del_air_miss(1), -1);
    EXPECT_EQ(player_ac_set, 0);
    EXPECT_EQ(plane_miss[1], nullptr);
    EXPECT_EQ(Qty_Pl_Ms, 1);
    EXPECT_EQ(later->mission, -1);
    EXPECT_EQ(a->tslot_qty, 0);
    EXPECT_EQ(del_air_miss(static_cast<plane_mission*>(nullptr)), 0);
}

// Ending several missions at once leaves the plan exactly as ending them
// one by one does: six missions of the three media, the second, fourth and
// fifth ended (named out of order), every kind of stored number pointing
// at, past or below them.
TEST_F(Deleting, EndingSeveralAtOnceIsEndingThemOneByOne)
{
    auto build = [this]() {
        plan_test::clear_test_plan();
        base* a = airbase_at(1, 10, 10);
        base* p = port_at(2, 20, 20);
        std::vector<mission*> ms = {air(0, 4, 1), sea(1, 16, 2), ground(2, 13), air(3, 4, 1), ground(4, 17),
                                    air(5, 13, 1)};
        flight* f0 = add_flight(static_cast<plane_mission*>(ms[0]), 2, 8, 1);
        add_row(ms[0], f0);
        group* g1 = add_group(static_cast<ship_mission*>(ms[1]), 12, 36, 1);
        add_row(ms[1], g1, sea_mssns, Total_Sea_Groups);
        group* g2 = add_group(static_cast<ground_mission*>(ms[2]), 8, 58, 1);
        add_row(ms[2], g2, grd_mssns, Total_Grd_Groups);
        flight* f3 = add_flight(static_cast<plane_mission*>(ms[3]), 8, 8, 1);
        add_row(ms[3], f3);
        group* g4 = add_group(static_cast<ground_mission*>(ms[4]), 12, 49, 1);
        add_row(ms[4], g4, grd_mssns, Total_Grd_Groups);
        flight* f5 = add_flight(static_cast<plane_mission*>(ms[5]), 12, 14, 1);
        add_row(ms[5], f5);
        for (int n = 0; n < 6; ++n) {
            FULL_MOBILE_TYPE* u = unit_at(n == 1 ? 1 : n == 2 || n == 4 ? 2 : 0, 8, 0, 1, 10, 10);
            u->mission = n;
            u->index = 0;
            u->seat = 0;
        }
        for (int n : {0, 3, 5})
            a->Add_Timeslot(slot(8 + n, 0, n, 0, 1));
        p->Add_Timeslot(slot(8, 0, 1, 0, 15));
        f0->tgt_mission = 5;
        f3->tgt_mission = 2;
        f5->tgt_mission = 4;  // an ended mission: no target
        f5->tgt_index = 0;
        g2->tgt_mission = 3;
        static_cast<plane_mission*>(ms[0])->partner_mission = 5;
        static_cast<plane_mission*>(ms[5])->partner_mission = 3;
        set_sim_conds({{0, 5, 0, 100}, {2, 1, 0, 100}, {1, 2, 0, 50}, {0, 4, 0, 50}});
        plane_mission::player_mission = 5;
        plane_mission::player_mission_subscrpt = 2;
        player_ac_set = 1;
        Global_Grd_Mission = 2;
        GGM_Subscript = 0;
        return ms;
    };
    auto state = []() {
        std::string s;
        auto missions = [&s](auto* const* table, int qty) {
            for (int i = 0; i < qty; ++i)
                s += " m" + std::to_string(table[i]->number);
        };
        missions(plane_miss, Qty_Pl_Ms);
        missions(ship_miss, Qty_Sh_Ms);
        missions(ground_miss, Qty_Gr_Ms);
        s += " n" + std::to_string(Num_Missions) + " |";
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            s += " p" + std::to_string(plane_miss[i]->partner_mission);
        for (dblink* d = flts_start; d != nullptr; d = d->next)
            s += " f" + std::to_string(static_cast<flight*>(d)->tgt_mission) + "/" +
                 std::to_string(static_cast<flight*>(d)->tgt_index);
        for (dblink* d = grps_start; d != nullptr; d = d->next)
            s += " g" + std::to_string(static_cast<group*>(d)->tgt_mission);
        for (int i = 0; i < Num_Mobiles; ++i)
            s += " u" + std::to_string(Mobile[i]->mission) + "/" + std::to_string(Mobile[i]->index);
        for (shrt_mis_desc** rows : {air_mssns, sea_mssns, grd_mssns})
            for (int i = 0; i < MAX_MSSN_ROWS && rows[i] != nullptr; ++i)
                s += " r" + std::to_string(rows[i]->mission);
        s += " |";
        for (const base* b : {Airbase[0], Port[0]})
            for (int i = 0; i < b->tslot_qty; ++i)
                s += " t" + std::to_string(b->tslots[i]->hour) + "/" + std::to_string(b->tslots[i]->mission);
        s += " | " + sim_conds() + " | ";
        for (int v : {plane_mission::player_mission, plane_mission::player_mission_subscrpt, player_ac_set,
                      Global_Air_Mission, GAM_Subscript, Global_Sea_Mission, GSM_Subscript, Global_Grd_Mission,
                      GGM_Subscript, Total_Air_Flights, Total_Sea_Groups, Total_Grd_Groups})
            s += std::to_string(v) + " ";
        return s;
    };

    std::vector<mission*> ms = build();
    for (mission* m : {ms[1], ms[3], ms[4]})
        EXPECT_EQ(end_mission(m), -1);
    const std::string one_by_one = state();

    ms = build();
    EXPECT_EQ(end_missions({ms[4], ms[1], ms[3], nullptr}), 3);
    EXPECT_EQ(state(), one_by_one);
    EXPECT_EQ(ms[5]->number, 2);
    EXPECT_EQ(Num_Missions, 3);
    EXPECT_EQ(end_missions({}), 0);
}

TEST_F(Supply, TheAirbasePaysInPriorityOrderAndDeletesTheRest)
{
    world_status_conf[0] = 2;
    world_status_conf[1] = 9;
    base* a = airbase_at(1, 100, 100);
    a->supply = 100;
    auto this_hour = [](mission* m) {
        m->created_at[0] = 2;
        m->created_at[1] = 9;
    };
    plane_mission* interdiction = air(0, 4, 1);
    add_flight(interdiction, 2, 8, 4);
    plane_mission* cap = air(1, 2, 1);
    add_flight(cap, 8, 8, 2);
    ground_mission* convoy = ground(2, 13);
    group* g = add_group(convoy, 12, 49, 2);
    FULL_MOBILE_TYPE* truck = unit_at(1, 49, 0, 1, 100, 100);
    truck->mission = 2;
    g->units[0] = truck;
    plane_mission* ai = air(3, 2, 1);
    add_flight(ai, 8, 8, 2);
    ai->vc_gen = 4;  // the computer's own: never charged here
    plane_mission* old = air(4, 2, 1);
    add_flight(old, 8, 8, 2);
    old->created_at[1] = 8;  // an earlier hour: never charged here
    for (mission* m : {static_cast<mission*>(interdiction), static_cast<mission*>(cap),
                       static_cast<mission*>(convoy), static_cast<mission*>(ai)})
        this_hour(m);

    // The interdiction is the player's: its deletion notes why.
    plane_mission::player_mission = 0;
    flight::player_flight = 0;
    player_ac_set = 1;
    player_mission_deleted_why = nullptr;

    ASSERT_EQ(Unit_Cost(49), 5);
    ASSERT_EQ(Unit_Cost(8), 20);
    EXPECT_EQ(a->adjust_sorties_2_supply(1, 0), -1);
    EXPECT_EQ(truck->owning_site, a);
    EXPECT_EQ(a->supply, 50);  // 10 for the trucks, 40 for the CAP
    EXPECT_EQ(Qty_Pl_Ms, 3);   // the interdiction (80) could not be paid
    EXPECT_EQ(cap->number, 0);
    EXPECT_EQ(convoy->number, 1);
    EXPECT_EQ(changes[12], 1);
    EXPECT_EQ(player_ac_set, 0);
    EXPECT_STREQ(player_mission_deleted_why, "its base had too little supply for it, so its mission was deleted");
    player_mission_deleted_why = nullptr;
}

TEST_F(Supply, AirMissionsAreChargedOnlyAfterTheGroundMissionsPaid)
{
    base* a = airbase_at(1, 100, 100);
    a->supply = 100;
    plane_mission* cap = air(0, 2, 1);
    add_flight(cap, 8, 8, 2);
    // No ground mission of the hour: nothing is charged, not even the air.
    EXPECT_EQ(a->adjust_sorties_2_supply(1, 0), 0);
    EXPECT_EQ(a->supply, 100);
    EXPECT_EQ(Qty_Pl_Ms, 1);

    // Ground missions 1 (type 10, 20 trucks: 100, too dear) and 2 (type 13,
    // 2 trucks: 10). Mission 1 goes first by its type and is deleted; the
    // sorted 2 becomes 1 and is still found and charged. After a deletion
    // the air missions are not looked at.
    auto convoy = [&](int number, int mis_type, int trucks) {
        ground_mission* m = ground(number, mis_type);
        group* g = add_group(m, 12, 49, trucks);
        FULL_MOBILE_TYPE* u = unit_at(1, 49, 0, 1, 100, 100);
        u->mission = number;
        g->units[0] = u;
        return m;
    };
    a->supply = 50;
    ground_mission* cheap = convoy(2, 13, 2);
    convoy(1, 10, 20);
    EXPECT_EQ(a->adjust_sorties_2_supply(1, 0), -1);
    EXPECT_EQ(Qty_Gr_Ms, 1);
    EXPECT_EQ(cheap->number, 1);
    EXPECT_EQ(a->supply, 40);
    EXPECT_EQ(Qty_Pl_Ms, 1);  // the CAP (40) was not charged

    // A ground mission that cannot pay its first unit pays nothing, and the
    // call ends there.
    a->supply = 3;
    EXPECT_EQ(a->adjust_sorties_2_supply(1, 0), -1);
    EXPECT_EQ(Qty_Gr_Ms, 0);
    EXPECT_EQ(a->supply, 3);
    EXPECT_EQ(cap->number, 0);

    // Ground paid and no air mission to charge: the ground's payment is
    // kept, but the air step collected nothing, so the result is 0.
    plane_mission* later = air(1, 4, 2);  // starts elsewhere
    add_flight(later, 2, 8, 2);
    a->supply = 100;
    convoy(2, 13, 2);
    del_air_miss(cap);
    EXPECT_EQ(a->adjust_sorties_2_supply(1, 0), 0);
    EXPECT_EQ(a->supply, 90);
    // An air mission that starts here and is paid makes the result 1.
    add_flight(air(3, 2, 1), 8, 8, 1);
    EXPECT_EQ(a->adjust_sorties_2_supply(1, 0), 1);
    EXPECT_EQ(a->supply, 90 - 10 - 20);

    // A site that is no airbase charges its ground missions only.
    Target_Site* depot = site_at(5, 200, 200, 0, "Depot");
    depot->supply = 100;
    ground_mission* g = convoy(2, 13, 2);
    g->groups[0]->units[0]->owning_site = depot;
    EXPECT_EQ(depot->adjust_sorties_2_supply(1, 0), 1);
    EXPECT_EQ(depot->supply, 90);
}

TEST_F(Supply, AtMost99MissionsOfAMediumAreCharged)
{
    base* a = airbase_at(1, 100, 100);
    a->supply = 1000;
    for (int n = 0; n < 100; ++n) {
        ground_mission* m = ground(n, 13);
        group* g = add_group(m, 12, 49, 1);
        FULL_MOBILE_TYPE* u = unit_at(1, 49, 0, 1, 100, 100);
        u->mission = n;
        g->units[0] = u;
    }
    EXPECT_EQ(a->adjust_sorties_2_supply(1, 0), 0);  // no air mission to charge
    EXPECT_EQ(a->supply, 1000 - 99 * 5);
}

TEST_F(Deleting, OneMemberOfAMission)
{
    base* a = airbase_at(1, 10, 10);
    plane_mission* m = air(4, 4, 1);
    for (int i = 0; i < 3; ++i)
        add_row(m, add_flight(m, 2, 8, 2));
    a->Add_Timeslot(slot(8, 0, 4, 2, 1));
    plane_mission* other = air(5, 9, 1);
    flight* at_two = add_flight(other, 8, 8, 2);
    flight* at_one = add_flight(other, 8, 8, 2);
    at_two->tgt_mission = 4;
    at_two->tgt_index = 2;
    at_one->tgt_mission = 4;
    at_one->tgt_index = 1;
    GAM_Subscript = 0;
    Global_Air_Mission = 4;
    Global_Air_Flight = 1;
    set_sim_conds({{2, 4, 1, 50}, {0, 4, 2, 50}, {0, 5, 1, 50}});
    EXPECT_EQ(del_air_flight(), 1);
    EXPECT_EQ(sim_conds(), "0/4/1 0/5/1");  // the deleted flight's condition is dropped
    EXPECT_EQ(m->count, 2);
    EXPECT_EQ(Total_Air_Flights, 2);
    EXPECT_EQ(air_mssns[0]->index, 0);
    EXPECT_EQ(air_mssns[1]->index, 1);
    EXPECT_EQ(air_mssns[1]->count, 2);
    EXPECT_EQ(at_two->tgt_index, 1);
    EXPECT_EQ(at_one->tgt_mission, 4);  // its flight is gone: the mission's first
    EXPECT_EQ(at_one->tgt_index, 0);
    EXPECT_EQ(slots_of(a, 4), "08:00/1/1");
    EXPECT_EQ(Global_Air_Flight, 0);

    GAM_Subscript = 1;  // a mission of two flights keeps its last one
    EXPECT_EQ(del_air_flight(), 1);
    EXPECT_EQ(del_air_flight(), 0);
    EXPECT_EQ(other->count, 1);

    ground_mission* g = ground(6, 13);
    add_group(g, 8, 58, 1);
    add_group(g, 8, 58, 1);
    EXPECT_EQ(del_grd_group(0, 1), 1);
    EXPECT_EQ(del_grd_group(0, 0), 0);
    EXPECT_EQ(del_grd_group(3, 0), 0);
}

TEST_F(Deleting, NoReservationKeepsTheDeletedNumber)
{
    base* a = airbase_at(1, 10, 10);
    plane_mission* m = air(0, 4, -1);  // no start site: the release cannot run
    add_flight(m, 2, 8, 1);
    air(1, 4, 1);
    a->Add_Timeslot(slot(8, 0, 0, 0, 1));
    a->Add_Timeslot(slot(9, 0, 1, 0, 1));
    testing::internal::CaptureStderr();
    EXPECT_EQ(del_air_miss(0), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(slots_of(a, 0), "09:00/1/0");  // only the former mission 1's
    EXPECT_EQ(a->tslot_qty, 1);
}

// The mission writer's list of named bases points into the site tables: a
// mission deleted after the plan was emptied must not walk the old bases.
TEST_F(Deleting, EmptyingThePlanForgetsTheBasesTheWriterNamed)
{
    phantom_base[0] = airbase_at(0, 10, 10);
    ttl_phantom_bases = 1;
    clear_plan();
    EXPECT_EQ(ttl_phantom_bases, 0);
    EXPECT_EQ(phantom_base[0], nullptr);

    airbase_at(0, 10, 10);
    air(0, 1, 0);
    EXPECT_EQ(del_air_miss(0), -1);
}

// Delete All Missions frees every reservation of every base, the ports' as
// well as the airbases', the last port's included; the sites stay.
TEST_F(Deleting, DeletingAllMissionsFreesEveryBasesReservations)
{
    base* a = airbase_at(1, 10, 10);
    base* first = port_at(2, 20, 20);
    base* last = port_at(3, 30, 30);
    air(0, 4, 1);
    sea(1, 16, 2);
    sea(2, 16, 3);
    a->Add_Timeslot(slot(8, 0, 0, 0, 1));
    first->Add_Timeslot(slot(8, 0, 1, 0, 15));
    first->Add_Timeslot(slot(9, 0, 1, 0, 2));
    last->Add_Timeslot(slot(10, 0, 2, 0, 15));
    ASSERT_EQ(port_qty, 2);
    clear_missions();
    EXPECT_EQ(Qty_Pl_Ms + Qty_Sh_Ms, 0);
    for (const base* b : {a, first, last})
        EXPECT_EQ(b->tslot_qty, 0) << b->site_id;
    EXPECT_EQ(port_qty, 2);
    EXPECT_EQ(Port[1], last);
}

// Every deletion is unsaved work; one that drops or renumbers a victory
// condition, or takes the player's flight, makes the briefing due again.
TEST_F(Deleting, DeletionsCountAndTellTheBriefing)
{
    airbase_at(1, 10, 10);
    plane_mission* m0 = air(0, 4, 1);
    plane_mission* m1 = air(1, 4, 1);
    plane_mission* m2 = air(2, 4, 1);
    for (plane_mission* m : {m0, m1, m2})
        for (int i = 0; i < 3; ++i)
            add_flight(m, 2, 8, 2);
    set_sim_conds({{0, 2, 0, 50}});
    plane_mission::player_mission = 2;
    plane_mission::player_mission_subscrpt = 2;
    flight::player_flight = 1;
    player_ac_set = 1;
    global_regen_brf = 0;

    // A flight of a mission no condition names.
    GAM_Subscript = 1;
    Global_Air_Flight = 2;
    EXPECT_EQ(del_air_flight(), 1);
    EXPECT_EQ(changes[CHANGE_EDITS], 1);
    EXPECT_EQ(global_regen_brf, 0);
    // A mission's last flight stays, and nothing is counted.
    EXPECT_EQ(del_air_flight(), 1);
    EXPECT_EQ(del_air_flight(), 0);
    EXPECT_EQ(changes[CHANGE_EDITS], 2);
    // A mission below the condition's: the condition is renumbered.
    EXPECT_EQ(del_air_miss(0), -1);
    EXPECT_EQ(changes[CHANGE_EDITS], 3);
    EXPECT_EQ(sim_conds(), "0/1/0");
    EXPECT_EQ(global_regen_brf, 1);
    // The player's flight.
    global_regen_brf = 0;
    GAM_Subscript = 1;
    Global_Air_Flight = 1;
    EXPECT_EQ(del_air_flight(), 1);
    EXPECT_EQ(changes[CHANGE_EDITS], 4);
    EXPECT_EQ(sim_conds(), "0/1/0");
    EXPECT_EQ(player_ac_set, 0);
    EXPECT_EQ(global_regen_brf, 1);
    global_regen_brf = 0;
}
