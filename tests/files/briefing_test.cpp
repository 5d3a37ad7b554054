// The briefing file: its name, the texts of the plain and the padded
// writer, the questions before a briefing is replaced, a failed write, and
// the sides the occupation gives the sites.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/briefing.h"
#include "files/briefing_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/enums.h"
#include "platform/dos.h"
#include "support/plan_fixture.h"
#include "support/read_only_cwd.h"
#include "support/temp_dir.h"

namespace {

// Inserts a carriage return before every newline, so an expected text matches the writer's DOS
// line endings: "a\nb" becomes "a\r\nb".
std::string crlf(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Runs each test in a fresh temporary directory that it enters, so briefing files land there and
// names already taken can be set up with plain ofstreams.
class BriefingTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        dir = std::make_unique<TempDir>("briefing", TempDir::Enter);
        Global_Mode = 2;
        // Every message box and question is recorded by its lines. A question is answered with
        // answer, which a test sets to 0 to decline.
        set_file_ui_hook([this](const std::vector<std::string>& l) { messages.push_back(l); });
        set_file_question_hook([this](const std::vector<std::string>& l) {
            questions.push_back(l);
            return answer;
        });
        // Briefing names that fall back to the date are built from this fixed day, so the expected
        // names stay the same from run to run.
        plat::set_fixed_date({1999, 3, 5});
    }
    // Clears the hooks and puts back the globals the tests change (global_regen_brf, simfile), so
    // no test inherits another's state.
    void TearDown() override
    {
        set_file_ui_hook(nullptr);
        set_file_question_hook(nullptr);
        global_regen_brf = 0;
        std::snprintf(simfile, sizeof simfile, "%s", "NONE");
        PlanTest::TearDown();
        dir.reset();
    }

    // The player's strike on a runway from BODO, a Russian escort (mission
    // 1, four aircraft) and a ship group (mission 2, one ship).
    void build()
    {
        // Mission 0 is the player's, because player_mission_subscrpt and player_flight are set to
        // 0 below. Missions 1 and 2 are the enemy ones the conditions name.
        plan_test::add_base(true, "BODO", 100, 200, 0);
        plane_mission* player = air_mission(0, 1);
        player->start_site = 0;
        player->mis_type = 2;
        flight* f = player->flights[0];
        f->task = 2;
        f->ac_type = 5;
        f->count = 2;
        // Ten bytes hold "ALAKURTTI" (nine letters) and its terminator.
        f->tgt_area_name = new char[10];
        std::snprintf(f->tgt_area_name, 10, "%s", "ALAKURTTI");
        // runway is a fixture member, so the pointer stored in assigned[0] stays valid for the
        // whole test. Its type 48 becomes the "Your Target" line.
        runway.type = 48;
        f->assigned[0] = &runway;
        plane_mission* escort = air_mission(1, 1);
        escort->allegiance = 1;
        escort->mis_type = 3;
        escort->flights[0]->task = 4;
        escort->flights[0]->count = 4;
        escort->flights[0]->ac_type = 9;
        ship_mission* ships = group_mission<ship_mission>(2, 1, ship_miss, Qty_Sh_Ms);
        ships->medium = MEDIUM_SEA;
        ships->allegiance = 1;
        ships->mis_type = 20;
        ships->groups[0]->task = 21;
        ships->groups[0]->count = 1;
        ships->groups[0]->unit_type = 40;
        plane_mission::player_mission_subscrpt = 0;
        flight::player_flight = 0;
        // The three conditions become objectives 1 to 3 in this order. The kind-4 one, with no
        // mission, is the one both writers skip while keeping its number.
        cond(0, 1, 0, 50);
        cond(4, -1, -1, -1);
        cond(0, 2, 0, 100);
    }
    void cond(int kind, int mission, int index, int percent)
    {
        // Appends at num_cond and advances it. Tests that replace an entry delete the old one
        // themselves.
        sim_cond[num_cond++] = new SIM_COND_TYPE{kind, mission, index, percent};
    }
    // Both writers share this text before the objectives. It is built from the same lookup
    // functions the writer calls, so the tests check only layout and wording.
    std::string header() const
    {
        return std::string("VARNOK COMMAND KORVAN SIMULATOR MISSION\n") + "Simulation Name: STRIKE1\n\n" +
               "Starting Base: BODO\n" + "Mission Type:  " + Mission_Type(2) + "\n" + "Flight Role:   " +
               Flight_Type(2) + "\n" + "Target Site:   ALAKURTTI\n" + "Your Target:   " + tgt_type_long(48) + "\n" +
               "\nObjectives:\n";
    }
    // Goes through unsigned char, because std::tolower is undefined for negative char values.
    static std::string lower(std::string s)
    {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    target runway;
    std::unique_ptr<TempDir> dir;
    std::vector<std::vector<std::string>> messages;
    std::vector<std::vector<std::string>> questions;
    // The default of 1 accepts every question, so a write over an existing file goes ahead unless
    // a test says otherwise.
    int answer = 1;
};

}  // namespace

