// The attack-pattern library, the built-in routes and a flight's pattern.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/plan_fixture.h"
#include "model/lists.h"
#include "files/attack_pattern_file.h"
#include "planning/attack_patterns.h"
#include "support/temp_dir.h"

namespace {

// Runs in a fresh temporary directory holding ATTKPTTN.DAT with the text.
class PatternFile {
public:
    // The TempDir member is built before this body runs, so the file is written into the fresh
    // directory that has already been entered.
    explicit PatternFile(const std::string& text)
    {
        dir_.write_text("attkpttn.dat", text);  // found whatever its case
    }

private:
    // TempDir::Enter makes the new directory the current one, which lets read_at_patterns(0) open
    // the pattern file by a relative name.
    TempDir dir_{"patterns", TempDir::Enter};
};

// Builds one pattern of exactly 23 CR LF lines: five header lines, then six routes of one
// ATTACK_ROUTE and two ATTACK_NODE lines each. The refused-line numbers below count on that
// length. Route r's first node has x = first_x + r, so with first_x 500 route 0 starts at 500 and
// route 5 at 505.
std::string pattern(const char* kind, int variant, const char* name, int first_x = 0)
{
    std::string s = std::string("ATTACK_PATTERN ") + kind + "\r\n";
    s += "ATTACK_VARIANT " + std::to_string(variant) + "\r\n";
    s += "PCX PT_" + std::to_string(variant) + ".PCX\r\n";
    s += std::string("NAME ") + name + "\r\n";
    s += "DESC0 low and fast\r\n";
    for (int r = 0; r < 6; ++r) {
        s += "ATTACK_ROUTE 2\r\n";
        // Six numbers and an action word; the first three land in x, y and alt, and the sixth in
        // p5, so this line gives p5 = 3.
        s += "ATTACK_NODE " + std::to_string(first_x + r) + " -100 700 1 2 3 PASS\r\n";
        s += "ATTACK_NODE 0 50 700 0 0 0 STRIKE_THEN_TURN\r\n";
    }
    return s;
}

// Each call writes the text into its own temporary directory, so no call sees another's file.
// Standard error is captured around the read so messages can be checked, and `said` may be null
// when they are not wanted.
int read_text(const std::string& text, std::string* said = nullptr)
{
    PatternFile f(text);
    testing::internal::CaptureStderr();
    int r = read_at_patterns(0);
    const std::string err = testing::internal::GetCapturedStderr();
    if (said != nullptr)
        *said = err;
    return r;
}

// Counts the non-null slots of the library table, whatever order they were filled in.
int loaded()
{
    int n = 0;
    for (auto* p : a_pttns)
        n += p != nullptr;
    return n;
}

}  // namespace

using Patterns = RulesTest;

