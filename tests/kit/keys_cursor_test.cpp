#include "platform/input.h"
#include "shell/mainloop.h"
#include "shell/shell_fixture.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"

using KeysTest = ShellTest;

TEST_F(KeysTest, SpecialKeysUnderAltAndCtrl)
{
    struct Case {
        unsigned char k, a;
        int mods;
        int code;
    };
    const Case cases[] = {
        {13, 0, plat::kAlt, 2},                  // Alt+Enter
        {27, 0, plat::kAlt, 1},                  // Alt+Esc
        {0, 15, plat::kAlt | plat::kShift, 4},   // Alt+Shift+Tab
        {27, 0, plat::kCtrl, 5},                 // Ctrl+Esc
        {13, 0, plat::kCtrl, 6},                 // Ctrl+Enter
        {9, 0, plat::kCtrl, 7},                  // Ctrl+Tab
        {0, 15, plat::kCtrl | plat::kShift, 8},  // Ctrl+Shift+Tab
        {0, 33, plat::kAlt, 0},                  // Alt+F: an ordinary key
        {'a', 0, 0, 0},
    };
    for (const Case& c : cases) {
        hb.key(c.k, c.a, c.mods);
        unsigned char k = 0xFF, a = 0xFF;
        EXPECT_EQ(check_spcl_keys(&k, &a), c.code) << int(c.k) << "/" << int(c.a);
        if (c.code == 0) {
            EXPECT_EQ(k, c.k);
            EXPECT_EQ(a, c.a);
        }
    }
}

// The menus read a key without waiting: the two special keys the main loop
// folds into its table come as the hot keys they stand for, by the
// modifiers the key came with; every other key comes as typed.
TEST_F(KeysTest, AKeyReadWithoutWaitingFoldsWhatTheLoopFolds)
{
    struct Case {
        unsigned char k, a;
        int mods;
        unsigned char got_k, got_a;
    };
    const Case cases[] = {
        {27, 0, plat::kCtrl, 0, 129},                 // Ctrl+Esc: Alt+0
        {0, 15, plat::kAlt | plat::kShift, 0, 109},   // Alt+Shift+Tab: Alt+F6
        {27, 0, plat::kAlt | plat::kCtrl, 27, 0},     // Alt+Ctrl+Esc is Alt+Esc
        {0, 15, plat::kCtrl | plat::kShift, 0, 15},   // Ctrl+Shift+Tab
        {13, 0, plat::kCtrl, 13, 0},                  // Ctrl+Enter
        {27, 0, 0, 27, 0},
        {19, 0, plat::kCtrl, 19, 0},                  // Ctrl+S
    };
    for (const Case& c : cases) {
        hb.key(c.k, c.a, c.mods);
        unsigned char k = 0xFF, a = 0xFF;
        read_key_folded(&k, &a);
        EXPECT_EQ(k, c.got_k) << int(c.k) << "/" << int(c.a) << "/" << c.mods;
        EXPECT_EQ(a, c.got_a) << int(c.k) << "/" << int(c.a) << "/" << c.mods;
    }
    EXPECT_TRUE(hb.script_done());
}

TEST_F(KeysTest, ReleasingAltWithoutAKeyEndsTheWait)
{
    hb.hold(plat::kAlt).polls(3).release(plat::kAlt);
    unsigned char k = 1, a = 1;
    EXPECT_EQ(check_spcl_keys(&k, &a), 0);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(a, 0);
}

// While Alt or Ctrl is held alone the wait for its key rests between two
// reads (until the clock ticks on or input comes), as a held button's loop
// does, and the key that follows is read in the next pass.
TEST_F(KeysTest, AHeldModifierRestsUntilItsKey)
{
    for (const int mod : {plat::kAlt, plat::kCtrl}) {
        hb.hold(mod).polls(60).key(13, 0, mod).release(mod);
        const long pumps = hb.pumps(), waits = hb.waits();
        unsigned char k = 0, a = 0;
        EXPECT_EQ(check_spcl_keys(&k, &a), mod == plat::kAlt ? 2 : 6);
        // Each pass reads a key and the shift state (two polls) and rests
        // once (the first rest returns at once for the modifier's press;
        // the shift state read before the loop and the key's pass add four).
        const long passes = hb.waits() - waits;
        EXPECT_GE(passes, 25) << mod;
        EXPECT_LE(hb.pumps() - pumps, 2 * passes + 4) << mod;
        hb.polls(1);
        EXPECT_EQ(check_spcl_keys(&k, &a), 0);
        EXPECT_TRUE(hb.script_done());
    }
}

TEST_F(KeysTest, FlushkeyEmptiesKeysAndPressCounts)
{
    hb.click(100, 100).key('x', 0).key(0, 59);
    hb.polls(1);
    flushkey();
    unsigned char k = 1, a = 1;
    fg_intkey(&k, &a);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(a, 0);
    int count = -1, x = 0, y = 0;
    fg_mousebut(1, &count, &x, &y);
    EXPECT_EQ(count, 0);
}

TEST_F(KeysTest, CursorOverrideWinsOverRequests)
{
    mouse_ovrd = -1;
    set_mouse(1);
    EXPECT_FALSE(plat::mouse_visible());
    mouse_ovrd = 1;
    set_mouse(0);
    EXPECT_TRUE(plat::mouse_visible());
    mouse_ovrd = 0;
    set_mouse(0);
    EXPECT_FALSE(plat::mouse_visible());
    // A hide without force is ignored while drawing off the visible page.
    set_mouse(1);
    fg_setpage(1);
    set_mouse(0, 0);
    EXPECT_TRUE(plat::mouse_visible());
    set_mouse(0, 1);
    EXPECT_FALSE(plat::mouse_visible());
    fg_setpage(0);
}
