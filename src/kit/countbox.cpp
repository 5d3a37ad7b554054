// The spin counter.
#include "kit/countbox.h"

#include <cstdio>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/pictures.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/screen.h"
#include "kit/widget.h"

namespace {
// Steps by kind and speed (0..3); speeds outside 1..3 act as 0.
constexpr int kSteps[4][4] = {
    {1, 2, 3, 10},
    {1, 10, 20, 50},
    {100, 200, 300, 500},
    {5, 60, 120, 5},
};
}  // namespace

// kind picks the row and speed the column; for example, row 1 at speed 2 gives 20.
int CountBox::step(int speed) const
{
    if (speed < 1 || speed > 3) speed = 0;
    return kSteps[kind][speed];
}

void CountBox::init(int ob, int nx, int ny, int c, const char* l, unsigned long max,
                    countbox_types k, int min)
{
    one_based = ob ? 1 : 0;
    colour = c;
    x = nx;
    y = ny;
    maximum = static_cast<int>(max);
    // Any kind outside CB_SIGNED..CB_TIME becomes CB_SIGNED, so step always indexes one of the
    // four rows.
    kind = (k >= CB_SIGNED && k <= CB_TIME) ? k : CB_SIGNED;
    minimum = min;
    enabled = 1;
    if (kind == CB_TIME) {
        field_width = fgf_width("00:00:00", 8);
    } else {
        int digits = 1;
        // Counts the digits of max, capped at 7: a max of 999 passes bounds 10 and 100 but not
        // 1000, so 3 digits of "9999999" are measured, plus 6.
        for (unsigned long bound = 10; digits < 7 && max >= bound; bound *= 10) ++digits;
        field_width = fgf_width("9999999", digits);
    }
    field_width += 6;
    label = l ? l : "";
    row_height = fgf_height("H", 1) + 1;
    // The arrows sit right of the field, 9 pixels apart, each 7 x 9 pixels, and take the counter's
    // colour.
    increment.init(x + field_width, y + 1, incr3, 7, 9);
    increment.set_backcolor(colour);
    decrement.init(x + field_width + 9, y + 1, decr3, 7, 9);
    decrement.set_backcolor(colour);
    grayed = 0;
    // The value starts at 0; callers set the real value through update.
    value = 0;
}

void CountBox::init(int ob, int nx, int ny, int c, const char* l, unsigned long max,
                    countbox_types k)
{
    init(ob, nx, ny, c, l, max, k, 0);
}

std::string CountBox::value_text(long v) const
{
    char text[32];
    if (kind == CB_TIME) {
        // Split as every time of the plan is shown: a time before the day
        // is the previous day's (-1,800 s is 23:30:00).
        time_text(v, 1, text);
    } else if (kind == CB_UNSIGNED) {
        // one_based changes only the display: a value of 0 is shown as 1.
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(v + one_based));
    } else {
        std::snprintf(text, sizeof text, "%ld", v + one_based);
    }
    return text;
}

void CountBox::set_button(Button& b, bool on)
{
    if (on) b.en_able();
    else b.dis_able();
}

void CountBox::set_arrows(bool day_limit)
{
    if (enabled && !grayed) {
        // maximum is exclusive: with a maximum of 10 the up arrow is enabled while the value is
        // below 9. Through update, a time counter also stops at 86400.
        bool up = value < maximum - 1;
        if (day_limit && kind == CB_TIME && value >= 86400) up = false;
        set_button(increment, up);
        set_button(decrement, value > minimum);
    } else {
        set_button(increment, false);
        set_button(decrement, false);
    }
}

void CountBox::show()
{
    set_mouse(0);
    fg_setcolor(colour);
    fg_clprect(x + 1, x + field_width, y, y + row_height);
    fgf_justify(1, 1);
    printflat(x - 2, y + 1, label.c_str());
    // A grayed or disabled counter shows "-" instead of its value.
    std::string t = (grayed || !enabled) ? std::string("-") : value_text(value);
    print3d(x + field_width - 3, y + 2, t.c_str(), 1);
    fg_setcolor(KC_DARK);
    fg_move(x, y + row_height);
    fg_draw(x, y);
    fg_draw(x + field_width + 18, y);
    fg_setcolor(grayed ? KC_CHECK_IN : KC_LIGHT);
    fg_draw(x + field_width + 18, y + row_height);
    fg_draw(x, y + row_height);
    set_arrows(false);
}

void CountBox::fill_inside() const
{
    fg_setcolor(colour);
    fg_clprect(x + 1, x + field_width - 1, y + 1, y + row_height - 1);
}

