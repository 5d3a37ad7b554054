// The help viewer and its reading of the help file: sections, pages, tags,
// every limit of the file, the messages for missing help, paging keys, the
// hidden passages of the topic list and the help context of the front window.
#include <fstream>
#include <memory>

#include "files/config_file.h"
#include "kit/help.h"
#include "ui_fixture.h"
#include "windows/mwindow.h"
#include "shell/menu_commands.h"
#include "windows/help_context.h"
#include "kit/kit_globals.h"
#include "kit/widget.h"

namespace {

int UiTest_vis(int x, int y)
{
    return plat::page_pixels(fg_getvpage())[y * plat::kScreenW + x];
}

void write_file(const std::string& text)
{
    std::ofstream("KVHELP.HLP", std::ios::binary) << text;
}

std::string many(const std::string& line, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\n";
    return s;
}

// Viewer geometry on the 640 x 400 screen.
constexpr int kHelpLeft = 39, kHelpTop = 39, kHelpBottom = 39 + 320;
constexpr int kLine = 12;   // bold "H" (10) + 2

// The runs of rows holding plain ink (colour 0) in the text area: one run
// per text line shown.
std::vector<int> inked_lines()
{
    std::vector<int> runs;
    bool in_run = false;
    for (int y = kHelpTop + 15; y < kHelpBottom - 40; ++y) {
        int n = 0;
        for (int x = kHelpLeft + 12; x < kHelpLeft + 300; ++x) n += UiTest_vis(x, y) == 0;
        if (n > 0 && !in_run) runs.push_back(y);
        in_run = n > 0;
    }
    return runs;
}

}  // namespace

TEST_F(UiTest, HelpSectionsAreReadWithEveryRuleChecked)
{
    const std::string good =
        "intro text\r\n"
        "#HELP_CONTEXT HLP_MAP\r\n"
        "PAGES 2\r\n"
        "ignored before the first page\r\n"
        "NEWPAGE\r\n"
        "<B> heading style\r\n"
        "Title\r\n"
        "\r\n"
        "NEWPAGE\r\n"
        "<R>\r\n"
        "red\r\n"
        "HELP_CONTEXT HLP_OCCUPATION\r\n"
        "1\r\n";
    struct Case {
        std::string file;
        const char* keyword;
        help_read_result expect;
    } cases[] = {
        {good, "HLP_MAP", HELP_OK},
        {good, "hlp_map", HELP_NO_SECTION},              // case counts
        {good, "HLP_SUPPLY_WIN", HELP_NO_SECTION},
        {"HELP_CONTEXT HLP_MAP\nPAGES 0\n", "HLP_MAP", HELP_NO_SECTION},
        {"HELP_CONTEXT HLP_MAP\nPAGES x\nNEWPAGE\n", "HLP_MAP", HELP_BAD_SECTION},
        {"HELP_CONTEXT HLP_MAP\nPAGES\n", "HLP_MAP", HELP_BAD_SECTION},
        {"HELP_CONTEXT HLP_MAP\nPAGES 99999999999999999999\n", "HLP_MAP", HELP_BAD_SECTION},
        {"HELP_CONTEXT HLP_MAP\nPAGES 10\n" + many("NEWPAGE", 10), "HLP_MAP", HELP_BAD_SECTION},
        {"HELP_CONTEXT HLP_MAP\nPAGES 9\n" + many("NEWPAGE", 9), "HLP_MAP", HELP_OK},
        {"HELP_CONTEXT HLP_MAP\nPAGES 3\nNEWPAGE\nNEWPAGE\n", "HLP_MAP", HELP_BAD_SECTION},
        {"HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\nNEWPAGE\n", "HLP_MAP", HELP_BAD_SECTION},
        {"HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\n" + many("x", 230), "HLP_MAP", HELP_BAD_SECTION},
        {"HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\n" + many("x", 229), "HLP_MAP", HELP_OK},
        {"HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\n" + std::string(201, 'y') + "\n", "HLP_MAP",
         HELP_BAD_SECTION},
        // Words are split at every blank: a second blank makes an empty
        // word, and a line that starts with a blank starts with one.
        {"HELP_CONTEXT  HLP_MAP\nPAGES 1\nNEWPAGE\n", "HLP_MAP", HELP_NO_SECTION},
        {"HELP_CONTEXT HLP_MAP\nPAGES 1\n NEWPAGE\n", "HLP_MAP", HELP_BAD_SECTION},
        {"HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\n", nullptr, HELP_NO_SECTION},  // no context
    };
    for (const Case& c : cases) {
        write_file(c.file);
        help_section s;
        std::string why;
        EXPECT_EQ(read_help_section("kvhelp.hlp", c.keyword, s, &why), c.expect)
            << (c.keyword ? c.keyword : "(none)") << " " << c.file.substr(0, 60) << " / " << why;
    }

    write_file(good);
    help_section s;
    ASSERT_EQ(read_help_section("KVHELP.HLP", "HLP_MAP", s), HELP_OK);
    ASSERT_EQ(s.page_count, 2);
    ASSERT_EQ(s.pages.size(), 2u);
    ASSERT_EQ(s.pages[0].size(), 3u);
    EXPECT_EQ(s.pages[0][0].kind, help_line::BOLD);
    EXPECT_EQ(s.pages[0][1].text, "Title");
    EXPECT_EQ(s.pages[0][2].text, "");
    EXPECT_EQ(s.pages[1][0].kind, help_line::RED);
    EXPECT_EQ(s.pages[1].size(), 2u);   // the page ends at the next section

    write_file("HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\n" + std::string(150, 'z') + "\n");
    ASSERT_EQ(read_help_section("KVHELP.HLP", "HLP_MAP", s), HELP_OK);
    EXPECT_EQ(s.pages[0][0].text.size(), 118u);

    std::remove("KVHELP.HLP");
    EXPECT_EQ(read_help_section("KVHELP.HLP", "HLP_MAP", s), HELP_NO_FILE);
    EXPECT_EQ(read_help_section("KVHELP.HLP", nullptr, s), HELP_NO_FILE);
}

