// The mission lists at the plan's limit: 1,000 air missions of six flights
// (6,000 rows) on every side, rebuilt, filtered by side and sorted by each
// key with some rows bookmarked, and the Air Mission Control window's rows
// painted.
#include <benchmark/benchmark.h>

#include "bench_windows.h"

#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "planning/mission_lists.h"
#include "platform/fg.h"
#include "platform/headless/headless.h"
#include "kit/checkbox.h"
#include "kit/kit_globals.h"
#include "views/window_kinds.h"
#include "windows/mwindow.h"

namespace {

void make_plan()
{
    if (Qty_Pl_Ms > 0)
        return;
    for (int n = 0; n < MAX_MISS_TABLE; ++n) {
        auto* m = new plane_mission();
        m->number = n;
        m->allegiance = (n * 7) % 6;
        m->mis_type = (n * 13) % 24;
        m->start_site = (n * 31) % 150;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        for (int i = 0; i < MAX_MEMBERS; ++i)
            m->create_new_flight();
        if (n % 50 == 0)
            m->flights[0]->bookmark = 2;
    }
}

const bool kAllSides[NUM_LIST_SIDES] = {true, true, true, true, true, true};

void BM_ResetScannerWins(benchmark::State& state)
{
    make_plan();
    for (auto _ : state)
        reset_scanner_wins();
}
BENCHMARK(BM_ResetScannerWins)->Unit(benchmark::kMillisecond);

void BM_SideReset(benchmark::State& state)
{
    make_plan();
    reset_scanner_wins();
    for (auto _ : state)
        benchmark::DoNotOptimize(filter_mission_rows(ROWS_AIR, kAllSides));
}
BENCHMARK(BM_SideReset)->Unit(benchmark::kMillisecond);

void BM_SortByKey(benchmark::State& state)
{
    make_plan();
    reset_scanner_wins();
    const int count = filter_mission_rows(ROWS_AIR, kAllSides);
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        filter_mission_rows(ROWS_AIR, kAllSides);
        state.ResumeTiming();
        sort_missions(column, ROWS_AIR, count);
    }
}
BENCHMARK(BM_SortByKey)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The Air Mission Control window, open, listing the rows of every side.
struct AirList {
    plat::headless::HeadlessBackend hb;

    AirList()
    {
        hb.install();
        plat::reset_graphics();
        fg_setmode(24);
        regsys = bench_windows::make_font(8, 2);
        boldsys = regsys;
        mwindow* w = new mwindow();
        w->contents = &contents_of_kind(WIN_AIR_MISSIONS);
        w->init(462, 25, 160, 340, 0, "Air Mission Control", WIN_AIR_MISSIONS, nullptr, "c.tmp", "3.tmp");
        Window[WIN_AIR_MISSIONS] = w;
        for (Gcheckbox* box : w->side_boxes)
            box->set_check();
        w->set_active(selected);
        w->focus_level = 1;
        reset_scanner_wins();
        Set_Mission_Globals();
    }
    ~AirList()
    {
        delete Window[WIN_AIR_MISSIONS];
        Window[WIN_AIR_MISSIONS] = nullptr;
        hb.uninstall();
    }
};

// Painting the five visible rows of the 6,000, scrolled to the middle,
// from the visible page as a click does (hidden page, then copied).
void BM_FillMissions(benchmark::State& state)
{
    make_plan();
    AirList list;
    mwindow& w = *Window[WIN_AIR_MISSIONS];
    for (auto _ : state) {
        w.list_first = 3000;
        w.fill_missions();
    }
    state.counters["rows"] = w.list_count;
}
BENCHMARK(BM_FillMissions)->Unit(benchmark::kMicrosecond);

}  // namespace
