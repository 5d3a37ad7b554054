// The campaign file: read and written back byte for byte, the writer's
// normalisations, and damaged files refused with the plan left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/campaign_file.h"
#include "model/alleg_array.h"
#include "support/plan_fixture.h"

namespace {

class CampaignFileTest : public PlanFileTest {
protected:
    void SetUp() override
    {
        PlanFileTest::SetUp();
        plan_test::build_theatre();
        Airbase[0]->supply = 3000;
        Airbase[1]->supply = 2000;
        Port[0]->supply = 500;
        depot = new Target_Site();
        depot->kind = 2;
        std::snprintf(depot->name, sizeof depot->name, "DEPOT");
        depot->pos.x = 150;
        depot->pos.y = 100;
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, depot);
        Global_Mode = 1;
    }

    std::string fixture_text() { return read_text_file(plan_test::fixture("CAMPAIGN.CG")); }

    // The file written from the plan as it stands.
    std::string written()
    {
        EXPECT_EQ(save_campaign_file(dir.file("OUT.CG").c_str()), 1);
        return read_text_file(dir.file("OUT.CG"));
    }

    Target_Site* depot = nullptr;
    TempDir dir{"campaign_file"};
};

TEST_F(CampaignFileTest, ReadsAndWritesTheFixtureByteForByte)
{
    ASSERT_EQ(read_campaign_file(plan_test::fixture("CAMPAIGN.CG").c_str()), 1);
    EXPECT_EQ(Global_Diff, 3);
    EXPECT_EQ(Global_Perf1, 1);
    EXPECT_EQ(Global_Perf2, -1);
    EXPECT_EQ(world_status_conf[0], 2);
    EXPECT_EQ(world_status_conf[1], 8);
    ASSERT_EQ(Num_Mobiles, 4);
    EXPECT_EQ(Mobile[0]->mission, 0);
    EXPECT_EQ(Mobile[0]->seat, 1);
    EXPECT_STREQ(Mobile[0]->pilot.name, "\"PILOT1\"");
    EXPECT_EQ(Mobile[1]->mission, -1);
    EXPECT_EQ(Mobile[1]->index, -1);
    EXPECT_EQ(Mobile[1]->home_site, -1);
    EXPECT_EQ(Mobile[2]->status, UNIT_RESERVED);
    EXPECT_EQ(Mobile[3]->type, 63);  // a Finnish truck takes the eastern type
    EXPECT_EQ(Airbase[1]->strengths[1], 40);
    EXPECT_EQ(Airbase[1]->status, 2);
    EXPECT_EQ(depot->supply, 250);
    EXPECT_EQ(depot->cmpn_value, 5);
    EXPECT_EQ(depot->allegiance, 3);
    ASSERT_EQ(Num_Allegiances, 2);
    EXPECT_EQ(Alleg_Array[1][13], -2);
    EXPECT_EQ(Alleg_Mtx[0][1], 0);
    EXPECT_EQ(cmpn_file_rems_used, 4);
    EXPECT_EQ(written(), fixture_text());
}

TEST_F(CampaignFileTest, AirfieldsAndPortsKeepTheirSuppliesOtherSitesAreCapped)
{
    depot->max_supply = 100;
    ASSERT_EQ(read_campaign_file(plan_test::fixture("CAMPAIGN.CG").c_str()), 1);
    EXPECT_EQ(Airbase[0]->supply, 3000);
    EXPECT_EQ(Port[0]->supply, 500);
    EXPECT_EQ(depot->supply, 100);
}

