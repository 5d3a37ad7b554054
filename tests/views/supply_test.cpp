// The Supply window on the scripted backend: gauges by supply, picking
// overlapping gauges, the site and side counters with their spreading, the
// supply routes of each medium and the heading's spelling; and the window's
// figures as tables.
#include "views/supply.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "platform/fg.h"
#include "kit/checkbox.h"
#include "kit/countbox.h"
#include "kit/kit_globals.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

constexpr int MAP_COLOUR = 60;
constexpr int SITE_COUNTER = 6;

class SupplyWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        made_plan = true;
        Global_Mode = 1;
        reset_supply_window();
        sply_occs_nd_updt = 1;
        Global_Tgt_Type = SITE_AIRFIELD;
        Global_Tgt_Subscrpt = GAB_Subscript = GP_Subscript = GT_Subscript = -1;
        rebuild_screen = 0;
        write_picture("sply3.pcx", 320, 320, [](int, int) { return MAP_COLOUR; });
        open(WIN_SUPPLY, 1);
    }
    void TearDown() override
    {
        for (int& h : Hide_Allegiance)
            h = 0;
        File_Config.flags0 = 0;
        reset_supply_window();
        WindowTest::TearDown();
    }

    mwindow& win() { return *Window[WIN_SUPPLY]; }
    CountBox& counter(int i) { return *win().widgets->counters[static_cast<size_t>(i)]; }

    Target_Site* site(int kind, int side, int x, int y, int supply, int max_supply = 6500)
    {
        Target_Site* s = nullptr;
        if (kind == SITE_AIRFIELD || kind == SITE_PORT) {
            auto* b = new base();
            table_append(kind == SITE_AIRFIELD ? Airbase : Port, kind == SITE_AIRFIELD ? airbase_qty : port_qty,
                         MAX_BASE_TABLE, b);
            s = b;
        } else {
            s = new Target_Site();
            table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
        }
        s->kind = kind;
        s->site_id = next_id++;
        s->allegiance = static_cast<int8_t>(side);
        s->pos.x = x;
        s->pos.y = y;
        s->supply = supply;
        s->max_supply = max_supply;
        s->status = 1;
        std::snprintf(s->name, sizeof s->name, "SITE%d", s->site_id);
        return s;
    }

    void draw()
    {
        win().redraw_flag = 1;
        win().draw(0);
    }

    // The base point of a site's gauge.
    int bx(const Target_Site* s) { return win().x + 1 + static_cast<int>(0.8 * s->pos.x); }
    int by(const Target_Site* s) { return win().y + 323 - (4 * s->pos.y + 4) / 5; }

    // The height of the gauge standing on a site's base point, and its colour.
    int gauge_rows(const Target_Site* s, int column = 3)
    {
        int rows = 0;
        while (pixel(bx(s) + column, by(s) - rows) != MAP_COLOUR && rows < 20)
            ++rows;
        return rows;
    }

    void click_at(int x, int y, int button = 1)
    {
        hb.move(x, y).down(button);
        poll();
        hb.up(button);
        win().normal_inside_react_2(mousex, mousey);
    }
    void press_counter(int i, bool up)
    {
        const Button& b = up ? counter(i).get_increment() : counter(i).get_decrement();
        click_at(b.x + 3, b.y + 4);
    }

    // The window's record of airfield i.
    const shrt_tgt& record(int i)
    {
        for (const shrt_tgt& e : sply_sites())
            if (e.kind == SITE_AIRFIELD && e.subscript == i)
                return e;
        static const shrt_tgt none;
        ADD_FAILURE() << "no record of airfield " << i;
        return none;
    }

    int next_id = 0;
};

TEST(SupplyFigures, GaugeLevelBySupply)
{
    struct row {
        int supply, level;
    };
    for (const row r : {row{-50, 1}, row{0, 1}, row{999, 1}, row{1000, 2}, row{2600, 5}, row{5499, 10},
                        row{5500, 11}, row{32767, 11}})
        EXPECT_EQ(sply_gauge_level(r.supply), r.level) << r.supply;
}

TEST(SupplyFigures, RepaintTestByATwentieth)
{
    const int painted[6] = {1000, 0, 0, 0, 0, 0};
    struct row {
        long nato;
        bool display, repaint;
        int request;
    };
    for (const row r : {row{1000, false, false, 0}, row{1050, false, false, 0}, row{1060, false, true, 0},
                        row{960, false, false, 0}, row{950, false, true, 0}, row{1000, true, true, 0},
                        row{1000, false, true, 100}}) {
        const long totals[6] = {r.nato, 0, 0, 0, 0, 0};
        EXPECT_EQ(sply_repaint_needed(totals, painted, r.display, r.request), r.repaint) << r.nato;
    }
}

