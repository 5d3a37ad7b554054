// The ways the player's-flight boxes give, followed as a user follows them
// on the sample world: after Delete All Missions the box's way (the air
// wizard's first type, every default) builds a STANDBY/INTERCEPT, which
// the save's box names with its true cause; a mission that lands, chosen
// with Set Player Flight, is then the player's and is saved. At 08:00,
// 16:00 and 00:00 of a campaign and in a simulation; with every aircraft
// deleted the boxes say that none is left. And the load's reasons for a
// lost player's flight, after a sortie that hands back the missions flown
// to their end and for a file naming a flight the campaign never held.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/player_flight_file.h"
#include "kit/button.h"
#include "kit/msgbox.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "planning/air_wizard.h"
#include "planning/player_flight.h"
#include "platform/input.h"
#include "shell/modes.h"
#include "support/program_run.h"
#include "support/run_tool.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

class PlayerWayOnWorld : public shell_test::BoxRecordingRunTest {
protected:
    PlayerWayOnWorld() : BoxRecordingRunTest("vk_e2e_player_way_") {}

    static std::string joined(const shown_box& b)
    {
        std::string t;
        for (const std::string& l : b.lines)
            t += (t.empty() ? "" : " ") + l;
        return t;
    }
    const shown_box* box_titled(const std::string& title, size_t from = 0) const
    {
        for (size_t i = from; i < boxes.size(); ++i)
            if (boxes[i].title == title)
                return &boxes[i];
        return nullptr;
    }

    // The air wizard from Air Mission Control's Add Mission: Nato, the type
    // of that label, every later question answered as offered (Enter);
    // then `then`, once the box that ends the request is closed.
    void request(const char* label, std::function<void()> then)
    {
        const mwindow& list = *Window[WIN_AIR_MISSIONS];
        if (list.state != WIN_OPEN || list.focus_level != 1)
            Toggle_Window(WIN_AIR_MISSIONS);
        hb.polls(10).marker([this, label, then] {
            int counts[NUM_MISTYPES] = {};
            count_available(0, counts);
            int place = -1, i = 0;
            for (const offered_type& t : offered_types(0, counts)) {
                if (std::string(t.label) == label)
                    place = i;
                ++i;
            }
            const Button& add = *Window[WIN_AIR_MISSIONS]->widgets->buttons[0];
            hb.move(add.x + add.get_width() / 2, add.y + add.get_height() / 2).down().polls(10).up();
            answer_wizard(boxes.size(), place, 0, then);
        });
    }
    void answer_wizard(size_t before, int place, int step, std::function<void()> then)
    {
        hb.wait_for(plat::kEventBox).marker([this, before, place, step, then] {
            const bool ended = boxes.size() > before && (boxes.back().title == "Mission Request Successful." ||
                                                         boxes.back().title == "Mission Request Failed!" ||
                                                         boxes.back().title == "Cannot Add Mission!");
            // The second list is the mission type's.
            for (int i = 0; step == 1 && !ended && i < place; ++i)
                hb.key(0, 80);
            hb.key(13, 0);
            if (ended || step > 12) {
                hb.polls(20).marker(then);
                return;
            }
            answer_wizard(before, place, step + 1, then);
        });
    }

    // Alt+F10, OK on "Delete All Missions?", `mobiles` (Enter OK, Esc no)
    // on "Delete All Mobiles?", the box of the player's flight answered.
    void delete_all(unsigned char mobiles, std::function<void()> then)
    {
        hb.press(plat::hk::F10, plat::kAlt)
            .wait_for(plat::kEventBox)
            .key(13, 0)
            .wait_for(plat::kEventBox)
            .key(mobiles, 0)
            .wait_for(plat::kEventBox)
            .key(13, 0)
            .wait_for(plat::kEventMainLoop)
            .polls(5)
            .marker(then);
    }

