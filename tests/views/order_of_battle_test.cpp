// The Order of Battle window on the scripted backend: its charts and count
// boxes drawn from the unit pool, and clicks that resize a side's forces,
// convert its fighters and open the detail dialog.
#include "views/order_of_battle.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "files/player_flight_file.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/oob_units.h"
#include "model/site.h"
#include "model/unit_creation.h"
#include "model/units.h"
#include "platform/input.h"
#include "platform/random.h"
#include "kit/countbox.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/radio.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

enum { AIR_BOX, CLASS_BOX, GROUND_BOX, SEA_BOX };
constexpr int OOB_F16 = 8, OOB_F15 = 7, SLX = 5, SU27 = 30, MIG29 = 27, FRIGATE = 38, TANK = 57;

class OobWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        Global_Mode = 1;
        hi_strt = -1;
        rebuild_screen = 0;
        box_record = &boxes;
        open(WIN_ORDER_OF_BATTLE, 1);
    }
    void TearDown() override
    {
        box_record = nullptr;
        verify_flight_flyable_test_stand_in = nullptr;
        for (int& h : Hide_Allegiance)
            h = 0;
        hi_strt = -1;
        plan_test::clear_test_plan();
        WindowTest::TearDown();
    }

    mwindow& win() { return *Window[WIN_ORDER_OF_BATTLE]; }
    CountBox& counter(int i) { return *win().widgets->counters[static_cast<size_t>(i)]; }

    base* airbase(int side, int x, int y)
    {
        auto* b = new base();
        b->kind = SITE_AIRFIELD;
        b->site_id = next_id++;
        b->allegiance = static_cast<int8_t>(side);
        b->pos.x = x;
        b->pos.y = y;
        table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
        return b;
    }

    base* port(int side, int x, int y)
    {
        auto* p = new base();
        p->kind = SITE_PORT;
        p->site_id = next_id++;
        p->allegiance = static_cast<int8_t>(side);
        p->pos.x = x;
        p->pos.y = y;
        table_append(Port, port_qty, MAX_BASE_TABLE, p);
        return p;
    }

    FULL_MOBILE_TYPE* unit(int type, int side, const Target_Site* at, int status = UNIT_OK, int mission = -1)
    {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = static_cast<int8_t>(oob_medium_of(type));
        u->type = type;
        u->allegiance = side;
        u->status = status;
        u->mission = mission;
        u->purpose = unit_purpose(type);
        u->pilot.pos.x = at->pos.x;
        u->pilot.pos.y = at->pos.y;
        if (u->medium == MEDIUM_AIR && status == UNIT_OK)
            u->home_site = static_cast<int8_t>(at->site_id);
        enter_mobile(u);
        return u;
    }

    void units(int count, int type, int side, const Target_Site* at)
    {
        for (int i = 0; i < count; ++i)
            unit(type, side, at);
    }

    void draw()
    {
        win().redraw_flag = 1;
        win().draw(0);
    }

    // A press on a count box's arrow, left (one step) or right (one repeat
    // step); `answer_box` answers the message box the click shows.
    void press(int which, bool up, int button = 1, bool answer_box = false)
    {
        const Button& b = up ? counter(which).get_increment() : counter(which).get_decrement();
        hb.move(b.x + 3, b.y + 4).down(button);
        poll();
        hb.up(button);
        if (answer_box)
            hb.wait_for(plat::kEventBox).key(13, 0);
        win().normal_inside_react_2(mousex, mousey);
        EXPECT_TRUE(hb.script_done());
    }

    void choose_side(int side)
    {
        const Gradio* r = win().alleg_boxes[side];
        hb.move(r->x + 3, r->y - 3).down(1);
        poll();
        hb.up(1);
        win().normal_inside_react_2(mousex, mousey);
    }

    std::vector<std::string> titles() const
    {
        std::vector<std::string> t;
        for (const shown_box& b : boxes)
            t.push_back(b.title);
        return t;
    }

    int count_of(int side, int type) const
    {
        int n = 0;
        for (int i = 0; i < Num_Mobiles; ++i)
            n += oob_counted(Mobile[i], side) && Mobile[i]->type == type;
        return n;
    }

    // The visible page inside a count box's value field.
    std::vector<uint8_t> field_pixels(int which)
    {
        CountBox& c = counter(which);
        // The up arrow stands right of the field, one row below its top.
        const int left = c.get_increment().x - c.get_field_width(), top = c.get_increment().y - 1;
        std::vector<uint8_t> px;
        const uint8_t* page = plat::page_pixels(plat::visual_page());
        for (int y = top + 1; y < top + c.get_row_height(); ++y)
            for (int x = left + 1; x < left + c.get_field_width(); ++x)
                px.push_back(page[y * plat::kScreenW + x]);
        return px;
    }

    std::vector<shown_box> boxes;
    int next_id = 0;
};

