#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/headless_test.h"
#include "kit/screen.h"
#include "kit/kit_globals.h"

using plat::KeyCode;
namespace hk = plat::hk;

namespace {

KeyCode intkey()
{
    unsigned char k = 0xee, a = 0xee;
    fg_intkey(&k, &a);
    return KeyCode{k, a};
}

}  // namespace

// The codes of the hot keys and editing keys the program reacts to.
TEST(KeyMapping, CodesOfTheKeysTheProgramUses)
{
    plat::reset_input();
    struct Case {
        int host, mods;
        KeyCode code;
    };
    const Case cases[] = {
        {'f', plat::kAlt, {0, 33}},          {'a', plat::kAlt, {0, 30}},
        {'m', plat::kAlt, {0, 50}},          {'t', plat::kAlt, {0, 20}},
        {'w', plat::kAlt, {0, 17}},          {'h', plat::kAlt, {0, 35}},
        {'e', plat::kAlt, {0, 18}},          {'x', plat::kAlt, {0, 45}},
        {hk::F1, 0, {0, 59}},                {hk::F2, 0, {0, 60}},
        {hk::F5, 0, {0, 63}},                {hk::F6, 0, {0, 64}},
        {hk::F3, plat::kAlt, {0, 106}},      {hk::F5, plat::kAlt, {0, 108}},
        {hk::F6, plat::kAlt, {0, 109}},      {hk::F9, plat::kAlt, {0, 112}},
        {hk::F10, plat::kAlt, {0, 113}},     {hk::F1, plat::kShift, {0, 84}},
        {hk::F10, plat::kCtrl, {0, 103}},    {hk::F12, 0, {0, 134}},
        {'6', plat::kAlt, {0, 125}},         {'7', plat::kAlt, {0, 126}},
        {'8', plat::kAlt, {0, 127}},         {'9', plat::kAlt, {0, 128}},
        {'0', plat::kAlt, {0, 129}},         {'1', plat::kAlt, {0, 120}},
        {'-', plat::kAlt, {0, 130}},         {'=', plat::kAlt, {0, 131}},
        {'s', plat::kCtrl, {19, 0}},         {'a', plat::kCtrl, {1, 0}},
        {'z', plat::kCtrl, {26, 0}},
        {hk::Enter, 0, {13, 0}},             {hk::Esc, 0, {27, 0}},
        {hk::Backspace, 0, {8, 0}},          {hk::Tab, 0, {9, 0}},
        {' ', 0, {32, 0}},                   {hk::Tab, plat::kShift, {0, 15}},
        // Alt/Ctrl with Enter, Esc, Tab keep the plain codes; with Shift+Tab 15.
        {hk::Enter, plat::kAlt, {13, 0}},    {hk::Esc, plat::kAlt, {27, 0}},
        {hk::Tab, plat::kAlt, {9, 0}},       {hk::Enter, plat::kCtrl, {13, 0}},
        {hk::Esc, plat::kCtrl, {27, 0}},     {hk::Tab, plat::kCtrl, {9, 0}},
        {hk::Tab, plat::kAlt | plat::kShift, {0, 15}},
        {hk::Tab, plat::kCtrl | plat::kRightShift, {0, 15}},
        {hk::Home, 0, {0, 71}},              {hk::Up, 0, {0, 72}},
        {hk::PgUp, 0, {0, 73}},              {hk::Left, 0, {0, 75}},
        {hk::Right, 0, {0, 77}},             {hk::End, 0, {0, 79}},
        {hk::Down, 0, {0, 80}},              {hk::PgDn, 0, {0, 81}},
        {hk::Ins, 0, {0, 82}},               {hk::Del, 0, {0, 83}},
        {hk::Left, plat::kCtrl, {0, 115}},   {hk::Right, plat::kCtrl, {0, 116}},
        {hk::End, plat::kCtrl, {0, 117}},    {hk::PgDn, plat::kCtrl, {0, 118}},
        {hk::Home, plat::kCtrl, {0, 119}},   {hk::PgUp, plat::kCtrl, {0, 132}},
        // Printable keys: US layout, Shift and Caps.
        {'b', 0, {'b', 0}},                  {'b', plat::kShift, {'B', 0}},
        {'b', plat::kCapsLock, {'B', 0}},    {'b', plat::kCapsLock | plat::kShift, {'b', 0}},
        {'1', plat::kShift, {'!', 0}},       {'1', plat::kCapsLock, {'1', 0}},
        {'.', 0, {'.', 0}},                  {'/', plat::kShift, {'?', 0}},
        // Keypad: navigation without NumLock, digits with it.
        {hk::KP8, 0, {0, 72}},               {hk::KP8, plat::kNumLock, {'8', 0}},
        {hk::KPPeriod, 0, {0, 83}},          {hk::KPEnter, 0, {13, 0}},
    };
    for (const Case& c : cases) {
        auto k = plat::map_key(c.host, c.mods);
        ASSERT_TRUE(k.has_value()) << "host key " << c.host << " mods " << c.mods;
        EXPECT_EQ(int(k->key), int(c.code.key)) << "host key " << c.host << " mods " << c.mods;
        EXPECT_EQ(int(k->aux), int(c.code.aux)) << "host key " << c.host << " mods " << c.mods;
    }
    EXPECT_FALSE(plat::map_key(hk::KP5, 0).has_value());
    EXPECT_FALSE(plat::map_key(0x7fff, 0).has_value());
}

