// Fonts in the VKF1 format: metrics, counted widths, justification, clipping
// and refusal of damaged data.
#include "gfx_fixture.h"
#include "kit/kit_globals.h"

namespace {

// Ascent 7, descent 2. Every glyph is a solid block as wide as its advance
// less one column, except: space (no ink), 'W' advance 9, 'i' advance 2, and
// 'g', one pixel at column 0 of the last descent row with left offset 1.
plat::FontData test_font()
{
    plat::FontData f;
    f.ascent = 7;
    f.descent = 2;
    f.default_advance = 4;
    for (int c = f.first; c <= f.last; ++c) {
        plat::FontGlyph g;
        g.advance = c == ' ' ? 4 : c == 'W' ? 9 : c == 'i' ? 2 : 6;
        if (c == 'g') {
            g.width = 1;
            g.left = 1;
            g.bits.assign(9, 0);
            g.bits[8] = 1;
        } else if (c != ' ') {
            g.width = uint8_t(g.advance - 1);
            g.bits.assign(size_t(9) * g.width, 1);
        }
        f.glyphs.push_back(g);
    }
    return f;
}

int define_test_font()
{
    std::vector<uint8_t> bytes = plat::encode_vkf1(test_font());
    return fgf_define(bytes.data(), long(bytes.size()));
}

}  // namespace

