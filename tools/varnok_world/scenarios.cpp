// The scenario data "0mdata.dat" .. "6mdata.dat" and "0cdata.dat" ..
// "6cdata.dat" from which the program generates a new campaign. Each
// scenario is built in the program's own plan on the sites of the target
// data (read by the program's campaign loader), its units made by the
// program's unit creation, written by the program's mission-file and
// campaign-file writers and compressed by the program's compression.
//
// Every scenario: the clock at day 0, hour 8 or 16; at every airbase
// fighters, attack aircraft and ground air defence, at each side's first
// airbase early-warning aircraft, a battlefield-surveillance aircraft (the
// western sides) and tankers; at every port on the map warships and supply
// ships, and at each harbour outside the theatre supply ships and all the
// supply its structures hold (the supply advisor's source for the ports of
// its lane); trucks on every port and supply dump; tanks at the airbases; a
// garrison in each side's first zone of the ground wizard; no campaign
// marker. A NATO armoured column driving for twelve hours between
// two NATO airbases since midnight, and the missions that carry on from one
// period to the next (see make_moving_missions): NATO supply ships and a
// NATO truck convoy already under way, Russian supply ships and a Russian
// convoy, a NATO airlift and a Russian ferry flight leaving at the clock.
// The scenarios differ in the sides' attitudes (Standard, Practice,
// Moderate, Difficult and Impossible: two blocs, the eastern one stronger
// the harder the scenario; Three Parties: Sweden and Finland allied against
// both blocs; Free for All: everyone at war) and in the hour.
//
// Beside them, the campaign's goals "KOVANODE.DAT", which a new campaign of
// any scenario reads after its two files are expanded: NATO wins by holding
// SEVERMORSK, APATITY and ALAKURTTI. The defeat list is left open, so the
// campaign's first save adds Russia's three goals (the NATO sites
// KRISTIANSAND, RYGGE and BERGEN).
#include "world.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "campaign/mission_builder.h"
#include "files/campaign_file.h"
#include "files/compression.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/alleg_array.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/unit_creation.h"
#include "model/units.h"
#include "model/victory.h"
#include "model/zone.h"
#include "planning/weapons.h"
#include "platform/dos.h"
#include "platform/random.h"
#include "../varnok_sortie/route_motion.h"

namespace fs = std::filesystem;

