// What the benchmarks that draw windows share: a proportional font of the
// size of the program's fonts, and the window table made and freed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/fg.h"
#include "kit/kit_globals.h"
#include "views/window_kinds.h"
#include "windows/mwindow.h"

namespace bench_windows {

inline int make_font(int ascent, int descent)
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

// A fresh 640 x 400 screen with virtual buffers, and the regular, bold and
// tiny fonts.
inline void start_screen()
{
    plat::reset_graphics();
    fg_setmode(24);
    fg_vbinit();
    regsys = make_font(8, 2);
    boldsys = regsys;
    tiny = make_font(6, 1);
}

// Every slot of the window table as an empty window with its kind's contents.
inline void make_empty_windows()
{
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        Window[i] = new mwindow();
        Window[i]->contents = &contents_of_kind(i);
        Window[i]->init(0, 0, 0, 0, 0, "", -1, -1, -1, "", "", "");
    }
}

// Frees every window with its memory pictures.
inline void release_windows()
{
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        delete Window[i];
        Window[i] = nullptr;
        delete[] winbuffer[i];
        winbuffer[i] = nullptr;
        delete[] image_holder[i];
        image_holder[i] = nullptr;
    }
}

}  // namespace bench_windows
