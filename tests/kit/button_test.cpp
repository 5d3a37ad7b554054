// Buttons, panels and bevels: sizes, edges, sensitive rectangles, the
// disabled looks and the press-and-release of react().
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/panel.h"
#include "kit/pictures.h"
#include "ui_fixture.h"
#include "kit/kit_globals.h"

TEST_F(UiTest, TextButtonSizeEdgesAndSensitiveRectangle)
{
    fgf_select(regsys);
    Button b;
    b.init(100, 200, " OK ", 0);
    // " OK ": four advances of 5 in the regular font, + 14; "H" 10 high + 1.
    ASSERT_EQ(b.get_width(), 20 + 14);
    ASSERT_EQ(b.get_height(), 11);
    b.show();
    int x = 100, y = 200, w = 34, h = 11;
    EXPECT_EQ(vis(x, y + h - 1), 25);    // light left edge
    EXPECT_EQ(vis(x, y + h), 17);        // the dark bottom edge ends on its corner
    EXPECT_EQ(vis(x, y), 25);
    EXPECT_EQ(vis(x + w - 1, y), 25);    // light top edge
    EXPECT_EQ(vis(x + w, y + 1), 17);    // dark right edge
    EXPECT_EQ(vis(x + w, y + h), 17);
    EXPECT_EQ(vis(x + 1, y + h), 17);    // dark bottom edge
    EXPECT_EQ(vis(x + 2, y + 2), 249);   // face
    EXPECT_EQ(vis(x + 8 + 5, y + 1), 29);  // "O" plain, top-left at (x + 8, y + 1)

    struct Probe {
        int px, py, hit;
    } probes[] = {{x, y, 1}, {x + w - 1, y + h - 1, 1}, {x + w, y + 5, 0},
                  {x + 5, y + h, 0},  {x - 1, y, 0},  {x + 5, y - 1, 0}};
    for (const Probe& p : probes) EXPECT_EQ(b.hit(p.px, p.py), p.hit) << p.px << "," << p.py;
    at(x + w, y + 5);
    EXPECT_EQ(b.hit(), 0);
    at(x + w - 1, y + 5);
    EXPECT_EQ(b.hit(), 1);
}

TEST_F(UiTest, TextButtonCountsFromTheClipRectangle)
{
    fg_setclip(50, 600, 40, 390);
    Button b;
    b.init(10, 20, "Go", 0);
    EXPECT_EQ(b.x, 60);
    EXPECT_EQ(b.y, 60);
}

TEST_F(UiTest, DisabledButtonsLookGreyAndIgnoreClicks)
{
    fgf_select(regsys);
    Button b;
    b.init(100, 100, " Help ", 0);
    b.dis_able();
    EXPECT_EQ(vis(100 + 8 + 5, 101), 19);   // flat grey on face 249
    EXPECT_EQ(count(0, 100, 100 + b.get_width(), 100, 111, 29), 0);
    at(110, 105);
    EXPECT_EQ(b.hit(), 0);
    std::vector<uint8_t> before = page_copy(0);
    EXPECT_EQ(b.react(), 0);
    EXPECT_EQ(page_copy(0), before);

    b.set_backcolor(189);
    b.show();
    EXPECT_EQ(vis(100 + 8 + 5, 101), 186);
    b.set_backcolor(40);
    b.show();
    EXPECT_EQ(vis(100 + 8 + 5, 101), 42);

    // A disabled picture button without a greyed picture: only its face.
    Button p;
    p.init(300, 100, incr3, 7, 9);
    p.set_backcolor(249);
    p.show();
    EXPECT_EQ(vis(304, 102), 16);          // arrow tip: row 2, column 4
    p.dis_able();
    EXPECT_EQ(count(0, 301, 307, 101, 109, 249), 7 * 9);
    EXPECT_EQ(vis(300, 109), 25);          // edges one pixel further out
    EXPECT_EQ(vis(308, 110), 17);
}

