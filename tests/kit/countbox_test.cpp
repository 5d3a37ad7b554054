// The spin counter: steps by kind and speed with the fall-back near the
// maximum, the pace of a held right button, the time-of-day text, blanking
// and the greyed look.
#include "kit/countbox.h"
#include "ui_fixture.h"
#include "kit/kit_globals.h"

class CountBoxTest : public UiTest {
protected:
    // A click on an arrow: react() presses the button until the release.
    int click_up(CountBox& c, int speed)
    {
        const Button& b = c.get_increment();
        at(b.x + 3, b.y + 3);
        if (b.is_abled()) hb.up(1);
        return c.react(speed);
    }
    int click_down(CountBox& c, int speed)
    {
        const Button& b = c.get_decrement();
        at(b.x + 3, b.y + 3);
        if (b.is_abled()) hb.up(1);
        return c.react(speed);
    }
};

TEST_F(CountBoxTest, StepsFallBackNearTheMaximum)
{
    struct Case {
        countbox_types kind;
        int max, start, speed, up, expect;
    } cases[] = {
        {CB_SIGNED, 10, 5, 3, 1, 8},
        {CB_SIGNED, 10, 8, 3, 1, 9},
        {CB_SIGNED_BIG, 100, 0, 3, 1, 50},
        {CB_SIGNED_BIG, 100, 50, 2, 1, 70},
        {CB_SIGNED_BIG, 100, 95, 1, 1, 96},
        {CB_UNSIGNED, 5000, 1000, 3, 0, 500},
        {CB_UNSIGNED, 5000, 500, 3, 0, 0},
        {CB_TIME, 86400, 86300, 2, 1, 86399},
        {CB_TIME, 86400, 600, 1, 0, 540},
        {CB_TIME, 86400, 3, 0, 0, 0},
        {CB_SIGNED, 10, 5, 7, 1, 6},     // an unknown speed acts as speed 0
    };
    fgf_select(regsys);
    for (const Case& k : cases) {
        CountBox c;
        c.init(0, 200, 100, 249, "Qty", k.max, k.kind);
        c.show();
        c.update(k.start);
        int r = k.up ? click_up(c, k.speed) : click_down(c, k.speed);
        EXPECT_EQ(r, k.expect) << k.kind << " " << k.start << " " << k.speed;
        EXPECT_EQ(c.get_current(), k.expect);
        if (k.expect == k.max - 1) {
            EXPECT_FALSE(c.get_increment().is_abled());
        }
        if (k.expect == 0) {
            EXPECT_FALSE(c.get_decrement().is_abled());
        }
    }
}

TEST_F(CountBoxTest, StepsHeldWithinANonZeroMinimumAndTheMaximum)
{
    // The start-time boxes of a campaign at 00:00, 08:00 and 16:00 (the
    // clock hour and the next eight hours), and a quantity from 1.
    struct Case {
        countbox_types kind;
        int min, max, start, speed, up;
        int expect;          // react's result
        int value;           // the value after it
        bool inc_on, dec_on; // the arrows after it
    } cases[] = {
        {CB_TIME, 0, 28800, 0, 0, 0, -1, 0, true, false},
        {CB_TIME, 0, 28800, 28794, 0, 1, 28799, 28799, false, true},
        {CB_TIME, 28800, 57600, 28800, 0, 0, -1, 28800, true, false},
        {CB_TIME, 28800, 57600, 28800, 0, 1, 28805, 28805, true, true},
        {CB_TIME, 28800, 57600, 28800, 2, 1, 28920, 28920, true, true},
        {CB_TIME, 28800, 57600, 28805, 0, 0, 28800, 28800, true, false},
        {CB_TIME, 28800, 57600, 28806, 0, 0, 28801, 28801, true, true},
        {CB_TIME, 28800, 57600, 28900, 2, 0, 28800, 28800, true, false},
        {CB_TIME, 28800, 57600, 57593, 0, 1, 57598, 57598, true, true},
        {CB_TIME, 28800, 57600, 57594, 0, 1, 57599, 57599, false, true},
        {CB_TIME, 28800, 57600, 57599, 0, 1, -1, 57599, false, true},
        {CB_TIME, 57600, 86400, 57600, 0, 0, -1, 57600, true, false},
        {CB_TIME, 57600, 86400, 57600, 2, 1, 57720, 57720, true, true},
        {CB_TIME, 57600, 86400, 86300, 2, 1, 86399, 86399, false, true},
        {CB_TIME, 57600, 86400, 57601, 2, 0, 57600, 57600, true, false},
        {CB_SIGNED, 1, 9, 1, 0, 0, -1, 1, true, false},
        {CB_SIGNED, 1, 9, 2, 0, 0, 1, 1, true, false},
        {CB_SIGNED, 1, 9, 1, 3, 1, 4, 4, true, true},
        {CB_SIGNED, 1, 9, 7, 0, 1, 8, 8, false, true},
    };
    fgf_select(regsys);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.min << ".." << k.max << " from " << k.start
                                        << (k.up ? " up" : " down") << " speed " << k.speed);
        CountBox c;
        c.init(0, 200, 100, 249, "TIME:", k.max, k.kind, k.min);
        c.show();
        c.update(k.start);
        const int r = k.up ? click_up(c, k.speed) : click_down(c, k.speed);
        EXPECT_EQ(r, k.expect);
        EXPECT_EQ(c.get_current(), k.value);
        EXPECT_EQ(c.get_increment().is_abled(), k.inc_on);
        EXPECT_EQ(c.get_decrement().is_abled(), k.dec_on);
        EXPECT_TRUE(hb.script_done());
    }
}

