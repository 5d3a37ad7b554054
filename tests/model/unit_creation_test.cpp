// Units the campaign makes: names, positions, crew donors, the cargo units
// of a new campaign, the pool's limit, and the campaign marker.
#include "model/campaign_marker.h"
#include "model/unit_creation.h"

#include <cstring>
#include <string>

#include "support/campaign_dump.h"
#include "supply_fixture.h"

namespace {

using UnitCreation = SupplyTest;
using Marker = SupplyTest;

std::string unit_name_of(int i)
{
    return Mobile[i]->pilot.name;
}

FULL_MOBILE_TYPE* named(int medium, const char* name)
{
    auto* u = new FULL_MOBILE_TYPE();
    u->medium = static_cast<int8_t>(medium);
    std::strncpy(u->pilot.name, name, sizeof u->pilot.name - 1);
    enter_mobile(u);
    return u;
}

TEST_F(UnitCreation, NamesNumberedFromTheHighestReadBack)
{
    Target_Site* af = site(SITE_AIRFIELD, 0, 30, 40);
    EXPECT_EQ(create_units(af, 0, 1, 1), 1);  // none named yet: number 0
    EXPECT_EQ(unit_name_of(0), "\"VARNK000\"");

    struct numbering {
        int hi;
        const char* next;
    };
    for (const numbering n : {numbering{9, "\"VARNK010\""}, numbering{99, "\"VARNK100\""},
                              numbering{999, "\"VARNK1000\""}}) {
        hi_strt = n.hi;
        create_units(af, 0, 1, 1);
        EXPECT_EQ(unit_name_of(Num_Mobiles - 1), n.next);
    }
    // Every digit is read back, so the next name does not repeat one.
    hi_strt = -1;
    set_hi_strt_number();
    EXPECT_EQ(hi_strt, 1000);

    // Ground units share one name and take no number; a name that is not
    // the system's own still counts by its digits.
    create_units(af, 0, 49, 3);
    for (int i = Num_Mobiles - 3; i < Num_Mobiles; ++i)
        EXPECT_EQ(unit_name_of(i), "\"varnkgles\"");
    named(MEDIUM_AIR, "\"VARNK7\"");
    named(MEDIUM_AIR, "VARNK5000");  // no double quote before it
    hi_strt = -1;
    set_hi_strt_number();
    EXPECT_EQ(hi_strt, 1000);
}

// Leaves a pattern on the stack where the next call's locals will stand.
__attribute__((noinline)) void dirty_stack()
{
    volatile char junk[256];
    for (volatile char& c : junk)
        c = 'Z';
}

TEST_F(UnitCreation, ANewNameIsZeroedPastItsEnd)
{
    // The name field is written whole into the campaign file: nothing but
    // zeros may follow the name.
    hi_strt = 6;
    char name[18];
    std::memset(name, 'Y', sizeof name);
    dirty_stack();
    name_numbered_unit(name, sizeof name);
    EXPECT_STREQ(name, "\"VARNK007\"");
    for (size_t i = std::strlen(name); i < sizeof name; ++i)
        EXPECT_EQ(name[i], 0) << i;
}

TEST_F(UnitCreation, EveryFieldOfAMadeUnit)
{
    Target_Site* port = site(SITE_PORT, 3, 12, 34);
    EXPECT_EQ(create_units(port, 3, 4, MEDIUM_SEA, 1), 1);
    EXPECT_EQ(create_units(port, 3, 4, MEDIUM_GROUND, 1), 1);
    EXPECT_EQ(create_units(port, 3, 0, 0), 1);  // count 0: nothing, still 1
    EXPECT_EQ(create_units(port, 3, 4, MEDIUM_SEA, -2), 1);
    EXPECT_EQ(create_units(port, 3, 9, MEDIUM_SEA, 1), 0);  // no such purpose at sea
    EXPECT_EQ(test_support::campaign_dump().substr(test_support::campaign_dump().find("unit ")),
              "unit 0 sub=0 name=\"VARNK000\" medium=2 type=36 side=3 status=1 str=100 mission=-1 index=-1 seat=-1 "
              "home=1 purpose=4 at=12,34,0,1024,1024,0 owner=1 crew=[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]\n"
              "unit 1 sub=1 name=\"varnkgles\" medium=1 type=63 side=3 status=1 str=100 mission=-1 index=-1 seat=-1 "
              "home=1 purpose=4 at=12,34,0,0,0,0 owner=1 crew=[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]\n");
}

TEST_F(UnitCreation, TypesByPurposeSideAndTheCargoBit)
{
    Target_Site* af = site(SITE_AIRFIELD, 0, 5, 5);
    struct by_purpose {
        int purpose, medium, side, cargo, type;
    };
    for (const by_purpose c : {by_purpose{4, MEDIUM_AIR, 0, 0, 1}, by_purpose{4, MEDIUM_AIR, 0, 1, 14},
                               by_purpose{4, MEDIUM_AIR, 4, 1, 21}, by_purpose{5, MEDIUM_AIR, 2, 0, 16},
                               by_purpose{5, MEDIUM_AIR, 3, 0, 9}, by_purpose{7, MEDIUM_AIR, 5, 0, 5},
                               by_purpose{1, MEDIUM_AIR, 1, 0, 22}, by_purpose{4, MEDIUM_SEA, 1, 1, 37},
                               by_purpose{6, MEDIUM_SEA, 4, 0, 46}, by_purpose{4, MEDIUM_GROUND, 2, 0, 49},
                               by_purpose{6, MEDIUM_GROUND, 3, 0, 68}, by_purpose{6, MEDIUM_AIR, 1, 0, 33},
                               by_purpose{7, MEDIUM_AIR, 4, 0, 33}, by_purpose{7, MEDIUM_AIR, 2, 0, 16},
                               by_purpose{6, MEDIUM_AIR, 3, 0, 9}, by_purpose{6, MEDIUM_AIR, 0, 0, 5}}) {
        backdoor = c.cargo ? BACKDOOR_CARGO : 0;
        ASSERT_EQ(create_units(af, c.side, c.purpose, c.medium, 1), 1);
        EXPECT_EQ(Mobile[Num_Mobiles - 1]->type, c.type) << c.purpose << "/" << c.medium << "/" << c.side;
    }
}

TEST_F(UnitCreation, CargoUnitsOfEveryAirfieldAndNothingElse)
{
    Target_Site* west = site(SITE_AIRFIELD, 0, 10, 10);
    site(SITE_PORT, 0, 20, 20);
    Target_Site* east = site(SITE_AIRFIELD, 4, 30, 30);
    add_cargo_units();
    std::string types;
    for (int i = 0; i < Num_Mobiles; ++i)
        types += std::to_string(Mobile[i]->type) + (Mobile[i]->owning_site == west ? "w " : "e ");
    EXPECT_EQ(types, "1w 1w 14w 14w 14w 2w 2w 2w 21e 21e 21e 21e 24e ");
    EXPECT_EQ(backdoor & BACKDOOR_CARGO, 0);
    EXPECT_EQ(unit_name_of(12), "\"VARNK012\"");
    (void)east;
}

TEST_F(UnitCreation, CrewFromADonorOfTheSameMedium)
{
    Target_Site* af = site(SITE_AIRFIELD, 0, 10, 10);
    // The pool: a ship, then aircraft whose crew data tell them apart.
    FULL_MOBILE_TYPE* ship = unit(MEDIUM_SEA);
    ship->file_values[0] = 99;
    for (int i = 1; i <= 5; ++i) {
        FULL_MOBILE_TYPE* a = unit(MEDIUM_AIR);
        a->file_values[0] = i;
        a->pilot.values[5] = static_cast<uint8_t>(10 * i);
    }
    auto run = [af] {
        plat::rand_reset();
        const int first = Num_Mobiles;
        create_units(af, 0, 1, 4);
        create_units(af, 0, 36, 1);
        std::string crews;
        for (int i = first; i < Num_Mobiles; ++i)
            crews += std::to_string(Mobile[i]->file_values[0]) + "/" + std::to_string(Mobile[i]->pilot.values[5]) +
                     " ";
        return crews;
    };
    // Draws modulo N - 1 over the N units before each new one: the first new
    // aircraft never takes the pool's last unit (5/50), no aircraft takes
    // the ship's crew, and the ship takes the other ship's.
    const std::string crews = run();
    EXPECT_NE(crews.substr(0, 5), "5/50 ");
    const size_t ship_at = crews.rfind(' ', crews.size() - 2) + 1;
    EXPECT_EQ(crews.substr(ship_at), "99/0 ");
    EXPECT_EQ(crews.substr(0, ship_at).find("99/"), std::string::npos) << crews;

    // Two runs from the same generator state make identical units.
    const std::string pool = test_support::campaign_dump();
    while (Num_Mobiles > 6)
        remove_mobile(Num_Mobiles - 1);
    hi_strt = -1;
    EXPECT_EQ(run(), crews);
    EXPECT_EQ(test_support::campaign_dump(), pool);
}

TEST_F(UnitCreation, ADonorIsDrawnAtMostNPlusOneTimesThenUnitZeroServes)
{
    Target_Site* af = site(SITE_AIRFIELD, 0, 10, 10);
    FULL_MOBILE_TYPE* first = unit(MEDIUM_SEA);
    first->file_values[3] = 7;
    unit(MEDIUM_SEA);
    // Two ships before it, no aircraft: three draws of r mod 1, then unit 0.
    plat::rand_reset();
    create_units(af, 0, 8, 1);
    EXPECT_EQ(Mobile[2]->file_values[3], 7);
    const int next = plat::rand_draw();
    plat::rand_reset();
    for (int i = 0; i < 3; ++i)
        plat::rand_draw();
    EXPECT_EQ(plat::rand_draw(), next);
}

TEST_F(UnitCreation, NoUnitBeyondThePool)
{
    Target_Site* af = site(SITE_AIRFIELD, 0, 10, 10);
    hi_strt = 0;
    for (int i = 0; i < MAX_MOBILES - 2; ++i)
        enter_mobile(new FULL_MOBILE_TYPE());
    EXPECT_EQ(create_units(af, 0, 1, 3), 0);  // two fit, the third does not
    EXPECT_EQ(Num_Mobiles, MAX_MOBILES);
    EXPECT_EQ(unit_name_of(MAX_MOBILES - 1), "\"VARNK002\"");
    EXPECT_EQ(create_units(af, 0, 1, 1), 0);
    EXPECT_EQ(update_dead_swede(), 0);  // no marker either: the save goes on
    EXPECT_EQ(Num_Mobiles, MAX_MOBILES);
    EXPECT_EQ(dead_swede_subsc, -1);
}

TEST_F(UnitCreation, NoTypeIsACapitalUnit)
{
    auto* b = static_cast<base*>(site(SITE_AIRFIELD, 0, 10, 10));
    create_units(b, 0, 1, 2);
    EXPECT_EQ(is_capital_unit(1), 0);
    EXPECT_EQ(b->get_cptls_at_base(), 0);
    EXPECT_EQ(b->get_cptl_units_allwd(), 4);
}

TEST_F(Marker, CreatedAtTheFirstSaveUpdatedAfterwardsFoundFromTheTop)
{
    site(SITE_AIRFIELD, 0, 77, 88);
    world_status_conf[0] = 130;  // stored as its low byte
    world_status_conf[1] = 16;
    unit(MEDIUM_AIR);
    EXPECT_EQ(update_dead_swede(), 1);
    ASSERT_EQ(Num_Mobiles, 2);
    const FULL_MOBILE_TYPE* m = Mobile[1];
    EXPECT_EQ(dead_swede_subsc, 1);
    EXPECT_EQ(continuing_cmpn, 0);
    EXPECT_EQ(std::string(m->pilot.name), "\"DEADSWEDE\"");
    EXPECT_EQ(static_cast<int8_t>(m->pilot.values[0]), -126);
    EXPECT_EQ(m->pilot.values[1], 16);
    EXPECT_EQ(m->pilot.pos.x, 77);
    EXPECT_EQ(m->pilot.pos.y, 88);
    EXPECT_EQ(m->pilot.pos.x_off, 1024);
    EXPECT_TRUE(is_campaign_marker(m));

    // Further saves of the same run write the clock into that marker: the
    // pool never holds a second one.
    world_status_conf[1] = 17;
    EXPECT_EQ(update_dead_swede(), 1);
    EXPECT_EQ(update_dead_swede(), 1);
    EXPECT_EQ(Num_Mobiles, 2);
    EXPECT_EQ(Mobile[1]->pilot.values[1], 17);
    EXPECT_EQ(continuing_cmpn, 0);

    // A pool with two markers (written elsewhere): the load finds the last,
    // and the saves write the clock into that one.
    FULL_MOBILE_TYPE* other = named(MEDIUM_AIR, "\"DEADSWEDE\"");
    other->status = UNIT_DEAD;
    other->allegiance = 2;
    EXPECT_EQ(chk_4_dead_swede(), 1);
    EXPECT_EQ(dead_swede_subsc, 2);
    EXPECT_EQ(continuing_cmpn, 1);
    world_status_conf[1] = 0;
    EXPECT_EQ(update_dead_swede(), 1);
    EXPECT_EQ(Num_Mobiles, 3);
    EXPECT_EQ(Mobile[2]->pilot.values[1], 0);
    EXPECT_EQ(Mobile[1]->pilot.values[1], 17);

    // A later load without a marker starts from none.
    clear_mobiles();
    EXPECT_EQ(chk_4_dead_swede(), 0);
    EXPECT_EQ(continuing_cmpn, 0);
    EXPECT_EQ(dead_swede_subsc, -1);
}

TEST_F(Marker, UnitsThatAreNotMarkers)
{
    auto marker_like = [](int status, int side, int medium, const char* name) {
        FULL_MOBILE_TYPE* u = named(medium, name);
        u->status = status;
        u->allegiance = side;
        return u;
    };
    marker_like(UNIT_OK, 2, MEDIUM_AIR, "\"DEADSWEDE\"");
    marker_like(UNIT_DEAD, 0, MEDIUM_AIR, "\"DEADSWEDE\"");
    marker_like(UNIT_DEAD, 2, MEDIUM_GROUND, "\"DEADSWEDE\"");
    marker_like(UNIT_DEAD, 2, MEDIUM_SEA, "\"DEADSWEDE\"");
    marker_like(UNIT_DEAD, 2, MEDIUM_AIR, "DEADSWEDE");
    marker_like(UNIT_DEAD, 2, MEDIUM_AIR, "\"DEADSWEDE\"x");
    EXPECT_EQ(chk_4_dead_swede(), 0);
    // Without an airbase the new marker stands at sector 0, 0.
    EXPECT_EQ(update_dead_swede(), 1);
    EXPECT_EQ(Mobile[6]->pilot.pos.x, 0);
    EXPECT_EQ(Mobile[6]->pilot.pos.y, 0);
    EXPECT_EQ(chk_4_dead_swede(), 1);
    EXPECT_EQ(dead_swede_subsc, 6);
}

// The marker keeps the saved day's low byte: the day of the last save is
// the latest day with that byte not after the clock's (0 to 255 days back,
// never ahead of the clock); never before day 0; the clock's day without a
// marker.
TEST_F(Marker, TheDayOfTheLastSaveFromItsLowByte)
{
    world_status_conf[0] = 255;
    EXPECT_EQ(last_save_day(), 255);  // no marker yet
    ASSERT_EQ(update_dead_swede(), 1);
    ASSERT_EQ(chk_4_dead_swede(), 1);
    struct day_case {
        int clock, expected;
    };
    for (const day_case c : {day_case{255, 255}, day_case{256, 255}, day_case{510, 255}, day_case{511, 511},
                             day_case{254, 0}, day_case{128, 0}}) {
        world_status_conf[0] = c.clock;
        EXPECT_EQ(last_save_day(), c.expected) << c.clock;
    }
    world_status_conf[0] = 0;
    Mobile[dead_swede_subsc]->pilot.values[0] = 200;
    EXPECT_EQ(last_save_day(), 0);  // byte 200 is 56 days before day 0
}

TEST_F(Marker, TimeText)
{
    struct clock_case {
        int day, hour;
        const char* text;
    };
    for (const clock_case c : {clock_case{0, 8, "DAY 1   HOUR 08:00"}, clock_case{2, 16, "DAY 3   HOUR 16:00"},
                               clock_case{0, 9, "DAY 1   HOUR 09:00"}, clock_case{0, 10, "DAY 1   HOUR 10:00"}}) {
        world_status_conf[0] = c.day;
        world_status_conf[1] = c.hour;
        world_status_conf[2] = 45;  // minutes are not shown
        set_cmpn_time_str();
        EXPECT_STREQ(cmpn_time_str, c.text);
    }
}

}  // namespace