TEST(OobCharts, ScalesAndBarHeights)
{
    struct row {
        int chart, m, scale;
    };
    for (const row r : {row{0, 483, 750}, row{0, 450, 500}, row{0, 451, 750}, row{0, 2000, 2250},
                        row{0, 2101, 2310}, row{1, 42, 100}, row{1, 50, 100}, row{1, 51, 200},
                        row{1, 151, 300}, row{2, 1651, 1800}, row{2, 1751, 1920}})
        EXPECT_EQ(oob_chart_scale(r.chart, r.m), r.scale) << r.chart << " " << r.m;
    EXPECT_EQ(oob_bar_height(460, 750), 38);
    EXPECT_EQ(oob_bar_height(0, 100), 0);

    oob_side_forces f;
    EXPECT_EQ(oob_class1_percent(f), 100);  // no fighters
    f.class2 = 4;
    EXPECT_EQ(oob_class1_percent(f), 0);
    f.class1 = 1;
    f.class2 = 2;
    EXPECT_EQ(oob_class1_percent(f), 33);
}

TEST_F(OobWindow, BarsAndBoxesShowEverySidesForces)
{
    base* nato = airbase(0, 10, 10);
    base* russia = airbase(1, 20, 20);
    base* baltic = airbase(4, 30, 30);
    units(460, SLX, 0, nato);
    units(40, TANK, 0, nato);
    units(100, SU27, 1, russia);
    units(50, SU27, 4, baltic);
    Hide_Allegiance[4] = 1;
    draw();

    const int x = win().x, y = win().y;
    const int B = y + 75;
    auto col = [&](int s) { return x + 20 + 19 * s; };
    // NATO: 460 of a scale of 750 gives 38 rows above the bottom row.
    EXPECT_EQ(pixel(col(0), B), alleg_clr[0]);
    EXPECT_EQ(pixel(col(0), B - 38), alleg_clr[0]);
    EXPECT_EQ(pixel(col(0), B - 39), 151);
    EXPECT_EQ(pixel(col(0) + 16, B - 35), 0);  // the shadow
    EXPECT_EQ(pixel(col(1), B - 8), alleg_clr[1]);
    EXPECT_EQ(pixel(col(1), B - 9), 151);
    // Sweden has nothing: a bar of the bottom row alone; the hidden Baltics none.
    EXPECT_EQ(pixel(col(2), B), alleg_clr[2]);
    EXPECT_EQ(pixel(col(2), B - 1), 151);
    EXPECT_EQ(pixel(col(4), B), 151);
    // Ground units: 40 gives the scale 100 and 25 rows.
    EXPECT_EQ(pixel(col(0), y + 177 - 25), alleg_clr[0]);
    EXPECT_EQ(pixel(col(0), y + 177 - 26), 151);

    // NATO is chosen by default.
    EXPECT_TRUE(win().alleg_boxes[0]->is_checked());
    EXPECT_EQ(counter(AIR_BOX).get_current(), 460);
    EXPECT_EQ(counter(CLASS_BOX).get_current(), 100);
    EXPECT_EQ(counter(GROUND_BOX).get_current(), 40);
    EXPECT_EQ(counter(SEA_BOX).get_current(), 0);

    choose_side(1);
    EXPECT_TRUE(win().alleg_boxes[1]->is_checked());
    EXPECT_FALSE(win().alleg_boxes[0]->is_checked());
    EXPECT_EQ(counter(AIR_BOX).get_current(), 100);
    EXPECT_EQ(counter(GROUND_BOX).get_current(), 0);
    EXPECT_EQ(counter(AIR_BOX).get_maximum(), 4001);
}

// Order of Battle over Air Base Control, redrawn on the screen by a click:
// the column right of each chart, with its scale labels, is painted in the
// window's own colours (face and label white), none of it taken from the
// other page, which still shows Air Base Control alone.
TEST_F(OobWindow, ScaleColumnsAreItsOwnAfterARedrawOverAnotherWindow)
{
    mwindow& oob = win();
    mwindow& abc = *Window[WIN_AIR_BASE];
    base* nato = airbase(0, 10, 10);
    units(460, SLX, 0, nato);
    oob.set_active(WIN_CLOSED);
    open(WIN_AIR_BASE, 1);
    screen_rebuild();
    abc.focus_level = 2;
    open(WIN_ORDER_OF_BATTLE, 1);
    screen_rebuild();
    ASSERT_TRUE(abc.outer.x1 < oob.x + 138 && oob.x + 157 < abc.outer.x2);
    ASSERT_EQ(fg_getpage(), fg_getvpage());

    choose_side(1);
    ASSERT_TRUE(oob.alleg_boxes[1]->is_checked());
    const int top[3] = {11, 113, 200};
    for (int k = 0; k < 3; ++k) {
        int face = 0, label = 0, other = 0;
        for (int y = oob.y + top[k]; y <= oob.y + top[k] + 65; ++y)
            for (int x = oob.x + 138; x <= oob.x + 157; ++x) {
                const int c = pixel(x, y);
                face += c == 249;
                label += c == 15;
                other += c != 249 && c != 15;
            }
        EXPECT_EQ(other, 0) << "chart " << k;
        EXPECT_GT(label, 0) << "chart " << k;  // its three labels
        EXPECT_GT(face, 0) << "chart " << k;
    }
}

