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
