// Aircraft allocation at an airbase, ship allocation at a port and ground
// allocation in a zone, and the zone weights they leave behind.
#include <array>

#include "model/allocation.h"
#include "model/delete_missions.h"
#include "support/plan_fixture.h"
#include "model/lists.h"
#include "model/units.h"

namespace {

struct AcCall {
    int result = 0;
    int type = -1;
    int count = 0;
    long time = 0;
    long range = 0;
    PILOT_MISSNFILE_TYPE pilots[6];
};

}  // namespace

class Allocation : public RulesTest {
protected:
    AcCall get_ac(base* b, int task, int count, long range, long time = hms(8, 0), int mis_type = 4,
                  int mission = 0, int index = 0, int seat = 0)
    {
        AcCall c;
        PILOT_MISSNFILE_TYPE* p[6];
        for (int i = 0; i < 6; ++i)
            p[i] = &c.pilots[i];
        c.count = count;
        c.time = time;
        c.range = range;
        c.result = b->Get_AC(mis_type, task, mission, index, &seat, &c.type, &c.count, &c.time, p, &c.range);
        return c;
    }
};

TEST_F(Allocation, AircraftTypeFromThePreferenceLists)
{
    Global_Reserved_Sanctity = 1;
    world_status_conf[1] = 8;
    base* b = airbase_at(1, 100, 100);
    unit_at(0, 17, 0, 1, 100, 100);
    unit_at(0, 4, 0, 1, 100, 100);   // E-767
    AcCall c = get_ac(b, 4, 2, 1000);
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(c.type, 17);
    EXPECT_EQ(c.count, 1);  // the one R-767; the E-767 is no candidate
    c = get_ac(b, 4, 1, 1000, hms(9, 0), 4, 1);
    EXPECT_EQ(c.result, 0);  // the one R-767 is taken now: no candidate left
    EXPECT_EQ(get_ac(b, 6, 1, 0).result, 0);
    // A task outside 0 to 12 has no candidates, whatever the side.
    for (int task : {-1, 13})
        for (int side : {0, 1, 2, 3})
            EXPECT_TRUE(ac_candidates(task, side).empty()) << task << " " << side;

    struct { int side; int expected; } sides[] = {{2, 16}, {3, 9}, {5, 5}, {1, 33}};
    for (auto s : sides) {
        plan_test::clear_test_plan();
        base* a = airbase_at(1, 100, 100, s.side);
        for (int type : {5, 16, 9, 33})
            unit_at(0, type, s.side, 1, 100, 100);
        EXPECT_EQ(get_ac(a, 0, 1, 500).type, s.expected) << "side " << s.side;
    }
}

TEST_F(Allocation, ReservesAndTheRangePasses)
{
    world_status_conf[1] = 8;
    base* b = airbase_at(1, 100, 100);
    // Two free SLX (range 1090) and two reserves of F-16 (2420) at the airbase.
    unit_at(0, 5, 0, 1, 100, 100);
    unit_at(0, 5, 0, 1, 100, 100);
    FULL_MOBILE_TYPE* r1 = unit_at(0, 8, 0, 7, 100, 100, UNIT_RESERVED);
    FULL_MOBILE_TYPE* r2 = unit_at(0, 8, 0, 7, 100, 100, UNIT_RESERVED);
    AcCall c = get_ac(b, 8, 2, 2000);
    ASSERT_EQ(c.result, 1);
    EXPECT_EQ(c.type, 8);
    EXPECT_EQ(c.count, 2);
    for (FULL_MOBILE_TYPE* r : {r1, r2}) {
        EXPECT_EQ(r->status, UNIT_OK);
        EXPECT_EQ(r->home_site, 1);
        EXPECT_EQ(r->mission, 0);
    }
    EXPECT_EQ(r2->seat, 1);
    EXPECT_STREQ(c.pilots[1].name, r2->pilot.name);

    // Out of range: -1 and the largest range refused by the last pass; under
    // policy 0 that is the reserves' pass, which refused none here.
    for (int policy : {0, 1}) {
        Global_Reserved_Sanctity = policy;
        c = get_ac(b, 8, 2, 3000, hms(9, 0), 4, 1);
        EXPECT_EQ(c.result, -1) << policy;
        EXPECT_EQ(c.range, policy == 0 ? 0 : 1090) << policy;
    }

    // Policy 2: reserves are never looked at.
    plan_test::clear_test_plan();
    Global_Reserved_Sanctity = 2;
    b = airbase_at(1, 100, 100);
    unit_at(0, 8, 0, 7, 100, 100, UNIT_RESERVED);
    EXPECT_EQ(get_ac(b, 8, 1, 100).result, 0);
}

