// The danger test of a straight ride, the lane and junction choice, and the
// routes of the computer's air supply.
#include "campaign/ai_routes.h"

#include "ai_supply_fixture.h"
#include "model/sea_lanes.h"
#include "model/time_distance.h"

namespace {

class AiRoutes : public AiSupplyTest {
protected:
    // Samples of the ride (100, 100) -> (170, 100) lie at x 110, 120, ...,
    // 160, each in its own zone.
    void hostile_samples(int n)
    {
        for (int k = 0; k < n; ++k)
            hold(110 + 10 * k, 100, 1);
    }
};

TEST_F(AiRoutes, SafeSamplesAgainstTheLevel)
{
    attitude(1, 0, -5);
    struct row {
        int hostile;
        int passes_from_level;  // the lowest level (0..4) that passes; 5: none
    };
    for (const row& r : {row{0, 0}, row{1, 1}, row{2, 2}, row{3, 3}, row{4, 4}, row{6, 5}}) {
        std::memset(Alleg_Mtx, 6, sizeof Alleg_Mtx);
        hostile_samples(r.hostile);
        for (int level = -1; level <= 5; ++level) {
            const bool demanded = level >= 0 && level <= 4 && level >= r.passes_from_level;
            const bool expect = r.hostile == 0 || demanded;
            EXPECT_EQ(safe_ride(0, pos(100, 100), pos(170, 100), level), expect ? 1 : 0)
                << r.hostile << " hostile samples at level " << level;
        }
    }
}

TEST_F(AiRoutes, NeutralZonesAreDangerousAndNoSideIsNot)
{
    attitude(1, 0, 0);
    attitude(2, 0, 1);
    hold(120, 100, 2);
    EXPECT_EQ(safe_ride(0, pos(100, 100), pos(170, 100)), 1);
    hold(130, 100, 1);
    EXPECT_EQ(safe_ride(0, pos(100, 100), pos(170, 100)), 0);
    hold(130, 100, 0);
    EXPECT_EQ(safe_ride(0, pos(100, 100), pos(170, 100)), 1);
    // Simulator-mission mode knows no danger.
    hold(130, 100, 1);
    Global_Mode = 2;
    EXPECT_EQ(safe_ride(0, pos(100, 100), pos(170, 100)), 1);
}

TEST_F(AiRoutes, SamplesOnTheSouthernEdgeReadTheLastRow)
{
    attitude(1, 0, -1);
    Alleg_Mtx[39][12] = 1;
    // Samples at y 0 (row 40 of a 40-row grid) read row 39.
    EXPECT_EQ(safe_ride(0, pos(120, 0), pos(127, 0)), 0);
    Alleg_Mtx[39][12] = 6;
    EXPECT_EQ(safe_ride(0, pos(120, 0), pos(127, 0)), 1);
}

TEST_F(AiRoutes, InnerSeaAreaChoosesLaneOne)
{
    EXPECT_EQ(get_water_circuit(pos(272, 85)), 1);
    EXPECT_EQ(get_water_circuit(pos(316, 112)), 1);
    EXPECT_EQ(get_water_circuit(pos(317, 112)), 0);
    EXPECT_EQ(get_water_circuit(pos(163, 17)), 1);
    EXPECT_EQ(get_water_circuit(pos(163, 18)), 0);
    EXPECT_EQ(get_water_circuit(pos(200, 100), pos(240, 200)), 1);
    EXPECT_EQ(get_water_circuit(pos(200, 100), pos(100, 100)), 0);
}

TEST_F(AiRoutes, JunctionIsTheNearestNodeThatPassesTheLevel)
{
    EXPECT_EQ(get_closest_junction(pos(112, 36), 0, -1, 0), 1);
    // Equally far from nodes 0 (220, 0) and 1 (218, 20) of lane 1: the
    // lower index.
    EXPECT_EQ(get_closest_junction(pos(219, 10), 1, -1, 0), 0);
    // Five of the six samples toward node 1 (112, 35) lie in a hostile
    // zone: at level 1 the next nearest node that passes, node 2, is taken.
    attitude(1, 0, -1);
    hold(105, 35, 1);
    EXPECT_EQ(get_closest_junction(pos(100, 35), 0, 1, 0), 2);
    EXPECT_EQ(get_closest_junction(pos(100, 35), 0, -1, 0), 1);
}

TEST_F(AiRoutes, StraightRouteToTheSameSite)
{
    Target_Site* a = airfield(0, 100, 100, 0);
    FULL_WYPT_TYPE recs[MAX_WPTS];
    FULL_WYPT_TYPE* route[MAX_WPTS];
    for (int i = 0; i < MAX_WPTS; ++i)
        route[i] = &recs[i];
    int n = 0;
    long length = 5;
    ASSERT_EQ(get_waypoint_route(0, a, a, route, &n, &length), 1);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(length, 5 + 14) << "the length is added to";
    const int expect[4][4] = {{100, 100, 0, 1}, {98, 98, 250, 0}, {98, 98, 250, 0}, {100, 100, 0, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(recs[i].index, i);
        EXPECT_EQ(recs[i].x, expect[i][0]);
        EXPECT_EQ(recs[i].y, expect[i][1]);
        EXPECT_EQ(recs[i].alt, expect[i][2]);
        EXPECT_EQ(recs[i].action, expect[i][3]);
        EXPECT_EQ(recs[i].hour, 6);
        EXPECT_EQ(recs[i].minute, 0);
    }
}

TEST_F(AiRoutes, LaneRouteCountsDownTheNodes)
{
    attitude(1, 0, -1);
    Target_Site* origin = airfield(0, 125, 257, 0);
    Target_Site* dest = airfield(0, 31, 122, 0);
    hold(84, 199, 1);  // the third sample of the straight ride
    FULL_WYPT_TYPE recs[MAX_WPTS];
    FULL_WYPT_TYPE* route[MAX_WPTS];
    for (int i = 0; i < MAX_WPTS; ++i)
        route[i] = &recs[i];
    int n = 0;
    long length = 0;
    ASSERT_EQ(get_waypoint_route(0, origin, dest, route, &n, &length), 1);
    ASSERT_EQ(n, 9);
    const int xy[9][2] = {{125, 257}, {123, 255}, {123, 255}, {120, 207}, {97, 173},
                          {69, 161},  {29, 120},  {29, 120},  {31, 122}};
    long legs = 0;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(recs[i].x, xy[i][0]) << i;
        EXPECT_EQ(recs[i].y, xy[i][1]) << i;
        if (i > 0)
            legs += distance(recs[i - 1], recs[i]);
    }
    EXPECT_EQ(length, legs);
    long scratch = 3;
    EXPECT_EQ(get_waypoint_route(0, origin, dest, &scratch), 1);
    EXPECT_EQ(scratch, 3 + legs);
}

TEST_F(AiRoutes, SameJunctionGivesOneNodeAndNoJunctionNoRoute)
{
    attitude(1, 0, -1);
    // The straight ride crosses a hostile zone that the ride from the
    // destination to node 8 (120, 207) crosses for three samples only.
    Target_Site* origin = airfield(0, 110, 207, 0);
    Target_Site* dest = airfield(0, 116, 215, 0);
    hold(115, 215, 1);
    FULL_WYPT_TYPE recs[MAX_WPTS];
    FULL_WYPT_TYPE* route[MAX_WPTS];
    for (int i = 0; i < MAX_WPTS; ++i)
        route[i] = &recs[i];
    int n = 0;
    long length = 0;
    ASSERT_EQ(get_waypoint_route(0, origin, dest, route, &n, &length), 1);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(recs[2].x, 120);
    EXPECT_EQ(recs[2].y, 207);

    // Every zone hostile: no node can be reached, nothing changes.
    std::memset(Alleg_Mtx, 1, sizeof Alleg_Mtx);
    n = 77;
    length = 9;
    recs[0].x = -5;
    EXPECT_EQ(get_waypoint_route(0, origin, dest, route, &n, &length), 0);
    EXPECT_EQ(n, 77);
    EXPECT_EQ(length, 9);
    EXPECT_EQ(recs[0].x, -5);
}

}  // namespace
