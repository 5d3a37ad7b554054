// Growing missions in a full campaign: 15,000 units and 999 missions. The
// advisors call the add operations in loops, so each one must stay cheap:
// add_flight with a tanker search, add_air_flight and the two group adds.
// Every iteration takes back what it added (untimed).
#include <benchmark/benchmark.h>

#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/units.h"
#include "model/zone.h"
#include "model/lists.h"
#include "planning/add_flights.h"

namespace {

constexpr int UNITS = 15000;
constexpr int MISSIONS = 999;
constexpr int BASES = 40;

base* new_base(int kind, int id, int x, int y, base** table, int& qty)
{
    auto* b = new base();
    b->kind = kind;
    b->site_id = id;
    b->pos.x = x;
    b->pos.y = y;
    b->supply = 6000;
    table_append(table, qty, MAX_BASE_TABLE, b);
    return b;
}

void route(flight* f, std::initializer_list<FULL_WYPT_TYPE> wpts)
{
    for (FULL_WYPT_TYPE w : wpts) {
        w.index = f->wpt_count;
        f->Add_waypoint(w);
    }
    f->pos.x = f->wpts[0]->x;
    f->pos.y = f->wpts[0]->y;
}

FULL_WYPT_TYPE wpt(int x, int y, int action, int h, int m = 0)
{
    FULL_WYPT_TYPE w;
    w.x = x;
    w.y = y;
    w.alt = action == 0 ? 80 : 0;
    w.action = action;
    w.hour = h;
    w.minute = m;
    return w;
}

// The campaign: NATO airbases 0..39 along the south, their ports, units
// spread over them (the ones the benchmarks take last in the pool), 996 air
// missions (a NATO tanker first), one sea and two ground missions.
struct world {
    base* home = nullptr;
    base* port = nullptr;
    int far_mission = -1;  // needs the tanker
};

world& make_world()
{
    static world w;
    Initialize_WEP_Data();
    Initialize_AC_Data();
    Initialize_AC_Data2();
    Initialize_AC_Data3();
    Global_Mode = 1;
    // Reserves used freely: the allocation then reports the range of the
    // aircraft that fall short, and the tanker search runs.
    Global_Reserved_Sanctity = 1;
    world_status_conf[0] = 1;
    world_status_conf[1] = 8;
    for (int i = 0; i < BASES; ++i)
        new_base(SITE_AIRFIELD, i, 10 + 9 * i, 30, Airbase, airbase_qty);
    w.home = Airbase[0];
    w.port = new_base(SITE_PORT, 100, 60, 20, Port, port_qty);

    const int types[] = {6, 7, 8, 9, 10, 18};
    for (int i = 0; i < UNITS - 40; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = MEDIUM_AIR;
        u->type = types[i % 6];
        u->home_site = static_cast<int8_t>(1 + i % (BASES - 1));
        u->pilot.pos = Airbase[1 + i % (BASES - 1)]->pos;
        u->purpose = 7;
        enter_mobile(u);
    }
    auto add = [](int medium, int type, int home, int x, int y) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = static_cast<int8_t>(medium);
        u->type = type;
        u->home_site = static_cast<int8_t>(home);
        u->pilot.pos.x = x;
        u->pilot.pos.y = y;
        u->purpose = unit_purpose(type);
        enter_mobile(u);
    };
    for (int i = 0; i < 20; ++i)
        add(MEDIUM_AIR, 5, 0, w.home->pos.x, w.home->pos.y);  // SLX at the home base
    for (int i = 0; i < 10; ++i)
        add(MEDIUM_SEA, 38, 100, w.port->pos.x, w.port->pos.y);
    for (int i = 0; i < 10; ++i)
        add(MEDIUM_GROUND, 52, -1, 200, 100);

