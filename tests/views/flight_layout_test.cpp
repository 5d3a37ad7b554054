// The fixed contents of the flight planning windows on a desktop of real
// windows: the "Set Start" place and the altitude marks against the strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "kit/msgbox.h"
#include "views/dialogs/set_start_spot.h"
#include "kit/countbox.h"
#include "kit/helpers.h"
#include "kit/dropbox.h"
#include "kit/kit_globals.h"
#include "kit/widget.h"
#include "platform/fg.h"
#include "model/mission.h"
#include "model/time_distance.h"
#include "support/plan_fixture.h"
#include "support/text_probe.h"
#include "support/window_fixture.h"
#include "views/dialogs/waypoint_details.h"
#include "views/flight_windows.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/waypoint_icons.h"

namespace {

class FlightLayout : public WindowTest {
protected:
    void show_alone(int window)
    {
        open(window, 1);
        screen_rebuild();
    }
    // The last column of the rows y - 2 .. y + 2 between x1 and x2 that holds
    // the colour; -1 when none.
    int last_column(int x1, int x2, int y, int colour) const
    {
        int last = -1;
        for (int r = y - 2; r <= y + 2; ++r)
            for (int x = x1; x <= x2; ++x)
                if (pixel(x, r) == colour)
                    last = std::max(last, x);
        return last;
    }
    bool any(int x1, int x2, int y1, int y2, int colour) const
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (pixel(x, y) == colour)
                    return true;
        return false;
    }
};

TEST_F(FlightLayout, FlightControlSetStartOnlyInSimulatorMissionMode)
{
    Global_Mode = 1;
    show_alone(WIN_FLIGHT_CONTROL);
    const mwindow& w = *Window[WIN_FLIGHT_CONTROL];
    const int x = w.x, y = w.y;
    for (int px = x + 353; px <= x + 400; px += 3)
        EXPECT_EQ(pixel(px, y + 1), 151) << px;
    // The marks right-aligned on x + 34, against the strip: "25000" and
    // "500" end on one column.
    const int end = last_column(x + 14, x + 34, y + 56, 15);
    EXPECT_GE(end, x + 33);
    EXPECT_EQ(last_column(x + 14, x + 34, y + 91, 15), end);
    EXPECT_EQ(pixel(x + 370, y + 80), 78);  // a gauge's well

    Global_Mode = 2;
    Window[WIN_FLIGHT_CONTROL]->drawn_once = 0;
    Window[WIN_FLIGHT_CONTROL]->redraw_flag = 1;
    screen_rebuild();
    EXPECT_TRUE(any(x + 353, x + 410, y + 1, y + 12, 25));  // the button's light edge
}

TEST_F(FlightLayout, FlightControlLabelsAndPictureButtonsShowWhole)
{
    show_alone(WIN_FLIGHT_CONTROL);
    const mwindow& w = *Window[WIN_FLIGHT_CONTROL];
    const int x = w.x, y = w.y;
    // "FUEL REQD" at x + 366 is drawn whole inside the content area, whose
    // last column is x + 420: its last letter's ink is not under the frame.
    const int old = fgf_select(regsys);
    const int fuel_width = fgf_width("FUEL REQD", 9);
    fgf_select(old);
    EXPECT_LE(x + 366 + fuel_width - 1, x + w.w);
    EXPECT_EQ(last_column(x + 366, x + 430, y + 119, 15), x + 366 + fuel_width - 2);
    // TIMING DETAIL and ARMAMENTS are words on the button faces.
    for (int left : {x + 13, x + 67}) {
        int ink = 0;
        for (int r = y + 116; r <= y + 124; ++r)
            for (int c = left; c <= left + 52; ++c)
                ink += pixel(c, r) == KC_PLAIN;
        EXPECT_GE(ink, 40) << left - x;
    }
}

TEST_F(FlightLayout, ArmamentsOutlineInWhite)
{
    show_alone(WIN_ARMAMENTS);
    const mwindow& w = *Window[WIN_ARMAMENTS];
    // The one-pixel outline from (x + 261, y + 21) to (x + 418, y + 76).
    for (auto [px, py] : {std::pair{w.x + 261, w.y + 50}, std::pair{w.x + 418, w.y + 50},
                          std::pair{w.x + 340, w.y + 21}, std::pair{w.x + 340, w.y + 76}})
        EXPECT_EQ(pixel(px, py), 15) << px - w.x << ", " << py - w.y;
}

TEST_F(FlightLayout, FlightControlTypeListEndsBeforeTheQuantityLabel)
{
    show_alone(WIN_FLIGHT_CONTROL);
    const mwindow& w = *Window[WIN_FLIGHT_CONTROL];
    const int x = w.x, y = w.y;
    // The list's frame ends at x + 234 + width + 14; the label "A/C Qty:"
    // (white) begins after it, on the band of colour 151 between them.
    const int list_right = x + 234 + w.widgets->drop_lists[1]->get_width() + 14;
    int label_left = x + 343;
    for (int px = x + 343; px > list_right - 20; --px)
        if (any(px, px, y + 15, y + 27, 15))
            label_left = px;
    EXPECT_LT(list_right, label_left);
}

TEST_F(FlightLayout, MissionProfileMarksEndOnOneColumn)
{
    show_alone(WIN_PROFILE);
    const mwindow& w = *Window[WIN_PROFILE];
    const int end = last_column(w.x + 3, w.x + 34, w.y + 24, 15);  // "40000"
    EXPECT_GE(end, w.x + 33);
    EXPECT_EQ(last_column(w.x + 3, w.x + 34, w.y + 96, 15), end);  // "500"
    EXPECT_EQ(pixel(w.x + 300, w.y + 112), 0);
}

