/*
 * Checks how a victory-condition node draws its ring. The tests set the node's side, highlight and
 * site, draw it on a 640×400 page, and compare the bounding box and chosen pixels of what was
 * drawn. The last test reads the ring image tables directly. The fixture points the global
 * vic_cond[0] at its own site and resets it on teardown, so the node keeps no pointer to a
 * destroyed site.
 */
#include <gtest/gtest.h>

#include "model/site.h"
#include "model/victory.h"
#include "support/headless_test.h"

namespace {

struct Box {
    // The box starts inverted, so a blank page leaves x2 at -1, which the nothing-drawn test
    // checks.
    int x1 = 1000, y1 = 1000, x2 = -1, y2 = -1;
};

// Bounding box of the non-zero pixels of the active page.
Box drawn_box()
{
    Box b;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            if (fg_getpixel(x, y) != 0) {
                b.x1 = std::min(b.x1, x);
                b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x);
                b.y2 = std::max(b.y2, y);
            }
    return b;
}

class VictoryShow : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        fg_setmode(24);
        site.pos.x = 100;
        site.pos.y = 100;
        node.site = &site;
    }
    void TearDown() override
    {
        node.reset();
        HeadlessTest::TearDown();
    }
    // The node's site pointer refers to this member, which lives only as long as the fixture.
    Target_Site site;
    victory_c& node = vic_cond[0];
};

}  // namespace

TEST_F(VictoryShow, RingCentredOnTheSite)
{
    node.side = 2;
    node.show(0, 0);
    // A site at (100, 100) with offset (0, 0) draws centred at screen (100, 260). The 21-pixel
    // ring reaches 10 pixels on each side.
    Box b = drawn_box();
    EXPECT_EQ(b.x1, 90);
    EXPECT_EQ(b.x2, 110);
    EXPECT_EQ(b.y1, 250);
    EXPECT_EQ(b.y2, 270);
    EXPECT_EQ(fg_getpixel(100, 260), 0);       // hollow centre
    EXPECT_EQ(fg_getpixel(108, 260), 52);      // the side's colour on the ring
    EXPECT_EQ(fg_getpixel(110, 260), 17);      // outline
}

TEST_F(VictoryShow, HighlightIsOnePixelLargerEverySide)
{
    node.side = 0;
    node.hilit = 1;
    node.show(2, 3);
    Box b = drawn_box();
    // Offset (2, 3) moves the centre to (102, 263). The highlighted image is 23 pixels wide, 11 on
    // each side.
    EXPECT_EQ(b.x1, 102 - 11);
    EXPECT_EQ(b.x2, 102 + 11);
    EXPECT_EQ(b.y1, 263 - 11);
    EXPECT_EQ(b.y2, 263 + 11);
    EXPECT_EQ(fg_getpixel(102 + 9, 263), 15);  // white body
}

TEST_F(VictoryShow, NodeWithoutASideOrSiteDrawsNothing)
{
    // Side 6 has no ring image and a null site has no position, so neither call draws anything.
    node.side = 6;
    node.show(0, 0);
    node.site = nullptr;
    node.side = 1;
    node.show(0, 0);
    EXPECT_EQ(drawn_box().x2, -1);
}

TEST(VictoryRings, ImagesUseTheSideColours)
{
    const int colours[6] = {71, 63, 52, 30, 85, 44};
    for (int s = 0; s < 6; ++s) {
        int side_pixels = 0;
        // Each side's image is 21 by 21 bytes, 441 in all, stored one after another.
        for (int i = 0; i < 441; ++i) {
            unsigned char p = rings[s * 441 + i];
            EXPECT_TRUE(p == 0 || p == 17 || p == colours[s]) << s << " " << i;
            side_pixels += p == colours[s];
        }
        EXPECT_GT(side_pixels, 40);
        EXPECT_EQ(rings[s * 441 + 0], 0);  // corners are outside the ring
    }
    for (unsigned char p : hiring)
        EXPECT_TRUE(p == 0 || p == 17 || p == 15 || p == 26 || p == 28 || p == 30);
}
