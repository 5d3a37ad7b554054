// The mission builder: air, ground and sea missions built without dialogs
// on a small theatre (two airbases, a town, ports on one lane, a road
// network of its own), the road walk, and the refusals that leave the plan
// as it was.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "campaign/mission_builder.h"
#include "campaign/mission_builder_parts.h"
#include "campaign/mission_recreate.h"
#include "files/mission_file.h"
#include "model/delete_missions.h"
#include "model/roads.h"
#include "model/sea_lanes.h"
#include "model/supply_ledger.h"
#include "platform/fg.h"
#include "kit/msgbox.h"
#include "support/campaign_dump.h"
#include "support/plan_fixture.h"

namespace {

THR_POS_TYPE pos_at(int x, int y)
{
    THR_POS_TYPE p;
    p.x = x;
    p.y = y;
    return p;
}

struct road_node_def {
    int x, y;
    std::vector<int> links;
    int level;
};

}  // namespace

class MissionBuilder : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        for (int i = 0; i < NUM_ROAD_NODES; ++i)
            saved_route_[i] = route[i];
        world_status_conf[0] = 0;
        world_status_conf[1] = 8;
        world_status_conf[2] = 0;
        backdoor = 0;
        box_record = &boxes;
        forget_land_mask();
    }

    void TearDown() override
    {
        box_record = nullptr;
        for (int i = 0; i < NUM_ROAD_NODES; ++i)
            route[i] = saved_route_[i];
        forget_land_mask();
        RulesTest::TearDown();
    }

public:  // the case tables' lambdas reach the theatre through a reference
    using RulesTest::port_at;
    using RulesTest::site_at;

    // A road network of its own: the given nodes, every other node far away
    // in the north-east corner without links.
    static void network(const std::vector<road_node_def>& nodes)
    {
        for (int i = 0; i < NUM_ROAD_NODES; ++i) {
            node_type n;
            n.index = i;
            n.x = 399;
            n.y = 399;
            n.level = 0;
            n.side = 0;
            if (i < static_cast<int>(nodes.size())) {
                n.x = nodes[static_cast<size_t>(i)].x;
                n.y = nodes[static_cast<size_t>(i)].y;
                n.level = static_cast<uint8_t>(nodes[static_cast<size_t>(i)].level);
                int j = 0;
                for (int l : nodes[static_cast<size_t>(i)].links)
                    n.links[j++] = l;
            }
            route[i] = n;
        }
    }

    // Node 2 is a dead end nearest the destination node 4; node 5 a side
    // road; node 6 stands alone.
    static void dead_end_network()
    {
        network({{101, 99, {1}, 0},
                 {110, 100, {0, 3, 5, 2}, 0},
                 {120, 101, {1}, 0},
                 {110, 110, {1, 4}, 0},
                 {125, 110, {3}, 0},
                 {118, 100, {1}, 0},
                 {300, 300, {}, 0}});
    }

    // The theatre: airbase A (100, 100) with `slx` free SLX and supply 1000,
    // the enemy town T (150, 130), the depot X (126, 111) at the road's end.
    void theatre(int slx = 6)
    {
        A = airbase_at(1, 100, 100);
        A->supply = 1000;
        for (int i = 0; i < slx; ++i)
            unit_at(MEDIUM_AIR, 5, 0, 1, 100, 100);
        T = site_at(5, 150, 130, 1, "TOWN");
        structures(T, {12, 13});
        X = site_at(2, 126, 111, 0, "DEPOT");
        dead_end_network();
    }

    // Ports of lane 1: S (junction 3, exits (231, 70) and (228, 66)) with
    // supply 500, and D near node 6. Named, as a theatre's ports are: the
    // mission file finds a base again by its name.
    void ports()
    {
        S = port_at(20, 226, 64);
        named(S, "SOUTHPORT");
        S->supply = 500;
        S->circuit = 1;
        S->junction = 3;
        exits(S, {{231, 70}, {228, 66}});
        D = port_at(21, 236, 186);
        named(D, "DESTPORT");
        D->circuit = 1;
        D->junction = 6;
    }

    static void named(base* b, const char* name) { std::snprintf(b->name, sizeof b->name, "%s", name); }

    static void exits(base* p, std::initializer_list<std::pair<int, int>> pts)
    {
        for (const auto& [x, y] : pts) {
            auto* r = new int32_t[5]{x, y, 0, 0, 0};
            p->approach[p->approach_qty++] = r;
        }
    }

    void ships(base* p, int type, int n)
    {
        for (int i = 0; i < n; ++i)
            unit_at(MEDIUM_SEA, type, 0, p->site_id, p->pos.x, p->pos.y);
    }

    void trucks(int type, int n, int x = 100, int y = 100)
    {
        for (int i = 0; i < n; ++i)
            unit_at(MEDIUM_GROUND, type, 0, -1, x, y);
    }

    int air(int type, THR_POS_TYPE to, int base_index = -1, long tot = -1, int tgt_ref = -1, int tgt_index = -1)
    {
        return Create_Mission(MEDIUM_AIR, 0, type, -1, A->pos, to, base_index, tgt_ref, tgt_index, tot, 1);
    }

    int sea(int type, THR_POS_TYPE to, int base_index = 0)
    {
        return Create_Mission(MEDIUM_SEA, 0, type, -1, S->pos, to, base_index, -1, -1, -1, 1);
    }

    int ground(int type, THR_POS_TYPE to, int announce = 1)
    {
        return Create_Mission(MEDIUM_GROUND, 0, type, -1, A->pos, to, -1, -1, -1, -1, announce);
    }

    // Everything a build may touch: the campaign dump, zone weights, base
    // reservations, list rows, counts and change counters but element 3.
    static std::string state()
    {
        std::string s = test_support::campaign_dump();
        for (auto& row : zone_array)
            for (int v : row)
                s += std::to_string(v) + ",";
        auto slots = [&s](base* const* table, int qty) {
            for (int i = 0; i < qty; ++i)
                for (int k = 0; k < table[i]->tslot_qty; ++k) {
                    const TIMESLOT_TYPE& t = *table[i]->tslots[k];
                    s += "\nslot " + std::to_string(t.mission) + "/" + std::to_string(t.index) + " " +
                         std::to_string(t.hour) + ":" + std::to_string(t.minute);
                }
        };
        slots(Airbase, airbase_qty);
        slots(Port, port_qty);
        for (int v : {Total_Air_Flights, Total_Sea_Groups, Total_Grd_Groups, Qty_Pl_Ms, Qty_Sh_Ms, Qty_Gr_Ms,
                      Num_Missions})
            s += "\n" + std::to_string(v);
        for (int i = 0; i < 15; ++i)
            if (i != 3)
                s += " " + std::to_string(changes[i]);
        return s;
    }

    static std::string xy_of(const THR_POS_TYPE& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string xy(const FULL_WYPT_TYPE* w) { return std::to_string(w->x) + "," + std::to_string(w->y); }

    template <class M>
    static std::vector<std::string> route_of(const M* m)
    {
        std::vector<std::string> out;
        for (int i = 0; i < m->wpt_count; ++i)
            out.push_back(xy(m->wpts[i]) + "/" + std::to_string(m->wpts[i]->action));
        return out;
    }

    std::vector<shown_box> boxes;
    base* A = nullptr;
    base* S = nullptr;
    base* D = nullptr;
    Target_Site* T = nullptr;
    Target_Site* X = nullptr;

private:
    node_type saved_route_[NUM_ROAD_NODES];
};

