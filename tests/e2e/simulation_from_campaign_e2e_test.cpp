// A campaign of the sample world turned into a simulation by Alt+6 at each
// hour of the day (a new campaign at 08:00, after one sortie at 16:00, after
// two at 00:00), as a user goes on with it: the simulation runs from 00:00,
// its time of day the campaign's hour; it keeps every reservation and every
// ground group where it stood; it is saved, opened again, saved again
// unchanged and handed to the simulator by Alt+E (exit code 2). And an
// Alt+6 whose write is refused leaves the campaign as it was: a campaign
// save afterwards writes the mission file a save before it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/mission_file.h"
#include "kit/countbox.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/timeslots.h"
#include "platform/input.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "shell/modes.h"
#include "shell/save_sequence.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

// Where every ground group of the plan stands, in offset units (2048 a
// sector: the simulator's file counts offsets from another corner of the
// sector), in order.
std::vector<std::pair<long, long>> ground_positions()
{
    std::vector<std::pair<long, long>> at;
    for (int i = 0; i < Qty_Gr_Ms; ++i)
        for (int k = 0; ground_miss[i] != nullptr && k < ground_miss[i]->count && k < MAX_MEMBERS; ++k)
            if (const group* g = ground_miss[i]->groups[k]; g != nullptr)
                at.emplace_back(g->pos.x * 2048L + g->pos.x_off, g->pos.y * 2048L + g->pos.y_off);
    std::sort(at.begin(), at.end());
    return at;
}

// The reservations of every airbase and port of the plan.
int reservations_held()
{
    int n = 0;
    for (int i = 0; i < airbase_qty; ++i)
        n += Airbase[i] != nullptr ? Airbase[i]->tslot_qty : 0;
    for (int i = 0; i < port_qty; ++i)
        n += Port[i] != nullptr ? Port[i]->tslot_qty : 0;
    return n;
}

// The mission lists name an air mission's base by the base record of its
// start site: every one names the base the mission starts at.
void expect_bases_named_by_their_records()
{
    int named = 0;
    for (int i = 0; i < Qty_Pl_Ms; ++i) {
        const int site = plane_miss[i]->start_site;
        const base* b = site >= 0 ? find_airbase(site) : nullptr;
        if (b == nullptr)
            continue;
        ASSERT_NE(base_ref[site], nullptr);
        EXPECT_STREQ(base_ref[site]->name, b->name) << "mission " << plane_miss[i]->number;
        ++named;
    }
    EXPECT_GT(named, 0);
}

// The time Flight Control's Time counter holds for the selected waypoint:
// what a click on its arrows counts on from.
long flight_control_time()
{
    const mwindow* w = Window[WIN_FLIGHT_CONTROL];
    return w != nullptr && w->widgets != nullptr && w->widgets->counters.size() > 4
               ? w->widgets->counters[4]->get_current()
               : -1;
}

int lines_starting(const std::string& text, const std::string& word)
{
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        n += at == 0 || text[at - 1] == '\n';
    return n;
}

class SimulationFromCampaign : public shell_test::BoxRecordingRunTest {
protected:
    SimulationFromCampaign() : BoxRecordingRunTest("vk_sim_from_cmpn_") {}

    // The boxes' titles shown since the last look, which are then forgotten.
    std::vector<std::string> titles()
    {
        std::vector<std::string> t;
        for (const shown_box& b : boxes)
            t.push_back(b.title);
        boxes.clear();
        return t;
    }

