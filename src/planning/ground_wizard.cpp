/*
 * Builds one new ground mission through a run of dialogs: allegiance, mission type, the start zone
 * and, except for point air defense, a destination zone, then the groups to include for a land
 * supply or combat sortie. One group is made per requested count, in task order, each taking units
 * from the start zone and given its waypoints. The lead group alone is routed along the roads, and
 * every other group then copies the lead's route with a growing offset. Any cancel or failure goes
 * through `leave`, which removes the mission and puts units, sites and change counts back.
 * `set_ground_blocs` runs first so that each road node carries the bloc of its zone.
 */
#include "planning/ground_wizard.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/mission_file.h"
#include "model/alleg_array.h"
#include "model/allocation.h"
#include "model/bottlenecks.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "model/roads.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/units.h"
#include "planning/group_missions.h"
#include "planning/zone_picker.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "windows/help_context.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

// Sizes `count` and the group loop; groups are made in task index order, so the order of the TASK_
// values decides the order of the groups.
constexpr int NUM_TASKS = 13;
constexpr int POINT_DEFENSE = 8888;

const char* const ground_side_labels[6] = {"NATO", "RUSSIAN", "SWEDISH", "FINNISH", "BALTIC", "DANISH"};
// `choice_labels`, the enum, `choice_mistype` and `choice_kind` are parallel: the radio dialog's
// answer indexes all of them.
const char* const choice_labels[5] = {"AIR DEFENSE PATROL", "LAND SUPPLY", "POINT AIR DEFENSE", "RELOCATE UNITS",
                                      "COMBAT SORTIE"};
enum { ADP = 0, LAND_SUPPLY = 1, PAD = 2, RELOCATE = 3, COMBAT = 4 };
const int choice_mistype[5] = {1, 17, 10, 13, 21};
const int choice_kind[5] = {22, 26, 22, 24, 22};

// Attitude of side a towards side b, read from row a at column b + 1; 0 when row a is missing.
signed char wizard_attitude(int a, int b)
{
    return Alleg_Array[a] != nullptr ? Alleg_Array[a][b + 1] : 0;
}

// Unit types whose every waypoint is set to scan-to-fire once the mission is built, whatever
// action the routing gave it.
bool air_defence_type(int type)
{
    switch (type) {
    case 52: case 53: case 54: case 55: case 62: case 68: case 69: return true;
    default: return false;
    }
}

void set_place(FULL_WYPT_TYPE* w, int x, int y, int alt)
{
    w->x = x;
    w->y = y;
    w->alt = alt;
}

// An escort the zone has no free units for is left out of the mission, and
// the user told; `label`, when given, names which escort it was.
void tell_escort_left_out(const char* label)
{
    beep();
    // Built before `lines` so the pointer taken from it stays valid while the box is shown;
    // without a label only the first four lines are shown.
    const std::string named = label != nullptr ? std::string(label) + " is left out." : std::string();
    const char* lines[] = {"Can't Create Escort Group!", "There are insufficient free", "assets in this area to include",
                           "the requested escort.", named.c_str()};
    OK_Box(lines, label != nullptr ? 5 : 4, 1);
    set_mouse(1);
}

}  // namespace

// Sides 0 and 1 are their own blocs. Another side joins bloc 0 only in Global_Mode 1 when it and
// side 0 both rate each other above 99; otherwise it joins bloc 1 on the same test, and otherwise
// stays its own. Side 0 is tested first, so a side meeting both tests joins bloc 0.
void set_ground_blocs()
{
    super_alleg[0] = 0;
    super_alleg[1] = 1;
    for (int i = 2; i < ALLEG_SIDES; ++i) {
        super_alleg[i] = static_cast<signed char>(i);
        if (Global_Mode != 1)
            continue;
        if (wizard_attitude(0, i) > 99 && wizard_attitude(i, 0) > 99)
            super_alleg[i] = 0;
        else if (wizard_attitude(1, i) > 99 && wizard_attitude(i, 1) > 99)
            super_alleg[i] = 1;
    }
    for (int r = 0; r < ALLEG_ROWS; ++r)
        for (int c = 0; c < ALLEG_COLS; ++c) {
            const int side = Alleg_Mtx[r][c];
            // A zone whose side falls outside 0..ALLEG_SIDES-1 is given 10.
            Super_Alleg_Mtx[r][c] = side >= 0 && side < ALLEG_SIDES ? super_alleg[side] : 10;
        }
    for (node_type& n : route) {
        // A node on sector row 0 belongs to the southernmost zone row.
        const int row = std::clamp((400 - n.y) / 10, 0, ALLEG_ROWS - 1);
        const int col = std::clamp(n.x / 10, 0, ALLEG_COLS - 1);
        n.side = static_cast<uint8_t>(Super_Alleg_Mtx[row][col]);
    }
}

