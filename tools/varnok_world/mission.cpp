// The sample simulator mission "SAMPLE.CFG": a morning on the northern front,
// planned through the program's own plan objects and rules on the world's
// sites (read back from the world's target data by the program's loader) and
// written by the program's mission-file writer.
//
//   2  Russian ground air defence at ALAKURTTI: a ZSU-23-4 battery and an SA-6
//      battery (the first gives the file its flak area).
//   1  Russian sea patrol: two destroyers out of SEVERMORSK along the coast.
//   0  NATO airfield strike from RYGGE on ALAKURTTI, with an escort flight;
//      the strike lead is the player's flight, flight 0 of mission 0, where
//      the simulator finds it and where the program's own save puts it.
//   3  NATO combat air patrol from BERGEN over the northern coast.
//
// Victory: half the strike's targets destroyed, half the air-defence
// battery destroyed, half the strike flight home again.
#include "world.h"

#include <cstdio>

#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/allocation.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/target.h"
#include "model/timeslots.h"
#include "model/attack_patterns.h"
#include "planning/weapons.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "model/sim_conditions.h"
#include "planning/sim_briefing.h"
#include "files/attack_pattern_file.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace world {

namespace {

// Waypoint actions of the plan.
enum { NO_ACTION = 0, TAKE_OFF = 1, LANDING = 2, INGRESS = 3, EGRESS = 4, PATROL = 6, PATROL_LOOP = 7,
       STRIKE_TARGET = 8, SCAN_TO_FIRE = 13, LAUNCH = 15 };
// Mission purposes and member tasks used here.
enum { MT_CAP = 2, MT_AF_KILL = 3, MT_AIR_DEFENSE = 10 };
enum { TASK_ESCORT = 0, TASK_STRIKE = 2, TASK_INTERCEPT = 8 };
constexpr int SHILKA = 62, VULCAN = 53;

std::vector<std::string> g_problems;

void problem(const std::string& what) { g_problems.push_back(what); }

int index_of(base* const* table, int qty, const char* name)
{
    for (int i = 0; i < qty; ++i)
        if (table[i] != nullptr && std::strcmp(table[i]->name, name) == 0)
            return i;
    problem(std::string("no base named ") + name);
    return -1;
}

FULL_WYPT_TYPE point(int x, int y, int alt, int action)
{
    FULL_WYPT_TYPE w;
    w.x = x;
    w.y = y;
    w.alt = alt;
    w.action = action;
    return w;
}

template <class Member>
void add_route(Member* m, const std::vector<FULL_WYPT_TYPE>& route)
{
    for (size_t i = 0; i < route.size(); ++i) {
        FULL_WYPT_TYPE w = route[i];
        w.index = static_cast<int>(i);
        if (!m->Add_waypoint(w))
            problem("a waypoint was refused");
    }
}

plane_mission* new_air_mission(int number, int side, int mis_type, const base* home)
{
    auto* m = new plane_mission();
    m->number = number;
    m->medium = MEDIUM_AIR;
    m->allegiance = side;
    m->mis_type = mis_type;
    m->start_site = home->site_id;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    ++Num_Missions;
    return m;
}

// A flight of `count` aircraft on `route`; the aircraft type comes from the
// home base's allocation for the route's length, the stores from the
// default loadout of the type and task.
flight* new_flight(plane_mission* m, base* home, int task, int count, const std::vector<FULL_WYPT_TYPE>& route)
{
    const int slot = m->count;
    m->create_new_flight();
    if (m->count != slot + 1) {
        problem("a flight was refused");
        return nullptr;
    }
    flight* f = m->flights[slot];
    f->task = task;
    f->count = count;
    f->allegiance = m->allegiance;
    f->home_base = home->site_id;
    f->home_base_ptr = home;
    f->pos = home->pos;
    add_route(f, route);
    long range = 0;
    for (int i = 1; i < f->wpt_count; ++i)
        range += f->Get_Leg_Length(i);
    int seat = 0, type = -1, n = count;
    long time = 0;
    if (home->Get_AC(m->mis_type, task, m->number, f->index, &seat, &type, &n, &time, nullptr, &range) != 1)
        problem("no aircraft for a flight of mission " + std::to_string(m->number));
    f->ac_type = type;
    Load_Default(f);
    return f;
}

template <class M>
M* new_group_mission(M** table, int& qty, int number, int medium, int side, int mis_type, int start_site)
{
    auto* m = new M();
    m->number = number;
    m->medium = medium;
    m->allegiance = side;
    m->mis_type = mis_type;
    m->start_site = start_site;
    table_append(table, qty, MAX_MISS_TABLE, m);
    ++Num_Missions;
    return m;
}

template <class M>
group* new_group(M* m, int task, int unit_type, int count, int home_site, const THR_POS_TYPE& pos,
                 const std::vector<FULL_WYPT_TYPE>& route)
{
    const int slot = m->count;
    m->create_new_group();
    if (m->count != slot + 1) {
        problem("a group was refused");
        return nullptr;
    }
    group* g = m->groups[slot];
    g->task = task;
    g->unit_type = unit_type;
    g->count = count;
    g->allegiance = m->allegiance;
    g->Airbase_Number = home_site;
    g->pos = pos;
    add_route(g, route);
    return g;
}

void add_condition(int kind, int mission, int index, int percent)
{
    auto* c = new SIM_COND_TYPE();
    c->kind = kind;
    c->mission = mission;
    c->index = index;
    c->percent = percent;
    sim_cond[num_cond++] = c;
}

// Empties the plan and the file globals again, so the tool ends clean.
void clear_plan()
{
    while (mis_start != nullptr)
        delete static_cast<mission*>(mis_start);
    for (int i = 0; i < MAX_MISS_TABLE; ++i)
        plane_miss[i] = nullptr, ship_miss[i] = nullptr, ground_miss[i] = nullptr;
    Qty_Pl_Ms = Qty_Sh_Ms = Qty_Gr_Ms = Num_Missions = 0;
    while (tgts_start != nullptr)
        delete static_cast<Target_Site*>(tgts_start);
    for (int i = 0; i < MAX_BASE_TABLE; ++i) {
        Airbase[i] = Port[i] = phantom_base[i] = nullptr;
        delete base_ref[i];
        base_ref[i] = nullptr;
    }
    for (auto& t : Target)
        t = nullptr;
    airbase_qty = port_qty = other_tgt_qty = ttl_phantom_bases = 0;
    for (auto& c : sim_cond) {
        delete c;
        c = nullptr;
    }
    num_cond = 0;
    for (auto& z : flak_zone) {
        delete z;
        z = nullptr;
    }
    flak_areas = 0;
    clear_at_patterns();
}

void build_missions()
{
    const int rygge = index_of(Airbase, airbase_qty, "RYGGE");
    const int bergen = index_of(Airbase, airbase_qty, "BERGEN");
    const int alakurtti = index_of(Airbase, airbase_qty, "ALAKURTTI");
    const int severmorsk = index_of(Port, port_qty, "SEVERMORSK");
    if (!g_problems.empty())
        return;
    base* const ry = Airbase[rygge];
    base* const be = Airbase[bergen];
    base* const ak = Airbase[alakurtti];
    base* const sv = Port[severmorsk];

    // 2: air defence of the target airfield, east of its runways.
    {
        auto* m = new_group_mission(ground_miss, Qty_Gr_Ms, 2, MEDIUM_GROUND, ak->allegiance, MT_AIR_DEFENSE, -1);
        m->vc_gen = 1;
        const std::vector<int> types = ground_candidates(TASK_ESCORT, ak->allegiance, -1, MT_AIR_DEFENSE);
        int gun = -1;
        for (int t : types)
            if (gun < 0 && (t == SHILKA || t == VULCAN)) gun = t;
        if (gun < 0 || types.empty()) {
            problem("no air-defence units for the ground mission");
            return;
        }
        THR_POS_TYPE at = ak->pos;
        at.x += 1;
        new_group(m, TASK_ESCORT, gun, 4, -1, at,
                  {point(at.x, at.y, 0, NO_ACTION), point(at.x + 1, at.y - 1, 0, SCAN_TO_FIRE)});
        THR_POS_TYPE sam = ak->pos;
        sam.y -= 1;
        new_group(m, TASK_ESCORT, types.front(), 3, -1, sam,
                  {point(sam.x, sam.y, 0, NO_ACTION), point(sam.x - 1, sam.y - 1, 0, SCAN_TO_FIRE)});
        m->synchronize(0);
    }

    // 1: the destroyers leave along their approach and patrol the coast
    // lane east and west of its junction.
    {
        auto* m = new_group_mission(ship_miss, Qty_Sh_Ms, 1, MEDIUM_SEA, sv->allegiance, MT_AIR_DEFENSE, sv->site_id);
        m->vc_gen = 3;
        const std::vector<int> types = ship_candidates(TASK_ESCORT, sv->allegiance);
        if (types.empty() || sv->circuit < 0 || sv->junction < 0) {
            problem("no ships or no lane for the sea mission");
            return;
        }
        const std::vector<Pt>& lane = sea_lanes()[static_cast<size_t>(sv->circuit)];
        const size_t j = static_cast<size_t>(sv->junction);
        // Half-way to the neighbouring lane nodes: the lane runs at sea.
        const Pt here = lane[j], w = lane[j > 0 ? j - 1 : j], e = lane[j + 1 < lane.size() ? j + 1 : j];
        const Pt west{(here.x + w.x) / 2, (here.y + w.y) / 2}, east{(here.x + e.x) / 2, (here.y + e.y) / 2};
        auto sea = [](const Pt& p, int action) { return point(int(p.x), int(p.y), 0, action); };
        new_group(m, TASK_ESCORT, types.front(), 2, sv->site_id, sv->pos,
                  {point(sv->pos.x, sv->pos.y, 0, LAUNCH), sea(here, NO_ACTION), sea(west, PATROL),
                   sea(east, PATROL), sea(here, PATROL_LOOP)});
        m->synchronize(1);
    }

    // 0: the airfield strike: low-level ingress from the west, out again
    // to the north-west; the escort flies the same route.
    {
        auto* m = new_air_mission(0, ry->allegiance, MT_AF_KILL, ry);
        m->vc_gen = 2;
        const int tx = ak->pos.x, ty = ak->pos.y, bx = ry->pos.x, by = ry->pos.y;
        const std::vector<FULL_WYPT_TYPE> route = {
            point(bx, by, 0, TAKE_OFF),
            point(bx + (tx - bx) / 3, by + (ty - by) / 3, 250, NO_ACTION),
            point(tx - 18, ty + 4, 5, INGRESS),
            point(tx, ty, 5, STRIKE_TARGET),
            point(tx - 10, ty + 14, 5, EGRESS),
            point(bx + (tx - bx) / 2, by + (ty - by) / 2 + 12, 250, NO_ACTION),
            point(bx, by, 0, LANDING),
        };
        flight* strike = new_flight(m, ry, TASK_STRIKE, 4, route);
        flight* escort = new_flight(m, ry, TASK_ESCORT, 2, route);
        if (strike == nullptr || escort == nullptr)
            return;
        m->set_target(alakurtti, ak->pos, SITE_AIRFIELD);
        if (strike->tgt_area_specified == 0 || strike->assigned[0] == nullptr)
            problem("the strike found nothing to attack at ALAKURTTI");
        escort->tgt_mission = m->number;
        escort->tgt_index = strike->index;
        strike->set_flts_targeted_here(escort);
        strike->master = 1;
        strike->Set_waypoint_time_digital(0, 5 * 3600);
        if (m->synchronize(1) != 1)
            problem("the strike could not be timed");
        plane_mission::player_mission = m->number;
        plane_mission::player_mission_subscrpt = Qty_Pl_Ms - 1;
        flight::player_flight = strike->index;
        player_ac_set = 1;
    }

    // 3: a combat air patrol over the coast between the two fronts.
    {
        auto* m = new_air_mission(3, be->allegiance, MT_CAP, be);
        const int bx = be->pos.x, by = be->pos.y;
        const std::vector<FULL_WYPT_TYPE> route = {
            point(bx, by, 0, TAKE_OFF),       point(262, 300, 250, PATROL), point(292, 286, 250, PATROL),
            point(262, 300, 250, PATROL_LOOP), point(bx, by, 0, LANDING),
        };
        flight* cap = new_flight(m, be, TASK_INTERCEPT, 2, route);
        if (cap == nullptr)
            return;
        cap->master = 1;
        cap->Set_waypoint_time_digital(0, 3 * 3600 + 30 * 60);
        if (m->synchronize(1) != 1)
            problem("the patrol could not be timed");
    }

    add_condition(1, 0, 0, 50);  // TARGET: the strike destroys half its targets
    add_condition(0, 2, 0, 50);  // KILLED: half the guns at the airfield
    add_condition(2, 0, 0, 50);  // LANDED: half the strike flight home
    sim_vic_cond_set = 1;
    tmout_min = 120;
    tmout_sec = 0;
    exit_on_cond = 1;
    // The Victory Conditions dialog keeps 100 at every close: the file holds
    // that value, so that an untouched OK there is no change to save.
    cmplt_pct = 100;
}

}  // namespace

