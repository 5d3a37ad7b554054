// The message boxes and choice dialogs: layout, answers for keys and clicks,
// the screen put back, flashing lines, screen shots and limits.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "kit/help.h"
#include "kit/msgbox.h"
#include "ui_fixture.h"
#include "windows/mwindow.h"
#include "kit/requests.h"
#include "shell/menu_commands.h"
#include "model/lists.h"
#include "kit/kit_globals.h"

namespace {
constexpr int kRow = 12;   // "H" of the regular test font (10) + 2
}

class BoxTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        pattern(0, 3);
        pattern(1, 4);
        before_ = page_copy(0);
    }
    // The box's place for a width and height.
    static int left(int W) { return 319 - W / 2; }
    static int top(int H) { return 199 - H / 2; }
    // A click at (x, y) that a box's polling loop sees as a held left button.
    // Opening a box empties the keyboard and the button counts, so a few
    // polls pass first.
    void click_at(int x, int y) { hb.polls(6).move(x, y).down(1).polls(2).up(1); }
    // The visible screen is the one before the box.
    void expect_restored()
    {
        EXPECT_EQ(diff(page_copy(fg_getvpage()), before_), "same");
        EXPECT_EQ(fg_getpage(), fg_getvpage());
    }
    std::vector<uint8_t> before_;
};

TEST_F(BoxTest, OkBoxTitledLayoutAndEnter)
{
    const char* lines[] = {"Note", "Saved."};
    // Width: widest of the bold title ("Note" + terminator, 5 x 6) and the
    // regular body ("Saved." + terminator, 7 x 5) + 40; height: rows x 7.
    int W = 35 + 40, H = kRow * 7;
    int L = left(W), T = top(H);
    hb.wait_for(plat::kEventBox).marker([&] {
        EXPECT_EQ(vis(L + 2, T + 30), 200);          // the frame's outer face
        EXPECT_EQ(vis(L + 4, T + 20), 17);           // inner panel below the title bar
        EXPECT_EQ(vis(L + 4, T + 16), 17);
        EXPECT_EQ(vis(L + W / 2 - 13, T + 4), 15);   // the title, raised, in the bar
        // The OK button on row top + H - 25 at cx - 15.
        EXPECT_EQ(vis(L + W / 2 - 15, T + H - 25), 25);
        // The body line raised, centred on cx one row below top + 25.
        EXPECT_GT(count(0, L + 5, L + W - 5, T + 25 + kRow - 6, T + 25 + kRow + 4, 15), 0);
    }).key(13, 0);
    EXPECT_EQ(OK_Box(lines, 2, 1), 1);
    expect_restored();
    EXPECT_EQ(fg_getvpage(), 0);   // drawn straight on the drawing page
    EXPECT_TRUE(hb.script_done());
}

TEST_F(BoxTest, OkBoxAnswersOneWhateverEndsIt)
{
    const char* lines[] = {"Plain message"};
    int W = 14 * 5 + 40, H = kRow * 5;
    hb.wait_for(plat::kEventBox).key(27, 0);
    EXPECT_EQ(OK_Box(lines, 1, 0), 1);
    expect_restored();
    click_at(319 - 15 + 3, top(H) + H - 25 + 3);
    EXPECT_EQ(OK_Box(lines, 1, 0), 1);
    expect_restored();
    (void)W;
}

