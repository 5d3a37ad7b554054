// The Armaments window on the sample world, through the main loop: the
// strike lead's stores table and picture, loading a store with its
// partner, Clear All, Default Load and the Flight counter.
#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/tables.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/store_rules.h"
#include "kit/button.h"
#include "kit/countbox.h"
#include "kit/minicheckbox.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "support/headless_test.h"
#include "support/program_run.h"
#include "views/flight_windows.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

// Each test queues its input and checks on hb before run({}) starts the program; the checks run
// inside markers while the main loop polls, so every ASSERT there ends only that lambda, and
// quit() must be reached for the run to return 0.
class ArmamentsWindow : public shell_test::BoxRecordingRunTest {
protected:
    ArmamentsWindow() : BoxRecordingRunTest("vk_e2e_arm_") {}

    // Reads one pixel of the visual page as a 640-wide row-major buffer: (10, 2) is index 2 * 640
    // + 10 = 1290.
    static int vpx(int x, int y) { return plat::page_pixels(plat::visual_page())[y * 640 + x]; }

    // Selects the strike lead and brings Armaments to the front.
    static flight* select_strike_lead()
    {
        // Missions are searched in table order and flights in order, so the first strike flight
        // found wins; with none, nullptr comes back and the globals are left untouched.
        for (int i = 0; i < Qty_Pl_Ms; ++i) {
            plane_mission* m = plane_miss[i];
            for (int j = 0; j < m->count; ++j)
                if (m->flights[j]->task == TASK_STRIKE) {
                    // GAM_Subscript takes the table index while Global_Air_Mission takes the
                    // mission's own number, which need not be the same value.
                    GAM_Subscript = i;
                    Global_Air_Mission = m->number;
                    Global_Air_Flight = j;
                    Global_Air_Wypt = 0;
                    show_window(WIN_ARMAMENTS);
                    // Broadcast after show_window lets the open windows take in the new selection
                    // before the next polls.
                    Broadcast();
                    return m->flights[j];
                }
        }
        return nullptr;
    }
    static kind_widgets& arm() { return *Window[WIN_ARMAMENTS]->widgets; }
    // The checkboxes are laid out 19 per station, station by station: station 2, row 3 is index 2
    // * 19 + 3 = 41; row is a position in store_rows, not a store number.
    static minicheckbox& box(int station, int row) { return *arm().minichecks[static_cast<size_t>(station * 19 + row)]; }
    void click_box(int station, int row)
    {
        minicheckbox& b = box(station, row);
        // Clicks 3 pixels inside the box's corner, then polls so the main loop handles the click
        // before the next marker runs.
        hb.click(b.x + 3, b.y + 3).polls(10);
    }
    static void click_button(plat::headless::HeadlessBackend& hb, const Button& b)
    {
        hb.click(b.x + b.get_width() / 2, b.y + b.get_height() / 2).polls(10);
    }
    void quit()
    {
        // Zeroing every change counter keeps Exit to DOS from asking about unsaved work, so Alt+X
        // ends the run without a box.
        for (int& c : changes)
            c = 0;
        hb.polls(30).press('x', plat::kAlt);
    }

    flight* f = nullptr;
};

