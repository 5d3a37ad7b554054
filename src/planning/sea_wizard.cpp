/*
 * Builds a new sea mission from a chain of dialogs: the side, one of four mission types, a start
 * port and a destination, then the groups to include. A route along the sea lanes is found before
 * any ship is taken. Each included task then gets a group whose ships come from the start port and
 * which starts with a launch and a landing waypoint. The leading group takes the lane route, and
 * follow_leader copies that route to the others. Every early exit goes through one leave(), which
 * discards the mission, undoes the allocations recorded so far and puts the change counts back;
 * the mission counts grow only once everything has succeeded.
 */
#include "planning/sea_wizard.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/allocation.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "model/plan_types.h"
#include "model/sea_lanes.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/target.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "model/zone.h"
#include "platform/random.h"
#include "planning/group_missions.h"
#include "planning/port_picker.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "windows/help_context.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

constexpr int HELP_WIZARD = 7;
constexpr int HELP_FAILED = 29;
constexpr int TERMINAL_LOCATION = 84;
constexpr int MAX_TERMINALS = 10;
// include[] is indexed by task number, and the group loop walks the tasks in ascending order, so
// groups are created in task order whatever the mission type.
constexpr int NUM_SEA_TASKS = 13;

const char* const sea_side_labels[6] = {"NATO", "RUSSIAN", "SWEDISH", "FINNISH", "BALTIC", "DANISH"};
const char* const type_labels[4] = {"PATROL", "SEA SUPPLY", "AIR DEFENSE", "FERRY"};
// type_labels, type_mistype and type_kind are parallel arrays: the item picked in the type dialog
// indexes all three.
const int type_mistype[4] = {SEA_PATROL, SEA_SUPPLY, SEA_AIR_DEFENSE, SEA_FERRY};
// Handed to the destination picker. For 22 the code keeps the start port as D and uses only the
// position the picker fills in.
const int type_kind[4] = {22, 26, 22, 24};

// The group whose route the others follow.
bool leads(int mis_type, int task)
{
    // The leader task by mission type: intercept for patrol and air defence, supply for supply,
    // and escort for a ferry (the default case).
    switch (mis_type) {
    case SEA_PATROL:
    case SEA_AIR_DEFENSE: return task == TASK_INTCPT;
    case SEA_SUPPLY: return task == TASK_SUPPLY;
    default: return task == TASK_ESCORT;
    }
}

// The start of a port's ships: one of its first ten terminal locations
// drawn at random (offsets and sixth value), or the port itself.
THR_POS_TYPE ship_start(const base* port)
{
    THR_POS_TYPE p = port->pos;
    const target* spots[MAX_TERMINALS];
    int n = 0;
    // Only the port's first target_qty targets are scanned, bounded by MAX_SITE_TGTS, and at most
    // MAX_TERMINALS terminal locations are kept.
    for (int i = 0; i < port->target_qty && i < MAX_SITE_TGTS && n < MAX_TERMINALS; ++i)
        if (port->targets[i] != nullptr && port->targets[i]->type == TERMINAL_LOCATION)
            spots[n++] = port->targets[i];
    if (n > 0) {
        // A uniform pick among the n terminals found. Its x, y and z replace the offsets and the
        // sixth value; the rest of the port's position stays.
        const target* t = spots[plat::rand_draw() % n];
        p.x_off = t->x;
        p.y_off = t->y;
        p.extra = t->z;
    }
    return p;
}

// The leader's route along the lanes, its ends at the ships' start (but a
// ferry's landing), every waypoint inside the theatre.
void lay_leader_route(group* g, const std::vector<sea_point>& route, int mis_type, const THR_POS_TYPE& start)
{
    // A ferry passes no start position, so its route is not tied back to the ships' start.
    lay_sea_route(g, route, mis_type != SEA_FERRY ? &start : nullptr);
    for (int k = 0; k < g->wpt_count; ++k) {
        FULL_WYPT_TYPE* w = g->wpts[k];
        // Whatever lay_sea_route produced, each leader waypoint has its reserved fields zeroed and
        // x and y passed through clamp_sector.
        w->reserved1 = 0;
        w->reserved2 = 0;
        w->x = clamp_sector(w->x);
        w->y = clamp_sector(w->y);
    }
}

