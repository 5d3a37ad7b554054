// The program started on the sample world: its configuration starts it in
// simulator-mission mode and reopens the last simulator mission; the top
// line of the desktop after each load.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include <unistd.h>

#include "files/briefing.h"
#include "model/lists.h"
#include "platform/dos.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "shell/menu_commands.h"
#include "shell/startup.h"
#include "support/headless_test.h"
#include "support/program_run.h"
#include "support/shell_world.h"
#include "support/temp_dir.h"
#include "support/text_probe.h"
#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/flight.h"
#include "model/mission.h"
#include "shell/modes.h"
#include "kit/msgbox.h"
#include "kit/kit_globals.h"
#include "kit/widget.h"
#include "model/campaign_marker.h"
#include "platform/fg.h"
#include "kit/button.h"
#include "kit/requests.h"
#include "model/delete_missions.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace fs = std::filesystem;

namespace {

class WorldStart : public shell_test::SampleWorldRunTest {
protected:
    WorldStart() : SampleWorldRunTest("vk_e2e_world_") {}
};

// Whether the visible page shows, over the top line's strip, the desktop
// picture with the text centred on (320, 4) in the small raised font, as
// the desktop's redraw draws it.
bool top_line_shows(const char* text)
{
    return shell_test::shows_text_over(
        {220, 420, 0, 12},
        [] {
            fg_vbopen(pcx_handle);
            fg_vbpaste(0, 639, 0, 399, 0, 399);
            fg_vbclose();
        },
        tiny, 0, 1, 320, 4, text);
}

}  // namespace

// The clock line "DAY n   HOUR hh:00" stands on the desktop after every
// load of a campaign: the new campaign made at start-up, Open Campaign from
// simulator-mission mode, and the campaign loaded at start-up.
TEST_F(WorldStart, TheClockLineIsDrawnAfterEveryLoad)
{
    std::vector<std::string> missing;
    auto look = [&](const char* when) {
        return [&missing, when] {
            ASSERT_EQ(Global_Mode, 1) << when;
            ASSERT_EQ(std::string(cmpn_time_str).rfind("DAY ", 0), 0u) << when;
            if (!top_line_shows(cmpn_time_str))
                missing.push_back(when);
        };
    };
    // The new campaign: "No Active Campaign!", the difficulty, whether player
    // performance counts and the scenario, each with Enter; then saved.
    for (int i = 0; i < 4; ++i)
        hb.wait_for(plat::kEventBox).key(13, 0);
    hb.wait_for(plat::kEventMainLoop).polls(10).marker(look("new campaign"));
    hb.press('s', plat::kCtrl).wait_for(plat::kEventMainLoop).polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({"CAMPAIGN"}), 0);

    // Started in simulator-mission mode: File, Campaign, Open Campaign.
    shell_test::release_program();
    shell_test::reset_program_state();
    hb.wait_for(plat::kEventMainLoop).polls(10).marker([] { ASSERT_EQ(Global_Mode, 2); });
    hb.press('f', plat::kAlt).polls(5).key(0, 77).polls(5).key(13, 0);
    hb.wait_for(plat::kEventMainLoop).polls(10).marker(look("Open Campaign"));
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({}), 0);

    shell_test::release_program();
    shell_test::reset_program_state();
    hb.wait_for(plat::kEventMainLoop).polls(10).marker(look("campaign loaded at start-up"));
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// A campaign whose clock has passed day 127: the campaign marker keeps the
// day's low byte, which the campaign file shows as the signed byte it is
// (day 130 as -126); loaded again, the campaign runs on at its own clock.
TEST_F(WorldStart, ACampaignPastDay127SavesAndLoadsAtItsClock)
{
    for (int i = 0; i < 4; ++i)
        hb.wait_for(plat::kEventBox).key(13, 0);
    hb.wait_for(plat::kEventMainLoop).polls(10).marker([] { world_status_conf[0] = 130; });
    hb.press('s', plat::kCtrl).wait_for(plat::kEventMainLoop).polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    const std::string saved = read_text_file("CAMPAIGN.CG");
    const size_t marker = saved.find("PIL \"DEADSWEDE\" 0 0 0 0 0 ");
    ASSERT_NE(marker, std::string::npos);
    const std::string line = saved.substr(marker, saved.find('\r', marker) - marker);
    EXPECT_EQ(line.rfind("PIL \"DEADSWEDE\" 0 0 0 0 0 -126 8 0 ", 0), 0u) << line;

    shell_test::release_program();
    shell_test::reset_program_state();
    std::string clock;
    bool drawn = false;
    // The clock moved 130 days on: every mission of the first day is over,
    // the player's among them, and the load names the flight in its place.
    std::vector<shown_box> boxes;
    box_record = &boxes;
    hb.wait_for(plat::kEventBox).key(13, 0);
    hb.wait_for(plat::kEventMainLoop).polls(10).marker([&] {
        clock = cmpn_time_str;
        drawn = top_line_shows(cmpn_time_str);
        EXPECT_EQ(world_status_conf[0], 130);
        EXPECT_EQ(continuing_cmpn, 1);
    });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    box_record = nullptr;
    EXPECT_EQ(clock, "DAY 131   HOUR 08:00");
    EXPECT_TRUE(drawn);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
}

