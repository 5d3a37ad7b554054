// The save sequence: the name rules and the name request, the refusals that
// leave plan and files alone, the reviews, a failed write, the campaign
// branch and Alt+6.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "campaign/situation.h"
#include "campaign/situation_file.h"
#include "files/campaign_file.h"
#include "files/config_file.h"
#include "files/mission_file.h"
#include "model/campaign_marker.h"
#include "model/delete_missions.h"
#include "model/group.h"
#include "model/sim_conditions.h"
#include "model/units.h"
#include "planning/sim_briefing.h"
#include "kit/kit_globals.h"
#include "platform/fg.h"
#include "save_fixture.h"
#include "shell/globals.h"
#include "shell/modes.h"
#include "shell/sim_conversion.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/campaign_dump.h"
#include "support/journal_text.h"
#include "support/read_only_cwd.h"
#include "support/temp_dir.h"

namespace {

class SaveSequenceTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shell_test::write_startup_files();
        boldsys = fgf_load("ARIAL9.FGF");
        regsys = boldsys;
        save_test::reset_save_state();
    }
    void TearDown() override
    {
        save_test::reset_save_state();
        fgf_unload(-1);
        boldsys = regsys = 0;
        ShellTest::TearDown();
    }
    group* ground_group() const { return ground_miss[0]->groups[0]; }
    // Keys for one file chooser: a name typed into an empty field.
    void type_name(const std::string& name)
    {
        hb.wait_for(plat::kEventBox).key(static_cast<unsigned char>(name[0]), 0).polls(3);
        for (size_t i = 1; i < name.size(); ++i)
            hb.key(static_cast<unsigned char>(name[i]), 0);
        hb.key(13, 0).polls(3).key(13, 0);
    }
    save_test::recorder rec;
};

}  // namespace

TEST_F(SaveSequenceTest, TypedNamesBecomeSimulatorFileNames)
{
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {
        {"mission", "MISSION.CFG"}, {"plan.txt", "PLAN.CFG"}, {"a.b.c", "A.CFG"},
        {"strike1.cfg", "STRIKE1.CFG"}, {"addon1", "ADDON1.CFG"},
        {"x.cfga", "X.CFG"},            // only a name that ends in ".CFG" keeps its extension
        {"dir.v2\\plan", ""},           // a path is refused
        {"../plan", ""}, {"c:plan", ""}, {"", ""}, {".cfg", ""},
        {"eightchr", "EIGHTCHR.CFG"},   // the longest DOS name
        {"ninechars", ""},              // more than a DOS name holds
    };
    for (const auto& c : cases)
        EXPECT_EQ(sim_file_name(c.typed), c.name) << c.typed;
}

TEST_F(SaveSequenceTest, UnnamedSimulationAsksReservedAndExistingNamesAndCancelKeepsEverything)
{
    save_test::make_saveable_sim("NONE");
    write_text_file("OLD.CFG", "OLD");
    rec.answers = {-1, 0};  // the overwrite question: No, then Cancel
    type_name("addon1");    // reserved: asked again
    type_name("xaddon1");   // holds the reserved name: asked again
    type_name("o");         // OLD.CFG from the list: No, asked again
    type_name("o");         // OLD.CFG again: Cancel
    EXPECT_EQ(save_files(0), -2);
    ASSERT_EQ(rec.messages.size(), 2u);
    EXPECT_EQ(rec.messages[0], (std::vector<std::string>{"Not A Wise Filename!",
                                                         "The filename \"ADDON1.CFG\" is reserved",
                                                         "for use with Varnok Command!",
                                                         "Please select another Filename."}));
    EXPECT_EQ(rec.messages[1], rec.messages[0]);
    EXPECT_FALSE(plat::file_exists_any_case("XADDON1.CFG"));
    ASSERT_EQ(rec.questions.size(), 2u);
    EXPECT_EQ(rec.questions[0][0], "OK to Overwrite?");
    EXPECT_STREQ(simfile, "NONE");
    EXPECT_EQ(read_text_file("OLD.CFG"), "OLD");
    // Nothing of the plan changed before the refusal.
    EXPECT_EQ(ground_group()->wpt_count, 5);
    EXPECT_EQ(save_as, 1);

    // Yes writes; the reviews ran; the counters are cleared.
    changes[3] = 1;
    change_flag = 1;
    rec.answers = {1};
    type_name("o");
    EXPECT_EQ(save_files(0), 1);
    EXPECT_STREQ(simfile, "OLD.CFG");
    EXPECT_NE(read_text_file("OLD.CFG"), "OLD");
    EXPECT_EQ(ground_group()->wpt_count, 2);
    EXPECT_EQ(changes[3], 0);
    EXPECT_EQ(change_flag, 0);

    // The ground group's two waypoints get the simulator's filler third.
    EXPECT_NE(read_text_file("OLD.CFG").find("WP_ROUTE 3 "), std::string::npos);
}

// A simulation saved under the name of the campaign's mission file, with
// the campaign in the folder, is asked about in a question of its own, in
// place of the ordinary overwrite question: No goes back to the name,
// Cancel stops; neither writes nor renames. A plain save of a simulation of
// that name asks too. Without the campaign file the ordinary question is
// asked.
TEST_F(SaveSequenceTest, ASimulationAsksBeforeItReplacesTheCampaignsMissionFile)
{
    const std::vector<std::string> campaign_question = {
        "Campaign File!", "MISSION.CFG is this folder's campaign", "mission file: saving the simulation over",
        "it leaves a campaign that does not load.", "Save the simulation over it? Yes saves",
        "it there; No (Enter) asks for another", "name; Cancel saves nothing."};
    save_test::make_saveable_sim("MINE.CFG");
    const std::string campaign_mission = read_text_file("MISSION.CFG");
    save_as = 1;
    rec.answers = {-1, 0};  // No: another name is asked; then Cancel
    type_name("mission");
    type_name("mission");
    EXPECT_EQ(save_files(0), -2);
    EXPECT_EQ(rec.questions, (std::vector<std::vector<std::string>>{campaign_question, campaign_question}));
    EXPECT_STREQ(simfile, "MINE.CFG");
    EXPECT_EQ(read_text_file("MISSION.CFG"), campaign_mission);

    // A plain save of the simulation so named: Cancel, then No and a name.
    std::snprintf(simfile, sizeof simfile, "%s", "MISSION.CFG");
    save_as = 0;
    rec.questions.clear();
    rec.answers = {0};
    EXPECT_EQ(save_files(0), -2);
    EXPECT_EQ(rec.questions, (std::vector<std::vector<std::string>>{campaign_question}));
    rec.answers = {-1};
    type_name("other");
    EXPECT_EQ(save_files(0), 1);
    EXPECT_STREQ(simfile, "OTHER.CFG");
    EXPECT_TRUE(plat::file_exists_any_case("OTHER.CFG"));
    EXPECT_EQ(read_text_file("MISSION.CFG"), campaign_mission);

    // Yes writes the simulation over it, under that name.
    save_as = 1;
    rec.questions.clear();
    rec.answers = {1};
    type_name("mission");
    EXPECT_EQ(save_files(0), 1);
    EXPECT_EQ(rec.questions, (std::vector<std::vector<std::string>>{campaign_question}));
    EXPECT_STREQ(simfile, "MISSION.CFG");
    EXPECT_NE(read_text_file("MISSION.CFG"), campaign_mission);

    // Without the campaign file, the mission file is a simulator file.
    std::filesystem::remove("CAMPAIGN.CG");
    save_as = 1;
    rec.questions.clear();
    rec.answers = {1};
    type_name("mission");
    EXPECT_EQ(save_files(0), 1);
    ASSERT_EQ(rec.questions.size(), 1u);
    EXPECT_EQ(rec.questions[0][0], "OK to Overwrite?");
}

// Beside a stopped save of the campaign's files (its journal damaged), a
// Save As of a simulation named as the campaign's mission file asks for a
// name first, and one of no set saves past the stopped set; a Save As
// under the campaign's name is refused after the name is asked, and the
// simulation keeps the name it had.
TEST_F(SaveSequenceTest, ASaveAsBesideAStoppedSaveAsksTheNameFirstAndARefusalKeepsTheName)
{
    save_test::make_saveable_sim("MISSION.CFG");
    // A journal that cannot be read beside a temporary of the set whose
    // process is gone: the save may have replaced some files.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    write_text_file(".CAMPAIGN.CG.varnok-" + std::to_string(gone) + "-a1B2c3", "new");
    write_text_file(plat::SAVE_JOURNAL, "damaged");
    const std::string campaign_mission = read_text_file("MISSION.CFG");
    save_as = 1;
    type_name("other");
    EXPECT_EQ(save_files(0), 1);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_STREQ(simfile, "OTHER.CFG");
    EXPECT_TRUE(plat::file_exists_any_case("OTHER.CFG"));

    save_as = 1;
    rec.answers = {1};  // Yes to the campaign file's question
    type_name("mission");
    EXPECT_EQ(save_files(0), 0);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0][0], "Save Not Finished!");
    EXPECT_EQ(rec.messages[0].back(), "Save Simulation As...).");
    EXPECT_STREQ(simfile, "OTHER.CFG");
    EXPECT_EQ(read_text_file("MISSION.CFG"), campaign_mission);
    EXPECT_TRUE(plat::file_exists_any_case(plat::SAVE_JOURNAL));
}

