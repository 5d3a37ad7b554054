/*
 * Serves the sea and ground mission wizards. groups_of reaches a mission's group table through a
 * dynamic cast. discard_group_mission takes a half-built mission apart. finish_group_mission
 * retimes, pays, loads and dates a new mission, then calls link_group_units to link its units. The
 * two box helpers report failure or success.
 */
#include "planning/group_missions.h"

#include <string>

#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "model/units.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "model/supply_ledger.h"

group** groups_of(mission* m)
{
    if (auto* s = dynamic_cast<ship_mission*>(m))
        return s->groups;
    if (auto* g = dynamic_cast<ground_mission*>(m))
        return g->groups;
    return nullptr;
}

void discard_group_mission(mission* m)
{
    if (m == nullptr)
        return;
    auto* sm = dynamic_cast<ship_mission*>(m);
    auto* gm = dynamic_cast<ground_mission*>(m);
    group** groups = groups_of(m);
    // Walks from the last group down. With no group table the loop is skipped, but the mission is
    // still cleared from both tables and deleted.
    for (int k = m->count - 1; groups != nullptr && k >= 0; --k) {
        remove_group_row(groups[k]);
        if (sm != nullptr)
            sm->delete_group(k);
        else
            gm->delete_group(k);
    }
    // Both tables are scanned, so the pointer is cleared wherever it sits before the delete below.
    for (int i = 0; i < MAX_MISS_TABLE; ++i) {
        if (ship_miss[i] == m)
            ship_miss[i] = nullptr;
        if (ground_miss[i] == m)
            ground_miss[i] = nullptr;
    }
    delete m;
}

void link_group_units(mission* m, FULL_MOBILE_TYPE* const (*units)[MAX_GROUP_UNITS])
{
    group** groups = groups_of(m);
    for (int gi = 0; groups != nullptr && gi < m->count && gi < MAX_MEMBERS; ++gi) {
        group* g = groups[gi];
        for (int i = 0; g != nullptr && i < g->count && i < MAX_GROUP_UNITS; ++i) {
            FULL_MOBILE_TYPE* u = units[gi][i];
            // A unit is linked only when its mission number, group index and seat all match this
            // slot; a mismatched slot keeps its old pointer.
            if (u == nullptr || u->mission != m->number || u->index != gi || u->seat != i) {
                corner_write("trouble tmob");
                continue;
            }
            g->units[i] = u;
            u->group = g;
        }
    }
}

void request_failed_box(const char* line2, const char* line3, bool reserves_hint, int help)
{
    beep();
    // With the reserves hint the five-line box is shown without a help index, so there is no Help
    // button.
    if (reserves_hint && Global_Reserved_Sanctity == 2) {
        const char* lines[] = {"Mission Request Failed!", line2, line3, " ", "Releasing your reserves may help."};
        OK_Box(lines, 5, 1);
    } else {
        const char* lines[] = {"Mission Request Failed!", line2, line3};
        OK_Box(lines, 3, 1, help);
    }
    set_mouse(1);
}

void tell_mission_made(const mission* m)
{
    const std::string second = "Mission Number " + std::to_string(m->number + 1) + " has been created.";
    const char* lines[] = {"Mission Request Successful.", second.c_str()};
    OK_Box(lines, 2, 1);
}

void finish_group_mission(mission* m, bool supply, FULL_MOBILE_TYPE* const (*units)[MAX_GROUP_UNITS])
{
    if (auto* sm = dynamic_cast<ship_mission*>(m))
        sm->synchronize(0);
    else if (auto* gm = dynamic_cast<ground_mission*>(m))
        gm->synchronize(0);
    m->vc_gen = 1;
    pay_4_units(m);
    if (supply) {
        load_stores(m);
        if (Narrowcast(WIN_SUPPLY))
            rebuild_screen = 1;
    }
    group** groups = groups_of(m);
    // Hours count days from world_status_conf[0]: on day 2, with group 0's first waypoint at 6 and
    // last at 14, start is 54 and end is 62.
    if (const group* g0 = groups != nullptr ? groups[0] : nullptr; g0 != nullptr && g0->wpt_count > 0) {
        m->start_hour = world_status_conf[0] * 24 + g0->wpts[0]->hour;
        m->end_hour = world_status_conf[0] * 24 + g0->wpts[g0->wpt_count - 1]->hour;
    }
    // In Global_Mode 2 the units are left unlinked.
    if (Global_Mode != 2)
        link_group_units(m, units);
}
