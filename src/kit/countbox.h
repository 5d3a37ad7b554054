// The spin counter: a label, a sunken field with a number or a time of day,
// and two arrow buttons that step the value within minimum..maximum - 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kit/button.h"
#include "platform/input.h"

enum countbox_types {
    CB_SIGNED = 0,     // signed number, steps 1/2/3/10 for speeds 0..3
    CB_SIGNED_BIG = 1, // signed number, steps 1/10/20/50
    CB_UNSIGNED = 2,   // unsigned number, steps 100/200/300/500
    CB_TIME = 3,       // seconds shown as hh:mm:ss, steps 5/60/120/5
};

class CountBox {
public:
    CountBox() = default;
    virtual ~CountBox() = default;

    void init(int one_based, int x, int y, int colour, const char* label,
              unsigned long maximum, countbox_types kind, int minimum);
    void init(int one_based, int x, int y, int colour, const char* label,
              unsigned long maximum, countbox_types kind);
    void show();
    void update(long value, long maximum);
    void update(long value) { update(value, -1); }
    int react(int speed);
    int react() { return react(0); }
    int hit() const;
    // Whether a click with these mouse buttons (bit 0 left, bit 1 right)
    // steps the counter now. The left button alone steps on every call: its
    // caller waits for the release, so one press is one step. A press with
    // the right button steps at once, then once every kHeldStepTicks clock
    // ticks of its real hold, counted from the press's and the release's own
    // times, however often or late the caller asks (plat::HeldPace). A due
    // step is taken as done.
    bool step_due(int buttons);
    static constexpr int kHeldStepTicks = plat::kHeldStepTicks;
    // The loop of a counter held with the right button (the global mouse
    // state holds the poll that found it held): calls `step` for each step
    // that falls due, resting between polls, until the right button is let
    // go (with `alone`, also when another button joins it) and the steps the
    // hold owed are taken, or until `step` returns false (the value reached
    // its end). The steps are paced as step_due paces them: a press that was
    // moved onto an arrow owes none for the time it was held elsewhere.
    // Nothing here hides the pointer: `step` shows it again after drawing
    // the counter. mousex, mousey and mousebuts hold the last poll.
    void hold_right(const std::function<bool()>& step, bool alone = false);
    int get_current() const { return value; }
    int get_maximum() const { return maximum; }
    void en_able();
    void dis_able();
    int get_abled() const { return enabled; }
    void gray() { grayed = 1; }
    void ungray() { grayed = 0; }
    void repos(int x, int y);

    // The text the field shows for a value.
    std::string value_text(long v) const;
    int get_field_width() const { return field_width; }
    int get_row_height() const { return row_height; }
    const Button& get_increment() const { return increment; }
    const Button& get_decrement() const { return decrement; }

private:
    // day_limit: a time counter's increment also stops at a whole day
    // (the rule of update, not of show).
    void set_arrows(bool day_limit);
    void set_button(Button& b, bool on);
    void fill_inside() const;
    int step(int speed) const;
    // Whether the right button's next step falls due (a due step is taken
    // as done): a press that went down on an arrow is paced from the press,
    // one that went down elsewhere from when this counter first sees it.
    bool right_due();

    int one_based = 0;
    int x = 0;
    int y = 0;
    int colour = 0;
    int enabled = 0;
    int value = 0;
    int maximum = 0;
    int grayed = 0;
    std::string label;
    Button increment;
    Button decrement;
    int field_width = 0;
    int row_height = 0;
    countbox_types kind = CB_SIGNED;
    int minimum = 0;
    // The pace of the right button's presses on this counter.
    plat::HeldPace pace;
};