// How far Get_AC takes aircraft is the figure the target picker offers by:
// the largest candidate range at which the call takes them, checked here
// against the call itself at that figure and one mile beyond it.
TEST_F(Allocation, TheReachIsWhereGetAcStopsTakingAircraft)
{
    Global_Mode = 1;
    world_status_conf[1] = 8;
    Global_Reserved_Sanctity = 0;
    base* b = airbase_at(1, 100, 100);
    EXPECT_FALSE(ac_reach(b, 0, 2).aircraft) << "no aircraft";
    unit_at(0, 5, 0, 1, 100, 100);   // two free SLX (1090)
    unit_at(0, 5, 0, 1, 100, 100);
    FULL_MOBILE_TYPE* busy = unit_at(0, 7, 0, 1, 100, 100);   // an F-15 (2879) on a mission
    busy->mission = 9;
    unit_at(0, 7, 0, 1, 100, 100);   // and one F-15 free
    const int want = 2;
    ac_reach_figure r = ac_reach(b, 0, want);
    EXPECT_TRUE(r.aircraft);
    // One free F-15 of two wanted: pass C (no reserves) leaves nothing, so
    // the SLX pair governs.
    EXPECT_EQ(r.reach, 1090);
    EXPECT_EQ(r.type, 5);
    EXPECT_EQ(get_ac(b, 0, want, r.reach, hms(8, 0), 4, 1).result, 1);
    EXPECT_EQ(get_ac(b, 0, want, r.reach + 1, hms(9, 0), 4, 2).result, -1);
    // Taken by those calls, the SLX leave no aircraft of two wanted at any
    // distance: aircraft, but no reach.
    r = ac_reach(b, 0, want);
    EXPECT_TRUE(r.aircraft);
    EXPECT_EQ(r.reach, -1);
    // Freely used, the one F-15 is taken alone, as far as it flies.
    Global_Reserved_Sanctity = 1;
    r = ac_reach(b, 0, want);
    EXPECT_EQ(r.reach, 2879);
    EXPECT_EQ(r.type, 7);
    // In simulator-mission mode no units are needed: the list's longest range.
    Global_Mode = 2;
    r = ac_reach(b, 2, want);
    EXPECT_TRUE(r.aircraft);
    EXPECT_EQ(r.reach, 2879);
}

// A flight holds six aircraft: asked for more, the reach is the one for six,
// as Get_AC takes them.
TEST_F(Allocation, TheReachAsksForSixAircraftAtMost)
{
    Global_Mode = 1;
    world_status_conf[1] = 8;
    Global_Reserved_Sanctity = 0;
    base* b = airbase_at(1, 100, 100);
    for (int i = 0; i < 6; ++i)
        unit_at(0, 7, 0, 1, 100, 100);  // six free F-15 (2879)
    unit_at(0, 5, 0, 1, 100, 100);      // and one SLX (1090)
    const ac_reach_figure six = ac_reach(b, 0, 6);
    EXPECT_EQ(six.reach, 2879);
    const ac_reach_figure seven = ac_reach(b, 0, 7);
    EXPECT_EQ(seven.reach, six.reach);
    EXPECT_EQ(seven.type, six.type);
}

// A trial flight asked for seven aircraft takes six, as Get_AC does: of
// seven F-15 the seventh is left for the next flight, and only it.
TEST_F(Allocation, ATrialFlightTakesSixAircraftAtMost)
{
    Global_Mode = 1;
    world_status_conf[1] = 8;
    Global_Reserved_Sanctity = 0;
    base* b = airbase_at(1, 100, 100);
    for (int i = 0; i < 7; ++i)
        unit_at(0, 7, 0, 1, 100, 100);  // seven free F-15 (2879)
    aircraft_trial trial(b);
    ASSERT_EQ(trial.take(0, 7, 2879), 1);
    const ac_reach_figure left = trial.reach(0, 1);
    EXPECT_EQ(left.reach, 2879);
    EXPECT_EQ(left.type, 7);
    EXPECT_EQ(trial.take(0, 1, 2879), 1);
    EXPECT_EQ(trial.take(0, 1, 0), 0) << "nothing left after the seventh";
}

