// The mission lists at the plan's limit: 1,000 air missions of six flights
// (6,000 rows) on every side, rebuilt, filtered by side and sorted by each
// key with some rows bookmarked.
#include <benchmark/benchmark.h>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "planning/mission_lists.h"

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

}  // namespace
