// The window backend: shows the visual page in a resizable SDL2 window, as
// large as the window holds with its shape kept, and feeds host keys, mouse,
// focus and the close button into the layer. The only part of the program
// that includes SDL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace plat::sdl {

// Whether a window whose drawable area is out_w x out_h shows the page at a
// scale that is not a whole number (the picture keeps the page's shape, so
// its scale is the smaller of the two ratios).
bool scale_is_fractional(int out_w, int out_h);

struct WindowSize {
    int w, h;
};

// The size the window opens at on a display whose usable area is
// usable_w x usable_h (0 or less: not known). A whole-number scale of two or
// more of the 640 x 400 page is taken when one fits (the largest), as it
// stays crisp; otherwise the largest size of the page's 16:10 shape that
// fits, never below the page itself. Not known: twice the page.
WindowSize opening_window_size(int usable_w, int usable_h);

class SdlBackend final : public plat::Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window (hidden until the program sets a graphics mode).
    // False with *error set when SDL or the window cannot be started.
    bool open(std::string* error = nullptr);
    void close();
    bool is_open() const { return window_ != nullptr; }

    // Backend.
    void present() override;
    void present_drawing() override;
    void pump() override;
    uint64_t now_ms() override;
    void sleep_ms(uint32_t ms) override;
    void text_mode() override;
    bool has_mouse() override { return true; }
    bool wait_input() override;
    void warp_mouse(int x, int y) override;
    void keep_alive() override;

    // The window point (window coordinates) that shows page point (x, y).
    void window_point(int x, int y, int* wx, int* wy) const;
    SDL_Window* sdl_window() const { return window_; }
    SDL_Renderer* sdl_renderer() const { return renderer_; }
    bool window_shown() const { return shown_; }

private:
    void rebuild_palette();
    void draw_cursor(uint32_t* pixels, int pitch_px);
    // Whether the window shows something else than the layer holds now:
    // the visual page, the palette or the cursor changed, or the window was
    // uncovered or resized. A visual page drawn again to the picture shown
    // needs none. Without with_cursor the cursor is not looked at.
    bool needs_present(bool with_cursor = true);
    // Whether the visual page holds another picture than the one shown.
    bool page_changed();
    // Whether the window's drawable size differs from the one shown.
    bool resized() const;
    void handle_events();
    int held_modifiers() const;
    // An event's SDL timestamp on this backend's clock (now_ms).
    uint64_t event_ms(uint32_t timestamp) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool sdl_started_ = false;
    bool shown_ = false;
    uint64_t start_ms_ = 0;
    uint64_t last_present_ms_ = 0;
    uint32_t palette_serial_ = 0;
    bool palette_valid_ = false;
    uint32_t lut_[256] = {};
    // What the last present showed.
    bool stale_ = true;
    uint64_t shown_serial_ = 0;
    bool shown_cursor_ = false;
    int shown_x_ = 0, shown_y_ = 0;
    uint32_t shown_cursor_serial_ = 0;
    std::vector<uint8_t> shown_page_;   // the visual page's bytes it showed
    int shown_w_ = 0, shown_h_ = 0;      // at this drawable size
    // Modifier keys held, tracked from the key events so that focus loss can
    // drop them: left/right Shift, Ctrl, Alt.
    bool lshift_ = false, rshift_ = false, ctrl_l_ = false, ctrl_r_ = false;
    bool alt_l_ = false, alt_r_ = false;
    int locks_ = 0;
    bool smooth_ = false;   // the screen texture is scaled smoothly
};

}  // namespace plat::sdl