// The whole ranges of the PC keyboard codes: Alt with every letter (by keyboard
// row), Alt with the digit row, and the function keys under each modifier.
TEST(KeyMapping, EveryAltLetterDigitAndFunctionKeyCode)
{
    plat::reset_input();
    struct Row {
        const char* keys;
        int first_scan;
    };
    for (const Row& row : {Row{"qwertyuiop", 16}, Row{"asdfghjkl", 30}, Row{"zxcvbnm", 44}})
        for (int i = 0; row.keys[i]; ++i) {
            SCOPED_TRACE(row.keys[i]);
            EXPECT_EQ(plat::map_key(row.keys[i], plat::kAlt), (KeyCode{0, uint8_t(row.first_scan + i)}));
            EXPECT_EQ(plat::map_key(row.keys[i], plat::kAlt | plat::kShift),
                      (KeyCode{0, uint8_t(row.first_scan + i)}));
            EXPECT_EQ(plat::map_key(row.keys[i], plat::kCtrl), (KeyCode{uint8_t(row.keys[i] - 'a' + 1), 0}));
        }
    const char digits[] = "1234567890";
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(digits[i]);
        EXPECT_EQ(plat::map_key(digits[i], plat::kAlt), (KeyCode{0, uint8_t(120 + i)}));
        EXPECT_EQ(plat::map_key(digits[i], 0), (KeyCode{uint8_t(digits[i]), 0}));
    }
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(plat::map_key(hk::F1 + i, 0), (KeyCode{0, uint8_t(59 + i)}));
        EXPECT_EQ(plat::map_key(hk::F1 + i, plat::kRightShift), (KeyCode{0, uint8_t(84 + i)}));
        EXPECT_EQ(plat::map_key(hk::F1 + i, plat::kCtrl), (KeyCode{0, uint8_t(94 + i)}));
        EXPECT_EQ(plat::map_key(hk::F1 + i, plat::kAlt), (KeyCode{0, uint8_t(104 + i)}));
    }
    EXPECT_EQ(plat::map_key(hk::F11, 0), (KeyCode{0, 133}));
}

TEST(KeyMapping, SetnumOffMakesTheKeypadNavigateWhateverTheHostSays)
{
    plat::reset_input();
    fg_setnum(0);
    EXPECT_EQ(plat::map_key(hk::KP4, plat::kNumLock), (KeyCode{0, 75}));
    EXPECT_EQ(bios_shift_state() & plat::kNumLock, 0);
    fg_setnum(1);
    EXPECT_EQ(plat::map_key(hk::KP4, 0), (KeyCode{'4', 0}));
    EXPECT_EQ(plat::map_key(hk::KP4, plat::kShift), (KeyCode{0, 75}));
    plat::reset_input();
}

class Keys : public HeadlessTest {};

// The script of the hot keys through the non-waiting read, with the shift
// state check_spcl_keys reads first.
TEST_F(Keys, HotKeysThroughIntkeyWithTheirModifiers)
{
    hb.press('f', plat::kAlt)
        .press('7', plat::kAlt)
        .press(hk::F1)
        .press('s', plat::kCtrl)
        .hold(plat::kAlt)
        .polls(2)
        .press(hk::Tab, plat::kShift)
        .release(plat::kAlt)
        .press(hk::Up)
        .press(hk::Down);

    EXPECT_EQ(bios_shift_state() & plat::kAlt, plat::kAlt);   // Alt+F waits at the head
    EXPECT_EQ(intkey(), (KeyCode{0, 33}));
    EXPECT_EQ(bios_shift_state() & plat::kAlt, plat::kAlt);   // Alt+7 now
    EXPECT_EQ(intkey(), (KeyCode{0, 126}));
    EXPECT_EQ(bios_shift_state() & 0x0f, 0);
    EXPECT_EQ(intkey(), (KeyCode{0, 59}));
    EXPECT_EQ(bios_shift_state() & 0x0f, plat::kCtrl);
    EXPECT_EQ(intkey(), (KeyCode{19, 0}));

    // Alt held with no key yet: check_spcl_keys keeps polling.
    EXPECT_EQ(bios_shift_state() & (plat::kAlt | plat::kShift), plat::kAlt);
    EXPECT_EQ(intkey(), (KeyCode{0, 0}));
    EXPECT_EQ(bios_shift_state() & (plat::kAlt | plat::kShift), plat::kAlt | plat::kShift);
    EXPECT_EQ(intkey(), (KeyCode{0, 15}));
    EXPECT_EQ(bios_shift_state() & plat::kAlt, 0);            // the release is applied

    EXPECT_EQ(intkey(), (KeyCode{0, 72}));
    EXPECT_EQ(intkey(), (KeyCode{0, 80}));
    EXPECT_EQ(intkey(), (KeyCode{0, 0}));
    EXPECT_TRUE(hb.script_done());
}

