// The victory file and the player-flight file: read, the default nodes the
// save adds, written back, and what a bad file leaves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/campaign_file.h"
#include "files/player_flight_file.h"
#include "support/plan_fixture.h"

namespace {

class VictoryFileTest : public PlanFileTest {
protected:
    void SetUp() override
    {
        PlanFileTest::SetUp();
        for (const char* name : {"S_OSLO", "OSLO", "BERGEN", "RYGGE", "KRISTIANSAND", "\"NARVIK\""})
            plan_test::add_base(true, name, 10 + Num_Target_Areas++, 20, airbase_qty);
    }

    int nodes(int kind) const
    {
        int n = 0;
        for (const victory_c& v : vic_cond)
            n += v.site != nullptr && v.node_kind == kind;
        return n;
    }

    TempDir dir{"victory", TempDir::Enter};
};

TEST_F(VictoryFileTest, ExactNameFirstThenContainmentAndSaveAddsTheDefaultDefeatNodes)
{
    dir.write_text("KOVANODE.DAT",
                   "VICTORY_NODES\r\nOSLO\r\nNATO\r\nBERG\r\nRUSSIAN\r\nNOWHERE\r\nNATO\r\nUNSPECIFIED\r\n\r\n"
                   "DEFEAT_NODES\r\nUNSPECIFIED\r\nNARVIK\r\nPLUTO\r\nNARVIK");  // last pair: no side word
    EXPECT_EQ(Read_Vctry_Data(), 1);
    ASSERT_EQ(nodes(0), 2);
    EXPECT_STREQ(vic_cond[0].site->name, "OSLO");  // not S_OSLO, which also contains it
    EXPECT_STREQ(vic_cond[1].site->name, "BERGEN");
    EXPECT_EQ(vic_cond[1].side, 1);
    EXPECT_EQ(nodes(1), 0);

    // A list the file never held is filled without a word (a new
    // campaign's first save).
    const size_t told_before = plan_test::messages().size();
    ASSERT_EQ(save_vctry_data(), 1);
    EXPECT_EQ(nodes(1), 3);  // BERGEN is a victory node already, and a defeat node too
    EXPECT_EQ(plan_test::messages().size(), told_before);
    const std::string text = read_text_file(dir.file("KOVANODE.DAT"));
    EXPECT_EQ(text.rfind("VICTORY_NODES\r\nOSLO\r\nNATO\r\nBERGEN\r\nRUSSIAN\r\nUNSPECIFIED\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n\r\nDEFEAT_NODES\r\nKRISTIANSAND\r\nRUSSIAN\r\nRYGGE\r\nRUSSIAN\r\nBERGEN\r\nRUSSIAN\r\n"),
              std::string::npos);

    // Written and read again: the same nodes, the same file, nothing told.
    EXPECT_EQ(Read_Vctry_Data(), 1);
    ASSERT_EQ(save_vctry_data(), 1);
    EXPECT_EQ(read_text_file(dir.file("KOVANODE.DAT")), text);
    EXPECT_EQ(plan_test::messages().size(), told_before);

    // The user empties the Russian list: the save puts its defaults back
    // and says so.
    for (victory_c& v : vic_cond)
        if (v.node_kind == 1)
            v.reset();
    ASSERT_EQ(save_vctry_data(), 1);
    EXPECT_EQ(nodes(1), 3);
    EXPECT_EQ(read_text_file(dir.file("KOVANODE.DAT")), text);
    ASSERT_EQ(plan_test::messages().size(), told_before + 1);
    EXPECT_EQ(plan_test::messages().back(),
              (std::vector<std::string>{"Default Conditions Put Back!", "The Russian Victory list was empty.",
                                        "A campaign keeps both lists, so the", "save put back its default conditions:",
                                        "KRISTIANSAND, RYGGE, BERGEN (Russian).", "Add conditions of your own to that",
                                        "list to keep it as you want it."}));
}

TEST_F(VictoryFileTest, NoFileFreesEveryNodeAndAllUnspecifiedAddsNothing)
{
    vic_cond[3].site = Airbase[0];
    vic_cond[3].node_kind = 0;
    EXPECT_EQ(Read_Vctry_Data(), 0);
    EXPECT_EQ(nodes(0), 0);
    // The user is told that the goals are missing, and what the save does.
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0],
              (std::vector<std::string>{"No Campaign Goals!", "There is no file KOVANODE.DAT.",
                                        "The campaign has no victory or defeat", "goal, and the next save writes every",
                                        "goal UNSPECIFIED.", "Put the campaign's KOVANODE.DAT back",
                                        "before the next save, or set goals in", "the Victory Conditions window."}));
    ASSERT_EQ(save_vctry_data(), 1);
    EXPECT_EQ(nodes(0) + nodes(1), 0);
    std::string all = "VICTORY_NODES\r\n";
    for (int i = 0; i < 10; ++i) all += "UNSPECIFIED\r\n";
    all += "\r\nDEFEAT_NODES\r\n";
    for (int i = 0; i < 10; ++i) all += "UNSPECIFIED\r\n";
    EXPECT_EQ(read_text_file(dir.file("KOVANODE.DAT")), all);
}

