#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/delete_missions.h"
#include "model/targeted_here.h"
#include "model/zone.h"
#include "support/plan_fixture.h"

namespace {

FULL_WYPT_TYPE indexed_wp(int index, int x, int y = 0)
{
    FULL_WYPT_TYPE w;
    w.index = index;
    w.x = x;
    w.y = y;
    return w;
}

template <class M>
std::vector<int> xs(const M* m)
{
    std::vector<int> v;
    for (int i = 0; i < m->wpt_count; ++i) {
        EXPECT_EQ(m->wpts[i]->index, i);
        v.push_back(m->wpts[i]->x);
    }
    return v;
}

}  // namespace

using Flights = PlanTest;

TEST_F(Flights, ConstructionLinksAndSetsDefaults)
{
    plane_mission* m = air_mission(0, 2);
    flight* f = m->flights[0];
    EXPECT_EQ(flts_start, f);
    EXPECT_EQ(flts_end, m->flights[1]);
    EXPECT_EQ(f->home_base, -1);
    EXPECT_EQ(f->sim_base, -1);
    EXPECT_EQ(f->attk_variant, -1);
    EXPECT_EQ(f->tgt_area_type, -1);
    EXPECT_EQ(f->Get_Mission_Number(), 0);
    flight loose;
    EXPECT_EQ(loose.Get_Mission_Number(), -1);
}

TEST_F(Flights, AddWaypointShiftsContentsAndRefusesBadIndexes)
{
    plane_mission* m = air_mission(0, 1);
    flight* f = m->flights[0];
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f->Add_waypoint(indexed_wp(i, 10 + i)), 1);
    f->map_painted = 2;
    EXPECT_EQ(f->Add_waypoint(indexed_wp(0, 99)), 1);
    EXPECT_EQ(xs(f), (std::vector<int>{99, 10, 11, 12}));
    EXPECT_EQ(f->map_painted, 0);
    EXPECT_EQ(f->Add_waypoint(indexed_wp(6, 1)), 0);   // beyond the count
    EXPECT_EQ(f->Add_waypoint(indexed_wp(-1, 1)), 0);
    while (f->wpt_count < MAX_WPTS)
        f->Add_waypoint(indexed_wp(f->wpt_count, 0));
    EXPECT_EQ(f->Add_waypoint(indexed_wp(0, 1)), 0);   // a full route
    EXPECT_EQ(f->wpt_count, MAX_WPTS);
}

TEST_F(Flights, DelWaypointMovesTheSelection)
{
    plane_mission* m = air_mission(0, 1);
    flight* f = m->flights[0];
    for (int i = 0; i < 5; ++i)
        f->Add_waypoint(indexed_wp(i, i));
    Global_Air_Wypt = 2;
    f->Del_waypoint(2);
    EXPECT_EQ(xs(f), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(Global_Air_Wypt, 1);
    Global_Air_Wypt = 0;
    f->Del_waypoint(0);
    EXPECT_EQ(Global_Air_Wypt, 0);
    f->Del_waypoint(7);  // empty slot
    EXPECT_EQ(f->wpt_count, 3);
}

// The selected waypoint of a flight, a sea group and a ground group, each
// with five waypoints (x 0 to 4), after one of them is deleted: only the
// deletion of the selected one itself moves the number.
TEST_F(Flights, DelWaypointLowersTheSelectionOnlyWhenItIsDeleted)
{
    struct Case {
        int selected, deleted, after;
    };
    const Case cases[] = {
        {3, 1, 3},  // an earlier one: the number stays (now the one that was 4)
        {3, 2, 3},  // the one just before
        {3, 3, 2},  // the selected one: the one before it
        {3, 4, 3},  // the one just after
        {0, 0, 0},  // the first, selected: not below 0
        {0, 1, 0},
        {4, 1, 3},  // the last selected, an earlier one deleted: held to the last
    };
    enum Kind { AIR, SEA, GROUND };
    for (Kind kind : {AIR, SEA, GROUND}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " selected " << c.selected << " deleted "
                                            << c.deleted);
            plan_test::clear_test_plan();
            Global_Air_Mission = Global_Sea_Mission = Global_Grd_Mission = 0;
            Global_Air_Flight = Global_Sea_Group = Global_Grd_Group = 0;
            Global_Air_Wypt = Global_Sea_Wypt = Global_Grd_Wypt = 7;  // the other media's stay
            int* sel = nullptr;
            std::vector<int> left;
            if (kind == AIR) {
                flight* f = air_mission(0, 1)->flights[0];
                for (int i = 0; i < 5; ++i)
                    f->Add_waypoint(indexed_wp(i, i));
                sel = &Global_Air_Wypt;
                *sel = c.selected;
                f->Del_waypoint(c.deleted);
                left = xs(f);
            } else {
                group* g = kind == SEA ? group_mission(0, 1, ship_miss, Qty_Sh_Ms)->groups[0]
                                       : group_mission(0, 1, ground_miss, Qty_Gr_Ms)->groups[0];
                for (int i = 0; i < 5; ++i)
                    g->Add_waypoint(indexed_wp(i, i));
                sel = kind == SEA ? &Global_Sea_Wypt : &Global_Grd_Wypt;
                *sel = c.selected;
                g->Del_waypoint(c.deleted);
                left = xs(g);
            }
            ASSERT_EQ(left.size(), 4u);
            EXPECT_EQ(*sel, c.after);
            for (int* other : {&Global_Air_Wypt, &Global_Sea_Wypt, &Global_Grd_Wypt}) {
                if (other != sel) {
                    EXPECT_EQ(*other, 7);
                }
            }
        }
    }
}

