/*
 * Tests the shell's startup and mode handling: reading the command line, picking a memory band,
 * handing a saved mission to the simulator's directory at program end, copying files, removing
 * background pictures at exit, switching modes and deleting all missions. Every test runs in
 * StartupModesTest, which resets program state and configuration defaults before and after the
 * test. Questions and boxes are answered by keys queued on the scripted backend hb. Since ending
 * the program throws plat::ProgramExit, end_program catches it and returns its code.
 */
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "files/file_services.h"
#include "model/lists.h"
#include "model/flight.h"
#include "model/mission.h"
#include "model/units.h"
#include "platform/dos.h"
#include "shell/menu.h"
#include "shell/menu_commands.h"
#include "shell/campaign_load.h"
#include "shell/modes.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "windows/mwindow.h"
#include "windows/window_hooks.h"
#include "files/mission_file.h"
#include "shell/globals.h"
#include "kit/requests.h"
#include "windows/map_source.h"
#include "kit/kit_globals.h"

namespace {

// Puts a program name in front as argv[0], so the test's words start at argv[1]; the char pointers
// point into the local copy of words, which lives until read_command_line returns.
command_line parse(std::vector<std::string> words)
{
    words.insert(words.begin(), "varnok");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    return read_command_line(static_cast<int>(argv.size()), argv.data());
}

class StartupModesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The reset comes before config_defaults, so the defaults are not overwritten by values
        // left from an earlier test.
        shell_test::reset_program_state();
        config_defaults(File_Config);
    }
    void TearDown() override
    {
        shell_test::reset_program_state();
        // Tests point path_2_kova into the temporary directory, which is gone after TearDown, so
        // the path is cleared here.
        std::strcpy(path_2_kova, "");
        ShellTest::TearDown();
    }
    // Returns -1000 if terminate_prog comes back without throwing; no test expects that value, so
    // such a return fails the test.
    int end_program()
    {
        try {
            terminate_prog();
        } catch (const plat::ProgramExit& e) {
            return e.code;
        }
        return -1000;
    }
};

}  // namespace

TEST_F(StartupModesTest, CommandLineWords)
{
    // Each case lists the expected chipset, Global_Mode, command_ovrd, TEST flag, mission file
    // (upper-cased) and sanctity.
    struct Case {
        std::vector<std::string> words;
        int chipset, mode, ovrd, test;
        const char* file;  // nullptr: none named
        int sanctity;
    };
    // For example, "GeNoA" then "et4000" gives chipset 18, because case is ignored and the later
    // word wins. A bare "/F" names no file, and "Simulator my.cfg" gives mode 2, override 1 and
    // the file MY.CFG.
    const Case cases[] = {
        {{}, 1, 0, 0, 1, nullptr, -1},
        {{"/notest"}, 1, 0, 0, 0, nullptr, -1},
        {{"genoa"}, 10, 0, 0, 1, nullptr, -1},
        {{"GeNoA", "et4000"}, 18, 0, 0, 1, nullptr, -1},  // the last chipset counts
        {{"auto"}, 0, 0, 0, 1, nullptr, -1},
        {{"auto", "Vesa"}, 1, 0, 0, 1, nullptr, -1},
        {{"campaign"}, 1, 1, 1, 1, nullptr, -1},
        {{"Simulator", "my.cfg"}, 1, 2, 1, 1, "MY.CFG", -1},
        // The word after SIMULATOR is the file name and a word of its own.
        {{"SIMULATOR", "CAMPAIGN"}, 1, 1, 1, 1, "CAMPAIGN", -1},
        {{"/f", "a.cfg"}, 1, 0, 0, 1, "A.CFG", -1},
        {{"/F"}, 1, 0, 0, 1, nullptr, -1},
        {{"NODATA", "WEPDATA", "anything"}, 1, 0, 0, 1, nullptr, -1},
        {{"never"}, 1, 0, 0, 1, nullptr, 2},
        {{"FREELY"}, 1, 0, 0, 1, nullptr, 1},
    };
    for (const Case& c : cases) {
        // Reset for each case, because parsing writes the globals Global_Mode, command_ovrd and
        // TEST.
        shell_test::reset_program_state();
        const command_line cl = parse(c.words);
        const std::string what = c.words.empty() ? "(none)" : c.words[0];
        EXPECT_EQ(cl.chipset, c.chipset) << what;
        EXPECT_EQ(Global_Mode, c.mode) << what;
        EXPECT_EQ(command_ovrd, c.ovrd) << what;
        EXPECT_EQ(TEST, c.test) << what;
        EXPECT_EQ(cl.mission_file_named, c.file != nullptr) << what;
        if (c.file) {
            EXPECT_EQ(cl.mission_file, c.file) << what;
        }
        EXPECT_EQ(cl.sanctity, c.sanctity) << what;
    }
}

