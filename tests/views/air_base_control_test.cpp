// The Air Base Control window in campaign mode: the shown base's aircraft,
// take-off slots, runways, supply and runway traffic at their places, the
// choice of another base on the small map, and the reserves dialog that its
// button opens.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/flight.h"
#include "model/mission.h"
#include "model/oob_units.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/button.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "views/dialogs/reserves_dlg.h"
#include "views/site_figures.h"
#include "site_windows_fixture.h"

namespace {

constexpr int F16 = 8, F15 = 7, TORNADO = 18;

class AirBaseControl : public SiteWindowTest {
protected:
    void SetUp() override
    {
        SiteWindowTest::SetUp();
        kallax = airbase(0, 100, 100, "KALLAX");
        kallax->capacity = 1000;
        kallax->supply = 700;
    }

    mwindow& win() { return window(WIN_AIR_BASE); }
    int X() { return win().x; }
    int Y() { return win().y; }

    void slot(base* b, int hour, int minute, int action, int mission = 0, int index = 0)
    {
        TIMESLOT_TYPE t;
        t.hour = static_cast<int8_t>(hour);
        t.minute = static_cast<int8_t>(minute);
        t.action = action;
        t.mission = mission;
        t.index = static_cast<int8_t>(index);
        b->Add_Timeslot(t);
    }

    // True when the rectangle holds a pixel of the colour.
    bool any(int x1, int x2, int y1, int y2, int colour) const
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (pixel(x, y) == colour)
                    return true;
        return false;
    }

    // The point of a base on the quarter-scale map, as a click hits it.
    void click_point(const base* b, int dx, int dy)
    {
        const int px = X() + 284 + b->pos.x / 4 - 1, py = Y() + 129 - b->pos.y / 4 + 1;
        press(WIN_AIR_BASE, px + dx, py + dy);
    }

    base* kallax = nullptr;
};

TEST_F(AirBaseControl, ShowsAircraftSlotsRunwaysSupplyAndTraffic)
{
    world_status_conf[1] = 8;
    structure(kallax, 48, 100, 90);   // 9/27, intact
    structure(kallax, 48, 74, 0);     // too damaged to be listed
    unit(F16, 0, kallax);
    unit(F16, 0, kallax);
    unit(F15, 0, kallax, UNIT_RESERVED);
    plane_mission* m = new plane_mission();
    m->number = 0;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    m->flights[0]->count = 2;
    m->flights[0]->ac_type = F16;
    slot(kallax, 10, 0, 1);    // a take-off two hours on
    slot(kallax, 11, 30, 2);   // a landing
    slot(kallax, 17, 0, 1);    // nine hours on: past the bar
    show(WIN_AIR_BASE);
    const int x = X(), y = Y();

    // Aircraft: F-16 (row 8) counted, F-15 (row 7) only in reserve; a
    // number is raised text (black shadow), a "-" flat white. Each row
    // hangs from its top line, ten pixels apart.
    const int row8 = y + 32 + 10 * 9, row7 = y + 32 + 10 * 8;
    EXPECT_TRUE(any(x + 60, x + 76, row8, row8 + 9, 0)) << "F-16 total";
    EXPECT_FALSE(any(x + 60, x + 76, row7, row7 + 9, 0)) << "F-15 total is -";
    EXPECT_TRUE(any(x + 112, x + 128, row7, row7 + 9, 0)) << "F-15 reserve";
    EXPECT_FALSE(any(x + 112, x + 128, row8, row8 + 9, 0)) << "F-16 reserve is -";

    // Missions list: the two take-offs, the landing left out.
    EXPECT_TRUE(any(x + 146, x + 272, y + 40, y + 47, 15));
    EXPECT_TRUE(any(x + 146, x + 272, y + 48, y + 55, 15));
    EXPECT_FALSE(any(x + 146, x + 272, y + 56, y + 206, 15));

    // Runway 9/27 drawn across the diagram, three pixels wide.
    EXPECT_EQ(pixel(x + 246 + 14, y + 215 + 14), 30);
    EXPECT_EQ(pixel(x + 246 + 14, y + 215 + 13), 26);
    EXPECT_EQ(pixel(x + 246 + 14, y + 215 + 15), 26);
    EXPECT_EQ(pixel(x + 246 + 14, y + 215 + 20), 189);

    // Supply 700 of 1000: above 0.64, colour 119, 35 pixels tall.
    EXPECT_EQ(pixel(x + 330, y + 202), 119);
    EXPECT_EQ(pixel(x + 330, y + 202 - 34), 119);
    EXPECT_EQ(pixel(x + 330, y + 202 - 35), 23);

    // Timeline: the take-off at 10:00 in colour 14, the landing at 11:30 in
    // colour 1, nothing for the slot past the bar.
    EXPECT_EQ(pixel(x + 83 + 120 * 296 / 480, y + 272), 14);
    EXPECT_EQ(pixel(x + 83 + 210 * 296 / 480, y + 272), 1);
    const int beyond = x + 83 + 540 * 296 / 480;
    EXPECT_NE(pixel(beyond, y + 272), 14);
    EXPECT_NE(pixel(x + 379, y + 272), 14);
}

