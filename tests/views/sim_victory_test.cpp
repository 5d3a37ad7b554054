// The simulation victory conditions dialog: the default condition, the
// rows' rules, OK, Cancel that puts everything back, rows added and
// deleted by their connector boxes, and the failures.
#include <cctype>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "files/briefing.h"
#include "files/mission_file.h"
#include "platform/input.h"
#include "kit/countbox.h"
#include "kit/msgbox.h"
#include "support/text_probe.h"
#include "views/dialogs/sim_victory.h"

namespace {

class SimVictoryTest : public DialogTest {
protected:
    void TearDown() override
    {
        global_regen_brf = 0;
        regen_brf_conds = 0;
        DialogTest::TearDown();
    }
    plane_mission* air(int number, int side, int flights)
    {
        auto* m = new plane_mission();
        m->number = number;
        m->allegiance = side;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        for (int i = 0; i < flights; ++i) m->create_new_flight();
        return m;
    }
    ship_mission* ships(int number, int side)
    {
        auto* m = new ship_mission();
        m->number = number;
        m->allegiance = side;
        m->medium = MEDIUM_SEA;
        table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, m);
        m->create_new_group();
        return m;
    }
    void cond(int kind, int mission, int index, int percent)
    {
        sim_cond[num_cond++] = new SIM_COND_TYPE{kind, mission, index, percent};
    }
    // The dialog's corner on the 640 x 400 screen, and a click into the
    // connector box of row i.
    static constexpr int X0 = 639 / 2 - 575 / 2;
    static constexpr int Y0 = 399 / 2 - 177 / 2;
    void connector(int i) { hb.click(X0 + 15, Y0 + 35 + 16 * i).polls(3); }
};

}  // namespace

TEST_F(SimVictoryTest, DefaultConditionAndOkWithoutTheOutOfAmmunitionEntry)
{
    air(0, 0, 1);
    air(1, 1, 2);
    global_regen_brf = 0;
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(Sim_Vict_Dlg(), 1);
    EXPECT_EQ(global_regen_brf, 1);  // the new condition goes into the briefing
    ASSERT_EQ(num_cond, 1);
    EXPECT_EQ(sim_cond[0]->mission, 1);  // the Russian air mission
    EXPECT_EQ(sim_cond[0]->index, 0);
    EXPECT_EQ(sim_cond[0]->percent, 100);
    EXPECT_EQ(sim_cond[0]->kind, 0);
    EXPECT_EQ(exit_on_cond, 1);
    EXPECT_EQ(sim_vic_cond_set, 1);
    EXPECT_EQ(cmplt_pct, 100);

    // Only NATO missions: mission 0, launched. The out-of-ammunition entry
    // is taken out by OK.
    plan_test::clear_test_plan();
    air(0, 0, 1);
    sim_vic_cond_set = 0;
    sim_vict::default_condition();
    ASSERT_EQ(num_cond, 1);
    EXPECT_EQ(sim_cond[0]->mission, 0);
    EXPECT_EQ(sim_cond[0]->kind, 3);
    cond(SIM_COND_NO_AMMO, -1, -1, -1);
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(Sim_Vict_Dlg(), 1);
    EXPECT_EQ(num_cond, 1);
}