// The staging waypoint of a flight, a sea group and a ground group, each
// with five waypoints (x 0 to 4), after one of them is deleted: it stays on
// the waypoint it was, moves to the one before when it is itself deleted,
// and never lies past the route, which the mission file refuses.
TEST_F(Flights, DelWaypointKeepsTheStagingWaypointOnTheRoute)
{
    struct Case {
        int staging, deleted, after, x;  // x: the waypoint it is then on
    };
    const Case cases[] = {
        {4, 1, 3, 4},   // the last, an earlier one deleted: still the last
        {4, 4, 3, 3},   // the last deleted: the one before, now the last
        {2, 2, 1, 1},   // itself deleted: the one before
        {2, 1, 1, 2},   // the one just before deleted: the same waypoint
        {2, 3, 2, 2},   // a later one deleted: unchanged
        {0, 0, 0, 1},   // the first deleted: still the first
        {5, 4, 3, 3},   // one past the end: held to the last
        {9, 0, 3, 4},   // far past the end: held to the last
        {-1, 2, 0, 0},  // below the route: the first
    };
    for (int kind = 0; kind < 3; ++kind) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " staging " << c.staging << " deleted "
                                            << c.deleted);
            plan_test::clear_test_plan();
            int staging = 0;
            std::vector<int> left;
            if (kind == 0) {
                flight* f = air_mission(0, 1)->flights[0];
                for (int i = 0; i < 5; ++i)
                    f->Add_waypoint(indexed_wp(i, i));
                f->cur_wpt = c.staging;
                f->Del_waypoint(c.deleted);
                staging = f->cur_wpt;
                left = xs(f);
            } else {
                group* g = kind == 1 ? group_mission(0, 1, ship_miss, Qty_Sh_Ms)->groups[0]
                                     : group_mission(0, 1, ground_miss, Qty_Gr_Ms)->groups[0];
                for (int i = 0; i < 5; ++i)
                    g->Add_waypoint(indexed_wp(i, i));
                g->cur_wpt = c.staging;
                g->Del_waypoint(c.deleted);
                staging = g->cur_wpt;
                left = xs(g);
            }
            ASSERT_EQ(left.size(), 4u);
            EXPECT_EQ(staging, c.after);
            EXPECT_EQ(left[static_cast<size_t>(staging)], c.x);
        }
    }

    // A route deleted down to nothing keeps staging waypoint 0; an empty
    // slot deleted changes nothing.
    plan_test::clear_test_plan();
    flight* f = air_mission(0, 1)->flights[0];
    f->Add_waypoint(indexed_wp(0, 0));
    f->Add_waypoint(indexed_wp(1, 1));
    f->cur_wpt = 1;
    f->Del_waypoint(7);
    EXPECT_EQ(f->cur_wpt, 1);
    f->Del_waypoint(1);
    EXPECT_EQ(f->cur_wpt, 0);
    f->Del_waypoint(0);
    EXPECT_EQ(f->wpt_count, 0);
    EXPECT_EQ(f->cur_wpt, 0);
}

