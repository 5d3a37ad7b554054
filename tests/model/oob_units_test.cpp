// The user's direct edits of a side's forces: which units count, where new
// units stand and what they are named, which units a deletion may take, and
// the weighted choice of a type.
#include "model/oob_units.h"

#include <map>
#include <string>

#include "supply_fixture.h"

namespace {

using OobUnits = SupplyTest;

// Unit type numbers passed to the code under test; the default-type checks below expect some of
// them back.
constexpr int F16 = 8, F15 = 7, SLX = 5, SU27 = 30;
constexpr int FRIGATE = 38, SUPPLY_SHIP = 36, TANK = 57;

// Names are stored with their quotation marks, so the expected names include them.
std::string name_of(const FULL_MOBILE_TYPE* u)
{
    return u->pilot.name;
}

// oob_counted(u, side) is false for any unit of another side; for side 0 each row below gives the
// expected answer.
TEST_F(OobUnits, CountedUnitsByStatusAndStandingOfReserveAircraft)
{
    Target_Site* own = site(SITE_AIRFIELD, 0, 10, 10);
    Target_Site* foreign = site(SITE_AIRFIELD, 1, 20, 20);
    Target_Site* town = site(SITE_TOWN, 1, 30, 30);
    struct row {
        int type, status;
        const Target_Site* at;
        bool counted;
    };
    // Active aircraft count wherever they are, reserve aircraft count unless they sit on another
    // side's airbase, dead and no-result units never count, and other reserve units count
    // anywhere.
    const row rows[] = {
        {F16, UNIT_OK, foreign, true},            // active aircraft count anywhere
        {F16, UNIT_RESERVED, own, true},
        {F16, UNIT_RESERVED, town, true},         // on no airbase
        {F16, UNIT_RESERVED, foreign, false},     // on another side's airbase
        {F16, UNIT_DEAD, own, false},
        {F16, UNIT_NO_RESULT, own, false},
        {TANK, UNIT_RESERVED, foreign, true},     // only aircraft are excluded there
        {FRIGATE, UNIT_RESERVED, foreign, true},
    };
    for (const row& r : rows) {
        FULL_MOBILE_TYPE* u = unit_of(r.type, 0, r.at, r.status);
        EXPECT_EQ(oob_counted(u, 0), r.counted) << r.type << " " << r.status << " " << r.at->site_id;
        EXPECT_FALSE(oob_counted(u, 1));
    }
    // The first airbase in table order with the sectors decides.
    Target_Site* twin = site(SITE_AIRFIELD, 0, 20, 20);
    (void)twin;
    // The twin side-0 airfield shares the foreign one's sectors but comes later in the table, so
    // the foreign airfield still decides and the reserve aircraft is not counted.
    EXPECT_FALSE(oob_counted(unit_of(F16, 0, foreign, UNIT_RESERVED), 0));
}

// oob_add_unit places, names and owns a new unit according to its kind and to whether the window
// or the dialog adds it.
TEST_F(OobUnits, NewUnitsArePlacedNamedAndOwnedByKindAndVariant)
{
    Target_Site* af = site(SITE_AIRFIELD, 2, 40, 50);
    Target_Site* pt = site(SITE_PORT, 2, 60, 70);
    unit_of(FRIGATE, 0, pt)->pilot.name[0] = '\0';
    unit_of(FRIGATE, 0, pt);
    // Numbered names continue from hi_strt: 9 gives 010 next, then 011.
    hi_strt = 9;

    // A window-added aircraft goes onto the given airbase as an active, unassigned unit at
    // strength 100, homed and owned there, at its position with offsets of 1024.
    ASSERT_EQ(oob_add_unit(F16, 2, static_cast<base*>(af), {}, OOB_WINDOW), OOB_ADDED);
    FULL_MOBILE_TYPE* a = Mobile[Num_Mobiles - 1];
    EXPECT_EQ(name_of(a), "\"VARNK010\"");
    EXPECT_EQ(a->subscript, Num_Mobiles - 1);
    EXPECT_EQ(a->status, UNIT_OK);
    EXPECT_EQ(a->mission, -1);
    EXPECT_EQ(a->strength, 100);
    EXPECT_EQ(a->home_site, af->site_id);
    EXPECT_EQ(a->owning_site, af);
    EXPECT_EQ(a->pilot.pos.x, 40);
    EXPECT_EQ(a->pilot.pos.x_off, 1024);
    EXPECT_EQ(a->pilot.pos.y_off, 1024);

    // Swedish ships stand by a NATO ship.
    ASSERT_EQ(oob_add_unit(FRIGATE, 2, nullptr, {}, OOB_DIALOG), OOB_ADDED);
    // With no base given, the ship takes the position of an existing ship at the port and gets no
    // home or owner.
    FULL_MOBILE_TYPE* s = Mobile[Num_Mobiles - 1];
    EXPECT_EQ(name_of(s), "\"VARNK011\"");
    EXPECT_EQ(s->pilot.pos.x, 60);
    EXPECT_EQ(s->pilot.pos.y, 70);
    EXPECT_EQ(s->home_site, -1);
    EXPECT_EQ(s->owning_site, nullptr);

    // A ground unit added from the window is owned by the listed site and placed with zero
    // offsets; the same call from the dialog leaves it unowned.
    const std::vector<Target_Site*> sites{pt};
    ASSERT_EQ(oob_add_unit(TANK, 2, nullptr, sites, OOB_WINDOW), OOB_ADDED);
    EXPECT_EQ(name_of(Mobile[Num_Mobiles - 1]), "\"varntrov\"");
    EXPECT_EQ(Mobile[Num_Mobiles - 1]->owning_site, pt);
    EXPECT_EQ(Mobile[Num_Mobiles - 1]->pilot.pos.x_off, 0);
    ASSERT_EQ(oob_add_unit(TANK, 2, nullptr, sites, OOB_DIALOG), OOB_ADDED);
    EXPECT_EQ(name_of(Mobile[Num_Mobiles - 1]), "\"trovlen\"");
    EXPECT_EQ(Mobile[Num_Mobiles - 1]->owning_site, nullptr);
    EXPECT_EQ(hi_strt, 11);  // ground units take no number
}

// With hi_strt unset (-1) the next number comes from the names already in use: 041 gives 042.
TEST_F(OobUnits, FirstNumberedNameFollowsTheHighestInUse)
{
    Target_Site* af = site(SITE_AIRFIELD, 0, 40, 50);
    std::snprintf(unit_of(F16, 0, af)->pilot.name, 18, "\"VARNK041\"");
    ASSERT_EQ(hi_strt, -1);
    ASSERT_EQ(oob_add_unit(F15, 0, static_cast<base*>(af), {}, OOB_DIALOG), OOB_ADDED);
    EXPECT_EQ(name_of(Mobile[Num_Mobiles - 1]), "\"VARNK042\"");
}

// oob_ground_sites(side) returns the side's airbases if there are any, else its ports, else its
// other sites; another side's port is ignored.
TEST_F(OobUnits, GroundSitesAreAirbasesThenPortsThenOtherSites)
{
    Target_Site* town = site(SITE_TOWN, 3, 1, 1);
    EXPECT_EQ(oob_ground_sites(3), std::vector<Target_Site*>{town});
    Target_Site* pt = site(SITE_PORT, 3, 2, 2);
    site(SITE_PORT, 4, 2, 2);
    EXPECT_EQ(oob_ground_sites(3), std::vector<Target_Site*>{pt});
    Target_Site* af = site(SITE_AIRFIELD, 3, 3, 3);
    EXPECT_EQ(oob_ground_sites(3), std::vector<Target_Site*>{af});
    EXPECT_TRUE(oob_ground_sites(5).empty());
    // A side with no site refuses both ground units and aircraft with OOB_NO_PLACE and adds
    // nothing.
    EXPECT_EQ(oob_add_unit(TANK, 5, nullptr, {}, OOB_WINDOW), OOB_NO_PLACE);
    EXPECT_EQ(oob_add_unit(F16, 5, nullptr, {}, OOB_WINDOW), OOB_NO_PLACE);
    EXPECT_EQ(Num_Mobiles, 0);
}

TEST_F(OobUnits, NewShipWithoutAReferenceShipIsRefusedAfterBoundedDraws)
{
    Target_Site* pt = site(SITE_PORT, 1, 5, 5);
    // Only Russian ships, and one NATO ship in the last place, which the
    // draw never reaches: a Danish ship has nowhere to go.
    for (int i = 0; i < 5; ++i)
        unit_of(FRIGATE, 1, pt);
    unit_of(FRIGATE, 0, pt);
    EXPECT_EQ(oob_add_unit(FRIGATE, 5, nullptr, {}, OOB_WINDOW), OOB_NO_PLACE);
    EXPECT_EQ(Num_Mobiles, 6);
    // A Baltic ship goes by a Russian one.
    EXPECT_EQ(oob_add_unit(FRIGATE, 4, nullptr, {}, OOB_WINDOW), OOB_ADDED);
    EXPECT_EQ(Num_Mobiles, 7);
}

// Only window adds enter idle_supply_units; a dialog add leaves it at 1, and window deletions
// lower it.
TEST_F(OobUnits, WindowTransportsEnterTheirSitesIdleSupplyUnits)
{
    Target_Site* af = site(SITE_AIRFIELD, 0, 40, 50);
    constexpr int C130 = 1;
    ASSERT_EQ(oob_add_unit(C130, 0, static_cast<base*>(af), {}, OOB_WINDOW), OOB_ADDED);
    EXPECT_EQ(af->idle_supply_units[MEDIUM_AIR], 1);
    ASSERT_EQ(oob_add_unit(C130, 0, static_cast<base*>(af), {}, OOB_DIALOG), OOB_ADDED);
    EXPECT_EQ(af->idle_supply_units[MEDIUM_AIR], 1);
    EXPECT_TRUE(oob_del_unit(MEDIUM_AIR, C130, 0, OOB_WINDOW));
    EXPECT_TRUE(oob_del_unit(MEDIUM_AIR, C130, 0, OOB_WINDOW));
    EXPECT_EQ(af->idle_supply_units[MEDIUM_AIR], 0);  // never below 0
}

// The units placed on the flight stay through every search, and the reserve aircraft on another
// side's airbase is not taken by either search here.
TEST_F(OobUnits, DeletionSearchesTakeOnlyFreeUnitsAndCompactThePool)
{
    Target_Site* own = site(SITE_AIRFIELD, 0, 10, 10);
    Target_Site* foreign = site(SITE_AIRFIELD, 1, 20, 20);
    plane_mission* m = air_mission(0, 1);
    FULL_MOBILE_TYPE* busy = unit_of(F16, 0, own, UNIT_OK, 0);
    FULL_MOBILE_TYPE* busy_reserve = unit_of(F16, 0, own, UNIT_RESERVED, 0);
    m->flights[0]->aircraft[0] = busy;
    m->flights[0]->aircraft[1] = busy_reserve;
    FULL_MOBILE_TYPE* away = unit_of(F16, 0, foreign, UNIT_RESERVED);
    FULL_MOBILE_TYPE* other = unit_of(F15, 0, own);
    FULL_MOBILE_TYPE* last = unit_of(TANK, 0, own);

    // Dialog: the type only, and nothing on a mission or abroad.
    EXPECT_FALSE(oob_del_unit(MEDIUM_AIR, F16, 0, OOB_DIALOG));
    // Window: searches 3 and 4 take any free aircraft type.
    EXPECT_TRUE(oob_del_unit(MEDIUM_AIR, F16, 0, OOB_WINDOW));
    // Removing a unit compacts Mobile and renumbers each subscript to its new slot, so the tank
    // moves from slot 4 to 3.
    EXPECT_EQ(Num_Mobiles, 4);
    for (int i = 0; i < Num_Mobiles; ++i)
        EXPECT_EQ(Mobile[i]->subscript, i);
    EXPECT_EQ(Mobile[3], last);
    EXPECT_EQ(Mobile[2], away);
    // The only aircraft left are the two on the mission and the one abroad, so nothing more can
    // go.
    EXPECT_FALSE(oob_del_unit(MEDIUM_AIR, F16, 0, OOB_WINDOW));
    EXPECT_EQ(m->flights[0]->aircraft[0], busy);
    EXPECT_EQ(m->flights[0]->aircraft[1], busy_reserve);
    // The free F-15 went; the units on the mission stay at the front.
    EXPECT_EQ(Mobile[0], busy);
    EXPECT_EQ(Mobile[1], busy_reserve);
    EXPECT_TRUE(std::none_of(Mobile, Mobile + Num_Mobiles, [&](const FULL_MOBILE_TYPE* u) { return u == other; }));
}

// oob_pick_type draws a type of the medium weighted by its count: 3 to 1 gives about 0.75 for the
// first.
TEST_F(OobUnits, WeightedTypeFollowsTheMixAndDefaultsBySide)
{
    int counts[NUM_UNIT_TYPES] = {};
    counts[F16] = 3;
    counts[F15] = 1;
    std::map<int, int> drawn;
    for (int i = 0; i < 4000; ++i)
        ++drawn[oob_pick_type(counts, MEDIUM_AIR, 0)];
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[F16] / 4000.0, 0.75, 0.03);

