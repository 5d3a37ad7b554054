// A campaign save on the sample world replaces its six files as one set: a
// write that fails at any file leaves all six as they were and no temporary
// behind; a save killed at any point, or whose rename fails, leaves the old
// set or the new set to the next load, which loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/campaign_file.h"
#include "files/compression.h"
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/lists.h"
#include "model/units.h"
#include "platform/dos.h"
#include "platform/random.h"
#include "platform/save_set_internal.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "shell/save_sequence.h"
#include "support/headless_test.h"
#include "support/other_program.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"
#include "load_reads.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> SET = {"MISSION.CFG",  "CAMPAIGN.CG",  "CAMPAIGN.SIT",
                                      "RESULTS.DAT", "KOVANODE.DAT", "DKOVAFLT.DAT"};

using Files = std::map<std::string, std::vector<uint8_t>>;

class CampaignSaveSet : public HeadlessTest {
protected:
    // Saves the campaign, then puts the saved clock back to hour 12 of day
    // 0, so that the next load runs a sortie's turn and writes its results.
    static void save_with_the_clock_put_back()
    {
        ASSERT_GE(save_files(0), 1);
        const std::string cg = read_text_file("CAMPAIGN.CG");
        const std::regex clock("WORLD_STATUS [0-9]+ [0-9]+ ");
        ASSERT_TRUE(std::regex_search(cg, clock));
        write_text_file("CAMPAIGN.CG", std::regex_replace(cg, clock, "WORLD_STATUS 0 12 ",
                                                          std::regex_constants::format_first_only));
    }
    // The scenario's files name no player's flight: a save that gets past
    // its questions and its unfinished set first gives the role to a flight
    // and names it, or says that none can be flown, and saves all the same.
    // That box is taken out; the messages left are the save's own.
    static void take_player_flight_box()
    {
        std::vector<std::vector<std::string>>& m = plan_test::messages();
        if (m.empty() || m.front().size() < 2)
            return;
        if (m.front()[0] == "No Player's Flight!" ||
            (m.front()[0] == "Player's Flight Changed!" && m.front()[1] == "No flight was the player's."))
            m.erase(m.begin());
    }
    void SetUp() override
    {
        HeadlessTest::SetUp();
        old = fs::current_path();
        dir = fs::temp_directory_path() / ("varnok_save_set_" + std::to_string(getpid()));
        ASSERT_EQ(shell_test::make_sample_world(dir), 0);
        fs::current_path(dir);
        plan_test::reset_plan();
        Global_Veskaro = 1;
        ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1);
        File_Config.flags1 &= static_cast<uint8_t>(~CFG1_NO_SUPPLY_ADJUST);
    }
    void TearDown() override
    {
        no_links = false;
        plat::set_write_step_hook(nullptr);
        plan_test::clear_test_plan();
        set_file_ui_hook(nullptr);
        set_file_question_hook(nullptr);
        fs::current_path(old);
        fs::remove_all(dir);
        HeadlessTest::TearDown();
    }

    // Every link fails, as on a disk without links (FAT), in this process's
    // hook and in the children's loads and saves.
    static inline bool no_links = false;
    static int links_fail(plat::WriteStep step)
    {
        return no_links && (step == plat::WriteStep::keep || step == plat::WriteStep::link) ? EPERM : 0;
    }
    static void without_links()
    {
        no_links = true;
        plat::set_write_step_hook([](const std::string&, plat::WriteStep step) { return links_fail(step); });
    }

    static Files files()
    {
        Files f;
        for (const std::string& name : SET)
            f[name] = fs::exists(name) ? read_bytes(name) : std::vector<uint8_t>{};
        return f;
    }
    // The files as they are are the ones this program has read, as after a
    // load of them: a save asks nothing about them.
    static void note_as_read()
    {
        plat::FolderHold hold;
        ASSERT_TRUE(hold.take(""));
        hold.note_read();
    }
    // The folder's files put as the test needs them, taken as read.
    static void put(const Files& f)
    {
        for (const auto& [name, bytes] : f)
            write_bytes(name, bytes);
        note_as_read();
    }
    // The old set: every file a text of its own that no save writes.
    static Files old_set()
    {
        Files f;
        for (const std::string& name : SET) {
            const std::string text = "OLD " + name;
            f[name] = std::vector<uint8_t>(text.begin(), text.end());
        }
        return f;
    }
    static std::vector<std::string> temporaries()
    {
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().filename().string().find(".varnok-") != std::string::npos)
                left.push_back(e.path().filename().string());
        return left;
    }
    // A child process loads the campaign of the directory: the number of
    // units it loaded (-1 when the load was refused) and the boxes it
    // showed, one line each, their lines joined by " / ".
    struct ChildLoad {
        int units = -1;
        std::string boxes;
    };
    static ChildLoad load_in_child()
    {
        int pipe_fd[2];
        if (pipe(pipe_fd) != 0)
            return {};
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipe_fd[0]);
            static std::string boxes;
            set_file_ui_hook([](const std::vector<std::string>& lines) {
                for (const std::string& l : lines) {
                    std::fprintf(stderr, "load in child: %s\n", l.c_str());
                    boxes += l + (&l == &lines.back() ? "\n" : " / ");
                }
            });
            if (no_links)
                without_links();
            // A load stands for a program started afresh: its one random
            // generator starts afresh too, whatever the parent drew before.
            plat::rand_reset();
            plan_test::clear_test_plan();
            Global_Mode = 1;
            const int units = Read_Cmpn_Data() == 1 ? Num_Mobiles : -1;
            (void)!write(pipe_fd[1], &units, sizeof units);
            (void)!write(pipe_fd[1], boxes.data(), boxes.size());
            std::fflush(nullptr);
            _exit(0);
        }
        close(pipe_fd[1]);
        ChildLoad load;
        if (read(pipe_fd[0], &load.units, sizeof load.units) != sizeof load.units)
            load.units = -1;
        char buf[4096];
        for (ssize_t n; (n = read(pipe_fd[0], buf, sizeof buf)) > 0;)
            load.boxes.append(buf, static_cast<size_t>(n));
        close(pipe_fd[0]);
        waitpid(pid, nullptr, 0);
        return load;
    }
    static int units_loaded_in_child() { return load_in_child().units; }
    static int loads_in_child(int units) { return units_loaded_in_child() == units ? 1 : 0; }

    // The campaign loaded and saved as another program does it, its boxes
    // unseen: true when both succeeded.
    static bool load_and_save_quietly()
    {
        set_file_ui_hook([](const std::vector<std::string>&) {});
        plan_test::clear_test_plan();
        Global_Mode = 1;
        return Read_Cmpn_Data() == 1 && save_files(0) >= 1;
    }

    // A save of the plan in a child process, the folder's campaign loaded
    // first when `load` (as the user loads it before Ctrl+S), killed
    // (SIGKILL) at the rename of `kill_at` ("": never). 1 killed, 0 saved,
    // -1 failed.
    static int save_in_child_killed_at(const std::string& kill_at, bool load = false)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            set_file_ui_hook([](const std::vector<std::string>&) {});
            if (no_links)
                without_links();
            if (load) {
                // A load stands for a program started afresh: its one random
                // generator starts afresh too.
                plat::rand_reset();
                plan_test::clear_test_plan();
                Global_Mode = 1;
                if (Read_Cmpn_Data() != 1)
                    _exit(1);
            }
            plat::set_write_step_hook([kill_at](const std::string& file, plat::WriteStep step) {
                if (file == kill_at && step == plat::WriteStep::rename)
                    raise(SIGKILL);
                return links_fail(step);
            });
            const int r = save_files(0);
            std::fflush(nullptr);
            _exit(r >= 1 ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            return 1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
    }

    // Two sets that load: scenario 1's campaign saved here (before), and
    // what a save of scenario 0's plan, loaded in this process, puts over
    // it (after; each save of a run adds a marker unit). The files are left
    // as before.
    struct TwoSets {
        Files before, after;
        int old_units = 0, new_units = 0;
    };
    static TwoSets two_sets()
    {
        TwoSets sets;
        plan_test::clear_test_plan();
        EXPECT_EQ(expand_files_together({{"1cdata.dat", "CAMPAIGN.CG"}, {"1mdata.dat", "MISSION.CFG"}}), 1);
        Global_Mode = 1;
        EXPECT_EQ(Read_Cmpn_Data(), 1);
        EXPECT_GE(save_files(0), 1);
        take_player_flight_box();
        sets.before = files();
        sets.old_units = Num_Mobiles;
        plan_test::clear_test_plan();
        EXPECT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
        Global_Mode = 1;
        EXPECT_EQ(Read_Cmpn_Data(), 1);
        sets.new_units = Num_Mobiles + 1;
        put(sets.before);
        EXPECT_EQ(save_in_child_killed_at(""), 0);
        sets.after = files();
        EXPECT_NE(sets.after.at("CAMPAIGN.CG"), sets.before.at("CAMPAIGN.CG"));
        put(sets.before);
        return sets;
    }

    // A file's temporary, as the journal names it ("" when it names none).
    static std::string temporary_of(const std::string& file)
    {
        std::ifstream in(plat::SAVE_JOURNAL);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("R/." + file + ".", 0) == 0)
                return line.substr(2, line.find('/', 2) - 2);
        return "";
    }

    // The plan's save (changes made) on a disk without exchanging renames,
    // killed in a child process at MISSION.CFG's second move (moved out,
    // nothing in its place yet), or, with put_in, at its put-in (its name
    // holding the empty file the new copy is renamed over).
    static void kill_save_at_mission_cfg(bool put_in)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            set_file_ui_hook([](const std::vector<std::string>&) {});
            plat::saving::renames_unsupported = true;
            int moves = 0;
            plat::set_write_step_hook([&moves, put_in](const std::string& file, plat::WriteStep step) {
                if (file == "MISSION.CFG" && step == plat::WriteStep::move && ++moves == 2 && !put_in)
                    raise(SIGKILL);
                if (file == "MISSION.CFG" && step == plat::WriteStep::write && moves == 2 && put_in)
                    raise(SIGKILL);
                return links_fail(step);
            });
            changes[0] = 1;
            save_files(0);
            _exit(1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    // A sortie's MISSION.CFG (a line more) and CAMPAIGN.CG eight hours on
    // from the campaign saved here, and the clock it flew to (day * 24 +
    // hour).
    struct Sortie {
        std::string mission, cg;
        int flown = 0;
    };
    static Sortie sortie_eight_hours_on()
    {
        Sortie sortie;
        const std::string cg = read_text_file("CAMPAIGN.CG");
        const std::regex clock("WORLD_STATUS ([0-9]+) ([0-9]+) ");
        std::smatch at;
        EXPECT_TRUE(std::regex_search(cg, at, clock));
        if (at.empty())
            return sortie;
        sortie.flown = std::stoi(at[1]) * 24 + std::stoi(at[2]) + 8;
        sortie.cg = std::regex_replace(
            cg, clock, "WORLD_STATUS " + std::to_string(sortie.flown / 24) + " " + std::to_string(sortie.flown % 24) + " ",
            std::regex_constants::format_first_only);
        sortie.mission = read_text_file("MISSION.CFG") + "\r\n";
        return sortie;
    }
    // Where a save is held while a sortie lands: the nth `step` of `file`,
    // or, for WriteStep::write, its put-in (the write step after the file's
    // second move, while the name holds the empty file the new copy is
    // renamed over); on a disk with links or without.
    struct Hold {
        std::string file;
        plat::WriteStep step;
        int nth;
        bool links = true;
    };
    static std::string hold_label(const Hold& held)
    {
        return held.file +
               (held.step == plat::WriteStep::move    ? " move " + std::to_string(held.nth)
                : held.step == plat::WriteStep::write ? " its name held empty"
                                                      : "") +
               (held.links ? "" : ", without links");
    }
    // The plan's save (changes made) on a disk without exchanging renames,
    // the sortie `fly` (another program, which takes no lock) started where
    // the save is held: the save's result; *word is the sortie's word, and
    // *flown whether it ended well.
    static int save_with_sortie_at(const Hold& held, const std::function<bool()>& fly, char* word, bool* flown)
    {
        no_links = !held.links;
        OtherProgram sortie(fly, OtherProgram::GivesUp);
        EXPECT_TRUE(sortie.running());
        *word = 0;
        int steps = 0, moves = 0;
        plat::saving::renames_unsupported = true;
        plat::set_write_step_hook([&](const std::string& file, plat::WriteStep step) {
            if (file == held.file && step == plat::WriteStep::move)
                ++moves;
            const bool at = held.step == plat::WriteStep::write
                                ? file == held.file && step == held.step && moves == 2
                                : file == held.file && step == held.step && ++steps == held.nth;
            if (at && *word == 0)
                *word = sortie.start();
            return links_fail(step);
        });
        plan_test::messages().clear();
        changes[0] = 1;
        const int saved = save_files(0);
        plat::set_write_step_hook([](const std::string&, plat::WriteStep step) { return links_fail(step); });
        plat::saving::renames_unsupported = false;
        *flown = sortie.finish();
        return saved;
    }
    // After a sortie kept: the next save asks (the question hook counts
    // into *asked and keeps the sortie) and saves nothing, and the next load
    // takes the campaign in at the sortie's clock.
    static void expect_next_save_asks_and_load_takes(const Sortie& sortie, int* asked)
    {
        *asked = 0;
        changes[0] = 1;
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        EXPECT_EQ(*asked, 1);
        EXPECT_EQ(read_text_file("CAMPAIGN.CG"), sortie.cg);
        plan_test::clear_test_plan();
        Global_Mode = 1;
        EXPECT_EQ(Read_Cmpn_Data(), 1);
        EXPECT_EQ(world_status_conf[0] * 24 + world_status_conf[1], sortie.flown);
    }

    fs::path dir, old;
};

