// Backup and Restore Campaign on the sample world, as a user meets them
// after sorties: a restore brings back the campaign as it was at the backup,
// its victory conditions with it, in memory and in the next save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/msgbox.h"
#include "model/campaign_marker.h"
#include "model/lists.h"
#include "model/site.h"
#include "model/victory.h"
#include "platform/input.h"
#include "shell/modes.h"
#include "support/program_run.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace {

class BackupOnWorld : public shell_test::BoxRecordingRunTest {
protected:
    BackupOnWorld() : BoxRecordingRunTest("vk_e2e_backup_") {}

    // The victory conditions in memory as "list:SITE:side", in list order.
    static std::vector<std::string> victory_list()
    {
        std::vector<std::string> out;
        for (dblink* d = vic_start; d != nullptr; d = d->next) {
            const auto* v = static_cast<const victory_c*>(d);
            if (v->site != nullptr)
                out.push_back(std::to_string(v->node_kind) + ":" + v->site->name + ":" + std::to_string(v->side));
        }
        return out;
    }
    // The user's edit: NATO's victory list replaced by one site, Lillnes.
    static void nato_list_is_lillnes()
    {
        Target_Site* lillnes = nullptr;
        for (dblink* d = tgts_start; d != nullptr && lillnes == nullptr; d = d->next)
            if (std::string(static_cast<Target_Site*>(d)->name) == "Lillnes")
                lillnes = static_cast<Target_Site*>(d);
        ASSERT_NE(lillnes, nullptr);
        for (victory_c& v : vic_cond)
            if (v.site != nullptr && v.node_kind == 0)
                v.reset();
        for (victory_c& v : vic_cond)
            if (v.site == nullptr) {
                v.site = lillnes;
                v.side = 0;
                v.node_kind = 0;
                break;
            }
        ++changes[CHANGE_EDITS];
    }
    // Once the load (and the boxes it shows) is over, Ctrl+S, every box of
    // the save answered with Enter.
    void save_after_load()
    {
        hb.wait_for(plat::kEventMainLoop).polls(4).press('s', plat::kCtrl).answer_boxes(13, 0).polls(4);
    }
    // File, Campaign, and the cascade's row that the letters reach.
    void campaign_row(const std::string& letters)
    {
        hb.move(30, 2).polls(4).key(0, plat::scan::Down).polls(4).key(0, plat::scan::Right).polls(4);
        for (char c : letters)
            hb.key(static_cast<unsigned char>(c), 0).polls(2);
        hb.key(13, 0);
    }
    // Backup Campaign under the offered name.
    void back_up()
    {
        campaign_row("b");
        hb.wait_for(plat::kEventBox).key(13, 0);  // the offered name
        hb.wait_for(plat::kEventBox).key(13, 0);  // Process Completed.
    }
    // Restore Campaign of the folder's backup.
    void restore()
    {
        campaign_row("rr");
        hb.wait_for(plat::kEventBox).key(13, 0);  // the backup
        hb.wait_for(plat::kEventBox).key(13, 0);  // Warning!
        hb.answer_boxes(13, 0);                   // the load's boxes, Process Completed.
    }
};

// The hour of the backup: the periods flown before it (08:00, 16:00 and
// 00:00 of the next day).
class BackupAtHour : public BackupOnWorld, public testing::WithParamInterface<int> {};

