// The flight planning windows on the sample world, through the main loop:
// Flight Control showing and editing the strike lead of SAMPLE.CFG, the pace
// of the flight counters held with the right button, the Set Start Spot
// dialog Flight Control opens, and the Mission Profile's strip.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/backend.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "planning/add_flights.h"
#include "planning/route_edit.h"
#include "kit/button.h"
#include "kit/countbox.h"
#include "kit/helpers.h"
#include "kit/kit_globals.h"
#include "kit/dropbox.h"
#include "kit/requests.h"
#include "kit/widget.h"
#include "support/headless_test.h"
#include "support/program_run.h"
#include "views/dialogs/set_start_spot.h"
#include "views/flight_windows.h"
#include "model/time_distance.h"
#include "windows/content_widgets.h"
#include "windows/map_pictures.h"
#include "windows/map_settings.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"
#include "windows/waypoint_icons.h"

namespace {

class FlightWindows : public shell_test::SampleWorldRunTest {
protected:
    FlightWindows() : SampleWorldRunTest("vk_e2e_fctl_") {}

    static int vpx(int x, int y) { return plat::page_pixels(plat::visual_page())[y * 640 + x]; }
    static std::vector<unsigned char> page()
    {
        const unsigned char* p = plat::page_pixels(plat::visual_page());
        return std::vector<unsigned char>(p, p + 640 * 400);
    }

    // Selects the strike lead (the player's flight) and brings the window
    // of `kind` to the front.
    static flight* select_strike_lead(int kind)
    {
        for (int i = 0; i < Qty_Pl_Ms; ++i) {
            plane_mission* m = plane_miss[i];
            for (int j = 0; j < m->count; ++j)
                if (m->flights[j]->task == 2) {
                    GAM_Subscript = i;
                    Global_Air_Mission = m->number;
                    Global_Air_Flight = j;
                    Global_Air_Wypt = 0;
                    show_window(kind);
                    Broadcast();
                    return m->flights[j];
                }
        }
        return nullptr;
    }

    static kind_widgets& fc() { return *Window[WIN_FLIGHT_CONTROL]->widgets; }
    static coord centre(const Button& b) { return {b.x + b.get_width() / 2, b.y + b.get_height() / 2}; }

