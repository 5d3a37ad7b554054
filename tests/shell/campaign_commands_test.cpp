// The Campaign menu's Backup and Restore commands: the offered name, a
// backup restored to the same files, and a damaged backup that changes
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/compression.h"
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/tokenizer.h"
#include "platform/input.h"
#include "shell/campaign_load.h"
#include "shell/menu.h"
#include "shell/menu_commands.h"
#include "shell/modes.h"
#include "platform/save_set.h"
#include "shell/save_sequence.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/screen.h"
#include "shell_fixture.h"
#include "support/other_program.h"

namespace {

class CampaignCommandsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shell_test::write_startup_files();
        boldsys = fgf_load("ARIAL9.FGF");
        regsys = boldsys;
        init_menus();
        plan_test::reset_plan();
        box_record = &boxes;
    }
    void TearDown() override
    {
        box_record = nullptr;
        init_menus();
        fgf_unload(-1);
        boldsys = regsys = 0;
        ShellTest::TearDown();
    }
    // Answers the next boxes (file chooser, questions, messages) with Enter.
    void enters(int n)
    {
        for (int i = 0; i < n; ++i)
            hb.wait_for(plat::kEventBox).key(13, 0);
    }
    // Clicks " No " on the next "Changes Made!" box (a title and two lines).
    void answer_no()
    {
        fgf_select(regsys);
        const int H = box_row() * 8;
        hb.wait_for(plat::kEventBox).click(fg_getmaxx() / 2 - 24 + 8, fg_getmaxy() / 2 - H / 2 + H - 25 + 4);
    }
    std::vector<std::string> files()
    {
        std::vector<std::string> out;
        for (const char* f : {"CAMPAIGN.CG", "MISSION.CFG", "CAMPAIGN.SIT"})
            out.push_back(read_text_file(f));
        return out;
    }
    void spoil()
    {
        for (const char* f : {"CAMPAIGN.CG", "MISSION.CFG", "CAMPAIGN.SIT"})
            dir->write_text(f, "spoilt");
    }
    std::vector<shown_box> boxes;
};

TEST_F(CampaignCommandsTest, TheOfferedNameFollowsTheDateAndTheFreeLetter)
{
    EXPECT_EQ(default_backup_name(2000, 12, 31), "S1231100A");
    EXPECT_EQ(default_backup_name(2009, 3, 5), "S359A");
    dir->write_text("S359A.CBK", "x");
    EXPECT_EQ(default_backup_name(2009, 3, 5), "S359B");
    for (char c = 'B'; c <= 'Z'; ++c)
        dir->write_text(std::string("S359") + c + ".CBK", "x");
    EXPECT_EQ(default_backup_name(2009, 3, 5), "S359Z");
}