TEST_F(OobWindow, AircraftUpByThreeGoOnTheLeastLoadedBaseWithNumberedNames)
{
    base* full = airbase(2, 10, 10);
    base* light = airbase(2, 20, 20);
    airbase(1, 30, 30);
    units(4, OOB_F16, 2, full);
    units(1, OOB_F15, 2, light);
    std::snprintf(Mobile[0]->pilot.name, sizeof Mobile[0]->pilot.name, "\"VARNK120\"");
    draw();
    choose_side(2);
    ASSERT_EQ(counter(AIR_BOX).get_current(), 5);

    press(AIR_BOX, true, 2);
    ASSERT_EQ(Num_Mobiles, 8);
    for (int i = 5; i < 8; ++i) {
        EXPECT_EQ(Mobile[i]->home_site, light->site_id);
        EXPECT_EQ(Mobile[i]->pilot.pos.x, 20);
        EXPECT_EQ(std::string(Mobile[i]->pilot.name), "\"VARNK" + std::to_string(121 + i - 5) + "\"");
        EXPECT_TRUE(Mobile[i]->type == OOB_F16 || Mobile[i]->type == OOB_F15);
    }
    EXPECT_EQ(counter(AIR_BOX).get_current(), 8);
    EXPECT_TRUE(boxes.empty());
}

// Held with the right button, the box steps 3 on the press, none more while
// the clock stands still, then 3 on every second tick, each step shown in
// the box as it is taken; the aircraft are added once, after the release.
TEST_F(OobWindow, AircraftHeldUpStepOnThePressThenEverySecondTick)
{
    base* b = airbase(2, 20, 20);
    units(2, OOB_F16, 2, b);
    draw();
    choose_side(2);
    ASSERT_EQ(counter(AIR_BOX).get_current(), 2);
    const Button& up = counter(AIR_BOX).get_increment();
    std::vector<uint8_t> held_field;
    hb.move(up.x + 3, up.y + 4).down(2);
    poll();
    hb.polls(50);
    for (int t = 0; t < 5; ++t)
        hb.ticks(1).polls(3);
    hb.marker([&] { held_field = field_pixels(AIR_BOX); });
    hb.up(2);
    win().normal_inside_react_2(mousex, mousey);
    EXPECT_EQ(counter(AIR_BOX).get_current(), 2 + 3 * 3);
    EXPECT_EQ(Num_Mobiles, 2 + 3 * 3);
    // Drawn whole again, the box shows what it showed while still held.
    draw();
    EXPECT_TRUE(held_field == field_pixels(AIR_BOX)) << "the held box did not show its last step";
}

TEST_F(OobWindow, AircraftDownStopsAtThoseOnMissionsAndZeroTakesOneReserve)
{
    base* b = airbase(0, 10, 10);
    for (int i = 0; i < 4; ++i)
        unit(OOB_F16, 0, b, UNIT_OK, 0);
    unit(OOB_F16, 0, b);
    draw();
    ASSERT_EQ(counter(AIR_BOX).get_current(), 5);
    press(AIR_BOX, false, 2, true);  // 5 less 3 is below the 4 busy
    EXPECT_EQ(titles(), std::vector<std::string>{"Aircraft In Use!"});
    EXPECT_EQ(Num_Mobiles, 4);
    EXPECT_EQ(counter(AIR_BOX).get_current(), 4);
    for (int i = 0; i < Num_Mobiles; ++i)
        EXPECT_EQ(Mobile[i]->mission, 0);

    // Lowering to 0 deletes at most one reserve aircraft; the active free
    // ones stay.
    plan_test::clear_test_plan();
    Global_Mode = 1;
    airbase(0, 10, 10);
    b = Airbase[0];
    unit(OOB_F16, 0, b);
    unit(OOB_F16, 0, b, UNIT_RESERVED);
    unit(OOB_F16, 0, b, UNIT_RESERVED);
    draw();
    press(AIR_BOX, false, 2);  // 3 less 3
    EXPECT_EQ(Num_Mobiles, 2);
    EXPECT_EQ(Mobile[0]->status, UNIT_OK);
    EXPECT_EQ(counter(AIR_BOX).get_current(), 2);
}

