// The program run from its entry on the scripted backend, on a small world
// generated in a private directory: start in each mode, the menu bar at the
// top edge, hot keys, and the ends with their exit codes and the files left
// behind.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/config_file.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "shell/startup.h"
#include "support/headless_test.h"
#include "support/program_run.h"
#include "support/shell_world.h"
#include "windows/mwindow.h"
#include "model/lists.h"
#include "kit/requests.h"
#include "windows/map_source.h"
#include "kit/msgbox.h"
#include "kit/kit_globals.h"

namespace {

class ProgramTest : public shell_test::ProgramRunTest {
protected:
    ProgramTest() : ProgramRunTest("e2e_", true) {}
    void after_release() override
    {
        plat::set_mode_support(plat::ModeSupport::Normal);
    }

    int vpx(int x, int y) const
    {
        return plat::page_pixels(plat::visual_page())[y * plat::kScreenW + x];
    }

    // Lets the program reach its main loop (past the emptying of the
    // keyboard at the end of start-up), then checks the state there.
    void at_main_loop(std::function<void()> check)
    {
        hb.polls(30).marker(std::move(check));
    }
    void alt_x() { hb.polls(2).press('x', plat::kAlt); }
    // Enter for the message box that start-up shows ("No files!" when the
    // directory holds no simulator mission, the reader's box for a file that
    // cannot be opened). The box empties the keyboard as it opens, so the
    // Enter comes after enough polls for start-up to reach the box; the box
    // polls away the rest.
    void answer_start_box() { hb.polls(300).key(13, 0); }

    // The folder's files by name with their times: a save changes it.
    using listed_file = std::pair<std::string, std::filesystem::file_time_type>;
    std::vector<listed_file> files_listed() const
    {
        std::vector<listed_file> files;
        for (const auto& e : std::filesystem::directory_iterator(dir->path()))
            files.emplace_back(e.path().filename().string(), e.last_write_time());
        std::sort(files.begin(), files.end());
        return files;
    }
};

}  // namespace

TEST_F(ProgramTest, StartsInCampaignModeByDefaultAndAltXEndsWithZero)
{
    std::string work;
    at_main_loop([&] {
        EXPECT_EQ(Global_Mode, 1);
        work = plat::work_dir();
        // The three first windows are open, Flight Control in front.
        EXPECT_EQ(Window[6]->focus_level, 1);
        EXPECT_EQ(Window[3]->focus_level, 2);
        EXPECT_EQ(Window[0]->focus_level, 3);
        EXPECT_EQ(Window[1]->state, active);
        // Every background file is in the private working directory.
        for (const char* f : {"a.tmp", "f.tmp", "n.tmp"})
            EXPECT_TRUE(std::filesystem::exists(plat::work_path(f))) << f;
        EXPECT_FALSE(dir->exists("a.tmp"));
        EXPECT_EQ(mouse_ovrd, 0);
        EXPECT_EQ(main_menu[1].state, active);  // Advisors in campaign mode
    });
    alt_x();
    EXPECT_EQ(run({}), 0);
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_FALSE(dir->exists("KOVA.CFG"));
    EXPECT_TRUE(hb.in_text_mode());
}

TEST_F(ProgramTest, SimulatorWordStartsSimulatorModeAndRecordsTheLastFiles)
{
    answer_start_box();
    at_main_loop([&] {
        EXPECT_EQ(Global_Mode, 2);
        EXPECT_EQ(command_ovrd, 1);
        EXPECT_EQ(main_menu[1].state, inactive);     // no Advisors
        EXPECT_EQ(Window[9]->state, inactive);       // no Air Base Control
        EXPECT_EQ(Window[11]->state, active);        // Site Status available
    });
    alt_x();
    EXPECT_EQ(run({"simulator"}), 0);
    // The autoload option (on by default) rewrites the configuration with the
    // last mission file name at the end.
    EXPECT_EQ(dir->read("KOVA.CFG").size(), FILE_CONFIG_SIZE);
    EXPECT_FALSE(dir->exists("ADDON1.CFG"));
}

