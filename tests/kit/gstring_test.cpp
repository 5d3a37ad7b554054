// The text entry field: its width rule, the character filter, the editing
// keys, the click-to-caret and the shared caret blink.
#include "kit/gstring.h"
#include "ui_fixture.h"
#include "kit/kit_globals.h"

namespace {
constexpr int kHome = 71, kLeft = 75, kRight = 77, kEnd = 79, kDel = 83;
}

class GstringTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        fgf_select(regsys);
        field.init(100, 100, 15, 1, -1, regsys);
        mousex = 110;   // a click that started the editing, inside the field
        mousey = 100;
    }
    Gstring field;
};

TEST_F(GstringTest, WidthRuleStopsTypingWhereTheTextNoLongerFits)
{
    // 15 characters with a "W" of 9 pixels: 137 pixels wide.
    EXPECT_EQ(field.get_width(), 137);
    // Glyphs are 5 wide: a character is taken while the text is narrower
    // than 137 - 9 = 128 pixels, so 26 of them.
    hb.type(std::string(30, 'A')).key(13, 0);
    field.get_input();
    EXPECT_EQ(std::string(field.getstring()), std::string(26, 'A'));
    EXPECT_EQ(field.ret, 1);
}

TEST_F(GstringTest, FilterAndUpperCase)
{
    hb.type("ab c-d_e.9").key(13, 0);
    field.get_input();
    EXPECT_STREQ(field.getstring(), "ABCDE.9");

    Gstring lower;
    lower.init(100, 200, 10, 0, -1, regsys);
    mousex = 110;
    mousey = 200;
    hb.type("aB1").key(27, 0);
    lower.get_input();
    EXPECT_STREQ(lower.getstring(), "aB1");   // Escape keeps the typed text
    EXPECT_EQ(lower.escape, 1);
}

TEST_F(GstringTest, PathFieldTakesThePathCharacters)
{
    field.take_path_chars(true);
    hb.type("c:\\kv/a_b-c d~").key(13, 0);
    field.get_input();
    EXPECT_STREQ(field.getstring(), "C:\\KV/A_B-C D~");
}

TEST_F(GstringTest, EditingKeys)
{
    struct Case {
        const char* start;
        std::vector<std::pair<int, int>> keys;  // (key, aux)
        const char* result;
        int caret;
    } cases[] = {
        {"ABC", {{0, kHome}, {8, 0}}, "ABC", 0},            // Backspace at the start
        {"ABC", {{0, kDel}}, "ABC", 3},                     // Del at the end
        {"ABC", {{0, kHome}, {0, kDel}}, "BC", 0},          // Home then Del
        {"ABC", {{8, 0}}, "AB", 2},                         // Backspace at the end
        {"ABC", {{0, kLeft}, {8, 0}}, "AC", 1},             // Backspace inside
        {"ABC", {{0, kHome}, {0, kRight}, {'X', 0}}, "AXBC", 2},  // insert
        {"ABC", {{0, kHome}, {0, kLeft}, {0, kEnd}, {'D', 0}}, "ABCD", 4},
    };
    for (const Case& c : cases) {
        Gstring f;
        f.init(100, 100, 15, 1, -1, regsys);
        f.preset(c.start);
        mousex = 300;  // the click that started editing lay beyond the text
        mousey = 100;
        for (auto [k, a] : c.keys) hb.key(static_cast<unsigned char>(k), static_cast<unsigned char>(a));
        hb.key(13, 0);
        f.get_input();
        EXPECT_STREQ(f.getstring(), c.result) << c.start;
        EXPECT_EQ(f.get_caret(), c.caret) << c.start;
    }
}

TEST_F(GstringTest, ClicksMoveTheCaretOrEndTheEditing)
{
    field.preset("ABCDEF");
    field.show();
    // Character i covers x + 5i - 3 .. x + 5(i + 1) - 3 for the caret search.
    mousex = 100 + 10;   // on "C"
    hb.polls(3)
        .click(100 + 5, 100)   // a click on "B" inside the field: editing goes on there
        .polls(3)
        .key('X', 0)
        .click(400, 300);      // outside: editing ends
    field.get_input();
    EXPECT_STREQ(field.getstring(), "AXBCDEF");
    EXPECT_EQ(field.ret, -1);
    EXPECT_EQ(field.escape, 0);
}