// Held down with the right button, the Aircraft box ends its hold as it
// reaches 0, its end, without waiting for the release; the ground box has
// no end at 0 and is held until the release.
TEST_F(OobWindow, AHeldAircraftBoxEndsAtZeroTheGroundBoxAtTheRelease)
{
    base* b = airbase(0, 10, 10);
    units(3, OOB_F16, 0, b);
    units(10, TANK, 0, b);
    draw();
    for (const int which : {AIR_BOX, GROUND_BOX}) {
        SCOPED_TRACE(which == AIR_BOX ? "aircraft" : "ground");
        const Button& down = counter(which).get_decrement();
        hb.move(down.x + 3, down.y + 4).down(2);
        poll();
        hb.polls(3).up(2);
        win().normal_inside_react_2(mousex, mousey);
        EXPECT_EQ(hb.script_done(), which == GROUND_BOX);
        hb.clear_script();
        hb.up(2);
        poll();
    }
    EXPECT_EQ(count_of(0, TANK), 0);
}

TEST_F(OobWindow, AircraftForASideWithoutAirbaseAreRefused)
{
    Target_Site* t = new Target_Site();
    t->allegiance = 3;
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, t);
    unit(OOB_F16, 3, t);
    draw();
    choose_side(3);
    press(AIR_BOX, true, 1, true);
    EXPECT_EQ(titles(), std::vector<std::string>{"No Bases for Aircraft!"});
    EXPECT_EQ(Num_Mobiles, 1);
    EXPECT_EQ(counter(AIR_BOX).get_current(), 1);
}

TEST_F(OobWindow, GroundUnitsAndShipsUpAndDown)
{
    base* b = airbase(2, 10, 10);
    base* p = port(0, 70, 80);
    units(2, TANK, 2, b);
    units(10, FRIGATE, 0, p);
    FULL_MOBILE_TYPE* busy = unit(FRIGATE, 2, p, UNIT_OK, 0);  // a busy Swedish ship
    draw();
    choose_side(2);

    press(GROUND_BOX, true, 2);  // ten a step
    EXPECT_EQ(count_of(2, TANK), 12);
    EXPECT_EQ(std::string(Mobile[Num_Mobiles - 1]->pilot.name), "\"varntrov\"");
    EXPECT_EQ(Mobile[Num_Mobiles - 1]->owning_site, b);
    EXPECT_EQ(counter(GROUND_BOX).get_current(), 12);
    press(GROUND_BOX, false);
    EXPECT_EQ(count_of(2, TANK), 11);

    press(SEA_BOX, true);
    const FULL_MOBILE_TYPE* ship = Mobile[Num_Mobiles - 1];
    EXPECT_EQ(ship->medium, MEDIUM_SEA);
    EXPECT_EQ(ship->pilot.pos.x, 70);  // beside a NATO ship
    EXPECT_EQ(counter(SEA_BOX).get_current(), 2);
    press(SEA_BOX, false, 2, true);  // 2 less 3: held at the busy one
    EXPECT_EQ(titles(), std::vector<std::string>{"Ships In Use!"});
    EXPECT_EQ(counter(SEA_BOX).get_current(), 1);
    EXPECT_EQ(count_of(2, FRIGATE), 1);
    EXPECT_EQ(Mobile[busy->subscript], busy);
}

TEST_F(OobWindow, ClassBoxConvertsFightersAndTheirFlights)
{
    base* b = airbase(2, 10, 10);
    plane_mission* m = new plane_mission();
    m->number = 0;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    m->flights[0]->ac_type = OOB_F16;
    FULL_MOBILE_TYPE* flying = unit(OOB_F16, 2, b, UNIT_OK, 0);
    flying->index = 0;
    units(49, OOB_F16, 2, b);
    units(50, SLX, 2, b);
    draw();
    choose_side(2);
    ASSERT_EQ(counter(CLASS_BOX).get_current(), 50);

    press(CLASS_BOX, true);
    EXPECT_EQ(oob_aircraft_class(flying->type), 1);
    EXPECT_EQ(m->flights[0]->ac_type, flying->type);
    EXPECT_EQ(oob_count_forces()[2].class1, 51);
    press(CLASS_BOX, false);
    EXPECT_EQ(oob_count_forces()[2].class1, 50);
    EXPECT_TRUE(boxes.empty());
}

