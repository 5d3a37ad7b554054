// The campaign turn of a continued campaign at the tables' limits: 750
// sites with damaged structures, saved ferry missions of six flights of 30
// waypoints under way, every one of them to be built anew (no live mission
// is left), and 7,500 or 15,000 units whose records the turn matches to free
// units of the pool. The whole turn as a load runs it, the computer's
// planning included, with 700 saved missions and a third of the units free
// at the airfields; and each of the turn's steps on its own, with 1,000
// saved missions and every unit on one.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "limit_sites.h"

#include "campaign/mission_advance.h"
#include "campaign/mission_recreate.h"
#include "campaign/results_intake.h"
#include "campaign/site_repair.h"
#include "campaign/situation.h"
#include "campaign/situation_file.h"
#include "campaign/turn.h"
#include "campaign/turn_index.h"
#include "files/file_services.h"
#include "model/campaign_marker.h"
#include "model/delete_missions.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/site_supply.h"
#include "model/tables.h"
#include "model/target.h"
#include "model/units.h"
#include "model/zone.h"
#include "platform/random.h"

extern int MAX_ZOOM_INT;

namespace {

// The saved missions: 1,000 for the steps; the whole turn runs with fewer,
// so that the computer's planning has room in the mission table.
constexpr int MISSIONS = 1000;
int saved_missions = MISSIONS;
constexpr int FLIGHTS = 6;
// Whether every saved mission's flights land within the period (by 15:15),
// so that the advance ends every one of them.
bool all_land = false;
// The kills the sortie's summary reports, one to each of as many saved
// missions.
int summary_kills = 100;

// The first four structures of a site whole, the others damaged.
int strength_of(int structure)
{
    return structure < 4 ? 100 : 60;
}

// Airfields with a runway, a hangar and fuel; ports with a dock; the others
// with a depot; then other structures, the first four whole, the others
// damaged.
void make_sites()
{
    make_limit_sites([](Target_Site& s, int n) {
        s.pos.y = (n * 91 + n / 400) % 400;
        const bool airfield = s.kind == SITE_AIRFIELD;
        const int first = airfield ? 3 : 1;
        const int own[3] = {airfield ? 48 : s.kind == SITE_PORT ? 63 : 12, 46, 13};
        for (int i = 0; i < 8; ++i) {
            s.targets[i]->type = i < first ? own[i] : 40 + i;
            s.strengths[i] = strength_of(i);
        }
    });
}

// Where flight f of mission m is at the save: under way, at the first point
// of its route, so that the flights are spread over the theatre as a real
// campaign's are and no zone holds more than its capacity.
THR_POS_TYPE place_of(int m, int f)
{
    THR_POS_TYPE p;
    p.x = (m * 7 + f) % 400;
    p.y = (m * 11) % 400;
    return p;
}

// With fewer saved missions than the table holds, a third of the units are
// free at the airfields (two transports to a fighter), for the computer's
// planning; with 1,000 every unit flies.
int flying(int units)
{
    return saved_missions == MISSIONS ? units : units * 2 / 3;
}

const Target_Site* home_of(int i)
{
    return Airbase[i % LIMIT_AIRFIELDS];  // a home's number fits a byte
}

int free_type(int i)
{
    return i % 3 == 2 ? 8 : 14;
}

// The situation saved at day 3, 8:00: the sites as they stand, the units on
// their missions, and 1,000 ferry missions from an airfield of their side to
// another, landing at 16:00 or later.
std::vector<uint8_t> saved_situation(int units)
{
    situation s;
    s.sit_time[0] = 3;
    s.sit_time[1] = 8;
    for (int i = 0; i < airbase_qty; ++i)
        Airbase[i]->supply = 2000;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* t = static_cast<Target_Site*>(d);
        SIT_SITE_TYPE r;
        r.site_type = t->kind;
        std::snprintf(r.name, sizeof r.name, "%s", t->name);
        r.alleg = t->allegiance;
        // Every fourth site short of supply, the others with some to give,
        // when the computer plans.
        r.supply = saved_missions == MISSIONS ? 1500 : t->site_id % 4 == 0 ? 20 : 4000;
        r.tgt_qty = 8;
        for (int j = 0; j < MAX_SIT_TGTS; ++j)
            r.strength[j] = j < 8 ? strength_of(j) : -1;
        r.str_sum = 4 * 100 + 4 * 60;
        s.add_site(r);
    }
    std::vector<int> qty(saved_missions * FLIGHTS, 0);
    for (int i = 0; i < units; ++i) {
        if (i >= flying(units)) {
            SIT_MOBILE_TYPE r;
            std::snprintf(r.name, sizeof r.name, "\"VARNK%d\"", i);
            r.type = free_type(i);
            r.status = 1;
            r.alleg = home_of(i)->allegiance;
            r.strength = 100;
            r.home_site = home_of(i)->site_id;
            r.pos = home_of(i)->pos;
            s.add_mob(r);
            continue;
        }
        const int m = i % saved_missions;
        const int f = i / saved_missions % FLIGHTS;
        SIT_MOBILE_TYPE r;
        std::snprintf(r.name, sizeof r.name, "\"VARNK%d\"", i);
        r.type = 14;
        r.status = 1;
        r.alleg = m % 6;
        r.strength = 100;
        r.slot = static_cast<int8_t>(qty[m * FLIGHTS + f]++);
        r.mission = m;
        r.fg_index = static_cast<int8_t>(f);
        r.home_site = 0;
        r.pos = place_of(m, f);
        s.add_mob(r);
    }
    for (int m = 0; m < saved_missions; ++m) {
        mis_info mi;
        mi.medium = MEDIUM_AIR;
        mi.alleg = m % 6;
        mi.mis_num = m;
        mi.mis_type = MT_FERRY;
        mi.status = 1;
        mi.strt_time[0] = 3;
        mi.strt_time[1] = 8;
        mi.strt_hour = 80;
        mi.end_hour = 200;
        const Target_Site* to = Airbase[(m * 6 + 6) % LIMIT_AIRFIELDS + m % 6];
        for (int f = 0; f < FLIGHTS; ++f) {
            fltgrp g;
            g.task = 12;
            g.qty = qty[m * FLIGHTS + f];
            g.type = 14;
            g.status = 1;
            const THR_POS_TYPE from = place_of(m, f);
            g.pos = from;
            g.route_a = 0;
            g.route_b = 0;
            g.home_base = 0;
            for (int w = 0; w < MAX_WAYPOINTS; ++w) {
                FULL_WYPT_TYPE p;
                p.index = w;
                p.x = w == 0 ? from.x : w == MAX_WAYPOINTS - 1 ? to->pos.x : (m * 7 + w * 13 + f) % 400;
                p.y = w == 0 ? from.y : w == MAX_WAYPOINTS - 1 ? to->pos.y : (m * 11 + w * 17) % 400;
                p.action = w == MAX_WAYPOINTS - 1 ? 2 : 0;
                const long t = 8 * 3600L + w * (all_land ? 900L : 990L + f * 60 + m % 7 * 30);
                p.hour = static_cast<int>(t / 3600);
                p.minute = static_cast<int>(t % 3600 / 60);
                p.second = static_cast<int>(t % 60);
                g.add_wp(p);
            }
            mi.add_FltGrp(g);
        }
        s.add_svd_Missions(mi);
    }
    return encode_situation(s);
}