    // After `periods` sorties the campaign's clock is at `hour`: Alt+6 and
    // Enter on the victory conditions (first Yes on "Changes Made!" when
    // the load took in a sortie); Ctrl+S; a second sitting opens TEMP2.CFG,
    // saves it and returns to the simulator.
    void converts_saves_and_flies(int periods, int hour)
    {
        campaign(periods);
        std::vector<std::pair<long, long>> stood;
        int reserved = -1;
        std::string saved;
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            ASSERT_EQ(Global_Mode, 1);
            EXPECT_EQ(world_status_conf[1], hour);
            stood = ground_positions();
            reserved = reservations_held();
            const bool asks_to_save = work_pending() != 0;
            hb.polls(2).press('6', plat::kAlt);
            if (asks_to_save)
                hb.wait_for(plat::kEventBox).key(13, 0);  // Changes Made!: Yes
            hb.wait_for(plat::kEventBox).marker([&] {
                // The victory dialog offers the campaign's time of day first.
                EXPECT_EQ(world_status_mssn[1], hour);
            });
            hb.key(13, 0);
            hb.polls(20).wait_for(plat::kEventMainLoop).marker([&] {
                EXPECT_EQ(Global_Mode, 2);
                EXPECT_STREQ(simfile, "TEMP2.CFG");
                EXPECT_EQ(world_status_conf[1], 0);
                // The player's flight flies within the simulation's hours.
                EXPECT_EQ(verify_player_mission(), 1);
                EXPECT_EQ(ground_positions(), stood);
                EXPECT_EQ(reservations_held(), reserved);
                expect_bases_named_by_their_records();
                hb.press('s', plat::kCtrl).polls(20).wait_for(plat::kEventMainLoop).marker([&] {
                    EXPECT_EQ(work_pending(), 0);
                    saved = read_text_file("TEMP2.CFG");
                    hb.press('x', plat::kAlt);
                });
            });
        });
        EXPECT_EQ(run({"CAMPAIGN"}), 0);
        const std::vector<std::string> shown = titles();
        // After a sortie the load first names the flight the player flies
        // in place of the one that flew the period.
        const std::vector<std::string> after_sortie = {"Player's Flight Changed!", "Changes Made!"};
        EXPECT_EQ(shown, periods > 0 ? after_sortie : std::vector<std::string>{});
        ASSERT_FALSE(saved.empty());
        EXPECT_NE(saved.find("WORLD_STATUS 0 " + std::to_string(hour) + " "), std::string::npos);
        EXPECT_EQ(lines_starting(saved, "TIMESLOT "), reserved);
        shell_test::release_program();
        shell_test::reset_program_state();

        // Opened again, saved unchanged, and handed to the simulator.
        std::string again;
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            EXPECT_EQ(Global_Mode, 2);
            EXPECT_STREQ(simfile, "TEMP2.CFG");
            expect_bases_named_by_their_records();
            hb.press('s', plat::kCtrl).polls(20).wait_for(plat::kEventMainLoop).marker([&] {
                again = read_text_file("TEMP2.CFG");
                hb.press('e', plat::kAlt).polls(20);
            });
        });
        EXPECT_EQ(run({"SIMULATOR", "TEMP2.CFG"}), 2);
        EXPECT_TRUE(titles().empty());
        EXPECT_EQ(again, saved);
        EXPECT_EQ(read_text_file("KORVAN/ADDON1.CFG"), saved);
    }
};

TEST_F(SimulationFromCampaign, ANewCampaignAt0800)
{
    converts_saves_and_flies(0, 8);
}

TEST_F(SimulationFromCampaign, AfterASortieAt1600)
{
    converts_saves_and_flies(1, 16);
}

TEST_F(SimulationFromCampaign, AfterTwoSortiesAt0000)
{
    converts_saves_and_flies(2, 0);
}

// TEMP2.CFG a folder: the write is refused, its box and the conversion's
// box are shown, and the campaign is as it was: saved again, its mission
// file is the one saved before the Alt+6, nothing is left unsaved, and
// Flight Control shows the campaign's time again, not the simulator's.
TEST_F(SimulationFromCampaign, ARefusedWriteLeavesTheCampaignAsItWas)
{
    campaign(1);
    std::string before, after;
    long time_shown = -1;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        hb.press('s', plat::kCtrl).polls(20).wait_for(plat::kEventMainLoop).marker([&] {
            ASSERT_EQ(work_pending(), 0);
            before = read_text_file("MISSION.CFG");
            time_shown = flight_control_time();
            ASSERT_GE(time_shown, 16 * 3600L);
            std::filesystem::create_directory("TEMP2.CFG");
            boxes.clear();
            hb.press('6', plat::kAlt);
            hb.wait_for(plat::kEventBox).key(13, 0);  // the victory conditions
            hb.wait_for(plat::kEventBox).key(13, 0);  // the write refused
            hb.wait_for(plat::kEventBox).key(13, 0);  // the conversion's trouble
            hb.polls(20).wait_for(plat::kEventMainLoop).marker([&] {
                EXPECT_EQ(Global_Mode, 1);
                EXPECT_EQ(work_pending(), 0);
                EXPECT_EQ(flight_control_time(), time_shown);
                hb.press('s', plat::kCtrl).polls(20).wait_for(plat::kEventMainLoop).marker([&] {
                    after = read_text_file("MISSION.CFG");
                    hb.press('x', plat::kAlt);
                });
            });
        });
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    const std::vector<std::string> shown = titles();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Save Failed!");
    EXPECT_EQ(shown[1], "Trouble!");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after, before);
}

}  // namespace
