// The Occupation window: the fill and the contiguity test as tables, and by
// script a brush stroke, a refused stroke undone whole, and the handover of
// an enemy airfield whose zone is painted.
#include "views/occupation.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/mission_file.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "files/player_flight_file.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/radio.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

void fill_matrix(alleg_matrix& m, int v)
{
    for (auto& row : m)
        for (int8_t& c : row)
            c = static_cast<int8_t>(v);
}

TEST(OccupationFill, OneColumnStripClimbsToItsTop)
{
    alleg_matrix m;
    fill_matrix(m, 0);
    for (int r = 10; r <= 20; ++r)
        m[r][5] = 1;
    std::vector<std::pair<int, int>> painted;
    occu_fill(m, 5, 20, 2, [&](int c, int r) { painted.emplace_back(c, r); });
    ASSERT_EQ(painted.size(), 11u);
    EXPECT_EQ(painted.front(), std::make_pair(5, 10));
    EXPECT_EQ(painted.back(), std::make_pair(5, 20));
    int twos = 0;
    for (auto& row : m)
        for (int8_t c : row)
            twos += c == 2;
    EXPECT_EQ(twos, 11);
}

TEST(OccupationFill, AreasAreFilledAndEndsAlways)
{
    struct row {
        const char* name;
        void (*shape)(alleg_matrix&);
        int filled;
    };
    const row rows[] = {
        {"whole grid", [](alleg_matrix&) {}, 1600},
        {"ring around a hole",
         [](alleg_matrix& m) {
             for (int r = 0; r < 40; ++r)
                 for (int c = 0; c < 40; ++c)
                     m[r][c] = static_cast<int8_t>(r >= 10 && r <= 20 && c >= 10 && c <= 20 ? 1 : 0);
             m[15][15] = 0;  // an island of side 0 inside
         },
         1600 - 121},
        {"comb of columns",
         [](alleg_matrix& m) {
             for (int r = 1; r < 40; ++r)
                 for (int c = 1; c < 40; c += 2)
                     m[r][c] = 1;
         },
         1600 - 39 * 20},
    };
    for (const row& r : rows) {
        alleg_matrix m;
        fill_matrix(m, 0);
        r.shape(m);
        int calls = 0;
        occu_fill(m, 0, 39, 3, [&](int, int) { ++calls; });
        int threes = 0;
        for (auto& line : m)
            for (int8_t c : line)
                threes += c == 3;
        EXPECT_GE(calls, threes) << r.name;
        EXPECT_EQ(threes, r.filled) << r.name;
    }
}

TEST(OccupationContiguity, ChangesMustTouchTheSidesOldArea)
{
    struct row {
        const char* name;
        std::vector<std::pair<int, int>> painted;  // (c, r) painted with side 1
        int accepted;
    };
    // Side 1 holds the 3 x 3 block at columns and rows 0..2.
    const row rows[] = {
        {"no change", {}, 1},
        {"beside the block", {{3, 1}}, 1},
        {"at its corner", {{3, 3}}, 1},
        {"an island", {{20, 20}}, 0},
        {"island and a touching cell", {{20, 20}, {3, 0}}, 1},
        {"two cells away", {{4, 4}}, 0},
    };
    for (const row& r : rows) {
        fill_matrix(Alleg_Mtx, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                Alleg_Mtx[y][x] = 1;
        int8_t before[40][40];
        std::memcpy(before, Alleg_Mtx, sizeof before);
        for (auto [c, rr] : r.painted)
            Alleg_Mtx[rr][c] = 1;
        EXPECT_EQ(verify_contiguous_zones(before), r.accepted) << r.name;
    }
    fill_matrix(Alleg_Mtx, -1);
}

class OccupationWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        made_plan = true;
        rebuild_screen = 0;
        box_record = &boxes;
        // Colour 0 where the tint shows, a kept colour on every cell's top row.
        write_picture("newoccu.pcx", 320, 320, [](int, int y) { return y % 8 == 0 ? 79 : 0; });
        fill_matrix(Alleg_Mtx, 0);
        open(WIN_OCCUPATION, 1);
    }
    void TearDown() override
    {
        box_record = nullptr;
        fill_matrix(Alleg_Mtx, -1);
        WindowTest::TearDown();
    }

    mwindow& win() { return *Window[WIN_OCCUPATION]; }
    Gradio& mode(int i) { return *win().widgets->radios[static_cast<size_t>(i)]; }

    void draw()
    {
        win().redraw_flag = 1;
        win().draw(0);
    }
    // The screen point inside cell (c, r) that a click maps to it.
    int cx(int c) { return win().x + 2 + 8 * c + 3; }
    int cy(int r) { return win().y + 2 + 8 * r + 3; }

    void choose(Gradio& r)
    {
        hb.move(r.x + 3, r.y - 3).down(1);
        poll();
        hb.up(1);
        win().normal_inside_react_2(mousex, mousey);
    }

    // A press at the first cell, moves through the others, a release.
    void stroke(std::vector<std::pair<int, int>> cells, bool answer_box = false)
    {
        hb.move(cx(cells[0].first), cy(cells[0].second)).down(1);
        poll();
        hb.polls(1);  // the stroke reads the press position first
        for (size_t i = 1; i < cells.size(); ++i)
            hb.move(cx(cells[i].first), cy(cells[i].second));
        hb.up(1);
        if (answer_box)
            hb.wait_for(plat::kEventBox).key(13, 0);
        win().normal_inside_react_2(mousex, mousey);
        EXPECT_TRUE(hb.script_done());
    }

    std::vector<shown_box> boxes;
};

