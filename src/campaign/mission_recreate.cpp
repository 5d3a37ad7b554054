#include "campaign/mission_recreate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "campaign/mission_advance.h"
#include "campaign/mission_builder_parts.h"
#include "campaign/situation.h"
#include "campaign/turn_index.h"
#include "campaign/unit_losses.h"
#include "kit/helpers.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/delete_missions.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/oob_units.h"
#include "model/roads.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/timeslots.h"
#include "model/unit_creation.h"
#include "model/units.h"
#include "model/zone.h"
#include "planning/weapons.h"

namespace {

// What the recreation changes of a unit it claims, as it was before.
struct UnitBefore {
    int type = 0;
    THR_POS_TYPE pos;
    int mission = -1;
    int8_t index = -1;
    int8_t seat = -1;
    int8_t home_site = -1;
    int status = 0;
    int strength = 0;
    int purpose = 0;
    char name[18] = {};
};

struct Claim {
    FULL_MOBILE_TYPE* unit = nullptr;
    UnitBefore before;
};

void copy_fields(FULL_MOBILE_TYPE* to, const UnitBefore& from)
{
    set_unit_type(to, from.type);
    set_unit_sector(to, from.pos.x, from.pos.y);
    to->pilot.pos = from.pos;
    to->mission = from.mission;
    to->index = from.index;
    to->seat = from.seat;
    to->home_site = from.home_site;
    to->status = from.status;
    to->strength = from.strength;
    to->purpose = from.purpose;
    std::memcpy(to->pilot.name, from.name, sizeof to->pilot.name);
}

void snapshot(UnitBefore& to, const FULL_MOBILE_TYPE* from)
{
    to.type = from->type;
    to.pos = from->pilot.pos;
    to.mission = from->mission;
    to.index = from->index;
    to.seat = from->seat;
    to.home_site = from->home_site;
    to.status = from->status;
    to.strength = from->strength;
    to.purpose = from->purpose;
    std::memcpy(to.name, from->pilot.name, sizeof to.name);
}

// Every claim undone, last first: no unit stays on a mission never made.
void release(std::vector<Claim>& claims)
{
    for (auto it = claims.rbegin(); it != claims.rend(); ++it) {
        adjust_zone_array(it->unit, -1);
        copy_fields(it->unit, it->before);
    }
    claims.clear();
    if (turn_index* idx = active_turn_index())
        idx->units_freed();
}

// The unit for record i: its own (an aircraft or ship by name, a vehicle
// by the pool's agreement with the records), else (a)
// free, of its type and side at its place; (b)
// free, of its side and the mission's medium at its place, which takes the
// record's type; (c) free, of its side, medium and type anywhere, which is
// moved to its place; (d) made at the nearest site of its side.
FULL_MOBILE_TYPE* unit_for(turn_index& idx, int i, const SIT_MOBILE_TYPE& r, int medium, UnitBefore& before)
{
    // An aircraft or ship that is the record's own by name, free at its
    // place, comes back before any other of its type there.
    if (r.type < FIRST_GROUND_TYPE)
        for (int p : idx.units_at(r.type, r.alleg, r.pos.x, r.pos.y))
            if (FULL_MOBILE_TYPE* own = Mobile[p];
                own->mission == -1 && own->status != UNIT_DEAD && unit_of_record(own, &r)) {
                snapshot(before, own);
                return own;
            }
    // So does a vehicle the pool tells is the record's own: the free trucks
    // of another mission that ended beside it stay that mission's.
    if (r.type >= FIRST_GROUND_TYPE)
        if (FULL_MOBILE_TYPE* own = idx.unit_for_record(i); own != nullptr && own->mission == -1 &&
                                                             own->status != UNIT_DEAD && own->pilot.pos.x == r.pos.x &&
                                                             own->pilot.pos.y == r.pos.y) {
            snapshot(before, own);
            return own;
        }
    FULL_MOBILE_TYPE* u = idx.free_of_type_at(r.type, r.alleg, r.pos.x, r.pos.y);
    if (u != nullptr) {
        snapshot(before, u);
        return u;
    }
    if ((u = idx.free_of_medium_at(r.alleg, medium, r.pos.x, r.pos.y)) != nullptr) {
        snapshot(before, u);
        set_unit_type(u, r.type);
        u->purpose = unit_purpose(r.type);
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "%s", mob_typename(r.type));
        return u;
    }
    if ((u = idx.free_of_type(r.alleg, medium, r.type)) != nullptr) {
        snapshot(before, u);
        set_unit_sector(u, r.pos.x, r.pos.y);
        return u;
    }
    // Made at the nearest site of the record's own side: never at an enemy's.
    const int before_count = Num_Mobiles;
    if (create_units(closest_site(r.pos, r.alleg), r.alleg, r.type, 1) == 0 || Num_Mobiles != before_count + 1)
        return nullptr;
    u = Mobile[Num_Mobiles - 1];
    snapshot(before, u);
    idx.unit_added(u);
    return u;
}

