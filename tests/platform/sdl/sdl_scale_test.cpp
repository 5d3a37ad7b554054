// The page in windows of any size: the largest picture of the page's shape,
// crisp at whole-number scales, smooth at others, black only at the edges.
#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>

#include "platform/fg.h"
#include "platform/input.h"
#include "platform/sdl/sdl_backend.h"

namespace {

uint32_t scaled_pixel_at(SDL_Renderer* r, int x, int y)
{
    SDL_Rect one{x, y, 1, 1};
    uint32_t px = 0;
    EXPECT_EQ(SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0) << SDL_GetError();
    return px & 0xffffff;
}

}  // namespace

TEST(SdlScale, WholeNumberScalesOnly)
{
    const struct {
        int w, h;
        bool fractional;
    } cases[] = {
        {640, 400, false},  {1280, 800, false}, {1920, 1200, false},
        {1366, 768, true},  {1920, 1080, true},  // height-limited: 1.92, 2.7
        {1300, 800, false},                      // 2 by height, a band each side
        {1280, 900, false},                      // 2 by width, bands above and below
        {700, 400, false},  {641, 401, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::sdl::scale_is_fractional(c.w, c.h), c.fractional) << c.w << " x " << c.h;
}

TEST(SdlScale, TheWindowOpensAtTheLargestSizeThatFitsWholeScalesFirst)
{
    const struct {
        int display_w, display_h;
        int w, h;
    } cases[] = {
        {1366, 768, 1229, 768},    // a laptop: 1228.8 rounded, not 640 x 400
        {1280, 720, 1152, 720},
        {1024, 768, 1024, 640},    // width-limited
        {800, 600, 800, 500},
        {1279, 799, 1278, 799},    // a pixel short of twice the page: 1278.4
        {1280, 800, 1280, 800},    // twice the page exactly
        {1920, 1080, 1280, 800},   // twice the page rather than 1728 x 1080
        {1920, 1200, 1920, 1200},
        {2560, 1440, 1920, 1200},  // three times
        {3840, 2160, 3200, 2000},  // five times
        {640, 400, 640, 400},
        {600, 380, 640, 400},      // never below the page
        {0, 0, 1280, 800},         // not known
        {-1, 900, 1280, 800},
    };
    for (const auto& c : cases) {
        const plat::sdl::WindowSize s = plat::sdl::opening_window_size(c.display_w, c.display_h);
        EXPECT_EQ(s.w, c.w) << c.display_w << " x " << c.display_h;
        EXPECT_EQ(s.h, c.h) << c.display_w << " x " << c.display_h;
    }
}

TEST(SdlScale, ALaptopWindowIsFilledSmoothly)
{
    plat::reset_graphics();
    plat::reset_input();
    plat::sdl::SdlBackend sdl;
    std::string error;
    ASSERT_TRUE(sdl.open(&error)) << error;
    plat::set_backend(&sdl);
    fg_setmode(24);
    fg_setrgb(5, 63, 0, 0);    // red
    fg_setrgb(6, 0, 0, 63);    // blue
    // Left half red, right half blue.
    fg_setcolor(5);
    fg_clprect(0, 319, 0, 399);
    fg_setcolor(6);
    fg_clprect(320, 639, 0, 399);
    SDL_Window* window = sdl.sdl_window();
    SDL_Renderer* renderer = sdl.sdl_renderer();

    // 1366 x 768: the picture is 1228.8 x 768, from x 68.6 on.
    SDL_SetWindowSize(window, 1366, 768);
    SDL_PumpEvents();
    plat::present_now();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    ASSERT_EQ(ow, 1366);
    ASSERT_EQ(oh, 768);
    EXPECT_EQ(scaled_pixel_at(renderer, 30, 384), 0u);           // the band at the edge
    EXPECT_EQ(scaled_pixel_at(renderer, 1340, 384), 0u);
    EXPECT_EQ(scaled_pixel_at(renderer, 80, 5), 0xff0000u);      // the page reaches the top and the side
    EXPECT_EQ(scaled_pixel_at(renderer, 1290, 760), 0x0000ffu);
    // Smooth: the two halves blend where they meet (x 683).
    bool blended = false;
    for (int x = 676; x <= 690; ++x) {
        const uint32_t p = scaled_pixel_at(renderer, x, 384);
        blended |= p != 0xff0000u && p != 0x0000ffu;
    }
    EXPECT_TRUE(blended);
    // The mouse: a window point inside the picture names the page pixel it
    // shows, page x = (window x - the picture's left) / 1.92, down to whole
    // pixels, at both ends and across a pixel's edge.
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 1.92f);
    int left = 0, top = 0;
    SDL_RenderLogicalToWindow(renderer, 0, 0, &left, &top);
    EXPECT_TRUE(left == 68 || left == 69) << left;   // 1366 less 1228.8, halved
    EXPECT_EQ(top, 0);
    fg_mouselim(0, 639, 0, 399);
    for (const auto& [wx, wy] : {std::pair{left + 2, 1}, std::pair{left + 616, 384},
                                 std::pair{left + 617, 385}, std::pair{left + 1227, 767}}) {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.windowID = SDL_GetWindowID(window);
        m.motion.x = wx;
        m.motion.y = wy;
        SDL_PushEvent(&m);
        int x = -1, y = -1, held = 0;
        fg_mousepos(&x, &y, &held);
        EXPECT_EQ(x, int((wx - left) / 1.92)) << wx;
        EXPECT_EQ(y, int(wy / 1.92)) << wy;
    }

    // 1280 x 800: twice the page, crisp.
    SDL_SetWindowSize(window, 1280, 800);
    SDL_PumpEvents();
    plat::present_now();
    for (int x = 636; x <= 643; ++x) {
        const uint32_t p = scaled_pixel_at(renderer, x, 400);
        EXPECT_TRUE(p == 0xff0000u || p == 0x0000ffu) << x;
    }
    EXPECT_EQ(scaled_pixel_at(renderer, 639, 400), 0xff0000u);
    EXPECT_EQ(scaled_pixel_at(renderer, 640, 400), 0x0000ffu);

    plat::set_backend(nullptr);
    sdl.close();
    plat::reset_input();
    plat::reset_graphics();
}