TEST_F(OccupationWindow, OpensOnNatoAndBrushAndTintsTheCells)
{
    Alleg_Mtx[0][0] = 1;
    Alleg_Mtx[0][1] = -1;
    draw();
    EXPECT_TRUE(win().alleg_boxes[0]->is_checked());
    EXPECT_TRUE(mode(0).is_checked());
    const int x = win().x, y = win().y;
    EXPECT_EQ(pixel(x + 4, y + 9), 40);    // Russian tint
    EXPECT_EQ(pixel(x + 4, y + 3), 79);    // the picture's kept colour
    EXPECT_EQ(pixel(x + 12, y + 9), 0);    // no side: the picture
    EXPECT_EQ(pixel(x + 20, y + 9), 2);    // NATO
    expect_golden(x, y, 394, 325, "occupation_window");
}

TEST_F(OccupationWindow, BrushStrokeInSimulatorModeIsAccepted)
{
    Global_Mode = 2;
    draw();
    choose(*win().alleg_boxes[1]);
    stroke({{20, 20}, {21, 20}, {22, 20}, {22, 21}});
    for (auto [c, r] : std::vector<std::pair<int, int>>{{20, 20}, {21, 20}, {22, 20}, {22, 21}})
        EXPECT_EQ(Alleg_Mtx[r][c], 1) << c << "," << r;
    EXPECT_EQ(Alleg_Mtx[21][21], 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(mode(0).is_checked());
}

TEST_F(OccupationWindow, CampaignRefusesAnIslandAndUndoesTheWholeStroke)
{
    Global_Mode = 1;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Alleg_Mtx[r][c] = 1;
    draw();
    choose(*win().alleg_boxes[1]);
    const int edits = changes[CHANGE_EDITS];
    stroke({{20, 20}, {21, 20}}, true);
    EXPECT_EQ(changes[CHANGE_EDITS], edits) << "a stroke undone is no edit";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Non Contiguous Area");
    EXPECT_EQ(boxes[0].help, 42);
    EXPECT_EQ(Alleg_Mtx[20][20], 0);
    EXPECT_EQ(Alleg_Mtx[20][21], 0);
    EXPECT_EQ(rebuild_screen, 1);
    // Touching the old area at a corner is accepted.
    stroke({{3, 3}});
    EXPECT_EQ(Alleg_Mtx[3][3], 1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(changes[CHANGE_EDITS], edits + 1);
}

// An enemy airfield's zone filled with the Russian side: its missions, and a
// mission that only lands there, and a ground mission standing there go with
// their units and reservations; the rest are renumbered without gaps and the
// selection of the deleted mission is not kept.
TEST_F(OccupationWindow, HandoverDeletesTheAirfieldsMissionsAndRenumbers)
{
    Global_Mode = 1;
    fill_matrix(Alleg_Mtx, 1);
    Alleg_Mtx[29][10] = 0;  // the NATO zone holding Kallax at (105, 105)
    Alleg_Mtx[29][11] = 0;
    auto airfield = [](int id, int side, int x, int y) {
        auto* b = new base();
        b->kind = SITE_AIRFIELD;
        b->site_id = id;
        b->allegiance = static_cast<int8_t>(side);
        b->pos.x = x;
        b->pos.y = y;
        table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
        return b;
    };
    base* kallax = airfield(0, 0, 105, 105);
    base* bodo = airfield(1, 0, 305, 305);  // NATO, but its zone does not change
    auto slot = [](base* b, int mission, int action) {
        TIMESLOT_TYPE t;
        t.mission = mission;
        t.action = action;
        b->Add_Timeslot(t);
    };
    auto air = [](int number, int start) {
        auto* m = new plane_mission();
        m->number = number;
        m->start_site = start;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        m->create_new_flight();
        m->flights[0]->home_base = start;
        ++Num_Missions;
        return m;
    };
    auto crew = [](int mission, int x, int y) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = MEDIUM_AIR;
        u->mission = mission;
        u->index = 0;
        u->seat = 0;
        u->allegiance = 0;
        u->home_site = 0;
        u->pilot.pos.x = x;
        u->pilot.pos.y = y;
        enter_mobile(u);
        return u;
    };
    plane_mission* based = air(0, 0);         // starts at Kallax
    plane_mission* lands = air(1, 1);         // from Bodo, lands at Kallax
    plane_mission* elsewhere = air(2, 1);     // Bodo only
    slot(kallax, 0, 1);
    slot(kallax, 1, 2);
    slot(bodo, 1, 1);
    slot(bodo, 2, 1);
    auto* standing = new ground_mission();
    standing->number = 3;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, standing);
    standing->create_new_group();
    standing->groups[0]->pos.x = 105;
    standing->groups[0]->pos.y = 105;
    ++Num_Missions;
    auto* ship = new ship_mission();
    ship->number = 4;
    ship->start_site = 7;
    table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, ship);
    ship->create_new_group();
    ++Num_Missions;
    // A ground mission standing elsewhere, with a vehicle at Kallax: it
    // stays, and so does its vehicle.
    auto* convoy = new ground_mission();
    convoy->number = 5;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, convoy);
    convoy->create_new_group();
    convoy->groups[0]->pos.x = 305;
    convoy->groups[0]->pos.y = 305;
    ++Num_Missions;
    FULL_MOBILE_TYPE* vehicle = crew(5, 105, 105);
    vehicle->medium = MEDIUM_GROUND;
    FULL_MOBILE_TYPE* pilot = crew(0, 105, 105);
    FULL_MOBILE_TYPE* away = crew(2, 305, 305);
    elsewhere->flights[0]->tgt_mission = 4;
    GAM_Subscript = 0;
    Global_Air_Mission = 0;
    GSM_Subscript = 0;
    Global_Sea_Mission = 4;
    Global_Sea_Group = 0;
    GGM_Subscript = 0;
    Global_Grd_Mission = 3;
    (void)lands;
    // Two F-16s of the based mission stand at Kallax, which paid for them.
    kallax->supply = 1000;
    kallax->max_supply = 5000;
    based->flights[0]->pos = kallax->pos;
    based->flights[0]->ac_type = 8;
    based->flights[0]->count = 2;

    // The player flies the based mission's flight; the mission left after
    // the handover is an SLX flight the player can fly.
    verify_flight_flyable_test_stand_in = [](flight* f) { return f->ac_type == 5 ? 1 : 0; };
    elsewhere->flights[0]->ac_type = 5;
    elsewhere->flights[0]->count = 2;
    flight::player_flight = 0;
    plane_mission::player_mission = 0;
    plane_mission::player_mission_subscrpt = 0;
    player_ac_set = 1;

    draw();
    choose(*win().alleg_boxes[1]);
    choose(mode(1));
    ASSERT_TRUE(mode(1).is_checked());
    stroke({{10, 29}}, true);
    // The user is told how many missions went, that the player's flight
    // was among them, and what the player flies now.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Missions Deleted!");
    EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"3 missions based at or bound for the",
                                                        "sites that changed sides were deleted.",
                                                        "The player's flight was among them.",
                                                        "The player now flies Ms 1 Flt 1: 2 SLX Escort."}));
    EXPECT_EQ(player_ac_set, 1);
    EXPECT_EQ(plane_mission::player_mission, 0);
    verify_flight_flyable_test_stand_in = nullptr;

    EXPECT_EQ(Alleg_Mtx[29][11], 1);
    EXPECT_EQ(kallax->allegiance, 1);
    EXPECT_EQ(bodo->allegiance, 0);
    // The deleted missions give nothing back to the site that changed hands.
    EXPECT_EQ(kallax->supply, 1000);
    ASSERT_EQ(Qty_Pl_Ms, 1);
    EXPECT_EQ(plane_miss[0], elsewhere);
    EXPECT_EQ(elsewhere->number, 0);
    ASSERT_EQ(Qty_Gr_Ms, 1);
    EXPECT_EQ(convoy->number, 2);
    EXPECT_EQ(vehicle->mission, 2);
    EXPECT_EQ(vehicle->status, UNIT_OK);
    ASSERT_EQ(Qty_Sh_Ms, 1);
    EXPECT_EQ(ship->number, 1);
    EXPECT_EQ(Num_Missions, 3);
    EXPECT_EQ(elsewhere->flights[0]->tgt_mission, 1);
    EXPECT_EQ(plan_test::slots_of(kallax, 0), "");
    EXPECT_EQ(kallax->tslot_qty, 0);
    EXPECT_EQ(bodo->tslot_qty, 1);
    EXPECT_EQ(bodo->tslots[0]->mission, 0);
    EXPECT_EQ(pilot->mission, -1);
    EXPECT_EQ(pilot->status, UNIT_RESERVED);
    EXPECT_EQ(pilot->home_site, -1);
    EXPECT_EQ(away->mission, 0);
    EXPECT_EQ(away->status, UNIT_OK);
    // The selected mission went: the selection names a mission that exists.
    ASSERT_GE(GAM_Subscript, 0);
    EXPECT_EQ(plane_miss[GAM_Subscript]->number, Global_Air_Mission);
    // The sea selection follows its renumbered mission; the deleted ground
    // selection is not kept.
    EXPECT_EQ(GSM_Subscript, 0);
    EXPECT_EQ(Global_Sea_Mission, 1);
    ASSERT_GE(GGM_Subscript, 0);
    EXPECT_EQ(ground_miss[GGM_Subscript], convoy);
    EXPECT_EQ(Global_Grd_Mission, 2);
    EXPECT_EQ(sply_occs_nd_updt, 1);
    // After an accepted change the mode is the brush.
    EXPECT_TRUE(mode(0).is_checked());
    EXPECT_FALSE(mode(1).is_checked());
}