// A file whose entries yield no goal is told, naming the file: the next
// save would write every goal UNSPECIFIED. A file that lists no goal at all
// (every entry UNSPECIFIED, whatever its line ends, or nothing) is no
// fault, however long, and neither is one whose entries yield at least one
// goal. The file is judged whole: an entry far into a long file is told,
// and a word lying across 64 KiB is still the word.
TEST_F(VictoryFileTest, EntriesThatYieldNoGoalAreToldAndAFileListingNoneIsNot)
{
    std::string unspecified = "VICTORY_NODES\r\n";
    for (int i = 0; i < 10; ++i)
        unspecified += "UNSPECIFIED\r\n";
    unspecified += "\r\nDEFEAT_NODES\r\n";
    for (int i = 0; i < 10; ++i)
        unspecified += "UNSPECIFIED\r\n";
    std::string cr_only = unspecified;
    std::erase(cr_only, '\n');
    std::string long_unspecified = "VICTORY_NODES\r\n";
    for (int i = 0; i < 25000; ++i)  // 325,000 bytes: the word at 65,533 lies across 65,536
        long_unspecified += "UNSPECIFIED\r\n";
    // The longest word begins 12 bytes before 64 KiB and ends one byte past.
    const std::string heading_across = std::string(65536 - 12, '\n') + "VICTORY_NODES\r\nUNSPECIFIED\r\n";
    // A word cut at the end of the file where the piece before held the
    // word's last letter just past the cut: the word is judged on the
    // file's bytes alone. The second piece fills the buffer, so the cut
    // word's remains are the last bytes in it.
    const std::string cut_over_old = std::string(65526, '\n') + "UNSPECIFIED" + std::string(65511, '\n') +
                                     "  UNSPECIFIE";
    struct goals_case {
        std::string text;
        int goals;
        bool told;
    };
    const goals_case cases[] = {
        {"VICTORY_NODES\r\nPLUTO\r\nNATO\r\nDEFEAT_NODES\r\nUNSPECIFIED\r\n", 0, true},  // an unknown site
        {"VICTORY_NODES\r\noslo\r\nNATO\r\n", 0, true},                                 // in small letters
        {"VICTORY_NODES\r\nOSLO\r\nnato\r\n", 0, true},                                 // a side unknown
        {"VICTORY_NODES\rOSLO\rNATO\rDEFEAT_NODES\rRYGGE\rRUSSIAN\r", 0, true},            // other line ends
        {"VICTORY_NODES\r\nOSLO", 0, true},                                               // cut before the side
        {"VICTORY_NODES\r\nUNSPECIFIE", 0, true},                                         // a word cut at the end
        {cut_over_old, 0, true},
        {long_unspecified + "PLUTO\r\n", 0, true},                                        // past 64 KiB
        {unspecified, 0, false},
        {long_unspecified, 0, false},
        {heading_across, 0, false},
        {cr_only, 0, false},
        {"VICTORY_NODES\r\nUNSPECIFIED", 0, false},  // the last word without a line end
        {"DEFEAT_NODES", 0, false},                 // a heading alone, no line end
        {"", 0, false},
        {"VICTORY_NODES\nPLUTO\nNATO\nOSLO\nNATO\n", 1, false},  // one goal of two
    };
    for (const goals_case& c : cases) {
        plan_test::messages().clear();
        dir.write_text("KOVANODE.DAT", c.text);
        // The long files are named by their size and their last bytes.
        const std::string named =
            c.text.size() < 200 ? c.text : std::to_string(c.text.size()) + " bytes ending " + c.text.substr(c.text.size() - 20);
        EXPECT_EQ(Read_Vctry_Data(), 1) << named;
        EXPECT_EQ(nodes(0) + nodes(1), c.goals) << named;
        if (!c.told) {
            EXPECT_TRUE(plan_test::messages().empty()) << named;
            continue;
        }
        ASSERT_EQ(plan_test::messages().size(), 1u) << named;
        EXPECT_EQ(plan_test::messages()[0][0], "No Campaign Goals!");
        EXPECT_EQ(plan_test::messages()[0][1], "KOVANODE.DAT names no goal that can be read.");
        EXPECT_EQ(plan_test::messages()[0].back(), "the Victory Conditions window.");
    }
}