// What the writer puts into the file differently from the plan.
TEST_F(CampaignFileTest, WriterNormalisations)
{
    Num_Target_Areas = 0;
    Global_Perf1 = 0;
    Global_Perf2 = 4;
    auto unit = [](int medium, int type, int status, int mission, int index) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = static_cast<int8_t>(medium);
        u->type = type;
        u->status = status;
        u->mission = mission;
        u->index = static_cast<int8_t>(index);
        u->subscript = 99;
        u->pilot.pos = {7, 8, 9, 10, 11, 12};
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "U%d", Num_Mobiles);
        enter_mobile(u);
        return u;
    };
    unit(0, 8, UNIT_RESERVED, 4, 2);   // a reserve with a mission is written active
    unit(1, 71, UNIT_OK, 3, 1);        // a ground unit's sixteen values are fixed
    unit(2, 38, UNIT_OK, -1, -1);      // a ship stands at offsets 1024
    unit(0, 72, 9, -1, -1);            // outside every table
    Num_Allegiances = 4;
    for (int r = 0; r < 4; ++r)
        Alleg_Array[r] = new signed char[55]();
    Alleg_Array[2][1 + 3] = 1;   // 2 likes 3
    Alleg_Array[3][1 + 2] = -1;  // 3 hates 2: 3's attitude toward 2 becomes 0
    Alleg_Array[3][13 + 2] = 5;

    const std::string text = written();
    for (const char* line : {
             "PERFORMANCE 0 4\r\n\r\nWORLD_STATUS",
             "MOB PL F16 OK NATO U0 0 100 0 0 -1 0 0 0 4 0 0 0 2 0 0 0 -1 0\r\n",
             "PIL U0 0 0 0 0 0 0 0 0 0 0 0 3DP 7 8 9 10 11 12\r\n",
             "MOB GB T80 OK NATO U1 1 100 0 0 -1 -1 0 0 3 -1 0 0 1 -1 0 0 -1 0\r\nPIL U1 0 0 0 0 0 0 0 0 0 0 0 3DP 7 8 9 0 0 0\r\n",
             "3DP 7 8 9 1024 1024 0\r\n",
             "MOB PL UNEXP COND!42 UNEXP COND!43 NATO U3 3",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("DIFFICULTY"), std::string::npos);
    EXPECT_EQ(Alleg_Array[3][1 + 2], 0);
    EXPECT_EQ(Alleg_Array[3][13 + 2], 0);
    EXPECT_EQ(Alleg_Array[2][1 + 3], 1);
    EXPECT_EQ(Mobile[0]->status, UNIT_RESERVED);
    EXPECT_EQ(Mobile[3]->subscript, 3);
}

// A site whose side or strength mode is outside the tables is written with
// its markers, each line ending, and the file still reads back.
TEST_F(CampaignFileTest, ASiteOfNoSideOrModeReadsBack)
{
    Num_Target_Areas = 2;
    Airbase[0]->allegiance = -1;
    Airbase[0]->status = 0;
    Airbase[1]->status = 1;
    const std::string first = written();
    EXPECT_NE(first.find("SSNAME BODO UNEXP_COND!34 3000 0 0 UNEXP COND!35 \r\nSSNAME ROVIK NATO"),
              std::string::npos);
    ASSERT_EQ(read_campaign_file(dir.file("OUT.CG").c_str()), 1);
    EXPECT_EQ(Airbase[0]->allegiance, -1);
    EXPECT_EQ(Airbase[0]->status, -1);
    EXPECT_EQ(written(), first);
}

TEST_F(CampaignFileTest, EveryTypeWordReadsBackAsItsType)
{
    for (int type = 0; type < 72; ++type) {
        plan_test::clear_test_plan();
        plan_test::build_theatre();
        auto* u = new FULL_MOBILE_TYPE();
        u->type = type;
        u->allegiance = 0;
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "X");
        enter_mobile(u);
        Num_Allegiances = 0;
        ASSERT_EQ(save_campaign_file(dir.file("T.CG").c_str()), 1);
        clear_mobiles();
        ASSERT_EQ(read_campaign_file(dir.file("T.CG").c_str()), 1);
        ASSERT_EQ(Num_Mobiles, 1);
        // 63 and 70 are the eastern forms: a NATO unit reads back as the western.
        EXPECT_EQ(Mobile[0]->type, type == 63 ? 49 : type == 70 ? 60 : type) << type;
    }
}

