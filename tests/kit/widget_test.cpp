// The widget base and drawing shims: raised and flat text, the rubbing-out
// styles, the string helpers, live button state and the Point's viewport.
#include <cstring>

#include "kit/panel.h"
#include "kit/widget.h"
#include "ui_fixture.h"
#include "kit/screen.h"
#include "kit/kit_globals.h"

TEST_F(UiTest, Print3dStylesDrawTheirLayers)
{
    fgf_select(regsys);
    fgf_justify(-1, 1);  // left / top: a glyph block covers x..x+3, y..y+7
    fg_setcolor(249);
    fg_clprect(0, 639, 0, 399);

    // Style 0 draws the flat glyph in colour 29 over exactly the glyph block, x 100..103 and y
    // 100..107.
    print3d(100, 100, "I", 0);
    EXPECT_EQ(vis(100, 100), 29);
    EXPECT_EQ(vis(103, 107), 29);
    EXPECT_EQ(vis(104, 100), 249);

    // Style 1 draws two layers: an upper layer in 15 moved to -1,-1 and a shadow in 0 moved to
    // +1,+1, where the upper layer does not cover it.
    print3d(200, 100, "I", 1);
    EXPECT_EQ(vis(199, 99), 15);    // upper layer at -1,-1
    EXPECT_EQ(vis(203, 107), 0);    // shadow shows at +1,+1 below-right
    EXPECT_EQ(vis(202, 106), 15);

    // The trailing colours take the place of the defaults: 40 for style 1's upper layer, and 44
    // for style 0's flat text.
    print3d(300, 100, "I", 1, 200, 40);
    EXPECT_EQ(vis(299, 99), 40);
    print3d(300, 150, "I", 0, 200, 44);
    EXPECT_EQ(vis(300, 150), 44);

    // Styles 2 and 3 draw in the given colour alone. Style 3 reaches from -1,-1 to +1,+1 past the
    // glyph, which covers both of style 1's layers.
    print3d(400, 100, "I", 2, 77);
    EXPECT_EQ(vis(400, 100), 77);
    print3d(400, 200, "I", 3, 78);
    EXPECT_EQ(vis(399, 199), 78);
    EXPECT_EQ(vis(404, 208), 78);
}

TEST_F(UiTest, Print3dRubsOutARaisedLabelWithStyle3)
{
    fgf_select(regsys);
    fgf_justify(-1, 0);
    fg_setcolor(249);
    fg_clprect(0, 639, 0, 399);
    std::vector<uint8_t> before = page_copy(0);
    print3d(50, 60, "Label", 1);
    EXPECT_NE(page_copy(0), before);
    // Drawn in the background colour, style 3 restores the page exactly, as style 2 does for flat
    // text below.
    print3d(50, 60, "Label", 3, 249);
    EXPECT_EQ(page_copy(0), before);

    print3d(50, 90, "Plain", 0);
    print3d(50, 90, "Plain", 2, 249);
    EXPECT_EQ(page_copy(0), before);
}

TEST_F(UiTest, Print3dLengthRuleAndCursor)
{
    fg_mousevis(1);
    std::vector<uint8_t> before = page_copy(0);
    // An empty string and a 256-character one draw nothing and leave the cursor shown, while 255
    // characters still draw.
    print3d(10, 10, "", 1);
    EXPECT_TRUE(plat::mouse_visible());  // nothing drawn, cursor untouched
    std::string longtext(256, 'A');
    print3d(10, 10, longtext.c_str(), 1);
    EXPECT_TRUE(plat::mouse_visible());
    print3d(10, 10, "text", 5);          // unknown style: hides, draws nothing
    EXPECT_FALSE(plat::mouse_visible());
    EXPECT_EQ(page_copy(0), before);
    std::string most(255, 'A');
    print3d(0, 300, most.c_str(), 2, 9);
    EXPECT_NE(page_copy(0), before);
}

TEST_F(UiTest, StrdelAndStrins)
{
    struct Case {
        const char* in;
        int pos;
        char c;  // 0: strdel
        const char* out;
    } cases[] = {
        {"ABCD", 2, 0, "ACD"},  {"ABCD", 1, 0, "BCD"},  {"ABCD", 4, 0, "ABC"},
        {"ABD", 2, 'C', "ABCD"}, {"ABD", 3, 'E', "ABDE"}, {"", 0, 'X', "X"},
        {"BC", 0, 'A', "ABC"},
    };
    for (const Case& k : cases) {
        char buf[16];
        std::strcpy(buf, k.in);
        // In these cases strdel removes the character at 1-based pos ("ABCD", 2 gives "ACD"), and
        // strins inserts before 0-based pos; both return the buffer they were given.
        char* r = k.c ? strins(buf, k.pos, k.c) : strdel(buf, k.pos);
        EXPECT_EQ(r, buf);
        EXPECT_STREQ(buf, k.out) << k.in << " " << k.pos;
    }
}

TEST_F(UiTest, ButtonStateIsAskedLive)
{
    mousebuts = 0;
    // The scripted backend presses button 1; the button queries read this state directly rather
    // than through mousebuts.
    hb.down(1);
    EXPECT_EQ(LBP(), 1);
    EXPECT_EQ(BP(), 1);
    EXPECT_EQ(RBP(), 0);
    EXPECT_EQ(mousebuts, 0);  // no global written
    hb.down(2).up(1);
    LBP();  // applies the next step
    EXPECT_EQ(RBP(), 1);
    EXPECT_EQ(LBP(), 0);
    hb.up(2);
    EXPECT_EQ(BP(), 0);
}

TEST_F(UiTest, PointTakesTheClipRectangleAsViewport)
{
    // The clip is given as x1, x2, y1, y2, and the Point takes it as its viewport when it is
    // constructed.
    fg_setclip(100, 300, 50, 200);
    Point p;
    EXPECT_EQ(p.viewport.left, 100);
    EXPECT_EQ(p.viewport.top, 50);
    EXPECT_EQ(p.viewport.right, 300);
    EXPECT_EQ(p.viewport.bottom, 200);
    EXPECT_EQ(p.viewport.clip, 1);
    // Positions are relative to the viewport: 10 + left 100 gives x 110 and 10 + top 50 gives y
    // 60.
    p.setloc(10, 10);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 60);
    fg_setcolor(33);
    p.draw();
    EXPECT_EQ(vis(110, 60), 33);
}

TEST_F(UiTest, PanelTransferCopiesItsRectangleBetweenPages)
{
    pattern(0, 1);
    pattern(1, 2);
    std::vector<uint8_t> page0 = page_copy(0);
    Panel p;
    p.init(100, 50, 20, 10, 1, 1);
    // A width of 20 and a height of 10 cover x 100..120 and y 50..60, with both edges included.
    fg_transfer(&p, 1, 0);
    // x 100..120, y 50..60 (both edges) now hold page 1's pixels; nothing else moved.
    for (int y = 49; y <= 61; ++y)
        for (int x = 99; x <= 121; ++x) {
            bool inside = x >= 100 && x <= 120 && y >= 50 && y <= 60;
            // Outside pixels are compared against the copy taken before the transfer, because page
            // 0 itself has changed.
            EXPECT_EQ(px(0, x, y), inside ? px(1, x, y) : page0[size_t(y) * 640 + size_t(x)])
                << x << "," << y;
        }
}
