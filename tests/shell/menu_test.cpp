#include <set>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/headless/headless.h"
#include "kit/helpers.h"
#include "files/briefing.h"
#include "files/config_file.h"
#include "platform/dos.h"
#include "shell/mainloop.h"
#include "shell/menu.h"
#include "shell_fixture.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "shell/globals.h"
#include "kit/requests.h"
#include "kit/screen.h"
#include "save_fixture.h"
#include "kit/kit_globals.h"

namespace {

int command_calls = 0;

int test_command()
{
    ++command_calls;
    Hide_Menu();
    return -2;
}

std::vector<uint8_t> page0()
{
    return {plat::page_pixels(0), plat::page_pixels(0) + 640 * 400};
}

class MenuTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shell_test::write_startup_files();
        boldsys = fgf_load("ARIAL9.FGF");
        regsys = boldsys;
        init_menus();
        fg_setcolor(7);
        fg_clprect(0, 639, 0, 399);
        saved_handler = menu5[1].handler;
        command_calls = 0;
    }
    void TearDown() override
    {
        menu5[1].handler = saved_handler;
        init_menus();
        fgf_unload(-1);
        boldsys = regsys = 0;
        ShellTest::TearDown();
    }
    // Row h of the drop-down of a bar title: the font's "X" height plus 5.
    int row_h() const { return fgf_height("X", 1) + 5; }

    int (*saved_handler)() = nullptr;
};

}  // namespace

TEST_F(MenuTest, BarAtTheTopEdgeDrawsItsStripAndPutsTheScreenBack)
{
    const std::vector<uint8_t> before = page0();
    bool looked = false;
    hb.move(30, 2).polls(2).marker([&] {
        looked = true;
        EXPECT_EQ(px(0, 300, 0), 200);
        EXPECT_EQ(px(0, 300, 17), 200);
        // The two lines under the face, each from edge to edge.
        for (const int x : {0, 300, 639}) {
            EXPECT_EQ(px(0, x, 18), 19) << x;
            EXPECT_EQ(px(0, x, 19), 17) << x;
        }
        EXPECT_EQ(px(0, 300, 20), 7);
        EXPECT_EQ(px(0, 600, 5), 40);    // the return box face
        EXPECT_EQ(px(0, 570, 10), 27);   // its light left edge
        EXPECT_EQ(px(0, 635, 10), 21);   // its dark right edge
    });
    hb.move(30, 100).polls(2);
    EXPECT_EQ(do_menu(-1), 1);
    EXPECT_TRUE(looked);
    EXPECT_EQ(page0(), before);
}

TEST_F(MenuTest, KeyboardRouteOpensTheDropDownAndEscClosesIt)
{
    const std::vector<uint8_t> before = page0();
    hb.move(300, 200);
    bool looked = false;
    hb.polls(4).marker([&] {
        looked = true;
        // The File drop-down: frame from x 1, y 20, colour 25; face 200.
        EXPECT_EQ(px(0, 1, 20), 25);
        EXPECT_EQ(px(0, 5, 25), 200);
    });
    hb.key(27, 0);
    EXPECT_EQ(do_menu(0), 1);
    EXPECT_TRUE(looked);
    EXPECT_EQ(page0(), before);
}

TEST_F(MenuTest, ACommandClosesEveryLevel)
{
    menu5[1].handler = test_command;
    const std::vector<uint8_t> before = page0();
    // Every level empties the keyboard as it opens: the keys come after.
    hb.move(300, 200).polls(3).key(0, 80).key(13, 0);  // Down to "About", Enter
    EXPECT_EQ(do_menu(5), -2);
    EXPECT_EQ(command_calls, 1);
    EXPECT_EQ(page0(), before);
}

TEST_F(MenuTest, LettersMoveTheHighlightAndAnUnknownLetterCloses)
{
    menu5[1].handler = test_command;
    // "a" moves to "About" without running it; Enter runs it.
    hb.move(300, 200).polls(3).key('a', 0).key(13, 0);
    EXPECT_EQ(do_menu(5), -2);
    EXPECT_EQ(command_calls, 1);

    // "q" begins no item: the drop-down closes (-1) and the bar with it.
    hb.polls(3).key('q', 0);
    EXPECT_EQ(horizontal_menu(main_menu, 6, 5), -1);
    EXPECT_EQ(command_calls, 1);
}

TEST_F(MenuTest, AMenuWithEveryItemDisabledDoesNotOpen)
{
    for (cmd& c : menu1)
        c.state = inactive;
    const std::vector<uint8_t> before = page0();
    EXPECT_EQ(vertical_menu(menu1, 1, 4), -1);
    EXPECT_EQ(page0(), before);
}

