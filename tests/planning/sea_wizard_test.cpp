// The sea-mission wizard and its port picker driven by script: the patrol
// laid along the lane from the marker's start at the junction, a supply run
// with its escort, a ferry route too long for a group refused, a port
// without ships refused, and the snapping of patrol points.
#include "planning/sea_wizard.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/delete_missions.h"
#include "model/enums.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/sea_lanes.h"
#include "model/site.h"
#include "model/target.h"
#include "model/units.h"
#include "platform/fg.h"
#include "planning/map_picker.h"
#include "planning/port_picker.h"
#include "kit/msgbox.h"
#include "support/campaign_dump.h"
#include "support/plan_fixture.h"
#include "support/shell_world.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

namespace {

constexpr int SW_ENTER = 13;
constexpr int SW_ESC = 27;
constexpr int SW_DOWN = 80;

void write_pcx(const char* name, int w, int h, uint8_t fill)
{
    write_bytes(name, shell_test::plain_pcx(w, h, fill, fill));
}

// The open-water mask: water everywhere, or land everywhere.
void water_mask(bool water)
{
    write_pcx("MAP_ABST.PCX", 400, 400, water ? 15 : 0);
    map_picker::forget_water_mask();
}

std::vector<std::string> route_of(const group* g)
{
    std::vector<std::string> out;
    for (int i = 0; i < g->wpt_count; ++i)
        out.push_back(std::to_string(g->wpts[i]->x) + "," + std::to_string(g->wpts[i]->y) + "/" +
                      std::to_string(g->wpts[i]->action));
    return out;
}

}  // namespace

class SeaWizard : public WindowTest {
protected:
    std::vector<shown_box> boxes;

    void SetUp() override
    {
        WindowTest::SetUp();
        clear_plan();
        write_pcx("POLIMAP5.PCX", 400, 361, 100);
        water_mask(true);
        box_record = &boxes;
        Global_Mode = 2;
        world_status_conf[0] = 0;
        world_status_conf[1] = 0;
        Global_Reserved_Sanctity = 0;
        std::memset(changes, 0, sizeof changes);
    }
    void TearDown() override
    {
        box_record = nullptr;
        clear_plan();
        map_picker::forget_water_mask();
        WindowTest::TearDown();
    }

    SeaWizard& step(std::initializer_list<std::pair<int, int>> keys)
    {
        hb.wait_for(plat::kEventBox);
        for (auto [k, a] : keys)
            hb.key(static_cast<unsigned char>(k), static_cast<unsigned char>(a));
        return *this;
    }
    SeaWizard& enter() { return step({{SW_ENTER, 0}}); }
    SeaWizard& down_enter(int n)
    {
        std::vector<std::pair<int, int>> k(static_cast<size_t>(n), {0, SW_DOWN});
        k.push_back({SW_ENTER, 0});
        hb.wait_for(plat::kEventBox);
        for (auto [c, a] : k)
            hb.key(static_cast<unsigned char>(c), static_cast<unsigned char>(a));
        return *this;
    }

    static base* lane_port(int id, int side, int x, int y, int circuit, int junction,
                           std::initializer_list<std::pair<int, int>> pts)
    {
        auto* p = new base();
        p->kind = SITE_PORT;
        p->site_id = id;
        p->allegiance = static_cast<int8_t>(side);
        p->pos.x = x;
        p->pos.y = y;
        p->circuit = static_cast<int8_t>(circuit);
        p->junction = junction;
        std::snprintf(p->name, sizeof p->name, "PORT%d", id);
        for (const auto& [ax, ay] : pts)
            p->approach[p->approach_qty++] = new int32_t[5]{ax, ay, 0, 0, 0};
        table_append(Port, port_qty, MAX_BASE_TABLE, p);
        return p;
    }

    static std::string state()
    {
        return test_support::campaign_dump() + " rows=" + std::to_string(Total_Sea_Groups) +
               " qty=" + std::to_string(Qty_Sh_Ms) + " missions=" + std::to_string(Num_Missions) +
               " slot=" + std::to_string(ship_miss[Qty_Sh_Ms] != nullptr);
    }
};

