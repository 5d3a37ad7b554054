// The mission lists' rows: rebuild from the plan, side filter, ordering,
// first-row selection, site markers; bookmarks; mission numbers and site
// look-ups.
#include <string>
#include <vector>

#include "model/mission_rows.h"
#include "support/plan_fixture.h"

class MissionRows : public PlanTest {
protected:
    void TearDown() override
    {
        PlanTest::TearDown();
        rebuild_mission_rows();  // frees the rows and markers of the test
        flight::clear_bkmkd_flights();
    }

    plane_mission* air(int number, int side, int flights, int type = 0, int site = -1)
    {
        plane_mission* m = air_mission(number, flights);
        m->allegiance = side;
        m->mis_type = type;
        m->start_site = site;
        m->medium = MEDIUM_AIR;
        return m;
    }

    static std::vector<int> listed(int medium, int count)
    {
        std::vector<int> out;
        for (int i = 0; i < count; ++i)
            out.push_back(in_use_rows(medium)[i]->mission * 10 + in_use_rows(medium)[i]->index);
        return out;
    }
};

TEST_F(MissionRows, RebuildListsMembersInTableOrderWithCountsPerSide)
{
    air(0, 1, 3);
    air(1, 0, 1);
    group_mission<ship_mission>(2, 2, ship_miss, Qty_Sh_Ms)->allegiance = 5;
    rebuild_mission_rows();

    ASSERT_EQ(Total_Air_Flights, 4);
    EXPECT_EQ(Total_Sea_Groups, 2);
    EXPECT_EQ(Total_Grd_Groups, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(air_mssns[i]->mission, 0);
        EXPECT_EQ(air_mssns[i]->index, i);
        EXPECT_EQ(air_mssns[i]->count, 3);
        EXPECT_EQ(plane_miss[0]->flights[i]->get_desc_ptr(), air_mssns[i]);
    }
    EXPECT_EQ(air_mssns[3]->mission, 1);
    EXPECT_EQ(air_mssns[4], nullptr);
    EXPECT_EQ(air_missns_by_alleg[1], 1);
    EXPECT_EQ(air_flts_by_alleg[1], 3);
    EXPECT_EQ(air_flts_by_alleg[0], 1);
    EXPECT_EQ(sea_grps_by_alleg[5], 2);

    // A second rebuild replaces the rows; an empty plan leaves nothing.
    plan_test::clear_test_plan();
    rebuild_mission_rows();
    EXPECT_EQ(Total_Air_Flights, 0);
    EXPECT_EQ(air_mssns[0], nullptr);
    EXPECT_EQ(air_flts_by_alleg[1], 0);
}

TEST_F(MissionRows, SideFilterKeepsFullListOrderAndClearsTheRest)
{
    air(0, 5, 1);
    air(1, 0, 2);
    air(2, 5, 2);
    rebuild_mission_rows();
    const bool all[6] = {true, true, true, true, true, true};
    EXPECT_EQ(filter_mission_rows(ROWS_AIR, all), 5);

    const bool danish[6] = {false, false, false, false, false, true};
    ASSERT_EQ(filter_mission_rows(ROWS_AIR, danish), 3);
    EXPECT_EQ(listed(ROWS_AIR, 3), (std::vector<int>{0, 20, 21}));
    EXPECT_EQ(in_use_air_mssns[3], nullptr);
    EXPECT_EQ(in_use_air_mssns[4], nullptr);
}

// One row: mission number, side, mission type, start site, bookmark state.
struct RowCase {
    int mission, side, type, site, mark;
};

struct SortCase {
    const char* name;
    int window, column;
    std::vector<RowCase> rows;
    std::vector<int> order;  // mission numbers after the sort
};

class SortMissions : public MissionRows, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortMissions, OrdersByKeyThenBookmarksFirst)
{
    const SortCase& c = GetParam();
    std::vector<shrt_mis_desc*> made;
    shrt_mis_desc** rows = in_use_rows(c.window);
    for (size_t i = 0; i < c.rows.size(); ++i) {
        plane_mission* m = air(c.rows[i].mission, c.rows[i].side, 1, c.rows[i].type, c.rows[i].site);
        auto* r = new shrt_mis_desc(m, m->flights[0]);
        r->mark = static_cast<int8_t>(c.rows[i].mark);
        rows[i] = r;
        made.push_back(r);
    }
    sort_missions(c.column, c.window, static_cast<int>(c.rows.size()));
    std::vector<int> got;
    for (size_t i = 0; i < c.rows.size(); ++i)
        got.push_back(rows[i]->mission);
    EXPECT_EQ(got, c.order) << c.name;
    for (shrt_mis_desc* r : made)
        delete r;
    for (size_t i = 0; i < c.rows.size(); ++i)
        rows[i] = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SortMissions,
    ::testing::Values(
        SortCase{"number", 3, 0, {{3, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}, {1, 2, 3}},
        // Equal keys keep their order; the no-side byte (-1) sorts first.
        SortCase{"side, stable", 3, 1, {{1, 2, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 2, 0, 0, 0}, {4, -1, 0, 0, 0}},
                 {4, 2, 1, 3}},
        SortCase{"air type", 3, 2, {{1, 0, 7, 1, 0}, {2, 0, 2, 9, 0}}, {2, 1}},
        SortCase{"air base", 3, 3, {{1, 0, 7, 40, 0}, {2, 0, 2, 9, 0}}, {2, 1}},
        SortCase{"sea port", 4, 2, {{1, 0, 2, 40, 0}, {2, 0, 7, 9, 0}}, {2, 1}},
        // Sea and ground have no fourth key: only the bookmarks move.
        SortCase{"sea column 3", 4, 3, {{3, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 2}}, {2, 3, 1}},
        // Two bookmarked rows first, by side, then their mates, then the rest.
        SortCase{"bookmarks by side",
                 3,
                 1,
                 {{1, 3, 0, 0, 0}, {2, 2, 0, 0, 2}, {3, 1, 0, 0, 0}, {4, 0, 0, 0, 2}, {5, 0, 0, 0, 1}},
                 {4, 2, 5, 3, 1}},
        SortCase{"bookmark before a lower number", 5, 0, {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 2}}, {2, 1}},
        SortCase{"other window sorts nothing", 6, 0, {}, {}}));