// The live plan as loaded: the sites damaged as saved, no mission, and every
// unit free at its record's place.
void reset_plan(int units)
{
    clear_missions();
    while (Num_Mobiles > units)
        remove_mobile(Num_Mobiles - 1);
    for (int i = Num_Mobiles; i < units; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "\"VARNK%d\"", i);
        enter_mobile(u);
    }
    for (int i = 0; i < Num_Mobiles; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        const int m = i % saved_missions;
        u->type = 14;
        u->medium = 0;
        u->purpose = 4;
        u->allegiance = m % 6;
        u->status = 1;
        u->strength = 100;
        u->clear_assignment();
        u->flight = nullptr;
        u->group = nullptr;
        u->pilot.pos = place_of(m, i / saved_missions % FLIGHTS);
        if (i >= flying(units)) {
            u->type = free_type(i);
            u->purpose = unit_purpose(free_type(i));
            u->allegiance = home_of(i)->allegiance;
            u->home_site = static_cast<int8_t>(home_of(i)->site_id);
            u->pilot.pos = home_of(i)->pos;
        }
    }
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* t = static_cast<Target_Site*>(d);
        for (int j = 0; j < 8; ++j)
            t->strengths[j] = strength_of(j);
    }
    world_status_conf[0] = 3;
    world_status_conf[1] = 16;
    world_status_conf[2] = 0;
    continuing_cmpn = 1;
    // The load counts the zones afresh before its turn.
    reset_zone_array();
    reset_results_intake();
    plat::rand_reset();
}

