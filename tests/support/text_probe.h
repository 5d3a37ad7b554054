// Reading a text off the visible page: the text expected is drawn by the
// kit itself (raised, as values are shown) on the hidden page over the same
// background, and the two pages are compared over a rectangle. The hidden
// page and the layer's drawing state are put back afterwards, so that a
// test may probe while the program waits for input.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "kit/widget.h"
#include "platform/fg.h"

namespace shell_test {

// A rectangle of the screen, edges included.
struct probe_rect {
    int x1, x2, y1, y2;
};

// True when the visible page shows, over r, exactly what print3d(x, y,
// text, 1) in font font with the justification (jh, jv) draws there over
// what paint_background draws on the hidden page (clipped to r).
inline bool shows_text_over(const probe_rect& r, const std::function<void()>& paint_background, int font, int jh,
                            int jv, int x, int y, const char* text)
{
    const int visual = plat::visual_page();
    const int scratch = visual == 0 ? 1 : 0;
    const size_t bytes = static_cast<size_t>(plat::kScreenW) * plat::kScreenH;
    std::vector<uint8_t> kept(plat::page_pixels(scratch), plat::page_pixels(scratch) + bytes);
    const int page = fg_getpage();
    const int colour = fg_getcolor();
    const int old_font = plat::selected_font();
    const int old_jh = plat::justify_horizontal(), old_jv = plat::justify_vertical();
    const plat::ClipRect clip = plat::clip_rect();

    fg_setpage(scratch);
    fg_setclip(r.x1, r.x2, r.y1, r.y2);
    paint_background();
    fgf_select(font);
    fgf_justify(jh, jv);
    print3d(x, y, text, 1);

    bool same = true;
    const uint8_t* a = plat::page_pixels(visual);
    const uint8_t* b = plat::page_pixels(scratch);
    for (int py = r.y1; py <= r.y2 && same; ++py)
        for (int px = r.x1; px <= r.x2 && same; ++px)
            same = a[py * plat::kScreenW + px] == b[py * plat::kScreenW + px];

    std::memcpy(plat::page_pixels_mutable(scratch), kept.data(), bytes);
    fg_setclip(clip.minx, clip.maxx, clip.miny, clip.maxy);
    fgf_justify(old_jh, old_jv);
    if (old_font > 0)
        fgf_select(old_font);
    fg_setcolor(colour);
    fg_setpage(page);
    return same;
}

// The same on a background of colour bg.
inline bool shows_text(const probe_rect& r, int bg, int font, int jh, int jv, int x, int y, const char* text)
{
    return shows_text_over(
        r,
        [&] {
            fg_setcolor(bg);
            fg_clprect(r.x1, r.x2, r.y1, r.y2);
        },
        font, jh, jv, x, y, text);
}

}  // namespace shell_test
