// The window stack driven by menu clicks and frame buttons in the program's
// own main loop, in campaign mode on the sample world: after every open,
// raise and close each open window keeps a focus level of its own and the
// front window is at level 1.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kit/button.h"
#include "model/lists.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "support/program_run.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

class WindowStackE2E : public shell_test::SampleWorldRunTest {
protected:
    WindowStackE2E() : SampleWorldRunTest("vk_e2e_stack_") {}
    void SetUp() override
    {
        SampleWorldRunTest::SetUp();
        shell_test::start_in_campaign_mode(dir);
    }
    int vpx(int x, int y) const { return plat::page_pixels(plat::visual_page())[y * 640 + x]; }

    // The steps of a test run one after the other: each queues its input
    // and, once that has been played, the checks and the next step.
    void then(std::function<void()> step) { steps.push_back(std::move(step)); }
    void next()
    {
        if (at < steps.size())
            steps[at++]();
    }
    // A click on a bar title, then on row `row` of its drop-down.
    void menu_item(int title_x, int rows, int row, std::function<void()> after)
    {
        hb.move(title_x, 2).polls(3).click(title_x, 2).polls(5).marker([this, rows, row, after] {
            ASSERT_GT(ver.bottom, ver.top);
            const int row_h = (ver.bottom - 2 - ver.top) / rows;
            hb.move(ver.left + 20, ver.top + row * row_h + row_h / 2).polls(3);
            hb.down(1).polls(4).up(1).polls(20).marker(after);
        });
    }
    // A click on a window's close button.
    void close_box(int window, std::function<void()> after)
    {
        const Button* b = Window[window]->close_btn;
        ASSERT_NE(b, nullptr);
        hb.click(b->x + 4, b->y + 4).polls(20).marker(after);
    }

    std::vector<std::function<void()>> steps;
    size_t at = 0;
};

std::string levels()
{
    std::string s;
    for (int i = 0; i < NUM_WINDOWS; ++i)
        if (Window[i] && Window[i]->state == WIN_OPEN)
            s += std::to_string(i) + ":" + std::to_string(Window[i]->focus_level) +
                 (Window[i]->minimized ? "m " : " ");
    return s;
}

// Every open window that is not minimised at a level of its own, every
// other window at the back, and `front` at level 1; with `front` -1 no
// window is at level 1.
void expect_stack(const char* after, int front)
{
    std::set<int> seen;
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        const mwindow* w = Window[i];
        if (w && w->state == WIN_OPEN && !w->minimized) {
            EXPECT_TRUE(seen.insert(w->focus_level).second) << after << ": " << levels();
        } else if (w) {
            EXPECT_EQ(w->focus_level, BACK_LEVEL) << after << ": window " << i;
        }
    }
    if (front < 0) {
        EXPECT_EQ(seen.count(1), 0u) << after << ": " << levels();
        return;
    }
    ASSERT_EQ(Window[front]->state, WIN_OPEN) << after;
    EXPECT_EQ(Window[front]->focus_level, 1) << after << ": " << levels();
}

