// Tying the units of the campaign file to the flights and groups of the
// mission file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "files/campaign_file.h"
#include "model/campaign_marker.h"
#include "model/unit_creation.h"
#include "platform/random.h"
#include "support/plan_fixture.h"

namespace {

class MatchingTest : public PlanTest {
protected:
    void SetUp() override
    {
        plan_test::reset_plan();
        Global_Mode = 1;
        plat::rand_reset();
    }

    FULL_MOBILE_TYPE* aircraft(const char* name, int type = 8, int side = 0, int x = 100, int y = 200,
                               int strength = 100)
    {
        FULL_MOBILE_TYPE* u = unit(MEDIUM_AIR);
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "%s", name);
        u->type = type;
        u->allegiance = side;
        u->pilot.pos.x = x;
        u->pilot.pos.y = y;
        u->strength = strength;
        return u;
    }

    // A flight of the aircraft type 8 at (100, 200) with pilots of the names.
    flight* flight_of(int number, std::initializer_list<const char*> pilots)
    {
        plane_mission* m = air_mission(number, 1);
        ++Num_Missions;
        flight* f = m->flights[0];
        f->ac_type = 8;
        f->pos.x = 100;
        f->pos.y = 200;
        f->count = static_cast<int>(pilots.size());
        int i = 0;
        for (const char* p : pilots) {
            PILOT_MISSNFILE_TYPE rec;
            std::snprintf(rec.name, sizeof rec.name, "%s", p);
            f->Set_Pilot(i++, rec);
        }
        return f;
    }
};

TEST_F(MatchingTest, PilotsNamedInThePoolGetThoseUnitsInSlotOrder)
{
    FULL_MOBILE_TYPE* a[4];
    for (int i = 0; i < 4; ++i)
        a[i] = aircraft(("P" + std::to_string(3 - i)).c_str());
    flight* f = flight_of(0, {"P3", "P2", "P1", "P0"});
    ASSERT_EQ(match_missions_2_pilots(0), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f->aircraft[i], a[i]);
        EXPECT_EQ(a[i]->seat, i);
        EXPECT_EQ(a[i]->mission, 0);
        EXPECT_EQ(a[i]->flight, f);
    }
    EXPECT_EQ(Num_Mobiles, 4);
}

TEST_F(MatchingTest, APilotFlyingElsewhereIsReplacedByAFreeAircraftAtThePlace)
{
    FULL_MOBILE_TYPE* busy = aircraft("BUSY");
    busy->mission = 7;
    aircraft("WEAK", 8, 0, 100, 200, 74);
    aircraft("FAR", 8, 0, 101, 200);
    aircraft("ENEMY", 8, 1);
    FULL_MOBILE_TYPE* spare = aircraft("SPARE", 8, 0, 100, 200, 75);  // 75 is strong enough
    FULL_MOBILE_TYPE* lead = aircraft("LEAD");
    flight* f = flight_of(0, {"LEAD", "BUSY"});
    ASSERT_EQ(match_missions_2_pilots(0), 1);
    EXPECT_EQ(f->aircraft[0], lead);
    EXPECT_EQ(f->aircraft[1], spare);
    EXPECT_STREQ(f->pilots[1]->name, "SPARE");
}

TEST_F(MatchingTest, WithoutAFreeAircraftANumberedUnitIsMade)
{
    FULL_MOBILE_TYPE* other = aircraft("\"VARNK009\"", 8, 0, 5, 5);
    other->mission = 3;
    other->pilot.values[2] = 77;
    flight* f = flight_of(0, {"NOBODY"});
    ASSERT_EQ(match_missions_2_pilots(0), 1);
    ASSERT_EQ(Num_Mobiles, 2);
    FULL_MOBILE_TYPE* made = Mobile[1];
    EXPECT_EQ(f->aircraft[0], made);
    EXPECT_STREQ(made->pilot.name, "\"VARNK010\"");
    EXPECT_STREQ(f->pilots[0]->name, "\"VARNK010\"");
    EXPECT_EQ(made->strength, 100);
    EXPECT_EQ(made->subscript, 1);
    EXPECT_EQ(made->pilot.pos.x, 100);
    EXPECT_EQ(made->pilot.pos.x_off, 1024);
    EXPECT_EQ(made->pilot.pos.y_off, 1024);
    // The template: one draw mapped to 0..Num_Mobiles - 2, here index 0.
    EXPECT_EQ(made->pilot.values[2], 77);
}

