#include "platform/input.h"

#include <algorithm>
#include <vector>

#include "platform/backend.h"

namespace plat {
namespace {

constexpr int kScreenMaxX = 639;
constexpr int kScreenMaxY = 399;
constexpr int kKeyQueueSize = 32;   // keys beyond this are dropped, as a full BIOS buffer does

struct InputState {
    // Mouse.
    bool initialised = false;
    bool visible = false;
    int x = 320, y = 200;
    int held = 0;                     // bit 0 left, bit 1 right
    int unseen = 0;                   // pressed since the last fg_mousepos
    int presses[2] = {0, 0};
    uint64_t press_serial[2] = {0, 0};   // every press ever, never cleared
    int press_x[2] = {0, 0}, press_y[2] = {0, 0};
    // The latest press's own times: down, and up once released.
    uint64_t down_ms[2] = {0, 0}, up_ms[2] = {0, 0};
    bool released[2] = {false, false};
    MouseLimits lim{0, kScreenMaxX, 0, kScreenMaxY};
    std::vector<unsigned char> cursor;
    int cursor_w = 0, cursor_h = 0, hotx = 0, hoty = 0;
    uint32_t cursor_serial = 0;

    // Keyboard.
    KeyCode queue[kKeyQueueSize] = {};
    int queue_shift[kKeyQueueSize] = {};  // the modifiers held as each key came
    int head = 0, count = 0;
    int key_shift = 0;                // those of the last key read
    int pending_scan = -1;            // second code of an extended key for con_getch
    int shift = 0;                    // host modifiers and locks
    int numlock = -1;                 // fg_setnum, -1 while not called
    bool close_request = false;

    // Resting: running counts of the input fed in (keys apart, which only
    // a loop that reads keys takes as work), and their values when the last
    // rest looked at them; whether a query handed out a key or a press since
    // then; the time the next rest ends by (0: the next tick).
    uint64_t input_serial = 0;
    uint64_t rested_serial = 0;
    uint64_t looked_serial = 0;       // input_serial at the last fg_mousepos
    uint64_t waited_serial = 0;       // and at the last rest that found nothing to do
    uint64_t key_serial = 0;
    uint64_t rested_key_serial = 0;
    bool delivered = false;
    uint64_t wake_ms = 0;