// With no air mission selected the profile draws its empty counters and stays
// marked, uncached; once a flight with a route is selected its drawing is kept.
TEST_F(FlightLayout, MissionProfileEmptyStateIsNotKeptAsThePicture)
{
    plan_test::clear_test_plan();
    show_alone(WIN_PROFILE);
    mwindow& w = *Window[WIN_PROFILE];
    w.redraw_flag = 1;
    EXPECT_EQ(w.update_graphic(0), 0);
    EXPECT_EQ(w.redraw_flag, 1);

    auto* m = new plane_mission();
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    ASSERT_EQ(m->flights[0]->Add_waypoint(FULL_WYPT_TYPE{}), 1);
    GAM_Subscript = 0;
    Global_Air_Mission = m->number;
    Global_Air_Flight = 0;
    EXPECT_EQ(w.update_graphic(0), 1);
    EXPECT_EQ(w.redraw_flag, 0);
    plan_test::clear_test_plan();
}

// The pixels `draw(x, y)` puts into an empty picture in the tiny font: each
// with its offset from (x, y) and its colour.
struct text_pixel {
    int dx, dy, colour;
};
std::vector<text_pixel> tiny_text_pixels(const std::function<void(int, int)>& draw)
{
    constexpr int W = 160, H = 30, X = 80, Y = 15, kBlank = 250;
    std::vector<unsigned char> mem(W * H, kBlank);
    const int vb = fg_vbdefine(mem.data(), W, H);
    fg_vbopen(vb);
    fg_setclip(0, W - 1, 0, H - 1);
    const int old = fgf_select(tiny);
    draw(X, Y);
    fgf_select(old);
    fgf_justify(-1, 1);
    fg_vbclose();
    fg_vbundef(vb);
    fg_setclip(0, 639, 0, 399);
    std::vector<text_pixel> out;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (mem[y * W + x] != kBlank)
                out.push_back({x - X, y - Y, mem[y * W + x]});
    return out;
}

// The selected flight's hour labels and its take-off and landing times in
// the profile: each drawn whole in the band under the axis, the hours flat
// and centred on row 95 of the strip, the times raised and centred on row 96,
// every row of them inside the window.
TEST_F(FlightLayout, MissionProfileHoursAndTimesShowWhole)
{
    plan_test::clear_test_plan();
    plan_test::fill_builtin_tables();
    auto* m = new plane_mission();
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    flight* f = m->flights[0];
    f->task = TASK_STRIKE;
    f->ac_type = 7;
    f->count = 2;
    // Take-off 06:10, landing 07:40: the strip spans 06:00 to 08:00.
    const FULL_WYPT_TYPE route[] = {wp(100, 100, 0, ACT_TAKEOFF, 6, 10), wp(104, 100, 50, ACT_NONE, 6, 50),
                                    wp(100, 100, 0, ACT_LANDING, 7, 40)};
    for (int i = 0; i < 3; ++i) {
        FULL_WYPT_TYPE w = route[i];
        w.index = i;
        f->Add_waypoint(w);
    }
    GAM_Subscript = 0;
    Global_Air_Mission = m->number;
    Global_Air_Flight = 0;
    Global_Air_Wypt = 1;
    show_alone(WIN_PROFILE);
    ASSERT_EQ(flight::starttime, 6 * 3600);
    ASSERT_EQ(flight::endtime, 8 * 3600);
    const mwindow& w = *Window[WIN_PROFILE];
    const int sx = w.x + 35, sy = w.y + 21;  // the strip's picture on the screen

    // Every pixel of the text where it is to be, and the rows it takes in
    // the strip's picture.
    auto shown = [&](const std::vector<text_pixel>& text, int bx, int by, int top, int bottom, const char* what) {
        int misses = 0, lo = 99, hi = 0;
        for (const text_pixel& p : text) {
            misses += pixel(sx + bx + p.dx, sy + by + p.dy) != p.colour;
            lo = std::min(lo, by + p.dy);
            hi = std::max(hi, by + p.dy);
        }
        EXPECT_GT(text.size(), 10u) << what;
        EXPECT_EQ(misses, 0) << what;
        EXPECT_EQ(lo, top) << what;
        EXPECT_EQ(hi, bottom) << what;
        EXPECT_LT(sy + hi, w.y + w.h) << what;  // inside the window
    };
    char text[9];
    for (long h : {6 * 3600L, 7 * 3600L}) {
        time_text(h, 0, text);
        const int bx = (h - flight::starttime) * 562 / 7200;
        shown(tiny_text_pixels([&](int x, int y) {
                  fgf_justify(-1, 0);
                  printflat(x, y, text, 17);
              }),
              bx, 95, 92, 97, text);
    }
    for (int i : {0, 2}) {
        const long t = f->Get_waypoint_time_digital(i);
        const int jx = i == 0 ? -1 : 1;
        const int bx = f->Get_screenpos(i, WIN_PROFILE, PLOT_BUFFER).x + (i == 0 ? 0 : 2);
        shown(tiny_text_pixels([&](int x, int y) { print_time(t, x, y, 1, jx, 0, 0); }), bx, 96, 92, 99,
              i == 0 ? "take-off" : "landing");
    }
    plan_test::clear_test_plan();
}

// Take-off and landing times off the first day carry their day, at the
// exact turn of the day and before it; the axis's midnight into another day
// reads as that day. Upper case: a descender would fall below the picture.
struct ProfileDayCase {
    int up_h, up_m, down_h, down_m, down_s;
    const char *up, *down;
    long mark;              // an hour mark of the axis clear of the labels, or -1
    const char* mark_text;
};

class ProfileDays : public FlightLayout, public ::testing::WithParamInterface<ProfileDayCase> {};