// Four Theater windows opened, the last closed again, Air Mission Control
// raised from the Missions menu, then three windows closed by their close
// buttons, each by one click; Air Mission Control minimised by Alt+F5 and
// restored by its box; Supply opened again and Air Mission Control, partly
// under it, minimised by its own button.
TEST_F(WindowStackE2E, OpeningRaisingAndClosingKeepEveryWindowAtItsOwnLevel)
{
    const int theater = 250, missions = 170;
    // The row between the map and Flight Control that shows the desktop at
    // the start, and that Air Base Control covers while it is open.
    static std::vector<uint8_t> strip;
    auto strip_now = [this] {
        std::vector<uint8_t> row;
        for (int x = 30; x <= 400; ++x)
            row.push_back(static_cast<uint8_t>(vpx(x, 227)));
        return row;
    };
    auto closed = [](int window, const char* after) {
        EXPECT_EQ(Window[window]->state, WIN_CLOSED) << after;
        EXPECT_EQ(Window[window]->focus_level, BACK_LEVEL) << after;
    };
    then([=, this] { menu_item(theater, 7, 0, [this] { expect_stack("Bases", WIN_AIR_BASE); next(); }); });
    then([=, this] {
        EXPECT_NE(strip_now(), strip);  // covered by Air Base Control
        menu_item(theater, 7, 1, [this] { expect_stack("Supply", WIN_SUPPLY); next(); });
    });
    then([=, this] {
        menu_item(theater, 7, 6, [this] { expect_stack("Order of Battle", WIN_ORDER_OF_BATTLE); next(); });
    });
    then([=, this] {
        menu_item(theater, 7, 5, [this] { expect_stack("Victory Conditions", WIN_VICTORY); next(); });
    });
    then([=, this] {
        close_box(WIN_VICTORY, [=, this] {
            closed(WIN_VICTORY, "Victory Conditions closed");
            expect_stack("Victory Conditions closed", WIN_ORDER_OF_BATTLE);
            next();
        });
    });
    then([=, this] {
        menu_item(missions, 7, 0, [this] { expect_stack("Air Mission Control", WIN_AIR_MISSIONS); next(); });
    });
    // Order of Battle lies clear of the front window: raised and closed at once.
    then([=, this] {
        close_box(WIN_ORDER_OF_BATTLE, [=, this] {
            closed(WIN_ORDER_OF_BATTLE, "Order of Battle closed");
            expect_stack("Order of Battle closed", WIN_AIR_MISSIONS);
            next();
        });
    });
    // Supply lies under Air Mission Control: raised by a rebuild, then closed
    // by the same click; Air Base Control under its close button stays back.
    then([=, this] {
        close_box(WIN_SUPPLY, [=, this] {
            closed(WIN_SUPPLY, "Supply closed");
            expect_stack("Supply closed", WIN_AIR_MISSIONS);
            EXPECT_EQ(Window[WIN_AIR_BASE]->focus_level, 2) << levels();
            next();
        });
    });
    then([=, this] {
        close_box(WIN_AIR_BASE, [=, this] {
            closed(WIN_AIR_BASE, "Air Base Control closed");
            expect_stack("Air Base Control closed", WIN_AIR_MISSIONS);
            // What Air Base Control covered is painted again: the desktop
            // row as at the start, and its whole place as a fresh rebuild
            // of the stack paints it.
            EXPECT_EQ(strip_now(), strip);
            const rect r = Window[WIN_AIR_BASE]->outer;
            std::vector<uint8_t> shown, fresh;
            for (int y = r.y1; y <= r.y2; ++y)
                for (int x = r.x1; x <= r.x2; ++x)
                    shown.push_back(static_cast<uint8_t>(vpx(x, y)));
            screen_rebuild();
            for (int y = r.y1; y <= r.y2; ++y)
                for (int x = r.x1; x <= r.x2; ++x)
                    fresh.push_back(static_cast<uint8_t>(vpx(x, y)));
            EXPECT_EQ(shown, fresh);
            next();
        });
    });
    // Alt+F5 sends only the front window back, as its box: the others keep
    // their levels and none is in front; the box's restore button brings it
    // back in front.
    then([=, this] {
        hb.press(plat::hk::F5, plat::kAlt).polls(10).marker([=, this] {
            const mwindow& amc = *Window[WIN_AIR_MISSIONS];
            EXPECT_TRUE(amc.minimized);
            EXPECT_EQ(amc.focus_level, BACK_LEVEL);
            expect_stack("Air Mission Control minimised", -1);
            EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->focus_level, 2) << levels();
            hb.click(amc.x + 78 + 4, amc.y + 1 + 4).polls(20).marker([this] {
                EXPECT_FALSE(Window[WIN_AIR_MISSIONS]->minimized);
                expect_stack("Air Mission Control restored", WIN_AIR_MISSIONS);
                next();
            });
        });
    });
    // Supply opened again covers part of Air Mission Control. A click on the
    // minimise button of Air Mission Control raises it by a rebuild, and the
    // same click, passed on after the rebuild, minimises it: the windows
    // behind close up, each at a level of its own from 1.
    then([=, this] {
        menu_item(theater, 7, 1, [this] { expect_stack("Supply opened again", WIN_SUPPLY); next(); });
    });
    then([=, this] {
        const mwindow& amc = *Window[WIN_AIR_MISSIONS];
        ASSERT_EQ(amc.focus_level, 2) << levels();
        ASSERT_FALSE(amc.clearview());
        const Button* b = amc.min_btn;
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(window_at(b->x + 4, b->y + 4), WIN_AIR_MISSIONS);
        hb.click(b->x + 4, b->y + 4).polls(20).marker([this] {
            const mwindow& amc = *Window[WIN_AIR_MISSIONS];
            EXPECT_TRUE(amc.minimized);
            EXPECT_EQ(amc.focus_level, BACK_LEVEL);
            expect_stack("Air Mission Control minimised by its button", WIN_SUPPLY);
            EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->focus_level, 2) << levels();
            EXPECT_EQ(Window[WIN_THEATRE_MAP]->focus_level, 3) << levels();
            next();
        });
    });
    then([this] { hb.polls(2).press('x', plat::kAlt); });

    // A new campaign from the Standard scenario: four boxes answered.
    for (int box = 0; box < 4; ++box)
        hb.wait_for(plat::kEventBox).key(13, 0);
    hb.wait_for(plat::kEventMainLoop).polls(5).marker([=, this] {
        ASSERT_EQ(Global_Mode, 1);
        expect_stack("start", WIN_FLIGHT_CONTROL);
        ASSERT_EQ(Window[WIN_AIR_BASE]->state, WIN_CLOSED);
        strip = strip_now();
        next();
    });
    EXPECT_EQ(run({}), 0);
}