template <class Member>
Member* member_of(mission* m, int j);

template <>
flight* member_of<flight>(mission* m, int j)
{
    return mission_flight(m, j);
}

template <>
group* member_of<group>(mission* m, int j)
{
    return mission_group(m, j);
}

template <class Member>
bool twin_agrees(mission* live, const mis_info* m, long long elapsed)
{
    for (int j = 0; j < m->fg_qty && j < MAX_SIT_FLTGRPS; ++j) {
        const Member* mb = member_of<Member>(live, j);
        const fltgrp& g = m->fg[j];
        if (mb == nullptr || mb->task != g.task || member_type(mb) != g.type || mb->wpt_count != g.wp_qty)
            return false;
        for (int k = 0; k < g.wp_qty && k < MAX_WAYPOINTS; ++k) {
            const FULL_WYPT_TYPE* w = mb->wpts[k];
            if (w == nullptr || w->x != g.wp[k].x || w->y != g.wp[k].y || w->hour != g.wp[k].hour)
                return false;
        }
        // Reloaded without a sortie the twin stands where it was saved.
        // After a period a twin that has not moved (its route had not
        // begun, or it stood still) is the same mission all the same.
        if (elapsed == 0 && (mb->pos.x != g.pos.x || mb->pos.y != g.pos.y || mb->cur_wpt != g.route_b))
            return false;
    }
    return true;
}

// Whether each live flight or group has the saved one's task, type and
// waypoint count.
template <class Member>
bool members_agree(mission* live, const mis_info* m)
{
    for (int j = 0; j < m->fg_qty && j < MAX_SIT_FLTGRPS; ++j) {
        const Member* mb = member_of<Member>(live, j);
        const fltgrp& g = m->fg[j];
        if (mb == nullptr || mb->task != g.task || member_type(mb) != g.type || mb->wpt_count != g.wp_qty)
            return false;
    }
    return true;
}

// The live mission that the saved mission's own units serve on, as the
// pool tells them (turn_index::unit_for_record), those reported destroyed
// too (still serving, they were its units all the same); null when none of
// them can be told or serves on a mission, or when they serve on more than
// one.
mission* mission_of_units(const mis_info* m)
{
    index_use idx;
    int number = -1;
    for (int i : idx->records_of(m->mis_num)) {
        const FULL_MOBILE_TYPE* u = idx->unit_for_record(i);
        if (u == nullptr || u->mission == -1)
            continue;
        if (number != -1 && u->mission != number)
            return nullptr;
        number = u->mission;
    }
    return number == -1 ? nullptr : find_mission(number);
}