TEST_P(ProfileDays, TimesOffTheFirstDayShowTheirDay)
{
    const ProfileDayCase& c = GetParam();
    plan_test::clear_test_plan();
    plan_test::fill_builtin_tables();
    auto* m = new plane_mission();
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    flight* f = m->flights[0];
    f->task = TASK_STRIKE;
    f->ac_type = 7;
    f->count = 2;
    const FULL_WYPT_TYPE route[] = {wp(100, 100, 0, ACT_TAKEOFF, c.up_h, c.up_m),
                                    wp(104, 100, 50, ACT_NONE, c.up_h, c.up_m + 10),
                                    wp(100, 100, 0, ACT_LANDING, c.down_h, c.down_m, c.down_s)};
    for (int i = 0; i < 3; ++i) {
        FULL_WYPT_TYPE w = route[i];
        w.index = i;
        f->Add_waypoint(w);
    }
    GAM_Subscript = 0;
    Global_Air_Mission = m->number;
    Global_Air_Flight = 0;
    Global_Air_Wypt = 1;
    show_alone(WIN_PROFILE);
    const mwindow& w = *Window[WIN_PROFILE];
    const int sx = w.x + 35, sy = w.y + 21;
    auto shown = [&](const std::vector<text_pixel>& text, int bx, int by, const char* what) {
        int misses = 0;
        for (const text_pixel& p : text)
            misses += pixel(sx + bx + p.dx, sy + by + p.dy) != p.colour;
        EXPECT_GT(text.size(), 10u) << what;
        EXPECT_EQ(misses, 0) << what;
    };
    for (int i : {0, 2}) {
        const int jx = i == 0 ? -1 : 1;
        const int bx = f->Get_screenpos(i, WIN_PROFILE, PLOT_BUFFER).x + (i == 0 ? 0 : 2);
        const char* text = i == 0 ? c.up : c.down;
        shown(tiny_text_pixels([&](int x, int y) {
                  fgf_justify(jx, 0);
                  print3d(x, y, text, 1);
              }),
              bx, 96, text);
    }
    if (c.mark >= 0) {
        ASSERT_GT(c.mark, flight::starttime);
        ASSERT_LT(c.mark, flight::endtime);
        const long span = flight::endtime - flight::starttime;
        shown(tiny_text_pixels([&](int x, int y) {
                  fgf_justify(-1, 0);
                  printflat(x, y, c.mark_text, 17);
              }),
              static_cast<int>((c.mark - flight::starttime) * 562 / span), 95, c.mark_text);
    }
    plan_test::clear_test_plan();
}

INSTANTIATE_TEST_SUITE_P(
    FlightLayout, ProfileDays,
    ::testing::Values(ProfileDayCase{22, 40, 23, 59, 59, "22:40", "23:59", -1, ""},
                      ProfileDayCase{22, 40, 24, 0, 0, "22:40", "00:00 +1 DAY", -1, ""},
                      ProfileDayCase{21, 0, 25, 30, 0, "21:00", "01:30 +1 DAY", 86400, "+1 DAY"},
                      ProfileDayCase{-1, 0, 2, 30, 0, "23:00 -1 DAY", "02:30", 0, "00:00"}));

// A route past midnight whose landing is kept as the next day's hour (an
// hour before the take-off's), in the Mission Profile and in Flight
// Control's strip: the landing is drawn after the day before's times, the
// whole route within the window, and no label prints over another: a time
// shows whole with no hour mark in its place, and an hour mark it meets is
// left out.
struct MidnightCase {
    const char* what;
    int up_h, up_m, late_h, late_m, down_h, down_m;  // take-off, the waypoint before the landing, landing as kept
    const char *up, *down;                           // their labels
    long prof_start, prof_end;                       // the profile's span
    long strip_start, strip_end;                     // the strip's band
    long left_out;                                   // an hour whose mark meets a time
};

void PrintTo(const MidnightCase& c, std::ostream* os)
{
    *os << c.what;
}

class MidnightRoutes : public FlightLayout, public ::testing::WithParamInterface<MidnightCase> {
protected:
    void SetUp() override
    {
        FlightLayout::SetUp();
        const MidnightCase& c = GetParam();
        plan_test::clear_test_plan();
        plan_test::fill_builtin_tables();
        auto* m = new plane_mission();
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        m->create_new_flight();
        f = m->flights[0];
        f->task = TASK_STRIKE;
        f->ac_type = 7;
        f->count = 2;
        const FULL_WYPT_TYPE route[] = {wp(100, 100, 0, ACT_TAKEOFF, c.up_h, c.up_m),
                                        wp(104, 100, 50, ACT_NONE, c.up_h, c.up_m + 10),
                                        wp(108, 100, 50, ACT_NONE, c.late_h, c.late_m),
                                        wp(100, 100, 0, ACT_LANDING, c.down_h, c.down_m)};
        for (int i = 0; i < 4; ++i) {
            FULL_WYPT_TYPE w = route[i];
            w.index = i;
            f->Add_waypoint(w);
        }
        GAM_Subscript = 0;
        Global_Air_Mission = m->number;
        Global_Air_Flight = 0;
        Global_Air_Wypt = 1;
    }
    void TearDown() override
    {
        plan_test::clear_test_plan();
        FlightLayout::TearDown();
    }

    // A text drawn by `draw` at (x, y) of the screen: whether it shows there
    // whole down to the row its window's clip ends on, and the rectangle it
    // takes.
    struct placed_text {
        bool whole = false;
        int x1 = 9999, x2 = -9999, y1 = 9999, y2 = -9999;
    };
    int last_row = 9999;
    placed_text text_at(const std::function<void(int, int)>& draw, int x, int y) const
    {
        placed_text p;
        const std::vector<text_pixel> pixels = tiny_text_pixels(draw);
        p.whole = pixels.size() > 10;
        for (const text_pixel& t : pixels) {
            if (y + t.dy > last_row)
                continue;
            p.whole = p.whole && pixel(x + t.dx, y + t.dy) == t.colour;
            p.x1 = std::min(p.x1, x + t.dx);
            p.x2 = std::max(p.x2, x + t.dx);
            p.y1 = std::min(p.y1, y + t.dy);
            p.y2 = std::max(p.y2, y + t.dy);
        }
        return p;
    }
    // A route's time label, raised, on either side of its point: where it
    // shows whole (x2 < x1 when on neither).
    placed_text time_label(const char* text, int x, int y, int justify, int justify_y, int other_x) const
    {
        for (const auto& [jx, at] : {std::pair{justify, x}, std::pair{-justify, other_x}}) {
            const placed_text p = text_at(
                [&](int px, int py) {
                    fgf_justify(jx, justify_y);
                    print3d(px, py, text, 1);
                },
                at, y);
            if (p.whole)
                return p;
        }
        return {};
    }
    // The pixels of a colour over a text's rectangle and a column either
    // side, above the row the clip ends on (the strip's frame line there
    // is of the hours' colour).
    int count_colour(const placed_text& r, int colour) const
    {
        int n = 0;
        for (int y = r.y1; y <= std::min(r.y2, last_row - 1); ++y)
            for (int x = r.x1 - 1; x <= r.x2 + 1; ++x)
                n += pixel(x, y) == colour;
        return n;
    }