TEST_F(Patterns, TheFileFillsTheLibrary)
{
    // Four patterns with one REMARK line between them. The two LAYDOWN patterns share variant 2
    // and differ only in name and first node x (0 and 500), so the test can tell which of them a
    // lookup used.
    const std::string text = pattern("CG_ALARM_ATTACK", 3, "Pop up left") + "REMARK skipped line\n" +
                             pattern("ALARM_ATTACK", 30, "Wide  turn") + pattern("LAYDOWN_ATTACK", 2, "First") +
                             pattern("LAYDOWN_ATTACK", 2, "Second", 500);
    ASSERT_EQ(read_text(text), 1);
    ASSERT_EQ(loaded(), 4);
    const ATTK_PTTRN_TYPE& p = *a_pttns[0];
    EXPECT_EQ(p.kind, 4);
    EXPECT_EQ(a_pttns[1]->kind, 6);
    EXPECT_EQ(a_pttns[1]->variant, 30);
    EXPECT_STREQ(p.name, "Pop up left");
    EXPECT_STREQ(a_pttns[1]->name, "Wide  turn");  // an empty word keeps its blanks
    EXPECT_STREQ(p.desc0, "low and fast");
    // A DESC line the file leaves out reads as a single blank.
    EXPECT_STREQ(p.desc1, " ");
    EXPECT_STREQ(p.pcx, "PT_3.PCX");
    EXPECT_EQ(p.route[5].qty_nodes, 2);
    EXPECT_EQ(p.route[5].node[0].x, 5);
    // The sixth number of "5 -100 700 1 2 3", route 5's first node.
    EXPECT_EQ(p.route[5].node[0].p5, 3);
    EXPECT_EQ(p.route[5].node[1].action, ATTK_STRIKE_THEN_TURN);

    // Names and pictures from the first match, route copies from the last.
    EXPECT_STREQ(variant_name(1, 2), "First");
    // A variant with no pattern gives "Undefined", and a kind with no pattern at all gives the
    // default picture name.
    EXPECT_STREQ(variant_name(1, 4), "Undefined");
    EXPECT_STREQ(attk_pcx(5, 0), "PT_ATTK.PCX");
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 2);
    f->attk_kind = 1;
    f->attk_variant = 2;
    // The routes are copied from the library. The first node x of 500 shows that the later
    // "Second" pattern, not "First", supplied them.
    f->reset_attack_pattern();
    EXPECT_EQ(f->attk_routes_qty, 6);
    EXPECT_EQ(f->attk_routes[0]->node[0].x, 500);
    EXPECT_EQ(f->attk_pattern_specified, 1);
    // With the variant cleared to -1, the call sets it back to 2, the variant the copied routes
    // came from.
    f->attk_variant = -1;
    f->Determine_Pttrn_Variant();
    EXPECT_EQ(f->attk_variant, 2);

    // No matching pattern: no route copies, and the route count as it was.
    f->attk_variant = 5;
    f->reset_attack_pattern();
    // Six is left over from the copy above; only the route pointers are cleared.
    EXPECT_EQ(f->attk_routes_qty, 6);
    for (const ATTK_ROUTE_TYPE* r : f->attk_routes)
        EXPECT_EQ(r, nullptr);
    f->Determine_Pttrn_Variant();
    EXPECT_EQ(f->attk_variant, 0);  // specified, but not recognised
    // A flight that never had routes keeps its count of 0, and the pattern still counts as
    // specified.
    flight* fresh = add_flight(m, 2, 8, 2);
    fresh->attk_kind = 1;
    fresh->attk_variant = 5;
    fresh->reset_attack_pattern();
    EXPECT_EQ(fresh->attk_routes_qty, 0);
    EXPECT_EQ(fresh->attk_pattern_specified, 1);
}

