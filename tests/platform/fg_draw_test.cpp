// Pages, block transfers, drawing, clipping and XOR on the graphics layer.
#include "gfx_fixture.h"
#include "platform/backend.h"
#include "kit/screen.h"

TEST_F(Gfx, ModeSetUpAndPages)
{
    plat::reset_graphics();
    EXPECT_EQ(fg_getmode(), 3);
    EXPECT_EQ(fg_testmode(24, 0), 1);
    plat::set_mode_support(plat::ModeSupport::RefuseAll);
    for (int m = 20; m <= 29; ++m) EXPECT_EQ(fg_testmode(m, 0), 0) << m;
    plat::set_mode_support(plat::ModeSupport::Only20);
    EXPECT_EQ(fg_testmode(24, 0), 0);
    EXPECT_EQ(fg_testmode(21, 0), 0);
    EXPECT_EQ(fg_testmode(20, 0), 1);
    fg_setmode(20);
    EXPECT_EQ(fg_getmode(), 20);
    EXPECT_EQ(fg_getmaxx(), 639);
    EXPECT_EQ(fg_getmaxy(), 399);
    fg_setmode(-1);
    EXPECT_EQ(fg_getmode(), 20);

    // Hidden page follows the visual page until it is set.
    EXPECT_EQ(plat::hidden_page(), 1);
    fg_setvpage(1);
    EXPECT_EQ(plat::hidden_page(), 0);
    fg_sethpage(1);
    EXPECT_EQ(plat::hidden_page(), 1);

    // A mode set clears pages, clip, cursor and buffers but keeps the palette.
    fg_setrgb(5, 1, 2, 3);
    fg_setclip(1, 2, 3, 4);
    fg_move(9, 9);
    plat::page_pixels_mutable(1)[7] = 3;
    fg_setmode(24);
    EXPECT_EQ(fg_getvpage(), 0);
    EXPECT_EQ(px(1, 7, 0), 0);
    EXPECT_EQ(plat::clip_rect().maxx, 639);
    EXPECT_EQ(plat::cursor_x(), 0);
    int r, g, b;
    fg_getrgb(5, &r, &g, &b);
    EXPECT_EQ(r * 10000 + g * 100 + b, 10203);
}

// Block calls place the destination by its lower-left corner.
TEST_F(Gfx, BlockTransfersUseLowerLeftDestinations)
{
    fg_setpage(0);
    fg_setcolor(9);
    fg_clprect(10, 19, 20, 24);  // 10 x 5 at (10, 20)
    fg_transfer(10, 19, 20, 24, 100, 210, 0, 1);
    EXPECT_EQ(ink(1), rect_box(100, 109, 206, 210));

    // Hidden page -> visual page, same place.
    fg_setvpage(1);
    fg_restore(10, 14, 20, 21);
    EXPECT_EQ(ink(1).count, 50 + 10);
    EXPECT_EQ(px(1, 14, 21), 9);
    EXPECT_EQ(px(1, 15, 21), 0);

    // Page -> buffer -> page.
    std::vector<uint8_t> mem(40 * 30, 0);
    int h = fg_vbdefine(mem.data(), 40, 30);
    ASSERT_GE(h, 0);
    fg_vbopen(h);
    fg_vbcut(10, 19, 20, 24, 2, 29);  // lower-left in the buffer at (2, 29)
    InkBox inb = box_of(mem.data(), 40, 30);
    EXPECT_EQ(inb, rect_box(2, 11, 25, 29));
    fg_setpage(1);
    plat::page_pixels_mutable(1);
    fg_vbpaste(0, 39, 0, 29, 0, 399);  // "x 0 to 639, y 0 to 399, lower-left at (0, 399)" form
    fg_vbclose();
    EXPECT_EQ(px(1, 2, 395), 9);
    EXPECT_EQ(px(1, 11, 399), 9);
    EXPECT_EQ(px(1, 12, 399), 0);
}

TEST_F(Gfx, OverlappingTransferWithinOnePageActsLikeMemmove)
{
    uint8_t* p = plat::page_pixels_mutable(0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) p[y * 640 + x] = uint8_t(1 + y * 10 + x);
    fg_transfer(0, 9, 0, 9, 3, 12, 0, 0);  // down-right by 3, overlapping
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(px(0, x + 3, y + 3), 1 + y * 10 + x) << x << "," << y;
    fg_transfer(3, 12, 3, 12, 0, 9, 0, 0);  // and back up-left
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(px(0, x, y), 1 + y * 10 + x);
}

