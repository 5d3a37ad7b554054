// A box closed with the mouse in the window: the press and the release come
// as separate host events, each seen by its own poll, and the click that
// closed the box is spent before the box returns.
#include <gtest/gtest.h>

#include <SDL.h>

#include <deque>
#include <functional>
#include <stdexcept>

#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/menu.h"
#include "support/program_run.h"
#include "windows/map_settings.h"
#include "windows/mwindow.h"
#include "kit/button.h"

namespace {

// The window backend with host events handed in one step per poll, the way
// a user's press, hold and release reach the program. A step pushes host
// events, checks something, or does nothing (a poll passes).
class OneStepAPoll final : public plat::Backend {
public:
    explicit OneStepAPoll(plat::sdl::SdlBackend& sdl) : sdl_(sdl) {}
    OneStepAPoll& then(std::function<void()> step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }
    OneStepAPoll& polls(int n)
    {
        for (int i = 0; i < n; ++i) steps_.push_back([] {});
        return *this;
    }
    OneStepAPoll& mouse(Uint32 type, int x, int y)
    {
        return then([this, type, x, y] {
            SDL_Event e{};
            e.type = type;
            // The window point that shows page point (x, y), at the scale
            // the window opened at.
            int wx = 0, wy = 0;
            sdl_.window_point(x, y, &wx, &wy);
            if (type == SDL_MOUSEMOTION) {
                e.motion.windowID = SDL_GetWindowID(sdl_.sdl_window());
                e.motion.x = wx;
                e.motion.y = wy;
            } else {
                e.button.windowID = SDL_GetWindowID(sdl_.sdl_window());
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = wx;
                e.button.y = wy;
            }
            SDL_PushEvent(&e);
        });
    }
    // Moved there, pressed, held over a few polls, released.
    OneStepAPoll& click(int x, int y)
    {
        return mouse(SDL_MOUSEMOTION, x, y).polls(2).mouse(SDL_MOUSEBUTTONDOWN, x, y).polls(5)
            .mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    OneStepAPoll& key(SDL_Keycode sym, SDL_Scancode code, bool down = true)
    {
        return then([sym, code, down] {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = sym;
            e.key.keysym.scancode = code;
            SDL_PushEvent(&e);
        });
    }
    bool done() const { return steps_.empty(); }
    int polls_left = 200000;   // a program that never gets on fails the test

    void present() override { sdl_.present(); }
    void pump() override
    {
        if (--polls_left < 0) throw std::runtime_error("the steps never ran out");
        if (!steps_.empty()) {
            std::function<void()> step = std::move(steps_.front());
            steps_.pop_front();
            step();
        }
        sdl_.pump();
    }
    uint64_t now_ms() override { return sdl_.now_ms(); }
    void sleep_ms(uint32_t ms) override { sdl_.sleep_ms(ms); }
    bool wait_input() override { return true; }
    void keep_alive() override { sdl_.keep_alive(); }

private:
    plat::sdl::SdlBackend& sdl_;
    std::deque<std::function<void()>> steps_;
};

int block_font(int ascent, int descent, int advance)
{
    plat::FontData f;
    f.ascent = uint8_t(ascent);
    f.descent = uint8_t(descent);
    f.default_advance = uint8_t(advance);
    for (int c = f.first; c <= f.last; ++c) {
        plat::FontGlyph g;
        g.advance = uint8_t(advance);
        g.width = uint8_t(advance - 1);
        g.bits.assign(size_t(ascent + descent) * g.width, c == ' ' ? 0 : 1);
        f.glyphs.push_back(g);
    }
    std::vector<uint8_t> bytes = plat::encode_vkf1(f);
    return fgf_define(bytes.data(), long(bytes.size()));
}

}  // namespace

TEST(SdlBoxClick, TheClickThatClosesABoxNeverReachesTheWindowBeneath)
{
    plat::reset_graphics();
    plat::reset_input();
    plat::sdl::SdlBackend sdl;
    std::string error;
    ASSERT_TRUE(sdl.open(&error)) << error;
    OneStepAPoll stepped(sdl);
    plat::set_backend(&stepped);
    fg_setmode(24);
    boldsys = block_font(8, 2, 6);
    regsys = block_font(8, 2, 5);
    fgf_select(regsys);
    mouse = fg_mouseini() >= 0 ? 1 : 0;
    ASSERT_EQ(mouse, 1);

    // "Note" / "Saved.": 75 wide, 7 rows of 12 high; OK at cx - 15 on top + H - 25.
    const int W = 75, H = 84;
    const int ok_x = 319 - W / 2 + W / 2 - 15 + 3, ok_y = 199 - H / 2 + H - 25 + 3;
    stepped.polls(5).click(ok_x, ok_y);   // the box opens and empties the counts first
    const char* lines[] = {"Note", "Saved."};
    EXPECT_EQ(OK_Box(lines, 2, 1), 1);
    EXPECT_TRUE(stepped.done());
    int presses = -1, x = 0, y = 0;
    fg_mousebut(1, &presses, &x, &y);
    EXPECT_EQ(presses, 0);

    fgf_unload(-1);
    boldsys = regsys = 0;
    plat::set_backend(nullptr);
    sdl.close();
    plat::reset_input();
    plat::reset_graphics();
}

namespace {

// The program run from its entry in the window, on the dummy video driver.
class SdlProgram : public shell_test::ProgramRunTest {
protected:
    SdlProgram() : ProgramRunTest("sdlprog_", true) {}
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        std::string error;
        ASSERT_TRUE(sdl.open(&error)) << error;
        plat::set_backend(&stepped);
    }
    void TearDown() override
    {
        plat::set_backend(nullptr);
        sdl.close();
        ProgramRunTest::TearDown();
    }
    int vpx(int x, int y) const { return plat::page_pixels(plat::visual_page())[y * 640 + x]; }

    plat::sdl::SdlBackend sdl;
    OneStepAPoll stepped{sdl};
};

TEST_F(SdlProgram, TheMapFeatureButtonOpensItsMenuAndASwitchIsChosen)
{
    // Enter for the "No files!" box: the directory holds no simulator mission.
    stepped.polls(300).key(SDLK_RETURN, SDL_SCANCODE_RETURN).polls(5);
    // Raise the map, then press, hold and release its feature button.
    stepped.click(100, 100).polls(10).then([this] {
        mwindow& map = *Window[WIN_THEATRE_MAP];
        ASSERT_EQ(map.focus_level, 1);
        ASSERT_NE(map.feature_btn, nullptr);
        EXPECT_EQ(mapo & MAPO_SITES, 0);
        stepped.click(map.feature_btn->x + 4, map.feature_btn->y + 4).polls(10).then([this] {
            ASSERT_GT(cas.left, 0);
            EXPECT_EQ(vpx(cas.left, cas.top + 5), 25);   // the menu is shown
            const int row_h = (cas.bottom - 2 - cas.top) / 7;
            // "Sites", the fourth row.
            stepped.click(cas.left + 20, cas.top + 3 * row_h + row_h / 2).polls(20).then([this] {
                EXPECT_NE(mapo & MAPO_SITES, 0);
                EXPECT_EQ(cas.left, -1);
                stepped.key(SDLK_LALT, SDL_SCANCODE_LALT).key(SDLK_x, SDL_SCANCODE_X).polls(3)
                    .key(SDLK_LALT, SDL_SCANCODE_LALT, false);
            });
        });
    });
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

}  // namespace