TEST_F(Patterns, ARefusedLineEndsTheReadingAndKeepsThePatternsBefore)
{
    // Thirty patterns plus the good one make 31. Reading stops at the first line of the thirtieth,
    // 24 + 29 × 23 = 691, with 30 kept.
    std::string too_many;
    for (int i = 0; i < 30; ++i)
        too_many += pattern("MOBILE_ATTACK", i, "P");
    std::string eleven_nodes = "ATTACK_PATTERN MOBILE_ATTACK\nATTACK_ROUTE 10\n";
    for (int i = 0; i < 11; ++i)
        eleven_nodes += "ATTACK_NODE 1 2 3 4 5 6 PASS\n";
    // (what, text after one good pattern of 23 lines, patterns kept, refused line)
    // A pattern left with a route shorter than it announces is never kept.
    struct { const char* what; std::string text; int kept; int line; } cases[] = {
        {"variant 31", pattern("MOBILE_ATTACK", 31, "P"), 2, 25},
        {"31 patterns", too_many, 30, 24 + 29 * 23},
        {"a seventh route", pattern("MOBILE_ATTACK", 0, "P") + "ATTACK_ROUTE 1\n", 2, 47},
        {"11 nodes", "ATTACK_PATTERN MOBILE_ATTACK\nATTACK_ROUTE 11\n", 2, 25},
        {"an eleventh node", eleven_nodes, 2, 36},
        {"a node before its route", "ATTACK_PATTERN MOBILE_ATTACK\nATTACK_NODE 1 2 3 4 5 6 PASS\n", 2, 25},
        {"a short node", "ATTACK_PATTERN MOBILE_ATTACK\nATTACK_ROUTE 1\nATTACK_NODE 1 2 PASS\n", 1, 26},
        {"a line too long", "NAME " + std::string(300, 'x') + "\n", 1, 24},
        {"fewer nodes than announced, at the end",
         "ATTACK_PATTERN MOBILE_ATTACK\nATTACK_ROUTE 2\nATTACK_NODE 1 2 3 4 5 6 PASS\n", 1, 25},
        {"fewer nodes than announced, then a route",
         "ATTACK_PATTERN MOBILE_ATTACK\nATTACK_ROUTE 3\nATTACK_NODE 1 2 3 4 5 6 PASS\nATTACK_ROUTE 0\n", 1, 25},
        {"a route without nodes, then a pattern",
         "ATTACK_PATTERN MOBILE_ATTACK\nATTACK_ROUTE 1\n" + pattern("MOBILE_ATTACK", 1, "P"), 1, 25},
        {"a node value beyond 32 bits",
         "ATTACK_PATTERN MOBILE_ATTACK\nATTACK_ROUTE 1\nATTACK_NODE 4294967396 2 3 4 5 6 PASS\n", 1, 26},
        {"a node value beyond 64 bits",
         "ATTACK_PATTERN MOBILE_ATTACK\nATTACK_ROUTE 1\nATTACK_NODE 1 -99999999999999999999 3 4 5 6 PASS\n", 1, 26},
        {"a node count beyond 64 bits", "ATTACK_PATTERN MOBILE_ATTACK\nATTACK_ROUTE 18446744073709551617\n", 2, 25},
        {"a NUL in a name", pattern("MOBILE_ATTACK", 0, "P") + std::string("NAME A\0B\n", 9), 2, 47},
    };
    for (auto& c : cases) {
        std::string said;
        EXPECT_EQ(read_text(pattern("SEA_MISSILE_ATTACK", 1, "Good") + c.text, &said), 0) << c.what;
        EXPECT_EQ(loaded(), c.kept) << c.what;
        ASSERT_NE(a_pttns[0], nullptr) << c.what;
        EXPECT_STREQ(a_pttns[0]->name, "Good") << c.what;
        EXPECT_NE(said.find("Trouble with ATTKPTTN.DAT"), std::string::npos) << c.what;
        EXPECT_NE(said.find("Line " + std::to_string(c.line) + "."), std::string::npos) << c.what << said;
    }
    std::string said;
    // Variant 31 is refused with its own message at its ATTACK_VARIANT line, 25. The pattern read
    // before it can still be found by name.
    read_text(pattern("MOBILE_ATTACK", 0, "P") + pattern("MOBILE_ATTACK", 31, "P"), &said);
    EXPECT_NE(said.find("Too many variants!"), std::string::npos);
    EXPECT_NE(said.find("Line 25."), std::string::npos);
    EXPECT_EQ(a_pttns[1]->variant, 31);  // the offending pattern keeps its number
    EXPECT_STREQ(variant_name(2, 0), "P");
    // Data before the first pattern is refused as well.
    EXPECT_EQ(read_text("NAME Orphan\n" + pattern("MOBILE_ATTACK", 0, "P"), &said), 0);
    // Reading stops at the orphan NAME line, so even the well-formed pattern after it is not
    // loaded.
    EXPECT_EQ(loaded(), 0);
    // Numbers are read as decimal prefixes: "7x" is 7, a word without digits 0.
    ASSERT_EQ(read_text("ATTACK_PATTERN MOBILE_ATTACK\nATTACK_VARIANT 7x\nATTACK_ROUTE 2y\n"
                        "ATTACK_NODE 12abc none -3 4 5 6 PASS\nATTACK_NODE 1 2 3 4 5 6 PASS\n"),
              1);
    EXPECT_EQ(a_pttns[0]->variant, 7);
    // "2y" announces two nodes, and "12abc" and "none" give 12 and 0, as the checks below show.
    EXPECT_EQ(a_pttns[0]->route[0].qty_nodes, 2);
    EXPECT_EQ(a_pttns[0]->route[0].node[0].x, 12);
    EXPECT_EQ(a_pttns[0]->route[0].node[0].y, 0);
    EXPECT_EQ(a_pttns[0]->route[0].node[0].alt, -3);
    // A short route is named by the line that announced it.
    read_text(pattern("MOBILE_ATTACK", 0, "P") + "ATTACK_PATTERN LAYDOWN_ATTACK\nATTACK_ROUTE 2\n" +
                  "ATTACK_NODE 1 2 3 4 5 6 PASS\nNAME late\n",
              &said);
    EXPECT_NE(said.find("Fewer nodes than the route announces!"), std::string::npos);
    EXPECT_NE(said.find("Line 25."), std::string::npos);
    // Node values take the whole range of their 32-bit fields.
    ASSERT_EQ(read_text("ATTACK_PATTERN MOBILE_ATTACK\nATTACK_ROUTE 1\n"
                        "ATTACK_NODE -2147483648 2147483647 3 4 5 6 PASS\n"),
              1);
    // These are accepted, while 4294967396 in the cases above is refused.
    EXPECT_EQ(a_pttns[0]->route[0].node[0].x, INT32_MIN);
    EXPECT_EQ(a_pttns[0]->route[0].node[0].y, INT32_MAX);
    // Long texts are cut to their fields; unknown words only reported.
    ASSERT_EQ(read_text("ATTACK_PATTERN NO_SUCH\nNAME " + std::string(50, 'n') +
                        "\nATTACK_ROUTE 1\nATTACK_NODE 1 2 3 4 5 6 WHAT\n"),
              1);
    // Fifty characters are cut to 34. The unknown kind NO_SUCH still loads the pattern, and the
    // unknown action WHAT reads as ATTK_PASS.
    EXPECT_EQ(std::string(a_pttns[0]->name), std::string(34, 'n'));
    EXPECT_EQ(a_pttns[0]->route[0].node[0].action, ATTK_PASS);
    // No file at all.
    PatternFile none("");
    // Removing the file PatternFile wrote leaves nothing to open, and the read then returns 0.
    std::filesystem::remove("attkpttn.dat");
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_at_patterns(0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot open pattern file."), std::string::npos);
}

TEST_F(Patterns, CarriageReturnsAndAnEmptyLibrary)
{
    // CR CR LF ends leave no CR in names or picture names.
    std::string text = pattern("LAYDOWN_ATTACK", 1, "Low");
    // Inserts a second CR before each CR LF. The next search starts three characters on, past the
    // CR CR LF just made: "X\r\n" becomes "X\r\r\n", and the search resumes at position 4.
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 3))
        text.insert(p, "\r");
    ASSERT_EQ(read_text(text), 1);
    EXPECT_STREQ(a_pttns[0]->name, "Low");
    EXPECT_STREQ(a_pttns[0]->pcx, "PT_1.PCX");
    EXPECT_STREQ(a_pttns[0]->desc0, "low and fast");

    // A file without a pattern is an empty library, and the user is told.
    std::string said;
    // An empty library is not a failure: the read still returns 1.
    EXPECT_EQ(read_text("; no patterns here\r\n", &said), 1);
    EXPECT_EQ(loaded(), 0);
    EXPECT_NE(said.find("No attack pattern found!"), std::string::npos);
    read_text(pattern("LAYDOWN_ATTACK", 1, "Low"), &said);
    // The message appears only when no pattern was read.
    EXPECT_EQ(said.find("No attack pattern"), std::string::npos);
}