TEST_F(MenuTest, RightArrowThroughTheCascadeOpensTheNextEnabledTitle)
{
    set_active(1, inactive);  // Advisors off: the next title is Missions
    hb.move(300, 200).polls(3);
    hb.key(0, 77).polls(3);   // Right on "Campaign  >" opens the cascade
    hb.key(0, 77).polls(6);   // Right in the cascade: on to the next title
    hb.key(27, 0);            // Esc closes the Missions drop-down
    EXPECT_EQ(do_menu(0), 1);
    EXPECT_EQ(main_option, 2);
}

TEST_F(MenuTest, AScreenShotInADropDownOrCascadeBeepsAndClosesIt)
{
    // With the sound let on, a beep is four tones: a written shot beeps in
    // an open drop-down and cascade as it does on the bar, and the key then
    // closes the level like any other unknown key.
    SoundOff = 0;
    hb.move(300, 200).polls(3).key(0, 126);
    EXPECT_EQ(vertical_menu(menu5, 5, 2), -1);
    EXPECT_TRUE(plat::file_exists_any_case("kova0.pcx"));
    EXPECT_EQ(plat::sound_record().count, 4);

    hb.polls(3).key(0, 126);
    EXPECT_EQ(cascading_menu(menu0a, 0, 5, 92, 19), -1);
    EXPECT_TRUE(plat::file_exists_any_case("kova1.pcx"));
    EXPECT_EQ(plat::sound_record().count, 8);
    SoundOff = 1;
}

// The main loop's table holds Ctrl+S and the listed extended keys; each of
// them, typed on the bar, in a drop-down, in a cascade or in the map
// window's menu (which runs without the bar), closes every menu level and
// waits for the loop to run it, once. So do the special keys the loop folds
// into its table: Ctrl+Esc as Alt+0, Alt+Shift+Tab as Alt+F6. Alt+7 stays
// the menus' own screen shot, and other keys work the menus.
TEST_F(MenuTest, EveryHotKeyOfTheMainLoopClosesTheMenusAndWaitsForTheLoop)
{
    using Key = std::pair<int, int>;
    std::set<Key> table;
    for (const main_loop_key& h : main_loop_hot_keys())
        table.insert({h.key, h.aux});
    const std::set<Key> expected = {
        {19, 0},  {0, 33},  {0, 30},  {0, 50},  {0, 20},  {0, 17},  {0, 35},  {0, 18},
        {0, 45},  {0, 59},  {0, 60},  {0, 63},  {0, 64},  {0, 106}, {0, 108}, {0, 109},
        {0, 112}, {0, 113}, {0, 125}, {0, 126}, {0, 127}, {0, 128}, {0, 129},
    };
    EXPECT_EQ(table, expected);

    // Each key as typed (with its modifiers) and the hot key it is.
    struct Typed {
        unsigned char key, aux;
        int mods;
        unsigned char hot_key, hot_aux;
    };
    std::vector<Typed> typed;
    for (const main_loop_key& h : main_loop_hot_keys())
        if (!(h.key == 0 && h.aux == 126))
            typed.push_back({h.key, h.aux, 0, h.key, h.aux});
    typed.push_back({27, 0, plat::kCtrl, 0, 129});
    typed.push_back({0, 15, plat::kAlt, 0, 109});

    const std::vector<uint8_t> before = page0();
    unsigned char k = 0, a = 0;
    for (const Typed& h : typed) {
        const std::string name = std::to_string(h.key) + "/" + std::to_string(h.aux) + "/" + std::to_string(h.mods);
        struct Route {
            const char* where;
            int start;     // do_menu's start; -2 the map window's menu
            int result;    // what the menu returns
        };
        const Route routes[] = {{"bar", -1, 1}, {"drop-down", 5, -2}, {"cascade", 0, -2}, {"map menu", -2, -2}};
        for (const Route& r : routes) {
            if (r.start == -1)
                hb.move(30, 2).polls(2);
            else
                hb.move(300, 200).polls(3);
            if (r.start == 0)
                hb.key(0, 77).polls(3);   // Right on "Campaign  >" opens the cascade
            hb.key(h.key, h.aux, h.mods);
            const int result = r.start == -2 ? cascading_menu(mapmenu, -1, 7, flex_x1, 40) : do_menu(r.start);
            EXPECT_EQ(result, r.result) << name << " " << r.where;
            EXPECT_TRUE(hb.script_done()) << name << " " << r.where;
            ASSERT_TRUE(take_bar_hot_key(&k, &a)) << name << " " << r.where;
            EXPECT_EQ(std::make_pair(k, a), std::make_pair(h.hot_key, h.hot_aux)) << name << " " << r.where;
            EXPECT_FALSE(take_bar_hot_key(&k, &a)) << name << " " << r.where;
            // Every level is gone and draws itself again when it next opens.
            EXPECT_EQ(page0(), before) << name << " " << r.where;
            EXPECT_EQ(redraw, 1) << name << " " << r.where;
            EXPECT_EQ(redraw_casc, 1) << name << " " << r.where;
        }
    }

    // Alt+7 on the bar takes the bar's shot, hands nothing back and, as any
    // key there, opens the drop-down under the pointer (Esc closes it); F3
    // (no hot key) in a drop-down closes it as the menus close on unknown
    // keys.
    hb.move(30, 2).polls(2).key(0, 126).polls(3).key(27, 0).move(30, 100).polls(2);
    EXPECT_EQ(do_menu(-1), 1);
    EXPECT_TRUE(plat::file_exists_any_case("kova0.pcx"));
    EXPECT_FALSE(take_bar_hot_key(&k, &a));
    hb.move(300, 200).polls(3).key(0, 61).polls(2);
    EXPECT_EQ(do_menu(5), 1);
    EXPECT_FALSE(take_bar_hot_key(&k, &a));
    // The special keys the loop does not fold work the menus as before:
    // Ctrl+Enter in a drop-down runs its row, Ctrl+Esc's plain Esc without
    // Ctrl closes it.
    menu5[1].handler = test_command;
    hb.move(300, 200).polls(3).key(0, plat::scan::Down).polls(2).key(13, 0, plat::kCtrl);
    EXPECT_EQ(do_menu(5), -2);
    EXPECT_EQ(command_calls, 1);
    EXPECT_FALSE(take_bar_hot_key(&k, &a));
    hb.move(300, 200).polls(3).key(27, 0);
    EXPECT_EQ(do_menu(5), 1);
    EXPECT_FALSE(take_bar_hot_key(&k, &a));
    EXPECT_EQ(page0(), before);
}

