// Reading and writing a mission file of 100 air missions, each with 6 flights
// of 30 waypoints, in the simulator's form.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"

namespace {

// Creates the directory under the system temp path on the first call only, through the static
// local's initializer; its name carries the process id, so two runs at once get different
// directories, and every later call returns the same path.
std::string dir()
{
    static const std::string d = [] {
        auto p = std::filesystem::temp_directory_path() / ("varnok_bench_mf_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return d;
}

// Deletes every slot of the air-mission table, all MAX_MISS_TABLE of them, so empty slots are
// simply null, then zeroes the three mission counts, Num_Missions and mis_file_rems_used, so that
// a build or a read that follows starts from an empty plan.
void clear_missions()
{
    for (int i = 0; i < MAX_MISS_TABLE; ++i) {
        delete plane_miss[i];
        plane_miss[i] = nullptr;
    }
    Qty_Pl_Ms = Qty_Sh_Ms = Qty_Gr_Ms = 0;
    Num_Missions = 0;
    mis_file_rems_used = 0;
}

void build_plan()
{
    set_file_ui_hook([](const std::vector<std::string>&) {});
    Global_Mode = 2;
    clear_missions();
    // The airfield is added once only, so repeated builds keep one base; each mission names it as
    // site 0 for start_site and sim_base.
    if (airbase_qty == 0) {
        auto* b = new base();
        b->kind = SITE_AIRFIELD;
        b->pos.x = 100;
        b->pos.y = 200;
        b->site_id = 0;
        table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
    }
    for (int m = 0; m < 100; ++m) {
        auto* pm = new plane_mission();
        pm->number = m;
        pm->mis_type = 2;
        pm->start_site = 0;
        pm->sim_base = 0;
        // Missions are stored straight into their slot rather than appended, so the counts are set
        // only once, after the loop: 100 missions of 6 flights of 30 waypoints, 18,000 waypoints
        // in all.
        plane_miss[m] = pm;
        for (int k = 0; k < 6; ++k) {
            pm->create_new_flight();
            flight* f = pm->flights[k];
            f->count = 4;
            f->ac_type = 8;
            f->pos.x = 100;
            f->pos.y = 200;
            for (int w = 0; w < 30; ++w) {
                FULL_WYPT_TYPE wp;
                wp.index = w;
                wp.x = 100 + w;
                wp.y = 200 + w;
                wp.alt = 100;
                wp.x_off = 10 * w;
                wp.y_off = 20 * w;
                // Waypoint 0 gets action 1, waypoint 29 gets action 2 and the rest get 3; the hour
                // steps every ten waypoints, so waypoint 25 is at hour 3, minute 25.
                wp.action = w == 0 ? 1 : w == 29 ? 2 : 3;
                wp.hour = 1 + w / 10;
                wp.minute = w;
                f->Add_waypoint(wp);
            }
        }
    }
    Qty_Pl_Ms = 100;
    Num_Missions = 100;
}

void BM_WriteMissionFile(benchmark::State& state)
{
    build_plan();
    const std::string out = dir() + "/BENCH.CFG";
    for (auto _ : state)
        benchmark::DoNotOptimize(save_mission_file(out.c_str()));
    // The size is that of the last file written by the loop.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
    clear_missions();
}
BENCHMARK(BM_WriteMissionFile)->Unit(benchmark::kMillisecond);

void BM_ReadMissionFile(benchmark::State& state)
{
    build_plan();
    const std::string file = dir() + "/BENCH_IN.CFG";
    // The file is written once, outside the timing; each iteration empties the table first,
    // because the read fills it again, and a result other than 1 marks the run as failed.
    save_mission_file(file.c_str());
    for (auto _ : state) {
        clear_missions();
        if (read_mission_file(file.c_str()) != 1)
            state.SkipWithError("the file was refused");
    }
    clear_missions();
}
BENCHMARK(BM_ReadMissionFile)->Unit(benchmark::kMillisecond);

}  // namespace
