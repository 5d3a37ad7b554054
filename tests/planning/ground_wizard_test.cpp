// The ground-mission wizard and its zone picker driven by script: a combat
// sortie of three groups with their offsets and lead, a point defence at the
// nearest site's free spot, a zone without free units refused with nothing
// left behind, units taken from around the start only, and the blocs of
// the road nodes.
#include "planning/ground_wizard.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "files/mission_file.h"
#include "model/alleg_array.h"
#include "model/delete_missions.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/roads.h"
#include "model/site.h"
#include "model/target.h"
#include "model/units.h"
#include "platform/fg.h"
#include "planning/map_picker.h"
#include "planning/zone_picker.h"
#include "kit/list_layout.h"
#include "kit/msgbox.h"
#include "support/campaign_dump.h"
#include "support/plan_fixture.h"
#include "support/shell_world.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

namespace {

constexpr int GW_ENTER = 13;
constexpr int GW_DOWN = 80;
constexpr int GW_UP = 72;

void write_ground_pcx(const char* name, int w, int h, uint8_t fill)
{
    write_bytes(name, shell_test::plain_pcx(w, h, fill, fill));
}

// A free NATO ground unit of the type standing at (x, y).
FULL_MOBILE_TYPE* nato_ground_unit(int type, int x, int y)
{
    auto* u = new FULL_MOBILE_TYPE();
    u->medium = MEDIUM_GROUND;
    u->type = type;
    u->allegiance = 0;
    u->status = UNIT_OK;
    u->mission = -1;
    u->purpose = unit_purpose(type);
    u->pilot.pos.x = x;
    u->pilot.pos.y = y;
    enter_mobile(u);
    return u;
}

}  // namespace

class GroundWizard : public WindowTest {
protected:
    std::vector<shown_box> boxes;
    int8_t saved_mtx[ALLEG_ROWS][ALLEG_COLS] = {};

    void SetUp() override
    {
        WindowTest::SetUp();
        clear_plan();
        write_ground_pcx("POLIMAP5.PCX", 400, 361, 100);
        write_ground_pcx("MAP_ABST.PCX", 400, 400, 0);
        map_picker::forget_water_mask();
        box_record = &boxes;
        Global_Mode = 2;
        world_status_conf[0] = 0;
        world_status_conf[1] = 0;
        Global_Reserved_Sanctity = 0;
        std::memset(changes, 0, sizeof changes);
        std::memcpy(saved_mtx, Alleg_Mtx, sizeof saved_mtx);
        // No side holds a zone but NATO, which holds row 10, columns 10 and 11.
        std::memset(Alleg_Mtx, 6, sizeof Alleg_Mtx);
        Alleg_Mtx[10][10] = 0;
        Alleg_Mtx[10][11] = 0;
    }
    void TearDown() override
    {
        box_record = nullptr;
        clear_plan();
        std::memcpy(Alleg_Mtx, saved_mtx, sizeof saved_mtx);
        map_picker::forget_water_mask();
        WindowTest::TearDown();
    }

    void keys(std::initializer_list<std::pair<int, int>> k)
    {
        hb.wait_for(plat::kEventBox);
        for (auto [c, a] : k)
            hb.key(static_cast<unsigned char>(c), static_cast<unsigned char>(a));
    }
    void enter() { keys({{GW_ENTER, 0}}); }

    static std::string state()
    {
        return test_support::campaign_dump() + " rows=" + std::to_string(Total_Grd_Groups) +
               " qty=" + std::to_string(Qty_Gr_Ms) + " missions=" + std::to_string(Num_Missions) +
               " slot=" + std::to_string(ground_miss[Qty_Gr_Ms] != nullptr);
    }
};

