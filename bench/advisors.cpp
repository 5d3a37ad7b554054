// The air advisor's review of every side on a plan at the tables' limits:
// 150 bases (120 airfields and 30 ports, numbered 0 to 149) and 600 other
// sites of six sides in two blocs, 15,000 units and 1,000 missions. Every finding box is drawn and answered
// No by script, every summary box OK; NATO has findings, so no summary
// waits its second.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "limit_sites.h"
#include "campaign/advisors/advisor.h"
#include "model/alleg_array.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/target.h"
#include "model/units.h"
#include "kit/modal.h"
#include "kit/msgbox.h"

namespace {

// One row per side, joined to the side's slot in Alleg_Array below. Column 1 + b holds that side's
// attitude toward side b. Column 0 is never written and keeps the zero of static storage.
signed char attitude[ALLEG_SIDES][ALLEG_ROW];

THR_POS_TYPE at(int x, int y)
{
    THR_POS_TYPE p;
    p.x = x;
    p.y = y;
    return p;
}

// Spreads site numbers over the map with two different strides, so both coordinates fall in
// 10..389. For example, n = 5 gives x = 10 + 185 = 195 and y = 10 + 455 % 380 = 85.
THR_POS_TYPE site_pos(int n)
{
    return at(10 + (n * 37) % 380, 10 + (n * 91) % 380);
}

// Airfields and ports are appended to the Airbase and Port tables, and every other kind goes to
// Target. Because make_plan creates sites in number order, a base's number is also its index in
// the combined base numbering. Sides cycle through 0..5 by n % 6, and the name is cut to the size
// of the name field.
Target_Site* make_site(int kind, int n)
{
    Target_Site* s = nullptr;
    if (kind == SITE_AIRFIELD || kind == SITE_PORT) {
        auto* b = new base();
        table_append(kind == SITE_AIRFIELD ? Airbase : Port, kind == SITE_AIRFIELD ? airbase_qty : port_qty,
                     MAX_BASE_TABLE, b);
        s = b;
    } else {
        s = new Target_Site();
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
    }
    s->kind = kind;
    // A base's id is its number in the base table; other sites have none.
    s->site_id = n < LIMIT_BASES ? n : -1;
    s->allegiance = static_cast<int8_t>(n % 6);
    s->pos = site_pos(n);
    std::snprintf(s->name, sizeof s->name, "SITE%d", n);
    return s;
}

void make_plan()
{
    // The static flag builds the plan only once, even if the framework calls the benchmark
    // function more than once. Without it, every table would be appended to again.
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
    world_status_conf[1] = 8;
    // Sides 0, 2, 3 with NATO; 4, 5 with Russia.
    for (int a = 0; a < ALLEG_SIDES; ++a) {
        Alleg_Array[a] = attitude[a];
        for (int b = 0; b < ALLEG_SIDES; ++b) {
            // Sides in the same bloc, including a side toward itself, get 100; sides in opposite
            // blocs get -100.
            const bool west_a = a == 0 || a == 2 || a == 3, west_b = b == 0 || b == 2 || b == 3;
            attitude[a][1 + b] = static_cast<signed char>(west_a == west_b ? 100 : -100);
        }
    }

    static const int other_kinds[] = {2, 3, 14, 17, 5, 16, 4, 1};
    // The three loops number sites without gaps: airfields first, then ports up to LIMIT_BASES,
    // then all other sites up to LIMIT_SITES. The other kinds cycle by n % 8.
    for (int n = 0; n < LIMIT_AIRFIELDS; ++n)
        make_site(SITE_AIRFIELD, n);
    for (int n = LIMIT_AIRFIELDS; n < LIMIT_BASES; ++n)
        make_site(SITE_PORT, n);
    for (int n = LIMIT_BASES; n < LIMIT_SITES; ++n)
        make_site(other_kinds[n % 8], n);

    // Units: fighters, Wild Weasels and surveillance aircraft homed at the
    // airfields; ground air defence at the other sites; ships at the ports.
    static const int air_types[] = {5, 5, 5, 18, 14, 15, 4};
    for (int i = 0; i < MAX_MOBILES; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        const int side = i % 6;
        // i % 3 splits the pool into thirds. Air units are spread over the airfields by i / 3.
        // Their type changes every 18 values of i, which is every 6 air units; for example, i = 18
        // goes to airfield 6 with air_types[1]. An air unit takes its airfield's side rather than
        // i % 6.
        if (i % 3 == 0) {
            const int field = (i / 3) % LIMIT_AIRFIELDS;
            u->type = air_types[(i / 18) % 7];
            u->medium = MEDIUM_AIR;
            u->home_site = static_cast<int8_t>(Airbase[field]->site_id);
            u->pilot.pos = Airbase[field]->pos;
            u->allegiance = Airbase[field]->allegiance;
        } else if (i % 3 == 1) {
            const Target_Site* s = Target[(i / 3) % MAX_OTHER_TGTS];
            u->type = 52;
            u->medium = MEDIUM_GROUND;
            u->pilot.pos = s->pos;
            u->allegiance = s->allegiance;
        } else {
            u->type = 38;
            u->medium = MEDIUM_SEA;
            // Ships cycle over the ports and take side i % 6. Ground units instead take the side
            // of their site.
            u->pilot.pos = Port[(i / 3) % port_qty]->pos;
            u->allegiance = side;
        }
        u->purpose = unit_purpose(u->type);
        // Every tenth unit is reserved. This covers air, ground and sea units alike.
        u->status = i % 10 == 0 ? UNIT_RESERVED : UNIT_OK;
        enter_mobile(u);
    }

    // 1,000 missions: 600 air of the types the checks look at, 200 sea
    // convoys with a supply group, 200 ground air-defence missions.
    static const int air_kinds[] = {3, 4, 9, 12, 16, 6, 7, 8, 2, 22, 11, 1};
    for (int n = 0; n < 1000; ++n) {
        const int side = n % 6;
        // The target is a site position picked by stride 7 over all site numbers. The start
        // airfield is picked by stride 13 over the airfields.
        const THR_POS_TYPE target = site_pos((n * 7) % LIMIT_SITES);
        if (n < 600) {
            auto* m = new plane_mission();
            m->number = n;
            m->allegiance = side;
            m->mis_type = air_kinds[n % 12];
            m->start_site = (n * 13) % LIMIT_AIRFIELDS;
            table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
            static const int tasks[] = {2, 2, 8, 8, 7, 5, 6, 4, 8, 2, 3, 8};
            for (int k = 0; k < 2; ++k) {
                m->create_new_flight();
                flight* f = m->flights[k];
                // The lead flight's task is read from the tasks table at the same index as its
                // mission type, and the second flight gets task 0. Missions are numbered by n, so
                // 600 + n % 200 always names one of the ship missions 600..799.
                f->task = k == 0 ? tasks[n % 12] : 0;
                f->count = 2;
                f->allegiance = side;
                f->tgt_mission = 600 + (n % 200);
                for (int w = 0; w < 3; ++w) {
                    // Each flight has three waypoints: the start airfield, the target, and the
                    // start airfield again, one hour apart from 8:00.
                    FULL_WYPT_TYPE wp = wypt_from_pos(w == 1 ? target : Airbase[m->start_site]->pos, w);
                    wp.hour = 8 + w;
                    f->Add_waypoint(wp);
                }
                // Each flight gets its own heap copy of the target position and a name of six
                // letters plus terminator in an 8-byte buffer.
                f->tgt_area_pos = new THR_POS_TYPE(target);
                f->tgt_area_name = new char[8]{'T', 'A', 'R', 'G', 'E', 'T', 0, 0};
            }
        } else if (n < 800) {
            auto* m = new ship_mission();
            m->number = n;
            m->allegiance = side;
            m->mis_type = 5;
            table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, m);
            for (int k = 0; k < 2; ++k) {
                m->create_new_group();
                group* g = m->groups[k];
                g->task = k == 0 ? 0 : 12;
                g->count = 2;
                g->pos = target;
                for (int w = 0; w < 3; ++w) {
                    // Each convoy group steps 20 north per waypoint, wrapping at 400, three hours
                    // apart. The second group carries task 12.
                    FULL_WYPT_TYPE wp = wypt_from_pos(at(target.x, (target.y + 20 * w) % 400), w);
                    wp.hour = 8 + 3 * w;
                    g->Add_waypoint(wp);
                }
            }
        } else {
            auto* m = new ground_mission();
            m->number = n;
            m->allegiance = side;
            m->mis_type = 10;
            table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, m);
            // Ground missions have one group of three at the target and no waypoints.
            m->create_new_group();
            m->groups[0]->count = 3;
            m->groups[0]->pos = target;
        }
        ++Num_Missions;
    }
}

