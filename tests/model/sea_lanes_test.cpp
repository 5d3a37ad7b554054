// The sea-lane tables' rules: the nearest node, which ports fit the lanes,
// and the lengths of the routes laid along them.
#include "model/sea_lanes.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/plan_fixture.h"

namespace {

class SeaLanes : public PlanTest {
protected:
    base* lane_port(int id, int x, int y, int circuit, int junction, std::initializer_list<std::pair<int, int>> pts)
    {
        base* p = port(id);
        p->pos.x = x;
        p->pos.y = y;
        p->circuit = static_cast<int8_t>(circuit);
        p->junction = junction;
        for (const auto& [ax, ay] : pts)
            p->approach[p->approach_qty++] = new int32_t[5]{ax, ay, 0, 0, 0};
        return p;
    }
    static std::vector<std::string> points(const std::vector<sea_point>& r)
    {
        std::vector<std::string> out;
        for (const sea_point& p : r)
            out.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + "/" + std::to_string(p.action));
        return out;
    }
};

TEST_F(SeaLanes, NearestNodeLowestIndexWinsTiesAndCircuit0KeepsItsLastNodeOut)
{
    // (10, 0) and (10, 20) are equally far from (10, 10).
    const lane_node two[] = {{0, 10, 20}, {1, 10, 0}};
    EXPECT_EQ(nearest_lane_node(two, 2, 10, 10), 0);
    EXPECT_EQ(nearest_lane_node(two, 0, 10, 10), -1);
    // On (399, 312) itself circuit0's choice is node 17, never 18.
    EXPECT_EQ(nearest_lane_node(circuit0, lane_choosable(0), 399, 312), 17);
    EXPECT_EQ(lane_choosable(1), 8);
    EXPECT_EQ(lane_choosable(7), 5);  // any other circuit number is circuit 2
}

TEST_F(SeaLanes, PortsOutsideTheLaneTablesDoNotFit)
{
    struct {
        int circuit, junction;
        bool fits;
    } cases[] = {{0, 18, true}, {0, 19, false}, {1, 7, true}, {1, 8, false},
                 {2, 4, true},  {-1, 0, false}, {3, 0, false}, {0, -1, false}};
    for (const auto& c : cases) {
        base* p = lane_port(1, 10, 10, c.circuit, c.junction, {});
        EXPECT_EQ(port_on_lane(p), c.fits) << c.circuit << "/" << c.junction;
    }
    EXPECT_FALSE(port_on_lane(nullptr));
}

// What keeps any lane from joining two ports, told apart from a route too
// long: the destination's lane data counts only where the route enters it.
TEST_F(SeaLanes, TheFaultThatKeepsTheLanesFromJoiningTwoPorts)
{
    base* S = lane_port(1, 10, 10, 1, 3, {});
    base* same = lane_port(2, 20, 20, 1, 7, {});
    base* other = lane_port(3, 30, 30, 0, 3, {});
    base* bad = lane_port(4, 40, 40, 1, 8, {});
    base* bad_start = lane_port(5, 50, 50, 3, 0, {});
    struct {
        int type;
        base *from, *to;
        int fault;
    } cases[] = {{SEA_FERRY, S, same, SEA_LANES_JOIN},      {SEA_SUPPLY, S, other, SEA_LANES_APART},
                 {SEA_FERRY, S, bad, SEA_LANE_DATA_BAD},    {SEA_SUPPLY, S, bad, SEA_LANE_DATA_BAD},
                 {SEA_PATROL, S, bad, SEA_LANES_JOIN},      {SEA_PATROL, bad_start, bad_start, SEA_LANE_DATA_BAD},
                 {SEA_FERRY, S, nullptr, SEA_LANE_DATA_BAD}};
    for (const auto& c : cases) {
        EXPECT_EQ(sea_lanes_fault(c.type, c.from, c.to), c.fault) << c.type << " " << c.from->site_id;
        std::vector<sea_point> r;
        EXPECT_EQ(sea_route(c.type, c.from, c.to, 10, 10, r), c.fault == SEA_LANES_JOIN);
    }
}

