// The Order of Battle window in the program's own main loop, in campaign
// mode: opened from the Theater menu's command, and a held right button on
// its "Aircraft: " box adding aircraft to NATO's least loaded airbase.
#include <string>

#include "model/lists.h"
#include "model/site.h"
#include "model/units.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "kit/countbox.h"
#include "support/program_run.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

class OobE2E : public shell_test::ProgramRunTest {
protected:
    OobE2E() : ProgramRunTest("oobe2e_", true) {}
};

base* nato_airbase(int id, int x)
{
    auto* b = new base();
    b->kind = SITE_AIRFIELD;
    b->site_id = id;
    b->pos.x = x;
    b->pos.y = 50;
    table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
    return b;
}

TEST_F(OobE2E, RightButtonOnTheAircraftBoxAddsToTheLeastLoadedBase)
{
    int arrow_x = 0, arrow_y = 0;
    base* light = nullptr;
    hb.polls(30).marker([&] {
        ASSERT_EQ(Global_Mode, 1);
        base* full = nato_airbase(40, 100);
        light = nato_airbase(41, 120);
        for (int i = 0; i < 2; ++i) {
            auto* u = new FULL_MOBILE_TYPE();
            u->type = 5;
            u->home_site = static_cast<int8_t>(full->site_id);
            u->pilot.pos = full->pos;
            enter_mobile(u);
        }
        Toggle_Window(WIN_ORDER_OF_BATTLE);
    });
    // The window is drawn by the main loop's next passes.
    hb.polls(10).marker([&] {
        mwindow& w = *Window[WIN_ORDER_OF_BATTLE];
        ASSERT_EQ(w.state, WIN_OPEN);
        ASSERT_EQ(w.focus_level, 1);
        const Button& up = w.widgets->counters[0]->get_increment();
        arrow_x = up.x + 3;
        arrow_y = up.y + 4;
        EXPECT_EQ(w.widgets->counters[0]->get_current(), 2);
        // The next steps need the arrow's place, known only now.
        hb.move(arrow_x, arrow_y).down(2).up(2).polls(20).marker([&] {
            mwindow& ww = *Window[WIN_ORDER_OF_BATTLE];
            EXPECT_EQ(Num_Mobiles, 5);
            for (int i = 2; i < Num_Mobiles; ++i)
                EXPECT_EQ(Mobile[i]->home_site, light->site_id);
            EXPECT_EQ(ww.widgets->counters[0]->get_current(), 5);
            hb.polls(2).press('x', plat::kAlt);
        });
    });
    EXPECT_EQ(run({}), 0);
}

}  // namespace
