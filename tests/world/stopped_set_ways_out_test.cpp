// The program on the sample world beside a campaign save stopped on the way:
// each box that refuses a save or a load names a way on that the mode
// offers, and that way, followed in that mode, gets the user on, losing
// nothing the box did not name. The simulator's mission file is saved past
// a campaign set it is no file of.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/briefing.h"
#include "files/campaign_file.h"
#include "files/file_services.h"
#include "model/lists.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "shell/save_sequence.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "support/program_run.h"
#include "campaign_sitting.h"

namespace fs = std::filesystem;

namespace {

class StoppedSetWaysOut : public CampaignSitting {
protected:
    StoppedSetWaysOut() : CampaignSitting("varnok_ways_out_") {}
    void TearDown() override
    {
        set_file_question_hook(nullptr);
        plat::set_write_step_hook(nullptr);
        CampaignSitting::TearDown();
    }

    // A sortie moves the campaign's clock: the next load runs a turn, and
    // its save changes the files.
    static void sortie()
    {
        const std::string cg = read_text_file("CAMPAIGN.CG");
        const std::regex clock("WORLD_STATUS [0-9]+ [0-9]+ ");
        ASSERT_TRUE(std::regex_search(cg, clock));
        write_text_file("CAMPAIGN.CG", std::regex_replace(cg, clock, "WORLD_STATUS 0 12 ",
                                                          std::regex_constants::format_first_only));
        // The stopped saves are the matter here, not the player's flight of
        // the period flown: the files have no player's-flight file, as a
        // new campaign's, so that no load tells which flight the player
        // flies.
        fs::remove("DKOVAFLT.DAT");
    }
    // The plan saved (changes[0] set) in a child process, killed at the
    // rename of `file`: true when it was killed there.
    static bool save_killed_at(const std::string& file)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            set_file_ui_hook([](const std::vector<std::string>&) {});
            plat::set_write_step_hook([file](const std::string& f, plat::WriteStep step) {
                if (f == file && step == plat::WriteStep::rename)
                    raise(SIGKILL);
                return 0;
            });
            changes[0] = 1;
            // A plan that differs from the files: the save changes them.
            Global_Diff = Global_Diff == 1 ? 2 : 1;
            save_files(0);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // The campaign loaded by the program in campaign mode and saved, the
    // save killed at the rename of `file`.
    void campaign_save_killed_at(const std::string& file)
    {
        bool killed = false;
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            killed = save_killed_at(file);
            hb.press('x', plat::kAlt);
        });
        ASSERT_EQ(run({"CAMPAIGN"}), 0);
        ASSERT_TRUE(killed);
        again();
    }
    // The program's hidden files removed by their pattern (".*.varnok-*"),
    // as a user tidying the folder does; the journal stays.
    static void tidy()
    {
        for (const auto& e : fs::directory_iterator("."))
            if (const std::string name = e.path().filename().string();
                name.front() == '.' && name.find(".varnok-", 1) != std::string::npos)
                fs::remove(e.path());
    }
    static ino_t inode(const char* name)
    {
        struct stat st {};
        return ::stat(name, &st) == 0 ? st.st_ino : 0;
    }
    // How many boxes told of the stopped save: the first box shown, and
    // only that one.
    int told_of_the_save() const
    {
        int n = 0;
        for (const shown_box& b : boxes)
            n += b.title == "Save Not Finished!";
        return !boxes.empty() && boxes[0].title == "Save Not Finished!" ? n : -n;
    }
    // File > Simulator > item, by keys.
    void simulator_item(int item)
    {
        hb.polls(5).press('f', plat::kAlt).polls(5).key(0, DOWN).key(0, RIGHT).polls(5);
        for (int i = 0; i < item; ++i)
            hb.key(0, DOWN);
        hb.key(ENTER, 0);
    }
    // The " No " button of the "Changes Made!" box (a title and two lines).
    static void click_no(plat::headless::HeadlessBackend& hb)
    {
        fgf_select(regsys);
        const int H = box_row() * 8;
        const int top = fg_getmaxy() / 2 - H / 2;
        const int cx = fg_getmaxx() / 2;
        hb.click(cx - 24 + 8, top + H - 25 + 4);
    }
};