// Keys and mouse steps keep their order; a key after a mouse step waits
// until the program has dealt with the mouse and rests or lets time pass,
// as a user's next key comes after the program has answered: a read before
// that (a flush while the program acts on the input) gets none.
TEST_F(Keys, KeysAndMouseStepsKeepTheirOrder)
{
    hb.move(100, 50).key('x', 0).move(200, 60).press('y', plat::kAlt);
    EXPECT_EQ(intkey(), (KeyCode{0, 0}));     // the move; the key waits
    EXPECT_EQ(plat::mouse_x(), 100);
    EXPECT_EQ(intkey(), (KeyCode{0, 0}));
    fg_waitfor(1);                            // time passes
    EXPECT_EQ(intkey(), (KeyCode{'x', 0}));
    int x, y, b;
    fg_mousepos(&x, &y, &b);                  // the second move
    EXPECT_EQ(x, 200);
    hb.move(300, 70);
    EXPECT_EQ(bios_shift_state() & plat::kAlt, 0) << "Alt+Y not yet held";
    fg_mousepos(&x, &y, &b);                  // the key blocks the third move
    EXPECT_EQ(x, 200);
    plat::rest_until_input();                 // the pass that saw the move has work
    EXPECT_EQ(intkey(), (KeyCode{0, 0}));
    plat::rest_until_input();                 // a rest with nothing to do
    EXPECT_EQ(bios_shift_state() & plat::kAlt, plat::kAlt);
    EXPECT_EQ(intkey(), (KeyCode{0, 21}));
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 70);
}

TEST_F(Keys, ConsoleReadsGiveTwoCodesForAnExtendedKey)
{
    hb.key('a', 0).press(hk::Left).press(hk::Del).key(13, 0);
    EXPECT_EQ(con_kbhit(), 1);
    EXPECT_EQ(con_getch(), 'a');
    EXPECT_EQ(con_getch(), 0);
    EXPECT_EQ(con_kbhit(), 1);                // the second code is waiting
    EXPECT_EQ(con_getch(), 75);
    EXPECT_EQ(con_getch(), 0);
    EXPECT_EQ(con_getch(), 83);
    EXPECT_EQ(con_getch(), 13);
    EXPECT_EQ(con_kbhit(), 0);
}

TEST_F(Keys, BlockingReadWithNothingScriptedFailsInsteadOfHanging)
{
    EXPECT_THROW(con_getch(), plat::headless::ScriptExhausted);

    // A handler that does not throw: the read gives up with Esc.
    std::vector<std::string> calls;
    hb.set_exhausted_handler([&](const std::string& why) { calls.push_back(why); });
    EXPECT_EQ(con_getch(), 27);
    EXPECT_EQ(calls.size(), 1u);

    // A handler that feeds the script keeps the read going.
    hb.set_exhausted_handler([&](const std::string&) { hb.key('q', 0); });
    EXPECT_EQ(con_getch(), 'q');
}

TEST_F(Keys, PollingADryScriptRaisesAfterTheLimit)
{
    hb.set_empty_poll_limit(50);
    hb.key('k', 0);
    EXPECT_EQ(intkey(), (KeyCode{'k', 0}));
    for (int i = 0; i < 49; ++i) EXPECT_EQ(intkey(), (KeyCode{0, 0}));
    EXPECT_THROW(intkey(), plat::headless::ScriptExhausted);
}

TEST_F(Keys, AKeyThatNobodyReadsRaisesInsteadOfHanging)
{
    hb.set_empty_poll_limit(20);
    hb.down(1).key('z', 0).up(1);
    auto wait_release = [] {
        int x, y, b;
        do fg_mousepos(&x, &y, &b);
        while (b & 1);
    };
    EXPECT_THROW(wait_release(), plat::headless::ScriptExhausted);
}

TEST_F(Keys, FullQueueDropsKeysLikeAFullKeyboardBuffer)
{
    for (int i = 0; i < 40; ++i) plat::host_key('a' + (i % 26), 0);
    EXPECT_EQ(plat::queued_keys(), 32);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(intkey().key, 'a' + (i % 26));
}

class Mouse : public HeadlessTest {};

TEST_F(Mouse, PressCountsAreClearedOnReadAndKeepThePressPosition)
{
    hb.tap(10, 20).tap(30, 40).move(300, 100).down(2).polls(1).up(2);
    int count, x, y, b;
    fg_mousepos(&x, &y, &b);                   // first click
    fg_mousepos(&x, &y, &b);                   // second click
    fg_mousebut(1, &count, &x, &y);            // the move; two presses counted
    EXPECT_EQ(count, 2);
    EXPECT_EQ(x, 30);                          // where the latest press happened
    EXPECT_EQ(y, 40);
    fg_mousebut(1, &count, &x, &y);            // right button down
    EXPECT_EQ(count, 0);                       // the read cleared the count
    EXPECT_EQ(x, 300);                         // no press: the current position
    EXPECT_EQ(y, 100);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 2);
    fg_mousepos(&x, &y, &b);                   // right button up
    EXPECT_EQ(b, 0);
    fg_mousebut(2, &count, &x, &y);
    EXPECT_EQ(count, 1);
    fg_mousebut(2, &count, &x, &y);
    EXPECT_EQ(count, 0);
}