// The plain writer numbers a mission from 1 ("air mission 2" for mission 1). It adds "s" to the
// type for a count of 4 but not for a count of 1. After a successful write it clears
// global_regen_brf.
TEST_F(BriefingTest, PlainWriterSpellsOutTheObjectivesAndSkipsOutOfAmmunition)
{
    build();
    global_regen_brf = 1;
    EXPECT_EQ(write_sim_brf("c:\\missions\\strike1.cfg", 0, false), BRF_WRITTEN);
    const std::string expected =
        header() + "1. At least 50% of the " + Alleg_Name(1) + " " + Mission_Type(3) + " (air mission 2)\n" + "   " +
        lower(Flight_Type(4)) + " group must be destroyed. This group consists of 4\n" + "   " + AC_Type(9) +
        "s.\n" + "3. At least 100% of the " + Alleg_Name(1) + " " + Mission_Type(20) + " (sea mission 3)\n" +
        "   " + lower(Flight_Type(21)) + " group must be destroyed. This group consists of 1\n" + "   " +
        Sea_Type(40) + ".\n";
    EXPECT_EQ(read_text_file("STRIKE1.BRF"), crlf(expected));
    EXPECT_EQ(global_regen_brf, 0);
}

TEST_F(BriefingTest, PaddedWriterFillsEighteenLines)
{
    build();
    delete sim_cond[2];
    sim_cond[2] = nullptr;
    num_cond = 2;  // one condition shown, the out-of-ammunition one skipped
    std::snprintf(simfile, sizeof simfile, "%s", "STRIKE1.CFG");
    // "UNKNOWN" names no file, so the briefing name comes from simfile, STRIKE1.CFG.
    EXPECT_EQ(write_sim_brf("UNKNOWN", 0, true), BRF_WRITTEN);
    // 6 + 2 + 2 + 3 lines, then 5 empty ones.
    const std::string expected = header() + "1. At least 50% of the " + Alleg_Name(1) + " " + Mission_Type(3) + " " +
                                 Flight_Type(4) + "\n" + "   group must be destroyed. This group consists of 4\n" +
                                 "   " + AC_Type(9) + "s.\n" + "\n\n\n\n\n";
    EXPECT_EQ(read_text_file("STRIKE1.BRF"), crlf(expected));

    // One condition: "Objective:"; a condition on a missing mission says
    // nothing; no target lines for another task.
    num_cond = 1;
    // Mission 9 does not exist, so the only condition yields no numbered line. Task 4 on the
    // player's flight drops the target lines. Each call builds the text anew from the plan.
    sim_cond[0]->mission = 9;
    plane_miss[0]->flights[0]->task = 4;
    EXPECT_EQ(briefing_text("X.BRF", false).find("Target Site"), std::string::npos);
    EXPECT_NE(briefing_text("X.BRF", false).find("\nObjective:\n"), std::string::npos);
    EXPECT_EQ(briefing_text("X.BRF", false).find("1. "), std::string::npos);
}

// The file reader sets only the kind of an out-of-ammunition condition: its
// mission and member stay 0, which here is the player's own flight. It is
// still no objective, in either writer, and keeps its number.
TEST_F(BriefingTest, AnOutOfAmmunitionConditionAsReadIsNoObjective)
{
    build();
    delete sim_cond[1];
    sim_cond[1] = new SIM_COND_TYPE{};
    sim_cond[1]->kind = SIM_COND_NO_AMMO;
    // The same condition list goes through both writers.
    for (bool padded : {false, true}) {
        const std::string text = briefing_text("X.BRF", padded);
        EXPECT_NE(text.find("\n1. At least 50%"), std::string::npos) << padded;
        EXPECT_EQ(text.find("\n2. "), std::string::npos) << padded;
        EXPECT_NE(text.find("\n3. At least 100%"), std::string::npos) << padded;
    }
}

