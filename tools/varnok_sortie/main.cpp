// varnok_sortie: stands in for the simulator between two campaign loads.
//
//   varnok_sortie [<folder>]
//
// In the campaign directory (the current one by default) it does what one
// sortie of the simulator does to the campaign's files:
// - the clock of "CAMPAIGN.CG" moves on by 8 hours;
// - every flight and group of the moving missions (sea supply, ferry, land
//   supply, battlefield interdiction) in "MISSION.CFG" is moved along its
//   route to the new clock: its position and its current waypoint, and a
//   group's units with it; one that has not begun stays where it stands;
// - a few units of the missions that moved are shot down or destroyed:
//   marked dead in "CAMPAIGN.CG" and reported in a "SUM0.TXT" that names
//   their mission (by its number as saved) and type, with the collision
//   times of the period;
// - a mission whose route is flown to its end by the new clock (the last
//   waypoint of every flight or group at or before it, a landing stored
//   before its take-off read on the next day) is not handed back:
//   it leaves "MISSION.CFG" by the program's own deletion, which numbers the
//   rest densely again with every reference to them, and its surviving
//   units are free in "CAMPAIGN.CG": aircraft at their home base, ships and
//   ground units where their route ended.
// Both campaign files are read and written by the program's own readers and
// writers. A folder holding no campaign it can advance is refused before
// anything is written. The same files give the same result (the program's
// one random generator, reset at the start).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "campaign/results_intake.h"
#include "campaign/situation.h"
#include "files/campaign_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/campaign_marker.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "model/zone.h"
#include "platform/random.h"
#include "route_motion.h"

namespace fs = std::filesystem;

namespace {

constexpr int SORTIE_HOURS = 8;
constexpr int KILLS = 2;  // units lost by the moving missions in one sortie

// The simulator's name of the unit types it may report destroyed here (the
// types the moving missions of the sample world fly or drive), kept only
// when the program's own summary reader reads it back as that type (the
// second truck type reads as the first); null for any other type.
const char* simulator_name(int type)
{
    static const std::pair<int, const char*> names[] = {
        {1, "C17"},      {5, "KORVAN"},     {9, "F18"},      {14, "HERCULES"}, {16, "JAS39"},
        {21, "IL76"},    {24, "MI26"},      {29, "SU25"},    {33, "SU35"},     {36, "SUPPLY"},
        {38, "TYPE 42"}, {46, "NEUTRASHIMY"}, {49, "BEDFORD"}, {63, "BEDFORD"},
    };
    for (const auto& [t, name] : names)
        if (t == type) {
            const int read = get_mobile_type(name);
            return read == type || (type == 63 && read == 49) ? name : nullptr;
        }
    return nullptr;
}

struct kill {
    FULL_MOBILE_TYPE* unit;
    int hour, minute;
};

void fail(const std::string& what)
{
    std::fprintf(stderr, "varnok_sortie: %s\n", what.c_str());
}

// Moves a flight or group along its route to time t; whether it moved. A
// route flown to its end is done with: the member stays there (its hours
// may count from an earlier day than the clock's), and nothing goes back
// along its route.
template <class Member>
bool fly_on(Member* member, long t)
{
    if (member == nullptr || member->cur_wpt >= member->wpt_count - 1)
        return false;
    const THR_POS_TYPE pos = member->pos;
    const int cur = member->cur_wpt;
    if (!route_motion::advance_to(member, t))
        return false;
    if (member->cur_wpt >= cur)
        return true;
    member->pos = pos;
    member->cur_wpt = cur;
    return false;
}

// Moves every flight and group of the moving missions to time t (seconds
// from midnight of the day of the old clock), a group's units with it (the
// pool's units are linked to no group here: they are found by their mission
// and index). The units of the members that moved, in pool order, are the
// candidates for the sortie's losses.
std::vector<FULL_MOBILE_TYPE*> fly(long t)
{
    struct moved_member {
        int mission, index;
        const group* g;  // null for a flight
    };
    std::vector<moved_member> moved;
    for (dblink* d = mis_start; d != nullptr; d = d->next) {
        auto* m = static_cast<mission*>(d);
        if (!keeps_moving(m->mis_type) || m->status == STATUS_DEAD)
            continue;
        for (int j = 0; j < m->count; ++j) {
            if (auto* pm = dynamic_cast<plane_mission*>(m)) {
                if (fly_on(pm->flights[j], t))
                    moved.push_back({m->number, j, nullptr});
            } else if (group* g = mission_group(m, j); fly_on(g, t)) {
                moved.push_back({m->number, j, g});
            }
        }
    }
    std::vector<FULL_MOBILE_TYPE*> targets;
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
        if (u->status != UNIT_OK || u->mission < 0)
            continue;
        for (const moved_member& mm : moved) {
            if (mm.mission != u->mission || mm.index != u->index)
                continue;
            if (mm.g != nullptr) {
                u->pilot.pos.x = mm.g->pos.x;
                u->pilot.pos.y = mm.g->pos.y;
                u->pilot.pos.x_off = mm.g->pos.x_off;
                u->pilot.pos.y_off = mm.g->pos.y_off;
            }
            if (simulator_name(u->type) != nullptr)
                targets.push_back(u);
        }
    }
    return targets;
}