    // The way of the box after Delete All Missions followed to its end, at
    // the hour given ("08:00" ... "15:59"): the STANDBY/INTERCEPT the first
    // type builds, Ctrl+S and its box, then a CAP, chosen with Set Player
    // Flight on the bar, and Ctrl+S.
    void follow_the_way(bool simulation, const std::string& from, const std::string& until)
    {
        std::string cap_text, pending;
        const flight* cap = nullptr;
        const flight* player = nullptr;
        int saved_mission = -2;
        bool refused_kept = false;
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            delete_all(27, [&] {
                request("STANDBY/INTERCEPT", [&] {
                    hb.press('s', plat::kCtrl).wait_for(plat::kEventBox).key(13, 0).polls(10).marker([&] {
                        // A simulation is not saved; a campaign is, with no
                        // player's flight.
                        refused_kept = work_pending() == (simulation ? 1 : 0);
                        request("CAP", [&] {
                            for (int i = 0; i < Qty_Pl_Ms; ++i)
                                if (plane_miss[i]->mis_type == 2) {
                                    GAM_Subscript = i;
                                    Global_Air_Mission = plane_miss[i]->number;
                                    Global_Air_Flight = 0;
                                    cap = plane_miss[i]->flights[0];
                                    cap_text = flight_text(cap);
                                }
                            Broadcast();
                            // The bar opens under the mouse at the screen's
                            // top; then its Set Player Flight.
                            hb.polls(5).move(440, 2).polls(10).click(440, 10).polls(10).move(440, 100).polls(10).marker(
                                [&] {
                                    player = current_player_flight();
                                    hb.press('s', plat::kCtrl).answer_boxes(13, 0).polls(10).marker([&] {
                                        pending = std::to_string(work_pending());
                                        if (const flight* f = current_player_flight())
                                            saved_mission = f->mission->number;
                                        hb.press('x', plat::kAlt);
                                    });
                                });
                        });
                    });
                });
            });
        });
        ASSERT_EQ(run(), 0);
        // The box of Delete All Missions (a load after a sortie tells its
        // own before it).
        const shown_box* asked = box_titled("Delete All Mobiles?");
        ASSERT_NE(asked, nullptr);
        const shown_box* left = box_titled("Player's Flight Changed!", static_cast<size_t>(asked - boxes.data()));
        ASSERT_NE(left, nullptr);
        EXPECT_NE(joined(*left).find("No flight the player can fly is left: plan a mission with a Nato flight of "
                                     "Stormlancers (SLX) that takes off at or after " +
                                     from + " and lands by " + until + " (a STANDBY/INTERCEPT does not land), then "
                                                                       "choose it with Set Player Flight."),
                  std::string::npos)
            << joined(*left);
        const shown_box* none = box_titled("No Player's Flight!");
        ASSERT_NE(none, nullptr);
        const std::string said = joined(*none);
        EXPECT_NE(said.find("that takes off at or after " + from + " and lands by " + until + "."), std::string::npos)
            << said;
        EXPECT_NE(said.find("Ms 1 Flt 1: 2 SLX Intcpt cannot be: its route has no landing (a STANDBY/INTERCEPT "
                            "stands by at its base)."),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("times"), std::string::npos) << said;
        EXPECT_NE(said.find("Plan a mission with such a flight"), std::string::npos) << said;
        if (simulation)
            EXPECT_EQ(none->lines.back(), "Nothing was saved.");
        EXPECT_TRUE(refused_kept);
        // The way's end: the CAP is the player's, and the save keeps it.
        ASSERT_NE(cap, nullptr);
        EXPECT_NE(cap_text.find(" SLX "), std::string::npos) << cap_text;
        EXPECT_EQ(player, cap);
        EXPECT_EQ(pending, "0");
        EXPECT_EQ(box_titled("No Player's Flight!", static_cast<size_t>(none - boxes.data()) + 1), nullptr);
        if (simulation) {
            // The simulator's first slot.
            EXPECT_EQ(saved_mission, 0);
            EXPECT_NE(read_text_file("SAMPLE.CFG").find("FLIGHT 2 SLX"), std::string::npos);
        } else {
            EXPECT_EQ(read_text_file("DKOVAFLT.DAT"),
                      "DKOVA_MISSION " + std::to_string(saved_mission) + "\r\nDKOVA_FLIGHT 0\r\n");
        }
    }
};

TEST_F(PlayerWayOnWorld, TheWayAfterDeleteAllMissionsEndsInThePlayersFlightInASimulation)
{
    follow_the_way(true, "00:00", "07:59");
}

TEST_F(PlayerWayOnWorld, TheWayAfterDeleteAllMissionsEndsInThePlayersFlightAtEight)
{
    campaign(0);
    follow_the_way(false, "08:00", "15:59");
}

TEST_F(PlayerWayOnWorld, TheWayAfterDeleteAllMissionsEndsInThePlayersFlightAtSixteen)
{
    campaign(1);
    follow_the_way(false, "16:00", "23:59");
}

TEST_F(PlayerWayOnWorld, TheWayAfterDeleteAllMissionsEndsInThePlayersFlightAtMidnight)
{
    campaign(2);
    follow_the_way(false, "00:00", "07:59");
}

// Delete All Mobiles answered OK as well: no aircraft is left, so the box
// says that none is left to fly a player's flight, and the wizard refuses
// without advising reserves that do not exist; Ctrl+S says the same.
TEST_F(PlayerWayOnWorld, WithEveryAircraftDeletedTheBoxesSayNoneIsLeft)
{
    campaign(0);
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        delete_all(13, [&] {
            request("STANDBY/INTERCEPT", [&] {
                hb.press('s', plat::kCtrl).wait_for(plat::kEventBox).key(13, 0).polls(10).press('x', plat::kAlt);
            });
        });
    });
    ASSERT_EQ(run(), 0);
    const shown_box* left = box_titled("Player's Flight Changed!");
    ASSERT_NE(left, nullptr);
    EXPECT_NE(joined(*left).find(
                  "No flight the player can fly is left: no Stormlancer (SLX) of Nato's is left to fly one."),
              std::string::npos)
        << joined(*left);
    EXPECT_EQ(joined(*left).find("plan"), std::string::npos) << joined(*left);
    const shown_box* refused = box_titled("Cannot Add Mission!");
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->lines,
              (std::vector<std::string>{"There are insufficient free assets", "in the theater to execute this task."}));
    const shown_box* none = box_titled("No Player's Flight!");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->lines.back(), "one.");
    EXPECT_NE(joined(*none).find("No flight is one. No Stormlancer (SLX) of Nato's is left to fly one."),
              std::string::npos)
        << joined(*none);
}