// On any disk, and on one without links (FAT), where every link fails.
TEST_F(CampaignCommandsTest, BackupThenRestoreGivesTheSameFiles)
{
    std::string restored;
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "links" : "no links");
        plat::set_write_step_hook([links](const std::string&, plat::WriteStep step) {
            return !links && (step == plat::WriteStep::keep || step == plat::WriteStep::link) ? EPERM : 0;
        });
        dir->write_text("CAMPAIGN.SIT", "situation");
        // The player's-flight and victory files go with the backup, and
        // come back.
        const std::string player = "DKOVA_MISSION -1\r\nDKOVA_FLIGHT -1\r\n";
        dir->write_text("DKOVAFLT.DAT", player);
        const std::string victory = "VICTORY_NODES\r\nUNSPECIFIED\r\n\r\nDEFEAT_NODES\r\nUNSPECIFIED\r\n";
        dir->write_text("KOVANODE.DAT", victory);
        const std::vector<std::string> before = files();
        const plat::DosDate d = plat::current_date();
        const std::string taken = default_backup_name(d.year, d.month, d.day);
        boxes.clear();
        enters(2);  // the offered name; "Process Completed."
        EXPECT_EQ(menu_cmpn_bkp(), -2);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Process Completed.");
        EXPECT_NE(default_backup_name(d.year, d.month, d.day), taken);  // the name is taken now
        for (const char* ext : {".CBK", ".MBK", ".SBK", ".PBK", ".VBK"})
            EXPECT_TRUE(dir->exists(taken + ext)) << ext;

        spoil();
        dir->write_text("DKOVAFLT.DAT", "DKOVA_MISSION 7\r\nDKOVA_FLIGHT 0\r\n");
        dir->write_text("KOVANODE.DAT", "VICTORY_NODES\r\nLILLNES\r\nNATO\r\n");
        boxes.clear();
        enters(3);  // the backup; "Warning!"; "Process Completed."
        // Without the turn: a campaign without its marker would start afresh
        // and delete the situation just restored.
        const uint8_t flags = File_Config.flags1;
        File_Config.flags1 |= CFG1_NO_SUPPLY_ADJUST;
        // On the screen: the file code's messages are not caught meanwhile,
        // so that its progress panels are shown.
        std::vector<std::string> panels;
        progress_record = &panels;
        set_file_ui_hook(nullptr);
        EXPECT_EQ(menu_cmpn_rstr(), -2);
        set_file_ui_hook([](const std::vector<std::string>& l) { plan_test::messages().push_back(l); });
        progress_record = nullptr;
        File_Config.flags1 = flags;
        EXPECT_EQ(files(), before);
        EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), player);
        EXPECT_EQ(read_text_file("KOVANODE.DAT"), victory);
        // Each file expanded shows its progress, named; the load follows.
        // (The chooser offers the first backup of the folder: the one the
        // first round made.)
        if (restored.empty())
            restored = taken;
        ASSERT_GE(panels.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(panels.begin(), panels.begin() + 5),
                  (std::vector<std::string>{"Decompressing File " + restored + ".CBK",
                                            "Decompressing File " + restored + ".MBK",
                                            "Decompressing File " + restored + ".SBK",
                                            "Decompressing File " + restored + ".PBK",
                                            "Decompressing File " + restored + ".VBK"}));
        for (size_t i = 5; i < panels.size(); ++i)
            EXPECT_EQ(panels[i].find("Decompressing"), std::string::npos) << panels[i];
        EXPECT_EQ(Global_Mode, 1);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].title, "Process Completed.");
        EXPECT_EQ(boxes[1].lines, (std::vector<std::string>{"The Campaign has been", "successfully restored."}));
        plat::set_write_step_hook(nullptr);
        for (const auto& e : std::filesystem::directory_iterator(dir->path()))
            EXPECT_EQ(e.path().filename().string().find(".varnok-"), std::string::npos) << e.path();
    }
}

