// The player's flight on the sample simulation, as a user meets it: a save
// whose player's flight can no longer be flown names the flight in its
// place, or is refused with a box that says why; and a waypoint added
// before the start keeps the start on its waypoint in the saved file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <filesystem>

#include "files/player_flight_file.h"
#include "kit/button.h"
#include "kit/dropbox.h"
#include "kit/msgbox.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "planning/player_flight.h"
#include "planning/route_edit.h"
#include "platform/input.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "shell/menu_commands.h"
#include "shell/modes.h"
#include "shell/sim_commands.h"
#include "support/program_run.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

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
    // A box's lines as one text.
    static std::string text_of(const shown_box& b)
    {
        std::string t;
        for (const std::string& l : b.lines)
            t += (t.empty() ? "" : " ") + l;
        return t;
    }
    // The numbers the player's-flight file holds for the player's flight
    // now (its mission's number and its slot).
    static std::string file_of_player_flight()
    {
        const flight* f = current_player_flight();
        if (f == nullptr)
            return "DKOVA_MISSION -1\r\nDKOVA_FLIGHT -1\r\n";
        return "DKOVA_MISSION " + std::to_string(f->mission->number) + "\r\nDKOVA_FLIGHT " + std::to_string(f->index) +
               "\r\n";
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
    std::string was, taking_text, now;
    const flight* taking = nullptr;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        const flight* player = current_player_flight();
        ASSERT_NE(player, nullptr);
        taking = another_player_type(player);
        ASSERT_NE(taking, nullptr);
        was = player_flight_text();
        taking_text = flight_text(taking);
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
    ASSERT_FALSE(boxes[1].lines.empty());
    EXPECT_EQ(boxes[1].lines[0], "The player's flight has changed");
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    ASSERT_FALSE(boxes[0].lines.empty());
    // Both flights named as the list showed them before the save put the
    // new player's flight first; and why the old one gave way.
    EXPECT_EQ(boxes[0].lines[0], "The player's flight, " + was + ",");
    EXPECT_NE(text_of(boxes[0]).find("can no longer be flown: it lands at 18:00, after 07:59"), std::string::npos)
        << text_of(boxes[0]);
    EXPECT_EQ(boxes[0].lines.back(), "The player now flies " + taking_text + ".");
    EXPECT_NE(taking_text, was);
    EXPECT_EQ(now.rfind("Ms 1 Flt 1: ", 0), 0u) << now;  // the simulator's first slot
    EXPECT_NE(read_text_file("SAMPLE.CFG").find("CONDITION"), std::string::npos);
}

// Set Player Flight on the bar gives the role to the selected escort: the
// next save's question names the player's flight as what changed.
TEST_F(PlayerRoleOnWorld, SetPlayerFlightMakesTheSaveAskForTheBriefingOfThePlayersFlight)
{
    const flight* chosen = nullptr;
    bool set = false;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        const flight* player = current_player_flight();
        ASSERT_NE(player, nullptr);
        for (int i = 0; i < Qty_Pl_Ms && chosen == nullptr; ++i)
            for (int j = 0; j < plane_miss[i]->count && chosen == nullptr; ++j)
                if (flight* f = plane_miss[i]->flights[j]; f != player && verify_flight_flyable(f)) {
                    chosen = f;
                    GAM_Subscript = i;
                    Global_Air_Flight = j;
                }
        ASSERT_NE(chosen, nullptr);
        // The bar opens under the mouse at the screen's top; then the button.
        hb.move(440, 2).polls(10).click(440, 10).polls(10).move(440, 100).polls(10).marker([&] {
            set = current_player_flight() == chosen;
            hb.press('s', plat::kCtrl);
            hb.wait_for(plat::kEventBox).key(13, 0);  // the briefing's update
            hb.wait_for(plat::kEventMainLoop).polls(5).press('x', plat::kAlt);
        });
    });
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(set);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Update Briefing File?");
    ASSERT_FALSE(boxes[0].lines.empty());
    EXPECT_EQ(boxes[0].lines[0], "The player's flight has changed");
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

