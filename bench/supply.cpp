// The supply recomputations of a campaign turn and the cargo units of a new
// campaign, on a theatre at the tables' limits: 150 bases (120 airfields and
// 30 ports) and 600 other sites of six sides, and a pool of 15,000 units.
#include <benchmark/benchmark.h>

#include "limit_sites.h"

#include "model/alleg_array.h"
#include "model/enums.h"
#include "model/lists.h"
#include "model/site.h"
#include "model/site_supply.h"
#include "model/target.h"
#include "model/unit_creation.h"
#include "model/units.h"
#include "platform/random.h"

namespace {

signed char alliance[6][7];

void make_sites();

// The sites are made once; the pool is filled up to, or cut down to, units.
void make_theatre(int units)
{
    static bool made = false;
    while (Num_Mobiles > units)
        remove_mobile(Num_Mobiles - 1);
    if (!made)
        make_sites();
    made = true;
    // Units spread over the sites' sectors, one in three a supply unit.
    static const int types[] = {1, 8, 14, 36, 49, 55};
    for (int i = Num_Mobiles; i < units; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        const int type = types[i % 6];
        u->type = type;
        u->medium = static_cast<int8_t>(type < FIRST_SHIP_TYPE ? 0 : type < FIRST_GROUND_TYPE ? 2 : 1);
        u->purpose = unit_purpose(type);
        u->allegiance = i % 6;
        u->status = i % 10 == 0 ? UNIT_RESERVED : UNIT_OK;
        u->pilot.pos.x = (i * 37) % 400;
        u->pilot.pos.y = (i * 91) % 400;
        enter_mobile(u);
    }
}

void make_sites()
{
    Global_Mode = 1;
    for (int a = 0; a < 6; ++a) {
        Alleg_Array[a] = alliance[a];
        for (int b = 0; b < 6; ++b)
            alliance[a][1 + b] = static_cast<signed char>((a + b) % 3 == 0 ? -1 : 1);
    }
    // The other sites of kinds 0 to 16 in turn; every site with supply and
    // structures of the types the supply values look at, part destroyed.
    make_limit_sites([](Target_Site& s, int n) {
        if (n >= LIMIT_BASES)
            s.kind = (n - LIMIT_BASES) % 17;
        s.supply = 2000 + n;
        static const int types[] = {48, 46, 13, 44, 12, 63, 83, 27};
        for (int i = 0; i < 8; ++i) {
            s.targets[i]->type = types[i];
            s.strengths[i] = (n + 13 * i) % 101;
        }
    });
}

void BM_SupplyRecompute(benchmark::State& state)
{
    make_theatre(MAX_MOBILES);
    for (auto _ : state) {
        for (int i = 0; i < Num_Mobiles; ++i)
            Mobile[i]->owning_site = nullptr;
        set_site_capacities(0);
        set_site_maxsplys(0);
        set_site_supply_values(0);
        reset_sply_flags();
        benchmark::DoNotOptimize(Airbase[0]->idle_supply_units[0]);
    }
}
BENCHMARK(BM_SupplyRecompute)->Unit(benchmark::kMillisecond);

void BM_AddCargoUnits(benchmark::State& state)
{
    // Room for the airfields' cargo units below the pool's limit.
    make_theatre(MAX_MOBILES - LIMIT_AIRFIELDS * 8);
    const int before = Num_Mobiles;
    for (auto _ : state) {
        hi_strt = -1;
        plat::rand_reset();
        add_cargo_units();
        state.PauseTiming();
        while (Num_Mobiles > before)
            remove_mobile(Num_Mobiles - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddCargoUnits)->Unit(benchmark::kMillisecond);

}  // namespace