TEST_F(Allocation, FewerAircraftThanWanted)
{
    // One free F-16 in range, two wanted. Policy 1 takes it. Under policy 0
    // the reserves' pass follows, finds none, and its empty yield stands:
    // -1 with range 0.
    world_status_conf[1] = 8;
    for (int policy : {0, 1}) {
        plan_test::clear_test_plan();
        Global_Reserved_Sanctity = policy;
        base* b = airbase_at(1, 100, 100);
        FULL_MOBILE_TYPE* f16 = unit_at(0, 8, 0, 1, 100, 100);
        AcCall c = get_ac(b, 8, 2, 2000);
        EXPECT_EQ(c.result, policy == 0 ? -1 : 1) << "policy " << policy;
        EXPECT_EQ(c.count, policy == 0 ? 2 : 1) << "policy " << policy;
        EXPECT_EQ(f16->mission, policy == 0 ? -1 : 0) << "policy " << policy;
        EXPECT_EQ(changes[12], policy == 0 ? 0 : 1) << "policy " << policy;
        if (policy == 0) {
            EXPECT_EQ(c.range, 0);
        }
    }
    // Policy 0, two free F-16 and a reserve Jas 39 (the list's last type),
    // three wanted: passes A and B give the two F-16, the reserves' pass
    // yields the one Jas 39, and its selection stands.
    plan_test::clear_test_plan();
    Global_Reserved_Sanctity = 0;
    base* b = airbase_at(1, 100, 100);
    FULL_MOBILE_TYPE* f16s[] = {unit_at(0, 8, 0, 1, 100, 100), unit_at(0, 8, 0, 1, 100, 100)};
    FULL_MOBILE_TYPE* jas = unit_at(0, 16, 0, 7, 100, 100, UNIT_RESERVED);
    AcCall c = get_ac(b, 8, 3, 100);
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(c.type, 16);
    EXPECT_EQ(jas->mission, 0);
    for (FULL_MOBILE_TYPE* f : f16s)
        EXPECT_EQ(f->mission, -1);
}

TEST_F(Allocation, BaseIdsAboveOneHundredAndTwentySevenStillNameTheirBase)
{
    // A unit's home is an 8-bit id read as unsigned; 255 is no home.
    struct row {
        int home, site;
        bool homed;
    };
    FULL_MOBILE_TYPE* u = unit_at(0, 8, 0, 0, 100, 100);
    for (const row r : {row{0, 0, true}, row{127, 127, true}, row{128, 128, true}, row{200, 200, true},
                        row{254, 254, true}, row{200, -56, false}, row{255, 255, false}, row{-1, -1, false}}) {
        u->home_site = static_cast<int8_t>(r.home);
        EXPECT_EQ(homed_at(*u, r.site), r.homed) << r.home << " at " << r.site;
    }

    // The allocation finds the aircraft of a base numbered 200.
    plan_test::clear_test_plan();
    world_status_conf[1] = 8;
    Global_Reserved_Sanctity = 2;
    base* b = airbase_at(200, 100, 100);
    FULL_MOBILE_TYPE* f16 = unit_at(0, 8, 0, 200, 100, 100);
    AcCall c = get_ac(b, 8, 1, 100);
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(f16->mission, 0);
}

