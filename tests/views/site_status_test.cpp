// The Site Status window in campaign mode: the site chosen by category and
// on its map, the local air-defence level from the units near the site, and
// the ground air-defence missions that choosing a level builds or removes.
#include <gtest/gtest.h>

#include "model/group.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/button.h"
#include "kit/radio.h"
#include "views/site_status.h"
#include "windows/content_widgets.h"
#include "site_windows_fixture.h"

namespace {

constexpr int AD_UNIT = 53;  // a ground air-defence unit NATO fields
enum { AIR_DEFENSE_CAT, COMMUNICATIONS_CAT, POLITICAL_CAT, AIRBASE_CAT };
enum { HIGH, MEDIUM, LOW, NONE };

class SiteStatus : public SiteWindowTest {
protected:
    void SetUp() override
    {
        SiteWindowTest::SetUp();
        reset_site_status_clicks();
        GT_Subscript = -1;
    }
    void TearDown() override
    {
        reset_site_status_clicks();
        SiteWindowTest::TearDown();
    }

    mwindow& win() { return window(WIN_SITE_STATUS); }
    Gradio& level(int i) { return *win().level_boxes[i]; }
    void choose_category(int i)
    {
        const Gradio& r = *win().cat_boxes[i];
        press(WIN_SITE_STATUS, r.x + 3, r.y - 3);
    }
    // A level chosen; `answer` answers the box the choice shows.
    void choose_level(int i, bool answer = false)
    {
        press(WIN_SITE_STATUS, level(i).x + 3, level(i).y - 3, 1, [&] {
            if (answer)
                hb.wait_for(plat::kEventBox).key(13, 0);
        });
    }
    // A click on the map at a site's point.
    void click_site(const Target_Site* s)
    {
        press(WIN_SITE_STATUS, win().x + 141 + s->pos.x / 2 - 1, win().y + 220 - s->pos.y / 2 + 1);
    }

    // A ground air-defence mission with one group of `units` units at the site.
    ground_mission* defence(const Target_Site* at, int units)
    {
        auto* m = new ground_mission();
        m->number = Num_Missions++;
        m->medium = MEDIUM_GROUND;
        m->mis_type = 10;
        m->allegiance = at->allegiance;
        table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, m);
        m->create_new_group();
        group* g = m->groups[0];
        g->task = 8;
        g->count = units;
        g->pos = at->pos;
        for (int i = 0; i < units; ++i)
            unit(AD_UNIT, at->allegiance, at, UNIT_OK, m->number);
        return m;
    }
};

TEST_F(SiteStatus, AirDefenceLevelFromTheUnitsNearTheSite)
{
    Target_Site* s = site(7, 0, 100, 100, "SAM RING");
    for (int i = 0; i < 2; ++i) {
        unit(AD_UNIT, 0, s, UNIT_OK, 5)->pilot.pos.x = 103;   // assigned, 3 sectors off
        unit(AD_UNIT, 0, s)->pilot.pos.y = 97;               // free
    }
    unit(AD_UNIT, 0, s)->pilot.pos.x = 104;  // too far
    unit(AD_UNIT, 0, s, UNIT_DEAD);
    unit(AD_UNIT, 1, s);                     // another side
    show(WIN_SITE_STATUS);
    EXPECT_EQ(GT_Subscript, 0);
    EXPECT_TRUE(level(LOW).is_checked());
    EXPECT_FALSE(level(NONE).is_grayed());
    EXPECT_FALSE(level(LOW).is_grayed());
    EXPECT_FALSE(level(MEDIUM).is_grayed());
    EXPECT_TRUE(level(HIGH).is_grayed());
    EXPECT_TRUE(win().widgets->buttons[0]->is_abled()) << "Damage Detail outside simulator-mission mode";

    // "Medium" builds one ground air-defence mission at the site.
    choose_level(MEDIUM);
    EXPECT_EQ(titles(), std::vector<std::string>{});
    ASSERT_EQ(Qty_Gr_Ms, 1);
    EXPECT_EQ(ground_miss[0]->mis_type, 10);
    EXPECT_EQ(ground_miss[0]->allegiance, 0);
    EXPECT_TRUE(level(MEDIUM).is_checked());
    EXPECT_FALSE(level(LOW).is_checked());

    // A greyed level cannot be chosen.
    choose_level(HIGH);
    EXPECT_EQ(Qty_Gr_Ms, 1);
}

TEST_F(SiteStatus, NoneFromHighRemovesThreeMissionsOneAtATime)
{
    Target_Site* s = site(7, 0, 100, 100, "SAM RING");
    for (int i = 0; i < 3; ++i)
        defence(s, 2);
    show(WIN_SITE_STATUS);
    ASSERT_TRUE(level(HIGH).is_checked());
    choose_level(NONE);
    EXPECT_EQ(titles(), std::vector<std::string>{});
    EXPECT_EQ(Qty_Gr_Ms, 0);
    EXPECT_TRUE(level(NONE).is_checked());
}

TEST_F(SiteStatus, AFailedRemovalSaysSoAndLeavesTheButtons)
{
    Target_Site* s = site(7, 0, 100, 100, "SAM RING");
    defence(s, 2);
    show(WIN_SITE_STATUS);
    ASSERT_TRUE(level(LOW).is_checked());
    // Two more units assigned elsewhere raise the shown level without
    // missions at the site to take away.
    unit(AD_UNIT, 0, s, UNIT_OK, 7);
    unit(AD_UNIT, 0, s, UNIT_OK, 7);
    show(WIN_SITE_STATUS);
    ASSERT_TRUE(level(MEDIUM).is_checked());
    choose_level(NONE, true);
    EXPECT_EQ(titles(), std::vector<std::string>{"Trouble With Mission!"});
    EXPECT_TRUE(level(MEDIUM).is_checked());
    EXPECT_EQ(Qty_Gr_Ms, 0) << "the one mission there went before the failure";
}