// The side totals spread over the sites: in proportion, never below 0 nor
// above a site's maximum, evenly from nothing (also with fewer units than
// sites), and not at all for a side without sites on the map.
TEST_F(SupplyWindow, SideTotalSpreadCases)
{
    struct row {
        std::vector<int> supplies;
        long change;
        std::vector<int> after;
        long sum;
    };
    const std::vector<row> rows = {
        {{1000, 3000}, 400, {1100, 3300}, 4400},
        {{1000, 3000}, -2000, {500, 1500}, 2000},
        {{1000, 3000}, -9000, {0, 0}, 0},
        {{0, 0, 0}, 7, {3, 2, 2}, 7},
        {{0, 0, 0}, 2, {1, 1, 0}, 2},
        {{0, 0, 0}, -5, {0, 0, 0}, 0},
    };
    for (const row& r : rows) {
        plan_test::clear_test_plan();
        std::vector<Target_Site*> s;
        for (size_t i = 0; i < r.supplies.size(); ++i)
            s.push_back(site(SITE_AIRFIELD, 0, 50 + 10 * static_cast<int>(i), 300 - 10 * static_cast<int>(i),
                             r.supplies[i]));
        sply_rebuild_sites(true);
        EXPECT_EQ(sply_spread(0, r.change), r.sum);
        for (size_t i = 0; i < s.size(); ++i)
            EXPECT_EQ(s[i]->supply, r.after[i]) << "change " << r.change << " site " << i;
    }
    // A site at its maximum keeps it; a side without sites changes nothing.
    plan_test::clear_test_plan();
    Target_Site* full = site(SITE_AIRFIELD, 0, 50, 50, 1000, 1000);
    site(SITE_AIRFIELD, 1, 0, 50, 800);  // off the map
    sply_rebuild_sites(true);
    EXPECT_EQ(sply_spread(0, 500), 1500);
    EXPECT_EQ(full->supply, 1000);
    EXPECT_EQ(sply_spread(1, 500), -1);
    EXPECT_EQ(sply_spread(2, 500), -1);
}

TEST_F(SupplyWindow, GaugesShowTheLevelOfEachSiteAndNoSelectionWithoutAirfields)
{
    struct row {
        int supply, rows;
    };
    const row rows[] = {{0, 5}, {999, 5}, {1000, 6}, {2600, 9}, {5500, 15}, {20000, 15}};
    std::vector<Target_Site*> ports;
    for (int i = 0; i < 6; ++i)
        ports.push_back(site(SITE_PORT, i % 2, 40 + 50 * i, 200, rows[i].supply));
    Target_Site* edge = site(SITE_PORT, 0, 399, 100, 3000);
    draw();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(gauge_rows(ports[static_cast<size_t>(i)]), rows[i].rows) << rows[i].supply;
    EXPECT_EQ(pixel(bx(ports[0]) + 3, by(ports[0]) - 2), 2);  // NATO body, not the highlight
    EXPECT_EQ(pixel(bx(ports[1]) + 3, by(ports[1]) - 2), 40);
    (void)edge;
    // Sites on the map's edge are not counted: NATO holds 0 + 1000 + 5500.
    EXPECT_EQ(counter(0).get_current(), 6500);
    // No airfield to select: the selection stays empty.
    EXPECT_EQ(Global_Tgt_Subscrpt, -1);
    EXPECT_EQ(GAB_Subscript, -1);
}