TEST_F(UiTest, HelpFileLinesAreBoundedWholeAndWithoutCarriageReturns)
{
    // CR CR LF ends: no CR is left in a keyword or a text.
    write_file("HELP_CONTEXT HLP_MAP\r\r\nPAGES 1\r\r\nNEWPAGE\r\r\nred\r\r\n");
    help_section s;
    ASSERT_EQ(read_help_section("KVHELP.HLP", "HLP_MAP", s), HELP_OK);
    EXPECT_EQ(s.pages[0][0].text, "red");

    // Every line is bounded and refused with its number, inside the section
    // and on the way to it: a NUL byte, or a line past the bound.
    const std::string section = "HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\n";
    struct Case {
        std::string file;
        const char* why;
    } cases[] = {
        {section + std::string("te\0xt\n", 6), "line 4: a NUL byte"},
        {std::string("a\0b\n", 4) + section, "line 1: a NUL byte"},
        {"intro\n" + std::string(4 << 20, 'x') + "\n" + section, "line 2: line too long"},
        {std::string(4 << 20, 'x'), "line 1: line too long"},
    };
    for (const Case& c : cases) {
        write_file(c.file);
        std::string why;
        EXPECT_EQ(read_help_section("KVHELP.HLP", "HLP_MAP", s, &why), HELP_BAD_SECTION) << c.why;
        EXPECT_EQ(why, c.why);
    }
}

TEST_F(UiTest, HelpMessagesForMissingHelp)
{
    pattern(0, 5);
    std::vector<uint8_t> before = page_copy(0);
    struct Case {
        const char* file;   // nullptr: no file
        int context;
        const char* title;
    } cases[] = {
        {nullptr, 28, "Can't Find File!"},
        {nullptr, 46, "Can't Find File!"},
        {"HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\nx\n", 46, "No Help Available!"},
        {"HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\nx\n", 27, "No Help Available!"},
        {"HELP_CONTEXT HLP_MAP\nPAGES 4\nNEWPAGE\nx\n", 28, "Help File Error!"},
    };
    for (const Case& c : cases) {
        if (c.file) write_file(c.file);
        else std::remove("KVHELP.HLP");
        Help::curr_context = c.context;
        // One message box: its title sits in the frame's bar, which is as wide
        // as the title or the longest line; answer it with Enter.
        bool boxed = false;
        hb.polls(6).marker([&] { boxed = page_copy(fg_getvpage()) != before; }).key(13, 0);
        help.show();
        EXPECT_TRUE(boxed) << c.title;
        EXPECT_TRUE(hb.script_done()) << c.title;
        EXPECT_EQ(page_copy(fg_getvpage()), before) << c.title;
    }
}