void world(int units, int missions = MISSIONS, bool landing = false)
{
    static bool made = false;
    static long long written_for = -1;
    if (!made) {
        static const std::string dir = [] {
            std::string d = (std::filesystem::temp_directory_path() / ("varnok_turn_" + std::to_string(getpid())))
                                .string();
            std::filesystem::create_directories(d);
            std::filesystem::current_path(d);
            return d;
        }();
        set_file_ui_hook([](const std::vector<std::string>& lines) {
            for (const std::string& l : lines)
                std::fprintf(stderr, "%s\n", l.c_str());
        });
        MAX_ZOOM_INT = 9;
        Global_Mode = 1;
        Initialize_WEP_Data();
        Initialize_AC_Data();
        Initialize_AC_Data2();
        Initialize_AC_Data3();
        make_sites();
        made = true;
    }
    const long long key = ((static_cast<long long>(units) * 10000 + missions) * 2 + (landing ? 1 : 0)) * 10000 +
                          summary_kills;
    if (written_for != key) {
        saved_missions = missions;
        all_land = landing;
        const std::vector<uint8_t> bytes = saved_situation(units);
        std::ofstream("CAMPAIGN.SIT", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A summary of the period: its kills, each on a transport of a
        // saved mission of its own (every seventh, counted round the
        // missions saved), then the last collision an hour before its end.
        std::ofstream sum("SUM0.TXT", std::ios::binary);
        sum << "Campaign Time is Day 4 at 08:00:00\r\nCOLLISION TIME AT DAY 4 HOUR 15 MIN 10\r\n";
        for (int k = 0; k < summary_kills; ++k)
            sum << "TARGET MISSION #" << k * 7 % missions << "\r\nTARGET: HERCULES\r\nCOLLISION RESULT DEAD\r\n";
        written_for = key;
    }
    reset_plan(units);
}

// The whole turn as a load runs it, the computer's planning included: 700
// saved missions leave the computer room for its own in the mission table,
// as a campaign at the limits does ("missions" is their number after the
// turn).
void BM_ContinuedTurn(benchmark::State& state)
{
    const int units = static_cast<int>(state.range(0));
    const int missions = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        world(units, missions);
        state.ResumeTiming();
        if (analyze_situation(0) != 1)
            state.SkipWithError("turn not run");
    }
    state.counters["missions"] = Num_Missions;
}
BENCHMARK(BM_ContinuedTurn)
    ->ArgNames({"units", "saved"})
    ->ArgsProduct({{7500, 15000}, {700}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

enum Step { READ, INTAKE, REPAIR_SUPPLY, RECREATE, ADVANCE, VERIFY };

// The turn's steps in order, the one named `timed` timed alone. Every
// iteration builds the world afresh, so the iterations are few.
void time_step(benchmark::State& state, Step timed, int units, int missions, bool landing)
{
    for (auto _ : state) {
        state.PauseTiming();
        world(units, missions, landing);
        auto sit = std::make_unique<situation>();
        Sit = sit.get();
        {
            turn_scope scope;
            // The steps after the timed one are not run.
            auto step = [&](Step s, auto&& run) {
                if (s > timed)
                    return;
                if (s == timed)
                    state.ResumeTiming();
                run();
                if (s == timed)
                    state.PauseTiming();
            };
            step(READ, [] { read_situation(0); });
            step(INTAKE, [] {
                if (read_results_file() == 0)
                    update_named_mobs_fr_cg_file();
            });
            step(REPAIR_SUPPLY, [] {
                repair_sites(0);
                set_site_capacities(0);
                set_site_maxsplys(0);
                supply_restore(0);
                set_site_supply_values(0);
            });
            for (int i = 0; i < Sit->mssn_qty; ++i)
                Sit->mssns[i]->mis_num += 5000;
            for (int i = 0; i < Sit->mob_qty; ++i)
                if (Sit->mobs[i]->mission != -1)
                    Sit->mobs[i]->mission += 5000;
            step(RECREATE, [] {
                for (int i = 0; i < Sit->mssn_qty; ++i)
                    recreate_mssn_from_tsit(Sit->mssns[i].get());
                end_ended_missions();
            });
            step(ADVANCE, [] {
                for (int i = 0; i < Sit->mssn_qty; ++i)
                    update_sit_mission(Sit->mssns[i].get());
                end_ended_missions();
            });
            step(VERIFY, [&state] {
                if (verify_mobs_2_flts() != 1)
                    state.SkipWithError("units and flights disagree");
            });
        }
        Sit = nullptr;
        sit.reset();
        state.ResumeTiming();
    }
}

// The steps of the turn by the first argument: 0 reading the situation, 1
// the summary's intake, 2 repair and supply, 3 recreation, 4 advance, 5 the
// check of units and flights.
void BM_TurnStep(benchmark::State& state)
{
    time_step(state, static_cast<Step>(state.range(0)), static_cast<int>(state.range(1)), MISSIONS, false);
}
BENCHMARK(BM_TurnStep)
    ->ArgNames({"step", "units"})
    ->ArgsProduct({{READ, INTAKE, REPAIR_SUPPLY, RECREATE, ADVANCE, VERIFY}, {7500, 15000}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The summary's intake beside the units saved and the kills reported, each
// kill on a saved mission of its own: its time grows with their sum.
void BM_SummaryIntake(benchmark::State& state)
{
    summary_kills = static_cast<int>(state.range(1));
    time_step(state, INTAKE, static_cast<int>(state.range(0)), MISSIONS, false);
    summary_kills = 100;
}
BENCHMARK(BM_SummaryIntake)
    ->ArgNames({"units", "kills"})
    ->ArgsProduct({{3750, 7500, 15000}, {100, 1000}})
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

// The advance step beside the plan's size: every saved mission lands
// within the period, so the step ends each of them, its units free to be
// placed; 15 units a mission, two of three of them flying.
void BM_AdvanceEndingAll(benchmark::State& state)
{
    const int missions = static_cast<int>(state.range(0));
    time_step(state, ADVANCE, 15 * missions, missions, true);
    state.counters["ended"] = static_cast<double>(missions - Num_Missions);
}
BENCHMARK(BM_AdvanceEndingAll)
    ->ArgNames({"saved"})
    ->Arg(120)
    ->Arg(240)
    ->Arg(480)
    ->Arg(960)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