// ---- Air -------------------------------------------------------------------

// A point is held to the theatre only when it lies outside: sector 400 less
// an offset is inside and stays; past an edge the sector is brought in, and
// an offset still off the map goes.
TEST(HoldInTheatre, OnlyPointsOutsideMove)
{
    struct {
        int sector, offset, held_sector, held_offset;
    } cases[] = {
        {400, -1, 400, -1}, {400, 0, 399, 0},   {399, 2047, 399, 2047}, {399, 2048, 399, 0},
        {0, 0, 0, 0},       {0, -1, 0, 0},      {-1, 0, 0, 0},          {5, -300, 5, -300},
    };
    for (const auto& c : cases) {
        FULL_WYPT_TYPE w;
        w.x = w.y = c.sector;
        w.x_off = w.y_off = c.offset;
        builder::hold_in_theatre(w);
        EXPECT_EQ(w.x, c.held_sector) << c.sector << " " << c.offset;
        EXPECT_EQ(w.x_off, c.held_offset) << c.sector << " " << c.offset;
        EXPECT_EQ(w.y, c.held_sector);
        EXPECT_EQ(w.y_off, c.held_offset);
    }
}

TEST_F(MissionBuilder, StrikeMissionFlightsRouteUnitsAndSupply)
{
    theatre();
    ASSERT_EQ(air(4, T->pos), 1);
    ASSERT_EQ(Qty_Pl_Ms, 1);
    EXPECT_EQ(Num_Missions, 1);
    plane_mission* m = plane_miss[0];
    EXPECT_EQ(m->number, 0);
    EXPECT_EQ(m->vc_gen, 2);
    EXPECT_EQ(m->start_site, 1);
    EXPECT_EQ(m->mis_type, 4);
    ASSERT_EQ(m->count, 3);
    // Strike (the master), then the optional escort and WW in task order.
    const int tasks[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const flight* f = m->flights[i];
        EXPECT_EQ(f->task, tasks[i]);
        EXPECT_EQ(f->master, i == 0 ? 1 : 0);
        EXPECT_EQ(f->count, 2);
        EXPECT_EQ(f->ac_type, 5);
        for (int k = 0; k < 2; ++k) {
            FULL_MOBILE_TYPE* u = f->aircraft[k];
            ASSERT_NE(u, nullptr);
            EXPECT_EQ(u->flight, f);
            EXPECT_EQ(u->mission, 0);
            EXPECT_EQ(u->index, i);
            EXPECT_EQ(u->seat, k);
            EXPECT_NE(f->pilots[k], nullptr);
        }
    }
    const std::vector<std::string> master = {"100,100/1", "105,105/0", "150,123/3", "150,130/8",
                                             "145,125/0", "105,105/0", "100,100/2"};
    EXPECT_EQ(route_of(m->flights[0]), master);
    EXPECT_EQ(m->flights[0]->wpts[3]->alt, 6);
    // The companions fly the route without attacking.
    const std::vector<std::string> companion = {"100,100/1", "105,105/0", "150,123/0", "150,130/0",
                                                "145,125/0", "105,105/0", "100,100/2"};
    EXPECT_EQ(route_of(m->flights[1]), companion);
    EXPECT_EQ(m->flights[2]->wpts[3]->alt, 80);
    // Each aircraft weighs twice on its zone; each costs its airbase 20.
    EXPECT_EQ(zone_total(), 12);
    EXPECT_EQ(A->supply, 1000 - 6 * 20);
    EXPECT_EQ(Total_Air_Flights, 3);
    EXPECT_EQ(changes[3], 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Mission Request Successful.");
    EXPECT_EQ(boxes[0].lines.back(), "Mission Number 1 has been created.");
}

TEST_F(MissionBuilder, FerryFlightsAttackNoMission)
{
    // The destination airbase is the second of the table: a ferry flies to
    // it but stores no target mission (index 1 would name mission 1).
    theatre();
    base* B = airbase_at(2, 130, 120);
    ASSERT_EQ(air(13, B->pos), 1);
    const plane_mission* m = plane_miss[0];
    ASSERT_GE(m->count, 1);
    for (int i = 0; i < m->count; ++i) {
        EXPECT_EQ(m->flights[i]->tgt_mission, 0);
        EXPECT_EQ(m->flights[i]->tgt_index, 0);
    }
}

TEST_F(MissionBuilder, StrikeShapesAroundBaseAndTarget)
{
    struct {
        int bx, by, tx, ty;
        std::vector<std::string> wpts;  // waypoints 1 to 5
    } cases[] = {
        // Far from the base side of the target: outbound falls back to the
        // target side.
        {200, 200, 150, 130, {"145,125/0", "150,137/3", "150,130/8", "155,135/0", "145,125/0"}},
        // A target nearer than 12.5 miles: distances 3, 2 and 2.
        {100, 100, 103, 103, {"102,102/0", "103,100/3", "103,103/8", "101,101/0", "102,102/0"}},
    };
    for (const auto& c : cases) {
        plan_test::clear_test_plan();
        A = airbase_at(1, c.bx, c.by);
        A->supply = 1000;
        unit_at(MEDIUM_AIR, 5, 0, 1, c.bx, c.by);
        unit_at(MEDIUM_AIR, 5, 0, 1, c.bx, c.by);
        structures(site_at(5, c.tx, c.ty, 1, "TOWN"), {12});
        ASSERT_EQ(air(4, pos_at(c.tx, c.ty)), 1);
        const flight* f = plane_miss[0]->flights[0];
        ASSERT_EQ(plane_miss[0]->count, 1);  // no escort or WW aircraft left
        std::vector<std::string> got = route_of(f);
        ASSERT_EQ(got.size(), 7u);
        EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.end() - 1), c.wpts) << c.bx;
    }
}