// Every group but the leader follows the leader's route, each waypoint's
// in-sector offsets 25 further (capped by the mode's offset range).
void follow_leader(ship_mission* m, group* leader)
{
    leader->verify_wpt_locs();
    if (leader->wpt_count == 0) {
        corner_write("Waypoint Problem!");
        return;
    }
    // Offsets grow by 25 but stop at the cap: outside mode 2, an x_off of 2030 becomes 2047, not
    // 2055.
    const int cap = Global_Mode == 2 ? 1023 : 2047;
    for (int gi = 0; gi < m->count; ++gi) {
        group* g = m->groups[gi];
        if (g == nullptr || g == leader)
            continue;
        // A follower is padded with re-indexed copies of its own last waypoint until it matches
        // the leader's count. A failed add stops the padding, and the copy below then covers only
        // the waypoints the group has.
        while (g->wpt_count < leader->wpt_count) {
            FULL_WYPT_TYPE w = *g->wpts[g->wpt_count - 1];
            w.index = g->wpt_count - 1;
            if (!g->Add_waypoint(w)) {
                corner_write("\nInsufficient memory for waypoint.");
                break;
            }
        }
        for (int k = 0; k < leader->wpt_count && k < g->wpt_count; ++k) {
            FULL_WYPT_TYPE w = *leader->wpts[k];
            w.x_off = std::min(w.x_off + 25, cap);
            w.y_off = std::min(w.y_off + 25, cap);
            w.reserved1 = 0;
            w.reserved2 = 0;
            *g->wpts[k] = w;
        }
    }
}

}  // namespace

