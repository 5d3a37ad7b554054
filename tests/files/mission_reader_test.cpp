// What the mission-file reader refuses, what it accepts, and the rules that
// make a written file differ from the one read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "files/mission_file.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "support/plan_fixture.h"
#include "shell/globals.h"
#include "model/lists.h"
#include "model/sim_conditions.h"

using namespace mf_test;
using MissionFileRead = PlanFileTest;
using MissionFileWrite = PlanFileTest;
using BaseNumbering = PlanFileTest;

namespace {

const std::string grd_text =
    "MISSION GBASED NATO INTC OK -1 0 1\n"
    "GROUP 1 M198 ESCORT OK \n"
    "3DP 10 10 0 1024 1024 0\n"
    "WP_ROUTE 1 0 0\n"
    "WAYPOINT 0 10 10 0 1024 1024 NO_ACTION 1 0 0\n"
    "TARGET MISSION 0 GROUP 0\n";

std::string pylons()
{
    std::string s;
    for (int i = 0; i < 20; ++i)
        s += "PYLON " + std::to_string(i) + " NO_WEAPON\n";
    return s;
}

std::string air_mission(const std::string& count, const std::string& after_route)
{
    return "MISSION PLANE NATO CAP OK 0 0 1\n"
           "FLIGHT " + count + " F16 ESCORT OK \n" + pylons() +
           "3DP 100 200 0 1024 1024 0\n"
           "WP_ROUTE 1 0 0\n"
           "WAYPOINT 0 100 200 0 1024 1024 TAKE_OFF 1 0 0\n"
           "TARGET MISSION 0 GROUP 0\n" + after_route;
}

int read_mission_text(const std::string& text, int mode)
{
    TempDir dir;
    write_text_file(dir.file("T.CFG"), text);
    Global_Mode = mode;
    return read_mission_file(dir.file("T.CFG").c_str());
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::string without(const std::string& first_word, const std::string& text)
{
    const size_t at = text.find(first_word);
    return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
}

// The record with its route count one above (short) or below (long) the
// waypoint lines it holds.
std::string short_route(const std::string& text)
{
    return replaced(text, "WP_ROUTE 1 ", "WP_ROUTE 2 ");
}

std::string long_route(const std::string& text)
{
    const size_t at = text.find("WAYPOINT 0");
    const std::string line = text.substr(at, text.find('\n', at) + 1 - at);
    return replaced(text, line, line + replaced(line, "WAYPOINT 0", "WAYPOINT 1"));
}

std::string occupation_rows(int values_in_last_row)
{
    std::string s = ";DKOVA_OCCUPATION\n";
    for (int r = 0; r < 40; ++r) {
        s += ";";
        for (int c = 0; c < (r == 39 ? values_in_last_row : 40); ++c)
            s += " 1";
        s += "\n";
    }
    return s;
}

}  // namespace

TEST_F(MissionFileRead, RefusesABadFileAndLeavesNoMission)
{
    struct Case {
        const char* why;
        int mode;
        std::string text;
    };
    const std::string h = "NUM_MISSIONS 1\n";
    std::string long_line(600, 'X');
    const Case cases[] = {
        {"no mission count", 2, grd_text},
        {"count 0 and the end", 2, "NUM_MISSIONS 0\n"},
        {"count 0 then a record", 2, "NUM_MISSIONS 0\n" + grd_text},
        {"unrecognised line before the count", 2, "HELLO WORLD\nNUM_MISSIONS 1\n" + grd_text},
        {"campaign without a count", 1, "FLAK 0\n"},
        {"route of 31", 2, h + "MISSION GBASED NATO INTC OK -1 0 1\nGROUP 1 M198 ESCORT OK \n3DP 10 10 0 1024 1024 0\nWP_ROUTE 31 0 0\n"},
        {"ends inside a group", 2, h + "MISSION GBASED NATO INTC OK -1 0 1\nGROUP 1 M198 ESCORT OK \n3DP 10 10 0 1024 1024 0\n"},
        {"more groups than the mission has", 2, h + grd_text + "\nGROUP 1 M198 ESCORT OK \n"},
        {"filler inside a route", 2, h + "MISSION GBASED NATO INTC OK -1 0 1\nGROUP 1 M198 ESCORT OK \n3DP 10 10 0 1024 1024 0\nWP_ROUTE 3 0 0\nWAYPOINT 99 0 0 0 0 0 NO_ACTION 0 0 0\nWAYPOINT 1 10 10 0 1024 1024 NO_ACTION 1 0 0\nWAYPOINT 2 10 10 0 1024 1024 NO_ACTION 1 0 0\n"},
        {"staging waypoint outside the route", 2, h + "MISSION GBASED NATO INTC OK -1 0 1\nGROUP 1 M198 ESCORT OK \n3DP 10 10 0 1024 1024 0\nWP_ROUTE 1 0 5\nWAYPOINT 0 10 10 0 1024 1024 NO_ACTION 1 0 0\nTARGET MISSION 0 GROUP 0\n"},
        {"unit count 10", 2, h + "MISSION GBASED NATO INTC OK -1 0 1\nGROUP 10 M198 ESCORT OK \n"},
        {"position outside the theatre", 2, h + "MISSION GBASED NATO INTC OK -1 0 1\nGROUP 1 M198 ESCORT OK \n3DP 401 10 0 1024 1024 0\n"},
        {"aircraft count 7", 2, h + air_mission("7", "")},
        {"7 attack routes", 2, h + air_mission("1", "ATTACK_PATTERN LAYDOWN_ATTACK 7\n")},
        {"11 attack nodes", 2, h + air_mission("1", "ATTACK_PATTERN LAYDOWN_ATTACK 1\nATTACK_ROUTE 11\n")},
        {"patrol loop of 40", 2, h + "MISSION PLANE NATO CAP OK 0 0 1\nFLIGHT 1 F16 REFUEL OK \n" + pylons() + "3DP 100 200 0 1024 1024 0\n;DKOVA FW CODE 2\n;WPT_LOOP 40\nWP_ROUTE 30 0 0\n"},
        {"pilot name of 20", 1, h + air_mission("1", "PIL ABCDEFGHIJKLMNOPQRST 0 0 0 0 0 1 2 3 4 5 6 \n")},
        {"negative mission number", 2, "NUM_MISSIONS 1\nMISSION GBASED NATO INTC OK -1 -2 0\n"},
        {"two missions numbered 0", 2, "NUM_MISSIONS 2\nMISSION GBASED NATO INTC OK -1 0 0\nMISSION GBASED NATO INTC OK -1 0 0\n"},
        {"seven conditions", 2, h + "CONDITION KILLED 0 0 1\nCONDITION KILLED 0 0 1\nCONDITION KILLED 0 0 1\nCONDITION KILLED 0 0 1\nCONDITION KILLED 0 0 1\nCONDITION KILLED 0 0 1\nCONDITION KILLED 0 0 1\n" + grd_text},
        {"condition count 9", 2, h + "COMPLETION 1 0 9 0 50\n" + grd_text},
        {"base number 150", 2, h + grd_text + "\nBASE NATO AIRFIELD BODO 150 0 0 0 \n3DP 100 200 0 1024 1024 0\nTIMESLOTS 0\n"},
        {"base name of 21", 2, h + grd_text + "\nBASE NATO AIRFIELD ABCDEFGHIJKLMNOPQRSTU 1 0 0 0 \n"},
        {"241 timeslots", 2, h + grd_text + "\nBASE NATO AIRFIELD BODO 1 0 0 0 \n3DP 100 200 0 1024 1024 0\nTIMESLOTS 241\n"},
        {"base without position", 2, h + grd_text + "\nBASE NATO AIRFIELD BODO 1 0 0 0 \nNOTHING HERE\n"},
        {"unknown campaign base", 1, h + grd_text + "\nBASE NATO AIRFIELD NOWHERE 1 0 0 0 \n"},
        {"1001 flak areas", 2, h + grd_text + "\nFLAK 1001\n"},
        {"inverted flak area", 2, h + grd_text + "\nFLAK 1\n20 10 10 20\n"},
        {"short occupation row", 2, h + grd_text + "\n" + occupation_rows(39)},
        {"line too long", 2, h + long_line + "\n" + grd_text},
        {"a NUL in a remark", 2, h + grd_text + std::string(";note\0cut\n", 10)},
        {"a NUL in a record", 2, h + std::string("MISSION GBASED NATO INTC OK -1 0 1\0\n", 36) + grd_text.substr(35)},
        // Routes that hold fewer or more waypoints than their count.
        {"group route short by one", 1, h + short_route(grd_text)},
        {"flight route short by one", 1, h + short_route(air_mission("1", ""))},
        {"group route long by one", 1, h + long_route(grd_text)},
        {"flight route long by one", 1, h + long_route(air_mission("1", ""))},
        {"group without its route line", 1, h + without("WP_ROUTE", grd_text)},
        {"flight without its route line", 1, h + without("WP_ROUTE", air_mission("1", ""))},
        // Numbers beyond their 32-bit field.
        {"waypoint hour beyond 32 bits", 1, h + replaced(grd_text, "NO_ACTION 1 0 0", "NO_ACTION 99999999999 0 0")},
        {"altitude beyond 32 bits", 1, h + replaced(grd_text, "3DP 10 10 0 ", "3DP 10 10 -2147483649 ")},
        {"base count beyond 32 bits", 2, h + grd_text + "\nNUM_BASES 4294967296\n"},
        {"base count above the tables", 2, h + grd_text + "\nNUM_BASES 451\n"},
        {"negative base count", 2, h + grd_text + "\nNUM_BASES -1\n"},
        {"route value beyond 32 bits", 1, h + replaced(grd_text, "WP_ROUTE 1 0 0", "WP_ROUTE 1 4294967296 0")},
        {"base supply beyond 32 bits", 2, h + grd_text + "\nBASE NATO AIRFIELD BODO 0 2147483648 0 0 \n3DP 100 200 0 1024 1024 0\nTIMESLOTS 0\n"},
        {"base capacity beyond 32 bits", 2, h + grd_text + "\nBASE NATO AIRFIELD BODO 0 0 0 -2147483649 \n3DP 100 200 0 1024 1024 0\nTIMESLOTS 0\n"},
        {"attack node beyond 32 bits", 2, h + air_mission("1", "ATTACK_PATTERN LAYDOWN_ATTACK 1\nATTACK_ROUTE 1\nATTACK_NODE 1 2 99999999999 0 0 0 PASS\n")},
        // A campaign's file that ends inside its last mission.
        {"ends after the first of two groups", 1, h + replaced(grd_text, "INTC OK -1 0 1", "INTC OK -1 0 2")},
        {"ends after a mission line", 1, h + "MISSION PLANE NATO CAP OK 0 0 1\n"},
        // Waypoint times beyond a route's hours (a thousand days either way).
        {"waypoint hour near the top of 32 bits", 1, h + replaced(grd_text, "NO_ACTION 1 0 0", "NO_ACTION 2147483000 0 0")},
        {"waypoint hour 24001", 1, h + replaced(grd_text, "NO_ACTION 1 0 0", "NO_ACTION 24001 0 0")},
        {"waypoint hour -24001", 1, h + replaced(grd_text, "NO_ACTION 1 0 0", "NO_ACTION -24001 0 0")},
        {"waypoint minute -1", 1, h + replaced(grd_text, "NO_ACTION 1 0 0", "NO_ACTION 1 -1 0")},
        {"flight waypoint second -1", 1, h + replaced(air_mission("1", ""), "TAKE_OFF 1 0 0", "TAKE_OFF 1 0 -1")},
    };
    for (const Case& c : cases) {
        reset_plan();
        build_theatre();
        const int supply = Airbase[0]->supply;
        EXPECT_EQ(read_mission_text(c.text, c.mode), 0) << c.why;
        EXPECT_EQ(Qty_Gr_Ms + Qty_Sh_Ms + Qty_Pl_Ms, 0) << c.why;
        EXPECT_EQ(ground_miss[0], nullptr) << c.why;
        EXPECT_EQ(plane_miss[0], nullptr) << c.why;
        EXPECT_EQ(Num_Missions, 0) << c.why;
        EXPECT_EQ(Airbase[0]->supply, supply) << c.why;
        ASSERT_EQ(messages().size(), 1u) << c.why;
        EXPECT_EQ(messages()[0][0], "Request Failed!") << c.why;
        EXPECT_EQ(messages()[0][1], "The specified file is not") << c.why;
    }
    reset_plan();
    build_theatre();
    read_mission_text(h + grd_text + std::string(";note\0cut\n", 10), 2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0][3].find(", line 8:"), std::string::npos) << messages()[0][3];