TEST_F(MissionBuilder, TakeOffAndTimeOnTarget)
{
    // An interception 99 miles away at 1:00, the clock at 0:00: flying time
    // trunc(99 × 1.2) / 450 hours = 944 seconds, so the flight asks to take
    // off at 0:44:16; its provisional waypoints follow 2 minutes apart (an
    // interception is not retimed).
    world_status_conf[1] = 0;
    theatre(2);
    const THR_POS_TYPE to = pos_at(139, 100);
    ASSERT_EQ(distance(A->pos, to), 99);
    ASSERT_EQ(air(1, to, -1, 3600, 7, 0), 1);
    const flight* f = plane_miss[0]->flights[0];
    EXPECT_EQ(f->tgt_mission, 7);
    ASSERT_EQ(f->wpt_count, 5);
    EXPECT_EQ(wpt_secs(f->wpts[0]), 2656 + 120);
    // Over the target at 0:50:16, outside its neighbours' times: kept.
    EXPECT_EQ(xy(f->wpts[2]), "139,100");
    EXPECT_EQ(wpt_secs(f->wpts[2]), 2656 + 360);

    // A strike retimed from its take-off gets the time on target on the
    // waypoint over the target when it lies between its neighbours.
    plan_test::clear_test_plan();
    world_status_conf[1] = 8;
    theatre(2);
    const long tot = hms(8, 28);
    ASSERT_EQ(air(4, T->pos, -1, tot), 1);
    const flight* s = plane_miss[0]->flights[0];
    ASSERT_EQ(xy(s->wpts[3]), "150,130");
    EXPECT_LE(wpt_secs(s->wpts[2]), tot);
    EXPECT_GE(wpt_secs(s->wpts[4]), tot);
    EXPECT_EQ(wpt_secs(s->wpts[3]), tot);
}

TEST_F(MissionBuilder, AircraftWithoutRangeUseATankerOnStation)
{
    // A strike 563 miles away: SLX reach 1090 of the 1126 miles asked.
    Global_Reserved_Sanctity = 1;
    theatre(2);
    Target_Site* far = site_at(5, 100, 320, 1, "FAR");
    structures(far, {12});
    ASSERT_EQ(distance(A->pos, far->pos), 563);
    EXPECT_EQ(air(4, far->pos), 0) << "no tanker on station";

    // A refueller patrol of the side on station from 8:00 to 16:00.
    // A refueller patrol of the side on station from 8:00 to 16:00, its
    // refuelling point 51 miles from the target: 563 + 51 is in reach.
    plane_mission* tk = RulesTest::air(0, 8, 1);
    add_flight(tk, 4, 17, 1, {wp(100, 100, 0, 1, 8), wp(100, 300, 250, 6, 9), wp(100, 100, 0, 2, 16)});
    EXPECT_EQ(Create_Mission(MEDIUM_AIR, 0, 4, -1, A->pos, far->pos, -1, -1, -1, -1, 0), 1);
}

// A refueller patrol from 20:00 that lands at 02:00 of the next day is on
// station through the evening; one that landed before it took off would
// never be.
TEST_F(MissionBuilder, ATankerLandingPastMidnightIsOnStationUntilThen)
{
    Global_Reserved_Sanctity = 1;
    theatre(2);
    Target_Site* far = site_at(5, 100, 320, 1, "FAR");
    structures(far, {12});
    plane_mission* tk = RulesTest::air(0, 8, 1);
    add_flight(tk, 4, 17, 1, {wp(100, 100, 0, 1, 20), wp(100, 300, 250, 6, 21), wp(100, 100, 0, 2, 2)});
    EXPECT_EQ(Create_Mission(MEDIUM_AIR, 0, 4, -1, A->pos, far->pos, -1, -1, -1, -1, 0), 1);
}

TEST_F(MissionBuilder, PatrolTypesWithoutAFlightAreRefused)
{
    // Types 9 and 12 have only an optional flight: without aircraft no
    // mission is left.
    theatre(0);
    for (int type : {9, 12}) {
        const std::string before = state();
        EXPECT_EQ(air(type, T->pos, -1, -1, 0, 0), 0) << type;
        EXPECT_EQ(state(), before);
    }
}

// ---- Ground ----------------------------------------------------------------

TEST_F(MissionBuilder, GroundSupplyFollowsTheRoadAndItsEscort)
{
    theatre(0);
    A->supply = 6000;
    A->idle_supply_units[MEDIUM_GROUND] = 2;
    trucks(49, 2);
    trucks(55, 2);
    ASSERT_EQ(ground(17, X->pos), 1);
    ASSERT_EQ(Qty_Gr_Ms, 1);
    ground_mission* m = ground_miss[0];
    EXPECT_EQ(m->start_site, -1);
    EXPECT_EQ(m->vc_gen, 2);
    ASSERT_EQ(m->count, 2);
    EXPECT_EQ(m->groups[0]->task, 12);
    EXPECT_EQ(m->groups[1]->task, 0);
    // The walk through the dead end: nodes 0, 1, 3, 4.
    const std::vector<std::string> expected = {"100,100/0", "101,99/0",  "110,100/0", "110,110/0",
                                               "125,110/0", "126,111/9", "126,111/9", "125,110/0",
                                               "110,110/0", "110,100/0", "101,99/0",  "100,100/0"};
    EXPECT_EQ(route_of(m->groups[0]), expected);
    std::vector<std::string> escort = route_of(m->groups[1]);
    EXPECT_EQ(escort, expected);
    for (group* g : {m->groups[0], m->groups[1]})
        for (int b = 0; b < g->count; ++b) {
            ASSERT_NE(g->units[b], nullptr);
            EXPECT_EQ(g->units[b]->group, g);
            EXPECT_EQ(g->units[b]->seat, b);
        }
    EXPECT_EQ(Total_Grd_Groups, 2);
}