// A campaign save killed at its fifth rename, then either its hidden files
// tidied (the files are of two saves) or MISSION.CFG rewritten by another
// program. In simulator mode on SAMPLE.CFG, Ctrl+S writes SAMPLE.CFG
// without a box and leaves the campaign's files and journal as they were.
// In campaign mode the load then tells the set of two saves and offers a
// new campaign: Cancel leaves every file; OK makes the new campaign, which
// loads and saves. Beside a rewritten file the load reads the files as
// they are.
TEST_F(StoppedSetWaysOut, TheSimulationSavesPastTheCampaignsSetAndTheLoadOffersANewCampaign)
{
    for (const bool two_saves : {true, false}) {
        SCOPED_TRACE(two_saves ? "the hidden files tidied" : "MISSION.CFG rewritten by another program");
        ASSERT_EQ(shell_test::make_sample_world(dir), 0);
        fs::current_path(dir);
        new_campaign();
        sortie();
        campaign_save_killed_at("KOVANODE.DAT");
        ASSERT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        if (two_saves) {
            tidy();
        } else {
            std::vector<uint8_t> rewritten = read_bytes("MISSION.CFG");
            rewritten.insert(rewritten.end(), {'\r', '\n'});
            fs::remove("MISSION.CFG");
            write_bytes("MISSION.CFG", rewritten);
        }
        const auto left = campaign_files();
        const ino_t sample = inode("SAMPLE.CFG");

        bool saved = false;
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            EXPECT_EQ(Global_Mode, 2);
            EXPECT_STREQ(simfile, "SAMPLE.CFG");
            changes[3] = 1;
            global_regen_brf = 0;  // as a fresh start leaves it
            hb.press('s', plat::kCtrl).wait_for(plat::kEventMainLoop).polls(5).marker([&] {
                saved = true;
                EXPECT_EQ(changes[3], 0);
                hb.press('x', plat::kAlt);
            });
        });
        ASSERT_EQ(run(), 0);
        EXPECT_TRUE(saved);
        EXPECT_TRUE(boxes.empty()) << boxes.front().title;
        EXPECT_NE(inode("SAMPLE.CFG"), sample);
        EXPECT_TRUE(campaign_files() == left);
        EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        again();

        if (!two_saves) {
            hb.wait_for(plat::kEventBox).key(ENTER, 0);  // the rewritten file, told
            hb.wait_for(plat::kEventMainLoop).marker([&] {
                EXPECT_EQ(Global_Mode, 1);
                EXPECT_EQ(cmpn_loaded, 1);
                hb.press('x', plat::kAlt);
            });
            ASSERT_EQ(run({"CAMPAIGN"}), 0);
            EXPECT_EQ(told_of_the_save(), 1);
            EXPECT_EQ(read_bytes("MISSION.CFG"), left[0]);
            EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
            again();
            continue;
        }
        // Enter and Escape both answer Cancel: nothing changes.
        for (const unsigned char key : {ENTER, ESC}) {
            SCOPED_TRACE(key == ENTER ? "Enter" : "Escape");
            answer(key);
            hb.wait_for(plat::kEventMainLoop).marker([&] {
                EXPECT_EQ(Global_Mode, 0);
                EXPECT_EQ(cmpn_loaded, 0);
                hb.press('x', plat::kAlt);
            });
            ASSERT_EQ(run({"CAMPAIGN"}), 0);
            ASSERT_EQ(boxes.size(), 1u);
            const std::vector<std::string>& told = boxes[0].lines;
            ASSERT_GE(told.size(), 5u);
            EXPECT_EQ(boxes[0].title, "Save Not Finished!");
            EXPECT_EQ(boxes[0].enter, 0);
            EXPECT_EQ(std::vector<std::string>(told.end() - 5, told.end()),
                      (std::vector<std::string>{"Cancel (Enter) changes nothing: restore a backup",
                                                "then (File, Campaign, Restore Campaign...). OK",
                                                "starts a new campaign: CAMPAIGN.CG, MISSION.CFG",
                                                "replaced, CAMPAIGN.SIT and RESULTS.DAT removed,",
                                                "and this campaign is lost: nothing is kept aside."}));
            EXPECT_TRUE(campaign_files() == left);
            EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
            again();
        }

        // OK (a click: the box's own test holds that only a click gives
        // it): a new campaign, difficulty 6, performance, Standard.
        set_file_question_hook([this](const std::vector<std::string>& lines) {
            shown_box b;
            b.title = lines.empty() ? "" : lines[0];
            boxes.push_back(b);
            return 1;
        });
        for (int i = 0; i < 2; ++i)
            answer(ENTER);
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            EXPECT_EQ(Global_Mode, 1);
            EXPECT_EQ(cmpn_loaded, 1);
            EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
            hb.press('s', plat::kCtrl).polls(20).press('x', plat::kAlt);
        });
        ASSERT_EQ(run({"CAMPAIGN"}), 0);
        set_file_question_hook(nullptr);
        EXPECT_EQ(told_of_the_save(), 1);
        again();
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            EXPECT_EQ(cmpn_loaded, 1);
            hb.press('x', plat::kAlt);
        });
        ASSERT_EQ(run({"CAMPAIGN"}), 0);
        EXPECT_TRUE(boxes.empty()) << boxes.front().title;
        again();
    }
}

}  // namespace

