#include "platform/headless/headless.h"

#include <algorithm>

#include "platform/input.h"

namespace plat::headless {

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() { uninstall(); }

void HeadlessBackend::install()
{
    plat::reset_input();
    pointer_unrested_ = false;
    box_closed_unrested_ = false;
    boxes_open_ = 0;
    input_unrested_ = false;
    plat::set_backend(this);
    pumps_ = waits_ = held_waits_ = 0;
    last_rest_deadline_ = 0;
    if (!installed_) saved_exit_throws_ = plat::exit_throws();
    plat::set_exit_throws(true);
    plat::set_free_memory(free_memory_);
    plat::set_fixed_date(date_);
    installed_ = true;
    publish_shift();
}

void HeadlessBackend::uninstall()
{
    if (!installed_) return;
    installed_ = false;
    if (&plat::backend() == this) plat::set_backend(nullptr);
    plat::use_system_free_memory();
    plat::use_system_date();
    plat::set_exit_throws(saved_exit_throws_);
}

void HeadlessBackend::set_free_memory(long bytes)
{
    free_memory_ = bytes;
    if (installed_) plat::set_free_memory(bytes);
}

void HeadlessBackend::set_date(const plat::DosDate& date)
{
    date_ = date;
    if (installed_) plat::set_fixed_date(date);
}

void HeadlessBackend::set_exhausted_handler(ExhaustedHandler handler)
{
    on_exhausted_ = std::move(handler);
}

// ---- Script -------------------------------------------------------------------------

HeadlessBackend& HeadlessBackend::add(Step s)
{
    script_.push_back(std::move(s));
    idle_polls_ = 0;
    return *this;
}

HeadlessBackend& HeadlessBackend::key(unsigned char key, unsigned char aux, int mods)
{
    return add(Step{Kind::Key, key, aux, mods});
}

HeadlessBackend& HeadlessBackend::press(int host_key, int mods)
{
    auto k = plat::map_key(host_key, mods);
    if (!k) throw std::invalid_argument("press: that key gives no code");
    return key(k->key, k->aux, mods);
}

HeadlessBackend& HeadlessBackend::type(const std::string& text)
{
    for (unsigned char c : text) key(c, 0, 0);
    return *this;
}

HeadlessBackend& HeadlessBackend::hold(int mods) { return add(Step{Kind::Hold, mods}); }
HeadlessBackend& HeadlessBackend::release(int mods) { return add(Step{Kind::Release, mods}); }
HeadlessBackend& HeadlessBackend::move(int x, int y) { return add(Step{Kind::Move, x, y}); }
HeadlessBackend& HeadlessBackend::button(Kind kind, int button, long at_ms, long seen_ms)
{
    Step s{kind, button};
    s.n = at_ms;
    s.seen = seen_ms;
    return add(std::move(s));
}

HeadlessBackend& HeadlessBackend::down(int b, long at_ms, long seen_ms) { return button(Kind::Down, b, at_ms, seen_ms); }
HeadlessBackend& HeadlessBackend::up(int b, long at_ms, long seen_ms) { return button(Kind::Up, b, at_ms, seen_ms); }

HeadlessBackend& HeadlessBackend::click(int x, int y, int button)
{
    return add(Step{Kind::Click, x, y, button});
}

HeadlessBackend& HeadlessBackend::tap(int x, int y, int button)
{
    return add(Step{Kind::Tap, x, y, button});
}

HeadlessBackend& HeadlessBackend::polls(int n)
{
    if (n <= 0) return *this;
    Step s{Kind::Polls};
    s.n = n;
    return add(std::move(s));
}

HeadlessBackend& HeadlessBackend::ticks(long n)
{
    Step s{Kind::Ticks};
    s.n = n;
    return add(std::move(s));
}

HeadlessBackend& HeadlessBackend::marker(std::function<void()> callback)
{
    Step s{Kind::Marker};
    s.callback = std::move(callback);
    return add(std::move(s));
}

HeadlessBackend& HeadlessBackend::close_window() { return add(Step{Kind::Close}); }

HeadlessBackend& HeadlessBackend::wait_for(const std::string& event)
{
    Step s{Kind::Wait};
    s.event = event;
    return add(std::move(s));
}

HeadlessBackend& HeadlessBackend::wait_until(std::function<bool()> condition)
{
    Step s{Kind::Wait};
    s.condition = std::move(condition);
    return add(std::move(s));
}

HeadlessBackend& HeadlessBackend::answer_boxes(unsigned char key, unsigned char aux)
{
    return add(Step{Kind::Answer, key, aux});
}

void HeadlessBackend::event(const std::string& name)
{
    events_.insert(name);
    if (name == plat::kEventBox) ++boxes_open_;
    else if (name == plat::kEventBoxClosed) {
        boxes_open_ = std::max(0, boxes_open_ - 1);
        box_closed_unrested_ = true;
        publish_shift();
    }
    else if (name == plat::kEventMainLoop) boxes_open_ = 0;   // its passes run with no box open
}

void HeadlessBackend::clear_script()
{
    script_.clear();
    pointer_unrested_ = false;
    box_closed_unrested_ = false;
    events_.clear();
    idle_polls_ = 0;
    publish_shift();
}

// ---- Playback -------------------------------------------------------------------------

void HeadlessBackend::publish_shift()
{
    int bits = held_mods_;
    if (key_due()) bits |= script_.front().c;
    plat::host_shift_state(bits);
}

bool HeadlessBackend::held_for_key() const
{
    for (const Step& s : script_) {
        if (s.kind != Kind::Hold) return s.kind == Kind::Key;
    }
    return false;
}

bool HeadlessBackend::key_due() const
{
    return !script_.empty() && script_.front().kind == Kind::Key && !pointer_unrested_ &&
           !box_closed_unrested_;
}

void HeadlessBackend::pop_step()
{
    script_.pop_front();
    events_.clear();
    publish_shift();
}

void HeadlessBackend::exhausted(const std::string& why)
{
    if (on_exhausted_) {
        on_exhausted_(why);
        return;
    }
    throw ScriptExhausted(why);
}

void HeadlessBackend::no_progress()
{
    if (++idle_polls_ < poll_limit_) return;
    idle_polls_ = 0;
    exhausted(script_.empty() ? "input script exhausted: the program kept polling"
              : script_.front().kind == Kind::Ticks
                  ? "input script stuck: a pause waits for the program to look at the pointer or rest"
                  : "input script stuck: a key step waits at the head and no key is read");
}

void HeadlessBackend::pump()
{
    ++pumps_;
    if (script_.empty() || script_.front().kind == Kind::Key) {
        publish_shift();
        no_progress();
        return;
    }
    Step& s = script_.front();
    if (s.kind == Kind::Answer) {
        // A box waiting gets the key, played before this step as a key
        // step; the main loop's pass ends the step.
        if (events_.count(plat::kEventMainLoop) > 0) {
            idle_polls_ = 0;
            pop_step();
        } else if (box_waiting()) {
            idle_polls_ = 0;
            script_.push_front(Step{Kind::Key, s.a, s.b});
            publish_shift();
        } else {
            publish_shift();
            no_progress();
        }
        return;
    }
    if (s.kind == Kind::Wait) {
        const bool box_up = s.event == plat::kEventBox && box_waiting();
        if (s.condition ? s.condition() : events_.count(s.event) > 0 || box_up) {
            idle_polls_ = 0;
            pop_step();
        } else {
            publish_shift();
            no_progress();
        }
        return;
    }
    // A pause of the user passes only once the program has seen the input
    // before it, as on screen: a press is seen, and acted on, where it went
    // down, before the time of its hold passes and the pointer moves on.
    if ((s.kind == Kind::Ticks || (s.kind == Kind::Click && s.n > 0)) && plat::input_unseen()) {
        publish_shift();
        no_progress();
        return;
    }
    // A modifier held for a key goes down with that key, which comes after
    // the program has dealt with pointer input: held earlier, it would show
    // alone while the program still acts on a click. (One held for a click
    // or a drag goes down at once.)
    if (s.kind == Kind::Hold && (pointer_unrested_ || box_closed_unrested_) && held_for_key()) {
        publish_shift();
        no_progress();
        return;
    }
    idle_polls_ = 0;
    if (s.kind != Kind::Polls && s.kind != Kind::Ticks && s.kind != Kind::Marker) input_unrested_ = true;
    switch (s.kind) {
    case Kind::Hold: held_mods_ |= s.a; break;
    case Kind::Release: held_mods_ &= ~s.a; break;
    case Kind::Move:
        plat::host_mouse_move(s.a, s.b);
        pointer_unrested_ = true;
        break;
    case Kind::Down:
    case Kind::Up:
        pointer_unrested_ = true;
        if (s.seen >= 0) clock_ms_ = std::max(clock_ms_, static_cast<uint64_t>(s.seen));
        if (s.n >= 0) {
            const uint64_t at = static_cast<uint64_t>(s.n);
            clock_ms_ = std::max(clock_ms_, at);
            plat::host_mouse_button(s.a, s.kind == Kind::Down, at);
        } else {
            plat::host_mouse_button(s.a, s.kind == Kind::Down);
        }
        break;
    case Kind::Click:
        // As a hand clicks in the window: the pointer arrives, the button
        // goes down once the program has seen the pointer there, and up
        // once it has seen the button held. So a box that polls the held
        // button sees it, and a pass that moves a highlight under the
        // pointer is over before the press is read.
        // A moment the click brings about (a box that opens on the press)
        // counts for a wait after it from the click's first phase on.
        pointer_unrested_ = true;
        if (s.n == 0) {
            events_.clear();
            plat::host_mouse_move(s.a, s.b);
            s.n = 1;
            publish_shift();
            return;
        }
        if (s.n == 1) {
            plat::host_mouse_button(s.c, true);
            s.n = 2;
            publish_shift();
            return;
        }
        plat::host_mouse_button(s.c, false);
        script_.pop_front();
        publish_shift();
        return;
    case Kind::Tap:
        pointer_unrested_ = true;
        plat::host_mouse_move(s.a, s.b);
        plat::host_mouse_button(s.c, true);
        plat::host_mouse_button(s.c, false);
        break;
    case Kind::Polls:
        if (--s.n > 0) {
            publish_shift();
            return;
        }
        break;
    case Kind::Ticks:
        if (s.n > 0) {
            uint64_t target = plat::first_ms_of_tick(plat::tick_of_ms(clock_ms_) +
                                                     static_cast<uint64_t>(s.n));
            clock_ms_ = std::max(clock_ms_, target);
        }
        break;
    case Kind::Marker: {
        std::function<void()> callback = std::move(s.callback);
        pop_step();
        if (callback) callback();
        return;
    }
    case Kind::Close:
        plat::request_close();
        pointer_unrested_ = true;
        break;
    case Kind::Key:
    case Kind::Wait:
    case Kind::Answer: break;
    }
    pop_step();
}

void HeadlessBackend::want_key()
{
    if (!key_due()) return;
    const Step& s = script_.front();
    plat::host_key(static_cast<unsigned char>(s.a), static_cast<unsigned char>(s.b));
    idle_polls_ = 0;
    input_unrested_ = true;
    pop_step();
}

void HeadlessBackend::came_to_rest()
{
    // What the pointer did, or the box that closed, is dealt with, and a key
    // the user types next reaches the reader the program now waits in.
    if (pointer_unrested_ || box_closed_unrested_) {
        pointer_unrested_ = false;
        box_closed_unrested_ = false;
        publish_shift();
    }
}

bool HeadlessBackend::wait_input()
{
    ++waits_;
    came_to_rest();
    input_unrested_ = false;
    if (plat::mouse_buttons() != 0) ++held_waits_;
    last_rest_deadline_ = plat::rest_deadline(clock_ms_);
    if (script_.empty()) {
        exhausted("input script exhausted: a rest or blocking read with nothing scripted");
        return !script_.empty();
    }
    return true;
}

void HeadlessBackend::present() { ++presents_; }

}  // namespace plat::headless