TEST_F(MissionBuilder, GroundSupplySizedByIdleUnitsOfItsSite)
{
    struct {
        int idle, trucks, expected;
    } cases[] = {{4, 5, 4}, {0, 5, 1}, {9, 9, 6}};
    for (const auto& c : cases) {
        plan_test::clear_test_plan();
        theatre(0);
        A->supply = 6000;
        A->idle_supply_units[MEDIUM_GROUND] = c.idle;
        trucks(49, c.trucks);
        ASSERT_EQ(ground(17, X->pos, 0), 1) << c.idle;
        EXPECT_EQ(ground_miss[0]->groups[0]->count, c.expected) << c.idle;
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(MissionBuilder, PointAirDefenceIsOneWaypointAtTheStart)
{
    theatre(0);
    trucks(55, 2);
    ASSERT_EQ(Create_Mission(MEDIUM_GROUND, 0, 10, -1, A->pos), 1);
    const group* g = ground_miss[0]->groups[0];
    EXPECT_EQ(route_of(g), std::vector<std::string>{"100,100/13"});
    EXPECT_EQ(boxes.size(), 1u);  // the five-argument form announces
}

TEST_F(MissionBuilder, RoadWalkBacktracksOutOfADeadEnd)
{
    dead_end_network();
    int nodes[MAX_ROAD_ROUTE];
    int c = 0;
    ASSERT_EQ(road_route(pos_at(100, 100), pos_at(126, 111), 0, 17, nodes, &c), 1);
    EXPECT_EQ(std::vector<int>(nodes, nodes + c), (std::vector<int>{0, 1, 3, 4}));
    // A last node standing on the destination is dropped.
    ASSERT_EQ(road_route(pos_at(100, 100), pos_at(125, 110), 0, 17, nodes, &c), 1);
    EXPECT_EQ(std::vector<int>(nodes, nodes + c), (std::vector<int>{0, 1, 3}));
    // A node without roads: the walk gives up.
    EXPECT_EQ(road_route(pos_at(300, 300), pos_at(126, 111), 0, 17, nodes, &c), 0);
}

TEST_F(MissionBuilder, RoadRouteShortenedToWhatAGroupHolds)
{
    // A road of 30 nodes in a line, 12 sectors apart.
    auto line = [](std::function<int(int)> level) {
        std::vector<road_node_def> n;
        for (int i = 0; i < 30; ++i) {
            std::vector<int> links;
            if (i > 0)
                links.push_back(i - 1);
            if (i < 29)
                links.push_back(i + 1);
            n.push_back({10 + 12 * i, 50, links, level(i)});
        }
        network(n);
    };
    auto seq = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i)
            v.push_back(i);
        return v;
    };
    auto cat = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct {
        std::function<int(int)> level;
        int type;
        std::vector<int> expected;
    } cases[] = {
        // Class 2 first (nodes 1-10), then class 1 from the earliest.
        {[](int i) { return i >= 1 && i <= 10 ? 2 : i >= 11 && i <= 20 ? 1 : 0; }, 17,
         cat(cat({0}, seq(18, 28)), {29})},
        // A relocation keeps 28.
        {[](int i) { return i >= 1 && i <= 10 ? 2 : 0; }, 13, cat({0}, seq(3, 29))},
        // Then nodes with few links; never-dropped nodes stay.
        {[](int i) { return i == 5 || i == 6 ? 255 : 0; }, 17, cat(cat({0, 5, 6}, seq(20, 28)), {29})},
    };
    for (const auto& c : cases) {
        line(c.level);
        int nodes[MAX_ROAD_ROUTE];
        int n = 0;
        ASSERT_EQ(road_route(pos_at(10, 50), pos_at(360, 52), 0, c.type, nodes, &n), 1);
        EXPECT_EQ(std::vector<int>(nodes, nodes + n), c.expected) << c.type;
    }
}

TEST_F(MissionBuilder, SameNearestNodeGoesStraightUnlessWaterLiesBetween)
{
    dead_end_network();
    TempDir dir("builder", TempDir::Enter);
    // Land everywhere but sector (water_x, 106) (none for -1).
    auto mask = [&](int water_x) {
        std::vector<uint8_t> px(400 * 400, 15);
        if (water_x >= 0)
            px[294 * 400 + water_x] = 1;
        const std::vector<uint8_t> pal(768, 0);
        dir.write("GD_LND.PCX", plat::encode_pcx(px.data(), 400, 400, pal.data()));
        forget_land_mask();
    };
    int nodes[MAX_ROAD_ROUTE];
    int c = -1;
    mask(-1);
    ASSERT_EQ(road_route(pos_at(100, 106), pos_at(103, 106), 0, 17, nodes, &c), 1);
    EXPECT_EQ(c, 0);
    mask(101);
    ASSERT_EQ(road_route(pos_at(100, 106), pos_at(103, 106), 0, 17, nodes, &c), 1);
    ASSERT_EQ(c, 1);
    EXPECT_EQ(nodes[0], 0);
    // Sector row 0 is read on the picture's last row.
    EXPECT_EQ(water_in_path(pos_at(10, 0), pos_at(17, 0)), 0);

    // From (100, 106) to (107, 106) the six samples are x = 101 to 106: water
    // at the last of them counts, water at either end point does not.
    const struct {
        int water_x, expected;
    } ends[] = {{101, 1}, {106, 1}, {100, 0}, {107, 0}};
    for (const auto& e : ends) {
        mask(e.water_x);
        EXPECT_EQ(water_in_path(pos_at(100, 106), pos_at(107, 106)), e.expected) << e.water_x;
    }
}

