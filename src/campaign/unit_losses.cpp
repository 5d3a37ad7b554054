#include "campaign/unit_losses.h"

#include <vector>

#include "campaign/mission_recreate.h"
#include "campaign/situation.h"
#include "campaign/turn_index.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "model/zone.h"

namespace {

// An ended saved mission's number (and its records') is raised by this.
constexpr int ENDED_NUMBER_BASE = 10000;

FULL_MOBILE_TYPE** slots_of(flight* f)
{
    return f->aircraft;
}

FULL_MOBILE_TYPE** slots_of(group* g)
{
    return g->units;
}

int slot_room(const flight*)
{
    return 6;
}

int slot_room(const group*)
{
    return MAX_GROUP_UNITS;
}

bool dead(const FULL_MOBILE_TYPE* u)
{
    return u->status == UNIT_DEAD;
}

void kill(FULL_MOBILE_TYPE* u)
{
    u->status = UNIT_DEAD;
    u->strength = 0;
}

// The unit of the member that is the record's own (by whole name for an
// aircraft or a ship), or null.
template <class Member>
FULL_MOBILE_TYPE* own_unit(Member* mb, int count, const SIT_MOBILE_TYPE* r)
{
    if (r->type >= FIRST_GROUND_TYPE)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        FULL_MOBILE_TYPE* u = slots_of(mb)[i];
        if (u != nullptr && u->type == r->type && unit_of_record(u, r))
            return u;
    }
    return nullptr;
}

// Deaths of one type: the member holds at least as many dead units (an
// empty slot counts as one lost of the member's own type) as the records
// report destroyed; then the records follow the units. ids[k] is the place
// of records[k] among the situation's records.
template <class Member>
void settle_type(Member* mb, int count, int type, const std::vector<SIT_MOBILE_TYPE*>& records,
                 const std::vector<int>& ids)
{
    int reported = 0;
    for (const SIT_MOBILE_TYPE* r : records)
        reported += r->type == type && r->status == UNIT_DEAD ? 1 : 0;
    int lost = 0;
    for (int i = 0; i < count; ++i) {
        const FULL_MOBILE_TYPE* u = slots_of(mb)[i];
        if (u == nullptr ? type == member_type(mb) : u->type == type && dead(u))
            ++lost;
    }
    // An aircraft or ship reported destroyed that the campaign file left
    // dead outside the member (the sortie took it out of its flight or
    // group) is a loss already taken: no other unit dies for it.
    if (type < FIRST_GROUND_TYPE) {
        index_use idx;
        for (const SIT_MOBILE_TYPE* r : records) {
            if (r->type != type || r->status != UNIT_DEAD || own_unit(mb, count, r) != nullptr)
                continue;
            const FULL_MOBILE_TYPE* u = idx->named_unit(bare_name(r->name, sizeof r->name));
            if (u != nullptr && u->type == type && dead(u))
                ++lost;
        }
    }
    for (const SIT_MOBILE_TYPE* r : records) {
        if (lost >= reported)
            break;
        if (r->type != type || r->status != UNIT_DEAD)
            continue;
        FULL_MOBILE_TYPE* u = own_unit(mb, count, r);
        if (u == nullptr || dead(u)) {
            u = nullptr;
            for (int i = 0; i < count && u == nullptr; ++i) {
                FULL_MOBILE_TYPE* v = slots_of(mb)[i];
                if (v != nullptr && v->type == type && !dead(v))
                    u = v;
            }
        }
        if (u == nullptr)
            break;
        kill(u);
        ++lost;
    }

    // A record names the unit it stands for: an aircraft's or ship's record
    // takes its own unit's fate; records of vehicles, which carry no name of
    // their own, are dead as many as their units are.
    if (type < FIRST_GROUND_TYPE) {
        for (SIT_MOBILE_TYPE* r : records) {
            if (r->type != type)
                continue;
            const FULL_MOBILE_TYPE* u = own_unit(mb, count, r);
            if (u == nullptr)
                continue;
            r->status = dead(u) ? UNIT_DEAD : UNIT_OK;
            r->strength = static_cast<int8_t>(u->strength);
        }
        return;
    }
    // A loss the records do not tell yet falls on the record whose own unit
    // the campaign file left dead, as a reported kill does
    // (turn_index::vehicle_left_dead), else on the first living record:
    // the records left alive are those of the living units, and no unit is
    // counted out of the survivors twice.
    index_use idx;
    for (const bool left_dead : {true, false})
        for (size_t k = 0; k < records.size() && lost > reported; ++k) {
            SIT_MOBILE_TYPE* r = records[k];
            if (r->type != type || r->status == UNIT_DEAD || (left_dead && !idx->vehicle_left_dead(ids[k])))
                continue;
            r->status = UNIT_DEAD;
            r->strength = 0;
            ++reported;
        }
}