    // With no counts the type depends on the medium and side alone, as each row expects.
    const int none[NUM_UNIT_TYPES] = {};
    struct row {
        int medium, side, type;
    };
    for (const row r : {row{MEDIUM_AIR, 1, 33}, row{MEDIUM_AIR, 4, 33}, row{MEDIUM_AIR, 2, 16},
                        row{MEDIUM_AIR, 3, 9}, row{MEDIUM_AIR, 0, SLX}, row{MEDIUM_AIR, 5, SLX},
                        row{MEDIUM_GROUND, 0, 54}, row{MEDIUM_GROUND, 2, 54}, row{MEDIUM_GROUND, 5, 54},
                        row{MEDIUM_GROUND, 3, 68}, row{MEDIUM_GROUND, 1, 68}, row{MEDIUM_SEA, 4, SUPPLY_SHIP}})
        EXPECT_EQ(oob_pick_type(none, r.medium, r.side), r.type) << r.medium << " " << r.side;
    // Counts of another medium play no part.
    int ships[NUM_UNIT_TYPES] = {};
    ships[SU27] = 50;
    ships[FRIGATE] = 2;
    // A single counted type of the medium makes the draw certain.
    EXPECT_EQ(oob_pick_type(ships, MEDIUM_SEA, 1), FRIGATE);
}

