// Check boxes, radio buttons and the small check box.
#include "kit/checkbox.h"
#include "kit/minicheckbox.h"
#include "kit/radio.h"
#include "ui_fixture.h"
#include "kit/screen.h"
#include "kit/kit_globals.h"
#include "kit/keys_cursor.h"

TEST_F(UiTest, CheckboxToggleDrawsTheXAndTheRaisedLabel)
{
    fgf_select(regsys);
    fg_setcolor(249);
    fg_clprect(0, 639, 0, 399);
    Gcheckbox c;
    c.init(100, 100, "Abc");
    EXPECT_EQ(c.get_width(), 15 + 12);
    c.show();
    EXPECT_EQ(vis(104, 104), 23);     // empty interior
    EXPECT_EQ(vis(100, 104), 17);     // sunken edges
    EXPECT_EQ(vis(108, 104), 25);
    std::vector<uint8_t> plain = page_copy(0);

    EXPECT_EQ(c.react(), 1);
    EXPECT_EQ(vis(104, 104), 0);      // the X crosses at the middle
    EXPECT_EQ(vis(101, 101), 0);
    EXPECT_EQ(vis(100, 108), 0);      // the second stroke ends on the corner
    EXPECT_EQ(vis(110, 99), 15);      // raised label: upper layer at (x+10, y+4-5)
    EXPECT_EQ(c.is_checked(), 1);

    EXPECT_EQ(c.react(), 0);
    EXPECT_EQ(c.is_checked(), 0);
    EXPECT_EQ(vis(104, 104), 23);
    // Only the X's corner pixel on the frame differs from the first drawing.
    std::vector<uint8_t> now = page_copy(0);
    int diffs = 0;
    for (size_t i = 0; i < now.size(); ++i) diffs += now[i] != plain[i];
    EXPECT_EQ(diffs, 1);
}

// Checking and unchecking hide the pointer while they draw and show it again.
TEST_F(UiTest, CheckboxShowsThePointerAgainAfterEachChange)
{
    fgf_select(regsys);
    Gcheckbox c;
    c.init(100, 100, "Abc");
    c.show();
    for (int expected : {1, 0}) {
        SCOPED_TRACE(expected);
        set_mouse(0);
        EXPECT_EQ(c.react(), expected);
        EXPECT_EQ(mouse_stat, 1);
        EXPECT_TRUE(plat::mouse_visible());
    }
}

TEST_F(UiTest, CheckboxHitGreyAndAlwaysOn)
{
    fgf_select(regsys);
    Gcheckbox c;
    c.init(100, 100, "Abc");
    struct Probe {
        int x, y, hit;
    } probes[] = {{100, 100, 1}, {127, 108, 1}, {128, 104, 0}, {110, 109, 0}, {99, 104, 0}};
    for (const Probe& p : probes) {
        at(p.x, p.y);
        EXPECT_EQ(c.hit(), p.hit) << p.x << "," << p.y;
    }
    c.set_gray();
    at(104, 104);
    EXPECT_EQ(c.hit(), 0);
    std::vector<uint8_t> before = page_copy(0);
    EXPECT_EQ(c.react(), -1);
    EXPECT_EQ(page_copy(0), before);

    Gcheckbox a;
    a.init(200, 100, "On");
    a.set_always_on(1);
    EXPECT_EQ(a.is_grayed(), 1);
    a.set_always_on(0);
    EXPECT_EQ(a.is_always_on(), 0);
    EXPECT_EQ(a.is_grayed(), 1);
    a.show();
    EXPECT_EQ(vis(204, 104), 20);     // grey interior
    EXPECT_EQ(vis(211, 100), 19);     // grey label
}

