// The program on the sample world, its campaign loaded, while another
// program writes the campaign's files: the sortie stand-in flying a period,
// or another copy of the program saving. Every save asks before it
// replaces that work, naming it; Enter and Escape keep it, and only a
// click saves over it. A sitting of this program alone never meets the
// question.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "files/campaign_file.h"
#include "files/file_services.h"
#include "model/lists.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "shell/menu_commands.h"
#include "shell/save_sequence.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "support/program_run.h"
#include "campaign_sitting.h"

namespace save_over_question {
namespace {

namespace fs = std::filesystem;

class SaveOverQuestion : public CampaignSitting {
protected:
    SaveOverQuestion() : CampaignSitting("varnok_save_over_") {}
    // The campaign's clock in CAMPAIGN.CG, in hours.
    static int file_clock()
    {
        const std::string cg = read_text_file("CAMPAIGN.CG");
        const size_t at = cg.find("WORLD_STATUS");
        int day = -1, hour = -1;
        if (at != std::string::npos)
            std::sscanf(cg.c_str() + at, "WORLD_STATUS %d %d", &day, &hour);
        return day * 24 + hour;
    }
    // A click on OK of an OK/Cancel box of `count` lines, its title
    // included; then f.
    void click_ok(int count, std::function<void()> f)
    {
        hb.wait_for(plat::kEventBox).marker([this, count, f] {
            fgf_select(regsys);
            const int H = box_row() * (count + 5);
            const int top = fg_getmaxy() / 2 - H / 2;
            const int cx = fg_getmaxx() / 2;
            hb.click(cx - 55 + 8, top + H - 25 + 4);
            then(f);
        });
    }
    // File > item, by keys.
    void file_item(int item)
    {
        hb.polls(5).press('f', plat::kAlt).polls(5);
        for (int i = 0; i < item; ++i)
            hb.key(0, DOWN);
        hb.key(ENTER, 0);
    }
    int asked() const
    {
        int n = 0;
        for (const shown_box& b : boxes)
            n += b.title == "Sortie Flown!" || b.title == "Campaign Saved Elsewhere!";
        return n;
    }
};

// The sortie flies while the program stays open with unsaved work. Ctrl+S
// asks before any file changes, naming the new clock; Enter keeps the
// sortie, so does Escape, and so does Enter after "Exit to DOS", "Changes
// Made!", Yes: the program runs on, and nothing was saved. The next start
// loads the campaign at the sortie's clock.
TEST_F(SaveOverQuestion, EnterAndEscapeKeepASortieFlownWhileTheProgramIsOpen)
{
    new_campaign();
    const int saved_clock = file_clock();
    std::vector<std::vector<uint8_t>> flown;
    bool ran_on = false;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ASSERT_EQ(shell_test::run_tool("varnok_sortie", {"."}), 0);
        flown = campaign_files();
        changes[0] = 1;
        boxes.clear();
        hb.press('s', plat::kCtrl).wait_for(plat::kEventBox).marker([&] {
            // Asked before any file changed.
            EXPECT_TRUE(campaign_files() == flown);
            hb.key(ENTER, 0);
            then([&] {
                EXPECT_TRUE(campaign_files() == flown);
                EXPECT_EQ(changes[0], 1);
                hb.press('s', plat::kCtrl);
                answer(ESC);
                then([&] {
                    EXPECT_TRUE(campaign_files() == flown);
                    file_item(4);   // Exit to DOS
                    answer(ENTER);  // Changes Made!: Yes
                    answer(ENTER);  // the question: keep the sortie
                    then([&] {
                        ran_on = true;
                        EXPECT_EQ(Global_Mode, 1);
                        EXPECT_EQ(changes[0], 1);
                        hb.press('x', plat::kAlt);
                    });
                });
            });
        });
    });
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_TRUE(ran_on);
    EXPECT_TRUE(campaign_files() == flown);
    EXPECT_EQ(file_clock(), saved_clock + 8);
    ASSERT_EQ(boxes.size(), 4u);
    const std::vector<std::string> question = boxes[0].lines;
    // On the way out the question says that Cancel leaves the program open.
    auto text_of = [](const std::vector<std::string>& lines) {
        std::string t;
        for (const std::string& l : lines)
            t += l + " ";
        return t;
    };
    for (const size_t i : {size_t{0}, size_t{1}, size_t{3}}) {
        EXPECT_EQ(boxes[i].title, "Sortie Flown!");
        if (i != 3) {
            EXPECT_EQ(boxes[i].lines, question);
        }
        EXPECT_EQ(text_of(boxes[i].lines).find("keeps the sortie. The program stays open.") != std::string::npos, i == 3)
            << text_of(boxes[i].lines);
        EXPECT_LE(boxes[i].lines.size(), 11u);
        EXPECT_EQ(boxes[i].buttons, 2);
        EXPECT_EQ(boxes[i].enter, 0);
    }
    EXPECT_EQ(boxes[2].title, "Changes Made!");
    char clock[32];
    std::snprintf(clock, sizeof clock, "DAY %d HOUR %02d:00", (saved_clock + 8) / 24 + 1, (saved_clock + 8) % 24);
    std::string text;
    for (const std::string& l : question)
        text += l + " ";
    EXPECT_LE(question.size(), 11u);
    for (const std::string& said :
         {std::string("The simulator has flown this campaign on to ") + clock, std::string("what was flown is lost."),
          std::string("Cancel (Enter, Esc) saves nothing and keeps the sortie."),
          std::string("File, Simulator, New Simulation (No to saving), then File, Campaign, Open Campaign;"),
          std::string("leave without saving and start again."),
          std::string("What was planned since the last save is then lost.")})
        EXPECT_NE(text.find(said), std::string::npos) << said << "\nin: " << text;
    again();

