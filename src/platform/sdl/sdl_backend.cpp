#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/fg.h"
#include "platform/input.h"

namespace plat::sdl {
namespace {

constexpr int kW = 640;
constexpr int kH = 400;
constexpr uint64_t kPollPresentMs = 15;   // an input poll presents at most this often
constexpr uint32_t kSleepSliceMs = 10;    // waits pump events this often

// The layer's host key for an SDL key, or -1.
int host_key_of(const SDL_Keysym& ks)
{
    switch (ks.scancode) {
    case SDL_SCANCODE_KP_0: return hk::KP0;
    case SDL_SCANCODE_KP_1: return hk::KP1;
    case SDL_SCANCODE_KP_2: return hk::KP2;
    case SDL_SCANCODE_KP_3: return hk::KP3;
    case SDL_SCANCODE_KP_4: return hk::KP4;
    case SDL_SCANCODE_KP_5: return hk::KP5;
    case SDL_SCANCODE_KP_6: return hk::KP6;
    case SDL_SCANCODE_KP_7: return hk::KP7;
    case SDL_SCANCODE_KP_8: return hk::KP8;
    case SDL_SCANCODE_KP_9: return hk::KP9;
    case SDL_SCANCODE_KP_PERIOD: return hk::KPPeriod;
    case SDL_SCANCODE_KP_ENTER: return hk::KPEnter;
    case SDL_SCANCODE_KP_PLUS: return hk::KPPlus;
    case SDL_SCANCODE_KP_MINUS: return hk::KPMinus;
    case SDL_SCANCODE_KP_MULTIPLY: return hk::KPMultiply;
    case SDL_SCANCODE_KP_DIVIDE: return hk::KPDivide;
    default: break;
    }
    const SDL_Keycode k = ks.sym;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<int>(k);
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<int>(k);
    switch (k) {
    case SDLK_SPACE: case SDLK_MINUS: case SDLK_EQUALS: case SDLK_LEFTBRACKET:
    case SDLK_RIGHTBRACKET: case SDLK_BACKSLASH: case SDLK_SEMICOLON: case SDLK_QUOTE:
    case SDLK_COMMA: case SDLK_PERIOD: case SDLK_SLASH: case SDLK_BACKQUOTE:
        return static_cast<int>(k);
    case SDLK_RETURN: return hk::Enter;
    case SDLK_ESCAPE: return hk::Esc;
    case SDLK_BACKSPACE: return hk::Backspace;
    case SDLK_TAB: return hk::Tab;
    case SDLK_F1: return hk::F1;
    case SDLK_F2: return hk::F2;
    case SDLK_F3: return hk::F3;
    case SDLK_F4: return hk::F4;
    case SDLK_F5: return hk::F5;
    case SDLK_F6: return hk::F6;
    case SDLK_F7: return hk::F7;
    case SDLK_F8: return hk::F8;
    case SDLK_F9: return hk::F9;
    case SDLK_F10: return hk::F10;
    case SDLK_F11: return hk::F11;
    case SDLK_F12: return hk::F12;
    case SDLK_HOME: return hk::Home;
    case SDLK_UP: return hk::Up;
    case SDLK_PAGEUP: return hk::PgUp;
    case SDLK_LEFT: return hk::Left;
    case SDLK_RIGHT: return hk::Right;
    case SDLK_END: return hk::End;
    case SDLK_DOWN: return hk::Down;
    case SDLK_PAGEDOWN: return hk::PgDn;
    case SDLK_INSERT: return hk::Ins;
    case SDLK_DELETE: return hk::Del;
    default: return -1;
    }
}

int lock_bits(Uint16 mod)
{
    int bits = 0;
    if (mod & KMOD_CAPS) bits |= kCapsLock;
    if (mod & KMOD_NUM) bits |= kNumLock;
    return bits;
}

}  // namespace

void SdlBackend::window_point(int x, int y, int* wx, int* wy) const
{
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, wx,
                              wy);
    // At a scale that is not a whole number the window point can fall short
    // of the page point by one: step on until it maps back to it.
    for (int step = 0; step < 2; ++step) {
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(renderer_, *wx, *wy, &lx, &ly);
        if (static_cast<int>(lx) < x) ++*wx;
        if (static_cast<int>(ly) < y) ++*wy;
    }
}