// A click plays as a hand's: the pointer arrives at one query, the button
// goes down once the program has looked at the pointer there, and up once
// it has seen the button held; so a loop that polls the held button sees
// it, and the release comes to the wait for it.
TEST_F(Mouse, AClickMovesThenPressesThenReleasesAsItIsSeen)
{
    hb.click(40, 30).polls(1);
    int x, y, b, count;
    fg_mousebut(1, &count, &x, &y);           // the move only
    EXPECT_EQ(count, 0);
    EXPECT_EQ(x, 40);
    fg_mousebut(1, &count, &x, &y);           // the pointer not looked at: no press yet
    EXPECT_EQ(count, 0);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 0);
    fg_mousepos(&x, &y, &b);                  // down
    EXPECT_EQ(b, 1);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    fg_mousepos(&x, &y, &b);                  // up, once the hold was seen
    EXPECT_EQ(b, 0);
    fg_mousebut(1, &count, &x, &y);
    EXPECT_EQ(count, 1);
    fg_mousepos(&x, &y, &b);                  // the polls step
    EXPECT_TRUE(hb.script_done());
}

TEST_F(Mouse, HeldButtonsAndRelease)
{
    hb.move(5, 5).down(1).down(2).up(1).up(2);
    int x, y, b;
    fg_mousepos(&x, &y, &b);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 1);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 3);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 2);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 0);
}

TEST_F(Mouse, APressReleasedBetweenTwoQueriesShowsOnce)
{
    // A tap: down and up arrive between two queries.
    hb.tap(10, 20).polls(1).tap(30, 40).down(2).up(2).polls(1);
    int x, y, b;
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 1);   // seen once as held
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 0);   // then released
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 1);   // the second tap
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 2);   // the right button held: no left tap is shown again
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 0);   // the right button was seen while held: no extra report
    EXPECT_EQ(plat::mouse_buttons(), 0);
}

TEST_F(Mouse, LimitsClampNowAndLater)
{
    EXPECT_EQ(fg_mouseini(), 2);
    fg_mousemov(0, 0);
    fg_mouselim(1, 639, 1, 399);
    EXPECT_EQ(plat::mouse_x(), 1);
    EXPECT_EQ(plat::mouse_y(), 1);
    hb.move(700, -5);
    int x, y, b;
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 1);
    fg_mouselim(100, 200, 50, 60);
    EXPECT_EQ(plat::mouse_x(), 200);
    EXPECT_EQ(plat::mouse_y(), 50);
    fg_mousemov(150, 300);
    EXPECT_EQ(plat::mouse_x(), 150);
    EXPECT_EQ(plat::mouse_y(), 60);
}

TEST_F(Mouse, NoPointerMeansInitialisationFails)
{
    hb.set_mouse_present(false);
    EXPECT_LT(fg_mouseini(), 0);
}

TEST_F(Mouse, CursorStateIsReadable)
{
    const unsigned char arrow[6] = {1, 0, 2, 3, 0, 4};
    fg_mouse256(arrow, 2, 3, 1, 1);
    fg_mousevis(1);
    auto c = plat::cursor_picture();
    ASSERT_NE(c.pixels, nullptr);
    EXPECT_EQ(c.width, 2);
    EXPECT_EQ(c.height, 3);
    EXPECT_EQ(c.pixels[5], 4);
    EXPECT_EQ(c.hotx, 1);
    EXPECT_TRUE(plat::mouse_visible());
    fg_mousevis(0);
    EXPECT_FALSE(plat::mouse_visible());
}