TEST_F(CountBoxTest, ArrowsThatCannotStepReturnMinusOne)
{
    fgf_select(regsys);
    CountBox c;
    c.init(0, 200, 100, 249, "Qty", 10, CB_SIGNED);
    c.show();
    c.update(0);
    EXPECT_FALSE(c.get_decrement().is_abled());
    EXPECT_EQ(click_down(c, 0), -1);           // at the minimum: no press
    EXPECT_TRUE(hb.script_done());
    c.gray();
    c.show();
    EXPECT_EQ(click_up(c, 0), -1);
    EXPECT_EQ(c.get_current(), 0);
}

TEST_F(CountBoxTest, ValueTextsAndLayout)
{
    fgf_select(regsys);
    CountBox t;
    t.init(0, 200, 100, 249, "Time", 86400, CB_TIME);
    EXPECT_EQ(t.value_text(90000), "01:00:00");
    EXPECT_EQ(t.value_text(86399), "23:59:59");
    EXPECT_EQ(t.value_text(3725), "01:02:05");
    // Before the day: the previous day's time, never negative minutes.
    EXPECT_EQ(t.value_text(-1800), "23:30:00");
    EXPECT_EQ(t.value_text(-1), "23:59:59");
    EXPECT_EQ(t.value_text(-3601), "22:59:59");
    EXPECT_EQ(t.get_field_width(), 8 * 5 + 6);

    CountBox o;
    o.init(1, 200, 150, 249, "Flight", 1000, CB_SIGNED);
    EXPECT_EQ(o.value_text(0), "1");           // one-based
    EXPECT_EQ(o.get_field_width(), 4 * 5 + 6); // maximum 1000 has 4 digits
    EXPECT_EQ(o.get_row_height(), 11);

    o.show();
    int x = 200, y = 150, fw = o.get_field_width(), rh = 11;
    EXPECT_EQ(vis(x, y + 5), 17);              // dark left edge
    EXPECT_EQ(vis(x + fw + 18, y + 5), 25);    // light right edge
    EXPECT_EQ(vis(x + fw + 4, y + 3), 16);     // up arrow tip (column 4, row 2)
    EXPECT_EQ(vis(x + 5, y + 5), 249);
    // The label is right-aligned ending at x - 2, flat in white.
    EXPECT_EQ(vis(x - 3, y + 1), 15);
    EXPECT_NE(vis(x - 1, y + 1), 15);
    (void)rh;
}