TEST_F(SaveSequenceTest, RefusalsWriteNothingAndLeaveThePlan)
{
    save_test::make_saveable_sim("MINE.CFG");
    plane_miss[0]->flights[0]->ac_type = 7;
    changes[1] = 1;
    EXPECT_EQ(save_files(0), -2);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0],
              (std::vector<std::string>{"No Stormlancers!", "Cannot save a mission that has", "no Stormlancers!"}));
    EXPECT_FALSE(plat::file_exists_any_case("MINE.CFG"));
    EXPECT_EQ(ground_group()->wpt_count, 5);
    EXPECT_EQ(changes[1], 1);
}

namespace {

// The zone around the first airbase full with units on some mission.
void fill_airbase_zone()
{
    for (int i = 0; i < 80; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = MEDIUM_GROUND;
        u->mission = 99;
        u->type = 1;
        u->pilot.pos = Airbase[0]->pos;
        enter_mobile(u);
    }
}

}  // namespace

TEST_F(SaveSequenceTest, ARefusedZoneTrimLeavesThePlanAndWritesNothing)
{
    save_test::make_saveable_sim("MINE.CFG");
    flight* f = plane_miss[0]->flights[0];
    f->cur_wpt = 1;
    const THR_POS_TYPE at = f->pos;
    fill_airbase_zone();
    changes[1] = 1;
    for (int refusal : {-1, 0}) {  // No, Cancel
        rec.questions.clear();
        rec.answers = {refusal};
        EXPECT_EQ(save_files(0), 0);
        ASSERT_EQ(rec.questions.size(), 1u);
        EXPECT_EQ(rec.questions[0][0], "Area Over Capacity!");
        EXPECT_FALSE(plat::file_exists_any_case("MINE.CFG"));
        EXPECT_EQ(ground_group()->wpt_count, 5);
        EXPECT_EQ(f->pos.x, at.x);
        EXPECT_EQ(f->pos.y, at.y);
        EXPECT_EQ(changes[1], 1);
    }
}

TEST_F(SaveSequenceTest, ABriefingWrittenByASaveThatWasRefusedIsAskedForAgain)
{
    save_test::make_saveable_sim("MINE.CFG");
    fill_airbase_zone();
    global_regen_brf = 1;
    rec.answers = {-1};  // No to the zone trim
    EXPECT_EQ(save_files(0), 0);
    EXPECT_TRUE(plat::file_exists_any_case("MINE.BRF"));
    EXPECT_FALSE(plat::file_exists_any_case("MINE.CFG"));
    EXPECT_EQ(global_regen_brf, 1);
    // The next save asks again before it replaces the briefing.
    rec.questions.clear();
    rec.answers = {0};  // Cancel the update, then the zone trim
    EXPECT_EQ(save_files(0), 0);
    ASSERT_FALSE(rec.questions.empty());
    EXPECT_EQ(rec.questions[0][0], "Update Briefing File?");
    EXPECT_EQ(global_regen_brf, 1);
}

// The briefing's question names what made it due: the player's flight, the
// victory conditions, or both. A save that wrote the briefing and then was
// refused leaves it due for the same cause, and the next save names it.
TEST_F(SaveSequenceTest, TheBriefingQuestionNamesEveryChangeThatMadeItDue)
{
    struct Case {
        bool player, conds;
        std::vector<std::string> why;
    };
    const Case cases[] = {
        {true, false, {"The player's flight has changed"}},
        {false, true, {"You have changed the victory conditions"}},
        {true, true, {"The player's flight and the victory", "conditions have changed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " conditions " << c.conds);
        std::filesystem::remove("MINE.CFG");
        save_test::make_saveable_sim("MINE.CFG");
        write_text_file("MINE.BRF", "OLD");
        global_regen_brf = regen_brf_player = regen_brf_conds = 0;
        if (c.player)
            briefing_due_for_player_flight();
        if (c.conds)
            briefing_due_for_conditions();
        std::vector<std::string> question = {"Update Briefing File?"};
        question.insert(question.end(), c.why.begin(), c.why.end());
        question.push_back("since the last briefing file was generated.");
        question.push_back("Do you want to update it?");
        // Written, then the zone trim refused: nothing saved, still due.
        fill_airbase_zone();
        rec.questions.clear();
        rec.answers = {1, -1};  // OK to the update, No to the zone trim
        EXPECT_EQ(save_files(0), 0);
        ASSERT_EQ(rec.questions.size(), 2u);
        EXPECT_EQ(rec.questions[0], question);
        EXPECT_EQ(read_text_file("MINE.BRF"), "OLD");
        EXPECT_EQ(global_regen_brf, 1);
        // The next save names the same cause.
        rec.questions.clear();
        rec.answers = {0};  // Cancel the update, then the zone trim
        EXPECT_EQ(save_files(0), 0);
        ASSERT_FALSE(rec.questions.empty());
        EXPECT_EQ(rec.questions[0], question);
    }
}

// A player's flight that can no longer be flown gives way to another at the
// save: the briefing, written for the old one, is asked about, though no
// condition changed.
TEST_F(SaveSequenceTest, APlayersFlightThatCannotFlyAnyMoreMakesTheBriefingDue)
{
    save_test::make_saveable_sim("MINE.CFG");
    plane_mission* m = plane_miss[0];
    flight* lost = m->flights[0];
    m->create_new_flight();
    flight* other = m->flights[1];
    other->ac_type = lost->ac_type;
    other->count = lost->count;
    other->task = lost->task;
    for (int i = 0; i < lost->wpt_count; ++i)
        other->Add_waypoint(*lost->wpts[i]);
    sim_cond[0]->mission = 1;  // the ground mission: the exchange of flights leaves it
    write_text_file("MINE.BRF", "OLD");
    lost->allegiance = 1;  // not the player's side any more
    rec.answers = {0};     // Cancel the update
    GAM_Subscript = 0;     // the other flight selected
    Global_Air_Flight = 1;
    save_files(0);
    EXPECT_EQ(m->flights[0], other);
    ASSERT_FALSE(rec.questions.empty());
    EXPECT_EQ(rec.questions[0][0], "Update Briefing File?");
    EXPECT_EQ(rec.questions[0][1], "The player's flight has changed");
    EXPECT_EQ(read_text_file("MINE.BRF"), "OLD");
    EXPECT_EQ(global_regen_brf, 1);
    // The user is told why, and which flight the player flies now; both
    // are named as the list showed them before the save put the new one in
    // the lost one's slot, so the two never carry one name.
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0], (std::vector<std::string>{"Player's Flight Changed!",
                                                         "The player's flight, Ms 1 Flt 1: 2 SLX Intcpt,",
                                                         "can no longer be flown: it is not a Nato", "flight.",
                                                         "The player now flies Ms 1 Flt 2: 2 SLX Intcpt."}));
}

