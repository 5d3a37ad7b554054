// Map coordinates, the memory-picture primitives, the map's source image at
// its zoom steps, and the clean-up of the simulator victory conditions.
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/lists.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "shell/globals.h"
#include "windows/map_coords.h"
#include "windows/map_source.h"
#include "windows/mwindow.h"
#include "model/sim_conditions.h"
#include "support/window_fixture.h"
#include "kit/requests.h"

namespace {

TEST(MapCoords, ConversionsClampAndSplit)
{
    THR_POS_TYPE p;
    p.x = 399;
    p.y = 0;
    p.x_off = 2047;
    p.y_off = 0;
    float fx, fy;
    wypt_2_flt(&p, &fx, &fy);
    EXPECT_FLOAT_EQ(fx, 399.0f);
    EXPECT_FLOAT_EQ(fy, 0.0f);

    struct Case {
        float x, y;
        int xs, ys, xo, yo;
    } cases[] = {{10.5f, 20.25f, 10, 20, 1024, 512}, {399.7f, 399.7f, 399, 399, 0, 0}};
    for (const Case& c : cases) {
        FULL_WYPT_TYPE w;
        w.action = 7;
        flt_2_wpt(&c.x, &c.y, &w);
        EXPECT_EQ(w.x, c.xs);
        EXPECT_EQ(w.y, c.ys);
        EXPECT_EQ(w.x_off, c.xo);
        EXPECT_EQ(w.y_off, c.yo);
        EXPECT_EQ(w.action, 7);  // other fields left alone
    }
}

struct Canvas {
    int w, h;
    std::vector<char> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, 0) {}
    int at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    int count() const
    {
        int n = 0;
        for (char c : px)
            n += c != 0;
        return n;
    }
};

class Primitives : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        fg_setcolor(9);
    }
};

TEST_F(Primitives, LineStepsLateAndIsSymmetric)
{
    Canvas a(8, 8), b(8, 8);
    mm_line(0, 0, 4, 1, a.px.data(), 8, 8);
    int expect[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}};
    for (auto& e : expect)
        EXPECT_EQ(a.at(e[0], e[1]), 9);
    EXPECT_EQ(a.count(), 5);
    EXPECT_EQ(mm_getxpos(), 4);

    Canvas c(8, 8);
    mm_line(5, 5, 0, 0, b.px.data(), 8, 8);
    mm_line(0, 0, 5, 5, c.px.data(), 8, 8);
    EXPECT_EQ(b.px, c.px);
    mm_line(5, 5, 0, 0, b.px.data(), 8, 8);
    EXPECT_EQ(mm_getxpos(), 0);
    EXPECT_EQ(mm_getypos(), 0);
}

TEST_F(Primitives, CircleStylesAndClipping)
{
    Canvas dot(5, 5);
    mm_circle(2, 2, 0, dot.px.data(), 5, 5, FILL_OUTLINE);
    EXPECT_EQ(dot.count(), 1);
    EXPECT_EQ(dot.at(2, 2), 9);

    for (int style : {0, 4, 6}) {
        Canvas none(20, 20);
        mm_circle(10, 10, 6, none.px.data(), 20, 20, static_cast<fill_type>(style));
        EXPECT_EQ(none.count(), 0) << style;
    }
    Canvas solid(21, 21);
    mm_circle(10, 10, 5, solid.px.data(), 21, 21, FILL_SOLID);
    EXPECT_EQ(solid.at(10, 10), 9);
    EXPECT_EQ(solid.at(12, 12), 9);
    // Partly outside: clipped, nothing wrapped onto the other side.
    Canvas edge(10, 10);
    mm_circle(0, 5, 4, edge.px.data(), 10, 10, FILL_OUTLINE);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(edge.at(9, y), 0);
}

// A circle drawn with lines leaves the current point where its last line
// ends; one drawn with points alone leaves it where it was.
TEST_F(Primitives, CircleLinesMoveTheCurrentPoint)
{
    Canvas c(21, 21);
    mm_move(1, 1);
    mm_circle(10, 10, 5, c.px.data(), 21, 21, FILL_OUTLINE);
    EXPECT_EQ(mm_getxpos(), 1);
    EXPECT_EQ(mm_getypos(), 1);
    // The last pair of the walk is (3, 4): its swapped half draws the
    // column at cx - 4 from cy + 3 down to cy - 3.
    mm_move(1, 1);
    mm_circle(10, 10, 5, c.px.data(), 21, 21, FILL_SOLID);
    EXPECT_EQ(mm_getxpos(), 6);
    EXPECT_EQ(mm_getypos(), 7);
    // Every third row: the last pair is (3, 5), whose swapped half ends on
    // the row line from cx + 5 to cx - 5 at cy - 3.
    mm_move(1, 1);
    mm_circle(10, 10, 5, c.px.data(), 21, 21, FILL_EVERY_THIRD_ROW);
    EXPECT_EQ(mm_getxpos(), 5);
    EXPECT_EQ(mm_getypos(), 7);
}