    flight* f = nullptr;
};

TEST_P(MidnightRoutes, TheProfileDrawsTheLandingAfterTheDayBeforeAndNoLabelOverAnother)
{
    const MidnightCase& c = GetParam();
    show_alone(WIN_PROFILE);
    ASSERT_EQ(flight::starttime, c.prof_start);
    ASSERT_EQ(flight::endtime, c.prof_end);
    const mwindow& w = *Window[WIN_PROFILE];
    const int sx = w.x + 35, sy = w.y + 21;
    const long span = c.prof_end - c.prof_start;
    const long landing = c.down_h * 3600L + c.down_m * 60L + 86400;
    const coord up = f->Get_screenpos(0, WIN_PROFILE, PLOT_BUFFER);
    const coord down = f->Get_screenpos(3, WIN_PROFILE, PLOT_BUFFER);
    EXPECT_EQ(down.x, static_cast<int>((landing - c.prof_start) * 562 / span));
    EXPECT_GT(down.x, f->Get_screenpos(2, WIN_PROFILE, PLOT_BUFFER).x);
    EXPECT_LE(down.x, 562);
    const placed_text up_label = time_label(c.up, sx + up.x, sy + 96, -1, 0, sx + up.x);
    const placed_text down_label = time_label(c.down, sx + down.x + 2, sy + 96, 1, 0, sx + down.x + 2);
    ASSERT_LE(up_label.x1, up_label.x2) << c.up;
    ASSERT_LE(down_label.x1, down_label.x2) << c.down;
    EXPECT_EQ(count_colour(up_label, 17), 0);
    EXPECT_EQ(count_colour(down_label, 17), 0);
    // Every hour mark clear of the times shows whole (the first's first
    // column is clipped away); the one that meets a time shows nothing.
    for (long h = c.prof_start + 3600; h < c.prof_end; h += 3600) {
        const std::string text = upper_case(hour_mark_text(h).c_str());
        const placed_text mark = text_at(
            [&](int x, int y) {
                fgf_justify(-1, 0);
                printflat(x, y, text.c_str(), 17);
            },
            sx + static_cast<int>((h - c.prof_start) * 562 / span), sy + 95);
        const bool meets = [&](const placed_text& t) { return mark.x2 + 1 >= t.x1 - 1 && t.x2 + 1 >= mark.x1 - 1; }(up_label) ||
                           [&](const placed_text& t) { return mark.x2 + 1 >= t.x1 - 1 && t.x2 + 1 >= mark.x1 - 1; }(down_label);
        EXPECT_EQ(mark.whole, !meets) << text;
        if (h == c.left_out) {
            EXPECT_TRUE(meets) << text;
            EXPECT_EQ(count_colour(mark, 17), 0) << text;
        }
    }
}

TEST_P(MidnightRoutes, FlightControlsStripDrawsTheWholeRouteAndNoLabelOverAnother)
{
    const MidnightCase& c = GetParam();
    show_alone(WIN_FLIGHT_CONTROL);
    const mwindow& w = *Window[WIN_FLIGHT_CONTROL];
    const int x = w.x, y = w.y, x0 = x + 42;
    last_row = y + 114;  // the strip's labels are clipped there
    const strip_band band = flight_strip_band(plane_miss[0]);
    ASSERT_EQ(band.start, c.strip_start);
    ASSERT_EQ(band.end, c.strip_end);
    const std::vector<coord> pts = strip_points(f, band, x0, y + 104);
    const long landing = c.down_h * 3600L + c.down_m * 60L + 86400;
    EXPECT_EQ(pts[3].x, x0 + static_cast<int>((landing - band.start) * (305.0 / (band.end - band.start))));
    EXPECT_GT(pts[3].x, pts[2].x);
    EXPECT_LE(pts[3].x, x + 355);
    // The selected flight's line reaches its landing.
    EXPECT_TRUE(any(pts[3].x - 1, pts[3].x, pts[3].y - 1, pts[3].y, 1));
    const placed_text up_label = time_label(c.up, pts[0].x, y + 109, -1, 1, pts[0].x);
    const placed_text down_label = time_label(c.down, pts[3].x, y + 109, -1, 1, pts[3].x);
    ASSERT_LE(up_label.x1, up_label.x2) << c.up;
    ASSERT_LE(down_label.x1, down_label.x2) << c.down;
    EXPECT_LE(down_label.x2, x + 355);
    EXPECT_EQ(count_colour(up_label, 25), 0);
    EXPECT_EQ(count_colour(down_label, 25), 0);
}

INSTANTIATE_TEST_SUITE_P(
    FlightLayout, MidnightRoutes,
    ::testing::Values(
        // The early-warning patrol asked at 16:15: 16:21 to 00:07 the next day.
        MidnightCase{"patrol", 16, 21, 23, 50, 0, 7, "16:21", "00:07 +1 DAY", 57600, 90000, 57600, 89999, 86400},
        // A landing exactly at midnight, kept as 00:00:00: the strip's own
        // eight hours end there.
        MidnightCase{"midnight", 21, 30, 23, 50, 0, 0, "21:30", "00:00 +1 DAY", 75600, 90000, 57600, 86399, 86400},
        // A take-off and a landing exactly a quarter hour after an hour.
        MidnightCase{"quarter", 22, 15, 23, 55, 1, 15, "22:15", "01:15 +1 DAY", 79200, 93600, 57600, 93599, 90000}),
    [](const ::testing::TestParamInfo<MidnightCase>& i) { return std::string(i.param.what); });