    answer(ENTER);  // the player's flight of the last save has flown its period
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        EXPECT_EQ(cmpn_loaded, 1);
        EXPECT_EQ(world_status_conf[0] * 24 + world_status_conf[1], saved_clock + 8);
        hb.press('x', plat::kAlt);
    });
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
}

// Every way back to the simulator saves first; Enter on the question keeps
// the sortie, and the question has said that the program then stays open,
// as it does: the main loop runs on, nothing saved, and the next way is
// asked again. Ctrl+S, which leaves nothing, does not say it.
TEST_F(SaveOverQuestion, EveryWayBackToTheSimulatorThatKeepsTheSortieSaysTheProgramStaysOpen)
{
    new_campaign();
    const struct {
        const char* way;
        std::function<void()> go;
    } ways[] = {
        {"File, Rtn to KORVAN", [this] { file_item(2); }},
        {"Alt+E", [this] { hb.press('e', plat::kAlt); }},
        {"the Return box", [this] { hb.move(600, 2).polls(5).click(600, 10); }},
        {"the Return box, a menu open", [this] { hb.press('f', plat::kAlt).polls(5).click(600, 10); }},
        {"Ctrl+S", [this] { hb.press('s', plat::kCtrl); }},
    };
    std::vector<std::vector<uint8_t>> flown;
    std::vector<std::string> ran_on;
    std::function<void(size_t)> try_way = [&](size_t i) {
        if (i == std::size(ways)) {
            hb.press('x', plat::kAlt);
            return;
        }
        ways[i].go();
        answer(ENTER);  // Sortie Flown!: keep it
        then([&, i] {
            if (Global_Mode == 1 && changes[0] == 1)
                ran_on.push_back(ways[i].way);
            hb.move(300, 200);
            try_way(i + 1);
        });
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ASSERT_EQ(shell_test::run_tool("varnok_sortie", {"."}), 0);
        flown = campaign_files();
        changes[0] = 1;
        boxes.clear();
        try_way(0);
    });
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_TRUE(campaign_files() == flown);
    ASSERT_EQ(boxes.size(), std::size(ways));
    for (size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(ways[i].way);
        EXPECT_EQ(i < ran_on.size() ? ran_on[i] : "", ways[i].way);
        EXPECT_EQ(boxes[i].title, "Sortie Flown!");
        std::string text;
        for (const std::string& l : boxes[i].lines)
            text += l + " ";
        const bool leaving = std::string(ways[i].way) != "Ctrl+S";
        EXPECT_EQ(text.find("keeps the sortie. The program stays open.") != std::string::npos, leaving) << text;
    }
}