// The dead units leave the member: the living keep their order in slots
// from 0, a flight's pilots and assigned structures with them.
void close_ranks(flight* f, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        FULL_MOBILE_TYPE* u = f->aircraft[i];
        if (u == nullptr || dead(u)) {
            f->aircraft[i] = nullptr;
            f->Delete_Pilot(i);
            f->Set_Assigned_Tgt(i, nullptr);
            continue;
        }
        if (i != n) {
            f->aircraft[n] = u;
            f->aircraft[i] = nullptr;
            f->pilots[n] = f->pilots[i];
            f->pilots[i] = nullptr;
            ::target* t = f->assigned[i];
            f->Set_Assigned_Tgt(i, nullptr);
            f->Set_Assigned_Tgt(n, t);
            u->seat = static_cast<int8_t>(n);
        }
        ++n;
    }
    f->count = n;
}

void close_ranks(group* g, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        FULL_MOBILE_TYPE* u = g->units[i];
        g->units[i] = nullptr;
        if (u == nullptr || dead(u))
            continue;
        g->units[n] = u;
        u->seat = static_cast<int8_t>(n);
        ++n;
    }
    g->count = n;
}

template <class Member>
int held_count(const Member* mb)
{
    return mb->count < 0 ? 0 : mb->count > slot_room(mb) ? slot_room(mb) : mb->count;
}

// The member's dead units leave it: the living close up, and a destroyed
// unit is free, dead where it fell: no flight or group holds it, and it
// weighs on no zone. A member left with none is dead.
template <class Member>
void drop_dead(Member* mb)
{
    const int count = held_count(mb);
    std::vector<FULL_MOBILE_TYPE*> gone;
    for (int i = 0; i < count; ++i)
        if (FULL_MOBILE_TYPE* u = slots_of(mb)[i]; u != nullptr && dead(u))
            gone.push_back(u);
    close_ranks(mb, count);
    for (FULL_MOBILE_TYPE* u : gone) {
        adjust_zone_array(u, -1);
        u->clear_assignment();
    }
    if (!gone.empty())
        if (turn_index* idx = active_turn_index())
            idx->units_freed();
    if (mb->count == 0)
        mb->status = STATUS_DEAD;
}

template <class Member>
bool holds_dead(Member* mb)
{
    const int count = held_count(mb);
    for (int i = 0; i < count; ++i)
        if (const FULL_MOBILE_TYPE* u = slots_of(mb)[i]; u != nullptr && dead(u))
            return true;
    return false;
}

// A dead unit leaves the seat it holds, whichever mission it serves on.
void leave_seat(FULL_MOBILE_TYPE* u)
{
    if (u->flight != nullptr)
        drop_dead(u->flight);
    else if (u->group != nullptr)
        drop_dead(u->group);
    // Claimed by a mission but beyond its member's count, or by no member.
    if (u->mission != -1) {
        adjust_zone_array(u, -1);
        u->clear_assignment();
        if (turn_index* idx = active_turn_index())
            idx->units_freed();
    }
}