// A click passed on after the rebuild that raised its window is counted
// once: not again by the next pass, and no later click is taken for it.
// Supply lies behind Air Mission Control with its close button clear, over
// the Theatre Map.
TEST_F(WindowStackE2E, AClickTakenFromTheHeldButtonCountsOnce)
{
    const int theater = 250, missions = 170;
    const int desk_x = 300, desk_y = 392;  // the desktop below the windows
    auto supply_behind = [=, this](std::function<void()> after) {
        menu_item(theater, 7, 1, [=, this] {
            menu_item(missions, 7, 0, [=, this] {
                expect_stack("Supply behind Air Mission Control", WIN_AIR_MISSIONS);
                ASSERT_FALSE(Window[WIN_SUPPLY]->clearview());
                const Button* b = Window[WIN_SUPPLY]->close_btn;
                ASSERT_EQ(window_at(b->x + 4, b->y + 4), WIN_SUPPLY);
                ASSERT_EQ(window_at(desk_x, desk_y), -1);
                after();
            });
        });
    };
    // The button held over the desktop for some passes, moved onto the
    // close button and let go there: that pass raises Supply by a rebuild
    // and the next one closes it with the click. A new click at the same
    // pixel, which that next pass counts, raises the map under it.
    then([=, this] {
        supply_behind([=, this] {
            const Button* b = Window[WIN_SUPPLY]->close_btn;
            const int px = b->x + 4, py = b->y + 4;
            hb.move(desk_x, desk_y).down(1).polls(10);
            hb.wait_for(plat::kEventMainLoop).move(px, py).polls(1).up(1);
            hb.click(px, py).polls(20).marker([this] {
                EXPECT_EQ(Window[WIN_SUPPLY]->state, WIN_CLOSED);
                expect_stack("a new click after a held one", WIN_THEATRE_MAP);
                next();
            });
        });
    });
    // The button goes down over the desktop after the pass read the press
    // counts, and the mouse reaches the close button before the pass reads
    // where it is: Supply is closed by that click, and the next pass does
    // not count its press again to raise the map.
    then([=, this] {
        supply_behind([=, this] {
            const Button* b = Window[WIN_SUPPLY]->close_btn;
            hb.move(desk_x, desk_y).polls(5);
            hb.wait_for(plat::kEventMainLoop).down(1).move(b->x + 4, b->y + 4).up(1);
            hb.polls(20).marker([this] {
                EXPECT_EQ(Window[WIN_SUPPLY]->state, WIN_CLOSED);
                expect_stack("a press counted late while the mouse moved", WIN_AIR_MISSIONS);
                next();
            });
        });
    });
    then([this] { hb.polls(2).press('x', plat::kAlt); });

    for (int box = 0; box < 4; ++box)
        hb.wait_for(plat::kEventBox).key(13, 0);
    hb.wait_for(plat::kEventMainLoop).polls(5).marker([this] {
        ASSERT_EQ(Global_Mode, 1);
        next();
    });
    EXPECT_EQ(run({}), 0);
}

