/*
 * Works out the supply figures of the sites. Set_Capacity adds up a site's storage from the
 * weights of its structures. Set_MaxSply then takes the share of that capacity held by structures
 * at strength 75 or more, so capacities must be set first. set_site_supply_values derives each
 * site's rate, need level and surplus level from its kind, its distance to hostile airbases and
 * its distance to its own side's ports and airfields, and then recounts the idle supply units of
 * each site by medium. The flag passes only raise needs_supply and surplus_flag; has_surplus is
 * what lowers surplus_flag.
 */
#include "model/site_supply.h"

#include "model/alleg_array.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/site_grid.h"
#include "model/target.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "kit/helpers.h"
#include "kit/screen.h"

namespace {

constexpr int NO_DANGER = 10000;
constexpr int TGT_CONTROL_TOWER = 46;
constexpr int TGT_RUNWAY = 48;
constexpr int SUPPLY_PURPOSE = 4;
// The progress panel steps against this fixed total whatever the number of
// sites.
constexpr long SUPPLY_VALUES_STEPS = 554;

// Attitude of side a toward side b; 0 without an alliance row.
int supply_attitude(int a, int b)
{
    // Alleg_Array rows are indexed by side, and column 1 + b holds the attitude toward side b.
    const signed char* row = Alleg_Array[a];
    return row != nullptr ? row[1 + b] : 0;
}

// Side i is hostile to side s when either holds a negative attitude toward
// the other.
bool hostile_either_way(int s, int i)
{
    return supply_attitude(i, s) < 0 || supply_attitude(s, i) < 0;
}

int structure_count(const Target_Site& s)
{
    // target_qty is clamped to 0..MAX_SITE_TGTS before it indexes the structure tables.
    return s.target_qty < 0 ? 0 : s.target_qty > MAX_SITE_TGTS ? MAX_SITE_TGTS : s.target_qty;
}

int structure_weight(const Target_Site& s, int i)
{
    // An empty structure slot weighs 1.
    return s.targets[i] != nullptr ? s.targets[i]->get_rel_strg_wt() : 1;
}

int supply_rate_of(int kind)
{
    switch (kind) {
    case 0: case 7: case 11: case 15: case 16: return 40;
    case 1: case 6: case 13: return 10;
    case 2: case 14: return 120;
    case 3: return 20;
    case SITE_PORT: return 100;
    case SITE_AIRFIELD: return 50;
    default: return 15;
    }
}

// Need level by kind; kinds 2 and 14 keep the level they have.
int need_level_of(const Target_Site& s, int danger)
{
    switch (s.kind) {
    case 0: case 7: case 11: case 15: case 16: return 80;
    case 1: case 6: case 13: return 40;
    case 3: return 80;
    case SITE_PORT: return 500;
    case SITE_AIRFIELD: return danger < 200 ? 3500 : 2500;
    case 2: case 14: return s.need_level;
    default: return 20;
    }
}

// Need level change by the distance d to the side's nearest port or airfield.
int need_by_distance(int d)
{
    // For example: -1 (no such site) gives 0, 30 gives -5, 120 gives 0, 300 gives +5 and 700 gives
    // +15.
    if (d == -1 || (d >= 50 && d < 200))
        return 0;
    if (d < 50)
        return -5;
    if (d < 400)
        return 5;
    if (d < 600)
        return 10;
    return 15;
}

// Share of the capacity above which a site's supply is surplus, in
// hundredths, by danger distance.
int surplus_hundredths(int danger)
{
    static const int below[] = {100, 150, 175, 200, 225, 250, 275, 300, 400, 500, 600, 700, 800};
    static const int share[] = {95, 90, 85, 70, 65, 60, 55, 50, 45, 40, 35, 30, 25};
    // The first band the danger distance falls below sets the share; for example, 180 gives 85. A
    // distance of 800 or more, including 10000 for no danger, gives 20.
    for (int i = 0; i < 13; ++i)
        if (danger < below[i])
            return share[i];
    return 20;
}

void supply_values_of(Target_Site& s)
{
    s.supply_rate = supply_rate_of(s.kind);
    const int danger = s.closest_danger();
    s.need_level = need_level_of(s, danger);
    if (s.kind != SITE_PORT && s.kind != SITE_AIRFIELD) {
        // For example, a kind-3 site with no hostile airbase and its side's nearest port 300 away
        // gets 80 + 5 = 85.
        s.need_level += need_by_distance(s.closest_site(SITE_PORT, SITE_AIRFIELD, s.allegiance, nullptr));
        // Close to danger the need grows by a third, by integer division: 85 becomes 113.
        if (danger < 200)
            s.need_level += s.need_level / 3;
    }
    // needs_supply is only ever set here, never cleared.
    if (s.supply < s.need_level)
        s.needs_supply = 1;

    if (s.kind == SITE_PORT) {
        s.surplus_level = 650;
    } else {
        s.surplus_level = static_cast<int>(static_cast<long long>(s.capacity) * surplus_hundredths(danger) / 100);
        // If the share of capacity falls below the need, surplus starts 10% above the need: need
        // 85 gives 93 (93.5 truncated), unless the capacity is smaller, when it becomes capacity -
        // 1.
        if (s.surplus_level < s.need_level) {
            const float tenth = static_cast<float>(s.need_level) / 10.0f;
            s.surplus_level = static_cast<int>(static_cast<float>(s.need_level) + tenth);
            if (s.capacity < s.surplus_level)
                s.surplus_level = s.capacity - 1;
        }
    }
    if (s.supply > s.surplus_level)
        s.surplus_flag = 1;
    // A site in need is never marked surplus, even when its supply is above the surplus level.
    if (s.needs_supply)
        s.surplus_flag = 0;
    // The idle-unit counts are zeroed here because count_supply_units only adds to them.
    s.reset_supply_units();
}

}  // namespace