template <class Member>
void settle(Member* mb, int index, const std::vector<int>& all)
{
    const int count = held_count(mb);
    std::vector<SIT_MOBILE_TYPE*> records;
    std::vector<int> ids;
    std::vector<int> types;
    for (int i : all) {
        SIT_MOBILE_TYPE* r = Sit->mobs[i].get();
        if (r->fg_index != index)
            continue;
        records.push_back(r);
        ids.push_back(i);
        bool seen = false;
        for (int t : types)
            seen = seen || t == r->type;
        if (!seen)
            types.push_back(r->type);
    }
    for (int t : types)
        settle_type(mb, count, t, records, ids);
    drop_dead(mb);
}

}  // namespace

namespace {

void settle_mission(mis_info* m, mission* live)
{
    index_use idx;
    const std::vector<int> records = idx->records_of(m->mis_num);
    for (int j = 0; j < live->count && j < MAX_SIT_FLTGRPS; ++j) {
        if (live->medium == MEDIUM_AIR) {
            if (flight* f = mission_flight(live, j))
                settle(f, j, records);
        } else if (group* g = mission_group(live, j)) {
            settle(g, j, records);
        }
    }
}

// Losses of a mission that has left the plan (the sortie dropped it): each
// record reported destroyed kills a unit that was on the mission, first
// where its flight's or group's route ends (a sortie that drops a finished
// mission leaves its units there), else where the record stands, when that
// unit is free and still alive (an aircraft or ship that the campaign file
// left dead already is that loss). A unit was on the mission when it is the
// record's own by name (an aircraft or ship) or, for a vehicle, when the
// pool tells that it stands for one of the mission's records
// (turn_index::on_records_mission): a free vehicle standing there is
// spared. An aircraft or ship found at neither place (the sortie sent it
// home to another base) is the record's own unit wherever it stands
// (turn_index::unit_for_record). A vehicle the simulator's summary reported
// is dead in the campaign file already; vehicles carry no names to tell
// which one, so none is killed for it (another would die beside it).
// Before any of that, the record's own unit as the pool tells it (by its
// place in the pool, or an aircraft's or ship's whole name): dead already,
// it is the record's loss, taken (no living unit dies for it); alive on a
// live mission (its units serve on one that is not its twin), it dies
// there. Either way it leaves the seat it holds.
void kill_in_pool(const mis_info* m)
{
    index_use idx;
    const std::vector<int> records = idx->records_of(m->mis_num);
    bool killed = false;
    // True when the record's loss was found (killed now, or dead already).
    auto kill_unit = [&](FULL_MOBILE_TYPE* u, const SIT_MOBILE_TYPE* r) {
        if (dead(u) && r->type < FIRST_GROUND_TYPE)
            return true;
        if (u->mission != -1 || dead(u))
            return false;
        kill(u);
        killed = true;
        return true;
    };
    auto kill_at = [&](const SIT_MOBILE_TYPE* r, int x, int y) {
        for (int p : idx->units_at(r->type, r->alleg, x, y))
            if (FULL_MOBILE_TYPE* u = Mobile[p]; idx->on_records_mission(u, r) && kill_unit(u, r))
                return true;
        return false;
    };
    for (int i : records) {
        const SIT_MOBILE_TYPE* r = Sit->mobs[i].get();
        if (r->status != UNIT_DEAD || (r->told_by_sim && r->type >= FIRST_GROUND_TYPE))
            continue;
        if (FULL_MOBILE_TYPE* own = idx->unit_for_record(i); own != nullptr && (dead(own) || own->mission != -1)) {
            if (!dead(own)) {
                kill(own);
                killed = true;
            }
            if (own->mission != -1)
                leave_seat(own);
            continue;
        }
        bool found = false;
        bool elsewhere = true;  // the record stands away from the route's end
        if (r->fg_index >= 0 && r->fg_index < m->fg_qty && r->fg_index < MAX_SIT_FLTGRPS) {
            const fltgrp& member = m->fg[r->fg_index];
            if (member.wp_qty > 0 && member.wp_qty <= MAX_WAYPOINTS) {
                const FULL_WYPT_TYPE& end = member.wp[member.wp_qty - 1];
                found = kill_at(r, end.x, end.y);
                elsewhere = end.x != r->pos.x || end.y != r->pos.y;
            }
        }
        if (!found && elsewhere)
            found = kill_at(r, r->pos.x, r->pos.y);
        if (!found && r->type < FIRST_GROUND_TYPE)
            if (FULL_MOBILE_TYPE* u = idx->unit_for_record(i))
                kill_unit(u, r);
    }
    if (killed)
        idx->units_freed();
}

// Losses of a saved mission under way that names no live mission (its own
// units serve on a live mission that is not its twin, or it could not be
// built again): each record reported destroyed kills its own unit as the
// pool tells it, wherever it serves, and every dead unit of its records
// leaves the seat it holds. A vehicle the simulator's summary reported is
// dead in the campaign file already and is not killed again; a unit the
// pool cannot tell is left alone. The records then follow the units they
// name.
void kill_own_units(const mis_info* m)
{
    index_use idx;
    const std::vector<int> records = idx->records_of(m->mis_num);
    for (int i : records) {
        SIT_MOBILE_TYPE* r = Sit->mobs[i].get();
        FULL_MOBILE_TYPE* u = idx->unit_for_record(i);
        if (u == nullptr)
            continue;
        if (r->status == UNIT_DEAD && !dead(u) && !(r->told_by_sim && r->type >= FIRST_GROUND_TYPE))
            kill(u);
        if (dead(u) && u->mission != -1)
            leave_seat(u);
        if (dead(u) || r->status == UNIT_DEAD) {
            r->status = dead(u) ? UNIT_DEAD : UNIT_OK;
            r->strength = static_cast<int8_t>(u->strength);
        }
    }
}

}  // namespace

