// Converting and presenting one 640 x 400 page through the window backend
// (SDL's dummy video driver unless another one is chosen), and the heap
// allocations each present makes (counted through the C allocator).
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

    Screen()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string error;
        ok = sdl.open(&error);
        if (!ok) return;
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

void present_page(benchmark::State& state, bool palette_each_frame)
{
    Screen screen;
    if (!screen.ok) {
        state.SkipWithError("cannot open the window");
        return;
    }
    screen.sdl.present();   // first present: shows the window, builds the table
    long before = allocations.load();
    int frame = 0;
    for (auto _ : state) {
        if (palette_each_frame) fg_setrgb(1, frame & 63, 0, 0);   // as every fade step does
        screen.sdl.present();
        ++frame;
    }
    state.counters["allocs_per_frame"] =
        double(allocations.load() - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

void BM_PresentPage(benchmark::State& state) { present_page(state, false); }
void BM_PresentPageNewPalette(benchmark::State& state) { present_page(state, true); }

BENCHMARK(BM_PresentPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentPageNewPalette)->Unit(benchmark::kMicrosecond);

}  // namespace
