// Windows driven through the program's own main loop by scripted clicks:
// moved by the title bar, minimised to a box and restored, closed, and the
// desktop saved and restored through the Window menu's commands.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/desktop_file.h"
#include "platform/dos.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "support/headless_test.h"
#include "support/program_run.h"
#include "support/shell_world.h"
#include "windows/mwindow.h"
#include "windows/minimised_slots.h"
#include "kit/button.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "shell/menu.h"
#include "windows/map_settings.h"

namespace {

class WindowE2E : public shell_test::ProgramRunTest {
protected:
    WindowE2E() : ProgramRunTest("wine2e_", true) {}
    int vpx(int x, int y) const { return plat::page_pixels(plat::visual_page())[y * 640 + x]; }
};

TEST_F(WindowE2E, MoveMinimiseRestoreAndCloseByClicks)
{
    // Enter for the "No files!" box: the directory holds no simulator mission.
    hb.polls(300).key(13, 0);
    hb.polls(5).marker([] {
        ASSERT_EQ(Window[WIN_FLIGHT_CONTROL]->focus_level, 1);
        EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->x, 15);
        EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->y, 240);
    });
    // Drag Flight Control by its title bar 50 right and 20 up.
    hb.move(200, 232).down(1).polls(8).move(250, 212).polls(3).up(1).polls(10).marker([this] {
        mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
        EXPECT_EQ(fc.x, 65);
        EXPECT_EQ(fc.y, 220);
        EXPECT_EQ(vpx(fc.x - 7, fc.y + 40), 200);  // its frame drawn at the new place
    });
    // Its minimise button at (x + w + 2, y - 11).
    hb.click(65 + 420 + 2 + 4, 220 - 11 + 4).polls(10).marker([this] {
        mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
        EXPECT_TRUE(fc.minimized);
        EXPECT_EQ(fc.x, 5);
        EXPECT_EQ(fc.y, 382);
        EXPECT_EQ(fc.focus_level, BACK_LEVEL);
        EXPECT_EQ(Window[WIN_AIR_MISSIONS]->focus_level, 1);
        EXPECT_EQ(vpx(6, 388), 200);  // the box's face, left of its title
    });
    // The box's restore button at (x + 78, y + 1).
    hb.click(5 + 78 + 4, 382 + 1 + 4).polls(10).marker([] {
        mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
        EXPECT_FALSE(fc.minimized);
        EXPECT_EQ(fc.x, 65);
        EXPECT_EQ(fc.y, 220);
        EXPECT_EQ(free_spot[0], 0);
    });
    // Raise it and close it with its close button at (x - 12, y - 11).
    hb.click(200, 300).polls(10).click(65 - 12 + 4, 220 - 11 + 4).polls(10).marker([] {
        EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->state, WIN_CLOSED);
        EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->focus_level, BACK_LEVEL);
    });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