TEST_F(Primitives, SpokesFollowTheMapZoom)
{
    Window[WIN_THEATRE_MAP] = new mwindow();
    for (float zoom : {1.0f, 1.44f}) {
        Window[WIN_THEATRE_MAP]->zoomfactor = zoom;
        int k = static_cast<int>(zoom * 6.0f);
        Canvas c(41, 41);
        plot4(20, 20, 3, k, c.px.data(), 41, 41, FILL_SPOKES);  // b a multiple of k
        EXPECT_EQ(c.at(20, 20), 9) << zoom;
        Canvas d(41, 41);
        plot4(20, 20, 1, k + 1, d.px.data(), 41, 41, FILL_SPOKES);
        EXPECT_EQ(d.at(20, 20), 0) << zoom;
    }
    delete Window[WIN_THEATRE_MAP];
    Window[WIN_THEATRE_MAP] = nullptr;
}

TEST(MapNames, UnknownIndexesGiveTheTestMap)
{
    EXPECT_STREQ(mapname(0), "MAPTEST.PCX");
    EXPECT_STREQ(mapname(3), "MAP3.PCX");
    EXPECT_STREQ(mapname(7), "MAPTEST.PCX");
    EXPECT_STREQ(mapname(-1), "MAPTEST.PCX");
}

using MapSource = WindowTest;

TEST_F(MapSource, ZoomOneIsTheUnzoomedCopy)
{
    mwindow& map = *Window[WIN_THEATRE_MAP];
    map.zoomfactor = 1.0f;
    map.stuff_n_rescale(-1.0f, -1, -1);
    EXPECT_EQ(std::memcmp(winbuffer[0], mapholder, 160000), 0);
    EXPECT_EQ(plat::vb_info(map.src_vb).width, 400);
    EXPECT_EQ(mapholder[5 * 400 + 17], map_pattern(17, 5));
}

TEST_F(MapSource, LargestZoomComesFromTheReadyPicture)
{
    mwindow& map = *Window[WIN_THEATRE_MAP];
    std::memset(mapholder, 1, 160000);  // another picture chosen
    map.zoomfactor = MAX_ZOOMFACTOR;
    map.stuff_n_rescale(-1.0f, -1, -1);
    EXPECT_EQ(winbuffer[0][690 * 691 + 690], map_pattern(690, 690));
}

TEST_F(MapSource, BigZoomsAreScaledInQuadrants)
{
    mwindow& map = *Window[WIN_THEATRE_MAP];
    delete[] winbuffer[0];
    MAP_BUFFER_SIZE = 4260000;
    MAX_ZOOM_INT = 9;
    MAX_ZOOMFACTOR = 5.159780f;
    winbuffer[0] = new char[MAP_BUFFER_SIZE];
    map.zoomfactor = std::pow(1.2f, 6.0f);
    map.stuff_n_rescale(-1.0f, -1, -1);
    EXPECT_EQ(plat::vb_info(map.src_vb).height, 1194);
    const int q = 597;
    // Bottom-right quadrant: its last row is the image's row 1193.
    int src = mapholder[399 * 400 + 399];
    EXPECT_EQ(winbuffer[0][1193L * 1194 + (q + q - 1)], src);
    EXPECT_EQ(winbuffer[0][0], mapholder[0]);
    EXPECT_EQ(map.img_w, static_cast<int>(399 * map.zoomfactor) + 1);
}

TEST_F(MapSource, RecentringAndClamping)
{
    mwindow& map = *Window[WIN_THEATRE_MAP];
    map.zoomfactor = 1.2f;
    map.scroll_x = 10;
    map.stuff_n_rescale(-1.0f, -1, 120);
    EXPECT_EQ(map.scroll_x, 10);  // x -1 leaves it
    map.stuff_n_rescale(1.0f, 399, 399);
    EXPECT_EQ(map.scroll_x + map.w, map.img_w - 1);  // one pixel inside the edge
    EXPECT_EQ(map.scroll_y + map.h, map.img_h - 1);
}

TEST_F(MapSource, WindowShrinksToAZoomedOutImage)
{
    mwindow& map = *Window[WIN_THEATRE_MAP];
    map.w = 450;
    rebuild_screen = 0;
    map.zoomfactor = 1.0f;
    map.stuff_n_rescale(-1.0f, -1, -1);
    EXPECT_EQ(map.w, 400);
    EXPECT_EQ(rebuild_screen, 1);
}

// A map picture of another size is taken as 400 x 400 rows and columns,
// the size of the buffers behind it.
TEST_F(MapSource, AMapPictureNotFourHundredSquareIsReadAsThatSize)
{
    mwindow& map = *Window[WIN_THEATRE_MAP];
    for (auto [w, h] : {std::pair{300, 200}, std::pair{640, 480}}) {
        write_picture("MAPTEST.PCX", w, h, map_pattern);
        map.zoomfactor = 1.0f;
        map.stuff_n_rescale(-1.0f, -1, -1);
        EXPECT_EQ(map.pcx_maxx, 399) << w;
        EXPECT_EQ(map.pcx_maxy, 399) << w;
        EXPECT_EQ(map.img_w, 400) << w;
        EXPECT_EQ(map.img_h, 400) << w;
        EXPECT_EQ(wwsize, 160000) << w;
        EXPECT_EQ(plat::vb_info(map.src_vb).width, 400) << w;
        EXPECT_EQ(plat::vb_info(map.src_vb).height, 400) << w;
    }
}

