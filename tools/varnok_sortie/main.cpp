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
//   group's units with it; a route flown to its end leaves it at its last
//   waypoint, and one that has not begun leaves it where it stands;
// - a few units of the missions that moved are shot down or destroyed:
//   marked dead in "CAMPAIGN.CG" and reported in a "SUM0.TXT" that names
//   their mission and type, with the collision times of the period.
// Both campaign files are read and written by the program's own readers and
// writers. The same files give the same result (the program's one random
// generator, reset at the start).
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
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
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
    } else {
        const int day = world_status_conf[0], hour = world_status_conf[1];
        const std::vector<kill> kills = losses(fly((hour + SORTIE_HOURS) * 3600L), hour);
        for (const kill& k : kills) {
            k.unit->status = UNIT_DEAD;
            k.unit->strength = 0;
        }
        world_status_conf[1] = (hour + SORTIE_HOURS) % 24;
        world_status_conf[0] = day + (hour + SORTIE_HOURS) / 24;
        world_status_conf[2] = 0;
        const std::string text = summary(kills, day, hour);
        std::ofstream out("SUM0.TXT", std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out)
            fail("cannot write SUM0.TXT");
        else if (write_mission_file("MISSION.CFG") != 1 || save_campaign_file("CAMPAIGN.CG") != 1)
            fail("the campaign files were not written");
        else
            result = 0;
        std::printf("sortie flown: day %d hour %02d, %zu unit(s) lost\n", world_status_conf[0] + 1,
                    world_status_conf[1], kills.size());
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