TEST_F(SimVictoryTest, ConnectorBoxesAddAndDeleteRowsAndCancelPutsEverythingBack)
{
    air(0, 0, 1);
    air(1, 1, 1);
    air(2, 1, 1);
    cond(0, 1, 0, 40);
    cond(0, 2, 0, 60);
    cond(SIM_COND_NO_AMMO, -1, -1, -1);
    sim_vic_cond_set = 1;
    exit_on_cond = 0;
    world_status_mssn[1] = 22;
    world_status_mssn[3] = 2;
    global_regen_brf = 0;
    regen_brf_conds = 0;

    // A click on row 4 acts on the first free row (2); then row 1 is
    // unchecked, its condition deleted and the later one moved up.
    hb.wait_for(plat::kEventBox);
    connector(4);
    hb.marker([] {
        ASSERT_EQ(num_cond, 3);
        EXPECT_EQ(sim_cond[2]->mission, 0);
        EXPECT_EQ(sim_cond[2]->percent, 100);
    });
    connector(1);
    hb.marker([] {
        ASSERT_EQ(num_cond, 2);
        EXPECT_EQ(sim_cond[1]->mission, 0);
        EXPECT_EQ(global_regen_brf, 1);
        EXPECT_EQ(regen_brf_conds, 1);  // the briefing's conditions are due
    });
    hb.key(27, 0);
    EXPECT_EQ(Sim_Vict_Dlg(), -1);
    ASSERT_EQ(num_cond, 3);
    EXPECT_EQ(sim_cond[0]->percent, 40);
    EXPECT_EQ(sim_cond[1]->mission, 2);
    EXPECT_EQ(sim_cond[2]->kind, SIM_COND_NO_AMMO);
    EXPECT_EQ(exit_on_cond, 0);
    EXPECT_EQ(world_status_mssn[1], 22);
    EXPECT_EQ(world_status_mssn[3], 2);
    EXPECT_EQ(global_regen_brf, 0);
    EXPECT_EQ(regen_brf_conds, 0);

    // OK keeps the rows' changes (and leaves out the out-of-ammunition one).
    hb.wait_for(plat::kEventBox);
    connector(1);
    hb.key(13, 0);
    EXPECT_EQ(Sim_Vict_Dlg(), 1);
    EXPECT_EQ(num_cond, 1);
    EXPECT_EQ(sim_cond[0]->mission, 1);
}

// OK counts as unsaved work only what it changed: the dialog closed at
// once over conditions already set leaves no change; a row deleted, one.
TEST_F(SimVictoryTest, OkCountsAChangeOnlyWhenAValueChanged)
{
    air(0, 0, 1);
    air(1, 1, 1);
    air(2, 1, 1);
    cond(0, 1, 0, 40);
    cond(0, 2, 0, 60);
    sim_vic_cond_set = 1;
    cmplt_pct = 100;
    exit_on_cond = 1;
    const int edits = changes[CHANGE_EDITS];
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(Sim_Vict_Dlg(), 1);
    EXPECT_EQ(num_cond, 2);
    EXPECT_EQ(changes[CHANGE_EDITS], edits);

    hb.wait_for(plat::kEventBox);
    connector(1);
    hb.key(13, 0);
    EXPECT_EQ(Sim_Vict_Dlg(), 1);
    EXPECT_EQ(num_cond, 1);
    EXPECT_EQ(changes[CHANGE_EDITS], edits + 1);
}

// A row's counters held with the right button step on the press, not again
// while the clock stands still, then on every second tick; a left press
// steps once; the percentage's field shows each step.
TEST_F(SimVictoryTest, CountersHeldWithTheRightButtonStepAtTheirPace)
{
    for (int i = 0; i < 5; ++i)
        air(i, i == 0 ? 0 : 1, 1);
    cond(0, 1, 0, 40);
    sim_vic_cond_set = 1;
    // The program's own font, whose digits differ: each step shows in the
    // percentage's field at once.
    regsys = boldsys = fgf_load((std::string(VARNOK_SOURCE_DIR) + "/data/fonts/NORMAL.FGF").c_str());
    ASSERT_GT(regsys, 0);
    fgf_select(regsys);
    CountBox percent, mission;  // where the dialog puts row 0's counters
    percent.init(0, X0 + 47, Y0 + 30, 0, " ", 101, CB_SIGNED, 0);
    mission.init(1, X0 + 170, Y0 + 30, 0, "pct of Mission ", 5, CB_SIGNED);
    const Button& up = percent.get_increment();
    const int fx = X0 + 47, fy = Y0 + 30, fw = percent.get_field_width();
    auto field_shows = [&](const char* text) {
        const shell_test::probe_rect r{fx + 1, fx + fw - 1, fy + 1, fy + percent.get_row_height() - 1};
        return shell_test::shows_text(r, 249, regsys, 1, 1, fx + fw - 3, fy + 2, text);
    };
    hb.wait_for(plat::kEventBox).click(up.x + 3, up.y + 4).polls(5);
    hb.marker([&] {
        EXPECT_EQ(sim_cond[0]->percent, 41);
        EXPECT_TRUE(field_shows("41"));
    });
    hb.move(up.x + 3, up.y + 4).down(2).polls(50);
    for (int t = 0; t < 5; ++t)
        hb.ticks(1).polls(5);
    hb.up(2).polls(5).marker([&] { EXPECT_TRUE(field_shows("44")); });
    const Button& next = mission.get_increment();
    hb.move(next.x + 3, next.y + 4).down(2).polls(50).up(2).polls(5).key(13, 0);
    EXPECT_EQ(Sim_Vict_Dlg(), 1);
    EXPECT_EQ(sim_cond[0]->percent, 41 + 3);
    EXPECT_EQ(sim_cond[0]->mission, 2);
}

