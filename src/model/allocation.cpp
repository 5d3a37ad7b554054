// Aircraft allocation at an airbase: the type from a preference list for the
// flight's task and the airbase's side, the aircraft from the free units
// based there and (by the reserve policy) the reserves standing there, the
// range check, the pilots and the take-off time with its reservation. A call
// that fails leaves every unit unmarked and reserves nothing.
#include "model/allocation.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/group.h"
#include "model/mission.h"
#include "model/tables.h"
#include "model/site.h"
#include "model/timeslots.h"
#include "model/units.h"
#include "model/zone.h"
#include "kit/helpers.h"
#include "model/lists.h"

std::vector<pool_entry>& allocation_pool()
{
    static std::vector<pool_entry> pool;
    if (pool.capacity() < static_cast<size_t>(MAX_MOBILES))
        pool.reserve(MAX_MOBILES);
    return pool;
}

namespace {

std::unique_ptr<ground_units_by_place>& held_places()
{
    static std::unique_ptr<ground_units_by_place> index;
    return index;
}

int place_scopes = 0;

int64_t place_key(int x, int y)
{
    return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(y);
}

}  // namespace

ground_units_by_place* ground_units_by_place::active()
{
    return held_places().get();
}

ground_units_by_place::scope::scope()
{
    if (place_scopes++ == 0)
        held_places() = std::make_unique<ground_units_by_place>();
}

ground_units_by_place::scope::~scope()
{
    if (--place_scopes == 0)
        held_places().reset();
}

void ground_units_by_place::catch_up()
{
    const size_t n = Num_Mobiles < 0 ? 0 : static_cast<size_t>(Num_Mobiles);
    if (n < seen_.size() || (!seen_.empty() && Mobile[seen_.size() - 1] != seen_.back())) {
        seen_.clear();
        places_.clear();
    }
    for (size_t i = seen_.size(); i < n; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        seen_.push_back(u);
        if (u != nullptr && u->medium == MEDIUM_GROUND)
            places_[place_key(u->pilot.pos.x, u->pilot.pos.y)].push_back(static_cast<int>(i));
    }
}

const std::vector<int>& ground_units_by_place::at(int x, int y)
{
    static const std::vector<int> none;
    catch_up();
    auto it = places_.find(place_key(x, y));
    return it == places_.end() ? none : it->second;
}

void marked_by_last_call(int mission, int index, FULL_MOBILE_TYPE** by_seat, int slots, pool_entry* before)
{
    for (int k = 0; k < slots; ++k)
        by_seat[k] = nullptr;
    for (const pool_entry& e : allocation_pool()) {
        FULL_MOBILE_TYPE* u = Mobile[e.unit];
        if (u != nullptr && u->mission == mission && u->index == index && u->seat >= 0 && u->seat < slots &&
            by_seat[u->seat] == nullptr) {
            by_seat[u->seat] = u;
            if (before != nullptr)
                before[u->seat] = e;
        }
    }
}

void allocation_undo::keep_sites()
{
    sites_.clear();
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        sites_.push_back({s, {s->idle_supply_units[0], s->idle_supply_units[1], s->idle_supply_units[2]}});
    }
}

void allocation_undo::allocated(int mission, int index, FULL_MOBILE_TYPE** by_seat, int slots)
{
    pool_entry before[MAX_GROUP_UNITS];
    if (slots > MAX_GROUP_UNITS)
        slots = MAX_GROUP_UNITS;
    marked_by_last_call(mission, index, by_seat, slots, before);
    for (int k = 0; k < slots; ++k)
        if (by_seat[k] != nullptr)
            units_.push_back({before[k].unit, before[k].status, before[k].home_site, before[k].owning_site});
}

void allocation_undo::restore() const
{
    for (const unit_state& k : units_) {
        FULL_MOBILE_TYPE* u = k.unit >= 0 && k.unit < Num_Mobiles ? Mobile[k.unit] : nullptr;
        if (u == nullptr)
            continue;
        u->status = k.status;
        u->home_site = k.home_site;
        u->owning_site = k.owning_site;
    }
    for (const site_state& k : sites_)
        for (int m = 0; m < 3; ++m)
            k.site->idle_supply_units[m] = k.idle[m];
}

std::vector<pool_entry>& base_pool(const base* b, int medium)
{
    return gather_pool(
        medium, [b](const FULL_MOBILE_TYPE* u) { return homed_at(*u, b->site_id); },
        [b](const FULL_MOBILE_TYPE* u) {
            return u->allegiance == b->allegiance && u->pilot.pos.x == b->pos.x &&
                   u->pilot.pos.y == b->pos.y;
        });
}