TEST_F(StartupModesTest, MemoryBandsAreStrictlyAboveTheirBounds)
{
    struct Case {
        unsigned long free_bytes;
        long size;
        int steps;
    };
    // A band applies only when the free bytes are strictly above its bound. For example, 9420001
    // gets 4260000 bytes and 9 zoom steps, but exactly 9420000 drops to 2960000 and 8. Both
    // 5150000 and 0 fall to the lowest band, 477800 with 3 steps.
    const Case cases[] = {
        {9420001UL, 4260000L, 9}, {9420000UL, 2960000L, 8}, {8430305UL, 2960000L, 8},
        {7633001UL, 2055000L, 7}, {5730306UL, 1426700L, 6}, {5150001UL, 990800L, 5},
        {5150000UL, 477800L, 3},  {0UL, 477800L, 3},
    };
    for (const Case& c : cases) {
        set_memory_band(c.free_bytes);
        EXPECT_EQ(MAP_BUFFER_SIZE, c.size) << c.free_bytes;
        EXPECT_EQ(MAX_ZOOM_INT, c.steps) << c.free_bytes;
    }
    // The zoom factor is checked only for the top band.
    set_memory_band(9420001UL);
    EXPECT_FLOAT_EQ(MAX_ZOOMFACTOR, 5.159780f);
}

TEST_F(StartupModesTest, ReturnToTheSimulatorHandsOverTheSavedMissionAndBriefing)
{
    dir->write("MYMIS.CFG", {'m', 'i', 's'});
    dir->write("MYMIS.BRF", {'b', 'r', 'f'});
    std::filesystem::create_directories(dir->path() / "korvan" / "CFG");
    std::strcpy(path_2_kova, "korvan");
    Global_Mode = 2;
    // With no missions pending there is no unsaved work, so the hand-over goes ahead and the exit
    // code is 2.
    Num_Missions = push_mis_qty = 0;
    std::strcpy(simfile, "MYMIS.CFG");
    rtn_2_kv = 1;
    EXPECT_EQ(end_program(), 2);
    // The mission goes over as ADDON1.CFG. Its briefing, found under the same base name with .BRF,
    // is copied to the simulator's directory and to its CFG folder.
    EXPECT_EQ(dir->read("korvan/ADDON1.CFG"), (std::vector<uint8_t>{'m', 'i', 's'}));
    EXPECT_EQ(dir->read("korvan/ADDON1.BRF"), (std::vector<uint8_t>{'b', 'r', 'f'}));
    EXPECT_EQ(dir->read("korvan/CFG/ADDON1.BRF"), (std::vector<uint8_t>{'b', 'r', 'f'}));
}

TEST_F(StartupModesTest, NothingIsHandedOverWithUnsavedWorkOrNoFile)
{
    std::filesystem::create_directories(dir->path() / "korvan" / "CFG");
    std::strcpy(path_2_kova, "korvan");
    dir->write("MYMIS.CFG", {1});
    Global_Mode = 2;

    std::strcpy(simfile, "MYMIS.CFG");
    // Unsaved work blocks the copy, but the exit code is still 2 while rtn_2_kv is set.
    changes[4] = 1;
    rtn_2_kv = 1;
    EXPECT_EQ(end_program(), 2);
    EXPECT_FALSE(dir->exists("korvan/ADDON1.CFG"));

    changes[4] = 0;
    // With the file named "NONE" and rtn_2_kv clear, nothing is copied and the exit code is 0.
    std::strcpy(simfile, "NONE");
    rtn_2_kv = 0;
    EXPECT_EQ(end_program(), 0);
    EXPECT_FALSE(dir->exists("korvan/ADDON1.CFG"));
}