TEST_F(MapSource, MapMemoryFreedAndRecreatedOnce)
{
    EXPECT_EQ(manip_map_mem(1), 1);
    EXPECT_EQ(manip_map_mem(1), 0);
    EXPECT_EQ(manip_map_mem(0), 1);
    EXPECT_EQ(manip_map_mem(0), 0);
    EXPECT_EQ(mem_req, MAP_BUFFER_SIZE);
}

TEST(MapMemory, WithoutAMapWindowNothingIsMadeBack)
{
    // A run with no screen (a campaign turn headless) asks for the map's
    // buffer back at its end: no buffer is made for a window that is not
    // there.
    mwindow* const window = Window[WIN_THEATRE_MAP];
    char* const buffer = winbuffer[WIN_THEATRE_MAP];
    Window[WIN_THEATRE_MAP] = nullptr;
    winbuffer[WIN_THEATRE_MAP] = nullptr;
    mem_req = 0;
    EXPECT_EQ(manip_map_mem(0), 0);
    EXPECT_EQ(winbuffer[WIN_THEATRE_MAP], nullptr);
    EXPECT_EQ(mem_req, 0);
    Window[WIN_THEATRE_MAP] = window;
    winbuffer[WIN_THEATRE_MAP] = buffer;
}

class SimConds : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            plane_miss[i] = new plane_mission();
            plane_miss[i]->number = i;
            plane_miss[i]->count = 3;
        }
        Qty_Pl_Ms = 2;
        num_cond = 0;
    }
    void TearDown() override
    {
        for (int i = 0; i < num_cond; ++i) {
            delete sim_cond[i];
            sim_cond[i] = nullptr;
        }
        num_cond = 0;
        for (int i = 0; i < 2; ++i) {
            delete plane_miss[i];
            plane_miss[i] = nullptr;
        }
        Qty_Pl_Ms = 0;
    }
    void add(int kind, int mission, int index)
    {
        sim_cond[num_cond++] = new SIM_COND_TYPE{kind, mission, index, 50};
    }
};

TEST_F(SimConds, InvalidDroppedAndNoAmmoLast)
{
    add(4, -1, -1);
    add(0, 1, 2);   // flight 2 of 3 flights: stays
    add(2, 1, 3);   // flight 3: dropped
    add(1, 0, 0);
    EXPECT_EQ(verify_sim_conds(), 3);
    EXPECT_EQ(sim_cond[0]->kind, 0);
    EXPECT_EQ(sim_cond[1]->kind, 1);
    EXPECT_EQ(sim_cond[2]->kind, 4);
    EXPECT_EQ(sim_cond[2]->mission, -1);
    EXPECT_EQ(sim_vic_cond_set, 1);
}

TEST_F(SimConds, OnlyNoAmmoStaysAndAllStaleEmpty)
{
    add(4, -1, -1);
    EXPECT_EQ(verify_sim_conds(), 1);
    EXPECT_EQ(sim_vic_cond_set, 1);
    delete sim_cond[0];
    sim_cond[0] = nullptr;
    num_cond = 0;
    add(0, 7, 0);
    add(3, 9, 1);
    EXPECT_EQ(verify_sim_conds(), 0);
    EXPECT_EQ(sim_vic_cond_set, 0);
}

TEST_F(Primitives, LinesPastTheRightEdgeWriteNothingOutside)
{
    // An 8 x 8 picture followed by guard bytes: lines past the right edge
    // stop at column 7, on the last row as on any other, and never wrap
    // onto the next row's first pixel or past the picture's end.
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        int last_column_row;  // the row on which the line meets column 7
    } cases[] = {
        {"last row", 4, 7, 12, 7, 7},
        {"middle row", 5, 3, 9, 3, 3},
        {"shallow, stepping down past the edge", 0, 6, 9, 7, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> px(8 * 8 + 8, 0);
        mm_line(c.x1, c.y1, c.x2, c.y2, px.data(), 8, 8);
        EXPECT_EQ(px[static_cast<size_t>(c.last_column_row) * 8 + 7], 9) << "the last column is drawn";
        for (size_t i = 8 * 8; i < px.size(); ++i)
            EXPECT_EQ(px[i], 0) << "past the picture at " << i;
        for (int y = 1; y < 8; ++y)
            EXPECT_EQ(px[static_cast<size_t>(y) * 8], c.x1 == 0 && y == c.y1 ? 9 : 0) << "wrapped onto row " << y;
    }
}

}  // namespace
