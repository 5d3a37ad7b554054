// Speed of the base and site windows with a full unit pool (15,000 units)
// and 240 timeslots at the shown base: a full drawing of Air Base Control,
// a drawing of Site Status with its air-defence count, and the Damage
// Detail dialog opened (and closed by Enter) on a site of 32 structures.
// Aims: 3 ms, 3 ms and 5 ms.
#include <benchmark/benchmark.h>

#include "bench_windows.h"

#include <filesystem>
#include <string>
#include <vector>

#include "model/lists.h"
#include "model/site.h"
#include "model/target.h"
#include "model/units.h"
#include "platform/backend.h"
#include "platform/fg.h"
#include "platform/headless/headless.h"
#include "kit/kit_globals.h"
#include "kit/radio.h"
#include "views/dialogs/damage_dlg.h"
#include "windows/mwindow.h"

namespace {

// Holds the backend, the desktop buffer and the six airbases. It changes into a temporary
// directory while it lives and removes that directory when destroyed.
struct World {
    plat::headless::HeadlessBackend hb;
    std::filesystem::path old_cwd;
    std::string dir;
    std::vector<unsigned char> desktop;
    base* bases[6] = {};

    World()
    {
        old_cwd = std::filesystem::current_path();
        char tmpl[] = "/tmp/varnok_bench_sites_XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
        hb.install();
        bench_windows::start_screen();
        Global_Mode = 1;
        world_status_conf[1] = 6;
        desktop.assign(640 * 400, 3);
        pcx_handle = fg_vbdefine(desktop.data(), 640, 400);
        bench_windows::make_empty_windows();
        Window[9]->init(25, 25, 391, 298, 0, "UNDONE.PCX", 9, -1, -1, "Air Base Control", "h.tmp", "8.tmp");
        Window[11]->init(75, 15, 351, 266, 0, "UNDONE.PCX", 11, -1, -1, "Site Status", "l.tmp", "12.tmp");

        // Six airfields, ids 0..5, on a diagonal 50 apart, alternating sides. Every even structure
        // is type 48, and the others use k % 50. Strength falls by one per structure, so structure
        // 31 is at 69.
        for (int s = 0; s < 6; ++s) {
            base* b = new base();
            b->kind = SITE_AIRFIELD;
            b->site_id = s;
            b->allegiance = static_cast<int8_t>(s % 2);
            b->pos.x = 40 + 50 * s;
            b->pos.y = 40 + 50 * s;
            b->capacity = 3000;
            b->supply = 1500;
            b->status = 1;
            for (int k = 0; k < MAX_SITE_TGTS; ++k) {
                b->targets[k] = new target();
                b->targets[k]->type = k % 2 == 0 ? 48 : k % 50;
                b->targets[k]->extra3 = 10 * k;
                b->targets[k]->x = (k % 6) * 40;
                b->targets[k]->y = (k / 6) * 40;
                b->strengths[k] = 100 - k;
            }
            // All structures count as both present and live.
            b->target_qty = b->live_qty = MAX_SITE_TGTS;
            table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
            bases[s] = b;
        }
        // The full table of timeslots goes to base 0, twenty per hour from 6:00, with minutes
        // stepping by 3. For example, i = 45 is 8:15. Every third slot has action 2.
        for (int i = 0; i < MAX_TSLOTS; ++i) {
            TIMESLOT_TYPE t;
            t.hour = static_cast<int8_t>((6 + i / 20) % 24);
            t.minute = static_cast<int8_t>((i * 3) % 60);
            t.action = i % 3 == 0 ? 2 : 1;
            t.mission = i;
            bases[0]->Add_Timeslot(t);
        }
        for (int i = 0; i < MAX_MOBILES; ++i) {
            auto* u = new FULL_MOBILE_TYPE();
            // Half the pool is medium 0 and half medium 1, all on side 0 and homed at site 0,
            // placed over the six bases in turn. Every ninth unit is reserved. Every fourth has no
            // mission, and the rest take mission i % 50.
            const bool air = i % 2 == 0;
            u->medium = static_cast<int8_t>(air ? 0 : 1);
            u->type = air ? i % 20 : 50;
            u->purpose = air ? 7 : 6;
            u->allegiance = 0;
            u->status = i % 9 == 0 ? UNIT_RESERVED : UNIT_OK;
            u->mission = i % 4 == 0 ? -1 : i % 50;
            u->home_site = 0;
            u->pilot.pos = bases[i % 6]->pos;
            enter_mobile(u);
        }
        // Both windows show base 0, which holds the timeslots.
        GAB_Subscript = 0;
        Global_Airbase = 0;
        // Site Status shows the airbases.
        for (Gradio* r : Window[11]->cat_boxes)
            r->set_uncheck();
        Window[11]->cat_boxes[3]->set_check();
        // Both windows are activated and drawn once here, before any timing.
        for (int k : {9, 11}) {
            Window[k]->set_active(selected);
            Window[k]->focus_level = 1;
            Window[k]->draw(0);
        }
    }

    ~World()
    {
        clear_mobiles();
        for (base* b : bases) {
            for (target*& t : b->targets) {
                delete t;
                t = nullptr;
            }
            delete b;
        }
        airbase_qty = 0;
        bench_windows::release_windows();
        hb.uninstall();
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
    }
};

// A function-local static, so the three benchmarks share one world built on first use and
// destroyed at program exit.
World& world()
{
    static World w;
    return w;
}

void BM_AirBaseControlDrawing(benchmark::State& state)
{
    world();
    mwindow& win = *Window[9];
    for (auto _ : state) {
        // redraw_flag forces update_graphic into a full drawing each time.
        win.redraw_flag = 1;
        win.update_graphic();
    }
}
BENCHMARK(BM_AirBaseControlDrawing)->Unit(benchmark::kMillisecond);

void BM_SiteStatusDrawing(benchmark::State& state)
{
    world();
    mwindow& win = *Window[11];
    for (auto _ : state) {
        win.redraw_flag = 1;
        win.update_graphic();
    }
}
BENCHMARK(BM_SiteStatusDrawing)->Unit(benchmark::kMillisecond);

void BM_DamageDetailOpening(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        // Enter is armed inside the timed loop before each opening on airbase 0, so the dialog's
        // close is measured too.
        w.hb.wait_for(plat::kEventBox).key(13, 0);
        damage_dlg(SITE_AIRFIELD, 0);
    }
}
BENCHMARK(BM_DamageDetailOpening)->Unit(benchmark::kMillisecond);

}  // namespace