TEST_F(CountBoxTest, BlankingAndTheGreyedLook)
{
    fgf_select(regsys);
    CountBox c;
    c.init(0, 200, 100, 249, "Qty", 100, CB_SIGNED);
    c.show();
    c.update(42);
    EXPECT_GT(count(0, 201, 200 + c.get_field_width() - 1, 101, 110, 15), 0);
    c.update(-1);
    EXPECT_EQ(count(0, 201, 200 + c.get_field_width() - 1, 101, 110, 15), 0);
    EXPECT_FALSE(c.get_increment().is_abled());
    EXPECT_FALSE(c.get_decrement().is_abled());
    EXPECT_EQ(c.get_current(), 42);

    c.gray();
    c.show();
    EXPECT_EQ(vis(200 + c.get_field_width() + 18, 105), 23);  // lighter frame edge
    EXPECT_FALSE(c.get_increment().is_abled());
    // "-" in place of the value: the only raised ink is one glyph wide.
    int lit = 0;
    for (int x = 201; x < 200 + c.get_field_width(); ++x) lit += vis(x, 101) == 15;
    EXPECT_EQ(lit, 4);
}

TEST_F(CountBoxTest, UpdateFromTheVisualPageDrawsOffPage)
{
    fgf_select(regsys);
    CountBox c;
    c.init(0, 200, 100, 249, "Qty", 100, CB_SIGNED);
    c.show();
    pattern(1);
    c.update(7);
    EXPECT_EQ(fg_getpage(), 0);
    EXPECT_GT(count(0, 201, 200 + c.get_field_width() - 1, 101, 110, 15), 0);
    EXPECT_GT(count(1, 201, 200 + c.get_field_width() - 1, 101, 110, 15), 0);
}

TEST_F(CountBoxTest, ATimeCounterStopsAtAWholeDayOnlyWhenUpdated)
{
    // A maximum past one day: show() enables the increment below maximum - 1;
    // update() also stops it at 86400 seconds.
    CountBox c;
    fgf_select(regsys);
    c.init(0, 200, 100, 249, "Time", 90000, CB_TIME);
    c.update(86400);
    EXPECT_FALSE(c.get_increment().is_abled());
    c.show();
    EXPECT_TRUE(c.get_increment().is_abled());
    c.update(86399);
    EXPECT_TRUE(c.get_increment().is_abled());
}

TEST_F(CountBoxTest, TheRightButtonStepsOnItsPressThenEveryTwoTicksWhileHeld)
{
    fgf_select(regsys);
    CountBox c;
    c.init(0, 200, 100, 249, "Qty", 10, CB_SIGNED);
    auto play = [this] {
        int x = 0, y = 0, b = 0;
        while (!hb.script_done())
            fg_mousepos(&x, &y, &b);
    };
    hb.down(2);
    play();
    EXPECT_TRUE(c.step_due(2));  // the press itself
    int extra = 0;
    for (int i = 0; i < 100; ++i)
        extra += c.step_due(2) ? 1 : 0;
    EXPECT_EQ(extra, 0);  // asked again and again with the clock standing still
    // One tick at a time, asked twice a tick: a step on every second tick.
    std::string seen;
    for (int t = 1; t <= 6; ++t) {
        hb.ticks(1);
        play();
        seen += c.step_due(2) ? 'S' : '.';
        seen += c.step_due(2) ? 'S' : '.';
    }
    EXPECT_EQ(seen, "..S...S...S.");
    // The left button alone is never held back; both buttons are paced as
    // the right one.
    EXPECT_TRUE(c.step_due(1));
    EXPECT_TRUE(c.step_due(1));
    EXPECT_FALSE(c.step_due(3));
    // A clock that jumps (the caller was busy) owes the steps of the real
    // hold: 15 ticks held, 1 + 7 in all, the 4 not yet taken at once.
    hb.ticks(9);
    play();
    int owed = 0;
    while (owed < 20 && c.step_due(2))
        ++owed;
    EXPECT_EQ(owed, 4);
    hb.ticks(1);
    play();
    EXPECT_TRUE(c.step_due(2));
    EXPECT_FALSE(c.step_due(2));
    // A new press steps at once, the clock still; another counter paces its
    // own presses.
    hb.up(2).down(2);
    play();
    EXPECT_TRUE(c.step_due(2));
    EXPECT_FALSE(c.step_due(2));
    CountBox other;
    EXPECT_TRUE(other.step_due(2));
}

