/*
 * Exercises the plan's intrusive list and dense pointer tables, then mission creation and what
 * deleting a flight, group or mission does to the rest of the plan. The Missions cases use the
 * PlanTest fixture's builders and check that member, timeslot and unit indices, player selections,
 * list rows and site pointers follow each deletion.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/plan_fixture.h"
#include "model/delete_missions.h"
#include "model/lists.h"

namespace {

// Adds nothing to dblink; it only gives the tests concrete links they can keep on the stack.
struct Node : dblink {};

// Collects the links reachable by next pointers, in list order; an empty list gives an empty
// vector.
std::vector<dblink*> walk(dblink* head)
{
    std::vector<dblink*> v;
    for (dblink* d = head; d != nullptr; d = d->next)
        v.push_back(d);
    return v;
}

}  // namespace

// store appends at the tail and remove unlinks from any position, keeping head and tail right
// through the pointers passed in.
TEST(Dblink, StoreAndRemoveKeepHeadAndTail)
{
    dblink* head = nullptr;
    dblink* tail = nullptr;
    Node a, b, c;
    a.store(&head, &tail);
    EXPECT_EQ(head, &a);
    EXPECT_EQ(tail, &a);
    EXPECT_EQ(a.next, nullptr);
    EXPECT_EQ(a.prev, nullptr);
    a.remove(&head, &tail);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(tail, nullptr);

    a.store(&head, &tail);
    b.store(&head, &tail);
    c.store(&head, &tail);
    c.remove(&head, &tail);  // the tail of three
    EXPECT_EQ(tail, &b);
    EXPECT_EQ(b.next, nullptr);
    c.store(&head, &tail);
    b.remove(&head, &tail);  // the middle
    EXPECT_EQ(walk(head), (std::vector<dblink*>{&a, &c}));
    EXPECT_EQ(c.prev, &a);
    b.remove(&head, &tail);  // a second remove changes nothing
    EXPECT_EQ(walk(head), (std::vector<dblink*>{&a, &c}));
    a.remove(&head, &tail);  // the head
    EXPECT_EQ(head, &c);
    EXPECT_EQ(c.prev, nullptr);
    c.remove(&head, &tail);
}

// table_append returns 1, or 0 once count reaches the capacity; table_remove returns 0 for an
// index outside 0..count-1 (3 equals count here), else shifts later entries down and nulls the
// freed slot; table_find gives the index or -1.
TEST(Tables, AppendAndRemoveStayDenseAndRefuseWhenFull)
{
    int* table[3] = {};
    int count = 0;
    int a = 1, b = 2, c = 3, d = 4;
    EXPECT_EQ(table_append(table, count, 3, &a), 1);
    EXPECT_EQ(table_append(table, count, 3, &b), 1);
    EXPECT_EQ(table_append(table, count, 3, &c), 1);
    EXPECT_EQ(table_append(table, count, 3, &d), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(table_remove(table, count, 3), 0);
    EXPECT_EQ(table_remove(table, count, -1), 0);
    EXPECT_EQ(table_remove(table, count, 0), 1);
    EXPECT_EQ(table[0], &b);
    EXPECT_EQ(table[1], &c);
    EXPECT_EQ(table[2], nullptr);
    EXPECT_EQ(table_find(table, count, &c), 1);
    EXPECT_EQ(table_find(table, count, &a), -1);
}

using Missions = PlanTest;

// find_mission searches missions of all media by number. A new mission starts with status OK and
// -1 for start site and partner.
TEST_F(Missions, ListHoldsAllMediaInCreationOrder)
{
    plane_mission* a = air_mission(0);
    ship_mission* s = group_mission(1, 0, ship_miss, Qty_Sh_Ms);
    ground_mission* g = group_mission(2, 0, ground_miss, Qty_Gr_Ms);
    EXPECT_EQ(walk(mis_start), (std::vector<dblink*>{a, s, g}));
    EXPECT_EQ(find_mission(1), s);
    EXPECT_EQ(find_mission(7), nullptr);
    EXPECT_EQ(a->status, STATUS_OK);
    EXPECT_EQ(a->start_site, -1);
    EXPECT_EQ(a->partner_mission, -1);
    EXPECT_EQ(s->medium, MEDIUM_SEA);
    EXPECT_EQ(g->medium, MEDIUM_GROUND);
}

// With Global_Mode 1 the new mission's hours and created_at come from world_status_conf; with mode
// 2 the start hour stays 0.
TEST_F(Missions, CampaignModeCopiesTheClock)
{
    Global_Mode = 1;
    world_status_conf[0] = 2;
    world_status_conf[1] = 5;
    plane_mission* m = air_mission(0);
    EXPECT_EQ(m->start_hour, 53);
    EXPECT_EQ(m->end_hour, 60);
    EXPECT_EQ(m->created_at[1], 5);
    Global_Mode = 2;
    plane_mission* sim = air_mission(1);
    EXPECT_EQ(sim->start_hour, 0);
}

// Six members is the limit: create_new_flight returns indices 0 to 5, then 0 without adding
// anything, so count stays 6.
TEST_F(Missions, SeventhMemberIsRefused)
{
    plane_mission* m = air_mission(0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m->create_new_flight(), i);
    EXPECT_EQ(m->create_new_flight(), 0);
    EXPECT_EQ(m->count, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m->flights[i]->index, i);
        EXPECT_EQ(m->flights[i]->mission, m);
    }
    ground_mission* g = group_mission(1, 6, ground_miss, Qty_Gr_Ms);
    EXPECT_EQ(g->create_new_group(), 0);
    EXPECT_EQ(g->count, 6);
}

// The three missions left after deleting number 1 are renumbered 0, 1, 2, matching their table
// order.
TEST_F(Missions, DeletionRenumbersDenseMissionNumbers)
{
    for (int n = 0; n < 4; ++n)
        air_mission(n);
    EXPECT_EQ(del_air_miss(1), -1);
    std::vector<int> numbers;
    for (int i = 0; i < Qty_Pl_Ms; ++i)
        numbers.push_back(plane_miss[i]->number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));
}

// Deleting flight 0 lowers the index of each mission 3 timeslot at any base: home's (3,1) and
// (3,2) become 0 and 1, other's (3,2) becomes 1; mission 5's slot keeps 2.
TEST_F(Missions, DeleteFlightClosesTheGapAndRenumbersTimeslots)
{
    base* home = airbase(4);
    base* other = airbase(9);
    plane_mission* m = air_mission(3, 3);
    m->start_site = 4;
    flight* f1 = m->flights[1];
    flight* f2 = m->flights[2];
    add_tslot(home, 3, 1);
    add_tslot(home, 3, 2);
    add_tslot(home, 5, 2);   // another mission's flight 2 keeps its index
    add_tslot(other, 3, 2);  // a landing elsewhere is renumbered too

    m->delete_flight(0);
    EXPECT_EQ(m->count, 2);
    EXPECT_EQ(m->flights[0], f1);
    EXPECT_EQ(m->flights[1], f2);
    EXPECT_EQ(m->flights[2], nullptr);
    EXPECT_EQ(f1->index, 0);
    EXPECT_EQ(f2->index, 1);
    EXPECT_EQ(home->tslots[0]->index, 0);
    EXPECT_EQ(home->tslots[1]->index, 1);
    EXPECT_EQ(home->tslots[2]->index, 2);
    EXPECT_EQ(other->tslots[0]->index, 1);

    m->delete_flight(5);  // empty slot
    // Negative indices are ignored as well.
    m->delete_flight(-1);
    EXPECT_EQ(m->count, 2);
}

// player_flight follows the player's flight down when a lower flight goes (2 to 1); deleting that
// flight itself clears player_ac_set.
TEST_F(Missions, DeletingFlightsOfThePlayersMission)
{
    plane_mission* m = air_mission(0, 4);
    plane_mission::player_mission = 0;
    flight::player_flight = 2;
    player_ac_set = 1;
    m->delete_flight(3);  // above the player's flight
    EXPECT_EQ(flight::player_flight, 2);
    EXPECT_EQ(player_ac_set, 1);
    m->delete_flight(0);  // below it: the index follows the flight
    EXPECT_EQ(flight::player_flight, 1);
    EXPECT_EQ(player_ac_set, 1);
    m->delete_flight(1);  // the player's flight itself
    EXPECT_EQ(player_ac_set, 0);
}

// Group timeslots are renumbered in every port, not only at the start site.
TEST_F(Missions, DeleteSeaGroupRenumbersEveryPort)
{
    base* p1 = port(1);
    base* p2 = port(2);
    ship_mission* m = group_mission(6, 3, ship_miss, Qty_Sh_Ms);
    m->start_site = 1;
    add_tslot(p1, 6, 2, 15);
    add_tslot(p2, 6, 1, 9);
    m->delete_group(0);
    EXPECT_EQ(m->count, 2);
    EXPECT_EQ(m->groups[0]->index, 0);
    EXPECT_EQ(p1->tslots[0]->index, 1);
    EXPECT_EQ(p2->tslots[0]->index, 0);
}

// The row constructor copies the member's numbers and bookmark and registers itself on the member
// for get_desc_ptr; its destructor clears that link.
TEST_F(Missions, ListRowsAndTheirBackPointers)
{
    plane_mission* m = air_mission(12, 2);
    m->allegiance = 3;
    m->mis_type = 11;
    m->start_site = 40;
    flight* f = m->flights[1];
    f->task = 1;
    f->ac_type = 8;
    f->count = 4;
    f->bookmark = 2;
    auto* row = new shrt_mis_desc(m, f);
    EXPECT_EQ(f->get_desc_ptr(), row);
    EXPECT_EQ(row->mission, 12);
    EXPECT_EQ(row->count, 2);
    EXPECT_EQ(row->index, 1);
    EXPECT_EQ(row->unit_type, 8);
    EXPECT_EQ(row->unit_count, 4);
    EXPECT_EQ(row->mark, 2);
    EXPECT_EQ(row->grp, nullptr);
    delete row;
    EXPECT_EQ(f->get_desc_ptr(), nullptr);

    // A row that outlives its flight does not point at it.
    auto* row2 = new shrt_mis_desc(m, m->flights[0]);
    m->delete_flight(0);
    // Deleting the flight nulls the row's flt, so the row holds no stale pointer.
    EXPECT_EQ(row2->flt, nullptr);
    delete row2;

    ground_mission* g = group_mission(13, 1, ground_miss, Qty_Gr_Ms);
    g->groups[0]->unit_type = 71;
    auto* grow = new shrt_mis_desc(g, g->groups[0]);
    EXPECT_EQ(grow->unit_type, 71);
    EXPECT_EQ(g->groups[0]->get_desc_ptr(), grow);
    delete grow;
    EXPECT_EQ(g->groups[0]->get_desc_ptr(), nullptr);
}

// Only air units of mission 3 above the deleted index move down (2 to 1); sea units and other
// missions' units keep their index.
TEST_F(Missions, UnitsOfLaterMembersFollowThemDown)
{
    plane_mission* m = air_mission(3, 3);
    FULL_MOBILE_TYPE* first = unit(MEDIUM_AIR, 3, 0);
    FULL_MOBILE_TYPE* last = unit(MEDIUM_AIR, 3, 2);
    FULL_MOBILE_TYPE* ship = unit(MEDIUM_SEA, 3, 2);     // not a flight's unit
    FULL_MOBILE_TYPE* other = unit(MEDIUM_AIR, 5, 2);    // another mission's
    m->delete_flight(1);
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(last->index, 1);
    EXPECT_EQ(ship->index, 2);
    EXPECT_EQ(other->index, 2);
    // The flight that moved into slot 1 finds and frees its own aircraft.
    m->flights[1]->release_planes_pilots();
    EXPECT_EQ(last->mission, -1);

    // Groups follow the same rule within their own medium: the group's unit drops to 0, while an
    // air unit with the same mission number stays at 1.
    for (bool sea : {true, false}) {
        mission* gm = sea ? static_cast<mission*>(group_mission(6, 2, ship_miss, Qty_Sh_Ms))
                          : static_cast<mission*>(group_mission(7, 2, ground_miss, Qty_Gr_Ms));
        FULL_MOBILE_TYPE* u = unit(sea ? MEDIUM_SEA : MEDIUM_GROUND, gm->number, 1);
        FULL_MOBILE_TYPE* plane = unit(MEDIUM_AIR, gm->number, 1);
        if (sea)
            static_cast<ship_mission*>(gm)->delete_group(0);
        else
            static_cast<ground_mission*>(gm)->delete_group(0);
        EXPECT_EQ(u->index, 0) << sea;
        EXPECT_EQ(plane->index, 1) << sea;
    }
}

// Deleting a mission clears each site entry pointing at it, whatever its flight's task now is, and
// keeps the entries for other missions.
TEST_F(Missions, NoSiteKeepsADeletedMission)
{
    auto* s = new Target_Site();
    plane_mission* m = air_mission(0, 1);
    plane_mission* stays = air_mission(1);
    m->flights[0]->task = 2;  // no longer a supply flight
    s->supply_missions[2] = m;
    s->supply_missions[5] = stays;
    s->ferry_missions[0] = m;
    delete m;
    plane_miss[0] = nullptr;
    EXPECT_EQ(s->supply_missions[2], nullptr);
    EXPECT_EQ(s->supply_missions[5], stays);
    EXPECT_EQ(s->ferry_missions[0], nullptr);
    EXPECT_EQ(s->being_supplied(MEDIUM_AIR), 1);
    EXPECT_EQ(s->ferrying(MEDIUM_AIR), 0);
}

// Returns the largest number over all media plus one, or 0 when there are no missions.
TEST_F(Missions, NextMissionNumberIsOneAboveTheLargest)
{
    EXPECT_EQ(get_next_miss_num(), 0);
    air_mission(0, 1);
    EXPECT_EQ(get_next_miss_num(), 1);
    air_mission(3, 1);
    group_mission<ship_mission>(4, 1, ship_miss, Qty_Sh_Ms);
    group_mission<ground_mission>(1, 1, ground_miss, Qty_Gr_Ms);
    group_mission<ground_mission>(2, 1, ground_miss, Qty_Gr_Ms);
    EXPECT_EQ(get_next_miss_num(), 5);
}
