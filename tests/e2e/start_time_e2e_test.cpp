// The start time of a new air mission in a campaign on the sample world, at
// the clock hours 08:00 (a new campaign), 16:00 and 00:00 (after one and two
// periods flown by the sortie stand-in): Air Mission Control > Add Mission >
// NATO > AIRFIELD DENIAL > a base > an enemy airfield, then the "DESIRED
// START TIME?" box. Its arrows step the time from the clock hour and show each
// step inside the field; the time chosen reaches the mission's waypoints and
// its take-off reservations.
#include <fstream>
#include <string>
#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/button.h"
#include "kit/countbox.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "support/program_run.h"
#include "support/text_probe.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

constexpr unsigned char START_ENTER = 13;
constexpr unsigned char START_DOWN = 80;

// What the test saw in the box and in the plan.
struct seen {
    int hour = -1;                  // the campaign clock hour
    bool at_hour = false;           // the box opened on the clock hour and kept it
    bool three_clicks = false;      // three left clicks: 15 s on
    bool three_right = false;       // then three right clicks: 6 min on
    int held_steps = -1;            // 2-minute steps while the right button was held
    bool inside = true;             // every value drawn inside the field
    long chosen = -1;               // the time the box showed at OK
    int missions_before = -1;
    int made_type = -1;             // the new mission's type
    long first_takeoff = -1;        // its earliest waypoint 0, in seconds
    long earliest_wpt = -1;         // its earliest waypoint of all
    int slots_matched = 0;          // flights whose take-off slot is their waypoint 0
    int flights = 0;
};

class StartTimeOnWorld : public shell_test::SampleWorldRunTest {
protected:
    StartTimeOnWorld() : SampleWorldRunTest("vk_e2e_start_") {}

    // The box's counter, as the dialog places it.
    struct field_geometry {
        int x, y, fw, rh;
    };
    static field_geometry field()
    {
        fgf_select(regsys);
        const int x = 640 / 2 - 80 + 10 + fgf_width("TIME:", 5) + 30;
        return {x, 400 / 2 - 80 + 10 + 20, fgf_width("00:00:00", 8) + 6, fgf_height("H", 1) + 1};
    }

    // True when the field shows the time t; a value's ink must also stay off
    // the field's two edge columns.
    static bool shows(long t, seen& s)
    {
        const field_geometry g = field();
        CountBox c;
        c.init(0, g.x, g.y, 249, "TIME:", 86400, CB_TIME);
        const bool same = shell_test::shows_text({g.x + 1, g.x + g.fw - 1, g.y + 1, g.y + g.rh - 1}, 249, regsys, 1,
                                                 1, g.x + g.fw - 3, g.y + 2, c.value_text(t).c_str());
        if (same) {
            const unsigned char* p = plat::page_pixels(plat::visual_page());
            for (int y = g.y + 1; y < g.y + g.rh; ++y)
                for (int x : {g.x + 1, g.x + g.fw - 1})
                    if (p[y * 640 + x] != 249)
                        s.inside = false;
        }
        return same;
    }

    // The wizard up to the start-time box, the clicks on its arrows, OK,
    // the flights and the success box; then the program is left.
    void plan(seen& s)
    {
        hb.wait_for(plat::kEventMainLoop).marker([&] {
            s.hour = world_status_conf[1];
            s.missions_before = Qty_Pl_Ms;
            const Button& add = *Window[WIN_AIR_MISSIONS]->widgets->buttons[0];
            hb.move(add.x + add.get_width() / 2, add.y + add.get_height() / 2).down().polls(10).up();
            hb.wait_for(plat::kEventBox).key(START_ENTER, 0);                               // NATO
            hb.wait_for(plat::kEventBox).key(0, START_DOWN).key(0, START_DOWN).key(START_ENTER, 0);    // AIRFIELD DENIAL
            hb.wait_for(plat::kEventBox).key(START_ENTER, 0);                               // the start base
            hb.wait_for(plat::kEventBox).key(START_ENTER, 0);                               // the enemy airfield
            hb.wait_for(plat::kEventBox).marker([&] { on_box(s); });
        });
    }