// A flight's aircraft change type together, so that they stay of its one
// type, and a flight larger than the steps left is passed over. The
// player's flight of two SLX, first in the pool: one step down (20% to 19%
// of 100) passes it over for a free SLX; two steps (19% to 17%, the right
// button) convert the whole flight, which the player can no longer fly:
// another is looked for, and the user is told.
TEST_F(OobWindow, ClassBoxConvertsAFlightWholeAndTellsOfThePlayersFlight)
{
    verify_flight_flyable_test_stand_in = [](flight* f) { return f->ac_type == SLX ? 1 : 0; };
    base* b = airbase(0, 10, 10);
    plane_mission* m = new plane_mission();
    m->number = 0;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    flight* f = m->flights[0];
    f->ac_type = SLX;
    f->count = 2;
    FULL_MOBILE_TYPE* lead = unit(SLX, 0, b, UNIT_OK, 0);
    FULL_MOBILE_TYPE* wing = unit(SLX, 0, b, UNIT_OK, 0);
    lead->index = 0;
    wing->index = 0;
    units(18, SLX, 0, b);
    units(80, OOB_F16, 0, b);
    flight::player_flight = 0;
    plane_mission::player_mission = 0;
    plane_mission::player_mission_subscrpt = 0;
    player_ac_set = 1;
    GAM_Subscript = -1;
    draw();
    ASSERT_EQ(counter(CLASS_BOX).get_current(), 20);

    press(CLASS_BOX, false);
    EXPECT_EQ(oob_count_forces()[0].class1, 19);
    EXPECT_EQ(lead->type, SLX);
    EXPECT_EQ(wing->type, SLX);
    EXPECT_TRUE(boxes.empty());

    press(CLASS_BOX, false, 2, true);
    EXPECT_EQ(oob_count_forces()[0].class1, 17);
    EXPECT_EQ(oob_aircraft_class(lead->type), 2);
    EXPECT_EQ(wing->type, lead->type);
    EXPECT_EQ(f->ac_type, lead->type);
    EXPECT_EQ(player_ac_set, 0);
    EXPECT_EQ(plane_mission::player_mission, -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{std::string("The player's flight now flies ") +
                                                            Abbr_AC_Type(lead->type) + ".",
                                                        "The player cannot fly that type.",
                                                        "No flight the player can fly is left: plan a",
                                                        "mission with a Nato flight of Stormlancers",
                                                        "(SLX) that takes off at or after 00:00 and",
                                                        "lands by 07:59 (a STANDBY/INTERCEPT does not",
                                                        "land), then choose it with Set Player Flight."}));
}

// A step that converts nothing, the side's only first-class fighters flying
// as a pair where one step is left, leaves the box at what the pool holds
// (2%, not the 1% stepped to) and counts no change; two steps convert the
// pair.
TEST_F(OobWindow, ClassBoxShowsThePoolWhenAFlightIsTooLargeForTheStep)
{
    base* b = airbase(2, 10, 10);
    plane_mission* m = new plane_mission();
    m->number = 0;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    m->flights[0]->ac_type = SLX;
    m->flights[0]->count = 2;
    for (int i = 0; i < 2; ++i)
        unit(SLX, 2, b, UNIT_OK, 0)->index = 0;
    units(98, OOB_F16, 2, b);
    draw();
    choose_side(2);
    ASSERT_EQ(counter(CLASS_BOX).get_current(), 2);

    const int edits = changes[12];
    press(CLASS_BOX, false);
    EXPECT_EQ(oob_count_forces()[2].class1, 2);
    EXPECT_EQ(counter(CLASS_BOX).get_current(), 2);
    EXPECT_EQ(changes[12], edits);
    press(CLASS_BOX, false, 2);
    EXPECT_EQ(oob_count_forces()[2].class1, 0);
    EXPECT_EQ(counter(CLASS_BOX).get_current(), 0);
    EXPECT_EQ(changes[12], edits + 1);
}