namespace {

// In campaign mode, after the campaign was loaded, another program's save
// is killed at its fifth rename and MISSION.CFG then rewritten: Ctrl+S
// saves nothing and says how to load the files as they are now, and what
// that costs. Followed in campaign mode (New Simulation, No to saving, Open
// Campaign), it loads the campaign from the files as they are, the
// rewritten MISSION.CFG among them.
TEST_F(StoppedSetWaysOut, TheSavesBoxOfAFileChangedSinceNamesALoadThatCampaignModeOffers)
{
    new_campaign();
    sortie();
    std::vector<uint8_t> rewritten;
    std::vector<std::string> told;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ASSERT_TRUE(save_killed_at("KOVANODE.DAT"));
        rewritten = read_bytes("MISSION.CFG");
        rewritten.insert(rewritten.end(), {'\r', '\n'});
        fs::remove("MISSION.CFG");
        write_bytes("MISSION.CFG", rewritten);
        changes[0] = 1;
        boxes.clear();
        hb.press('s', plat::kCtrl);
        answer(ENTER);
        then([&] {
            ASSERT_EQ(boxes.size(), 1u);
            told = boxes[0].lines;
            EXPECT_EQ(changes[0], 1);
            EXPECT_EQ(read_bytes("MISSION.CFG"), rewritten);
            simulator_item(0);  // New Simulation
            hb.wait_for(plat::kEventBox).marker([&] {
                click_no(hb);  // Changes Made!: on without saving
                then([&] {
                    EXPECT_EQ(Global_Mode, 2);
                    campaign_item(0);  // Open Campaign
                    answer(ENTER);     // the load tells the file rewritten
                    then([&] {
                        EXPECT_EQ(Global_Mode, 1);
                        EXPECT_EQ(cmpn_loaded, 1);
                        hb.press('x', plat::kAlt);
                    });
                });
            });
        });
    });
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(told, (std::vector<std::string>{"MISSION.CFG was changed by another",
                                              "program since the last save, which", "is not finished.",
                                              "Nothing was saved. To load the files",
                                              "as they are now: File, Simulator, New",
                                              "Simulation (No to saving), then File,",
                                              "Campaign, Open Campaign. What was",
                                              "done since the last save is lost."}));
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].title, "Changes Made!");
    EXPECT_EQ(boxes[2].title, "Save Not Finished!");
    EXPECT_EQ(read_bytes("MISSION.CFG"), rewritten);
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
}

}  // namespace