TEST_F(Patterns, BuiltInRoutes)
{
    for (int v = 0; v < 6; ++v) {
        // For each of variants 0 to 5, kinds 4 and 6 give byte-identical routes, and kind 2 gives
        // the same route whatever the variant.
        const ATTK_ROUTE_TYPE a = Get_Attk_Route(4, v), b = Get_Attk_Route(6, v);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << v;
        const ATTK_ROUTE_TYPE m = Get_Attk_Route(2, v), m0 = Get_Attk_Route(2, 0);
        EXPECT_EQ(std::memcmp(&m, &m0, sizeof m), 0) << v;
    }
    const ATTK_ROUTE_TYPE r = Get_Attk_Route(1, 2);
    EXPECT_EQ(r.qty_nodes, 4);
    EXPECT_EQ(r.node[1].x, 6144);
    EXPECT_EQ(r.node[2].x, -3072);
    EXPECT_EQ(r.node[2].action, ATTK_STRIKE);
    EXPECT_EQ(Get_Attk_Route(3, 4).node[1].y, 30720);
    EXPECT_EQ(Get_Attk_Route(4, 0).node[0].y, -12048);
    EXPECT_EQ(Get_Attk_Route(5, 3).node[2].x, -16384);
    // An unknown kind or a variant past 5 gives an empty route, not an error.
    EXPECT_EQ(Get_Attk_Route(7, 0).qty_nodes, 0);
    EXPECT_EQ(Get_Attk_Route(1, 6).qty_nodes, 0);
}