// A new campaign at 08:00: the player's escort (Air Mission Control's second
// row) given A-10s in Flight Control's A/C Type list passes the role on at
// once, and the box names the flight that takes it; Ctrl+S then shows no
// box and the file names that flight.
TEST_F(PlayerRoleOnWorld, AnA10OnThePlayersEscortNamesTheFlightThatTakesTheRole)
{
    campaign(0);
    std::string was, now, file;
    const flight* escort = nullptr;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        escort = current_player_flight();
        ASSERT_NE(escort, nullptr);
        was = player_flight_text();
        GAM_Subscript = plane_mission::player_mission_subscrpt;
        Global_Air_Mission = plane_mission::player_mission;
        Global_Air_Flight = flight::player_flight;
        Global_Air_Wypt = 0;
        show_window(WIN_FLIGHT_CONTROL);
        Broadcast();
        hb.polls(10).marker([&] {
            const Button& arrow = Window[WIN_FLIGHT_CONTROL]->widgets->drop_lists[1]->get_arrow();
            // The list opens on the flight's type: Home and Enter take the
            // first, the A-10; then the box of the player's flight.
            hb.click(arrow.x + arrow.get_width() / 2, arrow.y + arrow.get_height() / 2)
                .wait_for(plat::kEventBox)
                .key(0, 71)
                .key(13, 0)
                .wait_for(plat::kEventBox)
                .key(13, 0)
                .polls(10)
                .marker([&] {
                    EXPECT_EQ(escort->ac_type, 0);
                    now = player_flight_text();
                    file = file_of_player_flight();
                    hb.press('s', plat::kCtrl).polls(20).press('x', plat::kAlt);
                });
        });
    });
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(was, "Ms 4 Flt 2: 2 SLX Escort");
    ASSERT_FALSE(now.empty());
    EXPECT_NE(now, was);
    EXPECT_NE(now.find(" SLX "), std::string::npos) << now;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    const std::vector<std::string> told = {"The player's flight, " + was + ",",
                                           "now flies A-10s, which the player cannot fly.",
                                           "The player now flies " + now + "."};
    EXPECT_EQ(boxes[0].lines, told);
    EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), file);
}

