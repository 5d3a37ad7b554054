// Windows opened, drawn, moved, resized, minimised, stacked and closed on the
// scripted backend, with pixel probes at the frame's coordinates.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/fg.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "support/fake_shell.h"
#include "windows/map_source.h"
#include "windows/mwindow.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/delete_missions.h"
#include "model/victory.h"
#include "kit/button.h"
#include "windows/content_widgets.h"
#include "windows/window_boxes.h"
#include "windows/stacking.h"
#include "support/window_fixture.h"
#include "kit/requests.h"
#include "kit/screen.h"
#include "windows/minimised_slots.h"
#include "windows/waypoint_icons.h"
#include "kit/kit_globals.h"

namespace {

using WindowSystem = WindowTest;

void first_desktop(WindowTest& t)
{
    t.open(WIN_THEATRE_MAP, 3);
    t.open(WIN_AIR_MISSIONS, 2);
    t.open(WIN_FLIGHT_CONTROL, 1);
    screen_rebuild();
}

TEST_F(WindowSystem, SetUpGivesEachKindItsSizeAndFiles)
{
    EXPECT_EQ(Window[WIN_AIR_BASE]->w, 391);
    EXPECT_EQ(Window[WIN_AIR_BASE]->h, 298);
    EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->w, 420);
    EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->h, 125);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->img_w, 399);
    EXPECT_STREQ(Window[WIN_THEATRE_MAP]->title, "Theater Map");
    for (int slot : {7, 8, 16}) {
        EXPECT_EQ(Window[slot]->state, WIN_NOT_IN_USE);
        EXPECT_EQ(Window[slot]->win_number, -1);
        EXPECT_EQ(Window[slot]->focus_level, BACK_LEVEL);
        EXPECT_EQ(Window[slot]->draw(0), 1);  // nothing drawn
    }
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        if (Window[i]->win_number < 0)
            continue;
        std::string file = Window[i]->bkgrnd_file;
        EXPECT_EQ(std::filesystem::path(file).parent_path(), std::filesystem::path(plat::work_dir()));
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, std::string(1, '\x01')) << file;
        EXPECT_EQ(Window[i]->state, WIN_CLOSED);
    }
    EXPECT_FALSE(std::filesystem::exists("a.tmp"));  // nothing in the user's directory
}

TEST_F(WindowSystem, RebuildDrawsFramesBackToFrontAndFlipsPages)
{
    int before = plat::visual_page();
    first_desktop(*this);
    EXPECT_NE(plat::visual_page(), before);
    EXPECT_EQ(rebuild_screen, 0);
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    EXPECT_EQ(fc.outer.x1, fc.x - 13);
    EXPECT_EQ(fc.outer.y2, fc.y + fc.h + 12);
    EXPECT_EQ(pixel(fc.x - 7, fc.y + 40), 200);         // frame band
    EXPECT_EQ(pixel(fc.x - 13, fc.y + 40), 25);         // raised outer edge
    EXPECT_EQ(pixel(fc.x + fc.w + 13, fc.y + 40), 17);
    EXPECT_EQ(pixel(fc.x - 1, fc.y + 40), 17);          // sunken inner edge
    EXPECT_EQ(pixel(fc.x + fc.w + 1, fc.y + 40), 25);
    EXPECT_EQ(pixel(2, 2), 3);                          // desktop picture
    // The map's view shows its picture at the scroll offsets.
    mwindow& map = *Window[WIN_THEATRE_MAP];
    EXPECT_EQ(pixel(map.x + 5, map.y + 5), map_pattern(map.scroll_x + 5, map.scroll_y + 5));
    EXPECT_TRUE(fc.drawn_once);
    EXPECT_EQ(fc.redraw_flag, 0);
    EXPECT_EQ(map.redraw_flag, 1);  // the map is never cached
}

TEST_F(WindowSystem, UnchangedRebuildShowsTheSamePicture)
{
    // A list with rows: an empty one redrawn from its static picture gets its
    // empty trough over the arrows, which its full drawing leaves.
    list_air_flights(3);
    first_desktop(*this);
    auto first = visible_page();
    screen_rebuild();
    auto second = visible_page();
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i] != second[i]) {
            ADD_FAILURE() << "first change at " << i % 640 << "," << i / 640 << ": "
                          << int(first[i]) << " -> " << int(second[i]);
            break;
        }
    Narrowcast(WIN_FLIGHT_CONTROL);  // static picture plus fresh contents
    screen_rebuild();
    EXPECT_EQ(visible_page(), first);
}

