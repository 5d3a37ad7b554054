// Unit allocation shared by the aircraft allocation at an airbase and the
// ship and ground-unit allocation: the pool of usable units, the selection
// passes over a preference list of types, and the departure-time search.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/units.h"
#include "model/lists.h"

class base;

// One usable unit of a call: its index in Mobile, type and status, and the
// fields a call may change besides the marks (a reserve made active at its
// new base, a supply unit's site looked up), as they stood before the call.
struct pool_entry {
    int unit;
    int type;
    int status;
    int8_t home_site;
    Target_Site* owning_site;
};

// The pool of one call, reused between calls so that no allocation happens
// once it has grown to the unit table's size.
std::vector<pool_entry>& allocation_pool();

// Fills the pool of one call: the free units of the medium (no mission,
// status OK) for which free_here holds, then, unless the reserve policy
// forbids it, the reserves of the medium for which reserve_here holds.
template <class FreeHere, class ReserveHere>
std::vector<pool_entry>& gather_pool(int medium, FreeHere free_here, ReserveHere reserve_here)
{
    std::vector<pool_entry>& pool = allocation_pool();
    pool.clear();
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (u != nullptr && u->medium == medium && u->mission == -1 && u->status == UNIT_OK &&
            free_here(u))
            pool.push_back({i, u->type, u->status, u->home_site, u->owning_site});
    }
    if (Global_Reserved_Sanctity != 2) {
        for (int i = 0; i < Num_Mobiles; ++i) {
            const FULL_MOBILE_TYPE* u = Mobile[i];
            if (u != nullptr && u->medium == medium && u->status == UNIT_RESERVED &&
                reserve_here(u))
                pool.push_back({i, u->type, u->status, u->home_site, u->owning_site});
        }
    }
    return pool;
}

// The same pool filled from `among` (unit-list indices in increasing order)
// instead of the whole list: the same units in the same order whenever
// `among` holds every unit of the medium for which the tests can hold.
template <class FreeHere, class ReserveHere>
std::vector<pool_entry>& gather_pool_among(const std::vector<int>& among, int medium, FreeHere free_here,
                                           ReserveHere reserve_here)
{
    std::vector<pool_entry>& pool = allocation_pool();
    pool.clear();
    for (int i : among) {
        const FULL_MOBILE_TYPE* u = i < Num_Mobiles ? Mobile[i] : nullptr;
        if (u != nullptr && u->medium == medium && u->mission == -1 && u->status == UNIT_OK && free_here(u))
            pool.push_back({i, u->type, u->status, u->home_site, u->owning_site});
    }
    if (Global_Reserved_Sanctity != 2) {
        for (int i : among) {
            const FULL_MOBILE_TYPE* u = i < Num_Mobiles ? Mobile[i] : nullptr;
            if (u != nullptr && u->medium == medium && u->status == UNIT_RESERVED && reserve_here(u))
                pool.push_back({i, u->type, u->status, u->home_site, u->owning_site});
        }
    }
    return pool;
}

// The ground units by the place they stand on, in unit-list order, for the
// pick that takes only units standing exactly at a zone's centre. It exists
// only while a scope lives: the computer's supply planning holds one, since
// its convoys make hundreds of such picks, each of which would otherwise
// walk the whole unit list. Inside the scope no ground unit changes place
// and units are only added at the end of the list; the units added are
// entered on the next look-up, and a list that shrank or was changed under
// the index is indexed afresh.
class ground_units_by_place {
public:
    // The index of the scope under way, or null outside one.
    static ground_units_by_place* active();

    // The unit-list indices of the ground units standing at (x, y), in
    // increasing order.
    const std::vector<int>& at(int x, int y);

    class scope {
    public:
        scope();
        ~scope();
        scope(const scope&) = delete;
        scope& operator=(const scope&) = delete;
    };

private:
    void catch_up();

    std::vector<const FULL_MOBILE_TYPE*> seen_;
    std::unordered_map<int64_t, std::vector<int>> places_;
};

