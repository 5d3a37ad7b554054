#include <array>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/screen.h"
#include "shell/shell_fixture.h"
#include "kit/kit_globals.h"

using ScreenTest = ShellTest;

TEST_F(ScreenTest, ScreenShotNamesStartAtTheCountAndSkipTakenNames)
{
    struct Case {
        std::vector<std::string> present;
        std::string expected;
    };
    const Case cases[] = {
        {{}, "kova0.pcx"},
        {{"kova0.pcx", "kova1.pcx", "kova2.pcx"}, "kova3.pcx"},
        {{"kova5.pcx"}, "kova1.pcx"},
        {{"kova1.pcx"}, "kova2.pcx"},
    };
    int n = 0;
    for (const Case& c : cases) {
        TempDir sub("shot" + std::to_string(n++), TempDir::Enter);
        for (const std::string& p : c.present)
            sub.write(p, {1});
        EXPECT_EQ(screen_shot(0), 1);
        EXPECT_TRUE(sub.exists(c.expected)) << c.expected;
        unsigned char header[128];
        EXPECT_EQ(fg_pcxhead(c.expected.c_str(), header), 0);
    }
}

TEST_F(ScreenTest, ClippingIsOneDeep)
{
    fg_setclip(10, 20, 30, 40);
    EXPECT_EQ(clipping(push, 0, 5, 0, 5), 1);
    rect r;
    fg_getclip(&r);
    EXPECT_EQ(r.x1, 0);
    EXPECT_EQ(r.x2, 5);
    EXPECT_EQ(clipping(push), 0);  // push twice
    EXPECT_EQ(clipping(pop), 1);
    fg_getclip(&r);
    EXPECT_EQ(r.x1, 10);
    EXPECT_EQ(r.y2, 40);
    EXPECT_EQ(clipping(pop), 0);  // pop without push
    EXPECT_EQ(clipping(push), 1); // -1: save only
    fg_getclip(&r);
    EXPECT_EQ(r.x1, 10);
    EXPECT_EQ(clipping(pop), 1);
}

TEST_F(ScreenTest, RectFormsUseTheKitOrder)
{
    fg_setcolor(9);
    fg_clprect(rect{5, 6, 7, 8});  // x 5..7, y 6..8
    EXPECT_EQ(px(0, 5, 6), 9);
    EXPECT_EQ(px(0, 7, 8), 9);
    EXPECT_EQ(px(0, 8, 8), 0);
    EXPECT_EQ(px(0, 7, 9), 0);
}

TEST_F(ScreenTest, FadeTakesSixtyFourStepsAndEndsOnThePicturePalette)
{
    std::vector<uint8_t> pal(768, 0);
    pal[0] = 63;   // a component of 63 rises for 63 steps
    pal[1] = 1;    // a component of 1 rises at the last step only
    std::vector<uint8_t> pixels(16, 5);
    dir->write("title.pcx", plat::encode_pcx(pixels.data(), 4, 4, pal.data()));
    // Every step stalls once.
    const uint64_t start = hb.clock_ms();
    fadein("title.pcx", 16);
    EXPECT_EQ(hb.clock_ms() - start, 64u * 16u);
    const uint8_t* now = plat::palette_rgb6();
    EXPECT_EQ(now[0], 63);
    EXPECT_EQ(now[1], 1);
    EXPECT_EQ(now[2], 0);
    EXPECT_EQ(px(0, 0, 0), 5);
}

namespace {

// A backend that notes the first four colour components in force each time
// the fade stalls, that is before each step's colours are loaded.
class FadeSteps : public plat::Backend {
public:
    void present() override {}
    void pump() override {}
    uint64_t now_ms() override { return clock_; }
    void sleep_ms(uint32_t ms) override
    {
        clock_ += ms;
        const uint8_t* p = plat::palette_rgb6();
        seen.push_back({p[0], p[1], p[2], p[3]});
    }
    std::vector<std::array<int, 4>> seen;

private:
    uint64_t clock_ = 0;
};

}  // namespace

// Every step, not only the end: a component with target t is 0 until the
// last t steps and rises by one in each of them.
TEST_F(ScreenTest, FadeRaisesEachComponentInItsLastSteps)
{
    std::vector<uint8_t> pal(768, 0);
    pal[0] = 63;
    pal[1] = 1;
    pal[2] = 32;
    std::vector<uint8_t> pixels(16, 5);
    dir->write("title.pcx", plat::encode_pcx(pixels.data(), 4, 4, pal.data()));
    FadeSteps probe;
    plat::set_backend(&probe);
    fadein("title.pcx", 1);
    plat::set_backend(&hb);
    ASSERT_EQ(probe.seen.size(), 64u);
    const auto after = [](int steps, int t) { return std::max(0, steps + t - 64); };
    for (int k = 0; k < 64; ++k)  // before step k: k steps done
        EXPECT_EQ(probe.seen[k], (std::array<int, 4>{after(k, 63), after(k, 1), after(k, 32), 0})) << k;
    const uint8_t* now = plat::palette_rgb6();
    EXPECT_EQ((std::array<int, 4>{now[0], now[1], now[2], now[3]}), (std::array<int, 4>{63, 1, 32, 0}));
}

TEST_F(ScreenTest, ProgressBarGrowsNeverShrinksAndRestoresTheScreen)
{
    shell_test::write_startup_files();
    regsys = boldsys = fgf_load("ARIAL9.FGF");
    fg_setcolor(77);
    fg_clprect(0, 639, 0, 399);
    const std::vector<uint8_t> before(plat::page_pixels(0), plat::page_pixels(0) + 640 * 400);
    const int X = 189, Y = 169;
    mem_req = 0;
    mouse_to(1);
    progress_box(0, "Working");
    EXPECT_EQ(mem_req, 15921);  // the saved area's size, announced first
    EXPECT_EQ(mouse_shape, 0);  // the hourglass while the panel is up
    progress_box(2, 50, 100);
    EXPECT_EQ(px(0, X + 16, Y + 30), 4);
    EXPECT_EQ(px(0, X + 16 + 114, Y + 30), 4);
    EXPECT_NE(px(0, X + 16 + 120, Y + 30), 4);
    progress_box(2, 10, 100);  // smaller: the bar stays
    EXPECT_EQ(px(0, X + 16 + 114, Y + 30), 4);
    progress_box(2, 500, 100);  // clamped: a full bar
    EXPECT_EQ(px(0, X + 244, Y + 30), 4);
    progress_box(2, 5, 0);      // no total: nothing breaks
    progress_box(1);
    EXPECT_EQ(mouse_shape, 1);  // the arrow again
    const std::vector<uint8_t> after(plat::page_pixels(0), plat::page_pixels(0) + 640 * 400);
    EXPECT_EQ(before, after);
    fgf_unload(-1);
    regsys = boldsys = 0;
}