// The player's flight must land within the eight hours from the clock's
// (00:00 to 07:59 in a simulation). Landing at 07:59:59 it is kept without a
// word; landing at 08:00 it gives way to another flight that may be
// flown, and the box names that one; with none, nothing is saved and the
// box says why and what to do, and on the way out that the program stays.
TEST_F(SaveSequenceTest, APlayersFlightLandingPastTheHoursGivesWayOrTheSaveSaysWhyNot)
{
    struct Case {
        int landing_h, landing_m, landing_s;
        bool other_flyable, leaving;
        int result;
        const char* title;  // of the one box; none when null
    };
    const Case cases[] = {
        {7, 59, 59, false, false, 1, nullptr},
        {8, 0, 0, true, false, 1, "Player's Flight Changed!"},
        {8, 0, 0, false, false, -2, "No Player's Flight!"},
        {8, 0, 0, false, true, -2, "No Player's Flight!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "landing " << c.landing_h << ":" << c.landing_m << " other "
                                        << c.other_flyable << " leaving " << c.leaving);
        std::filesystem::remove("MINE.CFG");
        rec.messages.clear();
        save_test::make_saveable_sim("MINE.CFG");
        plane_mission* m = plane_miss[0];
        flight* player = m->flights[0];
        m->create_new_flight();
        flight* other = m->flights[1];
        other->ac_type = c.other_flyable ? 5 : 7;
        other->count = 2;
        other->task = 8;
        for (int i = 0; i < player->wpt_count; ++i)
            other->Add_waypoint(*player->wpts[i]);
        FULL_WYPT_TYPE* landing = player->wpts[player->wpt_count - 1];
        landing->hour = static_cast<char>(c.landing_h);
        landing->minute = static_cast<char>(c.landing_m);
        landing->second = static_cast<char>(c.landing_s);
        changes[2] = 1;
        const int result = c.leaving ? save_files_to_leave() : save_files(0);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(plat::file_exists_any_case("MINE.CFG"), c.result == 1);
        if (c.title == nullptr) {
            EXPECT_TRUE(rec.messages.empty());
            EXPECT_EQ(m->flights[0], player);
            continue;
        }
        ASSERT_EQ(rec.messages.size(), 1u);
        const std::vector<std::string>& box = rec.messages[0];
        EXPECT_EQ(box[0], c.title);
        if (c.result == 1) {
            // Named as the list showed it before the save moved it to slot 0.
            EXPECT_EQ(box.back(), "The player now flies Ms 1 Flt 2: 2 SLX Intcpt.");
            EXPECT_EQ(m->flights[0], other);
            EXPECT_EQ(player_ac_set, 1);
            continue;
        }
        // Why (the aircraft, side and hours, and the flight's own reason)
        // and the ways on; nothing saved.
        EXPECT_EQ(box, (std::vector<std::string>{
                           "No Player's Flight!", "The player flies a Nato flight of Stormlancers",
                           "(SLX) that takes off at or after 00:00 and", "lands by 07:59.",
                           "Ms 1 Flt 1: 2 SLX Intcpt cannot be: it lands",
                           "at 08:00, after 07:59, the end of the period.",
                           "Set a Stormlancer flight's times within those",
                           "hours, or plan a mission with such a flight (a",
                           "STANDBY/INTERCEPT does not land), then choose", "it with Set Player Flight.",
                           c.leaving ? "Nothing was saved; the program stays open." : "Nothing was saved."}));
        EXPECT_EQ(changes[2], 1) << "the plan is still unsaved work";
    }
}

// Generate Briefing with no flight the player can fly writes nothing and
// says why; with one, it writes the briefing.
TEST_F(SaveSequenceTest, GenerateBriefingWithoutAPlayersFlightSaysWhyNothingWasWritten)
{
    save_test::make_saveable_sim("MINE.CFG");
    flight* f = plane_miss[0]->flights[0];
    f->ac_type = 7;
    player_ac_set = 0;
    plane_mission::player_mission_subscrpt = -1;
    EXPECT_EQ(generate_sim_brf(), BRF_NOT_WRITTEN);
    EXPECT_FALSE(plat::file_exists_any_case("MINE.BRF"));
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].front(), "No Player's Flight!");
    EXPECT_EQ(rec.messages[0].back(), "No briefing was written.");

    rec.messages.clear();
    f->ac_type = 5;
    EXPECT_EQ(generate_sim_brf(), BRF_WRITTEN);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_TRUE(plat::file_exists_any_case("MINE.BRF"));
    EXPECT_EQ(player_ac_set, 1);
}

// A save refused after it wrote the new briefing (here at the zone trim)
// puts the briefing before back: the briefing on the disk stays the one of
// the mission file there, and the new one stays due.
TEST_F(SaveSequenceTest, ASaveRefusedAfterTheBriefingPutsTheOldBriefingBack)
{
    save_test::make_saveable_sim("MINE.CFG");
    write_text_file("MINE.CFG", "OLD CFG");
    write_text_file("MINE.BRF", "OLD BRF");
    fill_airbase_zone();
    global_regen_brf = 1;
    rec.answers = {1, -1};  // OK to the update, No to the zone trim
    EXPECT_EQ(save_files(0), 0);
    ASSERT_EQ(rec.questions.size(), 2u);
    EXPECT_EQ(rec.questions[0][0], "Update Briefing File?");
    EXPECT_EQ(rec.questions[1][0], "Area Over Capacity!");
    EXPECT_EQ(read_text_file("MINE.BRF"), "OLD BRF");
    EXPECT_EQ(read_text_file("MINE.CFG"), "OLD CFG");
    EXPECT_EQ(global_regen_brf, 1);

    // Made, the save writes both.
    rec.questions.clear();
    rec.answers = {1, 1};  // OK to the update, Yes to the zone trim
    EXPECT_EQ(save_files(0), 1);
    EXPECT_NE(read_text_file("MINE.BRF"), "OLD BRF");
    EXPECT_NE(read_text_file("MINE.CFG"), "OLD CFG");
    EXPECT_EQ(global_regen_brf, 0);
}

TEST_F(SaveSequenceTest, AFailedWriteGivesZeroTellsTheUserAndKeepsTheOldFile)
{
    save_test::make_saveable_sim("MINE.CFG");
    write_text_file("MINE.CFG", "OLD");
    changes[2] = 1;
    int result = -1;
    {
        ReadOnlyCwd ro;
        if (!ro.usable())
            GTEST_SKIP() << "cannot make the directory read-only";
        result = save_files(0);
    }
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(rec.messages.empty());
    EXPECT_EQ(rec.messages.back()[0], "Save Failed!");
    EXPECT_EQ(rec.messages.back().back(), "Save Simulation As...).");
    EXPECT_EQ(read_text_file("MINE.CFG"), "OLD");
    EXPECT_EQ(changes[2], 1);

    // A Save As that fails to write keeps the name the simulation had.
    save_as = 1;
    type_name("new");
    {
        ReadOnlyCwd ro;
        result = save_files(0);
    }
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(simfile, "MINE.CFG");
    EXPECT_FALSE(plat::file_exists_any_case("NEW.CFG"));
}

TEST_F(SaveSequenceTest, ReviewsMoveToStagingCutGroundRoutesAndCheckThePlayerMission)
{
    save_test::make_saveable_sim("MINE.CFG");
    flight* f = plane_miss[0]->flights[0];
    f->cur_wpt = 1;
    EXPECT_EQ(Stg_Wpt_review(), 1);
    EXPECT_EQ(f->pos.x, 150);
    EXPECT_EQ(f->pos.y, 250);
    EXPECT_EQ(f->pos.alt, 0);
    Delete_Xtra_Grd_Wypts();
    EXPECT_EQ(ground_group()->wpt_count, 2);
    EXPECT_EQ(ground_group()->wpts[1]->x, 201);

    EXPECT_EQ(verify_player_mission(), 1);
    f->allegiance = 1;  // not the player's side: not flyable
    EXPECT_EQ(verify_player_mission(), 0);
    plane_mission::player_mission = 7;
    EXPECT_EQ(verify_player_mission(), 0);

    Global_Mode = 1;
    EXPECT_EQ(Stg_Wpt_review(), 0);
}

