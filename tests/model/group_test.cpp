#include <gtest/gtest.h>

#include "model/group.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "support/headless_test.h"
#include "support/plan_fixture.h"
#include "support/shell_world.h"
#include "kit/screen.h"

namespace {

class TerrainMask : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        fg_setmode(24);
        m = new ship_mission();
        m->create_new_group();
        g = m->groups[0];
        FULL_WYPT_TYPE w;
        w.index = 0;
        w.x = 150;
        w.y = 100;
        g->Add_waypoint(w);
        w.index = 1;
        w.x = 250;
        g->Add_waypoint(w);
        g->cur_wpt = -1;
    }
    void TearDown() override
    {
        delete m;
        HeadlessTest::TearDown();
    }

    // Water in the western half of the theatre.
    static void write_mask(const char* name)
    {
        fg_setpage(0);
        fg_setcolor(15);
        fg_clprect(0, 199, 0, 399);
        ASSERT_EQ(fg_makepcx(0, 399, 0, 399, name), 0);
        fg_erase();
    }

    ship_mission* m = nullptr;
    group* g = nullptr;
};

}  // namespace

TEST_F(TerrainMask, SeaWaypointIsWalkedBackOntoWater)
{
    TempDir dir("mask", TempDir::Enter);
    write_mask("GD_WTR.PCX");
    fg_setclip(10, 20, 30, 40);
    fg_setpage(0);
    g->verify_wpt_locs();
    EXPECT_EQ(g->wpts[0]->x, 150);
    EXPECT_EQ(g->wpts[1]->x, 198);
    EXPECT_EQ(g->wpts[1]->y, 100);
    // Page and clip are as they were; the visual page was not drawn on.
    EXPECT_EQ(fg_getpage(), 0);
    int a, b, c, d;
    fg_getclip(&a, &b, &c, &d);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(d, 40);
    EXPECT_EQ(fg_getpixel(100, 300), 0);
}

// A walk sets the point to the start plus s / dx * dy, truncated: towards a
// smaller y the half sector falls below, as it does for waypoint 0 walked
// towards waypoint 1 and for a later waypoint walked back.
TEST_F(TerrainMask, AWalkTruncatesThePointItReachesNotItsStep)
{
    auto water = [](int x, int) { return x <= 50; };
    struct walk_case {
        int x0, y0, x1, y1;
        int walked, x, y;
    };
    const walk_case cases[] = {
        {40, 101, 60, 104, 1, 50, 102},  // back towards waypoint 0: 104 - 1.5
        {60, 104, 40, 101, 0, 50, 102},  // waypoint 0 towards waypoint 1
        {40, 107, 60, 104, 1, 50, 105},  // towards a larger y: 104 + 1.5
    };
    for (const walk_case& c : cases) {
        g->wpts[0]->x = c.x0;
        g->wpts[0]->y = c.y0;
        g->wpts[1]->x = c.x1;
        g->wpts[1]->y = c.y1;
        g->verify_wpt_locs(water);
        EXPECT_EQ(g->wpts[c.walked]->x, c.x) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        EXPECT_EQ(g->wpts[c.walked]->y, c.y) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

TEST_F(TerrainMask, MissingMaskLeavesTheRouteAlone)
{
    TempDir dir("nomask", TempDir::Enter);
    testing::internal::CaptureStderr();
    g->verify_wpt_locs();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g->wpts[1]->x, 250);
    EXPECT_NE(err.find("terrain mask"), std::string::npos);
}

using GroupBookmarks = PlanTest;

// Only bookmark 2 keeps a group's route shown and listed; every other value
// hides it (show style 0) and takes it off the list.
TEST_F(GroupBookmarks, OnlyBookmarkTwoKeepsTheRouteShown)
{
    group* g = group_mission(0, 1, ground_miss, Qty_Gr_Ms)->groups[0];
    for (int b : {0, 1, 2, 3}) {
        SCOPED_TRACE(b);
        g->set_bookmarked(2);
        g->show_style = -2;
        g->set_bookmarked(static_cast<char>(b));
        EXPECT_EQ(g->bookmark, b);
        EXPECT_EQ(g->show_style, b == 2 ? -2 : 0);
        EXPECT_EQ(group::ttl_bkmkd_groups, b == 2 ? 1 : 0);
    }
}
