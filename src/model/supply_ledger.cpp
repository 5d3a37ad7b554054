/*
 * Moves supply between sites and the missions that use them. pay charges or refunds a flight's or
 * group's unit cost at its start site. load does the same with a supply member's load, then enters
 * or removes its mission in the delivery site's incoming-supply slots. Sites are found by exact
 * position along the target list, so a member not standing on any site's square changes no supply.
 * Simulator mode (Global_Mode 2) stops every path early, and each supply change asks for the
 * supply window to be redrawn.
 */
#include "model/supply_ledger.h"

#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "kit/requests.h"

namespace {

constexpr int SUPPLY_WINDOW = 12;
// Supply mission types: 5 for sea missions, 17 for every other medium.
constexpr int MIS_LAND_SUPPLY = 17;
constexpr int MIS_SEA_SUPPLY = 5;

bool in_simulator_mode()
{
    return Global_Mode == 2;
}

Target_Site* site_at(int x, int y)
{
    // Linear walk of the target list; the first site at exactly (x, y) wins, so of two sites on
    // one square the earlier is returned.
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        if (s->pos.x == x && s->pos.y == y)
            return s;
    }
    return nullptr;
}

// The site at the first unloading waypoint, else at the last waypoint.
template <class M>
Target_Site* dest_site_of(const M* m)
{
    // Waypoints past MAX_WPTS are ignored even when wpt_count is larger, and null waypoints never
    // become the fallback.
    const int n = m->wpt_count < MAX_WPTS ? m->wpt_count : MAX_WPTS;
    const FULL_WYPT_TYPE* last = nullptr;
    for (int i = 0; i < n; ++i) {
        const FULL_WYPT_TYPE* w = m->wpts[i];
        if (w == nullptr)
            continue;
        // The first unload waypoint decides even when no site stands there, giving null rather
        // than the last waypoint.
        if (w->action == WPT_UN_LOAD)
            return site_at(w->x, w->y);
        last = w;
    }
    return last != nullptr ? site_at(last->x, last->y) : nullptr;
}

void ask_supply_redraw()
{
    // The screen rebuild is flagged only when Narrowcast returns non-zero.
    if (Narrowcast(SUPPLY_WINDOW, 0))
        rebuild_screen = 1;
}

// Takes amount out of the site's supply (LOAD, not below 0) or puts it back
// (not above the maximum; a supply already above it is not lowered).
void move_supply(Target_Site* s, long amount, waypoint_actions action)
{
    long v = s->supply;
    // Any action other than LOAD is a refund. Example with maximum 3000: supply 500 with a LOAD of
    // 800 gives 0; a refund of 800 gives 1300; a refund of 2800 stops at 3000; a site already at
    // 3200 keeps 3200.
    if (action == WPT_LOAD) {
        v -= amount;
        if (v < 0)
            v = 0;
    } else if (v < s->max_supply) {
        v += amount;
        if (v > s->max_supply)
            v = s->max_supply;
    }
    s->supply = static_cast<int>(v);
}

template <class M>
int mark_dest(M* m, ::mission* owner, waypoint_actions action)
{
    // Non-supply tasks and members without a mission leave the slots untouched.
    if (m == nullptr || owner == nullptr || m->task != TASK_SUPPLY)
        return 1;
    Target_Site* d = m->get_dest_site();
    if (d == nullptr)
        return 1;
    ::mission** slots = d->supply_missions;
    // The mission goes in at most once: an existing entry ends the call, otherwise the first empty
    // slot takes it, and with every slot full it is not entered.
    if (action == WPT_LOAD) {
        for (int i = 0; i < MAX_SUPPLY_SLOTS; ++i)
            if (slots[i] == owner)
                return 1;
        for (int i = 0; i < MAX_SUPPLY_SLOTS; ++i) {
            if (slots[i] == nullptr) {
                slots[i] = owner;
                return 1;
            }
        }
        return 1;
    }
    // Only the first slot holding the mission is cleared.
    for (int i = 0; i < MAX_SUPPLY_SLOTS; ++i) {
        if (slots[i] == owner) {
            slots[i] = nullptr;
            break;
        }
    }
    return 1;
}

template <class M>
int load(M* m, ::mission* owner, waypoint_actions action)
{
    // Unlike pay, only supply-task members move supply; the site's flags are recomputed right
    // after so they match the new amount.
    if (in_simulator_mode() || m == nullptr || m->task != TASK_SUPPLY)
        return 1;
    if (Target_Site* s = get_start_site(m)) {
        move_supply(s, supply_load(m), action);
        ask_supply_redraw();
        s->reset_sply_flags();
    }
    // Slot marking runs even when no start site was found.
    return mark_dest(m, owner, action);
}

