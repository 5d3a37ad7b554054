// Bitmap images and virtual buffers over caller memory.
#include "gfx_fixture.h"
#include "kit/screen.h"

// A 3 x 2 picture, bottom row first: bottom row 1 0 2, top row 3 4 5.
static const uint8_t kPic[6] = {1, 0, 2, 3, 4, 5};

TEST_F(Gfx, ClippedImageIsBottomRowFirstWithZeroTransparent)
{
    uint8_t* p = plat::page_pixels_mutable(0);
    p[50 * 640 + 11] = 99;  // under the transparent pixel
    fg_move(10, 50);
    fg_clpimage(kPic, 3, 2);
    EXPECT_EQ(px(0, 10, 50), 1);
    EXPECT_EQ(px(0, 11, 50), 99);
    EXPECT_EQ(px(0, 12, 50), 2);
    EXPECT_EQ(px(0, 10, 49), 3);
    EXPECT_EQ(px(0, 12, 49), 5);
    EXPECT_EQ(ink(0), rect_box(10, 12, 49, 50));
    EXPECT_EQ(plat::cursor_x(), 10);  // the cursor stays

    // Opaque write puts the 0 back.
    fg_putimage(kPic, 3, 2);
    EXPECT_EQ(px(0, 11, 50), 0);

    // Unclipped draw ignores the clip rectangle but not the page edge.
    fg_setclip(0, 5, 0, 5);
    fg_move(638, 1);
    fg_drwimage(kPic, 3, 2);
    EXPECT_EQ(px(0, 638, 1), 1);
    EXPECT_EQ(px(0, 639, 0), 4);
    fg_move(100, 100);
    fg_clpimage(kPic, 3, 2);
    EXPECT_EQ(px(0, 100, 100), 0);
}

TEST_F(Gfx, GetImageThenInvertGivesTopRowFirst)
{
    uint8_t* p = plat::page_pixels_mutable(0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) p[(200 + y) * 640 + 300 + x] = uint8_t(10 * y + x + 1);
    std::vector<uint8_t> bm(12);
    fg_move(300, 202);
    fg_getimage(bm.data(), 4, 3);
    EXPECT_EQ(bm[0], 21);  // bottom row first
    EXPECT_EQ(bm[8], 1);
    fg_invert(bm.data(), 4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(bm[size_t(y * 4 + x)], 10 * y + x + 1);

    // Round trip through putimage on the other page.
    fg_invert(bm.data(), 4, 3);
    fg_setpage(1);
    fg_move(0, 399);
    fg_putimage(bm.data(), 4, 3);
    EXPECT_EQ(px(1, 0, 397), 1);
    EXPECT_EQ(px(1, 3, 399), 24);
}

TEST_F(Gfx, HandlesAreLowestFreeFirstAndRunOutAt32)
{
    std::vector<uint8_t> mem(16);
    for (int i = 0; i < 32; ++i) ASSERT_EQ(fg_vbdefine(mem.data(), 4, 4), i);
    EXPECT_EQ(fg_vbdefine(mem.data(), 4, 4), -1);
    fg_vbundef(7);
    fg_vbundef(3);
    EXPECT_EQ(plat::vb_defined_count(), 30);
    EXPECT_EQ(fg_vbdefine(mem.data(), 4, 4), 3);
    EXPECT_EQ(fg_vbdefine(mem.data(), 4, 4), 7);
    EXPECT_EQ(fg_vbopen(40), -1);
    fg_vbinit();
    EXPECT_EQ(plat::vb_defined_count(), 0);
    EXPECT_EQ(fg_vbopen(0), -1);
    EXPECT_EQ(fg_vbdefine(static_cast<unsigned char*>(nullptr), 4, 4), -1);
}

TEST_F(Gfx, DrawingGoesToTheOpenBufferUntilClosed)
{
    std::vector<uint8_t> mem(20 * 10, 0);
    int h = fg_vbdefine(mem.data(), 20, 10);
    ASSERT_EQ(fg_vbopen(h), 0);
    EXPECT_EQ(plat::open_vb(), h);
    EXPECT_EQ(fg_getmaxx(), 19);
    EXPECT_EQ(fg_getmaxy(), 9);
    fg_setcolor(8);
    fg_clprect(-5, 30, 8, 40);  // cut at the buffer's edges
    EXPECT_EQ(box_of(mem.data(), 20, 10), rect_box(0, 19, 8, 9));
    EXPECT_EQ(ink(0).count, 0);
    // The buffer sees the caller's direct writes.
    mem[3 * 20 + 4] = 77;
    EXPECT_EQ(fg_getpixel(4, 3), 77);
    EXPECT_EQ(fg_getpixel(20, 0), -1);
    fg_vbclose();
    EXPECT_EQ(plat::open_vb(), -1);
    fg_point(1, 1);
    EXPECT_EQ(px(0, 1, 1), 8);
    EXPECT_EQ(fg_getmaxx(), 639);

    // Undefining the open buffer closes it.
    fg_vbopen(h);
    fg_vbundef(h);
    EXPECT_EQ(plat::open_vb(), -1);
    EXPECT_FALSE(plat::vb_info(h).defined);
}

TEST_F(Gfx, BufferToBufferCopyAndTransparentTransfer)
{
    std::vector<uint8_t> a(8 * 8), b(8 * 8, 0);
    for (int i = 0; i < 64; ++i) a[size_t(i)] = uint8_t(i % 3);  // 0, 1, 2 ...
    int ha = fg_vbdefine(a.data(), 8, 8), hb = fg_vbdefine(b.data(), 8, 8);
    fg_vbcopy(0, 3, 0, 1, 4, 7, ha, hb);  // 4 x 2 to lower-left (4, 7)
    EXPECT_EQ(b[6 * 8 + 4], a[0]);
    EXPECT_EQ(b[7 * 8 + 7], a[1 * 8 + 3]);
    EXPECT_EQ(b[5 * 8 + 4], 0);

    uint8_t* p = plat::page_pixels_mutable(0);
    for (int i = 0; i < 640 * 10; ++i) p[i] = 50;
    fg_tcdefine(0, 1);
    EXPECT_TRUE(plat::is_transparent(0));
    fg_vbopen(ha);
    fg_vbtcxfer(0, 7, 0, 7, 0, 7);
    fg_vbclose();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int v = a[size_t(y * 8 + x)];
            ASSERT_EQ(px(0, x, y), v ? v : 50);
        }
    fg_tcdefine(0, 0);
    fg_vbopen(ha);
    fg_vbtcxfer(0, 7, 0, 7, 0, 7);
    EXPECT_EQ(px(0, 0, 0), 0);
    // The last colour is one like any other; a number past either end
    // names none and changes nothing.
    fg_tcdefine(255, 1);
    EXPECT_TRUE(plat::is_transparent(255));
    fg_tcdefine(256, 0);
    fg_tcdefine(-1, 1);
    EXPECT_TRUE(plat::is_transparent(255));
    EXPECT_FALSE(plat::is_transparent(0));
    fg_tcdefine(255, 0);
    EXPECT_FALSE(plat::is_transparent(255));
}