// ---- Sea -------------------------------------------------------------------

TEST_F(MissionBuilder, SeaPatrolAlongItsLane)
{
    ports();
    ships(S, 38, 3);
    ASSERT_EQ(sea(1, D->pos), 1);
    ship_mission* m = ship_miss[0];
    EXPECT_EQ(m->start_site, 20);
    ASSERT_EQ(m->count, 1);
    // A patrol takes two of the port's three ships; the third stays free.
    EXPECT_EQ(m->groups[0]->count, 2);
    int taken = 0;
    for (int i = 0; i < Num_Mobiles; ++i)
        taken += Mobile[i]->medium == MEDIUM_SEA && Mobile[i]->mission == m->number ? 1 : 0;
    EXPECT_EQ(taken, 2);
    const std::vector<std::string> expected = {
        "226,64/15", "228,66/0",  "231,70/0",  "232,73/0",  "206,86/0",  "210,128/0",
        "234,184/0", "233,183/0", "239,183/0", "239,189/0", "233,189/0", "234,184/0",
        "210,128/0", "206,86/0",  "232,73/0",  "231,70/0",  "228,66/0",  "226,64/2"};
    EXPECT_EQ(route_of(m->groups[0]), expected);
}

TEST_F(MissionBuilder, SeaSupplyMovesToTheOuterLane)
{
    // Lane 0 nodes 0 and 12, two exits each: 38 waypoints on the lane.
    S = port_at(20, 125, 9);
    S->supply = 500;
    S->circuit = 0;
    S->junction = 0;
    exits(S, {{123, 3}, {124, 6}});
    D = port_at(21, 240, 360);
    D->circuit = 0;
    D->junction = 12;
    exits(D, {{239, 353}, {240, 357}});
    ships(S, 36, 6);
    ships(S, 38, 3);
    ASSERT_EQ(sea(5, D->pos), 1);
    ship_mission* m = ship_miss[0];
    ASSERT_EQ(m->count, 3);
    EXPECT_EQ(m->groups[0]->task, 12);
    EXPECT_EQ(m->groups[1]->task, 12);
    EXPECT_EQ(m->groups[2]->task, 0);
    EXPECT_EQ(m->groups[0]->count, 3);
    EXPECT_EQ(m->groups[1]->count, 3);
    // The escort is two ships although the port has three free.
    EXPECT_EQ(m->groups[2]->count, 2);
    int free_escorts = 0;
    for (int i = 0; i < Num_Mobiles; ++i)
        free_escorts += Mobile[i]->type == 38 && Mobile[i]->mission != m->number ? 1 : 0;
    EXPECT_EQ(free_escorts, 1);
    // Every group holds the ships taken for it, each in its seat.
    for (int g = 0; g < m->count; ++g)
        for (int i = 0; i < m->groups[g]->count; ++i) {
            const FULL_MOBILE_TYPE* u = m->groups[g]->units[i];
            ASSERT_NE(u, nullptr) << g << " " << i;
            EXPECT_EQ(u->group, m->groups[g]);
            EXPECT_EQ(u->mission, m->number);
            EXPECT_EQ(u->index, g);
            EXPECT_EQ(u->seat, i);
        }
    EXPECT_EQ(verify_mobs_2_flts(), 1);
    const std::vector<std::string> expected = {
        "125,9/15",  "124,6/0",   "123,3/0",   "110,25/0",  "50,5/0",    "8,118/0",   "250,378/0",
        "239,353/0", "240,357/0", "240,360/9", "240,360/9", "240,357/0", "239,353/0", "250,378/0",
        "8,118/0",   "50,5/0",    "110,25/0",  "123,3/0",   "124,6/0",   "125,9/2"};
    EXPECT_EQ(route_of(m->groups[0]), expected);
    EXPECT_EQ(route_of(m->groups[1]), expected);
    EXPECT_EQ(route_of(m->groups[2]), expected);
}

// ---- Refusals --------------------------------------------------------------