// Backup over unsaved work asks "Changes Made!" first; Cancel writes no
// backup, and No backs up the last save and says that the unsaved changes
// are not in it.
TEST_F(CampaignCommandsTest, ABackupOverUnsavedWorkAsksFirstAndSaysWhatItHolds)
{
    const plat::DosDate d = plat::current_date();
    const std::string stem = default_backup_name(d.year, d.month, d.day);
    const uint8_t flags = File_Config.flags1;
    File_Config.flags1 |= CFG1_NO_SUPPLY_ADJUST;
    menu_cmpn_open();
    File_Config.flags1 = flags;
    ASSERT_EQ(cmpn_loaded, 1);
    boxes.clear();
    changes[0] = 1;
    hb.wait_for(plat::kEventBox).key(27, 0);  // "Changes Made!" Cancel
    EXPECT_EQ(menu_cmpn_bkp(), -2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Changes Made!");
    EXPECT_FALSE(dir->exists(stem + ".CBK"));

    boxes.clear();
    answer_no();  // "Changes Made!"
    enters(2);    // the offered name; "Process Completed."
    EXPECT_EQ(menu_cmpn_bkp(), -2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Changes Made!");
    EXPECT_EQ(boxes[1].title, "Process Completed.");
    EXPECT_EQ(boxes[1].lines, (std::vector<std::string>{"The Campaign has been", "successfully backed up",
                                                        "as it was last saved: the unsaved",
                                                        "changes are not in the backup."}));
    EXPECT_TRUE(dir->exists(stem + ".CBK"));
    EXPECT_EQ(work_pending(), 1);
}

// A backup made where the campaign has no situation, player's-flight or
// victory file takes away the older copies of its name (as an older backup
// of that name left them), with their own files: restored, it puts none of
// them back. The restore leaves none of the replaced campaign's situation,
// battle results and player's flight; it keeps today's victory file and
// says so.
TEST_F(CampaignCommandsTest, ABackupWithoutAnOptionalFileLeavesNoOlderCopyOfItsName)
{
    const plat::DosDate d = plat::current_date();
    const std::string stem = default_backup_name(d.year, d.month, d.day);
    ASSERT_EQ(stem.back(), 'A');
    const std::pair<const char*, const char*> parts[] = {
        {"CAMPAIGN.SIT", ".SBK"}, {"DKOVAFLT.DAT", ".PBK"}, {"KOVANODE.DAT", ".VBK"}};
    for (const auto& [file, copy] : parts) {
        dir->write_text("older.dat", std::string("an older period's ") + file);
        ASSERT_EQ(manip_files("older.dat", (stem + copy).c_str(), 1), 1);
        std::filesystem::remove(dir->file(file));
    }
    enters(2);  // the offered name; "Process Completed."
    EXPECT_EQ(menu_cmpn_bkp(), -2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Process Completed.");
    EXPECT_TRUE(dir->exists(stem + ".CBK"));
    for (const auto& [file, copy] : parts)
        EXPECT_FALSE(dir->exists(stem + copy)) << copy;

    dir->write_text("CAMPAIGN.SIT", "another campaign's situation");
    dir->write_text("RESULTS.DAT", "another campaign's battles");
    dir->write_text("DKOVAFLT.DAT", "DKOVA_MISSION 3\r\nDKOVA_FLIGHT 1\r\n");
    const std::string todays = "VICTORY_NODES\r\nUNSPECIFIED\r\n\r\nDEFEAT_NODES\r\nUNSPECIFIED\r\n";
    dir->write_text("KOVANODE.DAT", todays);
    boxes.clear();
    enters(3);  // the backup; "Warning!"; "Process Completed."
    // The turn, which would start afresh and delete them too, stays out.
    const uint8_t flags = File_Config.flags1;
    File_Config.flags1 |= CFG1_NO_SUPPLY_ADJUST;
    EXPECT_EQ(menu_cmpn_rstr(), -2);
    File_Config.flags1 = flags;
    for (const char* gone : {"CAMPAIGN.SIT", "RESULTS.DAT", "DKOVAFLT.DAT"})
        EXPECT_FALSE(dir->exists(gone)) << gone;
    EXPECT_EQ(read_text_file("KOVANODE.DAT"), todays);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, "Process Completed.");
    EXPECT_EQ(boxes[1].lines, (std::vector<std::string>{"The Campaign has been", "successfully restored.",
                                                        "The backup holds no victory",
                                                        "conditions: they are today's."}));
}

// With 36 backups the chooser scrolls; at its end a click on a row chooses
// that row's backup, and the warning names it: here the window's first whole
// row (row 25, from its row 1) and its last (the newest backup, from row
// 121).
TEST_F(CampaignCommandsTest, TheWarningNamesTheBackupClickedAtTheListsEnd)
{
    for (int i = 0; i < 36; ++i)
        for (const char* ext : {".CBK", ".MBK"})
            dir->write_text("S12" + std::to_string(10 + i) + "26" + ext, "x");
    const int L = fg_getmaxx() / 2 - 65, T = fg_getmaxy() / 2 - 110, C = L + 65;
    for (const auto& [y, want] : {std::pair{1, "S123526.CBK"}, {121, "S124526.CBK"}}) {
        boxes.clear();
        hb.wait_for(plat::kEventBox).key(0, 118).polls(3).click(L + 50, T + 50 + y).polls(3).click(
            C - 49 + 3, T + 196 + 3);
        hb.wait_for(plat::kEventBox).key(27, 0);  // "Warning!": Cancel
        const std::vector<std::string> before = files();
        EXPECT_EQ(menu_cmpn_rstr(), -2);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Warning!");
        EXPECT_EQ(boxes[0].lines.back(), want) << y;
        EXPECT_EQ(files(), before);
        EXPECT_TRUE(hb.script_done());
    }
}

// A backup is a .CBK: a name without an extension gets ".CBK"; every other
// name is refused before anything is asked or written, so no campaign file
// is compressed over and no backup is made that no restore lists.
TEST_F(CampaignCommandsTest, ABackupIsACbkAndEveryOtherNameIsRefused)
{
    const std::vector<std::string> six = {"MISSION.CFG",  "CAMPAIGN.CG",  "CAMPAIGN.SIT",
                                          "RESULTS.DAT", "KOVANODE.DAT", "DKOVAFLT.DAT"};
    for (const char* f : {"CAMPAIGN.SIT", "RESULTS.DAT", "KOVANODE.DAT", "DKOVAFLT.DAT"})
        dir->write_text(f, std::string(f) + " of this campaign");
    auto six_files = [&] {
        std::vector<std::vector<uint8_t>> bytes;
        for (const std::string& f : six)
            bytes.push_back(dir->read(f));
        return bytes;
    };
    // The backups' files in the folder, in name order.
    auto backup_files = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir->file(".")))
            for (const char* ext : {".CBK", ".MBK", ".SBK"})
                if (const std::string n = e.path().filename().string();
                    n.size() > 4 && upper_text(n.substr(n.size() - 4)) == ext)
                    names.push_back(n);
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::vector<uint8_t>> campaign = six_files();
    struct name_case {
        std::string typed;
        std::vector<std::string> made;  // none: refused
    };
    const std::vector<name_case> cases = {
        {"MISSION.CFG", {}},  {"CAMPAIGN.CG", {}},  {"CAMPAIGN.SIT", {}}, {"RESULTS.DAT", {}},
        {"KOVANODE.DAT", {}}, {"DKOVAFLT.DAT", {}}, {"FOO.MBK", {}},      {"FOO.SBK", {}},
        {"FOO.TXT", {}},      {"FOO.", {}},
        {"FOO", {"FOO.CBK", "FOO.MBK", "FOO.SBK"}},
        {"BAR.CBK", {"BAR.CBK", "BAR.MBK", "BAR.SBK"}},
    };
    const int L = 319 - 65, T = 199 - 110;
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        // The chooser's field clicked past its text, the offered name
        // rubbed out, the name typed, Enter to end the edit and Enter for OK.
        hb.wait_for(plat::kEventBox).polls(3).click(L + 80, T + 29).polls(3);
        for (int i = 0; i < 16; ++i)
            hb.key(8, 0);
        hb.type(c.typed).key(13, 0).polls(3).key(13, 0);
        enters(1);  // "Problem!" or "Process Completed."
        EXPECT_EQ(menu_cmpn_bkp(), -2);
        EXPECT_TRUE(hb.script_done());
        EXPECT_EQ(six_files(), campaign);
        EXPECT_EQ(backup_files(), c.made);
        ASSERT_EQ(boxes.size(), 1u);  // never "OK to Overwrite?"
        if (c.made.empty())
            EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"A backup's name must end in .CBK,",
                                                                "or have no extension (.CBK is then",
                                                                "added), and name no folder.",
                                                                "Nothing was written."}));
        else
            EXPECT_EQ(boxes[0].title, "Process Completed.");
        for (const std::string& f : backup_files())
            std::filesystem::remove(dir->file(f));
    }

    // A backup of another case chosen from the list is written under its own
    // spelling, and its other files beside it.
    dir->write_text("old.cbk", "an older backup");
    boxes.clear();
    hb.wait_for(plat::kEventBox).polls(3).key('o', 0).key(13, 0);
    enters(2);  // "OK to Overwrite?"; "Process Completed."
    EXPECT_EQ(menu_cmpn_bkp(), -2);
    EXPECT_EQ(six_files(), campaign);
    EXPECT_EQ(backup_files(), (std::vector<std::string>{"old.MBK", "old.SBK", "old.cbk"}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, "Process Completed.");
    dir->write_text("copy.cg", "");
    ASSERT_EQ(manip_files("old.cbk", "copy.cg", 0), 1);
    EXPECT_EQ(dir->read("copy.cg"), campaign[1]);
}