TEST_F(SiteStatus, CategoriesKeepOrChooseTheSite)
{
    site(5, 0, 50, 50, "TOWN");            // political, first of its category
    site(16, 0, 60, 60, "SAM");            // air defence only
    site(0, 1, 70, 70, "EWR");             // air defence and communications
    site(4, 0, 80, 80, "FACTORY");         // political
    show(WIN_SITE_STATUS);
    EXPECT_EQ(GT_Subscript, 1);
    GT_Subscript = 2;
    choose_category(COMMUNICATIONS_CAT);
    EXPECT_EQ(GT_Subscript, 2) << "an early-warning site belongs to both";
    choose_category(POLITICAL_CAT);
    EXPECT_EQ(GT_Subscript, 0);
    // A hidden side's sites are neither shown nor chosen.
    Hide_Allegiance[0] = 1;
    GT_Subscript = -1;
    choose_category(AIR_DEFENSE_CAT);
    EXPECT_EQ(GT_Subscript, 2);
}

TEST_F(SiteStatus, RepeatedClicksStepThroughOverlappingSites)
{
    Target_Site* a = site(16, 0, 200, 200, "A");
    site(16, 0, 201, 200, "B");
    site(16, 0, 200, 201, "C");
    site(16, 0, 150, 150, "FAR");
    show(WIN_SITE_STATUS);
    ASSERT_EQ(GT_Subscript, 0);
    // The candidates are B and C; with the counter at 0 the second is chosen.
    click_site(a);
    EXPECT_EQ(GT_Subscript, 2);
    // Now A and B; the counter moves on to 0 again: A.
    click_site(a);
    EXPECT_EQ(GT_Subscript, 0);
    click_site(a);
    EXPECT_EQ(GT_Subscript, 2);
}

TEST_F(SiteStatus, NoSiteOfTheCategoryDrawsNothingAndClicksDoNothing)
{
    show(WIN_SITE_STATUS);  // "prob gt"
    EXPECT_EQ(GT_Subscript, -1);
    press(WIN_SITE_STATUS, win().x + 240, win().y + 120);
    const Button& damage = *win().widgets->buttons[0];
    press(WIN_SITE_STATUS, damage.x + 4, damage.y + 4);
    choose_level(NONE);
    EXPECT_EQ(GT_Subscript, -1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SiteStatus, ChoosingAnAirbaseHereChangesAirBaseControlsBase)
{
    airbase(0, 100, 100, "FIRST");
    base* second = airbase(0, 300, 300, "SECOND");
    open(WIN_AIR_BASE, 2);
    show(WIN_SITE_STATUS);
    choose_category(AIRBASE_CAT);
    ASSERT_EQ(GAB_Subscript, 0);
    rebuild_screen = 0;
    window(WIN_AIR_BASE).redraw_flag = 0;
    click_site(second);
    EXPECT_EQ(GAB_Subscript, 1);
    EXPECT_EQ(Global_Airbase, second->site_id);
    EXPECT_EQ(window(WIN_AIR_BASE).redraw_flag, 1);
    EXPECT_EQ(rebuild_screen, 1);
}

TEST_F(SiteStatus, StateWordsAndTheOffMapSite)
{
    Target_Site* s = site(16, 0, 100, 100, "DEAD");
    s->status = -1;
    show(WIN_SITE_STATUS);
    const std::vector<unsigned char> destroyed = visible_page();
    s->pos.x = 399;
    Global_Mode = 0;
    show(WIN_SITE_STATUS);
    EXPECT_NE(visible_page(), destroyed);
    EXPECT_TRUE(level(NONE).is_checked());
    EXPECT_TRUE(level(LOW).is_grayed());
    EXPECT_TRUE(level(HIGH).is_grayed());
}

// The map of the airbase and the maritime categories, with a base and a
// port of every side: each site's mark in its side's colour at its point,
// the chosen one ringed, against the pictures kept beside this test.
TEST_F(SiteStatus, TheMapsMarkEverySidesBasesAndPortsAsTheGoldenPictures)
{
    // The map's picture, plain: each category's drawing starts from it.
    write_picture("thum2.pcx", 199, 198, [](int, int) { return 100; });
    for (int side = 0; side < 6; ++side) {
        airbase(side, 40 + 60 * side, 300 - 40 * side, "BASE");
        port(side, 30 + 60 * side, 60 + 30 * side, "PORT");
    }
    show(WIN_SITE_STATUS);
    choose_category(AIRBASE_CAT);
    expect_golden(win().x + 140, win().y + 21, 199, 198, "site_status_airbase_map");
    choose_category(AIRBASE_CAT + 1);   // the maritime sites
    expect_golden(win().x + 140, win().y + 21, 199, 198, "site_status_port_map");
}

TEST_F(SiteStatus, FixedContentsMatchTheGoldenPicture)
{
    mwindow& w = win();
    w.w = 351;
    w.h = 266;
    w.contents->place(w);
    fg_setpage(fg_getvpage());
    w.contents->draw_fixed(w);
    expect_golden(w.x - 1, w.y - 1, w.w + 3, w.h + 3, "site_status_fixed");
}

}  // namespace