TEST_F(MissionBuilder, RefusalsLeaveThePlanAsItWas)
{
    struct refusal {
        const char* name;
        std::function<void(MissionBuilder&)> setup;
        std::function<int(MissionBuilder&)> call;
        int raised;  // changes[3] left raised
    };
    auto strike = [](MissionBuilder& t) { return t.air(4, t.T->pos); };
    const refusal cases[] = {
        {"mission limit", [](MissionBuilder&) { Num_Missions = 1000; }, strike, 0},
        {"zone room",
         [](MissionBuilder&) { zone_array[(399 - 100) / 10][100 / 10] = ZONE_CAPACITY - 5; }, strike, 0},
        {"base supply", [](MissionBuilder& t) { t.A->supply = 159; }, strike, 0},
        {"no base", [](MissionBuilder&) {},
         [](MissionBuilder& t) { return Create_Mission(MEDIUM_AIR, 0, 4, -1, pos_at(101, 100), t.T->pos, -1, -1, -1, -1, 1); },
         0},
        {"medium 3", [](MissionBuilder&) {},
         [](MissionBuilder& t) { return Create_Mission(3, 0, 4, -1, t.A->pos, t.T->pos, -1, -1, -1, -1, 1); }, 0},
        {"no target site", [](MissionBuilder&) {}, [](MissionBuilder& t) { return t.air(4, pos_at(170, 170)); }, 1},
        {"no aircraft",
         [](MissionBuilder&) {
             for (int i = 0; i < Num_Mobiles; ++i)
                 Mobile[i]->type = 4;  // an airborne radar flies no strike
         },
         strike, 1},
        {"list full after a complete flight (reserves activated)",
         [](MissionBuilder&) {
             Global_Reserved_Sanctity = 0;
             for (int i = 0; i < Num_Mobiles; ++i) {
                 Mobile[i]->status = UNIT_RESERVED;
                 Mobile[i]->home_site = 9;
             }
             Total_Air_Flights = MAX_MSSN_ROWS;
         },
         strike, 1},
        {"simulator mode: slots without units", [](MissionBuilder&) { Global_Mode = 2; }, strike, 1},
        {"ground: no units", [](MissionBuilder&) {}, [](MissionBuilder& t) { return t.ground(17, t.X->pos); }, 1},
        {"ground: no road route",
         [](MissionBuilder& t) {
             t.A->supply = 6000;
             t.A->idle_supply_units[MEDIUM_GROUND] = 3;
             t.trucks(49, 3);
         },
         [](MissionBuilder& t) { return t.ground(17, pos_at(300, 300)); }, 1},
        {"sea: port supply", [](MissionBuilder& t) { t.S->supply = 99; },
         [](MissionBuilder& t) { return t.sea(1, t.D->pos); }, 0},
        {"sea: no start port", [](MissionBuilder&) {}, [](MissionBuilder& t) { return t.sea(1, t.D->pos, -1); }, 1},
        {"sea: destination beside a port", [](MissionBuilder&) {},
         [](MissionBuilder& t) { return t.sea(1, pos_at(t.D->pos.x + 1, t.D->pos.y)); }, 1},
        {"sea: ports on different lanes", [](MissionBuilder& t) { t.D->circuit = 0; },
         [](MissionBuilder& t) { return t.sea(5, t.D->pos); }, 1},
        {"sea: ferry past 30 waypoints",
         [](MissionBuilder& t) {
             t.S->circuit = t.D->circuit = 0;
             t.S->junction = 0;
             t.D->junction = 18;
             exits(t.S, {{1, 1}, {2, 2}, {3, 3}});
             exits(t.D, {{4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}});
         },
         [](MissionBuilder& t) { return t.sea(13, t.D->pos); }, 1},
        {"sea: no ships", [](MissionBuilder&) { Mobile[Num_Mobiles - 1]->type = 60; },
         [](MissionBuilder& t) { return t.sea(1, t.D->pos); }, 1},
    };
    for (const refusal& c : cases) {
        plan_test::clear_test_plan();
        theatre(2);
        ports();
        ships(S, 38, 1);
        changes[3] = 0;
        c.setup(*this);
        const std::string before = state();
        EXPECT_EQ(c.call(*this), 0) << c.name;
        EXPECT_EQ(state(), before) << c.name;
        EXPECT_EQ(changes[3], c.raised) << c.name;
        EXPECT_TRUE(boxes.empty()) << c.name;
        Total_Air_Flights = 0;
        Global_Mode = 1;
    }
}

// Asking whether an air mission would be built runs the builder's own
// tests and leaves everything as it was, change counters included; its
// answer is the build's, and a refusal, asked or built, says why.
TEST_F(MissionBuilder, AskingWhetherAnAirMissionBuildsLeavesThePlanAndSaysWhy)
{
    struct asked {
        const char* name;
        std::function<void(MissionBuilder&)> setup;
        const char* why;  // the reason's first line; null when it builds
    };
    const asked cases[] = {
        {"builds", [](MissionBuilder&) {}, nullptr},
        {"mission limit", [](MissionBuilder&) { Num_Missions = 1000; }, "The plan holds as many missions"},
        {"zone room", [](MissionBuilder&) { zone_array[(399 - 100) / 10][100 / 10] = ZONE_CAPACITY - 5; },
         "Too many units are under way"},
        {"base supply", [](MissionBuilder& t) { t.A->supply = 159; }, "has too little supply"},
        {"no aircraft",
         [](MissionBuilder&) {
             for (int i = 0; i < Num_Mobiles; ++i)
                 Mobile[i]->type = 4;  // an airborne radar flies no strike
         },
         "There are insufficient free assets"},
        {"out of range",
         [](MissionBuilder& t) {
             Global_Reserved_Sanctity = 1;
             Target_Site* far = t.site_at(5, 100, 320, 1, "FAR");
             structures(far, {12});
             t.T = far;
         },
         "A refueller must be placed within"},
    };
    for (const asked& c : cases) {
        SCOPED_TRACE(c.name);
        plan_test::clear_test_plan();
        theatre(2);
        changes[3] = 0;
        boxes.clear();
        c.setup(*this);
        const std::string before = state();
        const int builds = Air_Mission_Builds(0, 4, A->pos, T->pos, -1, -1, -1, -1);
        EXPECT_EQ(builds, c.why == nullptr ? 1 : 0);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(changes[3], 0);
        EXPECT_TRUE(boxes.empty());
        if (c.why != nullptr) {
            ASSERT_FALSE(Mission_Refusal().empty());
            EXPECT_NE(Mission_Refusal()[0].find(c.why), std::string::npos) << Mission_Refusal()[0];
            const std::vector<std::string> asked_why = Mission_Refusal();
            EXPECT_EQ(air(4, T->pos), 0);
            EXPECT_EQ(Mission_Refusal(), asked_why);
        } else {
            EXPECT_EQ(air(4, T->pos), 1);
        }
        Global_Reserved_Sanctity = 0;
    }
}

TEST_F(MissionBuilder, LimitsOneShortOfRefusalStillBuild)
{
    struct {
        const char* name;
        std::function<void(MissionBuilder&)> setup;
    } cases[] = {
        {"999 missions", [](MissionBuilder&) { Num_Missions = 999; }},
        {"6 of zone room", [](MissionBuilder&) { zone_array[(399 - 100) / 10][100 / 10] = ZONE_CAPACITY - 6; }},
        {"supply 160", [](MissionBuilder& t) { t.A->supply = 160; }},
    };
    for (const auto& c : cases) {
        plan_test::clear_test_plan();
        theatre(2);
        c.setup(*this);
        EXPECT_EQ(air(4, T->pos), 1) << c.name;
    }
    plan_test::clear_test_plan();
    ports();
    S->supply = 100;
    ships(S, 38, 2);
    EXPECT_EQ(sea(1, D->pos), 1);
}

// ---- The mission file ------------------------------------------------------