// A restore that fails before its journal is in place changes nothing and
// says so; one that fails after it has replaced files already, unloads the
// campaign from before the restore and tells how to go on.
TEST_F(CampaignCommandsTest, ARestoreThatFailsSaysWhetherFilesWereReplaced)
{
    dir->write_text("CAMPAIGN.SIT", "situation");
    enters(2);
    menu_cmpn_bkp();
    const plat::DosDate d = plat::current_date();
    std::string stem = default_backup_name(d.year, d.month, d.day);
    stem.back() = 'A';
    const std::vector<std::string> backed_up = files();
    struct failing_step {
        const char* file;
        bool replaced;
    };
    for (const failing_step c : {failing_step{plat::SAVE_JOURNAL, false}, failing_step{"MISSION.CFG", true}}) {
        SCOPED_TRACE(c.file);
        spoil();
        const std::vector<std::string> spoilt = files();
        boxes.clear();
        enters(3);  // the backup; "Warning!"; "Problem!"
        const std::string failing = c.file;
        plat::set_write_step_hook([&](const std::string& file, plat::WriteStep step) {
            return file == failing && step == plat::WriteStep::rename ? EIO : 0;
        });
        EXPECT_EQ(menu_cmpn_rstr(), -2);
        plat::set_write_step_hook(nullptr);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].title, "Problem!");
        if (c.replaced) {
            EXPECT_EQ(boxes[1].lines, (std::vector<std::string>{"The campaign's files were not all",
                                                                "replaced, and no campaign is loaded.",
                                                                "Open Campaign (File, Campaign) tries",
                                                                "to put the rest in place and load it;",
                                                                "or restore the backup again.",
                                                                std::string("MISSION.CFG: ") + std::strerror(EIO)}));
            EXPECT_EQ(read_text_file("CAMPAIGN.CG"), backed_up[0]);
            EXPECT_EQ(read_text_file("MISSION.CFG"), spoilt[1]);
            ASSERT_TRUE(plat::finish_saved_set("."));
            EXPECT_EQ(files(), backed_up);
        } else {
            // The folder's files could not be written: said so, naming
            // the file and why, and that nothing changed.
            ASSERT_GE(boxes[1].lines.size(), 2u);
            EXPECT_EQ(boxes[1].lines[0], "The files could not be written here:");
            EXPECT_EQ(boxes[1].lines.back(), "campaign file changed.");
            EXPECT_EQ(files(), spoilt);
        }
    }
}