// The saved mission's live twin. The mission its own units serve on is its
// twin whatever the two files say of its route's hours or of where it
// stands, when it is unclaimed and of its kind (type, medium, side, and
// flights or groups of the same task, type and waypoint count); one that is
// not sets *held: no second mission is made for them from free units. When
// its units serve on no mission, the first unclaimed live mission of its
// kind whose route agrees.
mission* find_twin(const mis_info* m, long long elapsed, bool* held)
{
    *held = false;
    const bool air = m->medium == MEDIUM_AIR;
    if (mission* own = mission_of_units(m)) {
        if (own->restored == 0 && own->mis_type == m->mis_type && own->medium == m->medium &&
            own->allegiance == m->alleg && own->count == m->fg_qty &&
            (air ? members_agree<flight>(own, m) : members_agree<group>(own, m)))
            return own;
        *held = true;
        return nullptr;
    }
    index_use idx;
    for (mission* live : idx->missions_like(m->mis_type, m->medium, m->alleg, m->fg_qty)) {
        if (live->restored != 0 || live->mis_type != m->mis_type || live->medium != m->medium ||
            live->allegiance != m->alleg || live->count != m->fg_qty)
            continue;
        if (air ? twin_agrees<flight>(live, m, elapsed) : twin_agrees<group>(live, m, elapsed))
            return live;
    }
    return nullptr;
}

// Whether two saved missions are one mission listed twice: alike in all the
// situation keeps of them but their numbers.
bool alike_but_number(const mis_info& a, const mis_info& b)
{
    if (a.fg_qty != b.fg_qty || a.medium != b.medium || a.alleg != b.alleg || a.mis_type != b.mis_type ||
        a.status != b.status || a.sply_carried != b.sply_carried || a.strt_hour != b.strt_hour ||
        a.end_hour != b.end_hour)
        return false;
    for (int i = 0; i < 6; ++i)
        if (a.strt_time[i] != b.strt_time[i])
            return false;
    for (int i = 0; i < a.fg_qty && i < MAX_SIT_FLTGRPS; ++i)
        if (!(a.fg[i] == b.fg[i]))
            return false;
    return true;
}

// Whether one of m's unit records stands for a unit (as the pool tells it,
// turn_index::unit_for_record) that none of e's records stands for. Two
// real missions may be alike in all else (the supply planner sends alike
// convoys from one place to one depot), each of its own units; a copy's
// records tell no unit, or only the units of the listing it copies.
bool tells_units_of_its_own(const mis_info* m, const mis_info* e)
{
    index_use idx;
    std::vector<const FULL_MOBILE_TYPE*> earlier;
    for (int i : idx->records_of(e->mis_num))
        if (const FULL_MOBILE_TYPE* u = idx->unit_for_record(i))
            earlier.push_back(u);
    for (int i : idx->records_of(m->mis_num))
        if (const FULL_MOBILE_TYPE* u = idx->unit_for_record(i);
            u != nullptr && std::find(earlier.begin(), earlier.end(), u) == earlier.end())
            return true;
    return false;
}

// m's place in the situation's listings; -1 when it is not listed.
int listing_of(const mis_info* m)
{
    if (Sit == nullptr)
        return -1;
    for (int i = 0; i < Sit->mssn_qty && i < MAX_SIT_MISSIONS; ++i)
        if (Sit->mssns[i].get() == m)
            return i;
    return -1;
}

// The listing before m itself of a mission alike m, but for its number,
// when m's records tell no unit of its own: the turn has carried it
// already, and m is its copy. -1 when there is none.
int earlier_listing_copied(const mis_info* m)
{
    const int at = listing_of(m);
    for (int i = 0; i < at; ++i)
        if (const mis_info* e = Sit->mssns[i].get();
            e != nullptr && alike_but_number(*e, *m) && !tells_units_of_its_own(m, e))
            return i;
    return -1;
}

