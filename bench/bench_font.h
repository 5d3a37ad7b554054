// A font for the benchmarks that draw text: proportional, of the size of the
// program's fonts. Header only, since each benchmark is a program of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/fg.h"

inline int make_bench_font(int ascent, int descent)
{
    plat::FontData f;
    f.ascent = static_cast<uint8_t>(ascent);
    f.descent = static_cast<uint8_t>(descent);
    f.default_advance = 6;
    for (int c = f.first; c <= f.last; ++c) {
        plat::FontGlyph g;
        g.advance = static_cast<uint8_t>(5 + c % 3);
        g.width = static_cast<uint8_t>(g.advance - 1);
        for (int i = 0; i < (ascent + descent) * g.width; ++i)
            g.bits.push_back(static_cast<uint8_t>((i * c) % 3 == 0));
        f.glyphs.push_back(g);
    }
    std::vector<uint8_t> bytes = plat::encode_vkf1(f);
    return fgf_define(bytes.data(), static_cast<long>(bytes.size()));
}
