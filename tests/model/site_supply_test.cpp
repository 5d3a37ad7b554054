// What each site can hold, gains, needs and can spare, and the free supply
// units it owns, on a small theatre of two hostile sides and a neutral one.
#include "model/site_supply.h"

#include "supply_fixture.h"

namespace {

class SiteSupply : public SupplyTest {
public:
    Target_Site* front_af = nullptr;   // NATO airfield 151 miles from a Russian one
    Target_Site* enemy_af = nullptr;   // that Russian airfield
    Target_Site* broken_af = nullptr;  // NATO airfield, runway and tower below 75
    Target_Site* quiet_af = nullptr;   // Swedish airfield, no hostile side
    Target_Site* port_rich = nullptr;
    Target_Site* port_even = nullptr;
    Target_Site* dump = nullptr;       // 30 from a NATO port, 148 from the Russian airfield
    Target_Site* near_port = nullptr;  // no structures
    Target_Site* aaa_town = nullptr;   // structures of weight 0 only
    Target_Site* empty_town = nullptr; // no side, no structures

    void SetUp() override
    {
        SupplyTest::SetUp();
        attitude(1, 0, -1);  // Russia hostile to NATO; NATO's own row stays 0
        front_af = site(SITE_AIRFIELD, 0, 100, 100,
                        {{TGT_RUNWAY, 100}, {TGT_TOWER, 100}, {TGT_LARGE_WAREHOUSE, 100}, {TGT_8PL_HANGAR, 50}}, 3000);
        enemy_af = site(SITE_AIRFIELD, 1, 159, 100, {{TGT_RUNWAY, 100}, {TGT_TOWER, 100}}, 5000);
        broken_af = site(SITE_AIRFIELD, 0, 100, 20, {{TGT_RUNWAY, 50}, {TGT_TOWER, 74}}, 1000);
        quiet_af = site(SITE_AIRFIELD, 2, 300, 300, {{TGT_RUNWAY, 100}, {TGT_TOWER, 100}}, 3000);
        port_rich = site(SITE_PORT, 0, 100, 300, {{TGT_QUAY, 100}}, 700);
        port_even = site(SITE_PORT, 0, 110, 300, {{TGT_QUAY, 100}}, 650);
        dump = site(SITE_DUMP, 0, 159, 158, {{TGT_SMALL_WAREHOUSE, 100}}, 0);
        near_port = site(SITE_PORT, 0, 171, 158, {}, 100);
        aaa_town = site(SITE_TOWN, 0, 300, 100, {{TGT_AAA, 100}}, 50);
        empty_town = site(SITE_TOWN, 6, 390, 390, {}, 10);
    }

protected:
    static void recompute()
    {
        set_site_capacities(0);
        set_site_maxsplys(0);
        set_site_supply_values(0);
    }
};

struct expected_site {
    const char* name;
    Target_Site* SiteSupply::*site;
    int capacity, max_supply, supply, rate, need, surplus, needs, has_surplus;
};

TEST_F(SiteSupply, EverySiteOfTheTheatre)
{
    const expected_site rows[] = {
        // 3400 + 25 x 10 + 25 x 4; 12 of 16 weight sound; danger 151: need 3500,
        // 0.85 gives 3187, below the need: 3850, above the capacity: 3749.
        {"front airfield", &SiteSupply::front_af, 3750, 2812, 2812, 50, 3500, 3749, 1, 0},
        {"enemy airfield", &SiteSupply::enemy_af, 3400, 3400, 3400, 50, 3500, 3399, 1, 0},
        // Nothing sound: 4; danger 254: need 2500, 0.55 gives 1870: 2750.
        {"broken airfield", &SiteSupply::broken_af, 3400, 4, 4, 50, 2500, 2750, 1, 0},
        // No hostile side: 0.20 gives 680, raised to 2750; 3000 is surplus.
        {"quiet airfield", &SiteSupply::quiet_af, 3400, 3400, 3000, 50, 2500, 2750, 0, 1},
        {"port with 700", &SiteSupply::port_rich, 3550, 3550, 700, 100, 500, 650, 0, 1},
        {"port with 650", &SiteSupply::port_even, 3550, 3550, 650, 100, 500, 650, 0, 0},
        // Need 50 kept, - 5 (port at 30), + 15 (a third, danger 148); 0.90.
        {"dump", &SiteSupply::dump, 250, 250, 0, 120, 60, 225, 1, 0},
        {"port without structures", &SiteSupply::near_port, 32767, 32767, 100, 100, 500, 650, 1, 0},
        // 20 + 5 (nearest own base 362 away); danger 360: 0.45.
        {"town of weight 0", &SiteSupply::aaa_town, 100, 4, 4, 15, 25, 45, 1, 0},
        // No side: no danger (0.20), no own base.
        {"town of no side", &SiteSupply::empty_town, 32767, 32767, 10, 15, 20, 6553, 1, 0},
    };
    recompute();
    for (const expected_site& r : rows) {
        SCOPED_TRACE(r.name);
        const Target_Site* s = this->*r.site;
        EXPECT_EQ(s->capacity, r.capacity);
        EXPECT_EQ(s->max_supply, r.max_supply);
        EXPECT_EQ(s->supply, r.supply);
        EXPECT_EQ(s->supply_rate, r.rate);
        EXPECT_EQ(s->need_level, r.need);
        EXPECT_EQ(s->surplus_level, r.surplus);
        EXPECT_EQ(s->needs_supply, r.needs);
        EXPECT_EQ(s->surplus_flag, r.has_surplus);
    }
    EXPECT_EQ(front_af->closest_danger(), 151);
    EXPECT_EQ(enemy_af->closest_danger(), 151);
    EXPECT_EQ(quiet_af->closest_danger(), 10000);
    EXPECT_EQ(empty_town->closest_danger(), 10000);
    EXPECT_EQ(dump->closest_site(SITE_PORT, SITE_AIRFIELD, 0, nullptr), 30);
    EXPECT_EQ(empty_town->closest_site(SITE_PORT, SITE_AIRFIELD, 6, nullptr), -1);
    EXPECT_EQ(has_port(0), 3);
    EXPECT_EQ(has_airbase(0), 2);
    EXPECT_EQ(has_airbase(3), 0);

    // A dump keeps its need level from one run to the next: it grows again.
    set_site_supply_values(0);
    EXPECT_EQ(dump->need_level, 73);
}

TEST_F(SiteSupply, CapacityFirstThenMaximumForASiteWithoutStructures)
{
    set_site_capacities(0);
    EXPECT_EQ(near_port->capacity, 3300);
    EXPECT_EQ(near_port->max_supply, 32767);
    EXPECT_EQ(empty_town->capacity, 100);
    set_site_maxsplys(0, empty_town);  // one site only
    EXPECT_EQ(empty_town->capacity, 32767);
    EXPECT_EQ(near_port->capacity, 3300);
    set_site_maxsplys(0);
    EXPECT_EQ(near_port->capacity, 32767);
}

TEST_F(SiteSupply, FlagsAreRaisedByTheSupplyAndLoweredOnlyByTheSurplusQuery)
{
    recompute();
    // Lifting a site's supply does not lower its need flag.
    front_af->supply = 3749;
    front_af->reset_sply_flags();
    EXPECT_EQ(front_af->needs_supply, 1);
    EXPECT_EQ(front_af->has_surplus(), 0);

    // A port that drops to its surplus level keeps the flag until asked.
    port_rich->supply = 600;
    port_rich->reset_sply_flags();
    EXPECT_EQ(port_rich->surplus_flag, 1);
    EXPECT_EQ(port_rich->has_surplus(), 0);
    port_rich->supply = 651;
    EXPECT_EQ(port_rich->has_surplus(), 1);
    port_rich->supply = 100;
    reset_sply_flags();
    EXPECT_EQ(port_rich->needs_supply, 1);
    EXPECT_EQ(port_rich->surplus_flag, 0);
}

TEST_F(SiteSupply, IdleSupplyUnitsUnderEachReservePolicy)
{
    unit_of(1, 0, front_af);                         // free C-17
    unit_of(14, 0, front_af, UNIT_RESERVED);         // reserve C-130
    unit_of(1, 0, front_af, UNIT_OK, 0);             // on a mission
    unit_of(1, 0, front_af, UNIT_DEAD);
    unit_of(1, 1, front_af);                         // a Russian one: no NATO owner
    unit_of(8, 0, front_af);                         // a fighter
    unit_of(36, 0, port_rich);                       // supply ship
    unit_of(49, 0, dump);                            // truck
    unit_of(49, 0, dump)->owning_site = port_rich;   // already owned elsewhere
    FULL_MOBILE_TYPE* weak = unit_of(49, 0, dump);
    weak->strength = 74;

    struct expected {
        int sanctity;
        int front_air, port_sea, port_ground, dump_ground;
    };
    for (const expected e : {expected{0, 2, 1, 1, 1}, expected{1, 2, 1, 1, 1}, expected{2, 1, 1, 1, 1}}) {
        SCOPED_TRACE(e.sanctity);
        Global_Reserved_Sanctity = e.sanctity;
        for (int i = 0; i < Num_Mobiles; ++i)
            if (Mobile[i]->owning_site != port_rich)
                Mobile[i]->owning_site = nullptr;
        recompute();
        EXPECT_EQ(front_af->idle_supply_units[MEDIUM_AIR], e.front_air);
        EXPECT_EQ(port_rich->idle_supply_units[MEDIUM_SEA], e.port_sea);
        EXPECT_EQ(port_rich->idle_supply_units[MEDIUM_GROUND], e.port_ground);
        EXPECT_EQ(dump->idle_supply_units[MEDIUM_GROUND], e.dump_ground);
        // reset_sply_flags counts them again from zero.
        reset_sply_flags();
        EXPECT_EQ(front_af->idle_supply_units[MEDIUM_AIR], e.front_air);
    }
}

TEST_F(SiteSupply, AnAirfieldIsUsableWhileRunwayAndTowerStandAbove75)
{
    struct usable_case {
        int runway, tower, usable;
    };
    for (const usable_case c : {usable_case{75, 100, 0}, usable_case{76, 76, 1}, usable_case{100, 75, 0}}) {
        Target_Site* a = site(SITE_AIRFIELD, 0, 10, 10, {{TGT_RUNWAY, c.runway}, {TGT_TOWER, c.tower}});
        EXPECT_EQ(a->is_usable(), c.usable) << c.runway << "/" << c.tower;
    }
    EXPECT_EQ(site(SITE_AIRFIELD, 0, 10, 10, {{TGT_RUNWAY, 100}})->is_usable(), 0);
}

TEST_F(SiteSupply, AStructureAt75CountsAsSoundForTheMaximum)
{
    for (const int tower : {75, 74}) {
        Target_Site* a = site(SITE_AIRFIELD, 0, 10, 10, {{TGT_RUNWAY, 100}, {TGT_TOWER, tower}}, 900);
        a->capacity = 1000;
        a->Set_MaxSply();
        if (tower == 75) {
            EXPECT_EQ(a->max_supply, 1000);
            EXPECT_EQ(a->supply, 900);
        } else {
            EXPECT_LT(a->max_supply, 900);
            EXPECT_GT(a->max_supply, 4);
            EXPECT_EQ(a->supply, a->max_supply);  // cut to the new maximum
        }
    }
}

TEST_F(SiteSupply, ANewCampaignStartsPortsAndAirfieldsAt3000)
{
    recompute();
    initial_sply_set();
    EXPECT_EQ(front_af->supply, 2812);  // its maximum is lower
    EXPECT_EQ(broken_af->supply, 4);
    EXPECT_EQ(port_rich->supply, 3000);
    EXPECT_EQ(near_port->supply, 3000);
    EXPECT_EQ(dump->supply, 0);
    quiet_af->supply = 3100;
    initial_sply_set();
    EXPECT_EQ(quiet_af->supply, 3100);
}

TEST_F(SiteSupply, LeftoverIsTheFirstMembersLaunchState)
{
    plane_mission* m = air_mission(0, 2);
    m->flights[1]->launch_state = 1;
    EXPECT_EQ(m->get_leftover(), 0);
    m->flights[0]->launch_state = 1;
    EXPECT_EQ(m->get_leftover(), 1);
    ground_mission* g = group_mission(1, 1, ground_miss, Qty_Gr_Ms);
    g->groups[0]->launch_state = 2;
    EXPECT_EQ(g->get_leftover(), 2);
    EXPECT_EQ(group_mission(2, 0, ship_miss, Qty_Sh_Ms)->get_leftover(), 0);
}

}  // namespace