// A right press that went down off the arrows and was moved onto one owes
// nothing for the time it was held elsewhere: it steps when the counter
// first sees it, then every two ticks from there. The same hold that went
// down on the arrow owes the steps of its whole length (36 ticks, 1 + 18,
// one less where the clock's ticks, which fall on whole milliseconds, make
// the hold a hair shorter than 36).
TEST_F(CountBoxTest, APressMovedOntoAnArrowIsPacedFromWhenTheCounterSeesIt)
{
    fgf_select(regsys);
    auto play = [this] {
        int x = 0, y = 0, b = 0;
        while (!hb.script_done())
            fg_mousepos(&x, &y, &b);
    };
    for (const bool on_arrow : {true, false}) {
        CountBox c;
        c.init(0, 200, 100, 249, "Qty", 10, CB_SIGNED);
        const Button& arrow = c.get_increment();
        if (on_arrow)
            hb.move(arrow.x + 3, arrow.y + 3);
        else
            hb.move(arrow.x + 60, arrow.y + 40);
        hb.down(2);
        hb.ticks(36);  // two seconds held
        hb.move(arrow.x + 3, arrow.y + 3);
        play();
        int steps = 0;
        while (steps < 40 && c.step_due(2))
            ++steps;
        if (on_arrow) {
            EXPECT_GE(steps, 18);
            EXPECT_LE(steps, 19);
        } else {
            EXPECT_EQ(steps, 1);
            hb.ticks(1);
            play();
            EXPECT_FALSE(c.step_due(2));
            hb.ticks(2);
            play();
            EXPECT_TRUE(c.step_due(2));
            EXPECT_FALSE(c.step_due(2));
        }
        hb.up(2);
        play();
    }
}

// The hold loop that Supply, Order of Battle and the count dialog enter
// while the right button is down paces as step_due does: a press that went
// down on the arrow owes the steps of its whole hold (37 ticks: 1 + 18),
// one that went down elsewhere, held there 36 ticks and then one on the
// arrow, owes one step, as a click on the arrow does.
TEST_F(CountBoxTest, TheHoldLoopPacesAMovedPressFromWhenTheCounterSeesIt)
{
    fgf_select(regsys);
    for (const bool on_arrow : {true, false}) {
        SCOPED_TRACE(on_arrow ? "went down on the arrow" : "moved onto the arrow");
        CountBox c;
        c.init(0, 200, 100, 249, "Qty", 100, CB_SIGNED);
        const Button& arrow = c.get_increment();
        hb.move(on_arrow ? arrow.x + 3 : arrow.x + 60, on_arrow ? arrow.y + 3 : arrow.y + 40).down(2).ticks(36);
        hb.move(arrow.x + 3, arrow.y + 3);
        while (!hb.script_done())
            fg_mousepos(&mousex, &mousey, &mousebuts);
        ASSERT_EQ(mousebuts, 2);
        hb.ticks(1).up(2);
        int steps = 0;
        c.hold_right([&steps] { return ++steps < 100; }, true);
        EXPECT_EQ(steps, on_arrow ? 19 : 1);
        EXPECT_EQ(mousebuts, 0);
    }
}

// A hold of the right button alone ends when the left one goes down too:
// the chord steps no further, however long it is held, and the loop
// returns with both buttons down. Five ticks held on the arrow before the
// chord: 1 + 2 steps.
TEST_F(CountBoxTest, AChordEndsARightButtonAloneHold)
{
    fgf_select(regsys);
    CountBox c;
    c.init(0, 200, 100, 249, "Qty", 100, CB_SIGNED);
    const Button& arrow = c.get_increment();
    hb.ticks(1).move(arrow.x + 3, arrow.y + 3).down(2);
    while (!hb.script_done())
        fg_mousepos(&mousex, &mousey, &mousebuts);
    ASSERT_EQ(mousebuts, 2);
    hb.ticks(5).down(1).ticks(10).up(1).ticks(10).up(2);
    int steps = 0;
    c.hold_right([&steps] { return ++steps < 100; }, true);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(mousebuts, 3);
    while (!hb.script_done())
        fg_mousepos(&mousex, &mousey, &mousebuts);
}