// One right press from 2% to 0% of 200 fighters over two SLX pairs, the
// player's flight first in the pool: the player's flight converts and
// gives the role to the other pair, which converts too. The one box names
// the type the player's flight has now, not the other pair's, and says
// that no flight is left to fly.
TEST_F(OobWindow, ClassBoxNamesThePlayersFlightAsItEnds)
{
    verify_flight_flyable_test_stand_in = [](flight* f) { return f->ac_type == SLX ? 1 : 0; };
    plat::rand_reset();
    base* b = airbase(2, 10, 10);
    flight* pair[2] = {};
    for (int n = 0; n < 2; ++n) {
        plane_mission* m = new plane_mission();
        m->number = n;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        m->create_new_flight();
        pair[n] = m->flights[0];
        pair[n]->ac_type = SLX;
        pair[n]->count = 2;
        for (int i = 0; i < 2; ++i)
            unit(SLX, 2, b, UNIT_OK, n)->index = 0;
    }
    units(196, OOB_F16, 2, b);
    flight::player_flight = 0;
    plane_mission::player_mission = 0;
    plane_mission::player_mission_subscrpt = 0;
    player_ac_set = 1;
    GAM_Subscript = 1;  // the other pair takes the role when the first converts
    Global_Air_Flight = 0;
    draw();
    choose_side(2);
    ASSERT_EQ(counter(CLASS_BOX).get_current(), 2);

    press(CLASS_BOX, false, 2, true);

    EXPECT_EQ(counter(CLASS_BOX).get_current(), 0);
    ASSERT_EQ(oob_aircraft_class(pair[0]->ac_type), 2);
    ASSERT_EQ(oob_aircraft_class(pair[1]->ac_type), 2);
    ASSERT_NE(pair[0]->ac_type, pair[1]->ac_type) << "the draws must tell the two pairs apart";
    EXPECT_EQ(player_ac_set, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{std::string("The player's flight now flies ") +
                                                            Abbr_AC_Type(pair[0]->ac_type) + ".",
                                                        "The player cannot fly that type.",
                                                        "No flight the player can fly is left: no",
                                                        "Stormlancer (SLX) of Nato's is left to fly",
                                                        "one."}));
}