// Through the Window menu (Alt+W; Save Desktop item 1, Restore Desktop 2,
// Close All 5): Restore Desktop without a saved desktop says so; a box saved
// with the desktop comes back in its first slot after seven rounds of Close
// All and Restore Desktop; after Close All each window of the Missions menu
// opens again from its item.
TEST_F(WindowE2E, CloseAllAndRestoreDesktopThroughTheWindowMenu)
{
    std::vector<shown_box> boxes;
    box_record = &boxes;
    struct unrecord {
        ~unrecord() { box_record = nullptr; }
    } unrecord_boxes;
    const int DOWN = 80;
    auto window_item = [this, DOWN](int item, bool box = false) {
        hb.wait_for(plat::kEventMainLoop).press('w', plat::kAlt).polls(4);
        for (int i = 0; i < item; ++i)
            hb.key(0, DOWN);
        hb.key(13, 0);
        if (box)
            hb.wait_for(plat::kEventBox);
        else
            hb.polls(10);
    };
    hb.polls(300).key(13, 0);
    hb.polls(5).marker([&] { boxes.clear(); });
    window_item(2, true);
    hb.marker([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "No Saved Desktop!");
    }).key(13, 0).polls(10);
    // Flight Control's minimise button at (x + w + 2, y - 11): slot 0.
    hb.click(15 + 420 + 2 + 4, 240 - 11 + 4).polls(10).marker([] {
        ASSERT_TRUE(Window[WIN_FLIGHT_CONTROL]->minimized);
        EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->icon_slot, 0);
    });
    window_item(1);
    for (int round = 0; round < 7; ++round) {
        window_item(5);
        hb.marker([round] {
            EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->state, WIN_CLOSED) << round;
            EXPECT_EQ(free_spot[0], 0) << round;
        });
        window_item(2);
        hb.marker([round] {
            mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
            EXPECT_TRUE(fc.minimized) << round;
            EXPECT_EQ(fc.icon_slot, 0) << round;
            EXPECT_EQ(fc.x, 5) << round;
            EXPECT_EQ(fc.y, 382) << round;
        });
    }
    window_item(5);
    // Missions: Air Mission Control item 0, Theater Map 3, Flight Control 4.
    for (auto [item, w] : {std::pair{0, WIN_AIR_MISSIONS}, {3, WIN_THEATRE_MAP}, {4, WIN_FLIGHT_CONTROL}}) {
        hb.wait_for(plat::kEventMainLoop).press('m', plat::kAlt).polls(4);
        for (int i = 0; i < item; ++i)
            hb.key(0, DOWN);
        hb.key(13, 0).polls(10).marker([w] {
            EXPECT_EQ(Window[w]->state, WIN_OPEN) << w;
            EXPECT_EQ(Window[w]->focus_level, 1) << w;
        });
    }
    hb.marker([&] { EXPECT_EQ(boxes.size(), 1u); });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

