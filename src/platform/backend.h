// The seam between the platform layer and whatever shows its pixels and
// delivers its input: the SDL window in the program, the scripted backend in
// tests. Everything the tests check is decided in the layer itself; a backend
// only presents the visual page and feeds host events into the layer.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

class Backend {
public:
    virtual ~Backend() = default;

    // Show the visual page through the current palette, with the mouse
    // cursor composited on top (never written into a page).
    virtual void present() = 0;

    // The same while the program draws on the visible page (long work, or
    // a window drawn again): the cursor it hides around its drawing need
    // not be shown hidden.
    virtual void present_drawing() { present(); }

    // Move pending host events (keys, mouse, window close, focus) into the
    // layer's input state. Called by every input and clock query.
    virtual void pump() = 0;

    // Milliseconds since the backend started; monotonic.
    virtual uint64_t now_ms() = 0;

    // Let time pass (a real sleep, or an advance of a virtual clock).
    virtual void sleep_ms(uint32_t ms) = 0;

    // The program switched to text mode: hide the window.
    virtual void text_mode() {}

    // Whether a pointer exists (fg_mouseini fails without one).
    virtual bool has_mouse() { return true; }

    // Called by key reads after pump(): a backend that hands out keys only
    // on demand (the test script) queues its next key here.
    virtual void want_key() {}

    // A blocking read or an idle pass found nothing: wait for input, at most
    // until the next clock tick. False when no input can ever come, so the
    // read gives up instead of hanging.
    virtual bool wait_input() { return false; }

    // Drawing calls keep a window alive during long work that polls no
    // input: host events only, never an input step of a test script.
    virtual void keep_alive() { pump(); }

    // The program moved the mouse itself (fg_mousemov).
    virtual void warp_mouse(int x, int y) {}

    // A named moment of the program passed (see note_event).
    virtual void event(const std::string& name) {}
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

// Counts the changes of the visual page (drawing, page flips, palette loads),
// so that a backend presents only when something changed.
uint64_t visual_serial();

// Named moments of the program, announced by the layers above to the backend
// in force, so that a scripted run can wait for them instead of counting
// polls. The window backend ignores them.
inline constexpr const char* kEventBox = "box";              // a modal box of the kit opened
inline constexpr const char* kEventBoxClosed = "box_closed"; // and closed again
inline constexpr const char* kEventMainLoop = "main_loop";   // the main loop made a pass
void note_event(const char* name);

}  // namespace plat