int target::get_rel_strg_wt() const
{
    switch (type) {
    // Weights from 10 down to 0 by structure type; types 49, 83 and 84 weigh nothing, and any
    // unlisted type weighs 1.
    case 10: case 11: case 13: case 29: case 34: case 35: case 38: case 63: case 64: case 66:
        return 10;
    case 12: case 15: case 26: case 28: case 37: case 62:
        return 6;
    case 33: case 43: case 44: case 45: case 68:
        return 4;
    case 27: case 32: case 70: case 71:
        return 3;
    case 36: case 39: case 40: case 42: case 69:
        return 2;
    case 49: case 83: case 84:
        return 0;
    default:
        return 1;
    }
}

void Target_Site::Set_Capacity()
{
    const int n = structure_count(*this);
    // A site with no structures gets an unbounded max_supply here, but its capacity is still set
    // below.
    if (n == 0)
        max_supply = 32767;
    capacity = kind == SITE_PORT ? 3300 : kind == SITE_AIRFIELD ? 3400 : 100;
    // Only structures weighing more than 1 add to capacity: an airfield with two weight-10
    // structures has 3400 + 2 × 250 = 3900.
    for (int i = 0; i < n; ++i) {
        const int w = structure_weight(*this, i);
        if (w > 1)
            capacity += 25 * w;
    }
}

void Target_Site::Set_MaxSply()
{
    const int n = structure_count(*this);
    if (n == 0) {
        capacity = 32767;
        max_supply = 32767;
        return;
    }
    float total = 0.0f;
    float sound = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float w = static_cast<float>(structure_weight(*this, i));
        total += w;
        // A structure counts as sound at strength 75 or more.
        if (strengths[i] >= 75)
            sound += w;
    }
    int most = 4;
    if (total != 0.0f) {
        const float ratio = sound / total;
        // For example, capacity 3900 with 10 of 20 weight units sound gives 1950. When the total
        // weight is 0, the floor of 4 is used.
        most = static_cast<int>(static_cast<float>(capacity) * ratio);
    }
    if (most < 4)
        most = 4;
    max_supply = most;
    // Supply above the new limit is cut down to it.
    if (supply > max_supply)
        supply = max_supply;
}

int Target_Site::has_surplus()
{
    // Unlike reset_sply_flags, this can lower the flag: surplus needs supply strictly above the
    // surplus level.
    surplus_flag = surplus_level < supply ? 1 : 0;
    if (needs_supply)
        surplus_flag = 0;
    return surplus_flag;
}

void Target_Site::reset_sply_flags()
{
    // Only raises flags, so a site stays in need until code elsewhere clears needs_supply.
    if (supply < need_level)
        needs_supply = 1;
    if (supply > surplus_level)
        surplus_flag = 1;
    if (needs_supply)
        surplus_flag = 0;
}

void Target_Site::reset_supply_units()
{
    for (int& n : idle_supply_units)
        n = 0;
}

int Target_Site::closest_danger() const
{
    // An allegiance outside 0..5 has no row to test, so it is treated as facing no danger.
    if (allegiance < 0 || allegiance > 5)
        return NO_DANGER;
    bool hostile_side[6] = {};
    for (int i = 0; i < 6; ++i)
        hostile_side[i] = hostile_either_way(allegiance, i);
    long best = NO_DANGER;
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i) {
        const base* b = Airbase[i];
        // Only airbases count as danger, and only those of a side that is hostile either way;
        // hostile ports or other sites are ignored.
        if (b == nullptr || b->allegiance < 0 || b->allegiance > 5 || !hostile_side[b->allegiance])
            continue;
        const long d = distance(pos, b->pos);
        if (d < best)
            best = d;
    }
    return static_cast<int>(best);
}