    void on_box(seen& s)
    {
        const long h = s.hour * 3600L;
        s.at_hour = shows(h, s);
        const field_geometry g = field();
        const int ux = g.x + g.fw + 3, uy = g.y + 4;
        // Not before the clock hour: the down arrow does nothing there.
        hb.click(ux + 9, uy).polls(3).click(ux + 9, uy, 2).polls(3);
        hb.marker([&, h] { s.at_hour = s.at_hour && shows(h, s); });
        for (int i = 0; i < 3; ++i)
            hb.click(ux, uy).polls(3);
        hb.marker([&, h] { s.three_clicks = shows(h + 15, s); });
        for (int i = 0; i < 3; ++i)
            hb.click(ux, uy, 2).polls(3);
        hb.marker([&, h] { s.three_right = shows(h + 15 + 360, s); });
        // Held over some passes of the box's loop while the clock runs 12
        // ticks: the time steps on by 2 minutes on the press and every 2
        // ticks of the hold; five steps or more in this hold.
        hb.move(ux, uy).down(2).polls(3);
        for (int t = 0; t < 12; ++t)
            hb.ticks(1).polls(3);
        hb.up(2).polls(3).marker([&, h] {
            for (int k = 1; k <= 40 && s.held_steps < 0; ++k)
                if (shows(h + 375 + 120L * k, s))
                    s.held_steps = k;
            s.chosen = h + 375 + 120L * s.held_steps;
            hb.key(START_ENTER, 0);                              // OK
            hb.wait_for(plat::kEventBox).key(START_ENTER, 0);    // the flights
            hb.wait_for(plat::kEventBox).key(START_ENTER, 0);    // "Mission Request Successful."
            hb.polls(20).marker([&] {
                look_at_mission(s);
                hb.polls(5).press('x', plat::kAlt);
            });
        });
    }

    static void look_at_mission(seen& s)
    {
        if (Qty_Pl_Ms != s.missions_before + 1)
            return;
        plane_mission* m = plane_miss[Qty_Pl_Ms - 1];
        s.made_type = m->mis_type;
        for (int i = 0; i < m->count; ++i) {
            const flight* f = m->flights[i];
            if (f == nullptr || f->wpt_count < 1)
                continue;
            ++s.flights;
            const long t0 = wpt_digital(f->wpts[0]);
            if (s.first_takeoff < 0 || t0 < s.first_takeoff)
                s.first_takeoff = t0;
            for (int k = 0; k < f->wpt_count; ++k)
                if (s.earliest_wpt < 0 || wpt_digital(f->wpts[k]) < s.earliest_wpt)
                    s.earliest_wpt = wpt_digital(f->wpts[k]);
            const base* b = f->home_base_ptr;
            for (int j = 0; b != nullptr && j < b->tslot_qty; ++j) {
                const TIMESLOT_TYPE* t = b->tslots[j];
                if (t->action == 1 && t->mission == m->number && t->index == f->index &&
                    t->hour == f->wpts[0]->hour && t->minute == f->wpts[0]->minute) {
                    ++s.slots_matched;
                    break;
                }
            }
        }
    }

    // The checks common to both clock hours.
    static void expect_chosen_start(const seen& s, int hour)
    {
        EXPECT_EQ(s.hour, hour);
        EXPECT_TRUE(s.at_hour);
        EXPECT_TRUE(s.three_clicks);
        EXPECT_TRUE(s.three_right);
        EXPECT_GE(s.held_steps, 5);
        EXPECT_TRUE(s.inside);
        EXPECT_EQ(s.made_type, 3);
        ASSERT_GT(s.flights, 0);
        // Take-off on the whole minute of the time chosen, or at the next
        // free departure after it, never before.
        const long minute = s.chosen / 60 * 60;
        EXPECT_GE(s.first_takeoff, minute);
        EXPECT_LT(s.first_takeoff, minute + 1800);
        EXPECT_GE(s.earliest_wpt, minute);
        EXPECT_EQ(s.slots_matched, s.flights);
    }
};

TEST_F(StartTimeOnWorld, AtEightTheArrowsChooseTheStart)
{
    campaign(0);
    seen s;
    plan(s);
    EXPECT_EQ(run({}), 0);
    expect_chosen_start(s, 8);
}

TEST_F(StartTimeOnWorld, AtSixteenTheArrowsChooseTheStart)
{
    campaign(1);
    seen s;
    plan(s);
    EXPECT_EQ(run({}), 0);
    expect_chosen_start(s, 16);
}

TEST_F(StartTimeOnWorld, AtMidnightTheArrowsChooseTheStart)
{
    campaign(2);
    seen s;
    plan(s);
    EXPECT_EQ(run({}), 0);
    expect_chosen_start(s, 0);
}

}  // namespace