TEST_F(WindowSystem, NarrowcastAndBroadcast)
{
    open(WIN_AIR_MISSIONS, 1);
    open(WIN_FLIGHT_CONTROL, 2);
    Window[WIN_AIR_MISSIONS]->redraw_flag = 0;
    Window[WIN_FLIGHT_CONTROL]->redraw_flag = 0;
    EXPECT_EQ(Narrowcast(WIN_AIR_MISSIONS), 1);
    EXPECT_EQ(Window[WIN_AIR_MISSIONS]->redraw_flag, 0);  // a list at the front is not marked
    EXPECT_EQ(Narrowcast(WIN_FLIGHT_CONTROL), 1);
    EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->redraw_flag, 1);
    EXPECT_EQ(Narrowcast(WIN_ALLIANCES), 0);
    Window[WIN_AIR_MISSIONS]->focus_level = 3;
    EXPECT_EQ(Narrowcast(WIN_AIR_MISSIONS, WIN_AIR_MISSIONS), 1);
    EXPECT_EQ(Window[WIN_AIR_MISSIONS]->redraw_flag, 0);
    Broadcast();  // marks every window and rebuilds at once
    EXPECT_EQ(Window[WIN_ALLIANCES]->redraw_flag, 1);
    EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->redraw_flag, 0);  // drawn and cached again
    EXPECT_TRUE(Window[WIN_FLIGHT_CONTROL]->drawn_once);
}

TEST_F(WindowSystem, DeletingAGroundMissionMarksItsSiteWindows)
{
    for (bool visible : {false, true}) {
        auto* m = new ground_mission();
        m->number = 0;
        ground_miss[0] = m;
        Qty_Gr_Ms = 1;
        Num_Missions = 1;
        for (int w : {WIN_AIR_BASE, WIN_SITE_STATUS, WIN_THEATRE_MAP, WIN_FLIGHT_CONTROL})
            Window[w]->redraw_flag = 0;
        if (visible)
            open(WIN_SITE_STATUS, 1);
        rebuild_screen = 0;
        EXPECT_EQ(del_grd_miss(0), -1);
        EXPECT_EQ(Qty_Gr_Ms, 0);
        for (int w : {WIN_AIR_BASE, WIN_SITE_STATUS, WIN_THEATRE_MAP})
            EXPECT_EQ(Window[w]->redraw_flag, 1) << w;
        EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->redraw_flag, 0);
        EXPECT_EQ(rebuild_screen, visible ? 1 : 0);  // only when one of them shows
    }
}

TEST_F(WindowSystem, DeletingAFlightOrGroupMarksTheWindowsShowingIt)
{
    struct Case {
        const char* what;
        int (*del)();
        std::vector<int> marked;
    };
    const Case cases[] = {
        {"flight", [] {
             auto* m = new plane_mission();
             m->create_new_flight();
             m->create_new_flight();
             plane_miss[0] = m;
             Qty_Pl_Ms = 1;
             GAM_Subscript = 0;
             Global_Air_Flight = 1;
             return del_air_flight();
         },
         {WIN_FLIGHT_CONTROL, WIN_PROFILE, WIN_ARMAMENTS, WIN_THEATRE_MAP}},
        {"sea group", [] {
             auto* m = new ship_mission();
             m->create_new_group();
             m->create_new_group();
             ship_miss[0] = m;
             Qty_Sh_Ms = 1;
             GSM_Subscript = 0;
             Global_Sea_Group = 1;
             return del_sea_group();
         },
         {WIN_THEATRE_MAP}},
        {"ground group", [] {
             auto* m = new ground_mission();
             m->create_new_group();
             m->create_new_group();
             ground_miss[0] = m;
             Qty_Gr_Ms = 1;
             return del_grd_group(0, 1);
         },
         {WIN_THEATRE_MAP}},
    };
    open(WIN_THEATRE_MAP, 1);
    for (const Case& c : cases) {
        for (int w = 0; w < NUM_WINDOWS; ++w)
            Window[w]->redraw_flag = 0;
        rebuild_screen = 0;
        EXPECT_EQ(c.del(), 1) << c.what;
        for (int w = 0; w < NUM_WINDOWS; ++w) {
            const bool expected = std::find(c.marked.begin(), c.marked.end(), w) != c.marked.end();
            EXPECT_EQ(Window[w]->redraw_flag, expected ? 1 : 0) << c.what << " window " << w;
        }
        EXPECT_EQ(rebuild_screen, 1) << c.what;  // the map is visible
    }
    delete plane_miss[0];
    delete ship_miss[0];
    delete ground_miss[0];
    plane_miss[0] = nullptr;
    ship_miss[0] = nullptr;
    ground_miss[0] = nullptr;
    Qty_Pl_Ms = Qty_Sh_Ms = Qty_Gr_Ms = 0;
    GAM_Subscript = GSM_Subscript = GGM_Subscript = -1;
}