// The timeline at day 3 00:00 reads each reservation on its own day: the
// landings at 01:20, 01:22 and 01:24 of day 3 tick 80, 82 and 84 minutes
// along the bar; the take-offs of day 2, at 23:55 and at 01:30, are gone and
// draw nothing (the hour of day alone would put the 01:30 one on the bar).
TEST_F(AirBaseControl, TheTimelineReadsEachReservationOnItsDay)
{
    world_status_conf[0] = 3;
    world_status_conf[1] = 0;
    auto dated = [&](int day, int hour, int minute, int action, int index) {
        TIMESLOT_TYPE t;
        t.day = static_cast<decltype(t.day)>(day);
        t.hour = static_cast<int8_t>(hour);
        t.minute = static_cast<int8_t>(minute);
        t.action = action;
        t.mission = 0;
        t.index = static_cast<int8_t>(index);
        kallax->Add_Timeslot(t);
    };
    dated(2, 23, 55, 1, 0);
    dated(2, 1, 30, 1, 1);
    dated(3, 1, 20, 2, 2);
    dated(3, 1, 22, 2, 3);
    dated(3, 1, 24, 2, 4);
    show(WIN_AIR_BASE);
    const int x = X(), y = Y();
    for (const int m : {80, 82, 84}) {
        const int tx = x + 83 + m * 296 / 480;
        for (int ty = y + 269; ty <= y + 278; ++ty)
            EXPECT_EQ(pixel(tx, ty), 1) << m << " min, row " << ty - y;
    }
    EXPECT_FALSE(any(x + 83, x + 379, y + 269, y + 278, 14));
}

// The counts come from the pool as it is at each drawing: aircraft deleted
// elsewhere (the Order of Battle detail's Decrease) are gone the next time
// the window is drawn, though no one marked it. The other windows that count
// units or supplies (Site Status, Supply, Order of Battle) keep no picture
// either.
TEST_F(AirBaseControl, CountsFollowThePoolAtEveryDrawing)
{
    unit(F16, 0, kallax);
    unit(F16, 0, kallax);
    show(WIN_AIR_BASE);
    const int x = X(), y = Y(), row8 = y + 32 + 10 * 9;
    ASSERT_TRUE(any(x + 60, x + 76, row8, row8 + 9, 0));
    win().draw(0);  // drawn again, nothing changed
    ASSERT_TRUE(any(x + 60, x + 76, row8, row8 + 9, 0));
    ASSERT_TRUE(oob_del_unit(MEDIUM_AIR, F16, 0, OOB_DIALOG));
    ASSERT_TRUE(oob_del_unit(MEDIUM_AIR, F16, 0, OOB_DIALOG));
    win().draw(0);
    EXPECT_FALSE(any(x + 60, x + 76, row8, row8 + 9, 0)) << "F-16 total is -";
    EXPECT_FALSE(any(x + 86, x + 102, row8, row8 + 9, 0)) << "F-16 available is -";

    for (int kind : {WIN_AIR_BASE, WIN_SITE_STATUS, WIN_SUPPLY, WIN_ORDER_OF_BATTLE}) {
        show(kind);
        EXPECT_EQ(window(kind).redraw_flag, 1) << kind;
    }
}

