// The file chooser and the pick list: the listing, the proposal, keys,
// typing, clicks into the list, the answers and the screen put back.
#include <cstring>
#include <fstream>
#include <tuple>
#include <utility>

#include "kit/file_box.h"
#include "ui_fixture.h"
#include "kit/kit_globals.h"

namespace {
void touch(const std::string& name)
{
    std::ofstream(name) << "x";
}
}  // namespace

class FileBoxTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        pattern(0, 7);
        before_ = page_copy(0);
    }
    void expect_restored() { EXPECT_EQ(diff(page_copy(fg_getvpage()), before_), "same"); }
    // Keys after the dialog has opened (it empties the keyboard first).
    plat::headless::HeadlessBackend& start() { return hb.polls(8); }
    std::vector<uint8_t> before_;
};

TEST_F(FileBoxTest, ListingExclusionsLimitAndFirstCharacterSort)
{
    for (const char* n : {"ZETA.CFG", "ALPHA2.CFG", "ALPHA1.CFG", "MISSION.CFG", "kova.cfg",
                          "ADDON3.CFG", "XADDON10.CFG", "NOTES.TXT"})
        touch(n);
    std::filesystem::create_directory("DIR.CFG");
    std::vector<std::string> l = file_box_list("*.CFG");
    // The directory gives names in byte order; the sort keeps that order for
    // names with the same first character.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], "ALPHA1.CFG");
    EXPECT_EQ(l[1], "ALPHA2.CFG");
    EXPECT_EQ(l[2], "ZETA.CFG");
    // A directory part of the wildcard is not used: only this directory.
    std::filesystem::create_directory("sub");
    touch("sub/INNER.CFG");
    EXPECT_EQ(file_box_list("sub/*.CFG"), l);
    EXPECT_EQ(file_box_list("../*.CFG"), l);

    // Any case matches the wildcard, and the first character counts without
    // regard to case: "beta.cfg" stands between the A and Z names.
    touch("beta.cfg");
    l = file_box_list("*.CFG");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[2], "beta.cfg");
    EXPECT_EQ(l[3], "ZETA.CFG");

    // No name is left out, however many match.
    for (int i = 0; i < 40; ++i) touch("M" + std::to_string(100 + i) + ".CFG");
    l = file_box_list("*.CFG");
    ASSERT_EQ(l.size(), 44u);
    EXPECT_EQ(l[42], "M139.CFG");
    EXPECT_EQ(l[43], "ZETA.CFG");
}

// With more names than a screen's height of rows (36 backups of one day),
// the last of the list is drawn when scrolled to and can be chosen. 36 rows
// make a picture of 435 rows; scrolled to its end (299 rows down, the
// window 136 high) the last name, raised, stands on the window's rows
// 121 to 132.
TEST_F(FileBoxTest, TheLastOfALongListIsShownAndChosen)
{
    for (int i = 0; i < 36; ++i) touch("S12" + std::to_string(10 + i) + "26.CBK");
    const int L = 319 - 65, T = 199 - 110;
    char name[260] = "NONE";
    start().key(0, 118).polls(3).marker([&] {
        EXPECT_GT(count(fg_getvpage(), L + 15, L + 106, T + 50 + 121, T + 50 + 132, 15), 0);
        EXPECT_EQ(count(fg_getvpage(), L + 15, L + 106, T + 50 + 133, T + 185, 15), 0);
    }).key(13, 0);
    File_Box("*.CBK", name, "File to Restore?");
    EXPECT_STREQ(name, "S124526.CBK");
    expect_restored();
    EXPECT_TRUE(hb.script_done());
}