// Once a restore has begun to replace the campaign's files, the campaign
// loaded before it is never saved over them: not after the question about
// unsaved work, not by the next save when the restore stopped half way.
TEST_F(CampaignCommandsTest, ARestoreNeverSavesTheCampaignItReplaces)
{
    dir->write_text("CAMPAIGN.SIT", "situation");
    const plat::DosDate d = plat::current_date();
    const std::string backup = default_backup_name(d.year, d.month, d.day);
    enters(2);  // the offered name; "Process Completed."
    menu_cmpn_bkp();
    const std::vector<std::string> backed_up = files();
    const uint8_t flags = File_Config.flags1;
    File_Config.flags1 |= CFG1_NO_SUPPLY_ADJUST;
    menu_cmpn_open();
    ASSERT_EQ(cmpn_loaded, 1);

    // Yes saves the work before anything is replaced: only a save that
    // succeeds (it clears the pending work) lets the restore go on to its
    // warning; cancelled there, nothing is replaced.
    changes[0] = 1;
    boxes.clear();
    enters(2);  // the backup; "Changes Made!": Yes
    hb.wait_for(plat::kEventBox).key(27, 0);  // "Warning!": Cancel
    EXPECT_EQ(menu_cmpn_rstr(), -2);
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes.front().title, "Changes Made!");
    EXPECT_EQ(boxes.back().title, "Warning!");
    // The plan holds no flight the player can fly: the save says so, and
    // saves all the same.
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0][0], "No Player's Flight!");
    EXPECT_EQ(work_pending(), 0);
    EXPECT_EQ(cmpn_loaded, 1);
    EXPECT_TRUE(hb.script_done());

    // Unsaved work in the campaign being replaced: "Changes Made!" asks
    // before anything is replaced. Cancel keeps the plan and its work and
    // restores nothing; No lets the work go, and the restore is not asked
    // again (its switch of mode finds nothing pending). The "Warning!" names
    // the backup chosen.
    spoil();
    const std::vector<std::string> spoilt_first = files();
    changes[0] = 1;
    boxes.clear();
    enters(1);  // the backup
    hb.wait_for(plat::kEventBox).key(27, 0);  // "Changes Made!": Cancel
    EXPECT_EQ(menu_cmpn_rstr(), -2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Changes Made!");
    EXPECT_EQ(files(), spoilt_first);
    EXPECT_EQ(work_pending(), 1);

    // Yes with a save that is refused (the folder's files are no longer the
    // ones loaded): the restore stops there, nothing replaced, work kept.
    boxes.clear();
    plan_test::messages().clear();
    enters(2);  // the backup; "Changes Made!": Yes
    EXPECT_EQ(menu_cmpn_rstr(), -2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Changes Made!");
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0][0], "Campaign Saved Elsewhere!");
    EXPECT_EQ(files(), spoilt_first);
    EXPECT_EQ(work_pending(), 1);
    EXPECT_TRUE(hb.script_done());

    boxes.clear();
    enters(1);    // the backup
    answer_no();  // "Changes Made!"
    enters(2);    // "Warning!"; "Process Completed."
    EXPECT_EQ(menu_cmpn_rstr(), -2);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].title, "Changes Made!");
    EXPECT_EQ(boxes[1].title, "Warning!");
    ASSERT_FALSE(boxes[1].lines.empty());
    EXPECT_EQ(boxes[1].lines.back(), backup + ".CBK");
    EXPECT_EQ(boxes[2].title, "Process Completed.");
    EXPECT_EQ(files(), backed_up);
    ASSERT_EQ(cmpn_loaded, 1);
    EXPECT_EQ(work_pending(), 0);

    // A restore that stops after its journal: the program is left with no
    // campaign, so a save writes nothing and says why.
    spoil();
    const std::vector<std::string> spoilt = files();
    changes[0] = 1;
    boxes.clear();
    enters(1);    // the backup
    answer_no();  // "Changes Made!"
    enters(2);    // "Warning!"; "Problem!"
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == "MISSION.CFG" && step == plat::WriteStep::rename ? EIO : 0;
    });
    EXPECT_EQ(menu_cmpn_rstr(), -2);
    plat::set_write_step_hook(nullptr);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].title, "Problem!");
    EXPECT_EQ(Global_Mode, 0);
    EXPECT_EQ(cmpn_loaded, 0);
    EXPECT_EQ(Num_Missions, 0);
    const std::vector<std::string> half = {backed_up[0], spoilt[1], spoilt[2]};
    ASSERT_EQ(files(), half);
    plan_test::messages().clear();
    EXPECT_LT(save_files(0), 1);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0][0], "No Campaign Loaded!");
    EXPECT_EQ(files(), half);
    EXPECT_TRUE(dir->exists(plat::SAVE_JOURNAL));

    // What the box tells: Open Campaign puts the rest in place and loads it.
    plan_test::messages().clear();
    boxes.clear();
    menu_cmpn_open();
    File_Config.flags1 = flags;
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(plan_test::messages().empty());
    EXPECT_EQ(files(), backed_up);
    EXPECT_EQ(cmpn_loaded, 1);
}