TEST_F(BoxTest, QuestionBoxAnswers)
{
    const char* lines[] = {"Question", "Save the changes?"};
    // Yes/No/Cancel: the short message gives the minimum width of 200.
    int W = 200, H = kRow * 7;
    int cx = left(W) + W / 2, by = top(H) + H - 25;
    struct Case {
        const char* what;
        std::function<void()> script;
        int expect;
    } cases[] = {
        {"Enter", [&] { hb.wait_for(plat::kEventBox).key(13, 0); }, 1},
        {"Escape", [&] { hb.wait_for(plat::kEventBox).key(27, 0); }, 0},
        {"Yes", [&] { click_at(cx - 85 + 3, by + 3); }, 1},
        {"No", [&] { click_at(cx - 24 + 3, by + 3); }, -1},
        {"Cancel", [&] { click_at(cx + 30 + 3, by + 3); }, 0},
    };
    for (const Case& c : cases) {
        c.script();
        EXPECT_EQ(OK_Cancel_Box(lines, 2, 1, 1, -1), c.expect) << c.what;
        expect_restored();
        EXPECT_TRUE(hb.script_done()) << c.what;
    }
    // OK/Cancel: OK at cx - 55, Cancel at cx - 5, their light top-left
    // corners exactly there on the box's face.
    int W2 = 18 * 5 + 40, cx2 = left(W2) + W2 / 2;
    hb.wait_for(plat::kEventBox).marker([&] {
        for (int dx : {-55, -5}) {
            EXPECT_EQ(vis(cx2 + dx - 1, by), KC_FACE) << dx;
            EXPECT_EQ(vis(cx2 + dx, by), KC_LIGHT) << dx;
            EXPECT_EQ(vis(cx2 + dx, by - 1), KC_FACE) << dx;
        }
    });
    click_at(cx2 - 55 + 3, by + 3);
    EXPECT_EQ(OK_Cancel_Box(lines, 2, 1), 1);
    click_at(cx2 - 5 + 3, by + 3);
    EXPECT_EQ(OK_Cancel_Box(lines, 2, 1), 0);
    expect_restored();
}

TEST_F(BoxTest, AQuestionThatReplacesFilesTakesEnterAsTheAnswerThatChangesNothing)
{
    const char* lines[] = {"Question", "Replace the files?"};
    int H = kRow * 7, by = top(H) + H - 25;
    int cx = left(200) + 200 / 2;                  // Yes/No/Cancel: 200 wide
    int cx2 = left(18 * 5 + 40) + (18 * 5 + 40) / 2;  // OK/Cancel
    struct Case {
        const char* what;
        std::function<void()> script;
        int yes_no_cancel, enter_answer, expect;
    } cases[] = {
        {"OK/Cancel, Enter", [&] { hb.wait_for(plat::kEventBox).key(13, 0); }, 0, 0, 0},
        {"OK/Cancel, Escape", [&] { hb.wait_for(plat::kEventBox).key(27, 0); }, 0, 0, 0},
        {"OK/Cancel, OK clicked", [&] { click_at(cx2 - 55 + 3, by + 3); }, 0, 0, 1},
        {"Yes/No/Cancel, Enter", [&] { hb.wait_for(plat::kEventBox).key(13, 0); }, 1, -1, -1},
        {"Yes/No/Cancel, Escape", [&] { hb.wait_for(plat::kEventBox).key(27, 0); }, 1, -1, 0},
        {"Yes/No/Cancel, Yes clicked", [&] { click_at(cx - 85 + 3, by + 3); }, 1, -1, 1},
    };
    for (const Case& c : cases) {
        c.script();
        EXPECT_EQ(OK_Cancel_Box(lines, 2, 1, c.yes_no_cancel, -1, c.enter_answer), c.expect) << c.what;
        expect_restored();
        EXPECT_TRUE(hb.script_done()) << c.what;
    }
}

TEST_F(BoxTest, YesNoCancelWidthWithHelpAndTheContextStays)
{
    const char* lines[] = {"Q", "Ok?"};
    int H = kRow * 7;
    int T = top(H);
    // With a Help button the box is at least 260 wide: its frame starts at 319 - 130.
    hb.wait_for(plat::kEventBox).marker([&] {
        EXPECT_EQ(vis(319 - 130 + 1, T + 30), 200);
        EXPECT_NE(vis(319 - 130 - 1, T + 30), 200);
    }).key(27, 0);
    Help::curr_context = 46;
    EXPECT_EQ(OK_Cancel_Box(lines, 2, 1, 1, 17), 0);
    EXPECT_EQ(Help::curr_context, 17);
    hb.wait_for(plat::kEventBox).marker([&] {
        EXPECT_EQ(vis(319 - 100 + 1, T + 30), 200);
        EXPECT_NE(vis(319 - 100 - 1, T + 30), 200);
    }).key(27, 0);
    EXPECT_EQ(OK_Cancel_Box(lines, 2, 1, 1, -1), 0);
}