// As on deletion, the staging waypoint stays on its waypoint when one is
// added: a flight, a sea group and a ground group, each with five waypoints
// (x 0 to 4), one added (x 9) at a slot before, at or after the staging
// waypoint's.
TEST_F(Flights, AddWaypointKeepsTheStagingWaypointOnItsWaypoint)
{
    struct Case {
        int staging, added, after;
    };
    const Case cases[] = {
        {4, 2, 5},  // the landing, one added before it: it moves up with it
        {3, 3, 4},  // added exactly at its slot: it moves up with its waypoint
        {3, 4, 3},  // added just after it: unchanged
        {0, 0, 1},  // added before the first
        {0, 5, 0},  // added at the end
        {4, 5, 4},  // the last, one added after it
    };
    for (int kind = 0; kind < 3; ++kind) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " staging " << c.staging << " added " << c.added);
            plan_test::clear_test_plan();
            int staging = 0;
            std::vector<int> route;
            if (kind == 0) {
                flight* f = air_mission(0, 1)->flights[0];
                for (int i = 0; i < 5; ++i)
                    f->Add_waypoint(indexed_wp(i, i));
                f->cur_wpt = c.staging;
                ASSERT_EQ(f->Add_waypoint(indexed_wp(c.added, 9)), 1);
                staging = f->cur_wpt;
                route = xs(f);
            } else {
                group* g = kind == 1 ? group_mission(0, 1, ship_miss, Qty_Sh_Ms)->groups[0]
                                     : group_mission(0, 1, ground_miss, Qty_Gr_Ms)->groups[0];
                for (int i = 0; i < 5; ++i)
                    g->Add_waypoint(indexed_wp(i, i));
                g->cur_wpt = c.staging;
                ASSERT_EQ(g->Add_waypoint(indexed_wp(c.added, 9)), 1);
                staging = g->cur_wpt;
                route = xs(g);
            }
            ASSERT_EQ(route.size(), 6u);
            EXPECT_EQ(route[static_cast<size_t>(c.added)], 9);
            EXPECT_EQ(staging, c.after);
            EXPECT_EQ(route[static_cast<size_t>(staging)], c.staging);
        }
    }

    // The first waypoint of an empty route leaves the staging waypoint 0,
    // and an insert refused (past the end) changes nothing.
    plan_test::clear_test_plan();
    flight* f = air_mission(0, 1)->flights[0];
    ASSERT_EQ(f->Add_waypoint(indexed_wp(0, 0)), 1);
    EXPECT_EQ(f->cur_wpt, 0);
    EXPECT_EQ(f->Add_waypoint(indexed_wp(3, 3)), 0);
    EXPECT_EQ(f->cur_wpt, 0);
}

TEST_F(Flights, TargetedHereTables)
{
    plane_mission* m = air_mission(0, 1);
    flight* t = m->flights[0];
    flight a, b, c, d, e;
    group g;
    EXPECT_EQ(t->set_flts_targeted_here(&a), 1);
    EXPECT_EQ(t->set_flts_targeted_here(&b), 1);
    EXPECT_EQ(t->set_grps_targeted_here(&g), 1);
    EXPECT_EQ(t->get_is_targeted(), 3);
    t->set_flts_targeted_here(&c);
    t->set_flts_targeted_here(&d);
    EXPECT_EQ(t->set_flts_targeted_here(&e), 0);  // fifth refused
    EXPECT_EQ(t->clear_flts_targeted_here(&e), 0);
    EXPECT_EQ(t->clear_flts_targeted_here(&a), 1);
    EXPECT_EQ(t->get_is_targeted(), 4);
    // A duplicate entry is cleared with the first, leaving nothing stale.
    t->set_flts_targeted_here(&b);
    EXPECT_EQ(t->clear_flts_targeted_here(&b), 1);
    EXPECT_EQ(t->clear_flts_targeted_here(&b), 0);
    t->clear_flts_targeted_here(&c);
    t->clear_flts_targeted_here(&d);
    t->clear_grps_targeted_here(&g);
}