// The listing after m of a mission alike m, but for its number, that has
// unit records, when m has none: m is its copy, listed first. Else m would
// take the live twin of the mission it copies, and leave that mission's
// own listing to be passed over. -1 when there is none.
int later_listing_copied(const mis_info* m)
{
    index_use idx;
    const int at = listing_of(m);
    if (at < 0 || !idx->records_of(m->mis_num).empty())
        return -1;
    for (int i = at + 1; i < Sit->mssn_qty && i < MAX_SIT_MISSIONS; ++i)
        if (const mis_info* e = Sit->mssns[i].get();
            e != nullptr && alike_but_number(*e, *m) && !idx->records_of(e->mis_num).empty())
            return i;
    return -1;
}

// The twin's route takes the saved route's delivery marks, which the
// mission file does not keep: a reload without a sortie, which advances
// nothing, must not lose them for the next save. The twin's reserved values
// (the views' selection flags) stay as they are.
template <class Member>
void take_delivery_marks(mission* live, const mis_info* m)
{
    for (int j = 0; j < m->fg_qty && j < MAX_SIT_FLTGRPS; ++j) {
        Member* mb = member_of<Member>(live, j);
        if (mb == nullptr)
            continue;
        const fltgrp& g = m->fg[j];
        for (int k = 0; k < g.wp_qty && k < mb->wpt_count && k < MAX_WPTS; ++k)
            if (mb->wpts[k] != nullptr)
                mb->wpts[k]->load_handed_over = live_waypoint(g.wp[k]).load_handed_over;
    }
}

int current_waypoint(const fltgrp& g, int wpt_count)
{
    if (g.route_b >= 0 && g.route_b < wpt_count)
        return g.route_b;
    if (wpt_count > 0)
        corner_write(("Saved current waypoint " + std::to_string(g.route_b) + " out of the route").c_str());
    return 0;
}

template <class Member>
void take_route(Member* mb, const fltgrp& g)
{
    mb->wpt_count = 0;
    for (int k = 0; k < g.wp_qty && k < MAX_WAYPOINTS; ++k) {
        FULL_WYPT_TYPE w = g.wp[k];
        w.index = mb->wpt_count;
        mb->Add_waypoint(live_waypoint(w));
    }
    mb->route_arg1 = g.route_a;
    mb->cur_wpt = current_waypoint(g, mb->wpt_count);
    mb->tgt_mission = g.tgt_mis;
    mb->tgt_index = g.tgt_fg;
    mb->launch_state = 1;
}

// Member index and seat of a record reported destroyed: its seat stays
// empty on purpose until the losses step closes the member up.
using Seat = std::pair<int, int>;

// The first claimed unit (pool order) for member index j, seat i; a seat
// left empty by a destroyed unit is no trouble.
FULL_MOBILE_TYPE* claimed_unit(const std::vector<FULL_MOBILE_TYPE*>& units, const std::vector<Seat>& dead, int j,
                               int i)
{
    for (FULL_MOBILE_TYPE* u : units)
        if (u->index == j && u->seat == i)
            return u;
    if (std::find(dead.begin(), dead.end(), Seat{j, i}) == dead.end())
        corner_write("trouble finding");
    return nullptr;
}

void build_flights(plane_mission* pm, const mis_info* m, const std::vector<FULL_MOBILE_TYPE*>& units,
                   const std::vector<Seat>& dead)
{
    for (int j = 0; j < m->fg_qty && j < MAX_SIT_FLTGRPS; ++j) {
        const fltgrp& g = m->fg[j];
        pm->start_site = g.home_base;
        const int before = pm->count;
        const int slot = pm->create_new_flight();
        if (pm->count == before) {
            corner_write("Too many flights for a saved mission");
            break;
        }
        flight* f = pm->flights[slot];
        f->allegiance = m->alleg;
        f->count = g.qty < 0 ? 0 : g.qty > 6 ? 6 : g.qty;
        f->ac_type = g.type;
        f->task = g.task;
        f->status = g.status;
        f->pos = g.pos;
        take_route(f, g);
        f->home_base = g.home_base;
        verify_tslots(f);
        for (int i = 0; i < f->count; ++i) {
            f->Create_New_Pilot(i);
            if (FULL_MOBILE_TYPE* u = claimed_unit(units, dead, slot, i)) {
                u->flight = f;
                f->aircraft[i] = u;
                f->Set_Pilot(i, extract_pilot(u->pilot));
            }
        }
        builder::append_row(pm, f);
    }
    for (int j = 0; j < pm->count; ++j)
        Load_Default(pm->number, j);
}