// Scrolled to its end the list's offset is no whole number of rows, and a
// click takes the row drawn under the pointer. 36 backups: the offset is
// 299, so the window's row 0 shows the last of row 24, rows 1 to 12 row 25
// and rows 121 to 132 the last name; below it nothing is chosen (the last
// stays, as Ctrl+PgDn chose it). Home and End take the rows shown whole.
TEST_F(FileBoxTest, AClickAtTheListsEndTakesTheRowUnderThePointer)
{
    for (int i = 0; i < 36; ++i) touch("S12" + std::to_string(10 + i) + "26.CBK");
    const int L = 319 - 65, T = 199 - 110, C = L + 65;
    auto backup = [](int i) { return "S12" + std::to_string(10 + i) + "26.CBK"; };
    for (const auto& [y, want] : {std::pair{0, 24}, {1, 25}, {12, 25}, {13, 26}, {120, 34},
                                  {121, 35}, {132, 35}, {135, 35}}) {
        char name[260] = "NONE";
        start().key(0, 118).polls(3).click(L + 50, T + 50 + y).polls(3).click(C - 49 + 3, T + 196 + 3);
        File_Box("*.CBK", name, "File to Restore?");
        EXPECT_EQ(name, backup(want)) << y;
        EXPECT_TRUE(hb.script_done());
    }
    // Home: row 25, the first shown whole; End: the page's last, row 34;
    // Home then Up: row 24, scrolled into view (raised on the window's top).
    for (const auto& [keys, want] : {std::pair{std::vector<int>{71}, 25}, {{79}, 34}, {{71, 72}, 24}}) {
        char name[260] = "NONE";
        auto& script = start().key(0, 118);
        for (int k : keys) script.key(0, static_cast<unsigned char>(k));
        script.polls(3).marker([&, want = want] {
            if (want == 24) {
                EXPECT_GT(count(fg_getvpage(), L + 15, L + 106, T + 50, T + 61, 15), 0);
            }
        }).key(13, 0);
        File_Box("*.CBK", name, "File to Restore?");
        EXPECT_EQ(name, backup(want)) << keys.size();
        EXPECT_TRUE(hb.script_done());
    }
}

// Ctrl+PgDn, Home and PgUp leave the list a page up from its end, its
// offset still no whole number of rows (179: the window's row 0 shows the
// last of row 14, rows 1 to 12 row 15): the highlight on row 15, the first
// shown whole, scrolls nothing, and a click takes the row under the pointer.
TEST_F(FileBoxTest, AfterPgUpFromTheEndAClickTakesTheRowUnderThePointer)
{
    for (int i = 0; i < 36; ++i) touch("S12" + std::to_string(10 + i) + "26.CBK");
    const int L = 319 - 65, T = 199 - 110, C = L + 65;
    auto backup = [](int i) { return "S12" + std::to_string(10 + i) + "26.CBK"; };
    for (const auto& [y, want] : {std::pair{0, 14}, {1, 15}, {12, 15}, {13, 16}}) {
        char name[260] = "NONE";
        start().key(0, 118).key(0, 71).key(0, 73).polls(3).click(L + 50, T + 50 + y).polls(3).click(C - 49 + 3,
                                                                                                      T + 196 + 3);
        File_Box("*.CBK", name, "File to Restore?");
        EXPECT_EQ(name, backup(want)) << y;
        EXPECT_TRUE(hb.script_done());
    }
}

TEST_F(FileBoxTest, ProposalEnterAndCancel)
{
    touch("BETA.CFG");
    touch("ALPHA.CFG");
    char name[260] = "NONE";
    start().key(13, 0);
    File_Box("*.CFG", name, "Open");
    EXPECT_STREQ(name, "ALPHA.CFG");   // the first of the list is proposed
    expect_restored();

    std::strcpy(name, "MINE.CFG");
    start().key(0, 80).key(27, 0);
    EXPECT_EQ(File_Box("*.CFG", name, "Open"), name);
    EXPECT_STREQ(name, "NONE");
    expect_restored();

    std::strcpy(name, "MINE.CFG");
    start().key(13, 0);
    File_Box("*.CFG", name, "Open");
    EXPECT_STREQ(name, "MINE.CFG");     // a proposal of 3 or more characters stays

    std::strcpy(name, "AB");
    start().key(0, 80).key(13, 0);      // Down selects the second entry
    File_Box("*.CFG", name, "Open");
    EXPECT_STREQ(name, "BETA.CFG");
}

