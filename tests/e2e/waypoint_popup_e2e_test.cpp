// The waypoint details pop-up on the sample world, through the main loop: a
// right click on a map icon opens it beside the icon, Esc puts the screen
// back, the time dialog stores a new time, and Add closes the pop-up.
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/time_distance.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "support/program_run.h"
#include "views/dialogs/waypoint_details.h"
#include "windows/map_settings.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"
#include "windows/waypoint_icons.h"

namespace {

class WaypointPopup : public shell_test::SampleWorldRunTest {
protected:
    WaypointPopup() : SampleWorldRunTest("vk_e2e_wpop_") {}

    static std::vector<unsigned char> page()
    {
        const unsigned char* p = plat::page_pixels(plat::visual_page());
        return std::vector<unsigned char>(p, p + 640 * 400);
    }
    static flight* strike() { return plane_miss[0]->flights[0]; }
    // Selects the strike, shows its route on the map with icon properties on.
    static void select_strike()
    {
        GAM_Subscript = 0;
        Global_Air_Mission = plane_miss[0]->number;
        Global_Air_Flight = 0;
        Global_Air_Wypt = 0;
        mapo |= MAPO_ICON_PROPS;
        // The map scrolled so that waypoint 3 stands in the middle of its view.
        mwindow& map = *Window[WIN_THEATRE_MAP];
        const FULL_WYPT_TYPE& w = *strike()->wpts[3];
        map.scroll_x = std::clamp(w.x - map.w / 2, 0, map.img_w - map.w);
        map.scroll_y = std::clamp(400 - w.y - map.h / 2, 0, map.img_h - map.h);
        show_window(WIN_THEATRE_MAP);
        Broadcast();
    }
    // The screen point of waypoint n's icon on the map; (-1, -1) when none.
    static coord icon_of(int n)
    {
        coord c{-1, -1};
        for_icons_from_end(0, [&](wpt_icn* icn) {
            if (icn->owner == strike() && icn->waypoint == strike()->wpts[n]) {
                c = icn->get_screenpos();
                return true;
            }
            return false;
        });
        return c;
    }
    void quit() { hb.polls(30).press('x', plat::kAlt); }
};

TEST_F(WaypointPopup, ARightClickOpensItBesideTheIconAndEscPutsTheScreenBack)
{
    bool shown = false;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        select_strike();
        hb.polls(20).marker([&] {
            const coord c = icon_of(3);
            ASSERT_NE(c.x, -1);
            const coord box = wpt_details_corner(c.x, c.y);
            const std::vector<unsigned char> before = page();
            hb.move(c.x, c.y).down(2).polls(20).up(2).wait_for(plat::kEventBox).marker([&, box, before] {
                shown = true;
                EXPECT_NE(page(), before);
                EXPECT_NE(page()[(box.y + 64) * 640 + box.x + 100], before[(box.y + 64) * 640 + box.x + 100]);
                hb.key(27, 0).polls(10).marker([&, before] {
                    EXPECT_EQ(page(), before);
                    quit();
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(shown);
}

TEST_F(WaypointPopup, TimeThroughTheCountDialogThenAddClosesIt)
{
    long before = 0;
    int count = 0;
    FULL_WYPT_TYPE* shown = nullptr;
    flight* owner = nullptr;
    bool done = false;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        select_strike();
        hb.polls(20).marker([&] {
            const coord c = icon_of(3);
            ASSERT_NE(c.x, -1);
            const coord b = wpt_details_corner(c.x, c.y);
            hb.move(c.x, c.y).down(2).polls(20).up(2).wait_for(plat::kEventBox);
            hb.click(b.x + 11 + 20, b.y + 75 + 4).wait_for(plat::kEventBox).marker([&, b] {
                // The time dialog: its counter's up arrow, right of the field.
                const int left = std::min(b.x + 10, 639 - 2 - 160);
                const int top = std::min(b.y + 10, 399 - 2 - 71);
                fgf_select(regsys);
                const int cx = left + fgf_width("TIME:", 5) + 30;
                const int field = fgf_width("00:00:00", 8) + 6;
                // The waypoint the pop-up shows: the icon found under the mouse
                // (several icons may share the place), and its flight.
                shown = wpt_icn::hoticn;
                ASSERT_NE(shown, nullptr);
                before = digital_time(WPT_TIME_TYPE{shown->hour, shown->minute, shown->second});
                for (int i = 0; i < Qty_Pl_Ms; ++i)
                    for (int j = 0; j < plane_miss[i]->count; ++j)
                        for (int k = 0; k < plane_miss[i]->flights[j]->wpt_count; ++k)
                            if (plane_miss[i]->flights[j]->wpts[k] == shown)
                                owner = plane_miss[i]->flights[j];
                ASSERT_NE(owner, nullptr);
                count = owner->wpt_count;                hb.move(cx + field + 3, top + 28 + 4).down(1).polls(5).up(1).polls(5).key(13, 0).polls(10).marker([&, b] {
                    EXPECT_EQ(digital_time(WPT_TIME_TYPE{shown->hour, shown->minute, shown->second}), before + 5);
                    hb.click(b.x + 11 + 20, b.y + 128 - 28 + 4).polls(20).marker([&] {
                        EXPECT_EQ(owner->wpt_count, count + 1);
                        done = true;
                        for (int& ch : changes)
                            ch = 0;
                        quit();
                    });
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(done);
}

}  // namespace
