// The scripted backend: no window, a virtual clock, and one ordered input
// script that the program's own polling plays back. Used by tests and tools.
//
// Rules of the playback:
// - every input query and fg_getclock applies at most one pending step at the
//   head of the script (mouse, modifier, poll-wait, clock advance, marker,
//   close button or the wait for a named moment); waits and drawing play no
//   steps;
// - a key step is delivered only to a key read, and only when it is at the
//   head; while it waits there its modifiers show in the shift state;
// - after pointer input (a move, a button, a click, the close button) a key
//   step, and the hold of a modifier for the key step after it, waits until
//   the program has rested with nothing to do or let time pass in a wait,
//   as a
//   user's next key comes after the program has dealt with the click: a
//   flush of the keyboard while the program acts on the click does not
//   take it, and its modifiers show only from then on;
// - the same holds for a key step after a box closed (a key, or anything
//   else, closed it): a flush of the keyboard as the box closes, or as the
//   program goes back to its work, does not take it, as it does not take
//   the user's next key in the window;
// - a click plays as a hand's: the pointer moves there; the button goes
//   down once the program has looked at the pointer or rested since, and
//   up once it has seen the button held (each phase at a query of its own);
// - the clock moves only through fg_waitfor, fg_stall and advance steps;
// - an advance step (ticks: the user's pause) waits at the head until the
//   program has looked at the pointer, or rested with nothing to do, since
//   the pointer, modifier or close input before it came
//   (plat::input_unseen), as on screen, where the program sees a press
//   where it went down before the user's hold goes on and the pointer moves;
// - when the program keeps polling without progress (the script ran dry, a
//   key waits at the head that nobody reads, or a pause waits for a look
//   that never comes) the empty-poll limit, or a
//   rest or blocking read with nothing scripted, calls the exhausted handler,
//   whose default throws ScriptExhausted: the test fails instead of hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/backend.h"
#include "platform/dos.h"

namespace plat::headless {

struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HeadlessBackend final : public plat::Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // Makes this the backend in force with fresh input state, exits that
    // throw ProgramExit, 16,000,000 bytes free and the date 5 March 2009.
    void install();
    // Back to the null backend; system memory and date, the exit mode as before.
    void uninstall();

    // ---- Script steps (each returns *this to chain) ----
    // A key as the layer delivers it, with the modifiers held while it waits.
    HeadlessBackend& key(unsigned char key, unsigned char aux, int mods = 0);
    // A host key through the key mapping (e.g. press('f', plat::kAlt)).
    HeadlessBackend& press(int host_key, int mods = 0);
    // Printable ASCII text as key steps.
    HeadlessBackend& type(const std::string& text);
    HeadlessBackend& hold(int mods);
    HeadlessBackend& release(int mods);
    HeadlessBackend& move(int x, int y);
    // A button going down or up. With at_ms (>= 0) the event carries that
    // time of its own, as a host event does: earlier than the clock, it is
    // seen late; later, the clock first moves on to it. With seen_ms the
    // clock first moves on to that time, in the same poll (a loop that was
    // busy sees the event late).
    HeadlessBackend& down(int button = 1, long at_ms = -1, long seen_ms = -1);
    HeadlessBackend& up(int button = 1, long at_ms = -1, long seen_ms = -1);
    HeadlessBackend& click(int x, int y, int button = 1);   // move, down and up at (x, y)
    // Move, down and up at (x, y) all between two queries, as a host may
    // deliver a quick click the program sees only afterwards.
    HeadlessBackend& tap(int x, int y, int button = 1);
    HeadlessBackend& polls(int n);                           // let n queries pass
    HeadlessBackend& ticks(long n);                          // advance the clock n ticks (a pause)
    HeadlessBackend& marker(std::function<void()> callback);
    HeadlessBackend& close_window();                         // the window's close button
    // Holds the head of the script, while polls pass, until the named moment
    // (plat::kEventBox, plat::kEventMainLoop...) has been announced since the
    // step before it was played. Polls that pass meanwhile count towards the
    // empty-poll limit, so a moment that never comes fails the run. A wait
    // for plat::kEventBox also ends while a box is waiting for the user: one
    // is open (announced, and not closed since) and the program has rested
    // since the last input played, whatever steps came before.
    HeadlessBackend& wait_for(const std::string& event);
    // The same, until the condition holds when a poll looks at it.
    HeadlessBackend& wait_until(std::function<bool()> condition);
    // Until the main loop's next pass, every box that waits for the user is
    // answered with the key (as key() plays it): for a moment that may show
    // boxes or none, such as a load after a sortie.
    HeadlessBackend& answer_boxes(unsigned char key, unsigned char aux = 0);