TEST_F(MenuTest, ClickBelowTheBarClosesDropDownAndBar)
{
    const std::vector<uint8_t> before = page0();
    hb.move(300, 200).polls(2).click(300, 300).polls(2);
    EXPECT_EQ(do_menu(4), 1);
    EXPECT_EQ(page0(), before);
}

TEST_F(MenuTest, ItemStatesAndWindowMarks)
{
    struct Case {
        int window;
        cmd* menu;
        int item;
    };
    const Case cases[] = {
        {0, menu2, 3},  {1, menu2, 6},  {2, menu2, 5},  {3, menu2, 0},  {4, menu2, 2},
        {5, menu2, 1},  {6, menu2, 4},  {9, menu3, 0},  {10, menu3, 4}, {11, menu3, 2},
        {12, menu3, 1}, {13, menu3, 3}, {14, menu3, 5}, {15, menu3, 6},
    };
    for (const Case& c : cases) {
        Activate_Menu(c.window, selected);
        EXPECT_EQ(c.menu[c.item].state, selected) << c.window;
        Activate_Menu(c.window, inactive);
        EXPECT_EQ(c.menu[c.item].state, inactive) << c.window;
    }
    Activate_Menu(7, selected);   // no item: nothing happens
    Activate_Menu(16, selected);
    set_active(7, 6, inactive);
    EXPECT_EQ(menu0b[6].state, inactive);
    set_active(8, 0, inactive);   // menu numbers above 7 do nothing
    EXPECT_EQ(first_nonblank("  \x01" "Exit"), 'E');
    EXPECT_EQ(first_nonblank("   "), 0);
}

TEST_F(MenuTest, ClickOnTheBottomRowOfTheFrameChoosesTheLastItem)
{
    menu5[1].handler = test_command;
    // Help drop-down: two rows from y 20; its frame's bottom row is
    // 20 + 2 * h + 2.
    fgf_select(boldsys);
    const int bottom = 20 + 2 * row_h() + 2;
    hb.move(300, 200).polls(4).click(400, bottom).polls(2);
    EXPECT_EQ(do_menu(5), -2);
    EXPECT_EQ(command_calls, 1);
}