TEST_F(UiTest, HelpPagesKeysHiddenPassagesAndCarriedStyle)
{
    write_file(
        "HELP_CONTEXT HLP_SUPPLY_WIN\n"
        "PAGES 2\n"
        "NEWPAGE\n"
        "<F>\n"
        "first\n"
        "<H>\n"
        "only from the topic list\n"
        "<N>\n"
        "last of page one\n"
        "<B>\n"
        "Heading\n"
        "NEWPAGE\n"
        "Still a heading\n");
    pattern(0, 6);
    std::vector<uint8_t> before = page_copy(0);
    Help::curr_context = 27;

    std::vector<std::vector<int>> seen;
    int heading_white = -1;
    hb.polls(4)
        .marker([&] { seen.push_back(inked_lines()); })
        .key(0, 77)   // Right: page 2
        .polls(2)
        .marker([&] {
            // The carried heading style: the first line of page 2 is centred
            // and raised, so white ink lies about the panel's middle.
            int y = kHelpTop + 10 + kLine;
            heading_white = 0;
            for (int x = 319 - 40; x <= 319 + 40; ++x) heading_white += UiTest_vis(x, y) == 15;
        })
        .key(0, 77)   // Right on the last page: a beep, nothing else
        .key(0, 75)   // Left: back to page 1
        .polls(2)
        .marker([&] { seen.push_back(inked_lines()); })
        .key(27, 0);
    help.show();
    ASSERT_EQ(seen.size(), 2u);
    // Page 1 without the hidden line: "first", "last of page one" and the
    // heading (whose raised text has a black shadow).
    EXPECT_EQ(seen[0].size(), 3u);
    EXPECT_GT(heading_white, 0);
    EXPECT_EQ(page_copy(fg_getvpage()), before);

    // From the topic list, the hidden passage shows.
    hb.polls(4).marker([&] { seen.push_back(inked_lines()); }).key(13, 0);
    help.show(true);
    EXPECT_EQ(seen.back().size(), 4u);
}

// The pixels of the heading's band: the text area's rows down to the end
// of a first line drawn at the top, on a page.
std::vector<uint8_t> heading_band(int page)
{
    std::vector<uint8_t> band;
    for (int y = kHelpTop + 15; y < kHelpTop + 10 + 2 * kLine + 4; ++y)
        for (int x = kHelpLeft + 10; x <= kHelpLeft + 560 - 20; ++x)
            band.push_back(plat::page_pixels(page)[y * plat::kScreenW + x]);
    return band;
}

// A heading is drawn once, in the raised look: its two layers (black one
// pixel down-right, white one pixel up-left) are all there is, on the first
// page and again after a page turn over it.
TEST_F(UiTest, AHeadingIsOneRaisedTextAlsoAfterAPageTurn)
{
    write_file("HELP_CONTEXT HLP_SUPPLY_WIN\nPAGES 2\nNEWPAGE\n<B>\nSupply Heading\n<F>\n\nNEWPAGE\n<B>\n"
               "Supply Heading\n");
    Help::curr_context = 27;
    std::vector<uint8_t> first, second;
    hb.polls(4)
        .marker([&] { first = heading_band(fg_getvpage()); })
        .key(0, 77)
        .polls(2)
        .marker([&] { second = heading_band(fg_getvpage()); })
        .key(27, 0);
    help.show();
    ASSERT_FALSE(first.empty());

    // The same text drawn once by itself on the panel's colour.
    fg_setclip(0, 639, 0, 399);
    fg_setcolor(27);
    fg_clprect(0, 639, 0, 399);
    fgf_select(helpsys);
    fgf_justify(0, 1);
    print3d(kHelpLeft + 280, kHelpTop + 10 + kLine, "Supply Heading", 1);
    const std::vector<uint8_t> once = heading_band(fg_getpage());
    EXPECT_EQ(first, once);
    EXPECT_EQ(second, once);
}

