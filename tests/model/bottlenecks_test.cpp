// The choke-point rule that delays ground groups entering a zone their side
// cannot pass.
#include "model/bottlenecks.h"
#include "support/plan_fixture.h"

class Bottlenecks : public PlanTest {
protected:
    // A ground mission of side 0 with one group on the route
    // (x, y) sectors, waypoint k at hour k.
    ground_mission* route(std::vector<std::pair<int, int>> pts)
    {
        ground_mission* m = group_mission<ground_mission>(0, 1, ground_miss, Qty_Gr_Ms);
        m->allegiance = 0;
        group* g = m->groups[0];
        for (size_t k = 0; k < pts.size(); ++k) {
            FULL_WYPT_TYPE w;
            w.index = static_cast<int>(k);
            w.x = pts[k].first;
            w.y = pts[k].second;
            w.hour = static_cast<int>(k);
            g->Add_waypoint(w);
        }
        return m;
    }
    // A choke-point site of a row of the table.
    Target_Site* choke(int id, int side, int structures)
    {
        auto* s = new Target_Site();
        s->site_id = id;
        s->allegiance = static_cast<int8_t>(side);
        s->Set_ActualTgts(structures);
        s->target_qty = structures;
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
        return s;
    }
    static std::vector<long> hours(const group* g)
    {
        std::vector<long> out;
        for (int k = 0; k < g->wpt_count; ++k)
            out.push_back(g->Get_waypoint_time_digital(k) / 3600);
        return out;
    }
};

TEST_F(Bottlenecks, BlockedCrossingDelaysOnceAndIsReleasedWhenUsable)
{
    // Zone 6 (100, 100) into zone 5 (100, 220) at waypoint 1.
    ground_mission* m = route({{100, 100}, {100, 220}, {110, 230}});
    group* g = m->groups[0];
    adjust_gr_spd(0);
    EXPECT_EQ(hours(g), (std::vector<long>{0, 7, 8}));
    ASSERT_EQ(g->blocked_zone_qty, 1);
    EXPECT_EQ(g->blocked_zones[0], 5);
    adjust_gr_spd(0);  // recorded: no second delay
    EXPECT_EQ(hours(g), (std::vector<long>{0, 7, 8}));

    // The side holds a choke point, but damaged: the crossing stays.
    Target_Site* s = choke(bottlenecks[5][2], 0, 2);
    s->strengths[1] = 79;
    adjust_gr_spd(0);
    EXPECT_EQ(hours(g), (std::vector<long>{0, 7, 8}));
    EXPECT_EQ(g->blocked_zone_qty, 1);
    // Repaired: the six hours come back and the crossing is released.
    s->strengths[1] = 80;
    adjust_gr_spd(0);
    EXPECT_EQ(hours(g), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(g->blocked_zone_qty, 0);
    // Held intact from the start: nothing happens.
    adjust_gr_spd(0);
    EXPECT_EQ(hours(g), (std::vector<long>{0, 1, 2}));
}

TEST_F(Bottlenecks, ChokePointsOfAnotherSideOrZoneSixChangeNothingOrBlock)
{
    // Zone 5 into zone 6 at waypoint 1: zone 6 has no choke points.
    ground_mission* m = route({{100, 220}, {100, 100}});
    adjust_gr_spd(0);
    EXPECT_EQ(hours(m->groups[0]), (std::vector<long>{0, 1}));
    EXPECT_EQ(m->groups[0]->blocked_zone_qty, 0);

    // Zone 0 into zone 1, whose only intact choke point belongs to side 1.
    plan_test::clear_test_plan();
    choke(bottlenecks[1][0], 1, 3);
    m = route({{300, 50}, {300, 150}});
    adjust_gr_spd(0);
    EXPECT_EQ(hours(m->groups[0]), (std::vector<long>{0, 7}));
    // Out of range: nothing.
    EXPECT_EQ(adjust_gr_spd(5), 1);
}

TEST(BottleneckTable, StartUpRaisesIdsAbove26Once)
{
    raise_bottleneck_ids();
    raise_bottleneck_ids();
    EXPECT_EQ(bottlenecks[0][0], 491);
    EXPECT_EQ(bottlenecks[0][7], -1);
    bottlenecks = stored_bottlenecks;
    EXPECT_EQ(bottlenecks[0][0], 490);
}