bool departure_time_search(const base* b, long& t, long before, long after, long step, int limit,
                           long restart_gap, int mission, int index)
{
    long s = t;
    int moves = 0;
    bool restarted = false;
    for (;;) {
        bool clash = false;
        for (int i = 0; i < b->tslot_qty; ++i) {
            const long u = tslot_time(*b->tslots[i]);
            if (s - before <= u && u <= s + after) {
                clash = true;
                break;
            }
        }
        if (!clash)
            break;
        s += step;
        ++moves;
        if (moves > limit) {
            if (restarted)
                return false;
            restarted = true;
            moves = 0;
            s -= WINDOW_SECONDS;
            for (int i = 0; i < b->tslot_qty; ++i) {
                if (b->tslots[i]->mission == mission && b->tslots[i]->index == index) {
                    s = tslot_time(*b->tslots[i]) + restart_gap;
                    break;
                }
            }
            if (s < world_status_conf[1] * 3600L)
                s = world_status_conf[1] * 3600L;
        }
    }
    t = s;
    return true;
}

namespace {

const std::vector<int> R_ESCORT = {33, 28, 27, 30, 31, 32, 25, 26, 29, 24};
const std::vector<int> W_ESCORT = {5, 10, 8, 6, 7, 9, 18, 13, 16};
const std::vector<int> R_WEASEL = {26, 29, 31, 32, 23, 27, 28, 30, 33, 25, 34, 35};
const std::vector<int> W_WEASEL = {5, 8, 7, 18, 13, 11, 12, 9, 10, 0, 6, 3, 16};
const std::vector<int> R_STRIKE = {32, 26, 29, 35, 27, 34, 28, 30, 31, 33, 25, 34};
const std::vector<int> R_SHIP = {34, 32, 26, 29, 35, 27, 34, 28, 30, 31, 33, 25};
const std::vector<int> W_SHIP = {5, 7, 18, 13, 12, 8, 9, 10, 11, 0, 3, 6, 16};
const std::vector<int> R_ECM = {23, 33, 27, 28, 30, 31, 32, 26, 35, 24};
const std::vector<int> W_ECM = {11, 5, 9, 6, 7, 18, 13, 8, 10, 12, 0, 3, 16};
const std::vector<int> R_RESCUE = {24, 23, 27, 28, 29, 30, 31, 32, 33, 26, 25, 34, 35};
const std::vector<int> W_RESCUE = {2, 3, 5, 6, 7, 18, 13, 8, 9, 10, 11, 12, 0, 16};

}  // namespace

std::vector<int> ac_candidates(int task, int side)
{
    const bool r = (side == 1 || side == 4);
    std::vector<int> L;
    switch (task) {
    case 0: case 8: L = r ? R_ESCORT : W_ESCORT; break;
    case 1: case 11: L = r ? R_WEASEL : W_WEASEL; break;
    case 2: case 3: L = r ? R_STRIKE : W_SHIP; break;
    case 4: L = r ? std::vector<int>{20} : std::vector<int>{17}; break;
    case 5: L = r ? std::vector<int>{22} : std::vector<int>{4}; break;
    case 6: L = r ? std::vector<int>{} : std::vector<int>{15}; break;
    case 7: L = r ? R_SHIP : W_SHIP; break;
    case 9: L = r ? R_ECM : W_ECM; break;
    case 10: L = r ? R_RESCUE : W_RESCUE; break;
    case 12: L = r ? std::vector<int>{21, 24} : std::vector<int>{1, 14, 2}; break;
    default: break;
    }
    const bool combat = (task >= 0 && task <= 3) || (task >= 7 && task <= 11);
    if (!r && combat) {
        if (side == 2)
            L.insert(L.begin(), 16);
        else if (side == 3)
            L.insert(L.begin(), 9);
    }
    return L;
}