TEST_F(CampaignSaveSet, AFailedWriteAtAnyFileLeavesEveryFileAsItWas)
{
    ASSERT_GE(save_files(0), 1);
    const Files fresh = files();
    for (const std::string& name : SET)
        ASSERT_FALSE(fresh.at(name).empty()) << name;
    const Files before = old_set();

    const struct {
        plat::WriteStep step;
        int error;
    } faults[] = {{plat::WriteStep::open, EACCES}, {plat::WriteStep::write, ENOSPC}, {plat::WriteStep::commit, EIO}};
    for (const std::string& failing : SET) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(failing + " step " + std::to_string(static_cast<int>(fault.step)));
            put(before);
            plan_test::messages().clear();
            changes[0] = 1;
            plat::set_write_step_hook([&](const std::string& file, plat::WriteStep step) {
                return file == failing && step == fault.step ? fault.error : 0;
            });
            EXPECT_EQ(save_files(0), 0);
            take_player_flight_box();
            plat::set_write_step_hook(nullptr);
            EXPECT_EQ(files(), before);
            EXPECT_TRUE(temporaries().empty());
            EXPECT_EQ(changes[0], 1);
            // The user is told which file and why.
            ASSERT_FALSE(plan_test::messages().empty());
            std::string told;
            for (const std::string& line : plan_test::messages().back())
                told += line + "\n";
            EXPECT_NE(told.find(failing + ": " + std::strerror(fault.error)), std::string::npos) << told;
        }
    }

    // A directory in place of a file: told before anything is replaced.
    put(before);
    fs::remove("KOVANODE.DAT");
    fs::create_directory("KOVANODE.DAT");
    note_as_read();
    plan_test::messages().clear();
    EXPECT_EQ(save_files(0), 0);
    take_player_flight_box();
    fs::remove("KOVANODE.DAT");
    write_bytes("KOVANODE.DAT", before.at("KOVANODE.DAT"));
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(temporaries().empty());
    ASSERT_FALSE(plan_test::messages().empty());
    EXPECT_EQ(plan_test::messages().back(),
              (std::vector<std::string>{"Save Failed!", "KOVANODE.DAT: it is a directory",
                                        "Nothing was saved: the campaign's", "files stay as they were."}));

    // A rename that fails, each in turn (the set was written whole): told,
    // and the work stays counted. The journal's own: every file as it was,
    // no temporary left. A file's: the journal stays, and the next load puts
    // the whole new set in place and loads it.
    std::vector<std::string> renames = {plat::SAVE_JOURNAL};
    renames.insert(renames.end(), SET.begin(), SET.end());
    for (const std::string& failing : renames) {
        SCOPED_TRACE("rename of " + failing);
        put(before);
        plan_test::messages().clear();
        changes[0] = 1;
        plat::set_write_step_hook([&](const std::string& file, plat::WriteStep step) {
            return file == failing && step == plat::WriteStep::rename ? EIO : 0;
        });
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        plat::set_write_step_hook(nullptr);
        EXPECT_EQ(changes[0], 1);
        const std::string why = (failing == plat::SAVE_JOURNAL ? "Folder " + dir.filename().string() : failing) +
                                ": " + std::strerror(EIO);
        const bool journal_in_place = failing != plat::SAVE_JOURNAL;
        const std::vector<std::string> told =
            journal_in_place ? std::vector<std::string>{"Save Failed!", "The campaign's files were not all",
                                                        "replaced; the next load or save",
                                                        "tries to put the rest in place.", why}
                             : std::vector<std::string>{"Save Failed!", "The campaign's files were not replaced.", why};
        ASSERT_FALSE(plan_test::messages().empty());
        EXPECT_EQ(plan_test::messages().back(), told);
        if (!journal_in_place) {
            EXPECT_EQ(files(), before);
            EXPECT_TRUE(temporaries().empty());
            continue;
        }
        EXPECT_EQ(read_bytes(failing), before.at(failing));
        EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_EQ(loads_in_child(Num_Mobiles), 1);
        for (const std::string& name : SET)
            EXPECT_TRUE(read_bytes(name) != before.at(name)) << name;
        EXPECT_TRUE(temporaries().empty());  // the journal included
    }

    // Without a fault the whole new set is there, and it loads.
    EXPECT_GE(save_files(0), 1);
    take_player_flight_box();
    for (const std::string& name : SET)
        EXPECT_TRUE(read_bytes(name) != before.at(name)) << name;
    EXPECT_EQ(changes[0], 0);
    EXPECT_EQ(loads_in_child(Num_Mobiles), 1);
}

// With "Do Not Adjust KORVAN Supplies" no situation and no battle results
// are written: the older ones go with the new set, so no later turn reads
// them against newer files; a save that fails leaves them with the rest,
// and one stopped after its journal takes them with it at the next load.
TEST_F(CampaignSaveSet, WithoutSupplyAdjustmentTheOlderSituationGoesWithTheNewSet)
{
    File_Config.flags1 |= CFG1_NO_SUPPLY_ADJUST;
    const Files before = old_set();
    put(before);
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == "DKOVAFLT.DAT" && step == plat::WriteStep::write ? ENOSPC : 0;
    });
    EXPECT_EQ(save_files(0), 0);
    take_player_flight_box();
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(files(), before);

    // Stopped after its journal: the next load completes the set, and the
    // older situation and results go with it.
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == "DKOVAFLT.DAT" && step == plat::WriteStep::rename ? EIO : 0;
    });
    EXPECT_EQ(save_files(0), 0);
    take_player_flight_box();
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(read_bytes("CAMPAIGN.SIT"), before.at("CAMPAIGN.SIT"));
    EXPECT_EQ(loads_in_child(Num_Mobiles), 1);
    EXPECT_FALSE(fs::exists("CAMPAIGN.SIT"));
    EXPECT_FALSE(fs::exists("RESULTS.DAT"));
    EXPECT_TRUE(temporaries().empty());

    put(before);
    EXPECT_GE(save_files(0), 1);
    take_player_flight_box();
    EXPECT_FALSE(fs::exists("CAMPAIGN.SIT"));
    EXPECT_FALSE(fs::exists("RESULTS.DAT"));
    for (const char* name : {"MISSION.CFG", "CAMPAIGN.CG", "KOVANODE.DAT", "DKOVAFLT.DAT"})
        EXPECT_NE(read_bytes(name), before.at(name)) << name;
    File_Config.flags1 &= static_cast<uint8_t>(~CFG1_NO_SUPPLY_ADJUST);
    EXPECT_EQ(loads_in_child(Num_Mobiles), 1);
}

// The load completes a save stopped after its journal before it reads a
// file; when that fails too, the load is refused with the file and why, and
// the journal stays for the next try.
TEST_F(CampaignSaveSet, ALoadFinishesAStoppedSaveFirstOrIsRefused)
{
    const Files before = files();
    const int units = Num_Mobiles + 1;  // the save adds the marker
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == "DKOVAFLT.DAT" && step == plat::WriteStep::rename ? EIO : 0;
    });
    EXPECT_EQ(save_files(0), 0);
    take_player_flight_box();
    plan_test::messages().clear();
    EXPECT_EQ(Read_Cmpn_Data(), 0);
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(cmpn_loaded, 0);
    ASSERT_FALSE(plan_test::messages().empty());
    EXPECT_EQ(plan_test::messages().back(),
              (std::vector<std::string>{"Save Not Finished!", "The last save's files could not", "all be put in place:",
                                        std::string("DKOVAFLT.DAT: ") + std::strerror(EIO),
                                        "Mend the cause and load again: the", "load puts the rest in place."}));
    EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
    EXPECT_EQ(files().at("DKOVAFLT.DAT"), before.at("DKOVAFLT.DAT"));

    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_EQ(Num_Mobiles, units);
    EXPECT_TRUE(temporaries().empty());
    for (const char* name : {"MISSION.CFG", "CAMPAIGN.CG", "DKOVAFLT.DAT"})
        EXPECT_NE(read_bytes(name), before.at(name)) << name;
}

// A sortie between a stopped save and the next load rewrites MISSION.CFG:
// the load puts none of the save's rest in place, tells the user which file,
// and reads the files as they are. A rewrite with the bytes the save put
// there is no change: the load completes the set.
TEST_F(CampaignSaveSet, ALoadKeepsWhatTheSimulatorWroteAfterAStoppedSave)
{
    const Files before = files();
    const int units = Num_Mobiles + 1;  // the save adds the marker
    auto stop_save = [] {
        plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
            return file == "DKOVAFLT.DAT" && step == plat::WriteStep::rename ? EIO : 0;
        });
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        plat::set_write_step_hook(nullptr);
        ASSERT_TRUE(fs::exists(plat::SAVE_JOURNAL));
    };
    stop_save();
    std::vector<uint8_t> sortie = read_bytes("MISSION.CFG");
    fs::remove("MISSION.CFG");
    write_bytes("MISSION.CFG", sortie);
    plan_test::messages().clear();
    EXPECT_EQ(loads_in_child(units), 1);
    EXPECT_NE(read_bytes("DKOVAFLT.DAT"), before.at("DKOVAFLT.DAT"));
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));

    write_bytes("DKOVAFLT.DAT", before.at("DKOVAFLT.DAT"));
    note_as_read();
    stop_save();
    sortie = read_bytes("MISSION.CFG");
    sortie.insert(sortie.end(), {'\r', '\n'});
    write_bytes("MISSION.CFG", sortie);
    plan_test::messages().clear();
    Global_Mode = 1;
    // The load goes on past the box to its own checks of the files as they
    // are.
    Read_Cmpn_Data();
    ASSERT_GE(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages().front(),
              (std::vector<std::string>{"Save Not Finished!", "MISSION.CFG was changed by", "another program since the last",
                                        "save: the rest of that save", "was dropped, and the files are",
                                        "read as they are now.", "If that is not the file you want,",
                                        "put the right one back before the", "next save, or restore a backup."}));
    EXPECT_EQ(read_bytes("MISSION.CFG"), sortie);
    EXPECT_EQ(read_bytes("DKOVAFLT.DAT"), before.at("DKOVAFLT.DAT"));
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    EXPECT_TRUE(temporaries().empty());
}