    // The last times a route holds are read.
    for (const std::string hour : {"24000", "-24000"}) {
        reset_plan();
        build_theatre();
        messages().clear();
        ASSERT_EQ(read_mission_text(h + replaced(grd_text, "NO_ACTION 1 0 0", "NO_ACTION " + hour + " 1440000 86400000"), 1),
                  1)
            << hour << (messages().empty() ? "" : messages()[0].back());
        const FULL_WYPT_TYPE* w = ground_miss[0]->groups[0]->wpts[0];
        EXPECT_EQ(w->hour, std::stoi(hour));
        EXPECT_EQ(w->minute, 1440000);
        EXPECT_EQ(w->second, 86400000);
    }
}

TEST_F(MissionFileRead, GappedMissionNumbersAreRenumberedDensely)
{
    // Missions 5, 2 and 9 become 1, 0 and 2, and every number the file
    // stores goes along; a target of a mission the file lacks is no target.
    auto grd = [](int number, int tgt_mission, int tgt_index) {
        return "MISSION GBASED NATO INTC OK -1 " + std::to_string(number) +
               " 1\nGROUP 1 M198 ESCORT OK \n3DP 10 10 0 1024 1024 0\nWP_ROUTE 1 0 0\n"
               "WAYPOINT 0 10 10 0 1024 1024 NO_ACTION 1 0 0\nTARGET MISSION " +
               std::to_string(tgt_mission) + " GROUP " + std::to_string(tgt_index) + "\n\n";
    };
    const std::string text = "NUM_MISSIONS 3\nCONDITION KILLED 9 0 50\n" + grd(5, 9, 0) + grd(2, 0, 0) +
                             grd(9, 7, 1) +
                             "BASE NATO AIRFIELD BODO 0 0 0 0 \n3DP 100 200 0 1024 1024 0\nTIMESLOTS 2\n"
                             "TIMESLOT 0 8 0 TAKE_OFF NO_MISSION 5 0\nTIMESLOT 0 9 0 TAKE_OFF NO_MISSION 4 0\n";
    reset_plan();
    build_theatre();
    ASSERT_EQ(read_mission_text(text, 2), 1);
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(Qty_Gr_Ms, 3);
    EXPECT_EQ(ground_miss[0]->number, 1);
    EXPECT_EQ(ground_miss[1]->number, 0);
    EXPECT_EQ(ground_miss[2]->number, 2);
    EXPECT_EQ(ground_miss[0]->groups[0]->tgt_mission, 2);
    EXPECT_EQ(ground_miss[1]->groups[0]->tgt_mission, 0);
    EXPECT_EQ(ground_miss[2]->groups[0]->tgt_mission, 0);
    EXPECT_EQ(ground_miss[2]->groups[0]->tgt_index, 0);
    ASSERT_NE(sim_cond[0], nullptr);
    EXPECT_EQ(sim_cond[0]->mission, 2);
    ASSERT_EQ(Airbase[0]->tslot_qty, 2);
    EXPECT_EQ(Airbase[0]->tslots[0]->mission, 1);
    EXPECT_EQ(Airbase[0]->tslots[1]->mission, 4);  // names no mission: kept
    // The plan now writes out.
    TempDir dir;
    sim_translate_bases(0);
    EXPECT_EQ(save_mission_file(dir.file("D.CFG").c_str()), 1);
}