// A row holding a condition sums its mission up in raised capitals of the
// small font, at the row's height: the side at column 455, the medium at
// 485, the mission type at 515 and the member's task at 548.
TEST_F(SimVictoryTest, ARowSumsUpItsMissionInItsColumns)
{
    plane_mission* m = air(0, 1, 2);
    m->mis_type = 3;
    m->flights[1]->task = TASK_STRIKE;
    ships(1, 5)->mis_type = 15;
    cond(0, 0, 1, 100);
    cond(0, 1, 0, 100);
    sim_vic_cond_set = 1;
    auto upper = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    };
    const struct {
        int row, column, next;
        std::string text;
    } cells[] = {
        {0, 455, 485, upper(Abbr_Alleg_Name(1))}, {0, 485, 515, "PL"},
        {0, 515, 548, upper(Abbr_Mission_Type(3))}, {0, 548, 572, upper(Abbr_Flight_Type(TASK_STRIKE))},
        {1, 455, 485, upper(Abbr_Alleg_Name(5))}, {1, 485, 515, "SH"},
        {1, 515, 548, upper(Abbr_Mission_Type(15))},
    };
    fgf_select(tiny);
    const int half = fgf_height("H", 1) / 2 + 2;  // the cell centred on the row, raised
    hb.wait_for(plat::kEventBox).marker([&] {
        const uint8_t* page = plat::page_pixels(plat::visual_page());
        for (const auto& c : cells) {
            const int y = Y0 + 32 + 16 * c.row;
            const shell_test::probe_rect r{X0 + c.column - 2, X0 + c.next - 2, y - half, y + half};
            const int bg = page[(y - half) * 640 + X0 + c.next - 2];
            EXPECT_TRUE(shell_test::shows_text(r, bg, tiny, -1, 0, X0 + c.column, y, c.text.c_str()))
                << c.row << " " << c.text;
        }
    });
    hb.key(27, 0);
    EXPECT_EQ(Sim_Vict_Dlg(), -1);
}