// A save stopped after its first rename, then a load whose read of the
// file that rename put in place fails: no other program's change, but a
// failure that names the file and why. Nothing changes, the journal and
// the kept copies stay, and the next load, whose reads work, finishes it.
TEST_F(CampaignSaveSet, ALoadThatCannotReadAFileOfAStoppedSaveChangesNothing)
{
    const Files before = files();
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == "CAMPAIGN.CG" && step == plat::WriteStep::rename ? EIO : 0;
    });
    EXPECT_EQ(save_files(0), 0);
    take_player_flight_box();
    ASSERT_TRUE(fs::exists(plat::SAVE_JOURNAL));
    const Files stopped = files();
    ASSERT_NE(stopped.at("MISSION.CFG"), before.at("MISSION.CFG"));
    ASSERT_EQ(stopped.at("CAMPAIGN.CG"), before.at("CAMPAIGN.CG"));
    const std::vector<std::string> kept = temporaries();
    int failed_reads = 0;
    plat::set_write_step_hook([&failed_reads](const std::string& file, plat::WriteStep step) {
        return file == "MISSION.CFG" && step == plat::WriteStep::read && failed_reads++ == 0 ? EIO : 0;
    });
    plan_test::messages().clear();
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 0);
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(failed_reads, 1);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0],
              (std::vector<std::string>{"Save Not Finished!", "The last save's files could not", "all be put in place:",
                                        std::string("MISSION.CFG: ") + std::strerror(EIO),
                                        "Mend the cause and load again: the", "load puts the rest in place."}));
    EXPECT_TRUE(files() == stopped);
    EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
    EXPECT_EQ(temporaries(), kept);

    plan_test::messages().clear();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    EXPECT_TRUE(temporaries().empty());
    EXPECT_EQ(read_bytes("MISSION.CFG"), stopped.at("MISSION.CFG"));
    EXPECT_NE(read_bytes("CAMPAIGN.CG"), before.at("CAMPAIGN.CG"));
}

// On a disk without exchanging renames (with links, and without: FAT), a
// save killed between moving MISSION.CFG aside and putting its new copy
// in, then a load whose read fails of the copy kept of MISSION.CFG, of its
// new copy or of the save's journal: the box names the file and the
// error, never a change by another program nor a copy gone; no file is
// removed or replaced, and the next load, whose reads work, finishes the
// save and loads the campaign whole.
TEST_F(CampaignSaveSet, AReadThatFailsAfterASaveStoppedAtMissionCfgsPutInCostsNoFile)
{
    auto text_of = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines)
            text += (text.empty() ? "" : " ") + l;
        return text;
    };
    auto listing = [] {
        std::map<std::string, std::vector<uint8_t>> all;
        for (const auto& entry : fs::directory_iterator("."))
            if (entry.is_regular_file()) all[entry.path().filename().string()] = read_bytes(entry.path().string());
        return all;
    };
    const Files before = files();
    for (const bool links : {true, false})
        for (const char* failing : {"kept", "new", "journal"}) {
            SCOPED_TRACE(std::string(failing) + (links ? " with links" : " without links"));
            put(before);
            no_links = !links;
            ASSERT_NO_FATAL_FAILURE(kill_save_at_mission_cfg(false));
            ASSERT_FALSE(fs::exists("MISSION.CFG"));
            std::string kept;
            {
                std::ifstream in(plat::SAVE_JOURNAL);
                for (std::string line; std::getline(in, line);)
                    if (line.rfind("R/.MISSION.CFG.", 0) == 0) kept = line.substr(line.rfind('/') + 1);
            }
            const std::string temp = temporary_of("MISSION.CFG");
            ASSERT_FALSE(kept.empty());
            ASSERT_FALSE(temp.empty());
            ASSERT_EQ(read_bytes(kept), before.at("MISSION.CFG"));
            // The save's set: each file's new copy, or none where it removes one.
            const std::string journal = read_text_file(plat::SAVE_JOURNAL);
            Files saved;
            for (const std::string& name : SET) {
                const std::string new_copy = temporary_of(name);
                saved[name] = !new_copy.empty() ? read_bytes(new_copy)
                              : journal.find("\nD/" + name + "/") != std::string::npos ? std::vector<uint8_t>{}
                                                                                        : read_bytes(name);
            }
            const std::string read = failing == std::string("kept") ? kept
                                     : failing == std::string("new") ? temp
                                                                     : std::string(plat::SAVE_JOURNAL);
            const std::string told =
                failing == std::string("kept")
                    ? "MISSION.CFG (the copy the last save kept of it, " + kept + "): " + std::strerror(EIO)
                : failing == std::string("new")
                    ? "MISSION.CFG (the last save's new copy, " + temp + "): " + std::strerror(EIO)
                    : "the record of the last save cannot be read (.varnok-save-journal): " +
                          std::string(std::strerror(EIO));
            const auto stopped = listing();
            int failed_reads = 0;
            plat::set_write_step_hook([&](const std::string& file, plat::WriteStep step) {
                if (file == read && step == plat::WriteStep::read && failed_reads++ == 0) return EIO;
                return links_fail(step);
            });
            plan_test::clear_test_plan();
            plan_test::messages().clear();
            Global_Mode = 1;
            EXPECT_EQ(Read_Cmpn_Data(), 0);
            EXPECT_EQ(failed_reads, 1);
            ASSERT_EQ(plan_test::messages().size(), 1u);
            const std::string box = text_of(plan_test::messages()[0]);
            EXPECT_EQ(box.rfind("Save Not Finished! The last save's files could not all be put in place:", 0), 0u)
                << box;
            EXPECT_NE(box.find(told), std::string::npos) << box;
            EXPECT_EQ(box.find("changed by"), std::string::npos) << box;
            EXPECT_EQ(box.find("gone"), std::string::npos) << box;
            EXPECT_TRUE(listing() == stopped);

            plan_test::clear_test_plan();
            plan_test::messages().clear();
            Global_Mode = 1;
            EXPECT_EQ(Read_Cmpn_Data(), 1);
            EXPECT_TRUE(plan_test::messages().empty());
            EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
            EXPECT_TRUE(temporaries().empty());
            EXPECT_TRUE(files() == saved);
            plat::set_write_step_hook(nullptr);
            no_links = false;
        }
}

// On a disk without links or exchanging renames, a save killed while
// MISSION.CFG's new copy was being put in, with MISSION.CFG then holding
// the beginning of that new copy at any length (the empty file the put-in
// leaves, or what a power cut leaves of a copy, at sizes that are not
// whole pages): the next load takes it for the stopped save's, finishes
// the save and loads the whole new set without a box, and at every step
// of that load some whole copy of MISSION.CFG is in the folder.
TEST_F(CampaignSaveSet, APutInStoppedAtAnyLengthIsFinishedAndNoStepLosesTheLastCopy)
{
    const Files before = files();
    put(before);
    no_links = true;
    ASSERT_NO_FATAL_FAILURE(kill_save_at_mission_cfg(true));
    ASSERT_TRUE(fs::exists(plat::SAVE_JOURNAL));
    const std::vector<uint8_t> put_in = read_bytes("MISSION.CFG");
    EXPECT_TRUE(put_in.empty());  // the name held no part of the new copy
    const std::string temp = temporary_of("MISSION.CFG");
    ASSERT_FALSE(temp.empty());
    const std::vector<uint8_t> new_copy = read_bytes(temp);
    ASSERT_GT(new_copy.size(), 4097u);
    // The stopped save's folder: the campaign's files and the save's own.
    std::map<std::string, std::vector<uint8_t>> stopped;
    for (const auto& entry : fs::directory_iterator("."))
        if (const std::string name = entry.path().filename().string();
            entry.is_regular_file() && (name[0] == '.' || std::count(SET.begin(), SET.end(), name) != 0))
            stopped[name] = read_bytes(name);
    Files saved;
    for (const std::string& name : SET) {
        const std::string copy = temporary_of(name);
        saved[name] = copy.empty() ? read_bytes(name) : read_bytes(copy);
    }
    ASSERT_NE(saved.at("MISSION.CFG"), before.at("MISSION.CFG"));
    const std::vector<uint8_t>& whole_old = before.at("MISSION.CFG");
    for (const size_t size : {size_t{0}, size_t{1}, size_t{1000}, size_t{4095}, size_t{4097}, new_copy.size() - 1}) {
        SCOPED_TRACE("MISSION.CFG cut to " + std::to_string(size) + " bytes");
        for (const auto& entry : fs::directory_iterator("."))
            if (entry.path().filename().string()[0] == '.') fs::remove(entry.path());
        for (const auto& [name, bytes] : stopped)
            write_bytes(name, bytes);
        write_bytes("MISSION.CFG", std::vector<uint8_t>(new_copy.begin(), new_copy.begin() + static_cast<long>(size)));
        // Some file of the folder holds MISSION.CFG whole, old or new.
        int steps = 0, lost = 0;
        auto some_whole_copy = [&] {
            for (const auto& entry : fs::directory_iterator("."))
                if (entry.is_regular_file() && entry.path().filename().string().find("MISSION.CFG") != std::string::npos)
                    if (const std::vector<uint8_t> b = read_bytes(entry.path().string()); b == new_copy || b == whole_old)
                        return true;
            return false;
        };
        plat::set_write_step_hook([&](const std::string&, plat::WriteStep step) {
            ++steps;
            if (!some_whole_copy()) ++lost;
            return links_fail(step);
        });
        plat::saving::renames_unsupported = true;
        plan_test::clear_test_plan();
        plan_test::messages().clear();
        Global_Mode = 1;
        EXPECT_EQ(Read_Cmpn_Data(), 1);
        plat::saving::renames_unsupported = false;
        plat::set_write_step_hook([](const std::string&, plat::WriteStep step) { return links_fail(step); });
        EXPECT_GT(steps, 0);
        EXPECT_EQ(lost, 0);
        EXPECT_TRUE(plan_test::messages().empty()) << plan_test::messages()[0][0];
        EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_TRUE(temporaries().empty());
        EXPECT_TRUE(files() == saved);
    }
    no_links = false;
}

// On a disk without links or exchanging renames, a sortie that writes its
// files in place (open, write, cut to length, close, as a DOS program
// writes; it takes no lock), MISSION.CFG first or CAMPAIGN.CG first, while
// the save puts in its new MISSION.CFG, or its new CAMPAIGN.CG (the name
// then holds the empty file the save's copy is renamed over), and at the
// steps before (the file's rename, its last look, its move out): both of
// the sortie's files are kept whole, never one of each set nor a torn one;
// the save gives up naming the file, with nothing of its own left, and the
// next save asks; the next load takes in the sortie's set.
TEST_F(CampaignSaveSet, WithoutExchangingRenamesASortieWrittenInPlaceIsKeptWhole)
{
    ASSERT_GE(save_files(0), 1);
    take_player_flight_box();
    const Files before = files();
    const Sortie sortie = sortie_eight_hours_on();
    int asked = 0;
    set_file_question_hook([&asked](const std::vector<std::string>&) { return ++asked, 0; });  // Cancel
    auto in_place = [](const std::string& name, const std::string& text) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0)
            return false;
        const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                        ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
        return ::close(fd) == 0 && ok;
    };
    // Held at each step, MISSION.CFG written first or CAMPAIGN.CG first.
    std::vector<std::pair<Hold, bool>> holds;
    for (const char* file : {"MISSION.CFG", "CAMPAIGN.CG"}) {
        holds.push_back({{file, plat::WriteStep::write, 0, false}, true});
        holds.push_back({{file, plat::WriteStep::write, 0, false}, false});
        holds.push_back({{file, plat::WriteStep::rename, 1, false}, true});
        holds.push_back({{file, plat::WriteStep::move, 1, false}, false});
        holds.push_back({{file, plat::WriteStep::move, 2, false}, true});
    }
    for (const auto& [held, mission_first] : holds) {
        SCOPED_TRACE(hold_label(held) + (mission_first ? ", MISSION.CFG" : ", CAMPAIGN.CG") + " written first");
        put(before);
        plan_test::clear_test_plan();
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1);
        put(before);
        const bool first = mission_first;
        auto fly = [&] {
            return first ? in_place("MISSION.CFG", sortie.mission) && in_place("CAMPAIGN.CG", sortie.cg)
                         : in_place("CAMPAIGN.CG", sortie.cg) && in_place("MISSION.CFG", sortie.mission);
        };
        char word = 0;
        bool flown = false;
        asked = 0;
        EXPECT_EQ(save_with_sortie_at(held, fly, &word, &flown), 0);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(word, 'S');
        EXPECT_TRUE(flown);
        EXPECT_EQ(read_text_file("MISSION.CFG"), sortie.mission);
        EXPECT_EQ(read_text_file("CAMPAIGN.CG"), sortie.cg);
        for (const std::string& name : SET) {
            if (name != "MISSION.CFG" && name != "CAMPAIGN.CG") {
                EXPECT_EQ(read_bytes(name), before.at(name)) << name;
            }
        }
        EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_TRUE(temporaries().empty());
        ASSERT_EQ(plan_test::messages().size(), 1u);
        EXPECT_EQ(plan_test::messages()[0][2].rfind(held.file + ": changed by another program", 0), 0u)
            << plan_test::messages()[0][2];
        expect_next_save_asks_and_load_takes(sortie, &asked);
    }
}