bool scale_is_fractional(int out_w, int out_h)
{
    if (out_w <= 0 || out_h <= 0) return false;
    // The picture's scale is the smaller of the two ratios (the shape kept);
    // it is whole when that ratio is, whatever the other leaves as a band.
    const int64_t w = out_w, h = out_h;
    const bool width_limits = w * kH <= h * kW;
    return width_limits ? w % kW != 0 : h % kH != 0;
}

WindowSize opening_window_size(int usable_w, int usable_h)
{
    if (usable_w <= 0 || usable_h <= 0) return {2 * kW, 2 * kH};
    const int whole = std::min(usable_w / kW, usable_h / kH);
    if (whole >= 2) return {whole * kW, whole * kH};
    // The side that limits the shape fills the display; the other is the
    // nearest whole pixel to 16:10, which still fits.
    const int64_t w = usable_w, h = usable_h;
    WindowSize size{};
    if (w * kH <= h * kW) {
        size = {usable_w, static_cast<int>((w * kH * 2 + kW) / (kW * 2))};
    } else {
        size = {static_cast<int>((h * kW * 2 + kH) / (kH * 2)), usable_h};
    }
    if (size.w < kW || size.h < kH) return {kW, kH};
    return size;
}

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { close(); }

bool SdlBackend::open(std::string* error)
{
    if (window_) return true;
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        close();
        return false;
    };
    // Ctrl+C in the terminal ends the program as usual; only the window's
    // close button becomes a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
    sdl_started_ = true;

    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const WindowSize size = opening_window_size(usable.w, usable.h);

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    window_ = SDL_CreateWindow("Varnok Command", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.w, size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) return fail("cannot open the window");
    SDL_SetWindowMinimumSize(window_, kW, kH);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return fail("cannot draw into the window");
    // The page fills the largest 640 x 400 picture the window holds, its
    // 16:10 shape kept (black bands only at the edges); present() chooses
    // crisp or smooth scaling for the window's size.
    SDL_RenderSetLogicalSize(renderer_, kW, kH);
    // An opaque 32-bit texture: no blending, and a plain copy when the
    // window has the same layout.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                 SDL_TEXTUREACCESS_STREAMING, kW, kH);
    if (!texture_) return fail("cannot make the screen texture");
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    smooth_ = false;
    SDL_ShowCursor(SDL_DISABLE);   // the layer draws its own cursor

    start_ms_ = SDL_GetTicks64();
    last_present_ms_ = 0;
    stale_ = true;
    palette_valid_ = false;
    shown_ = false;
    lshift_ = rshift_ = ctrl_l_ = ctrl_r_ = alt_l_ = alt_r_ = false;
    locks_ = lock_bits(static_cast<Uint16>(SDL_GetModState()));
    return true;
}

void SdlBackend::close()
{
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    shown_ = false;
    if (sdl_started_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        sdl_started_ = false;
    }
}

// ---- Presenting -------------------------------------------------------------------

void SdlBackend::rebuild_palette()
{
    const uint8_t* pal = plat::palette_rgb6();
    for (int i = 0; i < 256; ++i) {
        uint32_t r = pal[i * 3] & 63, g = pal[i * 3 + 1] & 63, b = pal[i * 3 + 2] & 63;
        r = (r << 2) | (r >> 4);
        g = (g << 2) | (g >> 4);
        b = (b << 2) | (b >> 4);
        lut_[i] = 0xff000000u | (r << 16) | (g << 8) | b;
    }
    palette_serial_ = plat::palette_serial();
    palette_valid_ = true;
}

void SdlBackend::draw_cursor(uint32_t* pixels, int pitch_px)
{
    if (!plat::mouse_visible()) return;
    const plat::CursorPicture c = plat::cursor_picture();
    if (!c.pixels) return;
    const int left = plat::mouse_x() - c.hotx;
    const int top = plat::mouse_y() - c.hoty;
    for (int row = 0; row < c.height; ++row) {
        const int y = top + row;
        if (y < 0 || y >= kH) continue;
        // The picture is stored bottom row first.
        const unsigned char* src = c.pixels + static_cast<size_t>(c.height - 1 - row) * c.width;
        uint32_t* dst = pixels + static_cast<size_t>(y) * pitch_px;
        for (int col = 0; col < c.width; ++col) {
            const int x = left + col;
            if (x < 0 || x >= kW || src[col] == 0) continue;
            dst[x] = lut_[src[col]];
        }
    }
}