// A damaged file is refused with a message that names it, and nothing of
// it reaches the plan.
TEST_F(CampaignFileTest, DamagedFilesAreRefusedAndChangeNothing)
{
    const std::string good = fixture_text();
    auto cut_at = [&good](const char* key) { return good.substr(0, good.find(key)); };
    auto replaced = [&good](const char* from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), std::strlen(from), to);
        return s;
    };
    struct damaged {
        const char* what;
        std::string text;
    };
    const damaged cases[] = {
        {"cut before the sites", cut_at("NUM_TARGET_AREAS")},
        {"cut inside the sites", cut_at("SSNAME DEPOT")},
        {"cut inside the strengths", cut_at(" 100 40")},
        {"cut before the units", cut_at("NUM_MOBILES")},
        {"cut inside a unit", cut_at("PIL \"GRUNT\"")},
        {"cut before the sides", cut_at("NUM_ALLEGIANCES")},
        {"cut inside the occupation", good.substr(0, good.size() - 200)},
        {"site count too large", replaced("NUM_TARGET_AREAS 4", "NUM_TARGET_AREAS 901")},
        {"site count negative", replaced("NUM_TARGET_AREAS 4", "NUM_TARGET_AREAS -1")},
        {"unit count too large", replaced("NUM_MOBILES 4", "NUM_MOBILES 15001")},
        {"unit count negative", replaced("NUM_MOBILES 4", "NUM_MOBILES -3")},
        {"side count too large", replaced("NUM_ALLEGIANCES 2", "NUM_ALLEGIANCES 7")},
        {"structure count too large", replaced("DEPOT FINNISH 250 5 1", "DEPOT FINNISH 250 5 33")},
        {"unknown site", replaced("SSNAME DEPOT", "SSNAME DEPOTS")},
        {"bad unit line", replaced("MOB GB T80", "MOX GB T80")},
        {"short unit line", replaced(" 12 13 14 0 16\r\n", "\r\n")},
        {"crew value above a byte", replaced("0 1 2 3 4 5 6 3DP", "0 1 2 3 4 5 256 3DP")},
        {"crew value below a signed byte", replaced("0 1 2 3 4 5 6 3DP", "0 -129 2 3 4 5 6 3DP")},
        {"unit outside the theatre", replaced("3DP 120 300 0", "3DP 120 900 0")},
        {"mission number below -1", replaced("0 100 1 2 1 4 5 6 0", "0 100 1 2 1 4 5 6 -5")},
        {"a long line", replaced("; Mobile list", "; Mobile list" + std::string(600, 'x'))},
        {"missing keyword", replaced("WORLD_STATUS", "WORLD_STATE")},
        {"a short side row", replaced("5 100 -100 0 0 0 0 0", "5 100 -100")},
        // Records past their count: none is dropped unnoticed.
        {"site count below the site lines", replaced("NUM_TARGET_AREAS 4", "NUM_TARGET_AREAS 3")},
        {"unit count below the unit lines", replaced("NUM_MOBILES 4", "NUM_MOBILES 3")},
        {"unit count after three blanks", replaced("NUM_MOBILES 4", "NUM_MOBILES   4")},
        {"a unit written twice", replaced("MOB GB BEDFORD_1", "MOB PL F16 OK NATO \"PILOT1\" 0 100 1 2 1 4 5 6 0 8 9 10 0 12 13 "
                                                           "14 0 16\r\nPIL \"PILOT1\" 0 0 0 0 0 1 2 3 4 5 6 3DP 100 200 "
                                                           "0 10 20 0\r\nMOB GB BEDFORD_1")},
        // Numbers that do not fit their field.
        {"performance beyond 32 bits", replaced("PERFORMANCE 1", "PERFORMANCE 4294967297")},
        {"clock day past the hours counted",
         replaced("WORLD_STATUS 2 8", "WORLD_STATUS " + std::to_string(MAX_CLOCK_DAY + 1) + " 8")},
        {"clock value beyond 32 bits", replaced("WORLD_STATUS 2 8 0 0 0 0", "WORLD_STATUS 2 8 0 0 0 99999999999")},
        {"supplies beyond 32 bits", replaced("DEPOT FINNISH 250", "DEPOT FINNISH -99999999999")},
        {"strength beyond 32 bits", replaced("\"PILOT1\" 0 100 ", "\"PILOT1\" 0 2147483648 ")},
        {"unit value beyond 32 bits", replaced(" 12 13 14 0 16\r\n", " 12 13 14 0 99999999999\r\n")},
        // What follows the occupation's last row.
        {"the campaign twice", good + good},
        {"text after the end", good + "MOB\r\n"},
    };
    for (const damaged& d : cases) {
        plan_test::messages().clear();
        dir.write_text("BAD.CG", d.text);
        EXPECT_EQ(read_campaign_file(dir.file("BAD.CG").c_str()), 0) << d.what;
        ASSERT_FALSE(plan_test::messages().empty()) << d.what;
        const auto& box = plan_test::messages().back();
        bool names_file = false;
        for (const std::string& l : box)
            names_file |= l.find("BAD.CG") != std::string::npos;
        EXPECT_TRUE(names_file) << d.what;
        EXPECT_EQ(Num_Mobiles, 0) << d.what;
        EXPECT_EQ(Num_Allegiances, 0) << d.what;
        EXPECT_EQ(Global_Diff, -1) << d.what;
        EXPECT_EQ(depot->allegiance, 0) << d.what;
        EXPECT_EQ(cmpn_file_rems_used, 0) << d.what;
    }
}

