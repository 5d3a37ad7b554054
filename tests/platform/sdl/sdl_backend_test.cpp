// Opens the window backend on SDL's dummy video driver, draws, presents,
// reads the picture back and feeds a key, a click and the close button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <utility>

#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "platform/sdl/sdl_backend.h"
#include "kit/screen.h"
#include "kit/kit_globals.h"

namespace {

// Every test of this program is written for SDL's dummy drivers: they are
// chosen before any test starts SDL, also when the program is run outside
// ctest, on a display.
class DummyDrivers : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};
[[maybe_unused]] ::testing::Environment* const dummy_drivers =
    ::testing::AddGlobalTestEnvironment(new DummyDrivers);

uint32_t pixel_at(SDL_Renderer* r, int x, int y)
{
    SDL_Rect one{x, y, 1, 1};
    uint32_t px = 0;
    EXPECT_EQ(SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0) << SDL_GetError();
    return px & 0xffffff;
}

}  // namespace

TEST(SdlBackend, OpensDrawsPresentsAndCloses)
{
    plat::reset_graphics();
    plat::reset_input();
    plat::sdl::SdlBackend sdl;
    std::string error;
    ASSERT_TRUE(sdl.open(&error)) << error;
    plat::set_backend(&sdl);
    EXPECT_FALSE(sdl.window_shown());      // hidden until a graphics mode
    // It opens at the size chosen for the display's usable area.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    const plat::sdl::WindowSize want = plat::sdl::opening_window_size(usable.w, usable.h);
    int opened_w = 0, opened_h = 0;
    SDL_GetWindowSize(sdl.sdl_window(), &opened_w, &opened_h);
    EXPECT_EQ(opened_w, want.w);
    EXPECT_EQ(opened_h, want.h);
    // What follows reads and clicks at the page's own size.
    SDL_SetWindowSize(sdl.sdl_window(), 640, 400);
    SDL_PumpEvents();

    fg_setmode(24);
    EXPECT_TRUE(sdl.window_shown());
    fg_setrgb(5, 63, 0, 0);                // red
    fg_setrgb(6, 0, 63, 0);                // green
    fg_setcolor(5);
    fg_clprect(0, 639, 0, 399);
    // A 2 x 2 green cursor with its hot spot at (1, 1).
    const unsigned char cursor[4] = {6, 6, 6, 6};
    fg_mouse256(cursor, 2, 2, 1, 1);
    EXPECT_EQ(fg_mouseini(), 2);
    fg_mousemov(100, 50);
    fg_mousevis(1);
    plat::present_now();

    SDL_Window* window = sdl.sdl_window();
    SDL_Renderer* renderer = sdl.sdl_renderer();
    ASSERT_NE(renderer, nullptr);
    // Read back in logical coordinates of the window at its scale.
    const int s = 1;
    EXPECT_EQ(pixel_at(renderer, 300 * s, 300 * s), 0xff0000u);
    EXPECT_EQ(pixel_at(renderer, 99 * s, 49 * s), 0x00ff00u);   // the cursor, over the page
    EXPECT_EQ(plat::page_pixels(plat::visual_page())[49 * 640 + 99], 5);   // never in the page

    // A later palette load is shown at once (the colour table follows it),
    // and so is drawing on the visual page in colours already loaded.
    fg_setrgb(5, 0, 0, 63);
    EXPECT_EQ(pixel_at(renderer, 300 * s, 300 * s), 0x0000ffu);
    fg_setcolor(6);
    fg_clprect(0, 639, 0, 399);
    plat::present_now();
    EXPECT_EQ(pixel_at(renderer, 300 * s, 300 * s), 0x00ff00u);
    fg_setcolor(5);
    fg_clprect(0, 639, 0, 399);
    plat::present_now();
    EXPECT_EQ(pixel_at(renderer, 300 * s, 300 * s), 0x0000ffu);
    fg_setrgb(5, 63, 0, 0);

    // A key-down with Alt held gives the hot-key code, and the shift state shows Alt.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LALT;
    e.key.keysym.scancode = SDL_SCANCODE_LALT;
    SDL_PushEvent(&e);
    e.key.keysym.sym = SDLK_f;
    e.key.keysym.scancode = SDL_SCANCODE_F;
    SDL_PushEvent(&e);
    EXPECT_EQ(bios_shift_state() & plat::kAlt, plat::kAlt);
    unsigned char key = 1, aux = 1;
    fg_intkey(&key, &aux);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(aux, 33);

    // Focus loss drops the held Alt.
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.windowID = SDL_GetWindowID(window);
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&f);
    EXPECT_EQ(bios_shift_state() & plat::kAlt, 0);

    // A click counts a press at its position.
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.x = 200;
    b.button.y = 120;
    SDL_PushEvent(&b);
    b.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&b);
    int count = 0, x = 0, y = 0;
    fg_mousebut(1, &count, &x, &y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 120);

    // A window that is not a multiple of the page: black bands, and window
    // coordinates mapped back to the page and kept inside the mouse limits.
    SDL_SetWindowSize(window, 640 * s + 60, 400 * s + 100);
    SDL_PumpEvents();
    plat::present_now();
    EXPECT_EQ(pixel_at(renderer, 10, 10), 0u);
    EXPECT_EQ(pixel_at(renderer, 30 + 300 * s, 50 + 300 * s), 0xff0000u);
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.windowID = SDL_GetWindowID(window);
    // The window point that shows page point (200, 120), at whatever scale
    // the picture has in this window.
    int wx = 0, wy = 0;
    sdl.window_point(200, 120, &wx, &wy);
    b.button.x = wx;
    b.button.y = wy;
    SDL_PushEvent(&b);
    b.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&b);
    fg_mousebut(1, &count, &x, &y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 120);
    fg_mouselim(1, 639, 1, 399);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = SDL_GetWindowID(window);
    m.motion.x = 0;
    m.motion.y = 0;
    SDL_PushEvent(&m);
    fg_mousepos(&x, &y, &count);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);

    // The close button becomes a request for the program's exit path.
    EXPECT_FALSE(plat::close_requested());
    f.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&f);
    fg_getclock();
    EXPECT_TRUE(plat::take_close_request());

    // Text mode hides the window; waits still pass real time.
    long t0 = fg_getclock();
    fg_waitfor(1);
    EXPECT_GE(fg_getclock() - t0, 1);
    fg_setmode(3);
    EXPECT_FALSE(sdl.window_shown());

    plat::set_backend(nullptr);
    sdl.close();
    EXPECT_FALSE(sdl.is_open());
    plat::reset_input();
    plat::reset_graphics();
}