TEST_F(WindowSystem, MinimiseSendsOnlyTheFrontWindowBack)
{
    first_desktop(*this);
    Minimize_Window();
    EXPECT_TRUE(Window[WIN_FLIGHT_CONTROL]->minimized);
    EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->focus_level, 17);
    EXPECT_EQ(Window[WIN_AIR_MISSIONS]->focus_level, 2);  // the others keep their places
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->focus_level, 3);
    EXPECT_EQ(front_window(), nullptr);
    EXPECT_EQ(rebuild_screen, 1);
}

// Alt+F5 minimises as the frame's button does: the Theater Map forgets its
// waypoint icons, while another window in front leaves the map's icons alone.
TEST_F(WindowSystem, MinimisingTheMapFromTheKeyboardForgetsItsWaypointIcons)
{
    first_desktop(*this);
    next_wicon(0);
    next_wicon(0);
    ASSERT_EQ(ttl_mp_wicon, 2);
    Minimize_Window();  // Flight Control
    EXPECT_EQ(ttl_mp_wicon, 2);

    mwindow& map = *Window[WIN_THEATRE_MAP];
    raise_window(map);
    ASSERT_EQ(front_window(), &map);
    rebuild_screen = 0;
    Minimize_Window();
    EXPECT_EQ(ttl_mp_wicon, 0);
    EXPECT_TRUE(map.minimized);
    EXPECT_EQ(map.focus_level, 17);
    EXPECT_EQ(map.redraw_flag, 1);
    EXPECT_EQ(rebuild_screen, 1);
}

TEST_F(WindowSystem, NextWindowOntoAMinimisedOneRestoresIt)
{
    first_desktop(*this);
    mwindow& map = *Window[WIN_THEATRE_MAP];
    map.draw(3);
    map.focus_level = 17;
    screen_rebuild();
    ASSERT_TRUE(map.minimized);
    Rotate_Windows(1);  // from Flight Control round to the map
    EXPECT_EQ(map.focus_level, 1);
    EXPECT_FALSE(map.minimized);
    EXPECT_EQ(rebuild_screen, 0);  // rebuilt at once
}

TEST_F(WindowSystem, MoveByTitleBar)
{
    first_desktop(*this);
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    int x0 = fc.x, y0 = fc.y;
    hb.move(fc.x + 100, fc.y - 6).down(1);
    poll();
    hb.move(fc.x + 130, fc.y - 26).up(1);
    EXPECT_EQ(fc.react(0), RC_MOVE);
    EXPECT_EQ(fc.x, x0 + 30);
    EXPECT_EQ(fc.y, y0 - 20);
    EXPECT_EQ(rebuild_screen, 1);
    screen_rebuild();
    EXPECT_EQ(pixel(fc.x - 7, fc.y + 40), 200);
}

// The title bar held still rests once a poll instead of polling on; a
// motion is followed in the pass that sees it (the outline is drawn at the
// new place before the next poll); the window lands where the last motion
// left it.
TEST_F(WindowSystem, AMoveHeldStillRestsAndItsOutlineFollowsEachMotion)
{
    first_desktop(*this);
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    const int x0 = fc.x, y0 = fc.y;
    // A point of the outline's left edge once moved by (30, -20).
    const int ex = x0 + 30 - fc.frame_w, ey = y0 - 20 + fc.h / 2;
    const int plain = pixel(ex, ey);
    long still_waits = -1;
    int before_motion = -1, after_motion = -1;
    hb.move(fc.x + 100, fc.y - 6).down(1);
    poll();
    long waits = 0;
    hb.marker([&] { waits = hb.held_waits(); }).polls(10);
    hb.marker([&] {
        still_waits = hb.held_waits() - waits;
        before_motion = pixel(ex, ey);
    });
    hb.move(fc.x + 130, fc.y - 26).marker([&] { after_motion = pixel(ex, ey); }).up(1);
    EXPECT_EQ(fc.react(0), RC_MOVE);
    EXPECT_GE(still_waits, 9);
    EXPECT_LE(still_waits, 11);
    EXPECT_EQ(before_motion, plain);
    EXPECT_NE(after_motion, plain);
    EXPECT_EQ(fc.x, x0 + 30);
    EXPECT_EQ(fc.y, y0 - 20);
}

TEST_F(WindowSystem, MoveKeepsTheFrameOnScreen)
{
    first_desktop(*this);
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    hb.move(fc.x + 100, fc.y - 6).down(1);
    poll();
    hb.move(1, 1).up(1);
    fc.react(0);
    EXPECT_EQ(fc.x, 13 + 2);
    EXPECT_EQ(fc.y, 12 + 4);
}