TEST_F(SupplyWindow, ClicksOnOverlappingGaugesSelectEachInTurn)
{
    Target_Site* a = site(SITE_AIRFIELD, 0, 100, 100, 2000);
    site(SITE_AIRFIELD, 0, 100, 100, 3000);
    draw();
    EXPECT_EQ(GAB_Subscript, 0);
    EXPECT_TRUE(record(0).selected);
    std::vector<int> picks;
    for (int i = 0; i < 3; ++i) {
        click_at(bx(a) + 2, by(a) - 2);
        picks.push_back(Global_Tgt_Subscrpt);
    }
    EXPECT_EQ(picks, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(GAB_Subscript, 0);
    EXPECT_EQ(Global_Tgt_Type, SITE_AIRFIELD);
}

TEST_F(SupplyWindow, SiteCounterEditsTheSelectedSiteWithinItsMaximum)
{
    Target_Site* a = site(SITE_AIRFIELD, 0, 100, 100, 1000, 1000);
    site(SITE_AIRFIELD, 0, 300, 300, 700);
    draw();
    ASSERT_EQ(counter(SITE_COUNTER).get_current(), 1000);
    const int edits = changes[12];
    press_counter(SITE_COUNTER, true);
    EXPECT_EQ(a->supply, 1000);
    EXPECT_EQ(changes[12], edits) << "the site's supply did not change";
    // The drawing after the edit counts what the site holds, not the value
    // entered.
    EXPECT_EQ(record(0).size, 1000);
    EXPECT_EQ(counter(0).get_current(), 1700);
    EXPECT_EQ(pixel(bx(a) + 3, by(a) - 2), 15);  // the gauge highlighted
    press_counter(SITE_COUNTER, false);
    EXPECT_EQ(a->supply, 999);
    EXPECT_EQ(changes[12], edits + 1);
    // The right button held: 50 on the press, none more while the clock
    // stands still, then 50 on every second tick (five ticks: two more).
    hb.move(counter(SITE_COUNTER).get_decrement().x + 3, counter(SITE_COUNTER).get_decrement().y + 4).down(2);
    poll();
    hb.polls(50);
    for (int t = 0; t < 5; ++t)
        hb.ticks(1).polls(3);
    hb.up(2);
    win().normal_inside_react_2(mousex, mousey);
    EXPECT_EQ(a->supply, 999 - 3 * 50);
    // Held on, it comes down to 0 and stays there.
    hb.move(counter(SITE_COUNTER).get_decrement().x + 3, counter(SITE_COUNTER).get_decrement().y + 4).down(2);
    poll();
    for (int t = 0; t < 40; ++t)
        hb.ticks(1).polls(3);
    hb.up(2);
    win().normal_inside_react_2(mousex, mousey);
    EXPECT_EQ(a->supply, 0);
}

// A site selected elsewhere (Air Base Control, Site Status) since the map
// was last painted: the panel shows it, and the edit goes to it.
TEST_F(SupplyWindow, SiteCounterEditsTheSiteThePanelShows)
{
    Target_Site* a = site(SITE_AIRFIELD, 0, 100, 100, 1000);
    Target_Site* b = site(SITE_AIRFIELD, 0, 300, 300, 700);
    draw();
    ASSERT_EQ(counter(SITE_COUNTER).get_current(), 1000);
    Global_Tgt_Subscrpt = GAB_Subscript = 1;
    win().redraw_flag = 1;
    win().update_graphic();  // as a message from those windows draws it
    ASSERT_EQ(counter(SITE_COUNTER).get_current(), 700);
    press_counter(SITE_COUNTER, true);
    EXPECT_EQ(b->supply, 701);
    EXPECT_EQ(record(1).size, 701);
    EXPECT_EQ(a->supply, 1000);
    EXPECT_EQ(record(0).size, 1000);
    EXPECT_EQ(counter(SITE_COUNTER).get_current(), 701);
}

// An edit that lowers the level patches the gauge in place: the map shows
// again above it, a neighbour's gauge it overlapped is drawn again, and the
// rest of the map stays as it was even when the hidden page holds something
// else (here: a cleared page).
TEST_F(SupplyWindow, SupplyEditPatchesTheGaugeInPlace)
{
    Target_Site* a = site(SITE_AIRFIELD, 0, 100, 100, 1000);
    Target_Site* b = site(SITE_PORT, 1, 104, 99, 3000);  // 3 columns right, south
    Target_Site* far = site(SITE_PORT, 1, 300, 300, 3000);
    draw();
    ASSERT_EQ(gauge_rows(a, 1), 6);
    ASSERT_EQ(pixel(bx(b) + 3, by(b) - 4), 40);
    ASSERT_EQ(pixel(bx(far) + 3, by(far) - 4), 40);
    // y 99 is 79.2 pixels up: the base row is 323 - 79.2 truncated.
    EXPECT_EQ(gauge_rows(b), gauge_rows(far));
    const int drawing = fg_getpage();
    fg_setpage(1 - fg_getvpage());
    fg_setcolor(0);
    fg_clprect(0, 639, 0, 399);
    fg_setpage(drawing);
    press_counter(SITE_COUNTER, false);
    EXPECT_EQ(a->supply, 999);
    EXPECT_EQ(gauge_rows(a, 1), 5);
    EXPECT_EQ(pixel(bx(a) + 1, by(a) - 2), 15);
    EXPECT_EQ(pixel(bx(b) + 3, by(b) - 4), 40);
    EXPECT_EQ(pixel(bx(far) + 3, by(far) - 4), 40);
}

// Without its map picture the gauge's patch is skipped and the map left to
// the next full drawing; the program goes on.
TEST_F(SupplyWindow, SupplyEditWithoutTheMapPictureGoesOn)
{
    Target_Site* a = site(SITE_AIRFIELD, 0, 100, 100, 1000);
    draw();
    ASSERT_EQ(std::remove("sply3.pcx"), 0);
    press_counter(SITE_COUNTER, true);
    EXPECT_EQ(a->supply, 1001);
    EXPECT_EQ(record(0).size, 1001);
}

TEST_F(SupplyWindow, SideCounterSpreadsItsChange)
{
    Target_Site* a = site(SITE_AIRFIELD, 0, 100, 100, 1000);
    Target_Site* b = site(SITE_AIRFIELD, 0, 200, 200, 3000);
    Target_Site* r = site(SITE_AIRFIELD, 1, 300, 300, 500);
    draw();
    ASSERT_EQ(counter(0).get_current(), 4000);
    press_counter(0, true);
    EXPECT_EQ(a->supply, 1025);
    EXPECT_EQ(b->supply, 3075);
    EXPECT_EQ(r->supply, 500);
    EXPECT_EQ(counter(0).get_current(), 4100);
    // A side without listed sites shows 0 again.
    press_counter(2, true);
    EXPECT_EQ(counter(2).get_current(), 0);
}

// A side's total and its spreading follow the supply the sites hold now,
// changed behind the window since the list was made (a campaign turn, a
// reload or a restore of the same theatre).
TEST_F(SupplyWindow, SideTotalFollowsTheSitesChangedSupply)
{
    Target_Site* a = site(SITE_AIRFIELD, 0, 100, 100, 1000);
    Target_Site* b = site(SITE_AIRFIELD, 0, 200, 200, 3000);
    draw();
    ASSERT_EQ(counter(0).get_current(), 4000);
    a->supply = 3000;
    draw();
    EXPECT_EQ(counter(0).get_current(), 6000);
    EXPECT_EQ(record(0).size, 3000);
    // Changed again with no drawing between: the spread starts from what
    // the sites hold, and nothing older is written back.
    b->supply = 1000;
    press_counter(0, true);
    EXPECT_EQ(a->supply, 3075);
    EXPECT_EQ(b->supply, 1025);
    EXPECT_EQ(counter(0).get_current(), 4100);
}

// Supply missions of the three media; each route box draws its medium's
// routes ending in an X at the delivery point, in the medium's first colour.
TEST_F(SupplyWindow, RouteBoxesDrawTheirRoutes)
{
    site(SITE_AIRFIELD, 0, 50, 50, 1000);
    auto wpt = [](int x, int y, int action) {
        FULL_WYPT_TYPE w;
        w.x = x;
        w.y = y;
        w.action = action;
        return w;
    };
    auto* air = new plane_mission();
    air->number = 0;
    air->mis_type = 17;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, air);
    air->create_new_flight();
    flight* f = air->flights[0];
    f->task = TASK_SUPPLY;
    f->pos.x = 150;
    f->pos.y = 250;
    for (FULL_WYPT_TYPE w : {wpt(150, 250, 1), wpt(200, 250, 0), wpt(250, 250, 2)}) {
        w.index = f->wpt_count;
        f->Add_waypoint(w);
    }
    // A supply group of a sea or ground mission from (150, y) to its
    // delivery at (250, y).
    auto supply_group = [&](auto* m, auto** table, int& qty, int number, int mis_type, int y) {
        m->number = number;
        m->mis_type = mis_type;
        table_append(table, qty, MAX_MISS_TABLE, m);
        m->create_new_group();
        group* g = m->groups[0];
        g->task = TASK_SUPPLY;
        g->pos.x = 150;
        g->pos.y = y;
        for (FULL_WYPT_TYPE w : {wpt(150, y, 0), wpt(250, y, 9)}) {
            w.index = g->wpt_count;
            g->Add_waypoint(w);
        }
    };
    supply_group(new ship_mission(), ship_miss, Qty_Sh_Ms, 1, 5, 150);
    supply_group(new ground_mission(), ground_miss, Qty_Gr_Ms, 2, 17, 80);
    Num_Missions = 3;
    draw();

    auto end_x = [&](int px) { return win().x + static_cast<int>(0.8 * px) + 4; };
    auto end_y = [&](int py) { return win().y + 320 - (4 * py + 4) / 5 + 1; };
    EXPECT_EQ(pixel(end_x(250), end_y(250)), MAP_COLOUR);
    const int colours[3] = {11, 47, 65};  // sea, air, land
    const int rows[3] = {150, 250, 80};
    for (int box = 0; box < 3; ++box) {
        Gcheckbox* c = win().side_boxes[box];
        click_at(c->x + 3, c->y + 3);
        EXPECT_TRUE(c->is_checked());
        EXPECT_EQ(pixel(end_x(250), end_y(rows[box])), colours[box]) << box;
        EXPECT_EQ(pixel(end_x(200), end_y(rows[box])), colours[box]) << box;  // the line
    }
    // A landing behind the leg in progress is not drawn.
    f->cur_wpt = 3;
    reset_supply_window();
    sply_occs_nd_updt = 1;
    click_at(win().side_boxes[1]->x + 3, win().side_boxes[1]->y + 3);  // off
    click_at(win().side_boxes[1]->x + 3, win().side_boxes[1]->y + 3);  // on
    EXPECT_EQ(pixel(end_x(250), end_y(250)), MAP_COLOUR);
}