// The save's cut of a ground route to two waypoints keeps the leg the group
// is on, renumbered 0 and 1 with the staging waypoint on 0, and leaves the
// group where it stands; the review that stands every flight at its staging
// waypoint keeps each staging waypoint on its route, however far along the
// route or past it it was.
TEST_F(SaveSequenceTest, TheCutAndTheReviewKeepEveryStagingWaypointOnItsRoute)
{
    // The ground group's waypoints lie at x 200 to 204 (minute 0 to 4); it
    // stands at x 50.
    struct Case {
        int staging;
        int first;  // the route's waypoint kept as waypoint 0
    };
    const Case cases[] = {
        {0, 0},   // at its start
        {1, 1},   // under way
        {3, 3},   // on the one before the last: the last leg
        {4, 3},   // on its last: that one and the one before it
        {5, 3},   // one past the route: as on its last
        {-1, 0},  // below the route: its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "staging " << c.staging);
        save_test::make_saveable_sim("MINE.CFG");
        group* g = ground_group();
        g->pos = THR_POS_TYPE{50, 200, 0, 0, 0, 0};
        g->cur_wpt = c.staging;
        Delete_Xtra_Grd_Wypts();
        EXPECT_EQ(Stg_Wpt_review(), 1);
        ASSERT_EQ(g->wpt_count, 2);
        EXPECT_EQ(g->wpts[2], nullptr);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(g->wpts[k]->index, k);
            EXPECT_EQ(g->wpts[k]->x, 200 + c.first + k);
            EXPECT_EQ(g->wpts[k]->minute, c.first + k);
        }
        EXPECT_EQ(g->cur_wpt, 0);
        EXPECT_EQ(g->pos.x, 50);
    }

    // A sea group's route is not cut.
    save_test::make_saveable_sim("MINE.CFG");
    ground_group()->cur_wpt = 3;
    ground_miss[0]->medium = MEDIUM_SEA;
    Delete_Xtra_Grd_Wypts();
    EXPECT_EQ(ground_group()->wpt_count, 5);
    EXPECT_EQ(ground_group()->cur_wpt, 3);

    // A flight's staging waypoint past its route (three waypoints) is
    // brought back to the last one and the flight stands there; at the last
    // one, it stands there as well.
    for (const int staging : {2, 3, 30}) {
        SCOPED_TRACE(staging);
        save_test::make_saveable_sim("MINE.CFG");
        flight* f = plane_miss[0]->flights[0];
        f->wpts[2]->x = 120;
        f->pos = THR_POS_TYPE{1, 1, 0, 0, 0, 0};
        f->cur_wpt = staging;
        EXPECT_EQ(Stg_Wpt_review(), 1);
        EXPECT_EQ(f->cur_wpt, 2);
        EXPECT_EQ(f->pos.x, 120);
    }

    // The whole save writes a file whose every staging waypoint the reader
    // takes.
    save_test::make_saveable_sim("MINE.CFG");
    ground_miss[0]->mis_type = 1;  // a purpose the file can name
    ground_group()->cur_wpt = 4;
    plane_miss[0]->flights[0]->cur_wpt = 3;
    EXPECT_EQ(save_files(0), 1);
    EXPECT_TRUE(rec.messages.empty());
    const std::string file = read_text_file("MINE.CFG");
    EXPECT_NE(file.find("WP_ROUTE 3 0 2\r\n"), std::string::npos);
    EXPECT_NE(file.find("WP_ROUTE 3 0 0\r\nWAYPOINT 0 203 "), std::string::npos) << file;
    delete_mission_tables();
    EXPECT_EQ(read_mission_file("MINE.CFG"), 1);
    for (const auto& m : rec.messages)
        ADD_FAILURE() << testing::PrintToString(m);
    ASSERT_EQ(Qty_Gr_Ms, 1);
    EXPECT_EQ(ground_group()->cur_wpt, 0);
    EXPECT_EQ(ground_group()->wpt_count, 2);
}

// A sea group or a flight under way keeps its position when it stands
// within a sector of the leg from its staging waypoint to the next (on its
// last waypoint, of that waypoint); one standing farther off stands on its
// staging waypoint.
TEST_F(SaveSequenceTest, TheReviewKeepsWhatIsUnderWayOnItsStagingLeg)
{
    // The sea group's waypoints lie at x 300, 310 and 320 of row 100.
    struct Case {
        const char* what;
        int staging;
        THR_POS_TYPE pos;
        bool kept;
    };
    const Case cases[] = {
        {"on its staging waypoint", 1, {310, 100, 0, 0, 0, 0}, true},
        {"half way along the leg", 1, {315, 100, 0, 1024, 0, 0}, true},
        {"a sector beside the leg", 1, {315, 101, 0, 0, 0, 0}, true},
        {"just past a sector beside it", 1, {315, 101, 0, 0, 1, 0}, false},
        {"two sectors beside it", 1, {315, 98, 0, 0, 0, 0}, false},
        {"a sector past the leg's end", 1, {321, 100, 0, 0, 0, 0}, true},
        {"back on the leg before", 1, {305, 100, 0, 0, 0, 0}, false},
        {"a sector from its last waypoint", 2, {320, 101, 0, 0, 0, 0}, true},
        {"two sectors short of its last", 2, {318, 100, 0, 0, 0, 0}, false},
    };
    auto fields = [](const THR_POS_TYPE& p) { return std::make_tuple(p.x, p.y, p.alt, p.x_off, p.y_off, p.extra); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save_test::make_saveable_sim("MINE.CFG");
        auto* m = new ship_mission();
        m->number = 2;
        table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, m);
        m->create_new_group();
        group* g = m->groups[0];
        for (int i = 0; i < 3; ++i) {
            FULL_WYPT_TYPE w = wp(300 + 10 * i, 100, 0, 0, 1, 10 * i, 0);
            w.index = i;
            g->Add_waypoint(w);
        }
        THR_POS_TYPE start = c.pos;
        start.extra = 7;
        g->pos = start;
        g->cur_wpt = c.staging;
        EXPECT_EQ(Stg_Wpt_review(), 1);
        EXPECT_EQ(g->cur_wpt, c.staging);
        const THR_POS_TYPE staged{300 + 10 * c.staging, 100, 0, 0, 0, 0};
        EXPECT_EQ(fields(g->pos), fields(c.kept ? start : staged));
    }

    // A flight under way from its staging waypoint (150, 250, 300 ft) back
    // to (100, 200) keeps its place and altitude; two sectors off that leg
    // it stands on the staging waypoint, altitude 0.
    save_test::make_saveable_sim("MINE.CFG");
    flight* f = plane_miss[0]->flights[0];
    f->cur_wpt = 1;
    f->pos = THR_POS_TYPE{125, 225, 150, 512, 512, 0};
    EXPECT_EQ(Stg_Wpt_review(), 1);
    EXPECT_EQ(fields(f->pos), fields(THR_POS_TYPE{125, 225, 150, 512, 512, 0}));
    f->pos = THR_POS_TYPE{125, 228, 150, 0, 0, 0};
    EXPECT_EQ(Stg_Wpt_review(), 1);
    EXPECT_EQ(fields(f->pos), fields(THR_POS_TYPE{150, 250, 0, 0, 0, 0}));
}

TEST_F(SaveSequenceTest, CampaignSaveStopsAtTheFirstFileNotWrittenAndReplacesNone)
{
    save_test::make_saveable_sim("MINE.CFG");
    Global_Mode = 1;
    changes[0] = 1;
    // The campaign file cannot be written (it counts more sites than the
    // theatre holds): the save fails, nothing after it is written, the
    // mission file written before it is not put in place either, and the
    // work stays counted.
    Num_Target_Areas = other_tgt_qty + airbase_qty + port_qty + 1;
    write_text_file("MISSION.CFG", "OLD");
    const std::string old_campaign = read_text_file("CAMPAIGN.CG");
    EXPECT_EQ(save_files(0), 0);
    EXPECT_EQ(read_text_file("MISSION.CFG"), "OLD");
    EXPECT_EQ(read_text_file("CAMPAIGN.CG"), old_campaign);
    EXPECT_FALSE(plat::file_exists_any_case("CAMPAIGN.SIT"));
    EXPECT_EQ(changes[0], 1);
}

TEST_F(SaveSequenceTest, ACampaignSaveOfEveryFileLeavesNoWorkToAskAbout)
{
    save_test::make_saveable_sim("MINE.CFG");
    Global_Mode = 1;
    for (int& c : changes)
        c = 1;
    change_flag = 1;
    push_mis_qty = 0;
    EXPECT_EQ(save_files(0), 1);
    for (const char* file : {"MISSION.CFG", "CAMPAIGN.CG", "CAMPAIGN.SIT", "RESULTS.DAT"})
        EXPECT_TRUE(plat::file_exists_any_case(file)) << file;
    for (size_t i = 0; i < std::size(changes); ++i)
        EXPECT_EQ(changes[i], 0) << i;
    EXPECT_EQ(change_flag, 0);
    EXPECT_EQ(push_mis_qty, Num_Missions);
    EXPECT_EQ(work_pending(), 0);  // quitting does not ask again
}