// Each window's fixed contents (no mission selected) against the picture
// kept beside this test, the content area and its one-pixel margin.
TEST_F(FlightLayout, FixedContentsMatchTheGoldenPictures)
{
    Global_Mode = 1;
    const struct {
        int window;
        const char* name;
    } cases[] = {{WIN_PROFILE, "mission_profile_fixed"},
                 {WIN_ARMAMENTS, "armaments_fixed"},
                 {WIN_FLIGHT_CONTROL, "flight_control_fixed"}};
    for (const auto& c : cases) {
        show_alone(c.window);
        const mwindow& w = *Window[c.window];
        SCOPED_TRACE(c.name);
        expect_golden(w.x - 1, w.y - 1, w.w + 3, w.h + 3, c.name);
        Window[c.window]->set_active(WIN_CLOSED);
        Window[c.window]->focus_level = BACK_LEVEL;
    }
}

TEST_F(FlightLayout, SetStartSpotWithoutRoomForItsAreaTellsAndChangesNothing)
{
    // Every virtual buffer handle taken: the area under the dialog cannot be saved.
    std::vector<std::unique_ptr<unsigned char[]>> held;
    std::vector<int> handles;
    for (;;) {
        held.push_back(std::make_unique<unsigned char[]>(4));
        const int h = fg_vbdefine(held.back().get(), 2, 2);
        if (h < 0)
            break;
        handles.push_back(h);
    }
    std::vector<shown_box> boxes;
    box_record = &boxes;
    flight fl;
    fl.cur_wpt = 0;
    hb.wait_for(plat::kEventBox).key(13, 0);
    EXPECT_EQ(Set_Start_Spot_Dlg(&fl), 0);
    EXPECT_EQ(fl.cur_wpt, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].lines, std::vector<std::string>{"Not enuf mem for tempbuff."});
    box_record = nullptr;
    for (int h : handles)
        fg_vbundef(h);
}

// Left open, the start-waypoint dialog rests in each pass that found nothing
// (as the desktop does) and answers the next key at once.
TEST_F(FlightLayout, SetStartSpotLeftOpenRestsAndAnswersTheNextKey)
{
    Global_Mode = 2;
    flight fl;
    fl.cur_wpt = 0;
    Rests r;
    hb.wait_for(plat::kEventBox);
    count_rests(r, 300);
    hb.key(13, 0);
    EXPECT_EQ(Set_Start_Spot_Dlg(&fl), 1);
    EXPECT_TRUE(hb.script_done());
    EXPECT_GE(r.pumps, 300);
    EXPECT_GE(r.waits, r.pumps / 3 - 2);   // a pass reads two or three times
}

// The start waypoint steps down to the first one, the counter's lowest.
TEST_F(FlightLayout, SetStartSpotStepsDownToTheFirstWaypoint)
{
    Global_Mode = 2;
    flight fl;
    fl.wpt_count = 3;
    fl.cur_wpt = 1;
    // The dialog's counter, placed as the dialog places it.
    fgf_select(regsys);
    CountBox same;
    same.init(1, fg_getmaxx() / 2 + 40, fg_getmaxy() / 2 - 50 + 100 - 71, 249, "Start Flight at Wypt: ", 3,
              CB_SIGNED_BIG);
    const Button& down = same.get_decrement();
    hb.wait_for(plat::kEventBox).click(down.x + 3, down.y + 4).polls(4).key(13, 0);
    EXPECT_EQ(Set_Start_Spot_Dlg(&fl), 1);
    EXPECT_EQ(fl.cur_wpt, 0);
}

// Each step of the counter shows in its field at once: stepped up to the
// last of three waypoints, the field reads 3 before the dialog closes, and
// Enter stores that waypoint.
TEST_F(FlightLayout, SetStartSpotShowsEachStepInItsCounter)
{
    Global_Mode = 2;
    flight fl;
    fl.wpt_count = 3;
    fl.cur_wpt = 0;
    fgf_select(regsys);
    CountBox same;
    same.init(1, fg_getmaxx() / 2 + 40, fg_getmaxy() / 2 - 50 + 100 - 71, 249, "Start Flight at Wypt: ", 3,
              CB_SIGNED_BIG);
    const Button& up = same.get_increment();
    // The field's inside, as CountBox::update draws the value there.
    const int fx = fg_getmaxx() / 2 + 40, fy = fg_getmaxy() / 2 - 50 + 100 - 71, fw = same.get_field_width();
    const shell_test::probe_rect field{fx + 1, fx + fw - 1, fy + 1, fy + same.get_row_height() - 1};
    bool shows_last = false, shows_first = true;
    hb.wait_for(plat::kEventBox).marker([&] {
        shows_first = shell_test::shows_text(field, 249, regsys, 1, 1, fx + fw - 3, fy + 2, "1");
    });
    hb.click(up.x + 3, up.y + 4).polls(4).click(up.x + 3, up.y + 4).polls(4).marker([&] {
        shows_last = shell_test::shows_text(field, 249, regsys, 1, 1, fx + fw - 3, fy + 2, "3");
    });
    hb.key(13, 0);
    EXPECT_EQ(Set_Start_Spot_Dlg(&fl), 1);
    EXPECT_TRUE(shows_first);
    EXPECT_TRUE(shows_last);
    EXPECT_EQ(fl.cur_wpt, 2);
}

}  // namespace

namespace {

class FlightControlStates : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        plan_test::fill_builtin_tables();
    }
    void TearDown() override
    {
        plan_test::clear_test_plan();
        WindowTest::TearDown();
    }
    // One strike flight of two aircraft on a route of `count` waypoints 10
    // apart, the first a take-off and the one at `patrol` (when >= 0) a
    // patrol; Flight Control opened on waypoint `shown` of it.
    void open_strike_flight(int count, int patrol, int shown)
    {
        auto* m = new plane_mission();
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        m->create_new_flight();
        flight* f = m->flights[0];
        f->task = TASK_STRIKE;
        f->ac_type = 7;
        f->count = 2;
        for (int i = 0; i < count; ++i) {
            FULL_WYPT_TYPE w = wp(100 + 10 * i, 100, 50, i == 0 ? ACT_TAKEOFF : i == patrol ? 6 : ACT_NONE, 9, i);
            w.index = i;
            f->Add_waypoint(w);
        }
        GAM_Subscript = 0;
        Global_Air_Flight = 0;
        Global_Air_Wypt = shown;
        open(WIN_FLIGHT_CONTROL, 1);
        screen_rebuild();
    }
};

}  // namespace