TEST_F(SupplyWindow, UkSpellingMovesTheHeadingDown)
{
    auto top_row = [&] {
        for (int y = win().y + 4; y < win().y + 24; ++y)
            for (int x = win().x + 360; x < win().x + 452; ++x)
                if (pixel(x, y) == 15)
                    return y - win().y;
        return -1;
    };
    draw();
    const int us = top_row();
    File_Config.flags0 = CFG0_UK_SPELLING;
    win().drawn_once = 0;
    draw();
    const int uk = top_row();
    EXPECT_GE(us, 10);
    EXPECT_EQ(uk - us, 3);
}

// The list is the window's own: made at the first drawing, and made again
// when the site tables have been refilled, so it never names a site that
// has gone.
TEST_F(SupplyWindow, OwnListFollowsARefillOfTheSiteTables)
{
    sply_occs_nd_updt = 0;
    site(SITE_AIRFIELD, 0, 100, 100, 1200);
    site(SITE_AIRFIELD, 0, 200, 100, 800);
    draw();
    EXPECT_EQ(counter(0).get_current(), 2000);
    plan_test::clear_test_plan();
    site(SITE_AIRFIELD, 1, 150, 150, 700);
    draw();
    EXPECT_EQ(sply_sites().size(), 1u);
    EXPECT_EQ(counter(0).get_current(), 0);
    EXPECT_EQ(counter(1).get_current(), 700);
}

