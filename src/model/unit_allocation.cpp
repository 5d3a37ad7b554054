// Ship allocation at a port and ground-unit allocation inside a mission's
// zone rectangle: a pool of free units and reserves, a preference list of
// types, a first pass for the wanted number and a fallback to the largest
// number of one type. A sea group also gets its launch reservation; a ground
// supply convoy is cut to the supply its site can spare.
#include "model/backdoor.h"
#include "model/allocation.h"
#include "model/enums.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/timeslots.h"
#include "model/units.h"
#include "model/zone.h"
#include "kit/helpers.h"
#include "model/lists.h"

std::vector<int> ship_candidates(int task, int side)
{
    if (task == 0 || task == 7 || task == 8) {
        if (side == 1 || side == 4)
            return {43, 44, 45, 46, 47, 48};
        return {38, 39, 40, 41, 42};
    }
    if (task == 12)
        return {36, 37};
    return {};
}

std::vector<int> ground_candidates(int task, int side, int grp_kind, int mis_type)
{
    const bool east = (side == 1 || side == 3 || side == 4);
    if (task == 12)
        return east ? std::vector<int>{63, 70} : std::vector<int>{49, 60};
    if (task != 0 && task != 8)
        return {};
    std::vector<int> L;
    switch (grp_kind) {
    case -1:
        L = east ? std::vector<int>{69, 62, 68, 71, 65, 66, 67}
                 : std::vector<int>{55, 53, 52, 54, 58, 57, 59, 51, 56};
        if (mis_type == 13) {
            if (east)
                L.insert(L.end(), {63, 70});
            else
                L.insert(L.end(), {49, 60});
        }
        break;
    case 0:
        L = east ? std::vector<int>{71, 65, 66, 67} : std::vector<int>{58, 57, 51, 56, 59};
        break;
    case 1:
        L = east ? std::vector<int>{63, 65, 70} : std::vector<int>{49, 59, 60};
        break;
    case 2:
        L = east ? std::vector<int>{69, 62, 68}
                 : std::vector<int>{55, 53, 52, 54, 58, 57, 59, 51, 56};
        break;
    default:
        break;
    }
    return L;
}

namespace {

// The selection of both calls: the first type that gives n units wins;
// otherwise the first type that gives the largest number of one type.
std::vector<pool_entry> select_units(const std::vector<pool_entry>& pool, const std::vector<int>& L, int n)
{
    std::vector<pool_entry> got;
    int M = 0;
    auto any = [](const pool_entry&) { return true; };
    for (int type : L) {
        int k = collect_type(pool, type, n, any, got);
        if (k == n)
            return got;
        if (k > M)
            M = k;
    }
    if (M > 0)
        for (int type : L)
            if (collect_type(pool, type, M, any, got) == M)
                return got;
    return {};
}

}  // namespace

int base::Get_Unit(mistype mis_type, int task, int mission, int index, int* seat, int* type,
                   int* count, long* time, int)
{
    std::vector<pool_entry>& pool = base_pool(this, 2);
    if (Global_Mode == 1 && pool.empty())
        return 0;
    const std::vector<int> L = ship_candidates(task, allegiance);

    if (Global_Mode == 2 && !L.empty()) {
        long t = 0;
        if (!departure_time_search(this, t, 120, 120, PORT_SPACING, 480, 120, mission, index))
            return 0;
        *type = L[0];
        *time = t;
        if (mis_type != 1) {
            Add_Timeslot(timeslot_at(0, t, 1, mis_type, mission, index));
            note_change(12);
        }
        return 1;
    }

    int want = *count > 6 ? 6 : *count;
    if (want < 1)
        return 0;
    const std::vector<pool_entry> sel = select_units(pool, L, want);
    if (sel.empty())
        return 0;

    // The launch time is found before the ships are marked, so that a failed
    // search leaves them free.
    long t = *time;
    if (!departure_time_search(this, t, PORT_SPACING - 1, PORT_SPACING - 1, PORT_SPACING, 36,
                               PORT_SPACING, mission, index))
        return 0;

    int next = *seat;
    for (const pool_entry& e : sel) {
        FULL_MOBILE_TYPE* u = Mobile[e.unit];
        u->mission = mission;
        adjust_zone_array(u, 1);
        u->index = static_cast<int8_t>(index);
        u->seat = static_cast<int8_t>(next++);
        note_change(12);
        if (u->status == UNIT_RESERVED) {
            u->status = UNIT_OK;
            u->home_site = static_cast<int8_t>(site_id);
        }
    }
    *seat = next;
    *type = sel[0].type;
    *count = static_cast<int>(sel.size());
    *time = t;
    Add_Timeslot(timeslot_at(world_status_conf[0], t, 15, mis_type, mission, index));
    return 1;
}