TEST_F(FileBoxTest, TypingSearchesByPrefixOrStartsEditing)
{
    for (const char* n : {"ALPHA.CFG", "BETA.CFG", "BEST.CFG", "BRAVO.CFG"}) touch(n);
    char name[260] = "NONE";
    start().key('b', 0).key('e', 0).key(13, 0);
    File_Box("*.CFG", name, "Open");
    EXPECT_STREQ(name, "BEST.CFG");     // first in the list beginning with "BE"

    // No name begins with Q: the field holds Q and the user types on.
    start().key('q', 0).polls(3).key('1', 0).key(13, 0).polls(3).key(13, 0);
    File_Box("*.CFG", name, "Open");
    EXPECT_STREQ(name, "Q1");
}

TEST_F(FileBoxTest, AnEmptyEditIsRefused)
{
    touch("ALPHA.CFG");
    char name[260] = "NONE";
    // Click the field, rub the text out, Enter: refused, the old text back.
    int L = 319 - 65, T = 199 - 110;
    hb.polls(8).click(L + 80, T + 29).polls(3);   // beyond the text: caret at the end
    for (int i = 0; i < 9; ++i) hb.key(8, 0);
    hb.key(13, 0).polls(3).key(13, 0);
    File_Box("*.CFG", name, "Open");
    EXPECT_STREQ(name, "ALPHA.CFG");

    // ".." names a directory: refused the same way.
    hb.polls(8).click(L + 80, T + 29).polls(3);   // beyond the text: caret at the end
    for (int i = 0; i < 9; ++i) hb.key(8, 0);
    hb.key('.', 0).key('.', 0).key(13, 0).polls(3).key(13, 0);
    File_Box("*.CFG", name, "Open");
    EXPECT_STREQ(name, "ALPHA.CFG");
}

TEST_F(FileBoxTest, EmptyDirectoryStillOpens)
{
    char name[260] = "NONE";
    start().key(0, 80).key(0, 81).key(0, 118).key(27, 0);
    File_Box("*.CFG", name, "Open");
    EXPECT_STREQ(name, "NONE");
    expect_restored();
}

TEST_F(FileBoxTest, ClicksIntoTheListAndOnTheButtons)
{
    for (int i = 0; i < 15; ++i) touch("F" + std::to_string(10 + i) + ".CFG");
    int L = 319 - 65, T = 199 - 110, C = L + 65;
    char name[260] = "NONE";
    // The third row of the list window (rows 12 high from T + 50).
    hb.polls(8).click(L + 50, T + 50 + 2 * 12 + 5).polls(3).click(C - 49 + 3, T + 196 + 3);
    File_Box("*.CFG", name, "Open");
    EXPECT_STREQ(name, "F12.CFG");
    expect_restored();

    // Beside the third row: on the list window's last column the row is
    // chosen; a column further right (short of the bar) nothing is.
    for (const auto& [x, want] : {std::pair{L + 106, "F12.CFG"}, std::pair{L + 107, "F10.CFG"}}) {
        std::strcpy(name, "NONE");
        hb.polls(8).click(x, T + 50 + 2 * 12 + 5).polls(3).click(C - 49 + 3, T + 196 + 3);
        File_Box("*.CFG", name, "Open");
        EXPECT_STREQ(name, want) << x - L;
    }

    // The track below the thumb: a page down (10 rows), then OK.
    hb.polls(8).click(L + 115, T + 170).polls(3).click(C - 49 + 3, T + 196 + 3);
    File_Box("*.CFG", name, "Open");
    EXPECT_STREQ(name, "F20.CFG");

    // Ctrl+PgDn then Home: the top row of the last page; Cancel by click.
    hb.polls(8).key(0, 118).key(0, 71).polls(3).click(C - 6 + 3, T + 196 + 3);
    File_Box("*.CFG", name, "Open");
    EXPECT_STREQ(name, "NONE");
}

