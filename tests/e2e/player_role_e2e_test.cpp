// The player's flight on the sample simulation, as a user meets it: a save
// whose player's flight can no longer be flown names the flight in its
// place, or is refused with a box that says why; and a waypoint added
// before the start keeps the start on its waypoint in the saved file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/player_flight_file.h"
#include "kit/msgbox.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "planning/player_flight.h"
#include "planning/route_edit.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/menu_commands.h"
#include "shell/modes.h"
#include "shell/sim_commands.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

class PlayerRoleOnWorld : public shell_test::BoxRecordingRunTest {
protected:
    PlayerRoleOnWorld() : BoxRecordingRunTest("vk_e2e_player_role_") {}

    // Every flight of the player's aircraft lands at 18:00, far past the
    // simulation's hours (00:00 to 07:59), but those in `spare`.
    static void land_at_eighteen(const std::vector<const flight*>& spare)
    {
        for (dblink* d = flts_start; d != nullptr; d = d->next) {
            auto* f = static_cast<flight*>(d);
            if (f->ac_type != 5 || f->wpt_count < 2 || std::find(spare.begin(), spare.end(), f) != spare.end())
                continue;
            FULL_WYPT_TYPE* landing = f->wpts[f->wpt_count - 1];
            landing->hour = 18;
            landing->minute = landing->second = 0;
        }
    }
    // SAMPLE.CFG edited as a user edits it, before the program starts:
    // each text replaced once.
    static void edit_sample(const std::vector<std::pair<std::string, std::string>>& edits)
    {
        std::string text = read_text_file("SAMPLE.CFG");
        for (const auto& [from, to] : edits) {
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        write_text_file("SAMPLE.CFG", text);
    }
    // The first flight of the player's aircraft other than f.
    static const flight* another_player_type(const flight* f)
    {
        for (dblink* d = flts_start; d != nullptr; d = d->next)
            if (auto* o = static_cast<flight*>(d); o != f && o->ac_type == 5)
                return o;
        return nullptr;
    }
};

// The player's strike lands at 18:00: Ctrl+S gives the role to another
// flight of the player's aircraft, and the box names both; the save is made
// with the new player's flight first in the file.
TEST_F(PlayerRoleOnWorld, AStrikeLandingAtEighteenGivesWayAndTheBoxNamesTheNewFlight)
{
    std::string was, now;
    const flight* taking = nullptr;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        const flight* player = current_player_flight();
        ASSERT_NE(player, nullptr);
        taking = another_player_type(player);
        ASSERT_NE(taking, nullptr);
        was = player_flight_text();
        land_at_eighteen({taking});
        changes[3] = 1;
        hb.press('s', plat::kCtrl);
        hb.wait_for(plat::kEventBox).key(13, 0);
        // The briefing describes the new player's flight: its update is
        // asked (OK).
        hb.wait_for(plat::kEventBox).key(13, 0);
        hb.wait_for(plat::kEventMainLoop).polls(5).marker([&] {
            now = player_flight_text();
            EXPECT_EQ(current_player_flight(), taking);
            EXPECT_EQ(work_pending(), 0);
            hb.press('x', plat::kAlt);
        });
    });
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, "Update Briefing File?");
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    ASSERT_FALSE(boxes[0].lines.empty());
    EXPECT_EQ(boxes[0].lines.back(), "The player now flies " + now + ".");
    EXPECT_EQ(now.rfind("Ms 1 Flt 1: ", 0), 0u) << now;  // the simulator's first slot
    EXPECT_NE(read_text_file("SAMPLE.CFG").find("CONDITION"), std::string::npos);
}

// The strike's landing set to 18:00 in SAMPLE.CFG itself: the file's
// player's flight (flight 0 of mission 0) cannot be flown, and the start-up
// says so and names the escort that takes the role. Ctrl+S then only asks
// for the briefing of the new player's flight, and writes the escort first.
TEST_F(PlayerRoleOnWorld, AFileWhosePlayersFlightCannotBeFlownNamesTheFlightThatTakesItAtLoad)
{
    edit_sample({{"LANDING 6 20 0", "LANDING 18 0 0"}});
    std::string now;
    hb.wait_for(plat::kEventBox).key(13, 0);
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ASSERT_EQ(boxes.size(), 1u);
        now = player_flight_text();
        hb.press('s', plat::kCtrl);
        hb.wait_for(plat::kEventBox).key(13, 0);  // the briefing's update
        hb.wait_for(plat::kEventMainLoop).polls(5).press('x', plat::kAlt);
    });
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(now, "Ms 1 Flt 2: 2 SLX Escort");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    const std::vector<std::string> told = {"The file's player's flight, Ms 1 Flt 1: 4 SLX Strike,", "cannot be flown.",
                                           "The player now flies " + now + "."};
    EXPECT_EQ(boxes[0].lines, told);
    EXPECT_EQ(boxes[1].title, "Update Briefing File?");
    const std::string saved = read_text_file("SAMPLE.CFG");
    EXPECT_LT(saved.find("FLIGHT 2 SLX ESCORT"), saved.find("FLIGHT 4 SLX STRIKE"));
}