TEST_F(Allocation, TakeOffTimeAndReservation)
{
    world_status_conf[0] = 2;
    world_status_conf[1] = 8;
    base* b = airbase_at(1, 100, 100);
    b->Add_Timeslot(slot(8, 2));
    unit_at(0, 8, 0, 1, 100, 100);
    unit_at(0, 8, 0, 1, 100, 100);
    AcCall c = get_ac(b, 8, 1, 100, hms(8, 0), 4, 3, 1);
    EXPECT_EQ(c.time, hms(8, 6));  // 120 s away still clashes
    EXPECT_EQ(slots_of(b, 3), "08:06/1/1");
    c = get_ac(b, 8, 1, 100, hms(8, 0), 1, 4, 0);  // intercepts reserve nothing
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(slots_of(b, 4), "");

    // Simulator missions: a type, default pilots, a time from midnight.
    plan_test::clear_test_plan();
    Global_Mode = 2;
    b = airbase_at(1, 100, 100);
    b->Add_Timeslot(slot(0, 0));
    b->Add_Timeslot(slot(0, 2));
    c = get_ac(b, 5, 3, 5000);
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(c.type, 4);
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.time, hms(0, 6));
    EXPECT_STREQ(c.pilots[2].name, "trovlen");
    EXPECT_EQ(c.pilots[2].values[0], 19);
    EXPECT_EQ(slots_of(b, 0), "00:06/1/0");
    EXPECT_EQ(changes[12], 1);
    // No type in range: the pool follows, and in this mode it is empty.
    c = get_ac(b, 5, 3, 6000);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.range, 6000);
    // Aircraft based there go through the range passes as in a campaign.
    Global_Reserved_Sanctity = 1;
    FULL_MOBILE_TYPE* e767 = unit_at(0, 4, 0, 1, 100, 100);
    c = get_ac(b, 5, 1, 6000, hms(1, 0), 4, 2);
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(c.range, 5754);
    EXPECT_EQ(e767->mission, -1);
}

TEST_F(Allocation, ShipsAtAPort)
{
    world_status_conf[0] = 4;
    world_status_conf[1] = 8;
    base* p = port_at(2, 50, 50);
    for (int type : {39, 39, 40, 40, 40})
        unit_at(2, type, 0, 2, 50, 50);
    int seat = 2, type = -1, count = 3;
    long time = hms(10, 10);
    p->Add_Timeslot(slot(10, 0));
    p->Add_Timeslot(slot(10, 20));
    EXPECT_EQ(p->Get_Unit(16, 7, 6, 1, &seat, &type, &count, &time, 0), 1);
    EXPECT_EQ(type, 40);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(seat, 5);
    EXPECT_EQ(Mobile[4]->seat, 4);
    EXPECT_EQ(time, hms(10, 40));
    EXPECT_EQ(slots_of(p, 6), "10:40/15/1");
    EXPECT_EQ(p->tslots[2]->day, 4);

    // Four wanted: no type has four, the most of one type (2 left of Leander) are taken.
    seat = 0;
    count = 4;
    time = hms(12, 15);
    p->Add_Timeslot(slot(12, 0));  // exactly 900 s away: no clash
    EXPECT_EQ(p->Get_Unit(16, 7, 7, 0, &seat, &type, &count, &time, 0), 1);
    EXPECT_EQ(type, 39);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(time, hms(12, 15));
}

TEST_F(Allocation, FailedLaunchSearchLeavesTheShipsFree)
{
    world_status_conf[1] = 8;
    base* p = port_at(2, 50, 50);
    for (int i = 0; i < 64; ++i)
        p->Add_Timeslot(slot(8 + i / 4, (i % 4) * 15));
    FULL_MOBILE_TYPE* ship = unit_at(2, 40, 0, 2, 50, 50);
    int seat = 0, type = -1, count = 1;
    long time = hms(8, 0);
    EXPECT_EQ(p->Get_Unit(16, 7, 6, 0, &seat, &type, &count, &time, 0), 0);
    EXPECT_EQ(ship->mission, -1);
    EXPECT_EQ(zone_total(), 0);
    EXPECT_EQ(changes[12], 0);
    EXPECT_EQ(time, hms(8, 0));
    EXPECT_EQ(p->tslot_qty, 64);
}