TEST_F(Mouse, MarkersRunInScriptOrder)
{
    std::vector<int> seen;
    hb.move(1, 2).marker([&] { seen.push_back(plat::mouse_x()); }).move(3, 4).marker([&] {
        seen.push_back(plat::mouse_x());
    });
    int x, y, b;
    for (int i = 0; i < 4; ++i) fg_mousepos(&x, &y, &b);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

// A wait step holds the head until its moment is announced after the step
// before it was played (an earlier announcement does not count), or until
// its condition holds; one that never comes fails at the empty-poll limit.
TEST_F(Mouse, WaitStepsHoldTheHeadUntilTheirMoment)
{
    int x, y, b;
    plat::note_event(plat::kEventBox);   // before the move: not the moment awaited
    hb.move(1, 2).wait_for(plat::kEventBox).move(3, 4);
    fg_mousepos(&x, &y, &b);
    for (int i = 0; i < 5; ++i) fg_mousepos(&x, &y, &b);
    EXPECT_EQ(x, 1);
    plat::note_event(plat::kEventMainLoop);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(x, 1);
    plat::note_event(plat::kEventBox);
    fg_mousepos(&x, &y, &b);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(x, 3);
    EXPECT_TRUE(hb.script_done());

    bool ready = false;
    hb.wait_until([&] { return ready; }).move(5, 6);
    fg_mousepos(&x, &y, &b);
    ready = true;
    fg_mousepos(&x, &y, &b);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(x, 5);

    hb.set_empty_poll_limit(20);
    hb.wait_for(plat::kEventBox);
    auto poll_on = [&] {
        for (;;) fg_mousepos(&x, &y, &b);
    };
    EXPECT_THROW(poll_on(), plat::headless::ScriptExhausted);
}

// A wait for a box also ends while a box is waiting for the user: open
// (announced, not closed since) and the program rested after the last input
// played, whatever steps came before; a box closed since, or input played
// and not yet followed by a rest, holds it.
TEST_F(Mouse, AWaitForABoxEndsWhileABoxWaitsWhateverCameBefore)
{
    int x, y, b;
    auto rest_idle = [] {
        plat::rest_until_input();   // the pass that has work
        plat::rest_until_input();   // a rest with nothing to do
    };
    plat::note_event(plat::kEventBox);
    hb.polls(3).move(5, 5).wait_for(plat::kEventBox).move(7, 7).polls(200);
    for (int i = 0; i < 8; ++i) fg_mousepos(&x, &y, &b);
    EXPECT_EQ(x, 5);            // the move came after the box: it waits for a rest
    rest_idle();
    fg_mousepos(&x, &y, &b);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(x, 7);

    // Closed: no box waits, however the program rests.
    plat::note_event(plat::kEventBoxClosed);
    hb.clear_script();
    hb.wait_for(plat::kEventBox).move(9, 9).polls(200);
    for (int i = 0; i < 4; ++i) {
        rest_idle();
        fg_mousepos(&x, &y, &b);
    }
    EXPECT_EQ(x, 7);
    // Two boxes, one inside the other: the outer one still waits.
    plat::note_event(plat::kEventBox);
    plat::note_event(plat::kEventBox);
    plat::note_event(plat::kEventBoxClosed);
    hb.clear_script();
    hb.polls(2).wait_for(plat::kEventBox).move(9, 9).polls(200);
    for (int i = 0; i < 3; ++i) fg_mousepos(&x, &y, &b);
    rest_idle();
    fg_mousepos(&x, &y, &b);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(x, 9);
    // A pass of the main loop is made with no box open.
    plat::note_event(plat::kEventMainLoop);
    hb.clear_script();
    hb.polls(1).wait_for(plat::kEventBox).move(11, 11).polls(200);
    for (int i = 0; i < 4; ++i) {
        rest_idle();
        fg_mousepos(&x, &y, &b);
    }
    EXPECT_EQ(x, 9);
    hb.clear_script();
}

// The hold of a modifier for a key after pointer input waits, as the key
// does, until the program has rested: held at once, it would show alone
// while the program still acts on the click. Held for a click, it goes
// down at once.
TEST_F(Keys, AModifierForAKeyAfterPointerInputWaitsForARest)
{
    int x, y, b;
    hb.move(10, 10).hold(plat::kAlt).hold(plat::kCtrl).key('x', 0).polls(50);
    fg_mousepos(&x, &y, &b);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bios_shift_state() & (plat::kAlt | plat::kCtrl), 0) << i;
    plat::rest_until_input();
    plat::rest_until_input();
    EXPECT_EQ(bios_shift_state() & (plat::kAlt | plat::kCtrl), plat::kAlt);
    EXPECT_EQ(bios_shift_state() & (plat::kAlt | plat::kCtrl), plat::kAlt | plat::kCtrl);
    EXPECT_EQ(intkey(), (KeyCode{'x', 0}));
    hb.clear_script();

    hb.release(plat::kAlt | plat::kCtrl).move(20, 20).hold(plat::kShift).click(30, 30).polls(50);
    fg_mousepos(&x, &y, &b);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(bios_shift_state() & plat::kShift, plat::kShift);
    hb.clear_script();
}

class Clock : public HeadlessTest {};

TEST_F(Clock, VirtualClockMovesOnlyThroughWaits)
{
    long t0 = fg_getclock();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(fg_getclock(), t0);   // no real time passes
    fg_waitfor(18);
    EXPECT_EQ(fg_getclock() - t0, 18);
    fg_waitfor(1);
    EXPECT_EQ(fg_getclock() - t0, 19);
    uint64_t ms = hb.clock_ms();
    fg_stall(fg_measure() / 98);                                 // the fade's step: 16 ms
    EXPECT_EQ(hb.clock_ms() - ms, 16u);
    for (int i = 0; i < 64; ++i) fg_stall(16);                   // the whole fade: about a second
    EXPECT_EQ(fg_getclock() - t0, 19 + 18);
}

TEST_F(Clock, AdvanceStepsMoveTheClockByWholeTicks)
{
    fg_stall(7);                        // somewhere inside a tick
    long t0 = fg_getclock();            // polls are free while the script is empty
    hb.ticks(5).polls(2);
    long t1 = fg_getclock();            // applies the advance
    EXPECT_EQ(t1 - t0, 5);
    EXPECT_EQ(fg_getclock(), t1);
    EXPECT_EQ(fg_getclock(), t1);
    EXPECT_TRUE(hb.script_done());
}

