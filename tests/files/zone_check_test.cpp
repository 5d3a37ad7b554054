// The zone check before a mission file is written: one question for all
// full zones, trimming ground, sea, then aircraft, and a refusal that
// trims and writes nothing.
#include <string>
#include <vector>

#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/zone_check.h"
#include "platform/dos.h"
#include "support/plan_fixture.h"

namespace {

// Fixture that sends the file layer's message boxes and questions into vectors. Each question is
// answered with whatever `answer` holds at that moment.
class ZoneCheckTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        Global_Mode = 2;
        set_file_ui_hook([this](const std::vector<std::string>& l) { messages.push_back(l); });
        set_file_question_hook([this](const std::vector<std::string>& l) {
            questions.push_back(l);
            return answer;
        });
    }
    // The hooks capture this fixture, so they are cleared before teardown. Otherwise a later test
    // could call into a destroyed object.
    void TearDown() override
    {
        set_file_ui_hook(nullptr);
        set_file_question_hook(nullptr);
        PlanTest::TearDown();
    }

    base* site_at(const char* name, int x, int y, int id)
    {
        base* b = plan_test::add_base(true, name, x, y, id);
        return b;
    }
    // The unit takes the site's position, which puts it in that site's zone.
    FULL_MOBILE_TYPE* unit_at(const base* site, int medium, int mission_number, int type = 1)
    {
        FULL_MOBILE_TYPE* u = unit(medium, mission_number);
        u->type = type;
        u->owning_site = const_cast<base*>(site);
        u->pilot.pos = site->pos;
        return u;
    }
    // A group of n units of one medium at the site.
    template <class M>
    group* units_group(const base* site, int medium, int number, int n, M** table, int& qty)
    {
        // Units are seated 0 to n-1 in the mission's first group, and the count is set once they
        // are all placed.
        M* m = group_mission<M>(number, 1, table, qty);
        m->medium = medium;
        group* g = m->groups[0];
        for (int k = 0; k < n; ++k) {
            FULL_MOBILE_TYPE* u = unit_at(site, medium, number);
            u->group = g;
            u->seat = static_cast<int8_t>(k);
            g->units[k] = u;
        }
        g->count = n;
        return g;
    }
    flight* units_flight(const base* site, int number, int n)
    {
        plane_mission* m = air_mission(number, 1);
        flight* f = m->flights[0];
        for (int k = 0; k < n; ++k) {
            FULL_MOBILE_TYPE* u = unit_at(site, MEDIUM_AIR, number);
            u->flight = f;
            u->seat = static_cast<int8_t>(k);
            f->aircraft[k] = u;
        }
        f->count = n;
        return f;
    }
    // These units belong to no group or flight, so they count toward the zone but cannot be
    // trimmed.
    void fill(const base* site, int weight)
    {
        for (int i = 0; i < weight; ++i)
            unit_at(site, MEDIUM_GROUND, 99);
    }

    std::vector<std::vector<std::string>> messages;
    std::vector<std::vector<std::string>> questions;
    // A refusal is given by setting this to 0 or -1, as the refusal test does.
    int answer = 1;
};

}  // namespace

TEST_F(ZoneCheckTest, OneQuestionForAllFullZonesThenGroundSeaAndAircraftInThatOrder)
{
    base* north = site_at("\"NORTH\"", 105, 295, 0);
    base* south = site_at("SOUTH", 305, 95, 1);
    group* ground = units_group<ground_mission>(north, MEDIUM_GROUND, 0, 3, ground_miss, Qty_Gr_Ms);
    group* sea = units_group<ship_mission>(north, MEDIUM_SEA, 1, 3, ship_miss, Qty_Sh_Ms);
    flight* air = units_flight(north, 2, 4);
    fill(north, 74);  // 84 in all: 4 over
    fill(south, 80);  // full, but nothing there can be trimmed

    answer = 1;
    EXPECT_EQ(certify_zone_capacities(), 1);
    // Only one question is asked, and it names NORTH. SOUTH is also full but has nothing that can
    // be trimmed.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], (std::vector<std::string>{"Area Over Capacity!", "The area around NORTH",
                                                      "has too many units specified.", "Shall I make adjustments?"}));
    // The ground group gives up two units down to one, then the sea group
    // two; the flight keeps all four.
    EXPECT_EQ(ground->count, 1);
    EXPECT_EQ(ground->units[1], nullptr);
    EXPECT_EQ(sea->count, 1);
    EXPECT_EQ(air->count, 4);
    EXPECT_EQ(zone_array[10][10], 80);
    EXPECT_EQ(zone_array[30][30], 80);  // stays over: the save goes on

    // A released unit is free: no mission, no slot, no group.
    int free_units = 0;
    // Walks the whole mobile list. Released units have mission -1, no group and seat -1, and the
    // count of 4 is the two ground units plus the two sea units.
    for (dblink* n = mob_start; n != nullptr; n = n->next) {
        auto* u = static_cast<FULL_MOBILE_TYPE*>(n);
        if (u->owning_site == north && u->mission == -1) {
            ++free_units;
            EXPECT_EQ(u->group, nullptr);
            EXPECT_EQ(u->seat, -1);
        }
    }
    EXPECT_EQ(free_units, 4);
}

// With only aircraft trimmable, the unit in the flight's last slot is the one removed: the slot is
// cleared and the unit loses its flight and mission.
TEST_F(ZoneCheckTest, AZoneAtEightyLosesOneUnitAndAircraftGoFromTheLastSlot)
{
    base* north = site_at("NORTH", 105, 295, 0);
    flight* air = units_flight(north, 0, 4);
    FULL_MOBILE_TYPE* last = air->aircraft[3];
    fill(north, 76);
    EXPECT_EQ(certify_zone_capacities(), 1);
    EXPECT_EQ(air->count, 3);
    EXPECT_EQ(air->aircraft[3], nullptr);
    EXPECT_EQ(last->flight, nullptr);
    EXPECT_EQ(last->mission, -1);
}

TEST_F(ZoneCheckTest, NoOrCancelTrimsNothingAndTheMissionFileIsNotWritten)
{
    TempDir dir("zone_refused", TempDir::Enter);
    base* north = site_at("NORTH", 105, 295, 0);
    group* ground = units_group<ground_mission>(north, MEDIUM_GROUND, 0, 3, ground_miss, Qty_Gr_Ms);
    fill(north, 80);
    // Both cancel (-1) and no (0) return 0 after a single question, and the group keeps all three
    // units.
    for (int refusal : {-1, 0}) {
        answer = refusal;
        questions.clear();
        EXPECT_EQ(certify_zone_capacities(), 0);
        EXPECT_EQ(questions.size(), 1u);
        EXPECT_EQ(ground->count, 3);
    }
    // With a mission to write, the save is stopped by the refused zone check alone, and no file
    // appears under any letter case.
    Num_Missions = 1;
    EXPECT_EQ(save_mission_file("REFUSED.CFG"), 0);
    EXPECT_FALSE(plat::file_exists_any_case("REFUSED.CFG"));
}