TEST_F(AirBaseControl, EveryTypeNameEndsBeforeItsCounts)
{
    // Every row's name, "TORNADO" and "HARRIER" among them, is shown and
    // stays left of the two-digit totals centred on x + 68.
    for (int i = 0; i < 12; ++i)
        unit(TORNADO, 0, kallax);
    show(WIN_AIR_BASE);
    const int x = X(), y = Y();
    fgf_select(regsys);
    // The totals are raised: their white layer starts a column left of the pen.
    const int counts_left = x + 68 - fgf_width("12", 2) / 2 - 1;
    for (int row = 0; row < 20; ++row) {
        const int ry = y + 32 + 10 * (row + 1);
        int rightmost = 0;
        for (int px = x + 14; px < counts_left; ++px)
            if (any(px, px, ry, ry + 9, 15))
                rightmost = px;
        EXPECT_GT(rightmost, x + 14) << "row " << row << " shows its name";
        EXPECT_LT(rightmost, counts_left - 1) << "row " << row;
    }
    // The Tornados' total is there, raised.
    const int tornado = y + 32 + 10 * 19;
    EXPECT_TRUE(any(x + 60, x + 76, tornado, tornado + 9, 0));
}

TEST_F(AirBaseControl, NoOperatingRunwayShowsTheCross)
{
    structure(kallax, 48, 60, 90);
    show(WIN_AIR_BASE);
    // The cross's bars meet in the middle of the diagram, filled in 4.
    EXPECT_EQ(pixel(X() + 247 + 13, Y() + 242 - 13), 4);
}

TEST_F(AirBaseControl, AClickOnAnotherBasesMarkerShowsThatBase)
{
    base* other = airbase(0, 200, 300, "OTHER");
    show(WIN_AIR_BASE);
    ASSERT_EQ(GAB_Subscript, 0);
    click_point(other, 0, 0);
    EXPECT_EQ(GAB_Subscript, 1);
    EXPECT_EQ(Global_Airbase, other->site_id);

    // A click on the shown base's own marker changes nothing and draws nothing.
    const std::vector<unsigned char> before = visible_page();
    click_point(other, 1, -1);
    EXPECT_EQ(GAB_Subscript, 1);
    EXPECT_EQ(visible_page(), before);
}

TEST_F(AirBaseControl, MarkerChoiceWithinTwoThreeAndFourPixels)
{
    // Two more bases whose map points lie two pixels apart (sectors 240 and 248).
    base* b = airbase(0, 240, 200, "B");
    base* c = airbase(0, 248, 200, "C");
    show(WIN_AIR_BASE);
    const struct {
        const base* at;
        int dx;
        int chosen;  // index in Airbase, 0 for none
    } cases[] = {
        {b, 1, 2},   // both within 2: the later one
        {b, -3, 1},  // b at 3, c at 5: b
        {b, -4, 1},  // b at 4
        {b, -5, 0},  // nothing within 4
        {c, 4, 2},   // c at 4, b at 6
        {c, 2, 2},   // c at 2, b at 4: c as the later one within 2
    };
    for (const auto& k : cases) {
        GAB_Subscript = 0;
        Global_Airbase = kallax->site_id;
        click_point(k.at, k.dx, 0);
        EXPECT_EQ(GAB_Subscript, k.chosen) << k.at->name << " " << k.dx;
    }
}

TEST_F(AirBaseControl, DamageDetailRecomputesTheMaximumSupply)
{
    structure(kallax, 48, 100, 90);
    structure(kallax, 46, 100);
    kallax->max_supply = 900;
    show(WIN_AIR_BASE);
    // Every structure razed (right button on "  Raze  "), then Enter.
    press(WIN_AIR_BASE, X() + 290, Y() + 219, 1, [&] {
        hb.wait_for(plat::kEventBox).click(319 - 259 + 519 - 73 + 5, 199 - 192 + 384 - 37 + 4, 2).polls(20).key(13, 0);
    });
    EXPECT_EQ(kallax->status, -1);
    EXPECT_EQ(kallax->max_supply, 4) << "nothing stands: the least maximum";
    EXPECT_EQ(kallax->supply, 4);
}