// A load whose read of a campaign file fails names the file and why, and
// changes nothing; the same load with the read working loads.
TEST_F(CampaignSaveSet, ALoadThatCannotReadACampaignFileNamesItAndWhy)
{
    ASSERT_GE(save_files(0), 1);
    const Files saved = files();
    for (const char* name : {"MISSION.CFG", "CAMPAIGN.CG", "KOVANODE.DAT"}) {
        SCOPED_TRACE(name);
        plat::set_write_step_hook([name](const std::string& file, plat::WriteStep step) {
            return file == name && step == plat::WriteStep::read ? EIO : 0;
        });
        plan_test::clear_test_plan();
        plan_test::messages().clear();
        Global_Mode = 1;
        EXPECT_EQ(Read_Cmpn_Data(), 0);
        plat::set_write_step_hook(nullptr);
        EXPECT_EQ(cmpn_loaded, 0);
        ASSERT_EQ(plan_test::messages().size(), 1u);
        EXPECT_EQ(plan_test::messages()[0],
                  (std::vector<std::string>{"Can't read file!", std::string(name) + ": " + std::strerror(EIO),
                                            "Nothing was changed: mend the cause", "and load again."}));
        EXPECT_TRUE(files() == saved);
    }
    plan_test::clear_test_plan();
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 1);
}

// A load refused by a file it cannot read after it has changed the folder
// says what it changed, never "Nothing was changed": a stopped save it
// finished, files its turn removed (with the turn's own box about them);
// a journal it cannot read is named as the last save's record.
TEST_F(CampaignSaveSet, ALoadRefusedAfterItChangedTheFilesSaysWhatItChanged)
{
    auto text_of = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines)
            text += (text.empty() ? "" : " ") + l;
        return text;
    };
    ASSERT_GE(save_files(0), 1);
    // A save of a changed plan (its difficulty) stopped at CAMPAIGN.CG's
    // rename.
    auto stop_a_save = [] {
        plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
            return file == "CAMPAIGN.CG" && step == plat::WriteStep::rename ? EIO : 0;
        });
        Global_Diff = Global_Diff == 1 ? 2 : 1;
        changes[0] = 1;
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
    };
    auto load = [](std::function<int(const std::string&, plat::WriteStep)> hook) {
        plat::set_write_step_hook(std::move(hook));
        plan_test::clear_test_plan();
        plan_test::messages().clear();
        Global_Mode = 1;
        EXPECT_EQ(Read_Cmpn_Data(), 0);
        plat::set_write_step_hook(nullptr);
    };
    // The load finishes it, then cannot read MISSION.CFG.
    stop_a_save();
    load([](const std::string& file, plat::WriteStep step) {
        return file == "MISSION.CFG" && step == plat::WriteStep::read && !fs::exists(plat::SAVE_JOURNAL) ? EIO : 0;
    });
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    EXPECT_TRUE(temporaries().empty());
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(text_of(plan_test::messages()[0]),
              "Can't read file! MISSION.CFG: " + std::string(std::strerror(EIO)) +
                  " The last save, stopped on the way, was finished first: its files are in place. Mend the cause "
                  "and load again.");

    // Its record unreadable: named as such, and nothing is changed.
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    stop_a_save();
    const std::string journal = read_text_file(plat::SAVE_JOURNAL);
    load([](const std::string& file, plat::WriteStep step) {
        return file == plat::SAVE_JOURNAL && step == plat::WriteStep::read ? EIO : 0;
    });
    ASSERT_EQ(plan_test::messages().size(), 1u);
    const std::string told = text_of(plan_test::messages()[0]);
    EXPECT_NE(told.find("Folder " + dir.filename().string() +
                        ": the record of the last save cannot be read (.varnok-save-journal): " + std::strerror(EIO)),
              std::string::npos)
        << told;
    EXPECT_EQ(read_text_file(plat::SAVE_JOURNAL), journal);
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);

    // A campaign without its marker beside a situation and battle results:
    // the turn removes both and says so, then the goals file cannot be
    // read.
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    write_text_file("CAMPAIGN.SIT", "an older campaign's");
    write_text_file("RESULTS.DAT", "an older campaign's");
    load([](const std::string& file, plat::WriteStep step) {
        return file == "KOVANODE.DAT" && step == plat::WriteStep::read ? EIO : 0;
    });
    EXPECT_FALSE(fs::exists("CAMPAIGN.SIT"));
    EXPECT_FALSE(fs::exists("RESULTS.DAT"));
    ASSERT_EQ(plan_test::messages().size(), 2u);
    EXPECT_EQ(plan_test::messages()[0].at(0), "Situation Passed Over!");
    EXPECT_EQ(text_of(plan_test::messages()[1]),
              "Can't read file! KOVANODE.DAT: " + std::string(std::strerror(EIO)) +
                  " The load's turn removed CAMPAIGN.SIT and RESULTS.DAT. Mend the cause and load again.");
}

// Target data that cannot be read (gone, or cut short) is told by its
// reader, and the load stops there: no box then blames the campaign's
// files for bases the missing data would have named.
TEST_F(CampaignSaveSet, ALoadWithoutItsTargetDataBlamesNoCampaignFile)
{
    const std::vector<uint8_t> data = read_bytes("VESKARO.BIN");
    for (const size_t kept : {size_t{0}, data.size() / 2}) {
        SCOPED_TRACE(kept);
        if (kept == 0)
            fs::remove("VESKARO.BIN");
        else
            write_bytes("VESKARO.BIN", std::vector<uint8_t>(data.begin(), data.begin() + static_cast<long>(kept)));
        plan_test::clear_test_plan();
        plan_test::messages().clear();
        Global_Mode = 1;
        EXPECT_EQ(Read_Cmpn_Data(), 0);
        ASSERT_EQ(plan_test::messages().size(), 1u);
        std::string told;
        for (const std::string& l : plan_test::messages()[0])
            told += l + " ";
        EXPECT_NE(told.find("VESKARO.BIN"), std::string::npos) << told;
        EXPECT_EQ(told.find("MISSION.CFG"), std::string::npos) << told;
    }
    write_bytes("VESKARO.BIN", data);
}

// What a load notes as read is the bytes it read. Files changed while it
// reads them are read again, also when old and new agree; a sortie that
// lands once the load has read the campaign's files, before the load ends,
// is the simulator's work: the next save asks before it saves over it.
TEST_F(CampaignSaveSet, ALoadNotesTheBytesItReadAndASortieAfterThemIsAskedAbout)
{
    ASSERT_GE(save_files(0), 1);
    int asked = 0;
    set_file_question_hook([&asked](const std::vector<std::string>&) { return ++asked, 0; });  // Cancel
    {
        // MISSION.CFG rewritten (agreeing) while CAMPAIGN.CG is read.
        LoadReads reads("CAMPAIGN.CG");
        reads.then = [&] {
            if (reads.count == 1)
                write_text_file("MISSION.CFG", read_text_file("MISSION.CFG") + "\r\n");
        };
        EXPECT_EQ(reads.load(), 1);
        EXPECT_EQ(reads.count, 2);
    }
    changes[0] = 1;
    EXPECT_GE(save_files(0), 1);
    take_player_flight_box();
    EXPECT_EQ(asked, 0);
    {
        // The sortie's CAMPAIGN.CG lands while the load reads the victory
        // file, after the campaign's own files.
        LoadReads reads("KOVANODE.DAT");
        std::string sortie;
        reads.then = [&] {
            if (!sortie.empty())
                return;
            sortie = read_text_file("CAMPAIGN.CG") + "\r\n";
            write_text_file("CAMPAIGN.CG", sortie);
        };
        EXPECT_EQ(reads.load(), 1);
        EXPECT_EQ(reads.count, 1);
        changes[0] = 1;
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(read_text_file("CAMPAIGN.CG"), sortie);
    }
}

// Another program writes a file of the campaign between the save's check
// and its rename of that file: the save puts back what it replaced before
// and gives up, that file stays the other program's, and the next save
// asks. One that writes a file the save has put in place already, before
// the save ends, is asked about by the next save too.
TEST_F(CampaignSaveSet, ASortieAtTheSavesRenamesIsKeptOrAskedAbout)
{
    ASSERT_GE(save_files(0), 1);
    const Files before = files();
    int asked = 0;
    set_file_question_hook([&asked](const std::vector<std::string>&) { return ++asked, 0; });  // Cancel
    const struct {
        const char* at_rename;  // the rename before which the other program writes
        const char* writes;
        int saved;
    } cases[] = {{"CAMPAIGN.CG", "CAMPAIGN.CG", 0}, {"DKOVAFLT.DAT", "MISSION.CFG", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writes);
        put(before);
        asked = 0;
        std::string sortie;
        plat::set_write_step_hook([&](const std::string& file, plat::WriteStep step) {
            if (file == c.at_rename && step == plat::WriteStep::rename && sortie.empty()) {
                sortie = read_text_file(c.writes) + "\r\n";
                write_text_file(c.writes, sortie);
            }
            return 0;
        });
        plan_test::messages().clear();
        changes[0] = 1;
        EXPECT_EQ(save_files(0), c.saved);
        plat::set_write_step_hook(nullptr);
        EXPECT_EQ(read_text_file(c.writes), sortie);
        EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_TRUE(temporaries().empty());
        if (c.saved == 0) {
            ASSERT_EQ(plan_test::messages().size(), 1u);
            EXPECT_EQ(plan_test::messages()[0][2].rfind("CAMPAIGN.CG: changed by another program", 0), 0u);
            for (const std::string& name : SET) {
                if (name != c.writes) {
                    EXPECT_EQ(read_bytes(name), before.at(name)) << name;
                }
            }
        }
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(read_text_file(c.writes), sortie);
    }
}