TEST_F(CampaignCommandsTest, ADamagedBackupChangesNothing)
{
    dir->write_text("CAMPAIGN.SIT", "situation");
    enters(2);
    menu_cmpn_bkp();
    const plat::DosDate d = plat::current_date();
    std::string stem = default_backup_name(d.year, d.month, d.day);
    stem.back() = 'A';
    std::vector<uint8_t> mbk = dir->read(stem + ".MBK");
    mbk.resize(mbk.size() - 6);
    dir->write(stem + ".MBK", mbk);
    spoil();
    const std::vector<std::string> spoilt = files();
    boxes.clear();
    enters(3);  // the backup; "Warning!"; "Problem!"
    EXPECT_EQ(menu_cmpn_rstr(), -2);
    EXPECT_EQ(files(), spoilt);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, "Problem!");
}

TEST_F(CampaignCommandsTest, ASituationCopyThatFailsIsReportedAsAPartialBackup)
{
    dir->write_text("CAMPAIGN.SIT", "situation");
    const plat::DosDate d = plat::current_date();
    const std::string stem = default_backup_name(d.year, d.month, d.day);
    std::filesystem::create_directory(dir->file(stem + ".SBK"));  // no file can be written there
    enters(2);  // the offered name; "Problem!"
    EXPECT_EQ(menu_cmpn_bkp(), -2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Problem!");
    EXPECT_EQ(boxes[0].lines[0], "Partial backup: CAMPAIGN.SIT could");
    EXPECT_TRUE(dir->exists(stem + ".CBK"));
    EXPECT_TRUE(dir->exists(stem + ".MBK"));

    // An older situation copy of the name goes with the new backup: a
    // restore would put it beside files of another period.
    const std::string next = default_backup_name(d.year, d.month, d.day);
    ASSERT_NE(next, stem);
    dir->write_text(next + ".SBK", "an older copy");
    boxes.clear();
    enters(2);  // the offered name; "Problem!"
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file.find(".SBK") != std::string::npos && step == plat::WriteStep::write ? EIO : 0;
    });
    EXPECT_EQ(menu_cmpn_bkp(), -2);
    plat::set_write_step_hook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].lines[0], "Partial backup: CAMPAIGN.SIT could");
    EXPECT_TRUE(dir->exists(next + ".CBK"));
    EXPECT_FALSE(dir->exists(next + ".SBK"));
}