void SdlBackend::present_drawing()
{
    // Mid-drawing the cursor is often hidden for a moment: a picture without
    // it would only flicker. Shown when the page or the palette changed.
    if (shown_ && !needs_present(false)) {
        last_present_ms_ = now_ms();
        return;
    }
    present();
}

bool SdlBackend::resized() const
{
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    return ow != shown_w_ || oh != shown_h_;
}

bool SdlBackend::page_changed()
{
    if (shown_serial_ == plat::visual_serial()) return false;
    // Drawn again, but perhaps to the same picture (a window redrawn as it
    // was on every pass while a button is held): nothing to show then.
    const uint8_t* page = plat::page_pixels(plat::visual_page());
    if (page && shown_page_.size() == static_cast<size_t>(kW) * kH &&
        std::memcmp(page, shown_page_.data(), shown_page_.size()) == 0) {
        shown_serial_ = plat::visual_serial();
        return false;
    }
    return true;
}

bool SdlBackend::needs_present(bool with_cursor)
{
    if (stale_ || resized()) return true;
    if (!palette_valid_ || palette_serial_ != plat::palette_serial()) return true;
    const bool cursor = plat::mouse_visible();
    if (with_cursor && cursor != shown_cursor_) return true;
    if (with_cursor && cursor &&
        (plat::mouse_x() != shown_x_ || plat::mouse_y() != shown_y_ || plat::cursor_serial() != shown_cursor_serial_))
        return true;
    return page_changed();
}

void SdlBackend::present()
{
    if (!window_) return;
    if (plat::graphics_mode() == 3) return;   // text mode: nothing to show
    if (!shown_) {
        SDL_ShowWindow(window_);
        shown_ = true;
    } else if (!needs_present()) {
        // The window shows all of it already.
        last_present_ms_ = now_ms();
        return;
    }
    last_present_ms_ = now_ms();
    stale_ = false;
    shown_serial_ = plat::visual_serial();
    shown_cursor_ = plat::mouse_visible();
    shown_x_ = plat::mouse_x();
    shown_y_ = plat::mouse_y();
    shown_cursor_serial_ = plat::cursor_serial();
    if (!palette_valid_ || palette_serial_ != plat::palette_serial()) rebuild_palette();

    const uint8_t* page = plat::page_pixels(plat::visual_page());
    if (page) shown_page_.assign(page, page + static_cast<size_t>(kW) * kH);
    void* raw = nullptr;
    int pitch = 0;
    if (!page || SDL_LockTexture(texture_, nullptr, &raw, &pitch) != 0) return;
    const int pitch_px = pitch / 4;
    uint32_t* out = static_cast<uint32_t*>(raw);
    const uint32_t* lut = lut_;
    for (int y = 0; y < kH; ++y) {
        const uint8_t* src = page + static_cast<size_t>(y) * kW;
        uint32_t* dst = out + static_cast<size_t>(y) * pitch_px;
        for (int x = 0; x < kW; x += 8) {
            dst[x] = lut[src[x]];
            dst[x + 1] = lut[src[x + 1]];
            dst[x + 2] = lut[src[x + 2]];
            dst[x + 3] = lut[src[x + 3]];
            dst[x + 4] = lut[src[x + 4]];
            dst[x + 5] = lut[src[x + 5]];
            dst[x + 6] = lut[src[x + 6]];
            dst[x + 7] = lut[src[x + 7]];
        }
    }
    draw_cursor(out, pitch_px);
    SDL_UnlockTexture(texture_);

    // Black bands only when the window is not an exact multiple of the page.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    shown_w_ = ow;
    shown_h_ = oh;
    // A whole-number scale stays crisp; any other is scaled smoothly.
    const bool smooth = scale_is_fractional(ow, oh);
    if (smooth != smooth_) {
        SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        smooth_ = smooth;
    }
    if (ow % kW != 0 || oh % kH != 0 || ow / kW != oh / kH) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlBackend::text_mode()
{
    if (window_ && shown_) SDL_HideWindow(window_);
    shown_ = false;
}

// ---- Events ------------------------------------------------------------------------

int SdlBackend::held_modifiers() const
{
    int bits = locks_;
    if (rshift_) bits |= kRightShift;
    if (lshift_) bits |= kLeftShift;
    if (ctrl_l_ || ctrl_r_) bits |= kCtrl;
    if (alt_l_ || alt_r_) bits |= kAlt;
    return bits;
}

void SdlBackend::handle_events()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            plat::request_close();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                plat::request_close();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                lshift_ = rshift_ = ctrl_l_ = ctrl_r_ = alt_l_ = alt_r_ = false;
                plat::host_focus_lost();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                last_present_ms_ = 0;   // show it again at the next poll
                stale_ = true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            locks_ = lock_bits(e.key.keysym.mod);
            switch (e.key.keysym.sym) {
            case SDLK_LSHIFT: lshift_ = down; break;
            case SDLK_RSHIFT: rshift_ = down; break;
            case SDLK_LCTRL: ctrl_l_ = down; break;
            case SDLK_RCTRL: ctrl_r_ = down; break;
            case SDLK_LALT: alt_l_ = down; break;
            case SDLK_RALT: alt_r_ = down; break;
            default:
                if (down) {
                    // Repeats of a held key arrive as further key-downs.
                    int host = host_key_of(e.key.keysym);
                    if (host >= 0) plat::host_key_press(host, held_modifiers());
                }
                break;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            plat::host_mouse_move(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = e.button.button == SDL_BUTTON_LEFT ? 1
                       : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            if (button == 0) break;
            plat::host_mouse_move(e.button.x, e.button.y);
            plat::host_mouse_button(button, e.type == SDL_MOUSEBUTTONDOWN, event_ms(e.button.timestamp));
            break;
        }
        default:
            break;
        }
    }
    plat::host_shift_state(held_modifiers());
}