// On a disk without exchanging renames (the test switch makes them fail as
// there), with links and without, a sortie that takes no lock lands whole
// (its summary, then MISSION.CFG and CAMPAIGN.CG eight hours on, each put
// in by a plain rename) while the save is held at any of its renames, or
// at either step of its replacing one of the sortie's files (after its
// last look at it, after moving it out), or, without links, while its name
// holds the empty file the new copy is renamed over: the sortie is kept,
// every file the save had put in place before goes back, and the next save asks; a sortie landing
// after the save's renames of its files is kept too. The next load takes
// the campaign in at the sortie's clock.
TEST_F(CampaignSaveSet, WithoutExchangingRenamesASortieAtAnyRenameIsKeptOrAskedAbout)
{
    ASSERT_GE(save_files(0), 1);
    const Files before = files();
    const Sortie sortie = sortie_eight_hours_on();
    int asked = 0;
    set_file_question_hook([&asked](const std::vector<std::string>&) { return ++asked, 0; });  // Cancel
    std::vector<Hold> holds;
    for (const std::string& name : SET)
        holds.push_back({name, plat::WriteStep::rename, 1});
    for (const char* name : {"MISSION.CFG", "CAMPAIGN.CG"})
        for (const int nth : {1, 2})
            holds.push_back({name, plat::WriteStep::move, nth});
    // Each again without links, and then also while the name holds the
    // empty file the new copy is renamed over (the write step after its
    // second move).
    for (size_t i = 0, n = holds.size(); i < n; ++i) {
        holds.push_back(holds[i]);
        holds.back().links = false;
    }
    for (const char* name : {"MISSION.CFG", "CAMPAIGN.CG"})
        holds.push_back({name, plat::WriteStep::write, 0, false});
    for (const Hold& held : holds) {
        SCOPED_TRACE(hold_label(held));
        put(before);
        fs::remove("SUM0.TXT");
        plan_test::clear_test_plan();
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1);
        put(before);  // as the load found them (its turn removes none here)
        auto fly = [&] {
            auto land = [](const std::string& name, const std::string& text) {
                const std::string temp = ".sortie." + name;
                write_text_file(temp, text);
                return ::rename(temp.c_str(), name.c_str()) == 0;
            };
            return land("SUM0.TXT", "SORTIE SUMMARY\r\n") && land("MISSION.CFG", sortie.mission) &&
                   land("CAMPAIGN.CG", sortie.cg);
        };
        char word = 0;
        bool flown = false;
        asked = 0;
        const int saved = save_with_sortie_at(held, fly, &word, &flown);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(word, 'S');
        EXPECT_TRUE(flown);
        EXPECT_EQ(read_text_file("MISSION.CFG"), sortie.mission);
        EXPECT_EQ(read_text_file("CAMPAIGN.CG"), sortie.cg);
        EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_TRUE(temporaries().empty());
        if (saved == 0) {
            // Nothing of the save stays.
            for (const std::string& name : SET) {
                if (name != "MISSION.CFG" && name != "CAMPAIGN.CG") {
                    EXPECT_EQ(read_bytes(name), before.at(name)) << name;
                }
            }
            ASSERT_EQ(plan_test::messages().size(), 1u);
            EXPECT_NE(plan_test::messages()[0][2].find(": changed by another program"), std::string::npos)
                << plan_test::messages()[0][2];
        }
        expect_next_save_asks_and_load_takes(sortie, &asked);
    }
}

// Another program's file met where the save removes one (a sortie's
// RESULTS.DAT or CAMPAIGN.SIT written between the check and the removal)
// or makes one (a CAMPAIGN.SIT the check found absent): that file stays,
// every file the save put in place before goes back, and the save gives up
// naming it; the next save asks.
TEST_F(CampaignSaveSet, ASortieFileMadeWhereTheSaveRemovesOrMakesOneStays)
{
    const struct {
        const char* file;  // written by the other program before the save's step on it
        bool adjust;       // supplies adjusted: the situation is written, else removed
        bool absent;       // the check found no such file
        const char* made = nullptr;  // absent at the check, made by the save before the file is met
    } cases[] = {{"RESULTS.DAT", false, false},
                 {"CAMPAIGN.SIT", false, false},
                 {"CAMPAIGN.SIT", true, true},
                 {"RESULTS.DAT", true, false, "CAMPAIGN.SIT"}};
    int asked = 0;
    set_file_question_hook([&asked](const std::vector<std::string>&) { return ++asked, 0; });  // Cancel
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.adjust)
            File_Config.flags1 &= static_cast<uint8_t>(~CFG1_NO_SUPPLY_ADJUST);
        else
            File_Config.flags1 |= CFG1_NO_SUPPLY_ADJUST;
        Files before = old_set();
        if (c.absent)
            before.erase(c.file);
        std::error_code ignored;
        fs::remove(c.file, ignored);
        if (c.made != nullptr) {
            before.erase(c.made);
            fs::remove(c.made, ignored);
        }
        put(before);
        asked = 0;
        const std::string sortie = std::string("SORTIE ") + c.file + "\r\n";
        bool written = false;
        plat::set_write_step_hook([&](const std::string& file, plat::WriteStep step) {
            if (file == c.file && step == plat::WriteStep::rename && !written) {
                write_text_file(c.file, sortie);
                written = true;
            }
            return 0;
        });
        plan_test::messages().clear();
        changes[0] = 1;
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        plat::set_write_step_hook(nullptr);
        ASSERT_TRUE(written);
        EXPECT_EQ(read_text_file(c.file), sortie);
        for (const auto& [name, bytes] : before) {
            if (name != c.file) {
                EXPECT_EQ(read_bytes(name), bytes) << name;
            }
        }
        if (c.made != nullptr) {
            EXPECT_FALSE(fs::exists(c.made)) << "the file the save made is taken back";
        }
        EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_TRUE(temporaries().empty());
        ASSERT_EQ(plan_test::messages().size(), 1u);
        EXPECT_EQ(plan_test::messages()[0][2].rfind(std::string(c.file) + ": changed by another program", 0), 0u)
            << plan_test::messages()[0][2];
        changes[0] = 1;
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(read_text_file(c.file), sortie);
    }
    File_Config.flags1 &= static_cast<uint8_t>(~CFG1_NO_SUPPLY_ADJUST);
}

// A save stopped at a rename, then the folder copied with its times (cp -a:
// new device and inode numbers): the copy loads the whole new set, as the
// original does.
TEST_F(CampaignSaveSet, ACopiedFolderLoadsTheWholeNewSet)
{
    const int units = Num_Mobiles + 1;  // the save adds the marker
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == "CAMPAIGN.CG" && step == plat::WriteStep::rename ? EIO : 0;
    });
    EXPECT_EQ(save_files(0), 0);
    take_player_flight_box();
    plat::set_write_step_hook(nullptr);
    ASSERT_TRUE(fs::exists(plat::SAVE_JOURNAL));
    const fs::path copy = dir.string() + "_copy";
    fs::remove_all(copy);
    const plat::RunResult copied = plat::run_program({"cp", "-a", dir.string(), copy.string()});
    ASSERT_TRUE(copied.started && copied.exit_status == 0) << copied.error;
    EXPECT_EQ(loads_in_child(units), 1);
    const Files original = files();
    fs::current_path(copy);
    plan_test::messages().clear();
    EXPECT_EQ(loads_in_child(units), 1);
    EXPECT_EQ(files(), original);
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    EXPECT_TRUE(temporaries().empty());
    fs::current_path(dir);
    fs::remove_all(copy);
}

// A load that cannot finish the last save says why and what the user can
// do: another program holding the journal (nothing read); a file whose new
// copy is gone while others are in place: the files the save replaced are
// put back, told, and the campaign as it was before loads; with what it
// replaced gone as well, the files are neither that save's nor those before
// it, and nothing is read.
TEST_F(CampaignSaveSet, ALoadThatCannotFinishTheSaveSaysWhatToDo)
{
    const std::string folder = "Folder " + dir.filename().string();
    std::ofstream(plat::SAVE_JOURNAL) << "held";
    const int held = ::open(plat::SAVE_JOURNAL, O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    plan_test::messages().clear();
    Global_Mode = 1;
    menu0a[0].state = inactive;  // as in campaign mode
    EXPECT_EQ(Read_Cmpn_Data(), 0);
    ::close(held);
    fs::remove(plat::SAVE_JOURNAL);
    EXPECT_EQ(cmpn_loaded, 0);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages().back(),
              (std::vector<std::string>{"Folder In Use!", folder + ":", "another copy of the program is using",
                                        "this campaign, so it was not loaded.", "Close that copy's box, or let it",
                                        "finish, then open the campaign again:", "File, Campaign, Open Campaign."}));
    // The refused load leaves no mode, in which that command is offered.
    EXPECT_EQ(Global_Mode, 0);
    EXPECT_EQ(menu0a[0].state, active);

    // Stopped at DKOVAFLT.DAT's rename, its new copy then removed.
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    const Files before = files();
    const int units = Num_Mobiles;
    // A file's temporary (field 1) or kept copy (last field), as the
    // journal names them.
    auto journal_name = [](const std::string& file, bool kept) {
        std::ifstream in(plat::SAVE_JOURNAL);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("R/." + file + ".", 0) == 0)
                return kept ? line.substr(line.rfind('/') + 1) : line.substr(2, line.find('/', 2) - 2);
        return std::string();
    };
    auto stop_save = [&] {
        plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
            return file == "DKOVAFLT.DAT" && step == plat::WriteStep::rename ? EIO : 0;
        });
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        plat::set_write_step_hook(nullptr);
        ASSERT_NE(journal_name("DKOVAFLT.DAT", false), "");
        fs::remove(journal_name("DKOVAFLT.DAT", false));
    };
    stop_save();
    plan_test::clear_test_plan();
    plan_test::messages().clear();
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_EQ(Num_Mobiles, units);
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    EXPECT_TRUE(temporaries().empty());
    ASSERT_GE(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages().front(),
              (std::vector<std::string>{"Save Not Finished!", "DKOVAFLT.DAT of the last save is gone,",
                                        "so that save was not finished:", "the campaign is as it was before it."}));
    EXPECT_EQ(files(), before);

    // What the save replaced gone too.
    stop_save();
    ASSERT_NE(journal_name("MISSION.CFG", true), "");
    fs::remove(journal_name("MISSION.CFG", true));
    const Files torn = files();
    plan_test::messages().clear();
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 0);
    EXPECT_EQ(cmpn_loaded, 0);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages().back(),
              (std::vector<std::string>{"Save Not Finished!", "DKOVAFLT.DAT of the last save is gone,",
                                        "and so is the copy kept of the old", "MISSION.CFG: the campaign's files",
                                        "are neither that save's nor those", "before it, and were not read.",
                                        "Cancel (Enter) changes nothing: restore a backup",
                                        "then (File, Campaign, Restore Campaign...). OK",
                                        "starts a new campaign: CAMPAIGN.CG, MISSION.CFG",
                                        "replaced, CAMPAIGN.SIT and RESULTS.DAT removed,",
                                        "and this campaign is lost: nothing is kept aside."}));
    EXPECT_EQ(files(), torn);
    // Known still: told at the next load again, until a new campaign (or a
    // restore) replaces the files.
    EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
    const auto told = plan_test::messages().back();
    plan_test::messages().clear();
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 0);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages().back(), told);
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    Global_Mode = 1;
    EXPECT_EQ(Read_Cmpn_Data(), 1);
}

// A save that meets a last save whose new copy of a file is gone, the
// others in place: in campaign mode, or in simulator mode with the
// simulation named as a campaign file, the old set is put back whole, the
// save says so, and it saves nothing; the next save saves. (A simulation
// of its own name is saved past it.)
TEST_F(CampaignSaveSet, ASaveThatMeetsASetToPutBackSaysSoAndSavesNothing)
{
    const Files before = old_set();
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode == 1 ? "campaign mode" : "simulator mode");
        put(before);
        Global_Mode = 1;
        plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
            return file == "DKOVAFLT.DAT" && step == plat::WriteStep::rename ? EIO : 0;
        });
        changes[0] = 1;
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        plat::set_write_step_hook(nullptr);
        ASSERT_NE(temporary_of("DKOVAFLT.DAT"), "");
        fs::remove(temporary_of("DKOVAFLT.DAT"));
        ASSERT_TRUE(files() != before);

        Global_Mode = mode;
        std::snprintf(simfile, sizeof simfile, "%s", "MISSION.CFG");
        plan_test::messages().clear();
        // The simulation so named asks first whether to replace the
        // campaign's mission file: Yes.
        std::vector<std::string> asked;
        set_file_question_hook([&asked](const std::vector<std::string>& lines) {
            asked.push_back(lines.front());
            return 1;
        });
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        set_file_question_hook(nullptr);
        EXPECT_EQ(asked, mode == 2 ? std::vector<std::string>{"Campaign File!"} : std::vector<std::string>{});
        ASSERT_EQ(plan_test::messages().size(), 1u);
        EXPECT_EQ(plan_test::messages().back(),
                  (std::vector<std::string>{"Save Not Finished!", "DKOVAFLT.DAT of the last save is gone,",
                                            "so that save was not finished, and",
                                            "its files were put back as they were",
                                            "before it. Nothing was saved this", "time: save again to save the plan."}));
        EXPECT_TRUE(files() == before);
        EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_TRUE(temporaries().empty());
        EXPECT_EQ(changes[0], 1);
    }
    // The files put back are the ones this program had: the save asks
    // nothing and goes in place of them.
    Global_Mode = 1;
    plan_test::messages().clear();
    EXPECT_GE(save_files(0), 1);
    take_player_flight_box();
    EXPECT_TRUE(plan_test::messages().empty());
    EXPECT_NE(read_bytes("DKOVAFLT.DAT"), before.at("DKOVAFLT.DAT"));
}