TEST_F(WindowSystem, StaticPictureIsTakenOnlyOfAWholeFrame)
{
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    open(WIN_FLIGHT_CONTROL, 1);
    fc.x = 300;  // the frame runs past the right edge of the screen
    screen_rebuild();
    EXPECT_FALSE(fc.drawn_once);
    // Moved back on the screen, it is drawn whole, and its static picture is
    // taken now.
    fc.x = 15;
    fc.redraw_flag = 1;
    screen_rebuild();
    EXPECT_TRUE(fc.drawn_once);
    EXPECT_EQ(pixel(fc.x + fc.w + 13, fc.y + 40), 17);  // the right edge of the frame
    EXPECT_EQ(pixel(fc.x + fc.w + 7, fc.y + 40), 200);
    // Moved once more, the static picture shows the whole frame.
    fc.x = 30;
    fc.redraw_flag = 1;
    screen_rebuild();
    EXPECT_EQ(pixel(fc.x + fc.w + 13, fc.y + 40), 17);
    EXPECT_EQ(pixel(fc.x - 13, fc.y + 40), 25);
}

TEST_F(WindowSystem, CloseButtonClosesTheWindow)
{
    first_desktop(*this);
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    hb.move(fc.x - 12 + 3, fc.y - 11 + 3).down(1).up(1);
    poll();
    EXPECT_EQ(fc.react(0), RC_CLOSE);
    EXPECT_EQ(fc.state, WIN_CLOSED);
    EXPECT_EQ(fc.focus_level, BACK_LEVEL);
    EXPECT_EQ(menu2[4].state, WIN_CLOSED);  // its Missions menu item
}

TEST_F(WindowSystem, MinimiseToBoxAndRestore)
{
    first_desktop(*this);
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    int x0 = fc.x, y0 = fc.y;
    hb.move(fc.x + fc.w + 2 + 3, fc.y - 11 + 3).down(1).up(1);
    poll();
    EXPECT_EQ(fc.react(1), RC_MINIMISE);  // just raised: only reported
    EXPECT_FALSE(fc.minimized);
    hb.move(fc.x + fc.w + 2 + 3, fc.y - 11 + 3).down(1).up(1);
    poll();
    EXPECT_EQ(fc.react(0), RC_MINIMISE);
    EXPECT_TRUE(fc.minimized);
    EXPECT_EQ(fc.x, 5);
    EXPECT_EQ(fc.y, 382);
    EXPECT_EQ(fc.focus_level, BACK_LEVEL);
    EXPECT_EQ(free_spot[0], 1);
    screen_rebuild();
    EXPECT_EQ(fc.outer.x1, 4);
    EXPECT_EQ(fc.outer.x2, 5 + 75 + 16);
    EXPECT_EQ(pixel(10, 385), 200);  // the box's face
    // The restore button at (x + 78, y + 1).
    hb.move(5 + 78 + 3, 382 + 1 + 3).down(1).up(1);
    poll();
    EXPECT_EQ(fc.react(0), 0);
    EXPECT_FALSE(fc.minimized);
    EXPECT_EQ(fc.x, x0);
    EXPECT_EQ(fc.y, y0);
    EXPECT_EQ(free_spot[0], 0);
    EXPECT_EQ(rebuild_screen, 1);
}

// A box raised by a click beside its restore button stays a box in front;
// Alt+F5 then sends it back in its own slot, with the geometry it will be
// restored to.
TEST_F(WindowSystem, MinimisingABoxAgainKeepsItsSlot)
{
    first_desktop(*this);
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    Minimize_Window();  // Flight Control: slot 0
    const int was_x = list.x, was_y = list.y, was_w = list.w, was_h = list.h;
    raise_window(list);
    Minimize_Window();  // Air Mission Control: slot 1
    ASSERT_EQ(list.icon_slot, 1);
    screen_rebuild();

    raise_window(list);  // the click on the second box
    ASSERT_EQ(front_window(), &list);
    Minimize_Window();
    EXPECT_TRUE(list.minimized);
    EXPECT_EQ(list.icon_slot, 1);
    EXPECT_EQ(list.x, 100);
    EXPECT_EQ(list.y, 382);
    EXPECT_EQ(list.focus_level, BACK_LEVEL);
    EXPECT_EQ(free_spot[2], 0);  // no third slot taken
    EXPECT_EQ(fc.icon_slot, 0);
    list.draw(0);  // restored where it stood before its first minimising
    EXPECT_FALSE(list.minimized);
    EXPECT_EQ(list.x, was_x);
    EXPECT_EQ(list.y, was_y);
    EXPECT_EQ(list.w, was_w);
    EXPECT_EQ(list.h, was_h);
    EXPECT_EQ(free_spot[1], 0);
}