    flight* f = nullptr;
};

// Does any pixel of the rectangle have the colour?
bool any_pixel(int x1, int x2, int y1, int y2, int colour)
{
    const unsigned char* p = plat::page_pixels(plat::visual_page());
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (p[y * 640 + x] == colour)
                return true;
    return false;
}

// Steps added by a marker go to the end of the script: each test below is
// one chain of markers, and the chain's last one ends the program.
void quit(plat::headless::HeadlessBackend& hb)
{
    hb.polls(30).press('x', plat::kAlt);
}

TEST_F(FlightWindows, FlightControlShowsAndEditsTheStrikeLead)
{
    int count = 0;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead(WIN_FLIGHT_CONTROL);
        ASSERT_NE(f, nullptr);
        count = f->wpt_count;
        hb.polls(10).marker([&] {
            mwindow& w = *Window[WIN_FLIGHT_CONTROL];
            ASSERT_EQ(w.state, WIN_OPEN);
            kind_widgets& k = fc();
            EXPECT_EQ(k.counters[0]->get_current(), Global_Air_Flight);  // "Flight:"
            EXPECT_EQ(k.counters[1]->get_current(), f->count);          // "A/C Qty:"
            EXPECT_EQ(k.drop_lists[2]->get_current(), 2);               // "Task:" STRIKE
            EXPECT_EQ(k.drop_lists[1]->get_current(), f->ac_type);
            EXPECT_EQ(k.drop_lists[0]->get_current(), 1);               // the take-off
            EXPECT_FALSE(k.buttons[1]->is_abled());                     // "Del" on the first
            EXPECT_TRUE(k.buttons[2]->is_abled());                      // "Tgts": a target area
            // The strip: the selected flight in colour 1, the escort in 23.
            EXPECT_TRUE(any_pixel(w.x + 36, w.x + 354, w.y + 53, w.y + 104, 1));
            EXPECT_TRUE(any_pixel(w.x + 36, w.x + 354, w.y + 53, w.y + 104, 23));
            // The "TTL" gauge: fuel used from its bottom row in colour 119.
            EXPECT_EQ(vpx(w.x + 400, w.y + 103), 119);
            EXPECT_EQ(vpx(w.x + 400, w.y + 53), 78);
            const coord add = centre(*k.buttons[0]);
            hb.click(add.x, add.y).polls(10).marker([&] {
                EXPECT_EQ(f->wpt_count, count + 1);
                Global_Air_Wypt = 1;
                Broadcast();
                const coord del = centre(*fc().buttons[1]);
                hb.polls(5).click(del.x, del.y).polls(10).marker([&] {
                    EXPECT_EQ(f->wpt_count, count);
                    // The task list: its arrow, Home, Enter: the first task.
                    const coord a = centre(fc().drop_lists[2]->get_arrow());
                    hb.click(a.x, a.y).wait_for(plat::kEventBox).key(0, 71).key(13, 0).polls(10).marker([&] {
                        EXPECT_EQ(f->task, 0);  // ESCORT
                        const mwindow& list = *Window[WIN_AIR_MISSIONS];
                        for (int i = 0; i < list.list_count; ++i) {
                            const shrt_mis_desc* d = in_use_air_mssns[i];
                            if (d->mission == Global_Air_Mission && d->index == Global_Air_Flight) {
                                EXPECT_EQ(d->task, 0);
                                break;
                            }
                        }
                        quit(hb);
                    });
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(f != nullptr ? f->task : -1, 0);
}

// The Time counter's down arrow, on the first waypoint of the strike mission's first
// flight, each time from 05:02:00: a left click steps 5 seconds, an instant
// right click one minute; the right button held over 100 polls with the
// clock standing still steps that one minute only; held while the clock
// moves 17 ticks, one at a time, it steps on the press and then once every
// 2 ticks of the hold, counted from the press.
TEST_F(FlightWindows, FlightControlTimeHeldWithTheRightButtonStepsAtItsPace)
{
    long start = -1, left = -1, clicked = -1, still = -1, moving = -1;
    auto take = [this, &start](long& into) {
        into = f->Get_waypoint_time_digital(0);
        f->Set_waypoint_time_digital(0, start);
        Broadcast();
    };
    hb.wait_for(plat::kEventMainLoop).marker([&, take] {
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            if (plane_miss[i]->number == 0) {
                GAM_Subscript = i;
                Global_Air_Mission = 0;
                f = plane_miss[i]->flights[0];
            }
        ASSERT_NE(f, nullptr);
        Global_Air_Flight = 0;
        Global_Air_Wypt = 0;
        show_window(WIN_FLIGHT_CONTROL);
        Broadcast();
        hb.polls(10).marker([&, take] {
            start = f->Get_waypoint_time_digital(0);
            const coord down = centre(fc().counters[4]->get_decrement());
            hb.click(down.x, down.y).polls(10).marker([&, take] { take(left); });
            hb.click(down.x, down.y, 2).polls(10).marker([&, take] { take(clicked); });
            hb.polls(10).move(down.x, down.y).down(2).polls(100).up(2).polls(10);
            hb.marker([&, take] { take(still); });
            hb.polls(10).move(down.x, down.y).down(2).polls(40);
            // 17 tick steps: a hold of 16 ticks and part of one, counted
            // from the press: 1 + 8 steps.
            for (int t = 0; t < 17; ++t)
                hb.ticks(1).polls(40);
            hb.up(2).polls(10).marker([&, take] {
                take(moving);
                quit(hb);
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(start, 5 * 3600L + 2 * 60);
    EXPECT_EQ(left, start - 5);
    EXPECT_EQ(clicked, start - 60);
    EXPECT_EQ(still, clicked);
    EXPECT_EQ(moving, start - 9 * 60);
}

// Every other counter of Flight Control, the Mission Profile and the
// Armaments window, its arrow held with the right button over 100 polls with
// the clock standing still: the press's one step, no more.
TEST_F(FlightWindows, FlightCountersHeldWithTheClockStillStepOnce)
{
    struct held_case {
        const char* name;
        int window, counter, wypt;
        bool up;
        std::function<long()> read;
        long step;
    };
    std::vector<held_case> cases;
    int m3 = -1;
    std::function<void(size_t)> next = [&](size_t i) {
        if (i == cases.size()) {
            quit(hb);
            return;
        }
        const held_case& c = cases[i];
        GAM_Subscript = m3;
        Global_Air_Mission = 0;
        Global_Air_Flight = 0;
        Global_Air_Wypt = c.wypt;
        show_window(c.window);
        Broadcast();
        hb.polls(20).marker([&, i] {
            const held_case& c = cases[i];
            const CountBox& box = *Window[c.window]->widgets->counters[static_cast<size_t>(c.counter)];
            const coord a = centre(c.up ? box.get_increment() : box.get_decrement());
            const long before = c.read();
            hb.move(a.x, a.y).down(2).polls(100).up(2).polls(10).marker([&, i, before] {
                EXPECT_EQ(cases[i].read(), before + cases[i].step) << cases[i].name;
                next(i + 1);
            });
        });
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        // The strike mission, given a third flight so that a second step of a
        // flight counter would show.
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            if (plane_miss[i]->number == 0)
                m3 = i;
        ASSERT_GE(m3, 0);
        GAM_Subscript = m3;
        while (plane_miss[m3]->count < 3)
            ASSERT_EQ(add_air_flight(), 1);
        f = plane_miss[m3]->flights[0];
        ASSERT_GE(f->wpt_count, 4);
        const bool more = f->count < 6;
        auto flight_no = [] { return static_cast<long>(Global_Air_Flight); };
        auto wypt_no = [] { return static_cast<long>(Global_Air_Wypt); };
        auto qty = [this] { return static_cast<long>(f->count); };
        auto alt = [this] { return static_cast<long>(f->wpts[1]->alt); };
        auto time = [this] { return f->Get_waypoint_time_digital(0); };
        cases = {
            {"Flight Control Flight", WIN_FLIGHT_CONTROL, 0, 0, true, flight_no, 1},
            {"Flight Control A/C Qty", WIN_FLIGHT_CONTROL, 1, 1, more, qty, more ? 1 : -1},
            {"Flight Control Wypt", WIN_FLIGHT_CONTROL, 2, 1, true, wypt_no, 1},
            {"Flight Control Alt", WIN_FLIGHT_CONTROL, 3, 1, true, alt, 1},
            {"Mission Profile Flight", WIN_PROFILE, 0, 0, true, flight_no, 1},
            {"Mission Profile Wypt", WIN_PROFILE, 1, 1, true, wypt_no, 1},
            {"Mission Profile Alt", WIN_PROFILE, 2, 1, true, alt, 1},
            {"Mission Profile Time", WIN_PROFILE, 3, 0, false, time, -60},
            {"Armaments Flight", WIN_ARMAMENTS, 0, 0, true, flight_no, 1},
        };
        next(0);
    });
    EXPECT_EQ(run({}), 0);
}

// A right press on the Theatre Map, held there 36 ticks, moved onto Flight
// Control's Alt arrow, held one tick and let go: the map took it (it
// zooms, and waits for the release), and the altitude stays as it was.
TEST_F(FlightWindows, ARightPressTheMapTookStepsNoAltitude)
{
    long before = -1, after = -2;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            if (plane_miss[i]->number == 0) {
                GAM_Subscript = i;
                Global_Air_Mission = 0;
                f = plane_miss[i]->flights[0];
            }
        ASSERT_NE(f, nullptr);
        ASSERT_GE(f->wpt_count, 2);
        Global_Air_Flight = 0;
        Global_Air_Wypt = 1;
        show_window(WIN_FLIGHT_CONTROL);
        Broadcast();
        hb.polls(20).marker([&] {
            // A point of the map that no other window covers; without the
            // icons' details a right press there zooms in.
            mapo = static_cast<unsigned short>(mapo & ~MAPO_ICON_PROPS);
            const mwindow& map = *Window[WIN_THEATRE_MAP];
            ASSERT_EQ(map.state, WIN_OPEN);
            int mx = -1, my = -1;
            for (int y = map.y + map.h - 4; y > map.y + 4 && mx < 0; y -= 4)
                for (int x = map.x + 4; x < map.x + map.w - 4 && mx < 0; x += 4)
                    if (window_at(x, y) == WIN_THEATRE_MAP) {
                        mx = x;
                        my = y;
                    }
            ASSERT_GE(mx, 0);
            const coord up = centre(fc().counters[3]->get_increment());
            before = f->wpts[1]->alt;
            hb.move(mx, my).down(2).ticks(36).move(up.x, up.y).ticks(1).up(2).polls(20).marker([&] {
                after = f->wpts[1]->alt;
                quit(hb);
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(after, before);
}

// "Tgts" is enabled exactly when the flight has a target area, also after
// "Add" and "Del" redraw the window over its kept picture, which was taken
// while the strike lead (with a target area) was shown.
TEST_F(FlightWindows, TgtsStaysDisabledAfterAddAndDelOnAFlightWithoutTarget)
{
    flight* escort = nullptr;
    // Tgts as the screen shows it: its label in plain text only when enabled.
    auto tgts_shows_enabled = [] {
        const Button& b = *fc().buttons[2];
        return any_pixel(b.x + 1, b.x + b.get_width() - 1, b.y + 1, b.y + b.get_height() - 1, KC_PLAIN);
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead(WIN_FLIGHT_CONTROL);
        ASSERT_NE(f, nullptr);
        hb.polls(10).marker([&] {
            ASSERT_TRUE(tgts_shows_enabled());
            plane_mission* m = plane_miss[GAM_Subscript];
            for (int j = 0; j < m->count; ++j)
                if (m->flights[j]->tgt_area_specified == 0)
                    escort = m->flights[j];
            ASSERT_NE(escort, nullptr);
            Global_Air_Flight = escort->index;
            Broadcast();
            EXPECT_FALSE(tgts_shows_enabled());
            const coord add = centre(*fc().buttons[0]);
            hb.click(add.x, add.y).polls(10).marker([&] {
                EXPECT_FALSE(fc().buttons[2]->is_abled());
                EXPECT_FALSE(tgts_shows_enabled());
                Global_Air_Wypt = 1;
                Broadcast();
                const coord del = centre(*fc().buttons[1]);
                hb.polls(5).click(del.x, del.y).polls(10).marker([&] {
                    EXPECT_FALSE(fc().buttons[2]->is_abled());
                    EXPECT_FALSE(tgts_shows_enabled());
                    quit(hb);
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    ASSERT_NE(escort, nullptr);
    EXPECT_EQ(escort->tgt_area_specified, 0);
}

TEST_F(FlightWindows, SetStartSpotStoresOnEnterKeepsOnEscAndRestoresThePage)
{
    std::vector<unsigned char> before;
    // Opens the dialog, steps its counter once and closes it with the key;
    // then runs next.
    std::function<void(unsigned char, std::function<void()>)> round;
    round = [&](unsigned char close, std::function<void()> next) {
        hb.polls(10).marker([&, close, next] {
            before = page();
            const coord s = centre(*fc().buttons[3]);
            hb.click(s.x, s.y).wait_for(plat::kEventBox).marker([&, close, next] {
                // The dialog's counter as it makes it, at (cx + 40, y2 - 71).
                CountBox c;
                c.init(1, 319 + 40, 249 - 71, 249, "Start Flight at Wypt: ", f->wpt_count,
                       CB_SIGNED_BIG);
                const coord inc = centre(c.get_increment());
                hb.click(inc.x, inc.y).polls(5).key(close, 0).polls(20).marker([&, next] {
                    const std::vector<unsigned char> after = page();
                    for (int y = 149; y <= 249; ++y)
                        for (int x = 219; x <= 419; ++x)
                            ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
                    next();
                });
            });
        });
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead(WIN_FLIGHT_CONTROL);
        ASSERT_NE(f, nullptr);
        f->cur_wpt = 0;
        round(13, [&] {
            EXPECT_EQ(f->cur_wpt, 1);
            round(27, [&] {
                EXPECT_EQ(f->cur_wpt, 1);
                quit(hb);
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(FlightWindows, SetStartSpotOutsideSimulatorModeShowsNothing)
{
    const int mode = Global_Mode;
    flight fl;
    Global_Mode = 1;
    EXPECT_EQ(Set_Start_Spot_Dlg(&fl), 0);
    Global_Mode = 2;
    EXPECT_EQ(Set_Start_Spot_Dlg(nullptr), 0);
    Global_Mode = mode;
}

TEST_F(FlightWindows, MissionProfileDrawsTheMissionsRoutes)
{
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead(WIN_PROFILE);
        ASSERT_NE(f, nullptr);
    });
    hb.polls(20).marker([&] {
        mwindow& w = *Window[WIN_PROFILE];
        ASSERT_EQ(w.state, WIN_OPEN);
        EXPECT_EQ(w.w, 605);
        EXPECT_LT(flight::starttime, flight::endtime);
        EXPECT_LE(flight::starttime, f->Get_waypoint_time_digital(0) - 240);
        // The selected flight's route in white inside the strip.
        EXPECT_TRUE(any_pixel(w.x + 36, w.x + 597, w.y + 21, w.y + 111, 15));
        EXPECT_EQ(f->prof_painted, 2);
    });
    quit(hb);
    EXPECT_EQ(run({}), 0);
}

// The screen point of waypoint i of f in the Mission Profile.
coord profile_point(flight* f, int i)
{
    const mwindow& w = *Window[WIN_PROFILE];
    const double x = profile_x(f->Get_waypoint_time_digital(i), flight::starttime, flight::endtime, 0);
    return {w.x + 35 + static_cast<int>(x), w.y + 21 + static_cast<int>(profile_y(f->wpts[i]->alt, 90))};
}

TEST_F(FlightWindows, ProfileIconsAreDrawnAndHit)
{
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead(WIN_PROFILE);
        ASSERT_NE(f, nullptr);
        hb.polls(10).marker([&] {
            // One profile icon for each waypoint of the mission's flights.
            int wpts = 0;
            for (int i = 0; i < f->mission->count; ++i)
                wpts += f->mission->flights[i]->wpt_count;
            EXPECT_EQ(ttl_pr_wicon, wpts);
            // Waypoint 1 of the emphasised flight: its dim numbered tile, the
            // last icon pasted over it, with its lower-left corner 5 pixels
            // left of the waypoint's point.
            const mwindow& w = *Window[WIN_PROFILE];
            const int bx = static_cast<int>(
                profile_x(f->Get_waypoint_time_digital(1), flight::starttime, flight::endtime, 0) - 5);
            const int by = static_cast<int>(profile_y(f->wpts[1]->alt, 90));
            const unsigned char* tile = prof_wicon(ICN_DIM, 1);
            int same = 0, drawn = 0;
            for (int r = 0; r < 12; ++r)
                for (int i = 0; i < 10; ++i)
                    if (tile[r * 10 + i] != 0) {
                        ++drawn;
                        same += vpx(w.x + 35 + bx + i, w.y + 21 + by - r) == tile[r * 10 + i];
                    }
            EXPECT_GT(drawn, 0);
            EXPECT_EQ(same, drawn);
            // A click on the icon selects its waypoint.
            const coord p = profile_point(f, 1);
            hb.move(p.x, p.y - 2).down(1).polls(5).up(1).polls(10).marker([&] {
                EXPECT_EQ(Global_Air_Wypt, 1);
                quit(hb);
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

// The pixels print_time draws for t in the tiny font with style 1 and the
// given justification at (0, 0): each with its offset and colour.
struct time_pixel {
    int dx, dy, colour;
};
std::vector<time_pixel> raised_time(long t, int justify_x, int justify_y)
{
    constexpr int W = 80, H = 20, X = 40, Y = 14, kBlank = 250;
    std::vector<unsigned char> mem(W * H, kBlank);
    const int vb = fg_vbdefine(mem.data(), W, H);
    fg_vbopen(vb);
    fg_setclip(0, W - 1, 0, H - 1);
    const int old = fgf_select(tiny);
    print_time(t, X, Y, 1, justify_x, justify_y, 0);
    fgf_select(old);
    fgf_justify(-1, 1);
    fg_vbclose();
    fg_vbundef(vb);
    fg_setclip(0, 639, 0, 399);
    std::vector<time_pixel> out;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (mem[y * W + x] != kBlank)
                out.push_back({x - X, y - Y, mem[y * W + x]});
    return out;
}

// How many pixels of the time's raised text at (x, y) the visual page does
// not show as print_time draws them; pixels outside the clip (x1..x2, up to
// row y2) are passed over.
int time_misses(long t, int justify_x, int justify_y, int x, int y, int x1, int x2, int y2)
{
    const std::vector<time_pixel> pattern = raised_time(t, justify_x, justify_y);
    EXPECT_GT(pattern.size(), 10u);
    int misses = 0;
    for (const time_pixel& p : pattern)
        if (x + p.dx >= x1 && x + p.dx <= x2 && y + p.dy <= y2)
            misses += plat::page_pixels(plat::visual_page())[(y + p.dy) * 640 + x + p.dx] != p.colour;
    return misses;
}

// One flight in both windows: the Mission Profile and Flight Control's strip
// draw its take-off and landing times the same way, in raised text.
TEST_F(FlightWindows, ProfileAndFlightControlRaiseTheSameTakeOffAndLandingTimes)
{
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead(WIN_PROFILE);
        ASSERT_NE(f, nullptr);
        hb.polls(20).marker([&] {
            const mwindow& w = *Window[WIN_PROFILE];
            int labels = 0;
            for (int i = 0; i < f->wpt_count; ++i) {
                const int a = f->wpts[i]->action;
                if (a != 1 && a != 2)
                    continue;
                ++labels;
                const int bx = f->Get_screenpos(i, WIN_PROFILE, PLOT_BUFFER).x + (a == 1 ? 0 : 2);
                EXPECT_EQ(time_misses(f->Get_waypoint_time_digital(i), a == 1 ? -1 : 1, 0, w.x + 35 + bx,
                                      w.y + 21 + 96, w.x + 36, w.x + 35 + 562, w.y + 21 + 99),
                          0)
                    << "profile, waypoint " << i;
            }
            EXPECT_EQ(labels, 2);
            show_window(WIN_FLIGHT_CONTROL);
            Broadcast();
            hb.polls(20).marker([&] {
                const mwindow& c = *Window[WIN_FLIGHT_CONTROL];
                const strip_band band = flight_strip_band(f->mission);
                const std::vector<coord> pts = strip_points(f, band, c.x + 42, c.y + 104);
                for (int i = 0; i < f->wpt_count; ++i) {
                    const int a = f->wpts[i]->action;
                    if (a == 1 || a == 2) {
                        EXPECT_EQ(time_misses(f->Get_waypoint_time_digital(i), -1, 1, pts[i].x, c.y + 109,
                                              c.x + 35, c.x + 355, c.y + 114),
                                  0)
                            << "Flight Control, waypoint " << i;
                    }
                }
                quit(hb);
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(FlightWindows, ProfileDragMovesTheMarkedWaypointsWithTheDraggedOne)
{
    flight* escort = nullptr;
    long f2 = 0, e2 = 0;
    int f2_alt = 0, e2_alt = 0;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead(WIN_PROFILE);
        ASSERT_NE(f, nullptr);
        escort = f->mission->flights[f->index == 0 ? 1 : 0];
        hb.polls(10).marker([&] {
            // Both second waypoints marked: a plain click on a marked one keeps the marks.
            f->wpts[2]->reserved1 = 1;
            escort->wpts[2]->reserved1 = 1;
            f2 = wpt_digital(f->wpts[2]);
            e2 = wpt_digital(escort->wpts[2]);
            f2_alt = f->wpts[2]->alt;
            e2_alt = escort->wpts[2]->alt;
            const coord p = profile_point(f, 2);
            // A press and release without a move changes nothing.
            hb.move(p.x, p.y - 2).down(1).polls(5).up(1).polls(10).marker([&, p] {
                EXPECT_EQ(Global_Air_Wypt, 2);
                EXPECT_EQ(wpt_digital(f->wpts[2]), f2);
                EXPECT_EQ(wpt_digital(escort->wpts[2]), e2);
                const coord q = profile_point(f, 2);
                hb.move(q.x, q.y - 2).down(1).polls(5).move(q.x + 20, q.y - 6).polls(5).up(1).polls(20).marker([&] {
                    const long dt = wpt_digital(f->wpts[2]) - f2;
                    const int dalt = f->wpts[2]->alt - f2_alt;
                    EXPECT_GT(dt, 0);
                    EXPECT_EQ(wpt_digital(escort->wpts[2]) - e2, dt);
                    EXPECT_EQ(escort->wpts[2]->alt - e2_alt, dalt);
                    quit(hb);
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(FlightWindows, ProfileTimeStepsMarkTheTakeOffOrLandingForReservation)
{
    auto step_time = [this] {
        const coord inc = centre(Window[WIN_PROFILE]->widgets->counters[3]->get_increment());
        hb.click(inc.x, inc.y).polls(10);
    };
    hb.wait_for(plat::kEventMainLoop).marker([&, step_time] {
        f = select_strike_lead(WIN_PROFILE);
        ASSERT_NE(f, nullptr);
        f->end_edit = 0;
        hb.polls(10).marker([&, step_time] {
            step_time();
            hb.marker([&, step_time] {
                EXPECT_EQ(f->end_edit, 1);  // the first waypoint: take-off
                f->end_edit = 0;
                Global_Air_Wypt = 2;
                Broadcast();
                hb.polls(10).marker([&, step_time] {
                    step_time();
                    hb.marker([&, step_time] {
                        EXPECT_EQ(f->end_edit, 0);  // a middle waypoint
                        Global_Air_Wypt = f->wpt_count - 1;
                        Broadcast();
                        hb.polls(10).marker([&, step_time] {
                            step_time();
                            hb.marker([&] {
                                EXPECT_EQ(f->end_edit, 2);  // the last: landing
                                quit(hb);
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

// The Mission Profile's Time held with the right button, with Flight
// Control open behind the profile out of view and then with it closed: each
// step draws the counter's field and the strip, where the take-off moves,
// and nothing else of the window or the screen (marks put on the screen
// where nothing changes stay, those in the field and the strip are drawn
// over); what the steps leave of the profile is what a full drawing of
// every window shows there. With Flight Control in view below the profile,
// the screen is drawn again and Flight Control shows the new time too.
TEST_F(FlightWindows, ProfileTimeHeldDrawsOnlyTheCounterAndTheStrip)
{
    constexpr unsigned char MARK = 254;
    struct spot {
        int x, y;
        bool drawn;
    };
    std::vector<spot> spots;
    std::vector<unsigned char> under;
    // The profile window's pixels, frame included.
    auto profile_area = [](const std::vector<unsigned char>& p) {
        const mwindow& w = *Window[WIN_PROFILE];
        std::vector<unsigned char> out;
        for (int y = std::max(0, w.y - w.frame_h); y <= std::min(399, w.y + w.h + w.frame_h); ++y)
            for (int x = std::max(0, w.x - w.frame_w); x <= std::min(639, w.x + w.w + w.frame_w); ++x)
                out.push_back(p[y * 640 + x]);
        return out;
    };
    long start = 0;
    std::vector<long> steps;
    std::function<void(int)> hold = [&](int phase) {
        const mwindow& w = *Window[WIN_PROFILE];
        const Button& down = w.widgets->counters[3]->get_decrement();
        const bool rebuilt = phase == 1;
        spots = {{w.x + 100, w.y + 10, rebuilt},      // the type field
                 {w.x + 2, w.y + 60, rebuilt},        // the contents beside the strip
                 {200, 30, rebuilt},                  // the Theatre Map
                 {down.x - 6, down.y + 3, true},      // the Time field
                 {w.x + 40, w.y + 30, true}};         // the strip
        start = f->Get_waypoint_time_digital(0);
        hb.move(down.x + 3, down.y + 4).polls(5).marker([&] {
            unsigned char* p = plat::page_pixels_mutable(plat::visual_page());
            under.clear();
            for (const spot& s : spots) {
                ASSERT_NE(p[s.y * 640 + s.x], MARK);
                under.push_back(p[s.y * 640 + s.x]);
                p[s.y * 640 + s.x] = MARK;
            }
        });
        hb.down(2).polls(5);
        for (int t = 0; t < 10; ++t)
            hb.ticks(1).polls(5);
        hb.up(2).polls(10).marker([&, phase] {
            // One step a minute back for each step the hold owed.
            const plat::PressTimes press = plat::latest_press(2);
            EXPECT_EQ((start - f->Get_waypoint_time_digital(0)) / 60,
                      static_cast<long>(plat::held_steps(press.up_ms - press.down_ms)))
                << phase;
            steps.push_back((start - f->Get_waypoint_time_digital(0)) / 60);
            EXPECT_EQ(fc().counters[4]->get_current() == f->Get_waypoint_time_digital(0), phase == 1) << phase;
            std::vector<unsigned char> stepped = page();
            for (size_t k = 0; k < spots.size(); ++k) {
                const spot& s = spots[k];
                EXPECT_EQ(stepped[s.y * 640 + s.x] != MARK, s.drawn) << phase << ": " << s.x << ", " << s.y;
                if (!s.drawn)
                    stepped[s.y * 640 + s.x] = under[k];
            }
            Broadcast();
            hb.polls(10).marker([&, phase, stepped] {
                EXPECT_TRUE(profile_area(page()) == profile_area(stepped)) << phase;
                if (phase == 0) {
                    // The profile moved up over the Theatre Map.
                    Window[WIN_PROFILE]->y = 60;
                    Window[WIN_PROFILE]->redraw_flag = 1;
                    rebuild_screen = 1;
                    hb.polls(10).marker([&] {
                        ASSERT_EQ(Window[WIN_FLIGHT_CONTROL]->totally_obscured(), 0);
                        hold(1);
                    });
                } else if (phase == 1) {
                    Window[WIN_PROFILE]->y = 240;
                    Toggle_Window(WIN_FLIGHT_CONTROL);   // raised,
                    Toggle_Window(WIN_FLIGHT_CONTROL);   // then closed
                    show_window(WIN_PROFILE);
                    hb.polls(10).marker([&] {
                        ASSERT_NE(Window[WIN_FLIGHT_CONTROL]->state, WIN_OPEN);
                        hold(2);
                    });
                } else {
                    quit(hb);
                }
            });
        });
    };
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead(WIN_PROFILE);
        ASSERT_NE(f, nullptr);
        hb.polls(10).marker([&] {
            ASSERT_EQ(Window[WIN_FLIGHT_CONTROL]->state, WIN_OPEN);
            ASSERT_NE(Window[WIN_FLIGHT_CONTROL]->totally_obscured(), 0);
            hold(0);
        });
    });
    EXPECT_EQ(run({}), 0);
    ASSERT_EQ(steps.size(), 3u);
    for (const long n : steps)
        EXPECT_GE(n, 5);
}

// A Time step of the Mission Profile, held with the right button, on a
// waypoint whose leg is left too fast, more than the step's own retries can
// slow (Flight Control closed: the screen is not drawn again): the leg is
// slowed as a drawing of the window would, and the counter shows the
// waypoint's time after it.
TEST_F(FlightWindows, ProfileTimeStepSlowsALegLeftTooFast)
{
    int W = -1;
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead(WIN_PROFILE);
        ASSERT_NE(f, nullptr);
        // Flight Control closed (a window behind is raised first).
        for (int i = 0; i < 2 && Window[WIN_FLIGHT_CONTROL]->state == WIN_OPEN; ++i)
            Toggle_Window(WIN_FLIGHT_CONTROL);
        // A leg that 256 seconds more leave too fast.
        for (int k = 1; k < f->wpt_count && W < 0; ++k) {
            const long t = f->Get_waypoint_time_digital(k);
            f->Set_waypoint_time_digital(k, static_cast<unsigned long>(f->Get_waypoint_time_digital(k - 1) + 256));
            if (f->wpts[k]->action != 6 && leg_too_fast(f, k))
                W = k;
            else
                f->Set_waypoint_time_digital(k, static_cast<unsigned long>(t));
        }
        ASSERT_GE(W, 1);
        f->Set_waypoint_time_digital(W, static_cast<unsigned long>(f->Get_waypoint_time_digital(W - 1) + 1));
        Global_Air_Wypt = W;
        show_window(WIN_PROFILE);
        hb.polls(10).marker([&] {
            ASSERT_NE(Window[WIN_FLIGHT_CONTROL]->state, WIN_OPEN);
            ASSERT_TRUE(leg_too_fast(f, W));
            const Button& up = Window[WIN_PROFILE]->widgets->counters[3]->get_increment();
            hb.move(up.x + 3, up.y + 4).down(2).polls(3).up(2).polls(3).marker([&] {
                EXPECT_FALSE(leg_too_fast(f, W));
                EXPECT_EQ(Window[WIN_PROFILE]->widgets->counters[3]->get_current(),
                          f->Get_waypoint_time_digital(W));
                quit(hb);
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

TEST_F(FlightWindows, ProfileBoxMarksTheWaypointsInsideIt)
{
    hb.wait_for(plat::kEventMainLoop).marker([&] {
        f = select_strike_lead(WIN_PROFILE);
        ASSERT_NE(f, nullptr);
        hb.polls(10).marker([&] {
            // A box from below-left of waypoint 3 (away from every icon) to
            // just above-right of it.
            const coord p = profile_point(f, 3);
            hb.move(p.x - 9, p.y + 8).down(1).polls(5).move(p.x + 3, p.y - 1).polls(5).up(1).polls(10).marker([&, p] {
                // Exactly the points inside the box, edges included.
                for (int i = 0; i < f->wpt_count; ++i) {
                    const coord q = profile_point(f, i);
                    const bool inside = p.x - 9 <= q.x && q.x <= p.x + 3 && p.y - 1 <= q.y && q.y <= p.y + 8;
                    EXPECT_EQ(f->wpts[i]->reserved1, inside ? 1 : 0) << i;
                }
                quit(hb);
            });
        });
    });
    EXPECT_EQ(run({}), 0);
}

}  // namespace
