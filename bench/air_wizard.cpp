// The air-mission wizard's heavy steps on a full theatre: 750 sites, 50
// enemy missions and 1,000 tanker flights of the side. A target picker's
// opening (candidates within reach, tanker places, the whole screen saved
// and put back), the redraw after a click (selection and panel), and the
// building of a five-flight mission among 15,000 units.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "limit_sites.h"

#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/target.h"
#include "model/units.h"
#include "platform/fg.h"
#include "platform/headless/headless.h"
#include "planning/air_mission_build.h"
#include "planning/base_picker.h"
#include "planning/map_picker.h"

namespace {

// Created once by make_world and never deleted. All three benchmarks in this file drive input
// through it.
plat::headless::HeadlessBackend* hb = nullptr;

// Each base gets two structures, of types 48 and 44, and Set_ActualTgts is told both exist. The
// base is then appended to the given table.
base* make_base(base** table, int& qty, int kind, int id, int x, int y, int side)
{
    auto* b = new base();
    b->kind = kind;
    b->site_id = id;
    b->pos.x = x;
    b->pos.y = y;
    b->allegiance = static_cast<int8_t>(side);
    std::snprintf(b->name, sizeof b->name, "SITE %d", id);
    for (int type : {48, 44}) {
        auto* t = new target();
        t->type = type;
        b->targets[b->target_qty++] = t;
    }
    b->Set_ActualTgts(b->target_qty);
    table_append(table, qty, MAX_BASE_TABLE, b);
    return b;
}

void make_world()
{
    // The static flag keeps the backend, screen and tables from being set up again when the
    // framework reruns a benchmark.
    static bool made = false;
    if (made)
        return;
    made = true;
    hb = new plat::headless::HeadlessBackend();
    hb->install();
    hb->set_empty_poll_limit(1000000);
    fg_setmode(24);
    fg_vbinit();
    Initialize_WEP_Data();
    Initialize_AC_Data();
    Initialize_AC_Data2();
    Initialize_AC_Data3();
    Global_Mode = 1;
    Global_Reserved_Sanctity = 1;
    world_status_conf[1] = 8;
    // 150 bases numbered 0 to 149, as many as the base table holds, and the
    // other sites numbered after them.
    int id = 0;
    // Airfields take ids from 0 and ports continue the count, with sides alternating by i % 2. For
    // example, airfield 1 sits at (57, 73) on side 1. The other sites take the ids after the
    // bases.
    for (int i = 0; i < LIMIT_AIRFIELDS; ++i)
        make_base(Airbase, airbase_qty, SITE_AIRFIELD, id++, 20 + (i * 37) % 360, 20 + (i * 53) % 330,
                  i % 2);
    for (int i = 0; i < LIMIT_BASES - LIMIT_AIRFIELDS; ++i)
        make_base(Port, port_qty, SITE_PORT, id++, 25 + (i * 41) % 350, 25 + (i * 29) % 320, i % 2);
    for (int i = 0; i < MAX_OTHER_TGTS; ++i) {
        auto* s = new Target_Site();
        s->kind = i % 18;
        s->site_id = id++;
        s->allegiance = static_cast<int8_t>(i % 2);
        s->pos.x = 10 + (i * 13) % 380;
        s->pos.y = 10 + (i * 17) % 340;
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
    }
    // Three waypoints 5 apart eastward, hours 8 to 10, with action 7 on the middle one.
    auto route = [](flight* f, int x, int y) {
        for (int k = 0; k < 3; ++k) {
            FULL_WYPT_TYPE w;
            w.index = k;
            w.x = x + 5 * k;
            w.y = y;
            w.action = k == 1 ? 7 : 0;
            w.hour = 8 + k;
            f->Add_waypoint(w);
        }
    };
    int number = 0;
    // 50 enemy tanker patrols, and 1,000 tanker flights of the side.
    for (int i = 0; i < 50; ++i) {
        auto* m = new plane_mission();
        m->number = number++;
        m->allegiance = 1;
        m->mis_type = 8;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        m->create_new_flight();
        m->flights[0]->task = 4;
        m->flights[0]->allegiance = 1;
        route(m->flights[0], 50 + i * 5, 200);
    }
    // Flights fill missions MAX_MEMBERS at a time. The k bound stops at 1000 flights in all, so
    // the last mission holds only the remainder.
    for (int i = 0; i < 1000 / MAX_MEMBERS + 1; ++i) {
        auto* m = new plane_mission();
        m->number = number++;
        m->allegiance = 0;
        m->mis_type = 8;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        for (int k = 0; k < MAX_MEMBERS && i * MAX_MEMBERS + k < 1000; ++k) {
            m->create_new_flight();
            m->flights[k]->task = 4;
            m->flights[k]->allegiance = 0;
            route(m->flights[k], 30 + (i * 7) % 300, 30 + (k * 50) % 300);
        }
    }
    // Only plane missions exist here, so the mission count equals their table count.
    Num_Missions = Qty_Pl_Ms;
    // 15,000 units, 60 fighters of them at the first NATO airbase.
    for (int i = 0; i < MAX_MOBILES; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        // The first 60 units are type 7 on side 0, owned by and placed at Airbase[0]. The rest are
        // type 60 on side 1 with no home, their medium cycling by i % 3.
        u->medium = i < 60 ? 0 : static_cast<int8_t>(i % 3);
        u->type = i < 60 ? 7 : 60;
        u->allegiance = i < 60 ? 0 : 1;
        u->home_site = i < 60 ? 0 : -1;
        u->owning_site = i < 60 ? Airbase[0] : nullptr;
        u->pilot.pos = i < 60 ? Airbase[0]->pos : THR_POS_TYPE{};
        enter_mobile(u);
    }
}

// The half-built mission the target picker reads.
plane_mission* half_built()
{
    air_mission_request r;
    r.side = 0;
    r.mis_type = 3;
    r.start_base = 0;
    return make_half_built_mission(r);
}

// The half-built mission is made once outside the loop and discarded after it. Each iteration arms
// Enter for the next box so that Get_base returns. Fresh output variables are used every time.
void BM_TargetPickerOpening(benchmark::State& state)
{
    make_world();
    plane_mission* m = half_built();
    for (auto _ : state) {
        hb->wait_for(plat::kEventBox).key(13, 0);
        THR_POS_TYPE pos;
        int category = -1;
        mobiletypes aircraft = 0;
        WPT_THR_POS_TYPE via;
        benchmark::DoNotOptimize(Get_base(0, 1, 18, &pos, &category, true, &aircraft, &via));
    }
    discard_half_built(m);
}
BENCHMARK(BM_TargetPickerOpening)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterClick(benchmark::State& state)
{
    make_world();
    // The screen is saved once before the loop and put back after the marks are cleared. Each
    // iteration selects the next site in turn, wrapping at the end of the copied Target list.
    map_picker pk(116);
    pk.save_screen();
    std::vector<Target_Site*> sites(Target, Target + other_tgt_qty);
    THR_POS_TYPE pos;
    int i = 0;
    for (auto _ : state) {
        pk.select_site(sites, i, &pos);
        pk.draw_panel(116, 226, 89, 215, {{123, 94, sites[i]->name}, {123, 104, "OCCUPATION: NATO"}});
        i = (i + 1) % static_cast<int>(sites.size());
    }
    map_picker::clear_marks(sites);
    pk.restore_screen();
}
BENCHMARK(BM_RedrawAfterClick)->Unit(benchmark::kMicrosecond);

void BM_BuildFiveFlightMission(benchmark::State& state)
{
    make_world();
    // The success box without a screen goes to the console: kept out of the
    // figures.
    fg_setmode(3);
    std::FILE* muted = std::freopen("/dev/null", "w", stderr);
    (void)muted;
    // Every iteration builds a new request and half-built mission with five included flight kinds.
    // build_air_mission must return 1, or the run stops with an error.
    for (auto _ : state) {
        air_mission_request r;
        r.side = 0;
        r.mis_type = 3;
        r.start_base = 0;
        r.S = Airbase[0]->pos;
        r.D = Airbase[1]->pos;
        r.picked = 1;
        r.target_kind = 18;
        for (int t : {0, 1, 2, 3, 9})
            r.included[t] = true;
        plane_mission* m = make_half_built_mission(r);
        if (build_air_mission(m, r) != 1) {
            state.SkipWithError("mission refused");
            break;
        }
        state.PauseTiming();
        // The new mission is the last entry in the plane table. Deleting it untimed keeps the
        // table at the same size for every iteration.
        del_air_miss(Qty_Pl_Ms - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildFiveFlightMission)->Unit(benchmark::kMillisecond);

}  // namespace