namespace world {

namespace {

std::vector<std::string> g_problems;

void problem(const std::string& what) { g_problems.push_back(what); }

bool eastern(int side) { return side == RUSSIA || side == BALTICS; }

// The side's aircraft of each role.
struct air_types {
    int fighter, attack, aew, tanker;
};
air_types air_of(int side)
{
    switch (side) {
    case NATO: return {5, 0, 4, 17};
    case SWEDEN: return {16, 18, 4, 17};
    case FINLAND: return {9, 9, 4, 17};
    case DENMARK: return {7, 18, 4, 17};
    default: return {33, 29, 20, 22};
    }
}

// The sides' attitudes of a scenario: row s, column t.
int attitude(int scenario, int s, int t)
{
    if (s == t)
        return 100;
    if (scenario == 6)
        return -100;
    auto bloc = [scenario](int side) {
        if (side == NATO || side == DENMARK)
            return 1;
        if (side == RUSSIA || side == BALTICS)
            return -1;
        return scenario == 5 ? 2 : 0;  // Sweden and Finland: neutral, or a third party
    };
    const int a = bloc(s), b = bloc(t);
    if (a == 0 || b == 0)
        return 0;
    return a == b ? 100 : -100;
}

void make_units(int scenario)
{
    // The eastern bloc's strength grows with the difficulty.
    const int east_factor = scenario <= 4 ? 1 + scenario / 2 : 1;
    bool first_base[6] = {true, true, true, true, true, true};
    for (int i = 0; i < airbase_qty; ++i) {
        base* b = Airbase[i];
        const int side = b->allegiance;
        if (side < 0 || side > 5)
            continue;
        const air_types t = air_of(side);
        const int n = eastern(side) ? east_factor : 1;
        create_units(b, side, static_cast<mobiletypes>(t.fighter), 6 * n);
        create_units(b, side, static_cast<mobiletypes>(t.attack), 4 * n);
        if (first_base[side]) {
            first_base[side] = false;
            create_units(b, side, static_cast<mobiletypes>(t.aew), 2);
            create_units(b, side, static_cast<mobiletypes>(t.tanker), 2);
            if (!eastern(side))
                create_units(b, side, static_cast<mobiletypes>(15), 1);  // battlefield surveillance
        }
        const bool east_ground = side == RUSSIA || side == FINLAND || side == BALTICS;
        create_units(b, side, static_cast<mobiletypes>(east_ground ? 68 : 55), 2);  // air defence
        create_units(b, side, static_cast<mobiletypes>(east_ground ? 71 : 58), 4 * n);  // tanks
    }
    for (int i = 0; i < port_qty; ++i) {
        base* p = Port[i];
        const int side = p->allegiance;
        if (side < 0 || side > 5)
            continue;
        // Four warships: the escort of a supply run leaves two for a patrol.
        // A harbour outside the theatre holds two supply runs' ships (two
        // groups of three) and an escort: the supply advisor sends them to
        // the ports of its lane.
        create_units(p, side, static_cast<mobiletypes>(eastern(side) ? 46 : 38), p->edge != 0 ? 2 : 4);
        create_units(p, side, static_cast<mobiletypes>(36), p->edge != 0 ? 6 : 3);
    }
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        const int side = s->allegiance;
        if (side < 0 || side > 5 || (s->kind != SITE_PORT && s->kind != 2 && s->kind != 14))
            continue;
        if (s->kind == SITE_PORT && static_cast<base*>(s)->edge != 0)
            continue;
        const bool east_ground = side == RUSSIA || side == FINLAND || side == BALTICS;
        create_units(s, side, static_cast<mobiletypes>(east_ground ? 63 : 49), 4);
    }
}

// A garrison of two air-defence units, two tanks and two trucks in the
// first zone of each side that the ground wizard offers (the zones in
// column order, each column from the north), on the land nearest the zone's
// centre within the five sectors round it from which the wizard gathers its
// units: the wizard's first choices find units to take, the three groups of
// a combat sortie among them. A side whose first zone holds no land there
// (an offshore platform's) gets none.
void make_garrisons(const World& w)
{
    for (int side = 0; side < ALLEG_SIDES; ++side) {
        int cell = -1;
        for (int c = 0; c < ALLEG_COLS && cell < 0; ++c)
            for (int r = 0; r < ALLEG_ROWS && cell < 0; ++r)
                if (Alleg_Mtx[r][c] == side)
                    cell = r * ALLEG_COLS + c;
        if (cell < 0)
            continue;
        const int cx = 10 * (cell % ALLEG_COLS) + 5, cy = 395 - 10 * (cell / ALLEG_COLS);
        int gx = -1, gy = -1, best = 1 << 30;
        for (int y = cy - 5; y <= cy + 5; ++y)
            for (int x = cx - 5; x <= cx + 5; ++x) {
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (x < 1 || x > 398 || y < 1 || y > 398 || y % 10 == 0 || !w.terrain.land(x, y) || d >= best)
                    continue;
                gx = x;
                gy = y;
                best = d;
            }
        Target_Site* home = nullptr;
        for (dblink* d = tgts_start; d != nullptr && home == nullptr; d = d->next)
            if (static_cast<Target_Site*>(d)->allegiance == side)
                home = static_cast<Target_Site*>(d);
        if (gx < 0 || home == nullptr)
            continue;
        const bool east_ground = side == RUSSIA || side == FINLAND || side == BALTICS;
        const int first = Num_Mobiles;
        create_units(home, static_cast<allegiances>(side), static_cast<mobiletypes>(east_ground ? 68 : 55), 2);
        create_units(home, static_cast<allegiances>(side), static_cast<mobiletypes>(east_ground ? 71 : 58), 2);
        create_units(home, static_cast<allegiances>(side), static_cast<mobiletypes>(east_ground ? 63 : 49), 2);
        for (int i = first; i < Num_Mobiles; ++i) {
            Mobile[i]->pilot.pos.x = gx;
            Mobile[i]->pilot.pos.y = gy;
            Mobile[i]->owning_site = nullptr;
        }
    }
}

// A NATO column of three tanks from the first NATO airbase to the farthest
// other one, twelve hours on the move.
void make_column()
{
    base* from = nullptr;
    base* to = nullptr;
    long best = -1;
    for (int i = 0; i < airbase_qty; ++i) {
        if (Airbase[i]->allegiance != NATO)
            continue;
        if (from == nullptr) {
            from = Airbase[i];
            continue;
        }
        const long dx = Airbase[i]->pos.x - from->pos.x, dy = Airbase[i]->pos.y - from->pos.y;
        if (dx * dx + dy * dy > best) {
            best = dx * dx + dy * dy;
            to = Airbase[i];
        }
    }
    if (from == nullptr || to == nullptr) {
        problem("NATO needs two airbases for the column");
        return;
    }
    auto* m = new ground_mission();
    m->number = 0;
    m->medium = MEDIUM_GROUND;
    m->allegiance = NATO;
    m->mis_type = 21;  // against armour
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, m);
    Num_Missions = 1;
    m->create_new_group();
    group* g = m->groups[0];
    g->task = 0;
    g->unit_type = 58;
    g->count = 3;
    g->allegiance = NATO;
    g->pos = from->pos;
    constexpr int legs = 6;
    for (int k = 0; k <= legs; ++k) {
        FULL_WYPT_TYPE w;
        w.index = k;
        w.x = from->pos.x + (to->pos.x - from->pos.x) * k / legs;
        w.y = from->pos.y + (to->pos.y - from->pos.y) * k / legs;
        w.hour = 2 * k;
        if (!g->Add_waypoint(w))
            problem("a waypoint of the column was refused");
    }
    // On the road since midnight.
    route_motion::advance_group_to(g, world_status_conf[1] * 3600L);
}