TEST_F(Patterns, KindFromTheStoresCarried)
{
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 2);
    struct { int task; int mode; std::vector<int> stores; int kind; } cases[] = {
        {2, 2, {11, 11, 5}, 1},  // bombs and one ALARM on a strike
        {3, 2, {11, 11, 5}, 6},  // the same on a defence-suppression strike
        {3, 1, {11, 11, 5}, 4},
        {2, 2, {6, 6, 11, 11}, 1},  // guided stores must outnumber bombs
        {2, 2, {6, 6, 6, 11}, 3},
        {7, 2, {7, 6, 5}, 5},
        {2, 2, {}, 1},
    };
    for (auto& c : cases) {
        Global_Mode = c.mode;
        f->task = c.task;
        // Both are cleared before every case, because a kind already set is kept, as the end of
        // this test shows.
        f->attk_pattern_specified = 0;
        f->attk_kind = 0;
        for (auto& p : f->pylons)
            p = 0;
        for (size_t i = 0; i < c.stores.size(); ++i)
            f->pylons[i] = static_cast<int8_t>(c.stores[i]);
        // The call reports 1 each time, and it marks the pattern specified along with the kind it
        // derives.
        EXPECT_EQ(vrfy_weps_2_pttn(f), 1);
        EXPECT_EQ(f->attk_kind, c.kind) << c.task << " mode " << c.mode;
        EXPECT_EQ(f->attk_pattern_specified, 1);
    }
    // A kind already set stays, variant and all.
    f->attk_variant = 4;
    vrfy_weps_2_pttn(f);
    EXPECT_EQ(f->attk_variant, 4);
}

TEST_F(Patterns, KindFromTheStoreRole)
{
    plane_mission* m = air(0, 4, 1);
    flight* f = add_flight(m, 2, 8, 2);
    Global_Mode = 2;
    // The call only answers. It leaves the flight's kind untouched, as the last check of this test
    // confirms.
    EXPECT_EQ(get_appropriate_attk_pattern(f, NO_PATTERN), LAYDOWN_ATTACK);  // unguided bombs
    EXPECT_EQ(get_appropriate_attk_pattern(f, STAND_OFF_ATTACK), STAND_OFF_ATTACK);
    f->attk_pattern_specified = 1;
    f->attk_kind = MOBILE_ATTACK;  // a mobile pattern asks for anti-radar stores
    EXPECT_EQ(get_appropriate_attk_pattern(f, NO_PATTERN), ALARM_ATTACK);
    // The same mobile pattern asks for CG_ALARM_ATTACK in mode 1 and ALARM_ATTACK in mode 2.
    Global_Mode = 1;
    EXPECT_EQ(get_appropriate_attk_pattern(f, NO_PATTERN), CG_ALARM_ATTACK);
    // A stand-off strike on a runway: anti-runway stores, laid down.
    Target_Site* s = site_at(5, 10, 10, 1, "Strip");
    structures(s, {48});
    f->attk_kind = STAND_OFF_ATTACK;
    f->tgt_area_specified = 1;
    f->Set_Assigned_Tgt(0, s->targets[0]);
    EXPECT_EQ(get_appropriate_attk_pattern(f, NO_PATTERN), LAYDOWN_ATTACK);
    // Task 0 gives NO_PATTERN, even with a target assigned.
    struct { int task; int kind; } tasks[] = {{11, MOBILE_ATTACK}, {7, SEA_MISSILE_ATTACK}, {0, NO_PATTERN}};
    for (auto t : tasks) {
        f->task = t.task;
        EXPECT_EQ(get_appropriate_attk_pattern(f, NO_PATTERN), t.kind) << t.task;
    }
    EXPECT_EQ(f->attk_kind, STAND_OFF_ATTACK);  // nothing changed
}