TEST_F(Allocation, GroundUnitsInAZone)
{
    miss_zone z;
    z.setcenter(100, 100);
    z.allegiance = 0;
    FULL_MOBILE_TYPE* tank = unit_at(1, 58, 0, 3, 95, 100);
    unit_at(1, 55, 0, 3, 101, 100);  // Rapier SAM
    int seat = 0, type = -1, count = 1;
    EXPECT_EQ(z.get_unit(4, 8, 9, 0, &seat, &type, &count, 2), 1);
    EXPECT_EQ(type, 55);
    EXPECT_EQ(changes[2], 1);
    count = 1;
    EXPECT_EQ(z.get_unit(4, 8, 9, 1, &seat, &type, &count, 1), 0);  // no trucks, radars or bridges

    backdoor = BACKDOOR_SUPPLY_BUILD;  // only the centre sector counts
    count = 1;
    EXPECT_EQ(z.get_unit(4, 0, 9, 1, &seat, &type, &count, 0), 0);
    tank->pilot.pos.x = 100;
    EXPECT_EQ(z.get_unit(4, 0, 9, 1, &seat, &type, &count, 0), 1);
    EXPECT_EQ(tank->mission, 9);
    EXPECT_EQ(tank->index, 1);
}

// The supply planning's picks go through the index of ground units by
// place: the same units in the same order as the walk of the whole list,
// the free ones before the reserves, units added meanwhile included.
TEST_F(Allocation, CentrePicksThroughThePlaceIndexMatchTheListWalk)
{
    miss_zone z;
    z.setcenter(100, 100);
    z.allegiance = 0;
    backdoor = BACKDOOR_SUPPLY_BUILD;
    ground_units_by_place::scope places;
    ASSERT_NE(ground_units_by_place::active(), nullptr);
    FULL_MOBILE_TYPE* reserve = unit_at(1, 58, 0, 3, 100, 100, UNIT_RESERVED);
    unit_at(1, 58, 0, 3, 101, 100);                       // beside the centre
    FULL_MOBILE_TYPE* first = unit_at(1, 58, 0, 3, 100, 100);
    int seat = 0, type = -1, count = 1;
    ASSERT_EQ(z.get_unit(4, 0, 9, 0, &seat, &type, &count, 0), 1);
    EXPECT_EQ(first->mission, 9);
    EXPECT_EQ(reserve->mission, -1);

    // Added after the index was made: found before the reserve.
    FULL_MOBILE_TYPE* later = unit_at(1, 58, 0, 3, 100, 100);
    count = 1;
    ASSERT_EQ(z.get_unit(4, 0, 9, 1, &seat, &type, &count, 0), 1);
    EXPECT_EQ(later->mission, 9);
    EXPECT_EQ(later->index, 1);
    EXPECT_EQ(reserve->mission, -1);

    count = 1;
    ASSERT_EQ(z.get_unit(4, 0, 9, 2, &seat, &type, &count, 0), 1);
    EXPECT_EQ(reserve->mission, 9);
    EXPECT_EQ(reserve->status, UNIT_OK);
    count = 1;
    EXPECT_EQ(z.get_unit(4, 0, 9, 3, &seat, &type, &count, 0), 0);
}

TEST_F(Allocation, TruckConvoyIsCutToTheSupplyOnHand)
{
    base* p = port_at(2, 100, 100);
    p->supply = 2300;
    p->surplus_level = 1000;
    p->idle_supply_units[1] = 1;
    miss_zone z;
    z.setcenter(100, 100);
    for (int i = 0; i < 4; ++i)
        unit_at(1, 49, 0, 2, 100, 100);
    int seat = 0, type = -1, count = 4;
    EXPECT_EQ(z.get_unit(13, 12, 1, 0, &seat, &type, &count, -1), 1);
    EXPECT_EQ(type, 49);
    EXPECT_EQ(count, 2);  // 1300 spare at 650 a truck
    EXPECT_EQ(Mobile[0]->owning_site, p);
    EXPECT_EQ(Mobile[1]->mission, 1);
    EXPECT_EQ(Mobile[2]->mission, -1);
    EXPECT_EQ(p->idle_supply_units[1], 0);  // lowered, not below 0

    // A transport mission accepts trucks among its combat types.
    unit_at(1, 60, 0, 2, 100, 100);
    count = 1;
    EXPECT_EQ(z.get_unit(13, 0, 2, 0, &seat, &type, &count, -1), 1);
    EXPECT_EQ(type, 49);
}