TEST_F(ProgramTest, NamedMissionFileThatCannotBeReadEndsInNoMode)
{
    answer_start_box();
    at_main_loop([&] {
        EXPECT_EQ(Global_Mode, 0);
        EXPECT_EQ(main_menu[2].state, inactive);
    });
    alt_x();
    EXPECT_EQ(run({"/F", "missing.cfg"}), 0);
}

TEST_F(ProgramTest, AltEWithAFailedSaveKeepsTheProgramRunning)
{
    answer_start_box();
    bool still_running = false;
    at_main_loop([] {});
    // The empty simulation is refused ("No Stormlancers!"): OK, and on.
    hb.press('e', plat::kAlt).wait_for(plat::kEventBox).key(13, 0).polls(3).marker([&] { still_running = true; });
    alt_x();
    EXPECT_EQ(run({"SIMULATOR"}), 0);
    EXPECT_TRUE(still_running);
}

TEST_F(ProgramTest, MenuBarOpensAtTheTopEdgeAndClosesBelowIt)
{
    answer_start_box();
    std::vector<uint8_t> desktop;
    at_main_loop([&] {
        const uint8_t* p = plat::page_pixels(plat::visual_page());
        desktop.assign(p, p + 640 * 400);
    });
    hb.move(100, 3).polls(4).marker([&] {
        EXPECT_EQ(vpx(300, 10), 200);
        EXPECT_EQ(vpx(637, 18), 19);
        EXPECT_EQ(vpx(300, 19), 17);
    });
    hb.move(100, 200).polls(4).marker([&] {
        const uint8_t* p = plat::page_pixels(plat::visual_page());
        EXPECT_TRUE(std::equal(desktop.begin(), desktop.end(), p));
    });
    alt_x();
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

TEST_F(ProgramTest, HotKeysOpenTheirMenusButAltADoesNothingInSimulatorMode)
{
    answer_start_box();
    at_main_loop([] {});
    hb.move(300, 300);
    hb.press('a', plat::kAlt).polls(4).marker([&] { EXPECT_NE(vpx(637, 18), 19); });
    hb.press('w', plat::kAlt).polls(4).marker([&] {
        EXPECT_EQ(vpx(637, 18), 19);   // the bar
        EXPECT_EQ(vpx(299, 20), 25);   // the Window drop-down's frame
    });
    hb.key(27, 0).polls(10).marker([&] { EXPECT_NE(vpx(637, 18), 19); });
    alt_x();
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

TEST_F(ProgramTest, MissionsMenuOpensAWindowInFront)
{
    answer_start_box();
    at_main_loop([] {});
    hb.move(300, 300);
    // Alt+M, then Down twice to "Sea Mission Control" and Enter.
    hb.press('m', plat::kAlt).polls(4).key(0, 80).key(0, 80).key(13, 0).polls(8);
    hb.marker([&] {
        EXPECT_EQ(Window[4]->state, selected);
        EXPECT_EQ(Window[4]->focus_level, 1);
        EXPECT_EQ(Window[6]->focus_level, 2);
        EXPECT_EQ(menu2[2].state, selected);
    });
    // Air Mission Control now lies partly under it: a click on its uncovered
    // bottom edge raises it through a rebuild of the desktop.
    hb.click(500, 376).polls(30).marker([&] {
        EXPECT_EQ(Window[3]->focus_level, 1);
        EXPECT_EQ(Window[4]->focus_level, 2);
        EXPECT_EQ(Window[6]->focus_level, 3);
        EXPECT_EQ(rebuild_screen, 0);
    });
    alt_x();
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

TEST_F(ProgramTest, WindowCloseButtonTakesTheExitToDosWay)
{
    at_main_loop([] { plat::request_close(); });
    hb.polls(5);
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
}

TEST_F(ProgramTest, StartUpFailuresEndWithTheirCodes)
{
    // No mouse: abort with code 1.
    hb.set_mouse_present(false);
    EXPECT_EQ(run({"SIMULATOR"}), 1);
    hb.set_mouse_present(true);
    shell_test::release_program();
    shell_test::reset_program_state();
    plat::reset_graphics();

    // No desktop picture: abort with code 1.
    std::filesystem::remove("korvann.pcx");
    EXPECT_EQ(run({"SIMULATOR"}), 1);
    shell_test::write_startup_files();
    shell_test::release_program();
    shell_test::reset_program_state();
    plat::reset_graphics();

    // A missing font: abort with code 1, naming the font (and the library
    // for a font read from it).
    std::filesystem::remove("TINY.FGF");
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"SIMULATOR"}), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Unable to load font file TINY.FGF."),
              std::string::npos);
    shell_test::write_startup_files();
    shell_test::release_program();
    shell_test::reset_program_state();
    plat::reset_graphics();
    plat::write_library("dkova.dat", {{"NORMAL.FGF", shell_test::block_font(5, 8, 2)}});
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"SIMULATOR"}), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "Unable to load font WINDOW.FGF from the picture library dkova.dat."),
              std::string::npos);
    shell_test::write_startup_files();
    shell_test::release_program();
    shell_test::reset_program_state();
    plat::reset_graphics();

    // No usable graphics mode: the orderly end with code 0.
    plat::set_mode_support(plat::ModeSupport::RefuseAll);
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