// A present with nothing changed, or with the page drawn again to the same
// picture, leaves the window as it is; a window uncovered, or resized (even
// in one direction only, and before its event is taken in), is shown again whole, and a picture that
// changed is shown. A colour put on the window outside the backend tells
// which.
TEST(SdlBackend, PresentsOnlyWhatTheWindowDoesNotShow)
{
    plat::reset_graphics();
    plat::reset_input();
    plat::sdl::SdlBackend sdl;
    std::string error;
    ASSERT_TRUE(sdl.open(&error)) << error;
    plat::set_backend(&sdl);
    SDL_SetWindowSize(sdl.sdl_window(), 640, 400);
    SDL_PumpEvents();
    fg_setmode(24);
    fg_setrgb(5, 63, 0, 0);
    fg_setrgb(6, 0, 63, 0);
    fg_setcolor(5);
    fg_clprect(0, 639, 0, 399);
    plat::present_now();
    sdl.keep_alive();
    plat::present_now();
    SDL_Renderer* renderer = sdl.sdl_renderer();
    ASSERT_EQ(pixel_at(renderer, 300, 300), 0xff0000u);
    auto overdraw = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
        SDL_RenderClear(renderer);
    };

    overdraw();
    plat::present_now();
    EXPECT_EQ(pixel_at(renderer, 300, 300), 0x0000ffu) << "presented with nothing changed";

    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.windowID = SDL_GetWindowID(sdl.sdl_window());
    f.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&f);
    sdl.keep_alive();
    plat::present_now();
    EXPECT_EQ(pixel_at(renderer, 300, 300), 0xff0000u) << "not shown again when uncovered";

    // A pointer moved only down, or only across, is shown where it went.
    const unsigned char cursor[4] = {6, 6, 6, 6};
    fg_mouse256(cursor, 2, 2, 1, 1);
    fg_mouseini();
    fg_mousemov(100, 50);
    fg_mousevis(1);
    plat::present_now();
    ASSERT_EQ(pixel_at(renderer, 99, 49), 0x00ff00u);
    for (const auto& [x, y] : {std::pair{100, 51}, std::pair{101, 51}}) {
        overdraw();
        fg_mousemov(x, y);
        plat::present_now();
        EXPECT_EQ(pixel_at(renderer, x - 1, y - 1), 0x00ff00u) << "pointer moved to " << x << "," << y;
        EXPECT_EQ(pixel_at(renderer, 300, 300), 0xff0000u) << "pointer moved to " << x << "," << y;
    }

    // Resized both ways, then only taller, then only wider.
    using plat::sdl::WindowSize;
    for (const WindowSize& size : {WindowSize{1280, 800}, WindowSize{1280, 1000}, WindowSize{1500, 1000}}) {
        overdraw();
        SDL_SetWindowSize(sdl.sdl_window(), size.w, size.h);
        plat::present_now();
        EXPECT_EQ(pixel_at(renderer, 600, 600), 0xff0000u) << "not shown again when resized to " << size.w << "x"
                                                           << size.h;
        // The resize's own events, taken in now, ask for it to be shown again;
        // so that no redraw below takes them in first, however long it waits.
        sdl.keep_alive();
        plat::present_now();
        ASSERT_EQ(pixel_at(renderer, 600, 600), 0xff0000u);
    }

    // Drawn again to the same picture: nothing to show. Drawn to another:
    // shown.
    overdraw();
    fg_setcolor(5);
    fg_clprect(0, 639, 0, 399);
    plat::present_now();
    EXPECT_EQ(pixel_at(renderer, 600, 600), 0x0000ffu) << "the same picture presented again";
    fg_setcolor(6);
    fg_clprect(0, 639, 0, 399);
    plat::present_now();
    EXPECT_EQ(pixel_at(renderer, 600, 600), 0x00ff00u) << "a changed picture not shown";

    fg_setmode(3);
    plat::set_backend(nullptr);
    sdl.close();
    plat::reset_input();
    plat::reset_graphics();
}