TEST_F(Allocation, ZoneWeightsReturnWhenTheMissionsAreDeleted)
{
    world_status_conf[1] = 8;
    base* a = airbase_at(1, 100, 100, 1);
    base* p = port_at(2, 205, 105);
    for (int i = 0; i < 6; ++i)
        unit_at(0, 29, 1, 1, 100, 100);  // Su-25: weight 2
    for (int i = 0; i < 3; ++i)
        unit_at(2, 40, 0, 2, 205, 105);
    for (int i = 0; i < 4; ++i)
        unit_at(1, 68, 0, 3, 300, 300);  // SA-11: weight 3
    int start[ZONE_ROWS][ZONE_COLS];
    std::memcpy(start, zone_array, sizeof start);

    // The units a member took are tied to it, as the wizards do.
    auto tie = [](int number, int index, auto* member, auto& slots) {
        int k = 0;
        for (int i = 0; i < Num_Mobiles; ++i)
            if (Mobile[i]->mission == number && Mobile[i]->index == index)
                slots[k++] = Mobile[i];
        (void)member;
    };
    // An air mission of `flights` flights of `size` Su-25 each.
    auto take_air = [&](int number, int flights, int size) {
        plane_mission* m = air(number, 4, 1, 1);
        for (int k = 0; k < flights; ++k) {
            flight* f = add_flight(m, 11, 29, size);
            if (get_ac(a, 11, size, 100, hms(8, 0), 4, number, k).result != 1)
                return 0;
            tie(number, k, f, f->aircraft);
        }
        return 1;
    };
    auto take_sea = [&](int number) {
        ship_mission* m = sea(number, 16, 2);
        group* g = add_group(m, 7, 40, 2);
        int seat = 0, type = 0, count = 2;
        long t = hms(8, 0);
        const int r = p->Get_Unit(16, 7, number, 0, &seat, &type, &count, &t, 0);
        tie(number, 0, g, g->units);
        return r;
    };
    auto take_ground = [&](int number, int groups) {
        ground_mission* m = ground(number, 13);
        miss_zone z;
        z.setcenter(300, 300);
        z.allegiance = 1;  // the SA-11 is on the east's lists
        for (int k = 0; k < groups; ++k) {
            group* g = add_group(m, 8, 68, 2);
            int seat = 0, type = 0, count = 2;
            if (z.get_unit(13, 8, number, k, &seat, &type, &count, -1) != 1)
                return 0;
            tie(number, k, g, g->units);
        }
        return 1;
    };
    ASSERT_EQ(take_air(0, 2, 1), 1);
    ASSERT_EQ(take_sea(1), 1);
    ASSERT_EQ(take_ground(2, 2), 1);
    ASSERT_EQ(take_air(3, 2, 2), 1);
    EXPECT_EQ(zone_total(), 6 * 2 + 2 * 1 + 4 * 3);

    // One flight of mission 0 goes; the other moves to index 0 with its
    // aircraft.
    GAM_Subscript = 0;
    Global_Air_Flight = 0;
    EXPECT_EQ(del_air_flight(), 1);
    EXPECT_EQ(zone_total(), 5 * 2 + 2 * 1 + 4 * 3);
    EXPECT_EQ(plane_miss[0]->flights[0]->aircraft[0]->index, 0);
    EXPECT_EQ(del_grd_group(0, 0), 1);
    EXPECT_EQ(zone_total(), 5 * 2 + 2 * 1 + 2 * 3);

    EXPECT_EQ(del_sea_miss(0), -1);  // missions 0, 2, 3 become 0, 1, 2
    EXPECT_EQ(zone_total(), 5 * 2 + 2 * 3);
    EXPECT_EQ(del_air_miss(0), -1);
    EXPECT_EQ(zone_total(), 4 * 2 + 2 * 3);
    ASSERT_EQ(take_sea(2), 1);
    EXPECT_EQ(del_grd_miss(0), -1);
    EXPECT_EQ(del_air_miss(0), -1);
    EXPECT_EQ(del_sea_miss(0), -1);
    EXPECT_EQ(Num_Missions, 0);
    EXPECT_EQ(std::memcmp(start, zone_array, sizeof start), 0);
    for (int i = 0; i < Num_Mobiles; ++i)
        EXPECT_EQ(Mobile[i]->mission, -1) << i;
    EXPECT_EQ(a->tslot_qty + p->tslot_qty, 0);
}