TEST_F(UiTest, ReactPressesUntilTheLeftButtonIsReleased)
{
    fgf_select(regsys);
    Button b;
    b.init(100, 100, " OK ", 0);
    b.show();
    bool seen_pressed = false;
    hb.down(1).polls(3).marker([&] {
        seen_pressed = b.is_pressed() == 1;
        EXPECT_EQ(vis(100, 100 + 5), 17);  // edges reversed while pressed
        EXPECT_EQ(vis(100 + 8 + 5 - 1, 101), 15);
    }).up(1);
    EXPECT_EQ(b.react(), 1);
    EXPECT_TRUE(seen_pressed);
    EXPECT_EQ(b.is_pressed(), 0);
    EXPECT_EQ(vis(100, 105), 25);           // raised again
    EXPECT_TRUE(hb.script_done());
}

TEST_F(UiTest, ReactWithAScriptThatRunsDryFailsInsteadOfHanging)
{
    Button b;
    b.init(100, 100, " OK ", 0);
    hb.down(1);
    EXPECT_THROW(b.react(), plat::headless::ScriptExhausted);
}

TEST_F(UiTest, OffPageShowAppearsOnTheVisualPageOnly)
{
    pattern(0, 1);
    pattern(1, 2);
    std::vector<uint8_t> hidden = page_copy(1);
    Button b;
    b.init(100, 100, " OK ", 0);
    b.show(1);
    EXPECT_EQ(vis(110, 105), 249);
    EXPECT_EQ(fg_getpage(), 0);
    // The copied rectangle starts one column in: the left edge stays on the
    // page it was drawn on.
    EXPECT_NE(vis(100, 105), 25);
}

TEST_F(UiTest, PanelsBordersAndTheFlatStrip)
{
    pattern(0);
    Panel p;
    p.init(10, 10, 20, 0, 1, 1);
    p.show();
    EXPECT_EQ(count(0, 10, 30, 10, 28, 249), 21 * 19);  // 19 rows, no border
    EXPECT_NE(vis(15, 29), 249);

    Panel d;
    d.init(100, 100, 30, 20, 1, 0, 60);
    d.show();
    EXPECT_EQ(vis(100, 100), 25);
    EXPECT_EQ(vis(101, 101), 25);    // two pixels wide top and left
    EXPECT_EQ(vis(101, 115), 25);
    EXPECT_EQ(vis(130, 120), 17);
    EXPECT_EQ(vis(129, 119), 17);    // two pixels wide bottom and right
    EXPECT_EQ(vis(110, 110), 60);

    Panel s;
    s.init(200, 100, 30, 20, 0, 1);
    s.show();
    EXPECT_EQ(vis(200, 110), 17);    // sunken: dark top/left
    EXPECT_EQ(vis(215, 100), 17);
    EXPECT_EQ(vis(230, 110), 25);
    EXPECT_EQ(vis(215, 120), 25);
    EXPECT_EQ(vis(201, 101), 249);

    at(230, 120);
    EXPECT_EQ(s.hit(), 1);
    at(231, 120);
    EXPECT_EQ(s.hit(), 0);
    rect r;
    s.get_extremes(&r);
    EXPECT_EQ(r.x1, 200);
    EXPECT_EQ(r.y2, 120);
}

TEST_F(UiTest, BevelMarginsAndTitles)
{
    Bevel plain;
    plain.init(50, 50, 100, 60, 1);
    plain.show();
    EXPECT_EQ(vis(52, 80), 200);     // outer face
    EXPECT_EQ(vis(54, 80), 17);      // inner panel's sunken edge at x + 4
    EXPECT_EQ(vis(100, 54), 17);     // and at y + 4
    EXPECT_EQ(vis(100, 60), 249);

    Bevel titled;
    std::string t39(39, 'T');
    titled.init(200, 50, 300, 80, 1, t39.c_str());
    titled.show();
    EXPECT_EQ(vis(300, 64), 17);     // inner panel at y + 14
    EXPECT_EQ(vis(300, 62), 200);
    // The title is centred on x + width / 2 and drawn whole (39 glyphs of 6).
    EXPECT_GT(count(0, 200, 500, 50, 63, 15), 0);
    int first = 640, last = -1;
    for (int x = 200; x <= 500; ++x)
        if (vis(x, 57) == 15) {
            first = std::min(first, x);
            last = std::max(last, x);
        }
    EXPECT_EQ(last - first + 1, 39 * 6 - 1);

    Bevel small;
    small.init(50, 200, 100, 60, 1, "TINY", tiny);
    small.show();
    EXPECT_EQ(vis(100, 211), 17);    // inner panel at y + 11 with the tiny font
    EXPECT_EQ(vis(100, 209), 200);
}