// A box is skipped only when the windows in front cover all of it, from the
// column left of it to the right end of its restore button and the rows
// above and below it.
TEST_F(WindowSystem, BoxIsCoveredOnlyToItsLastColumn)
{
    first_desktop(*this);
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    Minimize_Window();
    ASSERT_EQ(fc.x, 5);
    ASSERT_EQ(fc.y, 382);
    mwindow& map = *Window[WIN_THEATRE_MAP];
    raise_window(map);
    const rect box{4, 381, 5 + 75 + 16, 382 + 12 + 1};  // its drawn rectangle
    struct {
        rect cover;
        int obscured;
    } cases[] = {
        {box, 1},
        {{box.x1, box.y1, box.x2 - 1, box.y2}, 0},  // its right end shows
        {{box.x1 + 1, box.y1, box.x2, box.y2}, 0},  // its left edge shows
        {{box.x1, box.y1 + 1, box.x2, box.y2}, 0},  // its top edge shows
        {{box.x1, box.y1, box.x2, box.y2 - 1}, 0},  // its bottom edge shows
    };
    for (const auto& c : cases) {
        map.outer = c.cover;
        EXPECT_EQ(fc.frame_obscured(), c.obscured) << c.cover.x1 << "," << c.cover.y1 << " " << c.cover.x2 << ","
                                                   << c.cover.y2;
    }
}

TEST_F(WindowSystem, BoxSlotsEachHaveAPlaceOfTheirOwn)
{
    const int expect_x[] = {5, 100, 195, 290, 385, 480, 5, 100};
    for (int slot = 0; slot < 8; ++slot) {
        coord at = minimised_box_place(slot);
        EXPECT_EQ(at.x, expect_x[slot]) << slot;
        EXPECT_EQ(at.y, slot < 6 ? 382 : 365) << slot;
        EXPECT_LE(at.x + 75 + 16, 639);
    }
}

TEST_F(WindowSystem, BoxTitleIsCutBelow71Pixels)
{
    mwindow& win = *Window[WIN_VICTORY];
    std::strcpy(win.title, "Victory Conditions Long");
    win.title_len = static_cast<int>(std::strlen(win.title));
    win.minimise_to_box();
    fgf_select(boldsys);
    int n = static_cast<int>(std::strlen(win.short_title));
    EXPECT_LT(fgf_width(win.short_title, n), 71);
    EXPECT_GE(fgf_width(win.title, n + 1), 71);
    EXPECT_EQ(std::strncmp(win.short_title, win.title, n), 0);
}

TEST_F(WindowSystem, ResizeMapIsHeldBetween45AndThePicture)
{
    first_desktop(*this);
    mwindow& map = *Window[WIN_THEATRE_MAP];
    int bx = map.x + map.w + 3, by = map.y + map.h + 4;
    hb.move(bx, by).down(1);
    poll();
    hb.move(bx - 390, by - 180).up(1);
    EXPECT_EQ(map.react(0), RC_RESIZE);
    EXPECT_EQ(map.w, 45);
    EXPECT_EQ(map.h, 45);
    bx = map.x + map.w + 3;
    by = map.y + map.h + 4;
    hb.move(bx, by).down(1);
    poll();
    hb.move(639, 399).up(1);
    EXPECT_EQ(map.react(0), RC_RESIZE);
    // No wider than the picture; the drawing then ends the view one pixel
    // inside it.
    EXPECT_EQ(map.w, map.img_w - 1);
    EXPECT_EQ(map.h, 45 + (399 - by));
}

TEST_F(WindowSystem, ZoomButtonsStepAndStopAtTheLimits)
{
    first_desktop(*this);
    mwindow& map = *Window[WIN_THEATRE_MAP];
    int zx = map.x + map.w - 34 + 3, zy = map.y - 11 + 3;
    hb.move(zx, zy).down(1).up(1);
    poll();
    EXPECT_EQ(map.react(0), RC_ZOOM_IN);
    EXPECT_FLOAT_EQ(map.zoomfactor, 1.2f);
    EXPECT_EQ(map.zoom_int, 1);
    EXPECT_EQ(map.img_w, 479);  // 399 * 1.2 truncated, plus 1
    EXPECT_EQ(plat::vb_info(map.src_vb).width, 480);
    for (int i = 0; i < 4; ++i) {
        hb.move(zx, zy).down(1).up(1);
        poll();
        map.react(0);
    }
    EXPECT_FLOAT_EQ(map.zoomfactor, MAX_ZOOMFACTOR);
    EXPECT_EQ(map.zoom_int, MAX_ZOOM_INT);
    EXPECT_EQ(map.img_w, 689 + 1);
    // Zooming out at 1.0 changes nothing.
    int ox = map.x + map.w - 22 + 3;
    for (int i = 0; i < 5; ++i) {
        hb.move(ox, zy).down(1).up(1);
        poll();
        map.react(0);
    }
    EXPECT_FLOAT_EQ(map.zoomfactor, 1.0f);
    EXPECT_EQ(map.zoom_int, 0);
}

TEST_F(WindowSystem, RotateWrapsAndRaisesByTheRule)
{
    open(WIN_THEATRE_MAP, 3);
    open(WIN_AIR_MISSIONS, 2);
    open(WIN_FLIGHT_CONTROL, 1);
    screen_rebuild();
    Rotate_Windows(1);  // after 6 comes 0
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->focus_level, 1);
    EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->focus_level, 2);
    EXPECT_EQ(Window[WIN_AIR_MISSIONS]->focus_level, 3);
    Rotate_Windows(-1);  // before 0 comes 6
    EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->focus_level, 1);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->focus_level, 2);
}