// Answers every box from now on: OK for a message box, No for a question.
struct answers {
    // The boxes vector is filled through box_record. Each answer clears it, so back() is always
    // the box just shown.
    plat::headless::HeadlessBackend& hb;
    std::vector<shown_box>& boxes;
    long shown = 0;

    // Arms a one-shot wait for the next box event, and the marker re-arms it from inside its
    // callback. That is why a single call before the timing loop answers every box.
    void next()
    {
        hb.wait_for(plat::kEventBox).marker([this] {
            ++shown;
            const shown_box& b = boxes.back();
            // A one-button box is closed with Enter (key 13). For the others, the box height is
            // rebuilt as box_row() × (lines + 6) with regsys selected, and the box is centred
            // vertically. The click lands 16 pixels left of the screen centre, 21 pixels above the
            // box's bottom edge.
            if (b.buttons == 1) {
                hb.key(13, 0);
            } else {
                fgf_select(regsys);
                const int H = box_row() * (static_cast<int>(b.lines.size()) + 6);
                const int top = fg_getmaxy() / 2 - H / 2;
                hb.click(fg_getmaxx() / 2 - 24 + 8, top + H - 25 + 4);
            }
            boxes.clear();
            next();
        });
    }
};

// Sets box_record to a local vector, arms the answerer, then times whole advisor runs. The record
// pointer is cleared before the vector goes out of scope. The boxes counter is the number of
// answered boxes divided by the number of runs.
void BM_AirAdvisorAllSides(benchmark::State& state)
{
    bench_desktop::Desktop desktop;
    make_plan();
    std::vector<shown_box> boxes;
    box_record = &boxes;
    answers a{desktop.hb, boxes};
    a.next();
    long runs = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Advisor_Dlg(0, 7, advisor_dp, 2, 0));
        ++runs;
    }
    box_record = nullptr;
    state.counters["boxes"] = static_cast<double>(a.shown) / static_cast<double>(runs);
}
BENCHMARK(BM_AirAdvisorAllSides)->Unit(benchmark::kMillisecond);

}  // namespace
