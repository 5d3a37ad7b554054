// The Alliances window: cells coloured by the attitude levels, clicks that
// step the row side's attitude with wrap, and nothing drawn or changed while
// no campaign's attitudes exist.
#include <gtest/gtest.h>

#include "model/lists.h"
#include "model/alleg_array.h"
#include "platform/fg.h"
#include "site_windows_fixture.h"

namespace {

// Size of each attitude row; the tests read bytes 2 and 14 of it.
constexpr int ROW_BYTES = 55;

class Alliances : public SiteWindowTest {
protected:
    void SetUp() override
    {
        SiteWindowTest::SetUp();
        // Every row starts zeroed by value-initialisation, which is what the no-change test
        // checks.
        for (signed char*& row : Alleg_Array)
            row = new signed char[ROW_BYTES]();
    }

    mwindow& win() { return window(WIN_ALLIANCES); }
    // Cells sit at a 64-pixel column and 22-pixel row pitch from (75, 35); the colour is sampled
    // one pixel inside the cell's top-left corner.
    int cell_colour(int r, int c) { return pixel(win().x + 75 + 64 * c + 1, win().y + 35 + 22 * r + 1); }
    void click_cell(int r, int c, int button, int dx = 10, int dy = 10)
    {
        press(WIN_ALLIANCES, win().x + 75 + 64 * c + dx, win().y + 35 + 22 * r + dy, button);
    }
};

TEST_F(Alliances, CellColoursFollowTheLevels)
{
    const int values[6] = {0, 75, 50, 0, -50, -51};
    // Column c's attitude lives at byte 1 + c of the row, so c = 1 writes 75 to byte 2, expected
    // as colour 193 below.
    for (int c = 1; c < 6; ++c)
        Alleg_Array[0][1 + c] = static_cast<signed char>(values[c]);
    show(WIN_ALLIANCES);
    const int colours[6] = {0, 193, 2, 22, 4, 112};
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(cell_colour(0, c), colours[c]) << c;
    // The diagonal has no cell: the table panel's colour shows.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cell_colour(i, i), 151) << i;
}

TEST_F(Alliances, ClicksStepTheRowSidesAttitudeWithWrap)
{
    Alleg_Array[0][2] = 75;    // Nato toward Russia: strong alliance
    Alleg_Array[1][1] = 75;    // Russia toward Nato
    show(WIN_ALLIANCES);
    const struct {
        int button;
        int value;
    } steps[] = {{2, 50}, {1, 100}, {1, -100}, {2, 100}, {2, 50}, {2, 0}, {2, -50}};
    const int edits = changes[CHANGE_EDITS];
    for (const auto& s : steps) {
        click_cell(0, 1, s.button);
        EXPECT_EQ(Alleg_Array[0][2], s.value);
        // The row keeps a second copy twelve bytes after the first.
        EXPECT_EQ(Alleg_Array[0][14], s.value) << "the second copy";
    }
    EXPECT_EQ(changes[CHANGE_EDITS], edits + 7) << "every click is unsaved work";
    // The last value, -50, is drawn in colour 4, as in the colour table above.
    EXPECT_EQ(cell_colour(0, 1), 4);
    EXPECT_EQ(Alleg_Array[1][1], 75) << "the reverse attitude is not touched";
    EXPECT_EQ(cell_colour(1, 0), 193);
}

TEST_F(Alliances, ClicksBetweenCellsOrOnTheDiagonalChangeNothing)
{
    show(WIN_ALLIANCES);
    const std::vector<unsigned char> before = visible_page();
    const int edits = changes[CHANGE_EDITS];
    click_cell(2, 2, 1);        // the diagonal
    // Offsets 63 and 21 fall one pixel short of the next cell or row, in the gap.
    click_cell(0, 1, 1, 63, 10);  // the gap between two cells
    click_cell(0, 1, 1, 10, 21);  // the gap between two rows
    for (signed char* row : Alleg_Array)
        for (int i = 0; i < ROW_BYTES; ++i)
            EXPECT_EQ(row[i], 0);
    EXPECT_EQ(visible_page(), before);
    EXPECT_EQ(changes[CHANGE_EDITS], edits);
}

TEST_F(Alliances, WithoutAttitudesNothingIsDrawnOrChanged)
{
    // Removes every row so that no attitudes exist at all.
    for (signed char*& row : Alleg_Array) {
        delete[] row;
        row = nullptr;
    }
    show(WIN_ALLIANCES);
    EXPECT_EQ(cell_colour(0, 1), 151) << "no cells drawn over the table panel";
    click_cell(0, 1, 1);
    for (signed char* row : Alleg_Array)
        EXPECT_EQ(row, nullptr);
}

TEST_F(Alliances, FixedContentsMatchTheGoldenPicture)
{
    mwindow& w = win();
    // The size given to this window in the fixture's slots table.
    w.w = 470;
    w.h = 175;
    w.contents->place(w);
    // Draws straight onto the visual page that expect_golden crops, without a screen rebuild.
    fg_setpage(fg_getvpage());
    fgf_select(boldsys);
    w.contents->draw_fixed(w);
    expect_golden(w.x - 1, w.y - 1, w.w + 3, w.h + 3, "alliances_fixed");
}

}  // namespace
