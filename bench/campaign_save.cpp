// The campaign save's own work at the tables' limits: the situation file
// written and read back, the eight hours of battle fought out after it, and
// the campaign's two files written and loaded again (read, matched and
// listed).
// 750 sites, 1,000 moving missions of six flights of 30 waypoints each, and
// 7,500 or 15,000 units on them, of six sides that all fight each other
// (or, for the battles alone, two hostile blocs of three sides).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "limit_sites.h"

#include "campaign/extrapolation.h"
#include "campaign/situation.h"
#include "campaign/situation_file.h"
#include "files/campaign_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/alleg_array.h"
#include "model/delete_missions.h"
#include "planning/mission_lists.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "model/units.h"
#include "platform/random.h"
#include "platform/save_set.h"

extern int MAX_ZOOM_INT;

namespace {

constexpr int MISSIONS = 1000;

// A benchmark's diagnostics shown the first time it runs with its argument
// and quiet when it runs again: the battles at the limits fight far more
// than the results file's 150 events, and say so at every run.
class diagnostics_once {
public:
    diagnostics_once(const char* benchmark, int64_t arg)
    {
        static std::set<std::pair<std::string, int64_t>> shown;
        if (shown.emplace(benchmark, arg).second)
            return;
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0)
            return;
        saved_ = dup(STDERR_FILENO);
        if (saved_ >= 0)
            dup2(null, STDERR_FILENO);
        close(null);
    }
    ~diagnostics_once()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    diagnostics_once(const diagnostics_once&) = delete;
    diagnostics_once& operator=(const diagnostics_once&) = delete;

private:
    int saved_ = -1;
};

// Ferry missions of six flights, each flight's route a zig-zag across the
// theatre over eight hours.
void make_missions()
{
    for (int m = 0; m < MISSIONS; ++m) {
        auto* pm = new plane_mission();
        pm->number = m;
        pm->mis_type = 13;
        pm->allegiance = m % 6;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, pm);
        for (int f = 0; f < MAX_MEMBERS; ++f) {
            pm->create_new_flight();
            flight* fl = pm->flights[f];
            fl->allegiance = pm->allegiance;
            fl->ac_type = 8;
            fl->task = f % 3;
            fl->count = 3;
            fl->pylons[0] = 1;
            fl->pylons[1] = 3;
            for (int w = 0; w < MAX_WPTS; ++w) {
                FULL_WYPT_TYPE p;
                p.index = w;
                p.x = (m * 7 + w * 13 + f) % 400;
                p.y = (m * 11 + w * 17) % 400;
                p.alt = 50 + w;
                const long t = 8 * 3600L + w * 990L;
                p.hour = static_cast<int>(t / 3600);
                p.minute = static_cast<int>(t % 3600 / 60);
                p.second = static_cast<int>(t % 60);
                fl->Add_waypoint(p);
            }
        }
    }
    Num_Missions = MISSIONS;
}

// The pool filled up to, or cut down to, units; unit i flies in mission
// i mod 1000.
void make_units(int units)
{
    while (Num_Mobiles > units)
        remove_mobile(Num_Mobiles - 1);
    for (int i = Num_Mobiles; i < units; ++i) {
        auto* u = new FULL_MOBILE_TYPE();
        const int m = i % MISSIONS;
        u->type = 8;
        u->medium = 0;
        u->purpose = 7;
        u->allegiance = m % 6;
        u->mission = m;
        u->index = static_cast<int8_t>(i / MISSIONS % MAX_MEMBERS);
        u->seat = static_cast<int8_t>(i / (MISSIONS * MAX_MEMBERS));
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "\"VARNK%d\"", i);
        u->pilot.pos.x = (m * 7) % 400;
        u->pilot.pos.y = (m * 11) % 400;
        enter_mobile(u);
    }
}