// Between its ends the thumb stands as far down its free room (the track,
// 124 high, less the thumb) as the list is scrolled down its own: 17 names
// make a picture of 207 rows, 71 more than the window's 136, and a thumb 81
// high with 43 rows of room. Down keys past the tenth row scroll a row at a
// time; at 36 and 48 rows the thumb's place rounds down from 21.8 and 29.07.
TEST_F(FileBoxTest, TheThumbBetweenItsEndsFollowsTheScroll)
{
    for (int i = 0; i < 17; ++i) touch("F" + std::to_string(10 + i) + ".CFG");
    const int L = 319 - 65, T = 199 - 110, X = L + 112 + 3;
    char name[260] = "NONE";
    for (int downs : {12, 13}) {
        const int offset = (downs - 9) * 12;
        auto& script = start();
        for (int i = 0; i < downs; ++i) script.key(0, 80);
        const int top = T + 56 + 43 * offset / 71;
        script.polls(3).marker([&] {
            EXPECT_EQ(vis(X, top - 1), 200) << offset;  // the track above
            EXPECT_EQ(vis(X, top), 25) << offset;       // the thumb's light top
            EXPECT_NE(vis(X, top + 80), 200) << offset; // its last row
            EXPECT_EQ(vis(X, top + 81), 200) << offset; // the track below
        }).key(27, 0);
        File_Box("*.CFG", name, "Open");
        EXPECT_TRUE(hb.script_done());
    }
}

// The thumb dragged down scrolls the list as far down its picture (207 rows
// for 17 names) as the pointer went down the track (126): 22 rows take it
// 36.1 rows, which is three whole rows, so the window's top row is the
// fourth name; 21 rows (34.5) would stop a row short.
TEST_F(FileBoxTest, TheThumbDraggedScrollsByThePointersWay)
{
    for (int i = 0; i < 17; ++i) touch("F" + std::to_string(10 + i) + ".CFG");
    const int L = 319 - 65, T = 199 - 110, C = L + 65, X = L + 112 + 3;
    char name[260] = "NONE";
    hb.polls(8).move(X, T + 70).down(1).polls(3).move(X, T + 70 + 22).polls(3).up(1).polls(3);
    hb.click(L + 50, T + 50 + 5).polls(3).click(C - 49 + 3, T + 196 + 3);
    File_Box("*.CFG", name, "Open");
    EXPECT_TRUE(hb.script_done());
    EXPECT_STREQ(name, "F13.CFG");
}

TEST_F(FileBoxTest, PickListRowsAndAnswers)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 37; ++i) texts.push_back("Item " + std::to_string(i));
    std::vector<const char*> items;
    for (const auto& t : texts) items.push_back(t.c_str());
    char buffer[40];
    // 37 items: rows 10 high, pages of 12 rows. PgDn from the first: row 12.
    hb.polls(8).key(0, 81).key(13, 0);
    EXPECT_EQ(pick_list_dlg("Topics", buffer, 37, items.data(), 0), 12);
    EXPECT_STREQ(buffer, "Item 12");
    expect_restored();

    hb.polls(8).key(0, 80).key(27, 0);
    EXPECT_EQ(pick_list_dlg("Topics", buffer, 37, items.data(), 0), -1);
    EXPECT_STREQ(buffer, "NONE");

    // A click on the last line of the fourth row of a short list, and on
    // the first of the fifth (rows 12 high from T + 50).
    int W = 169, L = 319 - W / 2, T = 199 - 110;
    for (const int row : {3, 4}) {
        hb.polls(8).click(L + 20, T + 50 + 4 * 12 - (row == 3 ? 1 : 0)).polls(3).key(13, 0);
        EXPECT_EQ(pick_list_dlg("Topics", buffer, 5, items.data(), 0), row);
    }

    // Scrolled to the end, a click takes the row under the pointer. 29
    // items (the help topics): a picture of 351 rows over a window of 136,
    // offset 215 = 17 rows and 11, so the window's rows 1 to 12 are row 18;
    // 37 items: 373 over 132, offset 241 = 24 rows and 1 (rows 10 high), so
    // row 25 starts on the window's row 9.
    for (const auto& [n, y, want] : {std::tuple{29, 1, 18}, {29, 0, 17}, {29, 124, 28},
                                     {37, 9, 25}, {37, 10, 25}, {37, 8, 24}, {37, 128, 36}}) {
        hb.polls(8).key(0, 118).polls(3).click(L + 20, T + 50 + y).polls(3).key(13, 0);
        EXPECT_EQ(pick_list_dlg("Topics", buffer, n, items.data(), 0), want) << n << " " << y;
    }

    // 40 items break the limit: reported, and the list is not shown.
    std::vector<const char*> forty(40, "x");
    hb.polls(8).key(13, 0);
    EXPECT_EQ(pick_list_dlg("Topics", buffer, 40, forty.data(), 0), -1);
    EXPECT_STREQ(buffer, "NONE");
}