// Alt+F5 makes the front window its box at the bottom edge however it came
// to the front, also when windows behind it would cover its old place:
// (A) Site Status raised by a click on its title over Air Base Control,
// (B) Sea Mission Control just opened over Air Mission Control, (C) Sea
// Mission Control minimised by its button and restored from its box. The
// box is drawn at its slot and nothing of the window stays at its old place:
// the screen is what a fresh rebuild paints, and the desktop rows above the
// windows are as at the start. On the way, Site Status covered by Air Base
// Control shows its title bar and right frame side whole.
TEST_F(WindowStackE2E, AltF5MakesTheBoxHoweverTheWindowCameToTheFront)
{
    const int theater = 250, missions = 170;
    static std::vector<uint8_t> start_page;
    auto page_now = [this] {
        std::vector<uint8_t> page;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                page.push_back(static_cast<uint8_t>(vpx(x, y)));
        return page;
    };
    // The rows y1..y2 of columns x1..x2 as at the start.
    auto as_at_start = [=, this](int x1, int x2, int y1, int y2) {
        int differ = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                differ += vpx(x, y) != start_page[static_cast<size_t>(y * 640 + x)];
        return differ;
    };
    // The window is its box at the back, drawn at its slot with its restore
    // button, and the screen is what a fresh rebuild paints.
    auto expect_boxed = [=, this](int window, const char* after) {
        const mwindow& w = *Window[window];
        EXPECT_EQ(w.state, WIN_OPEN) << after;
        EXPECT_TRUE(w.minimized) << after;
        EXPECT_EQ(w.focus_level, BACK_LEVEL) << after;
        EXPECT_EQ(w.x, w.icon_slot * 95 + 5) << after;
        EXPECT_EQ(w.y, 382) << after;
        EXPECT_EQ(vpx(w.x - 1, w.y + 5), 25) << after;   // the box's light edge
        EXPECT_EQ(vpx(w.x + 1, w.y + 5), 200) << after;  // its face
        int title = 0;
        for (int x = w.x + 3; x < w.x + 75; ++x)
            for (int y = w.y + 1; y <= w.y + 9; ++y)
                title += vpx(x, y) == 29;
        EXPECT_GT(title, 0) << after;
        ASSERT_NE(w.max_btn, nullptr);
        EXPECT_EQ(w.max_btn->x, w.x + 78) << after;
        const std::vector<uint8_t> shown = page_now();
        screen_rebuild();
        EXPECT_EQ(shown, page_now()) << after;
    };
    auto alt_f5 = [this](std::function<void()> after) {
        hb.press(plat::hk::F5, plat::kAlt).polls(10).marker(after);
    };
    auto restore_box = [this](int window, std::function<void()> after) {
        const mwindow& w = *Window[window];
        hb.click(w.x + 78 + 4, w.y + 1 + 4).polls(20).marker(after);
    };

    // (A) Site Status, then Air Base Control over it.
    then([=, this] {
        menu_item(theater, 7, 2, [this] { expect_stack("Site Status", WIN_SITE_STATUS); next(); });
    });
    then([=, this] {
        menu_item(theater, 7, 0, [=, this] {
            expect_stack("Air Base Control over Site Status", WIN_AIR_BASE);
            const mwindow& ss = *Window[WIN_SITE_STATUS];
            ASSERT_EQ(ss.y - ss.frame_h, 3);
            ASSERT_EQ(Window[WIN_AIR_BASE]->outer.y1, 13);
            ASSERT_EQ(Window[WIN_AIR_BASE]->outer.x2, 429);
            // As the menu command drew it, and as any later rebuild draws it.
            for (const char* after : {"opened", "rebuilt"}) {
                if (after[0] == 'r')
                    screen_rebuild();
                // The title bar's rows above Air Base Control, between its
                // two buttons: the frame's face and the engraved title,
                // nothing of the desktop.
                int face = 0, words = 0, other = 0;
                for (int y = 4; y <= 11; ++y)
                    for (int x = ss.x; x <= ss.x + ss.w - 2; ++x) {
                        const int c = vpx(x, y);
                        face += c == 200;
                        words += c == 29;
                        other += c != 200 && c != 29;
                    }
                EXPECT_EQ(other, 0) << after;
                EXPECT_GT(words, 0) << after;
                EXPECT_GT(face, 0) << after;
                EXPECT_EQ(vpx(ss.x, 3), 25) << after;  // the frame's top edge
                // Its right frame side beside Air Base Control.
                for (int y = 20; y < 280; y += 20)
                    EXPECT_EQ(vpx(434, y), 200) << after << " " << y;
                EXPECT_EQ(vpx(ss.outer.x2, 150), 17) << after;
            }
            next();
        });
    });
    // A click on its title words raises it by a rebuild; Alt+F5.
    then([=, this] {
        hb.click(250, 8).polls(20).marker([=, this] {
            expect_stack("Site Status raised by its title", WIN_SITE_STATUS);
            alt_f5([=, this] {
                expect_boxed(WIN_SITE_STATUS, "Site Status raised by its title, Alt+F5");
                // Its title bar's place above Air Base Control is the desktop
                // again (with the clock line), no title words.
                EXPECT_EQ(as_at_start(62, 439, 0, 12), 0);
                next();
            });
        });
    });
    // (B) Sea Mission Control just opened, over Air Mission Control.
    then([=, this] {
        menu_item(missions, 7, 2, [=, this] {
            expect_stack("Sea Mission Control", WIN_SEA_MISSIONS);
            alt_f5([=, this] {
                expect_boxed(WIN_SEA_MISSIONS, "Sea Mission Control just opened, Alt+F5");
                const rect& amc = Window[WIN_AIR_MISSIONS]->outer;
                EXPECT_EQ(as_at_start(amc.x1, amc.x2, 0, amc.y1 - 1), 0);
                next();
            });
        });
    });
    // (C) Restored from its box, minimised by its "_" button, restored
    // again from its box; Alt+F5.
    then([=, this] {
        restore_box(WIN_SEA_MISSIONS, [=, this] {
            expect_stack("Sea Mission Control restored", WIN_SEA_MISSIONS);
            const Button* b = Window[WIN_SEA_MISSIONS]->min_btn;
            ASSERT_NE(b, nullptr);
            hb.click(b->x + 4, b->y + 4).polls(20).marker([=, this] {
                ASSERT_TRUE(Window[WIN_SEA_MISSIONS]->minimized);
                ASSERT_EQ(Window[WIN_SEA_MISSIONS]->focus_level, BACK_LEVEL);
                restore_box(WIN_SEA_MISSIONS, [=, this] {
                    expect_stack("Sea Mission Control restored again", WIN_SEA_MISSIONS);
                    alt_f5([=, this] {
                        expect_boxed(WIN_SEA_MISSIONS, "Sea Mission Control restored, Alt+F5");
                        const rect& amc = Window[WIN_AIR_MISSIONS]->outer;
                        EXPECT_EQ(as_at_start(amc.x1, amc.x2, 0, amc.y1 - 1), 0);
                        next();
                    });
                });
            });
        });
    });
    then([this] { hb.polls(2).press('x', plat::kAlt); });

    for (int box = 0; box < 4; ++box)
        hb.wait_for(plat::kEventBox).key(13, 0);
    hb.wait_for(plat::kEventMainLoop).polls(5).marker([=, this] {
        ASSERT_EQ(Global_Mode, 1);
        // As every later rebuild paints it, with the clock line.
        screen_rebuild();
        start_page = page_now();
        next();
    });
    EXPECT_EQ(run({}), 0);
}

}  // namespace