TEST_F(GroundWizard, CombatSortieOfThreeGroupsWithTheirOffsetsAndLead)
{
    const std::vector<unsigned char> before = visible_page();
    enter();                                                        // NATO
    keys({{0, GW_UP}, {GW_ENTER, 0}});   // COMBAT SORTIE, the last type: Up from the first
    enter();                                                        // start: zone 0's centre
    enter();                                                        // destination: the same
    enter();                                                        // all three groups
    enter();                                                        // success
    ASSERT_EQ(add_miss_grd(), 1);

    ASSERT_EQ(Qty_Gr_Ms, 1);
    const ground_mission* m = ground_miss[0];
    EXPECT_EQ(m->mis_type, 21);
    ASSERT_EQ(m->count, 3);
    // The lead (the last made) keeps its first offsets 100; the armored
    // patrol follows 10 further, the supply escort 20.
    const int offsets[3] = {110, 120, 100};
    for (int g = 0; g < 3; ++g) {
        const group* grp = m->groups[g];
        EXPECT_EQ(grp->task, 0);
        EXPECT_EQ(grp->count, 6);
        ASSERT_EQ(grp->wpt_count, 2) << g;
        EXPECT_EQ(grp->wpts[0]->x, 105) << g;
        EXPECT_EQ(grp->wpts[0]->y, 295) << g;
        EXPECT_EQ(grp->wpts[0]->alt, 0) << g;  // a zone pick sets altitude 0
        EXPECT_EQ(grp->wpts[0]->x_off, offsets[g]) << g;
        EXPECT_EQ(grp->wpts[1]->y_off, offsets[g]) << g;
    }
    EXPECT_EQ(Total_Grd_Groups, 3);
    EXPECT_EQ(boxes.back().lines.back(), "Mission Number 1 has been created.");
    EXPECT_TRUE(visible_page() == before);
}

TEST_F(GroundWizard, PointDefenceAtTheNearestSitesFreeSpot)
{
    auto* s = new Target_Site();
    s->kind = 7;
    s->allegiance = 0;
    s->pos.x = 108;
    s->pos.y = 290;
    auto* spot = new target();
    spot->type = TGT_AAA_LOCATION;
    spot->x = 500;
    spot->y = 600;
    s->targets[s->target_qty++] = spot;
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);

    enter();                                     // NATO
    keys({{0, GW_DOWN}, {0, GW_DOWN}, {GW_ENTER, 0}});    // POINT AIR DEFENSE
    enter();                                     // start zone
    enter();                                     // success: no destination asked
    ASSERT_EQ(add_miss_grd(), 1);
    const group* g = ground_miss[0]->groups[0];
    ASSERT_EQ(ground_miss[0]->count, 1);
    EXPECT_EQ(g->task, 8);
    ASSERT_EQ(g->wpt_count, 1);
    EXPECT_EQ(g->wpts[0]->action, 13);
    EXPECT_EQ(g->wpts[0]->x, 108);
    EXPECT_EQ(g->wpts[0]->y, 290);
    EXPECT_EQ(g->wpts[0]->x_off, 600);
    EXPECT_EQ(g->wpts[0]->y_off, 700);
}

TEST_F(GroundWizard, ZoneWithoutFreeUnitsLeavesNothingBehind)
{
    Global_Mode = 1;
    const std::string before = state();
    const std::vector<unsigned char> page = visible_page();
    enter();  // NATO
    enter();  // AIR DEFENSE PATROL
    enter();  // start
    enter();  // destination
    enter();  // the failure box
    EXPECT_EQ(add_miss_grd(), 0);
    EXPECT_EQ(boxes.back().title, "Mission Request Failed!");
    EXPECT_EQ(boxes.back().lines,
              (std::vector<std::string>{"There are insufficient free assets", "in this zone to execute this task."}));
    EXPECT_EQ(boxes.back().help, -1);   // no Help button
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(visible_page() == page);
    // Nothing was made, so nothing is left to save; nor after Esc on the
    // first question.
    EXPECT_EQ(changes[3], 0);
    hb.wait_for(plat::kEventBox).key(27, 0);
    EXPECT_EQ(add_miss_grd(), 0);
    EXPECT_EQ(changes[3], 0);
    EXPECT_EQ(state(), before);
}