TEST_F(ArmamentsWindow, TheStrikeLeadsStoresAreShownAndLoadedWithTheirPartners)
{
    // Left at -1 if the marker never runs, which the check after run() catches.
    int row8 = -1;
    int store = 0;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->ac_type, 5);  // the SLX
        hb.polls(10).marker([&] {
            mwindow& w = *Window[WIN_ARMAMENTS];
            ASSERT_EQ(w.state, WIN_OPEN);
            EXPECT_TRUE(boxes.empty());  // the aircraft picture was read
            // The index j walks this list and the box rows together, so box(i, j) belongs to store
            // rows[j].
            const std::vector<int> rows = store_rows(5);
            ASSERT_FALSE(rows.empty());
            // The boxes show the loads: in use where allowed, the held store ticked.
            for (int i = 0; i < AC[5].stations; ++i)
                for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
                    const store_box st = store_box_state(f, i, rows[j]);
                    EXPECT_EQ(box(i, j).get_inuse() != 0, st.inuse) << i << " " << j;
                    EXPECT_EQ(box(i, j).is_checked() != 0, st.ticked) << i << " " << j;
                }
            // A station column line in colour 0 above the first row.
            const int n = AC[5].stations;
            const int ss = (w.img_w - 24) / n;
            EXPECT_EQ(vpx(w.x + 17 + ss / 2, w.y + w.img_h + 30), 0);
            // Empty station 8 and 10, then load 8 with a store both may carry.
            f->pylons[8] = f->pylons[10] = 0;
            for (int j = 0; j < static_cast<int>(rows.size()) && row8 < 0; ++j)
                if (AC[5].store_ok[rows[j]].station_ok[8] && rows[j] != 30 && rows[j] != 9 && rows[j] != 10) {
                    row8 = j;
                    store = rows[j];
                }
            ASSERT_GE(row8, 0);
            // The pylons were changed directly, so the window is marked for redraw and told before
            // the click.
            w.redraw_flag = 1;
            Broadcast();
            hb.polls(10).marker([&] {
                click_box(8, row8);
                // No polls here: click_box already polled 10 times.
                hb.marker([&] {
                    EXPECT_EQ(f->pylons[8], store);
                    EXPECT_EQ(f->pylons[10], store);  // SLX: 8 loads 10
                    EXPECT_TRUE(box(8, row8).is_checked());
                    EXPECT_GT(changes[4], 0);  // unsaved work: Exit to DOS asks
                    click_button(hb, *arm().buttons[0]);  // Clear All
                    hb.marker([&] {
                        for (int i = 0; i < 20; ++i)
                            EXPECT_EQ(f->pylons[i], 0) << i;
                        click_button(hb, *arm().buttons[1]);  // Default Load
                        hb.marker([&] {
                            int loaded = 0;
                            for (int i = 0; i < 20; ++i)
                                loaded += f->pylons[i] != 0;
                            EXPECT_GT(loaded, 0);
                            // An overweight load is accepted, Remaining in colour 64.
                            const int limit = AC[5].max_load;
                            AC[5].max_load = 0;
                            Window[WIN_ARMAMENTS]->redraw_flag = 1;
                            Broadcast();
                            hb.polls(10).marker([&, limit] {
                                const mwindow& w = *Window[WIN_ARMAMENTS];
                                bool red = false;
                                // Any pixel of colour 64 within the Remaining field's rectangle
                                // counts as the red warning.
                                for (int y = w.y + 60; y <= w.y + 74; ++y)
                                    for (int x = w.x + 327; x <= w.x + 383; ++x)
                                        red = red || vpx(x, y) == 64;
                                // The aircraft table is restored before the check, so a failure
                                // does not leave it changed.
                                AC[5].max_load = limit;
                                EXPECT_TRUE(red);
                                quit();
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_GE(row8, 0);
}

TEST_F(ArmamentsWindow, TheFlightCounterChoosesAnotherFlight)
{
    plane_mission* m = nullptr;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead();
        ASSERT_NE(f, nullptr);
        m = f->mission;
        if (m->count < 2)
            m->create_new_flight();  // a second flight to choose
        hb.polls(10).marker([&] {
            const CountBox& c = *arm().counters[0];
            EXPECT_EQ(c.get_current(), Global_Air_Flight);
            // The counter's up arrow, right of its field (placed at x + 214, y + 6).
            const mwindow& w = *Window[WIN_ARMAMENTS];
            hb.click(w.x + 214 + c.get_field_width() + 3, w.y + 6 + 3).polls(10).marker([&] {
                // Global_Air_Flight was the lead's index before the click, so any other value
                // shows that the counter chose another flight.
                EXPECT_NE(Global_Air_Flight, f->index);
                quit();
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

}  // namespace