// What the campaign file's and the situation file's readers refuse is told
// before a file is written: the old files stay byte for byte and nothing is
// added beside them. The positions at the reader's bounds save and read back.
TEST_F(SaveSequenceTest, ACampaignSaveRefusesWhatItsReadersWouldAndWritesNothing)
{
    struct unit_case {
        int8_t medium;
        int x, y, x_off, y_off;
        bool saved;
    };
    // Ground units are written at offset 0 and ships at 1024, whatever the
    // plan holds; aircraft at their own offsets.
    const unit_case units[] = {
        {MEDIUM_GROUND, 400, 200, 0, 0, false},   {MEDIUM_GROUND, -1, 200, 0, 0, false},
        {MEDIUM_GROUND, 200, 400, -5, 0, false},  {MEDIUM_SEA, 100, 400, 0, -1024, false},
        {MEDIUM_AIR, 399, 200, 2048, 0, false},   {MEDIUM_AIR, 0, 200, -1, 0, false},
        {MEDIUM_GROUND, 399, 0, 0, 0, true},      {MEDIUM_GROUND, 0, 399, 7, 2047, true},
        {MEDIUM_SEA, 399, 0, 0, 0, true},         {MEDIUM_AIR, 400, 399, -1, 2047, true},
        {MEDIUM_AIR, 0, 0, 0, 0, true},
    };
    const std::vector<std::string> names = {"MISSION.CFG", "CAMPAIGN.CG", "CAMPAIGN.SIT", "RESULTS.DAT",
                                            "KOVANODE.DAT", "DKOVAFLT.DAT"};
    auto listing = [] {
        std::vector<std::string> l;
        for (const auto& e : std::filesystem::directory_iterator("."))
            l.push_back(e.path().filename().string());
        std::sort(l.begin(), l.end());
        return l;
    };
    // The save refused with the box's second line; every file as it was.
    auto refused = [&](const std::string& told) {
        for (const std::string& n : names)
            write_text_file(n.c_str(), "the user's " + n);
        const std::vector<std::string> before = listing();
        changes[0] = 1;
        rec.messages.clear();
        EXPECT_EQ(save_files(0), 0);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0][0], "Save Failed!");
        EXPECT_EQ(rec.messages[0][1], told);
        for (const std::string& n : names)
            EXPECT_EQ(read_text_file(n.c_str()), "the user's " + n) << n;
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(changes[0], 1);
    };
    for (const unit_case& c : units) {
        SCOPED_TRACE(std::to_string(c.medium) + ": " + std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                     std::to_string(c.x_off) + "," + std::to_string(c.y_off));
        save_test::make_saveable_sim("MINE.CFG");
        Global_Mode = 1;
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = c.medium;
        u->type = c.medium == MEDIUM_AIR ? 8 : c.medium == MEDIUM_SEA ? 38 : 57;
        u->mission = -1;
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "%s", "\"VARNK777\"");
        u->pilot.pos = THR_POS_TYPE{c.x, c.y, 0, c.x_off, c.y_off, 0};
        ASSERT_EQ(enter_mobile(u), 1);
        if (!c.saved) {
            refused("Unit \"VARNK777\" stands outside the theatre");
            continue;
        }
        rec.messages.clear();
        ASSERT_EQ(save_files(0), 1);
        EXPECT_TRUE(rec.messages.empty());
        ASSERT_EQ(read_campaign_file("CAMPAIGN.CG"), 1);
        const FULL_MOBILE_TYPE* back = nullptr;
        for (int i = 0; i < Num_Mobiles; ++i)
            if (std::strcmp(Mobile[i]->pilot.name, "\"VARNK777\"") == 0)
                back = Mobile[i];
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->pilot.pos.x, c.x);
        EXPECT_EQ(back->pilot.pos.y, c.y);
    }

    // A site's supply below 0 is refused by the situation file's reader; 0
    // saves and reads back. With no situation written, it is no fault.
    for (int supply : {-1, 0}) {
        SCOPED_TRACE(supply);
        save_test::make_saveable_sim("MINE.CFG");
        Global_Mode = 1;
        Airbase[0]->supply = supply;
        if (supply < 0) {
            refused("Site BODO holds -1 supplies;");
            File_Config.flags1 |= CFG1_NO_SUPPLY_ADJUST;
            rec.messages.clear();
            EXPECT_EQ(save_files(0), 1);
            EXPECT_TRUE(rec.messages.empty());
            EXPECT_FALSE(plat::file_exists_any_case("CAMPAIGN.SIT"));
            File_Config.flags1 &= static_cast<uint8_t>(~CFG1_NO_SUPPLY_ADJUST);
            continue;
        }
        rec.messages.clear();
        ASSERT_EQ(save_files(0), 1);
        EXPECT_TRUE(rec.messages.empty());
        const std::vector<uint8_t> bytes = read_bytes("CAMPAIGN.SIT");
        situation s;
        std::string why;
        EXPECT_TRUE(decode_situation(bytes.data(), bytes.size(), s, why)) << why;
    }
}

TEST_F(SaveSequenceTest, WithNoCampaignLoadedASaveWritesNothingAndSaysWhy)
{
    save_test::make_saveable_sim("MINE.CFG");
    const std::vector<std::string> names = {"MISSION.CFG", "CAMPAIGN.CG", "CAMPAIGN.SIT", "RESULTS.DAT",
                                            "KOVANODE.DAT", "DKOVAFLT.DAT"};
    for (const std::string& n : names)
        write_text_file(n.c_str(), "the user's " + n);
    changes[0] = 1;
    // In campaign mode with nothing loaded (Open Campaign found no campaign)
    // and in no mode (a refused load): the same refusal, nothing written.
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        Global_Mode = mode;
        cmpn_loaded = 0;
        rec.messages.clear();
        EXPECT_EQ(save_files(0), -2);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0][0], "No Campaign Loaded!");
        for (const std::string& n : names)
            EXPECT_EQ(read_text_file(n.c_str()), "the user's " + n) << n;
        EXPECT_EQ(changes[0], 1);
        EXPECT_EQ(Num_Mobiles, 0);  // no marker made either
    }
    // Loaded, the same plan is saved.
    Global_Mode = 1;
    cmpn_loaded = 1;
    rec.messages.clear();
    EXPECT_EQ(save_files(0), 1);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_NE(read_text_file("CAMPAIGN.CG"), "the user's CAMPAIGN.CG");
}

// A journal of another version's last save blocks a save of the
// campaign's own files, and the box names the way on the mode offers: that
// version in campaign mode; in simulator mode, where the campaign is not on
// screen, saving the simulation under another name.
TEST_F(SaveSequenceTest, ASaveBesideAnotherVersionsJournalNamesTheWayOnOfItsMode)
{
    const std::vector<std::string> other_version = {"Nothing was saved: open the campaign",
                                                    "once with that version, then save", "here again."};
    const std::vector<std::string> save_as = {"Nothing was saved: save the simulation",
                                              "under another name (File, Simulator,",
                                              "Save Simulation As...)."};
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        save_test::make_saveable_sim("MISSION.CFG");
        Global_Mode = mode;
        cmpn_loaded = mode == 1;
        write_text_file("MISSION.CFG", "the user's MISSION.CFG");
        write_text_file(plat::SAVE_JOURNAL, journal_text::of_another_version());
        changes[0] = 1;
        rec.messages.clear();
        rec.questions.clear();
        // The simulation named as the campaign's mission file asks first.
        rec.answers = {1};
        EXPECT_EQ(save_files(0), 0);
        EXPECT_EQ(rec.questions.size(), mode == 2 ? 1u : 0u);
        ASSERT_EQ(rec.messages.size(), 1u);
        const std::vector<std::string>& box = rec.messages[0];
        ASSERT_GE(box.size(), 3u);
        EXPECT_EQ(box[0], "Save Not Finished!");
        EXPECT_EQ(std::vector<std::string>(box.end() - 3, box.end()), mode == 1 ? other_version : save_as);
        EXPECT_EQ(read_text_file("MISSION.CFG"), "the user's MISSION.CFG");
        EXPECT_EQ(changes[0], 1);
        std::filesystem::remove(plat::SAVE_JOURNAL);
    }
}

// While another program holds the folder itself (it is loading or putting
// a set in place there) past the wait, the save is refused with the same
// box as above, which names the way on: nothing written, the work still
// counted.
TEST_F(SaveSequenceTest, ASaveThatWaitedPastAnotherProgramsHoldSaysSaveAgain)
{
    const std::string folder = "Folder " + std::filesystem::current_path().filename().string();
    save_test::make_saveable_sim("MINE.CFG");
    Global_Mode = 1;
    cmpn_loaded = 1;
    write_text_file("MISSION.CFG", "the user's MISSION.CFG");
    changes[0] = 1;
    const int held = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    rec.messages.clear();
    EXPECT_EQ(save_files(0), 0);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0], (std::vector<std::string>{"Folder In Use!", folder + ":",
                                                         "another copy of the program is using",
                                                         "these files. Nothing was saved: close",
                                                         "that copy's box, or let it finish,", "then save again."}));
    EXPECT_EQ(read_text_file("MISSION.CFG"), "the user's MISSION.CFG");
    EXPECT_EQ(changes[0], 1);

    ::close(held);
    rec.messages.clear();
    EXPECT_EQ(save_files(0), 1);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_NE(read_text_file("MISSION.CFG"), "the user's MISSION.CFG");
}

