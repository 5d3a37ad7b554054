/*
 * Decides whether a strike aircraft releases a store on the structure assigned to its seat, and
 * logs any release. resolve_bomb_drop rolls against a chance that nearby enemies lower
 * (are_enemies). It then picks a store whose weight (weapon_wt) meets the structure's need
 * (min_wep_4_tgt), preferring a guided one (guided_wep). Finally it appends the release to the
 * results file.
 */
#include "campaign/weapon_release.h"

#include "campaign/battle_results.h"
#include "campaign/engagement.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/target.h"
#include "model/units.h"
#include "platform/random.h"

namespace {

// Weight of store each structure type 0..71 needs.
constexpr signed char NEEDED_WEIGHT[72] = {
    3, 3, 3, 2, 2, 3, 1, 2, 3, 2,  // 0..9
    3, 3, 2, 3, 3, 2, 3, 3, 3, 3,  // 10..19
    3, 1, 2, 2, 2, 2, 2, 3, 2, 3,  // 20..29
    3, 3, 2, 2, 3, 2, 2, 3, 2, 2,  // 30..39
    3, 3, 3, 2, 3, 3, 3, 2, 3, 1,  // 40..49
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 50..59
    1, 1, 3, 3, 3, 3, 3, 2, 1, 3,  // 60..69
    2, 2,                          // 70..71
};

// Weight of each store 0..26; fuel tanks and pods (27..31) weigh nothing.
constexpr signed char STORE_WEIGHT[27] = {
    0, 1, 1, 1, 1, 2, 2, 3, 2, 2,  // 0..9
    3, 2, 3, 2, 2, 1, 1, 1, 3, 2,  // 10..19
    2, 3, 2, 3, 2, 3, 3,           // 20..26
};

}  // namespace

int are_enemies(int a, int b)
{
    // A positive attitude in either direction makes the two sides friends, so one-way friendliness
    // is enough to rule out a release count.
    if (a == b || alleg_attitude(a, b) > 0 || alleg_attitude(b, a) > 0)
        return 0;
    return 1;
}

int min_wep_4_tgt(int structure_type)
{
    // Outside the table, a structure needs weight 1, the lowest need, so any store that weighs
    // something meets it.
    return structure_type >= 0 && structure_type < 72 ? NEEDED_WEIGHT[structure_type] : 1;
}

int weapon_wt(int store)
{
    // Store 0 and anything past 26 weigh 0, so the table's entry 0 is never read and such a store
    // never meets a need of at least 1.
    return store >= 1 && store <= 26 ? STORE_WEIGHT[store] : 0;
}

int guided_wep(int store)
{
    switch (store) {
    case AIM_9S:
    case ASRAAM:
    case AMRAAM:
    case SS225:
    case ALARM:
    case MAVERICK:
    case SEA_EAGLE:
    case GBU_12:
    case GBU_16:
    case APHID:
    case ALAMO:
    case ARCHER:
    case KILTER:
    case KERRY:
    case MOSKIT:
        return 1;
    default:
        return 0;
    }
}

void resolve_bomb_drop(mobile_move_strct* r, long time)
{
    // Only an aircraft still flying releases: one shot down in this step's
    // battles, or not yet (or no longer) in the air, drops nothing.
    if (r->state != MOVE_ACTIVE)
        return;
    // The chance is out of 10. Only a crowd of more than two mobs in the aircraft's short-range
    // cell lowers it, by one per enemy, and positions outside 0..399 skip the cell lookup
    // entirely.
    int chance = 10;
    if (r->x >= 0 && r->x <= 399 && r->y >= 0 && r->y <= 399) {
        const mobs_array_strct cell = short_range.cell(grid_cell(r->y, SHORT_CELLS), grid_cell(r->x, SHORT_CELLS));
        if (cell.count > 2)
            for (int i = 0; i < cell.count; ++i)
                if (are_enemies(r->allegiance, cell.mobs[i]->allegiance))
                    --chance;
    }
    // With two enemies the chance is 8: the first draw goes on when its remainder by 10 is below
    // 8, the second when its remainder by 8 is above 2. A chance of 0 or less always returns here,
    // so the second modulo never divides by zero.
    if (plat::rand_draw() % 10 >= chance)
        return;
    if (plat::rand_draw() % chance <= chance / 4)
        return;

    const int slot = r->unit->seat;
    const flight* f = r->flt;
    // Only seats 0..5 index a flight's assigned structures; any other seat drops nothing.
    const target* structure = f != nullptr && slot >= 0 && slot < 6 ? f->assigned[slot] : nullptr;
    if (structure == nullptr || r->stores == nullptr)
        return;
    const int needed = min_wep_4_tgt(structure->type);
    int store = -1;
    // The first pass takes the first guided store heavy enough. The second pass runs only when
    // none was found, taking each heavy-enough store in pylon order only on a draw remainder above
    // 5, so it can end with no store.
    for (int s = 0; s < NUM_PYLONS && store < 0; ++s)
        if (guided_wep(r->stores[s]) && weapon_wt(r->stores[s]) >= needed)
            store = r->stores[s];
    for (int s = 0; s < NUM_PYLONS && store < 0; ++s)
        if (weapon_wt(r->stores[s]) >= needed && plat::rand_draw() % 10 > 5)
            store = r->stores[s];
    if (store < 0)
        return;
    // Appending the record is all the release does here; the structure is destroyed when the next
    // load reads it.
    update_results_file(prgrss_append, r, nullptr, store, time);
}