// Before a switch out of the campaign's plan (Alt+6, New Simulation), the
// save that "Changes Made!" Yes runs asks about the sortie; Enter keeps it,
// and the question has said that the program then stays in campaign mode,
// as it does, with its plan and its unsaved work.
TEST_F(SaveOverQuestion, AKeptSortieBeforeASwitchSaysTheProgramStaysInCampaignMode)
{
    new_campaign();
    const struct {
        const char* way;
        std::function<void()> go;
    } ways[] = {
        {"Alt+6", [this] { hb.press('6', plat::kAlt); }},
        {"New Simulation",
         [this] { hb.polls(5).press('f', plat::kAlt).polls(5).key(0, DOWN).key(0, RIGHT).polls(5).key(ENTER, 0); }},
    };
    std::vector<std::vector<uint8_t>> flown;
    std::vector<std::string> stayed;
    std::function<void(size_t)> try_way = [&](size_t i) {
        if (i == std::size(ways)) {
            hb.press('x', plat::kAlt);
            return;
        }
        changes[0] = 1;
        ways[i].go();
        answer(ENTER);  // Changes Made!: Yes
        answer(ENTER);  // Sortie Flown!: keep it
        then([&, i] {
            if (Global_Mode == 1 && cmpn_loaded == 1 && changes[0] == 1)
                stayed.push_back(ways[i].way);
            try_way(i + 1);
        });
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ASSERT_EQ(shell_test::run_tool("varnok_sortie", {"."}), 0);
        flown = campaign_files();
        boxes.clear();
        try_way(0);
    });
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_TRUE(campaign_files() == flown);
    ASSERT_EQ(boxes.size(), 2 * std::size(ways));
    for (size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(ways[i].way);
        EXPECT_EQ(i < stayed.size() ? stayed[i] : "", ways[i].way);
        EXPECT_EQ(boxes[2 * i].title, "Changes Made!");
        EXPECT_EQ(boxes[2 * i + 1].title, "Sortie Flown!");
        std::string text;
        for (const std::string& l : boxes[2 * i + 1].lines)
            text += l + " ";
        EXPECT_LE(boxes[2 * i + 1].lines.size(), 11u);
        EXPECT_NE(text.find("keeps the sortie. The program stays in campaign mode."),
                  std::string::npos)
            << text;
    }
}

// A sortie caught between its writes (its summary and MISSION.CFG written,
// CAMPAIGN.CG and its clock not yet) is named as a sortie; a summary older
// than the campaign file is an earlier sortie's, and the same change is
// then another program's save. A summary of the campaign file's very time
// is no later than it: another program's save too; a nanosecond later, a
// sortie.
TEST_F(SaveOverQuestion, ASortieCaughtBetweenItsWritesIsNamedAsASortie)
{
    new_campaign();
    using std::chrono::nanoseconds;
    const struct {
        nanoseconds summary;  // the summary's time from the campaign file's
        const char* title;
    } cases[] = {{std::chrono::seconds(-10), "Campaign Saved Elsewhere!"},
                 {nanoseconds(0), "Campaign Saved Elsewhere!"},
                 {nanoseconds(1), "Sortie Flown!"},
                 {std::chrono::seconds(10), "Sortie Flown!"}};
    std::function<void(size_t)> save_with = [&](size_t k) {
        if (k == std::size(cases)) {
            hb.press('x', plat::kAlt);
            return;
        }
        write_text_file("SUM0.TXT", "SORTIE SUMMARY\r\n");
        fs::last_write_time("SUM0.TXT", fs::last_write_time("CAMPAIGN.CG") + cases[k].summary);
        write_text_file("MISSION.CFG", read_text_file("MISSION.CFG") + "\r\n");
        hb.press('s', plat::kCtrl);
        answer(ENTER);
        then([&, k] { save_with(k + 1); });
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        boxes.clear();
        save_with(0);
    });
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(boxes[k].title, cases[k].title) << cases[k].summary.count() << " ns";
    std::string text;
    for (const std::string& l : boxes[2].lines)
        text += l + " ";
    EXPECT_EQ(text.rfind("The simulator has begun writing a sortie into this campaign (MISSION.CFG so far) since "
                         "it was loaded or last saved here. OK saves this plan over it: what was flown is lost. Cancel "
                         "(Enter, Esc) saves nothing and keeps the sortie.",
                         0),
              0u)
        << text;
}