// A load that puts the old set back, killed after the put-back's renames
// and before its journal goes, or killed as its box shows (before the user
// saw it): the next load finds the old set whole and still tells the
// put-back, once; so does a restore or a new campaign, in a box of its
// own, and then replaces the files as it should.
TEST_F(CampaignSaveSet, APutBackKilledAfterItsRenamesIsToldAtTheNextLoad)
{
    ASSERT_EQ(manip_files("CAMPAIGN.CG", "KEPT.CBK", 1), 1);
    ASSERT_EQ(manip_files("MISSION.CFG", "KEPT.MBK", 1), 1);
    const Files before = old_set();
    const std::string told_at_load =
        "Save Not Finished! / DKOVAFLT.DAT of the last save is gone, / so that save was not finished: / the "
        "campaign is as it was before it.\n";
    const std::vector<std::string> told_first = {"Save Not Finished!", "DKOVAFLT.DAT of the last save is gone,",
                                                 "so that save was not finished, and",
                                                 "its files were put back as they were", "before it."};
    enum class Next { load, restore, new_campaign };
    for (const bool at_box : {false, true})
        for (const Next next : {Next::load, Next::restore, Next::new_campaign}) {
            SCOPED_TRACE(std::string(at_box ? "killed as its box shows" : "killed after its renames") + ", then " +
                         (next == Next::load ? "a load" : next == Next::restore ? "a restore" : "a new campaign"));
            put(before);
            plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
                return file == "DKOVAFLT.DAT" && step == plat::WriteStep::rename ? EIO : 0;
            });
            EXPECT_EQ(save_files(0), 0);
            take_player_flight_box();
            plat::set_write_step_hook(nullptr);
            ASSERT_NE(temporary_of("DKOVAFLT.DAT"), "");
            fs::remove(temporary_of("DKOVAFLT.DAT"));
            const pid_t pid = fork();
            if (pid == 0) {
                set_file_ui_hook([at_box](const std::vector<std::string>& lines) {
                    if (at_box && lines.front() == "Save Not Finished!")
                        raise(SIGKILL);
                });
                plat::set_write_step_hook([at_box](const std::string& file, plat::WriteStep step) {
                    if (!at_box && file == plat::PUT_BACK_MARK && step == plat::WriteStep::sync)
                        raise(SIGKILL);
                    return 0;
                });
                plan_test::clear_test_plan();
                Global_Mode = 1;
                Read_Cmpn_Data();
                _exit(0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            EXPECT_EQ(fs::exists(plat::SAVE_JOURNAL), !at_box);
            EXPECT_TRUE(fs::exists(plat::PUT_BACK_MARK));
            for (const std::string& name : SET)
                EXPECT_TRUE(read_bytes(name) == before.at(name)) << name;

            if (next == Next::load) {
                ChildLoad load = load_in_child();
                EXPECT_EQ(load.boxes.substr(0, load.boxes.find('\n') + 1), told_at_load);
            } else {
                plan_test::messages().clear();
                const std::vector<std::pair<std::string, std::string>> pairs =
                    next == Next::restore
                        ? std::vector<std::pair<std::string, std::string>>{{"KEPT.CBK", "CAMPAIGN.CG"},
                                                                           {"KEPT.MBK", "MISSION.CFG"}}
                        : std::vector<std::pair<std::string, std::string>>{{"0cdata.dat", "CAMPAIGN.CG"},
                                                                           {"0mdata.dat", "MISSION.CFG"}};
                std::string why;
                EXPECT_EQ(expand_files_together(pairs, &why, {"CAMPAIGN.SIT", "RESULTS.DAT"}), 1) << why;
                ASSERT_EQ(plan_test::messages().size(), 1u);
                EXPECT_EQ(plan_test::messages().front(), told_first);
                EXPECT_NE(read_bytes("CAMPAIGN.CG"), before.at("CAMPAIGN.CG"));
                EXPECT_NE(load_in_child().units, -1);
            }
            EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
            EXPECT_FALSE(fs::exists(plat::PUT_BACK_MARK));
            EXPECT_TRUE(temporaries().empty());
            const ChildLoad again = load_in_child();
            EXPECT_EQ(again.boxes.find("Save Not Finished!"), std::string::npos);
        }
}

// What the next start found after a killed save: the old set, the new set,
// whole files of both, or a file that is neither; and how often it found a
// journal to complete.
struct KillTally {
    int old_set = 0, new_set = 0, mixed = 0, torn = 0, journal = 0;
};

TEST_F(CampaignSaveSet, ASaveKilledAtAnyPointLeavesTheOldSetOrTheNewOne)
{
    // The old set another scenario's campaign, the plan saved by the
    // children scenario 0's.
    const TwoSets sets = two_sets();
    const Files& before = sets.before;
    const Files& after = sets.after;
    const int old_units = sets.old_units, new_units = sets.new_units;

    // A save in a child process, killed by itself at the given step of the
    // safe writer (none: -1). 1 killed, 0 saved, -1 failed.
    auto save_in_child = [&](int kill_at_step) -> int {
        const pid_t pid = fork();
        if (pid == 0) {
            set_file_ui_hook([](const std::vector<std::string>&) {});
            int step = 0;
            plat::set_write_step_hook([&](const std::string&, plat::WriteStep) {
                if (++step == kill_at_step)
                    raise(SIGKILL);
                return 0;
            });
            const int r = save_files(0);
            std::fflush(nullptr);
            _exit(r >= 1 ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            return 1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
    };
    // Both sets load (the same bytes load the same way every time).
    EXPECT_EQ(loads_in_child(new_units), 1);
    put(before);
    EXPECT_EQ(loads_in_child(old_units), 1);

    // What the next start finds. With a journal there, a load in a child
    // process completes it and must load the set it leaves; without, the
    // finish that the load begins with is run here (the old set loads, as
    // seen above). No temporary is left after either.
    auto next_start = [&](KillTally& tally, const std::string& when) {
        if (fs::exists(plat::SAVE_JOURNAL)) {
            ++tally.journal;
            const int units = units_loaded_in_child();
            EXPECT_NE(units, -1) << when << ": the load was refused";
            EXPECT_TRUE(files() != after || units == new_units) << when;
            EXPECT_TRUE(files() != before || units == old_units) << when;
        } else {
            EXPECT_TRUE(plat::finish_saved_set(""));
        }
        EXPECT_TRUE(temporaries().empty()) << when;
        const Files now = files();
        if (now == before) {
            ++tally.old_set;
            return;
        }
        if (now == after) {
            ++tally.new_set;
            return;
        }
        bool whole = true;
        for (const std::string& name : SET)
            whole = whole && (now.at(name) == before.at(name) || now.at(name) == after.at(name));
        ++(whole ? tally.mixed : tally.torn);
        ADD_FAILURE() << when << ": " << (whole ? "a mixed set" : "a torn file");
    };

    // Every step of the safe writer in turn: each temporary made, each
    // write, each commit, each rename (the journal's link and its sync,
    // then the files').
    KillTally stepped;
    int steps = 0;
    bool left_temporaries = false;
    for (int step = 1; step < 10000; ++step) {
        put(before);
        const int r = save_in_child(step);
        ASSERT_NE(r, -1) << "step " << step;
        if (r == 0)
            break;
        ++steps;
        left_temporaries = left_temporaries || !temporaries().empty();
        next_start(stepped, "killed at step " + std::to_string(step));
    }
    EXPECT_TRUE(left_temporaries);

    // At moments spread over the whole save, from outside.
    put(before);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(save_in_child(-1), 0);
    const auto span =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    KillTally timed;
    constexpr int TIMED = 60;
    for (int i = 0; i < TIMED; ++i) {
        put(before);
        const pid_t pid = fork();
        if (pid == 0) {
            set_file_ui_hook([](const std::vector<std::string>&) {});
            save_files(0);
            std::fflush(nullptr);
            _exit(0);
        }
        std::this_thread::sleep_for(span * i / TIMED);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        next_start(timed, "killed from outside, trial " + std::to_string(i));
    }

    std::printf("kill trials at the writer's steps: %d (old set %d, new set %d of which %d completed by the "
                "load, mixed %d, torn %d)\n",
                steps, stepped.old_set, stepped.new_set, stepped.journal, stepped.mixed, stepped.torn);
    std::printf("kill trials at moments over %lld us: %d (old set %d, new set %d of which %d completed by the "
                "load, mixed %d, torn %d)\n",
                static_cast<long long>(span.count()), TIMED, timed.old_set, timed.new_set, timed.journal,
                timed.mixed, timed.torn);
    EXPECT_GE(steps + TIMED, 50);
    EXPECT_GT(stepped.old_set, 0);
    // A kill at the journal's directory sync, at each file's read by the
    // check under the journal, and at each file's rename: the journal is in
    // place, and the load completes the new set.
    EXPECT_EQ(stepped.journal, 2 * static_cast<int>(SET.size()) + 1);
    EXPECT_EQ(stepped.new_set, stepped.journal);
    EXPECT_EQ(stepped.mixed + stepped.torn + timed.mixed + timed.torn, 0);
}

// A folder snapshot made with hard links (as cp -al makes it) after a save
// was killed at a file's rename: the journal, the temporaries and the kept
// files have two names. The original loaded beside its snapshot, and the
// snapshot loaded alone before its original, each finishes that save: the
// new set whole, loaded without a box, and each file the finish put in
// place with a name of its own.
TEST_F(CampaignSaveSet, AHardLinkSnapshotOfAKilledSaveLoadsLikeTheOriginal)
{
    const TwoSets sets = two_sets();
    const fs::path snap = dir.string() + "_snap";
    for (size_t stop = 0; stop < SET.size(); ++stop)
        for (const bool original_first : {true, false}) {
            SCOPED_TRACE("killed at " + SET[stop] + "'s rename, " +
                         (original_first ? "the original loaded first" : "the snapshot loaded first"));
            put(sets.before);
            ASSERT_EQ(save_in_child_killed_at(SET[stop]), 1);
            fs::remove_all(snap);
            fs::create_directory(snap);
            for (const auto& e : fs::recursive_directory_iterator(dir)) {
                const fs::path to = snap / e.path().lexically_relative(dir);
                if (e.is_directory())
                    fs::create_directories(to);
                else
                    ASSERT_EQ(::link(e.path().c_str(), to.c_str()), 0) << to;
            }
            ASSERT_EQ(fs::hard_link_count(plat::SAVE_JOURNAL), 2u);
            for (const fs::path& folder : original_first ? std::vector{dir, snap} : std::vector{snap, dir}) {
                fs::current_path(folder);
                const ChildLoad load = load_in_child();
                EXPECT_EQ(load.units, sets.new_units) << folder;
                EXPECT_EQ(load.boxes, "") << folder;
                EXPECT_TRUE(files() == sets.after) << folder;
                EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL)) << folder;
                EXPECT_TRUE(temporaries().empty()) << folder;
            }
            // A file saved with the bytes it had is not put in place: it
            // keeps the snapshot's name as before the save.
            for (size_t i = stop; i < SET.size(); ++i) {
                if (sets.after.at(SET[i]) == sets.before.at(SET[i]))
                    continue;
                EXPECT_EQ(fs::hard_link_count(dir / SET[i]), 1u) << SET[i];
                EXPECT_EQ(fs::hard_link_count(snap / SET[i]), 1u) << SET[i];
            }
            fs::current_path(dir);
        }
    fs::remove_all(snap);
}