TEST_F(BoxTest, AHighlightedLineIsMeasuredWithItsMark)
{
    // The widest line is highlighted: measured as given, "!" and terminator
    // included (18 x 5), the box is 130 wide, its frame from 319 - 65.
    const char* lines[] = {"Note", "!Highlighted line", "plain"};
    const int W = 18 * 5 + 40, H = kRow * 8;
    const int L = left(W), T = top(H);
    hb.wait_for(plat::kEventBox).marker([&] {
        EXPECT_EQ(vis(L + 1, T + 30), 200);
        EXPECT_NE(vis(L - 1, T + 30), 200);
        EXPECT_EQ(vis(L + W - 2, T + 30), 200);
        EXPECT_NE(vis(L + W + 1, T + 30), 200);
    }).key(27, 0);
    EXPECT_EQ(OK_Cancel_Box(lines, 3, 1), 0);
    expect_restored();
}

TEST_F(BoxTest, HighlightedLinesAndTheFlashOfTheLast)
{
    const char* lines[] = {"Warning", "!First", "plain", "!Second"};
    int W = 8 * 6 + 40, H = kRow * 9;   // the title is the widest text
    int L = left(W), T = top(H), cx = L + W / 2;
    // Body line i at y = top + 25 + (i + 1) rows, centred; the upper layer of
    // a raised text sits one row above its shadow.
    auto upper_colours = [&](int i) {
        int y = T + 25 + (i + 1) * kRow;
        std::vector<int> seen;
        for (int x = cx - 20; x <= cx + 20; ++x) {
            int c = vis(x, y - 5);
            if (c == 40 || c == 15) seen.push_back(c);
        }
        return seen;
    };
    std::vector<std::vector<int>> first, second;
    hb.polls(6)
        .marker([&] { first.push_back(upper_colours(0)); second.push_back(upper_colours(2)); })
        .ticks(10).polls(2)
        .marker([&] { first.push_back(upper_colours(0)); second.push_back(upper_colours(2)); })
        .ticks(10).polls(2)
        .marker([&] { second.push_back(upper_colours(2)); })
        .key(13, 0);
    EXPECT_EQ(OK_Cancel_Box(lines, 4, 1), 1);
    ASSERT_EQ(second.size(), 3u);
    auto all = [](const std::vector<int>& v, int c) {
        return !v.empty() && std::all_of(v.begin(), v.end(), [c](int x) { return x == c; });
    };
    EXPECT_TRUE(all(first[0], 40));
    EXPECT_TRUE(all(first[1], 40));     // only the last one flashes
    EXPECT_TRUE(all(second[0], 40));
    EXPECT_TRUE(all(second[1], 15));
    EXPECT_TRUE(all(second[2], 40));
    (void)H;
}

TEST_F(BoxTest, CheckListStates)
{
    const char* items[] = {"One", "Two", "Three"};
    int s0 = 0, s1 = 2, s2 = 1;
    int* states[] = {&s0, &s1, &s2};
    // Width: widest of title, prompt and the widest entry + 20, + 40.
    int W = std::max({6 * 6, 7 * 5, 6 * 5 + 20}) + 40, H = kRow * 9;
    int L = left(W), T = top(H), cx = L + W / 2;
    int ex = cx - (6 * 5 + 20) / 2;
    auto box_y = [&](int i) { return T + 30 + (i + 1) * kRow; };
    // Toggle every entry, then Cancel: nothing is written.
    click_at(ex + 3, box_y(0) + 3);
    click_at(ex + 3, box_y(1) + 3);
    click_at(ex + 3, box_y(2) + 3);
    hb.polls(2).key(27, 0);
    EXPECT_EQ(chkbox_dlg("Sides", "Choose", 3, items, states), -1);
    EXPECT_EQ(s0, 0);
    EXPECT_EQ(s1, 2);
    EXPECT_EQ(s2, 1);
    expect_restored();

    click_at(ex + 3, box_y(0) + 3);
    click_at(ex + 3, box_y(1) + 3);
    click_at(ex + 3, box_y(2) + 3);
    hb.polls(2).marker([&] {
        EXPECT_EQ(vis(ex + 4, box_y(1) + 4), 20);   // the always-on entry is greyed
    }).key(13, 0);
    EXPECT_EQ(chkbox_dlg("Sides", "Choose", 3, items, states), 1);
    EXPECT_EQ(s0, 1);
    EXPECT_EQ(s1, 2);
    EXPECT_EQ(s2, 0);   // the last entry's state taken back too
    expect_restored();
}

