/*
 * Applies the user's direct edits to a side's forces in the mobile pool. Small predicates built on
 * airbase_at and alive decide which units count, which airbase an aircraft stands on and which
 * units a delete may take. oob_add_unit builds one unit, places it by its medium and enters it.
 * oob_del_unit runs numbered searches through oob_del_unit_search from the end of the pool. Both
 * end with note_change(12). oob_pick_type and oob_fewest_aircraft_base give callers a weighted
 * type and a default airbase to pass in.
 */
#include "model/oob_units.h"

#include <cstdio>

#include "model/enums.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/unit_creation.h"
#include "model/units.h"
#include "platform/random.h"

namespace {

// The unit purpose checked for transports. Only the window variant moves such units into or out of
// their site's idle supply units.
constexpr int TRANSPORT = 4;
// Fixed names for a new ground unit, one per variant. Air and sea units get a numbered name
// instead.
constexpr char WINDOW_GROUND_NAME[] = "\"varntrov\"";
constexpr char DIALOG_GROUND_NAME[] = "\"trovlen\"";

// Sides 1 and 4 are eastern. They place new ships beside a ship of side 1 and share one default
// aircraft type.
bool eastern(int side)
{
    return side == 1 || side == 4;
}

// Compares sector numbers only and ignores offsets, so any two points in one sector match.
bool same_sectors(const THR_POS_TYPE& a, const THR_POS_TYPE& b)
{
    return a.x == b.x && a.y == b.y;
}

// The first airbase in table order in the position's sectors, null when none.
base* airbase_at(const THR_POS_TYPE& p)
{
    // The loop is bounded by both the count and the table size, so a count above MAX_BASE_TABLE
    // cannot read past the table.
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        if (Airbase[i] != nullptr && same_sectors(Airbase[i]->pos, p))
            return Airbase[i];
    return nullptr;
}

bool alive(const FULL_MOBILE_TYPE* u)
{
    return u->status != UNIT_DEAD && u->status != UNIT_NO_RESULT;
}

// The ship the new ship of the side is placed beside: drawn like the
// template, at most n + 1 times, until it is a ship of the reference side.
const FULL_MOBILE_TYPE* reference_ship(int side, int n)
{
    // Each draw is independent. A pool that holds a matching ship can still give null after n + 1
    // misses, and the caller then refuses the addition.
    const int reference = eastern(side) ? 1 : 0;
    if (n < 1)
        return nullptr;
    for (int tries = 0; tries < n + 1; ++tries) {
        const FULL_MOBILE_TYPE* m = Mobile[random_pool_index(n)];
        if (m != nullptr && m->medium == MEDIUM_SEA && m->allegiance == reference)
            return m;
    }
    return nullptr;
}

bool search_matches(const FULL_MOBILE_TYPE* u, int medium, int type, int side, int search)
{
    if (u == nullptr || u->allegiance != side || u->medium != medium || !alive(u) || u->mission != -1)
        return false;
    // Searches 3 and 4 skip the type check. Searches 1 and 3 want an active unit; 2 and 4 want a
    // reserve one that is not on another side's airbase.
    const bool any_type = search == 3 || search == 4;
    if (!any_type && u->type != type)
        return false;
    if (search == 1 || search == 3)
        return u->status == UNIT_OK;
    return u->status == UNIT_RESERVED && !oob_on_foreign_airbase(u);
}

}  // namespace

int oob_medium_of(int type)
{
    if (type < FIRST_SHIP_TYPE)
        return MEDIUM_AIR;
    return type < FIRST_GROUND_TYPE ? MEDIUM_SEA : MEDIUM_GROUND;
}

bool oob_on_foreign_airbase(const FULL_MOBILE_TYPE* u)
{
    if (u == nullptr || u->medium != MEDIUM_AIR || u->status != UNIT_RESERVED)
        return false;
    // Only reserve aircraft are tested. The airbase that decides is the first whose sectors hold
    // the pilot's position, even when another airbase shares that sector.
    const base* b = airbase_at(u->pilot.pos);
    return b != nullptr && b->allegiance != u->allegiance;
}