// A directory or a device under the file's name is told as what it is, by
// the name it has in the folder, and is never opened (a device could give
// anything, or never end). The campaign's save cannot replace it, and the
// box says so rather than promising a file of UNSPECIFIED goals.
TEST_F(VictoryFileTest, ADirectoryOrDeviceInTheFilesPlaceIsToldAsWhatItIs)
{
    struct in_place_case {
        std::string name;
        bool directory;
        std::string told;
    };
    const in_place_case cases[] = {
        {"KOVANODE.DAT", true, "KOVANODE.DAT is a directory."},
        {"kovanode.dat", true, "kovanode.dat is a directory."},
        {"KOVANODE.DAT", false, "KOVANODE.DAT is not a plain file."},  // a named pipe: opened, it would wait
    };
    for (const in_place_case& c : cases) {
        const std::filesystem::path path = dir.file(c.name);
        if (c.directory)
            std::filesystem::create_directory(path);
        else
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        vic_cond[3].site = Airbase[0];
        vic_cond[3].node_kind = 0;
        plan_test::messages().clear();
        EXPECT_EQ(Read_Vctry_Data(), 0) << c.told;
        EXPECT_EQ(nodes(0), 0) << c.told;
        ASSERT_EQ(plan_test::messages().size(), 1u) << c.told;
        EXPECT_EQ(plan_test::messages()[0],
                  (std::vector<std::string>{"No Campaign Goals!", c.told, "The campaign has no victory or defeat",
                                            "goal, and no save can be made while", "it stands in the file's place.",
                                            "Move it away, then put the campaign's",
                                            "KOVANODE.DAT back or set goals in the", "Victory Conditions window."}));
        // What the box says of the save holds: the file is not written, and
        // the save's box says that nothing was.
        plan_test::messages().clear();
        EXPECT_EQ(save_vctry_data(), 0) << c.told;
        ASSERT_EQ(plan_test::messages().size(), 1u) << c.told;
        EXPECT_EQ(plan_test::messages()[0],
                  (std::vector<std::string>{"Save Failed!",
                                            c.directory ? "KOVANODE.DAT: it is a directory"
                                                        : "KOVANODE.DAT: it is not a plain file",
                                            "Nothing was saved: the campaign's", "files stay as they were."}));
        EXPECT_EQ(std::filesystem::is_directory(path), c.directory);
        if (c.directory) {
            EXPECT_TRUE(std::filesystem::is_empty(path));
        }
        std::filesystem::remove(path);
    }
}

// A list ends with its twentieth entry (as many as there are conditions)
// or fortieth line; what follows both lists is not read but told once, so a
// file of any size loads at once.
TEST_F(VictoryFileTest, ReadingStopsAfterTheListsAndTellsWhatFollows)
{
    std::string text = "VICTORY_NODES\r\n";
    for (int i = 0; i < 19; ++i)
        text += "UNSPECIFIED\r\n";
    text += "OSLO\r\nNATO\r\nRYGGE\r\nNATO\r\n";  // the twentieth entry, then one past it
    text += "DEFEAT_NODES\r\n";
    for (int i = 0; i < 40; ++i)
        text += "PLUTO\r\n";  // forty lines naming no site end the list
    text += "BERGEN\r\nRUSSIAN\r\n";
    std::string tail;
    for (int i = 0; i < 200000; ++i)
        tail += "BERGEN\r\nRUSSIAN\r\n";
    dir.write_text("KOVANODE.DAT", text + tail);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read_Vctry_Data(), 1);
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_EQ(nodes(0), 1);
    EXPECT_STREQ(vic_cond[0].site->name, "OSLO");
    EXPECT_EQ(nodes(1), 0);
    EXPECT_NE(told.find("KOVANODE.DAT: the lines from here on are not read."), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;

    // Thirty-nine lines of no site leave room for one more entry.
    text = "DEFEAT_NODES\r\n";
    for (int i = 0; i < 39; ++i)
        text += "PLUTO\r\n";
    dir.write_text("KOVANODE.DAT", text + "BERGEN\r\nRUSSIAN\r\n");
    EXPECT_EQ(Read_Vctry_Data(), 1);
    EXPECT_EQ(nodes(1), 1);
}

// A list made by hand with more than the ten our writer lists is read whole
// while conditions are free: no node is dropped on the way in.
TEST_F(VictoryFileTest, AHandMadeListOfTwelveNodesLoadsThemAll)
{
    std::string text = "VICTORY_NODES\r\n";
    for (int i = 0; i < 12; ++i)
        text += std::string(i % 2 ? "BERGEN" : "RYGGE") + "\r\nNATO\r\n";
    dir.write_text("KOVANODE.DAT", text + "DEFEAT_NODES\r\nOSLO\r\nRUSSIAN\r\n");
    EXPECT_EQ(Read_Vctry_Data(), 1);
    EXPECT_EQ(nodes(0), 12);
    EXPECT_EQ(nodes(1), 1);
}