// The six crew values are signed bytes, written from -128 to 127. A file
// holds them so, or as 128 to 255 where earlier saves wrote the same byte
// unsigned (the campaign marker's day past 127): both read as one campaign.
TEST_F(CampaignFileTest, CrewValuesAreSignedBytesReadInEitherForm)
{
    const std::string good = fixture_text();
    auto with_values = [&good](const std::string& values) {
        std::string s = good;
        const std::string from = "\"PILOT1\" 0 0 0 0 0 1 2 3 4 5 6 3DP";
        s.replace(s.find(from), from.size(), "\"PILOT1\" 0 0 0 0 0 " + values + " 3DP");
        return s;
    };
    const std::string signed_line = "PIL \"PILOT1\" 0 0 0 0 0 -126 -128 127 -1 0 5 3DP";
    std::string first;
    for (const char* values : {"-126 -128 127 -1 0 5", "130 128 127 255 0 5"}) {
        SCOPED_TRACE(values);
        dir.write_text("IN.CG", with_values(values));
        ASSERT_EQ(read_campaign_file(dir.file("IN.CG").c_str()), 1);
        const uint8_t bytes[6] = {130, 128, 127, 255, 0, 5};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(Mobile[0]->pilot.values[k], bytes[k]) << k;
        const std::string text = written();
        EXPECT_NE(text.find(signed_line), std::string::npos);
        if (first.empty())
            first = text;
        EXPECT_EQ(text, first);
    }
}

// The unit count read as 0 (an empty word after the keyword): refused at
// the first unit line, not read as a campaign without units.
TEST_F(CampaignFileTest, AUnitLinePastTheCountIsNamedByItsLine)
{
    std::string text = fixture_text();
    text.replace(text.find("NUM_MOBILES 4"), 13, "NUM_MOBILES   4");
    dir.write_text("BAD.CG", text);
    EXPECT_EQ(read_campaign_file(dir.file("BAD.CG").c_str()), 0);
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("MOB PL"), '\n'));
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0][2], dir.file("BAD.CG") + ", line " + std::to_string(line) + ":");
    EXPECT_EQ(plan_test::messages()[0][3], "a unit line past the unit count.");
}

// A file of no bytes has no line to name: it is told as empty. One empty
// line is a line, and the file ends after it.
TEST_F(CampaignFileTest, AnEmptyFileIsToldAsEmpty)
{
    dir.write_text("EMPTY.CG", "");
    EXPECT_EQ(read_campaign_file(dir.file("EMPTY.CG").c_str()), 0);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0], (std::vector<std::string>{"Request Failed!", "The campaign file is empty.",
                                                                  dir.file("EMPTY.CG") + " holds nothing."}));
    plan_test::messages().clear();
    dir.write_text("EMPTY.CG", "\r\n");
    EXPECT_EQ(read_campaign_file(dir.file("EMPTY.CG").c_str()), 0);
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0][2], dir.file("EMPTY.CG") + ", line 1:");
}

// Blank lines, remarks and a DOS end-of-file mark after the end are no
// damage; the largest 32-bit numbers are whole numbers.
TEST_F(CampaignFileTest, WhatMayFollowTheEndAndTheWidestNumbers)
{
    std::string text = fixture_text() + "\r\n  \r\n; kept\r\n\x1a";
    text.replace(text.find("\"PILOT1\" 0 100 "), 16, "\"PILOT1\" 0 2147483647 ");
    text.replace(text.find(" 12 13 14 0 16\r\n"), 16, " 12 13 14 0 -2147483648\r\n");
    text.replace(text.find("WORLD_STATUS 2 8"), 16, "WORLD_STATUS " + std::to_string(MAX_CLOCK_DAY) + " 8");
    dir.write_text("OK.CG", text);
    ASSERT_EQ(read_campaign_file(dir.file("OK.CG").c_str()), 1);
    EXPECT_EQ(Mobile[0]->strength, 2147483647);
    EXPECT_EQ(Mobile[0]->file_values[15], -2147483648);
    EXPECT_EQ(world_status_conf[0], MAX_CLOCK_DAY);
    EXPECT_EQ(cmpn_file_rems_used, 5);
}