// A click on OK saves the plan over the sortie; the next save is of this
// program's own files and asks nothing.
TEST_F(SaveOverQuestion, AClickSavesOverTheSortieAndTheNextSaveDoesNotAsk)
{
    new_campaign();
    const int saved_clock = file_clock();
    std::vector<std::vector<uint8_t>> flown;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ASSERT_EQ(shell_test::run_tool("varnok_sortie", {"."}), 0);
        flown = campaign_files();
        boxes.clear();
        hb.press('s', plat::kCtrl);
        click_ok(11, [&] {
            EXPECT_EQ(file_clock(), saved_clock);
            hb.press('s', plat::kCtrl);
            then([&] { hb.press('x', plat::kAlt); });
        });
    });
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Sortie Flown!");
    EXPECT_EQ(boxes[0].lines.size(), 10u);  // what click_ok counts
    EXPECT_FALSE(campaign_files() == flown);
    EXPECT_EQ(file_clock(), saved_clock);
}

// Another copy of the program, with the same campaign loaded, saves a plan
// of its own: this one's save names it as another program's save, and
// Enter keeps it.
TEST_F(SaveOverQuestion, AnotherCopysSaveIsNamedAsAnotherProgramsSave)
{
    new_campaign();
    std::vector<std::vector<uint8_t>> theirs;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        const pid_t pid = fork();
        if (pid == 0) {
            set_file_ui_hook([](const std::vector<std::string>&) {});
            Global_Diff = Global_Diff == 1 ? 2 : 1;  // a plan that differs
            changes[0] = 1;
            _exit(save_files(0) >= 1 ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        theirs = campaign_files();
        boxes.clear();
        hb.press('s', plat::kCtrl);
        answer(ENTER);
        then([&] {
            // On the way out the same question says the program stays open,
            // and still fits its box.
            changes[0] = 1;
            file_item(4);   // Exit to DOS
            answer(ENTER);  // Changes Made!: Yes
            answer(ENTER);  // the question: keep that save
            then([&] { hb.press('x', plat::kAlt); });
        });
    });
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_TRUE(campaign_files() == theirs);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].title, "Campaign Saved Elsewhere!");
    EXPECT_EQ(boxes[0].enter, 0);
    ASSERT_FALSE(boxes[0].lines.empty());
    EXPECT_EQ(boxes[0].lines[0], "Another program has saved this campaign");
    EXPECT_EQ(boxes[2].title, "Campaign Saved Elsewhere!");
    EXPECT_LE(boxes[2].lines.size(), 11u);
    std::string text;
    for (const std::string& l : boxes[2].lines)
        text += l + " ";
    EXPECT_NE(text.find("keeps that save. The program stays open."), std::string::npos) << text;
}

// One program alone: a new campaign, saves, a save again, a backup and its
// restore; then, after a sortie flown with the program closed, a load whose
// turn writes the battle results, and its saves. None asks.
TEST_F(SaveOverQuestion, ASittingOfThisProgramAloneNeverAsks)
{
    for (int i = 0; i < 4; ++i)
        answer(ENTER);  // a new campaign
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        hb.press('s', plat::kCtrl).polls(20).press('s', plat::kCtrl).polls(20).marker([&] {
            answer(ENTER);  // the offered name
            answer(ENTER);  // Process Completed.
            EXPECT_EQ(menu_cmpn_bkp(), -2);  // Backup Campaign...
            changes[0] = 1;
            hb.press('s', plat::kCtrl).polls(20).marker([&] {
                answer(ENTER);  // the backup
                answer(ENTER);  // Warning!
                answer(ENTER);  // Process Completed.
                EXPECT_EQ(menu_cmpn_rstr(), -2);  // Restore Campaign...
                EXPECT_EQ(cmpn_loaded, 1);
                hb.press('s', plat::kCtrl).polls(20).press('x', plat::kAlt);
            });
        });
    });
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(asked(), 0);
    int completed = 0;
    for (const shown_box& b : boxes)
        completed += b.title == "Process Completed.";
    EXPECT_EQ(completed, 2);
    again();

    ASSERT_EQ(shell_test::run_tool("varnok_sortie", {"."}), 0);
    answer(ENTER);  // the player's flight of the last save has flown its period
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        EXPECT_EQ(cmpn_loaded, 1);
        EXPECT_TRUE(fs::exists("RESULTS.DAT"));
        hb.press('s', plat::kCtrl).polls(20).press('s', plat::kCtrl).polls(20).press('x', plat::kAlt);
    });
    ASSERT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(asked(), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    for (size_t i = 1; i < boxes.size(); ++i)
        ADD_FAILURE() << boxes[i].title;
}

}  // namespace
}  // namespace save_over_question