// Every drawing over the window's static picture, which holds "Tgts" as the
// first drawing left it, shows the button as the flight's flag gives it.
TEST_F(FlightControlStates, TgtsFollowsTheFlagAtEveryRedraw)
{
    auto* m = new plane_mission();
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    m->create_new_flight();
    for (int j = 0; j < 2; ++j) {
        flight* f = m->flights[j];
        f->task = TASK_STRIKE;
        f->ac_type = 7;
        f->count = 2;
        for (int i = 0; i < 3; ++i) {
            FULL_WYPT_TYPE w = wp(100 + 10 * i, 100, 50, i == 0 ? ACT_TAKEOFF : ACT_NONE, 9, i);
            w.index = i;
            f->Add_waypoint(w);
        }
    }
    m->flights[0]->tgt_area_specified = 1;
    GAM_Subscript = 0;
    Global_Air_Flight = 0;
    Global_Air_Wypt = 1;
    open(WIN_FLIGHT_CONTROL, 1);
    screen_rebuild();
    mwindow& w = *Window[WIN_FLIGHT_CONTROL];
    const Button& tgts = *w.widgets->buttons[2];
    auto shows_enabled = [&] {
        for (int r = tgts.y + 1; r < tgts.y + tgts.get_height(); ++r)
            for (int c = tgts.x + 1; c < tgts.x + tgts.get_width(); ++c)
                if (pixel(c, r) == KC_PLAIN)
                    return true;
        return false;
    };
    ASSERT_TRUE(shows_enabled());
    Global_Air_Flight = 1;
    for (int pass = 0; pass < 3; ++pass) {
        w.redraw_flag = 1;
        screen_rebuild();
        EXPECT_FALSE(tgts.is_abled()) << pass;
        EXPECT_FALSE(shows_enabled()) << pass;
    }
}

// Without a flight to show, Add, Del and Tgts can do nothing and are drawn
// greyed, also over a kept picture taken while a flight had them enabled;
// Set Start too, in the simulator's mode, where it shows.
TEST_F(FlightControlStates, AnEmptyWindowGreysItsButtons)
{
    Global_Mode = 2;
    open_strike_flight(3, -1, 1);
    mwindow& w = *Window[WIN_FLIGHT_CONTROL];
    auto shows_enabled = [&](int b) {
        const Button& k = *w.widgets->buttons[static_cast<size_t>(b)];
        for (int r = k.y + 1; r < k.y + k.get_height(); ++r)
            for (int c = k.x + 1; c < k.x + k.get_width(); ++c)
                if (pixel(c, r) == KC_PLAIN)
                    return true;
        return false;
    };
    plane_miss[0]->flights[0]->tgt_area_specified = 1;
    w.redraw_flag = 1;
    screen_rebuild();
    for (int b : {0, 1, 2, 3})
        ASSERT_TRUE(shows_enabled(b)) << b;
    GAM_Subscript = -1;
    for (int pass = 0; pass < 2; ++pass) {
        w.redraw_flag = 1;
        screen_rebuild();
        for (int b : {0, 1, 2, 3}) {
            EXPECT_FALSE(w.widgets->buttons[static_cast<size_t>(b)]->is_abled()) << b;
            EXPECT_FALSE(shows_enabled(b)) << b << " pass " << pass;
        }
    }
}

TEST_F(FlightControlStates, TimeCounterOnPatrolIsGreyedAtEveryRedraw)
{
    open_strike_flight(4, 1, 2);
    mwindow& w = *Window[WIN_FLIGHT_CONTROL];
    const CountBox& time = *w.widgets->counters[4];
    auto field = [&] {
        std::vector<int> px;
        for (int r = w.y + 34; r <= w.y + 47; ++r)
            for (int c = w.x + 300; c <= w.x + 419; ++c)
                px.push_back(pixel(c, r));
        return px;
    };
    Global_Air_Wypt = 1;  // the Patrol waypoint: Time greyed
    std::vector<int> first;
    for (int pass = 0; pass < 3; ++pass) {
        w.redraw_flag = 1;
        screen_rebuild();
        EXPECT_FALSE(time.get_abled()) << pass;
        if (pass == 0)
            first = field();
        else
            EXPECT_EQ(field(), first) << pass;
    }
}

// Flight Control's Wypt counter under the right button, a pass at a time as
// the main loop hands the click on (the window drawn again after each step):
// a click of 30 ms whose release is seen 300 ms late is one step, however
// many passes see the button before; held one second, resting between
// passes as the main loop does (until the next tick or the next step), 1 + 9
// steps.
TEST_F(FlightControlStates, WyptRightClickStepsForAsLongAsItWasHeld)
{
    open_strike_flight(14, -1, 1);
    mwindow& w = *Window[WIN_FLIGHT_CONTROL];
    const Button& up = w.widgets->counters[2]->get_increment();
    const int ux = up.x + 3, uy = up.y + 4;
    auto pass = [&] {
        if (rebuild_screen)
            screen_rebuild();
        poll();
        if (mousebuts != 0)
            w.normal_inside_react_2(mousex, mousey);
    };
    const long t = static_cast<long>(plat::first_ms_of_tick(plat::tick_of_ms(hb.clock_ms()) + 20));
    hb.move(ux, uy).down(2, t);
    pass();
    EXPECT_EQ(Global_Air_Wypt, 2);
    for (int i = 0; i < 3; ++i)
        pass();
    hb.up(2, t + 30, t + 330);
    pass();
    pass();
    EXPECT_EQ(Global_Air_Wypt, 2);

    hb.move(ux, uy).down(2, t + 1000);
    pass();
    long rests = 0;
    while (hb.clock_ms() < static_cast<uint64_t>(t + 2000) && rests < 100) {
        const long waits = hb.waits();
        hb.polls(1);
        plat::rest_until_input();
        if (hb.waits() > waits) {
            ++rests;
            const uint64_t until = std::min<uint64_t>(hb.last_rest_deadline(), t + 2000);
            fg_stall(static_cast<int>(until - hb.clock_ms()));
        }
        pass();
    }
    EXPECT_GE(rests, 18);
    EXPECT_LE(rests, 30);
    hb.up(2, t + 2000);
    pass();
    pass();
    EXPECT_EQ(Global_Air_Wypt, 12);
}

