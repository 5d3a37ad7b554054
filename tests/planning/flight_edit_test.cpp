// A flight's aircraft type and count edited in the campaign: the units taken
// into and released from its seats, and the offers the window makes.
#include "planning/flight_edit.h"

#include <gtest/gtest.h>

#include "files/player_flight_file.h"
#include "support/plan_fixture.h"

namespace {

// The flight starts with kOld aircraft; kNew is the type the tests change it to.
constexpr int kOld = 2, kNew = 4;

class FlightEdit : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // 0 lets reserves be taken; the reserve test shows that 2 forbids them.
        Global_Reserved_Sanctity = 0;
        airbase_at(7, 100, 100);
        m = air(0, 4, 7);
        f = add_flight(m, 8, kOld, 0, {wp(100, 100, 0, 1, 7, 0), wp(100, 100, 0, 2, 8, 0)});
        // The flight is created with count 0 and gets two kOld units homed at site 7, so every
        // test starts with both seats filled and count 2.
        for (int i = 0; i < 2; ++i)
            take(unit_at(0, kOld, 0, 7, 100, 100));
    }
    void TearDown() override
    {
        // The hook is cleared so that the unflyable rule set by one test does not reach the next.
        verify_flight_flyable_test_stand_in = nullptr;
        RulesTest::TearDown();
    }

    // Seats u in the flight's next seat as the campaign would.
    void take(FULL_MOBILE_TYPE* u)
    {
        // The seat index is the count before the increment: seat 0 first, then seat 1.
        const int k = f->count++;
        u->mission = m->number;
        u->index = 0;
        u->seat = static_cast<int8_t>(k);
        u->flight = f;
        f->aircraft[k] = u;
        f->Set_Pilot(k, extract_pilot(u->pilot));
    }

    // Counts from the units' side, by their mission and index fields, so a unit that was released
    // but left in f->aircraft is not counted.
    int units_in_flight() const
    {
        int n = 0;
        for (int i = 0; i < Num_Mobiles; ++i)
            n += Mobile[i]->mission == m->number && Mobile[i]->index == 0 ? 1 : 0;
        return n;
    }

    plane_mission* m = nullptr;
    flight* f = nullptr;
};

TEST_F(FlightEdit, QuantityStepsTakeAndReleaseExactlyOneUnitWithItsPilot)
{
    FULL_MOBILE_TYPE* sector_only = unit_at(0, kOld, 0, 3, 100, 100);
    FULL_MOBILE_TYPE* homed = unit_at(0, kOld, 0, 7, 150, 150);
    // Two candidates are free. The one homed at start site 7 wins over one placed at the base in
    // sector 3, even though it stands elsewhere.
    EXPECT_EQ(change_flight_quantity(f, 3), 1);
    EXPECT_EQ(f->count, 3);
    EXPECT_EQ(homed->mission, 0);  // homed at the start site comes first
    EXPECT_EQ(homed->seat, 2);
    EXPECT_EQ(sector_only->mission, -1);
    ASSERT_NE(f->pilots[2], nullptr);
    EXPECT_STREQ(f->pilots[2]->name, homed->pilot.name);
    EXPECT_EQ(units_in_flight(), 3);

    // A step down releases the last seat: the unit's mission and seat become -1 and its pilot
    // record is cleared.
    EXPECT_EQ(change_flight_quantity(f, 2), 1);
    EXPECT_EQ(f->count, 2);
    EXPECT_EQ(homed->mission, -1);
    EXPECT_EQ(homed->seat, -1);
    EXPECT_EQ(f->pilots[2], nullptr);
    EXPECT_EQ(units_in_flight(), 2);
}

TEST_F(FlightEdit, ATransportTakenAndReleasedLeavesItsSitesFreeCountAsItWas)
{
    // Every site starts with two idle MEDIUM_AIR units, so taking and releasing the transport
    // shows as a move from 2 to 1 and back.
    for (dblink* d = tgts_start; d != nullptr; d = d->next)
        static_cast<Target_Site*>(d)->idle_supply_units[MEDIUM_AIR] = 2;
    FULL_MOBILE_TYPE* t = unit_at(MEDIUM_AIR, kOld, 0, 7, 100, 100);
    t->purpose = 4;  // transport
    t->owning_site = nullptr;  // not yet linked to the site that owns it
    ASSERT_EQ(change_flight_quantity(f, 3), 1);
    ASSERT_EQ(t->flight, f);
    ASSERT_NE(t->owning_site, nullptr);
    EXPECT_EQ(t->owning_site->idle_supply_units[MEDIUM_AIR], 1);
    ASSERT_EQ(change_flight_quantity(f, 2), 1);
    EXPECT_EQ(t->owning_site->idle_supply_units[MEDIUM_AIR], 2);
}

TEST_F(FlightEdit, AStepDownWithoutAPilotRecordStillReleasesTheLastSeat)
{
    // Seat 1 keeps its unit but loses its pilot record, so the release below must not rely on that
    // record.
    f->Delete_Pilot(1);
    FULL_MOBILE_TYPE* last = f->aircraft[1];
    EXPECT_EQ(change_flight_quantity(f, 1), 1);
    EXPECT_EQ(last->mission, -1);
    EXPECT_EQ(units_in_flight(), 1);
}