bool oob_on_own_airbase(const FULL_MOBILE_TYPE* u)
{
    // Unlike the foreign test, status is not checked here. oob_fewest_aircraft_base pairs it with
    // a reserve status itself.
    if (u == nullptr || u->medium != MEDIUM_AIR)
        return false;
    const base* b = airbase_at(u->pilot.pos);
    return b != nullptr && b->allegiance == u->allegiance;
}

bool oob_counted(const FULL_MOBILE_TYPE* u, int side)
{
    return u != nullptr && u->allegiance == side && alive(u) && !oob_on_foreign_airbase(u);
}

int oob_aircraft_class(int type)
{
    switch (type) {
    case 5: case 9: case 10: case 30: case 31: case 33: return 1;
    case 6: case 7: case 8: case 16: case 19: case 25: case 27: case 28: return 2;
    default: return 0;
    }
}

base* oob_fewest_aircraft_base(int side)
{
    // One counter per airbase slot, indexed like Airbase. The break means each aircraft is counted
    // at most once: an active one at the first of the side's airbases it is homed at, a reserve
    // one only at the airbase airbase_at finds for it.
    std::vector<int> based(static_cast<size_t>(airbase_qty > 0 ? airbase_qty : 0), 0);
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr || u->medium != MEDIUM_AIR || u->allegiance != side || !alive(u))
            continue;
        for (int b = 0; b < airbase_qty && b < MAX_BASE_TABLE; ++b) {
            const base* ab = Airbase[b];
            if (ab == nullptr || ab->allegiance != side)
                continue;
            if (u->status == UNIT_OK && homed_at(*u, ab->site_id)) {
                ++based[static_cast<size_t>(b)];
                break;
            }
            if (u->status == UNIT_RESERVED && oob_on_own_airbase(u) && ab == airbase_at(u->pilot.pos)) {
                ++based[static_cast<size_t>(b)];
                break;
            }
        }
    }
    base* fewest = nullptr;
    // The strict less-than keeps the earliest airbase on a tie: counts 3, 1, 1 pick the second. A
    // side with no airbase gets null.
    int least = MAX_MOBILES;
    for (int b = 0; b < airbase_qty && b < MAX_BASE_TABLE; ++b) {
        base* ab = Airbase[b];
        if (ab != nullptr && ab->allegiance == side && based[static_cast<size_t>(b)] < least) {
            least = based[static_cast<size_t>(b)];
            fewest = ab;
        }
    }
    return fewest;
}

std::vector<Target_Site*> oob_ground_sites(int side)
{
    std::vector<Target_Site*> sites;
    // Takes the side's entries of one table in table order. A later table is tried only when every
    // earlier one gave nothing, so the list never mixes kinds of site.
    auto take = [&](auto* const* table, int qty, int limit) {
        for (int i = 0; i < qty && i < limit; ++i)
            if (table[i] != nullptr && table[i]->allegiance == side)
                sites.push_back(table[i]);
    };
    take(Airbase, airbase_qty, MAX_BASE_TABLE);
    if (sites.empty())
        take(Port, port_qty, MAX_BASE_TABLE);
    if (sites.empty())
        take(Target, other_tgt_qty, MAX_OTHER_TGTS);
    return sites;
}

