// Flight Control's "Tgts" on the sample world: the strike lead's target site
// is found by name, the Flight Targeting dialog opens over the desktop with
// the mission's number as the other windows show it, and Enter puts the
// screen back.
#include <string>
#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/button.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "support/program_run.h"
#include "support/text_probe.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

class TargetsOnWorld : public shell_test::BoxRecordingRunTest {
protected:
    TargetsOnWorld() : BoxRecordingRunTest("vk_e2e_tgts_") {}
    static std::vector<unsigned char> page()
    {
        const unsigned char* p = plat::page_pixels(plat::visual_page());
        return std::vector<unsigned char>(p, p + 640 * 400);
    }
};

TEST_F(TargetsOnWorld, FlightControlsTgtsOpensTheDialogOnTheStrikeLeadsSite)
{
    bool opened = false;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        GAM_Subscript = 0;
        Global_Air_Mission = plane_miss[0]->number;
        Global_Air_Flight = 0;
        Global_Air_Wypt = 0;
        ASSERT_EQ(plane_miss[0]->flights[0]->task, TASK_STRIKE);
        show_window(WIN_FLIGHT_CONTROL);
        Broadcast();
        hb.polls(10).marker([&] {
            const Button& b = *Window[WIN_FLIGHT_CONTROL]->widgets->buttons[2];  // "Tgts"
            ASSERT_TRUE(b.is_abled());
            const std::vector<unsigned char> before = page();
            hb.click(b.x + b.get_width() / 2, b.y + b.get_height() / 2).wait_for(plat::kEventBox).marker([&, before] {
                opened = true;
                EXPECT_NE(page(), before);
                // The mission number, counted from 1 as every other window
                // counts it, right of "Mission:".
                const int xr = 639 / 2 - 242 + 368;
                const shell_test::probe_rect number{xr + 47, xr + 105, 27, 39};
                const int bg = page()[39 * 640 + xr + 105];
                const std::string shown = std::to_string(plane_miss[0]->number + 1);
                EXPECT_TRUE(shell_test::shows_text(number, bg, regsys, -1, 1, xr + 50, 29, shown.c_str()));
                hb.key(13, 0).polls(20).marker([&] {
                    for (const shown_box& s : boxes)
                        EXPECT_NE(s.title, "Unexpected Condition 05A!");
                    hb.polls(30).press('x', plat::kAlt);
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(opened);
}

}  // namespace