// While another program holds the folder past the wait, the backup says so
// once, and nothing else: no compression failure follows, no copy is made.
TEST_F(CampaignCommandsTest, ABackupOfAHeldFolderSaysSoAloneAndWritesNothing)
{
    dir->write_text("CAMPAIGN.CG", "campaign");
    dir->write_text("MISSION.CFG", "mission");
    const plat::DosDate d = plat::current_date();
    const std::string stem = default_backup_name(d.year, d.month, d.day);
    plat::set_write_step_hook([](const std::string&, plat::WriteStep step) {
        if (step == plat::WriteStep::lock)
            return EWOULDBLOCK;
        return step == plat::WriteStep::wait ? 1 : 0;  // the wait over at once
    });
    enters(2);  // the offered name; "Folder In Use!"
    EXPECT_EQ(menu_cmpn_bkp(), -2);
    plat::set_write_step_hook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Folder In Use!");
    for (const char* ext : {".CBK", ".MBK", ".SBK"})
        EXPECT_FALSE(dir->exists(stem + ext)) << ext;
}

// A restore into a folder another copy of the program holds, or on a
// read-only disk, says which, and changes no campaign file.
TEST_F(CampaignCommandsTest, ARestoreIntoAHeldOrReadOnlyFolderSaysWhichAndChangesNothing)
{
    dir->write_text("CAMPAIGN.SIT", "situation");
    enters(2);  // the offered name; "Process Completed."
    menu_cmpn_bkp();
    const struct {
        const char* what;
        std::function<int(const std::string&, plat::WriteStep)> hook;
        std::string title, first;
    } cases[] = {
        {"a held folder",
         [](const std::string&, plat::WriteStep step) {
             return step == plat::WriteStep::lock ? EWOULDBLOCK : step == plat::WriteStep::wait ? 1 : 0;
         },
         "Folder In Use!", "Another copy of the program is using"},
        {"a read-only disk",
         [](const std::string&, plat::WriteStep step) { return step == plat::WriteStep::open ? EROFS : 0; },
         "Problem!", "This folder is on a read-only disk:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spoil();
        const std::vector<std::string> spoilt = files();
        boxes.clear();
        enters(3);  // the backup; "Warning!"; the box
        plat::set_write_step_hook(c.hook);
        EXPECT_EQ(menu_cmpn_rstr(), -2);
        plat::set_write_step_hook(nullptr);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].title, c.title);
        ASSERT_FALSE(boxes[1].lines.empty());
        EXPECT_EQ(boxes[1].lines[0], c.first);
        std::string text;
        for (const std::string& l : boxes[1].lines)
            text += l + " ";
        EXPECT_EQ(text.find("could not be expanded"), std::string::npos) << text;
        EXPECT_EQ(files(), spoilt);
    }
}