TEST_F(MatchingTest, AnEmptyPoolGivesTheNewUnitDefaultValues)
{
    flight* f = flight_of(0, {"NOBODY"});
    ASSERT_EQ(match_missions_2_pilots(0), 1);
    ASSERT_EQ(Num_Mobiles, 1);
    EXPECT_EQ(f->aircraft[0], Mobile[0]);
    EXPECT_STREQ(Mobile[0]->pilot.name, "\"VARNK000\"");
    EXPECT_EQ(Mobile[0]->file_values[0], 0);
}

TEST_F(MatchingTest, AReserveWithAMissionIsFreedActivatedAndMatchedAgain)
{
    FULL_MOBILE_TYPE* r = aircraft("RES");
    r->status = UNIT_RESERVED;
    r->mission = 0;
    flight* f = flight_of(0, {"RES"});
    ASSERT_EQ(match_missions_2_pilots(0), 1);
    EXPECT_EQ(r->status, UNIT_OK);
    EXPECT_EQ(f->aircraft[0], r);
}

TEST_F(MatchingTest, ANameRepeatedInOneMissionTiesTheUnitToOneSlotOnly)
{
    FULL_MOBILE_TYPE* twin = aircraft("TWIN");
    flight* f = flight_of(0, {"TWIN", "TWIN"});
    ASSERT_EQ(match_missions_2_pilots(0), 1);
    EXPECT_EQ(f->aircraft[0], twin);
    ASSERT_NE(f->aircraft[1], nullptr);
    EXPECT_NE(f->aircraft[1], twin);
}

TEST_F(MatchingTest, AGroupPastItsFirstWaypointFindsItsUnitsThereAndMovesThem)
{
    auto* m = group_mission(0, 1, ground_miss, Qty_Gr_Ms);
    m->medium = MEDIUM_GROUND;
    group* g = m->groups[0];
    g->unit_type = 71;
    g->count = 2;
    g->pos.x = 30;
    g->pos.y = 40;
    FULL_WYPT_TYPE second = wp(30, 40);
    second.index = 1;
    g->Add_waypoint(wp(20, 20));
    g->Add_waypoint(second);
    g->cur_wpt = 1;
    FULL_MOBILE_TYPE* u[2];
    for (auto*& x : u) {
        x = unit(MEDIUM_GROUND, 5);  // the mission file's number is forgotten
        x->type = 71;
        x->pilot.pos.x = 20;
        x->pilot.pos.y = 20;
    }
    ASSERT_EQ(match_missions_2_pilots(0), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g->units[i], u[i]);
        EXPECT_EQ(u[i]->pilot.pos.x, 30);
        EXPECT_EQ(u[i]->mission, 0);
    }
}

TEST_F(MatchingTest, AProblemGroupMakesTheReserveOrStrayUnitItTakesActive)
{
    // Nothing stands at the group's place: it takes a reserve and a unit
    // left without a result from elsewhere, and both serve in it.
    auto* m = group_mission(0, 1, ground_miss, Qty_Gr_Ms);
    m->medium = MEDIUM_GROUND;
    group* g = m->groups[0];
    g->unit_type = 71;
    g->count = 2;
    g->pos.x = 30;
    g->pos.y = 40;
    g->Add_waypoint(wp(30, 40));
    FULL_MOBILE_TYPE* u[2];
    const int statuses[2] = {UNIT_RESERVED, UNIT_NO_RESULT};
    for (int i = 0; i < 2; ++i) {
        u[i] = unit(MEDIUM_GROUND);
        u[i]->type = 71;
        u[i]->status = statuses[i];
        u[i]->pilot.pos.x = 60 + i;
        u[i]->pilot.pos.y = 60;
    }
    ASSERT_EQ(match_missions_2_pilots(0), 1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g->units[i], u[i]);
        EXPECT_EQ(u[i]->status, UNIT_OK);
        EXPECT_EQ(u[i]->mission, 0);
        EXPECT_EQ(u[i]->pilot.pos.x, 30);
        EXPECT_EQ(u[i]->pilot.pos.y, 40);
    }
    EXPECT_EQ(Num_Mobiles, 2);
}