TEST_F(VictoryFileTest, TwelveNodesWriteTheFirstTen)
{
    for (int i = 0; i < 12; ++i) {
        vic_cond[i].site = Airbase[i % 6];
        vic_cond[i].side = 0;
        vic_cond[i].node_kind = 0;
    }
    for (int i = 12; i < 15; ++i) {
        vic_cond[i].site = Airbase[0];
        vic_cond[i].side = 1;
        vic_cond[i].node_kind = 1;
    }
    ASSERT_EQ(save_vctry_data(), 1);
    const std::string text = read_text_file(dir.file("KOVANODE.DAT"));
    const std::string victories = text.substr(0, text.find("DEFEAT_NODES"));
    EXPECT_EQ(victories.find("UNSPECIFIED"), std::string::npos);
    int lines = 0;
    for (char c : victories) lines += c == '\n';
    EXPECT_EQ(lines, 1 + 20 + 1);
}

TEST_F(VictoryFileTest, PlayerFlightIsChosenOnlyWhenItExistsAndMayBeFlown)
{
    auto* m = new plane_mission();
    m->number = 4;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    m->create_new_flight();
    verify_flight_flyable_test_stand_in = [](flight*) { return 1; };
    struct player_case {
        const char* text;
        int chosen;
    };
    const player_case cases[] = {
        {"DKOVA_MISSION 4\r\nDKOVA_FLIGHT 1\r\n", 1},
        {"DKOVA_MISSION 5\r\nDKOVA_FLIGHT 1\r\n", 0},   // no such mission
        {"DKOVA_MISSION 4\r\nDKOVA_FLIGHT 2\r\n", 0},   // no such flight
        {"DKOVA_MISSION 4\r\nDKOVA_FLIGHT -1\r\n", 0},  // a negative index
        {"DKOVA_MISSION 4\r\n", 0},                      // one value only
    };
    for (const player_case& c : cases) {
        player_ac_set = 0;
        dir.write_text("DKOVAFLT.DAT", c.text);
        EXPECT_EQ(Read_Player_Flight(), 1) << c.text;
        EXPECT_EQ(player_ac_set, c.chosen) << c.text;
    }
    verify_flight_flyable_test_stand_in = nullptr;
    player_ac_set = 0;
    dir.write_text("DKOVAFLT.DAT", "DKOVA_MISSION 4\r\nDKOVA_FLIGHT 1\r\n");
    EXPECT_EQ(Read_Player_Flight(), 1);
    EXPECT_EQ(player_ac_set, 0);  // not the player's type

    plane_mission::player_mission = 4;
    flight::player_flight = 1;
    player_ac_set = 1;
    ASSERT_EQ(save_player_flight(), 1);
    EXPECT_EQ(read_text_file(dir.file("DKOVAFLT.DAT")), "DKOVA_MISSION 4\r\nDKOVA_FLIGHT 1\r\n");
    // With no player's flight set (the one named lost), the numbers left
    // behind are not written as the player's.
    player_ac_set = 0;
    ASSERT_EQ(save_player_flight(), 1);
    EXPECT_EQ(read_text_file(dir.file("DKOVAFLT.DAT")), "DKOVA_MISSION -1\r\nDKOVA_FLIGHT -1\r\n");
}

TEST_F(VictoryFileTest, FilesThatCannotBeOpenedAreReportedAndTheLoadGoesOn)
{
    dir.write_text("KOVANODE.DAT", "VICTORY_NODES\r\n");
    dir.write_text("DKOVAFLT.DAT", "DKOVA_MISSION 0\r\n");
    std::filesystem::permissions(dir.file("KOVANODE.DAT"), std::filesystem::perms::none);
    std::filesystem::permissions(dir.file("DKOVAFLT.DAT"), std::filesystem::perms::none);
    if (std::FILE* f = std::fopen(dir.file("KOVANODE.DAT").c_str(), "rb")) {
        std::fclose(f);
        GTEST_SKIP() << "running with rights that open any file";
    }
    EXPECT_EQ(Read_Vctry_Data(), 0);
    EXPECT_EQ(Read_Player_Flight(), 0);
    ASSERT_EQ(plan_test::messages().size(), 2u);
    EXPECT_EQ(plan_test::messages()[0][1], "Can't open the file KOVANODE.DAT.");
    EXPECT_EQ(plan_test::messages()[1][1], "Can't open the file DKOVAFLT.DAT.");
}

}  // namespace