// A theatre as the target data leaves it, with the clock at 10:00: only a
// campaign's file numbers the bases.
namespace {
void unnumbered_theatre()
{
    reset_plan();
    build_theatre();
    for (base* b : {Airbase[0], Airbase[1], Port[0]})
        b->site_id = -1;
    world_status_conf[1] = 10;
}
}  // namespace

// A campaign's file that holds fewer flights or groups than a mission's line
// gives, wherever the mission stands, or fewer BASE records than its base
// count, is refused at the mission's or the count's line; exactly as many
// load. A theatre base that no record numbers is refused as well, at the
// count's line or, without one, at the file's end.
TEST_F(MissionFileRead, ACampaignShortOfMembersOrBasesIsRefusedAtItsLine)
{
    const std::string good = read_text_file(fixture("CAMPAIGN.CFG"));
    auto line_of = [&good](const std::string& key) {
        return 1 + static_cast<int>(std::count(good.begin(), good.begin() + static_cast<long>(good.find(key)), '\n'));
    };
    // The lines from the one that starts with `from` up to the one that
    // starts with `to`, taken out.
    auto cut = [&good](const std::string& from, const std::string& to) {
        const size_t a = good.find(from), b = good.find(to, a);
        return good.substr(0, a) + good.substr(b);
    };
    const std::string rovik = "BASE DANISH AIRFIELD ROVIK";
    struct Case {
        const char* what;
        std::string text;
        int line;            // 0: the file loads
        std::string why;
    };
    const int interd = line_of("MISSION PLANE NATO INTERD"), ferry = line_of("MISSION PLANE DANISH FERRY");
    const int ship = line_of("MISSION SHIP"), bases = line_of("NUM_BASES 3");
    const std::string no_count = without("NUM_BASES", cut("BASE SWEDISH", "FLAK"));
    const Case cases[] = {
        {"as written", good, 0, ""},
        {"a middle mission's count one above its flights",
         replaced(good, "NATO INTERD OK 7 1 1", "NATO INTERD OK 7 1 2"), interd,
         "a mission of 2 flights, but line " + std::to_string(ferry) + " ends it after 1."},
        {"the last mission cut after its line, the bases kept", cut("GROUP 2 OIL_TANKER", "\n\n;all active"), ship,
         "a mission of 1 group, but line " + std::to_string(ship + 4) + " ends it after 0."},
        {"one base record fewer than the count", cut(rovik, "BASE SWEDISH"), bases,
         "a base count of 3, but the file holds 2 bases."},
        {"a base count one below the records", replaced(good, "NUM_BASES 3", "NUM_BASES 2"), 0, ""},
        {"one base record dropped and the count lowered",
         replaced(cut(rovik, "BASE SWEDISH"), "NUM_BASES 3", "NUM_BASES 2"), bases,
         "no BASE record for airbase ROVIK."},
        {"a port's record dropped and no base count, refused at the file's end", no_count,
         static_cast<int>(std::count(no_count.begin(), no_count.end(), '\n')), "no BASE record for port NORDPORT."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unnumbered_theatre();
        const int read = read_mission_text(c.text, 1);
        if (c.line == 0) {
            EXPECT_EQ(read, 1);
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ(Qty_Pl_Ms + Qty_Sh_Ms + Qty_Gr_Ms, 4);
            continue;
        }
        EXPECT_EQ(read, 0);
        EXPECT_EQ(Qty_Pl_Ms + Qty_Sh_Ms + Qty_Gr_Ms, 0);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_NE(messages()[0][3].find(", line " + std::to_string(c.line) + ":"), std::string::npos)
            << messages()[0][3];
        EXPECT_EQ(messages()[0][4], c.why);
    }
}

// Each theatre base is numbered by one BASE record under a number no other
// base has, airbase or port (they share the one table of base numbers): a
// base named twice (counted or not) or a number given to two bases of
// either kind is refused at the second record's line, and the plan is left
// as every refusal leaves it. Another free number loads.
TEST_F(MissionFileRead, ABaseNamedTwiceOrANumberGivenTwiceIsRefusedAtTheSecondRecord)
{
    const std::string good = read_text_file(fixture("CAMPAIGN.CFG"));
    const std::string rovik = "BASE DANISH AIRFIELD ROVIK 8 ";
    const size_t from = good.find(rovik), to = good.find("BASE SWEDISH");
    const std::string twice = good.substr(0, to) + good.substr(from, to - from) + good.substr(to);
    auto line_of = [](const std::string& text, size_t at) {
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    };
    struct Case {
        const char* what;
        std::string text;
        int line;  // 0: the file loads
        std::string why;
        std::array<int, 3> loaded{};  // then the numbers of BODO, ROVIK and NORDPORT
    };
    const std::string bodo_7 = replaced(good, rovik, "BASE DANISH AIRFIELD ROVIK 7 ");
    const std::string rovik_8 = replaced(good, "NORDPORT 5 ", "NORDPORT 8 ");
    // The port's record ahead of ROVIK's, which takes the port's number.
    const size_t port_at = good.find("BASE SWEDISH"), flak = good.find("FLAK");
    const std::string port_first =
        replaced(good.substr(0, from) + good.substr(port_at, flak - port_at) + good.substr(from, port_at - from) +
                     good.substr(flak),
                 rovik, "BASE DANISH AIRFIELD ROVIK 5 ");
    // ROVIK again with a number of its own: only the name gives it away.
    const std::string renumbered =
        good.substr(0, to) + replaced(good.substr(from, to - from), rovik, "BASE DANISH AIRFIELD ROVIK 9 ") +
        good.substr(to);
    const Case cases[] = {
        {"ROVIK given twice and counted", replaced(twice, "NUM_BASES 3", "NUM_BASES 4"), line_of(twice, to),
         "a second BASE record for airbase ROVIK."},
        {"ROVIK given twice, the count left", twice, line_of(twice, to), "a second BASE record for airbase ROVIK."},
        {"ROVIK 8, then ROVIK 9", replaced(renumbered, "NUM_BASES 3", "NUM_BASES 4"), line_of(renumbered, to),
         "a second BASE record for airbase ROVIK."},
        {"ROVIK numbered as BODO", bodo_7, line_of(bodo_7, bodo_7.find(rovik.substr(0, 26))),
         "airbase ROVIK numbered 7, as airbase BODO is."},
        {"a number no other base has", replaced(good, rovik, "BASE DANISH AIRFIELD ROVIK 9 "), 0, "", {7, 9, 5}},
        {"a port numbered as an airbase", rovik_8, line_of(rovik_8, rovik_8.find("BASE SWEDISH")),
         "port NORDPORT numbered 8, as airbase ROVIK is."},
        {"an airbase numbered as a port before it", port_first,
         line_of(port_first, port_first.find(rovik.substr(0, 26))), "airbase ROVIK numbered 5, as port NORDPORT is."},
        {"the port's record first, numbers of their own", replaced(port_first, "ROVIK 5 ", "ROVIK 8 "), 0, "",
         {7, 8, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unnumbered_theatre();
        const int supply = Airbase[0]->supply;
        const int read = read_mission_text(c.text, 1);
        if (c.line == 0) {
            EXPECT_EQ(read, 1);
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ((std::array<int, 3>{Airbase[0]->site_id, Airbase[1]->site_id, Port[0]->site_id}), c.loaded);
            continue;
        }
        EXPECT_EQ(read, 0);
        EXPECT_EQ(Qty_Pl_Ms + Qty_Sh_Ms + Qty_Gr_Ms, 0);
        EXPECT_EQ(Num_Missions, 0);
        for (const base* b : {Airbase[0], Airbase[1], Port[0]})
            EXPECT_EQ(b->site_id, -1) << b->name;
        EXPECT_EQ(Airbase[0]->supply, supply);
        EXPECT_EQ(messages().size(), 1u);
        if (messages().size() != 1u)
            continue;
        EXPECT_EQ(messages()[0][0], "Request Failed!");
        const std::string& where = messages()[0][3];
        EXPECT_EQ(where.substr(where.rfind('/') + 1), "T.CFG, line " + std::to_string(c.line) + ":");
        EXPECT_EQ(messages()[0][4], c.why);
        // A number given twice is told with what the user can do about it.
        const std::vector<std::string> next =
            c.why.find(" numbered ") == std::string::npos
                ? std::vector<std::string>{}
                : std::vector<std::string>{"Restore a backup (File, Campaign,", "Restore Campaign...), or give the base",
                                           "on that line a number no other base has."};
        EXPECT_EQ(std::vector<std::string>(messages()[0].begin() + 5, messages()[0].end()), next);
    }
}

// A route short of its count meets the next record's line: refused there,
// never read as a waypoint at the theatre's corner.
TEST_F(MissionFileRead, AShortRouteIsRefusedAtTheLineThatFollowsIt)
{
    reset_plan();
    build_theatre();
    EXPECT_EQ(read_mission_text("NUM_MISSIONS 1\n" + short_route(grd_text), 1), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0][3].find(", line 7:"), std::string::npos) << messages()[0][3];
    EXPECT_EQ(messages()[0][4], "a TARGET line where a waypoint of the route belongs.");

    // An unknown word in place of a waypoint's keyword stays a marker.
    reset_plan();
    build_theatre();
    EXPECT_EQ(read_mission_text("NUM_MISSIONS 1\n" + replaced(grd_text, "WAYPOINT 0", "WAYPT 0"), 1), 1);
    ASSERT_EQ(Qty_Gr_Ms, 1);
    EXPECT_EQ(ground_miss[0]->groups[0]->wpt_count, 1);
    EXPECT_EQ(ground_miss[0]->groups[0]->wpts[0]->x, 10);

    // A group whose route has an empty slot is written with the count of
    // the waypoint lines it holds, so that its file reads back.
    reset_plan();
    build_theatre();
    ASSERT_EQ(read_mission_text("NUM_MISSIONS 1\n" + replaced(long_route(grd_text), "WP_ROUTE 1 ", "WP_ROUTE 2 "), 2), 1);
    group* g = ground_miss[0]->groups[0];
    ASSERT_EQ(g->wpt_count, 2);
    delete g->wpts[1];
    g->wpts[1] = nullptr;
    TempDir dir;
    sim_translate_bases(0);
    ASSERT_EQ(save_mission_file(dir.file("HOLE.CFG").c_str()), 1);
    EXPECT_NE(read_text_file(dir.file("HOLE.CFG")).find("WP_ROUTE 1 "), std::string::npos);
    reset_plan();
    build_theatre();
    messages().clear();
    EXPECT_EQ(read_mission_file(dir.file("HOLE.CFG").c_str()), 1);
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(Qty_Gr_Ms, 1);
    EXPECT_EQ(ground_miss[0]->groups[0]->wpt_count, 1);
}

TEST_F(MissionFileRead, MissingFile)
{
    reset_plan();
    Global_Mode = 2;
    ground_miss[0] = new ground_mission();
    Qty_Gr_Ms = 1;
    Num_Missions = 1;
    EXPECT_EQ(read_mission_file("/no/such/dir/X.CFG"), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0][0], "Request Failed!");
    EXPECT_EQ(messages()[0][1], "Cannot open the specified file.");
    // The plan is untouched, its counts included.
    EXPECT_EQ(Qty_Gr_Ms, 1);
    EXPECT_EQ(Qty_Pl_Ms, 0);
    EXPECT_EQ(Num_Missions, 1);
    EXPECT_NE(ground_miss[0], nullptr);
}

TEST_F(MissionFileRead, FrameRules)
{
    // Remarks, one-word and empty lines before the count; a second count
    // line replaces the first; a record with a ";" is a remark.
    reset_plan();
    ASSERT_EQ(read_mission_text(";first\n\nLONELY\nNUM_MISSIONS\n;second\nNUM_MISSIONS 0\nNUM_MISSIONS 1\n"
                        "FLAK 5 ;not a record\n" + grd_text,
                        2),
              1);
    EXPECT_EQ(mis_file_rems_used, 3);
    EXPECT_STREQ(mis_file_rems[0], ";first\n");
    EXPECT_STREQ(mis_file_rems[2], "FLAK 5 ;not a record\n");
    EXPECT_EQ(Qty_Gr_Ms, 1);

    // CRLF, LF and a last line without its end give the same plan.
    for (const std::string& text :
         {std::string("NUM_MISSIONS 1\r\n") + grd_text, "NUM_MISSIONS 1\n" + grd_text,
          "NUM_MISSIONS 1\n" + grd_text.substr(0, grd_text.size() - 1)}) {
        reset_plan();
        std::string t = text;
        if (text.find('\r') != std::string::npos)
            for (size_t p = t.find('\n', 18); p != std::string::npos; p = t.find('\n', p + 2))
                t.insert(p, "\r");
        ASSERT_EQ(read_mission_text(t, 2), 1);
        EXPECT_EQ(ground_miss[0]->groups[0]->tgt_mission, 0);
        EXPECT_EQ(ground_miss[0]->groups[0]->wpts[0]->hour, 1);
        EXPECT_EQ(ground_miss[0]->groups[0]->unit_type, 50);
    }

    // Completion words: INCLUDE_COMPLETION sets the exit flag, a later
    // COMPLETION line sets it again; campaign mode ignores both lines.
    reset_plan();
    ASSERT_EQ(read_mission_text("NUM_MISSIONS 1\nWORLD_STATUS 1 2 3 4 INCLUDE_COMPLETION \n" + grd_text, 2), 1);
    EXPECT_EQ(exit_on_cond, 1);
    reset_plan();
    ASSERT_EQ(read_mission_text("NUM_MISSIONS 1\nWORLD_STATUS 1 2 3 4 INCLUDE_COMPLETION \nCOMPLETION 5 0 1 0 50\n"
                        "CONDITION KILLED 12 0 50\n" + grd_text,
                        2),
              1);
    EXPECT_EQ(exit_on_cond, 0);
    EXPECT_EQ(sim_cond[0]->mission, 12);
    EXPECT_EQ(sim_cond[0]->percent, 50);
    reset_plan();
    ASSERT_EQ(read_mission_text("NUM_MISSIONS 1\nCOMPLETION 5 0 1 0 50\nCONDITION KILLED 12 0 50\n" + grd_text, 1), 1);
    EXPECT_EQ(sim_cond[0], nullptr);
    EXPECT_EQ(tmout_min, 0);

    // A campaign saved with no missions loads again.
    reset_plan();
    EXPECT_EQ(read_mission_text("NUM_MISSIONS 0 INCLUDE_PILOTS\n\nWORLD_STATUS 1 2 0 0 \nNUM_BASES 0\n\nFLAK 0\n", 1), 1);
    EXPECT_EQ(Num_Missions, 0);

    // A mission of no known medium makes no mission; the count becomes the
    // number of missions read, and a simulator mission needs one.
    reset_plan();
    EXPECT_EQ(read_mission_text("NUM_MISSIONS 2\nMISSION TRAIN NATO INTC OK -1 1 1\n" + grd_text, 2), 1);
    EXPECT_EQ(Qty_Gr_Ms, 1);
    EXPECT_EQ(Num_Missions, 1);
    reset_plan();
    EXPECT_EQ(read_mission_text("NUM_MISSIONS 2\nMISSION TRAIN NATO INTC OK -1 0 1\n", 2), 0);

    // Pilots in campaign mode: the flight ends with its last pilot line.
    reset_plan();
    ASSERT_EQ(read_mission_text("NUM_MISSIONS 1\n" +
                            air_mission("2", "\nPIL ONE 0 0 0 0 0 1 2 3 4 5 6 \n\nPILOT TWO 0 0 0 0 0 6 5 4 3 2 1 \n"
                                             "PIL THREE 0 0 0 0 0 0 0 0 0 0 0 \n"),
                        1),
              1);
    EXPECT_STREQ(plane_miss[0]->flights[0]->pilots[1]->name, "TWO");
    EXPECT_EQ(plane_miss[0]->flights[0]->pilots[1]->values[0], 6);
}

TEST_F(MissionFileWrite, RulesThatChangeWhatWasRead)
{
    TempDir dir;
    reset_plan();
    build_theatre();
    Global_Mode = 2;
    ASSERT_EQ(read_mission_file(fixture("SIMPLE.CFG").c_str()), 1);
    sim_translate_bases(0);
    ASSERT_EQ(save_mission_file(dir.file("A.CFG").c_str()), 1);
    const std::string a = read_text_file(dir.file("A.CFG"));
    // A stand-off strike point on the target sector moves two sectors east.
    EXPECT_NE(a.find("WAYPOINT 1 122 300 50 1024 1024 STRIKE_TARGET 1 30 0\r\n"), std::string::npos);
    // Without a player flight the NO_AMMO values are all -1.
    EXPECT_NE(a.find("CONDITION NO_AMMO -1 -1 -1"), std::string::npos);
    // The base without timeslots is written as an extra base after the others.
    EXPECT_NE(a.find("BASE NATO AIRFIELD ROVIK 2 4000 12.000000 100 \r\n3DP 120 300 0 1024 1024 0\r\nTIMESLOTS 0\r\n"),
              std::string::npos);
    EXPECT_NE(a.find("NUM_BASES 3\r\n"), std::string::npos);

    // Remark anchors take the kept lines in order only.
    reset_plan();
    std::snprintf(mis_file_rems[0], REMARK_SIZE, ";NUM_MISSIONS here\n");
    std::snprintf(mis_file_rems[1], REMARK_SIZE, ";Conflict generator Mission file\n");
    mis_file_rems_used = 2;
    Global_Mode = 1;
    ASSERT_EQ(save_mission_file(dir.file("B.CFG").c_str()), 1);
    const std::string b = read_text_file(dir.file("B.CFG"));
    EXPECT_EQ(b.rfind(";NUM_MISSIONS here\r\nNUM_MISSIONS 0 INCLUDE_PILOTS\r\n", 0), 0u);
    EXPECT_EQ(b.find("Conflict"), std::string::npos);
}

TEST_F(MissionFileWrite, RefusesGappedNumbersAndKeepsTheOldFile)
{
    TempDir dir;
    reset_plan();
    Global_Mode = 1;
    write_text_file(dir.file("M.CFG"), "OLD");
    ground_miss[0] = new ground_mission();
    ground_miss[0]->number = 1;
    Qty_Gr_Ms = 1;
    Num_Missions = 1;
    EXPECT_EQ(save_mission_file(dir.file("M.CFG").c_str()), 0);
    EXPECT_EQ(read_text_file(dir.file("M.CFG")), "OLD");
    EXPECT_EQ(messages().size(), 1u);
    // A directory that does not exist fails with a message, no file anywhere.
    ground_miss[0]->number = 0;
    EXPECT_EQ(save_mission_file(dir.file("no/M.CFG").c_str()), 0);
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(BaseNumbering, AirbasesThenPortsThenExtraBases)
{
    reset_plan();
    build_theatre();
    Global_Mode = 2;
    auto slot = [](base* b) {
        b->tslots[0] = new TIMESLOT_TYPE();
        b->tslot_qty = 1;
    };
    slot(Airbase[0]);
    slot(Port[0]);
    for (int i = 0; i < 3; ++i) {
        plane_miss[i] = new plane_mission();
        plane_miss[i]->number = i;
    }
    plane_miss[0]->start_site = 0;  // BODO, with timeslots
    plane_miss[1]->start_site = 1;  // ROVIK, none
    plane_miss[2]->start_site = 1;
    Qty_Pl_Ms = 3;
    ship_miss[0] = new ship_mission();
    ship_miss[0]->start_site = 2;
    Qty_Sh_Ms = 1;
    EXPECT_EQ(sim_translate_bases(0), 1);
    EXPECT_EQ(Airbase[0]->sim_num, 0);
    EXPECT_EQ(Port[0]->sim_num, 1);
    EXPECT_EQ(plane_miss[0]->sim_base, 0);
    EXPECT_EQ(ship_miss[0]->sim_base, 1);
    EXPECT_EQ(plane_miss[1]->sim_base, 2);
    EXPECT_EQ(plane_miss[2]->sim_base, 3);
    EXPECT_EQ(ttl_phantom_bases, 2);
    EXPECT_EQ(phantom_base[0], Airbase[1]);
    EXPECT_EQ(sim_translate_bases(1), 1);
    Global_Mode = 1;
    EXPECT_EQ(sim_translate_bases(0), 0);
}

// An airfield's reservations far past the clock are written and kept, in
// both forms: a simulation's base with its only reservation at 09:00 is
// numbered for it and written with it. A failed save changes nothing.
TEST_F(MissionFileWrite, FarAirbaseTimeslotsAreWrittenAndKept)
{
    TempDir dir;
    for (const int mode : {1, 2}) {
        reset_plan();
        build_theatre();
        Global_Mode = mode;
        world_status_conf[1] = mode == 1 ? 10 : 0;
        const int hours[] = {12, 19, 20};
        const int sim_hours[] = {9};
        const int* h = mode == 1 ? hours : sim_hours;
        const int n = mode == 1 ? 3 : 1;
        for (int i = 0; i < n; ++i) {
            Airbase[0]->tslots[i] = new TIMESLOT_TYPE();
            Airbase[0]->tslots[i]->hour = static_cast<int8_t>(h[i]);
            Airbase[0]->tslots[i]->action = 1;
        }
        Airbase[0]->tslot_qty = n;
        sim_translate_bases(0);
        EXPECT_EQ(save_mission_file(dir.file("no/F.CFG").c_str()), 0);
        EXPECT_EQ(Airbase[0]->tslot_qty, n);
        ASSERT_EQ(save_mission_file(dir.file("F.CFG").c_str()), 1);
        const std::string f = read_text_file(dir.file("F.CFG"));
        const std::string expect =
            mode == 1 ? "TIMESLOTS 3\r\nTIMESLOT 0 12 0 TAKE_OFF NO_MISSION 0 0\r\n"
                        "TIMESLOT 0 19 0 TAKE_OFF NO_MISSION 0 0\r\nTIMESLOT 0 20 0 TAKE_OFF NO_MISSION 0 0\r\n"
                      : "BASE NATO AIRFIELD BODO 0 0 0.000000 0 \r\n3DP 100 200 0 1024 1024 0\r\nTIMESLOTS 1\r\n"
                        "TIMESLOT 0 9 0 TAKE_OFF NO_MISSION 0 0\r\n";
        EXPECT_NE(f.find(expect), std::string::npos) << f;
        EXPECT_EQ(Airbase[0]->tslot_qty, n);
    }
}

TEST_F(MissionFileWrite, SimulatorOffsetsAndFlakLines)
{
    TempDir dir;
    for (const int mode : {2, 1}) {
        reset_plan();
        Global_Mode = mode;
        auto* gm = new ground_mission();
        ground_miss[0] = gm;
        Qty_Gr_Ms = 1;
        Num_Missions = 1;
        gm->create_new_group();
        group* g = gm->groups[0];
        g->unit_type = 62;
        g->pos.x = 5;
        g->pos.y = 395;
        FULL_WYPT_TYPE w;
        w.x = 120;
        w.y = 200;
        w.x_off = 1500;
        w.y_off = 1024;
        g->Add_waypoint(w);
        w.index = 1;
        g->Add_waypoint(w);
        ASSERT_EQ(save_mission_file(dir.file("O.CFG").c_str()), 1);
        const std::string f = read_text_file(dir.file("O.CFG"));
        if (mode == 2) {
            // 1500 + 1024 carries into the next sector; 1024 + 1024 does not.
            EXPECT_NE(f.find("WAYPOINT 0 121 200 0 476 2048 NO_ACTION 0 0 0\r\n"), std::string::npos) << f;
            EXPECT_NE(f.find("WP_ROUTE 3 0 0\r\n"), std::string::npos);
            EXPECT_NE(f.find("WAYPOINT 99 0 0 0 0 0 NO_ACTION 0 0 0\r\n"), std::string::npos);
        } else {
            EXPECT_NE(f.find("WAYPOINT 0 120 200 0 1500 1024 NO_ACTION 0 0 0\r\n"), std::string::npos) << f;
            EXPECT_NE(f.find("WP_ROUTE 2 0 0\r\n"), std::string::npos);
            EXPECT_EQ(f.find("WAYPOINT 99"), std::string::npos);
        }
        EXPECT_NE(f.find("FLAK 1\r\n0 399 17 383\r\n"), std::string::npos);
    }
}

TEST_F(MissionFileRead, OccupationBlockMarksAChangedMatrix)
{
    const std::string file = "NUM_MISSIONS 1\n" + grd_text + "\n" + occupation_rows(40);
    reset_plan();
    for (auto& row : Alleg_Mtx)
        for (auto& cell : row)
            cell = 1;
    ASSERT_EQ(read_mission_text(file, 2), 1);
    EXPECT_EQ(redo_allegiances, 0);
    reset_plan();
    for (auto& row : Alleg_Mtx)
        for (auto& cell : row)
            cell = 1;
    Alleg_Mtx[39][39] = 2;
    ASSERT_EQ(read_mission_text(file, 2), 1);
    EXPECT_EQ(redo_allegiances, 1);
    EXPECT_EQ(Alleg_Mtx[39][39], 1);
}

// A simulator file numbers its bases its own way: a mission starting at
// the file's base 1, which lies where the theatre's BODO (id 0) lies, starts
// at BODO, and the base records, indexed by id, still name each base by its
// own name.
TEST_F(MissionFileRead, ASimulatorFilesBaseNumbersLeaveTheBaseRecordsAlone)
{
    const std::string text = "NUM_MISSIONS 1\n"
                             "MISSION PLANE NATO INTC OK 1 0 1\n"
                             "FLIGHT 1 F16 ESCORT OK \n" +
                             pylons() +
                             "3DP 100 200 0 1024 1024 0\n"
                             "WP_ROUTE 1 0 0\n"
                             "WAYPOINT 0 100 200 0 1024 1024 TAKE_OFF 1 0 0\n"
                             "TARGET MISSION 0 GROUP 0\n"
                             "NUM_BASES 1\n"
                             "BASE NATO AIRFIELD BODO 1 100 1 10 \n"
                             "3DP 100 200 0 1024 1024 0\n"
                             "TIMESLOTS 0\n";
    reset_plan();
    build_theatre();
    base_ref[0] = new BASE_REF_TYPE{0, "BODO"};
    base_ref[1] = new BASE_REF_TYPE{1, "ROVIK"};
    ASSERT_EQ(read_mission_text(text, 2), 1);
    ASSERT_EQ(Qty_Pl_Ms, 1);
    EXPECT_EQ(plane_miss[0]->start_site, 0);
    EXPECT_EQ(plane_miss[0]->flights[0]->home_base, 0);
    EXPECT_EQ(Airbase[0]->sim_num, 1);
    EXPECT_EQ(base_ref[0]->number, 0);
    EXPECT_STREQ(base_ref[0]->name, "BODO");
    EXPECT_EQ(base_ref[1]->number, 1);
    EXPECT_STREQ(base_ref[1]->name, "ROVIK");
}

TEST_F(MissionFileRead, LossyRulesShowInTheNextWrite)
{
    // What a simulator mission file carries that the plan does not keep: a
    // remark at no anchor, a declared count above the missions read, pilot
    // lines, the file's flak areas and a base in a sector without a theatre
    // base.
    const std::string text =
        ";a remark at no anchor\n"
        "NUM_MISSIONS 5\n"
        "MISSION GBASED NATO AIR_DEFENSE OK -1 0 1\n"
        "GROUP 4 ZSU_23_4_SHILKA ESCORT OK \n"
        "3DP 10 10 0 1024 1024 0\n"
        "WP_ROUTE 1 0 0\n"
        "WAYPOINT 0 10 10 0 1024 1024 NO_ACTION 1 0 0\n"
        "TARGET MISSION 0 GROUP 0\n"
        "\n"
        "MISSION PLANE NATO CAP OK 0 1 1\n"
        "FLIGHT 1 F16 ESCORT OK \n" + pylons() +
        "3DP 100 200 0 1024 1024 0\n"
        "WP_ROUTE 1 0 0\n"
        "WAYPOINT 0 100 200 0 1024 1024 TAKE_OFF 1 0 0\n"
        "TARGET MISSION 0 GROUP 0\n"
        "PIL ACE 0 0 0 0 0 1 2 3 4 5 6 \n"
        "NUM_BASES 2\n"
        "BASE NATO AIRFIELD BODO 0 100 1 10 \n"
        "3DP 100 200 0 1024 1024 0\n"
        "TIMESLOTS 1\n"
        "TIMESLOT 0 1 0 TAKE_OFF CAP 1 0\n"
        "BASE NATO AIRFIELD FARAWAY 1 100 1 10 \n"
        "3DP 300 300 0 1024 1024 0\n"
        "TIMESLOTS 0\n"
        "FLAK 1\n"
        "100 210 110 200\n";
    reset_plan();
    build_theatre();
    base_ref[1] = new BASE_REF_TYPE{1, "ROVIK"};
    const int rovik_sim_num = Airbase[1]->sim_num;
    ASSERT_EQ(read_mission_text(text, 2), 1);
    EXPECT_EQ(Num_Missions, 2);
    EXPECT_STREQ(plane_miss[0]->flights[0]->pilots[0]->name, "trovlen");
    ASSERT_EQ(flak_areas, 1);
    EXPECT_EQ(flak_zone[0]->width, 10);
    EXPECT_EQ(flak_zone[0]->height, 10);
    EXPECT_EQ(flak_zone[0]->center_x, 105);
    EXPECT_EQ(flak_zone[0]->center_y, 205);
    EXPECT_EQ(Airbase[1]->sim_num, rovik_sim_num);  // FARAWAY matched no theatre base
    EXPECT_STREQ(base_ref[1]->name, "ROVIK");  // the file's numbers are not base ids

    TempDir dir;
    sim_translate_bases(0);
    ASSERT_EQ(save_mission_file(dir.file("L.CFG").c_str()), 1);
    const std::string out = read_text_file(dir.file("L.CFG"));
    EXPECT_EQ(out.rfind("NUM_MISSIONS 2\r\n", 0), 0u) << out;
    EXPECT_EQ(out.find("remark at no anchor"), std::string::npos);
    EXPECT_EQ(out.find("PIL "), std::string::npos);
    EXPECT_EQ(out.find("FARAWAY"), std::string::npos);
    EXPECT_NE(out.find("NUM_BASES 1\r\n\r\nBASE NATO AIRFIELD BODO 0 100 1.000000 10 \r\n"), std::string::npos);
    // The flak areas come from the anti-aircraft ground missions, not the file.
    EXPECT_NE(out.find("FLAK 1\r\n0 22 22 0\r\n"), std::string::npos) << out;
}

TEST_F(MissionFileRead, LinesThatAGroupOrAFlightReadsPast)
{
    // After a group's target line one line is looked at: a MISSION line is
    // handled, a FLAK line is dropped (its area line is then an unknown line).
    std::string second = grd_text;
    second.replace(second.find("-1 0 1"), 6, "-1 1 1");
    reset_plan();
    ASSERT_EQ(read_mission_text("NUM_MISSIONS 2\n" + grd_text + second + "FLAK 1\n100 210 110 200\n", 2), 1);
    EXPECT_EQ(Qty_Gr_Ms, 2);
    EXPECT_EQ(flak_areas, 0);

    // A flight's trailer drops every line up to the next MISSION, FLIGHT or
    // NUM_BASES line, which is then handled.
    reset_plan();
    ASSERT_EQ(read_mission_text("NUM_MISSIONS 1\n" + air_mission("1", "FLAK 1\n100 210 110 200\nNUM_BASES 450\n"), 2), 1);
    EXPECT_EQ(flak_areas, 0);
    EXPECT_EQ(Num_Bases, 450);
}