// The issue's own way, at each hour: a backup made with the campaign's
// victory list; a sortie; the list replaced by Lillnes and saved; Restore
// of that backup. The campaign is back at the backup's hour with the
// backup's list, and the next save writes that list.
TEST_P(BackupAtHour, ARestoreBringsBackTheBackupsVictoryConditions)
{
    const int periods = GetParam();
    const char* const hours[] = {"08:00", "16:00", "00:00"};
    campaign(periods);
    std::string clock_then, file_then;
    std::vector<std::string> list_then;
    // Saved first, as a backup holds the last save.
    save_after_load();
    hb.marker([&] {
        clock_then = cmpn_time_str;
        list_then = victory_list();
        file_then = read_text_file("KOVANODE.DAT");
    });
    back_up();
    hb.wait_for(plat::kEventMainLoop).polls(4).press('x', plat::kAlt);
    ASSERT_EQ(run(), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "Process Completed.");
    EXPECT_NE(clock_then.find(hours[periods]), std::string::npos) << clock_then;
    ASSERT_FALSE(list_then.empty());
    bool copied = false;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        copied = copied || e.path().extension() == ".VBK";
    EXPECT_TRUE(copied);

    shell_test::release_program();
    shell_test::reset_program_state();
    ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
    boxes.clear();
    std::string saved_changed, clock_restored, saved_after;
    std::vector<std::string> list_restored;
    size_t before_restore = 0;
    hb.answer_boxes(13, 0);  // the load after the sortie
    hb.wait_for(plat::kEventMainLoop).polls(4).marker([&] { nato_list_is_lillnes(); });
    hb.press('s', plat::kCtrl).answer_boxes(13, 0).polls(4).marker([&] {
        saved_changed = read_text_file("KOVANODE.DAT");
        before_restore = boxes.size();
    });
    restore();
    hb.polls(4).marker([&] {
        clock_restored = cmpn_time_str;
        list_restored = victory_list();
    });
    hb.press('s', plat::kCtrl).answer_boxes(13, 0).polls(4).marker([&] {
        saved_after = read_text_file("KOVANODE.DAT");
        EXPECT_EQ(work_pending(), 0);
    });
    hb.polls(2).press('x', plat::kAlt);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(saved_changed.rfind("VICTORY_NODES\r\nLILLNES\r\nNATO\r\nUNSPECIFIED\r\n", 0), 0u);
    EXPECT_EQ(clock_restored, clock_then);
    EXPECT_EQ(list_restored, list_then);
    EXPECT_EQ(saved_after, file_then);
    ASSERT_GT(boxes.size(), before_restore);
    EXPECT_EQ(boxes.back().title, "Process Completed.");
    EXPECT_EQ(boxes.back().lines,
              (std::vector<std::string>{"The Campaign has been", "successfully restored."}));
}

INSTANTIATE_TEST_SUITE_P(Hours, BackupAtHour, testing::Values(0, 1, 2));

// A backup made before backups carried the victory conditions (no .VBK):
// the restore puts back the rest, keeps today's list, and its closing box
// says that the victory conditions are today's.
TEST_F(BackupOnWorld, ARestoreOfABackupWithoutVictoryConditionsKeepsTodaysAndSaysSo)
{
    campaign(1);
    std::string clock_then, todays_file, file_after, clock_after;
    std::vector<std::string> todays_list, list_after;
    size_t before_restore = 0;
    save_after_load();
    hb.marker([&] { clock_then = cmpn_time_str; });
    back_up();
    hb.wait_for(plat::kEventMainLoop).polls(4).marker([&] {
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".VBK")
                std::filesystem::remove(e.path());
        nato_list_is_lillnes();
        todays_list = victory_list();
    });
    hb.press('s', plat::kCtrl).answer_boxes(13, 0).polls(4).marker([&] {
        todays_file = read_text_file("KOVANODE.DAT");
        before_restore = boxes.size();
    });
    restore();
    hb.polls(4).marker([&] {
        list_after = victory_list();
        file_after = read_text_file("KOVANODE.DAT");
        clock_after = cmpn_time_str;
    });
    hb.polls(2).press('x', plat::kAlt);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(todays_file.rfind("VICTORY_NODES\r\nLILLNES\r\nNATO\r\nUNSPECIFIED\r\n", 0), 0u);
    EXPECT_EQ(list_after, todays_list);
    EXPECT_EQ(file_after, todays_file);
    EXPECT_EQ(clock_after, clock_then);
    ASSERT_GT(boxes.size(), before_restore);
    EXPECT_EQ(boxes.back().title, "Process Completed.");
    EXPECT_EQ(boxes.back().lines, (std::vector<std::string>{"The Campaign has been", "successfully restored.",
                                                            "The backup holds no victory",
                                                            "conditions: they are today's."}));
}

}  // namespace
