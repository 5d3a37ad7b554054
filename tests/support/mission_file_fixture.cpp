/*
 * Builds the fixture state for mission-file tests. reset_plan empties the mission tables, the
 * sites, the base tables and the file globals. build_theatre then adds three bases through
 * add_base. The file code's messages go through the hook into messages() rather than to the
 * screen, so a test can read them after a call.
 */
#include "support/mission_file_fixture.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "shell/globals.h"

namespace mf_test {

std::vector<std::vector<std::string>>& messages()
{
    // A function-local static, so the list exists on first use and keeps its contents between
    // calls until reset_plan clears it.
    static std::vector<std::vector<std::string>> m;
    return m;
}

void reset_plan()
{
    // The hook is set before the list is cleared, so messages from every later step land in the
    // fresh list.
    set_file_ui_hook([](const std::vector<std::string>& lines) { messages().push_back(lines); });
    messages().clear();
    for (int i = 0; i < MAX_MISS_TABLE; ++i) {
        delete plane_miss[i];
        plane_miss[i] = nullptr;
        delete ship_miss[i];
        ship_miss[i] = nullptr;
        delete ground_miss[i];
        ground_miss[i] = nullptr;
    }
    Qty_Pl_Ms = Qty_Sh_Ms = Qty_Gr_Ms = 0;
    Num_Missions = 0;
    push_mis_qty = 0;
    // The loop ends only because deleting a site takes it off the list that tgts_start heads; each
    // pass deletes the current head.
    while (tgts_start != nullptr)
        delete static_cast<Target_Site*>(tgts_start);
    for (int i = 0; i < MAX_BASE_TABLE; ++i) {
        // Airbase, Port and phantom_base entries are only cleared here, while base_ref entries are
        // deleted.
        Airbase[i] = nullptr;
        Port[i] = nullptr;
        phantom_base[i] = nullptr;
        delete base_ref[i];
        base_ref[i] = nullptr;
    }
    for (auto& t : Target)
        t = nullptr;
    airbase_qty = port_qty = other_tgt_qty = 0;
    ttl_phantom_bases = 0;
    Num_Bases = 0;
    for (auto& c : sim_cond) {
        delete c;
        c = nullptr;
    }
    for (auto& z : flak_zone) {
        delete z;
        z = nullptr;
    }
    flak_areas = 0;
    std::memset(mis_file_rems, 0, sizeof mis_file_rems);
    mis_file_rems_used = 0;
    std::memset(Alleg_Mtx, 0, sizeof Alleg_Mtx);
    std::memset(winchester_array, 0, sizeof winchester_array);
    std::memset(world_status_mssn, 0, sizeof world_status_mssn);
    std::memset(world_status_conf, 0, sizeof world_status_conf);
    tmout_min = tmout_sec = num_cond = exit_on_cond = cmplt_pct = 0;
    sim_vic_cond_set = 0;
    redo_allegiances = 0;
    player_ac_set = 0;
}

base* add_base(bool airfield, const char* name, int x, int y, int site_id)
{
    auto* b = new base();
    b->kind = airfield ? SITE_AIRFIELD : SITE_PORT;
    // snprintf cuts a name longer than the name field and always terminates it.
    std::snprintf(b->name, sizeof b->name, "%s", name);
    b->pos.x = x;
    b->pos.y = y;
    b->site_id = site_id;
    // Airfields go to Airbase, counted by airbase_qty, and ports go to Port, counted by port_qty.
    // Both tables are bounded by MAX_BASE_TABLE.
    if (airfield)
        table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
    else
        table_append(Port, port_qty, MAX_BASE_TABLE, b);
    return b;
}

void build_theatre()
{
    add_base(true, "BODO", 100, 200, 0);
    base* rovik = add_base(true, "ROVIK", 120, 300, 1);
    auto* runway = new target();
    runway->type = 48;
    runway->x = 10;
    runway->y = 20;
    auto* hangar = new target();
    hangar->type = 44;
    hangar->x = 30;
    hangar->y = 40;
    hangar->extra1 = 1;
    hangar->extra2 = 2;
    hangar->extra3 = 3;
    // Only ROVIK gets targets, and target_qty must match the two filled slots.
    rovik->targets[0] = runway;
    rovik->targets[1] = hangar;
    rovik->target_qty = 2;
    add_base(false, "NORDPORT", 50, 60, 2);
}

std::string fixture(const std::string& name)
{
    return std::string(VARNOK_SOURCE_DIR) + "/tests/files/fixtures/" + name;
}

}  // namespace mf_test