TEST_F(WindowSystem, CloseWindowBringsTheNextForward)
{
    open(WIN_THEATRE_MAP, 3);
    open(WIN_AIR_MISSIONS, 2);
    open(WIN_FLIGHT_CONTROL, 1);
    Close_Window();
    EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->state, WIN_CLOSED);
    EXPECT_EQ(Window[WIN_AIR_MISSIONS]->focus_level, 1);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->focus_level, 2);
    // Close All closes as Close does: the items stay enabled, and each
    // window opens again from its menu.
    Close_All_Windows();
    EXPECT_EQ(Window[WIN_AIR_MISSIONS]->state, WIN_CLOSED);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->state, WIN_CLOSED);
    EXPECT_EQ(menu2[0].state, WIN_CLOSED);  // enabled, not greyed
    EXPECT_EQ(menu2[3].state, WIN_CLOSED);
    for (int w : {WIN_AIR_MISSIONS, WIN_THEATRE_MAP, WIN_FLIGHT_CONTROL}) {
        Toggle_Window(w);
        EXPECT_EQ(Window[w]->state, WIN_OPEN) << w;
        EXPECT_EQ(Window[w]->focus_level, 1) << w;
    }
}

TEST_F(WindowSystem, TotallyObscuredNarrowsInOnePass)
{
    mwindow& back = *Window[WIN_ALLIANCES];
    mwindow& left = *Window[WIN_AIR_BASE];
    mwindow& right = *Window[WIN_SITE_STATUS];
    open(WIN_ALLIANCES, 3);
    back.x = 100, back.y = 100, back.w = 200, back.h = 100;
    open(WIN_AIR_BASE, 1);
    left.outer = rect{50, 80, 210, 220};
    open(WIN_SITE_STATUS, 2);
    right.outer = rect{200, 80, 350, 220};
    EXPECT_EQ(back.totally_obscured(), 1);
    right.outer = rect{220, 80, 350, 220};  // a gap between the two
    EXPECT_EQ(back.totally_obscured(), 0);
    right.focus_level = 3;  // the same level does not cover
    right.outer = rect{0, 0, 639, 399};
    EXPECT_EQ(back.totally_obscured(), 0);
}

TEST_F(WindowSystem, InactiveTitleUnderAWindowInFrontIsNotDrawn)
{
    first_desktop(*this);
    mwindow& map = *Window[WIN_THEATRE_MAP];
    int tx = map.x + map.w / 2, ty = map.y - 4;
    fg_setpage(plat::visual_page());
    fg_setcolor(7);
    fg_clprect(tx - 30, tx + 30, ty - 6, ty + 3);
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    rect saved = fc.outer;
    fc.outer = rect{tx - 5, ty - 5, tx + 5, ty + 5};
    map.retitle(0);
    bool untouched = true;
    for (int x = tx - 30; x <= tx + 30; ++x)
        untouched = untouched && pixel(x, ty - 2) == 7;
    EXPECT_TRUE(untouched);
    map.retitle(1);
    bool drawn = false;
    for (int x = tx - 30; x <= tx + 30; ++x)
        drawn = drawn || pixel(x, ty - 2) != 7 || pixel(x, ty - 4) != 7;
    EXPECT_TRUE(drawn);
    fc.outer = saved;
}

TEST_F(WindowSystem, MissionListThumbGeometry)
{
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    open(WIN_AIR_MISSIONS, 1);
    list.list_count = 3;
    list.list_shown = 0;
    list.list_first = 0;
    list.movebars(2);
    EXPECT_EQ(list.vthumb_len, 214);
    list.list_count = 12;
    list.list_shown = 5;
    list.list_first = 8;
    list.movebars(2);
    EXPECT_EQ(list.vthumb_pos, 0);
}

TEST_F(WindowSystem, HorizontalThumbStaysInItsTrough)
{
    mwindow& map = *Window[WIN_THEATRE_MAP];
    open(WIN_THEATRE_MAP, 1);
    for (int sx : {0, 100, 200, 250}) {
        map.scroll_x = sx;
        map.movebars(1);
        EXPECT_LE(map.hthumb_pos + map.hthumb_len, map.w - 13) << sx;
    }
    EXPECT_EQ(Window[WIN_ALLIANCES]->movebars(3), 1);
}

TEST_F(WindowSystem, PagingRightStopsAtTheEnd)
{
    first_desktop(*this);
    mwindow& map = *Window[WIN_THEATRE_MAP];
    for (int i = 0; i < 4; ++i) {
        int px = map.x + map.w - 2, py = map.y + map.h + 5;
        hb.move(px, py).down(1).up(1);
        poll();
        map.react(0);
    }
    EXPECT_EQ(map.scroll_x, map.img_w - map.w);
}

}  // namespace