TEST_F(WorldStart, ReopensTheLastSimulatorMissionAtStart)
{
    ASSERT_EQ(sim_file_valid("SAMPLE.CFG"), 1);
    bool reached = false;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        reached = true;
        EXPECT_EQ(Global_Mode, 2);
        EXPECT_STREQ(simfile, "SAMPLE.CFG");
        EXPECT_GT(Num_Missions, 0);
        EXPECT_EQ(push_mis_qty, Num_Missions);
        EXPECT_TRUE(top_line_shows(simfile));   // the top line names the mission file
    });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(reached);
}

TEST_F(WorldStart, MissionFileNamedOnTheCommandLine)
{
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        EXPECT_EQ(Global_Mode, 2);
        EXPECT_STREQ(simfile, "SAMPLE.CFG");
        EXPECT_GT(Num_Missions, 0);
    });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({"/F", "sample.cfg"}), 0);
}

TEST_F(WorldStart, MissionFileCheck)
{
    struct Case {
        const char* text;
        int valid;
    };
    const Case cases[] = {
        {"", 1},
        {"MISSIONS 3\r\n", 1},                        // contains "MISSION"
        {"; remark\r\n\r\nBASE 1\r\n", 1},
        {"BASE 1\r\nNONSENSE\r\n", 0},
        {"BASE 1\r\nNONSENSE", 1},                    // last line without a line end
        {"FLAK 2\r\nxx\r\nyy\r\nBASE\r\n", 1},        // two lines skipped unread
        {"FLAK 1\r\nxx\r\nyy\r\n", 0},
        {" BASE\r\n", 0},                              // a leading blank: empty first word
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(n++) + ".CFG";
        FILE* f = std::fopen(name.c_str(), "wb");
        std::fputs(c.text, f);
        std::fclose(f);
        EXPECT_EQ(sim_file_valid(name.c_str()), c.valid) << c.text;
    }
    EXPECT_EQ(sim_file_valid("missing.cfg"), 0);
}

namespace {

}  // namespace