// After a sortie (the simulator moved the campaign's clock), the campaign
// is loaded and saved, and that save is killed at a rename; then the new
// copy of the file it renames, or of the next one, is removed (a user
// tidying hidden files). Killed before its first rename, nothing of the new
// set is in place: the next load drops the save without a box and leaves
// the old set, byte for byte. Killed later, the next load leaves the old
// set or the new one, byte for byte. (A load runs the turn up to the clock
// and writes its battle results, RESULTS.DAT: that file is compared as a
// load of each set leaves it, the others as the sets hold them.)
TEST_F(CampaignSaveSet, ASaveAfterASortieKilledWithANewCopyGoneLeavesOneSet)
{
    ASSERT_NO_FATAL_FAILURE(save_with_the_clock_put_back());
    const Files before = files();
    ASSERT_EQ(save_in_child_killed_at("", true), 0);
    const Files after = files();
    ASSERT_NE(after.at("CAMPAIGN.CG"), before.at("CAMPAIGN.CG"));
    ASSERT_NE(load_in_child().units, -1);
    const Files new_loaded = files();
    put(before);
    ASSERT_NE(load_in_child().units, -1);
    const Files old_loaded = files();
    for (const std::string& name : SET)
        if (name != "RESULTS.DAT") {
            ASSERT_EQ(old_loaded.at(name), before.at(name)) << name;
            ASSERT_EQ(new_loaded.at(name), after.at(name)) << name;
        }

    // Killed at CAMPAIGN.SIT's rename, MISSION.CFG and CAMPAIGN.CG are in
    // place with new bytes: the old set goes back, told. Killed at
    // RESULTS.DAT's, KOVANODE.DAT's new bytes are those it has: the set
    // goes forward.
    const struct {
        const char* stop;
        const char* gone;
        bool goes_forward;
        const char* told;
    } cases[] = {
        {"MISSION.CFG", "MISSION.CFG", false, ""},
        {"CAMPAIGN.SIT", "RESULTS.DAT", false,
         "Save Not Finished! / RESULTS.DAT of the last save is gone, / so that save was not finished: / the "
         "campaign is as it was before it.\n"},
        {"RESULTS.DAT", "KOVANODE.DAT", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("killed at ") + c.stop + "'s rename, " + c.gone + "'s new copy gone");
        put(before);
        ASSERT_EQ(save_in_child_killed_at(c.stop, true), 1);
        ASSERT_NE(temporary_of(c.gone), "");
        fs::remove(temporary_of(c.gone));
        const ChildLoad load = load_in_child();
        EXPECT_NE(load.units, -1);
        EXPECT_EQ(load.boxes, c.told);
        EXPECT_TRUE(files() == (c.goes_forward ? new_loaded : old_loaded));
        EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_TRUE(temporaries().empty());
    }
}

// On a disk without links (FAT: a USB stick, a shared partition) the save's
// journal is renamed into place and the files it replaces are kept as
// copies. A new campaign is made there; after a sortie, a load and a save
// put the whole new set in place, as on any disk, with no box and nothing
// left behind; a save killed at the journal's rename or any file's leaves
// one save's whole set to the next load (links failing there too), without
// a box and with nothing left behind.
TEST_F(CampaignSaveSet, OnADiskWithoutLinksEverySaveLeavesOneWholeSet)
{
    without_links();
    int diff = -1, perf = -1;
    plan_test::messages().clear();
    ASSERT_EQ(generate_new_campaign(0, &diff, &perf), 1);
    EXPECT_TRUE(plan_test::messages().empty());
    EXPECT_TRUE(temporaries().empty());
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_NO_FATAL_FAILURE(save_with_the_clock_put_back());
    const Files before = files();

    // The new set as a disk with links gets it, and as each set loads.
    no_links = false;
    plat::set_write_step_hook(nullptr);
    ASSERT_EQ(save_in_child_killed_at("", true), 0);
    const Files after = files();
    ASSERT_NE(after.at("CAMPAIGN.CG"), before.at("CAMPAIGN.CG"));
    without_links();
    ASSERT_NE(load_in_child().units, -1);
    const Files new_loaded = files();
    put(before);
    ASSERT_NE(load_in_child().units, -1);
    const Files old_loaded = files();

    put(before);
    plat::rand_reset();  // as the child's load: a program started afresh
    plan_test::clear_test_plan();
    plan_test::messages().clear();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    EXPECT_GE(save_files(0), 1);
    take_player_flight_box();
    EXPECT_TRUE(plan_test::messages().empty());
    EXPECT_TRUE(files() == after);
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    EXPECT_TRUE(temporaries().empty());

    std::vector<std::string> stops = {plat::SAVE_JOURNAL};
    stops.insert(stops.end(), SET.begin(), SET.end());
    for (const std::string& stop : stops) {
        SCOPED_TRACE("killed at " + stop + "'s rename");
        put(before);
        ASSERT_EQ(save_in_child_killed_at(stop, true), 1);
        ASSERT_EQ(fs::exists(plat::SAVE_JOURNAL), stop != plat::SAVE_JOURNAL);
        const ChildLoad load = load_in_child();
        EXPECT_NE(load.units, -1);
        EXPECT_EQ(load.boxes, "");
        EXPECT_TRUE(files() == (stop == plat::SAVE_JOURNAL ? old_loaded : new_loaded));
        EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_TRUE(temporaries().empty());
    }
}

// A save after a sortie killed at CAMPAIGN.SIT's rename (MISSION.CFG and
// CAMPAIGN.CG new), then the program's hidden files removed by their
// pattern (the journal stays), or the journal cut by its last byte: the
// files may be of two saves. Every load tells it and reads nothing, and the
// files the save left stay; a new campaign (a restore alike) replaces the
// files, and then the campaign loads and the stopped save's files go.
TEST_F(CampaignSaveSet, ASetKnownToBeOfTwoSavesIsToldAtEveryLoad)
{
    ASSERT_NO_FATAL_FAILURE(save_with_the_clock_put_back());
    const Files before = files();
    auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "the journal cut by a byte" : "the hidden files removed");
        put(before);
        ASSERT_EQ(save_in_child_killed_at("CAMPAIGN.SIT", true), 1);
        ASSERT_NE(read_bytes("CAMPAIGN.CG"), before.at("CAMPAIGN.CG"));
        if (cut) {
            fs::resize_file(plat::SAVE_JOURNAL, fs::file_size(plat::SAVE_JOURNAL) - 1);
        } else {
            for (const std::string& name : temporaries())
                if (name.front() == '.' && name.find(".varnok-", 1) != std::string::npos)
                    fs::remove(name);
        }
        ASSERT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        const Files mixed = files();
        const std::vector<std::string> left = sorted(temporaries());
        // The kept copies of the two files already new, or none left.
        for (const std::string file : {"MISSION.CFG", "CAMPAIGN.CG"})
            EXPECT_EQ(std::any_of(left.begin(), left.end(),
                                  [&](const std::string& name) { return name.rfind("." + file + ".varnok-", 0) == 0; }),
                      cut)
                << file;
        for (int load = 1; load <= 2; ++load) {
            SCOPED_TRACE("load " + std::to_string(load));
            const ChildLoad told = load_in_child();
            EXPECT_EQ(told.units, -1);
            EXPECT_EQ(told.boxes.rfind("Save Not Finished! / ", 0), 0u) << told.boxes;
            EXPECT_TRUE(files() == mixed);
            EXPECT_EQ(sorted(temporaries()), left);
        }
        ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
        EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_NE(load_in_child().units, -1);
        EXPECT_TRUE(temporaries().empty());
    }
}

}  // namespace

// Two programs on one folder, after a sortie: program A's load is held just
// before it opens CAMPAIGN.SIT while program B loads the campaign and saves
// it in full. B's load waits for A's, so that A reads one save's set, and B
// then saves. A's Ctrl+S asks before it puts its own save in place of B's;
// saved over, the next load goes on without a box and reads A's save.
TEST_F(CampaignSaveSet, ALoadReadsOneSavesSetWhileAnotherProgramSaves)
{
    ASSERT_NO_FATAL_FAILURE(save_with_the_clock_put_back());
    const Files before = files();
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    const int whole_load_units = Num_Mobiles, whole_load_missions = Num_Missions;
    put(before);

    // Program B: once A's load is held, loads and saves. Where it finds the
    // folder held it says so, and waits until A's load is over.
    OtherProgram b(load_and_save_quietly, OtherProgram::Waits);
    ASSERT_TRUE(b.running());
    // Program A: its load held before CAMPAIGN.SIT until B waits for it or
    // has saved.
    char b_did = 0;
    bool held = false;
    plat::set_open_hook([&](const std::string& name) {
        const std::string base = name.substr(name.find_last_of('/') + 1);
        if (held || strcasecmp(base.c_str(), "CAMPAIGN.SIT") != 0)
            return;
        held = true;
        b_did = b.start();
    });
    plan_test::clear_test_plan();
    Global_Mode = 1;
    plan_test::messages().clear();
    const int loaded = Read_Cmpn_Data();
    plat::set_open_hook(nullptr);
    // A load that never reached the situation file ends B too: the test
    // fails instead of hanging.
    const bool b_ok = b.finish();
    ASSERT_TRUE(held);
    EXPECT_EQ(b_did, 'W');
    ASSERT_EQ(loaded, 1);
    EXPECT_TRUE(plan_test::messages().empty());
    EXPECT_EQ(Num_Mobiles, whole_load_units);
    EXPECT_EQ(Num_Missions, whole_load_missions);
    ASSERT_TRUE(b_ok);
    const Files b_saved = files();
    ASSERT_TRUE(b_saved != before);

    // A's Ctrl+S asks first, naming another program's save: Enter keeps
    // B's save, and nothing is written; OK puts A's whole in its place.
    std::vector<std::vector<std::string>> asked;
    int answer = 0;
    set_file_question_hook([&](const std::vector<std::string>& lines) {
        asked.push_back(lines);
        return answer;
    });
    changes[0] = 1;
    EXPECT_EQ(save_files(0), 0);
    take_player_flight_box();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].front(), "Campaign Saved Elsewhere!");
    EXPECT_TRUE(files() == b_saved);
    EXPECT_EQ(changes[0], 1);
    answer = 1;
    EXPECT_GE(save_files(0), 1);
    take_player_flight_box();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(plan_test::messages().empty());
    const Files a_saved = files();
    EXPECT_TRUE(temporaries().empty());
    const ChildLoad next = load_in_child();
    EXPECT_EQ(next.boxes, "");
    EXPECT_NE(next.units, -1);
    // What a load of it reads again is A's save, not B's.
    for (const std::string& name : SET) {
        if (name != "RESULTS.DAT") {
            EXPECT_EQ(files().at(name), a_saved.at(name)) << name;
        }
    }

    // A second save of A's is of its own files: nothing to ask or tell.
    changes[0] = 1;
    EXPECT_GE(save_files(0), 1);
    take_player_flight_box();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(plan_test::messages().empty());
}

namespace {

// The campaign file replaced whole by a rename, as the simulator replaces
// it (with no lock).
void replace_campaign_file(const std::string& text)
{
    write_text_file("CAMPAIGN.CG.NEW", text);
    fs::rename("CAMPAIGN.CG.NEW", "CAMPAIGN.CG");
}

}  // namespace