oob_add_result oob_add_unit(int type, int side, base* airbase, const std::vector<Target_Site*>& ground_sites,
                            oob_variant variant)
{
    const int n = Num_Mobiles;
    // Checks for room for one more unit and a valid type before anything is allocated.
    if (n < 0 || n >= MAX_MOBILES || type < 0 || type >= NUM_UNIT_TYPES)
        return OOB_POOL_FULL;
    const int medium = oob_medium_of(type);
    // Sea placement is checked later, because it depends on drawing a reference ship.
    if ((medium == MEDIUM_AIR && airbase == nullptr) || (medium == MEDIUM_GROUND && ground_sites.empty()))
        return OOB_NO_PLACE;

    auto* u = new FULL_MOBILE_TYPE();
    u->medium = static_cast<int8_t>(medium);
    u->type = type;
    u->status = UNIT_OK;
    u->allegiance = side;
    u->strength = 100;
    u->purpose = unit_purpose(type);
    u->clear_assignment();
    if (medium == MEDIUM_GROUND)
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "%s",
                      variant == OOB_WINDOW ? WINDOW_GROUND_NAME : DIALOG_GROUND_NAME);
    else
        name_numbered_unit(u->pilot.name, sizeof u->pilot.name);

    copy_crew(u, n);

    THR_POS_TYPE p;
    if (medium == MEDIUM_AIR) {
        p.x = airbase->pos.x;
        p.y = airbase->pos.y;
        // An offset of 1024 out of 2048 puts aircraft and ships mid-sector. Ground units keep
        // offsets 0, and every medium keeps altitude 0.
        p.x_off = p.y_off = 1024;
        u->home_site = static_cast<int8_t>(airbase->site_id);
        u->owning_site = airbase;
    } else if (medium == MEDIUM_SEA) {
        const FULL_MOBILE_TYPE* beside = reference_ship(side, n);
        if (beside == nullptr) {
            // No reference ship among those that can be drawn: the addition
            // is refused rather than searched for without end.
            delete u;
            return OOB_NO_PLACE;
        }
        p.x = beside->pilot.pos.x;
        p.y = beside->pilot.pos.y;
        p.x_off = p.y_off = 1024;
    } else {
        // ground_sites is known to be non-empty from the check above, so the modulus never divides
        // by zero.
        const int k = plat::rand_draw() % static_cast<int>(ground_sites.size());
        Target_Site* s = ground_sites[static_cast<size_t>(k)];
        p.x = s->pos.x;
        p.y = s->pos.y;
        // Only the window variant ties the ground unit to its site. The dialog's unit is left
        // without an owning site.
        if (variant == OOB_WINDOW)
            u->owning_site = s;
    }
    u->pilot.pos = p;

    if (variant == OOB_WINDOW && u->purpose == TRANSPORT)
        u->release_idle_transport();
    enter_mobile(u);
    note_change(12);
    return OOB_ADDED;
}

bool oob_del_unit_search(int medium, int type, int side, int search, oob_variant variant)
{
    // Walks from the last unit down, so the most recently entered match goes first. At most one
    // unit is deleted per call.
    for (int i = Num_Mobiles - 1; i >= 0; --i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (!search_matches(u, medium, type, side, search))
            continue;
        // A window delete of an active transport first takes it out of its site's idle supply
        // units. Reserve transports and dialog deletes skip this.
        if (variant == OOB_WINDOW && u->status == UNIT_OK && u->purpose == TRANSPORT)
            u->take_idle_transport();
        remove_mobile(i);
        note_change(12);
        return true;
    }
    return false;
}

bool oob_del_unit(int medium, int type, int side, oob_variant variant)
{
    // Searches run in order, so an active unit of the type goes before a reserve one. The dialog
    // stops after search 2 and never deletes a unit of another type.
    const int searches = variant == OOB_WINDOW ? 4 : 2;
    for (int search = 1; search <= searches; ++search)
        if (oob_del_unit_search(medium, type, side, search, variant))
            return true;
    return false;
}

int oob_pick_type(const int* counts, int medium, int side)
{
    // The type range is half-open and laid out like oob_medium_of. Negative counts weigh as 0.
    const int first = medium == MEDIUM_AIR ? 0 : medium == MEDIUM_SEA ? FIRST_SHIP_TYPE : FIRST_GROUND_TYPE;
    const int end = medium == MEDIUM_AIR ? FIRST_SHIP_TYPE : medium == MEDIUM_SEA ? FIRST_GROUND_TYPE : NUM_UNIT_TYPES;
    long total = 0;
    for (int t = first; t < end; ++t)
        total += counts[t] > 0 ? counts[t] : 0;
    if (total == 0) {
        if (medium == MEDIUM_AIR)
            return eastern(side) ? 33 : side == 2 ? 16 : side == 3 ? 9 : 5;
        if (medium == MEDIUM_GROUND)
            return side == 0 || side == 2 || side == 5 ? 54 : 68;
        return 36;
    }
    // r runs from 1 to total, and each type owns the values just above the previous sum up to
    // next, so a zero count is never chosen. Example: counts 2 and 3 give a total of 5; r of 1 or
    // 2 picks the first type, and 3 to 5 the second.
    const long r = plat::rand_draw() % total + 1;
    long sum = 0;
    for (int t = first; t < end; ++t) {
        const long next = sum + (counts[t] > 0 ? counts[t] : 0);
        if (sum <= r && r <= next)
            return t;
        sum = next;
    }
    return end - 1;
}