TEST_F(WorldStart, F2SavesTheSampleMissionAndAltEHandsItToTheSimulator)
{
    fs::create_directories("KORVAN/CFG");
    const std::string before = read_text_file("SAMPLE.CFG");
    ASSERT_FALSE(read_text_file("SAMPLE.BRF").empty());  // the world's own briefing
    std::vector<shown_box> boxes;
    box_record = &boxes;
    std::string saved;
    // The user selects the strike lead (mission 0, flight 0) in the Air
    // Mission Control window: the save takes the selected flight as the
    // player's.
    hb.wait_for(plat::kEventMainLoop).marker([] {
        global_regen_brf = 0;  // as a fresh start has it (earlier tests raise it)
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            if (plane_miss[i]->number == 0) {
                GAM_Subscript = i;
                Global_Air_Mission = 0;
                Global_Air_Flight = 0;
            }
    });
    // The player's flight is already flight 0 of mission 0: nothing is
    // renumbered and the save asks nothing.
    hb.press(plat::hk::F2).wait_for(plat::kEventMainLoop).marker([&] {
        // Saved: the player's flight is flight 0 of mission 0 and the
        // counters are clear.
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(plane_mission::player_mission, 0);
        EXPECT_EQ(flight::player_flight, 0);
        EXPECT_EQ(work_pending(), 0);
        saved = read_text_file("SAMPLE.CFG");
    });
    hb.polls(2).press('e', plat::kAlt).polls(20);
    EXPECT_EQ(run({}), 2);
    box_record = nullptr;
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved, before);  // the sample is what a save writes
    EXPECT_EQ(read_text_file("KORVAN/ADDON1.CFG"), saved);
    EXPECT_TRUE(boxes.empty());  // Alt+E saved again without a question
    EXPECT_EQ(read_text_file("KORVAN/ADDON1.BRF"), read_text_file("SAMPLE.BRF"));
    EXPECT_EQ(read_text_file("KORVAN/CFG/ADDON1.BRF"), read_text_file("SAMPLE.BRF"));

    // The reader gives the same plan back: written again, the same file.
    shell_test::release_program();
    Global_Mode = 2;
    ASSERT_EQ(set_sites_for_sim_mode(0), 1);
    ASSERT_EQ(read_mission_file("SAMPLE.CFG"), 1);
    sim_translate_bases(0);
    ASSERT_EQ(save_mission_file("AGAIN.CFG"), 1);
    EXPECT_EQ(read_text_file("AGAIN.CFG"), saved);
}

// With the pointer resting on the menu bar, the main loop's save keys save
// (Ctrl+S in campaign mode), where any other key works the bar: Right
// opens the drop-down of the next title.
TEST_F(WorldStart, CtrlSOnTheMenuBarSavesTheCampaignAndAnArrowStillWorksTheBar)
{
    for (int i = 0; i < 4; ++i)
        hb.wait_for(plat::kEventBox).key(13, 0);
    fs::file_time_type written;
    hb.wait_for(plat::kEventMainLoop).polls(10).marker([&] {
        ASSERT_EQ(Global_Mode, 1);
        written = fs::last_write_time("CAMPAIGN.CG");
        changes[3] = 1;
        change_flag = 1;
    });
    bool saved = false, bar = false, dropped = false;
    hb.move(30, 2).polls(4).marker([&] { bar = plat::page_pixels(plat::visual_page())[18 * 640 + 637] == 19; });
    hb.press('s', plat::kCtrl).wait_for(plat::kEventMainLoop).polls(4).marker([&] {
        saved = work_pending() == 0 && fs::last_write_time("CAMPAIGN.CG") != written;
    });
    hb.key(0, plat::scan::Right).polls(4).marker([&] {
        // The drop-down of the title after File is open under the bar.
        ASSERT_GT(main_option, 0);
        EXPECT_EQ(redraw, 0);
        const int left = main_menu[main_option].x1 - 1;
        dropped = plat::page_pixels(plat::visual_page())[20 * 640 + left] == 25;
    });
    hb.key(27, 0).move(300, 300).polls(10).press('x', plat::kAlt);
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_TRUE(bar);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(dropped);
}

// F2 in simulator-mission mode with the pointer on the menu bar saves the
// mission file, as it does elsewhere, and opens no drop-down.
TEST_F(WorldStart, F2OnTheMenuBarSavesTheSimulatorMission)
{
    std::vector<shown_box> boxes;
    box_record = &boxes;
    hb.wait_for(plat::kEventMainLoop).marker([] {
        ASSERT_EQ(Global_Mode, 2);
        fs::remove("SAMPLE.CFG");
        changes[3] = 1;
        change_flag = 1;
    });
    bool saved = false, menu_closed = false;
    hb.move(30, 2).polls(4).press(plat::hk::F2).wait_for(plat::kEventMainLoop).polls(4).marker([&] {
        saved = work_pending() == 0 && fs::exists("SAMPLE.CFG");
        menu_closed = redraw == 1;
    });
    hb.move(300, 300).polls(10).press('x', plat::kAlt);
    EXPECT_EQ(run({}), 0);
    box_record = nullptr;
    EXPECT_TRUE(saved);
    EXPECT_TRUE(menu_closed);
    EXPECT_TRUE(boxes.empty());
}

