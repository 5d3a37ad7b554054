// Allocation and synchronisation of an air mission of six flights at a busy
// airbase: 500 aircraft based there and a reservation table that the
// mission fills to its 240 entries.
#include <benchmark/benchmark.h>

#include "model/flight.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/units.h"
#include "model/zone.h"
#include "model/delete_missions.h"
#include "model/lists.h"

namespace {

constexpr int AIRCRAFT = 500;
constexpr int FLIGHTS = 6;
// This leaves exactly two reservations per flight. Six flights therefore bring the base's table to
// MAX_TSLOTS.
constexpr int OTHER_RESERVATIONS = MAX_TSLOTS - 2 * FLIGHTS;

base* make_world()
{
    Initialize_WEP_Data();
    Initialize_AC_Data();
    Initialize_AC_Data2();
    Initialize_AC_Data3();
    Global_Mode = 1;
    Global_Reserved_Sanctity = 0;
    world_status_conf[0] = 1;
    world_status_conf[1] = 8;
    auto* b = new base();
    b->kind = SITE_AIRFIELD;
    b->site_id = 1;
    b->pos.x = 200;
    b->pos.y = 200;
    table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
    // Other missions' movements every four minutes from midnight on.
    for (int i = 0; i < OTHER_RESERVATIONS; ++i) {
        TIMESLOT_TYPE t;
        // Slot i falls 4·i minutes after midnight, so i = 20 is 1:20. Actions alternate between 1
        // and 2.
        t.hour = static_cast<int8_t>((4 * i) / 60);
        t.minute = static_cast<int8_t>((4 * i) % 60);
        t.action = 1 + i % 2;
        t.mission = i;
        b->Add_Timeslot(t);
    }
    const int types[] = {5, 8, 7, 18, 9, 11, 6};
    // 500 aircraft of seven types in turn, all homed at site 1 and placed on the airfield.
    for (int i = 0; i < AIRCRAFT; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = 0;
        u->type = types[i % 7];
        u->home_site = 1;
        u->pilot.pos = b->pos;
        enter_mobile(u);
    }
    return b;
}

void BM_AllocateAndSynchronise(benchmark::State& state)
{
    // The static pointer builds the airbase and its reservations once for all runs.
    static base* b = make_world();
    const int tasks[FLIGHTS] = {0, 0, 2, 2, 1, 9};
    PILOT_MISSNFILE_TYPE pilot_records[6];
    PILOT_MISSNFILE_TYPE* pilots[6];
    for (int i = 0; i < 6; ++i)
        pilots[i] = &pilot_records[i];
    int filled = 0;
    for (auto _ : state) {
        auto* m = new plane_mission();
        m->number = 999;  // above the other missions, which keep their numbers
        m->mis_type = 4;
        m->start_site = 1;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        ++Num_Missions;
        for (int k = 0; k < FLIGHTS; ++k) {
            m->create_new_flight();
            flight* f = m->flights[k];
            f->task = tasks[k];
            f->home_base = 1;
            // In each call, type -1, count 4, 8:00 (in seconds) and range 500 go in. Get_AC writes
            // back the chosen type and count, which the flight then takes.
            int seat = 0, type = -1, count = 4;
            long time = 8 * 3600L;
            long range = 500;
            if (b->Get_AC(m->mis_type, f->task, m->number, k, &seat, &type, &count, &time, pilots, &range) != 1)
                state.SkipWithError("no aircraft");
            f->ac_type = type;
            f->count = count;
            const int route[4][3] = {{200, 200, 1}, {230, 220, 0}, {260, 240, 8}, {200, 200, 2}};
            for (int w = 0; w < 4; ++w) {
                FULL_WYPT_TYPE p;
                p.index = w;
                p.x = route[w][0];
                p.y = route[w][1];
                p.alt = w == 0 || w == 3 ? 0 : 80;
                p.action = route[w][2];
                f->Add_waypoint(p);
            }
        }
        if (m->synchronize(0) != 1)
            state.SkipWithError("no block");
        benchmark::DoNotOptimize(b->tslot_qty);
        state.PauseTiming();
        // Recorded while the mission still exists, so the counter reports the table the mission
        // filled.
        filled = b->tslot_qty;
        // Deleting the mission untimed gives every iteration the same reservation table and unit
        // pool.
        del_air_miss(m);
        state.ResumeTiming();
    }
    state.counters["reservations"] = filled;
}

BENCHMARK(BM_AllocateAndSynchronise)->Unit(benchmark::kMicrosecond);

}  // namespace