int Target_Site::closest_site(int kind1, int kind2, int side, Target_Site*) const
{
    long best = -1;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        const auto* s = static_cast<const Target_Site*>(d);
        // The site itself never counts. The pointer argument is not read.
        if (s == this || s->allegiance != side || (s->kind != kind1 && s->kind != kind2))
            continue;
        const long dist = distance(pos, s->pos);
        if (best < 0 || dist < best)
            best = dist;
    }
    return static_cast<int>(best);
}

int Target_Site::is_usable() const
{
    bool runway = false;
    bool tower = false;
    const int n = structure_count(*this);
    for (int i = 0; i < n; ++i) {
        // Strength must be strictly above 75, while Set_MaxSply counts 75 itself as sound.
        if (targets[i] == nullptr || strengths[i] <= 75)
            continue;
        if (targets[i]->type == TGT_RUNWAY)
            runway = true;
        else if (targets[i]->type == TGT_CONTROL_TOWER)
            tower = true;
    }
    return runway && tower ? 1 : 0;
}

int mission::get_leftover() const
{
    // A plane mission reports its first flight's launch state; any other mission reports its first
    // group's launch state. Either gives 0 when that member is missing.
    if (const auto* pm = dynamic_cast<const plane_mission*>(this))
        return pm->flights[0] != nullptr ? pm->flights[0]->launch_state : 0;
    if (const group* g = mission_group(const_cast<mission*>(this), 0))
        return g->launch_state;
    return 0;
}

long distance(Target_Site* a, Target_Site* b)
{
    return distance(a->pos, b->pos);
}

namespace {

template <class T>
int count_side(T* const* table, int qty, int allegiance)
{
    int n = 0;
    for (int i = 0; i < qty && i < MAX_BASE_TABLE; ++i)
        if (table[i] != nullptr && table[i]->allegiance == allegiance)
            ++n;
    return n;
}

}  // namespace

int has_port(int allegiance)
{
    // Returns the number of the side's ports, not just 0 or 1.
    return count_side(Port, port_qty, allegiance);
}

int has_airbase(int allegiance)
{
    return count_side(Airbase, airbase_qty, allegiance);
}

// The argument is not read; every site in the list is recomputed.
void set_site_capacities(int)
{
    for (dblink* d = tgts_start; d != nullptr; d = d->next)
        static_cast<Target_Site*>(d)->Set_Capacity();
}

void set_site_maxsplys(int n)
{
    set_site_maxsplys(n, nullptr);
}

void set_site_maxsplys(int, Target_Site* site)
{
    if (site != nullptr) {
        site->Set_MaxSply();
        return;
    }
    for (dblink* d = tgts_start; d != nullptr; d = d->next)
        static_cast<Target_Site*>(d)->Set_MaxSply();
}

void count_supply_units()
{
    // The grid is built once for both passes, so the site list must not change during this call.
    const site_grid grid;
    auto count = [&grid](int status) {
        for (dblink* d = mob_start; d != nullptr; d = d->next) {
            auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
            // Only supply units that have no mission and are in the status being counted.
            if (u->purpose != SUPPLY_PURPOSE || u->mission != -1 || u->status != status)
                continue;
            if (u->owning_site == nullptr)
                u->set_owning_site(grid);
            // The counts add to whatever is already there, so the callers zero them first.
            if (u->owning_site != nullptr && u->medium >= 0 && u->medium < 3)
                ++u->owning_site->idle_supply_units[u->medium];
        }
    };
    count(UNIT_OK);
    // Reserved supply units count as idle unless Global_Reserved_Sanctity is 2.
    if (Global_Reserved_Sanctity != 2)
        count(UNIT_RESERVED);
}

void set_site_supply_values(int show_progress)
{
    if (show_progress)
        progress_box(0, "Setting Site Supply Values");
    long step = 0;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        supply_values_of(*static_cast<Target_Site*>(d));
        if (show_progress)
            progress_box(2, ++step, SUPPLY_VALUES_STEPS);
    }
    // Counting happens after every site's values are set, because supply_values_of zeroes each
    // site's idle-unit counts.
    count_supply_units();
    if (show_progress)
        progress_box(1);
}

void initial_sply_set()
{
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        // Only ports and airfields below 3000 are set, to 3000 or to max_supply when that is
        // lower, so Set_MaxSply must have run first.
        if ((s->kind == SITE_PORT || s->kind == SITE_AIRFIELD) && s->supply < 3000)
            s->supply = s->max_supply < 3000 ? s->max_supply : 3000;
    }
}

void reset_sply_flags()
{
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        s->reset_sply_flags();
        // Zeroes each site's idle counts before the recount, which only adds.
        s->reset_supply_units();
    }
    count_supply_units();
}