void CountBox::update(long v, long max)
{
    if (!enabled) return;
    // A value of -1 blanks the field and disables both arrows without changing the stored value; a
    // max of -1 keeps the current maximum.
    if (v == -1) {
        fill_inside();
        set_button(increment, false);
        set_button(decrement, false);
        return;
    }
    OffPage off(true);
    value = static_cast<int>(v);
    if (max != -1) maximum = static_cast<int>(max);
    set_mouse(0);
    fill_inside();
    fgf_justify(1, 1);
    print3d(x + field_width - 3, y + 2, value_text(value).c_str(), 1);
    set_arrows(true);
    off.finish(x + 1, x + field_width + 17, y + 1, y + row_height - 1);
}

int CountBox::react(int speed)
{
    if (grayed || !enabled) return -1;
    if (increment.hit()) {
        // Already at the top: the value is clamped to maximum - 1 and the up arrow is disabled
        // without being pressed.
        if (value >= maximum - 1) {
            value = maximum - 1;
            set_button(increment, false);
            return value;
        }
        increment.react();
        if (kind == CB_TIME) {
            int s = step(speed);
            // A time step is added only if the result stays below maximum - 1; otherwise the value
            // jumps to maximum - 1. For example, maximum 86401, value 86300 and step 300 give
            // 86400.
            if (value < maximum - 1 - s) {
                value += s;
            } else {
                value = maximum - 1;
                set_button(increment, false);
            }
        } else {
            // Fall back to smaller steps while the step would pass the maximum.
            int sp = (speed < 1 || speed > 3) ? 0 : speed;
            while (sp > 0 && value + step(sp) > maximum) --sp;
            value += step(sp);
        }
        // Clamps any overshoot to maximum - 1 and re-enables the down arrow once the value is
        // above minimum.
        if (value >= maximum - 1) {
            value = maximum - 1;
            set_button(increment, false);
        }
        if (value > minimum && !decrement.is_abled()) set_button(decrement, true);
        return value;
    }
    // A non-time counter subtracts the full step and then clamps: value 15, minimum 0 and step 20
    // give -5, which becomes 0 and disables the arrow.
    if (decrement.hit() && value > minimum) {
        decrement.react();
        int s = step(speed);
        if (kind == CB_TIME) {
            if (value > minimum + s) value -= s;
            else value = minimum;
        } else {
            value -= s;
        }
        if (value <= minimum) {
            value = minimum;
            set_button(decrement, false);
        }
        if (value < maximum - 1 && !increment.is_abled()) set_button(increment, true);
        return value;
    }
    // -1 when neither arrow takes the press.
    return -1;
}

bool CountBox::right_due()
{
    // A press that went down off both arrows was moved onto one: it steps
    // from when the counter first sees it.
    const plat::PressTimes p = plat::latest_press(2);
    // Passes pace whether the latest right-button press lies on either arrow; pace decides whether
    // another step is due.
    return pace.due(2, increment.hit(p.x, p.y) != 0 || decrement.hit(p.x, p.y) != 0);
}

bool CountBox::step_due(int buttons)
{
    // Always true when the right button is not in buttons, so left-button steps are never paced.
    return (buttons & 2) == 0 || right_due();
}

void CountBox::hold_right(const std::function<bool()>& step, bool alone)
{
    // With alone, only the right button held by itself counts as held. Each round runs every due
    // step and stops as soon as step returns false. After the release it runs the owed steps once
    // more, then returns; between rounds the mouse is polled again.
    for (;;) {
        const bool held = alone ? mousebuts == 2 : (mousebuts & 2) != 0;
        // While held, the steps due so far; once let go, those the real hold
        // still owed.
        if (held || (mousebuts & 2) == 0) {
            while (right_due()) {
                if (!step())
                    return;
            }
        }
        if (!held)
            return;
        held_mousepos(&mousex, &mousey, &mousebuts);
    }
}

int CountBox::hit() const
{
    // Only the arrows are sensitive, not the field, and a disabled counter never hits.
    return (enabled && (increment.hit() || decrement.hit())) ? 1 : 0;
}

void CountBox::en_able()
{
    enabled = 1;
    show();
}

void CountBox::dis_able()
{
    enabled = 0;
    show();
}

// Moves the arrows with the same offsets init used, keeping them beside the field.
void CountBox::repos(int nx, int ny)
{
    x = nx;
    y = ny;
    increment.repos(nx + field_width, ny + 1);
    decrement.repos(nx + field_width + 9, ny + 1);
}