TEST_F(UiTest, OnePageSectionShowsPageOneOfOneWithBothArrowsDisabled)
{
    write_file("HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\ntext\n");
    Help::curr_context = 28;
    int grey = 0;
    hb.polls(4).marker([&] {
        // "<" at the centre less 53 and ">" at the centre plus 15, drawn
        // disabled: their labels flat in grey.
        int by = kHelpBottom - 25;
        grey = count(fg_getvpage(), 319 - 53, 319 - 53 + 20, by, by + 11, 19) +
               count(fg_getvpage(), 319 + 15, 319 + 15 + 20, by, by + 11, 19);
    }).key(0, 77).key(0, 81).key(13, 0);
    help.show();
    EXPECT_GT(grey, 0);
    EXPECT_TRUE(hb.script_done());
}

TEST_F(UiTest, HelpContextOfTheFrontWindowAndTheTopicList)
{
    mwindow* saved[NUM_WINDOWS];
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        saved[i] = Window[i];
        Window[i] = nullptr;
    }
    Help::curr_context = 5;
    set_help_context();
    EXPECT_EQ(Help::curr_context, 46);   // no window in front

    auto site = std::make_unique<mwindow>();
    site->win_number = WIN_SITE_STATUS;
    site->state = WIN_OPEN;
    site->focus_level = 1;
    Window[WIN_SITE_STATUS] = site.get();
    EXPECT_EQ(set_help_context(), 1);
    EXPECT_EQ(Help::curr_context, 34);

    // Every window that has a section of its own, in front alone.
    Window[WIN_SITE_STATUS] = nullptr;
    const struct {
        int window, context;
    } sections[] = {
        {WIN_AIR_BASE, 1},        {WIN_FLIGHT_CONTROL, 2},   {WIN_ALLIANCES, 3},    {WIN_VICTORY, 4},
        {WIN_ARMAMENTS, 12},      {WIN_PROFILE, 13},         {WIN_OCCUPATION, 14},  {WIN_ORDER_OF_BATTLE, 16},
        {WIN_AIR_MISSIONS, 20},   {WIN_GROUND_MISSIONS, 21}, {WIN_SEA_MISSIONS, 22}, {WIN_SUPPLY, 27},
        {WIN_THEATRE_MAP, 28},    {WIN_SITE_STATUS, 34},
    };
    for (const auto& c : sections) {
        site->win_number = c.window;
        Window[c.window] = site.get();
        Help::curr_context = 46;
        set_help_context();
        EXPECT_EQ(Help::curr_context, c.context) << "window " << c.window;
        Window[c.window] = nullptr;
    }
    Window[WIN_SITE_STATUS] = site.get();
    site->win_number = WIN_SITE_STATUS;
    set_help_context();

    // The topic list: 29 titles; "Supply" (27) shows its section.
    write_file("HELP_CONTEXT HLP_SUPPLY_WIN\nPAGES 1\nNEWPAGE\nsupply text\n");
    bool viewer_open = false;
    hb.polls(6);
    for (int i = 0; i < 27; ++i) hb.key(0, 80);
    hb.key(13, 0).polls(4).marker([&] { viewer_open = Help::curr_context == 27; }).key(27, 0);
    help_index_dlg();
    EXPECT_TRUE(viewer_open);
    EXPECT_EQ(Help::curr_context, 34);   // back to the front window's context
    EXPECT_STREQ(idx[28], "Theater Map");
    EXPECT_TRUE(hb.script_done());

    File_Config.flags0 |= CFG0_UK_SPELLING;
    hb.polls(6).key(27, 0);
    help_index_dlg();
    EXPECT_STREQ(idx[28], "Theatre Map");
    File_Config.flags0 &= static_cast<uint8_t>(~CFG0_UK_SPELLING);
    idx[28] = "Theater Map";

    for (int i = 0; i < NUM_WINDOWS; ++i) Window[i] = saved[i];
}