// A sortie that hands back every mission, those flown to their end among
// them (the program's stand-in removes them: its MISSION.CFG is put back
// as it was saved). The player's flight of the save has been flown: the
// load says so, not that its hours of the last period miss the new one.
TEST_F(PlayerWayOnWorld, AFlightHandedBackFlownToItsEndIsToldAsFlownAtEveryHour)
{
    namespace fs = std::filesystem;
    for (const int periods : {0, 1, 2}) {
        SCOPED_TRACE(periods);
        if (periods > 0) {
            shell_test::release_program();
            shell_test::reset_program_state();
            fs::current_path(old_cwd);
            ASSERT_EQ(shell_test::make_sample_world(dir), 0);
            fs::current_path(dir);
            boxes.clear();
        }
        campaign(periods);
        std::string was;
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            was = player_flight_text();
            hb.press('s', plat::kCtrl).answer_boxes(13, 0).polls(10).press('x', plat::kAlt);
        });
        ASSERT_EQ(run(), 0);
        ASSERT_FALSE(was.empty());
        shell_test::release_program();
        shell_test::reset_program_state();
        const std::string saved = read_text_file("MISSION.CFG");
        ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
        write_text_file("MISSION.CFG", saved);
        boxes.clear();
        std::string now;
        hb.answer_boxes(13, 0);
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            now = player_flight_text();
            hb.press('x', plat::kAlt);
        });
        ASSERT_EQ(run(), 0);
        const shown_box* told = box_titled("Player's Flight Changed!");
        ASSERT_NE(told, nullptr);
        const std::string text = joined(*told);
        EXPECT_NE(text.find("The player's flight of the last save, " + was + ", can no longer be flown: its mission "
                            "was flown to its end."),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("it lands at"), std::string::npos) << text;
        EXPECT_EQ(text.find("it takes off at"), std::string::npos) << text;
        if (!now.empty())
            EXPECT_NE(now, was);
    }
}

// A player's-flight file naming a mission the campaign never held, loaded
// with no sortie since the save: the box says that the file names it, not
// that its mission was flown.
TEST_F(PlayerWayOnWorld, AFileNamingAFlightTheCampaignLacksSaysSoWhenNoSortieRan)
{
    campaign(0);
    write_text_file("DKOVAFLT.DAT", "DKOVA_MISSION 900\r\nDKOVA_FLIGHT 0\r\n");
    std::string now;
    hb.answer_boxes(13, 0);
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        now = player_flight_text();
        hb.press('x', plat::kAlt);
    });
    ASSERT_EQ(run(), 0);
    ASSERT_FALSE(now.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Player's Flight Changed!");
    EXPECT_EQ(joined(boxes[0]),
              "The player's-flight file names Ms 901 Flt 1, which the campaign does not hold. The player now flies " +
                  now + ".");
}

}  // namespace

namespace {

// The flight the player's-flight file names may be flown only once the
// turn is done (as a carried mission's hours are brought to the clock by
// it; here the flight counts as flyable from its second look on): the load
// keeps it the player's, and no box names it as lost and as taken again.
int looks_at_named = 0;
int flyable_from_second_look(flight* f)
{
    if (f == nullptr || f->mission == nullptr || f->mission->number != 3 || f->index != 1)
        return 0;
    return ++looks_at_named > 1 ? 1 : 0;
}

TEST_F(PlayerWayOnWorld, AFlightFlyableOnlyAfterTheTurnStaysThePlayersWithoutABox)
{
    campaign(0);
    ASSERT_EQ(read_text_file("DKOVAFLT.DAT"), "DKOVA_MISSION 3\r\nDKOVA_FLIGHT 1\r\n");
    looks_at_named = 0;
    verify_flight_flyable_test_stand_in = flyable_from_second_look;
    struct stand_in_reset {
        ~stand_in_reset() { verify_flight_flyable_test_stand_in = nullptr; }
    } reset;
    std::string now;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        now = player_flight_text();
        hb.press('x', plat::kAlt);
    });
    ASSERT_EQ(run(), 0);
    EXPECT_GT(looks_at_named, 1);
    EXPECT_EQ(now, "Ms 4 Flt 2: 2 SLX Escort");
    EXPECT_TRUE(boxes.empty()) << boxes[0].title;
}

}  // namespace