TEST_F(MatchingTest, ADestroyedUnitNeverTakesALivingOnesSeatAndIsNeverRevived)
{
    // A ship of two stands at the group's place with the wreck of one sunk
    // there earlier (first in the pool); another wreck lies away from it.
    auto* m = group_mission(0, 1, ship_miss, Qty_Sh_Ms);
    m->medium = MEDIUM_SEA;
    group* g = m->groups[0];
    g->unit_type = 38;
    g->count = 2;
    g->pos.x = 30;
    g->pos.y = 40;
    g->Add_waypoint(wp(30, 40));
    FULL_MOBILE_TYPE* ship[3];
    const int xs[3] = {30, 30, 70};
    const int statuses[3] = {UNIT_DEAD, UNIT_OK, UNIT_DEAD};
    for (int i = 0; i < 3; ++i) {
        ship[i] = unit(MEDIUM_SEA);
        ship[i]->type = 38;
        ship[i]->status = statuses[i];
        ship[i]->strength = statuses[i] == UNIT_DEAD ? 0 : 100;
        ship[i]->pilot.pos.x = xs[i];
        ship[i]->pilot.pos.y = 40;
    }
    ASSERT_EQ(match_missions_2_pilots(0), 1);
    // The living ship first, then the wreck at the place; the wreck away
    // from it stays where and as it is.
    EXPECT_EQ(g->units[0], ship[1]);
    EXPECT_EQ(g->units[1], ship[0]);
    EXPECT_EQ(ship[0]->status, UNIT_DEAD);
    EXPECT_EQ(ship[2]->status, UNIT_DEAD);
    EXPECT_EQ(ship[2]->mission, -1);
    EXPECT_EQ(ship[2]->pilot.pos.x, 70);

    // Nothing living of the type anywhere: a wreck is not brought back to
    // fill the seat, a unit is made.
    plan_test::reset_plan();
    m = group_mission(0, 1, ship_miss, Qty_Sh_Ms);
    m->medium = MEDIUM_SEA;
    g = m->groups[0];
    g->unit_type = 38;
    g->count = 1;
    g->pos.x = 30;
    g->pos.y = 40;
    g->Add_waypoint(wp(30, 40));
    FULL_MOBILE_TYPE* wreck = unit(MEDIUM_SEA);
    wreck->type = 38;
    wreck->status = UNIT_DEAD;
    wreck->strength = 0;
    wreck->pilot.pos.x = 70;
    ASSERT_EQ(match_missions_2_pilots(0), 1);
    EXPECT_NE(g->units[0], wreck);
    EXPECT_EQ(wreck->status, UNIT_DEAD);
    EXPECT_EQ(wreck->mission, -1);
    EXPECT_EQ(Num_Mobiles, 2);
}

// A group that the campaign file gives units takes back those and no
// other: a spare of its type beside it stays free; its living units come
// first (one that stood away is brought to it), then the one that died in
// it, still dead; and its count follows the three it has.
TEST_F(MatchingTest, AGroupTakesBackItsOwnUnitsAndNeverDraftsASpareBesideIt)
{
    auto* m = group_mission(0, 1, ship_miss, Qty_Sh_Ms);
    m->medium = MEDIUM_SEA;
    group* g = m->groups[0];
    g->unit_type = 36;
    g->count = 4;
    g->pos.x = 30;
    g->pos.y = 40;
    g->Add_waypoint(wp(30, 40));
    auto ship = [this](int mission, int status, int x) {
        FULL_MOBILE_TYPE* u = unit(MEDIUM_SEA, mission, mission == -1 ? -1 : 0);
        u->type = 36;
        u->status = status;
        u->strength = status == UNIT_DEAD ? 0 : 100;
        u->pilot.pos.x = x;
        u->pilot.pos.y = 40;
        return u;
    };
    FULL_MOBILE_TYPE* spare = ship(-1, UNIT_OK, 30);
    FULL_MOBILE_TYPE* sunk = ship(0, UNIT_DEAD, 30);
    FULL_MOBILE_TYPE* beside = ship(0, UNIT_OK, 30);
    FULL_MOBILE_TYPE* away = ship(0, UNIT_OK, 70);
    ASSERT_EQ(match_missions_2_pilots(0), 1);
    EXPECT_EQ(g->count, 3);
    EXPECT_EQ(g->units[0], beside);
    EXPECT_EQ(g->units[1], away);
    EXPECT_EQ(g->units[2], sunk);
    EXPECT_EQ(g->units[3], nullptr);
    EXPECT_EQ(away->pilot.pos.x, 30);
    EXPECT_EQ(sunk->status, UNIT_DEAD);
    EXPECT_EQ(sunk->seat, 2);
    EXPECT_EQ(spare->mission, -1);
    EXPECT_EQ(spare->group, nullptr);
    EXPECT_EQ(Num_Mobiles, 4);
}