TEST_F(AirBaseControl, NoAirbaseLeavesTheEmptyLayout)
{
    plan_test::clear_test_plan();
    show(WIN_AIR_BASE);
    EXPECT_EQ(GAB_Subscript, -1);
    press(WIN_AIR_BASE, X() + 300, Y() + 240);
    EXPECT_TRUE(boxes.empty());
}

// The reserves dialog's buttons, as the dialog places them for `rows` rows.
struct reserves_layout {
    int centre, bottom;
    explicit reserves_layout(int rows)
    {
        fgf_select(boldsys);
        const int width = std::max(fgf_width("Manage Reserves", 15), 175) + 40;
        const int height = box_row() * (rows + 7);
        const int left = fg_getmaxx() / 2 - width / 2;
        centre = left + width / 2;
        bottom = fg_getmaxy() / 2 - height / 2 + height;
    }
};

TEST_F(AirBaseControl, ReservesMoveOneAircraftPerPressUntilTheColumnIsEmpty)
{
    unit(F16, 0, kallax);
    unit(F16, 0, kallax);
    unit(F16, 0, kallax, UNIT_OK, 4);  // on a mission: stays
    show(WIN_AIR_BASE);
    const reserves_layout L(1);
    press(WIN_AIR_BASE, X() + 290, Y() + 235, 1, [&] {
        hb.wait_for(plat::kEventBox);
        for (int i = 0; i < 3; ++i)   // the third press finds nothing and beeps
            hb.click(L.centre + 8, L.bottom - 40).polls(20);
        hb.key(13, 0);
    });
    int reserved = 0, free_here = 0;
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        reserved += u->status == UNIT_RESERVED && u->home_site == -1 && u->pilot.pos.x == 100;
        free_here += u->status == UNIT_OK && u->mission == -1;
    }
    EXPECT_EQ(reserved, 2);
    EXPECT_EQ(free_here, 0);
    EXPECT_EQ(Mobile[2]->status, UNIT_OK);

    // One back into service: homed here again, free of any flight.
    hb.wait_for(plat::kEventBox);
    hb.click(L.centre - 20, L.bottom - 40).polls(20).key(13, 0);
    EXPECT_EQ(reserves_dlg(0), 1);
    EXPECT_EQ(Mobile[0]->status, UNIT_OK);
    EXPECT_TRUE(homed_at(*Mobile[0], kallax->site_id));
    EXPECT_EQ(Mobile[0]->mission, -1);
    EXPECT_EQ(Mobile[0]->seat, -1);
    EXPECT_EQ(Mobile[1]->status, UNIT_RESERVED);
}

TEST_F(AirBaseControl, ReservesColumnHeadsStandClearOfTheRows)
{
    unit(F16, 0, kallax);
    unit(F15, 0, kallax);
    fgf_select(boldsys);
    const int width = std::max(fgf_width("Manage Reserves", 15), 175) + 40;
    const int h = box_row();
    const int height = h * (2 + 7);
    const int left = fg_getmaxx() / 2 - width / 2, top = fg_getmaxy() / 2 - height / 2;
    // The band of the column heads, down to the row above the first row's counts.
    auto heads = [&] {
        std::vector<int> band;
        for (int y = top + 28; y <= top + 40; ++y)
            for (int x = left + 100; x <= left + 230; ++x)
                band.push_back(pixel(x, y));
        return band;
    };
    std::vector<int> before;
    hb.wait_for(plat::kEventBox).marker([&] {
        before = heads();
        EXPECT_NE(std::count(before.begin(), before.end(), 15), 0);   // the heads are there
        // Nothing of them below top + 39, where the first row begins.
        for (int y = top + 40; y <= top + 41; ++y)
            for (int x = left + 80; x <= left + 230; ++x)
                EXPECT_NE(pixel(x, y), 15) << x - left << ", " << y - top;
    });
    // The second row chosen: both rows' counts are redrawn.
    hb.click(left + 25 + 4, top + 40 + 2 * h - 4).polls(10).marker([&] {
        EXPECT_TRUE(heads() == before);
    });
    hb.key(13, 0);
    EXPECT_EQ(reserves_dlg(0), 0);
}