// A port that changes hands ends the sea mission launched from it; the sea
// selection, on a later sea mission and its second group, follows that
// mission to its new place and number.
TEST_F(OccupationWindow, APortHandoverKeepsTheSeaSelectionOnTheMissionThatStays)
{
    Global_Mode = 1;
    fill_matrix(Alleg_Mtx, 1);
    Alleg_Mtx[29][10] = 0;  // the NATO zone holding the port at (105, 105)
    Alleg_Mtx[29][11] = 0;
    auto* port = new base();
    port->kind = SITE_PORT;
    port->site_id = 7;
    port->allegiance = 0;
    port->pos.x = 105;
    port->pos.y = 105;
    table_append(Port, port_qty, MAX_BASE_TABLE, port);
    auto ships = [](int number, int start) {
        auto* m = new ship_mission();
        m->number = number;
        m->start_site = start;
        table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, m);
        m->create_new_group();
        ++Num_Missions;
        return m;
    };
    ship_mission* first = ships(0, 9);    // from elsewhere
    ships(1, 7);                          // launched from the port: ends
    ship_mission* stays = ships(2, 9);    // from elsewhere: the selection
    stays->create_new_group();
    GSM_Subscript = 2;
    Global_Sea_Mission = 2;
    Global_Sea_Group = 1;

    draw();
    choose(*win().alleg_boxes[1]);
    choose(mode(1));
    stroke({{10, 29}}, true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Missions Deleted!");
    EXPECT_EQ(port->allegiance, 1);
    ASSERT_EQ(Qty_Sh_Ms, 2);
    EXPECT_EQ(ship_miss[0], first);
    EXPECT_EQ(ship_miss[1], stays);
    EXPECT_EQ(stays->number, 1);
    EXPECT_EQ(GSM_Subscript, 1);
    EXPECT_EQ(Global_Sea_Mission, 1);
    EXPECT_EQ(Global_Sea_Group, 1);
}

TEST_F(OccupationWindow, FillOnTheChosenSideOrNoSideDoesNothing)
{
    Global_Mode = 2;
    Alleg_Mtx[5][5] = -1;
    draw();
    choose(mode(1));
    hb.move(cx(5), cy(5)).down(1);
    poll();
    hb.up(1);
    EXPECT_EQ(win().normal_inside_react_2(mousex, mousey), 0);
    EXPECT_EQ(Alleg_Mtx[5][5], -1);
    hb.move(cx(6), cy(5)).down(1);
    poll();
    hb.up(1);
    EXPECT_EQ(win().normal_inside_react_2(mousex, mousey), 0);
    EXPECT_EQ(Alleg_Mtx[5][6], 0);
    EXPECT_TRUE(mode(1).is_checked());
    hb.clear_script();
}

}  // namespace