namespace {

TEST_F(WindowSystem, KindsOwnTheirWidgets)
{
    mwindow& site = *Window[WIN_SITE_STATUS];
    EXPECT_EQ(box_state(site.cat_boxes[0]), 1);  // the first category chosen
    EXPECT_EQ(box_state(site.cat_boxes[5]), 0);
    EXPECT_EQ(box_state(site.level_boxes[3]), 0);
    EXPECT_EQ(box_state(site.alleg_boxes[0]), -1);  // no box there
    EXPECT_EQ(Window[WIN_VICTORY]->widgets->text_fields.size(), 20u);
    EXPECT_EQ(Window[WIN_ALLIANCES]->widgets->panels.size(), 1u + 30u);
    EXPECT_EQ(Window[WIN_ARMAMENTS]->widgets->minichecks.size(), 20u * 19u);
    EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->widgets->drop_lists.size(), 3u);
    EXPECT_EQ(box_state(Window[WIN_SUPPLY]->side_boxes[2]), 0);
    EXPECT_EQ(box_state(Window[WIN_SUPPLY]->side_boxes[3]), -1);

    EXPECT_EQ(site.special_act(3, 0, 0), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box_state(site.cat_boxes[i]), i == 3 ? 1 : 0) << i;
}

// A window given the empty table shows its content area filled with
// colour 249 inside the frame, and nothing else of its own.
TEST_F(WindowSystem, EmptyContentsFillTheAreaWith249AndDrawNothingElse)
{
    mwindow& win = *Window[WIN_ALLIANCES];
    win.contents = &empty_contents;
    open(WIN_ALLIANCES, 1);
    screen_rebuild();
    int inside_wrong = 0, outside_drawn = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= win.x && x <= win.x + win.w && y >= win.y && y <= win.y + win.h;
            const bool framed = x >= win.outer.x1 && x <= win.outer.x2 && y >= win.outer.y1 &&
                                y <= win.outer.y2;
            if (inside && pixel(x, y) != 249)
                ++inside_wrong;
            if (!framed && pixel(x, y) != 3)
                ++outside_drawn;
        }
    EXPECT_EQ(inside_wrong, 0);
    EXPECT_EQ(outside_drawn, 0);
    // The cached picture holds the same: a second rebuild pastes it unchanged.
    EXPECT_EQ(win.redraw_flag, 0);
    auto first = visible_page();
    screen_rebuild();
    EXPECT_EQ(visible_page(), first);
}

}  // namespace

