// The small look-ups of the file code: sides and layouts by name, sites by
// name, and the victory node's highlight.
#include <cstring>

#include "files/tokenizer.h"
#include "support/plan_fixture.h"

TEST(FileUtilities, SidesAndLayoutsByName)
{
    const struct {
        const char* text;
        int side;
        const char* after;
    } sides[] = {
        {"swedish navy", 2, "SWEDISH NAVY"},
        {"RUSSIAN-FINNISH", 1, "RUSSIAN-FINNISH"},  // RUSSIAN is tested first
        {"", 6, ""},
        {"nato", 0, "NATO"},
        {"Baltic", 4, "BALTIC"},
        {"danish", 5, "DANISH"},  // the last side
    };
    for (const auto& c : sides) {
        // get_alleg upper-cases its argument in place, so each case works on a writable copy, and
        // the "after" column checks the rewritten text.
        char text[40];
        std::snprintf(text, sizeof text, "%s", c.text);
        // An empty name gives 6, one past the last named side.
        EXPECT_EQ(get_alleg(text), c.side) << c.text;
        EXPECT_STREQ(text, c.after);
    }
    // Names with no known shape give 0.
    EXPECT_EQ(char_2_shape("site bodo 1"), 4);
    EXPECT_EQ(char_2_shape("v_suptwn"), 39);
    EXPECT_EQ(char_2_shape("ctydoccl"), 8);
    EXPECT_EQ(char_2_shape("nothing"), 0);
}

class SiteLookUp : public PlanTest {};

TEST_F(SiteLookUp, SitesByNameAndTheVictoryHighlight)
{
    // The stored name keeps its quotes. A lookup ignores quotes and case but needs the whole name,
    // so "bod" finds nothing.
    base* bodo = plan_test::add_base(true, "\"BODO\"", 100, 200, 0);
    plan_test::add_base(true, "ROVIK", 120, 300, 1);
    EXPECT_EQ(get_tsite_ptr("bodo"), bodo);
    EXPECT_EQ(get_tsite_ptr("\"Bodo\""), bodo);
    EXPECT_EQ(get_tsite_ptr("bod"), nullptr);
    EXPECT_STREQ(bodo->name, "\"BODO\"");  // neither name is changed

    // clear_vic_hilit returns the first lit node it finds and clears its highlight, or nullptr
    // once none is lit; with two nodes lit it returns a node twice, then nullptr.
    reset_vic_cond();
    EXPECT_EQ(clear_vic_hilit(), nullptr);
    int lit = 0;
    for (dblink* n = vic_start; n != nullptr && lit < 2; n = n->next, ++lit)
        static_cast<victory_c*>(n)->hilit = 1;
    if (vic_start == nullptr)
        GTEST_SKIP() << "no victory nodes in the list";
    victory_c* first = static_cast<victory_c*>(vic_start);
    EXPECT_EQ(clear_vic_hilit(), first);
    EXPECT_EQ(first->hilit, 0);
    EXPECT_NE(clear_vic_hilit(), nullptr);
    EXPECT_EQ(clear_vic_hilit(), nullptr);
}