// While another program holds the folder's save journal (it is saving
// there), a save of either kind is refused at once with one box that names
// the folder: no file written, no review run, the work still counted. Once
// that program has let go, the same save goes through.
TEST_F(SaveSequenceTest, ASaveWhileAnotherProgramSavesHereIsRefusedOnceNamingTheFolder)
{
    const std::string folder = "Folder " + std::filesystem::current_path().filename().string();
    const std::vector<std::string> names = {"MISSION.CFG", "CAMPAIGN.CG", "CAMPAIGN.SIT", "RESULTS.DAT",
                                            "KOVANODE.DAT", "DKOVAFLT.DAT", "MINE.CFG"};
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        save_test::make_saveable_sim("MINE.CFG");
        Global_Mode = mode;
        for (const std::string& n : names)
            write_text_file(n.c_str(), "the user's " + n);
        changes[0] = 1;
        std::ofstream(plat::SAVE_JOURNAL) << "held";
        const int held = ::open(plat::SAVE_JOURNAL, O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        rec.messages.clear();
        EXPECT_EQ(save_files(0), 0);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0],
                  (std::vector<std::string>{"Folder In Use!", folder + ":", "another copy of the program is using",
                                            "these files. Nothing was saved: close",
                                            "that copy's box, or let it finish,", "then save again."}));
        EXPECT_TRUE(rec.questions.empty());
        for (const std::string& n : names)
            EXPECT_EQ(read_text_file(n.c_str()), "the user's " + n) << n;
        EXPECT_EQ(ground_group()->wpt_count, 5);
        EXPECT_EQ(changes[0], 1);
        EXPECT_EQ(Num_Mobiles, 0);  // no marker made either

        ::close(held);
        rec.messages.clear();
        EXPECT_EQ(save_files(0), 1);
        EXPECT_TRUE(rec.messages.empty());
        EXPECT_NE(read_text_file(mode == 1 ? "MISSION.CFG" : "MINE.CFG"), "the user's MISSION.CFG");
        EXPECT_FALSE(std::filesystem::exists(plat::SAVE_JOURNAL));
    }
}

// A folder in the victory file's place is met after the mission, campaign
// and situation files were written beside their old ones: the save ends
// there, and none of them replaces a file, nor is anything left beside them.
TEST_F(SaveSequenceTest, ASaveWithAFolderForTheVictoryFileChangesNoFile)
{
    save_test::make_saveable_sim("MINE.CFG");
    Global_Mode = 1;
    const std::vector<std::string> names = {"MISSION.CFG", "CAMPAIGN.CG", "CAMPAIGN.SIT", "RESULTS.DAT",
                                            "DKOVAFLT.DAT"};
    for (const std::string& n : names)
        write_text_file(n.c_str(), "the user's " + n);
    std::filesystem::remove("KOVANODE.DAT");
    std::filesystem::create_directory("KOVANODE.DAT");
    auto listing = [] {
        std::vector<std::string> l;
        for (const auto& e : std::filesystem::recursive_directory_iterator("."))
            l.push_back(e.path().string());
        std::sort(l.begin(), l.end());
        return l;
    };
    const std::vector<std::string> before = listing();
    changes[0] = 1;
    EXPECT_EQ(save_files(0), 0);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0], (std::vector<std::string>{"Save Failed!", "KOVANODE.DAT: it is a directory",
                                                         "Nothing was saved: the campaign's",
                                                         "files stay as they were."}));
    for (const std::string& n : names)
        EXPECT_EQ(read_text_file(n.c_str()), "the user's " + n) << n;
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(changes[0], 1);
}

TEST_F(SaveSequenceTest, ASaveWithNoRoomForTheMarkerTellsThatTheCampaignCannotContinue)
{
    save_test::make_saveable_sim("MINE.CFG");
    Global_Mode = 1;
    // One unit short of the pool's limit: the marker takes the last place.
    auto fill_pool = [](int n) {
        while (Num_Mobiles < n) {
            auto* u = new FULL_MOBILE_TYPE();
            u->medium = MEDIUM_GROUND;
            u->type = 57;
            u->mission = -1;
            std::snprintf(u->pilot.name, sizeof u->pilot.name, "\"U%d\"", Num_Mobiles);
            u->pilot.pos = THR_POS_TYPE{100, 200, 0, 0, 0, 0};
            enter_mobile(u);
        }
    };
    fill_pool(MAX_MOBILES - 1);
    EXPECT_EQ(save_files(0), 1);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(Num_Mobiles, MAX_MOBILES);
    EXPECT_TRUE(is_campaign_marker(Mobile[MAX_MOBILES - 1]));

    // A full pool without a marker: the save goes on and the user is told.
    clear_units();
    dead_swede_subsc = -1;
    fill_pool(MAX_MOBILES);
    EXPECT_EQ(save_files(0), 1);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0][0], "Campaign Marker Not Saved!");
    EXPECT_EQ(rec.messages[0].back(), "cannot be continued from this save.");
    EXPECT_EQ(Num_Mobiles, MAX_MOBILES);
    EXPECT_TRUE(plat::file_exists_any_case("CAMPAIGN.CG"));
}

TEST_F(SaveSequenceTest, AltSixInSimulatorModeDoesNothingAndFailuresStayInCampaignMode)
{
    save_test::make_saveable_sim("MINE.CFG");
    EXPECT_EQ(cnvrt_cmpn_mis_2_sim(), 0);
    // The main loop's box says what the user can do.
    EXPECT_EQ(conversion_trouble(),
              (std::vector<std::string>{"Trouble!", "Did not properly convert Mission!",
                                        "Alt+6 turns a campaign's missions", "into a simulation: open the",
                                        "campaign first (File, Campaign,", "Open Campaign)."}));
    // With no campaign loaded (no mode after a refused load, campaign mode
    // with none) the same; where the folder holds no campaign Open
    // Campaign would refuse, and the box gives the way to begin one. Nothing
    // is converted, and the mode stays.
    const std::string campaign_file = read_text_file("CAMPAIGN.CG");
    ASSERT_FALSE(campaign_file.empty());
    const std::vector<std::string> begin_one = {"Trouble!", "Did not properly convert Mission!",
                                                "Alt+6 turns a campaign's missions", "into a simulation, and this folder",
                                                "holds no campaign. To begin one,", "start the program with the word",
                                                "CAMPAIGN: it offers a new one."};
    for (const bool held : {true, false}) {
        if (!held)
            std::filesystem::remove("CAMPAIGN.CG");
        for (const int mode : {2, 0, 1}) {
            SCOPED_TRACE(std::to_string(mode) + (held ? " with a campaign" : " without"));
            Global_Mode = mode;
            cmpn_loaded = 0;
            EXPECT_EQ(cnvrt_cmpn_mis_2_sim(), 0);
            EXPECT_EQ(Global_Mode, mode);
            EXPECT_STREQ(simfile, "MINE.CFG");
            EXPECT_FALSE(plat::file_exists_any_case("TEMP2.CFG"));
            if (held)
                EXPECT_EQ(conversion_trouble().back(), "Open Campaign).");
            else
                EXPECT_EQ(conversion_trouble(), begin_one);
        }
    }
    write_text_file("CAMPAIGN.CG", campaign_file);
    cmpn_loaded = 1;

    // A campaign without a flight of the player's type: the save is refused,
    // the campaign stays loaded in campaign mode.
    Global_Mode = 1;
    std::snprintf(simfile, sizeof simfile, "%s", "MINE.CFG");
    push_mis_qty = Num_Missions;
    plane_miss[0]->flights[0]->ac_type = 7;
    EXPECT_EQ(cnvrt_cmpn_mis_2_sim(), 1);
    EXPECT_EQ(Global_Mode, 1);
    EXPECT_STREQ(simfile, "MINE.CFG");
    EXPECT_EQ(Qty_Pl_Ms, 1);
    EXPECT_FALSE(plat::file_exists_any_case("TEMP2.CFG"));

    // Pending campaign work: asked first; a failed campaign save (its
    // campaign file counts more sites than the theatre holds) stops it
    // before anything is converted.
    write_text_file("TEMP2.CFG", "MINE");
    plane_miss[0]->flights[0]->ac_type = 5;
    Num_Target_Areas = other_tgt_qty + airbase_qty + port_qty + 1;
    changes[4] = 1;
    rec.questions.clear();
    rec.messages.clear();
    rec.answers = {1};
    EXPECT_EQ(cnvrt_cmpn_mis_2_sim(), 1);
    ASSERT_EQ(rec.questions.size(), 1u);
    EXPECT_EQ(rec.questions[0][0], "Changes Made!");
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0][0], "Save Failed!");
    EXPECT_EQ(Global_Mode, 1);
    EXPECT_EQ(read_text_file("TEMP2.CFG"), "MINE");
}