// Alt+F10 with OK, then Esc to the mobiles: the player's flight went with
// every mission, and the box says that none is left and the way to one.
// Ctrl+S says it again, once, and saves the campaign with no player's
// flight; Alt+E asks before it gives the simulator none, and Cancel stays.
TEST_F(PlayerRoleOnWorld, DeleteAllMissionsSaysNoFlightIsLeftAndAltEAsksBeforeFlyingNone)
{
    campaign(0);
    bool stayed = false;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        hb.press(plat::hk::F10, plat::kAlt)
            .wait_for(plat::kEventBox)
            .key(13, 0)  // Delete All Missions?
            .wait_for(plat::kEventBox)
            .key(27, 0)  // Delete All Mobiles? Esc
            .wait_for(plat::kEventBox)
            .key(13, 0)  // Player's Flight Changed!
            .wait_for(plat::kEventMainLoop)
            .press('s', plat::kCtrl)
            .wait_for(plat::kEventBox)
            .key(13, 0)  // No Player's Flight!
            .wait_for(plat::kEventMainLoop)
            .press('e', plat::kAlt)
            .wait_for(plat::kEventBox)
            .key(27, 0)  // No Player's Flight! Cancel
            .wait_for(plat::kEventMainLoop)
            .marker([&] {
                stayed = true;
                EXPECT_EQ(current_player_flight(), nullptr);
                hb.press('x', plat::kAlt);
            });
    });
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].title, "Delete All Missions?");
    EXPECT_EQ(boxes[1].title, "Delete All Mobiles?");
    EXPECT_EQ(boxes[2].title, "Player's Flight Changed!");
    ASSERT_GE(boxes[2].lines.size(), 3u);
    EXPECT_EQ(boxes[2].lines[0], "The player's flight, Ms 4 Flt 2: 2 SLX Escort,");
    EXPECT_EQ(boxes[2].lines[1], "was deleted with every mission.");
    const std::string way = text_of(boxes[2]);
    EXPECT_NE(way.find("No flight the player can fly is left: plan a mission with a Nato flight of Stormlancers (SLX) "
                       "that takes off at or after 08:00 and lands by 15:59 (a STANDBY/INTERCEPT does not land)"),
              std::string::npos)
        << way;
    EXPECT_NE(way.find("then choose it with Set Player Flight."), std::string::npos) << way;
    EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), "DKOVA_MISSION -1\r\nDKOVA_FLIGHT -1\r\n");
    // Ctrl+S: the rule of the player's flight and the way to one, which
    // with no Stormlancer flight left is planning one.
    const std::vector<std::string> none = no_player_flight_lines();
    EXPECT_EQ(boxes[3].title, none.front());
    EXPECT_EQ(boxes[3].lines, std::vector<std::string>(none.begin() + 1, none.end()));
    const std::string said = text_of(boxes[3]);
    EXPECT_NE(said.find("No flight is one."), std::string::npos) << said;
    EXPECT_NE(said.find("Plan a mission with such a flight (a STANDBY/INTERCEPT does not land), then choose it with "
                        "Set Player Flight."),
              std::string::npos)
        << said;
    EXPECT_EQ(boxes[4].title, "No Player's Flight!");
    EXPECT_EQ(boxes[4].lines.back(), "with no player's flight.");
}

// The escort's landing moved in Flight Control to the last minute of the
// period's hours keeps it the player's: Ctrl+S shows nothing. An hour later
// it can no longer be flown: Ctrl+S gives the role to another flight, the
// box says why, and the file names the new flight.
TEST_F(PlayerRoleOnWorld, ALandingPastThePeriodGivesTheRoleAwayAtTheCampaignSave)
{
    for (const int past : {7, 8}) {
        SCOPED_TRACE(past);
        if (past == 8) {
            shell_test::release_program();
            shell_test::reset_program_state();
            boxes.clear();
        } else {
            campaign(0);
        }
        std::string was, now, file;
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            flight* f = current_player_flight();
            ASSERT_NE(f, nullptr);
            was = player_flight_text();
            FULL_WYPT_TYPE* landing = f->wpts[f->wpt_count - 1];
            landing->hour = world_status_conf[1] + past;
            landing->minute = 29;
            changes[3] = 1;
            hb.press('s', plat::kCtrl);
            if (past == 8)
                hb.wait_for(plat::kEventBox).key(13, 0);
            hb.polls(20).marker([&] {
                now = player_flight_text();
                file = file_of_player_flight();
                EXPECT_EQ(work_pending(), 0);
                hb.press('x', plat::kAlt);
            });
        });
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), file);
        if (past == 7) {
            EXPECT_EQ(now, was);
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        EXPECT_NE(now, was);
        ASSERT_FALSE(now.empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
        EXPECT_EQ(boxes[0].lines[0], "The player's flight, " + was + ",");
        EXPECT_NE(text_of(boxes[0]).find("can no longer be flown: it lands at 16:29, after 15:59, the end of the period."),
                  std::string::npos)
            << text_of(boxes[0]);
        EXPECT_EQ(boxes[0].lines.back(), "The player now flies " + now + ".");
    }
}