// ---- The moving missions ----------------------------------------------------
//
// Missions of the kinds that carry on from one period to the next: supply
// by sea, road and air, and a ferry (no battlefield interdiction). They are
// built by the program's own mission builder (the one the advisors and the
// computer's supply planning use) at the hour the plan gives them; those
// planned before the scenario's clock are already on their way, placed
// where their routes put them at the clock.

constexpr int MT_SEA_SUPPLY = 5, MT_FERRY = 13, MT_LAND_SUPPLY = 17, MT_BAI = 23;

// The mission the builder made last, in the table of its medium.
mission* newest(int medium)
{
    if (medium == MEDIUM_AIR)
        return Qty_Pl_Ms > 0 ? plane_miss[Qty_Pl_Ms - 1] : nullptr;
    if (medium == MEDIUM_SEA)
        return Qty_Sh_Ms > 0 ? ship_miss[Qty_Sh_Ms - 1] : nullptr;
    return Qty_Gr_Ms > 0 ? ground_miss[Qty_Gr_Ms - 1] : nullptr;
}

// Builds a mission planned at `planned` (an hour of day 0, at most the
// clock) and moves it on to the clock. The mission made, or null.
mission* build_at(int planned, missmedium medium, int side, int type, const THR_POS_TYPE& from,
                  const THR_POS_TYPE& to, int base_index)
{
    const int clock = world_status_conf[1];
    world_status_conf[1] = planned;
    const int made = Create_Mission(medium, side, static_cast<mistype>(type), -1, from, to, base_index, -1,
                                    type == MT_FERRY ? 0 : -1, -1, 0);
    world_status_conf[1] = clock;
    if (made != 1)
        return nullptr;
    mission* m = newest(medium);
    const long now = clock * 3600L;
    for (int j = 0; j < m->count; ++j) {
        if (auto* pm = dynamic_cast<plane_mission*>(m))
            route_motion::advance_to(pm->flights[j], now);
        else if (group* g = mission_group(m, j))
            route_motion::advance_group_to(g, now);
    }
    return m;
}

bool on_map_port(const base* p, int side) { return p->allegiance == side && p->edge == 0; }

