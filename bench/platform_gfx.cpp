// Speed of the graphics layer's hot paths: a full-page transfer, a clipped
// 32 x 32 picture and a line of 80 characters.
#include <benchmark/benchmark.h>

#include "platform/fg.h"

namespace {

// Page 0 is filled with i * 7 truncated to a byte, so the pages hold varied pixels rather than one
// colour.
void set_up_screen()
{
    plat::reset_graphics();
    fg_setmode(24);
    uint8_t* p = plat::page_pixels_mutable(0);
    for (int i = 0; i < plat::kScreenW * plat::kScreenH; ++i) p[i] = uint8_t(i * 7);
}

// Every character code from first to last gets a glyph 10 rows high, with an advance of 6, 7 or 8
// by c % 3 and a width one less; code 65, for example, has an advance of 8, a width of 7 and 70
// bits.
int make_font()
{
    plat::FontData f;
    f.ascent = 8;
    f.descent = 2;
    f.default_advance = 6;
    for (int c = f.first; c <= f.last; ++c) {
        plat::FontGlyph g;
        g.advance = 6 + c % 3;
        g.width = uint8_t(g.advance - 1);
        for (int i = 0; i < 10 * g.width; ++i) g.bits.push_back(uint8_t((i * c) % 3 == 0));
        f.glyphs.push_back(g);
    }
    std::vector<uint8_t> bytes = plat::encode_vkf1(f);
    return fgf_define(bytes.data(), long(bytes.size()));
}

void BM_TransferFullPage(benchmark::State& state)
{
    set_up_screen();
    for (auto _ : state) {
        // The whole 640 x 400 area of page 0 goes to page 1, and one pixel of page 1 is read so
        // that the copy is used.
        fg_transfer(0, 639, 0, 399, 0, 399, 0, 1);
        benchmark::DoNotOptimize(plat::page_pixels(1)[1234]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 400);
}
BENCHMARK(BM_TransferFullPage);

void BM_ClippedImage32(benchmark::State& state)
{
    set_up_screen();
    std::vector<uint8_t> bm(32 * 32);
    // Bytes at indices divisible by 5 are zero, which the line's own comment counts as
    // transparent.
    for (size_t i = 0; i < bm.size(); ++i) bm[i] = uint8_t(i % 5 ? i : 0);  // some transparency
    fg_setclip(10, 600, 10, 380);
    int n = 0;
    for (auto _ : state) {
        // x runs from 5 to 260 and y from 40 to 167, so at n = 0 the picture starts at x 5 and its
        // columns 5 to 9 fall left of the clip edge at 10.
        fg_move(5 + (n & 255), 40 + (n & 127));  // partly clipped at times
        fg_clpimage(bm.data(), 32, 32);
        ++n;
    }
}
BENCHMARK(BM_ClippedImage32);

void BM_PrintText80(benchmark::State& state)
{
    set_up_screen();
    fgf_select(make_font());
    fg_setcolor(15);
    const char text[] = "Mission 12: strike the bridge at Korvan, escort of four, return via waypoint 17.";
    // The count of 80 passed to the print depends on the text being exactly that long.
    static_assert(sizeof text - 1 == 80);
    for (auto _ : state) {
        fg_move(4, 200);
        fgf_printc(text, 80);
    }
    fgf_unload(-1);
}
BENCHMARK(BM_PrintText80);

void BM_TextWidth80(benchmark::State& state)
{
    set_up_screen();
    fgf_select(make_font());
    const char text[] = "Mission 12: strike the bridge at Korvan, escort of four, return via waypoint 17.";
    for (auto _ : state) benchmark::DoNotOptimize(fgf_width(text, 80));
    fgf_unload(-1);
}
BENCHMARK(BM_TextWidth80);

}  // namespace