namespace {

// A campaign save killed at its third rename, the new copy of the fourth
// file then removed: in simulator mode Ctrl+S meets the put-back of the
// campaign's files, tells it once, and saves SAMPLE.CFG; the campaign's
// load then tells nothing more.
TEST_F(StoppedSetWaysOut, ASimulationSaveTellsAPutBackOnceAndSaves)
{
    new_campaign();
    sortie();
    campaign_save_killed_at("CAMPAIGN.SIT");
    {
        std::ifstream journal(plat::SAVE_JOURNAL);
        for (std::string line; std::getline(journal, line);)
            if (line.rfind("R/.RESULTS.DAT.", 0) == 0)
                fs::remove(line.substr(2, line.find('/', 2) - 2));
    }
    const ino_t sample = inode("SAMPLE.CFG");
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        changes[3] = 1;
        global_regen_brf = 0;  // as a fresh start leaves it
        hb.press('s', plat::kCtrl);
        answer(ENTER);
        then([&] {
            EXPECT_EQ(changes[3], 0);
            hb.press('x', plat::kAlt);
        });
    });
    ASSERT_EQ(run(), 0);
    EXPECT_NE(inode("SAMPLE.CFG"), sample);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Save Not Finished!");
    EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"RESULTS.DAT of the last save is gone,",
                                                         "so that save was not finished, and",
                                                         "its files were put back as they were", "before it."}));
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    EXPECT_FALSE(fs::exists(plat::PUT_BACK_MARK));
    again();
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        EXPECT_EQ(cmpn_loaded, 1);
        hb.press('x', plat::kAlt);
    });
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(told_of_the_save(), 0);
}

}  // namespace

namespace {

// A campaign save killed at its fifth rename, its hidden files then
// tidied: the campaign's files are of two saves. In simulator mode, Save
// Simulation As "mission" asks about the campaign's file first; Yes meets
// the stopped save, which refuses it and names Save Simulation As as the
// way on. The simulation keeps its name and nothing is written; that way,
// taken, asks for a name, and another name saves.
TEST_F(StoppedSetWaysOut, ASaveAsRefusedBesideTheSetKeepsTheNameAndItsWayOnAsksForAName)
{
    new_campaign();
    sortie();
    campaign_save_killed_at("KOVANODE.DAT");
    tidy();
    const auto left = campaign_files();
    auto save_as = [&](const std::string& name) {
        simulator_item(3);
        hb.wait_for(plat::kEventBox).key(static_cast<unsigned char>(name[0]), 0).polls(3);
        for (size_t i = 1; i < name.size(); ++i)
            hb.key(static_cast<unsigned char>(name[i]), 0);
        hb.key(ENTER, 0).polls(3).key(ENTER, 0);
    };
    std::vector<shown_box> refused;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        global_regen_brf = 0;  // as a fresh start leaves it
        save_as("mission");
        hb.wait_for(plat::kEventBox).marker([&] {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].title, "Campaign File!");
            // Yes, the first of the three buttons.
            fgf_select(regsys);
            const int H = box_row() * static_cast<int>(boxes[0].lines.size() + 6);
            const int top = fg_getmaxy() / 2 - H / 2;
            hb.click(fg_getmaxx() / 2 - 85 + 8, top + H - 25 + 4);
            answer(ENTER);  // the refusal
            then([&] {
                refused = boxes;
                EXPECT_STREQ(simfile, "SAMPLE.CFG");
                EXPECT_TRUE(campaign_files() == left);
                save_as("other");
                then([&] {
                    EXPECT_STREQ(simfile, "OTHER.CFG");
                    hb.press('x', plat::kAlt);
                });
            });
        });
    });
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[1].title, "Save Not Finished!");
    ASSERT_GE(refused[1].lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(refused[1].lines.end() - 3, refused[1].lines.end()),
              (std::vector<std::string>{"Nothing was saved: save the simulation", "under another name (File, Simulator,",
                                        "Save Simulation As...)."}));
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(fs::exists("OTHER.CFG"));
    EXPECT_TRUE(campaign_files() == left);
    EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
}

}  // namespace