// A group takes its units from within 5 of its start each way: a free tank
// on that edge is taken, one a step beyond it is not.
TEST_F(GroundWizard, AGroupTakesUnitsFromFiveAroundItsStartOnly)
{
    Global_Mode = 1;
    for (const auto& [dx, dy, taken] : {std::tuple{0, -5, true}, std::tuple{0, -6, false}, std::tuple{0, 6, false},
                                        std::tuple{-6, 0, false}, std::tuple{6, 0, false}}) {
        SCOPED_TRACE("a tank at " + std::to_string(dx) + "," + std::to_string(dy) + " from the start");
        clear_plan();
        Global_Mode = 1;
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = MEDIUM_GROUND;
        u->type = 57;
        u->allegiance = 0;
        u->status = UNIT_OK;
        u->mission = -1;
        u->purpose = unit_purpose(57);
        u->pilot.pos.x = 105 + dx;   // zone 0's centre, the start picked
        u->pilot.pos.y = 295 + dy;
        enter_mobile(u);
        boxes.clear();
        enter();  // NATO
        enter();  // AIR DEFENSE PATROL
        enter();  // start
        enter();  // destination
        enter();  // the box that tells how it went
        EXPECT_EQ(add_miss_grd(), taken ? 1 : 0);
        EXPECT_EQ(u->mission, taken ? 0 : -1);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().title, taken ? "Mission Request Successful." : "Mission Request Failed!");
        hb.clear_script();
    }
}

// While the start zone is picked, the map shows the side's free ground
// units as white dots: a free tank in the second zone, away from the mark
// at the first zone's centre.
TEST_F(GroundWizard, TheStartZoneMapShowsTheSidesFreeUnits)
{
    Global_Mode = 1;
    auto* u = new FULL_MOBILE_TYPE();
    u->medium = MEDIUM_GROUND;
    u->type = 57;
    u->allegiance = 0;
    u->status = UNIT_OK;
    u->mission = -1;
    u->pilot.pos.x = 115;
    u->pilot.pos.y = 295;
    enter_mobile(u);
    int dot = -1;
    hb.wait_for(plat::kEventBox).marker([&] { dot = pixel(115 + 115, 384 - 295); }).key(27, 0);
    THR_POS_TYPE pos{};
    EXPECT_EQ(Get_grd_zone(0, 0, 21, &pos), -1);
    EXPECT_EQ(dot, 15);
}

// In a campaign a land supply's source is first offered where the side has
// a free truck within five sectors: the airbase listed first has none, so
// the port with one is offered first; a truck six sectors off, or one on a
// mission, leaves the first site offered first.
TEST_F(GroundWizard, ALandSupplyIsFirstOfferedWhereAFreeTruckStands)
{
    Global_Mode = 1;
    auto* a = new base();
    a->kind = SITE_AIRFIELD;
    a->allegiance = 0;
    a->pos.x = 105;
    a->pos.y = 295;
    table_append(Airbase, airbase_qty, MAX_BASE_TABLE, a);
    auto* p = new base();
    p->kind = SITE_PORT;
    p->allegiance = 0;
    p->pos.x = 150;
    p->pos.y = 250;
    table_append(Port, port_qty, MAX_BASE_TABLE, p);
    auto* u = new FULL_MOBILE_TYPE();
    u->medium = MEDIUM_GROUND;
    u->type = 49;  // a truck
    u->allegiance = 0;
    u->status = UNIT_OK;
    enter_mobile(u);
    const struct {
        int dx, mission;
        const base* first;
    } cases[] = {{5, -1, p}, {6, -1, a}, {0, 3, a}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.mission));
        u->pilot.pos.x = 150 + c.dx;
        u->pilot.pos.y = 250 - c.dx;
        u->mission = c.mission;
        enter();
        THR_POS_TYPE pos{};
        EXPECT_NE(Get_grd_zone(0, 0, 26, &pos), -1);
        EXPECT_EQ(pos.x, c.first->pos.x);
        EXPECT_EQ(pos.y, c.first->pos.y);
    }
}

