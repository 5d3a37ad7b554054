// PCX pictures and the picture library.
#include <cstring>

#include "gfx_fixture.h"

namespace {

std::vector<uint8_t> test_palette()
{
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 768; ++i) pal[size_t(i)] = uint8_t((i * 37 + 11) % 64);
    return pal;
}

// Pixels that exercise runs longer than 63, values needing an escape
// (>= 0xC0) and single bytes.
std::vector<uint8_t> test_pixels(int w, int h)
{
    std::vector<uint8_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y * w + x)] = y % 3 == 0 ? uint8_t(0xC7) : uint8_t(x < 70 ? y : (x * 31 + y) & 0xFF);
    return px;
}

}  // namespace

TEST_F(Gfx, PcxCodecRoundTripsAtOddWidths)
{
    std::vector<uint8_t> pal = test_palette();
    for (int w : {1, 3, 63, 64, 65, 129, 639}) {
        SCOPED_TRACE(w);
        std::vector<uint8_t> pixels = test_pixels(w, 7);
        std::vector<uint8_t> file = plat::encode_pcx(pixels.data(), w, 7, pal.data(), 5, 9);
        EXPECT_EQ(file[66] | file[67] << 8, w + (w & 1));
        plat::PcxPicture pic;
        ASSERT_EQ(plat::decode_pcx(file.data(), file.size(), pic), 0);
        EXPECT_EQ(pic.width, w);
        EXPECT_EQ(pic.minx, 5);
        EXPECT_EQ(pic.maxy, 15);
        EXPECT_TRUE(pic.pixels == pixels);
        ASSERT_TRUE(pic.has_palette);
        EXPECT_TRUE(std::equal(pal.begin(), pal.end(), pic.pal6.begin()));
    }
}

// A picture written out byte by byte as the PCX layout has it, so that the
// reader and the writer cannot agree on a private variant: a 3 x 2 picture,
// lines padded to 4 bytes, runs flagged by the two top bits, a pixel of 0xC0
// or more escaped as a run of one, then marker 12 and the palette.
TEST_F(Gfx, PcxBytesFollowTheFileLayout)
{
    std::vector<uint8_t> file(128, 0);
    const uint8_t head[] = {10, 5, 1, 8, 0, 0, 0, 0, 2, 0, 1, 0, 72, 0, 72, 0};
    std::copy(std::begin(head), std::end(head), file.begin());
    file[65] = 1;                      // planes
    file[66] = 4;                      // bytes per line
    file[68] = 1;                      // palette information
    const uint8_t lines[] = {0xC3, 7, 0,   0xC1, 0xC5, 0xC2, 1, 0};
    file.insert(file.end(), std::begin(lines), std::end(lines));
    file.push_back(12);
    std::vector<uint8_t> pal6(768);
    for (int i = 0; i < 768; ++i) {
        pal6[size_t(i)] = uint8_t(i % 64);
        file.push_back(uint8_t((i % 64) << 2 | (i % 64) >> 4));
    }

    plat::PcxPicture pic;
    ASSERT_EQ(plat::decode_pcx(file.data(), file.size(), pic), 0);
    EXPECT_EQ(pic.width, 3);
    EXPECT_EQ(pic.height, 2);
    EXPECT_EQ(pic.pixels, (std::vector<uint8_t>{7, 7, 7, 0xC5, 1, 1}));
    EXPECT_TRUE(std::equal(pal6.begin(), pal6.end(), pic.pal6.begin()));
    EXPECT_EQ(plat::encode_pcx(pic.pixels.data(), 3, 2, pal6.data()), file);
}

// A header that declares a huge picture over a few data bytes is refused
// before anything is allocated for it; a picture that fits its data is not.
TEST_F(Gfx, PcxDataTooShortForTheDeclaredLinesIsRefusedBeforeAllocating)
{
    std::vector<uint8_t> file(128, 0);
    const uint8_t head[] = {10, 5, 1, 8, 0, 0, 0, 0, 0xFF, 0x1F, 0xFF, 0x1F};   // 8192 x 8192
    std::copy(std::begin(head), std::end(head), file.begin());
    file[65] = 1;
    file[66] = 0x00;
    file[67] = 0x20;                   // 8192 bytes per line
    file.push_back(0xFF);              // one run of 63
    plat::PcxPicture pic;
    EXPECT_EQ(plat::decode_pcx(file.data(), file.size(), pic), 2);
    EXPECT_EQ(pic.pixels.capacity(), 0u);
    EXPECT_EQ(pic.width, 0);

    // 2 lines of 126 bytes: two runs of 63 each, the least data they can take.
    file[8] = 125, file[9] = 0, file[10] = 1, file[11] = 0, file[66] = 126, file[67] = 0;
    file.resize(128);
    for (uint8_t b : {0xFF, 4, 0xFF, 4, 0xFF, 5, 0xFF, 5}) file.push_back(b);
    ASSERT_EQ(plat::decode_pcx(file.data(), file.size(), pic), 0);
    ASSERT_EQ(pic.pixels.size(), 252u);
    EXPECT_EQ(pic.pixels[0], 4);
    EXPECT_EQ(pic.pixels[251], 5);
    file.pop_back();
    EXPECT_EQ(plat::decode_pcx(file.data(), file.size(), pic), 2);
}

