// The sea and ground wizards on the sample world's simulator mission: a
// patrol out of the first port of the first side with ports, its leader's
// route on the water of GD_WTR.PCX, a point on land pulled onto the lane,
// and the ground routes between the world's bases on the roads of
// GD_LND.PCX.
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/delete_missions.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "model/roads.h"
#include "model/sea_lanes.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/zone.h"
#include "platform/fg.h"
#include "planning/ground_wizard.h"
#include "planning/map_picker.h"
#include "planning/sea_wizard.h"
#include "views/dialogs/mission_details.h"
#include "kit/msgbox.h"
#include "kit/picture_files.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"
#include "support/window_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int SG_ENTER = 13;

bool mask_at(const plat::PcxPicture& p, int x, int y)
{
    const int row = std::min(399, 400 - y);
    if (x < 0 || row < 0 || x >= p.width || row >= p.height)
        return false;
    return p.pixels[static_cast<size_t>(row) * static_cast<size_t>(p.width) + static_cast<size_t>(x)] == 15;
}

}  // namespace

class SeaGroundOnWorld : public WindowTest {
protected:
    std::vector<shown_box> boxes;
    plat::PcxPicture water, land, abstract;

    void SetUp() override
    {
        WindowTest::SetUp();
        const fs::path& world = shell_test::shared_sample_world();
        ASSERT_TRUE(fs::exists(world));
        for (const char* f : {"SAMPLE.CFG", "VESKARO.BIN", "TGTDAT.BIN", "GD_WTR.PCX", "GD_LND.PCX",
                              "MAP_ABST.PCX", "POLIMAP5.PCX"})
            if (fs::exists(world / f))
                fs::copy_file(world / f, f, fs::copy_options::overwrite_existing);
        clear_plan();
        map_picker::forget_water_mask();
        Global_Mode = 2;
        Global_Veskaro = 1;
        ASSERT_EQ(set_sites_for_sim_mode(0), 1);
        ASSERT_EQ(read_mission_file("SAMPLE.CFG"), 1);
        rebuild_mission_rows();
        ASSERT_EQ(readpcx("GD_WTR.PCX", water), 0);
        ASSERT_EQ(readpcx("GD_LND.PCX", land), 0);
        ASSERT_EQ(readpcx("MAP_ABST.PCX", abstract), 0);
        box_record = &boxes;
    }
    void TearDown() override
    {
        box_record = nullptr;
        clear_plan();
        map_picker::forget_water_mask();
        WindowTest::TearDown();
    }

    // The start port the picker preselects: the first port of the first
    // side with ports that fits the lanes and has room.
    static base* first_port()
    {
        for (int s = 0; s < 6; ++s) {
            bool has = false;
            for (int i = 0; i < port_qty; ++i)
                has = has || (Port[i] != nullptr && Port[i]->allegiance == s);
            if (!has)
                continue;
            for (int i = 0; i < port_qty; ++i)
                if (Port[i] != nullptr && Port[i]->allegiance == s && port_on_lane(Port[i]) &&
                    safe_2_add_miss(Port[i]))
                    return Port[i];
            return nullptr;
        }
        return nullptr;
    }

    // A patrol out of the port with a click at sector (x, y): the leader.
    const group* patrol(int x, int y)
    {
        for (int k = 0; k < 3; ++k) {
            hb.wait_for(plat::kEventBox);
            hb.key(SG_ENTER, 0);  // the side, PATROL, the start port
        }
        hb.wait_for(plat::kEventBox).click(x + 116, 384 - y).polls(4).key(SG_ENTER, 0);
        hb.wait_for(plat::kEventBox);
        hb.key(SG_ENTER, 0);  // the success box
        if (add_miss_sea() != 1)
            return nullptr;
        const ship_mission* m = ship_miss[Qty_Sh_Ms - 1];
        return m->count > 0 ? m->groups[0] : nullptr;
    }
};

TEST_F(SeaGroundOnWorld, PatrolOnTheWaterOfItsLane)
{
    base* S = first_port();
    ASSERT_NE(S, nullptr);
    int n = 0;
    const lane_node* lane = lane_of_circuit(S->circuit, &n);
    // Two nodes along the lane from the junction, where the lane is water.
    const int j = S->junction + 2 < lane_choosable(S->circuit) ? S->junction + 2 : S->junction - 2;
    ASSERT_GE(j, 0);
    const int rows = Total_Sea_Groups;
    const std::vector<unsigned char> before = visible_page();
    const group* g = patrol(lane[j].x, lane[j].y);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(boxes.back().title, "Mission Request Successful.");
    EXPECT_EQ(Total_Sea_Groups, rows + 1);
    EXPECT_EQ(sea_mssns[Total_Sea_Groups - 1]->grp, g);
    EXPECT_TRUE(visible_page() == before);
    for (int i = 0; i < g->wpt_count; ++i)
        EXPECT_TRUE(mask_at(water, g->wpts[i]->x, g->wpts[i]->y))
            << i << ": " << g->wpts[i]->x << "," << g->wpts[i]->y;

    // A point on land comes back as the lane's nearest node: the patrol
    // figure stands round it.
    int lx = -1, ly = -1;
    for (int y = 40; y < 350 && lx < 0; y += 3)
        for (int x = 5; x < 395 && lx < 0; x += 3)
            if (!mask_at(abstract, x, y) && mask_at(land, x, y))
                lx = x, ly = y;
    ASSERT_GE(lx, 0);
    const int node = nearest_lane_node(lane, lane_choosable(S->circuit), lx, ly);
    const group* h = patrol(lx, ly);
    ASSERT_NE(h, nullptr);
    bool corner = false;
    for (int i = 0; i < h->wpt_count; ++i)
        corner = corner || (h->wpts[i]->x == std::max(0, lane[node].x - 3) && h->wpts[i]->y == lane[node].y + 3) ||
                 (h->wpts[i]->x == lane[node].x && h->wpts[i]->y == lane[node].y);
    EXPECT_TRUE(corner) << "node " << node;
}