TEST_F(Flights, DestroyingAFlightDropsEveryTargetLink)
{
    plane_mission* m4 = air_mission(4, 2);
    plane_mission* m0 = air_mission(0, 1);
    plane_mission* m7 = air_mission(7, 2);
    flight* target_flt = m4->flights[1];
    flight* player = m0->flights[0];

    // m7/0 targets flight 1 of mission 4; m7/1 targets mission 0 flight 0,
    // which reads like "no target".
    flight* a = m7->flights[0];
    a->tgt_mission = 4;
    a->tgt_index = 1;
    target_flt->set_flts_targeted_here(a);
    flight* b = m7->flights[1];
    player->set_flts_targeted_here(b);
    // and flight 0 of mission 4 targets a.
    flight* c = m4->flights[0];
    c->tgt_mission = 7;
    c->tgt_index = 0;
    a->set_flts_targeted_here(c);

    m7->delete_flight(1);
    EXPECT_EQ(player->get_is_targeted(), 0);
    m7->delete_flight(0);
    EXPECT_EQ(target_flt->get_is_targeted(), 0);
    EXPECT_EQ(c->tgt_mission, 0);
    EXPECT_EQ(c->tgt_index, 0);
}

TEST_F(Flights, DeadFlightsAndGroupsLeaveTheMapAndBookmarkLists)
{
    plane_mission* am = air_mission(0, 2);
    ship_mission* sm = group_mission(1, 2, ship_miss, Qty_Sh_Ms);
    flight* f0 = am->flights[0];
    flight* f1 = am->flights[1];
    group* g1 = sm->groups[1];
    flights_shown[0] = f0;
    flights_shown[1] = f1;
    flights_shown[2] = f0;
    ttl_flts_shn = 3;
    flight::bkmkd_flts[0] = f0;
    flight::ttl_bkmkd_flights = 1;
    groups_shown[0] = sm->groups[0];
    groups_shown[1] = g1;
    ttl_grps_shn = 2;
    groups_2_show[0] = g1;
    ttl_grps_2_shw = 1;
    group::bkmkd_grps[0] = g1;
    group::ttl_bkmkd_groups = 1;

    am->delete_flight(0);
    EXPECT_EQ(ttl_flts_shn, 1);
    EXPECT_EQ(flights_shown[0], f1);
    EXPECT_EQ(flights_shown[1], nullptr);
    EXPECT_EQ(flight::ttl_bkmkd_flights, 0);
    sm->delete_group(1);
    EXPECT_EQ(ttl_grps_shn, 1);
    EXPECT_EQ(ttl_grps_2_shw, 0);
    EXPECT_EQ(group::ttl_bkmkd_groups, 0);
    EXPECT_EQ(groups_shown[1], nullptr);
    table_forget(plane_miss, Qty_Pl_Ms, am);
    table_forget(ship_miss, Qty_Sh_Ms, sm);
    delete am;
    delete sm;
    EXPECT_EQ(ttl_flts_shn, 0);
    EXPECT_EQ(ttl_grps_shn, 0);
}

TEST_F(Flights, SupplyFlightFreesTheSupplySlot)
{
    auto* s1 = new Target_Site();
    auto* s2 = new Target_Site();
    plane_mission* m = air_mission(2, 1);
    plane_mission* other = air_mission(3);
    s1->supply_missions[4] = m;
    s1->supply_missions[6] = m;
    s2->supply_missions[0] = other;
    s2->supply_missions[1] = m;
    m->flights[0]->task = TASK_SUPPLY;
    m->delete_flight(0);
    EXPECT_EQ(s1->supply_missions[4], nullptr);
    EXPECT_EQ(s1->supply_missions[6], m);  // only the first slot
    EXPECT_EQ(s2->supply_missions[0], other);
    EXPECT_EQ(s2->supply_missions[1], nullptr);
}