int add_miss_sea()
{
    Help::curr_context = HELP_WIZARD;
    if (Num_Missions >= MAX_MISSIONS)
        return 0;
    clamp_mission_counts();
    if (Qty_Sh_Ms >= MAX_MISS_TABLE)
        return 0;

    // The mission takes the next slot at once, but Qty_Sh_Ms and Num_Missions are raised only at
    // the end, so a cancelled wizard leaves the slot outside the counted range.
    auto* m = new ship_mission();
    ship_miss[Qty_Sh_Ms] = m;
    // A wizard given up makes nothing: it leaves no unsaved work behind.
    const change_counts before;
    // before is taken ahead of this note_change, so leave() restores the counts as they stood
    // before the wizard started.
    note_change(3);
    m->number = get_next_miss_num();
    m->medium = MEDIUM_SEA;
    m->status = STATUS_OK;
    m->count = 0;
    allocation_undo undo;
    // Every cancel or failure returns through here with 0, after the mission is discarded, undo's
    // recorded allocations are undone, the counts are restored and the help context is reset.
    auto leave = [&]() {
        discard_group_mission(m);
        undo.restore();
        before.put_back();
        set_help_context();
        return 0;
    };

    // The side: every side that owns a port.
    const char* sides[6];
    int side_of[6];
    int n_sides = 0;
    for (int s = 0; s < 6; ++s) {
        bool has_port = false;
        for (int i = 0; i < port_qty && !has_port; ++i)
            has_port = Port[i] != nullptr && Port[i]->allegiance == s;
        if (has_port) {
            side_of[n_sides] = s;
            sides[n_sides++] = sea_side_labels[s];
        }
    }
    // Only sides owning a port are offered, so the pick indexes side_of: with ports only for sides
    // 0 and 3, pick 1 means side 3. With no such side, n_sides is 0 and any answer leaves.
    const int pick = radio_dlg("Add New Sea Mission", "Please Select An Allegiance", n_sides, sides);
    if (pick < 0 || pick >= n_sides)
        return leave();
    const int side = side_of[pick];
    m->allegiance = side;

    const int item = radio_dlg("Add New Sea Mission", "Please Select A Mission Type", 4, type_labels);
    if (item < 0 || item > 3)
        return leave();
    const int mis_type = type_mistype[item];
    m->mis_type = mis_type;

    // The start port, then the destination.
    THR_POS_TYPE start;
    int circuit = -1;
    const int sp = Get_port(side, 0, -1, &start, &circuit);
    Help::curr_context = HELP_WIZARD;
    if (sp < 0 || sp >= port_qty || Port[sp] == nullptr)
        return leave();
    base* S = Port[sp];
    m->start_site = S->site_id;

    THR_POS_TYPE dest = start;
    const int dp = Get_port(side, 1, type_kind[item], &dest, &circuit);
    Help::curr_context = HELP_WIZARD;
    if (dp < 0)
        return leave();
    base* D = S;
    if (type_kind[item] != 22) {
        if (dp >= port_qty || Port[dp] == nullptr)
            return leave();
        D = Port[dp];
    }

    // The groups to include; the dialog's answer is not needed: Cancel
    // keeps the states as they stand.
    bool include[NUM_SEA_TASKS] = {};
    if (mis_type == SEA_SUPPLY) {
        const char* labels[] = {"SUPPLY", "ESCORT"};
        // Both boxes open ticked; any non-zero state afterwards counts as included.
        int supply = 2, escort = 1;
        int* states[] = {&supply, &escort};
        chkbox_dlg("Add New Sea Mission", "Groups to Include?", 2, labels, states);
        include[TASK_SUPPLY] = supply != 0;
        include[TASK_ESCORT] = escort != 0;
    } else {
        // Other types get a single group, which is also their leader task.
        include[mis_type == SEA_FERRY ? TASK_ESCORT : TASK_INTCPT] = true;
    }

    // The leader's route along the lanes; one that no lane joins, or that a
    // group cannot hold, is refused before any ship is taken, saying which.
    std::vector<sea_point> route;
    // sea_lanes_fault is asked only to choose the message; any fault other than bad lane data or
    // separate lanes is reported as a route too long.
    if (!sea_route(mis_type, S, D, dest.x, dest.y, route)) {
        switch (sea_lanes_fault(mis_type, S, D)) {
        case SEA_LANE_DATA_BAD:
            request_failed_box("The port's sea lane data is bad:", "no route can leave or enter it.", false,
                               HELP_FAILED);
            break;
        case SEA_LANES_APART:
            request_failed_box("The two ports lie on", "different sea lanes.", false, HELP_FAILED);
            break;
        default:
            request_failed_box("The sea route is too long", "for this task.", false, HELP_FAILED);
            break;
        }
        return leave();
    }

    const THR_POS_TYPE from = ship_start(S);
    group* leader = nullptr;
    FULL_MOBILE_TYPE* ships[MAX_MEMBERS][MAX_GROUP_UNITS] = {};
    for (int t = 0; t < NUM_SEA_TASKS; ++t) {
        if (!include[t])
            continue;
        const int gi = m->create_new_group();
        if (gi < 0 || gi >= MAX_MEMBERS || m->groups[gi] == nullptr)
            return leave();
        group* g = m->groups[gi];
        g->allegiance = side;
        g->task = t;
        g->pos = from;
        g->status = STATUS_OK;

        // The earliest departure is 0 in mode 2, else world_status_conf[1] hours in seconds (1
        // gives 3600). Get_Unit may change time, seat, type and count, and the group takes the
        // type and count it returns.
        long time = Global_Mode == 2 ? 0 : static_cast<long>(world_status_conf[1]) * 3600;
        int seat = 0;
        int type = 0;
        int count = 2;
        if (!S->Get_Unit(mis_type, t, m->number, gi, &seat, &type, &count, &time, -1)) {
            request_failed_box("There are insufficient free assets", "at this port to execute this task.", true,
                               HELP_FAILED);
            return leave();
        }
        // Each group's allocation is recorded right after it succeeds, so a failure at a later
        // group also undoes the earlier ones.
        undo.allocated(m->number, gi, ships[gi], MAX_GROUP_UNITS);
        g->count = count;
        g->unit_type = type;
        g->wpt_count = 0;
        g->route_arg1 = 0;
        g->cur_wpt = 0;
        const bool lead = leads(mis_type, t);

        const WPT_TIME_TYPE dep = wpt_time(time);
        // The launch waypoint is 15 minutes after departure and the landing 30. Both sit at the
        // ships' start, except a ferry's landing, which is at the destination.
        for (int i = 0; i < 2; ++i) {
            FULL_WYPT_TYPE w = wypt_from_pos(mis_type == SEA_FERRY && i == 1 ? dest : from, i);
            w.action = i == 0 ? ACT_LAUNCH : ACT_LANDING;
            w.hour = dep.hour;
            w.minute = dep.minute + 15 * (i + 1);
            w.second = dep.second;
            g->Add_waypoint(w);
        }
        if (lead) {
            leader = g;
            // Only the leader's route is laid along the lanes; the others get it copied once all
            // groups exist.
            lay_leader_route(g, route, mis_type, from);
        }
        append_group_row(m, g);
    }
    // There is no leader when its task was not included, as for a supply mission with the SUPPLY
    // box cleared; the mission is then dropped.
    if (leader == nullptr)
        return leave();
    follow_leader(m, leader);

    // Finish.
    finish_group_mission(m, mis_type == SEA_SUPPLY, ships);
    // The counts grow only here, which brings the slot filled at the start into the table.
    ++Qty_Sh_Ms;
    ++Num_Missions;

    tell_mission_made(m);
    set_help_context();
    note_change(3);

    // The new mission becomes the current sea mission with its first group selected, and an open
    // sea missions window is told about it.
    Global_Sea_Mission = m->number;
    GSM_Subscript = Qty_Sh_Ms - 1;
    Global_Sea_Group = 0;
    if (Window[WIN_SEA_MISSIONS] != nullptr)
        Window[WIN_SEA_MISSIONS]->special_act(side, m->number, 0);
    show_window(WIN_THEATRE_MAP);
    return 1;
}