namespace {

// A strike flight of two aircraft on a route of four waypoints at the given
// times (seconds of the clock's day, as stored), taking off and landing;
// Flight Control opened on waypoint `shown` of it.
class FlightControlRoutes : public FlightControlStates {
protected:
    flight* open_route(std::initializer_list<long> times, int shown)
    {
        auto* m = new plane_mission();
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        m->create_new_flight();
        flight* f = m->flights[0];
        f->task = TASK_STRIKE;
        f->ac_type = 7;
        f->count = 2;
        int i = 0;
        for (long t : times) {
            const bool end = i == 0 || i + 1 == static_cast<int>(times.size());
            FULL_WYPT_TYPE w = wp(100 + 4 * i, 100, end ? 0 : 50, i == 0 ? ACT_TAKEOFF : end ? ACT_LANDING : ACT_NONE);
            set_wpt_digital(&w, static_cast<unsigned long>(t));
            w.index = i++;
            f->Add_waypoint(w);
        }
        GAM_Subscript = 0;
        Global_Air_Flight = 0;
        Global_Air_Wypt = shown;
        open(WIN_FLIGHT_CONTROL, 1);
        Window[WIN_FLIGHT_CONTROL]->redraw_flag = 1;
        screen_rebuild();
        return f;
    }

    // Where a text shows whole on the screen: the pixels draw(x, y) gives
    // in the tiny font, each found at (x, y) plus its offset, down to the
    // strip's last row (the clip cuts the times' shadow there).
    struct placed {
        bool whole = false;
        int x1 = 9999, x2 = -9999, y1 = 9999, y2 = -9999;
    };
    placed text_at(const std::function<void(int, int)>& draw, int x, int y) const
    {
        placed p;
        const std::vector<text_pixel> pixels = tiny_text_pixels(draw);
        p.whole = pixels.size() > 10;
        for (const text_pixel& t : pixels) {
            if (y + t.dy > Window[WIN_FLIGHT_CONTROL]->y + 114)
                continue;
            p.whole = p.whole && pixel(x + t.dx, y + t.dy) == t.colour;
            p.x1 = std::min(p.x1, x + t.dx);
            p.x2 = std::max(p.x2, x + t.dx);
            p.y1 = std::min(p.y1, y + t.dy);
            p.y2 = std::max(p.y2, y + t.dy);
        }
        return p;
    }
    // A route's time, raised, wherever it shows whole along the strip's row
    // of times (x2 < x1 when nowhere).
    placed route_time(const char* text) const
    {
        const mwindow& w = *Window[WIN_FLIGHT_CONTROL];
        for (int x = w.x + 35; x <= w.x + 355; ++x) {
            const placed p = text_at(
                [&](int px, int py) {
                    fgf_justify(-1, 1);
                    print3d(px, py, text, 1);
                },
                x, w.y + 109);
            if (p.whole)
                return p;
        }
        return {};
    }
    // The pixels of a colour over a rectangle of the strip's row of times,
    // above the frame's lower edge (of the hour marks' colour).
    int count_colour(int x1, int x2, int y1, int y2, int colour) const
    {
        const mwindow& w = *Window[WIN_FLIGHT_CONTROL];
        int n = 0;
        for (int y = y1; y <= std::min(y2, w.y + 113); ++y)
            for (int x = std::max(x1, w.x + 35); x <= std::min(x2, w.x + 355); ++x)
                n += pixel(x, y) == colour;
        return n;
    }
};

struct StripEndsCase {
    const char* what;
    long up, down;             // take-off and landing as stored
    const char *up_text, *down_text;
    long band_start;
};

void PrintTo(const StripEndsCase& c, std::ostream* os)
{
    *os << c.what;
}

class StripEnds : public FlightControlRoutes, public ::testing::WithParamInterface<StripEndsCase> {};

// Both ends of the route are on the strip, each whole with its day when it
// is not the clock's, the landing after the take-off and clear of it
// (moved where they meet); every hour mark shows whole or not at all, and
// none inside a time.
TEST_P(StripEnds, BothTimesShowWholeAndEveryHourMarkWholeOrNotAtAll)
{
    const StripEndsCase& c = GetParam();
    open_route({c.up, c.up + 300, c.down - 300, c.down}, 0);
    const mwindow& w = *Window[WIN_FLIGHT_CONTROL];
    const strip_band band = flight_strip_band(plane_miss[0]);
    ASSERT_EQ(band.start, c.band_start);
    const placed up = route_time(c.up_text), down = route_time(c.down_text);
    ASSERT_LE(up.x1, up.x2) << c.up_text;
    ASSERT_LE(down.x1, down.x2) << c.down_text;
    EXPECT_LT(up.x2 + 1, down.x1);  // the landing after the take-off
    for (const placed& t : {up, down})
        EXPECT_EQ(count_colour(t.x1 - 1, t.x2 + 1, t.y1, t.y2, 25), 0);
    int whole = 0;
    for (long h = band.start; h <= band.end + 1; h += 3600) {
        char text[9];
        time_text(h, 0, text);
        const placed mark = text_at(
            [&](int x, int y) {
                fgf_justify(0, 1);
                printflat(x, y, text, 25);
            },
            strip_x(h, band, w.x + 42), w.y + 108);
        whole += mark.whole;
        if (!mark.whole) {
            EXPECT_EQ(count_colour(mark.x1, mark.x2, mark.y1, mark.y2, 25), 0) << text;
        }
    }
    EXPECT_GE(whole, 3);
}

INSTANTIATE_TEST_SUITE_P(
    FlightLayout, StripEnds,
    ::testing::Values(
        // Under way since the day before at the clock's midnight: the band
        // starts at 23:00 the day before, and the long take-off time covers
        // the landing's place.
        StripEndsCase{"day_before", -300, 4800, "23:55 -1 DAY", "01:20", -3600},
        // The same mission planned at 16:00: its landing past midnight.
        StripEndsCase{"next_day", 86100, 91200, "23:55", "01:20 +1 DAY", 57600},
        // Twenty minutes in the air: the two times meet.
        StripEndsCase{"short", 36000, 37200, "10:00", "10:20", 28800}),
    [](const ::testing::TestParamInfo<StripEndsCase>& i) { return std::string(i.param.what); });

// The Time field gives the day of a waypoint off the clock's day under its
// label, against its field, as the waypoint's pop-up gives it; nothing on
// the clock's day.
TEST_F(FlightControlRoutes, TheTimeFieldSaysTheDayOfItsWaypoint)
{
    const struct {
        long up, down;
        int shown;
        const char* day;
    } cases[] = {{-300, 4800, 0, "-1 DAY"}, {-300, 4800, 1, ""}, {-300, 4800, 3, ""},
                 {86100, 91200, 0, ""}, {86100, 91200, 3, "+1 DAY"}};
    for (const auto& c : cases) {
        plan_test::clear_test_plan();
        open_route({c.up, c.up + 300, c.down - 300, c.down}, c.shown);
        const mwindow& w = *Window[WIN_FLIGHT_CONTROL];
        const std::string what = std::to_string(c.up) + " wpt " + std::to_string(c.shown);
        if (*c.day != 0) {
            EXPECT_TRUE(text_at(
                            [&](int x, int y) {
                                fgf_justify(-1, 1);
                                printflat(x, y, c.day);
                            },
                            w.x + 320, w.y + 45)
                            .whole)
                << what;
        }
        else {
            EXPECT_EQ(count_colour(w.x + 320, w.x + 348, w.y + 44, w.y + 51, 249), 29 * 8) << what;
        }
    }
}

// The waypoint's pop-up gives the day of a flight's time as the Time field
// gives it, from the route's times: at the 16:00 sitting a patrol's landing
// kept as 01:46, the next day's hour, "+1 DAY"; at 00:00 a take-off of
// 23:55 the day before "-1 DAY"; a time of the clock's day no day at all.
TEST_F(FlightControlRoutes, ThePopUpSaysTheDayTheTimeFieldSays)
{
    const struct {
        int hour;       // the clock's
        long up, down;  // take-off and landing as stored
        int shown;
        const char* day;
    } cases[] = {{16, hms(16, 2), hms(1, 46), 3, "+1 DAY"}, {16, hms(16, 2), hms(1, 46), 0, ""},
                 {0, -300, 4800, 0, "-1 DAY"},              {0, -300, 4800, 3, ""}};
    open(WIN_THEATRE_MAP, 1);
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.up) + " wpt " + std::to_string(c.shown);
        plan_test::clear_test_plan();
        world_status_conf[1] = c.hour;
        flight* f = open_route({c.up, c.up + 600, c.down - 600, c.down}, c.shown);
        if (c.hour == 16) {
            // An AWACS patrol: no time at its patrol waypoint, its loop and
            // landing kept as times of the next day.
            plane_miss[0]->mis_type = 6;
            f->wpts[1]->action = 6;
            set_wpt_digital(f->wpts[1], 0);
            f->wpts[2]->action = 7;
            Window[WIN_FLIGHT_CONTROL]->redraw_flag = 1;
            screen_rebuild();
        }
        const mwindow& w = *Window[WIN_FLIGHT_CONTROL];
        if (*c.day != 0) {
            EXPECT_TRUE(text_at(
                            [&](int x, int y) {
                                fgf_justify(-1, 1);
                                printflat(x, y, c.day);
                            },
                            w.x + 320, w.y + 45)
                            .whole)
                << what;
        }
        else {
            EXPECT_EQ(count_colour(w.x + 320, w.x + 348, w.y + 44, w.y + 51, 249), 29 * 8) << what;
        }