TEST_F(Flights, AssignedTargetsAndAttackerRecordsMatch)
{
    plane_mission* m = air_mission(0, 1);
    flight* f = m->flights[0];
    target t1, t2;
    f->Set_Assigned_Tgt(0, &t1);
    f->Set_Assigned_Tgt(1, &t1);
    EXPECT_EQ(t1.is_targeted(), 2);
    f->Set_Assigned_Tgt(0, &t2);
    EXPECT_EQ(t1.get_is_courter(f, 0), 0);
    EXPECT_EQ(t2.get_is_courter(f, 0), 1);

    // A structure with six attackers records no seventh; the slot holds it
    // all the same.
    flight others[5];
    for (int i = 0; i < 5; ++i)
        others[i].Set_Assigned_Tgt(0, &t1);
    EXPECT_EQ(t1.is_targeted(), 6);
    f->Set_Assigned_Tgt(2, &t1);
    EXPECT_EQ(f->assigned[2], &t1);
    EXPECT_EQ(t1.is_targeted(), 6);
    f->Set_Assigned_Tgt(9, &t1);  // no such slot

    m->delete_flight(0);
    EXPECT_EQ(t1.is_targeted(), 5);
    EXPECT_EQ(t2.is_targeted(), 0);
    for (auto& o : others)
        o.Set_Assigned_Tgt(0, nullptr);
}

TEST_F(Flights, ReleasingAircraftFreesOnlyThisFlightsUnits)
{
    plane_mission* m = air_mission(5, 2);
    flight* f = m->flights[1];
    FULL_MOBILE_TYPE* mine = unit(MEDIUM_AIR, 5, 1);
    FULL_MOBILE_TYPE* sibling = unit(MEDIUM_AIR, 5, 0);
    FULL_MOBILE_TYPE* ship = unit(MEDIUM_SEA, 5, 1);
    mine->seat = 2;
    mine->flight = f;
    f->aircraft[2] = mine;
    f->release_planes_pilots();
    EXPECT_EQ(mine->mission, -1);
    EXPECT_EQ(mine->index, -1);
    EXPECT_EQ(mine->seat, -1);
    EXPECT_EQ(mine->flight, nullptr);
    EXPECT_EQ(f->aircraft[2], mine);  // the flight keeps its pointer
    EXPECT_EQ(sibling->mission, 5);
    EXPECT_EQ(ship->mission, 5);

    // The unit is taken by another mission before the flight dies: the
    // destructor leaves it alone.
    mine->mission = 8;
    mine->index = 0;
    m->delete_flight(1);
    EXPECT_EQ(mine->mission, 8);
}

