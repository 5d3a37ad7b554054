// Edge cases of the frame input, the drawing sequence and the contents frame.
#include <cstring>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "windows/mwindow.h"
#include "support/window_fixture.h"
#include "windows/map_source.h"
#include "windows/minimised_slots.h"
#include "kit/kit_globals.h"

namespace {

using FrameEdges = WindowTest;

TEST_F(FrameEdges, ClicksOnTheFrameOfAPlainWindowDoNothing)
{
    open(WIN_ALLIANCES, 1);
    screen_rebuild();
    mwindow& al = *Window[WIN_ALLIANCES];
    int x0 = al.x, y0 = al.y;
    // Both points lie six pixels past the contents, on the right and on the bottom frame; a click
    // there returns 0 and the window keeps its place.
    for (auto [px, py] : {std::pair{al.x + al.w + 6, al.y + 50}, {al.x + 50, al.y + al.h + 6}}) {
        hb.move(px, py).down(1).up(1);
        poll();
        EXPECT_EQ(al.react(0), 0);
        EXPECT_EQ(al.x, x0);
        EXPECT_EQ(al.y, y0);
    }
}

// A window is hit on every pixel of its frame, the outermost rows and
// columns included, and on none beyond them; a closed window on none.
TEST_F(FrameEdges, AWindowIsHitUpToItsOutermostFramePixels)
{
    open(WIN_ALLIANCES, 1);
    screen_rebuild();
    const mwindow& al = *Window[WIN_ALLIANCES];
    // The outermost frame pixel is one beyond frame_w or frame_h from the contents edge, so these
    // four bounds are the last pixels that hit.
    const int left = al.x - al.frame_w - 1, right = al.x + al.w + al.frame_w + 1;
    const int top = al.y - al.frame_h - 1, bottom = al.y + al.h + al.frame_h + 1;
    const int mx = al.x + al.w / 2, my = al.y + al.h / 2;
    const struct {
        int x, y, hit;
    } cases[] = {
        {mx, top, 1},   {mx, top - 1, 0},   {mx, bottom, 1}, {mx, bottom + 1, 0},
        {left, my, 1},  {left - 1, my, 0},  {right, my, 1},  {right + 1, my, 0},
        {left, top, 1}, {right, bottom, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(al.hit(c.x, c.y), c.hit) << c.x - al.x << "," << c.y - al.y;
    // Only the state is changed; it is set back so the window stays open as open() left it.
    Window[WIN_ALLIANCES]->state = WIN_CLOSED;
    EXPECT_EQ(al.hit(mx, my), 0);
    Window[WIN_ALLIANCES]->state = WIN_OPEN;
}

TEST_F(FrameEdges, AKeyOnAPlainWindowRedrawsItsContents)
{
    open(WIN_ALLIANCES, 1);
    screen_rebuild();
    mwindow& al = *Window[WIN_ALLIANCES];
    // With the flag set, a key on a window without a list or scroll draws the contents again,
    // which clears the flag.
    al.redraw_flag = 1;
    aux = 72;
    EXPECT_EQ(al.react(0), 0);
    EXPECT_EQ(al.redraw_flag, 0);  // the contents were drawn and cached again
    EXPECT_EQ(aux, 0);
}

TEST_F(FrameEdges, ArrowKeysStopAtTheirLimits)
{
    open(WIN_THEATRE_MAP, 1);
    screen_rebuild();
    mwindow& map = *Window[WIN_THEATRE_MAP];
    map.w = 200;
    // The rightmost offset is pcx_maxx - pcx_minx - 1 - w; the view starts one step short of it.
    map.scroll_x = map.pcx_maxx - map.pcx_minx - 1 - map.w - 1;
    aux = 77;
    // The first key 77 reaches the limit exactly, and the second cannot pass it.
    map.react(0);
    EXPECT_EQ(map.scroll_x, map.pcx_maxx - map.pcx_minx - 1 - map.w);
    aux = 77;
    map.react(0);
    EXPECT_EQ(map.scroll_x, map.pcx_maxx - map.pcx_minx - 1 - map.w);
    map.scroll_y = 0;
    // At scroll_y 0, key 72 leaves the view at the top.
    aux = 72;
    map.react(0);
    EXPECT_EQ(map.scroll_y, 0);
}

TEST_F(FrameEdges, VerticalThumbDraggedToTheTopStopsAtOne)
{
    open(WIN_THEATRE_MAP, 1);
    screen_rebuild();
    mwindow& map = *Window[WIN_THEATRE_MAP];
    // tx falls in the vertical bar's column, six pixels right of the contents; ty is the middle of
    // the thumb.
    int tx = map.x + map.w + 6, ty = map.y + map.frame_h + map.vthumb_pos + map.vthumb_len / 2;
    hb.move(tx, ty).down(1);
    poll();
    // A small first move confines the mouse to the bar; then up to the top.
    hb.move(tx, ty - 5).polls(2).move(tx, 1).polls(2).up(1);
    // The thumb drag ends at offset 1 even though the mouse went to row 1 of the screen.
    EXPECT_EQ(map.react(0), RC_VTHUMB);
    EXPECT_EQ(map.scroll_y, 1);
}

TEST_F(FrameEdges, ThumbMovedBackLeavesNoTrace)
{
    open(WIN_THEATRE_MAP, 1);
    mwindow& map = *Window[WIN_THEATRE_MAP];
    map.w = 150;
    screen_rebuild();
    fg_setpage(plat::visual_page());
    map.scroll_x = 0;
    // The bars are drawn once at offset 0 so that the screen holds the starting picture to compare
    // against.
    map.movebars(1, 1);
    auto before = visible_page();
    map.scroll_x = 200;
    map.movebars(1);
    map.scroll_x = 0;
    map.movebars(1);
    EXPECT_EQ(visible_page(), before);
}

TEST_F(FrameEdges, BoxDrawnAgainTakesNoSecondSlotAndModeZeroRestores)
{
    mwindow& al = *Window[WIN_ALLIANCES];
    open(WIN_ALLIANCES, BACK_LEVEL);
    int x0 = al.x;
    // Minimising puts the box in slot 0 of free_spot.
    al.draw(3);
    EXPECT_TRUE(al.minimized);
    EXPECT_EQ(free_spot[0], 1);
    // A second minimise reuses slot 0 and leaves slot 1 free.
    al.draw(3);
    EXPECT_EQ(al.icon_slot, 0);
    EXPECT_EQ(free_spot[1], 0);
    // Mode 0 restores the window to its old x and frees slot 0.
    al.draw(0);
    EXPECT_FALSE(al.minimized);
    EXPECT_EQ(al.x, x0);
    EXPECT_EQ(free_spot[0], 0);
}

TEST_F(FrameEdges, ScrollableWindowKeepsAtLeast45)
{
    open(WIN_THEATRE_MAP, 1);
    mwindow& map = *Window[WIN_THEATRE_MAP];
    map.w = 40;
    map.h = 30;
    map.scroll_x = 10;
    // Sizes below 45 are raised to 45 on both axes.
    map.draw(0);
    EXPECT_EQ(map.w, 45);
    EXPECT_EQ(map.h, 45);
    map.w = 300;
    map.scroll_x = 150;  // the view reaches past the right edge
    // A view that reaches past the picture is pulled back until its right edge meets img_w.
    map.draw(0);
    EXPECT_EQ(map.scroll_x + map.w, map.img_w);
}

TEST_F(FrameEdges, CoveredWindowIsNotDrawnAndTheMapIsNeverCached)
{
    mwindow& fc = *Window[WIN_FLIGHT_CONTROL];
    // The shift puts the frame under the Victory Conditions window as well as the contents, so
    // nothing of Flight Control shows.
    fc.x += 20;  // its frame too under Victory Conditions
    open(WIN_FLIGHT_CONTROL, 2);
    open(WIN_VICTORY, 1);
    screen_rebuild();
    EXPECT_EQ(fc.totally_obscured(), 1);
    auto before = visible_page();
    fc.redraw_flag = 1;
    fg_setpage(plat::visual_page());
    // draw returns 1 for a covered window, paints nothing and keeps redraw_flag set for a later
    // draw.
    EXPECT_EQ(fc.draw(0), 1);
    EXPECT_EQ(visible_page(), before);
    EXPECT_EQ(fc.redraw_flag, 1);

    open(WIN_THEATRE_MAP, 1);
    // With the map in front, a rebuild still leaves it marked for redraw, and no cached picture is
    // held for it.
    Window[WIN_VICTORY]->focus_level = 2;
    screen_rebuild();
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->redraw_flag, 1);
    EXPECT_EQ(image_holder[WIN_THEATRE_MAP], nullptr);
}

TEST_F(FrameEdges, VisibleWidthStopsAtTheScreenEdge)
{
    mwindow& al = *Window[WIN_ALLIANCES];
    open(WIN_ALLIANCES, 1);
    al.x = 500;
    al.update_graphic(0);
    // The visible width ends at column 639, so a window at 500 shows 139 columns.
    EXPECT_EQ(al.vis_w, 639 - 500);
    al.x = 700;
    al.update_graphic(0);
    // A window starting past the screen shows none, and the width does not go negative.
    EXPECT_EQ(al.vis_w, 0);
}

TEST_F(FrameEdges, ContentsClicksOnlyInTheFrontWindow)
{
    open(WIN_ALLIANCES, 2);
    mwindow& al = *Window[WIN_ALLIANCES];
    // Not in front: ignored at once, the release is not awaited (the script
    // holds nothing, so a wait would run it dry).
    EXPECT_EQ(al.normal_inside_react_1(al.x + 5, al.y + 5), 1);
    EXPECT_EQ(Window[WIN_AIR_MISSIONS]->normal_inside_react_1(0, 0), 0);
    EXPECT_EQ(Window[7]->normal_inside_react_2(0, 0), 0);
}

TEST_F(FrameEdges, CachedPictureBeforeAnyIsNothing)
{
    open(WIN_ALLIANCES, 1);
    mwindow& al = *Window[WIN_ALLIANCES];
    // outer spans the frame, 13 columns and 12 rows around the contents.
    al.outer = rect{al.x - 13, al.y - 12, al.x + al.w + 13, al.y + al.h + 12};
    auto before = visible_page();
    fg_setpage(plat::visual_page());
    // Nothing has been cached yet, so show_pcx reports 1 and the screen is unchanged.
    EXPECT_EQ(al.show_pcx(1), 1);
    EXPECT_EQ(visible_page(), before);
}

}  // namespace

namespace {

TEST_F(FrameEdges, MaximiseFitsTheMapOnTheScreen)
{
    open(WIN_THEATRE_MAP, 1);
    screen_rebuild();
    mwindow& map = *Window[WIN_THEATRE_MAP];
    // The click lands three pixels into the maximise button, whose corner is 10 left of the right
    // edge and 11 above the top.
    hb.move(map.x + map.w - 10 + 3, map.y - 11 + 3).down(1).up(1);
    poll();
    EXPECT_EQ(map.react(0), RC_MAXIMISE);
    EXPECT_EQ(map.x, 15);
    EXPECT_EQ(map.y, 12 + 8);
    // 399 - 24 - 9 gives a height of 366, leaving a frame of 12 rows at the top and bottom and 9
    // more rows.
    EXPECT_EQ(map.h, 399 - 2 * 12 - 9);
    EXPECT_EQ(map.w, map.img_w - 1);          // the view at offset 0 ends inside the picture
    EXPECT_EQ(map.scroll_y, map.img_h - map.h);
}

TEST_F(FrameEdges, RightClickZoomsAboutTheMouse)
{
    open(WIN_THEATRE_MAP, 1);
    screen_rebuild();
    mwindow& map = *Window[WIN_THEATRE_MAP];
    int old_sy = map.scroll_y;
    hb.click(100, 100, 2);
    poll();
    EXPECT_EQ(map.react(0), RC_ZOOM_IN);
    EXPECT_FLOAT_EQ(map.zoomfactor, 1.2f);
    EXPECT_EQ(map.scroll_x, 0);
    // The mouse's row in the picture is (100 - y) + old_sy; it is scaled by 1.2 and then moved up
    // by half the height to centre it.
    EXPECT_EQ(map.scroll_y, static_cast<int>(((100 - map.y) + old_sy) * 1.2f) - map.h / 2);
    // Shift with the right button zooms out again.
    hb.hold(plat::kLeftShift).click(100, 100, 2);
    poll();
    EXPECT_EQ(map.react(0), RC_ZOOM_OUT);
    EXPECT_FLOAT_EQ(map.zoomfactor, 1.0f);
    hb.release(plat::kLeftShift);
}

TEST_F(FrameEdges, ShiftRightClickZoomOutCentresOnTheMouseAsAScreenPoint)
{
    open(WIN_THEATRE_MAP, 1);
    mwindow& map = *Window[WIN_THEATRE_MAP];
    map.w = 200;
    map.h = 100;
    map.zoomfactor = 1.44f;
    map.zoom_int = 2;
    // Rebuilding the source at zoom step 2 makes the later zoom-out start from 1.44.
    map.stuff_n_rescale(-1.0f, -1, -1);
    map.scroll_x = 150;
    map.scroll_y = 150;
    screen_rebuild();
    const int mx = map.x + 100, my = map.y + 50;
    hb.hold(plat::kLeftShift).click(mx, my, 2);
    poll();
    EXPECT_EQ(map.react(0), RC_ZOOM_OUT);
    hb.release(plat::kLeftShift);
    EXPECT_FLOAT_EQ(map.zoomfactor, 1.2f);
    // The mouse goes to the re-scaling as a screen point, which places the
    // view as a zoom-in step does.
    EXPECT_EQ(map.scroll_x, static_cast<int>((100 + 150) * 1.2f) - 200 / 2);
    // Traced: x = int(250 * 1.2) - 100 = 200 and y = int(200 * 1.2) - 50 = 190.
    EXPECT_EQ(map.scroll_y, static_cast<int>((50 + 150) * 1.2f) - 100 / 2);
}

}  // namespace

namespace {

TEST_F(FrameEdges, RightClickOnZoomInJumpsToTheSelectedFlight)
{
    plane_mission* m = new plane_mission();
    m->create_new_flight();
    m->flights[0]->pos.x = 50;
    m->flights[0]->pos.y = 300;  // row 100 of the picture, counted from the top
    plane_miss[0] = m;
    Qty_Pl_Ms = 1;
    GAM_Subscript = 0;
    // GAM_Subscript 0 and Global_Air_Flight 0 select the one flight, which the zoom jump centres
    // on.
    Global_Air_Flight = 0;
    global_pref = 0;

    open(WIN_THEATRE_MAP, 1);
    screen_rebuild();
    mwindow& map = *Window[WIN_THEATRE_MAP];
    // A right click four pixels into the zoom-in button, 34 left of the right edge and 11 above
    // the top, goes straight to the largest zoom.
    hb.click(map.x + map.w - 34 + 4, map.y - 11 + 4, 2);
    poll();
    EXPECT_EQ(map.react(0), RC_ZOOM_IN);
    EXPECT_FLOAT_EQ(map.zoomfactor, MAX_ZOOMFACTOR);
    EXPECT_EQ(map.zoom_int, MAX_ZOOM_INT);
    // Row 100 of the picture is scaled by the largest zoom factor and centred vertically in the
    // view.
    EXPECT_EQ(map.scroll_y, static_cast<int>(100 * MAX_ZOOMFACTOR) - map.h / 2);
    EXPECT_EQ(map.zoom_jump[0], 0);

    // The globals are cleared before the delete, so no later test reaches the freed mission
    // through them.
    plane_miss[0] = nullptr;
    Qty_Pl_Ms = 0;
    GAM_Subscript = -1;
    delete m;
}

}  // namespace
