// A box closed with the mouse in the window: the press and the release come
// as separate host events, each seen by its own poll, and the click that
// closed the box is spent before the box returns.
#include <gtest/gtest.h>

#include <SDL.h>

#include <deque>

#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// The window backend with host events handed in one per poll, the way a
// user's press, hold and release reach the program.
class OneEventAPoll final : public plat::Backend {
public:
    explicit OneEventAPoll(plat::sdl::SdlBackend& sdl) : sdl_(sdl) {}
    void add(const SDL_Event& e) { events_.push_back(e); }
    bool done() const { return events_.empty(); }
    int polls_left = 2000;   // a box that never closes fails the test

    void present() override { sdl_.present(); }
    void pump() override
    {
        if (--polls_left < 0) throw std::runtime_error("the box never closed");
        if (!events_.empty()) {
            SDL_Event e = events_.front();
            events_.pop_front();
            SDL_PushEvent(&e);
        }
        sdl_.pump();
    }
    uint64_t now_ms() override { return sdl_.now_ms(); }
    void sleep_ms(uint32_t ms) override { sdl_.sleep_ms(ms); }
    bool wait_input() override { return true; }
    void keep_alive() override { sdl_.keep_alive(); }

private:
    plat::sdl::SdlBackend& sdl_;
    std::deque<SDL_Event> events_;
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
    OneEventAPoll stepped(sdl);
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
    const Uint32 id = SDL_GetWindowID(sdl.sdl_window());
    SDL_Event none{};
    none.type = SDL_USEREVENT;
    SDL_Event e{};
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = ok_x * sdl.window_scale();
    e.button.y = ok_y * sdl.window_scale();
    for (int i = 0; i < 5; ++i) stepped.add(none);   // the box opens and empties the counts
    e.type = SDL_MOUSEBUTTONDOWN;
    stepped.add(e);
    for (int i = 0; i < 5; ++i) stepped.add(none);   // held over a few polls
    e.type = SDL_MOUSEBUTTONUP;
    stepped.add(e);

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