namespace {

int range_of(int type)
{
    return (type >= 0 && type < NUM_AC_TYPES) ? AC[type].range_max : 0;
}

// One range pass: for each type of L, the entries accepted by `take` whose
// type is in range, up to `limit`. Returns the first type's entries that
// reach `limit` (winner true), else the last type's yield; `most` gets the
// largest number of one type and `rejected` the largest range_max that this
// pass refused (0 when it refused none).
template <class Take>
std::vector<pool_entry> range_pass(const std::vector<pool_entry>& pool, const std::vector<int>& L,
                                   int limit, long need, Take take, bool& winner, int& most,
                                   long& rejected)
{
    std::vector<pool_entry> got, last;
    winner = false;
    most = 0;
    rejected = 0;
    for (int type : L) {
        const bool in_range = range_of(type) >= need;
        int n = collect_type(pool, type, limit, [&](const pool_entry& e) {
            if (!take(e))
                return false;
            if (!in_range) {
                if (range_of(type) > rejected)
                    rejected = range_of(type);
                return false;
            }
            return true;
        }, got);
        if (n > most)
            most = n;
        last = got;
        if (limit > 0 && n == limit) {
            winner = true;
            return got;
        }
    }
    return last;
}

void fill_default_pilot(PILOT_MISSNFILE_TYPE* p)
{
    static const uint8_t vals[6] = {19, 12, 18, 1, 4, 0};
    std::memset(p->name, 0, sizeof p->name);
    std::strcpy(p->name, "trovlen");
    std::memcpy(p->values, vals, sizeof vals);
}

constexpr int TAKEOFF_LIMIT = 480;

}  // namespace

namespace {

// Which aircraft Get_AC takes from a pool for a task at a distance figure,
// without marking any: result 1 with the selection (or, in simulator-mission
// mode, the type alone), 0 when no aircraft of a candidate type is there, -1
// when some are but none reaches, with the largest range refused.
struct ac_choice {
    int result = 0;
    int sim_type = -1;               // simulator-mission mode: the type chosen
    std::vector<pool_entry> sel;
    long rejected = 0;
};

ac_choice choose_aircraft(const std::vector<pool_entry>& pool, const std::vector<int>& L, int want, long need)
{
    ac_choice c;
    if (Global_Mode == 1 && pool.empty())
        return c;
    if (Global_Mode == 2) {
        for (int type : L) {
            if (range_of(type) >= need) {
                c.result = 1;
                c.sim_type = type;
                return c;
            }
        }
        // No type reaches the distance: the passes over the pool follow.
    }

    // First pass, without the range test: only tells whether any aircraft of
    // a candidate type is here, and the largest number of one type.
    std::vector<pool_entry> got;
    int M = 0;
    bool won = false;
    for (int type : L) {
        int n = collect_type(pool, type, want, [](const pool_entry&) { return true; }, got);
        if (n == want) {
            won = true;
            break;
        }
        if (n > M)
            M = n;
    }
    if (won)
        M = 0;
    else if (M == 0)
        return c;

    // Range passes.
    std::vector<pool_entry>& sel = c.sel;
    long& rejected = c.rejected;
    auto active = [](const pool_entry& e) { return e.status == UNIT_OK; };
    auto reserve = [](const pool_entry& e) { return e.status == UNIT_RESERVED; };
    auto any = [](const pool_entry&) { return true; };
    bool winner = false;
    int most = 0;
    if (Global_Reserved_Sanctity == 0) {
        sel = range_pass(pool, L, want, need, active, winner, most, rejected);
        if (winner) {
            M = 0;
        } else {
            if (most > M)
                M = most;
            sel.clear();
            if (M > 0) {
                sel = range_pass(pool, L, M, need, active, winner, most, rejected);
            }
        }
        // Fewer than wanted: the reserves' pass gives the selection, even
        // when it yields fewer than passes A and B did.
        if (static_cast<int>(sel.size()) < want)
            sel = range_pass(pool, L, want, need, reserve, winner, most, rejected);
    } else {
        sel = range_pass(pool, L, want, need, any, winner, most, rejected);
        if (!winner) {
            if (most > M)
                M = most;
            sel.clear();
            if (M > 0) {
                sel = range_pass(pool, L, M, need, any, winner, most, rejected);
            }
        }
    }
    c.result = sel.empty() ? -1 : 1;
    return c;
}

}  // namespace