        // The pop-up's time line right of the time: the day, raised, over
        // the face, or the face alone.
        wpt_icn icn(f, f->wpts[c.shown], Window[WIN_THEATRE_MAP]);
        const coord k = wpt_details_corner(icn.get_screenx(), icn.get_screeny());
        bool day_shown = false;
        hb.wait_for(plat::kEventBox)
            .polls(2)
            .marker([&] {
                const int old = fgf_select(tiny);
                const int x = k.x + 62 + fgf_width("00:00:00 ", 9);
                fgf_select(old);
                const shell_test::probe_rect r{x, k.x + 163 - 5, k.y + 74, k.y + 84};
                day_shown = shell_test::shows_text_over(
                    r,
                    [&] {
                        fg_setcolor(KC_FACE);
                        fg_clprect(r.x1, r.x2, r.y1, r.y2);
                    },
                    tiny, -1, -1, x, k.y + 83, c.day);  // as the time before it
            })
            .key(27, 0);
        icn.details_react();
        icn.release();
        EXPECT_TRUE(day_shown) << what;
    }
}

// The Time counter's down arrow held with the right button, a pass of the
// main loop at a time, from 00:03:00 down to 00:00:00: each step draws the
// window straight over the last, and the strip it leaves is the strip a
// fresh drawing gives.
TEST_F(FlightControlRoutes, AHeldTimeArrowLeavesTheStripAsAFreshDrawing)
{
    flight* f = open_route({180, 1200, 4800, 6000}, 0);
    mwindow& w = *Window[WIN_FLIGHT_CONTROL];
    const Button& down = w.widgets->counters[4]->get_decrement();
    auto pass = [&] {
        if (rebuild_screen)
            screen_rebuild();
        poll();
        if (mousebuts != 0)
            w.normal_inside_react_2(mousex, mousey);
    };
    hb.move(down.x + 3, down.y + 4).down(2);
    pass();
    for (int i = 0; i < 40 && f->Get_waypoint_time_digital(0) > 0; ++i) {
        fg_stall(120);
        pass();
    }
    hb.up(2);
    pass();
    ASSERT_EQ(f->Get_waypoint_time_digital(0), 0);
    auto window = [&] {
        std::vector<int> px;
        for (int y = w.y; y <= w.y + w.h; ++y)
            for (int x = w.x; x <= w.x + w.w; ++x)
                px.push_back(pixel(x, y));
        return px;
    };
    const std::vector<int> held = window();
    w.redraw_flag = 1;
    screen_rebuild();
    EXPECT_EQ(held, window());
}

}  // namespace