TEST_F(FlightEdit, AReserveTakenBecomesActiveAndHomedAtTheStart)
{
    // With the rule at 0, a reserve is taken and made active, homed at the mission's start site.
    FULL_MOBILE_TYPE* r = unit_at(0, kOld, 0, 3, 100, 100, UNIT_RESERVED);
    EXPECT_EQ(change_flight_quantity(f, 3), 1);
    EXPECT_EQ(r->status, UNIT_OK);
    EXPECT_EQ(r->home_site, 7);
    Global_Reserved_Sanctity = 2;
    unit_at(0, kOld, 0, 3, 100, 100, UNIT_RESERVED);
    EXPECT_EQ(change_flight_quantity(f, 4), 0);  // reserves never used
    EXPECT_EQ(f->count, 3);
}

TEST_F(FlightEdit, ATypeChangeWithTooFewAircraftChangesNothing)
{
    FULL_MOBILE_TYPE* one = unit_at(0, kNew, 0, 7, 100, 100);
    FULL_MOBILE_TYPE* old0 = f->aircraft[0];
    // One kNew unit cannot fill two seats. The change fails, and the old units stay in their
    // seats.
    EXPECT_EQ(change_flight_type(f, kNew), 0);
    EXPECT_EQ(f->ac_type, kOld);
    EXPECT_EQ(one->mission, -1);
    EXPECT_EQ(f->aircraft[0], old0);
    EXPECT_EQ(old0->mission, 0);

    FULL_MOBILE_TYPE* two = unit_at(0, kNew, 0, 7, 100, 100);
    // With two kNew units, they take seats 0 and 1 in the order they were created, and both old
    // units are released.
    EXPECT_EQ(change_flight_type(f, kNew), 1);
    EXPECT_EQ(f->ac_type, kNew);
    EXPECT_EQ(f->aircraft[0], one);
    EXPECT_EQ(f->aircraft[1], two);
    EXPECT_EQ(old0->mission, -1);
    EXPECT_EQ(units_in_flight(), 2);
}

TEST_F(FlightEdit, ATypeThePlayerCannotFlyMakesAnotherFlightThePlayers)
{
    flight* other = add_flight(m, 8, kOld, 1, {wp(100, 100, 0, 1, 7, 0), wp(100, 100, 0, 2, 8, 0)});
    flight::player_flight = 0;
    plane_mission::player_mission = 0;
    plane_mission::player_mission_subscrpt = 0;
    player_ac_set = 1;
    GAM_Subscript = 0;
    Global_Air_Flight = 0;
    // Only kNew is unflyable for the player, so after the change the player role moves to the
    // other flight, which is still kOld.
    verify_flight_flyable_test_stand_in = [](flight* fl) { return fl->ac_type == kNew ? 0 : 1; };
    unit_at(0, kNew, 0, 7, 100, 100);
    unit_at(0, kNew, 0, 7, 100, 100);
    EXPECT_EQ(change_flight_type(f, kNew), 1);
    EXPECT_EQ(player_ac_set, 1);
    EXPECT_EQ(flight::player_flight, other->index);
}

TEST_F(FlightEdit, OffersInSimulatorMissionMode)
{
    Global_Mode = 2;
    f->count = 2;
    // Sides 1 and 4 are offered 16 types, including type 20 but not 19. Sides 0 and 3 are offered
    // 20 types, including 19 but not 20.
    for (int side : {1, 4, 0, 3}) {
        m->allegiance = side;
        const bool eastern = side == 1 || side == 4;
        f->ac_type = eastern ? 20 : 0;
        const aircraft_offer a = aircraft_offers(f);
        EXPECT_EQ(a.offered_count, eastern ? 16 : 20) << side;
        EXPECT_EQ(a.offered[20], eastern ? 1 : 0) << side;
        EXPECT_EQ(a.offered[19], eastern ? 0 : 1) << side;
        EXPECT_EQ(a.qty_max, 7) << side;  // quantities 1 to 6
    }
}

TEST_F(FlightEdit, OffersInTheCampaign)
{
    unit_at(0, kNew, 0, 3, 100, 100);                // free in the base's sector
    unit_at(0, kNew, 0, 7, 150, 150);                // homed here, elsewhere
    unit_at(0, kOld, 0, 3, 100, 100, UNIT_RESERVED);  // a reserve in the sector
    aircraft_offer a = aircraft_offers(f);
    EXPECT_EQ(a.q[kNew], 1);
    // Three kOld: the flight's two and the reserve. At rule 2 the reserve drops out, leaving 2.
    EXPECT_EQ(a.q[kOld], 3);
    EXPECT_EQ(a.offered[kNew], 0);  // fewer than the flight's two
    EXPECT_EQ(a.qty_max, 4);
    Global_Reserved_Sanctity = 2;
    a = aircraft_offers(f);
    EXPECT_EQ(a.q[kNew], 1);
    EXPECT_EQ(a.q[kOld], 2);
}

}  // namespace
