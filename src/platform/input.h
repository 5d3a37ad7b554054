// Mouse, keyboard, clock and sound of the platform layer: the kit's calls,
// the console key calls and the BIOS shift state, plus the state a backend
// feeds and composites (cursor picture and position) and tests read.
//
// Every input and clock query first pumps the backend, so host events (or the
// next step of a test script) arrive while the program polls.
#pragma once

#include <cstdint>
#include <optional>

// ---- Mouse ---------------------------------------------------------------------
int fg_mouseini();                 // 2 (buttons), or -1 when there is no pointer
void fg_mousefin();
void fg_mousevis(int on);
// Cursor picture: w x h bytes, bottom row first, colour 0 transparent; the
// hot spot counts from the picture's top-left corner.
void fg_mouse256(const unsigned char* bitmap, int w, int h, int hotx, int hoty);
// Position and held buttons (bit 0 left, bit 1 right). A button pressed and
// released since the last such query shows as held once.
void fg_mousepos(int* x, int* y, int* buttons);
// Presses of button 1 (left) or 2 (right) since the last query of that
// button; reading clears the count. With presses, x/y are where the latest
// press happened, otherwise the current position.
void fg_mousebut(int button, int* count, int* x, int* y);
void fg_mouselim(int minx, int maxx, int miny, int maxy);  // clamps now and later
void fg_mousemov(int x, int y);                              // clamped
// Polls the mouse until the buttons in `buttons` (bit 0 left, bit 1 right)
// are let go. With `alone` false the wait lasts while any of them is held;
// with `alone` true only while exactly one button, and that one of them, is
// held (pressing the other button too ends it). It rests between polls
// (rest_reading_no_keys: a key pressed meanwhile waits for the next reader).
// The last poll's position and buttons go to x, y and held when they are given.
void wait_buttons_released(int buttons, bool alone = false, int* x = nullptr, int* y = nullptr,
                           int* held = nullptr);
// The poll of a loop that runs while a mouse button is held (a drag, a
// button pressed until its release): it first rests (rest_reading_no_keys)
// until input comes or the clock ticks on, then polls as fg_mousepos. So the
// loop follows a motion or a button at once, sees the clock move as often as
// before, and does not spin a processor in between, also while a key it does
// not read waits in the queue.
void held_mousepos(int* x, int* y, int* buttons);
// The same for a loop that runs while a modifier is held alone and waits for
// the key that goes with it: it first rests (rest_until_input) until input
// comes or the clock ticks on, then reads as bios_shift_state. A key that
// waits or comes ends the rest at once, so the loop reads it at once.
int held_shift_state();

// ---- Keyboard ------------------------------------------------------------------
// One key without waiting: (ASCII, 0), (0, scan code), or (0, 0) for none.
void fg_intkey(unsigned char* key, unsigned char* aux);
// 0: the keypad gives navigation keys whatever NumLock says; 1: digits.
void fg_setnum(int state);
int con_kbhit();
// Blocks until a key; an extended key gives two codes, 0 and then the scan code.
int con_getch();
// Bit 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt, 4 Scroll, 5 Num, 6 Caps, 7 Insert.
int bios_shift_state();

// ---- Clock and sound -------------------------------------------------------------
long fg_getclock();                // ticks at 18.2065 Hz since start
void fg_waitfor(int ticks);        // until the clock has advanced that many ticks
int fg_measure();                  // delay calibration: 1568
void fg_stall(int delay);          // delay milliseconds
void fg_sound(int frequency, int duration);  // silent; recorded

