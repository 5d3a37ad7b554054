#include "shell/mainloop.h"
#include "shell/menu.h"
#include "shell/shell_fixture.h"
#include "windows/mwindow.h"
#include "shell/globals.h"
#include "kit/requests.h"
#include "kit/kit_globals.h"
#include "windows/stacking.h"

namespace {

class StackingTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shell_test::write_startup_files();
        boldsys = regsys = tiny = fgf_load("ARIAL9.FGF");
        init_menus();
        for (int i = 0; i < NUM_WINDOWS; ++i) {
            Window[i] = new mwindow();
            Window[i]->init(0, 0, 0, 0, 0, "", -1, -1, -1, "", "", "");
        }
        // Four real windows, set up by hand: open 0 (front), 3, 6; closed 1.
        for (int i : {0, 1, 3, 6}) {
            Window[i]->win_number = static_cast<signed char>(i);
            Window[i]->win_type = 0;
            Window[i]->state = active;
        }
        open(0, 1);
        open(3, 2);
        open(6, 3);
        rebuild_screen = 0;
    }
    void TearDown() override
    {
        for (mwindow*& w : Window) {
            delete w;
            w = nullptr;
        }
        fgf_unload(-1);
        boldsys = regsys = tiny = 0;
        init_menus();
        ShellTest::TearDown();
    }
    void open(int w, int level)
    {
        Window[w]->state = selected;
        Window[w]->focus_level = level;
    }
    int level(int w) const { return Window[w]->focus_level; }
};

}  // namespace

TEST_F(StackingTest, ToggleClosesTheFrontWindowAndBringsTheOthersForward)
{
    Toggle_Window(0);
    EXPECT_EQ(Window[0]->state, active);
    EXPECT_EQ(level(0), 17);
    EXPECT_EQ(level(3), 1);
    EXPECT_EQ(level(6), 2);
    EXPECT_EQ(rebuild_screen, 1);
    EXPECT_EQ(menu2[3].state, active);
}

TEST_F(StackingTest, ToggleRaisesAWindowBehindWithoutClosingIt)
{
    Toggle_Window(6);
    EXPECT_EQ(Window[6]->state, selected);
    EXPECT_EQ(level(6), 1);
    EXPECT_EQ(level(0), 2);
    EXPECT_EQ(level(3), 3);
}

TEST_F(StackingTest, ToggleOpensAClosedWindowInFrontAndLeavesAWindowNotInUse)
{
    Toggle_Window(1);
    EXPECT_EQ(Window[1]->state, selected);
    EXPECT_EQ(level(1), 1);
    EXPECT_EQ(level(0), 2);
    EXPECT_EQ(level(3), 3);
    EXPECT_EQ(level(6), 4);
    EXPECT_EQ(menu2[6].state, selected);

    rebuild_screen = 0;
    Window[1]->state = inactive;
    Toggle_Window(1);
    EXPECT_EQ(Window[1]->state, inactive);
    EXPECT_EQ(rebuild_screen, 0);
}

TEST_F(StackingTest, ShowWindowBringsAnyWindowToTheFront)
{
    show_window(3);
    EXPECT_EQ(level(3), 1);
    EXPECT_EQ(level(0), 2);
    EXPECT_EQ(level(6), 3);
    show_window(1);  // closed: opened in front
    EXPECT_EQ(Window[1]->state, selected);
    EXPECT_EQ(level(1), 1);
    EXPECT_EQ(rebuild_screen, 1);
}

TEST_F(StackingTest, FociCheckCopiesTheLevels)
{
    reread_foci();
    EXPECT_EQ(focus_levels[0], 1);
    EXPECT_EQ(focus_levels[6], 3);
    EXPECT_EQ(focus_levels[7], 17);
    open(6, 2);  // two windows at level 2: reported, not repaired
    reread_foci();
    EXPECT_EQ(focus_levels[6], 2);
    EXPECT_EQ(focus_levels[3], 2);
}

// The levels after a window left the stack: open windows 1, 2, 3... in their
// order, whatever gaps or ties they had; closed windows and boxes at the
// back; a box raised above the back (restored by the next rebuild) counts.
TEST_F(StackingTest, ClosingUpGivesEachOpenWindowALevelOfItsOwn)
{
    struct Case {
        const char* what;
        int before[4];  // levels of windows 0, 1, 3, 6; 0 closed, -17 a box at 17, -n a box raised to n
        int after[4];
    };
    const Case cases[] = {
        {"already closed up", {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"no front window", {2, 3, 5, 4}, {1, 2, 4, 3}},
        {"a gap behind the front", {1, 0, 3, 5}, {1, 17, 2, 3}},
        {"a tie: the later window is painted over, so in front", {2, 0, 2, 4}, {2, 17, 1, 3}},
        {"a box at the back stays there", {3, -17, 1, 2}, {3, 17, 1, 2}},
        {"a raised box keeps its place", {-1, 0, 2, 3}, {1, 17, 2, 3}},
        {"one window only", {0, 0, 9, 0}, {17, 17, 1, 17}},
    };
    const int slots[4] = {0, 1, 3, 6};
    for (const Case& c : cases) {
        for (int k = 0; k < 4; ++k) {
            mwindow& w = *Window[slots[k]];
            const int b = c.before[k];
            w.state = b == 0 ? active : selected;
            w.minimized = b < 0 ? 1 : 0;
            w.focus_level = b == 0 ? 17 : b < 0 ? -b : b;
        }
        close_up_levels();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(level(slots[k]), c.after[k]) << c.what << ", window " << slots[k];
    }
}

// A window that a mode switch closes behind the front window leaves the
// stack, and the one behind it moves up into its place.
TEST_F(StackingTest, AWindowClosedBehindTheFrontLeavesNoGapAndNoTie)
{
    Window[3]->set_active(active);
    EXPECT_EQ(level(3), 17);
    EXPECT_EQ(level(0), 1);
    EXPECT_EQ(level(6), 2);
    EXPECT_EQ(rebuild_screen, 1);
    Window[0]->set_active(inactive);  // out of use in the new mode
    EXPECT_EQ(level(0), 17);
    EXPECT_EQ(level(6), 1);
}

// Closing the front window over levels with a gap: the windows behind close
// up in their order, and a box at the back stays a box.
TEST_F(StackingTest, CloseWindowOverAGapKeepsTheOrderAndTheBox)
{
    open(1, 5);
    open(3, 3);
    open(6, 4);
    Window[1]->minimized = 0;
    Window[6]->minimized = 0;
    Close_Window();
    EXPECT_EQ(Window[0]->state, active);
    EXPECT_EQ(level(0), 17);
    EXPECT_EQ(level(3), 1);
    EXPECT_EQ(level(6), 2);
    EXPECT_EQ(level(1), 3);

    // Again over a gap, with a box at the back in a lower slot than the
    // windows that close up: the box stays at the back.
    open(0, 1);
    Window[1]->minimized = 1;
    Window[1]->focus_level = 17;
    open(3, 3);
    open(6, 4);
    Close_Window();
    EXPECT_EQ(level(3), 1);
    EXPECT_EQ(level(6), 2);
    EXPECT_EQ(level(1), 17);
    EXPECT_EQ(Window[1]->state, selected);
}