TEST_F(AirBaseControl, ReservesOpenNoDialogWhenEveryAircraftIsBusy)
{
    unit(F16, 0, kallax, UNIT_OK, 2);
    // A reserve that still flies in a flight is no reserve at hand.
    FULL_MOBILE_TYPE* flying = unit(F16, 0, kallax, UNIT_RESERVED, 3);
    flying->home_site = -1;
    EXPECT_EQ(reserves_dlg(0), 0);
    EXPECT_TRUE(hb.script_done());
}

TEST_F(AirBaseControl, ActivateTakesOnlyAReserveOnNoMission)
{
    FULL_MOBILE_TYPE* flying = unit(F16, 0, kallax, UNIT_RESERVED, 3);
    flying->index = 0;
    flying->seat = 1;
    FULL_MOBILE_TYPE* spare = unit(F16, 0, kallax, UNIT_RESERVED);
    for (FULL_MOBILE_TYPE* u : {flying, spare})
        u->home_site = -1;
    const reserves_layout L(1);
    // Two presses: the second finds no free reserve and beeps.
    hb.wait_for(plat::kEventBox);
    hb.click(L.centre - 20, L.bottom - 40).polls(20).click(L.centre - 20, L.bottom - 40).polls(20).key(13, 0);
    EXPECT_EQ(reserves_dlg(0), 1);
    EXPECT_EQ(spare->status, UNIT_OK);
    EXPECT_EQ(flying->status, UNIT_RESERVED);
    EXPECT_EQ(flying->mission, 3);
    EXPECT_EQ(flying->seat, 1);
}

// The small map of airbases with a base of every side: each base's mark in
// its side's colour at its point, the shown one ringed, against the picture
// kept beside this test.
TEST_F(AirBaseControl, TheAirbaseMapMarksEverySideAsTheGoldenPicture)
{
    for (int side = 0; side < 6; ++side)
        airbase(side, 40 + 60 * side, 300 - 40 * side, "BASE");
    show(WIN_AIR_BASE);
    expect_golden(X() + 284, Y() + 29, 101, 101, "air_base_control_map");
}

// The runway field with one operating runway of each designation 1 to 18,
// then with none (the cross), as the user sees each: side by side, four to
// a row, against the picture kept beside this test.
TEST_F(AirBaseControl, TheRunwayPicturesMatchTheGoldenPicture)
{
    constexpr int kW = 131, kH = 33, kPerRow = 4, kShown = 19;
    std::vector<std::vector<unsigned char>> fields;
    target* last = nullptr;
    for (int n = 1; n <= kShown; ++n) {
        if (last != nullptr)
            kallax->strengths[kallax->target_qty - 1] = 0;   // out of use, not listed
        last = n <= 18 ? structure(kallax, 48, 100, 10 * n) : nullptr;
        show(WIN_AIR_BASE);
        std::vector<unsigned char> field;
        for (int y = Y() + 213; y < Y() + 213 + kH; ++y)
            for (int x = X() + 145; x < X() + 145 + kW; ++x)
                field.push_back(static_cast<unsigned char>(pixel(x, y)));
        fields.push_back(std::move(field));
    }
    const int rows = (kShown + kPerRow - 1) / kPerRow * kH;
    unsigned char* page = plat::page_pixels_mutable(fg_getvpage());
    for (int r = 0; r < rows; ++r)
        std::fill_n(page + r * 640, kPerRow * kW, 0);
    for (int i = 0; i < kShown; ++i)
        for (int r = 0; r < kH; ++r)
            std::copy_n(fields[i].begin() + r * kW, kW, page + ((i / kPerRow) * kH + r) * 640 + (i % kPerRow) * kW);
    expect_golden(0, 0, kPerRow * kW, rows, "air_base_control_runways");
}

TEST_F(AirBaseControl, FixedContentsMatchTheGoldenPicture)
{
    mwindow& w = win();
    w.w = 391;
    w.h = 298;
    w.contents->place(w);
    fg_setpage(fg_getvpage());
    w.contents->draw_fixed(w);
    expect_golden(w.x - 1, w.y - 1, w.w + 3, w.h + 3, "air_base_control_fixed");
}

}  // namespace
