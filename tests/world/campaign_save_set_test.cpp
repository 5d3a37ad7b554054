// A campaign save on the sample world replaces its six files as one set: a
// write that fails at any file leaves all six as they were and no temporary
// behind; a save killed at any point leaves the old set or the new set (the
// instant between two renames aside), and the campaign loads afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "files/compression.h"
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/lists.h"
#include "model/units.h"
#include "platform/dos.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "shell/save_sequence.h"
#include "support/headless_test.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> SET = {"MISSION.CFG",  "CAMPAIGN.CG",  "CAMPAIGN.SIT",
                                      "RESULTS.DAT", "KOVANODE.DAT", "DKOVAFLT.DAT"};

using Files = std::map<std::string, std::vector<uint8_t>>;

class CampaignSaveSet : public HeadlessTest {
protected:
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
        plat::set_write_step_hook(nullptr);
        plan_test::clear_test_plan();
        set_file_ui_hook(nullptr);
        fs::current_path(old);
        fs::remove_all(dir);
        HeadlessTest::TearDown();
    }

    static Files files()
    {
        Files f;
        for (const std::string& name : SET)
            f[name] = fs::exists(name) ? read_bytes(name) : std::vector<uint8_t>{};
        return f;
    }
    static void put(const Files& f)
    {
        for (const auto& [name, bytes] : f)
            write_bytes(name, bytes);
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
    // A child process loads the campaign of the directory: 1 when it loaded
    // with the given number of units.
    static int loads_in_child(int units)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            set_file_ui_hook([](const std::vector<std::string>&) {});
            plan_test::clear_test_plan();
            Global_Mode = 1;
            const bool ok = Read_Cmpn_Data() == 1 && Num_Mobiles == units;
            if (!ok)
                std::fprintf(stderr, "load in child: %d units, %d expected\n", Num_Mobiles, units);
            std::fflush(nullptr);
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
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
    plan_test::messages().clear();
    EXPECT_EQ(save_files(0), 0);
    fs::remove("KOVANODE.DAT");
    write_bytes("KOVANODE.DAT", before.at("KOVANODE.DAT"));
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(temporaries().empty());
    ASSERT_FALSE(plan_test::messages().empty());
    EXPECT_EQ(plan_test::messages().back().back(), "KOVANODE.DAT: it is a directory");

    // A rename that fails (the set was written whole): told, the work stays
    // counted, no temporary is left; the files before it are new.
    put(before);
    plan_test::messages().clear();
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == "CAMPAIGN.SIT" && step == plat::WriteStep::rename ? EIO : 0;
    });
    EXPECT_EQ(save_files(0), 0);
    plat::set_write_step_hook(nullptr);
    EXPECT_NE(read_bytes("CAMPAIGN.CG"), before.at("CAMPAIGN.CG"));
    EXPECT_EQ(read_bytes("CAMPAIGN.SIT"), before.at("CAMPAIGN.SIT"));
    EXPECT_EQ(read_bytes("DKOVAFLT.DAT"), before.at("DKOVAFLT.DAT"));
    EXPECT_TRUE(temporaries().empty());
    EXPECT_EQ(changes[0], 1);
    ASSERT_FALSE(plan_test::messages().empty());
    EXPECT_EQ(plan_test::messages().back(),
              (std::vector<std::string>{"Save Failed!", "The campaign's files were not all replaced.",
                                        std::string("CAMPAIGN.SIT: ") + std::strerror(EIO)}));

    // Without a fault the whole new set is there, and it loads.
    EXPECT_GE(save_files(0), 1);
    for (const std::string& name : SET)
        EXPECT_TRUE(read_bytes(name) != before.at(name)) << name;
    EXPECT_EQ(changes[0], 0);
    EXPECT_EQ(loads_in_child(Num_Mobiles), 1);
}

// With "Do Not Adjust KORVAN Supplies" no situation and no battle results
// are written: the older ones go with the new set, so no later turn reads
// them against newer files; a save that fails leaves them with the rest.
TEST_F(CampaignSaveSet, WithoutSupplyAdjustmentTheOlderSituationGoesWithTheNewSet)
{
    File_Config.flags1 |= CFG1_NO_SUPPLY_ADJUST;
    const Files before = old_set();
    put(before);
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == "DKOVAFLT.DAT" && step == plat::WriteStep::write ? ENOSPC : 0;
    });
    EXPECT_EQ(save_files(0), 0);
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(files(), before);

    EXPECT_GE(save_files(0), 1);
    EXPECT_FALSE(fs::exists("CAMPAIGN.SIT"));
    EXPECT_FALSE(fs::exists("RESULTS.DAT"));
    for (const char* name : {"MISSION.CFG", "CAMPAIGN.CG", "KOVANODE.DAT", "DKOVAFLT.DAT"})
        EXPECT_NE(read_bytes(name), before.at(name)) << name;
    File_Config.flags1 &= static_cast<uint8_t>(~CFG1_NO_SUPPLY_ADJUST);
    EXPECT_EQ(loads_in_child(Num_Mobiles), 1);
}