void campaign(int units)
{
    static bool made = false;
    if (!made) {
        static const std::string dir = [] {
            std::string d = (std::filesystem::temp_directory_path() / ("varnok_bench_" + std::to_string(getpid())))
                                .string();
            std::filesystem::create_directories(d);
            std::filesystem::current_path(d);
            return d;
        }();
        set_file_ui_hook([](const std::vector<std::string>& lines) {
            // A refusal of the campaign's own files is a fault of the benchmark.
            if (!lines.empty() && (lines[0] == "Request Failed!" || lines[0] == "Save Failed!"))
                for (const std::string& l : lines)
                    std::fprintf(stderr, "%s\n", l.c_str());
        });
        MAX_ZOOM_INT = 9;
        Global_Mode = 1;
        world_status_conf[0] = 3;
        world_status_conf[1] = 8;
        make_limit_sites();
        make_missions();
        made = true;
    }
    make_units(units);
}

void BM_SaveAndReadSituation(benchmark::State& state)
{
    campaign(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (save_situation("CAMPAIGN.SIT", 1) != 1)
            state.SkipWithError("not saved");
        auto s = std::make_unique<situation>();
        Sit = s.get();
        if (read_situation(1) != 1)
            state.SkipWithError("not read");
        Sit = nullptr;
    }
}
BENCHMARK(BM_SaveAndReadSituation)->Arg(7500)->Arg(15000)->Unit(benchmark::kMillisecond);

// The situation file read alone, beside its size: 1,000 missions of six
// flights of 30 waypoints each, every value of which the reader checks.
void BM_ReadSituation(benchmark::State& state)
{
    campaign(static_cast<int>(state.range(0)));
    if (save_situation("CAMPAIGN.SIT", 0) != 1) {
        state.SkipWithError("not saved");
        return;
    }
    for (auto _ : state) {
        auto s = std::make_unique<situation>();
        Sit = s.get();
        if (read_situation(0) != 1)
            state.SkipWithError("not read");
        Sit = nullptr;
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size("CAMPAIGN.SIT"));
}
BENCHMARK(BM_ReadSituation)->Arg(7500)->Arg(15000)->Unit(benchmark::kMillisecond);

void BM_ExtrapolateEightHours(benchmark::State& state)
{
    campaign(static_cast<int>(state.range(0)));
    const diagnostics_once once("eight hours", state.range(0));
    for (auto _ : state) {
        plat::rand_reset();
        if (extrapolate_damage(8 * 3600, 8 * 3600 + 28800, 1) != 1)
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_ExtrapolateEightHours)->Arg(7500)->Arg(15000)->Unit(benchmark::kMillisecond);

// Two hostile blocs, the even sides and the odd ones, each friendly within.
void two_blocs()
{
    static signed char attitude[ALLEG_SIDES][ALLEG_ROW];
    for (int a = 0; a < ALLEG_SIDES; ++a) {
        Alleg_Array[a] = attitude[a];
        for (int b = 0; b < ALLEG_SIDES; ++b)
            attitude[a][1 + b] = static_cast<signed char>(a % 2 == b % 2 ? 1 : -1);
    }
}

void no_alliances()
{
    for (signed char*& row : Alleg_Array)
        row = nullptr;
}

// The same eight hours in a world of two hostile blocs: most crowded cells
// hold friends only.
void BM_ExtrapolateEightHoursTwoBlocs(benchmark::State& state)
{
    campaign(static_cast<int>(state.range(0)));
    two_blocs();
    const diagnostics_once once("eight hours, two blocs", state.range(0));
    for (auto _ : state) {
        plat::rand_reset();
        if (extrapolate_damage(8 * 3600, 8 * 3600 + 28800, 1) != 1)
            state.SkipWithError("not written");
    }
    no_alliances();
}
BENCHMARK(BM_ExtrapolateEightHoursTwoBlocs)->Arg(7500)->Arg(15000)->Unit(benchmark::kMillisecond);

// The battle grids alone, over the 320 steps of eight hours: ground units
// of the two blocs parked in clusters of a dozen friends, each beside a
// cluster of the other bloc 19 sectors away, in a cell of its own in every
// grid. Crowded cells of friends only: filling, reading and clearing the
// grids is the work.
void BM_BattleGridsTwoBlocs(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // One tank of each side stands for all the records of that side.
    std::vector<std::unique_ptr<FULL_MOBILE_TYPE>> tanks;
    for (int side = 0; side < ALLEG_SIDES; ++side) {
        tanks.push_back(std::make_unique<FULL_MOBILE_TYPE>());
        tanks.back()->medium = MEDIUM_GROUND;
        tanks.back()->type = 60;
        tanks.back()->allegiance = side;
    }
    std::vector<mobile_move_strct> recs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int cluster = i / 12;
        const int pair = cluster / 2;
        mobile_move_strct& r = recs[static_cast<size_t>(i)];
        r.allegiance = pair % 3 * 2 + cluster % 2;
        r.unit = tanks[static_cast<size_t>(r.allegiance)].get();
        r.x = (pair * 37) % 380 + cluster % 2 * 19;
        r.y = (pair * 53) % 400;
        r.state = MOVE_ACTIVE;
        r.end_time = 24 * 3600;
    }
    two_blocs();
    for (auto _ : state)
        for (long t = 8 * 3600; t < 8 * 3600 + 28800; t += 90)
            extrapolation_step(recs, t);
    no_alliances();
    state.SetItemsProcessed(state.iterations() * n * 320);
}
BENCHMARK(BM_BattleGridsTwoBlocs)->Arg(7500)->Arg(15000)->Unit(benchmark::kMillisecond);