template <class M>
void build_groups(M* gm, const mis_info* m, const std::vector<FULL_MOBILE_TYPE*>& units,
                  const std::vector<Seat>& dead, bool sea)
{
    for (int j = 0; j < m->fg_qty && j < MAX_SIT_FLTGRPS; ++j) {
        const fltgrp& g = m->fg[j];
        gm->start_site = g.home_base;
        const int before = gm->count;
        const int slot = gm->create_new_group();
        if (gm->count == before) {
            corner_write("Too many groups for a saved mission");
            break;
        }
        group* gr = gm->groups[slot];
        gr->allegiance = m->alleg;
        gr->count = g.qty < 0 ? 0 : g.qty > MAX_GROUP_UNITS ? MAX_GROUP_UNITS : g.qty;
        gr->unit_type = g.type;
        gr->task = g.task;
        gr->status = g.status;
        gr->pos = g.pos;
        take_route(gr, g);
        gr->Airbase_Number = g.home_base;
        for (int i = 0; i < gr->count; ++i)
            if (FULL_MOBILE_TYPE* u = claimed_unit(units, dead, slot, i)) {
                if (!sea && u->medium != MEDIUM_GROUND)
                    corner_write("Troub3!");
                u->group = gr;
                gr->units[i] = u;
            }
        if (sea)
            verify_tslots(gr);
        builder::append_row(gm, gr);
    }
}

template <class M>
M* enter_mission(M** table, int& qty)
{
    auto* m = new M();
    table[qty++] = m;
    ++Num_Missions;
    return m;
}