// A step onto a whole share converts exactly the fighters it names: from
// 29% of 100 fighters up to 30% is one more first-class fighter, and back.
TEST_F(OobWindow, ClassBoxStepOntoAWholeShareConvertsOne)
{
    base* b = airbase(2, 10, 10);
    units(29, SLX, 2, b);
    units(71, OOB_F16, 2, b);
    draw();
    choose_side(2);
    ASSERT_EQ(counter(CLASS_BOX).get_current(), 29);

    const int edits = changes[12];
    press(CLASS_BOX, true);
    EXPECT_EQ(oob_count_forces()[2].class1, 30);
    EXPECT_EQ(oob_count_forces()[2].class2, 70);
    EXPECT_EQ(changes[12], edits + 1) << "a conversion is unsaved work";
    press(CLASS_BOX, false);
    EXPECT_EQ(oob_count_forces()[2].class1, 29);
    EXPECT_EQ(oob_count_forces()[2].class2, 71);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OobWindow, NatoKeepsTenPercentFirstClass)
{
    base* b = airbase(0, 10, 10);
    units(11, SLX, 0, b);
    units(89, OOB_F16, 0, b);
    draw();
    ASSERT_EQ(counter(CLASS_BOX).get_current(), 11);
    press(CLASS_BOX, false, 1, true);
    EXPECT_EQ(titles(), std::vector<std::string>{"Can't Delete All Stormlancers!"});
    EXPECT_EQ(oob_count_forces()[0].class1, 10);
    press(CLASS_BOX, false);  // at the floor: nothing more
    EXPECT_EQ(oob_count_forces()[0].class1, 10);
    EXPECT_EQ(counter(CLASS_BOX).get_current(), 10);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(OobWindow, NearThePoolLimitTheAircraftBoxStopsAtItsMaximum)
{
    base* b = airbase(1, 10, 10);
    units(100, MIG29, 1, b);
    units(14890, TANK, 0, b);
    draw();
    choose_side(1);
    EXPECT_EQ(counter(AIR_BOX).get_maximum(), 110);
    for (int i = 0; i < 4; ++i)
        press(AIR_BOX, true, 2);
    EXPECT_EQ(Num_Mobiles, MAX_MOBILES - 1);
    EXPECT_EQ(counter(AIR_BOX).get_current(), 109);
    EXPECT_EQ(counter(GROUND_BOX).get_maximum(), 1);
}

TEST_F(OobWindow, TheSameClicksFromTheSameStartGiveTheSamePool)
{
    auto run = [&] {
        plan_test::clear_test_plan();
        Global_Mode = 1;
        hi_strt = -1;
        plat::rand_reset();
        next_id = 0;
        base* b = airbase(0, 10, 10);
        airbase(0, 15, 15);
        units(3, OOB_F16, 0, b);
        units(5, SLX, 0, b);
        units(4, TANK, 0, b);
        units(2, 58, 0, b);
        draw();
        press(AIR_BOX, true, 2);
        press(GROUND_BOX, true, 2);
        press(GROUND_BOX, false, 2);
        std::string pool;
        for (int i = 0; i < Num_Mobiles; ++i)
            pool += std::to_string(Mobile[i]->type) + "@" + std::to_string(Mobile[i]->pilot.pos.x) + " " +
                    Mobile[i]->pilot.name + ";";
        return pool;
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
    EXPECT_EQ(Num_Mobiles, 17);
}

}  // namespace

namespace {

// The detail dialog, opened by the window's " Detail " button.
class OobDetail : public OobWindow {
protected:
    // Dialog geometry on the 640 x 400 screen.
    static constexpr int X = 144;
    int top(int side) const { return side == 0 || side == 2 || side == 5 ? 35 : 42; }
    int bottom(int side) const { return side == 0 || side == 2 || side == 5 ? 364 : 356; }
    int row() const
    {
        fgf_select(regsys);
        return fgf_height("H", 1);
    }
    // A press of the left button that the dialog's loop sees held; with
    // answer_box, Enter for the message box the press opens.
    void tap(int x, int y, bool answer_box = false)
    {
        hb.move(x, y).down(1).polls(2).up(1);
        if (answer_box)
            hb.wait_for(plat::kEventBox).key(13, 0);
        else
            hb.polls(2);
    }
    // A press on entry i of a column whose first entry has its bottom row at first_bottom.
    void entry(int ex, int first_bottom, int i) { tap(X + ex + 3, first_bottom + i * row() - 3); }
    void increase(int side)
    {
        const int up = side == 1 || side == 4 ? 71 : side == 3 ? 39 : 54;
        tap(X + 35 + 5, bottom(side) - up + 3);
    }
    void decrease(int side, bool answer_box = false)
    {
        const int up = side == 1 || side == 4 ? 56 : side == 3 ? 24 : 39;
        tap(X + 34 + 5, bottom(side) - up + 3, answer_box);
    }
    // Presses " Detail " and plays the steps queued by `inside` in the dialog.
    void open_detail(const std::function<void()>& inside)
    {
        const Button& d = *win().widgets->buttons[0];
        hb.move(d.x + 4, d.y + 3).down(1);
        poll();
        hb.up(1).wait_for(plat::kEventBox);
        inside();
        win().normal_inside_react_2(mousex, mousey);
        EXPECT_TRUE(hb.script_done());
    }
};

TEST_F(OobDetail, FinlandListsTheWesternAircraftAndItsOwnGroundUnits)
{
    base* b = airbase(3, 10, 10);
    units(2, 9, 3, b);
    FULL_MOBILE_TYPE* busy = unit(9, 3, b, UNIT_OK, 0);
    unit(62, 3, b);
    draw();
    choose_side(3);
    const int first_ground = top(3) + 161 + row();
    const int first_air = top(3) + 42 + row();
    open_detail([&] {
        entry(185, first_ground, 0);  // type 62
        decrease(3);
        decrease(3);                  // at 0: greyed, nothing happens
        increase(3);
        entry(20, first_air, 0);      // type 0
        increase(3);
        hb.key(27, 0);                // Escape does nothing
        entry(20, first_air, 9);      // type 9: two free, one busy
        decrease(3);
        decrease(3);
        decrease(3, true);  // none left free: the in-use message
        hb.key(13, 0);
    });
    EXPECT_EQ(titles(), std::vector<std::string>{"Aircraft In Use!"});
    EXPECT_EQ(count_of(3, 62), 1);
    EXPECT_EQ(std::string(Mobile[1]->pilot.name), "\"trovlen\"");
    EXPECT_EQ(count_of(3, 0), 1);
    EXPECT_EQ(count_of(3, 9), 1);
    EXPECT_EQ(Mobile[0], busy);
    // The window was rendered with the new counts.
    EXPECT_EQ(counter(AIR_BOX).get_current(), 2);
    EXPECT_EQ(counter(GROUND_BOX).get_current(), 1);
}

TEST_F(OobDetail, BalticsListEasternShipsAndGroundUnitsLower)
{
    base* b = airbase(4, 10, 10);
    base* p = port(1, 90, 95);
    units(2, FRIGATE, 1, p);
    units(5, TANK, 4, b);
    draw();
    choose_side(4);
    const int first_ship = top(4) + 42 + row();
    const int first_ground = top(4) + 184 + row();
    open_detail([&] {
        entry(185, first_ship, 2);    // type 43
        increase(4);
        entry(185, first_ground, 0);  // type 62
        increase(4);
        hb.key(13, 0);
    });
    EXPECT_EQ(count_of(4, 43), 1);
    EXPECT_EQ(Mobile[Num_Mobiles - 2]->pilot.pos.x, 90);  // beside a Russian ship
    EXPECT_EQ(count_of(4, 62), 1);
    EXPECT_TRUE(boxes.empty());
}

// A press adds one unit, whichever button and however long it is held.
TEST_F(OobDetail, IncreaseHeldWithTheRightButtonAddsOnePerPress)
{
    base* b = airbase(3, 10, 10);
    units(2, 9, 3, b);
    draw();
    choose_side(3);
    const int first_air = top(3) + 42 + row();
    open_detail([&] {
        entry(20, first_air, 0);  // type 0
        hb.move(X + 35 + 5, bottom(3) - 39 + 3).down(2).polls(50).up(2).polls(2);
        hb.key(13, 0);
    });
    EXPECT_EQ(count_of(3, 0), 1);
}

TEST_F(OobDetail, ClosingWithoutChangesLeavesThePageAsItWas)
{
    airbase(0, 10, 10);
    draw();
    const std::vector<unsigned char> before = visible_page();
    open_detail([&] { hb.key(13, 0); });
    EXPECT_EQ(visible_page(), before);
    EXPECT_EQ(Num_Mobiles, 0);
}

// The open dialog, frame and lists, in each of its three layouts: NATO's,
// Finland's and the eastern sides'.
TEST_F(OobDetail, EachLayoutMatchesItsGoldenPicture)
{
    airbase(0, 10, 10);
    for (const auto& [side, name] : {std::pair{0, "oob_detail_west"}, {3, "oob_detail_finland"},
                                     {1, "oob_detail_east"}}) {
        SCOPED_TRACE(name);
        draw();
        choose_side(side);
        open_detail([&, side = side, name = name] {
            hb.marker([&, side, name] { expect_golden(X, top(side), 353, bottom(side) - top(side) + 3, name); });
            hb.key(13, 0);
        });
    }
}

TEST_F(OobDetail, GroundUnitForASideWithoutSitesClosesAndReportsEarlierChanges)
{
    // Denmark holds no site: a ship may be added, then a ground unit closes
    // the dialog, which still reports the change.
    base* p = port(0, 0, 0);
    units(3, FRIGATE, 0, p);
    draw();
    choose_side(5);
    const int first_ship = top(5) + 42 + row();
    const int first_ground = top(5) + 161 + row();
    open_detail([&] {
        entry(185, first_ship, 2);  // type 38
        increase(5);
        entry(185, first_ground, 0);
        increase(5);
    });
    EXPECT_EQ(count_of(5, FRIGATE), 1);
    EXPECT_EQ(counter(SEA_BOX).get_current(), 1);
}

}  // namespace

namespace {

// The window's fixed contents against the picture kept beside this test (the
// palette indexes of the content area and its one-pixel margin). With
// VARNOK_WRITE_GOLDEN set the picture is written anew, and a PNG of it for
// people to look at lands in the build directory either way.
TEST_F(OobWindow, FixedContentsMatchTheGoldenPicture)
{
    mwindow& w = win();
    w.contents->place(w);
    w.w = 168;
    w.h = 341;
    fg_setpage(fg_getvpage());
    w.contents->draw_fixed(w);

    expect_golden(w.x - 1, w.y - 1, w.w + 3, w.h + 3, "order_of_battle_fixed");
}

}  // namespace

// The right button on the Aircraft box: a click of 30 ms whose release is
// seen 300 ms late adds one step of 3 aircraft; held, the loop rests between
// polls and the pointer stays shown after each step.
TEST_F(OobWindow, AircraftRightClickStepsForAsLongAsItWasHeld)
{
    base* b = airbase(2, 20, 20);
    units(2, OOB_F16, 2, b);
    draw();
    choose_side(2);
    ASSERT_EQ(counter(AIR_BOX).get_current(), 2);
    const Button& up = counter(AIR_BOX).get_increment();
    mouse_ovrd = 0;
    const long t = static_cast<long>(plat::first_ms_of_tick(plat::tick_of_ms(hb.clock_ms()) + 20));
    hb.move(up.x + 3, up.y + 4).down(2, t);
    poll();
    hb.polls(5).up(2, t + 30, t + 330);
    win().normal_inside_react_2(mousex, mousey);
    EXPECT_EQ(counter(AIR_BOX).get_current(), 2 + 3);
    EXPECT_EQ(Num_Mobiles, 2 + 3);

    bool shown = true;
    long waits = 0;
    hb.move(up.x + 3, up.y + 4).down(2, t + 1000);
    poll();
    hb.marker([&] { waits = hb.held_waits(); });
    for (int k = 0; k < 6; ++k)
        hb.ticks(1).polls(2).marker([&] { shown = shown && plat::mouse_visible(); });
    hb.up(2).polls(2);
    win().normal_inside_react_2(mousex, mousey);
    mouse_ovrd = -1;
    EXPECT_TRUE(shown);
    EXPECT_GE(hb.held_waits() - waits, 6);
    EXPECT_EQ(counter(AIR_BOX).get_current(), 5 + 3 * 3);
}
