// The Theatre Map on the sample world, through the program's main loop: the
// selected strike of SAMPLE.CFG with its escort, a waypoint dragged with the
// mouse, and the air-defence and radar overlays of the world.
#include <cstdlib>
#include <functional>

#include "model/aa_range.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "support/program_run.h"
#include "windows/map_settings.h"
#include "windows/mwindow.h"

namespace {

class MapOnWorld : public shell_test::SampleWorldRunTest {
protected:
    MapOnWorld() : SampleWorldRunTest("varnok_map_world_") {}

    static mwindow& map() { return *Window[WIN_THEATRE_MAP]; }
    static flight* strike() { return plane_miss[0]->flights[0]; }
    // Screen point of a sector of the theatre in the map's view (zoom 1.0).
    static coord at(int x, int y) { return {map().x + x - map().scroll_x, map().y + 400 - y - map().scroll_y}; }
    static int pixel(coord c) { return plat::page_pixels(plat::visual_page())[c.y * 640 + c.x]; }
    static int source(int bx, int by)
    {
        return static_cast<unsigned char>(winbuffer[WIN_THEATRE_MAP][by * 400 + bx]);
    }
};

// The list row of Air Mission Control that shows the strike's first flight;
// -1 when it is not listed.
int strike_row()
{
    for (int r = 0; r < Window[WIN_AIR_MISSIONS]->list_count; ++r)
        if (in_use_air_mssns[r]->flt == plane_miss[0]->flights[0])
            return r;
    return -1;
}

// The strike selected as the user does it: a click on its row of Air
// Mission Control, with the map scrolled over the route first. Another row
// is clicked before when the strike is already the selection. Steps added
// by a marker go to the end of the script, so what follows the selection is
// added by `then`, once it is checked.
void click_strike_row(plat::headless::HeadlessBackend& hb, std::function<void()> then)
{
    // The Air window's place at start-up, and the middle of row slot r.
    constexpr int X = 462, Y = 25;
    auto row = [](int r) { return coord{X + 100, Y + 2 + 47 * r + 30}; };
    hb.marker([&hb, row, then] {
        ASSERT_GT(Qty_Pl_Ms, 0);
        ASSERT_EQ(plane_miss[0]->flights[0]->task, 2);  // Strike
        Window[WIN_THEATRE_MAP]->scroll_y = 60;
        const int r = strike_row();
        ASSERT_GE(r, 0);
        if (Global_Air_Mission == plane_miss[0]->number && Global_Air_Flight == 0) {
            const coord other = row(r == 0 ? 1 : 0);
            hb.click(other.x, other.y).polls(10);
        }
        const coord c = row(r);
        hb.click(c.x, c.y).polls(10).marker([then] {
            EXPECT_EQ(Global_Air_Mission, plane_miss[0]->number);
            EXPECT_EQ(plane_miss[GAM_Subscript], plane_miss[0]);
            EXPECT_EQ(Global_Air_Flight, 0);
            EXPECT_EQ(Global_Air_Wypt, 0);
            then();
        });
    });
}

TEST_F(MapOnWorld, SelectedStrikeShownAndAMiddleWaypointDragged)
{
    FULL_WYPT_TYPE before[7];
    coord from{}, to{};
    bool dragged = false;
    hb.polls(5);
    click_strike_row(hb, [&] {
        hb.polls(20).marker([&] {
            flight* f = strike();
            ASSERT_EQ(f->wpt_count, 7);
            EXPECT_EQ(f->map_painted, 1);
            EXPECT_EQ(plane_miss[0]->flights[1]->map_painted, -1);  // the escort, a mate in NATO's colour
            // A leg of the strike, white on the screen: somewhere in the column
            // at the middle of the leg from waypoint 1 to waypoint 2.
            const FULL_WYPT_TYPE &a = *f->wpts[1], &b = *f->wpts[2];
            const int mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
            int white = 0;
            for (int dy = -2; dy <= 2; ++dy)
                white += pixel(at(mx, my + dy)) == 15;
            EXPECT_GT(white, 0);
            // The icon of the strike waypoint: a dim tile (face 27) at its place.
            const coord w3 = at(f->wpts[3]->x, f->wpts[3]->y);
            EXPECT_EQ(pixel({w3.x - 4, w3.y + 4}), 27);
            if (std::getenv("VARNOK_MAP_PNG"))
                plat::write_page_png(plat::visual_page(), std::getenv("VARNOK_MAP_PNG"));
            for (int i = 0; i < 7; ++i)
                before[i] = *f->wpts[i];
            from = at(f->wpts[1]->x, f->wpts[1]->y);
            to = {from.x + 20, from.y + 20};
            // Bring the map to the front with a click on open map, then drag
            // waypoint 1 (index 1, the second) by 20 pixels right and down.
            hb.move(100, 200).click(100, 200).polls(10);
            hb.marker([&] { fg_mousemov(from.x, from.y); });
            hb.polls(4).down(1).polls(20).marker([&] { fg_mousemov(to.x, to.y); }).polls(10).up(1).polls(20);
            hb.marker([&] {
                dragged = true;
                flight* f = strike();
                EXPECT_EQ(f->wpts[1]->x, before[1].x + 20);
                EXPECT_EQ(f->wpts[1]->y, before[1].y - 20);
                for (int i : {0, 2, 3, 4, 5, 6}) {
                    EXPECT_EQ(f->wpts[i]->x, before[i].x) << i;
                    EXPECT_EQ(f->wpts[i]->y, before[i].y) << i;
                }
                EXPECT_EQ(Global_Air_Wypt, 1);
            });
            hb.polls(2).press('x', plat::kAlt);
        });
    });
    run();
    EXPECT_TRUE(dragged);
}

TEST_F(MapOnWorld, AirDefenceAndRadarCirclesAroundTheWorldsGroupsAndSites)
{
    bool checked = false;
    hb.polls(5).marker([&] {
        mwindow& m = map();
        int groups = 0, radars = 0;
        for (unsigned short sams : {1, 2, 3}) {
            mapo = static_cast<unsigned short>(sams << MAPO_SAMS_SHIFT);
            m.refresh_sourceimage();
            for (dblink* d = grps_start; d != nullptr; d = d->next) {
                auto* g = static_cast<group*>(d);
                const int r = static_cast<int>(get_AA_range(g->unit_type) / 3.0f);
                if (r < 1)
                    continue;
                ++groups;
                // Every style paints the row through the centre out to the radius.
                EXPECT_EQ(source(g->pos.x + r, 400 - g->pos.y), alleg_clr[g->allegiance]) << sams;
            }
        }
        for (unsigned short radar : {1, 2}) {
            mapo = static_cast<unsigned short>(radar << MAPO_RADAR_SHIFT);
            m.refresh_sourceimage();
            for (int i = 0; i < other_tgt_qty; ++i) {
                const Target_Site* s = Target[i];
                if (s->kind != 0 || s->status != 1 || s->pos.x + 46 > 399)
                    continue;
                ++radars;
                EXPECT_EQ(source(s->pos.x + 46, 400 - s->pos.y), alleg_clr[s->allegiance]) << radar;
            }
        }
        EXPECT_GT(groups, 0);
        EXPECT_GT(radars, 0);
        checked = true;
        mapo = 0;
        m.refresh_sourceimage();
    });
    hb.polls(2).press('x', plat::kAlt);
    run();
    EXPECT_TRUE(checked);
}

}  // namespace