int build_mission(mis_info* m)
{
    // The missions the turn has ended leave first: they take no room in the
    // tables and hold no reservation the new one could meet.
    end_ended_missions();
    clamp_mission_counts();
    const int medium = m->medium == MEDIUM_AIR ? MEDIUM_AIR : m->medium == MEDIUM_SEA ? MEDIUM_SEA : MEDIUM_GROUND;
    const int table_qty = medium == MEDIUM_AIR ? Qty_Pl_Ms : medium == MEDIUM_SEA ? Qty_Sh_Ms : Qty_Gr_Ms;
    if (Num_Missions >= MAX_MISSIONS || table_qty >= MAX_MISS_TABLE) {
        corner_write("No room for a saved mission");
        return 0;
    }
    const int number = get_next_miss_num();
    index_use idx;
    const std::vector<int> records = idx->records_of(m->mis_num);

    std::vector<Claim> claims;
    std::vector<Seat> dead;
    for (int i : records) {
        const SIT_MOBILE_TYPE& r = *Sit->mobs[i];
        // A unit reported destroyed is not made again: its seat stays empty,
        // and the losses step counts the empty seat as the record's loss.
        // So the record's own unit, left free and alive by a sortie that
        // dropped the mission under way, dies here: else no unit would.
        // A vehicle the simulator's summary reported is dead in the campaign
        // file already, and vehicles carry no names to tell which one: none
        // is killed for it.
        if (r.status == UNIT_DEAD) {
            dead.emplace_back(r.fg_index, r.slot);
            if (!(r.told_by_sim && r.type >= FIRST_GROUND_TYPE))
                if (FULL_MOBILE_TYPE* own = idx->unit_for_record(i);
                    own != nullptr && own->mission == -1 && own->status != UNIT_DEAD) {
                    own->status = UNIT_DEAD;
                    own->strength = 0;
                }
            continue;
        }
        if (oob_medium_of(r.type) != m->medium)
            corner_write("Troub!");
        Claim c;
        c.unit = unit_for(*idx, i, r, m->medium, c.before);
        if (c.unit == nullptr) {
            release(claims);
            return 0;
        }
        FULL_MOBILE_TYPE* u = c.unit;
        claims.push_back(c);
        u->mission = number;
        adjust_zone_array(u, 1);
        u->index = r.fg_index;
        u->seat = r.slot;
        u->status = r.status;
        u->strength = r.strength;
        u->home_site = home_for_side(static_cast<int8_t>(r.home_site), r.alleg, u->medium, r.pos);
        // Nor is it owned by a site of another side (one that changed sides
        // while it stood there): it takes its own side's site there, if any.
        if (u->owning_site != nullptr && u->owning_site->allegiance != r.alleg)
            u->set_owning_site();
    }
    std::vector<FULL_MOBILE_TYPE*> units;
    for (const Claim& c : claims)
        units.push_back(c.unit);
    std::sort(units.begin(), units.end(),
              [](const FULL_MOBILE_TYPE* a, const FULL_MOBILE_TYPE* b) { return a->subscript < b->subscript; });

    mission* made = nullptr;
    if (medium == MEDIUM_AIR)
        made = enter_mission(plane_miss, Qty_Pl_Ms);
    else if (medium == MEDIUM_SEA)
        made = enter_mission(ship_miss, Qty_Sh_Ms);
    else
        made = enter_mission(ground_miss, Qty_Gr_Ms);
    for (int i = 0; i < 6; ++i)
        made->created_at[i] = m->strt_time[i];
    made->medium = m->medium;
    made->allegiance = m->alleg;
    made->mis_type = m->mis_type;
    // The saved hours: the constructor's clock and seven hours would end a
    // mission under way at the next turn whatever its route.
    made->start_hour = m->strt_hour;
    made->end_hour = m->end_hour;
    made->status = STATUS_OK;
    made->number = number;
    made->restored = 1;
    made->count = 0;
    idx->renumber_records(m->mis_num, number);
    m->mis_num = number;

    if (medium == MEDIUM_AIR)
        build_flights(static_cast<plane_mission*>(made), m, units, dead);
    else if (medium == MEDIUM_SEA)
        build_groups(static_cast<ship_mission*>(made), m, units, dead, true);
    else
        build_groups(static_cast<ground_mission*>(made), m, units, dead, false);
    made->supply_qty = get_sply_qty(made);
    return 1;
}

}  // namespace

int member_type(const flight* f)
{
    return f->ac_type;
}

int member_type(const group* g)
{
    return g->unit_type;
}

const char* mob_typename(mobiletypes t)
{
    switch (t) {
    case 53:
        return "\"M163 Vulcan\"";
    case 54:
        return "\"Patriot\"";
    case 55:
        return "\"Rapier\"";
    case 62:
        return "\"ZSU 23 4 Shilka\"";
    case 68:
        return "\"SA 11\"";
    case 69:
        return "\"SA 6\"";
    default:
        return "\"\"";
    }
}