TEST_F(StartupModesTest, MissionNamedWithADirectoryTakesItsBriefingFromHere)
{
    dir->write("sub/A.CFG", {7});
    dir->write("A.BRF", {8});
    std::filesystem::create_directories(dir->path() / "korvan" / "CFG");
    // The trailing backslash must not double the separator in the target path.
    std::strcpy(path_2_kova, "korvan\\");
    Global_Mode = 2;
    std::strcpy(simfile, "SUB\\A.CFG");
    // rtn_2_kv stays at its reset value here, so the copies are made but the exit code is 0. The
    // briefing A.BRF comes from the current directory, not from SUB.
    EXPECT_EQ(end_program(), 0);
    EXPECT_EQ(dir->read("korvan/ADDON1.CFG"), std::vector<uint8_t>{7});
    EXPECT_EQ(dir->read("korvan/CFG/ADDON1.BRF"), std::vector<uint8_t>{8});
}

// A copy that fails is told with the file and the reason, and the program
// does not end with the code that starts the simulator.
TEST_F(StartupModesTest, AFailedHandOverIsToldAndDoesNotStartTheSimulator)
{
    std::vector<std::vector<std::string>> told;
    // Records the lines of each file message; the third line carries the target path and the
    // reason.
    set_file_ui_hook([&told](const std::vector<std::string>& lines) { told.push_back(lines); });
    dir->write("MYMIS.CFG", {1});
    dir->write("MYMIS.BRF", {2});
    Global_Mode = 2;
    std::strcpy(simfile, "MYMIS.CFG");

    std::strcpy(path_2_kova, "C:\\NOWHERE");
    rtn_2_kv = 1;
    EXPECT_EQ(end_program(), 0);
    // The absolute DOS path must not be created as a folder inside the test directory.
    EXPECT_FALSE(std::filesystem::exists(dir->path() / "NOWHERE"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0][0], "Copy failed!");
    EXPECT_EQ(told[0][2], "C:\\NOWHERE\\ADDON1.CFG: the directory does not exist");

    // The simulator's directory without its CFG folder: the last copy fails.
    told.clear();
    std::filesystem::create_directories(dir->path() / "korvan");
    std::strcpy(path_2_kova, "korvan");
    rtn_2_kv = 1;
    EXPECT_EQ(end_program(), 0);
    // The first briefing copy succeeds before the copy into the missing CFG folder fails, so a
    // failed hand-over can leave partial copies.
    EXPECT_TRUE(dir->exists("korvan/ADDON1.BRF"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0][2], "korvan\\CFG\\ADDON1.BRF: the directory does not exist");
    // The hook captures the local vector told, so it must be cleared before told goes out of
    // scope.
    set_file_ui_hook(nullptr);
}