// A unit the reader would refuse is told before the file is written; the
// old file stays.
TEST_F(CampaignFileTest, AUnitOutsideTheTheatreIsToldAndNothingIsWritten)
{
    ASSERT_EQ(read_campaign_file(plan_test::fixture("CAMPAIGN.CG").c_str()), 1);
    write_text_file(dir.file("OUT.CG"), "OLD");
    Mobile[2]->pilot.pos.x = 400;
    plan_test::messages().clear();
    EXPECT_EQ(save_campaign_file(dir.file("OUT.CG").c_str()), 0);
    EXPECT_EQ(read_text_file(dir.file("OUT.CG")), "OLD");
    ASSERT_EQ(plan_test::messages().size(), 1u);
    EXPECT_EQ(plan_test::messages()[0][0], "Save Failed!");
    EXPECT_EQ(plan_test::messages()[0][1], std::string("Unit ") + Mobile[2]->pilot.name + " stands outside the theatre");
    EXPECT_EQ(plan_test::messages()[0][2], "(sector 400, " + std::to_string(Mobile[2]->pilot.pos.y) + ");");

    Mobile[2]->pilot.pos.x = 399;
    const std::string first = written();
    ASSERT_EQ(read_campaign_file(dir.file("OUT.CG").c_str()), 1);
    EXPECT_EQ(Mobile[2]->pilot.pos.x, 399);
    EXPECT_EQ(written(), first);
}

TEST_F(CampaignFileTest, APoolOfNoUnitsAndNoSidesReadsBack)
{
    Num_Target_Areas = 1;
    Num_Allegiances = 0;
    const std::string first = written();
    ASSERT_EQ(read_campaign_file(dir.file("OUT.CG").c_str()), 1);
    EXPECT_EQ(Num_Mobiles, 0);
    EXPECT_EQ(written(), first);
}

TEST_F(CampaignFileTest, TrucksAndBridgeLayersReadBackInTheirSidesForm)
{
    // Russian, Finnish and Baltic units take the eastern forms (63, 70);
    // the other sides the western (49, 60), whichever form was written.
    for (int side = 0; side <= 6; ++side) {
        SCOPED_TRACE(side);
        const bool east = side == 1 || side == 3 || side == 4;
        plan_test::clear_test_plan();
        plan_test::build_theatre();
        for (int type : {49, 63, 60, 70}) {
            auto* u = new FULL_MOBILE_TYPE();
            u->type = type;
            u->allegiance = side;
            std::snprintf(u->pilot.name, sizeof u->pilot.name, "X");
            enter_mobile(u);
        }
        Num_Allegiances = 0;
        ASSERT_EQ(save_campaign_file(dir.file("T.CG").c_str()), 1);
        clear_mobiles();
        ASSERT_EQ(read_campaign_file(dir.file("T.CG").c_str()), 1);
        ASSERT_EQ(Num_Mobiles, 4);
        std::vector<int> types;
        for (int i = 0; i < Num_Mobiles; ++i)
            types.push_back(Mobile[i]->type);
        EXPECT_EQ(types, east ? (std::vector<int>{63, 63, 70, 70}) : (std::vector<int>{49, 49, 60, 60}));
    }
}

TEST_F(CampaignFileTest, DisagreeingSidesMakeTheLaterSidesAttitudeNeutral)
{
    // Sides 2 and 3 disagree either way round: 3's attitude toward 2 (and
    // its second copy) is written as 0, 2's toward 3 is kept.
    for (int two_to_three : {1, -1}) {
        SCOPED_TRACE(two_to_three);
        Num_Allegiances = 4;
        for (int r = 0; r < 4; ++r) {
            delete[] Alleg_Array[r];
            Alleg_Array[r] = new signed char[55]();
        }
        Alleg_Array[2][1 + 3] = static_cast<signed char>(two_to_three);
        Alleg_Array[2][13 + 3] = 6;
        Alleg_Array[3][1 + 2] = static_cast<signed char>(-2 * two_to_three);
        Alleg_Array[3][13 + 2] = 5;
        Alleg_Array[1][1 + 0] = -1;  // 0 is neutral toward 1: no disagreement
        written();
        EXPECT_EQ(Alleg_Array[3][1 + 2], 0);
        EXPECT_EQ(Alleg_Array[3][13 + 2], 0);
        EXPECT_EQ(Alleg_Array[2][1 + 3], two_to_three);
        EXPECT_EQ(Alleg_Array[2][13 + 3], 6);
        EXPECT_EQ(Alleg_Array[1][1 + 0], -1);
    }
}

}  // namespace