TEST_F(SeaLanes, FerryNeedingMoreThanThirtyWaypointsIsRefused)
{
    // Circuit 0 from node 0 to node 18: 19 lane nodes, 2 + 5 + 5 + 19 = 31.
    const std::initializer_list<std::pair<int, int>> five = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    base* S = lane_port(1, 120, 2, 0, 0, five);
    base* D = lane_port(2, 398, 312, 0, 18, five);
    std::vector<sea_point> r;
    EXPECT_FALSE(sea_route(SEA_FERRY, S, D, 0, 0, r));
    EXPECT_TRUE(r.empty());
    // One approach point fewer: 30 waypoints, laid.
    delete[] D->approach[--D->approach_qty];
    D->approach[D->approach_qty] = nullptr;
    ASSERT_TRUE(sea_route(SEA_FERRY, S, D, 0, 0, r));
    EXPECT_EQ(r.size() + 2, 30u);
    EXPECT_EQ(r.front().x, 5);  // the start's approach points, last first
    EXPECT_EQ(r[5].x, circuit0[0].x);
}

TEST_F(SeaLanes, PatrolLengthsAndTheMoveToTheOuterLane)
{
    // Junction 3 of circuit 1 with two approach points.
    base* S = lane_port(1, 226, 64, 1, 3, {{231, 70}, {228, 66}});
    std::vector<sea_point> r;
    // At the junction itself: 2 + 2*2 + 2 + 4.
    ASSERT_TRUE(sea_route(SEA_PATROL, S, S, 232, 73, r));
    EXPECT_EQ(r.size() + 2, 12u);
    EXPECT_EQ(points(r), (std::vector<std::string>{"228,66/0", "231,70/0", "232,73/0", "229,70/0", "235,70/0",
                                                    "235,76/0", "229,76/0", "232,73/0", "231,70/0", "228,66/0"}));
    // A point in the theatre's corner: the box stays inside 0..399.
    ASSERT_TRUE(sea_route(SEA_PATROL, S, S, 0, 399, r));
    const std::vector<std::string> corner = {"0,396/0", "3,396/0", "3,399/0", "0,399/0"};
    const std::vector<std::string> laid = points(r);
    EXPECT_NE(std::search(laid.begin(), laid.end(), corner.begin(), corner.end()), laid.end());
    // Air defence holds the point twice.
    ASSERT_TRUE(sea_route(SEA_AIR_DEFENSE, S, S, 232, 73, r));
    EXPECT_EQ(r.size() + 2, 10u);

    // Circuit 0 from node 0 with one approach point: 2 + 2 + 2(|a - b| + 1)
    // + 4 is 28 to node 9, which stays on the lane, and 30 to node 10.
    base* W = lane_port(2, 120, 2, 0, 0, {{121, 3}});
    ASSERT_TRUE(sea_route(SEA_PATROL, W, W, circuit0[9].x, circuit0[9].y, r));
    EXPECT_EQ(r.size() + 2, 28u);
    EXPECT_EQ(r[1].x, circuit0[0].x);
    ASSERT_TRUE(sea_route(SEA_PATROL, W, W, circuit0[10].x, circuit0[10].y, r));
    // 30 on the lane: laid on the outer lane instead.
    EXPECT_EQ(r[1].x, outer_circuit[0].x);
    EXPECT_EQ(r[1].y, outer_circuit[0].y);
}

TEST_F(SeaLanes, SupplyGoesInUnloadsTwiceAndComesBack)
{
    base* S = lane_port(1, 226, 64, 1, 3, {{231, 70}});
    base* D = lane_port(2, 236, 186, 1, 6, {});
    std::vector<sea_point> r;
    ASSERT_TRUE(sea_route(SEA_SUPPLY, S, D, 0, 0, r));
    EXPECT_EQ(points(r),
              (std::vector<std::string>{"231,70/0", "232,73/0", "206,86/0", "210,128/0", "234,184/0", "236,186/9",
                                        "236,186/9", "234,184/0", "210,128/0", "206,86/0", "232,73/0", "231,70/0"}));
    // A destination on another lane is no route.
    D->circuit = 0;
    EXPECT_FALSE(sea_route(SEA_SUPPLY, S, D, 0, 0, r));
}

}  // namespace