TEST_F(MenuTest, AClickOnADisabledRowDoesNothing)
{
    int (*const help_handler)() = menu5[0].handler;
    menu5[0].handler = test_command;
    menu5[1].handler = test_command;
    menu5[0].state = inactive;
    fgf_select(boldsys);
    // Help drop-down: the click on its disabled first row runs neither row;
    // Esc then closes the menu. Enter still runs the highlighted row.
    hb.move(300, 200).polls(4).click(400, 20 + row_h() / 2).polls(3).key(27, 0);
    EXPECT_EQ(do_menu(5), 1);
    EXPECT_EQ(command_calls, 0);
    hb.move(300, 200).polls(4).click(400, 20 + row_h() / 2).polls(3).key(13, 0);
    EXPECT_EQ(do_menu(5), -2);
    EXPECT_EQ(command_calls, 1);
    menu5[0].handler = help_handler;
}

TEST_F(MenuTest, ReturnBoxFromAnOpenMenuSavesFirstAndEndsOnlyAfterASave)
{
    save_test::recorder rec;
    save_test::reset_save_state();
    Global_Mode = 2;
    const std::vector<uint8_t> before = page0();
    hb.move(300, 200).polls(4).click(600, 10).move(300, 200).polls(4);
    EXPECT_EQ(do_menu(0), 1);  // the save was refused: the menus close, nothing ends
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0][0], "No Stormlancers!");
    EXPECT_EQ(page0(), before);

    save_test::make_saveable_sim("MINE.CFG");
    hb.move(300, 200).polls(4).click(600, 10).polls(4);
    int code = -1;
    try {
        do_menu(0);
    } catch (const plat::ProgramExit& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 2);
    EXPECT_EQ(rtn_2_kv, 1);
    EXPECT_TRUE(plat::file_exists_any_case("MINE.CFG"));
    save_test::reset_save_state();
    shell_test::reset_program_state();
}

TEST_F(MenuTest, UkSpellingsPatchTheTheaterTexts)
{
    File_Config.flags0 |= CFG0_UK_SPELLING;
    hb.move(300, 200).polls(10).key(27, 0);
    do_menu(2);
    EXPECT_STREQ(main_menu[3].text, "Theatre");
    EXPECT_STREQ(menu2[3].text, "Theatre Map");
    File_Config.flags0 &= static_cast<uint8_t>(~CFG0_UK_SPELLING);
    // Switching the option off keeps the texts until the program starts again.
    hb.polls(10).key(27, 0);
    do_menu(2);
    EXPECT_STREQ(menu2[3].text, "Theatre Map");
}

TEST_F(MenuTest, AClickOnADisabledTitleKeepsTheBarReading)
{
    set_active(2, inactive);
    hb.move(150, 10).polls(2).click(150, 10).polls(2);
    hb.move(30, 10).polls(6);  // still open: the hover moves to "File"
    hb.move(30, 100).polls(2);
    EXPECT_EQ(do_menu(-1), 1);
    EXPECT_EQ(main_option, 0);
    EXPECT_TRUE(hb.script_done());
}

TEST_F(MenuTest, HoverHoldsTheMouseWhileTheHighlightMoves)
{
    fgf_select(boldsys);
    const int y = 20 + 2 * row_h() + 2;  // on row 2 of the File drop-down
    bool held = false;
    auto look = [&] {
        const plat::MouseLimits lim = plat::mouse_limits();
        held = held || (lim.minx == 30 && lim.maxx == 30 && lim.miny == y && lim.maxy == y);
    };
    hb.move(30, y).marker(look).marker(look).marker(look).polls(2);
    hb.key(27, 0);
    EXPECT_EQ(vertical_menu(menu0, 0, 5), 27);
    EXPECT_TRUE(held);
}

namespace {

plat::MouseLimits limits_at_command{};

int command_noting_the_limits()
{
    limits_at_command = plat::mouse_limits();
    return test_command();
}

}  // namespace

// A click that moves the highlight and chooses the row in one pass (a quick
// hand) runs the row with the mouse free over the whole screen again: the
// boxes the row opens must be reachable.
TEST_F(MenuTest, ARowChosenByAClickRunsWithTheMouseFree)
{
    int (*const exit_handler)() = menu0[4].handler;
    menu0[4].handler = command_noting_the_limits;
    limits_at_command = {};
    fgf_select(boldsys);
    // The pointer away from the rows; the click lands on "Exit to DOS", the
    // last of five rows, while "Campaign" is highlighted.
    hb.move(300, 200).polls(4).click(30, 20 + 4 * row_h() + row_h() / 2).polls(2);
    EXPECT_EQ(do_menu(0), -2);
    menu0[4].handler = exit_handler;
    EXPECT_EQ(command_calls, 1);
    EXPECT_EQ(limits_at_command.minx, 1);
    EXPECT_EQ(limits_at_command.maxx, fg_getmaxx());
    EXPECT_EQ(limits_at_command.miny, 1);
    EXPECT_EQ(limits_at_command.maxy, fg_getmaxy());
}

