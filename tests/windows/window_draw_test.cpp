// Drawing a window from its cached pictures, as its box, and behind the
// windows in front of it.
#include <vector>

#include "kit/requests.h"
#include "platform/fg.h"
#include "support/window_fixture.h"
#include "windows/minimised_slots.h"
#include "windows/mwindow.h"

namespace {

using WindowDrawing = WindowTest;

TEST_F(WindowDrawing, EmptiedMissionListRedrawsItsBarOverTheCachedThumb)
{
    mwindow& list = *Window[WIN_AIR_MISSIONS];
    list_air_flights(3);
    open(WIN_AIR_MISSIONS, 1);
    screen_rebuild();  // full drawing: the thumb goes into the static picture
    ASSERT_TRUE(list.drawn_once);
    const int tx = list.x + list.w - list.frame_w + 2, ty = list.y + list.frame_h;
    EXPECT_EQ(pixel(tx, ty), 25);

    list.list_count = 0;
    list.list_shown = 0;
    list.redraw_flag = 1;
    screen_rebuild();  // from the static picture
    EXPECT_EQ(pixel(tx, ty), 249);
}

// Alliances in front of Victory Conditions, which covers all of its place:
// minimised, it still becomes its box at the bottom edge, and the rebuild
// paints Victory Conditions where it was.
TEST_F(WindowDrawing, MinimisedOverAWindowCoveringItsPlaceBecomesItsBox)
{
    mwindow& all = *Window[WIN_ALLIANCES];
    mwindow& vc = *Window[WIN_VICTORY];
    open(WIN_VICTORY, 1);
    screen_rebuild();
    const std::vector<unsigned char> vc_alone = visible_page();
    vc.focus_level = 2;
    open(WIN_ALLIANCES, 1);
    screen_rebuild();
    ASSERT_LE(vc.outer.x1, all.outer.x1);
    ASSERT_LE(vc.outer.y1, all.outer.y1);
    ASSERT_GE(vc.outer.x2, all.outer.x2);
    ASSERT_GE(vc.outer.y2, all.outer.y2);
    ASSERT_NE(visible_page(), vc_alone);
    const rect old = all.outer;

    Minimize_Window();
    EXPECT_TRUE(all.minimized);
    EXPECT_EQ(all.focus_level, BACK_LEVEL);
    EXPECT_EQ(all.x, 5);
    EXPECT_EQ(all.y, 382);
    EXPECT_EQ(all.saved_x, old.x1 + all.frame_w);
    EXPECT_EQ(all.saved_y, old.y1 + all.frame_h);
    EXPECT_EQ(free_spot[0], 1);
    EXPECT_EQ(pixel(6, 388), 200);  // the box's face, drawn at once
    EXPECT_EQ(rebuild_screen, 1);
    screen_rebuild();
    EXPECT_EQ(pixel(6, 388), 200);
    EXPECT_EQ(all.outer.x1, 4);
    // Its old place shows Victory Conditions as it was alone.
    const std::vector<unsigned char> now = visible_page();
    int differ = 0;
    for (int y = old.y1; y <= old.y2; ++y)
        for (int x = old.x1; x <= old.x2; ++x)
            differ += now[static_cast<size_t>(y * 640 + x)] != vc_alone[static_cast<size_t>(y * 640 + x)];
    EXPECT_EQ(differ, 0);
}

// Site Status behind Air Base Control, which covers its contents but not its
// title bar nor its right frame side: the rebuild draws its frame there,
// not its title alone on the desktop.
TEST_F(WindowDrawing, ACoveredWindowShowsItsFrameWhereverItShows)
{
    mwindow& ss = *Window[WIN_SITE_STATUS];
    open(WIN_SITE_STATUS, 2);
    open(WIN_AIR_BASE, 1);
    screen_rebuild();  // Air Base Control gets its place
    screen_rebuild();
    const rect& abc = Window[WIN_AIR_BASE]->outer;
    ASSERT_EQ(ss.totally_obscured(), 1);
    ASSERT_LT(ss.outer.y1, abc.y1);
    ASSERT_GT(ss.outer.x2, abc.x2);
    EXPECT_EQ(pixel(ss.x + 2, ss.outer.y1), 25);        // the top edge
    EXPECT_EQ(pixel(ss.x + 2, ss.outer.y1 + 4), 200);   // the title bar
    EXPECT_EQ(pixel(ss.outer.x2 - 5, ss.y + 100), 200); // the right side
    EXPECT_EQ(pixel(ss.outer.x2, ss.y + 100), 17);
    // Moved down, wholly under Victory Conditions, it is not drawn at all,
    // not even when drawn on its own onto the screen.
    ss.y += 30;
    open(WIN_VICTORY, 1);
    Window[WIN_AIR_BASE]->focus_level = 2;
    ss.focus_level = 3;
    screen_rebuild();
    screen_rebuild();
    const std::vector<unsigned char> before = visible_page();
    ss.redraw_flag = 1;
    ss.draw(0);
    EXPECT_EQ(visible_page(), before);
}

// A window drawn in full while a picture buffer is open closes it first, so
// that it draws on the screen: also the buffer of the first handle, the
// desktop's picture.
TEST_F(WindowDrawing, AWindowDrawnInFullClosesAnOpenBufferFirstEvenTheFirstHandle)
{
    ASSERT_EQ(pcx_handle, 0);
    mwindow& all = *Window[WIN_ALLIANCES];
    open(WIN_ALLIANCES, 1);
    const std::vector<unsigned char> desktop = desktop_pixels;
    const std::vector<unsigned char> before = visible_page();
    fg_vbopen(pcx_handle);
    ASSERT_EQ(plat::open_vb(), 0);
    all.redraw_flag = 1;
    all.draw(0);
    EXPECT_EQ(plat::open_vb(), -1);
    EXPECT_TRUE(desktop_pixels == desktop) << "drawn into the desktop's picture";
    EXPECT_NE(visible_page(), before);
    EXPECT_EQ(pixel(all.x + 2, all.outer.y1 + 4), 200);  // the title bar
}

}  // namespace