TEST_F(FileBoxTest, PartsOfTheFileChooserStandInTheirPlaces)
{
    touch("ALPHA.CFG");
    touch("BRAVO.CFG");
    touch("CHARLIE.CFG");
    char name[260] = "NONE";
    const int L = 319 - 65, T = 199 - 110, C = L + 65;
    start().marker([&] {
        EXPECT_EQ(vis(L, T + 100), 25);            // frame: light outer edge
        EXPECT_EQ(vis(L + 2, T + 100), 200);       // and its outer face
        EXPECT_EQ(vis(L + 10, T + 100), 25);       // list frame at L+10
        EXPECT_EQ(vis(L + 16, T + 184), 151);      // list window background
        EXPECT_EQ(vis(L + 106, T + 184), 151);
        EXPECT_EQ(vis(L + 120, T + 100), 17);      // the track's right line
        EXPECT_EQ(vis(L + 112, T + 100), 25);      // the thumb's light edge
        EXPECT_EQ(vis(L + 112, T + 45 + 5), 25);   // up arrow at T+45
        EXPECT_EQ(vis(L + 112, T + 180 + 5), 25);  // down arrow at T+180
        EXPECT_EQ(vis(C - 49, T + 196 + 5), 25);   // " OK "
        EXPECT_EQ(vis(C - 6, T + 196 + 5), 25);    // " Cancel "
        EXPECT_EQ(vis(L + 12, T + 29), 151);       // text field, 151 behind the text
        // The selected first row raised (white), the second plain (29).
        EXPECT_GT(count(fg_getvpage(), L + 15, L + 106, T + 50, T + 61, 15), 0);
        EXPECT_EQ(count(fg_getvpage(), L + 15, L + 106, T + 63, T + 73, 15), 0);
        EXPECT_GT(count(fg_getvpage(), L + 15, L + 106, T + 63, T + 73, 29), 0);
    }).key(27, 0);
    File_Box("*.CFG", name, "Open");
    expect_restored();
    EXPECT_TRUE(hb.script_done());
}

TEST_F(FileBoxTest, PartsOfThePickListStandInTheirPlaces)
{
    const char* items[33];
    for (const char*& i : items) i = "Topic";
    char buffer[40];
    // Up to 32 items the list frame is 145 high, above it 141: the down arrow
    // stands at T + H + 35. W is at least 169: L = 319 - 84, R = L + 169.
    const int L = 319 - 169 / 2, R = L + 169, T = 199 - 110;
    for (int n : {5, 33}) {
        int H = n <= 32 ? 145 : 141;
        start().marker([&] {
            EXPECT_EQ(vis(L - 20, T + 100), 25) << n;       // frame from L-20
            EXPECT_EQ(vis(L - 18, T + 100), 200) << n;
            EXPECT_EQ(vis(R + 20, T + 100), 17) << n;       // to R+20
            EXPECT_EQ(vis(L - 10, T + 100), 25) << n;       // list frame at L-10
            EXPECT_EQ(vis(R - 2 + 8, T + 100), 17) << n;    // track's right line
            EXPECT_EQ(vis(R - 2, T + 45 + 5), 25) << n;     // up arrow
            EXPECT_EQ(vis(R - 2, T + H + 35 + 5), 25) << n; // down arrow
            EXPECT_EQ(vis(319 - 49, T + 196 + 5), 25) << n; // " OK "
        }).key(27, 0);
        EXPECT_EQ(pick_list_dlg("Topics", buffer, n, items, 0), -1);
        expect_restored();
        EXPECT_TRUE(hb.script_done());
    }
}