void SdlBackend::pump()
{
    if (!window_) return;
    handle_events();
    if (now_ms() - last_present_ms_ >= kPollPresentMs && needs_present()) present();
}

void SdlBackend::keep_alive()
{
    if (!window_) return;
    handle_events();
}

uint64_t SdlBackend::now_ms() { return SDL_GetTicks64() - start_ms_; }

uint64_t SdlBackend::event_ms(uint32_t timestamp) const
{
    // The event's time is the low 32 bits of SDL's tick count when it came
    // in: its age is counted in those bits, so that a wrap does no harm.
    const uint64_t ticks = SDL_GetTicks64();
    const uint64_t age = static_cast<uint32_t>(static_cast<uint32_t>(ticks) - timestamp);
    const uint64_t at = age < ticks ? ticks - age : 0;
    return at > start_ms_ ? at - start_ms_ : 0;
}

void SdlBackend::sleep_ms(uint32_t ms)
{
    const uint64_t end = now_ms() + ms;
    for (;;) {
        const uint64_t now = now_ms();
        if (now >= end) break;
        SDL_Delay(static_cast<Uint32>(std::min<uint64_t>(end - now, kSleepSliceMs)));
        if (window_) handle_events();
    }
}

bool SdlBackend::wait_input()
{
    if (!window_) return false;
    // Show what the last polls held back, then sleep until a host event
    // comes or the program's clock ticks on (18.2 times a second).
    if (needs_present()) present();
    const uint64_t now = now_ms();
    const uint64_t until = plat::rest_deadline(now);
    const uint64_t wait = std::clamp<uint64_t>(until > now ? until - now : 1, 1, 60);
    SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    return true;
}

void SdlBackend::warp_mouse(int x, int y)
{
    if (!window_ || !shown_ || SDL_GetMouseFocus() != window_) return;
    int wx = 0, wy = 0;
    window_point(x, y, &wx, &wy);
    SDL_WarpMouseInWindow(window_, wx, wy);
}

}  // namespace plat::sdl