    // Sound.
    SoundRecord sound{0, 0, 0};
};

InputState& in()
{
    static InputState s;
    return s;
}

int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void clamp_position()
{
    InputState& s = in();
    s.x = clampi(s.x, s.lim.minx, s.lim.maxx);
    s.y = clampi(s.y, s.lim.miny, s.lim.maxy);
}

bool pop_key(KeyCode& k)
{
    InputState& s = in();
    if (s.count == 0) return false;
    k = s.queue[s.head];
    s.key_shift = s.queue_shift[s.head];
    s.head = (s.head + 1) % kKeyQueueSize;
    --s.count;
    s.delivered = true;
    return true;
}

// Pump host events, then let an on-demand backend queue its next key.
void pump_for_key()
{
    backend().pump();
    if (in().count == 0) backend().want_key();
}

// Button i (0 left, 1 right), held, goes up at time_ms: the latest press's
// release, never before its press.
void release_held(InputState& s, int i, uint64_t time_ms)
{
    if ((s.held & (1 << i)) && !s.released[i]) {
        s.up_ms[i] = std::max(time_ms, s.down_ms[i]);
        s.released[i] = true;
    }
}

}  // namespace

// ---- Feeding -------------------------------------------------------------------------

namespace {

void queue_key(unsigned char key, unsigned char aux, int shift)
{
    InputState& s = in();
    ++s.key_serial;
    if (s.count == kKeyQueueSize) return;
    const int at = (s.head + s.count) % kKeyQueueSize;
    s.queue[at] = KeyCode{key, aux};
    s.queue_shift[at] = shift & 0xff;
    ++s.count;
}

}  // namespace

void host_key(unsigned char key, unsigned char aux)
{
    queue_key(key, aux, in().shift);
}

bool host_key_press(int host_key, int modifiers)
{
    auto k = map_key(host_key, modifiers);
    if (!k) return false;
    queue_key(k->key, k->aux, modifiers);
    return true;
}

void host_shift_state(int bits)
{
    InputState& s = in();
    if (s.shift != (bits & 0xff)) ++s.input_serial;
    s.shift = bits & 0xff;
}

void host_mouse_move(int x, int y)
{
    InputState& s = in();
    const int ox = s.x, oy = s.y;
    s.x = x;
    s.y = y;
    clamp_position();
    if (s.x != ox || s.y != oy) ++s.input_serial;
}

void host_mouse_button(int button, bool down)
{
    host_mouse_button(button, down, backend().now_ms());
}

void host_mouse_button(int button, bool down, uint64_t time_ms)
{
    if (button != 1 && button != 2) return;
    InputState& s = in();
    // An event is never later than its sight; nor a release before its press.
    time_ms = std::min(time_ms, backend().now_ms());
    int bit = button == 1 ? 1 : 2;
    int i = button - 1;
    ++s.input_serial;
    if (down) {
        if (!(s.held & bit)) {
            s.unseen |= bit;
            ++s.presses[i];
            ++s.press_serial[i];
            s.press_x[i] = s.x;
            s.press_y[i] = s.y;
            s.down_ms[i] = time_ms;
            s.released[i] = false;
        }
        s.held |= bit;
    } else {
        release_held(s, i, time_ms);
        s.held &= ~bit;
    }
}

void host_focus_lost()
{
    InputState& s = in();
    s.shift &= ~(kRightShift | kLeftShift | kCtrl | kAlt);
    // Buttons let go unseen are up now.
    for (int i = 0; i < 2; ++i)
        release_held(s, i, backend().now_ms());
    s.held = 0;
    s.unseen = 0;
    ++s.input_serial;
}

void request_close()
{
    in().close_request = true;
    ++in().input_serial;
}
bool close_requested() { return in().close_request; }

bool take_close_request()
{
    bool r = in().close_request;
    in().close_request = false;
    return r;
}

// ---- Readable state ------------------------------------------------------------------

int mouse_x() { return in().x; }
int mouse_y() { return in().y; }
int mouse_buttons() { return in().held; }
uint64_t press_serial(int button)
{
    return button == 1 || button == 2 ? in().press_serial[button - 1] : 0;
}
bool mouse_visible() { return in().visible; }
bool mouse_initialised() { return in().initialised; }
MouseLimits mouse_limits() { return in().lim; }

CursorPicture cursor_picture()
{
    const InputState& s = in();
    return CursorPicture{s.cursor.empty() ? nullptr : s.cursor.data(), s.cursor_w, s.cursor_h,
                         s.hotx, s.hoty};
}

uint32_t cursor_serial() { return in().cursor_serial; }
int queued_keys() { return in().count; }

int shift_state()
{
    const InputState& s = in();
    int bits = s.shift;
    if (s.numlock >= 0) bits = s.numlock ? (bits | kNumLock) : (bits & ~kNumLock);
    return bits;
}

int numlock_setting() { return in().numlock; }

int key_shift_state() { return in().key_shift; }
SoundRecord sound_record() { return in().sound; }

uint64_t tick_of_ms(uint64_t ms) { return ms * 182065u / 10000000u; }

uint64_t first_ms_of_tick(uint64_t tick) { return (tick * 10000000u + 182064u) / 182065u; }

namespace {

// A rest: at once when the pass has work (input came or was read since
// the last rest; with reads_keys, also a key that waits or came), else
// until input or the clock.
void rest(bool reads_keys)
{
    InputState& s = in();
    const bool keys = reads_keys && (s.count > 0 || s.key_serial != s.rested_key_serial);
    if (keys || s.delivered || s.input_serial != s.rested_serial) {
        s.rested_serial = s.input_serial;
        if (reads_keys)
            s.rested_key_serial = s.key_serial;
        s.delivered = false;
        s.wake_ms = 0;
        return;
    }
    s.waited_serial = s.input_serial;
    backend().wait_input();
    s.wake_ms = 0;
}

}  // namespace

void rest_until_input() { rest(true); }

bool input_unseen() { return in().input_serial != in().waited_serial && in().input_serial != in().looked_serial; }

void rest_reading_no_keys() { rest(false); }

uint64_t rest_deadline(uint64_t now_ms)
{
    const uint64_t next_tick = first_ms_of_tick(tick_of_ms(now_ms) + 1);
    const uint64_t wake = in().wake_ms;
    return wake != 0 && wake < next_tick ? std::max(wake, now_ms) : next_tick;
}

void wake_by(uint64_t time_ms)
{
    InputState& s = in();
    if (s.wake_ms == 0 || time_ms < s.wake_ms) s.wake_ms = time_ms;
}

// ---- Held repeats ----------------------------------------------------------------------

PressTimes latest_press(int button)
{
    if (button != 1 && button != 2) return PressTimes{0, 0, false, 0, 0, 0};
    const InputState& s = in();
    const int i = button - 1;
    return PressTimes{s.press_serial[i], s.down_ms[i], s.released[i], s.up_ms[i], s.press_x[i], s.press_y[i]};
}

uint64_t held_steps(uint64_t held_ms)
{
    return 1 + tick_of_ms(held_ms) / kHeldStepTicks;
}

bool HeldPace::due(int button, bool from_press)
{
    const PressTimes p = latest_press(button);
    const uint64_t now = backend().now_ms();
    const uint64_t end = p.released ? p.up_ms : std::max(now, p.down_ms);
    if (p.serial != serial_ || p.down_ms != down_ms_ || taken_ == 0) {
        // A new press (or input started afresh): its own step at once.
        serial_ = p.serial;
        down_ms_ = p.down_ms;
        from_ms_ = from_press ? p.down_ms : end;
        taken_ = 1;
        return true;
    }
    // A release seen late may fall before the first sight of a moved press.
    if (taken_ < held_steps(end > from_ms_ ? end - from_ms_ : 0)) {
        ++taken_;
        return true;
    }
    // Held on: the next step falls due when the hold reaches its ticks.
    if (!p.released)
        wake_by(from_ms_ + first_ms_of_tick(static_cast<uint64_t>(kHeldStepTicks) * taken_));
    return false;
}

void reset_input()
{
    in() = InputState{};
}

}  // namespace plat