TEST_F(BoxTest, RadioListKeysAndInitial)
{
    const char* items[] = {"Red", "Green", "Blue"};
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(radio_dlg("Pick", "Colour", 3, items, -1, 7, -1, -1, 0), 2);
    expect_restored();
    hb.wait_for(plat::kEventBox).key(0, 72).key(13, 0);            // Up from the first: the last
    EXPECT_EQ(radio_dlg("Pick", "Colour", 3, items), 2);
    hb.wait_for(plat::kEventBox).key(0, 80).key(0, 80).key(0, 80).key(0, 80).key(13, 0);
    EXPECT_EQ(radio_dlg("Pick", "Colour", 3, items), 1);
    hb.wait_for(plat::kEventBox).key(0, 80).key(27, 0);
    EXPECT_EQ(radio_dlg("Pick", "Colour", 3, items), -1);
    expect_restored();

    // A click on an entry chooses it.
    int W = std::max({4 * 6, 7 * 5, 6 * 5 + 20}) + 40, H = kRow * 9;
    int L = left(W), T = top(H), cx = L + W / 2;
    int ex = cx - (6 * 5 + 20) / 2;
    click_at(ex + 4, T + 40 + 2 * kRow - 3);
    hb.polls(2).key(13, 0);
    EXPECT_EQ(radio_dlg("Pick", "Colour", 3, items), 1);
}

TEST_F(BoxTest, TheClickThatClosesABoxIsSpent)
{
    // Each box closed by a button pressed and released in separate polls:
    // afterwards no press is left counted for the window beneath the box.
    const char* message[] = {"Question", "Save the changes?"};
    const char* items[] = {"One", "Two", "Three"};
    int s0 = 0, s1 = 0, s2 = 0;
    int* states[] = {&s0, &s1, &s2};
    const int Hm = kRow * 7, Hl = kRow * 9;
    const int cxm = left(18 * 5 + 40) + (18 * 5 + 40) / 2;
    const int Wl = std::max({6 * 6, 7 * 5, 6 * 5 + 20}) + 40, cxl = left(Wl) + Wl / 2;
    struct Case {
        const char* what;
        int x, y;
        std::function<int()> run;
        int expect;
    } cases[] = {
        {"OK_Box", 319 - 15 + 3, top(Hm) + Hm - 25 + 3, [&] { return OK_Box(message, 2, 1); }, 1},
        {"OK_Cancel_Box Cancel", cxm - 5 + 3, top(Hm) + Hm - 25 + 3,
         [&] { return OK_Cancel_Box(message, 2, 1); }, 0},
        {"chkbox_dlg OK", cxl - 55 + 3, top(Hl) + Hl - 25 + 3,
         [&] { return chkbox_dlg("Sides", "Choose", 3, items, states); }, 1},
        {"radio_dlg Cancel", cxl - 5 + 3, top(Hl) + Hl - 25 + 3,
         [&] { return radio_dlg("Sides", "Choose", 3, items); }, -1},
    };
    for (const Case& c : cases) {
        hb.wait_for(plat::kEventBox).move(c.x, c.y).polls(2).down(1).polls(3).up(1);
        EXPECT_EQ(c.run(), c.expect) << c.what;
        EXPECT_TRUE(hb.script_done()) << c.what;
        int presses = -1, x = 0, y = 0;
        fg_mousebut(1, &presses, &x, &y);
        EXPECT_EQ(presses, 0) << c.what;
        EXPECT_EQ(leftcount, 0) << c.what;
    }
}

TEST_F(BoxTest, AltSevenTakesAScreenShotAndTheBoxStaysOpen)
{
    const char* lines[] = {"Shot"};
    hb.wait_for(plat::kEventBox).key(0, 126).polls(3).key(13, 0);
    EXPECT_EQ(OK_Cancel_Box(lines, 1, 0), 1);
    EXPECT_TRUE(std::filesystem::exists("kova0.pcx"));
    expect_restored();
}