TEST_F(SimVictoryTest, RowsFollowTheirMissionAndTheTimeOfDay)
{
    air(0, 1, 2);
    ships(1, 1);
    cond(2, 0, 5, 100);  // a flight past the mission's last
    cond(2, 1, 0, 100);  // landed: ships can only be destroyed
    cond(2, 0, 1, 100);  // within its mission already
    // Only a condition that was changed asks for a new briefing.
    const struct {
        int row, index, kind, regen;
    } fits[] = {{2, 1, 2, 0}, {0, 1, 2, 1}, {1, 0, 0, 1}};
    for (const auto& f : fits) {
        global_regen_brf = 0;
        sim_vict::fit_condition(f.row);
        EXPECT_EQ(sim_cond[f.row]->index, f.index) << f.row;
        EXPECT_EQ(sim_cond[f.row]->kind, f.kind) << f.row;
        EXPECT_EQ(global_regen_brf, f.regen) << f.row;
    }

    EXPECT_EQ(sim_vict::item_of_hour(22), 0);
    EXPECT_EQ(sim_vict::item_of_hour(4), 0);
    EXPECT_EQ(sim_vict::item_of_hour(8), 1);
    EXPECT_EQ(sim_vict::item_of_hour(18), 2);
    EXPECT_EQ(sim_vict::hour_of_item(1), 8);
    EXPECT_EQ(sim_vict::hour_of_item(2), 16);

    for (int i = 0; i < 2; ++i) EXPECT_TRUE(sim_vict::add_condition());
    EXPECT_FALSE(sim_vict::add_condition());  // five rows at most
    sim_vict::delete_condition(1);
    EXPECT_EQ(num_cond, 4);
    EXPECT_EQ(sim_cond[1]->mission, 0);
    EXPECT_EQ(sim_cond[4], nullptr);
}

TEST_F(SimVictoryTest, NoMissionsOrNoScreenBufferSetNothing)
{
    std::vector<shown_box> boxes;
    box_record = &boxes;
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(Sim_Vict_Dlg(), 0);
    box_record = nullptr;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "No Missions Found!");

    // Without a buffer for the screen under it the dialog shows nothing and
    // cancels: the save must not take the conditions as set.
    air(0, 1, 1);
    std::vector<std::vector<unsigned char>> bufs;
    std::vector<int> handles;
    for (;;) {
        bufs.emplace_back(4);
        const int h = fg_vbdefine(bufs.back().data(), 2, 2);
        if (h < 0) break;
        handles.push_back(h);
    }
    EXPECT_EQ(Sim_Vict_Dlg(), -1);
    EXPECT_EQ(num_cond, 0);
    EXPECT_EQ(sim_vic_cond_set, 0);
    for (int h : handles) fg_vbundef(h);
}

// A key pressed while a row's counter is held with the right button: the
// hold rests on every pass (two polls a tick) while the key waits, and the
// dialog reads the key once the button is let go.
TEST_F(SimVictoryTest, ACounterHeldRestsWhileAKeyWaits)
{
    for (int i = 0; i < 2; ++i)
        air(i, i == 0 ? 0 : 1, 1);
    cond(0, 1, 0, 40);
    sim_vic_cond_set = 1;
    fgf_select(regsys);
    CountBox percent;  // where the dialog puts row 0's counter
    percent.init(0, X0 + 47, Y0 + 30, 0, " ", 101, CB_SIGNED, 0);
    const Button& up = percent.get_increment();
    long rests = 0;
    hb.wait_for(plat::kEventBox).move(up.x + 3, up.y + 4).down(2).polls(5).marker([&] {
        plat::host_key('a', 0);
        rests = hb.held_waits();
    });
    for (int t = 0; t < 10; ++t)
        hb.ticks(1).polls(2);
    hb.marker([&] {
        rests = hb.held_waits() - rests;
        EXPECT_EQ(plat::queued_keys(), 1);
    });
    hb.up(2).polls(5).marker([] { EXPECT_EQ(plat::queued_keys(), 0); }).key(13, 0);
    EXPECT_EQ(Sim_Vict_Dlg(), 1);
    EXPECT_GE(rests, 20);
}

// Left open, the dialog rests in each pass that found nothing (as the
// desktop does) and answers the next key at once.
TEST_F(SimVictoryTest, LeftOpenItRestsAndAnswersTheNextKey)
{
    air(0, 0, 1);
    Rests r;
    hb.wait_for(plat::kEventBox);
    count_rests(r, 300);
    hb.key(27, 0);
    EXPECT_EQ(Sim_Vict_Dlg(), -1);
    EXPECT_TRUE(hb.script_done());
    EXPECT_GE(r.pumps, 300);
    EXPECT_GE(r.waits, r.pumps / 3 - 2);   // a pass reads two or three times
}