namespace plat {

// ---- Modifier bits (as the BIOS shift state) -------------------------------------
constexpr int kRightShift = 0x01;
constexpr int kLeftShift = 0x02;
constexpr int kShift = kLeftShift;
constexpr int kCtrl = 0x04;
constexpr int kAlt = 0x08;
constexpr int kScrollLock = 0x10;
constexpr int kNumLock = 0x20;
constexpr int kCapsLock = 0x40;
constexpr int kInsert = 0x80;

// ---- BIOS scan codes ---------------------------------------------------------------
// The second code of fg_intkey for the keys the desktop reacts to by number.
namespace scan {
enum : int {
    AltW = 17, AltE = 18, AltT = 20, AltA = 30, AltF = 33, AltH = 35, AltX = 45, AltM = 50,
    F1 = 59, F2 = 60, F5 = 63, F6 = 64,
    Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
    AltF3 = 106, AltF5 = 108, AltF6 = 109, AltF9 = 112, AltF10 = 113,
    Alt6 = 125, Alt7 = 126, Alt8 = 127, Alt9 = 128, Alt0 = 129,
};
}  // namespace scan

// ASCII codes of the keys the desktop reacts to by number.
namespace ascii_key {
enum : int { Backspace = 8, Enter = 13, CtrlS = 19, Esc = 27, Space = 32 };
}  // namespace ascii_key

// ---- Host keys and the key mapping -------------------------------------------------
// A host key is the unshifted US-layout ASCII of a printable key ('a'..'z',
// '0'..'9', ' ', '-', '=', '[', ']', '\\', ';', '\'', ',', '.', '/', '`'), or
// one of the values below.
namespace hk {
enum : int {
    Enter = 0x100, Esc, Backspace, Tab,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del,
    KP0, KP1, KP2, KP3, KP4, KP5, KP6, KP7, KP8, KP9,
    KPPeriod, KPEnter, KPPlus, KPMinus, KPMultiply, KPDivide,
};
}  // namespace hk

struct KeyCode {
    unsigned char key;
    unsigned char aux;
    bool operator==(const KeyCode&) const = default;
};

// The codes a key gives under the modifiers (BIOS bits, including Caps and
// Num for the host's lock state; fg_setnum overrides Num). Empty for keys and
// combinations that give nothing. PC BIOS conventions, except that Alt or
// Ctrl with Enter, Esc or Tab give the plain codes 13, 27 and 9 (the modifier
// shows in the shift state).
std::optional<KeyCode> map_key(int host_key, int modifiers);

// ---- Feeding the layer (backends) ----------------------------------------------------
// Queue one key, with the modifiers held now (host_shift_state's).
void host_key(unsigned char key, unsigned char aux);
// Map and queue, with the modifiers given.
bool host_key_press(int host_key, int modifiers);
void host_shift_state(int bits);                       // held modifiers and locks
void host_mouse_move(int x, int y);                    // clamped to the limits
// A button (1 left, 2 right) went down or up at time_ms on the backend's
// clock (the event's own time, at most now); without a time, now.
void host_mouse_button(int button, bool down);
void host_mouse_button(int button, bool down, uint64_t time_ms);
void host_focus_lost();                                // modifiers and buttons up

// The window's close button: a request the program's exit path reads.
void request_close();
bool close_requested();
bool take_close_request();                             // reads and clears

// ---- Resting ----------------------------------------------------------------------------
// A loop waiting for the user (the main loop, a menu, a box, a loop that
// waits while a button is held) that found nothing to do in its pass rests
// here: until host input comes or the clock ticks on (at most one tick), or
// sooner when a held repeat falls due (rest_deadline), so that it does not
// spin a processor while its answers, the timers it reads from fg_getclock
// and the pace of held repeats stay as prompt as before. A held button rests
// like any other pass. It returns at once when input came in or was read
// since the last rest (the pass has work, or may have read only part of it:
// a key, a press), and while keys wait in the queue.
void rest_until_input();
// The rest of a pass that reads no keys (a loop that runs while a mouse
// button is held: a hold, a drag, a wait for the release). As
// rest_until_input, but a key that waits in the queue or comes is no work
// for it: the loop rests on, and the key waits for the next reader.
void rest_reading_no_keys();
// Whether pointer, modifier or close input came in since the program last
// looked at the pointer (fg_mousepos) or rested with nothing to do (a rest
// that returns at once for the input does not count: the pass to come acts
// on it): it has not yet seen the state the user left. A scripted pause waits for that, as on screen, where
// the program, far quicker than the user, sees a press or a move before
// the user's hold or stillness after it has gone on for long.
bool input_unseen();
// When the next rest must end at the latest (backend clock, ms): the start of
// the next clock tick after now_ms, or an earlier wake_by time.
uint64_t rest_deadline(uint64_t now_ms);
// The next rest ends by this time (a repeat falls due then); the wish holds
// for one rest.
void wake_by(uint64_t time_ms);

// ---- Held repeats -------------------------------------------------------------------------
// The times of a button's latest press, from the input events themselves.
struct PressTimes {
    uint64_t serial;     // as press_serial, 0 before any press
    uint64_t down_ms;    // when it went down
    bool released;       // it went up again
    uint64_t up_ms;      // when, once released
    int x, y;            // where it went down
};
PressTimes latest_press(int button);

// A button held down repeats: one step on the press, then one every
// kHeldStepTicks clock ticks of the real hold. So a hold of held_ms gives
// this many steps in all: a press shorter than 2 ticks gives 1, a hold of
// one second (18 ticks) 1 + 9.
constexpr int kHeldStepTicks = 2;
uint64_t held_steps(uint64_t held_ms);

// The pace of one repeating control: whether a step falls due now for the
// latest press of a button. The pace counts from the press's and release's
// own times, not from when a loop sees them: a click shorter than 2 ticks is
// one step however late its release is seen; a hold owes its steps until
// they are taken, also after the release (a loop that polls late takes them
// at once). A due step is taken as done. While the next one is not yet due,
// the next rest ends when it is. A press that went down elsewhere and was
// moved onto the control (from_press false) is paced from when the control
// first sees it: the time it was held elsewhere owes no steps.
class HeldPace {
public:
    bool due(int button, bool from_press = true);
    void restart() { *this = HeldPace{}; }

private:
    uint64_t serial_ = 0;    // the press being paced, 0 none
    uint64_t down_ms_ = 0;
    uint64_t from_ms_ = 0;   // when its pace began
    uint64_t taken_ = 0;     // steps taken for it
};

// ---- State for backends and tests (no pumping) ----------------------------------------
int mouse_x();
int mouse_y();
int mouse_buttons();
// The running number of the latest press of a button (1 left, 2 right): the
// count of its presses since the start, which no query clears.
uint64_t press_serial(int button);
bool mouse_visible();
bool mouse_initialised();
struct MouseLimits {
    int minx, maxx, miny, maxy;
};
MouseLimits mouse_limits();

// The current cursor picture as fg_mouse256 gave it (bottom row first).
struct CursorPicture {
    const unsigned char* pixels;   // nullptr before the first fg_mouse256
    int width, height, hotx, hoty;
};
CursorPicture cursor_picture();
uint32_t cursor_serial();          // bumped by every fg_mouse256

int queued_keys();
int shift_state();                 // as bios_shift_state, without pumping
// The modifiers (BIOS bits) held as the last key fg_intkey read came: the
// shift state of that key, whatever is held now.
int key_shift_state();
int numlock_setting();             // -1 until fg_setnum, then its state

struct SoundRecord {
    int count;                     // fg_sound calls since the reset
    int last_frequency, last_duration;
};
SoundRecord sound_record();

// Clock arithmetic at 18.2065 ticks a second.
uint64_t tick_of_ms(uint64_t ms);
uint64_t first_ms_of_tick(uint64_t tick);

// Everything above back to start: no keys, no buttons held or counted,
// whole-screen limits, cursor hidden and without a picture, no close request,
// no sounds, NumLock following the host. The mouse starts mid-screen.
void reset_input();

}  // namespace plat
