// The general stages of the mission builder: the limits checked before any
// mission exists, the empty mission entered in its table, the medium
// branch, and the message and list refresh of a success; or, on a refusal,
// everything the branch built taken out again.
#include "campaign/mission_builder.h"

#include <cstdio>
#include <cstring>

#include "campaign/mission_builder_parts.h"
#include "files/text_lines.h"
#include "model/allocation.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/route_table.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "model/zone.h"
#include "planning/mission_lists.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/msgbox.h"
#include "windows/help_context.h"

namespace builder {

unit_undo& build_undo()
{
    static unit_undo undo;
    return undo;
}

std::vector<std::string>& build_refusal()
{
    static std::vector<std::string> why;
    return why;
}

std::vector<planned_task> plan_order(unsigned required, unsigned optional)
{
    std::vector<planned_task> order;
    for (int task = 0; task < 32; ++task)
        if (required & task_bit(task))
            order.push_back({task, true});
    for (int task = 0; task < 32; ++task)
        if ((optional & task_bit(task)) && !(required & task_bit(task)))
            order.push_back({task, false});
    return order;
}

void set_mission_hours(mission* m, FULL_WYPT_TYPE* const* wpts, int wpt_count)
{
    if (wpt_count < 1)
        return;
    const int day = world_status_conf[0];
    // A last waypoint stored before the first (a patrol landing after
    // midnight) is one of the next day.
    const int next_day = wpt_digital(wpts[wpt_count - 1]) < wpt_digital(wpts[0]) ? 24 : 0;
    m->start_hour = day * 24 + wpts[0]->hour;
    m->end_hour = day * 24 + wpts[wpt_count - 1]->hour + next_day;
}

long clock_hour_secs()
{
    return world_status_conf[1] * 3600L;
}

FULL_WYPT_TYPE wpt_at(const THR_POS_TYPE& p, int index)
{
    FULL_WYPT_TYPE w;
    w.index = index;
    place_exactly(w, p);
    return w;
}

void place_exactly(FULL_WYPT_TYPE& w, const THR_POS_TYPE& p)
{
    w.x = p.x;
    w.y = p.y;
    w.alt = p.alt;
    w.x_off = p.x_off;
    w.y_off = p.y_off;
}

namespace {

// A point already inside the theatre (sector 400 less an offset is) stays
// where it is.
void hold_axis(int32_t& sector, int32_t& offset)
{
    if (theatre_point_ok(sector, offset))
        return;
    sector = clamp_sector(sector);
    if (!theatre_point_ok(sector, offset))
        offset = 0;
}

}  // namespace

void hold_in_theatre(FULL_WYPT_TYPE& w)
{
    hold_axis(w.x, w.x_off);
    hold_axis(w.y, w.y_off);
}

void hold_in_theatre(FULL_WYPT_TYPE* const* wpts, int count)
{
    for (int k = 0; k < count && k < MAX_WPTS; ++k)
        if (wpts[k] != nullptr)
            hold_in_theatre(*wpts[k]);
}

namespace {

shrt_mis_desc** rows_of(int medium, int** total)
{
    switch (medium) {
    case MEDIUM_AIR:
        *total = &Total_Air_Flights;
        return air_mssns;
    case MEDIUM_GROUND:
        *total = &Total_Grd_Groups;
        return grd_mssns;
    default:
        *total = &Total_Sea_Groups;
        return sea_mssns;
    }
}

int append(shrt_mis_desc* d, int medium)
{
    int* total = nullptr;
    shrt_mis_desc** rows = rows_of(medium, &total);
    if (table_append(rows, *total, MAX_MSSN_ROWS, d))
        return 1;
    delete d;
    return 0;
}

}  // namespace

int append_row(mission* m, flight* f)
{
    return append(new shrt_mis_desc(m, f), MEDIUM_AIR);
}

int append_row(mission* m, group* g)
{
    return append(new shrt_mis_desc(m, g), m->medium);
}

void remove_row(shrt_mis_desc* d, int medium)
{
    if (d == nullptr)
        return;
    int* total = nullptr;
    shrt_mis_desc** rows = rows_of(medium, &total);
    const int i = table_find(rows, *total, d);
    if (i >= 0) {
        table_remove(rows, *total, i);
        delete d;
    }
}

void start_group(group* g, int task, int side, const THR_POS_TYPE& pos)
{
    g->task = task;
    g->allegiance = side;
    g->pos = pos;
    g->status = STATUS_OK;
    g->cur_wpt = 0;
}

void group_units(group* g, int count, int type)
{
    g->count = count;
    g->unit_type = type;
    g->route_arg1 = 0;
    g->wpt_count = 0;
    g->tgt_mission = 0;
    g->tgt_index = 0;
}

void copy_master_route(group* const* groups, int count, const group* master)
{
    const int w = master != nullptr ? master->wpt_count : 0;
    if (w == 0)
        corner_write("Waypoint Problem!");
    for (int i = 0; i < count; ++i) {
        group* g = groups[i];
        if (g == nullptr || g == master || w == 0)
            continue;
        // Grown with copies of the master's first waypoint, then each
        // waypoint taken from the master.
        while (g->wpt_count < w) {
            FULL_WYPT_TYPE first = *master->wpts[0];
            first.index = g->wpt_count;
            if (!g->Add_waypoint(first)) {
                std::printf("\nInsufficient memory for waypoint.");
                break;
            }
        }
        for (int k = 0; k < w && k < g->wpt_count; ++k) {
            *g->wpts[k] = *master->wpts[k];
            g->wpts[k]->index = k;
            g->wpts[k]->reserved1 = 0;
            g->wpts[k]->reserved2 = 0;
        }
    }
}

}  // namespace builder