// A land supply offers its escort only where its units can be had: the
// source first offered is the first site with a free truck and a free unit
// for the escort round it (a port with both, after one with a truck only),
// else the first with a truck; the escort is ticked only where it can be
// made. Taken with every default, the request is made each time, with the
// escort or without it, and never tells of an escort it cannot make. Every
// group it makes stands at the start of the trucks' route.
TEST_F(GroundWizard, ALandSupplyOffersOnlyTheEscortItCanMake)
{
    Global_Mode = 1;
    auto* a = new base();
    a->kind = SITE_AIRFIELD;
    a->allegiance = 0;
    a->pos.x = 105;
    a->pos.y = 295;
    table_append(Airbase, airbase_qty, MAX_BASE_TABLE, a);
    base* ports[2] = {};
    for (int i = 0; i < 2; ++i) {
        ports[i] = new base();
        ports[i]->kind = SITE_PORT;
        ports[i]->allegiance = 0;
        ports[i]->pos.x = 150 + 50 * i;
        ports[i]->pos.y = 250 - 50 * i;
        table_append(Port, port_qty, MAX_BASE_TABLE, ports[i]);
    }
    auto ground_unit = [](int type, const base* at) { return nato_ground_unit(type, at->pos.x, at->pos.y); };
    for (const base* p : ports)
        ground_unit(49, p);  // a truck at each port
    FULL_MOBILE_TYPE* tank = ground_unit(57, ports[1]);
    const struct {
        int tank_mission;
        const base* source;
        int groups;
    } cases[] = {{-1, ports[1], 2}, {7, ports[0], 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tank_mission);
        tank->mission = c.tank_mission;
        boxes.clear();
        const int before = Qty_Gr_Ms;
        enter();                             // NATO
        keys({{0, GW_DOWN}, {GW_ENTER, 0}});  // LAND SUPPLY
        enter();                             // the source first offered
        enter();                             // the site to be resupplied first offered
        enter();                             // the groups as offered
        enter();                             // success
        ASSERT_EQ(add_miss_grd(), 1);
        ASSERT_EQ(Qty_Gr_Ms, before + 1);
        const ground_mission* m = ground_miss[Qty_Gr_Ms - 1];
        EXPECT_EQ(m->count, c.groups);
        ASSERT_NE(m->groups[0], nullptr);
        EXPECT_EQ(m->groups[0]->wpts[0]->x, c.source->pos.x);
        EXPECT_EQ(m->groups[0]->wpts[0]->y, c.source->pos.y);
        EXPECT_EQ(m->groups[c.groups - 1]->task, 12);
        // Every group stands at the start of the lead's route: the escort
        // grown to the trucks' waypoints keeps its first as its staging.
        for (int g = 0; g < c.groups; ++g) {
            const group* grp = m->groups[g];
            EXPECT_EQ(grp->wpt_count, m->groups[0]->wpt_count) << g;
            EXPECT_EQ(grp->cur_wpt, 0) << g;
            EXPECT_EQ(grp->pos.x, grp->wpts[0]->x) << g;
            EXPECT_EQ(grp->pos.y, grp->wpts[0]->y) << g;
        }
        EXPECT_EQ(boxes.back().title, "Mission Request Successful.");
        for (const shown_box& b : boxes)
            EXPECT_NE(b.title, "Can't Create Escort Group!");
        // The units go back for the next request.
        for (int i = 0; i < Num_Mobiles; ++i)
            Mobile[i]->mission = -1;
        hb.clear_script();
    }
}