TEST_F(Flights, PilotRecordsPerSlot)
{
    plane_mission* m = air_mission(0, 2);
    flight* f = m->flights[0];
    PILOT_MISSNFILE_TYPE p;
    std::strcpy(p.name, "Kesla");
    p.values[0] = 9;
    f->Set_Pilot(1, p);
    ASSERT_NE(f->pilots[1], nullptr);
    PILOT_MISSNFILE_TYPE* made = f->pilots[1];
    p.values[0] = 4;
    f->Set_Pilot(1, p);  // overwritten in place
    EXPECT_EQ(f->pilots[1], made);
    EXPECT_EQ(f->pilots[1]->values[0], 4);

    // Copies, not shared: a change on another flight's copy stays there.
    m->flights[1]->Set_Pilot(0, *f->pilots[1]);
    std::strcpy(m->flights[1]->pilots[0]->name, "Other");
    EXPECT_STREQ(f->pilots[1]->name, "Kesla");

    testing::internal::CaptureStdout();
    f->Create_New_Pilot(2);
    f->Create_New_Pilot(2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nPilot already exists!");
    EXPECT_NE(f->pilots[2], nullptr);
    f->Delete_Pilot(2);
    f->Delete_Pilot(2);  // empty already
    EXPECT_EQ(f->pilots[2], nullptr);
    f->Set_Pilot(6, p);  // no such slot
    f->Delete_Pilot(-1);
}

// Only bookmark 2 keeps a route shown and listed; every other value hides it
// (show style 0) and takes it off the list.
TEST_F(Flights, OnlyBookmarkTwoKeepsTheRouteShown)
{
    plane_mission* m = air_mission(0, 1);
    flight* f = m->flights[0];
    for (int b : {0, 1, 2, 3}) {
        SCOPED_TRACE(b);
        f->set_bookmarked(2);
        f->show_style = -2;
        f->set_bookmarked(static_cast<char>(b));
        EXPECT_EQ(f->bookmark, b);
        EXPECT_EQ(f->show_style, b == 2 ? -2 : 0);
        EXPECT_EQ(flight::ttl_bkmkd_flights, b == 2 ? 1 : 0);
    }
}

using Groups = PlanTest;

TEST_F(Groups, WaypointsTimesAndSpeeds)
{
    ground_mission* m = group_mission(0, 1, ground_miss, Qty_Gr_Ms);
    group* g = m->groups[0];
    EXPECT_EQ(g->get_medium(), MEDIUM_GROUND);
    FULL_WYPT_TYPE w0 = indexed_wp(0, 10, 10);
    w0.hour = 1;
    FULL_WYPT_TYPE w1 = indexed_wp(1, 13, 14);
    w1.hour = 2;
    FULL_WYPT_TYPE w2 = indexed_wp(2, 20, 20);  // no fixed time
    g->Add_waypoint(w0);
    g->Add_waypoint(w1);
    g->Add_waypoint(w2);
    EXPECT_EQ(g->Get_waypoint_time_digital(1), 7200);
    EXPECT_EQ(g->Get_waypoint_time_digital(5), -1);
    EXPECT_DOUBLE_EQ(g->Get_Wpt_Speed(1), 12.0);  // distance 12 miles in one hour
    EXPECT_DOUBLE_EQ(g->Get_Wpt_Speed(1, 30.0), 30.0);
    EXPECT_DOUBLE_EQ(g->Get_Wpt_Speed(2), 25.0);
    EXPECT_DOUBLE_EQ(g->Get_Wpt_Speed(0), -1.0);
    EXPECT_DOUBLE_EQ(g->Get_Wpt_Speed(3), -1.0);
    g->wpts[1]->action = 6;
    EXPECT_DOUBLE_EQ(g->Get_Wpt_Speed(1), 25.0);
    g->wpts[1]->action = 0;
    g->Set_waypoint_time_digital(1, 3600);  // not later than waypoint 0
    EXPECT_DOUBLE_EQ(g->Get_Wpt_Speed(1), -1.0);
    g->Set_waypoint_time_digital(1, 90061);
    EXPECT_EQ(g->wpts[1]->hour, 25);
    EXPECT_EQ(g->wpts[1]->minute, 1);
    EXPECT_EQ(g->wpts[1]->second, 1);

    Global_Grd_Wypt = 0;
    Global_Sea_Wypt = 3;
    g->Del_waypoint(0);
    EXPECT_EQ(Global_Grd_Wypt, 0);
    EXPECT_EQ(Global_Sea_Wypt, 3);
    EXPECT_EQ(g->wpt_count, 2);
    EXPECT_EQ(g->wpts[0]->index, 0);
}

TEST_F(Groups, ClearBottleneck)
{
    group g;
    g.blocked_zones[0] = 2;
    g.blocked_zones[1] = 4;
    g.blocked_zones[2] = 5;
    g.blocked_zone_qty = 3;
    g.clear_bottleneck(0);
    EXPECT_EQ(std::vector<int>(g.blocked_zones, g.blocked_zones + 6),
              (std::vector<int>{4, 5, -1, -1, -1, -1}));
    EXPECT_EQ(g.blocked_zone_qty, 2);
    g.clear_bottleneck(2);  // not in use
    EXPECT_EQ(g.blocked_zone_qty, 2);
}

TEST_F(Groups, UnitsAreFreedOnce)
{
    ground_mission* m = group_mission(3, 1, ground_miss, Qty_Gr_Ms);
    group* g = m->groups[0];
    FULL_MOBILE_TYPE* u = unit(MEDIUM_GROUND, 3, 0);
    FULL_MOBILE_TYPE* plane = unit(MEDIUM_AIR, 3, 0);
    u->group = g;
    u->seat = 0;
    g->units[0] = u;
    int row = 0, col = 0;
    get_zone(u, &row, &col);
    zone_array[row][col] = 1;  // the unit's weight, added when it was taken
    testing::internal::CaptureStderr();
    m->delete_group(0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(u->mission, -1);
    EXPECT_EQ(u->group, nullptr);
    EXPECT_EQ(plane->mission, 3);
    // The weight of the unit leaves its zone once (release), not again in
    // the destructor.
    EXPECT_EQ(zone_array[row][col], 0);
    zone_array[row][col] = 0;
}

TEST_F(Groups, DestroyingAGroupDropsTargetLinks)
{
    ship_mission* sm = group_mission(1, 2, ship_miss, Qty_Sh_Ms);
    plane_mission* am = air_mission(2, 1);
    group* target_grp = sm->groups[1];
    flight* attacker = am->flights[0];
    attacker->tgt_mission = 1;
    attacker->tgt_index = 1;
    target_grp->set_flts_targeted_here(attacker);
    group* hunter = sm->groups[0];
    hunter->tgt_mission = 2;
    hunter->tgt_index = 0;
    attacker->set_grps_targeted_here(hunter);

    sm->delete_group(0);
    EXPECT_EQ(attacker->get_is_targeted(), 0);
    sm->delete_group(0);  // the former group 1
    EXPECT_EQ(attacker->tgt_mission, 0);
    EXPECT_EQ(attacker->tgt_index, 0);
}

TEST_F(Groups, VerifyWaypointLocationsWalksAndSearches)
{
    ship_mission* m = group_mission(0, 1, ship_miss, Qty_Sh_Ms);
    group* g = m->groups[0];
    // Water west of x = 50, land from there on.
    auto water = [](int x, int) { return x < 50; };
    g->Add_waypoint(indexed_wp(0, 40, 100));
    g->Add_waypoint(indexed_wp(1, 60, 100));
    g->cur_wpt = -1;
    g->verify_wpt_locs(water);
    // Walked back towards waypoint 0 in steps of 2: 60, 58, 56, ... 48.
    EXPECT_EQ(g->wpts[1]->x, 48);
    EXPECT_EQ(g->wpts[1]->y, 100);

    // A vertical leg takes no steps: the ring search places it.
    g->wpts[1]->x = 50;
    g->wpts[1]->y = 200;
    g->wpts[0]->x = 50;
    g->wpts[0]->y = 100;
    g->cur_wpt = 0;  // waypoint 0 is left alone although it is on land
    g->verify_wpt_locs(water);
    EXPECT_EQ(g->wpts[0]->x, 50);
    EXPECT_EQ(g->wpts[1]->x, 49);   // ring 1: (51,201), (50,201), (49,201)
    EXPECT_EQ(g->wpts[1]->y, 201);

    // No valid spot anywhere: the waypoint stays.
    g->wpts[1]->x = 300;
    g->verify_wpt_locs([](int, int) { return false; });
    EXPECT_EQ(g->wpts[1]->x, 300);
}

TEST_F(Flights, DestroyingAMissionDropsItsFlightsTargetLinks)
{
    plane_mission* am = air_mission(0, 2);
    ship_mission* sm = group_mission(1, 1, ship_miss, Qty_Sh_Ms);
    group* convoy = sm->groups[0];
    flight* striker = am->flights[0];
    flight* hunted = am->flights[1];
    striker->tgt_mission = 1;
    striker->tgt_index = 0;
    convoy->set_flts_targeted_here(striker);
    convoy->tgt_mission = 0;  // the convoy shoots at flight 1
    convoy->tgt_index = 1;
    hunted->set_grps_targeted_here(convoy);
    target depot;
    striker->Set_Assigned_Tgt(4, &depot);

    delete am;
    plane_miss[0] = nullptr;
    EXPECT_EQ(flts_start, nullptr);
    EXPECT_EQ(convoy->get_is_targeted(), 0);
    EXPECT_EQ(convoy->tgt_mission, 0);
    EXPECT_EQ(convoy->tgt_index, 0);
    EXPECT_EQ(depot.is_targeted(), 0);
}

namespace {

// A plan of n missions, half air and half ground, of six members each; in
// every mission members 1 to 5 target member 0, and member 0 the member 0
// of the mission before.
void build_linked_plan(int n)
{
    for (int m = 0; m < n; ++m) {
        const bool air = m % 2 == 0;
        mission* ms = nullptr;
        if (air) {
            auto* pm = new plane_mission();
            table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, pm);
            for (int k = 0; k < MAX_MEMBERS; ++k)
                pm->create_new_flight();
            ms = pm;
        } else {
            auto* gm = new ground_mission();
            table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, gm);
            for (int k = 0; k < MAX_MEMBERS; ++k)
                gm->create_new_group();
            ms = gm;
        }
        ms->number = m;
        for (int k = 1; k < MAX_MEMBERS; ++k) {
            if (air) {
                flight* f = mission_flight(ms, k);
                f->tgt_mission = m;
                mission_flight(ms, 0)->set_flts_targeted_here(f);
            } else {
                group* g = mission_group(ms, k);
                g->tgt_mission = m;
                mission_group(ms, 0)->set_grps_targeted_here(g);
            }
        }
        if (m > 0) {
            mission* before = plane_miss[(m - 1) / 2];
            if (!air) {
                group* g = mission_group(ms, 0);
                g->tgt_mission = m - 1;
                mission_flight(before, 0)->set_grps_targeted_here(g);
            } else {
                flight* f = mission_flight(ms, 0);
                f->tgt_mission = m - 1;
                mission_group(ground_miss[(m - 1) / 2], 0)->set_flts_targeted_here(f);
            }
        }
    }
    Num_Missions = n;
}

// The targeted-here tables and holder lists clear_missions looks through,
// per mission.
double links_visited_per_mission(int n)
{
    build_linked_plan(n);
    const long before = tgt_links_visited;
    clear_missions();
    EXPECT_EQ(flts_start, nullptr);
    EXPECT_EQ(grps_start, nullptr);
    return static_cast<double>(tgt_links_visited - before) / n;
}

}  // namespace

