// One mission built without dialogs per medium, in a plan of 15,000 units
// and 999 missions: a ground supply convoy over the built-in roads, a strike
// with escort and WW, a sea patrol. Each built mission is deleted again
// outside the timing.
#include <benchmark/benchmark.h>

#include "campaign/mission_builder.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/roads.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/target.h"
#include "model/units.h"
#include "model/zone.h"
#include "kit/msgbox.h"

namespace {

constexpr int UNITS = MAX_MOBILES;
constexpr int MISSIONS = 999;

base* airfield = nullptr;
base* port = nullptr;
Target_Site* depot = nullptr;
Target_Site* town = nullptr;
Target_Site* destination = nullptr;

template <class T>
T* site(T* s, int kind, int x, int y, int id)
{
    s->kind = kind;
    s->pos.x = x;
    s->pos.y = y;
    s->site_id = id;
    s->supply = 6000;
    return s;
}

void unit(int medium, int type, int home, const THR_POS_TYPE& at)
{
    auto* u = new FULL_MOBILE_TYPE();
    u->medium = static_cast<int8_t>(medium);
    u->type = type;
    u->home_site = static_cast<int8_t>(home);
    u->purpose = unit_purpose(type);
    u->pilot.pos = at;
    enter_mobile(u);
}

void make_world()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    Initialize_WEP_Data();
    Initialize_AC_Data();
    Initialize_AC_Data2();
    Initialize_AC_Data3();
    Global_Mode = 1;
    Global_Reserved_Sanctity = 1;
    world_status_conf[0] = 1;
    world_status_conf[1] = 8;

    airfield = site(new base(), SITE_AIRFIELD, 100, 100, 1);
    table_append(Airbase, airbase_qty, MAX_BASE_TABLE, airfield);
    port = site(new base(), SITE_PORT, 226, 64, 2);
    port->circuit = 1;
    port->junction = 3;
    table_append(Port, port_qty, MAX_BASE_TABLE, port);
    base* far_port = site(new base(), SITE_PORT, 236, 186, 3);
    far_port->circuit = 1;
    far_port->junction = 6;
    table_append(Port, port_qty, MAX_BASE_TABLE, far_port);
    town = site(new Target_Site(), 5, 150, 130, 4);
    town->allegiance = 1;
    town->targets[0] = new target();
    town->targets[0]->type = 12;
    town->target_qty = 1;
    town->Set_ActualTgts(1);
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, town);
    // The convoy runs between two road nodes of the main network.
    depot = site(new Target_Site(), 2, route[0].x + 1, route[0].y + 1, 5);
    depot->idle_supply_units[MEDIUM_GROUND] = 6;
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, depot);
    destination = site(new Target_Site(), 2, route[6].x + 1, route[6].y + 1, 6);
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, destination);

    // 200 aircraft at the airfield, 60 warships at the port, 60 trucks at
    // the depot, the rest of the pool elsewhere.
    THR_POS_TYPE elsewhere;
    elsewhere.x = 300;
    elsewhere.y = 300;
    for (int i = 0; i < UNITS; ++i) {
        if (i < 200)
            unit(MEDIUM_AIR, 5, 1, airfield->pos);
        else if (i < 260)
            unit(MEDIUM_SEA, 38, 2, port->pos);
        else if (i < 320)
            unit(MEDIUM_GROUND, 49, -1, depot->pos);
        else
            unit(i % 3, i % 3 == 0 ? 8 : i % 3 == 1 ? 55 : 40, 9, elsewhere);
    }

    // 999 missions of one member each, in the three tables.
    for (int n = 0; n < MISSIONS; ++n) {
        FULL_WYPT_TYPE w;
        w.x = 300;
        w.y = 300;
        if (n % 3 == 0) {
            auto* m = new plane_mission();
            m->number = n;
            m->mis_type = 4;
            table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
            m->create_new_flight();
            m->flights[0]->Add_waypoint(w);
        } else if (n % 3 == 1) {
            auto* m = new ground_mission();
            m->number = n;
            m->mis_type = 17;
            table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, m);
            m->create_new_group();
            m->groups[0]->Add_waypoint(w);
        } else {
            auto* m = new ship_mission();
            m->number = n;
            m->mis_type = 1;
            table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, m);
            m->create_new_group();
            m->groups[0]->Add_waypoint(w);
        }
        ++Num_Missions;
    }
    box_record = nullptr;
}

// Times build(), then deletes the built mission with undo() and recounts
// the zone weights (a built aircraft weighs twice on its zone and its
// deletion takes one weight back) outside the timing.
template <class Build, class Undo>
void build_and_undo(benchmark::State& state, Build build, Undo undo)
{
    make_world();
    for (auto _ : state) {
        const int built = build();
        state.PauseTiming();
        if (!built) {
            state.SkipWithError("mission refused");
            break;
        }
        undo();
        reset_zone_array();
        state.ResumeTiming();
    }
}

void BM_GroundConvoy(benchmark::State& state)
{
    build_and_undo(
        state,
        [] { return Create_Mission(MEDIUM_GROUND, 0, 17, -1, depot->pos, destination->pos, -1, -1, -1, -1, 0); },
        [] { del_grd_miss(Qty_Gr_Ms - 1); });
}

void BM_AirStrike(benchmark::State& state)
{
    build_and_undo(
        state, [] { return Create_Mission(MEDIUM_AIR, 0, 4, -1, airfield->pos, town->pos, 0, -1, -1, -1, 0); },
        [] { del_air_miss(Qty_Pl_Ms - 1); });
}

void BM_SeaPatrol(benchmark::State& state)
{
    THR_POS_TYPE to;
    to.x = 236;
    to.y = 186;
    build_and_undo(
        state, [to] { return Create_Mission(MEDIUM_SEA, 0, 1, -1, port->pos, to, 0, -1, -1, -1, 0); },
        [] { del_sea_miss(Qty_Sh_Ms - 1); });
}

}  // namespace

BENCHMARK(BM_GroundConvoy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AirStrike)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeaPatrol)->Unit(benchmark::kMicrosecond);