// The nodes nearest each end are joined by `road_path`, unless they are the same node, which gives
// a one-node path. The count is capped at MAX_WPTS, and a last node lying exactly on the
// destination is dropped, since the caller adds the destination waypoints itself. Returns the node
// count written to `nodes`.
int ground_road_route(THR_POS_TYPE from, THR_POS_TYPE to, int bloc, int limit, int nodes[MAX_WPTS])
{
    const int a = closest_node(from);
    const int b = closest_node(to);
    int path[ROAD_WALK_SLOTS];
    int c = 1;
    path[0] = a;
    if (a != b)
        c = road_path(a, b, bloc, limit, false, path);
    c = std::min(c, MAX_WPTS);
    if (c > 0 && route[path[c - 1]].x == to.x && route[path[c - 1]].y == to.y)
        --c;
    for (int i = 0; i < c; ++i)
        nodes[i] = path[i];
    return c;
}

int add_miss_grd()
{
    // Both limits are checked before anything is allocated, so a full table returns 0 with nothing
    // to undo.
    if (Num_Missions >= MAX_MISSIONS)
        return 0;
    set_ground_blocs();
    clamp_mission_counts();
    if (Qty_Gr_Ms >= MAX_MISS_TABLE)
        return 0;

    auto* m = new ground_mission();
    // The slot is filled now, but `Qty_Gr_Ms` and `Num_Missions` rise only on completion, so a
    // mission given up does not count.
    ground_miss[Qty_Gr_Ms] = m;
    // A wizard given up makes nothing: it leaves no unsaved work behind.
    const change_counts before;
    note_change(3);
    m->number = get_next_miss_num();
    m->medium = MEDIUM_GROUND;
    m->status = STATUS_OK;
    m->count = 0;
    allocation_undo undo;
    undo.keep_sites();
    // Every early exit returns through this lambda: the mission is discarded, the sites and the
    // units recorded by `undo.allocated` are put back, and the change counts are reset to the
    // snapshot taken before `note_change`.
    auto leave = [&]() {
        discard_group_mission(m);
        undo.restore();
        before.put_back();
        return 0;
    };

    const int side = radio_dlg("Add New Ground Mission", "Please Select An Allegiance", 6, ground_side_labels);
    // Any answer outside the offered indices, such as a cancel, ends the wizard.
    if (side < 0 || side > 5)
        return leave();
    m->allegiance = side;
    const int choice = radio_dlg("Add New Ground Mission", "Please Select A Mission Type", 5, choice_labels);
    if (choice < 0 || choice > 4)
        return leave();
    const int mis_type = choice_mistype[choice];
    const int kind = choice_kind[choice];
    m->mis_type = mis_type;
    int marker = choice == PAD ? POINT_DEFENSE : -1;

    THR_POS_TYPE start{-1, -1, -1, 0, 0, 0};
    if (Get_grd_zone(side, 0, kind, &start, &marker) == -1)
        return leave();
    // In Global_Mode 2 a point defense starts at the nearest site's position rather than at the
    // position picked.
    if (choice == PAD && Global_Mode == 2)
        start = get_closest_site_posit(start);
    // Point air defense asks for no destination, so its destination stays equal to its start.
    THR_POS_TYPE dest = start;
    if (choice != PAD && Get_grd_zone(side, 1, kind, &dest, &marker) == -1)
        return leave();

    // The groups; Cancel keeps the states as offered.
    int count[NUM_TASKS] = {};
    bool escort_kind[3] = {};
    if (choice == LAND_SUPPLY) {
        // The escort is offered ticked only where its units can be had.
        const char* labels[] = {"SUPPLY", "ESCORT"};
        int supply = 2, escort = units_zone(side, start).has_unit(mis_type, TASK_ESCORT, -1) ? 1 : 0;
        int* states[] = {&supply, &escort};
        chkbox_dlg("Add New Ground Mission", "Groups to Include?", 2, labels, states);
        count[TASK_SUPPLY] = supply != 0 ? 1 : 0;
        count[TASK_ESCORT] = escort != 0 ? 1 : 0;
    } else if (choice == COMBAT) {
        // Each escort is offered ticked only where its units can be had
        // once the groups made before it took theirs. One ticked all the
        // same that cannot be made is left out, and the user told, as a
        // land supply's escort is: the map picks are not thrown away for
        // what unticking it would have mended. Without units for the
        // armored patrol the request fails as before.
        const char* labels[] = {"ARMORED PATROL", "SUPPLY ESCORT", "AIR DEFENSE ESCORT"};
        const miss_zone zone = units_zone(side, start);
        const std::vector<bool> offered = zone.kinds_to_be_had(mis_type, TASK_ESCORT, {0, 1, 2}, 6);
        int st[3] = {2, offered[1] ? 1 : 0, offered[2] ? 1 : 0};
        int* states[] = {&st[0], &st[1], &st[2]};
        chkbox_dlg("Add New Ground Mission", "Groups to Include?", 3, labels, states);
        std::vector<int> ticked;
        for (int i = 0; i < 3; ++i)
            if (st[i] != 0)
                ticked.push_back(i);
        // `made` is indexed by position in `ticked`, not by kind. For example, with `ticked` {0,
        // 2} and `made` {true, false}, the patrol is kept and the air defense escort is left out
        // with a message, which gives one escort group. When the patrol is not ticked or not made,
        // every ticked kind is kept and any shortage shows later in `get_unit`.
        const std::vector<bool> made = zone.kinds_to_be_had(mis_type, TASK_ESCORT, ticked, 6);
        const bool patrol_made = !ticked.empty() && ticked[0] == 0 && made[0];
        for (size_t k = 0; k < ticked.size(); ++k) {
            const int i = ticked[k];
            if (i != 0 && patrol_made && !made[k]) {
                tell_escort_left_out(labels[i]);
                continue;
            }
            escort_kind[i] = true;
            ++count[TASK_ESCORT];
        }
    } else if (choice == RELOCATE) {
        // Relocation makes a single escort group; air defense patrol and point air defense make a
        // single intercept group.
        count[TASK_ESCORT] = 1;
    } else {
        count[TASK_INTCPT] = 1;
    }
    bool any = false;
    for (int c : count)
        any = any || c != 0;
    if (!any)
        return leave();

    // Upper bound for waypoint offsets, 1023 in Global_Mode 2 and 2047 otherwise.
    const int cap = Global_Mode == 2 ? 1023 : 2047;
    const int bloc = super_alleg[side];
    group* lead = nullptr;
    FULL_MOBILE_TYPE* units[MAX_MEMBERS][MAX_GROUP_UNITS] = {};
    for (int t = 0; t < NUM_TASKS; ++t) {
        // A task with several groups loops here. `count[t]` still holds the groups left, including
        // this one, and is used for the offset: for two combat escorts the first is offset by 200
        // and the second by 100, and the second is the lead because its count is 1.
        while (count[t] != 0) {
            const int gi = m->create_new_group();
            if (gi < 0 || gi >= MAX_MEMBERS || m->groups[gi] == nullptr)
                return leave();
            group* g = m->groups[gi];
            g->task = t;
            g->allegiance = side;
            g->pos = start;
            g->status = STATUS_OK;
            g->cur_wpt = 0;
            g->route_arg1 = 0;
            g->wpt_count = 0;
            g->tgt_mission = 0;
            g->tgt_index = 0;

            int want = choice == COMBAT ? 6 : 2;
            // Start time is 0 in Global_Mode 2; otherwise `world_status_conf[1]` multiplied by
            // 3600.
            const long time = Global_Mode == 2 ? 0 : static_cast<long>(world_status_conf[1]) * 3600;
            miss_zone zone = units_zone(side, start);
            int escort = -1;
            // Combat escorts take the ticked kinds in order 0, 1, 2, one kind per group, each kind
            // cleared once used.
            if (choice == COMBAT && t == TASK_ESCORT)
                for (int k = 0; k < 3 && escort < 0; ++k)
                    if (escort_kind[k]) {
                        escort = k;
                        escort_kind[k] = false;
                    }
            int seat = 0;
            int type = 0;
            if (!zone.get_unit(mis_type, t, m->number, gi, &seat, &type, &want, escort)) {
                // Only a land supply's escort may fail without ending the wizard: its group is
                // deleted and its count zeroed, which ends the while loop.
                if (choice == LAND_SUPPLY && t == TASK_ESCORT) {
                    tell_escort_left_out(nullptr);
                    m->delete_group(gi);
                    count[TASK_ESCORT] = 0;
                    continue;
                }
                request_failed_box("There are insufficient free assets", "in this zone to execute this task.", true,
                                   -1);
                return leave();
            }
            // The allocation is recorded at once, so a later `leave` gives these units back.
            undo.allocated(m->number, gi, units[gi], MAX_GROUP_UNITS);
            g->count = want;
            g->unit_type = type;
            const bool leads = ((choice == ADP || choice == PAD) && t == TASK_INTCPT) ||
                               (choice == LAND_SUPPLY && t == TASK_SUPPLY) ||
                               (choice == RELOCATE && t == TASK_ESCORT) ||
                               (choice == COMBAT && t == TASK_ESCORT && count[t] == 1);

            const WPT_TIME_TYPE at = wpt_time(time);
            // Point defense gets a single waypoint at its start; the others get two, both at the
            // start except for relocation, whose second is the destination.
            const int n = choice == PAD ? 1 : 2;
            for (int i = 0; i < n; ++i) {
                FULL_WYPT_TYPE w;
                w.index = i;
                const THR_POS_TYPE& p = choice == RELOCATE && i == 1 ? dest : start;
                set_place(&w, p.x, p.y, p.alt);
                w.x_off = std::clamp(p.x_off + 100 * count[t], 0, cap);
                w.y_off = std::clamp(p.y_off + 100 * count[t], 0, cap);
                w.action = choice == PAD ? ACT_SCAN_TO_FIRE : ACT_NONE;
                w.hour = at.hour;
                w.minute = at.minute;
                w.second = at.second;
                g->Add_waypoint(w);
            }

            if (leads) {
                lead = g;
                // In Global_Mode 2 the lead goes straight from start to destination at altitude 0,
                // with no road route.
                if (n == 2 && Global_Mode == 2) {
                    set_place(g->wpts[0], start.x, start.y, 0);
                    set_place(g->wpts[1], dest.x, dest.y, 0);
                    g->wpts[0]->action = ACT_NONE;
                    g->wpts[1]->action = ACT_NONE;
                } else if (n == 2) {
                    int nodes[MAX_WPTS];
                    const int c = ground_road_route(start, dest, bloc, choice == RELOCATE ? 28 : 13, nodes);
                    // Copied before any insert, so each road waypoint keeps the second waypoint's
                    // time and offsets.
                    const FULL_WYPT_TYPE tmpl = *g->wpts[1];
                    auto insert = [&](int index, int x, int y, bool road, int action) {
                        FULL_WYPT_TYPE w = tmpl;
                        w.index = index;
                        w.x = x;
                        w.y = y;
                        if (road)
                            w.alt = 0;
                        w.action = action;
                        g->Add_waypoint(w);
                    };
                    if (t == TASK_ESCORT) {
                        for (int j = 0; j < c; ++j)
                            insert(1 + j, route[nodes[j]].x, route[nodes[j]].y, true, ACT_NONE);
                    } else {
                        // Supply and intercept go out along the road, hold two waypoints at the
                        // destination and come back along the same nodes reversed. With c = 3 the
                        // road nodes are indices 1 to 3, the destination 4 and 5, and the way back
                        // 6 to 8.
                        const int road_act = t == TASK_SUPPLY ? ACT_NONE : ACT_SCAN_TO_FIRE;
                        const int end_act = t == TASK_SUPPLY ? ACT_UNLOAD : ACT_SCAN_TO_FIRE;
                        for (int j = 0; j < c; ++j)
                            insert(1 + j, route[nodes[j]].x, route[nodes[j]].y, true, road_act);
                        insert(c + 1, dest.x, dest.y, false, end_act);
                        insert(c + 2, dest.x, dest.y, false, end_act);
                        for (int j = 0; j < c; ++j)
                            insert(c + 3 + j, route[nodes[c - 1 - j]].x, route[nodes[c - 1 - j]].y, true, road_act);
                    }
                }
            }
            append_group_row(m, g);
            --count[t];
        }
    }

    // The other groups follow the lead's route.
    if (lead == nullptr) {
        // Without a lead each group keeps only its own waypoints.
        corner_write("Waypoint Problem!");
    } else {
        lead->verify_wpt_locs();
        // Each follower's offset grows by 10 over the one before it, for example +10 for the first
        // follower and +20 for the second, capped at `cap`. It is first grown by w - 2 copies of
        // its waypoint 0, to the lead's w waypoints, and each one is then overwritten by the
        // lead's.
        const int w = lead->wpt_count;
        int step = 0;
        for (int gi = 0; gi < m->count; ++gi) {
            group* g = m->groups[gi];
            if (g == nullptr || g == lead)
                continue;
            step += 10;
            // The follower grows to the lead's length by waypoints added at
            // its end, so that its staging waypoint stays its first, as the
            // lead's: a new group starts at the start of its route.
            for (int k = 0; k < w - 2; ++k) {
                FULL_WYPT_TYPE copy = *g->wpts[0];
                copy.index = g->wpt_count;
                g->Add_waypoint(copy);
            }
            for (int j = 0; j < w && j < g->wpt_count; ++j) {
                FULL_WYPT_TYPE c = *lead->wpts[j];
                c.x_off = std::min(c.x_off + step, cap);
                c.y_off = std::min(c.y_off + step, cap);
                c.reserved1 = 0;
                c.reserved2 = 0;
                c.index = j;
                *g->wpts[j] = c;
            }
        }
    }
    // Runs after the route copy, so it overrides the lead's actions as well, such as unload.
    for (int gi = 0; gi < m->count; ++gi) {
        group* g = m->groups[gi];
        if (g != nullptr && air_defence_type(g->unit_type))
            for (int j = 0; j < g->wpt_count; ++j)
                g->wpts[j]->action = ACT_SCAN_TO_FIRE;
    }

    // Completion.
    finish_group_mission(m, choice == LAND_SUPPLY, units);
    // Counts are raised only here, after the groups are complete; `adjust_gr_spd` is given the new
    // mission's index.
    ++Qty_Gr_Ms;
    ++Num_Missions;
    adjust_gr_spd(Qty_Gr_Ms - 1);
    const int a = Narrowcast(WIN_AIR_BASE);
    const int b = Narrowcast(WIN_SITE_STATUS);
    const int c = Narrowcast(WIN_THEATRE_MAP);
    if (a == 1 || b == 1 || c == 1)
        rebuild_screen = 1;

    tell_mission_made(m);
    set_mouse(1);

    // The new mission and its first group become the current selection.
    Global_Grd_Mission = m->number;
    GGM_Subscript = Qty_Gr_Ms - 1;
    Global_Grd_Group = 0;
    note_change(3);
    if (Window[WIN_GROUND_MISSIONS] != nullptr)
        Window[WIN_GROUND_MISSIONS]->special_act(side, m->number, 0);
    show_window(WIN_THEATRE_MAP);
    return 1;
}