    size_t pending_steps() const { return script_.size(); }
    bool script_done() const { return script_.empty(); }
    void clear_script();

    // ---- Configuration ----
    void set_mouse_present(bool present) { mouse_present_ = present; }
    void set_free_memory(long bytes);
    void set_date(const plat::DosDate& date);
    void set_empty_poll_limit(int polls) { poll_limit_ = polls > 0 ? polls : 1; }
    using ExhaustedHandler = std::function<void(const std::string& why)>;
    void set_exhausted_handler(ExhaustedHandler handler);

    // ---- Observation ----
    int presents() const { return presents_; }
    bool in_text_mode() const { return text_mode_; }
    uint64_t clock_ms() const { return clock_ms_; }
    // Input and clock queries (pump) and rests (wait_input) since the install:
    // a loop that waits for the user as it should rests once in a pass that
    // found nothing to do.
    long pumps() const { return pumps_; }
    long waits() const { return waits_; }
    // The rests that waited while a mouse button was down, and the time the
    // latest rest would have ended by (plat::rest_deadline).
    long held_waits() const { return held_waits_; }
    uint64_t last_rest_deadline() const { return last_rest_deadline_; }

    // ---- Backend ----
    void present() override;
    void pump() override;
    uint64_t now_ms() override { return clock_ms_; }
    // Time passing in a wait is time the user may act in, as a rest is.
    void sleep_ms(uint32_t ms) override
    {
        clock_ms_ += ms;
        came_to_rest();
    }
    void text_mode() override { text_mode_ = true; }
    bool has_mouse() override { return mouse_present_; }
    void want_key() override;
    bool wait_input() override;
    void keep_alive() override {}
    void event(const std::string& name) override;

private:
    enum class Kind { Key, Hold, Release, Move, Down, Up, Click, Tap, Polls, Ticks, Marker, Close, Wait, Answer };
    struct Step {
        explicit Step(Kind k, int a_ = 0, int b_ = 0, int c_ = 0) : kind(k), a(a_), b(b_), c(c_) {}
        Kind kind;
        int a, b, c;
        long n = 0;
        long seen = -1;                    // Down, Up: the clock when played
        std::function<void()> callback;
        std::string event;                 // Wait: the moment awaited, or
        std::function<bool()> condition;   // the condition awaited
    };

    HeadlessBackend& add(Step s);
    HeadlessBackend& button(Kind kind, int button, long at_ms, long seen_ms);
    void publish_shift();
    // A key step at the head that may be read now (and show its modifiers).
    bool key_due() const;
    // The hold step at the head holds a modifier for a key: the next step
    // that is no hold is a key step.
    bool held_for_key() const;
    // The program waits (rests, or lets time pass): a key after pointer
    // input may come now.
    void came_to_rest();
    void pop_step();
    void no_progress();
    void exhausted(const std::string& why);

    std::deque<Step> script_;
    std::set<std::string> events_;   // announced since the last step was played
    int held_mods_ = 0;
    // Pointer input (a move, a button, a click, the close button) was
    // played and the program has not rested since: a key step waits.
    bool pointer_unrested_ = false;
    // A box closed and the program has not rested since: a key step waits.
    bool box_closed_unrested_ = false;
    // Boxes open (announced and not yet closed), and whether input was
    // played since the program last rested: a box open while the program
    // rests with no input unseen is waiting for the user.
    int boxes_open_ = 0;
    bool input_unrested_ = false;
    bool box_waiting() const { return boxes_open_ > 0 && !input_unrested_; }
    bool mouse_present_ = true;
    int presents_ = 0;
    long pumps_ = 0;
    long waits_ = 0;
    long held_waits_ = 0;
    uint64_t last_rest_deadline_ = 0;
    bool text_mode_ = false;
    uint64_t clock_ms_ = 0;
    int idle_polls_ = 0;
    int poll_limit_ = 1000;
    ExhaustedHandler on_exhausted_;
    long free_memory_ = 16000000L;
    plat::DosDate date_{2009, 3, 5};
    bool installed_ = false;
    bool saved_exit_throws_ = false;
};

}  // namespace plat::headless