TEST_F(UiTest, RadioButtonPicturesLabelAndSensitiveRows)
{
    fgf_select(regsys);
    fg_setcolor(249);
    fg_clprect(0, 639, 0, 399);
    Gradio r;
    r.init(100, 200, "Red");
    r.show();
    EXPECT_EQ(vis(104, 192), 17);     // top of rad0 (row 1) at y - 8
    EXPECT_EQ(vis(104, 196), 24);     // interior
    EXPECT_EQ(vis(104, 200), 27);     // bottom row at y
    EXPECT_EQ(vis(112, 195), 29);     // plain label at (x + 12, y - 5), centred
    r.check();
    EXPECT_EQ(vis(104, 196), 17);     // the dot
    EXPECT_EQ(vis(111, 194), 15);     // raised label
    r.uncheck();
    EXPECT_EQ(vis(104, 196), 24);
    EXPECT_EQ(vis(111, 194), 249);    // raised look rubbed out

    for (int y = 190; y <= 202; ++y) {
        at(105, y);
        EXPECT_EQ(r.hit(), (y >= 192 && y <= 200) ? 1 : 0) << y;
    }
    r.set_gray();
    r.show();
    EXPECT_EQ(vis(104, 196), 19);
    at(105, 196);
    EXPECT_EQ(r.hit(), 0);
}

TEST_F(UiTest, RadioLabelSitsOneRowLowerInTheTinyFont)
{
    fg_setcolor(249);
    fg_clprect(0, 639, 0, 399);
    fgf_select(regsys);
    Gradio a;
    a.init(100, 100, "X");
    a.show();
    fgf_select(tiny);
    Gradio b;
    b.init(200, 100, "X");
    b.show();
    // Top row of the label's ink.
    auto top = [](int x) {
        for (int y = 80; y < 110; ++y)
            if (vis(x, y) == 29) return y;
        return -1;
    };
    int ra = top(113), rb = top(213);
    ASSERT_GE(ra, 0);
    ASSERT_GE(rb, 0);
    // Regular cell 10 centred on y - 5; tiny cell 7 centred on y - 4.
    EXPECT_EQ(ra, 95 - 5);
    EXPECT_EQ(rb, 96 - 3);
}

TEST_F(UiTest, RadioExtraKeepsItsNumberInPlace)
{
    fgf_select(regsys);
    fg_setcolor(249);
    fg_clprect(0, 639, 0, 399);
    Gradio_extra e;
    e.init(100, 100, "Unit", 150, 12, 3, 249);
    e.show();
    EXPECT_EQ(vis(250, 95), 29);      // "12" at x + column
    EXPECT_EQ(vis(255, 95), 29);
    e.Update(7);
    EXPECT_EQ(vis(250, 95), 29);      // "7" in the same place
    EXPECT_EQ(vis(255, 95), 249);     // the old second digit is gone
    EXPECT_EQ(e.get_value(), 7);
    at(256, 95);
    EXPECT_EQ(e.hit(), 1);
    at(257, 95);
    EXPECT_EQ(e.hit(), 0);
}

TEST_F(UiTest, MiniCheckboxOnlyDrawsInUse)
{
    pattern(0);
    std::vector<uint8_t> before = page_copy(0);
    minicheckbox m;
    m.init(100, 100);
    m.show();
    m.check();
    m.gray();
    EXPECT_EQ(page_copy(0), before);
    at(107, 106);
    EXPECT_EQ(m.hit(), 1);            // still answers from its rectangle
    at(108, 106);
    EXPECT_EQ(m.hit(), 0);

    minicheckbox n;
    n.init(200, 100);
    n.set_inuse(1);
    n.show();
    EXPECT_EQ(vis(200, 100), 22);
    EXPECT_EQ(vis(207, 106), 28);
    EXPECT_EQ(vis(203, 103), 25);
    n.check();
    EXPECT_EQ(vis(201, 101), 0);      // tick
    EXPECT_EQ(vis(207, 100), 0);
    n.gray();
    EXPECT_EQ(vis(203, 103), 23);
    EXPECT_EQ(vis(200, 100), 26);
    at(203, 103);
    EXPECT_EQ(n.hit(), 0);
    n.ungray();                       // still checked: the box and its tick again
    EXPECT_EQ(vis(206, 103), 25);
    EXPECT_EQ(vis(201, 101), 0);
}