namespace {

// The pool of a zone: the free units inside it, and the reserves of its side
// inside it (only those standing at its centre while the computer's supply
// build runs).
std::vector<pool_entry>& zone_pool(const miss_zone& z)
{
    int cx = 0, cy = 0;
    z.get_center(&cx, &cy);
    const bool centre_only = (backdoor & BACKDOOR_SUPPLY_BUILD) != 0;
    auto inside = [&](const FULL_MOBILE_TYPE* u) {
        const int x = u->pilot.pos.x, y = u->pilot.pos.y;
        if (centre_only)
            return x == cx && y == cy;
        return z.left <= x && x <= z.right && z.top <= y && y <= z.bottom;
    };
    auto reserve_here = [&](const FULL_MOBILE_TYPE* u) { return u->allegiance == z.allegiance && inside(u); };
    ground_units_by_place* places = centre_only ? ground_units_by_place::active() : nullptr;
    return places != nullptr ? gather_pool_among(places->at(cx, cy), MEDIUM_GROUND, inside, reserve_here)
                             : gather_pool(MEDIUM_GROUND, inside, reserve_here);
}

// How many of the selected units a ground group takes: all of them, but a
// supply convoy no more trucks than its site can fill (at least one).
int units_taken(const std::vector<pool_entry>& sel)
{
    int s = static_cast<int>(sel.size());
    FULL_MOBILE_TYPE* first = Mobile[sel[0].unit];
    if (first->purpose == 4) {
        if (first->owning_site == nullptr)
            first->set_owning_site();
        if (Target_Site* S = first->owning_site) {
            int c = Unit_Supply_Capacity(first->type);
            if (S->kind == SITE_PORT && (first->type == 49 || first->type == 63))
                c = Unit_Supply_Capacity(73);
            const long spare = static_cast<long>(S->supply) - S->surplus_level;
            while (s > 0 && static_cast<long>(s) * c > spare)
                --s;
            if (s < 1)
                s = 1;
        }
    }
    return s;
}

}  // namespace

std::vector<bool> miss_zone::kinds_to_be_had(int mis_type, int task, const std::vector<int>& grp_kinds,
                                             int count) const
{
    std::vector<bool> had(grp_kinds.size(), false);
    // A copy: the units each kind would take leave it for the next.
    std::vector<pool_entry> pool = zone_pool(*this);
    const int want = count > 6 ? 6 : count;
    for (size_t k = 0; k < grp_kinds.size(); ++k) {
        const std::vector<int> L = ground_candidates(task, allegiance, grp_kinds[k], mis_type);
        if (Global_Mode == 2) {
            had[k] = !L.empty();
            continue;
        }
        if ((Global_Mode == 1 && pool.empty()) || want < 1)
            continue;
        const std::vector<pool_entry> sel = select_units(pool, L, want);
        if (sel.empty())
            continue;
        had[k] = true;
        const int taken = units_taken(sel);
        for (int i = 0; i < taken; ++i)
            std::erase_if(pool, [&](const pool_entry& e) { return e.unit == sel[i].unit; });
    }
    return had;
}

bool miss_zone::has_unit(int mis_type, int task, int grp_kind) const
{
    return kinds_to_be_had(mis_type, task, {grp_kind}, 1)[0];
}

int miss_zone::get_unit(int mis_type, int task, int mission, int index, int* seat, int* type,
                        int* count, int grp_kind)
{
    std::vector<pool_entry>& pool = zone_pool(*this);
    if (Global_Mode == 1 && pool.empty())
        return 0;
    const std::vector<int> L = ground_candidates(task, allegiance, grp_kind, mis_type);

    if (Global_Mode == 2) {
        if (L.empty())
            return 0;
        *type = L[0];
        note_change(2);
        return 1;
    }

    int want = *count > 6 ? 6 : *count;
    if (want < 1)
        return 0;
    const std::vector<pool_entry> sel = select_units(pool, L, want);
    if (sel.empty())
        return 0;

    const int s = units_taken(sel);
    for (int k = 0; k < s; ++k) {
        FULL_MOBILE_TYPE* u = Mobile[sel[k].unit];
        if (u->status == UNIT_RESERVED)
            u->status = UNIT_OK;
        u->take_for(mission, index, k);
    }
    (void)seat;
    *type = sel[0].type;
    *count = s;
    note_change(2);
    return 1;
}
