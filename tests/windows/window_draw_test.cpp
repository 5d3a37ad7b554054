// Drawing a window from its cached pictures.
#include "support/window_fixture.h"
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

}  // namespace