// A ship waits where its route gives one point twice in a row (a day on an
// as-tasked waypoint): every route between the world's ports and every
// patrol out of them gives a point twice only at the unloading stop and at
// an air-defence point, where the ships are meant to stay.
TEST_F(SeaGroundOnWorld, SeaRoutesRepeatAPointOnlyWhereShipsWait)
{
    auto check = [](int type, const base* S, const base* D, int px, int py) {
        std::vector<sea_point> route;
        if (!sea_route(type, S, D, px, py, route))
            return 0;
        const THR_POS_TYPE& end = type == SEA_FERRY ? D->pos : S->pos;
        route.insert(route.begin(), sea_point{S->pos.x, S->pos.y, false, ACT_LAUNCH});
        route.push_back({end.x, end.y, false, ACT_LANDING});
        for (size_t k = 0; k + 1 < route.size(); ++k) {
            const sea_point &a = route[k], &b = route[k + 1];
            if (a.x != b.x || a.y != b.y)
                continue;
            const bool unloading = a.action == ACT_UNLOAD && b.action == ACT_UNLOAD;
            const bool defending = type == SEA_AIR_DEFENSE && a.x == px && a.y == py;
            EXPECT_TRUE(unloading || defending)
                << "type " << type << " " << S->name << " to " << D->name << ": point " << k << " (" << a.x << ","
                << a.y << ") twice";
        }
        return 1;
    };
    int routes = 0;
    for (int i = 0; i < port_qty; ++i) {
        const base* S = Port[i];
        if (!port_on_lane(S))
            continue;
        for (int j = 0; j < port_qty; ++j)
            if (j != i && Port[j]->allegiance == S->allegiance)
                for (int type : {SEA_SUPPLY, SEA_FERRY})
                    routes += check(type, S, Port[j], 0, 0);
        int n = 0;
        const lane_node* lane = lane_of_circuit(S->circuit, &n);
        for (int k = 0; k < lane_choosable(S->circuit); ++k)
            for (int type : {SEA_PATROL, SEA_AIR_DEFENSE})
                routes += check(type, S, S, lane[k].x, lane[k].y);
    }
    EXPECT_GT(routes, 100);
}

TEST_F(SeaGroundOnWorld, GroundRoutesBetweenBasesStayOnTheRoads)
{
    set_ground_blocs();
    std::vector<THR_POS_TYPE> places;
    for (int i = 0; i < airbase_qty; ++i)
        places.push_back(Airbase[i]->pos);
    for (int i = 0; i < port_qty; ++i)
        places.push_back(Port[i]->pos);
    int routes = 0;
    for (size_t a = 0; a < places.size(); ++a)
        for (size_t b = 0; b < places.size(); ++b) {
            if (a == b)
                continue;
            for (int limit : {13, 28}) {
                int nodes[MAX_WPTS];
                const int c = ground_road_route(places[a], places[b], 0, limit, nodes);
                EXPECT_LE(c, limit) << a << "->" << b;
                for (int i = 0; i < c; ++i)
                    EXPECT_TRUE(mask_at(land, route[nodes[i]].x, route[nodes[i]].y)) << nodes[i];
                ++routes;
            }
        }
    EXPECT_GT(routes, 0);
}

TEST_F(SeaGroundOnWorld, MissionDetailsOnTheSampleMissions)
{
    constexpr int X = 30, Y = 399 / 2 - 63;
    ASSERT_GT(Qty_Sh_Ms, 0);
    ASSERT_GT(Qty_Gr_Ms, 0);
    const std::vector<unsigned char> before = visible_page();
    // Sea: "Add Wypt" on waypoint 0 puts the midpoint in as waypoint 1.
    GSM_Subscript = 0;
    Global_Sea_Mission = ship_miss[0]->number;
    Global_Sea_Group = 0;
    Global_Sea_Wypt = 0;
    const group* s = ship_miss[0]->groups[0];
    const int sea_count = s->wpt_count;
    hb.wait_for(plat::kEventBox).click(X + 175, Y + 103).polls(4).key(SG_ENTER, 0);
    EXPECT_EQ(miss_dtl_dlg(4), 1);
    EXPECT_EQ(s->wpt_count, sea_count + 1);
    EXPECT_EQ(Global_Sea_Wypt, 1);
    EXPECT_TRUE(visible_page() == before);

    // Ground in simulator-mission mode: at most two waypoints.
    GGM_Subscript = 0;
    Global_Grd_Mission = ground_miss[0]->number;
    Global_Grd_Group = 0;
    Global_Grd_Wypt = 0;
    const group* g = ground_miss[0]->groups[0];
    const int grd_count = g->wpt_count;
    hb.wait_for(plat::kEventBox).click(X + 175, Y + 103).polls(4).key(SG_ENTER, 0);
    const int changed = miss_dtl_dlg(5);
    EXPECT_EQ(g->wpt_count, grd_count >= 2 ? grd_count : grd_count + 1);
    EXPECT_EQ(changed, grd_count >= 2 ? 0 : 1);
    EXPECT_TRUE(visible_page() == before);
}