// A combat sortie offers ticked only the escorts the zone round its start
// can still give units to once the groups before each took theirs (six
// wanted for each): six tanks all go to the armored patrol, a seventh makes
// the air defence escort, a truck the supply escort. Taken with every
// default the request is made each time, with the groups offered and no
// word of an escort. Without units for the armored patrol the request
// fails as it did, with no word of the escorts.
TEST_F(GroundWizard, ACombatSortieTicksOnlyTheEscortsItCanMake)
{
    Global_Mode = 1;
    const struct {
        int tanks, trucks;
        std::vector<std::pair<int, int>> groups;  // unit type and count, in order
    } cases[] = {
        {6, 0, {{57, 6}}},
        {7, 0, {{57, 6}, {57, 1}}},
        {6, 1, {{57, 6}, {49, 1}}},
        {7, 1, {{57, 6}, {49, 1}, {57, 1}}},
        {0, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tanks) + " tanks, " + std::to_string(c.trucks) + " trucks");
        for (int i = 0; i < Num_Mobiles; ++i)
            Mobile[i]->mission = 999;  // the units of the case before are gone
        for (int i = 0; i < c.tanks + c.trucks; ++i)
            nato_ground_unit(i < c.tanks ? 57 : 49, 105, 295);
        boxes.clear();
        const int before = Qty_Gr_Ms;
        enter();                             // NATO
        keys({{0, GW_UP}, {GW_ENTER, 0}});   // COMBAT SORTIE
        enter();                             // start: zone 0's centre
        enter();                             // destination: the same
        enter();                             // the groups as offered
        enter();                             // success, or the refusal
        ASSERT_EQ(add_miss_grd(), c.groups.empty() ? 0 : 1);
        ASSERT_TRUE(hb.script_done());
        for (const shown_box& b : boxes)
            EXPECT_NE(b.title, "Can't Create Escort Group!");
        if (c.groups.empty()) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].title, "Mission Request Failed!");
            EXPECT_EQ(Qty_Gr_Ms, before);
            continue;
        }
        ASSERT_EQ(Qty_Gr_Ms, before + 1);
        const ground_mission* m = ground_miss[Qty_Gr_Ms - 1];
        std::vector<std::pair<int, int>> made;
        for (int g = 0; g < m->count; ++g)
            made.emplace_back(m->groups[g]->unit_type, m->groups[g]->count);
        EXPECT_EQ(made, c.groups);
        EXPECT_EQ(boxes.back().title, "Mission Request Successful.");
    }
}

// An escort ticked all the same where it cannot be made is left out and
// named, each in its own box, and the mission is made with the armored
// patrol at the start and destination picked, not thrown away; in
// simulator-mission mode, where every escort can be made, all three are
// offered and made.
TEST_F(GroundWizard, ACombatSortieLeavesOutAnEscortTickedThatItCannotMake)
{
    const char* labels[] = {"ARMORED PATROL", "SUPPLY ESCORT", "AIR DEFENSE ESCORT"};
    const list_layout L = measure_list_box("Add New Ground Mission", "Groups to Include?", 3, labels, -1, -1);
    auto tick = [&](int i) { hb.click(L.entry_x + 4, L.top + 30 + (i + 1) * L.row + 4).polls(3); };
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Global_Mode = mode;
        for (int i = 0; i < 6; ++i)
            nato_ground_unit(57, 105, 295);
        boxes.clear();
        enter();                             // NATO
        keys({{0, GW_UP}, {GW_ENTER, 0}});   // COMBAT SORTIE
        enter();                             // start: zone 0's centre
        enter();                             // destination: the same
        hb.wait_for(plat::kEventBox);
        if (mode == 1) {
            tick(1);
            tick(2);
        }
        hb.key(GW_ENTER, 0);
        if (mode == 1) {
            enter();                         // the supply escort left out
            enter();                         // the air defence escort left out
        }
        enter();                             // success
        ASSERT_EQ(add_miss_grd(), 1);
        ASSERT_TRUE(hb.script_done());
        const ground_mission* m = ground_miss[Qty_Gr_Ms - 1];
        if (mode == 2) {
            EXPECT_EQ(m->count, 3);
            EXPECT_EQ(boxes.size(), 1u);
            break;
        }
        ASSERT_EQ(boxes.size(), 3u);
        for (int b = 0; b < 2; ++b) {
            EXPECT_EQ(boxes[b].title, "Can't Create Escort Group!");
            EXPECT_EQ(boxes[b].lines.back(), std::string(labels[b + 1]) + " is left out.");
        }
        EXPECT_EQ(boxes[2].title, "Mission Request Successful.");
        ASSERT_EQ(m->count, 1);
        const group* g = m->groups[0];
        EXPECT_EQ(g->unit_type, 57);
        EXPECT_EQ(g->count, 6);
        ASSERT_GE(g->wpt_count, 2);
        EXPECT_EQ(g->wpts[0]->x, 105);
        EXPECT_EQ(g->wpts[0]->y, 295);
        EXPECT_EQ(g->wpts[g->wpt_count - 1]->x, 105);
        EXPECT_EQ(g->wpts[g->wpt_count - 1]->y, 295);
    }
}