void take_losses(mis_info* m)
{
    if (Sit == nullptr || m == nullptr)
        return;
    if (mission* live = find_mission(m->mis_num))
        settle_mission(m, live);
    else if (m->mis_num >= SAVED_NUMBER_BASE && m->mis_num < ENDED_NUMBER_BASE)
        kill_own_units(m);
}

void drop_dead_units()
{
    for (dblink* d = flts_start; d != nullptr; d = d->next)
        if (auto* f = static_cast<flight*>(d); holds_dead(f))
            drop_dead(f);
    for (dblink* d = grps_start; d != nullptr; d = d->next)
        if (auto* g = static_cast<group*>(d); holds_dead(g))
            drop_dead(g);
}

void take_losses_of_ended(mis_info* m, mission* twin)
{
    if (Sit == nullptr || m == nullptr)
        return;
    if (twin != nullptr)
        settle_mission(m, twin);
    else
        kill_in_pool(m);
}

namespace {

template <class Member>
bool holds_living(Member* mb)
{
    const int count = held_count(mb);
    for (int i = 0; i < count; ++i)
        if (const FULL_MOBILE_TYPE* u = slots_of(mb)[i]; u != nullptr && !dead(u))
            return true;
    return false;
}

bool holds_living(mission* m)
{
    for (int i = 0; i < MAX_MEMBERS; ++i) {
        if (flight* f = mission_flight(m, i); f != nullptr && holds_living(f))
            return true;
        if (group* g = mission_group(m, i); g != nullptr && holds_living(g))
            return true;
    }
    return false;
}

}  // namespace

void release_missions_of_no_living_unit()
{
    for (dblink* d = mis_start; d != nullptr; d = d->next) {
        auto* m = static_cast<mission*>(d);
        if (holds_living(m))
            continue;
        for (dblink* t = tgts_start; t != nullptr; t = t->next)
            for (::mission*& slot : static_cast<Target_Site*>(t)->supply_missions)
                if (slot == m)
                    slot = nullptr;
        if (m->medium == MEDIUM_SEA)
            for (int i = 0; i < MAX_MEMBERS; ++i)
                if (group* g = mission_group(m, i))
                    g->release_tslots();
    }
}