TEST_F(SeaWizard, PatrolFromTheJunctionAlongTheLane)
{
    base* S = lane_port(20, 0, 226, 64, 1, 3, {{231, 70}, {228, 66}});
    // A terminal location gives the ships their start spot inside the port.
    auto* t = new target();
    t->type = 84;
    t->x = 700;
    t->y = 900;
    t->z = 5;
    S->targets[S->target_qty++] = t;
    const std::vector<unsigned char> before = visible_page();

    enter();  // NATO, the only side with a port
    enter();  // PATROL
    enter();  // the start port, preselected
    enter();  // the patrol point: the marker starts on the junction
    enter();  // the success box
    ASSERT_EQ(add_miss_sea(), 1);

    ASSERT_EQ(Qty_Sh_Ms, 1);
    const ship_mission* m = ship_miss[0];
    EXPECT_EQ(m->mis_type, 1);
    EXPECT_EQ(m->start_site, 20);
    EXPECT_EQ(m->vc_gen, 1);
    ASSERT_EQ(m->count, 1);
    const group* g = m->groups[0];
    EXPECT_EQ(g->task, 8);
    EXPECT_EQ(route_of(g), (std::vector<std::string>{"226,64/15", "228,66/0", "231,70/0", "232,73/0", "229,70/0",
                                                      "235,70/0", "235,76/0", "229,76/0", "232,73/0", "231,70/0",
                                                      "228,66/0", "226,64/2"}));
    EXPECT_EQ(g->wpts[0]->x_off, 700);
    EXPECT_EQ(g->wpts[11]->y_off, 900);
    EXPECT_EQ(Total_Sea_Groups, 1);
    EXPECT_EQ(boxes.back().title, "Mission Request Successful.");
    EXPECT_EQ(boxes.back().lines.back(), "Mission Number 1 has been created.");
    EXPECT_EQ(Global_Sea_Mission, 0);
    EXPECT_GE(changes[3], 2);
    EXPECT_TRUE(visible_page() == before);
    EXPECT_EQ(S->pick_mark, 0);
}

TEST_F(SeaWizard, SupplyRunWithItsEscort)
{
    lane_port(20, 0, 226, 64, 1, 3, {{231, 70}});
    lane_port(21, 0, 236, 186, 1, 6, {});
    lane_port(22, 0, 10, 10, -1, -1, {});  // no lane data: never offered
    enter();         // NATO
    down_enter(1);   // SEA SUPPLY
    enter();         // start: PORT20
    enter();         // destination: PORT21, the only other port on lane 1
    enter();         // both groups
    enter();         // success
    ASSERT_EQ(add_miss_sea(), 1);
    const ship_mission* m = ship_miss[0];
    ASSERT_EQ(m->count, 2);
    const group* escort = m->groups[0];
    const group* supply = m->groups[1];
    EXPECT_EQ(escort->task, 0);
    EXPECT_EQ(supply->task, 12);
    ASSERT_EQ(supply->wpt_count, 14);
    EXPECT_EQ(supply->wpts[6]->x, 236);
    EXPECT_EQ(supply->wpts[6]->action, 9);
    ASSERT_EQ(escort->wpt_count, supply->wpt_count);
    for (int i = 0; i < supply->wpt_count; ++i) {
        EXPECT_EQ(escort->wpts[i]->x, supply->wpts[i]->x) << i;
        EXPECT_EQ(escort->wpts[i]->y, supply->wpts[i]->y) << i;
        EXPECT_EQ(escort->wpts[i]->x_off, std::min(supply->wpts[i]->x_off + 25, 1023)) << i;
        EXPECT_EQ(escort->wpts[i]->y_off, std::min(supply->wpts[i]->y_off + 25, 1023)) << i;
    }
}

TEST_F(SeaWizard, FerryTooLongForAGroupIsRefusedAndRolledBack)
{
    const std::initializer_list<std::pair<int, int>> five = {{121, 1}, {121, 2}, {121, 3}, {121, 4}, {121, 5}};
    lane_port(20, 0, 120, 2, 0, 0, five);
    lane_port(21, 0, 398, 312, 0, 18, {{390, 312}, {391, 312}, {392, 312}, {393, 312}, {394, 312}});
    const std::string before = state();
    const std::vector<unsigned char> page = visible_page();
    // A route too long is no matter of reserves: the same box, with Help,
    // under every reserve policy.
    for (int policy : {0, 2}) {
        Global_Reserved_Sanctity = policy;
        enter();        // NATO
        down_enter(3);  // FERRY
        enter();        // start
        enter();        // destination
        enter();        // the failure box
        EXPECT_EQ(add_miss_sea(), 0);
        EXPECT_EQ(boxes.back().title, "Mission Request Failed!") << policy;
        EXPECT_EQ(boxes.back().lines, (std::vector<std::string>{"The sea route is too long", "for this task."}))
            << policy;
        EXPECT_EQ(boxes.back().help, 29) << policy;
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(visible_page() == page);
    }
}