TEST_F(StartupModesTest, FilecopyCopiesWholeFilesOnly)
{
    // Byte i holds i*7 mod 256, so a shortened or reordered copy does not compare equal.
    std::vector<uint8_t> big(7000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    dir->write("big.bin", big);
    dir->write("empty.bin", {});
    EXPECT_EQ(filecopy("big.bin", "copy.bin"), 1);
    EXPECT_EQ(dir->read("copy.bin"), big);
    EXPECT_EQ(filecopy("empty.bin", "copy2.bin"), 1);
    EXPECT_TRUE(dir->exists("copy2.bin"));
    // A missing source returns 0 and creates no target; a target in a missing directory also
    // returns 0.
    EXPECT_EQ(filecopy("missing.bin", "copy3.bin"), 0);
    EXPECT_FALSE(dir->exists("copy3.bin"));
    EXPECT_EQ(filecopy("big.bin", "nodir/copy.bin"), 0);
}

// At exit only the windows' own background pictures go: a window never set
// up holds its name template, and a file of the user's by that name in the
// campaign folder stays.
TEST_F(StartupModesTest, ExitRemovesOnlyTheWindowsOwnBackgroundFiles)
{
    // Prepares the work directory that plat::work_path builds paths in.
    plat::work_dir_init();
    dir->write_text("DKOVAXXXXXX", "the user's");
    mwindow never_set_up;
    mwindow set_up;
    const std::string picture = plat::work_path("a.tmp");
    // Only set_up gets a real picture path; never_set_up keeps the default template, which matches
    // the user's file name.
    std::strcpy(set_up.bkgrnd_file, picture.c_str());
    write_text_file(picture, "picture");
    // delete_tmp_files goes through the global Window pointers. They are pointed at the local
    // windows only for this call and restored before those locals are destroyed.
    mwindow* const kept[2] = {Window[0], Window[1]};
    Window[0] = &never_set_up;
    Window[1] = &set_up;
    delete_tmp_files();
    Window[0] = kept[0];
    Window[1] = kept[1];
    EXPECT_EQ(read_text_file("DKOVAXXXXXX"), "the user's");
    EXPECT_FALSE(std::filesystem::exists(picture));
}

TEST_F(StartupModesTest, ModeSwitchAsksOnlyWhenWorkIsPendingAndCancelKeepsTheMode)
{
    shell_test::write_startup_files();  // the simulator's target data among them
    // The menu and box code draws text, so all three font handles must point to a loaded font.
    boldsys = regsys = tiny = fgf_load("ARIAL9.FGF");
    Global_Mode = 1;
    push_mis_qty = Num_Missions = 0;
    EXPECT_EQ(work_pending(), 0);
    // A successful switch returns 1, sets Global_Mode to 2 and changes which menu items are
    // active.
    EXPECT_EQ(set_sim_mode(0), 1);
    EXPECT_EQ(Global_Mode, 2);
    EXPECT_EQ(main_menu[1].state, inactive);
    EXPECT_EQ(menu0b[2].state, active);
    EXPECT_EQ(menu0a[0].state, active);

    // One unsaved mission: the question comes and Esc cancels it.
    Num_Missions = 1;
    EXPECT_EQ(work_pending(), 1);
    // Lets 100 polls pass, then presses Esc (27) to cancel the question.
    hb.polls(100).key(27, 0);
    EXPECT_EQ(set_cmpn_mode(0), 0);
    EXPECT_EQ(Global_Mode, 2);
    Num_Missions = 0;

    EXPECT_EQ(set_cmpn_mode(0), 1);
    EXPECT_EQ(Global_Mode, 1);
    EXPECT_EQ(main_menu[1].state, active);
    EXPECT_EQ(menu0a[0].state, inactive);
    EXPECT_EQ(menu0a[3].state, active);
    EXPECT_EQ(menu0b[2].state, inactive);

    EXPECT_EQ(set_no_mode(0), 1);
    EXPECT_EQ(Global_Mode, 0);
    EXPECT_EQ(main_menu[2].state, inactive);
    EXPECT_EQ(menu0a[4].state, active);
    // Passing -1 unloads every loaded font; the handles are then zeroed so that later tests do not
    // use them.
    fgf_unload(-1);
    boldsys = regsys = tiny = 0;
}

// Open Campaign from simulator-mission mode in a folder without a campaign
// refuses and changes nothing: the mode, the simulator file's missions and
// its unsaved work stay, so Exit to DOS still asks about that work.
TEST_F(StartupModesTest, OpenCampaignFindingNoneKeepsTheSimulationAndItsWork)
{
    shell_test::write_startup_files();
    // Without CAMPAIGN.CG, opening a campaign can only fail.
    std::filesystem::remove("CAMPAIGN.CG");
    boldsys = regsys = tiny = fgf_load("ARIAL9.FGF");
    ASSERT_EQ(set_sim_mode(0), 1);
    push_mis_qty = Num_Missions = 2;  // as read from the simulator file
    changes[3] = 1;                   // and a change not saved yet
    std::vector<shown_box> boxes;
    box_record = &boxes;
    // Waits until a box is shown, then presses Enter (13) to close it.
    hb.wait_for(plat::kEventBox).key(13, 0);  // "Can't open campaign file!"
    menu_cmpn_open();
    box_record = nullptr;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Can't open campaign file!");
    EXPECT_EQ(Global_Mode, 2);
    EXPECT_EQ(Num_Missions, 2);
    EXPECT_EQ(changes[3], 1);
    EXPECT_EQ(work_pending(), 1);
    EXPECT_EQ(menu0b[2].state, active);  // Save Simulation still offered

    // Exit to DOS asks; Cancel keeps the program running.
    hb.wait_for(plat::kEventBox).key(27, 0);
    EXPECT_EQ(menu_file_2dos(), 0);
    // Checks that the exit question was shown and that every queued key was used.
    ASSERT_TRUE(hb.script_done());
    fgf_unload(-1);
    boldsys = regsys = tiny = 0;
}

// The selection and the simulator file's time-out, exit and completion
// values all go with the missions.
TEST_F(StartupModesTest, DeletingAllMissionsForgetsTheWholeSelection)
{
    Global_Air_Mission = GAM_Subscript = Global_Sea_Mission = GSM_Subscript = 3;
    Global_Grd_Mission = GGM_Subscript = 3;
    Global_Air_Flight = Global_Air_Wypt = Global_Follow_Wypt = 1;
    Global_Sea_Group = Global_Sea_Wypt = Global_Grd_Group = Global_Grd_Wypt = 1;
    tmout_min = 30;
    tmout_sec = 15;
    exit_on_cond = 1;
    cmplt_pct = 75;
    // With both arguments zero no question is queued, and the call returns 1.
    EXPECT_EQ(delete_all_missions(0, 0), 1);
    for (int v : {tmout_min, tmout_sec, exit_on_cond, cmplt_pct})
        EXPECT_EQ(v, 0);
    for (int v : {Global_Air_Mission, GAM_Subscript, Global_Sea_Mission, GSM_Subscript,
                  Global_Grd_Mission, GGM_Subscript})
        EXPECT_EQ(v, -1);
    for (int v : {Global_Air_Flight, Global_Air_Wypt, Global_Follow_Wypt, Global_Sea_Group,
                  Global_Sea_Wypt, Global_Grd_Group, Global_Grd_Wypt})
        EXPECT_EQ(v, 0);
}

TEST_F(StartupModesTest, UnitsKeptAfterDeletingAllMissionsAreFreeAgain)
{
    shell_test::write_startup_files();
    boldsys = regsys = tiny = fgf_load("ARIAL9.FGF");
    // Builds one plane mission with one flight and one aircraft, which is then entered in the
    // Mobile list.
    auto* m = new plane_mission();
    m->number = 0;
    plane_miss[0] = m;
    Qty_Pl_Ms = Num_Missions = 1;
    ASSERT_GE(m->create_new_flight(), 0);
    auto* u = new FULL_MOBILE_TYPE();
    u->medium = MEDIUM_AIR;
    u->mission = 0;
    u->index = 0;
    u->seat = 0;
    u->flight = m->flights[0];
    m->flights[0]->aircraft[0] = u;
    ASSERT_GE(enter_mobile(u), 0);

    // "Delete All Missions?" OK, "Delete All Mobiles?" Cancel.
    hb.polls(100).key(13, 0).polls(100).key(27, 0);
    // Because the second answer is Cancel, the call returns 0. The missions are still deleted,
    // while the aircraft stays in the Mobile list, unlinked from its mission, seat and flight.
    EXPECT_EQ(delete_all_missions(1, 0), 0);
    EXPECT_EQ(plane_miss[0], nullptr);
    ASSERT_EQ(Mobile[0], u);
    EXPECT_EQ(u->mission, -1);
    EXPECT_EQ(u->index, -1);
    EXPECT_EQ(u->seat, -1);
    EXPECT_EQ(u->flight, nullptr);  // the flight is gone
    // Unloads every font and zeroes the handles, as the other tests that load ARIAL9.FGF do.
    fgf_unload(-1);
    boldsys = regsys = tiny = 0;
}