// A flight or group leaving the plan unlinks itself from what targets it
// and from what it targets without looking through the other missions: the
// tables and lists it looks through per mission stay the same from 250
// missions to 2,000, the air and ground tables full (a walk of the whole plan
// for each member makes them eight times as many).
TEST_F(Flights, EmptyingThePlanCostsTheSamePerMissionAtAnySize)
{
    const double small = links_visited_per_mission(250);
    const double large = links_visited_per_mission(2 * MAX_MISS_TABLE);
    EXPECT_GT(small, 0.0);
    EXPECT_NEAR(large, small, 0.02 * small) << small << " and " << large << " per mission";
}

TEST_F(Flights, TargetLinksOutliveNeitherSide)
{
    plane_mission* am = air_mission(0, 2);
    ship_mission* sm = group_mission(1, 2, ship_miss, Qty_Sh_Ms);
    flight* holder = am->flights[0];
    flight* f = am->flights[1];
    group* g = sm->groups[0];
    group* h = sm->groups[1];
    // f is held by the flight it targets and, left over from an earlier
    // target, by a group; g by the flight and by itself.
    holder->set_flts_targeted_here(f);
    h->set_flts_targeted_here(f);
    holder->set_grps_targeted_here(g);
    g->set_grps_targeted_here(g);
    f->tgt_mission = 0;
    f->tgt_index = 0;
    g->tgt_mission = 0;

    // The holder leaves first: f and g no longer name it.
    am->delete_flight(0);
    f = am->flights[0];
    EXPECT_EQ(f->held_by_flts.size(), 0u);
    EXPECT_EQ(g->held_by_flts.size(), 0u);
    ASSERT_EQ(f->held_by_grps.size(), 1u);
    EXPECT_EQ(f->held_by_grps[0], h);
    // Then f: the group's table lets it go.
    am->delete_flight(0);
    EXPECT_EQ(h->get_is_targeted(), 0);
    // g, which held itself, leaves cleanly; then h.
    sm->delete_group(0);
    sm->delete_group(0);
    EXPECT_EQ(grps_start, nullptr);
}
