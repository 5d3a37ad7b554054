// What the frame does with a mission list's rows: the selection keys, the
// clicks on its scroll bar, and bringing a mission into view.
#include <memory>
#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "kit/button.h"
#include "windows/mwindow.h"
#include "support/window_fixture.h"
#include "kit/kit_globals.h"

namespace {

// An air list of `rows` rows: missions numbered 10, 11, ... of two flights
// each, so row r shows mission 10 + r / 2, flight r % 2. The missions sit in
// plane_miss in reverse order, so that a subscript differs from its number.
class MissionListFrame : public WindowTest {
protected:
    void make_rows(int rows)
    {
        int missions = (rows + 1) / 2;
        for (int i = 0; i < missions; ++i) {
            auto m = std::make_unique<plane_mission>();
            m->number = 10 + i;
            m->create_new_flight();
            m->create_new_flight();
            plane_miss[missions - 1 - i] = m.get();
            owned.push_back(std::move(m));
        }
        Qty_Pl_Ms = missions;
        for (int r = 0; r < rows; ++r) {
            plane_mission* m = owned[r / 2].get();
            descs.push_back(std::make_unique<shrt_mis_desc>(m, m->flights[r % 2]));
            in_use_air_mssns[r] = descs.back().get();
            air_mssns[r] = descs.back().get();  // the full list the side filter reads
        }
        Total_Air_Flights = rows;
        mwindow& list = *Window[WIN_AIR_MISSIONS];
        list.list_count = rows;
        list.list_shown = rows < 5 ? rows : 5;
    }
    void select_row(int r)
    {
        Global_Air_Mission = 10 + r / 2;
        Global_Air_Flight = r % 2;
    }
    void TearDown() override
    {
        for (int r = 0; r < static_cast<int>(descs.size()); ++r)
            in_use_air_mssns[r] = air_mssns[r] = nullptr;
        Total_Air_Flights = 0;
        descs.clear();
        for (size_t i = 0; i < owned.size(); ++i)
            plane_miss[i] = nullptr;
        owned.clear();
        Qty_Pl_Ms = 0;
        Global_Air_Mission = GAM_Subscript = -1;
        Global_Air_Flight = Global_Air_Wypt = 0;
        WindowTest::TearDown();
    }
    std::vector<std::unique_ptr<plane_mission>> owned;
    std::vector<std::unique_ptr<shrt_mis_desc>> descs;
};

TEST_F(MissionListFrame, SelectionKeysMoveByRowAndByPage)
{
    make_rows(12);
    open(WIN_AIR_MISSIONS, 1);
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    screen_rebuild();

    struct Case {
        int key, first, selected, want_sel, want_first;
    } cases[] = {
        {81, 5, 9, 11, 7},   // Page Down: at most the last row, brought into view
        {80, 0, 4, 5, 1},    // Down past the last visible row scrolls by one
        {80, 7, 11, 11, 7},  // Down on the last row: no row among all but the last matches
        {72, 3, 3, 2, 2},    // Up above the first visible row scrolls up to it
        {73, 4, 6, 1, 1},    // Page Up
        {73, 2, 3, 0, 0},    // Page Up stops at the first row
    };
    for (const Case& c : cases) {
        list.list_first = c.first;
        list.list_sel = c.selected;
        select_row(c.selected);
        Global_Air_Wypt = 3;
        GAM_Subscript = -1;
        aux = c.key;
        EXPECT_EQ(list.react(0), 0);
        EXPECT_EQ(list.list_sel, c.want_sel) << "key " << c.key << " from row " << c.selected;
        EXPECT_EQ(list.list_first, c.want_first) << "key " << c.key << " from row " << c.selected;
        EXPECT_EQ(Global_Air_Mission, 10 + c.want_sel / 2);
        EXPECT_EQ(Global_Air_Flight, c.want_sel % 2);
        EXPECT_EQ(GAM_Subscript, static_cast<int>(owned.size()) - 1 - c.want_sel / 2);
        EXPECT_EQ(Global_Air_Wypt, 0);
        EXPECT_EQ(aux, 0);
    }
}

TEST_F(MissionListFrame, UpOnTheFirstRowKeepsItAndRaisesTheArrows)
{
    make_rows(4);
    open(WIN_AIR_MISSIONS, 1);
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    screen_rebuild();
    list.up_btn->press();
    ASSERT_TRUE(list.up_btn->is_pressed());
    list.list_first = 0;
    list.list_sel = 0;
    select_row(0);
    aux = 72;
    list.react(0);
    EXPECT_EQ(list.list_sel, 0);
    EXPECT_EQ(Global_Air_Mission, 10);
    EXPECT_EQ(Global_Air_Flight, 0);
    EXPECT_FALSE(list.up_btn->is_pressed());
}

TEST_F(MissionListFrame, SelectionKeptFromALongerListIsHeldToTheRows)
{
    make_rows(4);
    open(WIN_AIR_MISSIONS, 1);
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    screen_rebuild();
    list.list_sel = 9;  // the list had ten rows before it was refilled
    list.list_shown = 0;      // and its rows were not painted since
    Global_Air_Mission = 99;  // no row shows the selection
    aux = 80;
    list.react(0);
    EXPECT_EQ(list.list_sel, 3);
    EXPECT_EQ(list.list_shown, 4);
    EXPECT_LE(list.list_first, list.list_sel);
    EXPECT_EQ(Global_Air_Mission, 11);
    EXPECT_EQ(Global_Air_Flight, 1);
}

TEST_F(MissionListFrame, ClickOnTheBarAboveTheThumbAtTheTopIsNotAContentsClick)
{
    make_rows(12);
    open(WIN_AIR_MISSIONS, 1);
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    screen_rebuild();
    list.list_first = 0;
    list.movebars(2);
    // The bar's column, on its top rows (above the thumb, below the up arrow).
    hb.click(list.x + list.w - 3, list.y + 11);
    poll();
    EXPECT_EQ(list.react(0), 0);
    EXPECT_EQ(list.list_first, 0);
    // Below the thumb it pages down.
    hb.click(list.x + list.w - 3, list.y + 150);
    poll();
    EXPECT_EQ(list.react(0), 0);
    EXPECT_EQ(list.list_first, 5);
}

TEST_F(MissionListFrame, SpecialActBringsTheMemberIntoView)
{
    make_rows(12);
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    struct Case {
        int mission, index, want_first;
    } cases[] = {
        {12, 1, 5},   // row 5
        {15, 1, 7},   // row 11: no further than the last full page
        {40, 0, 0},   // in no row: the top
        {10, 0, 0},
    };
    for (const Case& c : cases) {
        list.list_first = 3;
        list.special_act(0, c.mission, c.index);
        EXPECT_EQ(list.list_first, c.want_first) << c.mission << "/" << c.index;
        EXPECT_EQ(Global_Air_Wypt, 0);
    }
    // A list shorter than a page stays at its top.
    Total_Air_Flights = 3;
    list.list_shown = 5;
    list.special_act(0, 11, 0);
    EXPECT_EQ(list.list_first, 0);
}

}  // namespace