// Picks the sortie's losses among the candidates (with the program's
// generator) and gives them collision times spread over the period, the
// last one in its final hour.
std::vector<kill> losses(std::vector<FULL_MOBILE_TYPE*> targets, int start_hour)
{
    std::vector<kill> out;
    for (int k = 0; k < KILLS && !targets.empty(); ++k) {
        const size_t i = static_cast<size_t>(plat::rand_draw()) % targets.size();
        out.push_back({targets[i], 0, 0});
        targets.erase(targets.begin() + static_cast<long>(i));
    }
    for (size_t k = 0; k < out.size(); ++k) {
        const int minutes = static_cast<int>((SORTIE_HOURS * 60 - 30) * (k + 1) / out.size());
        out[k].hour = (start_hour + minutes / 60) % 24;
        out[k].minute = minutes % 60;
    }
    return out;
}

// The last waypoint of member j (flight or group) of m; null when it has
// no route.
const FULL_WYPT_TYPE* last_waypoint(mission* m, int j)
{
    auto last = [](const auto* member) -> const FULL_WYPT_TYPE* {
        if (member == nullptr || member->wpt_count < 1 || member->wpt_count > MAX_WPTS)
            return nullptr;
        return member->wpts[member->wpt_count - 1];
    };
    if (auto* pm = dynamic_cast<plane_mission*>(m))
        return j < MAX_MEMBERS ? last(pm->flights[j]) : nullptr;
    return last(mission_group(m, j));
}

// Whether m has been flown to its end by time t (seconds from midnight of
// the day of the old clock): it has flights or groups, and the last
// waypoint of every one lies at or before t. A last waypoint stored before
// its first (a patrol's landing after midnight) is read, as the program
// reads it, on the next day.
bool flown_to_end(const mission* m, long t)
{
    long long end = 0;
    return route_end_seconds(m, &end) && end <= t;
}

// The airbase the unit is homed at; null when none.
const base* home_airbase(const FULL_MOBILE_TYPE* u)
{
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        if (Airbase[i] != nullptr && homed_at(*u, Airbase[i]->site_id))
            return Airbase[i];
    return nullptr;
}

// The airbase of the side standing at p's sector; null when none.
const base* airbase_at(const THR_POS_TYPE& p, int side)
{
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        if (Airbase[i] != nullptr && Airbase[i]->allegiance == side && Airbase[i]->pos.x == p.x &&
            Airbase[i]->pos.y == p.y)
            return Airbase[i];
    return nullptr;
}

void place(FULL_MOBILE_TYPE* u, const THR_POS_TYPE& p)
{
    THR_POS_TYPE& pos = u->pilot.pos;
    pos.x = p.x;
    pos.y = p.y;
    pos.alt = p.alt;
    pos.x_off = p.x_off;
    pos.y_off = p.y_off;
}

// Where the surviving units of a flown mission stand after the sortie: an
// aircraft at its home base (one without, launched so, at the airbase of its
// side where its route ends, homed there; else where its route ended), a
// ship or ground unit where its route ended. The units are found by their
// mission and index, as the pool's units are linked to no flight or group
// here; freeing them is the deletion's work.
using landing = std::pair<FULL_MOBILE_TYPE*, THR_POS_TYPE>;
void land(mission* m, std::vector<landing>& out)
{
    for (int j = 0; j < m->count; ++j) {
        const FULL_WYPT_TYPE* end = last_waypoint(m, j);
        for (dblink* d = mob_start; d != nullptr; d = d->next) {
            auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
            if (u->mission != m->number || u->index != j || u->status == UNIT_DEAD)
                continue;
            const base* home = u->medium == MEDIUM_AIR ? home_airbase(u) : nullptr;
            if (u->medium == MEDIUM_AIR && home == nullptr) {
                // Launched without a home: it lands at the airbase of its
                // side where its route ends, and is homed there.
                home = airbase_at(extract_pos(*end), u->allegiance);
                if (home != nullptr)
                    u->home_site = static_cast<int8_t>(home->site_id);
            }
            out.emplace_back(u, home != nullptr ? home->pos : extract_pos(*end));
        }
    }
}

