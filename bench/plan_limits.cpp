// The plan at the tables' limits: 750 sites, 1,000 moving air missions of
// six flights of 30 waypoints, and 14,999 units on them (the pool full with
// the campaign's marker), of six sides that all fight each other.
// - The campaign save as the user runs it (Ctrl+S: the reviews, the mission
//   and campaign files, the situation, the eight hours of battle and the
//   small files), three times in a row in a fresh program, so that the
//   first can be compared with the later ones.
// - The plan emptied (a mode switch, another file, leaving) at 250 and at
//   1,000 missions, with the cost per mission.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "limit_sites.h"

#include "files/config_file.h"
#include "files/file_services.h"
#include "model/campaign_marker.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "model/units.h"
#include "shell/campaign_load.h"
#include "shell/save_sequence.h"

extern int MAX_ZOOM_INT;

namespace {

constexpr int MISSIONS = 1000;
// The pool full with the campaign's marker unit.
constexpr int UNITS = MAX_MOBILES - 1;

// Site names without blanks, as the campaign files carry them; ports on the
// map's edge are off-map ports.
void make_sites()
{
    make_limit_sites([](Target_Site& s, int n) { std::snprintf(s.name, sizeof s.name, "SITE_%d", n); });
    Num_Target_Areas = airbase_qty + other_tgt_qty;
    for (int i = 0; i < port_qty; ++i) {
        base* p = Port[i];
        p->edge = p->pos.x == 0 || p->pos.x == 399 || p->pos.y == 0 || p->pos.y == 399;
        Num_Target_Areas += p->edge == 0;
    }
    Num_Bases = airbase_qty + port_qty;
}

// n ferry missions of six flights, each flight's route a zig-zag across the
// theatre over eight hours; flight 3 escorts flight 0.
void make_missions(int n)
{
    for (int m = 0; m < n; ++m) {
        auto* pm = new plane_mission();
        pm->number = m;
        pm->mis_type = 13;
        pm->allegiance = m % 6;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, pm);
        for (int f = 0; f < MAX_MEMBERS; ++f) {
            pm->create_new_flight();
            flight* fl = pm->flights[f];
            fl->allegiance = pm->allegiance;
            fl->ac_type = 8;
            fl->task = f % 3;  // escort, defence suppression, strike
            fl->count = f < 3 ? 3 : 2;
            fl->pylons[0] = 1;
            fl->pylons[1] = 3;
            for (int w = 0; w < MAX_WPTS; ++w) {
                FULL_WYPT_TYPE p;
                p.index = w;
                p.x = (m * 7 + w * 13 + f) % 400;
                p.y = (m * 11 + w * 17) % 400;
                p.alt = 50 + w;
                const long t = 8 * 3600L + w * 990L;
                p.hour = static_cast<int>(t / 3600);
                p.minute = static_cast<int>(t % 3600 / 60);
                p.second = static_cast<int>(t % 60);
                fl->Add_waypoint(p);
            }
            if (f == 3) {
                fl->tgt_mission = m;
                fl->tgt_index = 0;
                pm->flights[0]->set_flts_targeted_here(fl);
            }
        }
    }
    Num_Missions = n;
    // The strikes and the defence-suppression flights aimed at their
    // targets, as the planner aims them when it makes them: a campaign's
    // flights hold their targets before any save.
    for (int m = 0; m < n; ++m)
        for (flight* fl : plane_miss[m]->flights)
            if (fl->task == 1 || fl->task == 2)
                fl->set_target();
}

// Unit i flies in mission i mod 1,000, in the flight and seat that follow,
// under a pilot named after it.
void make_units()
{
    for (int i = 0; i < UNITS; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        const int m = i % MISSIONS;
        u->type = 8;
        u->medium = 0;
        u->purpose = 7;
        u->allegiance = m % 6;
        u->mission = m;
        u->index = static_cast<int8_t>(i / MISSIONS % MAX_MEMBERS);
        u->seat = static_cast<int8_t>(i / (MISSIONS * MAX_MEMBERS));
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "\"VARNK%d\"", i);
        u->pilot.pos.x = (m * 7) % 400;
        u->pilot.pos.y = (m * 11) % 400;
        enter_mobile(u);
        flight* f = plane_miss[m]->flights[u->index];
        f->aircraft[u->seat] = u;
        u->flight = f;
        f->Set_Pilot(u->seat, extract_pilot(u->pilot));
    }
    // A flight counts the aircraft it was given.
    for (int m = 0; m < MISSIONS; ++m) {
        for (flight* f : plane_miss[m]->flights) {
            f->count = 0;
            while (f->count < 6 && f->aircraft[f->count] != nullptr)
                ++f->count;
        }
    }
}

// A directory of its own for the files the saves write (some 28 MB),
// removed when the program ends.
const std::string& bench_directory()
{
    static const std::string dir =
        (std::filesystem::temp_directory_path() / ("varnok_limits_" + std::to_string(getpid()))).string();
    return dir;
}

void remove_bench_directory()
{
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(bench_directory(), ec);
}

void enter_directory()
{
    static const bool entered = [] {
        std::filesystem::create_directories(bench_directory());
        std::filesystem::current_path(bench_directory());
        // Registered after the name is made: it runs before the name goes.
        std::atexit(remove_bench_directory);
        return true;
    }();
    (void)entered;
}

void campaign()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    enter_directory();
    // Every message box of the save is a fault of the benchmark: shown.
    set_file_ui_hook([](const std::vector<std::string>& lines) {
        for (const std::string& l : lines)
            std::fprintf(stderr, "%s\n", l.c_str());
    });
    MAX_ZOOM_INT = 9;
    Global_Mode = 1;
    File_Config.flags1 = static_cast<uint8_t>(File_Config.flags1 & ~CFG1_NO_SUPPLY_ADJUST);
    world_status_conf[0] = 3;
    world_status_conf[1] = 8;
    make_sites();
    make_missions(MISSIONS);
    make_units();
    // A continued campaign: its marker is in the pool, found as a load
    // finds it, and every save updates it in place.
    update_dead_swede();
    chk_4_dead_swede();
    // The campaign counts as loaded, as after a load that succeeded: the
    // save writes nothing otherwise.
    cmpn_loaded = 1;
}

// One campaign save; the three registrations run in order in one program.
// "Time" is the wall time the user waits for Ctrl+S, "CPU" the program's
// share of it.
void BM_CampaignSave(benchmark::State& state, int)
{
    campaign();
    for (auto _ : state) {
        if (save_files(0) != 1) {
            state.SkipWithError("not saved");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("CAMPAIGN.SIT"));
}
BENCHMARK_CAPTURE(BM_CampaignSave, first, 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CampaignSave, second, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CampaignSave, third, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// The missions emptied with everything that names them; the sites and the
// units stay. "per_mission" is the time per mission.
void BM_EmptyThePlan(benchmark::State& state)
{
    campaign();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        clear_missions();
        make_missions(n);
        state.ResumeTiming();
        clear_missions();
    }
    state.counters["per_mission"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyThePlan)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