TEST_F(Clock, TicksRunAt18Point2065Hz)
{
    EXPECT_EQ(plat::tick_of_ms(1000), 18u);
    EXPECT_EQ(plat::tick_of_ms(3600000), 65543u);   // an hour of BIOS ticks
    for (uint64_t t : {0ull, 1ull, 17ull, 18ull, 65543ull, 1000000ull}) {
        EXPECT_EQ(plat::tick_of_ms(plat::first_ms_of_tick(t)), t);
        if (t) {
            EXPECT_EQ(plat::tick_of_ms(plat::first_ms_of_tick(t) - 1), t - 1);
        }
    }
}

TEST_F(Clock, SoundIsSilentButRecorded)
{
    fg_sound(400, 1);
    fg_sound(410, 1);
    auto s = plat::sound_record();
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.last_frequency, 410);
    EXPECT_EQ(fg_getclock(), 0);        // no waiting either
}

TEST_F(Clock, WaitsPresentTheScreen)
{
    int before = hb.presents();
    fg_waitfor(2);
    fg_stall(5);
    EXPECT_EQ(hb.presents(), before + 2);
}

TEST_F(Keys, CloseRequestIsReadOnce)
{
    hb.close_window();
    EXPECT_FALSE(plat::close_requested());
    fg_getclock();
    EXPECT_TRUE(plat::close_requested());
    EXPECT_TRUE(plat::take_close_request());
    EXPECT_FALSE(plat::take_close_request());
}

// Drawing keeps a window alive during long work, but never plays script steps:
// only the program's own input and clock queries do.
TEST_F(Clock, DrawingDoesNotPlayTheScript)
{
    fg_setmode(24);
    hb.move(10, 10);
    for (int i = 0; i < 10; ++i) {
        fg_stall(30);                       // past the redraw interval every time
        fg_setcolor(i);
        fg_clprect(0, 639, 0, 399);         // on the visual page
        fg_mousevis(i & 1);
    }
    EXPECT_EQ(hb.pending_steps(), 1u);
    EXPECT_GT(hb.presents(), 10);
    int x, y, b;
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(x, 10);
}

class Rest : public HeadlessTest {
protected:
    // The rests that waited for input during one call.
    long waited()
    {
        const long before = hb.waits();
        plat::rest_until_input();
        return hb.waits() - before;
    }
};

// A loop that found nothing rests; input fed or read since the last rest
// (even input the pass did not read), keys still queued and a held button
// let it go on at once.
TEST_F(Rest, WaitsOnlyWhenNothingCameSinceTheLastRest)
{
    hb.polls(1000);   // a rest on an empty script ends the run as exhausted
    EXPECT_EQ(waited(), 1);
    EXPECT_EQ(waited(), 1);

    plat::host_mouse_move(plat::mouse_x(), plat::mouse_y());   // no motion
    EXPECT_EQ(waited(), 1);
    plat::host_mouse_move(10, 10);
    EXPECT_EQ(waited(), 0);
    EXPECT_EQ(waited(), 1);

    plat::host_key('a', 0);
    EXPECT_EQ(waited(), 0);
    EXPECT_EQ(waited(), 0);   // still queued
    EXPECT_EQ(intkey(), (KeyCode{'a', 0}));
    EXPECT_EQ(waited(), 0);   // the pass that read it has work
    EXPECT_EQ(waited(), 1);

    // A button held on is no news: the loop rests (until the next tick or
    // input) like any other; the pass that first sees the press has work.
    int x = 0, y = 0, b = 0, n = 0;
    plat::host_mouse_button(1, true);
    EXPECT_EQ(waited(), 0);
    EXPECT_EQ(waited(), 1);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(waited(), 0);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(waited(), 1);
    EXPECT_EQ(hb.held_waits(), 2);
    plat::host_mouse_button(1, false);
    EXPECT_EQ(waited(), 0);
    EXPECT_EQ(waited(), 1);
    fg_mousebut(1, &n, &x, &y);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(waited(), 0);
    EXPECT_EQ(hb.held_waits(), 2);

    // A press fed before the last rest and read only now: the pass that
    // read it has work to do.
    plat::host_mouse_button(2, true);
    plat::host_mouse_button(2, false);
    EXPECT_EQ(waited(), 0);
    fg_mousepos(&x, &y, &b);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(waited(), 0);
    EXPECT_EQ(waited(), 1);
    fg_mousebut(2, &n, &x, &y);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(waited(), 0);
    EXPECT_EQ(waited(), 1);

    plat::host_shift_state(plat::shift_state());   // unchanged
    EXPECT_EQ(waited(), 1);
    plat::host_shift_state(plat::kAlt);
    EXPECT_EQ(waited(), 0);
    plat::request_close();
    EXPECT_EQ(waited(), 0);
    EXPECT_EQ(waited(), 1);
}

TEST_F(Rest, ARestOnAnEmptyScriptEndsTheRun)
{
    EXPECT_THROW(plat::rest_until_input(), plat::headless::ScriptExhausted);
}

// ---- Held repeats --------------------------------------------------------------------

