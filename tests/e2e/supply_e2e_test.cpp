// The Supply window in the program's own main loop, on a campaign the
// program makes anew: a right press moved onto a side's total steps it
// once, or not at all when the map took it; a key pressed while the total
// is held does not keep the hold from resting.
#include <functional>
#include <vector>

#include "kit/countbox.h"
#include "kit/panel.h"
#include "model/lists.h"
#include "model/site.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "support/program_run.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

CountBox& nato_total() { return *Window[WIN_SUPPLY]->widgets->counters[0]; }

class SupplyOnNewCampaign : public shell_test::SampleWorldRunTest {
protected:
    SupplyOnNewCampaign() : SampleWorldRunTest("vk_e2e_supply_") {}

    // A new campaign made with the first answers, and Supply opened; then
    // `then`, given the place of Nato's up arrow.
    void with_supply_open(std::function<void(int, int)> then)
    {
        for (int i = 0; i < 4; ++i)
            hb.wait_for(plat::kEventBox).key(13, 0);
        hb.wait_for(plat::kEventMainLoop).polls(30).marker([] {
            ASSERT_EQ(Global_Mode, 1);
            Toggle_Window(WIN_SUPPLY);
        });
        hb.polls(10).marker([then] {
            ASSERT_EQ(Window[WIN_SUPPLY]->state, WIN_OPEN);
            const Button& up = nato_total().get_increment();
            then(up.x + 3, up.y + 4);
        });
    }
};

// Every site's supply, airbases, ports and the other sites in turn.
std::vector<int> supplies()
{
    std::vector<int> out;
    for (int i = 0; i < airbase_qty; ++i)
        out.push_back(Airbase[i] != nullptr ? Airbase[i]->supply : -1);
    for (int i = 0; i < port_qty; ++i)
        out.push_back(Port[i] != nullptr ? Port[i]->supply : -1);
    for (int i = 0; i < other_tgt_qty; ++i)
        out.push_back(Target[i] != nullptr ? Target[i]->supply : -1);
    return out;
}

void set_supplies(const std::vector<int>& s)
{
    size_t k = 0;
    for (int i = 0; i < airbase_qty; ++i, ++k)
        if (Airbase[i] != nullptr)
            Airbase[i]->supply = s.at(k);
    for (int i = 0; i < port_qty; ++i, ++k)
        if (Port[i] != nullptr)
            Port[i]->supply = s.at(k);
    for (int i = 0; i < other_tgt_qty; ++i, ++k)
        if (Target[i] != nullptr)
            Target[i]->supply = s.at(k);
}