TEST_F(SaveSequenceTest, AltSixWithAnInvalidWrittenFileKeepsTheCampaignWorkCounted)
{
    save_test::make_saveable_sim("MINE.CFG");
    Global_Mode = 1;
    // A name that breaks its line: the written file does not pass the check.
    std::snprintf(Airbase[0]->name, sizeof Airbase[0]->name, "%s", "BODO\nODD");
    changes[4] = 1;
    change_flag = 1;
    push_mis_qty = 1;
    rec.answers = {-1};  // "Changes Made!": No, go on without saving
    EXPECT_EQ(cnvrt_cmpn_mis_2_sim(), 0);
    EXPECT_TRUE(plat::file_exists_any_case("TEMP2.CFG"));
    EXPECT_EQ(Global_Mode, 1);
    EXPECT_STREQ(simfile, "MINE.CFG");
    EXPECT_EQ(conversion_trouble().back(), "press Alt+6 again.");
    EXPECT_GE(changes[4], 1);
    EXPECT_EQ(change_flag, 1);
    EXPECT_EQ(push_mis_qty, 1);
}

namespace {

// A campaign whose player flight is flight 1 of mission 1, so that the
// simulator save exchanges it with flight 0 of mission 0 (the ground
// mission): a reservation, a victory condition and a target reference
// name it.
void player_flight_off_zero()
{
    save_test::make_saveable_sim("MINE.CFG");
    Global_Mode = 1;
    ground_miss[0]->mis_type = 1;
    plane_mission* m = plane_miss[0];
    m->number = 1;
    ground_miss[0]->number = 0;
    m->create_new_flight();
    flight* second = m->flights[1];
    second->ac_type = 5;
    second->count = 2;
    second->task = 8;
    for (int i = 0; i < 3; ++i) {
        FULL_WYPT_TYPE w = *m->flights[0]->wpts[i];
        second->Add_waypoint(w);
    }
    auto* t = new TIMESLOT_TYPE();
    t->mission = 1;
    t->index = 1;
    Airbase[0]->tslots[Airbase[0]->tslot_qty++] = t;
    // A reservation the writer drops once the file is written.
    auto* far = new TIMESLOT_TYPE();
    far->hour = 20;
    far->mission = 1;
    far->index = 1;
    Airbase[0]->tslots[Airbase[0]->tslot_qty++] = far;
    plane_mission::player_mission = 1;
    flight::player_flight = 1;
    sim_cond[0]->mission = 1;
    sim_cond[0]->index = 1;
    ground_miss[0]->groups[0]->tgt_mission = 1;
    ground_miss[0]->groups[0]->tgt_index = 1;
    for (int& c : changes)
        c = 0;
    change_flag = 0;
    push_mis_qty = Num_Missions;
}

// The campaign's clock set to day, hour, and every waypoint time and
// reservation of the plan moved on by that hour, so that the plan is as a
// campaign at that clock plans it.
void at_campaign_clock(int day, int hour)
{
    world_status_conf[0] = day;
    world_status_conf[1] = hour;
    for (dblink* n = flts_start; n != nullptr; n = n->next)
        for (int k = 0; k < static_cast<flight*>(n)->wpt_count; ++k)
            static_cast<flight*>(n)->wpts[k]->hour += hour;
    for (dblink* n = grps_start; n != nullptr; n = n->next)
        for (int k = 0; k < static_cast<group*>(n)->wpt_count; ++k)
            static_cast<group*>(n)->wpts[k]->hour += hour;
    for (int i = 0; i < Airbase[0]->tslot_qty; ++i) {
        Airbase[0]->tslots[i]->day = static_cast<int8_t>(Airbase[0]->tslots[i]->day + day);
        Airbase[0]->tslots[i]->hour = static_cast<int8_t>(Airbase[0]->tslots[i]->hour + hour);
    }
}

// Every reservation of the first airbase, in table order.
std::string reservations_text()
{
    std::string text;
    for (int i = 0; i < Airbase[0]->tslot_qty; ++i) {
        const TIMESLOT_TYPE* t = Airbase[0]->tslots[i];
        text += std::to_string(t->day) + " " + std::to_string(t->hour) + ":" + std::to_string(t->minute) + " " +
                std::to_string(t->mission) + "/" + std::to_string(t->index) + "\n";
    }
    return text;
}

}  // namespace

TEST_F(SaveSequenceTest, ARefusedOrFailedAltSixLeavesTheCampaignPlanAsItWas)
{
    auto expect_as_before = [this](const std::string& dump) {
        EXPECT_EQ(Global_Mode, 1);
        EXPECT_STREQ(simfile, "MINE.CFG");
        EXPECT_EQ(plane_miss[0]->number, 1);
        EXPECT_EQ(ground_miss[0]->number, 0);
        EXPECT_EQ(plane_miss[0]->flights[1]->task, 8);
        EXPECT_EQ(plane_miss[0]->flights[1]->index, 1);
        EXPECT_EQ(plane_mission::player_mission, 1);
        EXPECT_EQ(flight::player_flight, 1);
        int named = 0;
        for (int i = 0; i < Airbase[0]->tslot_qty; ++i) {
            const TIMESLOT_TYPE* t = Airbase[0]->tslots[i];
            named += t->mission == 1 && t->index == 1 ? 1 : 0;
            EXPECT_NE(t->mission, 0);
        }
        EXPECT_GE(named, 1);
        ASSERT_EQ(num_cond, 1);
        EXPECT_EQ(sim_cond[0]->mission, 1);
        EXPECT_EQ(sim_cond[0]->index, 1);
        EXPECT_EQ(ground_group()->tgt_mission, 1);
        EXPECT_EQ(ground_group()->tgt_index, 1);
        EXPECT_EQ(global_regen_brf, 0);
        if (!dump.empty()) {
            EXPECT_EQ(test_support::campaign_dump(), dump);
        }
    };

    // The zone question refused: the user's choice, no failure; nothing of
    // the plan changed and no work is counted.
    player_flight_off_zero();
    for (int i = 0; i < 80; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = MEDIUM_GROUND;
        u->mission = 99;
        u->type = 1;
        u->pilot.pos = Airbase[0]->pos;
        enter_mobile(u);
    }
    const std::string before = test_support::campaign_dump();
    rec.answers = {-1};
    EXPECT_EQ(cnvrt_cmpn_mis_2_sim(), 1);
    ASSERT_EQ(rec.questions.size(), 1u);
    EXPECT_EQ(rec.questions[0][0], "Area Over Capacity!");
    expect_as_before(before);
    EXPECT_EQ(ground_group()->wpt_count, 5);
    EXPECT_EQ(work_pending(), 0);
    EXPECT_EQ(change_flag, 0);
    EXPECT_FALSE(plat::file_exists_any_case("TEMP2.CFG"));

    // A write refused (TEMP2.CFG a folder), and a written file that fails
    // its check, of a campaign at DAY 2 16:00 with its ground group under
    // way: the exchange, the move to the simulator's clock, the cut of the
    // route and the reservation the writer dropped are all put back, and
    // nothing is left to save.
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "TEMP2.CFG a folder" : "TEMP2.CFG unreadable");
        save_test::reset_save_state();
        player_flight_off_zero();
        at_campaign_clock(1, 16);
        group* g = ground_group();
        g->cur_wpt = 2;
        g->pos = extract_pos(*g->wpts[2]);
        std::filesystem::remove_all("TEMP2.CFG");
        if (folder)
            std::filesystem::create_directory("TEMP2.CFG");
        else
            std::snprintf(Airbase[0]->name, sizeof Airbase[0]->name, "%s", "BODO\nODD");
        const std::string dump = test_support::campaign_dump();
        const std::string slots = reservations_text();
        rec.messages.clear();
        EXPECT_EQ(cnvrt_cmpn_mis_2_sim(), 0);
        EXPECT_EQ(conversion_trouble().back(), folder ? "then press Alt+6 again." : "press Alt+6 again.");
        EXPECT_EQ(std::filesystem::is_directory("TEMP2.CFG"), folder);
        expect_as_before(dump);
        EXPECT_EQ(reservations_text(), slots);
        EXPECT_EQ(g->wpt_count, 5);
        EXPECT_EQ(g->cur_wpt, 2);
        EXPECT_EQ(g->pos.x, 202);
        EXPECT_EQ(world_status_conf[0], 1);
        EXPECT_EQ(world_status_conf[1], 16);
        EXPECT_EQ(world_status_mssn[1], 0);
        EXPECT_EQ(work_pending(), 0);
        EXPECT_EQ(change_flag, 0);
        std::filesystem::remove_all("TEMP2.CFG");
    }

    // The plain briefing names mission numbers: the exchange asks for it
    // again, and the refused conversion takes that back with the rest.
    save_test::reset_save_state();
    player_flight_off_zero();
    fill_airbase_zone();
    const int test_flag = TEST;
    TEST = 0;
    rec.questions.clear();
    rec.answers = {-1};
    EXPECT_EQ(cnvrt_cmpn_mis_2_sim(), 1);
    TEST = test_flag;
    expect_as_before("");
}