// Every drawing in the normal form, from the cache too, zeroes the painted
// totals, so that the next contents drawing paints the map.
TEST_F(SupplyWindow, EveryDrawingZeroesThePaintedTotals)
{
    site(SITE_AIRFIELD, 0, 100, 100, 1000);
    draw();
    EXPECT_EQ(win().widgets->heap_ints[0], 1000);
    // The window keeps no picture (its supplies change elsewhere): it stays
    // marked, and every drawing places it, which zeroes the painted totals.
    EXPECT_EQ(win().redraw_flag, 1);
    win().contents->place(win());
    EXPECT_EQ(win().widgets->heap_ints[0], 0);
}

TEST_F(SupplyWindow, FixedContentsGolden)
{
    draw();
    expect_golden(win().x - 1, win().y - 1, 492, 326, "supply_window");
}

}  // namespace

// The right button on a side's total: a click of 30 ms whose release is
// seen 300 ms late is one step of 500; held one second it is 1 + 9 steps,
// the loop resting between polls and the pointer shown all along.
TEST_F(SupplyWindow, SideTotalRightButtonStepsForAsLongAsItWasHeld)
{
    site(SITE_AIRFIELD, 0, 100, 100, 1000, 30000);
    draw();
    ASSERT_EQ(counter(0).get_current(), 1000);
    const Button& up = counter(0).get_increment();
    const int ux = up.x + 3, uy = up.y + 4;
    mouse_ovrd = 0;
    const long t = static_cast<long>(plat::first_ms_of_tick(plat::tick_of_ms(hb.clock_ms()) + 20));
    hb.move(ux, uy).down(2, t);
    poll();
    hb.polls(5).up(2, t + 30, t + 330);
    win().normal_inside_react_2(mousex, mousey);
    EXPECT_EQ(counter(0).get_current(), 1500);

    bool shown = true;
    long waits = 0;
    hb.move(ux, uy).down(2, t + 1000);
    poll();
    hb.marker([&] { waits = hb.held_waits(); });
    for (int k = 0; k < 18; ++k)
        hb.ticks(1).polls(2).marker([&] { shown = shown && plat::mouse_visible(); });
    hb.up(2, t + 2000).polls(2);
    win().normal_inside_react_2(mousex, mousey);
    mouse_ovrd = -1;
    EXPECT_EQ(counter(0).get_current(), 1500 + 10 * 500);
    EXPECT_TRUE(shown);
    EXPECT_GE(hb.held_waits() - waits, 18);
}