// No flight can be flown at Ctrl+S (none may be, for the test): the save
// takes the role from the player's escort and says once that none is left
// and the way to one, and the file names none. The next load, where the
// escort may be flown again, gives it the role and names it; the save
// after it names it, and the load after that keeps it without a box.
TEST_F(PlayerRoleOnWorld, ALoadAfterASaveWithNoFlightLeftNamesTheFlightItFinds)
{
    campaign(0);
    struct stand_in_reset {
        ~stand_in_reset() { verify_flight_flyable_test_stand_in = nullptr; }
    } reset;
    std::string was;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        was = player_flight_text();
        verify_flight_flyable_test_stand_in = [](flight*) { return 0; };
        changes[3] = 1;
        hb.press('s', plat::kCtrl).wait_for(plat::kEventBox).key(13, 0).wait_for(plat::kEventMainLoop).polls(5).press(
            'x', plat::kAlt);
    });
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(was, "Ms 4 Flt 2: 2 SLX Escort");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    EXPECT_EQ(boxes[0].lines[0], "The player's flight, " + was + ",");
    EXPECT_NE(text_of(boxes[0]).find("No flight the player can fly is left"), std::string::npos) << text_of(boxes[0]);
    EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), "DKOVA_MISSION -1\r\nDKOVA_FLIGHT -1\r\n");

    verify_flight_flyable_test_stand_in = nullptr;
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "the load after the save that named it" : "the load after the save with none");
        shell_test::release_program();
        shell_test::reset_program_state();
        boxes.clear();
        std::string now, file;
        if (!named)
            hb.wait_for(plat::kEventBox).key(13, 0);
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            now = player_flight_text();
            file = file_of_player_flight();
            hb.press('s', plat::kCtrl).polls(20).press('x', plat::kAlt);
        });
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(now, was);
        EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), file);
        if (named) {
            EXPECT_TRUE(boxes.empty()) << boxes[0].title;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
        EXPECT_EQ(boxes[0].lines,
                  (std::vector<std::string>{"No flight was the player's", "at the last save.",
                                            "The player now flies " + now + "."}));
    }
}

// Alt+6 over unsaved work, with no flight the player can fly (none may be,
// for the test): "Changes Made!", Yes; the campaign save takes the role
// from the escort and says that none is left, and the simulator save after
// it refuses without saying it again. The campaign stays, saved with none.
TEST_F(PlayerRoleOnWorld, AltSixSaysOnceThatNoFlightIsLeft)
{
    campaign(0);
    struct stand_in_reset {
        ~stand_in_reset() { verify_flight_flyable_test_stand_in = nullptr; }
    } reset;
    int mode = -1;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        verify_flight_flyable_test_stand_in = [](flight*) { return 0; };
        changes[3] = 1;
        hb.press('6', plat::kAlt)
            .wait_for(plat::kEventBox)
            .key(13, 0)  // Changes Made!: Yes
            .wait_for(plat::kEventBox)
            .key(13, 0)  // Player's Flight Changed!
            .wait_for(plat::kEventMainLoop)
            .polls(5)
            .marker([&] {
                mode = Global_Mode;
                hb.press('x', plat::kAlt);
            });
    });
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(mode, 1);
    ASSERT_EQ(boxes.size(), 2u) << boxes.back().title;
    EXPECT_EQ(boxes[0].title, "Changes Made!");
    EXPECT_EQ(boxes[1].title, "Player's Flight Changed!");
    EXPECT_NE(text_of(boxes[1]).find("No flight the player can fly is left"), std::string::npos) << text_of(boxes[1]);
    EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), "DKOVA_MISSION -1\r\nDKOVA_FLIGHT -1\r\n");
}