using namespace builder;

namespace {

template <class M>
void remove_groups(M* m, int medium)
{
    for (int i = m->count - 1; i >= 0; --i) {
        if (m->groups[i] == nullptr)
            continue;
        remove_row(m->groups[i]->get_desc_ptr(), medium);
        m->delete_group(i);
    }
}

// Removes what a refused branch built: each member from the last to the
// first loses its list row and is deleted with its units, pilots and
// timeslots (an aircraft's second zone-weight add goes back first).
void remove_members(mission* m)
{
    if (auto* pm = dynamic_cast<plane_mission*>(m)) {
        for (int i = pm->count - 1; i >= 0; --i) {
            flight* f = pm->flights[i];
            if (f == nullptr)
                continue;
            remove_row(f->get_desc_ptr(), MEDIUM_AIR);
            undo_second_zone_adds(f);
            pm->delete_flight(i);
        }
    } else if (auto* sm = dynamic_cast<ship_mission*>(m)) {
        remove_groups(sm, MEDIUM_SEA);
    } else if (auto* gm = dynamic_cast<ground_mission*>(m)) {
        remove_groups(gm, MEDIUM_GROUND);
    }
}

template <class M>
M* enter_empty(M** table, int qty)
{
    if (qty < 0 || qty >= MAX_MISS_TABLE)
        return nullptr;
    M* m = new M();
    table[qty] = m;
    return m;
}

base* start_airbase(const build_call& c)
{
    if (c.base_index != -1)
        return c.base_index >= 0 && c.base_index < airbase_qty ? Airbase[c.base_index] : nullptr;
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        if (Airbase[i] != nullptr && Airbase[i]->pos.x == c.from.x && Airbase[i]->pos.y == c.from.y)
            return Airbase[i];
    return nullptr;
}

void announce_success(int number)
{
    char line[56];
    std::snprintf(line, sizeof line, "Mission Number %d has been created.", number + 1);
    const char* lines[2] = {"Mission Request Successful.", line};
    OK_Box(lines, 2, 1);
    set_mouse(0);
}

}  // namespace