    int number = 0;
    auto air = [&](int mis_type, int start) {
        auto* m = new plane_mission();
        m->number = number++;
        m->mis_type = mis_type;
        m->start_site = start;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        ++Num_Missions;
        return m;
    };
    plane_mission* tanker = air(8, 1);
    tanker->create_new_flight();
    route(tanker->flights[0], {wpt(19, 30, 1, 8), wpt(10, 290, 6, 9), wpt(19, 30, 2, 16)});
    for (int i = 1; i < MISSIONS - 3; ++i) {
        plane_mission* m = air(3, i % BASES);
        m->create_new_flight();
        const base* b = Airbase[i % BASES];
        route(m->flights[0], {wpt(b->pos.x, b->pos.y, 1, 9), wpt(b->pos.x + 20, 100, 0, 10),
                              wpt(b->pos.x, b->pos.y, 2, 11)});
    }
    // The last air mission flies from the home base 698 miles north.
    plane_mission* far = air(3, 0);
    far->create_new_flight();
    route(far->flights[0], {wpt(10, 30, 1, 10), wpt(10, 303, 8, 11), wpt(10, 30, 2, 12)});
    w.far_mission = Qty_Pl_Ms - 1;

    auto* sm = new ship_mission();
    sm->number = number++;
    sm->start_site = 100;
    table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, sm);
    sm->create_new_group();
    group* g = sm->groups[0];
    g->Airbase_Number = 100;
    g->pos = w.port->pos;
    for (FULL_WYPT_TYPE p : {wpt(60, 20, 15, 9), wpt(80, 10, 0, 10), wpt(60, 20, 2, 12)}) {
        p.index = g->wpt_count;
        g->Add_waypoint(p);
    }
    auto* gm = new ground_mission();
    gm->number = number++;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, gm);
    gm->create_new_group();
    gm->groups[0]->pos.x = 200;
    gm->groups[0]->pos.y = 100;
    gm->groups[0]->Add_waypoint(wpt(200, 100, 0, 9));
    Num_Missions += 2;
    return w;
}

world& make_world_once()
{
    static world& w = make_world();
    return w;
}

// Takes back the list row of the member just added, and the zone weights
// (a tied unit weighs twice until the zones are rebuilt).
void take_back_row(shrt_mis_desc** rows, int& total)
{
    delete rows[--total];
    rows[total] = nullptr;
    reset_zone_array();
}

void BM_AddFlightWithTanker(benchmark::State& state)
{
    world& w = make_world_once();
    plane_mission* m = plane_miss[w.far_mission];
    flight* lead = m->flights[0];
    FULL_WYPT_TYPE route[3];
    for (int i = 0; i < 3; ++i)
        route[i] = *lead->wpts[i];
    for (auto _ : state) {
        if (add_flight(2, 0, 0, w.far_mission, 0) != 1 || m->partner_mission != 0) {
            state.SkipWithError("no flight with a tanker");
            break;
        }
        state.PauseTiming();
        m->partner_mission = -1;
        m->delete_flight(1);
        // The mission's re-timing moved the lead flight and the flight was
        // paid for: both start again.
        for (int i = 0; i < 3; ++i)
            *lead->wpts[i] = route[i];
        w.home->supply = 6000;
        take_back_row(air_mssns, Total_Air_Flights);
        state.ResumeTiming();
    }
}

void BM_AddAirFlight(benchmark::State& state)
{
    world& w = make_world_once();
    GAM_Subscript = w.far_mission;
    plane_mission* m = plane_miss[w.far_mission];
    for (auto _ : state) {
        if (add_air_flight() != 1) {
            state.SkipWithError("no flight");
            break;
        }
        state.PauseTiming();
        m->delete_flight(1);
        take_back_row(air_mssns, Total_Air_Flights);
        state.ResumeTiming();
    }
}

// Adds a group to entry 0 of a group mission table and takes it back.
template <class M>
void add_group_loop(benchmark::State& state, M* const* table, int (*add)(), shrt_mis_desc** rows, int& total)
{
    make_world_once();
    for (auto _ : state) {
        if (add() != 1) {
            state.SkipWithError("no group");
            break;
        }
        state.PauseTiming();
        table[0]->delete_group(1);
        take_back_row(rows, total);
        state.ResumeTiming();
    }
}

void BM_AddSeaGroup(benchmark::State& state)
{
    GSM_Subscript = 0;
    add_group_loop(state, ship_miss, add_sea_group, sea_mssns, Total_Sea_Groups);
}

void BM_AddGroundGroup(benchmark::State& state)
{
    GGM_Subscript = 0;
    add_group_loop(state, ground_miss, add_grd_group, grd_mssns, Total_Grd_Groups);
}

BENCHMARK(BM_AddFlightWithTanker)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddAirFlight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddSeaGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddGroundGroup)->Unit(benchmark::kMicrosecond);

}  // namespace
