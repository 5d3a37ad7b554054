// The seam between the platform layer and whatever shows its pixels and
// delivers its input: the SDL window in the program, the scripted backend in
// tests. Everything the tests check is decided in the layer itself; a backend
// only presents the visual page and feeds host events into the layer.
#pragma once

#include <cstdint>

namespace plat {

class Backend {
public:
    virtual ~Backend() = default;

    // Show the visual page through the current palette, with the mouse
    // cursor composited on top (never written into a page).
    virtual void present() = 0;

    // Move pending host events (keys, mouse, window close, focus) into the
    // layer's input state. Called by every input and clock query.
    virtual void pump() = 0;

    // Milliseconds since the backend started; monotonic.
    virtual uint64_t now_ms() = 0;

    // Let time pass (a real sleep, or an advance of a virtual clock).
    virtual void sleep_ms(uint32_t ms) = 0;

    // The program switched to text mode: hide the window.
    virtual void text_mode() {}
};

// The backend in force. Until one is installed, a null backend is used that
// presents nothing and has a clock that only moves through sleep_ms.
Backend& backend();
void set_backend(Backend* b);

// Called by drawing calls after they changed the visual page, so that a
// window backend can show long work that polls no input (it presents at most
// every 15 to 30 ms). The present is immediate after a page flip or palette
// load, through present_now().
void visual_touched();
void present_now();

}  // namespace plat
