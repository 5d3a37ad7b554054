// The drop-down list: the rows of the available items, keys and clicks in
// the opened list, the move up near the bottom edge, and the screen put back.
#include "kit/dropbox.h"
#include "ui_fixture.h"
#include "kit/kit_globals.h"

namespace {
const char* kItems[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
const int kAvail[] = {0, 1, 1, 0, 1};   // rows: Bravo, Charlie, Echo
constexpr int kUp = 72, kDown = 80;
}  // namespace

class DropboxTest : public UiTest {
protected:
    void make(int x, int y, int current)
    {
        fgf_select(regsys);
        d.init(x, y, 60, "Kind", 5, kItems);
        d.show();
        d.update(3, kAvail, current);
    }
    // Runs react() with the screen compared before and after. Opening empties
    // the keyboard, so scripts let a few polls pass before their keys.
    int open()
    {
        std::vector<uint8_t> before = page_copy(0);
        int r = d.react();
        EXPECT_EQ(page_copy(0), before) << "the screen under the list is put back";
        return r;
    }
    Dropbox d;
};

TEST_F(DropboxTest, KeysMoveTheHighlightAndEnterTakesIt)
{
    make(100, 100, 4);                        // Echo: the third row
    hb.polls(5).key(0, kDown).key(13, 0);              // Down from the last row: the first
    EXPECT_EQ(open(), 1);
    EXPECT_EQ(d.get_current(), 1);

    hb.polls(5).key(0, kUp).key(0, kUp).key(13, 0);    // Bravo -> Echo -> Charlie
    EXPECT_EQ(open(), 2);

    hb.polls(5).key(0, kDown).key(0, kUp).key(13, 0);  // the item already current
    EXPECT_EQ(open(), -1);

    hb.polls(5).key(0, kDown).key(27, 0);              // Escape
    EXPECT_EQ(open(), -1);
    hb.polls(5).key(0, kDown).key('q', 0);             // any other key
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(d.get_current(), 2);
}

TEST_F(DropboxTest, RowsOfTheOpenedListAndClicks)
{
    make(100, 100, 1);
    int rh = d.get_row_height();              // 11
    int top = 100 + rh + 1;
    int H = 10;
    std::vector<int> lit_rows;
    hb.polls(2).marker([&] {
        EXPECT_EQ(d.get_list_height(), (rh - 1) * 3 + 4);
        // Three rows of text: count the rows holding plain or raised ink.
        for (int r = 0; r < 3; ++r) {
            int ink = count(0, 100, 100 + d.get_width() + 3, top + r * H, top + (r + 1) * H - 1, 29) +
                      count(0, 100, 100 + d.get_width() + 3, top + r * H, top + (r + 1) * H - 1, 15);
            lit_rows.push_back(ink);
        }
        EXPECT_EQ(vis(100, top + 5), 25);     // outer left edge light
        EXPECT_EQ(vis(101, top + 5), 17);     // inner left edge dark
        EXPECT_NE(vis(110, top), 25);         // no top edge in the normal place
    });
    // A press below the last row but inside the frame takes the last row.
    int bottom = top + d.get_list_height();
    hb.click(110, bottom - 2);
    EXPECT_EQ(open(), 4);
    ASSERT_EQ(lit_rows.size(), 3u);
    for (int ink : lit_rows) EXPECT_GT(ink, 0);

    hb.polls(2).click(500, 300);              // outside: nothing changes
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(d.get_current(), 4);
}

TEST_F(DropboxTest, NearTheBottomTheListMovesUpAndGetsATopEdge)
{
    make(100, 380, 1);
    int lh = d.get_list_height();
    int rh = d.get_row_height();
    int shift = 380 + rh + lh + 1 - 399;
    int top = 380 + rh + 1 - shift;
    hb.polls(2).marker([&] {
        EXPECT_EQ(top + lh, 399);
        EXPECT_EQ(vis(110, top), 25);         // top edge light outside
        EXPECT_EQ(vis(110, top + 1), 17);     // dark inside
        EXPECT_EQ(vis(110, 399), 17);         // bottom edge on the last row
    }).polls(5).key(27, 0);
    EXPECT_EQ(open(), -1);
}

TEST_F(DropboxTest, UpdateBlanksOrKeepsTheField)
{
    make(100, 100, 2);
    int fx1 = 101, fx2 = 100 + d.get_width(), fy1 = 101, fy2 = 100 + d.get_row_height() - 1;
    EXPECT_GT(count(0, fx1, fx2, fy1, fy2, 15), 0);
    d.update(-1, kAvail, 1);
    EXPECT_EQ(count(0, fx1, fx2, fy1, fy2, 15), 0);
    EXPECT_EQ(d.get_current(), 2);

    d.update(3, kAvail, 2);
    std::vector<uint8_t> shown = page_copy(0);
    pattern(1, 2);                            // the hidden page holds other pixels
    const int other[] = {1, 1, 0, 0, 0};
    d.update(2, other, 3);                    // Delta is not available
    EXPECT_EQ(d.get_current(), 2);
    EXPECT_EQ(page_copy(0), shown);
    EXPECT_EQ(fg_getpage(), fg_getvpage());
    // Opened now, the list has the two rows of the new availability.
    hb.polls(5).key(0, kDown).key(13, 0);
    // Charlie is no longer among the rows: the highlight starts on the first.
    EXPECT_EQ(open(), 1);
}

TEST_F(DropboxTest, GreyedListDrawsEmptyAndDoesNotOpen)
{
    make(100, 100, 2);
    d.gray();
    d.show();
    int fx1 = 101, fx2 = 100 + d.get_width(), fy1 = 101, fy2 = 100 + d.get_row_height() - 1;
    EXPECT_EQ(count(0, fx1, fx2, fy1, fy2, 15), 0);
    EXPECT_EQ(vis(100 + d.get_width() + 14, 105), 23);
    EXPECT_FALSE(d.get_arrow().is_abled());
    at(d.get_arrow().x + 3, d.get_arrow().y + 3);
    EXPECT_EQ(d.hit(), 0);
    EXPECT_EQ(d.react(), -1);
    EXPECT_TRUE(hb.script_done());
}

TEST_F(DropboxTest, HighlightingLeavesNoTraceOfThePlainText)
{
    make(100, 100, 1);
    int rh = d.get_row_height(), top = 100 + rh + 1, H = 10;
    int plain_left = -1, plain_rows = 0;
    // Bravo is highlighted on opening; move to Charlie and look at Bravo's row:
    // plain again, with no raised ink left and its plain ink exactly as tall
    // as a glyph (8 rows), not smeared over a shifted copy.
    hb.polls(5).key(0, kDown).polls(2).marker([&] {
        plain_left = count(0, 100, 100 + d.get_width() + 3, top, top + H - 1, 15);
        for (int y = top; y < top + H; ++y)
            plain_rows += count(0, 100, 100 + d.get_width() + 3, y, y, 29) > 0;
        EXPECT_GT(count(0, 100, 100 + d.get_width() + 3, top + H, top + 2 * H - 1, 15), 0);
    }).key(27, 0);
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(plain_left, 0);
    EXPECT_EQ(plain_rows, 8);
}

TEST_F(DropboxTest, TooManyItemsAreReportedAndTheListCut)
{
    std::vector<std::string> names;
    for (int i = 0; i < 37; ++i) names.push_back("Item " + std::to_string(i));
    std::vector<const char*> items;
    for (const std::string& n : names) items.push_back(n.c_str());
    std::vector<uint8_t> before = page_copy(0);
    bool boxed = false;
    // The report is a message box: Enter answers it.
    hb.polls(6).marker([&] { boxed = page_copy(fg_getvpage()) != before; }).key(13, 0);
    fgf_select(regsys);
    d.init(100, 100, 60, "Kind", 37, items.data());
    EXPECT_TRUE(boxed);
    EXPECT_TRUE(hb.script_done());
    EXPECT_EQ(page_copy(fg_getvpage()), before);
    // The list holds the first 36: the 36th can be made current, the 37th not.
    std::vector<int> avail(37, 1);
    d.update(36, avail.data(), 35);
    EXPECT_EQ(d.get_current(), 35);
    d.update(36, avail.data(), 36);
    EXPECT_EQ(d.get_current(), 35);
}

// A box whose first entry is current draws it again when the box is drawn
// again (a window redraw), as it does any other entry.
TEST_F(DropboxTest, AFirstEntryCurrentIsDrawnWithTheBox)
{
    const int all[] = {1, 1, 1, 1, 1};
    fgf_select(regsys);
    d.init(100, 100, 60, "Kind", 5, kItems);
    d.show();
    d.update(5, all, 0);
    const int fx1 = 101, fx2 = 100 + d.get_width(), fy1 = 101, fy2 = 100 + d.get_row_height() - 1;
    pattern(0, 7);
    d.show();
    EXPECT_GT(count(0, fx1, fx2, fy1, fy2, 15), 0);
}
