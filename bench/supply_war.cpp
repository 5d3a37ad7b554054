// The computer's supply war at the tables' limits: 750 sites of six sides
// (150 bases numbered 0 to 149, which are 120 airfields and 30 ports, and
// 600 other sites) in six strips of the theatre, NATO and Russia hostile,
// the other sides at peace, and 7,500 or 15,000 units (transports and
// fighters at the airfields, trucks at the ports and depots). The supply
// values are set as the turn sets them; then the supply and ferry missions,
// and the interceptions on top of them, are generated until the mission
// tables fill. The plan is built anew outside the timing for each run.
// BM_CompleteTurn times the whole turn of a fresh campaign on that world:
// the turn's own steps (capacities, supply values, the first supply, broken
// bases, flights) and then this generation.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <cstring>

#include "limit_sites.h"

#include "campaign/ai_supply.h"
#include "campaign/turn.h"
#include "model/campaign_marker.h"
#include "files/mission_file.h"
#include "model/alleg_array.h"
#include "model/delete_missions.h"
#include "model/enums.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/site_supply.h"
#include "model/tables.h"
#include "model/target.h"
#include "model/units.h"
#include "model/zone.h"
#include "platform/random.h"

namespace {

constexpr int SIDES = 6;

void structure(Target_Site* s, int type)
{
    auto* t = new target();
    t->type = type;
    s->targets[s->target_qty++] = t;
}

void unit(int type, int side, const Target_Site* at)
{
    if (Num_Mobiles >= MAX_MOBILES)
        return;
    auto* u = new FULL_MOBILE_TYPE();
    u->type = type;
    u->medium = static_cast<int8_t>(type < FIRST_SHIP_TYPE ? 0 : type < FIRST_GROUND_TYPE ? 2 : 1);
    u->allegiance = side;
    u->home_site = static_cast<int8_t>(at->site_id);
    u->purpose = unit_purpose(type);
    u->pilot.pos = at->pos;
    std::snprintf(u->pilot.name, sizeof u->pilot.name, "\"B%d\"", Num_Mobiles);
    enter_mobile(u);
}

void make_world(int units)
{
    static bool tables = false;
    if (!tables) {
        tables = true;
        Initialize_WEP_Data();
        Initialize_AC_Data();
        Initialize_AC_Data2();
        Initialize_AC_Data3();
    }
    plat::rand_reset();
    Global_Mode = 1;
    Global_Reserved_Sanctity = 0;
    world_status_conf[0] = 1;
    world_status_conf[1] = 8;
    for (int s = 0; s < SIDES; ++s) {
        Alleg_Array[s] = new signed char[ALLEG_ROW]();
        for (int o = 0; o < SIDES; ++o)
            Alleg_Array[s][1 + o] = static_cast<signed char>(s == o ? 100 : s + o == 1 ? -50 : 50);
    }
    // Side s holds the strip of columns 6s .. 6s + 5 (and the last side the
    // rest).
    for (int r = 0; r < ALLEG_ROWS; ++r)
        for (int c = 0; c < ALLEG_COLS; ++c)
            Alleg_Mtx[r][c] = static_cast<int8_t>(c / 7 < SIDES ? c / 7 : SIDES - 1);

    int id = 0;
    for (int n = 0; n < LIMIT_SITES; ++n) {
        const int side = n % SIDES;
        const int k = n / SIDES;  // 0..124 within the side
        const int x = side * 70 + 5 + (k % 6) * 10;
        const int y = 10 + (k / 6) * 15 % 380;
        Target_Site* s = nullptr;
        if (n < LIMIT_BASES) {
            auto* b = new base();
            b->kind = n < LIMIT_AIRFIELDS ? SITE_AIRFIELD : SITE_PORT;
            if (n < LIMIT_AIRFIELDS) {
                table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
                structure(b, 48);
                structure(b, 46);
                structure(b, 13);
            } else {
                table_append(Port, port_qty, MAX_BASE_TABLE, b);
                structure(b, 63);
                b->circuit = 0;
                b->junction = 5;
            }
            s = b;
        } else {
            s = new Target_Site();
            s->kind = n % 3 == 0 ? 2 : 5;
            table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
            structure(s, 12);
        }
        s->site_id = id++;
        s->allegiance = static_cast<int8_t>(side);
        s->pos.x = x;
        s->pos.y = n < LIMIT_BASES ? y : (y + 7) % 390;
        s->supply = n % 4 == 0 ? 20 : 4000;
        s->Set_ActualTgts(s->target_qty);
        std::snprintf(s->name, sizeof s->name, "SITE %d", n);
    }
    // Units: per airfield transports and fighters, per port and depot
    // trucks, until the pool holds `units`.
    for (int round = 0; Num_Mobiles < units; ++round)
        for (int i = 0; i < airbase_qty + port_qty + other_tgt_qty && Num_Mobiles < units; ++i) {
            Target_Site* s = i < airbase_qty ? static_cast<Target_Site*>(Airbase[i])
                             : i < airbase_qty + port_qty ? Port[i - airbase_qty]
                                                          : Target[i - airbase_qty - port_qty];
            if (s->kind == SITE_AIRFIELD)
                unit(round % 3 == 0 ? 14 : round % 3 == 1 ? 8 : 1, s->allegiance, s);
            else
                unit(49, s->allegiance, s);
        }
    std::memset(zone_array, 0, sizeof zone_array);
    set_site_capacities(0);
    set_site_maxsplys(0);
    set_site_supply_values(0);
    reset_sply_flags();
}

void clear_world()
{
    clear_plan();
    std::memset(Alleg_Mtx, 0, sizeof Alleg_Mtx);
    Num_Missions = 0;
}

void BM_SupplyMissions(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        make_world(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        gen_AI_sply_mssns(0);
        state.PauseTiming();
        state.counters["missions"] = Num_Missions;
        int ferries = 0, air = 0;
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            (plane_miss[i]->mis_type == 13 ? ferries : air) += 1;
        state.counters["ferry"] = ferries;
        state.counters["air"] = air;
        state.counters["convoys"] = Qty_Gr_Ms;
        clear_world();
        state.ResumeTiming();
    }
}

void BM_Interceptions(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        make_world(static_cast<int>(state.range(0)));
        gen_AI_sply_mssns(0);
        const int before = Num_Missions;
        state.ResumeTiming();
        gen_AI_splyintc_mssns(0);
        state.PauseTiming();
        state.counters["supply"] = before;
        state.counters["attacks"] = Num_Missions - before;
        clear_world();
        state.ResumeTiming();
    }
}