void report_program_messages(std::vector<std::string>& problems)
{
    set_file_ui_hook([&problems](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines)
            text += (text.empty() ? "" : " / ") + l;
        problems.push_back("the program said: " + text);
    });
}

std::vector<std::string> write_sample_mission(const std::string& folder, const std::string& file)
{
    g_problems.clear();
    std::error_code ec;
    const fs::path old = fs::current_path(ec);
    fs::current_path(folder, ec);
    if (ec)
        return {"cannot enter " + folder + ": " + ec.message()};

    report_program_messages(g_problems);
    plat::rand_reset();
    Global_Mode = 2;
    Global_Veskaro = 1;
    for (int& w : world_status_conf)
        w = 0;
    read_at_patterns(0);
    Initialize_WEP_Data();
    Initialize_AC_Data();
    Initialize_AC_Data2();
    Initialize_AC_Data3();
    setup_weps();

    if (set_sites_for_sim_mode(0) != 1)
        problem("the program's loader refused the target data");
    else
        build_missions();
    if (g_problems.empty()) {
        sim_translate_bases(0);
        if (save_mission_file(file.c_str()) != 1)
            problem("the mission file was not written");
        // Its briefing, written by the program's own briefing writer.
        std::snprintf(simfile, sizeof simfile, "%s", file.c_str());
        if (generate_sim_brf("UNKNOWN", 0) != BRF_WRITTEN)
            problem("the briefing was not written");
    }
    clear_plan();
    set_file_ui_hook(nullptr);
    fs::current_path(old, ec);
    return g_problems;
}

}  // namespace world