TEST_F(ProgramTest, OnlyMode20StillStarts)
{
    answer_start_box();
    plat::set_mode_support(plat::ModeSupport::Only20);
    at_main_loop([] { EXPECT_EQ(fg_getmode(), 20); });
    alt_x();
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

TEST_F(ProgramTest, ClickOnAClearWindowBehindRaisesItAndHotKeysStackWindows)
{
    answer_start_box();
    at_main_loop([] {});
    // The Theatre Map lies behind, but nothing covers it: one click raises it.
    hb.click(200, 100).polls(20).marker([] {
        EXPECT_EQ(Window[0]->focus_level, 1);
        EXPECT_EQ(Window[6]->focus_level, 2);
        EXPECT_EQ(Window[3]->focus_level, 3);
    });
    // Alt+F3 closes the front window; the others move forward.
    hb.press(plat::hk::F3, plat::kAlt).polls(20).marker([] {
        EXPECT_EQ(Window[0]->state, active);
        EXPECT_EQ(Window[6]->focus_level, 1);
        EXPECT_EQ(Window[3]->focus_level, 2);
        EXPECT_EQ(menu2[3].state, active);
    });
    // F6 brings the next open window after the front one to the front,
    // wrapping to the lowest slot.
    hb.press(plat::hk::F6).polls(20).marker([] {
        EXPECT_EQ(Window[3]->focus_level, 1);
        EXPECT_EQ(Window[6]->focus_level, 2);
    });
    alt_x();
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

TEST_F(ProgramTest, ClickOnTheDesktopIsNotConsumedAndAltSevenTakesAScreenShot)
{
    answer_start_box();
    at_main_loop([] {});
    // A click where no window lies and a key in the same pass: the key counts.
    hb.click(637, 390).press('7', plat::kAlt).polls(4);
    alt_x();
    EXPECT_EQ(run({"SIMULATOR"}), 0);
    EXPECT_TRUE(dir->exists("kova0.pcx"));
}

TEST_F(ProgramTest, IdleChecksReportLowMemoryOnStandardErrorWithoutWaiting)
{
    answer_start_box();
    hb.set_free_memory(900000);
    at_main_loop([] {
        EXPECT_EQ(MAP_BUFFER_SIZE, 477800L);
        EXPECT_EQ(MAX_ZOOM_INT, 3);
    });
    hb.polls(10);
    alt_x();
    ::testing::internal::CaptureStderr();
    const int code = run({"SIMULATOR"});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_NE(err.find("Low memory condition!"), std::string::npos);
    EXPECT_NE(err.find("Memory Low: 900000"), std::string::npos);
}

TEST_F(ProgramTest, CloseButtonWithUnsavedWorkAsksAndEscKeepsTheProgramRunning)
{
    bool still_running = false;
    at_main_loop([] {
        changes[2] = 1;
        plat::request_close();
    });
    // "Changes Made!": Esc cancels the end.
    hb.polls(100).key(27, 0).polls(30).marker([&] {
        still_running = true;
        changes[2] = 0;
    });
    alt_x();
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_TRUE(still_running);
}

// Clicks answer "Changes Made!" as its buttons say, the box seeing each
// button held as on screen: Cancel keeps the program running, No ends it
// without saving a file.
TEST_F(ProgramTest, ClicksOnChangesMadeAnswerAsTheirButtonsSay)
{
    // The box's buttons stand in one row: Yes, No, Cancel.
    constexpr int kRow = 221, kNo = 311, kCancel = 373;
    std::vector<listed_file> before;
    bool still_running = false;
    at_main_loop([] {
        changes[2] = 1;
        plat::request_close();
    });
    hb.wait_for(plat::kEventBox).click(kCancel, kRow).polls(30).marker([&] {
        still_running = true;
        before = files_listed();
        plat::request_close();
    });
    hb.wait_for(plat::kEventBox).click(kNo, kRow);
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_TRUE(still_running);
    EXPECT_EQ(files_listed(), before);
}

// File > Exit to DOS chosen by clicks, as a hand does it: the click on the
// row moves the highlight and runs it at once, and the box it opens still
// takes the next click, on No: the program ends without saving.
TEST_F(ProgramTest, ExitToDosChosenByClicksIsAnsweredByAClickOnNo)
{
    // The File drop-down's "Exit to DOS", the last of its five rows; the
    // box's No, as above.
    constexpr int kExitRow = 89, kRow = 221, kNo = 311;
    std::vector<listed_file> before;
    at_main_loop([&] {
        changes[2] = 1;
        before = files_listed();
    });
    hb.move(30, 1).polls(5).click(30, 10).polls(5).move(300, 200).polls(5);
    hb.click(30, kExitRow).wait_for(plat::kEventBox).click(kNo, kRow);
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(files_listed(), before);
}

TEST_F(ProgramTest, CtrlSAndF2RunTheSaveSequenceAndARefusedSaveKeepsTheProgramRunning)
{
    std::vector<shown_box> boxes;
    box_record = &boxes;
    answer_start_box();
    at_main_loop([&] { boxes.clear(); });
    // The empty simulation is refused each time with its box.
    hb.press('s', plat::kCtrl).wait_for(plat::kEventBox).key(13, 0).polls(10).marker([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "No Stormlancers!");
    });
    hb.press(plat::hk::F2).wait_for(plat::kEventBox).key(13, 0).polls(10).marker([&] { EXPECT_EQ(boxes.size(), 2u); });
    // Alt+9 does nothing at all: no save, and the program runs on.
    hb.press('9', plat::kAlt).polls(10).marker([&] { EXPECT_EQ(boxes.size(), 2u); });
    alt_x();
    EXPECT_EQ(run({"SIMULATOR"}), 0);
    EXPECT_EQ(boxes.size(), 2u);  // Alt+X ends without saving
    box_record = nullptr;
}

TEST_F(ProgramTest, AltZeroListsTheOpenWindowsAndBringsTheChosenOneToTheFront)
{
    answer_start_box();
    at_main_loop([] { EXPECT_EQ(Window[0]->focus_level, 3); });
    // The list offers the open windows in slot order; Enter takes the first,
    // the Theatre Map, which comes to the front of the others.
    hb.press('0', plat::kAlt).polls(100).key(13, 0).polls(20).marker([] {
        EXPECT_EQ(Window[0]->focus_level, 1);
        EXPECT_EQ(Window[6]->focus_level, 2);
        EXPECT_EQ(Window[3]->focus_level, 3);
    });
    // Ctrl+Esc is Alt+0 on the desktop: Down, Enter takes the second.
    hb.key(27, 0, plat::kCtrl).polls(100).key(0, plat::scan::Down).polls(4).key(13, 0).polls(20).marker([] {
        EXPECT_EQ(Window[3]->focus_level, 1);
        EXPECT_EQ(Window[0]->focus_level, 2);
        EXPECT_EQ(Window[6]->focus_level, 3);
    });
    // Alt+Shift+Tab is Alt+F6, the previous window to the front, which F6
    // (the next) undoes.
    hb.key(0, 15, plat::kAlt | plat::kShift).polls(20).marker([] { EXPECT_NE(Window[3]->focus_level, 1); });
    hb.press(plat::hk::F6).polls(20).marker([] {
        EXPECT_EQ(Window[3]->focus_level, 1);
        EXPECT_EQ(Window[0]->focus_level, 2);
        EXPECT_EQ(Window[6]->focus_level, 3);
    });
    alt_x();
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

// A campaign file that is refused leaves no campaign: Save Campaign is off,
// and Ctrl+S, F2 and Alt+E write nothing over the refused files and say
// why. The same holds after Open Campaign finds no campaign at all.
TEST_F(ProgramTest, WithNoCampaignLoadedNoSaveWritesOverTheCampaignsFiles)
{
    std::vector<shown_box> boxes;
    box_record = &boxes;
    dir->write_text("CAMPAIGN.CG", "");
    const std::vector<uint8_t> mission = dir->read("MISSION.CFG");
    answer_start_box();  // the reader's box: the campaign file is empty
    at_main_loop([&] {
        EXPECT_EQ(Global_Mode, 0);
        EXPECT_EQ(menu0a[1].state, inactive);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Request Failed!");
        boxes.clear();
    });
    auto refused_save = [&](int n) {
        hb.wait_for(plat::kEventBox).key(13, 0).polls(10).marker([&, n] {
            ASSERT_EQ(boxes.size(), static_cast<size_t>(n));
            EXPECT_EQ(boxes.back().title, "No Campaign Loaded!");
            EXPECT_TRUE(dir->read("CAMPAIGN.CG").empty());
            EXPECT_EQ(dir->read("MISSION.CFG"), mission);
            EXPECT_FALSE(dir->exists("CAMPAIGN.SIT"));
        });
    };
    hb.press('s', plat::kCtrl);
    refused_save(1);
    hb.press(plat::hk::F2);
    refused_save(2);
    hb.press('e', plat::kAlt);  // the program stays: nothing was saved
    refused_save(3);

    // Open Campaign without a campaign file: refused, the mode unchanged.
    hb.marker([&] { std::filesystem::remove(dir->file("CAMPAIGN.CG")); });
    hb.polls(5).press('f', plat::kAlt).polls(5).key(0, 77).polls(5).key(13, 0);
    hb.wait_for(plat::kEventBox).key(13, 0).polls(10).marker([&] {
        EXPECT_EQ(Global_Mode, 0);
        EXPECT_EQ(boxes.back().title, "Can't open campaign file!");
        EXPECT_EQ(menu0a[1].state, inactive);
    });
    hb.press('s', plat::kCtrl).wait_for(plat::kEventBox).key(13, 0).polls(10).marker([&] {
        EXPECT_EQ(boxes.back().title, "No Campaign Loaded!");
        EXPECT_FALSE(dir->exists("CAMPAIGN.CG"));
        EXPECT_EQ(dir->read("MISSION.CFG"), mission);
    });
    alt_x();
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    box_record = nullptr;
}

// The right button held on a blank spot of Flight Control, in front: each pass of
// the main loop rests (until the next tick or input) instead of polling on.
TEST_F(ProgramTest, AButtonHeldOnAWindowLetsTheMainLoopRest)
{
    long waits = 0, passes = 0;
    at_main_loop([] {});
    hb.marker([] { plat::host_mouse_move(Window[6]->x + 200, Window[6]->y + 30); });
    hb.polls(3).down(2).polls(3).marker([&] { waits = hb.held_waits(); });
    for (int i = 0; i < 20; ++i)
        hb.wait_for(plat::kEventMainLoop).ticks(1);
    hb.marker([&] {
        waits = hb.held_waits() - waits;
        passes = 20;
    });
    // The pass that still saw the button empties the keyboard: Alt+X after it.
    hb.up(2).wait_for(plat::kEventMainLoop).wait_for(plat::kEventMainLoop);
    alt_x();
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(passes, 20);
    EXPECT_GE(waits, 18);
}