TEST_F(Gfx, ScaleIsNearestNeighbourWithIntegerSteps)
{
    // 400 -> 480 at zoom 1.2: destination i takes source i * 400 / 480.
    std::vector<uint8_t> src(400 * 400), dst(480 * 480, 0xEE);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) src[size_t(y * 400 + x)] = uint8_t((x * 7 + y * 13) & 0xFF);
    fg_scale(src.data(), dst.data(), 400, 400, 480, 480);
    for (int j : {0, 1, 5, 6, 239, 478, 479})
        for (int i : {0, 1, 5, 6, 240, 478, 479})
            ASSERT_EQ(dst[size_t(j * 480 + i)], src[size_t(j * 400 / 480 * 400 + i * 400 / 480)]);
    EXPECT_EQ(dst[479 * 480 + 479], src[399 * 400 + 399]);

    // The quadrant step of the largest zoom: 200 -> 597 fills exactly 597 x 597.
    std::vector<uint8_t> q(200 * 200, 3), big(597 * 597 + 1, 0xEE);
    fg_scale(q.data(), big.data(), 200, 200, 597, 597);
    EXPECT_EQ(big[597 * 597 - 1], 3);
    EXPECT_EQ(big[597 * 597], 0xEE);

    // Shrinking and equal sizes.
    uint8_t four[4] = {1, 2, 3, 4}, one[1] = {0};
    fg_scale(four, one, 2, 2, 1, 1);
    EXPECT_EQ(one[0], 1);
    uint8_t same[4];
    fg_scale(four, same, 2, 2, 2, 2);
    EXPECT_EQ(std::vector<uint8_t>(same, same + 4), std::vector<uint8_t>(four, four + 4));
}

TEST_F(Gfx, LargeBufferBeyond64K)
{
    std::vector<uint8_t> mem(2000 * 1000, 0);
    int h = fg_vbdefine(mem.data(), 2000, 1000);
    fg_vbopen(h);
    fg_setclip(0, 1999, 0, 999);
    fg_setcolor(9);
    fg_point(1999, 999);
    fg_vbclose();
    EXPECT_EQ(mem.back(), 9);
}