TEST_F(GstringTest, ShowCutsTheTextToTheFieldSize)
{
    Gstring f;
    f.init(100, 100, 8, 1, -1, regsys);
    f.preset("ABCDEFGHIJ");
    f.show();
    EXPECT_STREQ(f.getstring(), "ABCDEFGH");
    EXPECT_EQ(f.isshown(), 1);
    // Frame, background and raised text.
    EXPECT_EQ(vis(97, 90), 17);          // sunken frame at x - 3, y - 10
    EXPECT_EQ(vis(98, 100), 7);          // background from x - 2
    EXPECT_EQ(vis(100, 100 - 5), 15);    // raised text, upper layer at x + 1 - 1
    int hx = 0;
    for (int x = 100; x < 100 + 80; ++x)
        if (vis(x, 98) == 15) hx = x;
    EXPECT_EQ(hx, 100 + 8 * 5 - 2);      // last lit column of "H"
}

TEST_F(GstringTest, AFieldHoldingMoreThanItShowsKeepsItAllAndShowsWhatFits)
{
    // 8 characters wide (74 pixels, 14 glyphs of 5), holding 30.
    Gstring f;
    f.init(100, 100, 8, 1, -1, regsys);
    f.hold(30);
    const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    f.preset(abc.c_str());
    f.show();
    EXPECT_EQ(std::string(f.getstring()), abc);
    // The start is shown, and nothing right of the field.
    int last_lit = 0;
    for (int x = 100; x < 300; ++x)
        if (vis(x, 98) == 15) last_lit = x;
    EXPECT_LE(last_lit, 100 + f.get_width());
    EXPECT_GE(last_lit, 100 + f.get_width() - 10);

    // Typed at the end: the view follows the caret, which stays in the
    // field; the text takes no more than it holds.
    mousex = 300;
    mousey = 100;
    hb.key(0, kEnd).type("0123456789").key(13, 0);
    f.get_input();
    EXPECT_EQ(std::string(f.getstring()), abc + "0123");
    EXPECT_LE(f.get_caret_x(), 100 + f.get_width());
    EXPECT_GE(f.get_caret_x(), 100);
    // Home brings the start back into view.
    f.take_path_chars(true);
    hb.key(0, kHome).key(0, kDel).key('-', 0).key(13, 0);
    mousex = 300;
    f.get_input();
    EXPECT_EQ(std::string(f.getstring()), "-" + abc.substr(1) + "0123");
    EXPECT_EQ(f.get_caret(), 1);
    EXPECT_EQ(f.get_caret_x(), 100 + 5 - 1);
}

TEST_F(GstringTest, TheViewScrollsOnlyWhenTheCaretWouldPassWidthLessThree)
{
    // 20 glyphs of 5 pixels held, the caret moved right from the start. The
    // caret stays at most width - 3 pixels from the first character shown:
    // a field of 9 characters (83 wide) shows 16 glyphs before the caret,
    // one of 5 characters (47 wide) 8.
    const struct {
        int nchars, rights, caret_x;
    } cases[] = {
        {9, 16, 100 + 80 - 1},  // exactly width - 3: not scrolled
        {9, 17, 100 + 80 - 1},  // one glyph more: scrolled by one
        {5, 8, 100 + 40 - 1},
        {5, 9, 100 + 40 - 1},   // width - 2 would be under the edge: scrolled
    };
    for (const auto& c : cases) {
        Gstring f;
        f.init(100, 100, c.nchars, 1, -1, regsys);
        f.hold(30);
        f.preset(std::string(20, 'A').c_str());
        f.show();
        mousex = 300;
        mousey = 100;
        hb.key(0, kHome);
        for (int i = 0; i < c.rights; ++i)
            hb.key(0, kRight);
        hb.key(13, 0);
        f.get_input();
        EXPECT_EQ(f.get_caret(), c.rights) << c.nchars << " " << c.rights;
        EXPECT_EQ(f.get_caret_x(), c.caret_x) << c.nchars << " " << c.rights;
    }
}

TEST_F(GstringTest, CaretBlinksEveryFiveTicksAndThePhaseIsShared)
{
    field.preset("AB");
    field.show();
    // The caret line sits at x + width of the text - 1 = 109, rows y-4..y+5.
    std::vector<int> seen;
    auto probe = [&] { seen.push_back(vis(109, 100 + 5)); };
    hb.polls(4).marker(probe).ticks(5).polls(2).marker(probe).ticks(5).polls(2).marker(probe).key(13, 0);
    field.get_input();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], 0);      // drawn in the text colour 0
    EXPECT_EQ(seen[1], 7);      // erased in the background colour
    EXPECT_EQ(seen[2], 0);

    // A second field continues with the shared timer and its own phase.
    Gstring other;
    other.init(100, 200, 10, 1, -1, regsys);
    mousex = 300;
    mousey = 200;
    hb.ticks(4).polls(2).key(13, 0);
    other.get_input();
    EXPECT_EQ(other.caret_shown(), 1);  // 4 ticks after the last toggle: no toggle
}
