// The simulator save of a large plan: 1,000 air missions of 6 flights of 30
// waypoints and 15,000 units on missions, zone check included; and one key
// of the briefing editor with its re-flow of a full text.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/briefing.h"
#include "files/file_services.h"
#include "files/zone_check.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/sim_conditions.h"
#include "model/site.h"
#include "model/units.h"
#include "shell/save_sequence.h"
#include "views/dialogs/text_editor.h"

namespace {

constexpr int MISSIONS = 1000;
constexpr int UNITS = 15000;
constexpr int AIRFIELDS = 10;

void build_plan()
{
    // A box the save shows goes to the error output, where it is seen.
    set_file_ui_hook([](const std::vector<std::string>& lines) {
        for (const std::string& l : lines)
            std::fprintf(stderr, "%s\n", l.c_str());
    });
    Global_Mode = 2;
    // Ten airfields; each mission takes off from one of them, where its
    // first flight holds its take-off reservation, as the planner makes it
    // (a base without reservations has no number in the simulator's file).
    for (int a = 0; a < AIRFIELDS; ++a) {
        auto* b = new base();
        b->kind = SITE_AIRFIELD;
        b->pos.x = 100 + a;
        b->pos.y = 200;
        b->site_id = a;
        std::snprintf(b->name, sizeof b->name, "FIELD_%d", a);
        table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
    }
    for (int m = 0; m < MISSIONS; ++m) {
        auto* pm = new plane_mission();
        pm->number = m;
        pm->mis_type = 2;
        pm->start_site = m % AIRFIELDS;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, pm);
        base* home = Airbase[m % AIRFIELDS];
        auto* slot = new TIMESLOT_TYPE();
        slot->hour = 1;
        slot->action = 1;
        slot->mis_type = pm->mis_type;
        slot->mission = m;
        slot->index = 0;
        home->tslots[home->tslot_qty++] = slot;
        for (int k = 0; k < 6; ++k) {
            pm->create_new_flight();
            flight* f = pm->flights[k];
            f->count = 4;
            f->ac_type = 5;
            f->task = 8;
            f->pos.x = 100;
            f->pos.y = 200;
            for (int w = 0; w < 30; ++w) {
                FULL_WYPT_TYPE wp;
                wp.index = w;
                wp.x = 100 + w;
                wp.y = 200 + w;
                wp.alt = 100;
                wp.action = w == 0 ? 1 : w == 29 ? 2 : 3;
                wp.hour = 1 + w / 10;
                wp.minute = w;
                f->Add_waypoint(wp);
            }
        }
    }
    Num_Missions = MISSIONS;
    // Units on missions, nine or ten to a zone: no zone is full.
    for (int i = 0; i < UNITS; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = 0;
        u->mission = i % MISSIONS;
        u->pilot.pos.x = (i * 7) % 400;
        u->pilot.pos.y = (i / 40) % 400;
        enter_mobile(u);
    }
    plane_mission::player_mission = 0;
    plane_mission::player_mission_subscrpt = 0;
    flight::player_flight = 0;
    player_ac_set = 1;
    sim_cond[0] = new SIM_COND_TYPE{3, 0, 0, 100};
    num_cond = 1;
    sim_vic_cond_set = 1;
    global_regen_brf = 0;
    save_as = 0;
}

void BM_SimulatorSave(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / ("varnok_bench_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // The library calls a benchmark more than once while it settles the
    // number of iterations: the plan is built the first time only.
    if (Qty_Pl_Ms == 0)
        build_plan();
    std::snprintf(simfile, sizeof simfile, "%s", "BENCH.CFG");
    for (auto _ : state)
        if (save_files(0) != 1)
            state.SkipWithError("the save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("BENCH.CFG"));
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SimulatorSave)->Unit(benchmark::kMillisecond);

// The zone check of the same plan alone: the part of the save that is the
// sequence's own rather than the mission file's writing.
void BM_ZoneCheck(benchmark::State& state)
{
    if (Qty_Pl_Ms == 0)
        build_plan();
    for (auto _ : state)
        benchmark::DoNotOptimize(certify_zone_capacities());
}
BENCHMARK(BM_ZoneCheck)->Unit(benchmark::kMillisecond);

void BM_EditorKeyWithReflow(benchmark::State& state)
{
    text_edit::buffer b([](const std::string& s) { return static_cast<int>(s.size()) * 5; }, 500);
    std::string text;
    for (int i = 0; i < 19; ++i)
        text += "The strike goes in low over the fjord and climbs to drop on the runway at first light\n";
    b.load(text);
    b.place(0, 10);
    bool insert = true;
    for (auto _ : state) {
        // A character typed and taken out again: two re-flows of the text.
        b.key(insert ? 'x' : 8, 0);
        insert = !insert;
    }
}
BENCHMARK(BM_EditorKeyWithReflow)->Unit(benchmark::kMicrosecond);

}  // namespace
