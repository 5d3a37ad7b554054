// Converting and presenting one 640 x 400 page through the window backend
// (SDL's dummy video driver unless another one is chosen), and the heap
// allocations each present makes (counted through the C allocator). The
// page is measured twice: in a window of the page's own size, and in the
// window as it opens on this display (a whole-number scale of the page, or
// the largest 16:10 size that fits), which costs the scaling too; the label
// names the window's size. The backend leaves the window as it is when it
// shows the picture already, so each measured present follows a change: a
// point of the page drawn in another colour (its last point, so that the
// comparison with the shown page reads all of it first), or the palette.
// Beside them, the present that is passed over: the page drawn again to the
// picture the window shows, as on every pass of a held button.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/fg.h"
#include "platform/input.h"
#include "platform/sdl/sdl_backend.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<long> allocations{0};
}

extern "C" void* malloc(size_t n)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t m)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, m);
}
extern "C" void* realloc(void* p, size_t n)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
extern "C" void free(void* p) { __libc_free(p); }

namespace {

struct Screen {
    plat::sdl::SdlBackend sdl;
    bool ok = false;

    // page_size: the window is set to 640 x 400 instead of the size it
    // opens at.
    explicit Screen(bool page_size)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string error;
        ok = sdl.open(&error);
        if (!ok) return;
        if (page_size) SDL_SetWindowSize(sdl.sdl_window(), plat::kScreenW, plat::kScreenH);
        // Not installed as the layer's backend: only the presents below count.
        plat::reset_graphics();
        fg_setmode(24);
        uint8_t* p = plat::page_pixels_mutable(plat::visual_page());
        for (int i = 0; i < plat::kScreenW * plat::kScreenH; ++i) p[i] = uint8_t(i * 7 + i / 640);
        static const unsigned char arrow[16 * 16] = {15};
        fg_mouse256(arrow, 16, 16, 1, 1);
        fg_mouseini();
        fg_mousemov(320, 200);
        fg_mousevis(1);
    }
    ~Screen() { sdl.close(); }
};

// What changes before each present.
enum class Change { Point, SamePoint, Palette };

void present_page(benchmark::State& state, bool page_size, Change change)
{
    Screen screen(page_size);
    if (!screen.ok) {
        state.SkipWithError("cannot open the window");
        return;
    }
    screen.sdl.present();   // first present: shows the window, builds the table
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(screen.sdl.sdl_renderer(), &w, &h);
    state.SetLabel("window " + std::to_string(w) + "x" + std::to_string(h));
    const int last_x = plat::kScreenW - 1, last_y = plat::kScreenH - 1;
    const int shown_colour = fg_getpixel(last_x, last_y);
    long before = allocations.load();
    int frame = 0;
    for (auto _ : state) {
        switch (change) {
        case Change::Point:
            fg_setcolor(frame & 1 ? shown_colour : shown_colour ^ 1);
            fg_point(last_x, last_y);
            break;
        case Change::SamePoint:
            fg_setcolor(shown_colour);
            fg_point(last_x, last_y);
            break;
        case Change::Palette:
            fg_setrgb(1, frame & 63, 0, 0);   // as every fade step does
            break;
        }
        screen.sdl.present();
        ++frame;
    }
    state.counters["allocs_per_frame"] =
        double(allocations.load() - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

void BM_PresentPageAt640x400(benchmark::State& state) { present_page(state, true, Change::Point); }
void BM_PresentSamePictureAt640x400(benchmark::State& state) { present_page(state, true, Change::SamePoint); }
void BM_PresentPageAtOpenedSize(benchmark::State& state) { present_page(state, false, Change::Point); }
void BM_PresentPageNewPaletteAtOpenedSize(benchmark::State& state) { present_page(state, false, Change::Palette); }

BENCHMARK(BM_PresentPageAt640x400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentSamePictureAt640x400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentPageAtOpenedSize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentPageNewPaletteAtOpenedSize)->Unit(benchmark::kMicrosecond);

}  // namespace