// Alt+E after the player's landing moved an hour past the period: the box
// names the flight that gave way and why, and the one that takes the role,
// before the simulator is handed the files; the file names the new flight
// and the program leaves with the simulator's code.
TEST_F(PlayerRoleOnWorld, ALandingPastThePeriodIsToldBeforeAltEHandsTheFilesOn)
{
    campaign(0);
    std::string was, now, file;
    size_t boxes_at_hand_over = 0;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        flight* f = current_player_flight();
        ASSERT_NE(f, nullptr);
        was = player_flight_text();
        FULL_WYPT_TYPE* landing = f->wpts[f->wpt_count - 1];
        landing->hour = world_status_conf[1] + 8;
        landing->minute = 29;
        changes[3] = 1;
        hb.press('e', plat::kAlt);
        hb.wait_for(plat::kEventBox).marker([&] {
            // The box is up: nothing is handed over yet.
            boxes_at_hand_over = boxes.size();
            now = player_flight_text();
            file = file_of_player_flight();
        });
        hb.key(13, 0);
    });
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(boxes_at_hand_over, 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    EXPECT_EQ(boxes[0].lines[0], "The player's flight, " + was + ",");
    EXPECT_NE(text_of(boxes[0]).find("can no longer be flown: it lands at 16:29, after 15:59, the end of the period."),
              std::string::npos)
        << text_of(boxes[0]);
    ASSERT_FALSE(now.empty());
    EXPECT_NE(now, was);
    EXPECT_EQ(boxes[0].lines.back(), "The player now flies " + now + ".");
    EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), file);
}

// Alt+E on a campaign with no player's flight while a flight the player can
// fly exists: that flight takes the role, the box says none was the
// player's and names it, and the file names it.
TEST_F(PlayerRoleOnWorld, AltEWithNoPlayersFlightGivesTheRoleToAFlyableFlightAndSaysSo)
{
    campaign(0);
    std::string now, file;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        ASSERT_NE(current_player_flight(), nullptr);
        player_ac_set = 0;
        changes[3] = 1;
        hb.press('e', plat::kAlt);
        hb.wait_for(plat::kEventBox).marker([&] {
            now = player_flight_text();
            file = file_of_player_flight();
        });
        hb.key(13, 0);
    });
    EXPECT_EQ(run(), 1);
    ASSERT_FALSE(now.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    EXPECT_EQ(boxes[0].lines,
              (std::vector<std::string>{"No flight was the player's.", "The player now flies " + now + "."}));
    EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), file);
    EXPECT_NE(file, "DKOVA_MISSION -1\r\nDKOVA_FLIGHT -1\r\n");
}

// Alt+E with no flight left that the player can fly, answered OK: the
// simulator is handed the campaign with no player's flight (the file names
// none) and the program leaves with the simulator's code.
TEST_F(PlayerRoleOnWorld, AltEOkOnNoPlayersFlightHandsTheSimulatorNone)
{
    campaign(0);
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        hb.press(plat::hk::F10, plat::kAlt)
            .wait_for(plat::kEventBox)
            .key(13, 0)  // Delete All Missions?
            .wait_for(plat::kEventBox)
            .key(27, 0)  // Delete All Mobiles? Esc
            .wait_for(plat::kEventBox)
            .key(13, 0)  // Player's Flight Changed!
            .wait_for(plat::kEventMainLoop)
            .press('e', plat::kAlt)
            .wait_for(plat::kEventBox)
            .key(13, 0);  // No Player's Flight! OK
    });
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3].title, "No Player's Flight!");
    EXPECT_EQ(boxes[3].lines.back(), "with no player's flight.");
    EXPECT_EQ(read_text_file("DKOVAFLT.DAT"), "DKOVA_MISSION -1\r\nDKOVA_FLIGHT -1\r\n");
    EXPECT_TRUE(std::filesystem::exists("CAMPAIGN.CG"));
}