namespace {

// One build of a mission, or a trial of one (build_call::trial): the
// limits checked before any mission exists, the empty mission entered in
// its table, the medium branch; a refusal, and every trial, take out again
// everything the branch built and leave the plan as it was (a refusal but
// for the raise of changes[3]). A refusal says why in build_refusal().
int make_or_try(const build_call& c)
{
    std::vector<std::string>& why = build_refusal();
    why = {"No mission has been created."};
    const int medium = c.medium;
    if (Num_Missions >= MAX_MISSIONS) {
        why = {"The plan holds as many missions", "as it can."};
        return 0;
    }
    if (!safe_2_add_miss(c.from)) {
        why = {"Too many units are under way", "in the area of the start."};
        return 0;
    }
    if (medium != MEDIUM_AIR && medium != MEDIUM_GROUND && medium != MEDIUM_SEA)
        return 0;

    // Checks before any mission exists.
    base* airbase = nullptr;
    if (medium == MEDIUM_AIR) {
        airbase = start_airbase(c);
        if (airbase == nullptr) {
            why = {"No airbase stands at the start."};
            return 0;
        }
        if (airbase->supply < Unit_Cost(5) * 6 + 40) {
            why = {std::string(airbase->name) + " has too little supply", "to fly the mission."};
            return 0;
        }
    } else if (medium == MEDIUM_SEA && c.base_index != -1) {
        if (c.base_index < 0 || c.base_index >= port_qty || Port[c.base_index] == nullptr ||
            Port[c.base_index]->supply < Unit_Cost(38) * 3 + 10)
            return 0;
    }
    if (medium == MEDIUM_GROUND && Global_Mode == 1)
        rebuild_blocs();
    clamp_mission_counts();

    // The empty mission, in its table at the count (not counted yet).
    const int number = get_next_miss_num();
    mission* m = nullptr;
    plane_mission* pm = nullptr;
    ship_mission* sm = nullptr;
    ground_mission* gm = nullptr;
    if (medium == MEDIUM_AIR)
        m = pm = enter_empty(plane_miss, Qty_Pl_Ms);
    else if (medium == MEDIUM_GROUND)
        m = gm = enter_empty(ground_miss, Qty_Gr_Ms);
    else
        m = sm = enter_empty(ship_miss, Qty_Sh_Ms);
    if (m == nullptr) {
        why = {"The plan holds as many missions", "as it can."};
        return 0;
    }
    int kept_changes[15];
    std::memcpy(kept_changes, changes, sizeof kept_changes);
    note_change(3);
    m->number = number;
    m->medium = medium;
    m->status = STATUS_OK;
    m->count = 0;
    if (medium == MEDIUM_GROUND)
        m->start_site = -1;

    unit_undo& undo = build_undo();
    undo = unit_undo();
    if (medium == MEDIUM_GROUND)
        undo.keep_sites();
    int built = 0;
    if (pm != nullptr)
        built = build_air(pm, c, airbase);
    else if (gm != nullptr)
        built = build_ground(gm, c);
    else
        built = build_sea(sm, c);

    if (!built || c.trial) {
        remove_members(m);
        if (pm != nullptr)
            plane_miss[Qty_Pl_Ms] = nullptr;
        else if (gm != nullptr)
            ground_miss[Qty_Gr_Ms] = nullptr;
        else
            ship_miss[Qty_Sh_Ms] = nullptr;
        delete m;
        undo.restore();
        // Only the raise of the mission's making stays, and after a trial
        // not even that.
        std::memcpy(changes, kept_changes, sizeof kept_changes);
        if (c.trial)
            return built;
        note_change(3);
        return 0;
    }

    if (c.announce != 0)
        announce_success(number);
    if (medium == MEDIUM_SEA)
        set_help_context();
    note_change(3);
    reset_scanner_wins();
    return 1;
}

build_call call_of(missmedium medium, int side, mistype type, THR_POS_TYPE from, THR_POS_TYPE to, int base_index,
                   int tgt_ref, int tgt_index, long tot)
{
    build_call c;
    c.medium = medium;
    c.side = side;
    c.type = type;
    c.from = from;
    c.to = to;
    c.base_index = base_index;
    c.tgt_ref = tgt_ref;
    c.tgt_index = tgt_index;
    c.tot = tot;
    return c;
}

}  // namespace

int Create_Mission(missmedium medium, int side, mistype type, int, THR_POS_TYPE from, THR_POS_TYPE to,
                   int base_index, int tgt_ref, int tgt_index, long tot, int announce)
{
    build_call c = call_of(medium, side, type, from, to, base_index, tgt_ref, tgt_index, tot);
    c.announce = announce;
    return make_or_try(c);
}

int Air_Mission_Builds(int side, mistype type, THR_POS_TYPE from, THR_POS_TYPE to, int base_index, int tgt_ref,
                       int tgt_index, long tot)
{
    build_call c = call_of(MEDIUM_AIR, side, type, from, to, base_index, tgt_ref, tgt_index, tot);
    c.trial = true;
    return make_or_try(c);
}

const std::vector<std::string>& Mission_Refusal()
{
    return build_refusal();
}

int Create_Mission(missmedium medium, int side, mistype type, int spare, THR_POS_TYPE from)
{
    // An air mission of this form (the advisors' combat air patrol over a
    // site) patrols over its start; the other media have no destination.
    THR_POS_TYPE to = from;
    if (medium != MEDIUM_AIR) {
        to = THR_POS_TYPE();
        to.x = -1;
        to.y = -1;
    }
    return Create_Mission(medium, side, type, spare, from, to, -1, -1, -1, -1, -1);
}