// The pickers offer only ports that a lane joins; should the start port's
// lane data change between the two picks, the ferry cannot be laid, and the
// box names that cause, not a route too long.
TEST_F(SeaWizard, PortsNoLaneJoinsAreRefusedAsSuch)
{
    struct lane_case {
        int circuit, junction;
        std::vector<std::string> lines;
    };
    const lane_case cases[] = {
        {1, 5, {"The two ports lie on", "different sea lanes."}},
        {0, 19, {"The port's sea lane data is bad:", "no route can leave or enter it."}},
    };
    base* S = lane_port(20, 0, 150, 200, 0, 8, {});
    lane_port(21, 0, 120, 207, 0, 8, {});
    const std::string before = state();
    for (const lane_case& c : cases) {
        enter();        // NATO
        down_enter(3);  // FERRY
        enter();        // start: PORT20, chosen at the opening
        hb.marker([&] {
            S->circuit = static_cast<int8_t>(c.circuit);
            S->junction = c.junction;
        });
        enter();  // destination: PORT21, on PORT20's lane as it was
        enter();  // the failure box
        EXPECT_EQ(add_miss_sea(), 0);
        S->circuit = 0;
        S->junction = 8;
        EXPECT_EQ(boxes.back().title, "Mission Request Failed!");
        EXPECT_EQ(boxes.back().lines, c.lines);
        EXPECT_EQ(boxes.back().help, 29);
        EXPECT_EQ(state(), before);
    }
}

TEST_F(SeaWizard, PortWithoutFreeShipsLeavesNothingBehind)
{
    Global_Mode = 1;
    lane_port(20, 0, 226, 64, 1, 3, {{231, 70}});
    const std::string before = state();
    auto refused_patrol = [&]() -> shown_box {
        enter();  // NATO
        enter();  // PATROL
        enter();  // start
        enter();  // patrol point
        enter();  // the failure box
        EXPECT_EQ(add_miss_sea(), 0);
        EXPECT_EQ(state(), before);
        return boxes.back();
    };
    const shown_box plain = refused_patrol();
    EXPECT_EQ(plain.title, "Mission Request Failed!");
    EXPECT_EQ(plain.lines.back(), "at this port to execute this task.");
    // A refusal or a cancel made nothing: no unsaved work, and what was
    // pending before stays so.
    EXPECT_EQ(changes[3], 0);
    changes[5] = 1;
    hb.wait_for(plat::kEventBox);
    hb.key(SW_ESC, 0);
    EXPECT_EQ(add_miss_sea(), 0);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(changes[3], 0);
    EXPECT_EQ(changes[5], 1);
    changes[5] = 0;
    // Under sacred reserves the box points at them, without Help.
    Global_Reserved_Sanctity = 2;
    const shown_box hinted = refused_patrol();
    EXPECT_EQ(hinted.lines,
              (std::vector<std::string>{"There are insufficient free assets", "at this port to execute this task.",
                                        " ", "Releasing your reserves may help."}));
    EXPECT_EQ(hinted.help, -1);
}

