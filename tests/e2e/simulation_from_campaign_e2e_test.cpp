// A campaign of the sample world turned into a simulation by Alt+6 at each
// hour of the day (a new campaign at 08:00, after one sortie at 16:00, after
// two at 00:00), as a user goes on with it: the simulation runs from 00:00,
// its time of day the campaign's hour; it keeps every reservation and every
// ground and sea group where it stood, due on at the times its route gives
// (a convoy beside its escort); it is saved, opened again, saved again
// unchanged and handed to the simulator by Alt+E (exit code 2). And an
// Alt+6 whose write is refused leaves the campaign as it was: a campaign
// save afterwards writes the mission file a save before it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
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

// A sea or ground group as a mission file holds it: its mission's side and
// purpose, its task, its place (sector and offset, 2048 to the sector), its
// staging waypoint and its waypoints' places and times in seconds.
struct filed_group {
    bool sea = false;
    std::string mission, task;
    double x = 0, y = 0;
    int staging = 0;
    struct waypoint {
        double x, y;
        long time;
    };
    std::vector<waypoint> wpts;
};

// Every sea and ground group of a mission file, named by its mission's
// number and its place in the mission.
std::map<std::pair<int, int>, filed_group> filed_groups(const std::string& text)
{
    std::map<std::pair<int, int>, filed_group> groups;
    std::istringstream in(text);
    std::string line;
    int mission = -1, member = 0;
    bool sea = false;
    std::string kind;
    filed_group* g = nullptr;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        if (w[0] == "MISSION" && w.size() > 3) {
            mission = w[1] == "PLANE" ? -1 : std::stoi(w[w.size() - 2]);
            sea = w[1] == "SHIP";
            kind = w[1] + " " + w[2] + " " + w[3];
            member = 0;
            g = nullptr;
        } else if (w[0] == "GROUP" && mission >= 0) {
            g = &groups[{mission, member++}];
            g->sea = sea;
            g->mission = kind;
            g->task = w.size() > 3 ? w[3] : "";
        } else if (g != nullptr && w[0] == "3DP" && w.size() >= 6) {
            g->x = std::stoi(w[1]) + std::stoi(w[4]) / 2048.0;
            g->y = std::stoi(w[2]) + std::stoi(w[5]) / 2048.0;
        } else if (g != nullptr && w[0] == "WP_ROUTE" && w.size() >= 4) {
            g->staging = std::stoi(w[3]);
        } else if (g != nullptr && w[0] == "WAYPOINT" && w.size() >= 10 && w[1] != "99") {
            const size_t n = w.size();
            g->wpts.push_back({std::stoi(w[2]) + std::stoi(w[5]) / 2048.0, std::stoi(w[3]) + std::stoi(w[6]) / 2048.0,
                               std::stol(w[n - 3]) * 3600 + std::stol(w[n - 2]) * 60 + std::stol(w[n - 1])});
        }
    }
    return groups;
}

// Every sea and ground group of the simulation stands within two sectors
// of its place in the campaign's mission file (the files count offsets
// from different corners of a sector); the simulation's mission 0 is the
// player's, numbered `player` in the campaign, and the campaign's mission 0
// takes that number. One under way on its staging leg is due at the leg's
// end when its pace on the leg brings it there: where the leg's times put
// its place is within a quarter hour of the simulation's 00:00 (one waiting
// at a waypoint stands there from its arrival to its leaving).
void expect_groups_where_the_campaign_has_them(const std::string& campaign, const std::string& sim, int player)
{
    const auto before = filed_groups(campaign), after = filed_groups(sim);
    ASSERT_EQ(before.size(), after.size());
    int sea = 0, under_way = 0;
    for (const auto& [key, g] : after) {
        SCOPED_TRACE(testing::Message() << "mission " << key.first << " group " << key.second);
        const std::pair<int, int> in_campaign{key.first == player ? 0 : key.first, key.second};
        ASSERT_EQ(before.count(in_campaign), 1u);
        const filed_group& was = before.at(in_campaign);
        EXPECT_LE(std::hypot(g.x - was.x, g.y - was.y), 2.0)
            << "at " << g.x << " " << g.y << ", in the campaign at " << was.x << " " << was.y;
        sea += g.sea;
        const int k = g.staging;
        if (k < 0 || k + 1 >= static_cast<int>(g.wpts.size()))
            continue;
        const filed_group::waypoint &a = g.wpts[k], &b = g.wpts[k + 1];
        if (!(a.time <= 0 && b.time > 0))
            continue;
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        if (len2 == 0)
            continue;
        ++under_way;
        const double f = std::clamp(((g.x - a.x) * dx + (g.y - a.y) * dy) / len2, 0.0, 1.0);
        EXPECT_LE(std::fabs(a.time + f * (b.time - a.time)), 900.0)
            << "the leg from " << a.x << " " << a.y << " at " << a.time << " s to " << b.x << " " << b.y << " at "
            << b.time << " s puts " << g.x << " " << g.y << " elsewhen";
    }
    EXPECT_GT(sea, 0);
    EXPECT_GT(under_way, 0);
}

// How far NATO's supply ship stands from its escort, in sectors; -1 when
// no NATO sea supply mission holds both.
double supply_ship_from_escort(const std::string& file)
{
    const auto groups = filed_groups(file);
    for (const auto& [key, ship] : groups) {
        if (ship.mission != "SHIP NATO SEA_SUPPLY" || ship.task != "SUPPLY")
            continue;
        for (const auto& [other, escort] : groups)
            if (other.first == key.first && escort.task == "ESCORT")
                return std::hypot(ship.x - escort.x, ship.y - escort.y);
    }
    return -1;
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
        std::string saved, campaign_file;
        int player = -1;
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            ASSERT_EQ(Global_Mode, 1);
            EXPECT_EQ(world_status_conf[1], hour);
            stood = ground_positions();
            reserved = reservations_held();
            player = plane_mission::player_mission;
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
                campaign_file = read_text_file("MISSION.CFG");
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
        expect_groups_where_the_campaign_has_them(campaign_file, saved, player);
        // The convoy sails on together: NATO's supply ship stands as far
        // from its escort as in the campaign, beside it.
        const double apart = supply_ship_from_escort(campaign_file);
        ASSERT_GE(apart, 0);
        EXPECT_LE(apart, 4.0);
        EXPECT_NEAR(supply_ship_from_escort(saved), apart, 1.0);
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
