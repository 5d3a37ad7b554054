// fontconv: turns a BDF bitmap font into our VKF1 font file.
//
//   fontconv [--tight] <in.bdf> <out.FGF>
//
// --tight: a glyph whose ink starts right of the pen loses one column of that
// left margin (its left offset and its advance one less), so that letters
// stand one blank column apart instead of two. NORMAL.FGF is made so: the
// labels of the windows are laid out for a regular font that narrow.
//
// The committed fonts under data/fonts/ were made with it from the Debian
// X11 bitmap fonts (pcf2bdf turns their .pcf.gz files into BDF); see
// data/fonts/README. Only codes 32..126 are kept. Ascent and descent come from
// the ink of those glyphs, so the cell is as tight as the font allows.
#include "platform/fg.h"
#include "kit/kit_globals.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct BdfGlyph {
    int advance = 0;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    std::vector<std::string> rows;      // hex rows, top first
};

bool bit_at(const BdfGlyph& g, int col, int row)
{
    const std::string& hex = g.rows[static_cast<size_t>(row)];
    const size_t nibble = static_cast<size_t>(col) / 4;
    if (nibble >= hex.size()) return false;
    const int v = std::stoi(hex.substr(nibble, 1), nullptr, 16);
    return (v >> (3 - col % 4)) & 1;
}

bool read_bdf(const std::string& path, std::map<int, BdfGlyph>& out, std::string& err)
{
    std::ifstream in(path);
    if (!in) { err = "cannot open " + path; return false; }
    std::string line;
    int encoding = -1;
    BdfGlyph g;
    bool in_bitmap = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (in_bitmap) {
            if (key == "ENDCHAR") {
                in_bitmap = false;
                if (encoding >= 32 && encoding <= 126) {
                    if (static_cast<int>(g.rows.size()) != g.h) {
                        err = "bad bitmap of glyph " + std::to_string(encoding);
                        return false;
                    }
                    out[encoding] = g;
                }
            } else {
                g.rows.push_back(key);
            }
            continue;
        }
        if (key == "STARTCHAR") { g = BdfGlyph{}; encoding = -1; }
        else if (key == "ENCODING") words >> encoding;
        else if (key == "DWIDTH") words >> g.advance;
        else if (key == "BBX") words >> g.w >> g.h >> g.xoff >> g.yoff;
        else if (key == "BITMAP") in_bitmap = true;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool tight = argc == 4 && std::string(argv[1]) == "--tight";
    if (argc != 3 && !tight) {
        std::fprintf(stderr, "usage: fontconv [--tight] <in.bdf> <out.FGF>\n");
        return 2;
    }
    const char* in_path = argv[tight ? 2 : 1];
    const char* out_path = argv[tight ? 3 : 2];
    std::map<int, BdfGlyph> glyphs;
    std::string err;
    if (!read_bdf(in_path, glyphs, err)) {
        std::fprintf(stderr, "fontconv: %s\n", err.c_str());
        return 1;
    }
    if (!glyphs.count(' ')) {
        std::fprintf(stderr, "fontconv: %s has no space glyph\n", in_path);
        return 1;
    }

    // Ink extent above and below the baseline over every kept glyph.
    int ascent = 0, descent = 0;
    bool mono = true;
    const int first_advance = glyphs.begin()->second.advance;
    for (const auto& [code, g] : glyphs) {
        if (g.advance != first_advance) mono = false;
        for (int r = 0; r < g.h; ++r)
            for (int c = 0; c < g.w; ++c)
                if (bit_at(g, c, r)) {
                    const int height = g.yoff + g.h - 1 - r;   // 0 = baseline row
                    ascent = std::max(ascent, height + 1);
                    descent = std::max(descent, -height);
                }
    }

    plat::FontData font;
    font.first = 32;
    font.last = 126;
    font.ascent = static_cast<uint8_t>(ascent);
    font.descent = static_cast<uint8_t>(descent);
    font.default_advance = static_cast<uint8_t>(glyphs.at(' ').advance);
    font.flags = mono ? 1 : 0;
    const int cell = ascent + descent;
    for (int code = 32; code <= 126; ++code) {
        plat::FontGlyph out;
        auto it = glyphs.find(code);
        if (it == glyphs.end()) {
            out.advance = font.default_advance;
            font.glyphs.push_back(out);
            continue;
        }
        const BdfGlyph& g = it->second;
        if (g.w > 32) {
            std::fprintf(stderr, "fontconv: glyph %d wider than 32\n", code);
            return 1;
        }
        const int trim = tight && g.w > 0 && g.xoff >= 1 ? 1 : 0;
        out.advance = static_cast<uint8_t>(g.advance - trim);
        out.width = static_cast<uint8_t>(g.w);
        out.left = static_cast<int8_t>(g.xoff - trim);
        out.bits.assign(static_cast<size_t>(cell * g.w), 0);
        for (int r = 0; r < g.h; ++r)
            for (int c = 0; c < g.w; ++c)
                if (bit_at(g, c, r)) {
                    const int height = g.yoff + g.h - 1 - r;
                    const int row = ascent - 1 - height;
                    out.bits[static_cast<size_t>(row * g.w + c)] = 1;
                }
        font.glyphs.push_back(std::move(out));
    }

    const std::vector<uint8_t> bytes = plat::encode_vkf1(font);
    FILE* f = std::fopen(out_path, "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "fontconv: cannot write %s\n", out_path);
        return 1;
    }
    std::printf("%s: ascent %d, descent %d, %zu bytes\n", out_path, ascent, descent, bytes.size());
    return 0;
}