// The move to the simulator's clock at DAY 3 16:00: times from the
// campaign's hour on count from 00:00, a time before it (a leg gone by)
// becomes a negative hour with its minutes and seconds, a flight's time
// stored before its take-off's is of the next day, and a patrol waypoint
// without a time keeps none. Reservations move back by the same hours and
// keep their day.
TEST_F(SaveSequenceTest, TheSimulatorsClockStartsAtTheCampaignsHour)
{
    save_test::make_saveable_sim("MINE.CFG");
    Global_Mode = 1;
    world_status_conf[0] = 2;
    world_status_conf[1] = 16;
    world_status_conf[2] = 5;
    flight* f = plane_miss[0]->flights[0];
    struct Time {
        int h, m, s;
    };
    auto set = [](FULL_WYPT_TYPE* w, Time t) {
        w->hour = t.h;
        w->minute = t.m;
        w->second = t.s;
    };
    auto time_of = [](const FULL_WYPT_TYPE* w) { return std::vector<int>{w->hour, w->minute, w->second}; };
    // The flight: take-off at the hour, a patrol without a time, its last
    // waypoint a second before the simulation's eighth hour, its landing
    // past midnight.
    set(f->wpts[0], {16, 0, 0});
    set(f->wpts[2], {23, 59, 59});
    f->wpts[2]->action = ACT_NONE;
    FULL_WYPT_TYPE landing = wp(100, 200, 0, ACT_LANDING, 1, 46, 0);
    landing.index = f->wpt_count;
    f->Add_waypoint(landing);
    f->wpts[1]->action = ACT_PATROL;
    set(f->wpts[1], {0, 0, 0});
    // A waypoint timed at the take-off itself is of the take-off's day.
    FULL_WYPT_TYPE at_take_off = wp(110, 210, 0, ACT_NONE, 16, 0, 0);
    at_take_off.index = 1;
    f->Add_waypoint(at_take_off);
    // The ground group: a leg gone by a second before the hour, hours past
    // midnight counted on.
    group* g = ground_group();
    set(g->wpts[0], {15, 59, 59});
    set(g->wpts[1], {16, 0, 0});
    set(g->wpts[2], {40, 30, 0});
    // Reservations of the day before, the day, the next day, and days away
    // whose hour the record cannot hold: one at a whole day's distance from
    // the clock and one an hour short of it.
    const TIMESLOT_TYPE slots[] = {{2, 16, 0}, {2, 15, 59}, {3, 1, 46}, {2, 4, 15},
                                   {1, 0, 0},  {8, 0, 0},   {8, 16, 0}, {8, 15, 0}};
    for (const TIMESLOT_TYPE& t : slots)
        Airbase[0]->Add_Timeslot(t);

    move_plan_to_sim_clock();

    EXPECT_EQ(time_of(f->wpts[0]), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(time_of(f->wpts[1]), (std::vector<int>{0, 0, 0}));  // at the take-off
    EXPECT_EQ(time_of(f->wpts[2]), (std::vector<int>{0, 0, 0}));  // still timed from its loop
    EXPECT_EQ(time_of(f->wpts[3]), (std::vector<int>{7, 59, 59}));
    EXPECT_EQ(time_of(f->wpts[4]), (std::vector<int>{9, 46, 0}));
    EXPECT_EQ(time_of(g->wpts[0]), (std::vector<int>{-1, 59, 59}));
    EXPECT_EQ(time_of(g->wpts[1]), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(time_of(g->wpts[2]), (std::vector<int>{24, 30, 0}));
    std::vector<std::vector<int>> after;
    for (int i = 0; i < Airbase[0]->tslot_qty; ++i)
        after.push_back({Airbase[0]->tslots[i]->day, Airbase[0]->tslots[i]->hour, Airbase[0]->tslots[i]->minute});
    // In time order, each on its day from the simulation's day 0, as an
    // hour of that day: the day before's 15:59 is 23:59 of day -1, the next
    // day's 01:46 is 09:46 of day 0.
    EXPECT_EQ(after, (std::vector<std::vector<int>>{
                         {-2, 8, 0}, {-1, 12, 15}, {-1, 23, 59}, {0, 0, 0}, {0, 9, 46}, {5, 8, 0}, {5, 23, 0}, {6, 0, 0}}));
    EXPECT_EQ(world_status_conf[0], 0);
    EXPECT_EQ(world_status_conf[1], 0);
    EXPECT_EQ(world_status_conf[2], 5);
    EXPECT_EQ(world_status_mssn[1], 16);  // the time of day the victory dialog offers first
}

TEST_F(SaveSequenceTest, AltSixConvertsASaveableCampaignPlan)
{
    // The conversion's own working file from an earlier one is replaced
    // without a question, each time: a second conversion in the folder
    // (a later sitting) converts as the first.
    write_text_file("TEMP2.CFG", "AN EARLIER CONVERSION");
    for (const int hour : {0, 8, 16}) {
        SCOPED_TRACE(hour);
        save_test::make_saveable_sim("MINE.CFG");
        Global_Mode = 1;
        ground_miss[0]->mis_type = 1;  // a purpose the file can name
        at_campaign_clock(2, hour);
        // Reservations a minute before the campaign's hour, at the last
        // minute of its period, and at the first after it.
        for (const int minutes : {-1, 8 * 60 - 1, 8 * 60}) {
            const int at = hour * 60 + minutes;
            TIMESLOT_TYPE t{static_cast<int8_t>(2 + (at + 1440) / 1440 - 1),
                            static_cast<int8_t>(((at + 1440) % 1440) / 60), static_cast<int8_t>((at + 1440) % 60)};
            t.action = 2;
            Airbase[0]->Add_Timeslot(t);
        }
        // The ground group under way on its third waypoint.
        group* g = ground_group();
        g->cur_wpt = 2;
        g->pos = extract_pos(*g->wpts[2]);
        push_mis_qty = Num_Missions;
        rec.questions.clear();
        EXPECT_EQ(cnvrt_cmpn_mis_2_sim(), 1);
        EXPECT_TRUE(rec.questions.empty());
        EXPECT_TRUE(rec.messages.empty());
        ASSERT_EQ(Global_Mode, 2);
        EXPECT_STREQ(simfile, "TEMP2.CFG");
        const std::string file = read_text_file("TEMP2.CFG");
        // On the simulator's clock, from 00:00; its time of day the
        // campaign's hour.
        EXPECT_NE(file.find("WORLD_STATUS 0 " + std::to_string(hour) + " 0 0 "), std::string::npos);
        EXPECT_NE(file.find("WAYPOINT 0 100 200 0 1024 1024 NO_ACTION 1 0 0\r\n"), std::string::npos) << file;
        // The group where it stood, on the leg it was on.
        const std::string cut = "WP_ROUTE 3 0 0\r\nWAYPOINT 0 202 200 0 1024 1024 NO_ACTION 1 2 0\r\n"
                                "WAYPOINT 1 203 200 0 1024 1024 NO_ACTION 1 3 0\r\n";
        EXPECT_NE(file.find(cut), std::string::npos);
        // Every reservation kept on its day: the minute before the period
        // (23:59 of the day before), its last minute, and the first after it.
        EXPECT_NE(file.find("TIMESLOTS 3\r\nTIMESLOT -1 23 59 LANDING NO_MISSION 0 0\r\n"
                            "TIMESLOT 0 7 59 LANDING NO_MISSION 0 0\r\nTIMESLOT 0 8 0 LANDING NO_MISSION 0 0\r\n"),
                  std::string::npos) << file;
        // The plan was read back from the file just written.
        EXPECT_EQ(Num_Missions, 2);
        ASSERT_EQ(Qty_Pl_Ms, 1);
        ASSERT_EQ(Qty_Gr_Ms, 1);
        EXPECT_EQ(plane_miss[0]->flights[0]->ac_type, 5);
        EXPECT_EQ(ground_group()->wpt_count, 2);
        EXPECT_EQ(ground_group()->cur_wpt, 0);
        EXPECT_EQ(ground_group()->pos.x, 202);
        EXPECT_EQ(player_ac_set, 1);
        // The simulation saves again, without a word, its routes unchanged.
        EXPECT_EQ(save_files(0), 1);
        EXPECT_TRUE(rec.messages.empty());
        EXPECT_NE(read_text_file("TEMP2.CFG").find(cut), std::string::npos);
    }
}