// A player's-flight file that names no flight, and one that names a flight
// of another side (as a file of another plan does, kept beside a backup
// restored without its own): the load gives the role to a flight of the
// player's, names it and says why, and names no other flight.
TEST_F(PlayerRoleOnWorld, AFileThatNamesNoFlightOfThePlayersIsToldWithTheFlightThatTakesTheRole)
{
    campaign(0);
    std::string foreign_file, foreign_text;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        for (dblink* d = flts_start; d != nullptr && foreign_text.empty(); d = d->next)
            if (auto* f = static_cast<flight*>(d); f->allegiance != 0 && f->mission != nullptr) {
                foreign_text = flight_text(f);
                foreign_file = "DKOVA_MISSION " + std::to_string(f->mission->number) + "\r\nDKOVA_FLIGHT " +
                               std::to_string(f->index) + "\r\n";
            }
        hb.press('x', plat::kAlt);
    });
    ASSERT_EQ(run(), 0);
    ASSERT_FALSE(foreign_text.empty());
    struct named {
        std::string file;
        std::vector<std::string> why;
    };
    const named cases[] = {
        {"DKOVA_MISSION -1\r\nDKOVA_FLIGHT -1\r\n", {"No flight was the player's", "at the last save."}},
        {foreign_file, {"The player's-flight file names", "a flight the player cannot fly."}},
    };
    for (const named& c : cases) {
        SCOPED_TRACE(c.file);
        shell_test::release_program();
        shell_test::reset_program_state();
        boxes.clear();
        write_text_file("DKOVAFLT.DAT", c.file);
        std::string now;
        hb.wait_for(plat::kEventBox).key(13, 0);
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            now = player_flight_text();
            hb.press('x', plat::kAlt);
        });
        ASSERT_EQ(run(), 0);
        ASSERT_FALSE(now.empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
        std::vector<std::string> told = c.why;
        told.push_back("The player now flies " + now + ".");
        EXPECT_EQ(boxes[0].lines, told);
        EXPECT_EQ(text_of(boxes[0]).find(foreign_text), std::string::npos);
    }
}

// Backup Campaign carries the player's-flight file: after a sortie, its
// load and a save, Restore of that backup gives the player the backup's
// flight, and no box names a flight as the player's. Backup over unsaved
// work asks "Changes Made!" first.
TEST_F(PlayerRoleOnWorld, ARestoreGivesThePlayerTheBackupsOwnFlight)
{
    campaign(0);
    std::string was;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        was = player_flight_text();
        changes[0] = 1;
        hb.wait_for(plat::kEventBox).key(13, 0);  // Changes Made! Yes
        hb.wait_for(plat::kEventBox).key(13, 0);  // the offered name
        hb.wait_for(plat::kEventBox).key(13, 0);  // Process Completed.
        EXPECT_EQ(menu_cmpn_bkp(), -2);
        EXPECT_EQ(work_pending(), 0);
        hb.polls(5).press('x', plat::kAlt);
    });
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(was, "Ms 4 Flt 2: 2 SLX Escort");
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes.front().title, "Changes Made!");
    EXPECT_EQ(boxes.back().title, "Process Completed.") << text_of(boxes.back());
    std::string pbk;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".PBK")
            pbk = e.path().filename().string();
    ASSERT_FALSE(pbk.empty());

    shell_test::release_program();
    shell_test::reset_program_state();
    ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
    boxes.clear();
    std::string after;
    size_t before_restore = 0;
    hb.answer_boxes(13, 0);
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        hb.press('s', plat::kCtrl).polls(20).marker([&] {
            before_restore = boxes.size();
            hb.wait_for(plat::kEventBox).key(13, 0);  // the backup
            hb.wait_for(plat::kEventBox).key(13, 0);  // Warning!
            hb.wait_for(plat::kEventBox).key(13, 0);  // Process Completed.
            EXPECT_EQ(menu_cmpn_rstr(), -2);
            after = player_flight_text();
            hb.polls(5).press('x', plat::kAlt);
        });
    });
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(after, was);
    ASSERT_GE(boxes.size(), before_restore + 2);
    for (size_t i = before_restore; i < boxes.size(); ++i)
        EXPECT_NE(boxes[i].title, "Player's Flight Changed!") << text_of(boxes[i]);
    EXPECT_EQ(boxes.back().title, "Process Completed.");
}