TEST_F(WindowE2E, ResizeTheMapAndRaiseItByClicks)
{
    // Enter for the "No files!" box: the directory holds no simulator mission.
    hb.polls(300).key(13, 0);
    hb.polls(5).marker([] {
        mwindow& map = *Window[WIN_THEATRE_MAP];
        ASSERT_EQ(map.state, WIN_OPEN);
        ASSERT_GT(map.focus_level, 1);
        ASSERT_EQ(map.x, 15);
        ASSERT_EQ(map.y, 25);
        ASSERT_EQ(map.w, 398);
        ASSERT_EQ(map.h, 189);
    });
    // The resize button at (x + w, y + h + 1), dragged 150 left and 60 up.
    const int bx = 15 + 398 + 4, by = 25 + 189 + 1 + 4;
    hb.move(bx, by).down(1).polls(6).move(bx - 150, by - 60).polls(4).up(1).polls(10).marker([this] {
        mwindow& map = *Window[WIN_THEATRE_MAP];
        EXPECT_EQ(map.w, 248);
        EXPECT_EQ(map.h, 129);
        EXPECT_EQ(vpx(map.x + map.w + 13, map.y + 60), 17);  // the frame's new right edge
    });
    // A click on the map's view raises it to the front.
    hb.click(100, 100).polls(10).marker([] {
        EXPECT_EQ(Window[WIN_THEATRE_MAP]->focus_level, 1);
        int fronts = 0;
        for (mwindow* w : Window)
            fronts += w && w->state == WIN_OPEN && w->focus_level == 1;
        EXPECT_EQ(fronts, 1);
    });
    hb.polls(2).press('x', plat::kAlt);
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

TEST_F(WindowE2E, TheMapFeatureButtonOpensItsMenuUnderAPressHeldAndReleased)
{
    // Enter for the "No files!" box: the directory holds no simulator mission.
    hb.polls(300).key(13, 0);
    // A click on the map's view raises it to the front.
    hb.polls(5).click(100, 100).polls(10).marker([this] {
        mwindow& map = *Window[WIN_THEATRE_MAP];
        ASSERT_EQ(map.focus_level, 1);
        ASSERT_NE(map.feature_btn, nullptr);
        EXPECT_EQ(mapo & MAPO_SITES, 0);
        const int bx = map.feature_btn->x + 4, by = map.feature_btn->y + 4;
        // The user's click: pressed, held over several polls, released.
        hb.move(bx, by).polls(2).down(1).polls(6).up(1).polls(10).marker([this] {
            // The menu is open: its frame hangs under the button.
            EXPECT_EQ(vpx(cas.left, cas.top + 5), 25);
            // "Sites", the fourth row, chosen the same way.
            const int row_h = (cas.bottom - 2 - cas.top) / 7;
            const int sx = cas.left + 20, sy = cas.top + 3 * row_h + row_h / 2;
            hb.move(sx, sy).polls(3).down(1).polls(6).up(1).polls(20).marker([] {
                EXPECT_NE(mapo & MAPO_SITES, 0);
            });
            hb.polls(2).press('x', plat::kAlt);
        });
    });
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

TEST_F(WindowE2E, TwoScriptedClicksOnTheMapFeatureButtonOpenAndCloseItsMenu)
{
    hb.polls(300).key(13, 0);
    hb.polls(5).click(100, 100).polls(10).marker([this] {
        mwindow& map = *Window[WIN_THEATRE_MAP];
        ASSERT_EQ(map.focus_level, 1);
        const int bx = map.feature_btn->x + 4, by = map.feature_btn->y + 4;
        static menu_rect shown;
        hb.click(bx, by).polls(10).marker([this] {
            shown = cas;
            ASSERT_GT(shown.left, 0);
            EXPECT_EQ(vpx(shown.left, shown.top + 5), 25);   // open
        });
        hb.click(bx, by).polls(10).marker([this] {
            EXPECT_EQ(cas.left, -1);                         // closed again
            EXPECT_NE(vpx(shown.left, shown.top + 5), 25);   // and its area put back
        });
        hb.polls(2).press('x', plat::kAlt);
    });
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

TEST_F(WindowE2E, TheMapFeatureMenuClosesAfterOneChoiceWhicheverItIs)
{
    // The second map picture, for the "Map" switch.
    {
        const std::vector<uint8_t> pcx = shell_test::plain_pcx(400, 400, 5);
        FILE* f = std::fopen("MAP1.PCX", "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(pcx.data(), 1, pcx.size(), f);
        std::fclose(f);
    }
    hb.polls(300).key(13, 0);
    hb.polls(5).click(100, 100).polls(10).marker([this] {
        mwindow& map = *Window[WIN_THEATRE_MAP];
        ASSERT_EQ(map.focus_level, 1);
        const int bx = map.feature_btn->x + 4, by = map.feature_btn->y + 4;
        mapo = 0;  // every switch off, the first map picture
        // Map, SAMs, Radar and Scale ask for the routes to be redrawn; Sites
        // only for a redraw. Each closes the menu.
        struct Choice {
            int row;
            unsigned short mapo_after;
        };
        static const Choice choices[] = {
            {0, 1},
            {1, 1 | (1 << 3)},
            {2, 1 | (1 << 3) | (1 << 5)},
            {4, 1 | (1 << 3) | (1 << 5) | (1 << 7)},
            {3, 1 | (1 << 3) | (1 << 5) | (1 << 7) | MAPO_SITES},
        };
        // The menu hangs at the same place each time: opened once to see
        // where, and closed again by a second click on the button.
        static menu_rect shown;
        hb.click(bx, by).polls(10).marker([this, bx, by] {
            shown = cas;
            ASSERT_GT(shown.left, 0);
            hb.click(bx, by).polls(10);
            const int row_h = (shown.bottom - 2 - shown.top) / 7;
            for (const Choice& c : choices) {
                const int sx = shown.left + 20, sy = shown.top + c.row * row_h + row_h / 2;
                hb.click(bx, by).polls(10).marker([&c] { ASSERT_EQ(cas.left, shown.left) << c.row; });
                hb.move(sx, sy).polls(3).down(1).polls(6).up(1).polls(20).marker([this, &c] {
                    EXPECT_EQ(mapo & 0x3ff, c.mapo_after) << c.row;
                    EXPECT_EQ(cas.left, -1) << c.row;                        // closed
                    EXPECT_NE(vpx(shown.left, shown.top + 5), 25) << c.row;  // and gone
                });
            }
            hb.polls(2).press('x', plat::kAlt);
        });
    });
    EXPECT_EQ(run({"SIMULATOR"}), 0);
}

}  // namespace