namespace {

const plat::headless::HeadlessBackend* counting = nullptr;
long pumps_at_command = 0;

int counted_command()
{
    pumps_at_command = counting->pumps();
    return test_command();
}

// Rests and polls of the backend between two points of a script.
struct Stretch {
    long waits = 0, pumps = 0;
};

}  // namespace

// A drop-down left open rests in each pass that found nothing, as the
// desktop does (a pass reads the key, the mouse and the left presses), and
// still answers the next key at once.
TEST_F(MenuTest, ADropDownLeftOpenRestsAndAnswersTheNextKeyAtOnce)
{
    menu5[1].handler = counted_command;
    counting = &hb;
    Stretch open;
    long pumps_at_keys = 0;
    hb.move(300, 200).polls(3).marker([&] {
        open.waits = hb.waits();
        open.pumps = hb.pumps();
    });
    hb.polls(600).marker([&] {
        open.waits = hb.waits() - open.waits;
        open.pumps = hb.pumps() - open.pumps;
        pumps_at_keys = hb.pumps();
    });
    hb.key(0, 80).key(13, 0);   // Down to "About", Enter
    EXPECT_EQ(do_menu(5), -2);
    EXPECT_EQ(command_calls, 1);
    EXPECT_GE(open.pumps, 600);
    EXPECT_GE(open.waits, open.pumps / 3 - 2);   // one rest a pass of three reads
    EXPECT_LE(pumps_at_command - pumps_at_keys, 8);
}

// The bar alone, opened by the mouse at the top edge, rests as well.
TEST_F(MenuTest, TheBarLeftOpenRests)
{
    Stretch open;
    hb.move(30, 2).polls(2).marker([&] {
        open.waits = hb.waits();
        open.pumps = hb.pumps();
    });
    hb.polls(300).marker([&] {
        open.waits = hb.waits() - open.waits;
        open.pumps = hb.pumps() - open.pumps;
    });
    hb.move(30, 100).polls(2);
    EXPECT_EQ(do_menu(-1), 1);
    EXPECT_GE(open.pumps, 300);
    EXPECT_GE(open.waits, open.pumps / 4 - 2);   // one rest a pass of four reads
}

namespace {

plane_mission* flyable_mission = nullptr;

int only_flight_one_flies(flight* f)
{
    return f == flyable_mission->flights[1] ? 1 : 0;
}

}  // namespace

TEST_F(MenuTest, SetPlayerFlightNeedsAFlyableSelectedFlightNotThePlayers)
{
    auto* m = new plane_mission();
    m->number = 2;
    m->create_new_flight();
    m->create_new_flight();
    plane_miss[0] = m;
    Qty_Pl_Ms = 1;
    flyable_mission = m;
    verify_flight_flyable_test_stand_in = only_flight_one_flies;
    plane_mission::player_mission = 2;
    flight::player_flight = 0;
    struct Case {
        int subscript, flight, player_flight, result;  // 1 bar closed, -2 button used
    };
    const Case cases[] = {
        {-1, 1, 0, 1},  // no air mission selected
        {0, 5, 0, 1},   // no such flight
        {0, 0, 1, 1},   // not flyable
        {0, 1, 1, 1},   // the player's flight already
        {0, 1, 0, -2},
    };
    for (const Case& c : cases) {
        GAM_Subscript = c.subscript;
        Global_Air_Flight = c.flight;
        flight::player_flight = c.player_flight;
        global_regen_brf = 0;
        hb.move(450, 10).polls(2).click(450, 10).polls(2).move(450, 100).polls(2);
        EXPECT_EQ(do_menu(-1), c.result) << c.flight << "/" << c.player_flight;
        // A new player flight is due a new briefing.
        EXPECT_EQ(global_regen_brf, c.result == -2 ? 1 : 0) << c.flight << "/" << c.player_flight;
        int x, y, b;
        while (!hb.script_done())  // a used button leaves the bar early
            fg_mousepos(&x, &y, &b);
    }
    verify_flight_flyable_test_stand_in = nullptr;
    plane_mission::player_mission = -1;
    flight::player_flight = 0;
    GAM_Subscript = -1;
    Global_Air_Flight = 0;
    plane_miss[0] = nullptr;
    Qty_Pl_Ms = 0;
    delete m;
}