TEST_F(BoxTest, TooManyLinesIsReportedAndTheBoxAbandoned)
{
    const char* lines[13];
    for (const char*& l : lines) l = "x";
    std::string shown;
    // The report is itself a box: answer it.
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(OK_Cancel_Box(lines, 13, 0), 0);
    EXPECT_TRUE(hb.script_done());
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(OK_Box(lines, 13, 0), 1);
    std::string title(40, 'T');
    const char* titled[] = {title.c_str(), "body"};
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(OK_Cancel_Box(titled, 2, 1), 0);
    EXPECT_TRUE(hb.script_done());
}

TEST_F(BoxTest, WindowListBringsAWindowToTheFront)
{
    std::vector<std::unique_ptr<mwindow>> wins;
    mwindow* saved[NUM_WINDOWS];
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        saved[i] = Window[i];
        Window[i] = nullptr;
    }
    EXPECT_EQ(Choose_Win_Dlg(), 0);   // no window open: nothing shown
    EXPECT_TRUE(hb.script_done());

    auto open = [&](int number, int level) {
        wins.push_back(std::make_unique<mwindow>());
        mwindow* w = wins.back().get();
        w->win_number = static_cast<signed char>(number);
        w->state = WIN_OPEN;
        w->focus_level = level;
        Window[number] = w;
        return w;
    };
    mwindow* supply = open(12, 1);
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(Choose_Win_Dlg(), 0);   // the front window chosen
    EXPECT_EQ(supply->focus_level, 1);

    mwindow* oob = open(15, 2);
    rebuild_screen = 0;
    hb.wait_for(plat::kEventBox).key(0, 80).key(13, 0);
    EXPECT_EQ(Choose_Win_Dlg(), 1);
    EXPECT_EQ(oob->focus_level, 1);
    EXPECT_EQ(supply->focus_level, 2);
    EXPECT_EQ(Help::curr_context, 16);
    EXPECT_EQ(rebuild_screen, 1);

    for (int i = 0; i < NUM_WINDOWS; ++i) Window[i] = saved[i];
}

TEST_F(BoxTest, WithoutTheGraphicsScreenBoxesWriteTheirLinesAndDoNothing)
{
    fg_setmode(3);
    const char* lines[] = {"Trouble!", "The file could not be saved."};
    const char* items[] = {"A", "B"};
    int s = 1;
    int* states[] = {&s, &s};
    testing::internal::CaptureStderr();
    EXPECT_EQ(OK_Box(lines, 2, 1), 1);
    EXPECT_EQ(OK_Cancel_Box(lines, 2, 1, 1, -1), 0);
    EXPECT_EQ(chkbox_dlg("T", "P", 2, items, states), -1);
    EXPECT_EQ(radio_dlg("T", "P", 2, items), -1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("The file could not be saved."), std::string::npos);
    EXPECT_EQ(s, 1);
    EXPECT_TRUE(hb.script_done());
}

TEST_F(BoxTest, HelpButtonOpensTheViewerOverTheBoxAndBothPutTheScreenBack)
{
    std::ofstream("KVHELP.HLP", std::ios::binary)
        << "HELP_CONTEXT HLP_CONFIG_DLG\nPAGES 1\nNEWPAGE\nSome help\n";
    const char* lines[] = {"Question", "Save the changes?"};
    int W = 260, H = kRow * 7;
    int cx = left(W) + W / 2, by = top(H) + H - 25;
    std::vector<uint8_t> with_box;
    bool viewer_over_box = false;
    // The viewer's frame (outer colour 200) stands at (39, 39), outside the box.
    hb.polls(6)
        .marker([&] { with_box = page_copy(fg_getvpage()); })
        .move(cx + 57 + 3, by + 3).down(1).polls(2).up(1)
        .polls(4)
        .marker([&] { viewer_over_box = vis(41, 100) == 200; })
        .key(27, 0)     // closes the viewer
        .polls(4)
        .marker([&] { EXPECT_EQ(diff(page_copy(fg_getvpage()), with_box), "same"); })
        .key(27, 0);    // then the box
    Help::curr_context = 46;
    EXPECT_EQ(OK_Cancel_Box(lines, 2, 1, 1, 17), 0);
    EXPECT_TRUE(viewer_over_box);
    EXPECT_EQ(Help::curr_context, 17);
    expect_restored();
    EXPECT_TRUE(hb.script_done());
}