// An aircraft is homed at its flight's airbase, and a ship at its group's
// port, while that base is of its side, even with another of its side
// nearer; a base gone to another side homes it at the nearest base of its
// own side, or nowhere when its side has none.
TEST_F(MatchingTest, NoUnitIsHomedAtABaseOfAnotherSide)
{
    struct Case {
        const char* what;
        int rovik_side, bodo_side, nordport_side;
        int aircraft_home, ship_home;
    };
    const Case cases[] = {
        {"bases of its side", 0, 0, 0, 1, 2},
        {"airbase and port gone to the enemy", 1, 0, 1, 0, -1},
        {"no airfield of its side left", 1, 1, 0, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan_test::clear_test_plan();
        plan_test::build_theatre();
        Airbase[0]->allegiance = c.bodo_side;
        Airbase[1]->allegiance = c.rovik_side;
        Port[0]->allegiance = c.nordport_side;
        // The aircraft stands at BODO (100, 200), homed at ROVIK (id 1).
        FULL_MOBILE_TYPE* a = aircraft("A");
        flight* f = flight_of(0, {"A"});
        f->home_base = 1;
        auto* m = group_mission(1, 1, ship_miss, Qty_Sh_Ms);
        m->medium = MEDIUM_SEA;
        group* g = m->groups[0];
        g->unit_type = 36;
        g->count = 1;
        g->Airbase_Number = 2;
        g->pos.x = 50;
        g->pos.y = 60;
        g->Add_waypoint(wp(50, 60));
        FULL_MOBILE_TYPE* ship = unit(MEDIUM_SEA);
        ship->type = 36;
        ship->pilot.pos.x = 50;
        ship->pilot.pos.y = 60;
        ASSERT_EQ(match_missions_2_pilots(0), 1);
        ASSERT_EQ(f->aircraft[0], a);
        ASSERT_EQ(g->units[0], ship);
        EXPECT_EQ(a->home_site, c.aircraft_home);
        EXPECT_EQ(ship->home_site, c.ship_home);
    }
}

TEST_F(MatchingTest, SeventySixUnmatchedFlightsOrAFullPoolFailTheMatching)
{
    for (int n = 0; n < 76; ++n) {
        flight* f = flight_of(n, {"X"});
        f->count = 1;
    }
    FULL_MOBILE_TYPE* busy = aircraft("X");
    busy->mission = 999;
    EXPECT_EQ(match_missions_2_pilots(0), 0);

    plan_test::clear_test_plan();
    flight_of(0, {"NOBODY"});
    while (Num_Mobiles < MAX_MOBILES)
        unit(MEDIUM_GROUND)->status = UNIT_DEAD;
    EXPECT_EQ(match_missions_2_pilots(0), 0);
    EXPECT_EQ(Num_Mobiles, MAX_MOBILES);
}

TEST_F(MatchingTest, AFlightTakesTheAirfieldAtItsFirstWaypointAsItsAirbase)
{
    plan_test::build_theatre();
    flight* on_field = air_mission(0, 1)->flights[0];
    on_field->Add_waypoint(wp(120, 300));
    flight* on_port = air_mission(1, 1)->flights[0];
    on_port->home_base_ptr = Airbase[0];
    on_port->Add_waypoint(wp(50, 60));
    match_flts_grps_2_bases();
    EXPECT_EQ(on_field->home_base_ptr, Airbase[1]);
    EXPECT_EQ(on_port->home_base_ptr, Airbase[0]);
}

TEST_F(MatchingTest, MissionHoursComeFromTheRouteUnlessACarriedLeadHasLaunchedInACarriedOnCampaign)
{
    // A launched lead of a carried mission keeps the mission's hours in a
    // campaign carried on from an earlier save; in a new one it has no
    // others than its waypoints'. Any other mission, launched or not, runs
    // for its route's hours.
    const auto carried = [](int type) { return type == 13; };
    for (const int continuing : {1, 0}) {
        SCOPED_TRACE(continuing);
        plan_test::clear_test_plan();
        continuing_cmpn = continuing;
        world_status_conf[0] = 2;
        plane_mission* waiting = air_mission(0, 1);
        flight* lead = waiting->flights[0];
        lead->Add_waypoint(wp(100, 100, 0, 0, 10));
        FULL_WYPT_TYPE landing = wp(120, 100, 0, 0, 13);
        landing.index = 1;
        lead->Add_waypoint(landing);
        plane_mission* flying = air_mission(1, 1);
        plane_mission* ferrying = air_mission(2, 1);
        ferrying->mis_type = 13;
        for (plane_mission* m : {flying, ferrying}) {
            flight* airborne = m->flights[0];
            airborne->launch_state = 1;
            airborne->Add_waypoint(wp(100, 100, 0, 0, 2));
            FULL_WYPT_TYPE home = wp(100, 100, 0, 0, 5);
            home.index = 1;
            airborne->Add_waypoint(home);
            m->start_hour = 7;
            m->end_hour = 9;
            m->created_at[0] = 2;
        }

        mark_absolute_end_times(carried);

        EXPECT_EQ(waiting->start_hour, 58);
        EXPECT_EQ(waiting->end_hour, 61);
        EXPECT_EQ(flying->start_hour, 50);
        EXPECT_EQ(flying->end_hour, 53);
        EXPECT_EQ(ferrying->start_hour, continuing ? 7 : 50);
        EXPECT_EQ(ferrying->end_hour, continuing ? 9 : 53);
    }

    // A patrol leaving at 23:45 whose landing at 07:37 of the next day is
    // stored as hour 7 (before its take-off): it ends on the next day.
    plan_test::clear_test_plan();
    world_status_conf[0] = 1;
    plane_mission* patrol = air_mission(0, 1);
    patrol->flights[0]->Add_waypoint(wp(100, 100, 0, 0, 23, 45));
    FULL_WYPT_TYPE after_midnight = wp(120, 100, 0, 0, 7, 37);
    after_midnight.index = 1;
    patrol->flights[0]->Add_waypoint(after_midnight);
    mark_absolute_end_times(carried);
    EXPECT_EQ(patrol->start_hour, 24 + 23);
    EXPECT_EQ(patrol->end_hour, 24 + 31);
    long long end = 0;
    ASSERT_TRUE(route_end_seconds(patrol, &end));
    EXPECT_EQ(end, 31 * 3600 + 37 * 60);

    // A last waypoint at the top of 32 bits, a day on the clock: the hour
    // is held at the top, never wrapped below the start.
    plan_test::clear_test_plan();
    world_status_conf[0] = 1;
    flight* far = air_mission(0, 1)->flights[0];
    far->Add_waypoint(wp(100, 100, 0, 0, 10));
    FULL_WYPT_TYPE last = wp(120, 100, 0, 0, INT32_MAX);
    last.index = 1;
    far->Add_waypoint(last);
    ASSERT_TRUE(date_by_route(far->mission, false, world_status_conf[0]));
    EXPECT_EQ(far->mission->start_hour, 34);
    EXPECT_EQ(far->mission->end_hour, INT32_MAX);

    // The route of a mission of a type the caller names counts from the day
    // the mission was made, here the day before the clock's; the others'
    // from the clock's day.
    far->mission->mis_type = 13;
    far->mission->created_at[0] = 0;
    last.hour = 13;
    *far->wpts[1] = last;
    plane_mission* other = air_mission(1, 1);
    other->mis_type = 4;
    other->created_at[0] = 0;
    other->flights[0]->Add_waypoint(wp(100, 100, 0, 0, 10));
    mark_absolute_end_times([](int type) { return type == 13; });
    EXPECT_EQ(far->mission->start_hour, 10);
    EXPECT_EQ(far->mission->end_hour, 13);
    EXPECT_EQ(other->start_hour, 34);

    // A carried route that ended before the clock's day, at -0:30 (stored
    // as hour -1, minute 30): a group's hours are those of a flight on the
    // same route, so it has ended before clock hour 0 of day 1 (hour 24).
    plan_test::clear_test_plan();
    world_status_conf[0] = 1;
    flight* early_flight = air_mission(0, 1)->flights[0];
    auto* early = group_mission(1, 1, ground_miss, Qty_Gr_Ms);
    early->medium = MEDIUM_GROUND;
    for (int i = 0; i < 2; ++i) {
        FULL_WYPT_TYPE w = wp(100, 100, 0, 0, -2 + i, 30);
        w.index = static_cast<int8_t>(i);
        early_flight->Add_waypoint(w);
        early->groups[0]->Add_waypoint(w);
    }
    ASSERT_TRUE(date_by_route(early_flight->mission, false, 1));
    ASSERT_TRUE(date_by_route(early, false, 1));
    EXPECT_EQ(early_flight->mission->start_hour, 22);
    EXPECT_EQ(early_flight->mission->end_hour, 23);
    EXPECT_EQ(early->start_hour, 22);
    EXPECT_EQ(early->end_hour, 23);
    continuing_cmpn = 0;
    world_status_conf[0] = 0;
}

}  // namespace
