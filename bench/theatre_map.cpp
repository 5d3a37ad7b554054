// Speed of the Theatre Map at zoom 1.0 with 1,000 ground missions of 6
// air-defence groups and 750 sites, every overlay on: the rebuild of the
// source image with its overlays (aim 16 ms), a repaint of the view (2 ms),
// and the painting of a selected mission of 6 flights of 30 waypoints with
// 60 bookmarked flights of other missions (5 ms); and the rebuild at the
// top zoom.
#include <benchmark/benchmark.h>

#include "desktop_fixture.h"
#include "limit_sites.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "windows/map_features.h"
#include "windows/map_settings.h"
#include "windows/waypoint_icons.h"

namespace {

// Fills the fixture's desktop with the theatre to draw. The destructor empties the tables and
// overlays again, so each benchmark builds its own MapWorld on a clear plan.
struct MapWorld : bench_desktop::Desktop {
    MapWorld()
    {
        // One type per group, so each of the 1,000 missions has a group of each of these six
        // types.
        static const int ad_types[] = {52, 54, 55, 62, 68, 69};
        for (int m = 0; m < 1000; ++m) {
            auto* gm = new ground_mission();
            gm->number = 100 + m;
            table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, gm);
            for (int g = 0; g < 6; ++g) {
                gm->create_new_group();
                // create_new_group appends, so the new group is the one at count - 1.
                group* gr = gm->groups[gm->count - 1];
                gr->unit_type = ad_types[g];
                gr->allegiance = m % 6;
                // The multipliers modulo 400 spread the groups over 0..399 on both axes.
                gr->pos.x = (m * 37 + g * 11) % 400;
                gr->pos.y = (m * 53 + g * 7) % 400;
            }
        }
        // 600 other sites: the first 100 of kind 0, the rest of kind 7. With the 150 bases below,
        // that makes 750.
        for (int i = 0; i < 600; ++i) {
            auto* s = new Target_Site();
            s->kind = i < 100 ? 0 : 7;
            s->status = 1;
            s->allegiance = static_cast<int8_t>(i % 6);
            s->pos.x = (i * 29) % 400;
            s->pos.y = (i * 71) % 400;
            table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
        }
        // 150 bases numbered 0 to 149: 120 airfields, then 30 ports.
        for (int i = 0; i < LIMIT_BASES; ++i) {
            const bool field = i < LIMIT_AIRFIELDS;
            auto* b = new base();
            b->kind = field ? SITE_AIRFIELD : SITE_PORT;
            b->site_id = i;
            b->allegiance = static_cast<int8_t>(i % 6);
            // The ports get extra offsets (13, 29), so a port does not land on the point the same
            // formula gives an airfield.
            b->pos.x = (i * 31 + (field ? 0 : 13)) % 400;
            b->pos.y = (i * 17 + (field ? 0 : 29)) % 400;
            if (field)
                table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
            else
                table_append(Port, port_qty, MAX_BASE_TABLE, b);
        }
        // The selected mission and 60 bookmarked flights of ten others.
        for (int m = 0; m < 11; ++m) {
            auto* pm = new plane_mission();
            pm->number = m;
            table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, pm);
            for (int f = 0; f < 6; ++f) {
                pm->create_new_flight();
                flight* fl = pm->flights[pm->count - 1];
                // Mission 0 is the selected one, and its flights get MAX_WPTS waypoints; the ten
                // others get 10 each.
                for (int w = 0; w < (m == 0 ? MAX_WPTS : 10); ++w) {
                    FULL_WYPT_TYPE wp;
                    wp.index = w;
                    wp.x = 50 + (w * 11 + f * 5 + m * 3) % 300;
                    wp.y = 50 + (w * 7 + f * 13 + m * 17) % 300;
                    fl->Add_waypoint(wp);
                }
                // Only flights of missions 1 to 10 are bookmarked: 10 x 6 = 60.
                if (m > 0)
                    fl->set_bookmarked(2);
            }
        }
        // Selects mission 0, flight 0, waypoint 3.
        GAM_Subscript = 0;
        Global_Air_Mission = 0;
        Global_Air_Flight = 0;
        Global_Air_Wypt = 3;
        // Turns every overlay on: the SAM field at 3, the radar field at 1, the sites, and the
        // scale field at 1.
        mapo = static_cast<unsigned short>((3 << MAPO_SAMS_SHIFT) | (1 << MAPO_RADAR_SHIFT) | MAPO_SITES |
                                           (1 << MAPO_SCALE_SHIFT));
    }
    ~MapWorld()
    {
        clear_images(-1);
        clear_map_painted(0);
        flight::clear_bkmkd_flights();
        clear_plan();
        mapo = 0;
    }
};

void BM_MapSourceRebuild(benchmark::State& state)
{
    MapWorld w;
    mwindow& map = *Window[WIN_THEATRE_MAP];
    for (auto _ : state)
        map.refresh_sourceimage();
}
BENCHMARK(BM_MapSourceRebuild)->Unit(benchmark::kMillisecond);

void BM_MapRepaint(benchmark::State& state)
{
    MapWorld w;
    mwindow& map = *Window[WIN_THEATRE_MAP];
    // The source image is built once before timing, so the loop measures the repaint alone.
    map.refresh_sourceimage();
    for (auto _ : state)
        map.repaint();
}
BENCHMARK(BM_MapRepaint)->Unit(benchmark::kMillisecond);

void BM_MapPaintSelectedMissionAndBookmarks(benchmark::State& state)
{
    MapWorld w;
    mwindow& map = *Window[WIN_THEATRE_MAP];
    // One paint before timing. After that, each iteration clears the images and painted marks
    // first, so update_map paints everything again.
    map.update_map(-1, 1);
    for (auto _ : state) {
        clear_images(0);
        clear_map_painted(0);
        map.update_map(-1, 0);
    }
    // The icon count comes from the last paint.
    state.counters["icons"] = ttl_mp_wicon;
}
BENCHMARK(BM_MapPaintSelectedMissionAndBookmarks)->Unit(benchmark::kMillisecond);

void BM_MapSourceRebuildTopZoom(benchmark::State& state)
{
    MapWorld w;
    // At the top zoom the picture is 400 x MAX_ZOOMFACTOR pixels on a side.
    const int side = static_cast<int>(400 * MAX_ZOOMFACTOR);
    // A generated bigmap3.pcx of that size, with colours 64..127 in bands: 64 + (x / 9 + y / 4) %
    // 64.
    bench_desktop::Desktop::picture("bigmap3.pcx", side, side, [](int x, int y) { return 64 + (x / 9 + y / 4) % 64; });
    mwindow& map = *Window[WIN_THEATRE_MAP];
    map.zoomfactor = MAX_ZOOMFACTOR;
    map.zoom_int = MAX_ZOOM_INT;
    for (auto _ : state)
        map.refresh_sourceimage();
    // Restores zoom 1.0, so the benchmarks that follow draw at the default zoom.
    map.zoomfactor = 1.0f;
    map.zoom_int = 0;
}
BENCHMARK(BM_MapSourceRebuildTopZoom)->Unit(benchmark::kMillisecond);

}  // namespace