// A backup made before backups carried the player's flight (no .PBK) beside
// a player's-flight file that names a mission its plan lacks: the restore
// takes that file away with the campaign it was of, and the load gives the
// role to a flight the player can fly and says the backup held none,
// naming no flight of a last save.
TEST_F(PlayerRoleOnWorld, ARestoreOfABackupWithoutAPlayersFlightNamesNoLastSavesFlight)
{
    campaign(0);
    std::string now;
    bool file_left = true;
    size_t before_restore = 0;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        hb.wait_for(plat::kEventBox).key(13, 0);  // the offered name
        hb.wait_for(plat::kEventBox).key(13, 0);  // Process Completed.
        EXPECT_EQ(menu_cmpn_bkp(), -2);
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".PBK")
                std::filesystem::remove(e.path());
        write_text_file("DKOVAFLT.DAT", "DKOVA_MISSION 900\r\nDKOVA_FLIGHT 0\r\n");
        before_restore = boxes.size();
        hb.answer_boxes(13, 0);  // the backup, Warning!, the player's flight, Process Completed.
        EXPECT_EQ(menu_cmpn_rstr(), -2);
        now = player_flight_text();
        file_left = std::filesystem::exists("DKOVAFLT.DAT");
        hb.polls(5).press('x', plat::kAlt);
    });
    ASSERT_EQ(run(), 0);
    ASSERT_FALSE(now.empty());
    EXPECT_FALSE(file_left);
    std::vector<std::string> titles;
    const shown_box* told = nullptr;
    for (size_t i = before_restore; i < boxes.size(); ++i) {
        titles.push_back(boxes[i].title);
        EXPECT_EQ(text_of(boxes[i]).find("last save"), std::string::npos) << text_of(boxes[i]);
        if (boxes[i].title == "Player's Flight Changed!")
            told = &boxes[i];
    }
    ASSERT_NE(told, nullptr) << testing::PrintToString(titles);
    EXPECT_EQ(told->lines, (std::vector<std::string>{"The restored backup holds", "no player's flight.",
                                                     "The player now flies " + now + "."}));
    EXPECT_EQ(titles.back(), "Process Completed.");
}

// After a sortie the player's flight of the last save has been flown: the
// load says so, and names the flight the player flies now.
TEST_F(PlayerRoleOnWorld, TheLoadAfterASortieSaysWhyTheLastPlayersFlightCannotBeFlown)
{
    campaign(1);
    std::string now;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        now = player_flight_text();
        hb.press('x', plat::kAlt);
    });
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    const std::string told = text_of(boxes[0]);
    EXPECT_EQ(told.rfind("The player's flight of the last save can no longer be flown: its mission was flown and has "
                         "left the campaign's files.",
                         0),
              0u)
        << told;
    // Broken into lines the box holds.
    EXPECT_EQ(std::vector<std::string>(boxes[0].lines.begin(), boxes[0].lines.end() - 1),
              (std::vector<std::string>{"The player's flight of the last save", "can no longer be flown: its mission",
                                        "was flown and has left the", "campaign's files."}));
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(boxes[0].lines.back(), "The player now flies " + now + ".");
}

}  // namespace

// Enter closes the load's "Player's Flight Changed!" and Alt+F, typed right
// after it, opens the File menu: the key is not lost to the emptying of the
// keyboard as the box closes and the program goes back to its work.
TEST_F(PlayerRoleOnWorld, AKeyRightAfterTheEnterThatClosesTheLoadsBoxOpensItsMenu)
{
    edit_sample({{"LANDING 6 20 0", "LANDING 18 0 0"}});
    bool file_menu = false;
    hb.wait_for(plat::kEventBox).key(13, 0).press('f', plat::kAlt).polls(4).marker([&] {
        // The File drop-down is open under the bar.
        file_menu = main_option == 0 && redraw == 0;
    });
    hb.key(27, 0).polls(4).key(27, 0).wait_for(plat::kEventMainLoop).polls(2).press('x', plat::kAlt);
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    EXPECT_TRUE(file_menu);
}
