// Speed of the Order of Battle window with a full unit pool (15,000 units):
// one drawing of its contents with every count, and 100 units added and 100
// deleted through the window's rules, each deletion searching the pool from
// its end and closing the gap near its start. Aims: 3 ms and 20 ms.
#include <benchmark/benchmark.h>

#include "bench_windows.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/lists.h"
#include "model/mission.h"
#include "model/oob_units.h"
#include "model/site.h"
#include "model/unit_creation.h"
#include "model/units.h"
#include "platform/fg.h"
#include "platform/headless/headless.h"
#include "shell/globals.h"
#include "kit/kit_globals.h"
#include "views/window_kinds.h"
#include "windows/mwindow.h"

namespace {

constexpr int FIRST_TYPE_OF_SIDE[6] = {5, 30, 16, 9, 33, 8};

struct World {
    plat::headless::HeadlessBackend hb;
    std::filesystem::path old_cwd;
    std::string dir;
    std::vector<unsigned char> desktop;
    base* bases[6] = {};

    World()
    {
        old_cwd = std::filesystem::current_path();
        char tmpl[] = "/tmp/varnok_bench_oob_XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
        hb.install();
        bench_windows::start_screen();
        Global_Mode = 1;
        desktop.assign(640 * 400, 3);
        pcx_handle = fg_vbdefine(desktop.data(), 640, 400);
        bench_windows::make_empty_windows();
        Window[15]->init(125, 35, 393, 324, 0, "UNDONE.PCX", 15, -1, -1, "Order of Battle", "k.tmp", "11.tmp");
        Window[15]->set_active(selected);
        Window[15]->focus_level = 1;

        for (int s = 0; s < 6; ++s) {
            bases[s] = new base();
            bases[s]->kind = SITE_AIRFIELD;
            bases[s]->site_id = s;
            bases[s]->allegiance = static_cast<int8_t>(s);
            bases[s]->pos.x = 10 + 20 * s;
            bases[s]->pos.y = 10 + 20 * s;
            table_append(Airbase, airbase_qty, MAX_BASE_TABLE, bases[s]);
        }
        fill(MAX_MOBILES);
        Window[15]->draw(0);
    }

    // n units: a sixth to each side; aircraft, ground units and ships mixed,
    // some in reserve.
    void fill(int n)
    {
        for (int i = Num_Mobiles; i < n; ++i) {
            auto* u = new FULL_MOBILE_TYPE();
            const int s = i % 6;
            const int kind = (i / 6) % 3;
            u->type = kind == 0 ? FIRST_TYPE_OF_SIDE[s] : kind == 1 ? 57 : 38;
            u->medium = static_cast<int8_t>(oob_medium_of(u->type));
            u->allegiance = s;
            u->status = i % 7 == 0 ? UNIT_RESERVED : UNIT_OK;
            u->home_site = static_cast<int8_t>(s);
            u->pilot.pos = bases[s]->pos;
            enter_mobile(u);
        }
    }

    ~World()
    {
        clear_mobiles();
        for (base* b : bases)
            delete b;
        airbase_qty = 0;
        bench_windows::release_windows();
        hb.uninstall();
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_DrawWithCounts(benchmark::State& state)
{
    World& w = world();
    w.fill(MAX_MOBILES);
    mwindow& win = *Window[15];
    for (auto _ : state) {
        win.redraw_flag = 1;
        win.update_graphic();
    }
}
BENCHMARK(BM_DrawWithCounts)->Unit(benchmark::kMillisecond);

// Adds 100 aircraft to a pool of 14,900, then deletes 100 units of a type
// that stands only at the pool's start.
void BM_Add100Delete100(benchmark::State& state)
{
    World& w = world();
    const std::vector<Target_Site*> none;
    for (auto _ : state) {
        state.PauseTiming();
        while (Num_Mobiles > MAX_MOBILES - 100)
            remove_mobile(Num_Mobiles - 1);
        for (int i = 0; i < 100; ++i) {
            FULL_MOBILE_TYPE* u = Mobile[i * 18];  // near the pool's start
            u->type = 31;
            u->medium = 0;
            u->allegiance = 0;
            u->status = UNIT_OK;
        }
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            oob_add_unit(5, 0, w.bases[0], none, OOB_WINDOW);
        for (int i = 0; i < 100; ++i)
            oob_del_unit(0, 31, 0, OOB_WINDOW);
        state.PauseTiming();
        w.fill(MAX_MOBILES);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Add100Delete100)->Unit(benchmark::kMillisecond);

}  // namespace