// A press is timed by when it came in, not by when it is read: one read
// late keeps its own time on the backend's clock.
TEST(SdlBackend, APressReadLateKeepsTheTimeItCameIn)
{
    plat::reset_graphics();
    plat::reset_input();
    plat::sdl::SdlBackend sdl;
    std::string error;
    ASSERT_TRUE(sdl.open(&error)) << error;
    plat::set_backend(&sdl);
    // A time after the backend's start, read on both clocks within one
    // tick of SDL's; the press comes in then and is read once the clock has
    // gone on.
    while (sdl.now_ms() < 2) SDL_Delay(1);
    uint64_t ticks = 0, came_in = 0;
    do {
        ticks = SDL_GetTicks64();
        came_in = sdl.now_ms();
    } while (SDL_GetTicks64() != ticks);
    while (sdl.now_ms() < came_in + 3) SDL_Delay(1);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.x = 10;
    b.button.y = 10;
    b.button.timestamp = static_cast<uint32_t>(ticks);
    ASSERT_EQ(SDL_PeepEvents(&b, 1, SDL_ADDEVENT, 0, 0), 1);   // keeps the stamp given
    sdl.keep_alive();
    const plat::PressTimes p = plat::latest_press(1);
    EXPECT_EQ(p.serial, 1u);
    EXPECT_EQ(p.down_ms, came_in);

    plat::set_backend(nullptr);
    sdl.close();
    plat::reset_input();
    plat::reset_graphics();
}