// A right click on Nato's up arrow gives the sites and the total one step.
// The sites put back as they were each time, a right press held 36 ticks
// where it went down, moved onto that arrow, held one tick and let go: one
// that went down on the map is the map's click (it picks a site and waits
// for the release), and leaves the total and every site as they were; one
// that went down on the frame or on a panel, which take no click, steps
// the total once, as the click did, however long it was held.
TEST_F(SupplyOnNewCampaign, ARightPressMovedOntoATotalStepsItOnceUnlessTheMapTookIt)
{
    struct moved_press {
        const char* from;
        int dx, dy;   // from the window's corner
        bool steps;
    };
    std::vector<moved_press> presses = {
        {"the map's lower left corner, where no gauge stands", 8, 300, false},
        {"the right frame", -1, 40, true},
        {"the sides' panel above the swatches", 330, 25, true},
    };
    std::vector<int> before, clicked;
    int total = 0, clicked_total = 0;
    std::vector<std::pair<int, std::vector<int>>> after(presses.size());
    with_supply_open([&](int ax, int ay) {
        const mwindow& s = *Window[WIN_SUPPLY];
        presses[1].dx = s.w + 1;
        before = supplies();
        total = nato_total().get_current();
        ASSERT_GT(total, 0);
        auto put_back = [&] {
            set_supplies(before);
            Window[WIN_SUPPLY]->redraw_flag = 1;
            rebuild_screen = 1;
        };
        hb.move(ax, ay).down(2).up(2).polls(20).marker([&, put_back] {
            clicked = supplies();
            clicked_total = nato_total().get_current();
            put_back();
        });
        for (size_t i = 0; i < presses.size(); ++i) {
            hb.polls(10).marker([&] { ASSERT_EQ(nato_total().get_current(), total); });
            hb.move(s.x + presses[i].dx, s.y + presses[i].dy).down(2).ticks(36).move(ax, ay).ticks(1).up(2);
            hb.polls(20).marker([&, i, put_back] {
                after[i] = {nato_total().get_current(), supplies()};
                put_back();
            });
        }
        hb.polls(2).press('x', plat::kAlt);
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_GT(clicked_total, total);
    EXPECT_LE(clicked_total, total + 500);
    for (size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(presses[i].from);
        EXPECT_EQ(after[i].first, presses[i].steps ? clicked_total : total);
        EXPECT_EQ(after[i].second, presses[i].steps ? clicked : before);
    }
}

// The right button held on Nato's up arrow, moved off it (the repeat ends
// there) and, still held, back onto it for as long again: the press steps
// the total no more once it left the arrow.
TEST_F(SupplyOnNewCampaign, ARightPressThatLeftTheArrowStepsNoMoreOnItsReturn)
{
    int total = 0, left_total = -1, back_total = -1;
    with_supply_open([&](int ax, int ay) {
        // The head of the average column: nothing there answers a click.
        const int ox = Window[WIN_SUPPLY]->x + 470, oy = Window[WIN_SUPPLY]->y + 25;
        total = nato_total().get_current();
        ASSERT_GT(total, 0);
        hb.move(ax, ay).down(2);
        for (int t = 0; t < 10; ++t)
            hb.ticks(1).polls(2);
        hb.move(ox, oy);
        for (int t = 0; t < 4; ++t)
            hb.ticks(1).polls(2);
        hb.marker([&] { left_total = nato_total().get_current(); });
        hb.move(ax, ay);
        for (int t = 0; t < 10; ++t)
            hb.ticks(1).polls(2);
        hb.up(2).polls(20).marker([&] {
            back_total = nato_total().get_current();
            hb.polls(2).press('x', plat::kAlt);
        });
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_GT(left_total, total);
    EXPECT_EQ(back_total, left_total);
}

// The right button held on Nato's up arrow for 20 ticks, a key pressed
// meanwhile: the hold rests on every poll (two a tick) while the key waits.
// (The click in the window ends, as every click there does, by dropping
// the keys typed during it.)
TEST_F(SupplyOnNewCampaign, AHeldTotalRestsWhileAKeyWaits)
{
    long rests = 0;
    with_supply_open([&](int ax, int ay) {
        hb.move(ax, ay).down(2).polls(2).marker([&] {
            plat::host_key(0, plat::scan::F1);
            rests = hb.held_waits();
        });
        for (int t = 0; t < 20; ++t)
            hb.ticks(1).polls(2);
        hb.marker([&] {
            rests = hb.held_waits() - rests;
            EXPECT_EQ(plat::queued_keys(), 1);
        });
        hb.up(2).polls(10).press('x', plat::kAlt);
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_GE(rests, 40);
}

// The right button held on Supply's right frame, which does nothing in a
// window that does not scroll, a key pressed meanwhile: the main loop's
// pass that the click takes drops no keys, yet rests on every tick while
// the key waits; the key is read after the release.
TEST_F(SupplyOnNewCampaign, AHeldFrameRestsWhileAKeyWaits)
{
    long rests = 0;
    int keys_held = -1, keys_after = -1;
    with_supply_open([&](int, int) {
        const mwindow& s = *Window[WIN_SUPPLY];
        ASSERT_EQ(s.scrollable, 0);
        hb.move(s.x + s.w + 1, s.y + 40).down(2).polls(3).marker([&] {
            plat::host_key(0, plat::scan::F1);
            rests = hb.held_waits();
        });
        for (int t = 0; t < 20; ++t)
            hb.wait_for(plat::kEventMainLoop).ticks(1);
        hb.marker([&] {
            rests = hb.held_waits() - rests;
            keys_held = plat::queued_keys();
        });
        // F1 read: the help screen tells there is no help file, in a box.
        hb.up(2).wait_for(plat::kEventBox).marker([&] { keys_after = plat::queued_keys(); });
        hb.key(13, 0).wait_for(plat::kEventMainLoop).polls(10).press('x', plat::kAlt);
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_EQ(rests, 20);
    EXPECT_EQ(keys_held, 1);
    EXPECT_EQ(keys_after, 0);
}

}  // namespace