// The kit's order is (minx, maxx, miny, maxy); mixing it up with (x1, y1, x2,
// y2) would give a different box.
TEST_F(Gfx, KitArgumentOrderAndInclusiveRectangles)
{
    fg_setcolor(4);
    fg_clprect(10, 20, 30, 45);
    EXPECT_EQ(ink(0), rect_box(10, 20, 30, 45));
    fg_setclip(5, 50, 6, 60);
    int a, b, c, d;
    fg_getclip(&a, &b, &c, &d);
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{5, 50, 6, 60}));
}

// Every clipped primitive stops exactly at each edge of the clip rectangle.
TEST_F(Gfx, ClippingAtAllFourEdges)
{
    struct Case {
        const char* name;
        void (*draw)();
    };
    const Case cases[] = {
        {"clprect", [] { fg_clprect(50, 300, 20, 200); }},
        {"box", [] { fg_boxdepth(3, 2); fg_box(50, 150, 20, 100); fg_box(150, 300, 100, 200); }},
        {"lines", [] {
             fg_move(50, 100); fg_draw(300, 100);
             fg_move(150, 20); fg_draw(150, 200);
         }},
        {"circlef", [] { fg_move(150, 100); fg_circlef(200); }},
        {"clpimage", [] {
             static std::vector<uint8_t> bm(260 * 190, 7);
             fg_move(50, 200); fg_clpimage(bm.data(), 260, 190);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        plat::reset_graphics();
        fg_setmode(24);
        fg_setcolor(7);
        fg_setclip(100, 200, 50, 150);
        k.draw();
        InkBox b = ink(0);
        EXPECT_EQ(b.minx, 100);
        EXPECT_EQ(b.maxx, 200);
        EXPECT_EQ(b.miny, 50);
        EXPECT_EQ(b.maxy, 150);
    }
    // Outside the surface nothing is written even with a huge clip rectangle.
    plat::reset_graphics();
    fg_setmode(24);
    fg_setcolor(1);
    fg_setclip(-1000, 5000, -1000, 5000);
    fg_clprect(-50, 700, -50, 500);
    EXPECT_EQ(ink(0), rect_box(0, 639, 0, 399));
    EXPECT_EQ(ink(1).count, 0);
}

TEST_F(Gfx, BoxBandsFollowBoxDepth)
{
    fg_setcolor(3);
    fg_boxdepth(3, 2);
    fg_box(10, 29, 10, 19);
    EXPECT_EQ(ink(0).count, 20 * 10 - 14 * 6);
    EXPECT_EQ(px(0, 12, 15), 3);
    EXPECT_EQ(px(0, 13, 15), 0);
    EXPECT_EQ(px(0, 15, 11), 3);
    EXPECT_EQ(px(0, 15, 12), 0);
    EXPECT_EQ(plat::box_depth_x(), 3);
}

TEST_F(Gfx, XorDrawnTwiceRestoresThePage)
{
    fill_noise(0, 7);
    std::vector<uint8_t> before = page_copy(0);
    fg_setcolor(0x5A);
    for (int pass = 0; pass < 2; ++pass) {
        fg_boxdepth(1, 1);
        fg_boxx(30, 90, 40, 70);
        fg_boxdepth(4, 3);
        fg_boxx(200, 120, 160, 100);  // swapped bounds are normalised
        fg_move(5, 5);
        fg_drawx(300, 77);
        fg_drawrelx(-100, 200);
        fg_move(600, 390);
        fg_drawx(600, 390);  // a one-pixel line
    }
    EXPECT_TRUE(page_copy(0) == before);

    // One XOR box flips each of its pixels once: on a black page every band
    // pixel shows the colour, corners included.
    plat::reset_graphics();
    fg_setmode(24);
    fg_setcolor(6);
    fg_boxdepth(3, 3);
    fg_boxx(10, 20, 10, 20);
    EXPECT_EQ(ink(0).count, 11 * 11 - 5 * 5);
    for (int i = 10; i <= 20; ++i) EXPECT_EQ(px(0, i, 10), 6);
}

TEST_F(Gfx, LinesPointsAndCursor)
{
    fg_setcolor(2);
    fg_move(10, 10);
    fg_draw(20, 15);
    EXPECT_EQ(plat::cursor_x(), 20);
    EXPECT_EQ(plat::cursor_y(), 15);
    EXPECT_EQ(px(0, 10, 10), 2);
    EXPECT_EQ(px(0, 20, 15), 2);
    EXPECT_EQ(ink(0).count, 11);  // one pixel per column on a shallow line
    fg_drawrel(0, 5);
    EXPECT_EQ(px(0, 20, 20), 2);
    fg_moverel(5, -20);
    EXPECT_EQ(fg_getxpos(), 25);
    EXPECT_EQ(fg_getypos(), 0);
    fg_point(639, 399);
    EXPECT_EQ(fg_getpixel(639, 399), 2);
    EXPECT_EQ(fg_getpixel(640, 0), -1);
    EXPECT_EQ(fg_getpixel(0, -1), -1);

}

TEST_F(Gfx, CirclesAreSymmetricAndOutlineBoundsTheDisc)
{
    fg_setcolor(5);
    fg_move(100, 100);
    fg_circlef(2);
    EXPECT_EQ(ink(0), (InkBox{98, 102, 98, 102, 21}));
    fg_setcolor(0);
    fg_circle(2);
    // Outline in 0 over the disc of the same radius leaves only the inside.
    EXPECT_EQ(ink(0), (InkBox{99, 101, 99, 101, 9}));

    plat::reset_graphics();
    fg_setmode(24);
    fg_setcolor(1);
    fg_move(300, 200);
    fg_circle(10);
    InkBox b = ink(0);
    EXPECT_EQ(b, (InkBox{290, 310, 190, 210, b.count}));
    for (int y = 190; y <= 210; ++y)
        for (int x = 290; x <= 310; ++x)
            ASSERT_EQ(px(0, x, y), px(0, 600 - x, y)) << x << "," << y;
}

TEST_F(Gfx, PaletteComponentsAndSerial)
{
    uint32_t s0 = plat::palette_serial();
    fg_setrgb(249, 16, 16, 20);
    EXPECT_GT(plat::palette_serial(), s0);
    EXPECT_EQ(plat::palette_rgb6()[249 * 3 + 2], 20);
    unsigned char dacs[6] = {63, 0, 1, 2, 3, 99};
    fg_setdacs(254, 2, dacs);
    unsigned char back[6];
    fg_getdacs(254, 2, back);
    EXPECT_EQ(back[0], 63);
    EXPECT_EQ(back[5], 99 & 63);
    fg_setdacs(255, 5, dacs);  // cut at the last entry
    EXPECT_EQ(plat::palette_rgb6()[767], 1);
}

TEST_F(Gfx, PageFlipsAndPaletteLoadsPresent)
{
    struct Counting : plat::Backend {
        int presents = 0;
        void present() override { ++presents; }
        void pump() override {}
        uint64_t now_ms() override { return clock += 100; }
        void sleep_ms(uint32_t) override {}
        uint64_t clock = 0;
    } backend;
    plat::set_backend(&backend);
    fg_setvpage(1);
    EXPECT_EQ(backend.presents, 1);
    fg_setrgb(1, 2, 3, 4);
    EXPECT_EQ(backend.presents, 2);
    // Drawing on the hidden page shows nothing; on the visual page it is
    // presented (at most every few milliseconds) even without input polls.
    fg_setpage(0);
    fg_clprect(0, 9, 0, 9);
    fg_transfer(0, 9, 0, 9, 0, 9, 1, 0);
    EXPECT_EQ(backend.presents, 2);
    fg_setpage(1);
    fg_clprect(0, 9, 0, 9);
    EXPECT_EQ(backend.presents, 3);
    fg_transfer(0, 9, 0, 9, 0, 9, 0, 1);
    EXPECT_EQ(backend.presents, 4);
    plat::set_backend(nullptr);
}

// Lines running off the right edge under a clip rectangle larger than the
// screen stop at column 639: nothing wraps onto the next row, and on the
// last row nothing is written past the page.
TEST_F(Gfx, LinesPastTheRightEdgeStopAtTheLastColumn)
{
    for (int y : {399, 200}) {
        SCOPED_TRACE(y);
        plat::reset_graphics();
        fg_setmode(24);
        fg_setcolor(4);
        fg_setclip(-1000, 5000, -1000, 5000);
        fg_move(600, y);
        fg_draw(700, y);
        EXPECT_EQ(ink(0), rect_box(600, 639, y, y));
        EXPECT_EQ(ink(1).count, 0);
    }
}