// A backup reads one save's files: while its read of MISSION.CFG is held,
// another program that loads and saves the campaign waits for it, and the
// backup's three files are those before that save.
TEST_F(CampaignCommandsTest, ABackupReadsOneSavesFilesWhileAnotherProgramSaves)
{
    dir->write_text("CAMPAIGN.CG", "campaign before");
    dir->write_text("MISSION.CFG", "mission before");
    dir->write_text("CAMPAIGN.SIT", "situation before");
    // Program B: holds the folder as its load does, then saves the three
    // files as one set. A wait for the folder is told, and lasts until A's
    // backup is over.
    OtherProgram b(
        [] {
            plat::FolderHold hold;
            if (!plat::finish_saved_set("", nullptr, nullptr, nullptr, &hold))
                return false;
            plat::SaveSet set;
            return plat::write_file_safely("CAMPAIGN.CG", "campaign after", 14) &&
                   plat::write_file_safely("MISSION.CFG", "mission after", 13) &&
                   plat::write_file_safely("CAMPAIGN.SIT", "situation after", 15) && set.publish();
        },
        OtherProgram::Waits);
    ASSERT_TRUE(b.running());
    char b_did = 0;
    bool held = false;
    plat::set_open_hook([&](const std::string& name) {
        if (held || upper_text(name) != "MISSION.CFG")
            return;
        held = true;
        b_did = b.start();
    });
    const plat::DosDate d = plat::current_date();
    const std::string stem = default_backup_name(d.year, d.month, d.day);
    enters(2);  // the offered name; "Process Completed."
    EXPECT_EQ(menu_cmpn_bkp(), -2);
    plat::set_open_hook(nullptr);
    const bool b_saved = b.finish();
    ASSERT_TRUE(held);
    EXPECT_EQ(b_did, 'W');
    EXPECT_TRUE(b_saved);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Process Completed.");
    EXPECT_EQ(read_text_file("MISSION.CFG"), "mission after");
    const std::vector<std::pair<std::string, std::string>> copies = {
        {".CBK", "campaign before"}, {".MBK", "mission before"}, {".SBK", "situation before"}};
    for (const auto& [ext, text] : copies) {
        ASSERT_EQ(manip_files((stem + ext).c_str(), "EXPANDED.TXT", 0, 0), 1) << ext;
        EXPECT_EQ(read_text_file("EXPANDED.TXT"), text) << ext;
    }
}

}  // namespace
