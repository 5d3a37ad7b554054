// The PNG dump of a page through the palette.
#include <zlib.h>

#include <iterator>

#include "gfx_fixture.h"

TEST_F(Gfx, PngDumpShowsThePageThroughThePalette)
{
    fg_setrgb(7, 63, 32, 0);
    fg_setcolor(7);
    fg_point(2, 1);
    ASSERT_TRUE(plat::write_page_png(0, path("page.png")));
    std::ifstream in(path("page.png"), std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png[1], 'P');
    auto be32 = [&](size_t at) {
        return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
    };
    // Width and height sit at offsets 16 and 20: the 8-byte signature, then IHDR's length and type
    // fields.
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 400u);
    // The IDAT chunk follows IHDR (8 + 25 bytes).
    uint32_t len = be32(33);
    ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
    // Each of the 400 rows is one filter byte followed by 640 RGB triples.
    std::vector<uint8_t> raw(400 * (640 * 3 + 1));
    uLongf raw_len = uLongf(raw.size());
    // IDAT's data starts at 41, past its own length and type fields.
    ASSERT_EQ(uncompress(raw.data(), &raw_len, png.data() + 41, len), Z_OK);
    ASSERT_EQ(raw_len, raw.size());
    // Row 1, past its filter byte, then pixel x=2 at three bytes each.
    const uint8_t* pixel = raw.data() + 1 * (640 * 3 + 1) + 1 + 2 * 3;
    // Red 63 widens to (63 << 2) | (63 >> 4) = 255.
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 130);  // 32 -> (32 << 2) | (32 >> 4)
    EXPECT_EQ(pixel[2], 0);
    EXPECT_FALSE(plat::write_page_png(5, path("none.png")));
}
