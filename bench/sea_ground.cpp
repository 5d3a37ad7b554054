// The sea and ground planning's heavy steps: the ground-zone picker opening
// with all 1,600 cells offered and 15,000 units tallied, the road route of
// the longest walk (one that never arrives and fills its 160 places), and
// the Mission Details dialog opened, drawn and closed.
#include <benchmark/benchmark.h>

#include <cstring>

#include "files/mission_file.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/roads.h"
#include "model/units.h"
#include "platform/fg.h"
#include "platform/headless/headless.h"
#include "planning/ground_wizard.h"
#include "planning/zone_picker.h"
#include "views/dialogs/mission_details.h"

namespace {

plat::headless::HeadlessBackend* hb = nullptr;

// The world is built only once per process, on the first call; every later call returns at once.
// Each benchmark therefore runs on the state the earlier ones left behind, including the road
// blocs that BM_LongestRoadRoute sets.
void make_world()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    // The backend is created here, installed, and never deleted, so it stays the layer's backend
    // for the whole run.
    hb = new plat::headless::HeadlessBackend();
    hb->install();
    hb->set_empty_poll_limit(1000000);
    fg_setmode(24);
    fg_vbinit();
    Global_Mode = 1;
    Global_Reserved_Sanctity = 1;
    std::memset(Alleg_Mtx, 0, sizeof Alleg_Mtx);
    // Fills the whole pool with ground units of side 0. Their types cycle through 49 to 71 (49 + i
    // % 23), and they sit in a 10 x 10 cluster at x 5..14, y 386..395.
    for (int i = 0; i < MAX_MOBILES; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = MEDIUM_GROUND;
        u->type = 49 + i % 23;
        u->allegiance = 0;
        u->pilot.pos.x = 5 + i % 10;
        u->pilot.pos.y = 395 - i % 10;
        enter_mobile(u);
    }
    // A single ground mission, number 0, holding one group of two type-52 units with task 8.
    auto* m = new ground_mission();
    m->number = 0;
    m->mis_type = 1;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, m);
    m->create_new_group();
    group* g = m->groups[0];
    g->task = 8;
    g->count = 2;
    g->unit_type = 52;
    // Twenty waypoints, one per hour: x runs from 100 to 119 along y 100.
    for (int k = 0; k < 20; ++k) {
        FULL_WYPT_TYPE w;
        w.index = k;
        w.x = 100 + k;
        w.y = 100;
        w.hour = k;
        g->Add_waypoint(w);
    }
    Num_Missions = 1;
    GGM_Subscript = 0;
}

void BM_ZonePickerOpening(benchmark::State& state)
{
    make_world();
    for (auto _ : state) {
        // Queues the Enter key (13) for the next event box, so the picker returns on its own each
        // iteration instead of waiting for input.
        hb->wait_for(plat::kEventBox).key(13, 0);
        THR_POS_TYPE pos;
        benchmark::DoNotOptimize(Get_grd_zone(0, 0, 22, &pos));
    }
}
BENCHMARK(BM_ZonePickerOpening)->Unit(benchmark::kMillisecond);

void BM_LongestRoadRoute(benchmark::State& state)
{
    make_world();
    set_ground_blocs();
    THR_POS_TYPE from, to;
    from.x = route[0].x;
    from.y = route[0].y;
    to.x = route[21].x;  // the island: the walk runs to its 160 places
    to.y = route[21].y;
    // Receives the route's places; it is sized to the waypoint limit.
    int nodes[MAX_WPTS];
    for (auto _ : state)
        benchmark::DoNotOptimize(ground_road_route(from, to, 0, 13, nodes));
}
BENCHMARK(BM_LongestRoadRoute)->Unit(benchmark::kMicrosecond);

void BM_MissionDetailsOpenDrawClose(benchmark::State& state)
{
    make_world();
    for (auto _ : state) {
        hb->wait_for(plat::kEventBox).key(13, 0);
        benchmark::DoNotOptimize(miss_dtl_dlg(5));
    }
}
BENCHMARK(BM_MissionDetailsOpenDrawClose)->Unit(benchmark::kMillisecond);

}  // namespace