TEST_F(Marker, FoundAgainAfterUnitsBeforeItAreDeleted)
{
    world_status_conf[1] = 8;
    for (int i = 0; i < 2; ++i)
        unit(MEDIUM_AIR);
    update_dead_swede();
    FULL_MOBILE_TYPE* after = unit(MEDIUM_AIR);
    after->pilot.values[1] = 33;
    ASSERT_EQ(chk_4_dead_swede(), 1);  // as loaded: the marker at 2
    ASSERT_EQ(dead_swede_subsc, 2);

    // A deletion through the pool moves the index with the marker.
    remove_mobile(0);
    EXPECT_EQ(dead_swede_subsc, 1);
    world_status_conf[1] = 16;
    EXPECT_EQ(update_dead_swede(), 1);
    EXPECT_EQ(Num_Mobiles, 3);
    EXPECT_EQ(Mobile[1]->pilot.values[1], 16);
    EXPECT_EQ(after->pilot.values[1], 33);

    // An index that no longer holds the marker: it is looked for again.
    dead_swede_subsc = 2;
    world_status_conf[1] = 0;
    EXPECT_EQ(update_dead_swede(), 1);
    EXPECT_EQ(Num_Mobiles, 3);
    EXPECT_EQ(after->pilot.values[1], 33);
    EXPECT_EQ(Mobile[1]->pilot.values[1], 0);
    EXPECT_EQ(dead_swede_subsc, 1);

    // The marker itself deleted: the next save makes a new one.
    remove_mobile(1);
    EXPECT_EQ(dead_swede_subsc, -1);
    EXPECT_EQ(update_dead_swede(), 1);
    EXPECT_EQ(Num_Mobiles, 3);
    EXPECT_TRUE(is_campaign_marker(Mobile[2]));
    EXPECT_EQ(after->pilot.values[1], 33);
}