TEST_F(BriefingTest, NamesFromTheMissionName)
{
    std::snprintf(simfile, sizeof simfile, "%s", "alpha.cfg");
    const struct {
        const char* mission;
        const char* name;
        bool from_cfg;
    } cases[] = {
        {"c:\\missions\\strike1.cfg", "STRIKE1.BRF", true},
        {"UNKNOWN", "ALPHA.BRF", true},
        {"MY.UNKNOWN", "S3599A.BRF", false},
        {"notes.brf", "NOTES.BRF", false},
        {"PLAIN", "", false},  // no briefing name: refused
    };
    // Covers a full path with .cfg, the simfile fallback, an unknown extension (dated name), a
    // .brf name used as it stands, and no extension (empty name).
    for (const auto& c : cases) {
        const brf_name n = brf_name_for(c.mission);
        EXPECT_EQ(n.name, c.name) << c.mission;
        EXPECT_EQ(n.from_cfg, c.from_cfg) << c.mission;
    }
    // With the A name taken, the next letter is used.
    std::ofstream("S3599A.BRF") << "x";
    EXPECT_EQ(brf_name_for("UNKNOWN.X").name, "S3599B.BRF");
    plat::set_fixed_date({2000, 12, 31});
    EXPECT_EQ(brf_name_for("UNKNOWN.X").name, "S1231100A.BRF");
    plat::set_fixed_date({2001, 1, 2});
    EXPECT_EQ(brf_name_for("UNKNOWN.X").name, "S121A.BRF");

    // Every letter taken: the Z name is replaced only after asking.
    for (char c = 'A'; c <= 'Z'; ++c)
        std::ofstream(std::string("S121") + c + ".BRF") << "old";
    // Once all 26 letters are taken, Z is returned with all_taken set, and writing then needs the
    // question.
    const brf_name all = brf_name_for("UNKNOWN.X");
    EXPECT_EQ(all.name, "S121Z.BRF");
    EXPECT_TRUE(all.all_taken);
    build();
    answer = 0;
    EXPECT_EQ(write_sim_brf("UNKNOWN.X", 0, false), BRF_NOT_WRITTEN);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(read_text_file("S121Z.BRF"), "old");
    // Enter keeps it too: only a click on OK writes over it.
    int enter = 1;
    // The hook answers with the default it is given. That default is 0, so pressing Enter
    // declines.
    set_file_question_enter_hook([&enter](const std::vector<std::string>&, int e) { return enter = e; });
    EXPECT_EQ(write_sim_brf("UNKNOWN.X", 0, false), BRF_NOT_WRITTEN);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(read_text_file("S121Z.BRF"), "old");
    set_file_question_enter_hook(nullptr);

    // A name that gives no briefing name writes nothing and says so.
    EXPECT_EQ(write_sim_brf("PLAIN", 0, false), BRF_NOT_WRITTEN);
    // Exactly one box is shown for the refused name, and no question is asked.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(BriefingTest, ExistingBriefingIsReplacedOnlyAfterTheQuestion)
{
    build();
    std::snprintf(simfile, sizeof simfile, "%s", "ALPHA.CFG");
    std::ofstream("ALPHA.BRF") << "mine";
    global_regen_brf = 1;
    const struct {
        int ask;
        const char* title;
    } cases[] = {{1, "OK to Overwrite?"}, {2, "Update Briefing File?"}};
    // Ask values 1 and 2 give different question titles. Declining either leaves the old file and
    // keeps global_regen_brf at 1, so the briefing is still due.
    for (const auto& c : cases) {
        questions.clear();
        answer = 0;
        EXPECT_EQ(write_sim_brf("UNKNOWN", c.ask, false), BRF_NOT_WRITTEN);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0][0], c.title);
        EXPECT_EQ(read_text_file("ALPHA.BRF"), "mine");
        EXPECT_EQ(global_regen_brf, 1);
    }
    questions.clear();
    EXPECT_EQ(write_sim_brf("UNKNOWN", 0, false), BRF_WRITTEN);  // ask 0: no question
    EXPECT_TRUE(questions.empty());
    EXPECT_NE(read_text_file("ALPHA.BRF"), "mine");
}

TEST_F(BriefingTest, AFailedWriteIsToldAndKeepsTheOldFile)
{
    build();
    std::ofstream("STRIKE1.BRF") << "old";
    global_regen_brf = 1;
    brf_result r = BRF_WRITTEN;
    {
        // The directory is read-only only inside this scope, so the old file is read back
        // afterwards under normal permissions.
        ReadOnlyCwd ro;
        if (!ro.usable())
            GTEST_SKIP() << "cannot make the directory read-only";
        r = write_sim_brf("STRIKE1.CFG", 0, false);
    }
    EXPECT_EQ(r, BRF_FAILED);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], "Save Failed!");
    EXPECT_EQ(read_text_file("STRIKE1.BRF"), "old");
    EXPECT_EQ(global_regen_brf, 1);
}

TEST_F(BriefingTest, SitesTakeTheSideOfTheirZone)
{
    base* a = plan_test::add_base(true, "A", 123, 255, 0);    // column 12, row 14
    base* b = plan_test::add_base(true, "B", 5, 0, 1);        // row 40: held back
    base* c = plan_test::add_base(false, "C", 395, 399, 2);   // column 39, row 0
    a->allegiance = b->allegiance = c->allegiance = 3;
    // Every cell starts at 6, the value the existing comments call no side. Only the cells set
    // below carry a side.
    for (auto& row : Alleg_Mtx)
        for (int8_t& cell : row)
            cell = 6;
    Alleg_Mtx[14][12] = 1;
    Alleg_Mtx[0][0] = 2;
    Alleg_Mtx[0][39] = 6;  // no side: unchanged
    redo_allegiances = 1;
    // Alleg_Mtx is indexed by row then column. Site a's cell gives it side 1. b's row 40 lies
    // outside the matrix and c's cell holds no side, so both keep side 3. The call returns 1 and
    // clears redo_allegiances.
    EXPECT_EQ(match_sites_2_alleg(), 1);
    EXPECT_EQ(a->allegiance, 1);
    EXPECT_EQ(b->allegiance, 3);
    EXPECT_EQ(c->allegiance, 3);
    EXPECT_EQ(redo_allegiances, 0);
}