// What a killed save left: the old set, the new set, whole files of both
// (only a kill between two renames may leave that), or a file that is
// neither.
struct KillTally {
    int old_set = 0, new_set = 0, mixed = 0, mixed_outside_renames = 0, torn = 0;
};

TEST_F(CampaignSaveSet, ASaveKilledAtAnyPointLeavesTheOldSetOrTheNewOne)
{
    // The old set: another scenario's campaign, saved.
    plan_test::clear_test_plan();
    ASSERT_EQ(expand_files_together({{"1cdata.dat", "CAMPAIGN.CG"}, {"1mdata.dat", "MISSION.CFG"}}), 1);
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    ASSERT_GE(save_files(0), 1);
    const Files before = files();
    const int old_units = Num_Mobiles;
    // Each save of a run adds a marker unit: the children's saves make one.
    // The plan saved by the children: scenario 0's.
    plan_test::clear_test_plan();
    ASSERT_EQ(expand_files_together({{"0cdata.dat", "CAMPAIGN.CG"}, {"0mdata.dat", "MISSION.CFG"}}), 1);
    Global_Mode = 1;
    ASSERT_EQ(Read_Cmpn_Data(), 1);
    const int new_units = Num_Mobiles + 1;

    // A save in a child process, killed by itself at the given step of the
    // safe writer (none: -1). 1 killed, 0 saved, -1 failed.
    auto save_in_child = [&](int kill_at_step, bool* kill_between_renames) -> int {
        int pipe_fd[2];
        if (pipe(pipe_fd) != 0)
            return -1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipe_fd[0]);
            set_file_ui_hook([](const std::vector<std::string>&) {});
            int step = 0, renames = 0;
            plat::set_write_step_hook([&](const std::string&, plat::WriteStep s) {
                if (s == plat::WriteStep::rename)
                    ++renames;
                if (++step == kill_at_step) {
                    const char between = s == plat::WriteStep::rename && renames > 1 ? 'B' : 'K';
                    (void)!write(pipe_fd[1], &between, 1);
                    raise(SIGKILL);
                }
                return 0;
            });
            const int r = save_files(0);
            std::fflush(nullptr);
            _exit(r >= 1 ? 0 : 1);
        }
        close(pipe_fd[1]);
        char said = 0;
        const bool got = read(pipe_fd[0], &said, 1) == 1;
        close(pipe_fd[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        *kill_between_renames = got && said == 'B';
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            return 1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
    };
    bool between = false;
    put(before);
    ASSERT_EQ(save_in_child(-1, &between), 0);
    const Files after = files();
    ASSERT_NE(after.at("CAMPAIGN.CG"), before.at("CAMPAIGN.CG"));
    // Both sets load (the same bytes load the same way every time).
    EXPECT_EQ(loads_in_child(new_units), 1);
    put(before);
    EXPECT_EQ(loads_in_child(old_units), 1);

    auto sort_out = [&](KillTally& tally, bool kill_between_renames) {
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
        if (!whole)
            ++tally.torn;
        else if (kill_between_renames)
            ++tally.mixed;
        else
            ++tally.mixed_outside_renames;
    };

    // Every step of the safe writer in turn: each temporary made, each
    // write, each commit, each rename.
    KillTally stepped;
    int steps = 0;
    bool left_temporaries = false;
    for (int step = 1; step < 10000; ++step) {
        put(before);
        const int r = save_in_child(step, &between);
        ASSERT_NE(r, -1) << "step " << step;
        if (r == 0)
            break;
        ++steps;
        sort_out(stepped, between);
        left_temporaries = left_temporaries || !temporaries().empty();
    }
    // The temporaries the killed saves left go with the next save.
    EXPECT_TRUE(left_temporaries);
    put(before);
    ASSERT_EQ(save_in_child(-1, &between), 0);
    EXPECT_TRUE(temporaries().empty());

    // At moments spread over the whole save, from outside.
    put(before);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(save_in_child(-1, &between), 0);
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
        // From outside the moment is not known: a mix counts as between renames.
        sort_out(timed, true);
    }

    std::printf("kill trials at the writer's steps: %d (old set %d, new set %d, between two renames %d, "
                "mixed elsewhere %d, torn %d)\n",
                steps, stepped.old_set, stepped.new_set, stepped.mixed, stepped.mixed_outside_renames,
                stepped.torn);
    std::printf("kill trials at moments over %lld us: %d (old set %d, new set %d, mixed %d, torn %d)\n",
                static_cast<long long>(span.count()), TIMED, timed.old_set, timed.new_set, timed.mixed,
                timed.torn);
    EXPECT_GE(steps + TIMED, 50);
    EXPECT_GT(stepped.old_set, 0);
    EXPECT_EQ(stepped.mixed_outside_renames, 0);
    EXPECT_EQ(stepped.torn, 0);
    EXPECT_EQ(timed.torn, 0);
    EXPECT_GT(timed.old_set + timed.new_set, timed.mixed);
}

}  // namespace