void BM_SupplyWar(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        make_world(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        gen_AI_sply_mssns(0);
        gen_AI_splyintc_mssns(0);
        state.PauseTiming();
        state.counters["missions"] = Num_Missions;
        state.counters["units"] = Num_Mobiles;
        clear_world();
        state.ResumeTiming();
    }
}

void BM_CompleteTurn(benchmark::State& state)
{
    // The fresh turn removes the situation and results files of the
    // working directory: it runs in a directory of its own.
    static const bool moved = [] {
        const auto d = std::filesystem::temp_directory_path() / ("varnok_war_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        std::filesystem::current_path(d);
        return true;
    }();
    (void)moved;
    for (auto _ : state) {
        state.PauseTiming();
        make_world(static_cast<int>(state.range(0)));
        continuing_cmpn = 0;
        state.ResumeTiming();
        if (analyze_situation(0) != 1)
            state.SkipWithError("turn not run");
        state.PauseTiming();
        state.counters["missions"] = Num_Missions;
        state.counters["units"] = Num_Mobiles;
        clear_world();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_SupplyMissions)->Arg(7500)->Arg(15000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Interceptions)->Arg(7500)->Arg(15000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SupplyWar)->Arg(7500)->Arg(15000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompleteTurn)->Arg(7500)->Arg(15000)->Unit(benchmark::kMillisecond)->Iterations(3);