TEST_F(Gfx, MakepcxAndShowpcxRoundTripThroughFiles)
{
    std::vector<uint8_t> pal = test_palette();
    fg_setdacs(0, 256, pal.data());
    fill_noise(0, 3);
    std::vector<uint8_t> before = page_copy(0);
    std::string f = path("A.TMP");
    ASSERT_EQ(fg_makepcx(101, 117, 33, 60, f.c_str()), 0);  // 17 wide

    // Flags 0: back where it was taken, palette loaded.
    fg_setpage(1);
    unsigned char zero[768] = {};
    fg_setdacs(0, 256, zero);
    ASSERT_EQ(fg_showpcx(f.c_str(), 0), 0);
    EXPECT_EQ(ink(1).maxx, 117);
    for (int y = 33; y <= 60; ++y)
        for (int x = 101; x <= 117; ++x) ASSERT_EQ(px(1, x, y), before[size_t(y * 640 + x)]);
    EXPECT_EQ(std::memcmp(plat::palette_rgb6(), pal.data(), 768), 0);

    // Flags 1: palette untouched. Flags 3: top-left at the cursor.
    fg_setdacs(0, 256, zero);
    fg_erase();
    fg_move(0, 0);
    ASSERT_EQ(fg_showpcx(f.c_str(), 3), 0);
    EXPECT_EQ(plat::palette_rgb6()[5], 0);
    EXPECT_EQ(ink(1).minx >= 0 && ink(1).maxx <= 16 && ink(1).maxy <= 27, true);
    EXPECT_EQ(px(1, 16, 27), before[60 * 640 + 117]);
    fg_erase();
    ASSERT_EQ(fg_showpcx(f.c_str(), 1), 0);
    EXPECT_EQ(px(1, 117, 60), before[60 * 640 + 117]);
    EXPECT_EQ(plat::palette_rgb6()[5], 0);

    // Header and palette readers.
    unsigned char head[128];
    ASSERT_EQ(fg_pcxhead(f.c_str(), head), 0);
    int x1, x2, y1, y2;
    fg_pcxrange(head, &x1, &x2, &y1, &y2);
    EXPECT_EQ((std::vector<int>{x1, x2, y1, y2}), (std::vector<int>{101, 117, 33, 60}));
    unsigned char got[768];
    EXPECT_EQ(fg_pcxpal(f.c_str(), got), 256);
    EXPECT_EQ(std::memcmp(got, pal.data(), 768), 0);

    // DOS names: any case, backslash separator.
    std::string dos = dir_->path().string() + "\\a.tmp";
    EXPECT_EQ(fg_pcxhead(dos.c_str(), head), 0);
}

TEST_F(Gfx, LoadpcxGoesIntoTheOpenBufferAtItsOrigin)
{
    std::vector<uint8_t> pixels = test_pixels(9, 5), pal = test_palette();
    write("pic.pcx", plat::encode_pcx(pixels.data(), 9, 5, pal.data(), 200, 100));
    std::vector<uint8_t> mem(9 * 5, 0);
    fg_vbopen(fg_vbdefine(mem.data(), 9, 5));
    ASSERT_EQ(fg_loadpcx(path("PIC.PCX").c_str(), 1), 0);
    fg_vbclose();
    EXPECT_TRUE(mem == pixels);
    EXPECT_EQ(ink(0).count, 0);
}

TEST_F(Gfx, BadPicturesAreRejectedCleanly)
{
    unsigned char head[128];
    EXPECT_EQ(fg_pcxhead(path("missing.pcx").c_str(), head), -1);
    EXPECT_EQ(fg_showpcx(path("missing.pcx").c_str(), 0), 1);
    EXPECT_EQ(fg_pcxpal(path("missing.pcx").c_str(), head), -1);

    // A window picture file starts life as one byte holding 1.
    write("a.tmp", {1});
    EXPECT_EQ(fg_pcxhead(path("a.tmp").c_str(), head), -2);
    std::vector<uint8_t> before = page_copy(0);
    EXPECT_EQ(fg_showpcx(path("a.tmp").c_str(), 3), 2);
    EXPECT_EQ(fg_pcxpal(path("a.tmp").c_str(), head), -2);
    EXPECT_TRUE(page_copy(0) == before);

    // Truncated data, impossible sizes and a missing wanted palette.
    std::vector<uint8_t> pixels = test_pixels(11, 4), pal = test_palette();
    std::vector<uint8_t> good = plat::encode_pcx(pixels.data(), 11, 4, pal.data());
    std::vector<uint8_t> cut(good.begin(), good.begin() + 135);
    write("cut.pcx", cut);
    EXPECT_EQ(fg_showpcx(path("cut.pcx").c_str(), 1), 2);
    std::vector<uint8_t> nopal(good.begin(), good.end() - 769);
    write("nopal.pcx", nopal);
    EXPECT_EQ(fg_showpcx(path("nopal.pcx").c_str(), 0), 2);
    EXPECT_EQ(fg_showpcx(path("nopal.pcx").c_str(), 1), 0);
    std::vector<uint8_t> huge = good;
    huge[8] = 0xFF, huge[9] = 0xFF, huge[10] = 0xFF, huge[11] = 0xFF;
    write("huge.pcx", huge);
    EXPECT_EQ(fg_showpcx(path("huge.pcx").c_str(), 1), 2);
    EXPECT_EQ(fg_makepcx(700, 800, 0, 10, path("off.pcx").c_str()), 1);
    EXPECT_EQ(fg_makepcx(0, 10, 0, 10, path("no/such/dir/x.pcx").c_str()), 1);
}

