// Speed of the desktop: a full rebuild with the Theatre Map, Air Mission
// Control and Flight Control open (every window cached, and every window
// marked for redrawing), and one zoom step of the map. The aim is a rebuild
// well under one frame (16 ms).
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/flight.h"
#include "model/mission.h"
#include "model/tables.h"
#include "planning/route_edit.h"
#include "views/flight_windows.h"

#include "desktop_fixture.h"

namespace {

using bench_desktop::Desktop;

void BM_DesktopRebuildCached(benchmark::State& state)
{
    Desktop d;
    for (auto _ : state)
        screen_rebuild();
}
BENCHMARK(BM_DesktopRebuildCached)->Unit(benchmark::kMillisecond);

void BM_DesktopRebuildAllMarked(benchmark::State& state)
{
    Desktop d;
    for (auto _ : state) {
        for (mwindow* w : Window)
            w->redraw_flag = 1;
        screen_rebuild();
    }
}
BENCHMARK(BM_DesktopRebuildAllMarked)->Unit(benchmark::kMillisecond);

void BM_DesktopRebuildFromScratch(benchmark::State& state)
{
    Desktop d;
    for (auto _ : state) {
        for (mwindow* w : Window) {
            w->redraw_flag = 1;
            w->drawn_once = 0;
        }
        screen_rebuild();
    }
}
BENCHMARK(BM_DesktopRebuildFromScratch)->Unit(benchmark::kMillisecond);

// One zoom step in and out again at the map's start zoom: re-scaling the
// source image and pasting the view.
void BM_MapZoomStep(benchmark::State& state)
{
    Desktop d;
    mwindow& map = *Window[WIN_THEATRE_MAP];
    for (auto _ : state) {
        map.zoomfactor = map.zoomfactor > 1.0f ? 1.0f : 1.2f;
        map.stuff_n_rescale(-1.0f, -1, -1);
        map.repaint();
    }
}
BENCHMARK(BM_MapZoomStep)->Unit(benchmark::kMillisecond);

// A zoom step where the image is scaled in four quadrants (1.2 to the 6th).
void BM_MapZoomStepQuadrants(benchmark::State& state)
{
    Desktop d;
    mwindow& map = *Window[WIN_THEATRE_MAP];
    for (auto _ : state) {
        map.zoomfactor = std::pow(1.2f, 6.0f);
        map.stuff_n_rescale(-1.0f, -1, -1);
        map.repaint();
    }
}
BENCHMARK(BM_MapZoomStepQuadrants)->Unit(benchmark::kMillisecond);

// ---- The flight planning windows ----

// A route of n waypoints from 06:00, `gap` seconds apart, 20 sectors a leg.
void make_route(flight* f, int n, long gap)
{
    for (int i = 0; i < n; ++i) {
        FULL_WYPT_TYPE w;
        w.index = i;
        w.x = 50 + (i % 2) * 20;  // 20 sectors (51.2 miles) a leg
        w.y = 50;
        w.alt = (i == 0 || i == n - 1) ? 0 : 100;
        w.action = i == 0 ? 1 : i == n - 1 ? 2 : 0;
        f->Add_waypoint(w);
        f->Set_waypoint_time_digital(i, static_cast<unsigned long>(6 * 3600 + i * gap));
    }
}

// A selected mission of 6 flights of 30 waypoints and 60 bookmarked flights
// of other missions.
struct FlightPlan {
    FlightPlan()
    {
        static bool tables = false;
        if (!tables) {
            Initialize_WEP_Data();
            Initialize_AC_Data();
            Initialize_AC_Data2();
            Initialize_AC_Data3();
            tables = true;
        }
        for (int n = 0; n < 11; ++n) {
            auto* m = new plane_mission();
            m->number = n;
            m->mis_type = 4;
            table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
            for (int i = 0; i < MAX_MEMBERS; ++i) {
                m->create_new_flight();
                flight* f = m->flights[i];
                f->ac_type = 3;
                f->count = 2;
                f->task = 2;
                make_route(f, MAX_WPTS, 600);
                if (n > 0)
                    f->set_bookmarked(2);
            }
        }
        GAM_Subscript = 0;
        Global_Air_Mission = 0;
        Global_Air_Flight = 0;
        Global_Air_Wypt = 15;
    }
    ~FlightPlan()
    {
        flight::clear_bkmkd_flights();
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            delete plane_miss[i];
        Qty_Pl_Ms = 0;
        ttl_flts_shn = 0;
        GAM_Subscript = -1;
    }
};

void BM_FlightControlDrawing(benchmark::State& state)
{
    Desktop d;
    FlightPlan p;
    for (auto _ : state) {
        Window[WIN_FLIGHT_CONTROL]->redraw_flag = 1;
        Window[WIN_FLIGHT_CONTROL]->update_graphic(0);
    }
}
BENCHMARK(BM_FlightControlDrawing)->Unit(benchmark::kMillisecond);

void BM_MissionProfileUpdate(benchmark::State& state)
{
    Desktop d;
    FlightPlan p;
    Window[WIN_PROFILE]->set_active(selected);
    Window[WIN_PROFILE]->focus_level = 1;
    Window[WIN_FLIGHT_CONTROL]->focus_level = 2;
    for (auto _ : state)
        update_prof(*Window[WIN_PROFILE], 1, 1);
}
BENCHMARK(BM_MissionProfileUpdate)->Unit(benchmark::kMillisecond);

// One drag step: the dragged waypoint moved, the marked waypoints of the
// six flights moved with it and every route pushed to reachable times.
void BM_ProfileDragStep(benchmark::State& state)
{
    FlightPlan p;
    plane_mission* m = plane_miss[0];
    std::vector<marked_wypt> marked;
    for (int i = 0; i < MAX_MEMBERS; ++i)
        marked.push_back({m->flights[i], m->flights[i]->wpts[15]});
    flight* f = m->flights[0];
    const FULL_WYPT_TYPE before = *f->wpts[15];
    for (auto _ : state) {
        f->wpts[15]->minute += 1;
        benchmark::DoNotOptimize(propagate_profile_drag(f, 15, before, marked));
        state.PauseTiming();
        for (int i = 0; i < MAX_MEMBERS; ++i)
            for (int k = 0; k < MAX_WPTS; ++k)
                m->flights[i]->Set_waypoint_time_digital(k, static_cast<unsigned long>(6 * 3600 + k * 600));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProfileDragStep)->Unit(benchmark::kMillisecond);

// The worst speed repair: a 30-waypoint route an hour too fast in all.
void BM_WorstSpeedRepair(benchmark::State& state)
{
    FlightPlan p;
    flight* f = plane_miss[0]->flights[0];
    // Each leg 3600 / 29 seconds shorter than its flying time at its limit.
    std::vector<unsigned long> times(MAX_WPTS, 6 * 3600);
    for (int k = 1; k < MAX_WPTS; ++k) {
        const double need = 51.2 * 3600.0 / leg_speed_limit(f, k);
        times[k] = times[k - 1] + static_cast<unsigned long>(need - 3600.0 / (MAX_WPTS - 1));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < MAX_WPTS; ++k)
            f->Set_waypoint_time_digital(k, times[k]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(repair_leg_speeds(f, 1));
    }
}
BENCHMARK(BM_WorstSpeedRepair)->Unit(benchmark::kMillisecond);

}  // namespace