TEST_F(SeaWizard, EachGroupTakesTwoShipsOfThePortOrTheOneThereIs)
{
    // Campaign mode: the port's free patrol ships. Two are asked for; the
    // group holds what the port gave, in slots 0 and 1, the rest stay free.
    struct Case {
        int at_port, in_group;
    };
    for (const Case c : {Case{3, 2}, Case{2, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.at_port);
        clear_plan();
        Global_Mode = 1;
        base* S = lane_port(20, 0, 226, 64, 1, 3, {{231, 70}});
        S->supply = 5000;
        std::vector<FULL_MOBILE_TYPE*> ships;
        for (int i = 0; i < c.at_port; ++i) {
            auto* u = new FULL_MOBILE_TYPE();
            u->medium = MEDIUM_SEA;
            u->type = 38;
            u->allegiance = 0;
            u->home_site = 20;
            u->status = UNIT_OK;
            u->mission = -1;
            u->pilot.pos = S->pos;
            u->purpose = unit_purpose(38);
            enter_mobile(u);
            ships.push_back(u);
        }
        enter();  // NATO
        enter();  // PATROL
        enter();  // start
        enter();  // patrol point
        enter();  // success
        ASSERT_EQ(add_miss_sea(), 1);
        const ship_mission* m = ship_miss[0];
        ASSERT_EQ(m->count, 1);
        EXPECT_EQ(m->groups[0]->count, c.in_group);
        EXPECT_EQ(m->groups[0]->unit_type, 38);
        int taken = 0;
        for (const FULL_MOBILE_TYPE* u : ships) {
            if (u->mission != m->number)
                continue;
            EXPECT_EQ(u->index, 0);
            EXPECT_EQ(u->seat, taken);
            ++taken;
        }
        EXPECT_EQ(taken, c.in_group);
    }
}

TEST_F(SeaWizard, PatrolPointSnapping)
{
    struct {
        bool water;
        int circuit, x, y;
        int ex, ey;
    } cases[] = {
        {true, 1, 250, 100, 250, 100},   // open water of the inner sea: kept
        {false, 1, 250, 100, 232, 73},   // land inside it: the nearest node of circuit 1
        {true, 1, 100, 100, 206, 86},    // outside the inner sea
        {true, 0, 250, 100, 112, 35},    // circuit 0 inside a water zone, even on water
        {true, 0, 60, 60, 60, 60},       // circuit 0 open water outside both zones: kept
        {false, 0, 399, 312, 380, 311},  // circuit0's last node is never chosen
        {true, 2, 380, 220, 380, 220},   // the east bay
        {false, 2, 380, 220, 368, 224},
        {false, -1, 5, 5, 5, 5},         // no circuit: kept
    };
    for (const auto& c : cases) {
        water_mask(c.water);
        THR_POS_TYPE p;
        p.x = c.x;
        p.y = c.y;
        p.alt = 7;
        snap_patrol_point(c.circuit, &p);
        EXPECT_EQ(p.x, c.ex) << c.circuit << " " << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.ey) << c.circuit << " " << c.x << "," << c.y;
        EXPECT_EQ(p.alt, 7);
    }
}

TEST_F(SeaWizard, ClickedPatrolPointStaysInsideTheTheatre)
{
    lane_port(20, 0, 226, 64, -1, -1, {});
    base* S = Port[0];
    S->circuit = 1;
    S->junction = 3;
    ship_miss[0] = new ship_mission();
    ship_miss[0]->start_site = 20;
    THR_POS_TYPE p = S->pos;
    int circuit = -1;  // no circuit: the point is kept as clicked
    hb.wait_for(plat::kEventBox).click(5, 395).polls(4).key(SW_ENTER, 0);
    EXPECT_EQ(Get_port(0, 1, 22, &p, &circuit), 1);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    delete ship_miss[0];
    ship_miss[0] = nullptr;
}

TEST_F(SeaWizard, AttackAreasOfTheOtherSidesSeaMissions)
{
    lane_port(20, 0, 226, 64, 1, 3, {});
    auto enemy = [](int number, int side, std::initializer_list<std::pair<int, int>> pts) {
        auto* sm = new ship_mission();
        sm->number = number;
        sm->allegiance = side;
        table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, sm);
        sm->create_new_group();
        int i = 0;
        for (const auto& [x, y] : pts) {
            FULL_WYPT_TYPE w;
            w.index = i++;
            w.x = x;
            w.y = y;
            sm->groups[0]->Add_waypoint(w);
        }
    };
    enemy(0, 0, {{50, 50}});                           // own side: no area
    enemy(1, 1, {{100, 100}});                         // one waypoint: its first
    enemy(2, 1, {{150, 150}, {200, 210}, {211, 250}}); // the midpoint of the 2nd and 3rd
    const std::vector<unsigned char> before = visible_page();
    THR_POS_TYPE p;
    int circuit = 1;
    hb.wait_for(plat::kEventBox).key(SW_ENTER, 0);
    EXPECT_EQ(Get_port(0, 1, 19, &p, &circuit), 1);  // the first area's mission number
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100);
    hb.wait_for(plat::kEventBox).click(205 + 116, 384 - 230).polls(4).key(SW_ENTER, 0);
    EXPECT_EQ(Get_port(0, 1, 19, &p, &circuit), 1);
    EXPECT_EQ(p.x, 205);
    EXPECT_EQ(p.y, 230);
    EXPECT_TRUE(visible_page() == before);
    // No mission of another side: nothing to pick, nothing drawn.
    for (int i = 0; i < Qty_Sh_Ms; ++i)
        ship_miss[i]->allegiance = 0;
    EXPECT_EQ(Get_port(0, 1, 19, &p, &circuit), -1);
    EXPECT_TRUE(visible_page() == before);
}