namespace {

// Whether the visible page shows the menu bar's lower edge line.
bool bar_shown()
{
    return plat::page_pixels(plat::visual_page())[18 * 640 + 637] == 19;
}

}  // namespace

// With the pointer resting on an open drop-down, Ctrl+S closes the menus
// and saves the campaign; in a drop-down opened from the bar, letters and
// arrows still move its highlight and Enter runs the row; Alt+X from an
// open drop-down ends the program.
TEST_F(WorldStart, CtrlSInAnOpenDropDownSavesTheCampaignAndLettersStillWorkIt)
{
    for (int i = 0; i < 4; ++i)
        hb.wait_for(plat::kEventBox).key(13, 0);
    fs::file_time_type written;
    hb.wait_for(plat::kEventMainLoop).polls(10).marker([&] {
        ASSERT_EQ(Global_Mode, 1);
        ASSERT_EQ(Window[14]->state, active);
        written = fs::last_write_time("CAMPAIGN.CG");
        changes[3] = 1;
        change_flag = 1;
    });
    bool dropped = false, saved = false, closed = false, opened = false;
    // Over "Missions" on the bar any key opens its drop-down; the pointer
    // then rests on its rows.
    hb.move(150, 2).polls(4).key(0, plat::scan::Down).polls(4).move(170, 50).polls(4).marker([&] {
        dropped = main_option == 2 && redraw == 0;
    });
    hb.press('s', plat::kCtrl).wait_for(plat::kEventMainLoop).polls(4).marker([&] {
        saved = work_pending() == 0 && fs::last_write_time("CAMPAIGN.CG") != written;
        closed = redraw == 1 && !bar_shown();
    });
    // The pointer on the bar over "Theater", off the rows: "v" moves to
    // "Victory Conditions", Down and Up leave and come back, Enter opens
    // its window.
    hb.move(250, 2).polls(4).key(0, plat::scan::Down).polls(4);
    hb.key('v', 0).polls(2).key(0, plat::scan::Down).polls(2).key(0, plat::scan::Up).polls(2);
    hb.key(13, 0).wait_for(plat::kEventMainLoop).polls(4).marker([&] {
        opened = Window[14]->state == selected;
    });
    hb.key(0, plat::scan::Down).polls(4).press('x', plat::kAlt);
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(opened);
}

// F2 in simulator-mission mode with the pointer resting on the open
// Simulator cascade saves the mission file and closes every menu level.
TEST_F(WorldStart, F2InAnOpenCascadeSavesTheSimulatorMission)
{
    std::vector<shown_box> boxes;
    box_record = &boxes;
    hb.wait_for(plat::kEventMainLoop).marker([] {
        ASSERT_EQ(Global_Mode, 2);
        fs::remove("SAMPLE.CFG");
        changes[3] = 1;
        change_flag = 1;
    });
    bool cascade = false, saved = false, closed = false;
    // File's drop-down from the bar, "s" to "Simulator >", Right opens it.
    hb.move(30, 2).polls(4).key(0, plat::scan::Down).polls(4).key('s', 0).polls(2);
    hb.key(0, plat::scan::Right).polls(4).move(150, 60).polls(4).marker([&] {
        cascade = redraw == 0 && redraw_casc == 0;
    });
    hb.press(plat::hk::F2).wait_for(plat::kEventMainLoop).polls(4).marker([&] {
        saved = work_pending() == 0 && fs::exists("SAMPLE.CFG");
        closed = redraw == 1 && redraw_casc == 1 && !bar_shown();
    });
    hb.move(300, 300).polls(10).press('x', plat::kAlt);
    EXPECT_EQ(run({}), 0);
    box_record = nullptr;
    EXPECT_TRUE(cascade);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(boxes.empty());
}