// oob_fewest_aircraft_base gives null when the side has no airfield, otherwise the one with the
// fewest aircraft, ties going to the earlier in the table.
TEST_F(OobUnits, FewestAircraftBaseSpreadsNewAircraftInTableOrder)
{
    base* a = static_cast<base*>(site(SITE_AIRFIELD, 0, 10, 10));
    base* b = static_cast<base*>(site(SITE_AIRFIELD, 0, 20, 20));
    site(SITE_AIRFIELD, 1, 30, 30);
    EXPECT_EQ(oob_fewest_aircraft_base(5), nullptr);
    FULL_MOBILE_TYPE* at_a = unit_of(F16, 0, b);
    at_a->home_site = static_cast<int8_t>(a->site_id);  // an active one counts at its home
    std::vector<base*> chosen;
    for (int i = 0; i < 3; ++i) {
        base* at = oob_fewest_aircraft_base(0);
        chosen.push_back(at);
        ASSERT_EQ(oob_add_unit(F16, 0, at, {}, OOB_DIALOG), OOB_ADDED);
    }
    // Trace: a has 1 (the active unit's home) and b 0, so b; then 1 and 1 tie, so a; then a has 2,
    // so b.
    EXPECT_EQ(chosen, (std::vector<base*>{b, a, b}));
}

}  // namespace