using namespace plat;

// ---- Mouse -------------------------------------------------------------------------------

int fg_mouseini()
{
    if (!backend().has_mouse()) return -1;
    InputState& s = in();
    s.initialised = true;
    s.visible = false;
    s.held = 0;
    s.unseen = 0;
    s.presses[0] = s.presses[1] = 0;
    s.lim = MouseLimits{0, kScreenMaxX, 0, kScreenMaxY};
    s.x = 320;
    s.y = 200;
    backend().warp_mouse(s.x, s.y);
    return 2;
}

void fg_mousefin()
{
    in().initialised = false;
    in().visible = false;
}

void fg_mousevis(int on)
{
    // The main loop sets the cursor on every pass: only a change is shown.
    const bool visible = on != 0;
    if (in().visible == visible) return;
    in().visible = visible;
    visual_touched();
}

void fg_mouse256(const unsigned char* bitmap, int w, int h, int hotx, int hoty)
{
    InputState& s = in();
    if (!bitmap || w <= 0 || h <= 0) return;
    s.cursor.assign(bitmap, bitmap + static_cast<size_t>(w) * h);
    s.cursor_w = w;
    s.cursor_h = h;
    s.hotx = hotx;
    s.hoty = hoty;
    ++s.cursor_serial;
}

void fg_mousepos(int* x, int* y, int* buttons)
{
    backend().pump();
    InputState& s = in();
    s.looked_serial = s.input_serial;
    if (x) *x = s.x;
    if (y) *y = s.y;
    // A press released before any query saw it (a tap between two polls)
    // still shows as held to this one query, so that no click is lost.
    if (buttons) {
        *buttons = s.held | s.unseen;
        // A press is news to the pass that sees it first; a button held on
        // is not, so that the pass may rest.
        if (s.unseen != 0) s.delivered = true;
        s.unseen = 0;
    }
}