namespace {

ac_reach_figure reach_in(const std::vector<pool_entry>& pool, const base* b, int task, int want)
{
    ac_reach_figure r;
    if (b == nullptr)
        return r;
    if (want > 6)
        want = 6;
    if (want < 1)
        return r;
    const std::vector<int> L = ac_candidates(task, b->allegiance);
    // Whether aircraft are taken at all changes only where a candidate
    // type's range stops reaching: the figure is the largest of those
    // ranges (or 0) at which the aircraft are taken.
    std::vector<long> figures{0};
    for (int type : L)
        figures.push_back(range_of(type));
    std::sort(figures.begin(), figures.end());
    figures.erase(std::unique(figures.begin(), figures.end()), figures.end());
    if (choose_aircraft(pool, L, want, 0).result == 0)
        return r;
    r.aircraft = true;
    for (auto it = figures.rbegin(); it != figures.rend(); ++it) {
        const ac_choice c = choose_aircraft(pool, L, want, *it);
        if (c.result == 1) {
            r.reach = *it;
            r.type = c.sim_type >= 0 ? c.sim_type : c.sel.front().type;
            break;
        }
    }
    return r;
}

}  // namespace

bool takeoff_time_search(const base* b, long& t, int mission, int index)
{
    return departure_time_search(b, t, AIRFIELD_SPACING, AIRFIELD_SPACING, AIRFIELD_SPACING, TAKEOFF_LIMIT,
                                 AIRFIELD_SPACING, mission, index);
}

ac_reach_figure ac_reach(const base* b, int task, int want)
{
    if (b == nullptr)
        return {};
    return reach_in(base_pool(b, 0), b, task, want);
}

aircraft_trial::aircraft_trial(const base* b) : base_(b)
{
    if (b != nullptr)
        left_ = base_pool(b, 0);
}

int aircraft_trial::take(int task, int want, long need)
{
    if (base_ == nullptr)
        return 0;
    if (want > 6)
        want = 6;
    if (want < 1)
        return 0;
    const ac_choice c = choose_aircraft(left_, ac_candidates(task, base_->allegiance), want, need);
    if (c.result != 1)
        return c.result;
    for (const pool_entry& e : c.sel)
        left_.erase(std::remove_if(left_.begin(), left_.end(), [&](const pool_entry& x) { return x.unit == e.unit; }),
                    left_.end());
    return 1;
}

ac_reach_figure aircraft_trial::reach(int task, int want) const
{
    return reach_in(left_, base_, task, want);
}

int base::Get_AC(mistype mis_type, int task, int mission, int index, int* seat, int* ac_type,
                 int* count, long* time, PILOT_MISSNFILE_TYPE** pilots, long* range)
{
    int want = *count;
    if (want > 6)
        want = 6;
    if (want < 1)
        return 0;

    std::vector<pool_entry>& pool = base_pool(this, 0);
    const std::vector<int> L = ac_candidates(task, allegiance);
    ac_choice c = choose_aircraft(pool, L, want, *range);
    if (c.result == 0)
        return 0;

    if (c.sim_type >= 0) {
        long t = 0;
        if (!takeoff_time_search(this, t, mission, index))
            return 0;
        for (int k = 0; k < want; ++k)
            if (pilots != nullptr && pilots[k] != nullptr)
                fill_default_pilot(pilots[k]);
        *ac_type = c.sim_type;
        *time = t;
        if (mis_type != 1) {
            Add_Timeslot(timeslot_at(0, t, 1, mis_type, mission, index));
            note_change(12);
        }
        return 1;
    }
    if (c.result == -1) {
        *range = c.rejected;
        return -1;
    }
    const std::vector<pool_entry>& sel = c.sel;

    // The take-off time comes before any unit is marked, so that a failed
    // search leaves the units as they were.
    long t = *time;
    if (!takeoff_time_search(this, t, mission, index))
        return 0;

    *count = static_cast<int>(sel.size());
    for (int k = 0; k < static_cast<int>(sel.size()); ++k) {
        FULL_MOBILE_TYPE* u = Mobile[sel[k].unit];
        u->mission = mission;
        adjust_zone_array(u, 1);
        u->index = static_cast<int8_t>(index);
        u->seat = static_cast<int8_t>(*seat + k);
        note_change(12);
        if (pilots != nullptr && pilots[k] != nullptr)
            *pilots[k] = extract_pilot(u->pilot);
        if (u->status == UNIT_RESERVED) {
            u->status = UNIT_OK;
            u->home_site = static_cast<int8_t>(site_id);
        }
    }
    *ac_type = sel[0].type;
    *time = t;

    // The take-off time counts from midnight of the campaign day; a base's
    // first reservation can be one of another day (a landing after
    // midnight, the take-off of a mission still under way).
    if (mis_type != 1)
        Add_Timeslot(timeslot_at(world_status_conf[0], t, 1, mis_type, mission, index));
    return 1;
}