TEST_F(SeaWizard, PatrolAndAreaPicksLeaveTheMapUnderTheEmptyPanel)
{
    // The information panel shows nothing in these two picks: the map
    // under it stays as drawn (colour 100 here).
    lane_port(20, 0, 226, 64, 1, 3, {});
    auto* enemy = new ship_mission();
    enemy->number = 0;
    enemy->allegiance = 1;
    table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, enemy);
    enemy->create_new_group();
    FULL_WYPT_TYPE w;
    w.x = 300;
    w.y = 300;
    enemy->groups[0]->Add_waypoint(w);
    ship_miss[Qty_Sh_Ms] = new ship_mission();  // the mission being made
    ship_miss[Qty_Sh_Ms]->start_site = 20;
    for (int kind : {22, 19}) {
        THR_POS_TYPE p = Port[0]->pos;
        int circuit = 1;
        int inside = -1, corner = -1;
        hb.wait_for(plat::kEventBox).polls(2).marker([&] {
            inside = pixel(170, 150);
            corner = pixel(116, 89);
        });
        hb.key(SW_ENTER, 0);
        EXPECT_NE(Get_port(0, 1, kind, &p, &circuit), -1) << kind;
        EXPECT_EQ(inside, 100) << kind;
        EXPECT_EQ(corner, 100) << kind;
    }
    delete ship_miss[Qty_Sh_Ms];
    ship_miss[Qty_Sh_Ms] = nullptr;
}

TEST_F(SeaWizard, TheStartPicksPanelCoversItsRectangleExactly)
{
    // The panel with the offered port's lines fills columns 116..226 and
    // rows 89..228 in the panel colour, and nothing beside them.
    lane_port(20, 0, 226, 64, 1, 3, {});
    std::vector<int> inside, beside;
    hb.wait_for(plat::kEventBox).polls(2).marker([&] {
        inside = {pixel(116, 89), pixel(226, 89), pixel(116, 228), pixel(226, 228)};
        beside = {pixel(115, 89), pixel(227, 228), pixel(116, 88), pixel(226, 229)};
    });
    hb.key(SW_ENTER, 0);
    THR_POS_TYPE p;
    int circuit = -1;
    EXPECT_EQ(Get_port(0, 0, -1, &p, &circuit), 0);
    EXPECT_EQ(inside, std::vector<int>(4, 174));
    for (int c : beside)
        EXPECT_NE(c, 174);
}

TEST_F(SeaWizard, StartPickTakesTheCircuitOfThePortItChooses)
{
    // Two ports on one spot: the first is chosen at the opening; a click
    // there passes it over and chooses the second, whose circuit is the one
    // written.
    lane_port(20, 0, 226, 64, 1, 3, {});
    lane_port(21, 0, 226, 64, 2, 1, {});
    THR_POS_TYPE p;
    int circuit = -1;
    hb.wait_for(plat::kEventBox).click(115 + 226, 384 - 64).polls(4).key(SW_ENTER, 0);
    EXPECT_EQ(Get_port(0, 0, -1, &p, &circuit), 1);
    EXPECT_EQ(circuit, 2);
    // A click on the chosen port alone keeps its circuit.
    Port[1]->pos.x = 300;
    hb.wait_for(plat::kEventBox).click(115 + 226, 384 - 64).polls(4).key(SW_ENTER, 0);
    EXPECT_EQ(Get_port(0, 0, -1, &p, &circuit), 0);
    EXPECT_EQ(circuit, 1);
}