// After an allocation call that answered 1 (Get_AC, Get_Unit, get_unit):
// the units of that call's pool now marked with (mission, index), each put
// at by_seat[seat] (seats outside 0..slots-1 are left out, slots without a
// unit stay null); when before is not null, before[seat] gets the unit's
// pool entry, its state before the call. The pool is the last call's, so
// this runs before the next call; it costs the pool, not the unit list.
void marked_by_last_call(int mission, int index, FULL_MOBILE_TYPE** by_seat, int slots,
                         pool_entry* before = nullptr);

// The unit fields the allocation calls change beyond the marks that
// deleting a flight or group takes back (a reserve becomes active at the
// base, a supply unit's site is looked up and the site's idle count
// lowered), noted from each call's pool so that a refusal puts them back.
class allocation_undo {
public:
    // Keeps the idle supply counts of every site (ground builds).
    void keep_sites();
    // The units that the last allocation call marked for (mission, index),
    // each at its seat in by_seat, with their state before the call noted.
    void allocated(int mission, int index, FULL_MOBILE_TYPE** by_seat, int slots);
    // Puts back the noted unit fields and idle counts.
    void restore() const;

private:
    struct unit_state {
        int unit;
        int status;
        int8_t home_site;
        Target_Site* owning_site;
    };
    struct site_state {
        Target_Site* site;
        int idle[3];
    };
    std::vector<unit_state> units_;
    std::vector<site_state> sites_;
};

// The pool of a base: its own free units of the medium, and the reserves of
// its side standing at its position.
std::vector<pool_entry>& base_pool(const base* b, int medium);

// Entries of pool of type `type` accepted by `take`, in pool order, at most
// `limit` of them, appended to out (cleared first). Result the number taken.
template <class Take>
int collect_type(const std::vector<pool_entry>& pool, int type, int limit, Take take,
                 std::vector<pool_entry>& out)
{
    out.clear();
    for (const pool_entry& e : pool) {
        if (static_cast<int>(out.size()) >= limit)
            break;
        if (e.type == type && take(e))
            out.push_back(e);
    }
    return static_cast<int>(out.size());
}

// Departure search at a base: from t, a reservation at u clashes when
// t - before <= u <= t + after; each clash moves t by `step` and counts a
// move. After more than `limit` moves the search restarts once, from
// t - 8 hours or from `restart_gap` after the first reservation of (mission,
// index), raised to the campaign hour; a second overflow fails. Result true
// with t set, or false with t unchanged.
bool departure_time_search(const base* b, long& t, long before, long after, long step, int limit,
                           long restart_gap, int mission, int index);

// The take-off time search of base::Get_AC at an airbase: from t, past the
// reservations within 120 s either side, in 120 s steps (see
// departure_time_search). Result true with t set, false with t unchanged.
bool takeoff_time_search(const base* b, long& t, int mission, int index);

// The aircraft preference list of a task for an airbase of the given side.
std::vector<int> ac_candidates(int task, int side);

// How far base::Get_AC takes aircraft for a flight of `task` (`want` of
// them) at an airbase, as things stand: `reach` is the largest distance
// figure (Get_AC's `range`, twice the distance out) at which it takes them,
// -1 when at none; `type` the type it then takes. `aircraft` is false when
// it takes none at any distance (no aircraft of the task's types there).
struct ac_reach_figure {
    bool aircraft = false;
    long reach = -1;
    int type = -1;
};
ac_reach_figure ac_reach(const base* b, int task, int want);

// base::Get_AC asked for a mission's flights one after another at an
// airbase, nothing marked: each flight's aircraft are taken from what the
// flights before it left, as the builder's calls take them.
class aircraft_trial {
public:
    explicit aircraft_trial(const base* b);
    // As Get_AC for `want` aircraft of `task` at the distance figure `need`:
    // 1 taken (they are no longer there for the next flight), -1 some are
    // there but none reaches, 0 none of the task's types is there.
    int take(int task, int want, long need);
    // ac_reach's figure on what is left.
    ac_reach_figure reach(int task, int want) const;

private:
    const base* base_;
    std::vector<pool_entry> left_;
};
// The ship preference list of a task for a port of the given side.
std::vector<int> ship_candidates(int task, int side);
// The ground-unit preference list of a task for a zone of the given side.
std::vector<int> ground_candidates(int task, int side, int grp_kind, int mis_type);