long squared_distance(const THR_POS_TYPE& a, const THR_POS_TYPE& b)
{
    const long dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Supply ships from a port of the side to the next port on its lane. The
// run takes the port's supply ships; three more then come in, so that the
// port still holds a supply run's ships for the sea wizard.
mission* sea_supply(int side, int planned)
{
    for (int i = 0; i < port_qty; ++i) {
        base* p = Port[i];
        if (!on_map_port(p, side) || p->circuit < 0)
            continue;
        for (int j = 0; j < port_qty; ++j)
            if (j != i && on_map_port(Port[j], side) && Port[j]->circuit == p->circuit)
                if (mission* m = build_at(planned, MEDIUM_SEA, side, MT_SEA_SUPPLY, p->pos, Port[j]->pos, i)) {
                    create_units(p, static_cast<allegiances>(side), static_cast<mobiletypes>(36), 3);
                    return m;
                }
    }
    problem("no sea supply mission for side " + std::to_string(side));
    return nullptr;
}

// A truck convoy from a port of the side to its nearest airfield that the
// roads reach; the port's idle trucks size it.
mission* road_supply(int side, int planned)
{
    for (int i = 0; i < port_qty; ++i) {
        base* p = Port[i];
        if (!on_map_port(p, side))
            continue;
        std::vector<base*> fields;
        for (int j = 0; j < airbase_qty; ++j)
            if (Airbase[j]->allegiance == side)
                fields.push_back(Airbase[j]);
        std::stable_sort(fields.begin(), fields.end(), [p](const base* a, const base* b) {
            return squared_distance(p->pos, a->pos) < squared_distance(p->pos, b->pos);
        });
        const int idle = p->idle_supply_units[MEDIUM_GROUND];
        p->idle_supply_units[MEDIUM_GROUND] = 4;
        mission* made = nullptr;
        for (base* f : fields)
            if ((made = build_at(planned, MEDIUM_GROUND, side, MT_LAND_SUPPLY, p->pos, f->pos, -1)) != nullptr)
                break;
        p->idle_supply_units[MEDIUM_GROUND] = idle;
        if (made != nullptr)
            return made;
    }
    problem("no road supply mission for side " + std::to_string(side));
    return nullptr;
}

// An air mission of the side from one of its airbases to the farthest other
// one the aircraft reach; `transports` first gives the start base cargo
// aircraft of that type.
mission* air_between(int side, int type, int planned, int transports)
{
    for (int i = 0; i < airbase_qty; ++i) {
        base* a = Airbase[i];
        if (a->allegiance != side)
            continue;
        if (transports >= 0)
            create_units(a, static_cast<allegiances>(side), static_cast<mobiletypes>(transports), 6);
        std::vector<base*> fields;
        for (int j = 0; j < airbase_qty; ++j)
            if (j != i && Airbase[j]->allegiance == side)
                fields.push_back(Airbase[j]);
        std::stable_sort(fields.begin(), fields.end(), [a](const base* x, const base* y) {
            return squared_distance(a->pos, x->pos) > squared_distance(a->pos, y->pos);
        });
        for (base* f : fields)
            if (mission* m = build_at(planned, MEDIUM_AIR, side, type, a->pos, f->pos, i))
                return m;
    }
    problem("no air mission of type " + std::to_string(type) + " for side " + std::to_string(side));
    return nullptr;
}

void make_moving_missions()
{
    reset_zone_array();
    const int clock = world_status_conf[1];
    const int early = clock - 4;  // under way at the clock
    sea_supply(NATO, early);
    road_supply(NATO, early);
    air_between(NATO, MT_LAND_SUPPLY, clock, 1);  // C-17
    sea_supply(RUSSIA, clock);
    road_supply(RUSSIA, clock);
    air_between(RUSSIA, MT_FERRY, clock, -1);
    // The units under way weigh on the zones they stand in now.
    reset_zone_array();
}

// NATO's victory nodes: Russian sites NATO must take.
constexpr const char* kNatoGoals[3] = {"SEVERMORSK", "APATITY", "ALAKURTTI"};

// The victory file as the program's writer lays it out: NATO's nodes, the
// free entries "UNSPECIFIED", and an open defeat list.
std::string victory_nodes_text()
{
    std::string out = "VICTORY_NODES\r\n";
    for (const char* name : kNatoGoals)
        out += std::string(name) + "\r\nNATO\r\n";
    for (int i = 3; i < 10; ++i)
        out += "UNSPECIFIED\r\n";
    out += "\r\nDEFEAT_NODES\r\n";
    for (int i = 0; i < 10; ++i)
        out += "UNSPECIFIED\r\n";
    return out;
}

// The scenario's plan reads the goals back through the program's reader:
// each one a NATO victory node on a Russian site of that name.
void check_goals(int scenario)
{
    const std::string where = "scenario " + std::to_string(scenario) + ": ";
    if (Read_Vctry_Data() != 1) {
        problem(where + "KOVANODE.DAT was not read");
        return;
    }
    int found = 0;
    for (const victory_c& v : vic_cond) {
        if (v.site == nullptr)
            continue;
        if (found >= 3 || v.node_kind != 0 || v.side != NATO || std::strcmp(v.site->name, kNatoGoals[found]) != 0 ||
            v.site->allegiance != RUSSIA)
            problem(where + "the goal " + v.site->name + " is not NATO's victory node on a Russian site");
        ++found;
    }
    if (found != 3)
        problem(where + "KOVANODE.DAT gives " + std::to_string(found) + " goals, not 3");
    reset_vic_cond();
}

void clear_world_plan()
{
    clear_plan();
    Num_Allegiances = 0;
    cmpn_file_rems_used = 0;
    mis_file_rems_used = 0;
    hi_strt = -1;
}

void build_scenario(int scenario, const World& w)
{
    clear_world_plan();
    plat::rand_reset();
    if (read_tgt_data("VESKARO.BIN") != 1) {
        problem("the campaign loader refused the target data");
        return;
    }
    Num_Target_Areas = airbase_qty + other_tgt_qty;
    for (int i = 0; i < airbase_qty; ++i) {
        Airbase[i]->site_id = i;
        Airbase[i]->supply = 4000;
    }
    for (int i = 0; i < port_qty; ++i) {
        base* p = Port[i];
        p->site_id = airbase_qty + i;
        p->supply = 4000;
        Num_Target_Areas += p->edge == 0;
        // A harbour outside the theatre is a supply base: it holds all its
        // structures allow, above what the supply advisor asks of a source.
        if (p->edge != 0) {
            p->Set_Capacity();
            p->Set_MaxSply();
            p->supply = p->max_supply;
        }
    }
    Num_Bases = airbase_qty + port_qty;
    static const int hours[7] = {8, 16, 8, 16, 8, 16, 8};
    for (int& v : world_status_conf)
        v = 0;
    world_status_conf[1] = hours[scenario];
    Global_Diff = 5;
    Global_Perf1 = 1;
    Global_Perf2 = -1;
    make_units(scenario);
    Num_Allegiances = ALLEG_SIDES;
    for (int s = 0; s < ALLEG_SIDES; ++s) {
        Alleg_Array[s] = new signed char[55]();
        for (int t = 0; t < ALLEG_SIDES; ++t) {
            Alleg_Array[s][1 + t] = static_cast<signed char>(attitude(scenario, s, t));
            Alleg_Array[s][13 + t] = Alleg_Array[s][1 + t];
        }
    }
    for (int r = 0; r < ALLEG_ROWS; ++r)
        for (int c = 0; c < ALLEG_COLS; ++c)
            Alleg_Mtx[r][c] = static_cast<int8_t>(w.alleg[static_cast<size_t>(r * ALLEG_COLS + c)]);
    make_garrisons(w);
    make_column();
    make_moving_missions();
}

}  // namespace