namespace {

TEST_F(WindowSystem, VictoryButtonsFollowTheConditions)
{
    mwindow& vw = *Window[WIN_VICTORY];
    Button* add = vw.widgets->buttons[0].get();
    Button* del = vw.widgets->buttons[1].get();
    Target_Site selected_site, other_site;
    vw.vctry_site = &selected_site;
    reset_vic_cond();
    vw.special_validate(0);
    EXPECT_EQ(add->is_abled(), 1);
    EXPECT_EQ(del->is_abled(), 0);

    // Ten NATO conditions elsewhere: nothing more can be added for NATO.
    for (int i = 0; i < 10; ++i) {
        vic_cond[i].site = &other_site;
        vic_cond[i].node_kind = 0;
        vic_cond[i].side = 0;
    }
    vw.special_validate(0);
    EXPECT_EQ(add->is_abled(), 0);
    EXPECT_EQ(del->is_abled(), 0);
    vw.special_validate(1);
    EXPECT_EQ(add->is_abled(), 1);

    // A condition on the selected site for the chosen allegiance can be deleted.
    vic_cond[10].site = &selected_site;
    vic_cond[10].node_kind = 1;
    vic_cond[10].side = 6;  // no allegiance box ticked: the choice is 6
    vw.special_validate(1);
    EXPECT_EQ(del->is_abled(), 1);
    EXPECT_EQ(add->is_abled(), 0);
    reset_vic_cond();
    vw.vctry_site = nullptr;
}

TEST_F(WindowSystem, PictureLargerThanAnyBufferStopsTheSetUp)
{
    // A profile picture whose header claims 65,536 x 65,536 pixels.
    std::vector<uint8_t> px(4, 60), pal(768, 0);
    std::vector<uint8_t> bytes = plat::encode_pcx(px.data(), 2, 2, pal.data());
    bytes[8] = bytes[9] = bytes[10] = bytes[11] = 0xFF;
    write_bytes("BIGPROF.PCX", bytes);
    mwindow win;
    testing::internal::CaptureStdout();
    try {
        win.init(15, 240, 350, 150, 0, "BIGPROF.PCX", WIN_PROFILE, 0, 0, "Mission Profile", "e.tmp", "5.tmp");
        ADD_FAILURE() << "the set-up went on";
    } catch (const plat::ProgramExit& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Graphic too large: BIGPROF.PCX"), std::string::npos);
}

TEST_F(WindowSystem, BoxEdgesTitleAndScrollBarsAtTheirPixels)
{
    mwindow& map = *Window[WIN_THEATRE_MAP];
    open(WIN_THEATRE_MAP, 1);
    open(WIN_ALLIANCES, 2);
    map.x = 40;
    map.y = 40;
    map.w = 200;
    map.h = 100;
    map.scroll_x = 100;
    map.scroll_y = 150;
    Window[WIN_ALLIANCES]->minimise_to_box();
    Window[WIN_ALLIANCES]->focus_level = BACK_LEVEL;
    screen_rebuild();

    // The box: light outer edge left and top, dark edge right and bottom, the
    // face in 200 and the title in 29.
    const mwindow& box = *Window[WIN_ALLIANCES];
    EXPECT_EQ(pixel(box.x - 1, box.y + 5), 25);
    EXPECT_EQ(pixel(box.x + 30, box.y - 1), 25);
    EXPECT_EQ(pixel(box.x + box.w + 16, box.y + 5), 19);
    EXPECT_EQ(pixel(box.x + 30, box.y + box.h + 1), 19);
    int title_pixels = 0;
    for (int yy = box.y; yy <= box.y + 9; ++yy)
        for (int xx = box.x + 3; xx < box.x + 74; ++xx)
            title_pixels += pixel(xx, yy) == 29;
    EXPECT_GT(title_pixels, 10);

    // The horizontal thumb in its trough below the view.
    const int X = map.x, Y = map.y, W = map.w, H = map.h;
    const int HTO = map.hthumb_pos, HTL = map.hthumb_len;
    ASSERT_GT(HTO, 2);
    const int mid_x = X + HTO + HTL / 2;
    EXPECT_EQ(pixel(mid_x, Y + H + 6), 249);
    EXPECT_EQ(pixel(mid_x, Y + H + 2), 25);
    EXPECT_EQ(pixel(mid_x, Y + H + 12 - 1), 17);
    EXPECT_EQ(pixel(X + HTO, Y + H + 6), 25);
    EXPECT_EQ(pixel(X + HTO + HTL, Y + H + 6), 17);
    EXPECT_EQ(pixel(X + 1, Y + H + 6), 200);  // the trough
    // The vertical thumb in its trough right of the view.
    const int VTO = map.vthumb_pos, VTL = map.vthumb_len;
    const int mid_y = Y + 12 + VTO + VTL / 2;
    EXPECT_EQ(pixel(X + W + 7, mid_y), 249);
    EXPECT_EQ(pixel(X + W + 2, mid_y), 25);
    EXPECT_EQ(pixel(X + W + 13 - 1, mid_y), 17);
    EXPECT_EQ(pixel(X + W + 7, Y + 12 + VTO - 1), 25);
    EXPECT_EQ(pixel(X + W + 7, Y + 12 + VTO + VTL - 1), 17);
}

}  // namespace

// Three boxes: the first raised and minimised again keeps slot 0; restored
// and minimised again it takes its own slot back, the others untouched.
TEST_F(WindowSystem, FirstOfThreeBoxesKeepsItsSlot)
{
    first_desktop(*this);
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    mwindow& map = *Window[WIN_THEATRE_MAP];
    const int fx = fc.x, fy = fc.y, fw = fc.w, fh = fc.h;
    Minimize_Window();  // Flight Control: slot 0
    raise_window(list);
    Minimize_Window();  // slot 1
    raise_window(map);
    Minimize_Window();  // slot 2
    ASSERT_EQ(fc.icon_slot, 0);
    ASSERT_EQ(list.icon_slot, 1);
    ASSERT_EQ(map.icon_slot, 2);
    screen_rebuild();
    raise_window(fc);
    Minimize_Window();
    EXPECT_EQ(fc.icon_slot, 0);
    EXPECT_EQ(fc.x, 5);
    EXPECT_EQ(free_spot[3], 0);
    fc.draw(0);  // restored
    EXPECT_EQ(fc.x, fx);
    EXPECT_EQ(fc.w, fw);
    EXPECT_EQ(free_spot[0], 0);
    raise_window(fc);
    Minimize_Window();
    EXPECT_EQ(fc.icon_slot, 0);
    EXPECT_EQ(free_spot[3], 0);
    fc.draw(0);
    EXPECT_EQ(fc.x, fx);
    EXPECT_EQ(fc.y, fy);
    EXPECT_EQ(fc.w, fw);
    EXPECT_EQ(fc.h, fh);
    EXPECT_EQ(list.icon_slot, 1);
    EXPECT_EQ(map.icon_slot, 2);
}
