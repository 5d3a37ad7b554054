/*
 * Builds and tears down the tests' plan. clear_test_plan empties the model's tables through
 * clear_plan, deletes whatever is still linked from the list heads, and zeroes the plan-wide,
 * mission-file and campaign-file globals. reset_plan first routes the user's messages into a fresh
 * capture and then clears. The builders append bases to the Airbase or Port table, fill the
 * built-in tables once per program, and render a mission's reservations as text.
 */
#include "support/plan_fixture.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/campaign_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/delete_missions.h"
#include "model/unit_creation.h"
#include "shell/globals.h"
#include "windows/window_hooks.h"

namespace plan_test {

std::vector<std::vector<std::string>>& messages()
{
    // A function-local static is built on first use, so the hook and the tests share one vector
    // whatever order they reach it in.
    static std::vector<std::vector<std::string>> m;
    return m;
}

void clear_test_plan()
{
    clear_plan();
    // What a test made outside the tables.
    while (mis_start != nullptr)
        delete static_cast<mission*>(mis_start);
    while (flts_start != nullptr)
        delete static_cast<flight*>(flts_start);
    while (grps_start != nullptr)
        delete static_cast<group*>(grps_start);
    while (tgts_start != nullptr)
        delete static_cast<Target_Site*>(tgts_start);
    while (mob_start != nullptr)
        delete static_cast<FULL_MOBILE_TYPE*>(mob_start);

    Global_Mode = 0;
    Global_Reserved_Sanctity = 0;
    std::memset(world_status_conf, 0, sizeof world_status_conf);
    for (int& c : changes)
        c = 0;
    mission::last_mis_deleted = -1;
    backdoor = 0;
    std::memset(zone_array, 0, sizeof zone_array);
    clear_at_patterns();
    Global_Follow_Wypt = 0;

    // The mission file's values.
    push_mis_qty = 0;
    for (auto& z : flak_zone) {
        // Each zone is deleted and its slot nulled, so a second clear deletes nothing twice.
        delete z;
        z = nullptr;
    }
    flak_areas = 0;
    std::memset(mis_file_rems, 0, sizeof mis_file_rems);
    mis_file_rems_used = 0;
    std::memset(Alleg_Mtx, 0, sizeof Alleg_Mtx);
    std::memset(winchester_array, 0, sizeof winchester_array);
    std::memset(world_status_mssn, 0, sizeof world_status_mssn);
    tmout_min = tmout_sec = exit_on_cond = cmplt_pct = 0;
    redo_allegiances = 0;

    // The campaign file's values.
    Global_Diff = Global_Perf1 = Global_Perf2 = -1;
    std::memset(cmpn_file_rems, 0, sizeof cmpn_file_rems);
    cmpn_file_rems_used = 0;
    Num_Allegiances = 0;
    hi_strt = -1;
}

void reset_plan()
{
    // The hook is set before clearing, so messages raised while clearing land in the emptied
    // capture.
    set_file_ui_hook([](const std::vector<std::string>& lines) { messages().push_back(lines); });
    messages().clear();
    clear_test_plan();
}

base* add_base(bool airfield, const char* name, int x, int y, int site_id)
{
    auto* b = new base();
    b->kind = airfield ? SITE_AIRFIELD : SITE_PORT;
    std::snprintf(b->name, sizeof b->name, "%s", name);
    b->pos.x = x;
    b->pos.y = y;
    b->site_id = site_id;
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
    rovik->targets[0] = runway;
    rovik->targets[1] = hangar;
    rovik->target_qty = 2;
    add_base(false, "NORDPORT", 50, 60, 2);
}

void fill_builtin_tables()
{
    static bool filled = false;
    // The static flag turns later calls into no-ops, so the tables are initialized once per test
    // program.
    if (filled)
        return;
    Initialize_WEP_Data();
    Initialize_AC_Data();
    Initialize_AC_Data2();
    Initialize_AC_Data3();
    filled = true;
}

std::string slots_of(const base* b, int mission)
{
    std::string s;
    // Slots are read in table order, skipping other missions. A slot at 9:05 with action 1 and
    // index 0 gives "09:05/1/0", and each later one is preceded by a space.
    for (int i = 0; i < b->tslot_qty; ++i) {
        const TIMESLOT_TYPE& t = *b->tslots[i];
        if (t.mission != mission)
            continue;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%02d:%02d/%d/%d", s.empty() ? "" : " ", t.hour, t.minute, t.action,
                      t.index);
        s += buf;
    }
    return s;
}

std::string fixture(const std::string& name)
{
    return std::string(VARNOK_SOURCE_DIR) + "/tests/files/fixtures/" + name;
}

}  // namespace plan_test