TEST_F(MissionBuilder, BuiltMissionsSurviveTheMissionFile)
{
    theatre();
    A->supply = 6000;
    trucks(49, 2);
    ports();
    ships(S, 38, 2);
    // A combat air patrol: a strike's waypoint moves onto its target's
    // structures when a file is read, which is the reader's business.
    ASSERT_EQ(air(2, T->pos), 1);
    ASSERT_EQ(ground(17, X->pos), 1);
    ASSERT_EQ(sea(1, D->pos), 1);
    TempDir dir("builder", TempDir::Enter);
    auto missions = [] {
        const std::string d = test_support::campaign_dump();
        return d.substr(d.find("mission "));
    };
    const std::string before = missions();
    ASSERT_EQ(save_mission_file("BUILT.CFG"), 1);
    clear_missions();
    ASSERT_EQ(read_mission_file("BUILT.CFG"), 1);
    EXPECT_EQ(missions(), before);
}

TEST_F(MissionBuilder, BlocsFromMutualAttitudes)
{
    signed char rows[6][7] = {};
    for (int s = 0; s < 6; ++s)
        Alleg_Array[s] = rows[s];
    // Side 3 and side 0 at 100 both ways: bloc +1, although hostile to 1.
    rows[0][1 + 3] = rows[3][1 + 0] = 100;
    rows[1][1 + 3] = rows[3][1 + 1] = -100;
    // Side 2 and side 1 at 99: not enough.
    rows[1][1 + 2] = rows[2][1 + 1] = 99;
    // Side 4 and side 1 both below -99: bloc +1; side 5 hostile to 0: -1.
    rows[1][1 + 4] = rows[4][1 + 1] = -100;
    rows[0][1 + 5] = rows[5][1 + 0] = -100;
    const int8_t kept = Alleg_Mtx[39][10];
    Alleg_Mtx[39][10] = 5;
    network({{100, 0, {}, 0}, {100, 5, {}, 0}});
    rebuild_blocs();
    EXPECT_EQ(std::vector<int>(super_alleg, super_alleg + 6), (std::vector<int>{1, -1, 0, 1, 1, -1}));
    // Sector row 0 lies in the southernmost zone row, as row 5 does.
    EXPECT_EQ(static_cast<signed char>(route[0].side), -1);
    EXPECT_EQ(static_cast<signed char>(route[1].side), -1);
    Alleg_Mtx[39][10] = kept;
    for (auto& r : Alleg_Array)
        r = nullptr;
}

TEST_F(MissionBuilder, FiveArgumentCapPatrolsOverItsStartInsideTheTheatre)
{
    struct {
        int x, y;
        std::vector<std::string> box;
    } cases[] = {
        {100, 100, {"98,98/6", "102,98/6", "102,102/6", "98,102/7"}},
        {1, 398, {"0,396/6", "3,396/6", "3,399/6", "0,399/7"}},
    };
    for (const auto& c : cases) {
        plan_test::clear_test_plan();
        boxes.clear();
        theatre(0);
        A->pos.x = c.x;
        A->pos.y = c.y;
        for (int i = 0; i < 4; ++i)
            unit_at(MEDIUM_AIR, 5, 0, 1, c.x, c.y);
        ASSERT_EQ(Create_Mission(MEDIUM_AIR, 0, 2, -1, A->pos), 1) << c.x;
        const flight* f = plane_miss[0]->flights[0];
        ASSERT_EQ(f->wpt_count, 6);
        const std::string home = std::to_string(c.x) + "," + std::to_string(c.y);
        std::vector<std::string> expected{home + "/1"};
        expected.insert(expected.end(), c.box.begin(), c.box.end());
        expected.push_back(home + "/2");
        EXPECT_EQ(route_of(f), expected) << c.x;
        EXPECT_EQ(boxes.size(), 1u);
    }
}

TEST_F(MissionBuilder, RoutesNearTheMapsEdgeStayInsideTheTheatreAndReadBack)
{
    // A strike from the south of a target at y 4: outbound falls back to
    // the target side, 5 below it (y -1). An AWACS patrol over an aircraft
    // at x 8: its box reaches 17 sectors west (x -9), from a base whose
    // offset lies west of its sector's centre.
    struct {
        int type;
        int bx, by, x_off, tx, ty;
        int aircraft;
    } cases[] = {
        {4, 250, 100, 0, 233, 4, 5},
        {6, 8, 200, -300, 8, 200, 4},
    };
    for (const auto& c : cases) {
        plan_test::clear_test_plan();
        boxes.clear();
        A = airbase_at(1, c.bx, c.by);
        A->pos.x_off = c.x_off;
        A->supply = 1000;
        for (int i = 0; i < 2; ++i)
            unit_at(MEDIUM_AIR, c.aircraft, 0, 1, c.bx, c.by);
        structures(site_at(5, c.tx, c.ty, 1, "SALULE"), {12});
        ASSERT_EQ(air(c.type, pos_at(c.tx, c.ty)), 1) << c.type;
        const plane_mission* m = plane_miss[0];
        for (int i = 0; i < m->count; ++i)
            for (int k = 0; k < m->flights[i]->wpt_count; ++k) {
                const FULL_WYPT_TYPE* w = m->flights[i]->wpts[k];
                EXPECT_TRUE(w->x >= 0 && w->x <= 399 && w->y >= 0 && w->y <= 399) << c.type << " " << xy(w);
                EXPECT_GE(w->x * 2048 + w->x_off, 0) << c.type << " " << xy(w);
            }
        if (c.type == 4) {
            EXPECT_EQ(xy(m->flights[0]->wpts[1]), "228,0");
            EXPECT_EQ(xy(m->flights[0]->wpts[5]), "228,0");
        } else {
            EXPECT_EQ(xy(m->flights[0]->wpts[1]), "0,200");
            EXPECT_EQ(m->flights[0]->wpts[1]->x_off, 0);
            EXPECT_EQ(xy(m->flights[0]->wpts[3]), "24,197");
            EXPECT_EQ(m->flights[0]->wpts[3]->x_off, -300);
        }
        TempDir dir("builder_edge", TempDir::Enter);
        ASSERT_EQ(save_mission_file("EDGE.CFG"), 1) << c.type;
        clear_missions();
        EXPECT_EQ(read_mission_file("EDGE.CFG"), 1) << c.type;
        EXPECT_EQ(Qty_Pl_Ms, 1);
    }
}