void wait_buttons_released(int buttons, bool alone, int* x, int* y, int* held)
{
    int mx = 0, my = 0, b = 0;
    for (;;) {
        fg_mousepos(&mx, &my, &b);
        const bool waiting = alone ? (b == 1 || b == 2) && (b & buttons) != 0 : (b & buttons) != 0;
        if (!waiting)
            break;
        rest_reading_no_keys();
    }
    if (x) *x = mx;
    if (y) *y = my;
    if (held) *held = b;
}

void held_mousepos(int* x, int* y, int* buttons)
{
    plat::rest_reading_no_keys();
    fg_mousepos(x, y, buttons);
}

int held_shift_state()
{
    plat::rest_until_input();
    return bios_shift_state();
}

void fg_mousebut(int button, int* count, int* x, int* y)
{
    backend().pump();
    InputState& s = in();
    if (button != 1 && button != 2) {
        if (count) *count = 0;
        if (x) *x = s.x;
        if (y) *y = s.y;
        return;
    }
    int i = button - 1;
    int n = s.presses[i];
    s.presses[i] = 0;
    if (n > 0) s.delivered = true;
    if (count) *count = n;
    if (x) *x = n > 0 ? s.press_x[i] : s.x;
    if (y) *y = n > 0 ? s.press_y[i] : s.y;
}

void fg_mouselim(int minx, int maxx, int miny, int maxy)
{
    InputState& s = in();
    if (minx > maxx) std::swap(minx, maxx);
    if (miny > maxy) std::swap(miny, maxy);
    s.lim = MouseLimits{clampi(minx, 0, kScreenMaxX), clampi(maxx, 0, kScreenMaxX),
                        clampi(miny, 0, kScreenMaxY), clampi(maxy, 0, kScreenMaxY)};
    int ox = s.x, oy = s.y;
    clamp_position();
    if (s.x != ox || s.y != oy) backend().warp_mouse(s.x, s.y);
}

void fg_mousemov(int x, int y)
{
    InputState& s = in();
    s.x = x;
    s.y = y;
    clamp_position();
    backend().warp_mouse(s.x, s.y);
}

// ---- Keyboard ------------------------------------------------------------------------------

void fg_intkey(unsigned char* key, unsigned char* aux)
{
    pump_for_key();
    KeyCode k{0, 0};
    pop_key(k);
    if (key) *key = k.key;
    if (aux) *aux = k.aux;
}

void fg_setnum(int state) { in().numlock = state ? 1 : 0; }

int con_kbhit()
{
    if (in().pending_scan >= 0) return 1;
    pump_for_key();
    return in().count > 0 ? 1 : 0;
}

int con_getch()
{
    InputState& s = in();
    if (s.pending_scan >= 0) {
        int c = s.pending_scan;
        s.pending_scan = -1;
        return c;
    }
    KeyCode k;
    for (;;) {
        pump_for_key();
        if (pop_key(k)) break;
        if (!backend().wait_input()) {
            // No input can come: give Esc, which every reader takes as "cancel".
            pump_for_key();
            if (pop_key(k)) break;
            return 27;
        }
    }
    if (k.key != 0) return k.key;
    s.pending_scan = k.aux;
    return 0;
}

int bios_shift_state()
{
    backend().pump();
    return shift_state();
}

// ---- Clock and sound -------------------------------------------------------------------------

long fg_getclock()
{
    backend().pump();
    return static_cast<long>(tick_of_ms(backend().now_ms()));
}

void fg_waitfor(int ticks)
{
    // The backend's sleep keeps host events flowing; a scripted backend
    // only moves its clock (waits play no input steps).
    present_now();
    if (ticks <= 0) return;
    uint64_t now = backend().now_ms();
    uint64_t target = first_ms_of_tick(tick_of_ms(now) + static_cast<uint64_t>(ticks));
    while (now < target) {
        uint64_t step = std::min<uint64_t>(target - now, 0xffffffffu);
        backend().sleep_ms(static_cast<uint32_t>(step));
        now = backend().now_ms();
    }
}

int fg_measure() { return 1568; }

void fg_stall(int delay)
{
    present_now();
    if (delay > 0) backend().sleep_ms(static_cast<uint32_t>(delay));
}

void fg_sound(int frequency, int duration)
{
    SoundRecord& r = in().sound;
    ++r.count;
    r.last_frequency = frequency;
    r.last_duration = duration;
}