int recreate_mssn_from_tsit(mis_info* m, passed_over* why, int* copy_of)
{
    if (why != nullptr)
        *why = passed_over::none;
    if (copy_of != nullptr)
        *copy_of = -1;
    auto pass_over = [why](passed_over reason, const char* diagnostic) {
        corner_write(diagnostic);
        if (why != nullptr)
            *why = reason;
        return 0;
    };
    auto copy_passed_over = [&](int of) {
        if (copy_of != nullptr)
            *copy_of = of;
        return pass_over(passed_over::repeated, "Saved mission listed twice under another number");
    };
    if (m == nullptr || Sit == nullptr || m->status == 0)
        return 0;
    const int day = world_status_conf[0];
    const int hour = world_status_conf[1];
    if (day < Sit->sit_time[0])
        return -2;
    const long long elapsed = 24LL * (day - Sit->sit_time[0]) + (hour - Sit->sit_time[1]);
    const long long now = 24LL * day + hour;
    index_use idx;
    // Each saved mission is listed once. A second listing of one number (a
    // damaged situation) finds its unit records already gone with the
    // first, so it is passed over: no mission is built twice, with no units.
    if (!idx->first_listing(m->mis_num))
        return pass_over(passed_over::repeated, "Saved mission listed twice");
    if (const int later = later_listing_copied(m); later >= 0)
        return copy_passed_over(later);

    bool held = false;
    if (m->end_hour < now) {
        // Its losses are taken in first: once it has ended, its units are
        // free and nothing else would kill the ones reported destroyed.
        mission* twin = find_twin(m, elapsed, &held);
        // A copy of a mission listed before it, under another number, finds
        // the twin ended already: the first listing took its losses and
        // delivers its loads.
        if (const int earlier = twin == nullptr ? earlier_listing_copied(m) : -1; earlier >= 0)
            return copy_passed_over(earlier);
        take_losses_of_ended(m, twin);
        idx->renumber_records(m->mis_num, m->mis_num + 10000);
        m->mis_num += 10000;
        // Handed back by the sortie, its live twin ends with it, so that no
        // other saved mission takes it; the advance places the survivors.
        if (twin != nullptr)
            end_live_mission(twin);
        return 1;
    }
    if (mission* twin = find_twin(m, elapsed, &held)) {
        for (int i = 0; i < 6; ++i)
            twin->created_at[i] = m->strt_time[i];
        twin->start_hour = m->strt_hour;
        twin->end_hour = m->end_hour;
        twin->restored = 1;
        if (m->medium == MEDIUM_AIR)
            take_delivery_marks<flight>(twin, m);
        else
            take_delivery_marks<group>(twin, m);
        idx->renumber_records(m->mis_num, twin->number);
        m->mis_num = twin->number;
        return 1;
    }
    // A copy finds its twin claimed by the listing it copies: a second
    // mission would be made of free units.
    if (const int earlier = earlier_listing_copied(m); earlier >= 0)
        return copy_passed_over(earlier);
    if (held) {
        corner_write("Saved mission's units serve on another mission");
        return 0;
    }
    // A mission of no units is never made: every seat would stay empty.
    if (idx->records_of(m->mis_num).empty())
        return pass_over(passed_over::no_units, "Saved mission with no unit records");
    return build_mission(m);
}

namespace {

// The missions leave the plan together; the saved missions (and their unit
// records) that carry live numbers follow the numbers down, lowest first.
void end_now(const std::vector<mission*>& ended)
{
    std::vector<int> gone;
    for (const mission* m : ended)
        gone.push_back(m->number);
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    index_use idx;
    end_missions(ended);
    idx->missions_changed();
    idx->units_freed();
    if (Sit == nullptr)
        return;
    std::vector<mis_info*> live;
    for (int i = 0; i < Sit->mssn_qty && i < MAX_SIT_MISSIONS; ++i)
        if (mis_info* s = Sit->mssns[i].get(); s != nullptr && s->mis_num >= 0 && s->mis_num < SAVED_NUMBER_BASE)
            live.push_back(s);
    std::sort(live.begin(), live.end(), [](const mis_info* a, const mis_info* b) { return a->mis_num < b->mis_num; });
    for (mis_info* s : live) {
        const int to = number_after_deletions(gone, s->mis_num);
        if (to != -1 && to != s->mis_num) {
            idx->renumber_records(s->mis_num, to);
            s->mis_num = to;
        }
    }
}

// A unit of the ended mission is free at once, so that the missions the
// turn recreates or finishes after it may take or place it.
void free_unit(FULL_MOBILE_TYPE* u, int number)
{
    if (u == nullptr || u->mission != number)
        return;
    adjust_zone_array(u, -1);
    u->clear_assignment();
}

// An aircraft of the ended mission that its launch left without a home
// (the load clears the home of every aircraft under way) is homed at the
// airfield of its side where it stands, so that it is allocated again from
// there; one standing elsewhere keeps what it has.
void home_where_it_stands(FULL_MOBILE_TYPE* u, int number)
{
    if (u == nullptr || u->mission != number || u->medium != MEDIUM_AIR || u->status == UNIT_DEAD ||
        static_cast<uint8_t>(u->home_site) != 0xFF)
        return;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        const auto* s = static_cast<const Target_Site*>(d);
        if (s->kind == SITE_AIRFIELD && s->allegiance == u->allegiance && s->pos.x == u->pilot.pos.x &&
            s->pos.y == u->pilot.pos.y) {
            u->home_site = static_cast<int8_t>(s->site_id);
            return;
        }
    }
}

}  // namespace