TEST_F(GroundWizard, BlocsOfTheRoadNodes)
{
    Global_Mode = 2;
    set_ground_blocs();
    EXPECT_EQ(super_alleg[0], 0);
    EXPECT_EQ(super_alleg[1], 1);
    EXPECT_EQ(super_alleg[4], 4);
    EXPECT_EQ(Super_Alleg_Mtx[10][10], 0);
    EXPECT_EQ(Super_Alleg_Mtx[0][0], 10);
    // A node standing on sector row 0 reads the southernmost zone row.
    const node_type keep = route[0];
    route[0].y = 0;
    route[0].x = 105;
    Alleg_Mtx[39][10] = 0;
    set_ground_blocs();
    EXPECT_EQ(route[0].side, 0);
    route[0] = keep;
}

TEST_F(GroundWizard, AirDefencePatrolLeadsOutAndBackOverTheRoads)
{
    Global_Mode = 1;
    Alleg_Mtx[30][30] = 0;
    std::vector<FULL_MOBILE_TYPE*> units;
    for (int i = 0; i < 2; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = MEDIUM_GROUND;
        u->type = 58;
        u->allegiance = 0;
        u->pilot.pos.x = 105;
        u->pilot.pos.y = 295;
        enter_mobile(u);
        units.push_back(u);
    }
    enter();  // NATO
    enter();  // AIR DEFENSE PATROL
    enter();  // start: zone 0's centre (105, 295)
    // The destination: a click inside the zone of row 30, column 30.
    hb.wait_for(plat::kEventBox).click(420, 289).polls(4).key(GW_ENTER, 0);
    enter();  // success
    ASSERT_EQ(add_miss_grd(), 1);

    THR_POS_TYPE from, to;
    from.x = 105;
    from.y = 295;
    to.x = 305;
    to.y = 95;
    int nodes[MAX_WPTS];
    const int c = ground_road_route(from, to, super_alleg[0], 13, nodes);
    ASSERT_GT(c, 1);
    const group* g = ground_miss[0]->groups[0];
    ASSERT_EQ(g->wpt_count, 2 * c + 4);
    for (int j = 0; j < c; ++j) {
        EXPECT_EQ(g->wpts[1 + j]->x, route[nodes[j]].x) << j;
        EXPECT_EQ(g->wpts[2 * c + 2 - j]->y, route[nodes[j]].y) << j;
        EXPECT_EQ(g->wpts[1 + j]->action, 13) << j;
    }
    EXPECT_EQ(g->wpts[c + 1]->x, 305);
    EXPECT_EQ(g->wpts[c + 2]->y, 95);
    EXPECT_EQ(g->wpts[2 * c + 3]->x, 105);
    // Both units taken and tied to the group.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(units[static_cast<size_t>(i)]->mission, 0);
        EXPECT_EQ(g->units[units[static_cast<size_t>(i)]->seat], units[static_cast<size_t>(i)]);
    }
}

TEST_F(GroundWizard, RelocationNeverOffersTheSiteAtTheStart)
{
    for (auto [id, x, y] : {std::tuple{0, 105, 295}, std::tuple{1, 200, 200}}) {
        auto* b = new base();
        b->kind = SITE_AIRFIELD;
        b->site_id = id;
        b->allegiance = 0;
        b->pos.x = x;
        b->pos.y = y;
        table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
    }
    const std::vector<unsigned char> before = visible_page();
    enter();                                              // NATO
    keys({{0, GW_DOWN}, {0, GW_DOWN}, {0, GW_DOWN}, {GW_ENTER, 0}});  // RELOCATE UNITS
    enter();                                              // start: zone 0's centre, where the first base stands
    enter();                                              // destination: the other base, preselected
    enter();                                              // success
    ASSERT_EQ(add_miss_grd(), 1);
    const group* g = ground_miss[0]->groups[0];
    EXPECT_EQ(g->task, 0);
    ASSERT_EQ(g->wpt_count, 2);
    EXPECT_EQ(g->wpts[0]->x, 105);
    EXPECT_EQ(g->wpts[1]->x, 200);
    EXPECT_EQ(g->wpts[1]->y, 200);
    EXPECT_TRUE(visible_page() == before);
    EXPECT_EQ(Airbase[1]->pick_mark, 0);
}
