// The fixed contents of the flight planning windows on a desktop of real
// windows: the "Set Start" place and the altitude marks against the strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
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
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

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