TEST_F(Gfx, FontCodecRoundTrips)
{
    plat::FontData f = test_font();
    f.glyphs['W' - 32].bits[3] = 0;  // a hole at row 0 column 3
    std::vector<uint8_t> bytes = plat::encode_vkf1(f);
    plat::FontData back;
    ASSERT_TRUE(plat::decode_vkf1(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.ascent, 7);
    EXPECT_EQ(back.glyphs.size(), 95u);
    for (size_t i = 0; i < f.glyphs.size(); ++i) {
        EXPECT_EQ(back.glyphs[i].bits, f.glyphs[i].bits) << i;
        EXPECT_EQ(back.glyphs[i].left, f.glyphs[i].left);
        EXPECT_EQ(back.glyphs[i].advance, f.glyphs[i].advance);
    }
}

// A one-glyph font written byte by byte in the documented layout: header,
// one glyph entry, then the rows of the bitmap, most significant bit leftmost.
TEST_F(Gfx, FontBytesFollowTheFileLayout)
{
    const std::vector<uint8_t> bytes = {
        'V', 'K', 'F', '1', 'A', 'A', 2, 1, 3, 0, 0, 0,   // codes 'A'..'A', ascent 2, descent 1
        4, 3, 0xFF, 0,                                    // advance 4, width 3, left offset -1
        0xA0, 0x40, 0xE0};                                // rows 101, 010, 111
    int h = fgf_define(bytes.data(), long(bytes.size()));
    ASSERT_GE(h, 1);
    fgf_select(h);
    EXPECT_EQ(fgf_width("AB", 2), 4 + 3);                // B takes the default advance
    EXPECT_EQ(fgf_height("A", 1), 3);
    fg_setcolor(9);
    fgf_justify(-1, -1);
    fg_move(10, 20);                                      // baseline on row 20
    fgf_print("A", 1);
    const char* rows[] = {"101", "010", "111"};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(px(0, 9 + c, 19 + r), rows[r][c] == '1' ? 9 : 0) << r << "," << c;
    EXPECT_EQ(ink(0).count, 6);
    EXPECT_EQ(plat::encode_vkf1([&] {
                  plat::FontData f;
                  plat::decode_vkf1(bytes.data(), bytes.size(), f);
                  return f;
              }()),
              bytes);
}

TEST_F(Gfx, WidthHeightAndCountedForms)
{
    int h = define_test_font();
    ASSERT_GE(h, 1);
    EXPECT_EQ(fgf_width("H", 1), 0);  // no font selected yet
    EXPECT_EQ(fgf_select(h), 0);
    EXPECT_EQ(fgf_getfont(), h);
    EXPECT_EQ(fgf_width("H", 1), 6);
    EXPECT_EQ(fgf_width("W", 1), 9);
    EXPECT_EQ(fgf_width("Wi", 2), 11);
    EXPECT_EQ(fgf_width("Wi", 1), 9);
    // Counts past the terminator measure spaces; nothing past it is read.
    EXPECT_EQ(fgf_width("Wi", 4), 11 + 2 * 4);
    EXPECT_EQ(fgf_width("", 2), 8);
    EXPECT_EQ(fgf_width("\x7f", 1), 4);  // outside the glyph range: default advance
    EXPECT_EQ(fgf_height("H", 1), 9);
    EXPECT_EQ(fgf_height("ABCgji", 6), 9);
    EXPECT_EQ(fgf_height("", 1), 0);
    EXPECT_EQ(fgf_height("H", 0), 0);
}

TEST_F(Gfx, JustificationMatrix)
{
    fgf_select(define_test_font());
    EXPECT_EQ(plat::justify_horizontal(), -1);  // start-up: left, baseline
    EXPECT_EQ(plat::justify_vertical(), -1);
    // "HH": 12 wide, ink 11 columns; cell 9 rows, baseline 7th row.
    const int start[3] = {320, 314, 309};  // hj -1, 0, 1
    const int top[3] = {194, 196, 200};    // vj -1, 0, 1
    for (int hj = -1; hj <= 1; ++hj)
        for (int vj = -1; vj <= 1; ++vj) {
            SCOPED_TRACE(testing::Message() << "hj " << hj << " vj " << vj);
            fg_erase();
            fg_setcolor(15);
            fg_move(320, 200);
            fgf_justify(hj, vj);
            fgf_print("HH", 2);
            int x = start[hj + 1], y = top[vj + 1];
            EXPECT_EQ(ink(0), (InkBox{x, x + 10, y, y + 8, 90}));  // gap at x + 5
            EXPECT_EQ(plat::cursor_x(), 320);  // printing leaves the cursor
        }
    // Descenders fall below a bottom-justified baseline.
    fg_erase();
    fgf_justify(-1, -1);
    fg_move(100, 50);
    fgf_print("g", 1);
    EXPECT_EQ(ink(0), (InkBox{101, 101, 52, 52, 1}));
}

TEST_F(Gfx, PrintStopsAtTheTerminatorAndPrintcClips)
{
    fgf_select(define_test_font());
    fg_setcolor(3);
    fgf_justify(-1, 1);
    fg_move(0, 0);
    fgf_print("HH\0HH", 5);
    EXPECT_EQ(ink(0), (InkBox{0, 10, 0, 8, 90}));

    fg_erase();
    fg_setclip(2, 8, 3, 5);
    fg_move(0, 0);
    fgf_printc("HH", 2);
    EXPECT_EQ(ink(0), (InkBox{2, 8, 3, 5, 18}));
    fg_erase();
    fg_move(636, 396);  // unclipped print is still cut at the page edge
    fgf_print("HH", 2);
    EXPECT_EQ(ink(0), rect_box(636, 639, 396, 399));  // first glyph only
}

TEST_F(Gfx, DamagedFontDataGivesZero)
{
    std::vector<uint8_t> good = plat::encode_vkf1(test_font());
    auto define = [](std::vector<uint8_t> b) { return fgf_define(b.data(), long(b.size())); };
    std::vector<uint8_t> bad = good;
    bad[0] = 'X';
    EXPECT_EQ(define(bad), 0);
    EXPECT_EQ(define({good.begin(), good.end() - 1}), 0);
    bad = good;
    bad.push_back(0);
    EXPECT_EQ(define(bad), 0);
    bad = good;
    bad[12 + 1] = 33;  // glyph wider than 32
    EXPECT_EQ(define(bad), 0);
    bad = good;
    bad[4] = 127, bad[5] = 126;  // first after last
    EXPECT_EQ(define(bad), 0);
    EXPECT_EQ(define({good.begin(), good.begin() + 11}), 0);
    EXPECT_EQ(fgf_define(good.data(), 0), 0);
    EXPECT_EQ(fgf_load(path("NOFONT.FGF").c_str()), 0);
}

TEST_F(Gfx, FontHandlesLoadSelectAndUnload)
{
    write("tiny.fgf", plat::encode_vkf1(test_font()));
    int a = fgf_load(path("TINY.FGF").c_str());
    ASSERT_EQ(a, 1);
    int b = define_test_font();
    EXPECT_EQ(b, 2);
    EXPECT_EQ(fgf_select(a), 0);
    EXPECT_EQ(fgf_select(b), a);
    EXPECT_EQ(fgf_select(9), b);  // not loaded: selection unchanged
    EXPECT_EQ(fgf_getfont(), b);
    fgf_unload(b);
    EXPECT_EQ(fgf_getfont(), 0);
    for (int i = 0; i < plat::kFontHandles - 1; ++i) EXPECT_GE(define_test_font(), 1);
    EXPECT_EQ(define_test_font(), 0);  // table full
    fgf_unload(-1);
    EXPECT_EQ(define_test_font(), 1);
    fgf_kerning(0);
    EXPECT_FALSE(plat::kerning_on());
}

// Bottom justification puts the baseline on y. Pinned with the committed
// window font where the screens depend on it: the " KORVAN " box of the menu
// bar (baseline at y 14 inside the box y 4..16), a window title centred at
// Y - 3 above the frame's inner edge at Y - 1, and an icon title at y + 9 in
// its 12-row box. Putting the cell bottom on y instead would lift every
// bottom-aligned text by the descent and fail here.
TEST_F(Gfx, CommittedWindowFontSitsOnTheBaselineInBarAndTitles)
{
    int h = fgf_load((std::string(VARNOK_SOURCE_DIR) + "/data/fonts/WINDOW.FGF").c_str());
    ASSERT_GE(h, 1);
    fgf_select(h);
    fg_setcolor(1);

    fgf_justify(-1, -1);
    fgf_kerning(0);
    fg_move(574, 14);
    fgf_print(" KORVAN ", 8);
    // Caps end on the baseline, inside the box's face.
    EXPECT_EQ(ink(0), (InkBox{577, 621, 7, 14, 193}));

    fg_erase();
    fgf_justify(0, -1);
    fg_move(300, 197);          // a window whose frame top is Y = 200
    fgf_print("Flying Ops", 10);
    // Caps end at Y - 3; the descenders reach the inner edge Y - 1 and no
    // further.
    EXPECT_EQ(ink(0), (InkBox{274, 325, 190, 199, 200}));
    fg_erase();
    fgf_print("FLYING OPS", 10);
    EXPECT_EQ(ink(0).maxy, 197);

    fg_erase();
    fgf_justify(-1, -1);
    fg_move(5 + 3, 383 + 9);    // icon box at (5, 383), 75 x 12
    fgf_print("Map", 3);
    EXPECT_EQ(ink(0), (InkBox{8, 28, 385, 394, 94}));
}