// No flight of the player's aircraft in SAMPLE.CFG can be flown (the strike
// and its escort land at 18:00, the patrol takes off before 00:00): the
// start-up says that none is left and how to plan one; an open of the file
// as Open Simulation reads it says the same.
TEST_F(PlayerRoleOnWorld, AFileWithNoFlightThePlayerCanFlySaysSoAtLoadAndAtOpen)
{
    edit_sample({{"LANDING 6 20 0", "LANDING 18 0 0"},
                 {"LANDING 6 18 0", "LANDING 18 0 0"},
                 {"TAKE_OFF 3 30 0", "TAKE_OFF -1 30 0"}});
    bool opened = false;
    hb.wait_for(plat::kEventBox).key(13, 0);
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        EXPECT_EQ(current_player_flight(), nullptr);
        hb.wait_for(plat::kEventBox).key(13, 0);
        opened = open_sim_mission("SAMPLE.CFG") == 1;
        EXPECT_EQ(current_player_flight(), nullptr);
        hb.polls(5).press('x', plat::kAlt);
    });
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(opened);
    ASSERT_EQ(boxes.size(), 2u);
    for (const shown_box& b : boxes) {
        EXPECT_EQ(b.title, "Player's Flight Changed!");
        ASSERT_GE(b.lines.size(), 3u);
        EXPECT_EQ(b.lines[0], "The file's player's flight, Ms 1 Flt 1: 4 SLX Strike,");
        EXPECT_EQ(b.lines[2].rfind("No flight the player can fly is left", 0), 0u) << b.lines[2];
    }
}

// No flight of the player's aircraft can be flown: Ctrl+S and the Yes of
// "Changes Made!" at Exit say why and that nothing was saved; the program
// stays open after the refused save at Exit, and the file is as it was.
TEST_F(PlayerRoleOnWorld, NoFlightThePlayerCanFlyRefusesEverySaveWithABox)
{
    const std::string before = read_text_file("SAMPLE.CFG");
    bool stayed = false;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        land_at_eighteen({});
        changes[3] = 1;
        hb.press('s', plat::kCtrl);
        hb.wait_for(plat::kEventBox).key(13, 0);
        hb.polls(10).marker([&] {
            // Exit to DOS: "Changes Made!" Yes, then the refusal's box.
            hb.wait_for(plat::kEventBox).key(13, 0);
            hb.wait_for(plat::kEventBox).key(13, 0);
            EXPECT_EQ(menu_file_2dos(), 0);
            stayed = true;
            EXPECT_EQ(work_pending(), 1);
            hb.polls(5).press('x', plat::kAlt);
        });
    });
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(read_text_file("SAMPLE.CFG"), before);
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "No Player's Flight!");
    ASSERT_FALSE(boxes[0].lines.empty());
    EXPECT_EQ(boxes[0].lines.back(), "Nothing was saved.");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].title, "Changes Made!");
    EXPECT_EQ(boxes[2].title, "No Player's Flight!");
    EXPECT_EQ(boxes[2].lines.back(), "Nothing was saved; the program stays open.");
    EXPECT_TRUE(stayed);
}

// Set Start on the strike's landing, Add on its 3rd waypoint, Ctrl+S: the
// file's route has the new waypoint and the start still on the landing.
TEST_F(PlayerRoleOnWorld, AWaypointAddedBeforeTheStartKeepsTheStartOnTheLanding)
{
    int count = 0;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        flight* f = current_player_flight();
        ASSERT_NE(f, nullptr);
        f->cur_wpt = f->wpt_count - 1;
        ASSERT_EQ(add_wpt(f, f->wpts[2], nullptr, nullptr), 1);
        count = f->wpt_count;
        EXPECT_EQ(f->cur_wpt, count - 1);
        hb.press('s', plat::kCtrl).polls(20).press('x', plat::kAlt);
    });
    ASSERT_EQ(run(), 0);
    ASSERT_GT(count, 3);
    const std::string saved = read_text_file("SAMPLE.CFG");
    const std::string route = "WP_ROUTE " + std::to_string(count) + " 0 " + std::to_string(count - 1) + "\r\n";
    EXPECT_NE(saved.find(route), std::string::npos) << route;
    EXPECT_TRUE(boxes.empty());
}

// A campaign's start-up keeps the player's flight its last save named when
// that flight can still be flown, though other flights could be flown too
// and the role would otherwise go to the first of them.
TEST_F(PlayerRoleOnWorld, ACampaignStartKeepsThePlayersFlightItsLastSaveNamed)
{
    campaign(0);
    ASSERT_EQ(read_text_file("DKOVAFLT.DAT"), "DKOVA_MISSION 3\r\nDKOVA_FLIGHT 1\r\n");
    // Every flight of the player's side may be flown.
    verify_flight_flyable_test_stand_in = [](flight* f) {
        return f != nullptr && f->allegiance == 0 && f->wpt_count >= 2 ? 1 : 0;
    };
    struct stand_in_reset {
        ~stand_in_reset() { verify_flight_flyable_test_stand_in = nullptr; }
    } reset;
    std::string now;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        now = player_flight_text();
        hb.press('x', plat::kAlt);
    });
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(now, "Ms 4 Flt 2: 2 SLX Escort");
    EXPECT_TRUE(boxes.empty()) << boxes[0].title;
}

}  // namespace