class HeldRepeat : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        hb.set_exhausted_handler([](const std::string&) {});   // rests on an empty script
    }

    void play()
    {
        while (!hb.script_done())
            plat::backend().pump();
    }

    // Feeds a right press at base + down_ms and, when up_ms >= 0, its
    // release, with those times of their own, after the clock came to
    // base + seen_ms; a poll then sees them. base starts a clock tick. The
    // steps a fresh pace gives at once.
    int steps_seen(long down_ms, long up_ms, long seen_ms)
    {
        plat::reset_input();
        base = static_cast<long>(plat::first_ms_of_tick(plat::tick_of_ms(hb.clock_ms()) + 20));
        fg_stall(static_cast<int>(base + seen_ms - static_cast<long>(hb.clock_ms())));
        hb.down(2, base + down_ms);
        if (up_ms >= 0)
            hb.up(2, base + up_ms);
        play();
        int x = 0, y = 0, b = 0;
        fg_mousepos(&x, &y, &b);
        EXPECT_EQ(b, 2);
        pace.restart();
        int n = 0;
        while (n < 100 && pace.due(2))
            ++n;
        return n;
    }

    long base = 0;
    plat::HeldPace pace;
};

TEST_F(HeldRepeat, StepsCountTheRealHoldAtTwoTicksEach)
{
    EXPECT_EQ(plat::held_steps(0), 1u);
    EXPECT_EQ(plat::held_steps(109), 1u);   // just short of 2 ticks (109.85 ms)
    EXPECT_EQ(plat::held_steps(110), 2u);
    EXPECT_EQ(plat::held_steps(219), 2u);
    EXPECT_EQ(plat::held_steps(220), 3u);
    EXPECT_EQ(plat::held_steps(1000), 10u);  // 18 ticks: 1 + 9

    struct Case {
        const char* what;
        long down, up, seen, steps;
    };
    const Case cases[] = {
        {"a 30 ms click seen 300 ms late", 0, 30, 300, 1},
        {"a click just short of 2 ticks", 0, 109, 109, 1},
        {"a click of exactly 2 ticks", 0, 110, 110, 2},
        {"a one-second hold, seen as it ends", 0, 1000, 1000, 10},
        {"a one-second hold, seen 2 s late", 0, 1000, 3000, 10},
        {"held on, 2 ticks less a millisecond since the press", 40, -1, 149, 1},
        {"held on, 2 ticks since the press", 40, -1, 150, 2},
        {"held on, pressed 300 ms before it is seen", 0, -1, 300, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steps_seen(c.down, c.up, c.seen), c.steps) << c.what;
}

// Losing focus lets go only a button held at that moment, at that moment: a
// button never pressed stays unpressed, and a press released before keeps
// its own release time.
TEST_F(HeldRepeat, FocusLostReleasesOnlyAHeldButton)
{
    plat::reset_input();
    const uint64_t t0 = hb.clock_ms();
    plat::host_mouse_button(1, true, t0);
    fg_stall(100);
    plat::host_focus_lost();
    const uint64_t lost = hb.clock_ms();
    ASSERT_GT(lost, t0);
    const plat::PressTimes left = plat::latest_press(1);
    EXPECT_TRUE(left.released);
    EXPECT_EQ(left.down_ms, t0);
    EXPECT_EQ(left.up_ms, lost);
    const plat::PressTimes right = plat::latest_press(2);
    EXPECT_EQ(right.serial, 0u);
    EXPECT_FALSE(right.released);
    EXPECT_EQ(right.up_ms, 0u);
    EXPECT_EQ(plat::mouse_buttons(), 0);

    plat::host_mouse_button(2, true, lost);
    fg_stall(30);
    plat::host_mouse_button(2, false, lost + 30);
    fg_stall(100);
    plat::host_focus_lost();
    const plat::PressTimes clicked = plat::latest_press(2);
    EXPECT_TRUE(clicked.released);
    EXPECT_EQ(clicked.up_ms, lost + 30);
    EXPECT_EQ(plat::latest_press(1).up_ms, lost);
}

// A loop that polls while the button is held takes each step as it falls
// due, counted from the press's own time, and its rest ends then; a release
// seen late adds no step, and the steps a hold owed at its release are taken
// once it is seen.
TEST_F(HeldRepeat, APacedHoldStepsOnTimeAndOwesNoMoreThanItsHold)
{
    ASSERT_EQ(steps_seen(50, -1, 150), 1);   // pressed at base + 50, seen at base + 150
    plat::rest_until_input();                 // the press is news: at once
    EXPECT_EQ(hb.waits(), 0);
    // The next step is due at 2 ticks of the hold, base + 160: the rest ends
    // then, before the next tick (base + 165).
    EXPECT_FALSE(pace.due(2));
    plat::rest_until_input();
    EXPECT_EQ(hb.waits(), 1);
    EXPECT_EQ(hb.held_waits(), 1);
    EXPECT_EQ(hb.last_rest_deadline(), static_cast<uint64_t>(base + 160));
    fg_stall(9);   // base + 159
    EXPECT_FALSE(pace.due(2));
    fg_stall(1);
    EXPECT_TRUE(pace.due(2));
    EXPECT_FALSE(pace.due(2));

    // Let go at base + 250, 20 ms short of the next step, and seen at
    // base + 400: nothing more.
    fg_stall(240);
    hb.up(2, base + 250);
    play();
    EXPECT_FALSE(pace.due(2));

    // Pressed at base + 400, then the loop is busy; a release at base + 680
    // seen at base + 700: the hold of 280 ms owed the steps of 110 and 220 ms.
    plat::host_mouse_button(2, true, static_cast<uint64_t>(base + 400));
    EXPECT_TRUE(pace.due(2));   // a new press
    EXPECT_FALSE(pace.due(2));
    fg_stall(300);
    plat::host_mouse_button(2, false, static_cast<uint64_t>(base + 680));
    EXPECT_TRUE(pace.due(2));
    EXPECT_TRUE(pace.due(2));
    EXPECT_FALSE(pace.due(2));
    EXPECT_EQ(hb.held_waits(), 1);

    // A wish to wake holds for one rest; then the rest ends with the tick.
    plat::rest_until_input();   // the release is news
    const uint64_t now = hb.clock_ms();
    plat::wake_by(now + 1);
    plat::rest_until_input();
    EXPECT_EQ(hb.last_rest_deadline(), now + 1);
    plat::rest_until_input();
    EXPECT_EQ(hb.last_rest_deadline(), plat::first_ms_of_tick(plat::tick_of_ms(now) + 1));
}

// A drag loop that polls through held_mousepos: each poll while the button
// is held still first rests once, until the next clock tick at the latest;
// a motion ends the rest (a live backend takes it in while waiting, the
// script in the poll after the rest) and that poll returns it; the pass
// after a motion or a release goes on at once.
TEST_F(Rest, ADragLoopRestsWhileHeldStillAndFollowsEachMotion)
{
    plat::host_mouse_move(100, 100);
    plat::host_mouse_button(1, true);
    int x = 0, y = 0, b = 0;
    fg_mousepos(&x, &y, &b);   // the pass that sees the press starts the drag
    ASSERT_EQ(b, 1);
    hb.polls(3).move(120, 110).polls(2).move(130, 115).up(1);

    struct Poll {
        long waited;
        int x, b;
        bool operator==(const Poll&) const = default;
    };
    std::vector<Poll> seen;
    std::vector<uint64_t> deadlines;
    while (b & 1 && seen.size() < 20) {
        const long before = hb.waits();
        held_mousepos(&x, &y, &b);
        seen.push_back({hb.waits() - before, x, b});
        if (hb.waits() > before)
            deadlines.push_back(hb.last_rest_deadline());
    }
    const std::vector<Poll> want = {
        {0, 100, 1},   // the press is news
        {1, 100, 1},
        {1, 100, 1},
        {1, 120, 1},   // the motion, in the poll after the rest
        {0, 120, 1},   // it is news to this pass
        {1, 120, 1},
        {1, 130, 1},
        {0, 130, 0},   // the release
    };
    EXPECT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < want.size() && i < seen.size(); ++i)
        EXPECT_EQ(seen[i], want[i]) << "poll " << i;
    EXPECT_EQ(y, 115);
    EXPECT_EQ(hb.held_waits(), 5);
    // The clock stands still: every rest ends with the next tick.
    for (uint64_t d : deadlines)
        EXPECT_EQ(d, plat::first_ms_of_tick(plat::tick_of_ms(hb.clock_ms()) + 1));
}

