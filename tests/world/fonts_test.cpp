// The committed fonts load through the program's font loader and have the
// sizes the screens are laid out for.
#include "platform/fg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(CommittedFonts, LoadWithTheirSizes)
{
    struct Case {
        const char* file;
        int cell, width_W, width_M, width_i;
    };
    const Case cases[] = {
        {"TINY.FGF", 7, 5, 5, 5},
        {"WINDOW.FGF", 10, 11, 10, 3},
        {"NORMAL.FGF", 10, 9, 8, 2},
        {"ARIAL9.FGF", 10, 9, 9, 2},
    };
    for (const Case& c : cases) {
        // An unopened file reads as an empty vector, so a missing font fails the assertion below
        // rather than the decoder.
        const std::vector<uint8_t> bytes = slurp(std::string(VARNOK_SOURCE_DIR) + "/data/fonts/" + c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        plat::FontData font;
        // The bytes must decode as the font format on their own, apart from the loader that
        // defines them next.
        ASSERT_TRUE(plat::decode_vkf1(bytes.data(), bytes.size(), font)) << c.file;
        // The loader returns a handle, which must be positive for the font to be usable.
        const int h = fgf_define(bytes.data(), long(bytes.size()));
        ASSERT_GT(h, 0) << c.file;
        // The height and width calls below measure whichever font is selected.
        fgf_select(h);
        EXPECT_EQ(fgf_height("H", 1), c.cell) << c.file;
        EXPECT_EQ(fgf_width("W", 1), c.width_W) << c.file;
        EXPECT_EQ(fgf_width("M", 1), c.width_M) << c.file;
        EXPECT_EQ(fgf_width("i", 1), c.width_i) << c.file;
        // Each font is unloaded before the next case defines another.
        fgf_unload(h);
    }
    // The desktop's " KORVAN " box holds the title in the window font.
    const std::vector<uint8_t> window = slurp(std::string(VARNOK_SOURCE_DIR) + "/data/fonts/WINDOW.FGF");
    const int h = fgf_define(window.data(), long(window.size()));
    fgf_select(h);
    // The second argument is the character count: " KORVAN " is 8 characters, spaces included.
    EXPECT_LE(fgf_width(" KORVAN ", 8), 60);
    fgf_unload(h);
}