template <class M>
int pay(M* m, int unit_type, waypoint_actions action)
{
    if (in_simulator_mode() || m == nullptr)
        return 1;
    if (Target_Site* s = get_start_site(m)) {
        // Any task is charged: Unit_Cost of the unit type times the count, e.g. 4 units at 150
        // move 600.
        move_supply(s, static_cast<long>(Unit_Cost(unit_type)) * m->count, action);
        ask_supply_redraw();
    }
    return 1;
}

// Applies fn to every flight of an air mission or every group of a sea or
// ground mission.
template <class FlightFn, class GroupFn>
void each_member(mission* m, FlightFn on_flight, GroupFn on_group)
{
    // A plane_mission runs only on_flight; any other mission runs on_group over its MAX_MEMBERS
    // slots, skipping those mission_group leaves null.
    if (auto* pm = dynamic_cast<plane_mission*>(m)) {
        for (flight* f : pm->flights)
            if (f != nullptr)
                on_flight(f);
        return;
    }
    for (int i = 0; i < MAX_MEMBERS; ++i)
        if (group* g = mission_group(m, i))
            on_group(g);
}

}  // namespace

Target_Site* get_start_site(const flight* f)
{
    // The start site is wherever the member stands now.
    return f != nullptr ? site_at(f->pos.x, f->pos.y) : nullptr;
}

Target_Site* get_start_site(const group* g)
{
    return g != nullptr ? site_at(g->pos.x, g->pos.y) : nullptr;
}

Target_Site* flight::get_dest_site() const
{
    return dest_site_of(this);
}

Target_Site* group::get_dest_site() const
{
    return dest_site_of(this);
}

int supply_load(const flight* f)
{
    if (f == nullptr || f->task != TASK_SUPPLY)
        return 0;
    return Unit_Supply_Capacity(f->ac_type) * f->count;
}

int supply_load(const group* g)
{
    if (g == nullptr || g->task != TASK_SUPPLY)
        return 0;
    int per_unit = Unit_Supply_Capacity(g->unit_type);
    const Target_Site* from = get_start_site(g);
    // A group going from a port to an airfield carries the capacity of unit type 73 per unit
    // instead of its own; the destination is looked up only in that case.
    if (from != nullptr && from->kind == SITE_PORT) {
        const Target_Site* to = g->get_dest_site();
        if (to != nullptr && to->kind == SITE_AIRFIELD)
            per_unit = Unit_Supply_Capacity(73);
    }
    return per_unit * g->count;
}

int mark_dest_site(flight* f, waypoint_actions action)
{
    // The simulator check sits here because mark_dest itself does not test the mode.
    if (in_simulator_mode() || f == nullptr)
        return 1;
    return mark_dest(f, f->mission, action);
}

int mark_dest_site(group* g, waypoint_actions action)
{
    if (in_simulator_mode() || g == nullptr)
        return 1;
    return mark_dest(g, g->mission, action);
}

int mark_dest_site(flight* f)
{
    return mark_dest_site(f, WPT_LOAD);
}

int mark_dest_site(group* g)
{
    return mark_dest_site(g, WPT_LOAD);
}

int load_stores(flight* f, waypoint_actions action)
{
    return f != nullptr ? load(f, f->mission, action) : 1;
}

int load_stores(group* g, waypoint_actions action)
{
    return g != nullptr ? load(g, g->mission, action) : 1;
}

int load_stores(mission* m, waypoint_actions action)
{
    if (in_simulator_mode() || m == nullptr)
        return 1;
    // Only supply missions load, and the members' own results are ignored.
    const bool supply = m->medium == MEDIUM_SEA ? m->mis_type == MIS_SEA_SUPPLY : m->mis_type == MIS_LAND_SUPPLY;
    if (!supply)
        return 1;
    each_member(
        m, [action](flight* f) { load_stores(f, action); }, [action](group* g) { load_stores(g, action); });
    return 1;
}

int load_stores(mission* m)
{
    return load_stores(m, WPT_LOAD);
}

int pay_4_units(flight* f, waypoint_actions action)
{
    return f != nullptr ? pay(f, f->ac_type, action) : 1;
}

int pay_4_units(group* g, waypoint_actions action)
{
    return g != nullptr ? pay(g, g->unit_type, action) : 1;
}

int pay_4_units(mission* m, waypoint_actions action)
{
    if (in_simulator_mode() || m == nullptr)
        return 1;
    // Every member is charged whatever the mission type.
    each_member(
        m, [action](flight* f) { pay_4_units(f, action); }, [action](group* g) { pay_4_units(g, action); });
    return 1;
}

int pay_4_units(mission* m)
{
    return pay_4_units(m, WPT_LOAD);
}