TEST_F(MissionBuilder, SeaAndGroundRoutesNearTheMapsEdgeStayInsideTheTheatreAndReadBack)
{
    // Sea and road routes take their sectors from the lanes, the roads and
    // the sites, all inside the theatre, but their offsets from the start:
    // a start whose offset lies south of its sector's centre carries it
    // onto a lane node or a destination in the southernmost sector row.
    struct edge_case {
        const char* name;
        std::function<int(MissionBuilder&)> build;
    };
    const edge_case cases[] = {
        {"sea patrol to a port at y 2: lane 1 node 0 and the box's south side at y 0",
         [](MissionBuilder& t) {
             t.S = t.port_at(20, 226, 64);
             named(t.S, "SOUTHPORT");
             t.S->pos.y_off = -300;
             t.S->supply = 500;
             t.S->circuit = 1;
             t.S->junction = 3;
             exits(t.S, {{231, 70}, {228, 66}});
             t.D = t.port_at(21, 221, 2);
             named(t.D, "DESTPORT");
             t.D->circuit = 1;
             t.D->junction = 0;
             t.ships(t.S, 38, 2);
             return t.sea(1, t.D->pos);
         }},
        {"road supply to a depot at y 0",
         [](MissionBuilder& t) {
             t.theatre(0);
             t.A->pos.y_off = -300;
             t.A->supply = 6000;
             t.trucks(49, 2);
             network({{101, 99, {1}, 0}, {110, 50, {0, 2}, 0}, {120, 4, {1}, 0}});
             return t.ground(17, t.site_at(2, 121, 0, 0, "EDGEDEPOT")->pos);
         }},
    };
    auto inside = [](int sector, int offset) { return sector >= 0 && sector <= 399 && sector * 2048 + offset >= 0; };
    auto check = [&](const char* name, const group* g) {
        for (int k = 0; k < g->wpt_count; ++k) {
            const FULL_WYPT_TYPE* w = g->wpts[k];
            EXPECT_TRUE(inside(w->x, w->x_off) && inside(w->y, w->y_off))
                << name << ": " << k << " " << xy(w) << " " << w->x_off << "," << w->y_off;
        }
    };
    for (const edge_case& c : cases) {
        plan_test::clear_test_plan();
        boxes.clear();
        ASSERT_EQ(c.build(*this), 1) << c.name;
        ASSERT_EQ(Qty_Sh_Ms + Qty_Gr_Ms, 1) << c.name;
        const mission* m = Qty_Sh_Ms == 1 ? static_cast<const mission*>(ship_miss[0]) : ground_miss[0];
        const group* const* groups = Qty_Sh_Ms == 1 ? ship_miss[0]->groups : ground_miss[0]->groups;
        ASSERT_GE(m->count, 1) << c.name;
        for (int i = 0; i < m->count; ++i)
            check(c.name, groups[i]);
        TempDir dir("builder_edge", TempDir::Enter);
        ASSERT_EQ(save_mission_file("EDGE.CFG"), 1) << c.name;
        clear_missions();
        EXPECT_EQ(read_mission_file("EDGE.CFG"), 1) << c.name;
        EXPECT_EQ(Qty_Sh_Ms + Qty_Gr_Ms, 1) << c.name;
    }
}

TEST_F(MissionBuilder, StrikeAttacksTheSiteAtItsTargetInItsOwnTable)
{
    // The Target table holds a site at every index the airbase and the port
    // have in theirs: a strike that looked its index up there would attack
    // the depot or the town.
    theatre(12);
    A->supply = 6000;
    // Structures are told apart, and found again by the reader, by place.
    auto placed = [](Target_Site* s, std::initializer_list<std::pair<int, int>> parts) {
        for (const auto& [type, x] : parts) {
            auto* t = new target();
            t->type = type;
            t->x = x;
            s->targets[s->target_qty++] = t;
        }
        s->Set_ActualTgts(s->target_qty);
    };
    base* E = airbase_at(7, 160, 140, 1);
    std::strncpy(E->name, "REDFIELD", sizeof E->name - 1);
    placed(E, {{48, 10}, {48, 20}});
    base* P = port_at(8, 170, 150, 1);
    std::strncpy(P->name, "REDPORT", sizeof P->name - 1);
    placed(P, {{20, 30}, {21, 40}});
    ASSERT_EQ(table_find(Airbase, airbase_qty, E), 1);
    ASSERT_EQ(table_find(Port, port_qty, P), 0);

    // An airfield kill on the airbase, an interdiction of the port.
    struct {
        int type;
        Target_Site* site;
    } cases[] = {{3, E}, {4, P}};
    for (const auto& c : cases)
        ASSERT_EQ(air(c.type, c.site->pos), 1) << c.type;
    auto attacks = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < Qty_Pl_Ms; ++i) {
            const flight* f = plane_miss[i]->flights[0];
            // The file keeps the name's line end.
            std::string name = f->tgt_area_name != nullptr ? f->tgt_area_name : "-";
            name = name.substr(0, name.find('\n'));
            std::string s = name + " " + std::to_string(f->tgt_area_type);
            for (int k = 0; k < f->count; ++k)
                s += f->assigned[k] != nullptr
                         ? " " + std::to_string(f->assigned[k]->type) + "@" + std::to_string(f->assigned[k]->x)
                         : " -";
            out.push_back(s);
        }
        return out;
    };
    const std::vector<std::string> expected = {"REDFIELD 18 48@10 48@20", "REDPORT 12 20@30 21@40"};
    EXPECT_EQ(attacks(), expected);
    for (int i = 0; i < 2; ++i) {
        const THR_POS_TYPE* p = plane_miss[i]->flights[0]->tgt_area_pos;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::to_string(p->x) + "," + std::to_string(p->y), xy_of(cases[i].site->pos));
    }

    // The targeting survives the mission file.
    TempDir dir("builder_strike", TempDir::Enter);
    ASSERT_EQ(save_mission_file("STRIKE.CFG"), 1);
    clear_missions();
    ASSERT_EQ(read_mission_file("STRIKE.CFG"), 1);
    EXPECT_EQ(attacks(), expected);
}