// A load whose files are refused while one of them changed during the read
// reads them again, and loads them once they have settled. Files refused
// with no change during the read are refused at once; files that still
// change after a few reads are refused, saying to load again once the
// other program has finished.
TEST_F(CampaignSaveSet, ALoadReadsTheFilesAgainWhileAnotherProgramReplacesThem)
{
    ASSERT_GE(save_files(0), 1);
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    const int whole_units = Num_Mobiles, whole_missions = Num_Missions;
    const std::string whole = read_text_file("CAMPAIGN.CG");
    const std::string cut = whole.substr(0, whole.size() / 2);
    LoadReads reads("CAMPAIGN.CG");
    const std::vector<std::string> way_on = {"The files changed while they were read:",
                                             "another program is writing them. Load",
                                             "again once it has finished."};
    auto tells_way_on = [&way_on](const std::vector<std::string>& box) {
        return box.size() >= way_on.size() && std::equal(way_on.begin(), way_on.end(), box.end() - 3);
    };

    // Settled: refused at its first read.
    replace_campaign_file(cut);
    EXPECT_EQ(reads.load(), 0);
    EXPECT_EQ(reads.count, 1);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_FALSE(tells_way_on(plan_test::messages()[0]));

    // Cut while the load reads it, then whole again while it reads it the
    // second time: a read that saw a change is read again, whether or not
    // its files agree; the third sees none and is loaded.
    replace_campaign_file(whole);
    reads.then = [&] {
        if (reads.count <= 2)
            replace_campaign_file(reads.count == 1 ? cut : whole);
    };
    EXPECT_EQ(reads.load(), 1);
    EXPECT_EQ(reads.count, 3);
    EXPECT_TRUE(plan_test::messages().empty());
    EXPECT_EQ(Num_Mobiles, whole_units);
    EXPECT_EQ(Num_Missions, whole_missions);
    EXPECT_EQ(cmpn_loaded, 1);

    // Replaced at every read: five reads, then refused with the way on.
    reads.then = [&] { replace_campaign_file(reads.count % 2 == 1 ? cut : cut + "\r\n"); };
    EXPECT_EQ(reads.load(), 0);
    EXPECT_EQ(reads.count, 5);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_TRUE(tells_way_on(plan_test::messages()[0]));
    EXPECT_EQ(cmpn_loaded, 0);
}

// Files that do not agree while one of them was written a moment ago (or
// carries a time still to come) are read again, though nothing changed
// while they were read: another program may be between its writes of
// them. Files that all were written long before are refused at once.
TEST_F(CampaignSaveSet, ALoadReadsDisagreeingFilesAgainWhileOneWasJustWritten)
{
    ASSERT_GE(save_files(0), 1);
    plan_test::clear_test_plan();
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    const int whole_units = Num_Mobiles, whole_missions = Num_Missions;
    const std::string whole = read_text_file("MISSION.CFG");
    // A pilot line renamed: it names no aircraft of the campaign file.
    const std::regex pilot("\nPIL [^ ]+ ");
    ASSERT_TRUE(std::regex_search(whole, pilot));
    const std::string disagreeing =
        std::regex_replace(whole, pilot, "\nPIL \"NOBODY\" ", std::regex_constants::format_first_only);
    // The campaign's files modified an hour ago, MISSION.CFG at `mission`
    // seconds from now: times well outside the moment a load takes for
    // recent, or well inside it. Each at the last nanosecond of its second,
    // so that an old file is told by its whole seconds, not its fraction.
    auto times = [](long mission) {
        timespec now {};
        ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &now), 0);
        for (const char* name : {"MISSION.CFG", "CAMPAIGN.CG", "DKOVAFLT.DAT"}) {
            const time_t at = now.tv_sec + (std::strcmp(name, "MISSION.CFG") == 0 ? mission : -3600);
            const timespec both[2] = {{at, 999999999}, {at, 999999999}};
            ASSERT_EQ(utimensat(AT_FDCWD, name, both, 0), 0) << name;
        }
    };
    LoadReads reads("MISSION.CFG");
    const std::vector<std::string> way_on = {"A file was written a moment ago:",
                                             "another program may be writing them.",
                                             "Load again once it has finished."};
    auto refused_with = [&](bool with_way_on) {
        ASSERT_EQ(plan_test::messages().size(), 1u);
        const std::vector<std::string>& box = plan_test::messages()[0];
        ASSERT_GE(box.size(), 4u);
        EXPECT_EQ(box[1], "The campaign files do not agree.");
        EXPECT_NE(box[3].find("\"NOBODY\""), std::string::npos) << box[3];
        EXPECT_EQ(box.size(), with_way_on ? 4 + way_on.size() : 4u);
        if (with_way_on && box.size() == 4 + way_on.size()) {
            EXPECT_TRUE(std::equal(way_on.begin(), way_on.end(), box.begin() + 4));
        }
        EXPECT_EQ(cmpn_loaded, 0);
    };

    // All written an hour ago: refused at the first read, as it is.
    write_text_file("MISSION.CFG", disagreeing);
    ASSERT_NO_FATAL_FAILURE(times(-3600));
    EXPECT_EQ(reads.load(), 0);
    EXPECT_EQ(reads.count, 1);
    ASSERT_NO_FATAL_FAILURE(refused_with(false));

    // MISSION.CFG just written, and whole before the second read: that
    // read saw it change, and the third, which sees no change, is loaded.
    ASSERT_NO_FATAL_FAILURE(times(3600));
    reads.then = [&] {
        if (reads.count == 2)
            write_text_file("MISSION.CFG", whole);
    };
    EXPECT_EQ(reads.load(), 1);
    EXPECT_EQ(reads.count, 3);
    EXPECT_TRUE(plan_test::messages().empty());
    EXPECT_EQ(Num_Mobiles, whole_units);
    EXPECT_EQ(Num_Missions, whole_missions);
    EXPECT_EQ(cmpn_loaded, 1);

    // Just written, and never whole: five reads, then refused with the
    // way on.
    reads.then = nullptr;
    write_text_file("MISSION.CFG", disagreeing);
    ASSERT_NO_FATAL_FAILURE(times(3600));
    EXPECT_EQ(reads.load(), 0);
    EXPECT_EQ(reads.count, 5);
    ASSERT_NO_FATAL_FAILURE(refused_with(true));
}

// A load's box is shown with the folder free: while the load tells that
// the situation beside a new campaign is passed over, another program
// loads and saves the campaign without waiting for it.
TEST_F(CampaignSaveSet, AnotherProgramNeverWaitsForALoadsBox)
{
    write_text_file("CAMPAIGN.SIT", "a situation of no save");
    // Program B: loads and saves once A's box is up; a wait for the folder
    // ends at once and is told.
    OtherProgram b(load_and_save_quietly, OtherProgram::GivesUp);
    ASSERT_TRUE(b.running());
    char b_did = 0;
    std::vector<std::string> titles;
    set_file_ui_hook([&](const std::vector<std::string>& lines) {
        titles.push_back(lines.empty() ? "" : lines[0]);
        if (b_did == 0 && titles.back() == "Situation Passed Over!")
            b_did = b.start();
    });
    plan_test::clear_test_plan();
    Global_Mode = 1;
    const int loaded = Read_Cmpn_Data();
    set_file_ui_hook(nullptr);
    b.finish();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(titles, std::vector<std::string>{"Situation Passed Over!"});
    EXPECT_EQ(b_did, 'S');
}

// Every box of a load that waits for the user is shown with the folder
// free: while it is up, another program takes the folder at once. The set
// of two saves' question, the put-back box, the changed-file box and "No
// Active Campaign!".
TEST_F(CampaignSaveSet, AnotherProgramTakesTheFolderWhileALoadsBoxWaits)
{
    const Files before = files();
    // The campaign loaded and its save stopped at DKOVAFLT.DAT's rename.
    auto stop_save = [] {
        plan_test::clear_test_plan();
        Global_Mode = 1;
        ASSERT_EQ(Read_Cmpn_Data(), 1);
        plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
            return file == "DKOVAFLT.DAT" && step == plat::WriteStep::rename ? EIO : 0;
        });
        changes[0] = 1;
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        plat::set_write_step_hook(nullptr);
        ASSERT_NE(temporary_of("DKOVAFLT.DAT"), "");
    };
    // The copy of a file the journal keeps while its save is in place.
    auto kept_of = [](const std::string& file) {
        std::ifstream in(plat::SAVE_JOURNAL);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("R/." + file + ".", 0) == 0)
                return line.substr(line.rfind('/') + 1);
        return std::string();
    };
    const struct {
        std::string box;
        bool question;
        std::function<void()> make;
    } cases[] = {
        {"the set of two saves' question", true,
         [&] {
             stop_save();
             fs::remove(temporary_of("DKOVAFLT.DAT"));
             ASSERT_NE(kept_of("MISSION.CFG"), "");
             fs::remove(kept_of("MISSION.CFG"));
         }},
        {"the put-back box", false,
         [&] {
             stop_save();
             fs::remove(temporary_of("DKOVAFLT.DAT"));
         }},
        {"the changed-file box", false,
         [&] {
             stop_save();
             write_text_file("MISSION.CFG", read_text_file("MISSION.CFG") + "\r\n");
         }},
        {"No Active Campaign!", true, [] { fs::remove("CAMPAIGN.CG"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        put(before);
        ASSERT_NO_FATAL_FAILURE(c.make());
        // Program B takes the folder; a wait for it ends at once and is told.
        OtherProgram b([] { return plat::FolderHold().take(""); }, OtherProgram::GivesUp);
        ASSERT_TRUE(b.running());
        char b_did = 0;
        int boxes = 0;
        set_file_ui_hook([&](const std::vector<std::string>&) {
            if (++boxes == 1 && !c.question)
                b_did = b.start();
        });
        set_file_question_hook([&](const std::vector<std::string>&) {
            if (++boxes == 1 && c.question)
                b_did = b.start();
            return 0;  // Cancel, No
        });
        plan_test::clear_test_plan();
        Global_Mode = 1;
        Read_Cmpn_Data();
        set_file_ui_hook(nullptr);
        set_file_question_hook(nullptr);
        b.finish();
        EXPECT_GE(boxes, 1);
        EXPECT_EQ(b_did, 'S');
        fs::remove(plat::SAVE_JOURNAL);
        for (const std::string& name : temporaries())
            fs::remove(name);
    }
}

namespace {

// Another program writes a file of the campaign after the user chose to
// save over its earlier work: while this save stages its files (the first
// temporary made), or once the journal is being put in place. The save
// gives up with no file replaced, says to save again, and that save asks
// again.
TEST_F(CampaignSaveSet, AChangeAfterTheQuestionGivesUpAndSaveAgainAsksAgain)
{
    const struct {
        std::string at_file;
        plat::WriteStep step;
        std::string changed, why;
    } cases[] = {{"MISSION.CFG", plat::WriteStep::open, "DKOVAFLT.DAT", "since this program read it"},
                 // The save knows the files it replaces by what the load
                 // read: it does not read them again while it stages them.
                 {plat::SAVE_JOURNAL, plat::WriteStep::sync, "MISSION.CFG", "since this program read it"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changed);
        write_text_file("CAMPAIGN.CG", read_text_file("CAMPAIGN.CG") + "\r\n");  // another program's save
        int asked = 0;
        set_file_question_hook([&](const std::vector<std::string>&) { return ++asked, 1; });
        static Files changed_to;
        changed_to.clear();
        plat::set_write_step_hook([&c](const std::string& file, plat::WriteStep step) {
            if (file == c.at_file && step == c.step && changed_to.empty()) {
                write_text_file(c.changed, "another program's");
                changed_to = files();
            }
            return 0;
        });
        plan_test::messages().clear();
        changes[0] = 1;
        EXPECT_EQ(save_files(0), 0);
        take_player_flight_box();
        plat::set_write_step_hook(nullptr);
        EXPECT_EQ(asked, 1);
        ASSERT_FALSE(changed_to.empty());
        EXPECT_TRUE(files() == changed_to);
        EXPECT_TRUE(temporaries().empty());
        EXPECT_EQ(changes[0], 1);
        ASSERT_EQ(plan_test::messages().size(), 1u);
        EXPECT_EQ(plan_test::messages()[0],
                  with_lines(with_lines({"Save Failed!", "The campaign's files were not replaced."},
                                        box_lines(c.changed + ": changed by another program " + c.why)),
                             {"Nothing was saved: save again, and the", "save asks whether to save over",
                              "what that program wrote."}));
        EXPECT_GE(save_files(0), 1);
        take_player_flight_box();
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(changes[0], 0);
        set_file_question_hook(nullptr);
    }
}

}  // namespace