// The sample mission in simulator mode: Set Victory Conditions (File,
// Simulator) left untouched with OK keeps every value the file holds, so
// Exit to DOS has no unsaved work to ask about and the file is not written.
TEST_F(WorldStart, AnUntouchedVictoryOkOnTheSampleLeavesNothingToSave)
{
    const std::string before = read_text_file("SAMPLE.CFG");
    ASSERT_NE(before.find("\nCOMPLETION 120 0 3 1 100\r\n"), std::string::npos);
    std::vector<shown_box> boxes;
    box_record = &boxes;
    int pct = -1, pending = -1;
    hb.wait_for(plat::kEventMainLoop).marker([] { ASSERT_EQ(Global_Mode, 2); });
    // File's drop-down from the bar, "s" to "Simulator >", Right opens the
    // cascade; three "s" reach "Set Victory Conditions...".
    hb.move(30, 2).polls(4).key(0, plat::scan::Down).polls(4).key('s', 0).polls(2);
    hb.key(0, plat::scan::Right).polls(4).key('s', 0).polls(2).key('s', 0).polls(2).key('s', 0).polls(2);
    hb.key(13, 0).wait_for(plat::kEventBox).key(13, 0);  // the dialog's OK
    hb.wait_for(plat::kEventMainLoop).polls(4).marker([&] {
        pct = cmplt_pct;
        pending = work_pending();
    });
    hb.close_window();
    EXPECT_EQ(run({}), 0);
    box_record = nullptr;
    EXPECT_EQ(pct, 100);
    EXPECT_EQ(pending, 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().title;
    EXPECT_EQ(read_text_file("SAMPLE.CFG"), before);
}

// An unsaved Del Mission in a campaign; with the Theatre Map's feature menu
// open, Ctrl+S closes the menu and saves the campaign, as it does wherever
// else the pointer rests, and Alt+X then loses nothing.
TEST_F(WorldStart, CtrlSWithTheMapsFeatureMenuOpenSavesTheCampaign)
{
    campaign(0);
    std::vector<shown_box> boxes;
    box_record = &boxes;
    std::string before;
    int ground_left = -1;
    bool opened = false, saved = false, closed = false;
    hb.wait_for(plat::kEventMainLoop).polls(4).marker([&] {
        ASSERT_EQ(Global_Mode, 1);
        ASSERT_GT(Qty_Gr_Ms, 0);
        before = read_text_file("MISSION.CFG");
        // The Del Mission button's deletion, counted as its window counts it.
        ASSERT_EQ(del_grd_miss(0), -1);
        ++changes[CHANGE_EDITS];
        ground_left = Qty_Gr_Ms;
        ASSERT_EQ(work_pending(), 1);
        show_window(WIN_THEATRE_MAP);
    });
    hb.polls(10).marker([&] {
        const mwindow& map = *Window[WIN_THEATRE_MAP];
        ASSERT_EQ(map.focus_level, 1);
        ASSERT_NE(map.feature_btn, nullptr);
        hb.click(map.feature_btn->x + 4, map.feature_btn->y + 4).polls(10).marker([&] {
            opened = cas.left > 0;
        });
        hb.press('s', plat::kCtrl).answer_boxes(13, 0).polls(4).marker([&] {
            saved = work_pending() == 0 && read_text_file("MISSION.CFG") != before;
            closed = cas.left == -1;
        });
        hb.polls(2).press('x', plat::kAlt);
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    box_record = nullptr;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(boxes.empty()) << boxes.front().title;

    // The saved campaign holds the deletion.
    shell_test::release_program();
    shell_test::reset_program_state();
    int ground_read = -1;
    hb.answer_boxes(13, 0);
    hb.wait_for(plat::kEventMainLoop).polls(4).marker([&] { ground_read = Qty_Gr_Ms; });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(ground_read, ground_left);
}