TEST_F(MissionRows, SetMissionGlobalsTakesTheFirstListedRow)
{
    // Nothing listed: the selections stay.
    Set_Mission_Globals();
    EXPECT_EQ(Global_Air_Mission, -1);
    EXPECT_EQ(GAM_Subscript, -1);

    air(0, 0, 1);
    air(1, 0, 2);
    rebuild_mission_rows();
    const bool nato[6] = {true};
    ASSERT_EQ(filter_mission_rows(ROWS_AIR, nato), 3);
    // The first listed row is mission 1's second flight (sorted up by its
    // bookmark): the mission becomes current with flight 0 and waypoint 0.
    in_use_air_mssns[2]->mark = 2;
    sort_missions(0, ROWS_AIR, 3);
    Global_Air_Flight = Global_Air_Wypt = 4;
    Set_Mission_Globals();
    EXPECT_EQ(Global_Air_Mission, 1);
    EXPECT_EQ(GAM_Subscript, 1);
    EXPECT_EQ(Global_Air_Flight, 0);
    EXPECT_EQ(Global_Air_Wypt, 0);

    // A current mission is left alone, even one the table no longer holds.
    Global_Air_Mission = 7;
    GAM_Subscript = 0;
    Set_Mission_Globals();
    EXPECT_EQ(Global_Air_Mission, 7);
    EXPECT_EQ(GAM_Subscript, 0);
}

TEST_F(MissionRows, SiteMarkersFromTheTopDownForEverySite)
{
    auto site = [](int x, int y, int side) {
        auto* s = new Target_Site();
        s->pos.x = x;
        s->pos.y = y;
        s->allegiance = static_cast<int8_t>(side);
        s->supply = 1200;
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
        return s;
    };
    site(0, 0, 1);
    site(5, 200, 0);
    site(399, 399, 2);
    base* p = port(31);
    p->pos.y = 200;
    rebuild_mission_rows();
    ASSERT_EQ(total_shorts, 4);
    EXPECT_EQ(tgt_des[0]->y, 399);
    EXPECT_EQ(tgt_des[0]->row_x, 319);
    EXPECT_EQ(tgt_des[0]->row_y, 2);
    EXPECT_EQ(tgt_des[0]->subscript, 2);
    // Equal rows keep their build order: sites before ports.
    EXPECT_EQ(tgt_des[1]->kind, 0);
    EXPECT_EQ(tgt_des[1]->x, 5);
    EXPECT_EQ(tgt_des[2]->kind, SITE_PORT);
    EXPECT_EQ(tgt_des[3]->row_x, 0);
    EXPECT_EQ(tgt_des[3]->row_y, 322);
    EXPECT_EQ(tgt_des[3]->size, 1200);
    EXPECT_EQ(tgt_des[3]->allegiance, 1);

    // A full table of other sites leaves room for every airbase and port.
    while (other_tgt_qty < MAX_OTHER_TGTS)
        site(1, 1, 0);
    airbase(5);
    rebuild_mission_rows();
    EXPECT_EQ(total_shorts, MAX_OTHER_TGTS + 2);
}

TEST_F(MissionRows, BookmarkListsHoldEachRouteOnce)
{
    plane_mission* m = air(0, 0, 2);
    flight* f = m->flights[0];
    f->show_style = -2;
    f->set_bookmarked(2);
    f->set_bookmarked(2);
    EXPECT_EQ(f->bookmark, 2);
    EXPECT_EQ(flight::ttl_bkmkd_flights, 1);
    m->flights[1]->set_bookmarked(2);
    f->set_bookmarked(1);
    EXPECT_EQ(f->bookmark, 1);
    EXPECT_EQ(f->show_style, 0);
    ASSERT_EQ(flight::ttl_bkmkd_flights, 1);
    EXPECT_EQ(flight::bkmkd_flts[0], m->flights[1]);

    flight::clear_bkmkd_flights();
    EXPECT_EQ(flight::ttl_bkmkd_flights, 0);
    EXPECT_EQ(m->flights[1]->bookmark, 2);

    ground_mission* g = group_mission<ground_mission>(1, 1, ground_miss, Qty_Gr_Ms);
    g->groups[0]->set_bookmarked(2);
    EXPECT_EQ(group::ttl_bkmkd_groups, 1);
    g->groups[0]->set_bookmarked(0);
    EXPECT_EQ(group::ttl_bkmkd_groups, 0);

    // A full list takes no more.
    std::vector<plane_mission*> many;
    for (int i = 0; i < MAX_BKMKD + 1; ++i)
        air(2 + i, 0, 1)->flights[0]->set_bookmarked(2);
    EXPECT_EQ(flight::ttl_bkmkd_flights, MAX_BKMKD);
}