void end_live_mission(mission* live)
{
    if (live == nullptr)
        return;
    if (live->medium == MEDIUM_AIR)
        for (int j = 0; j < live->count && j < MAX_MEMBERS; ++j)
            if (flight* f = mission_flight(live, j))
                for (FULL_MOBILE_TYPE* u : f->aircraft)
                    home_where_it_stands(u, live->number);
    turn_index* turn = active_turn_index();
    if (turn == nullptr) {
        end_now({live});
        return;
    }
    // Within a turn it leaves the plan with the others the step ends (each
    // departure renumbers the whole plan). Until then no saved mission takes
    // it for its twin, and its units are free.
    live->restored = 1;
    const int n = live->number;
    if (live->medium == MEDIUM_AIR) {
        for (int j = 0; j < live->count && j < MAX_MEMBERS; ++j)
            if (flight* f = mission_flight(live, j))
                for (FULL_MOBILE_TYPE* u : f->aircraft)
                    free_unit(u, n);
    } else {
        for (int j = 0; j < live->count && j < MAX_MEMBERS; ++j)
            if (group* g = mission_group(live, j))
                for (FULL_MOBILE_TYPE* u : g->units)
                    free_unit(u, n);
    }
    turn->units_freed();
    turn->mission_ended(live);
}

void end_ended_missions()
{
    if (turn_index* turn = active_turn_index()) {
        const std::vector<mission*> ended = turn->take_ended();
        if (!ended.empty())
            end_now(ended);
    }
}

int verify_mobs_2_flts()
{
    for (dblink* d = flts_start; d != nullptr; d = d->next) {
        const auto* f = static_cast<const flight*>(d);
        const int n = f->Get_Mission_Number();
        for (int i = 0; i < f->count && i < 6; ++i) {
            const FULL_MOBILE_TYPE* u = f->aircraft[i];
            if (u == nullptr || u->seat != i || u->mission != n || u->index != f->index)
                return 0;
        }
    }
    for (dblink* d = grps_start; d != nullptr; d = d->next) {
        const auto* g = static_cast<const group*>(d);
        const int n = g->Get_Mission_Number();
        for (int i = 0; i < g->count && i < MAX_GROUP_UNITS; ++i) {
            const FULL_MOBILE_TYPE* u = g->units[i];
            if (u == nullptr || u->seat != i || u->mission != n || u->index != g->index)
                return 0;
        }
    }
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        const auto* u = static_cast<const FULL_MOBILE_TYPE*>(d);
        if (u->mission == -1) {
            if (u->flight != nullptr || u->group != nullptr)
                return 0;
            continue;
        }
        bool found = false;
        if (u->group != nullptr) {
            for (int i = 0; i < u->group->count && i < MAX_GROUP_UNITS; ++i)
                found = found || u->group->units[i] == u;
        } else if (u->flight != nullptr) {
            for (int i = 0; i < u->flight->count && i < 6; ++i)
                found = found || u->flight->aircraft[i] == u;
        } else {
            continue;
        }
        if (!found)
            return 0;
    }
    return 1;
}