// A key pressed while a button is held, in a loop that reads no keys (a
// drag polling through held_mousepos, a wait for the release): the loop
// rests on every poll as it does without the key, neither its coming nor
// its waiting is work; the key waits in the queue for the first read after
// the release. A loop that reads keys still takes it as work at once.
TEST_F(Rest, ALoopThatReadsNoKeysRestsWhileAKeyWaits)
{
    int x = 0, y = 0, b = 0;
    const std::function<void()> loops[] = {
        [&] {
            while (b & 1)
                held_mousepos(&x, &y, &b);
        },
        [&] { wait_buttons_released(1, false, &x, &y, &b); },
    };
    for (size_t l = 0; l < 2; ++l) {
        SCOPED_TRACE(l == 0 ? "drag" : "release wait");
        long rests[2] = {0, 0};
        for (const bool key : {false, true}) {
            plat::host_mouse_button(1, true);
            fg_mousepos(&x, &y, &b);
            ASSERT_EQ(b, 1);
            hb.polls(2).marker([key] {
                if (key)
                    plat::host_key('a', 0);
            });
            hb.polls(5).up(1);
            const long before = hb.held_waits();
            loops[l]();
            rests[key] = hb.held_waits() - before;
            EXPECT_EQ(b, 0);
            EXPECT_EQ(plat::queued_keys(), key ? 1 : 0);
        }
        EXPECT_EQ(rests[1], rests[0]);
        EXPECT_GE(rests[0], 7);
        hb.polls(1000);
        EXPECT_EQ(waited(), 0);
        EXPECT_EQ(intkey(), (KeyCode{'a', 0}));
        EXPECT_EQ(waited(), 0);
        EXPECT_EQ(waited(), 1);
        hb.clear_script();
    }
}