// The flown missions leave the plan by the program's own deletion, which
// frees their units, takes their reservations off the bases and numbers the
// missions after them down, with every reference to them that the two
// files hold (targets, units, timeslots); "DKOVAFLT.DAT" is not read, so the
// player's mission it names is left as saved. The simulator spent what they
// cost and delivered what they carried: the refund that a deletion gives
// their start sites is taken back.
void drop(const std::vector<mission*>& flown)
{
    std::vector<std::pair<Target_Site*, int>> supply;
    for (dblink* d = tgts_start; d != nullptr; d = d->next)
        supply.emplace_back(static_cast<Target_Site*>(d), static_cast<Target_Site*>(d)->supply);
    for (mission* m : flown) {
        if (auto* pm = dynamic_cast<plane_mission*>(m))
            del_air_miss(pm);
        else if (auto* sm = dynamic_cast<ship_mission*>(m))
            del_sea_miss(table_find(ship_miss, Qty_Sh_Ms, sm));
        else if (auto* gm = dynamic_cast<ground_mission*>(m))
            del_grd_miss(table_find(ground_miss, Qty_Gr_Ms, gm));
    }
    for (const auto& [site, value] : supply)
        site->supply = value;
}

// The summary in the simulator's form: one record a line, CRLF.
std::string summary(const std::vector<kill>& kills, int day, int start_hour)
{
    char line[128];
    std::string text = "SORTIE SUMMARY\r\n";
    std::snprintf(line, sizeof line, "Campaign Time is Day %d at %02d:00:00\r\n", day + 1, start_hour);
    text += line;
    for (const kill& k : kills) {
        std::snprintf(line, sizeof line, "COLLISION TIME AT DAY %d HOUR %d MIN %d\r\n", day + 1, k.hour, k.minute);
        text += line;
    }
    for (const kill& k : kills) {
        std::snprintf(line, sizeof line, "TARGET MISSION #%d\r\nTARGET: %s\r\nCOLLISION RESULT DEAD\r\n",
                      k.unit->mission, simulator_name(k.unit->type));
        text += line;
    }
    return text;
}

// Why the campaign read from the folder cannot be advanced; empty when it
// can. Whatever the program's readers said of the files is printed after.
std::string cannot_advance(const std::vector<std::string>& said)
{
    if (!said.empty())
        return "the campaign files are damaged; nothing written";
    bool units = false;
    for (dblink* d = mob_start; d != nullptr && !units; d = d->next)
        units = !is_campaign_marker(static_cast<FULL_MOBILE_TYPE*>(d));
    if (!units)
        return "no campaign here: CAMPAIGN.CG holds no units (saved with no campaign loaded?); nothing written";
    return {};
}

int sortie()
{
    Global_Mode = 1;
    Global_Veskaro = 1;
    plat::rand_reset();
    std::vector<std::string> said;
    set_file_ui_hook([&said](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines)
            text += (text.empty() ? "" : " / ") + l;
        said.push_back(text);
    });
    int result = 1;
    if (read_tgt_data("VESKARO.BIN") != 1) {
        fail("cannot read the target data VESKARO.BIN");
    } else if (set_airbase_rwys(), read_mission_file("MISSION.CFG") != 1 ||
               read_campaign_file("CAMPAIGN.CG") != 1) {
        fail("no campaign here (MISSION.CFG and CAMPAIGN.CG)");
    } else if (const std::string why = cannot_advance(said); !why.empty()) {
        fail(why);
    } else {
        const int day = world_status_conf[0], hour = world_status_conf[1];
        const long now = (hour + SORTIE_HOURS) * 3600L;
        const std::vector<kill> kills = losses(fly(now), hour);
        for (const kill& k : kills) {
            k.unit->status = UNIT_DEAD;
            k.unit->strength = 0;
        }
        // The summary names the missions by their numbers as saved: it is
        // made before the flown missions leave.
        const std::string text = summary(kills, day, hour);
        std::vector<mission*> flown;
        for (dblink* d = mis_start; d != nullptr; d = d->next)
            if (flown_to_end(static_cast<mission*>(d), now))
                flown.push_back(static_cast<mission*>(d));
        std::vector<landing> landings;
        for (mission* m : flown)
            land(m, landings);
        // The deletion takes the freed units' weight off the zones they
        // stand in: the zones are counted as they stand now.
        reset_zone_array();
        drop(flown);
        for (const auto& [u, pos] : landings)
            place(u, pos);
        world_status_conf[1] = (hour + SORTIE_HOURS) % 24;
        world_status_conf[0] = day + (hour + SORTIE_HOURS) / 24;
        world_status_conf[2] = 0;
        std::ofstream out("SUM0.TXT", std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out)
            fail("cannot write SUM0.TXT");
        else if (write_mission_file("MISSION.CFG") != 1 || save_campaign_file("CAMPAIGN.CG") != 1)
            fail("the campaign files were not written");
        else
            result = 0;
        std::printf("sortie flown: day %d hour %02d, %zu unit(s) lost, %zu mission(s) flown to their end\n",
                    world_status_conf[0] + 1, world_status_conf[1], kills.size(), flown.size());
    }
    for (const std::string& s : said)
        fail("the program said: " + s);
    clear_plan();
    set_file_ui_hook(nullptr);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: varnok_sortie [<folder>]\n");
        return 2;
    }
    std::error_code ec;
    if (argc == 2)
        fs::current_path(argv[1], ec);
    if (ec) {
        fail(std::string("cannot enter ") + argv[1] + ": " + ec.message());
        return 1;
    }
    return sortie();
}