std::vector<std::string> write_scenarios(const std::string& folder, const World& w)
{
    g_problems.clear();
    std::error_code ec;
    const fs::path old = fs::current_path(ec);
    fs::current_path(folder, ec);
    if (ec)
        return {"cannot enter " + folder + ": " + ec.message()};
    report_program_messages(g_problems);
    const int mode = Global_Mode;
    Global_Mode = 1;
    // The tables the mission builder plans with; the land mask is this
    // world's.
    Initialize_WEP_Data();
    Initialize_AC_Data();
    Initialize_AC_Data2();
    Initialize_AC_Data3();
    setup_weps();
    forget_land_mask();
    fs::create_directories("scenario.tmp", ec);
    std::string why;
    const std::string goals = victory_nodes_text();
    if (!plat::write_file_safely("KOVANODE.DAT", goals.data(), goals.size(), &why))
        problem("KOVANODE.DAT was not written: " + why);
    for (int scenario = 0; scenario < 7 && g_problems.empty(); ++scenario) {
        build_scenario(scenario, w);
        const std::string digit = std::to_string(scenario);
        if (g_problems.empty())
            check_goals(scenario);
        if (!g_problems.empty())
            break;
        if (write_mission_file("scenario.tmp/MISSION.CFG") != 1 ||
            save_campaign_file("scenario.tmp/CAMPAIGN.CG") != 1) {
            problem("scenario " + digit + " was not written");
            break;
        }
        if (manip_files("scenario.tmp/MISSION.CFG", (digit + "mdata.dat").c_str(), 1, 0) != 1 ||
            manip_files("scenario.tmp/CAMPAIGN.CG", (digit + "cdata.dat").c_str(), 1, 0) != 1)
            problem("scenario " + digit + " was not compressed");
    }
    clear_world_plan();
    forget_land_mask();
    fs::remove_all("scenario.tmp", ec);
    Global_Mode = mode;
    set_file_ui_hook(nullptr);
    fs::current_path(old, ec);
    return g_problems;
}

}  // namespace world