TEST_F(Gfx, LibraryLookupAcrossChainedBlocks)
{
    std::vector<uint8_t> pal = test_palette();
    std::vector<plat::LibraryMember> members;
    for (int i = 0; i < 70; ++i) {  // three directory blocks
        std::vector<uint8_t> b(size_t(10 + i), uint8_t(i));
        members.push_back({"M" + std::to_string(i) + ".BIN", b});
    }
    std::vector<uint8_t> pixels = test_pixels(5, 3);
    members.push_back({"BIGMAP1.PCX", plat::encode_pcx(pixels.data(), 5, 3, pal.data(), 0, 0)});
    members.push_back({"WINDOW.FGF", std::vector<uint8_t>(300, 0xAB)});
    ASSERT_TRUE(plat::write_library(path("dkova.dat"), members));
    EXPECT_THROW(plat::build_library({{"THIRTEENCHARS", {}}}), std::invalid_argument);

    int h = fgi_open(path("DKOVA.DAT").c_str());
    ASSERT_GE(h, 1);
    EXPECT_EQ(fgi_filesize("M0.BIN", h), 10);
    EXPECT_EQ(fgi_filesize("m69.bin", h), 79);  // third block, any case
    EXPECT_EQ(fgi_filesize("MAP1.PCX", h), 0);  // exact names, no substrings
    EXPECT_EQ(fgi_filesize("M6", h), 0);

    // The read position starts at the member and never passes its end.
    ASSERT_EQ(fgi_filesize("window.fgf", h), 300);
    std::vector<uint8_t> buf(400, 0);
    EXPECT_EQ(fgi_readnext(buf.data(), 128, h), 128);
    EXPECT_EQ(fgi_readnext(buf.data() + 128, 400, h), 172);
    EXPECT_EQ(fgi_readnext(buf.data(), 10, h), 0);
    EXPECT_EQ(buf[299], 0xAB);
    EXPECT_EQ(buf[300], 0);

    // Pictures from the library, and the fall-back signals.
    fg_move(10, 10);
    EXPECT_EQ(fgi_showpcx("bigmap1.pcx", 3, h), 0);
    EXPECT_EQ(px(0, 14, 12), pixels[2 * 5 + 4]);
    EXPECT_EQ(fgi_showpcx("nothere.pcx", 1, h), 1);
    EXPECT_EQ(fgi_showpcx("M1.BIN", 1, h), 2);
    EXPECT_EQ(fgi_loadpcx("BIGMAP1.PCX", 1, h + 1), 1);
    fgi_close(h);
    EXPECT_EQ(fgi_filesize("M0.BIN", h), 0);
    EXPECT_EQ(fgi_open(path("missing.dat").c_str()), 0);
}

TEST_F(Gfx, DamagedLibrariesDoNotCrashOrHang)
{
    std::vector<plat::LibraryMember> members;
    for (int i = 0; i < 40; ++i) members.push_back({"N" + std::to_string(i), {uint8_t(i)}});
    std::vector<uint8_t> lib = plat::build_library(members);
    const size_t second = 33 * 24, link = second + 32 * 24 + 12;
    lib[link] = uint8_t(second & 0xFF);  // the second block links to itself
    lib[link + 1] = uint8_t(second >> 8);
    lib[24 + 19] = 0x7F;                 // member N1 placed far past the end
    write("loop.dat", lib);
    int h = fgi_open(path("loop.dat").c_str());
    ASSERT_GE(h, 1);
    EXPECT_EQ(fgi_filesize("N39", h), 1);
    EXPECT_EQ(fgi_filesize("N1", h), 0);
    fgi_close(h);

    lib[link] = 0xF0;                    // link beyond the end of the file
    lib[link + 2] = 0x10;
    write("odd.dat", lib);
    h = fgi_open(path("odd.dat").c_str());
    ASSERT_GE(h, 1);
    EXPECT_EQ(fgi_filesize("N35", h), 1);
    write("short.dat", {1, 2, 3});
    int h2 = fgi_open(path("short.dat").c_str());
    ASSERT_GE(h2, 1);
    EXPECT_EQ(fgi_filesize("A.PCX", h2), 0);
}