// The campaign as the campaign files carry it: site names without blanks,
// and every aircraft slot a pilot named after the unit that flies it.
void campaign_for_files()
{
    campaign(15000);
    static bool named = false;
    if (named)
        return;
    named = true;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* t = static_cast<Target_Site*>(d);
        for (char* c = t->name; *c != 0; ++c)
            if (*c == ' ')
                *c = '_';
    }
    // Ports on the edge of the map are off-map ports, which the campaign
    // file leaves out.
    Num_Target_Areas = airbase_qty + other_tgt_qty;
    for (int i = 0; i < port_qty; ++i) {
        base* p = Port[i];
        p->edge = p->pos.x == 0 || p->pos.x == 399 || p->pos.y == 0 || p->pos.y == 399;
        Num_Target_Areas += p->edge == 0;
    }
    Num_Bases = airbase_qty + port_qty;
    for (int i = 0; i < Num_Mobiles; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        flight* f = plane_miss[u->mission]->flights[u->index];
        f->Set_Pilot(u->seat, extract_pilot(u->pilot));
    }
    for (int m = 0; m < MISSIONS; ++m)
        for (int k = 0; k < MAX_MEMBERS; ++k)
            plane_miss[m]->flights[k]->count = k < 3 ? 3 : 2;
}

void BM_SaveCampaignFiles(benchmark::State& state)
{
    campaign_for_files();
    for (auto _ : state) {
        if (write_mission_file("MISSION.CFG") != 1 || save_campaign_file("CAMPAIGN.CG") != 1)
            state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveCampaignFiles)->Unit(benchmark::kMillisecond);

// From the two files to the rebuilt mission lists.
void BM_LoadCampaignFiles(benchmark::State& state)
{
    campaign_for_files();
    if (write_mission_file("MISSION.CFG") != 1 || save_campaign_file("CAMPAIGN.CG") != 1)
        state.SkipWithError("not saved");
    for (auto _ : state) {
        state.PauseTiming();
        clear_missions();
        clear_units();
        cmpn_file_rems_used = 0;
        mis_file_rems_used = 0;
        state.ResumeTiming();
        if (read_mission_file("MISSION.CFG") != 1 || read_campaign_file("CAMPAIGN.CG") != 1) {
            state.SkipWithError("not read");
            break;
        }
        match_flts_grps_2_bases();
        if (match_missions_2_pilots(0) != 1)
            state.SkipWithError("not matched");
        reset_scanner_wins();
    }
    state.counters["units"] = Num_Mobiles;
}
BENCHMARK(BM_LoadCampaignFiles)->Unit(benchmark::kMillisecond);

// The bytes this process has read so far (/proc/self/io "rchar").
long long bytes_read_so_far()
{
    FILE* f = std::fopen("/proc/self/io", "r");
    long long n = -1;
    if (f == nullptr)
        return n;
    char key[64];
    long long value = 0;
    while (std::fscanf(f, "%63s %lld", key, &value) == 2)
        if (std::string(key) == "rchar:")
            n = value;
    std::fclose(f);
    return n;
}

// A campaign save at the limits as the program makes it after a load: the
// look for another program's work, then the two large files written and put
// in place as one set through its journal. The counter: the bytes the save
// reads, in units of the two files' size (how often it reads them).
void BM_SaveCampaignSet(benchmark::State& state)
{
    campaign_for_files();
    if (write_mission_file("MISSION.CFG") != 1 || save_campaign_file("CAMPAIGN.CG") != 1)
        state.SkipWithError("not saved");
    {
        plat::FolderHold hold;
        if (!hold.take(""))
            state.SkipWithError("folder held");
        hold.note_read();
    }
    const double files = static_cast<double>(std::filesystem::file_size("MISSION.CFG") +
                                             std::filesystem::file_size("CAMPAIGN.CG"));
    long long read = 0;
    for (auto _ : state) {
        const long long before = bytes_read_so_far();
        std::string busy;
        if (!plat::changed_before_save("", &busy).empty() || !busy.empty()) {
            state.SkipWithError("asked");
            break;
        }
        plat::SaveSet set;
        if (write_mission_file("MISSION.CFG") != 1 || save_campaign_file("CAMPAIGN.CG") != 1 || !set.publish()) {
            state.SkipWithError("not saved");
            break;
        }
        read += bytes_read_so_far() - before;
    }
    state.counters["reads"] = static_cast<double>(read) / files / static_cast<double>(state.iterations());
    state.counters["MB_read"] = static_cast<double>(read) / 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveCampaignSet)->Unit(benchmark::kMillisecond);

// The same read as the campaign's load makes it: the folder held, each file
// read once with what was read noted for the next save, and the look at the
// end for a file another program changed while they were read. The counter:
// the bytes the load reads, in units of the two files' size.
void BM_LoadCampaignFilesHeld(benchmark::State& state)
{
    campaign_for_files();
    if (write_mission_file("MISSION.CFG") != 1 || save_campaign_file("CAMPAIGN.CG") != 1)
        state.SkipWithError("not saved");
    // Files saved more than a moment ago, as a load finds them after a
    // sortie: the look at the end then need not read one again.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    const double files = static_cast<double>(std::filesystem::file_size("MISSION.CFG") +
                                             std::filesystem::file_size("CAMPAIGN.CG"));
    long long read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_missions();
        clear_units();
        cmpn_file_rems_used = 0;
        mis_file_rems_used = 0;
        state.ResumeTiming();
        const long long before = bytes_read_so_far();
        plat::FolderHold hold;
        if (!hold.take("")) {
            state.SkipWithError("folder held");
            break;
        }
        hold.watch_reads();
        if (read_mission_file("MISSION.CFG") != 1 || read_campaign_file("CAMPAIGN.CG") != 1) {
            state.SkipWithError("not read");
            break;
        }
        match_flts_grps_2_bases();
        if (match_missions_2_pilots(0) != 1)
            state.SkipWithError("not matched");
        if (hold.changed_while_read() || !hold.read_failure().empty()) {
            state.SkipWithError("changed while read");
            break;
        }
        hold.note_read();
        read += bytes_read_so_far() - before;
    }
    state.counters["reads"] = static_cast<double>(read) / files / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadCampaignFilesHeld)->Unit(benchmark::kMillisecond);

// The matching alone, for pools of growing size: linear in the units.
void BM_MatchUnits(benchmark::State& state)
{
    campaign_for_files();
    const int units = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (dblink* d = flts_start; d != nullptr; d = d->next) {
            auto* f = static_cast<flight*>(d);
            for (FULL_MOBILE_TYPE*& a : f->aircraft)
                a = nullptr;
            f->count = 0;
        }
        int slots = 0;
        for (dblink* d = flts_start; d != nullptr && slots < units; d = d->next) {
            auto* f = static_cast<flight*>(d);
            f->count = std::min(2, units - slots);
            slots += f->count;
        }
        for (int i = 0; i < Num_Mobiles; ++i) {
            Mobile[i]->mission = -1;
            Mobile[i]->flight = nullptr;
        }
        state.ResumeTiming();
        match_missions_2_pilots(0);
    }
    state.SetComplexityN(units);
}
BENCHMARK(BM_MatchUnits)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
