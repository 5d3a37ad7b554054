/*
 * Settles the fights between hostile units that share a battle-grid cell. For each pair it picks
 * the store each can fire at the range class, works out each side's chance in tenths, rolls for
 * hits and applies the kills, logging each kill through update_results_file. resolve_battles is
 * the entry point: engagement_weapon rules out pairs where neither side can fire,
 * engagement_chances gives the odds, and shoot settles each hit. Both units of a pair that reached
 * the roll get engaged set to the range class, and a unit with a nonzero engaged field is skipped
 * for later pairings.
 */
#include "campaign/engagement.h"

#include <initializer_list>
#include <utility>

#include "campaign/battle_results.h"
#include "model/alleg_array.h"
#include "model/aa_range.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/units.h"
#include "platform/random.h"

namespace {

// engagement_weapon lets a unit with a purpose below this value fire at no aircraft.
constexpr int ATTACK_PURPOSE = 5;  // unit purposes from here on fight aircraft
// Any unit of this type lowers the chances in its pairing by 3.
constexpr int STEALTH_TYPE = 12;

// Unit types fall into three consecutive ranges: aircraft from 0, then ships from FIRST_SHIP_TYPE,
// then ground types up to NUM_UNIT_TYPES. A type outside them belongs to none.
bool is_aircraft(int type)
{
    return type >= 0 && type < FIRST_SHIP_TYPE;
}

bool is_ship(int type)
{
    return type >= FIRST_SHIP_TYPE && type < FIRST_GROUND_TYPE;
}

bool is_ground(int type)
{
    return type >= FIRST_GROUND_TYPE && type < NUM_UNIT_TYPES;
}

// Slow or large aircraft: the unit engaging one of them has its own chance
// lowered by one.
bool easy_target(int type)
{
    return type == 2 || type == 3 || type == 11 || type == 23 || type == 24;
}

// Measured against get_AA_range: an air defence of range 10 reaches medium (10) and short (1)
// range but not long (30).
float range_value(collide_rg rg)
{
    return rg == long_rg ? 30.0f : rg == medium_rg ? 10.0f : 1.0f;
}

// Stations are scanned in order, and each is tested against the whole list, so the first station
// carrying any fitting store decides, not the order of the list. Returns the store value, or -1
// with no stores or no fit.
int first_fitting_store(const int8_t* stores, std::initializer_list<int> fits)
{
    if (stores == nullptr)
        return -1;
    for (int s = 0; s < NUM_PYLONS; ++s)
        for (int w : fits)
            if (stores[s] == w)
                return w;
    return -1;
}

int type_of(const mobile_move_strct& r)
{
    return r.unit->type;
}

// Mission number and index of a unit's flight or group; -1 when none.
int mission_of(const mobile_move_strct& r)
{
    // The flight is preferred when a record has both a flight and a group.
    return r.flt != nullptr ? r.flt->Get_Mission_Number() : r.grp != nullptr ? r.grp->Get_Mission_Number() : -1;
}

int index_of(const mobile_move_strct& r)
{
    return r.flt != nullptr ? r.flt->index : r.grp != nullptr ? r.grp->index : -1;
}

// An interceptor aims at this flight or group.
bool aims_at(const mobile_move_strct& a, const mobile_move_strct& target)
{
    // Only a flight can aim; its target mission and its target index must both match.
    return a.flt != nullptr && a.flt->tgt_mission == mission_of(target) && a.flt->tgt_index == index_of(target);
}

// Adjusts ca for the aircraft a and cs for the surface unit s, in place. A low aircraft is harder
// to hit from far away: at long range and altitude 5, cs loses 2+2+3+4 = 11, so from 10 it falls
// to -1, which engagement_chances raises to 0.
void air_surface_chances(const mobile_move_strct& a, const mobile_move_strct& s, collide_rg rg, bool s_can_fire,
                         int& ca, int& cs)
{
    const int alt = a.altitude;
    if (rg == long_rg) {
        ca -= 2;
        cs -= 2;
        if (alt < 30)
            cs -= 2;
        if (alt < 15)
            cs -= 3;
        if (alt < 6)
            cs -= 4;
    } else if (rg == medium_rg) {
        ca -= 1;
        cs -= 1;
        if (alt < 10)
            cs -= 2;
        if (alt < 6)
            cs -= 3;
    } else if (alt < 5) {
        cs -= 1;
    }
    // A TASK_WW aircraft gains 2 only if s can fire back. A TASK_MOB_STRK aircraft gains 1, and
    // any other task loses 1.
    if (a.task == TASK_WW && s_can_fire)
        ca += 2;
    else if (a.task == TASK_MOB_STRK)
        ca += 1;
    else
        ca -= 1;
    if (a.flt != nullptr && a.flt->task == TASK_INTCPT && aims_at(a, s))
        ca += 5;
    if (type_of(a) == STEALTH_TYPE)
        cs -= 3;
    if (easy_target(type_of(a)))
        cs -= 1;
}

// One aircraft's chance against another, before the pair's common rules.
int air_chance(const mobile_move_strct& own, const mobile_move_strct& other, collide_rg rg)
{
    // Starts at 10. The altitude used is the other aircraft's, and busy tasks (1, 2, 3, 7, 11)
    // lose extra at long and medium range.
    int c = 10;
    const int alt = other.altitude;
    const bool busy = own.task == 1 || own.task == 2 || own.task == 3 || own.task == 7 || own.task == 11;
    if (rg == long_rg) {
        c -= 2;
        if (alt < 30)
            c -= 1;
        if (alt < 15)
            c -= 1;
        if (alt < 6)
            c -= 2;
        if (busy)
            c -= 2;
    } else if (rg == medium_rg) {
        c -= 1;
        if (alt < 10)
            c -= 1;
        if (alt < 6)
            c -= 1;
        if (busy)
            c -= 1;
    } else {
        if (alt < 8)
            c -= 1;
        if (alt < 5)
            c -= 1;
    }
    // An interceptor gains 5 against its own target and loses 3 against any other aircraft on a
    // nonzero mission.
    if (own.flt != nullptr && own.flt->task == TASK_INTCPT) {
        if (aims_at(own, other))
            c += 5;
        else if (mission_of(other) != 0)
            c -= 3;
    }
    return c;
}

// A shot destroys its target with a chance of 1 in 2K; true when it did.
bool shoot(mobile_move_strct& target, collide_rg rg)
{
    // Two draws must both come out zero: 1 in 10 at long range, 1 in 8 at medium, 1 in 6 at short.
    const int k = rg == long_rg ? 5 : rg == medium_rg ? 4 : 3;
    if (plat::rand_draw() % k == 0 && plat::rand_draw() % 2 == 0) {
        target.state = MOVE_DESTROYED;
        return true;
    }
    return false;
}

}  // namespace

int alleg_attitude(int a, int b)
{
    // Each row's first entry is skipped; side b's attitude sits at 1 + b.
    if (a < 0 || a >= ALLEG_SIDES || b < 0 || b >= ALLEG_SIDES || Alleg_Array[a] == nullptr)
        return 0;
    return Alleg_Array[a][1 + b];
}

bool engages(int a, int b)
{
    // An attitude of 0 counts as hostile, so a side with no row engages everyone.
    return alleg_attitude(a, b) <= 0;
}

int fight_indicated(const int counts[6])
{
    for (int a = 0; a < ALLEG_SIDES; ++a)
        for (int b = 0; b < ALLEG_SIDES; ++b)
            if (a != b && counts[a] > 0 && counts[b] > 0 && engages(a, b))
                return 1;
    return 0;
}

int engagement_weapon(const mobile_move_strct& shooter, const mobile_move_strct& target, collide_rg rg)
{
    const int st = type_of(shooter);
    const int tt = type_of(target);
    // A surface unit fires only at aircraft, with store 0, and only within its air-defence range.
    if (!is_aircraft(st)) {
        if (!is_aircraft(tt))
            return -1;
        return range_value(rg) <= get_AA_range(st) ? 0 : -1;
    }
    // Against a ship, only the anti-ship stores count, at any range.
    if (is_ship(tt))
        return first_fitting_store(shooter.stores, {SEA_EAGLE, MOSKIT});
    if (is_ground(tt)) {
        // At long range, an aircraft attacks a ground unit only if that unit has an air defence.
        if (rg == long_rg)
            return get_AA_range(tt) > 0 ? first_fitting_store(shooter.stores, {ALARM, KILTER}) : -1;
        if (rg == medium_rg)
            return first_fitting_store(shooter.stores, {MAVERICK, KERRY});
        return first_fitting_store(shooter.stores, {MAVERICK, KERRY, CRV_7, BL_755, S_5, FAB_250_HD, FAB_250, MK_82,
                                                    RBK_500_CL, MK_83, FAB_500, KAB_500, GBU_12, GBU_16});
    }
    if (is_aircraft(tt)) {
        // An aircraft fires at another aircraft only if its purpose is at least ATTACK_PURPOSE.
        if (shooter.unit->purpose < ATTACK_PURPOSE)
            return -1;
        if (rg == long_rg)
            return first_fitting_store(shooter.stores, {SS225, ALAMO, AMRAAM});
        if (rg == medium_rg)
            return first_fitting_store(shooter.stores, {ASRAAM, ARCHER});
        return first_fitting_store(shooter.stores, {ASRAAM, ARCHER, APHID, AIM_9S, NO_WEAPON});
    }
    return -1;
}

void engagement_chances(const mobile_move_strct& i, const mobile_move_strct& j, collide_rg rg, int& chance_i,
                        int& chance_j)
{
    const int wi = engagement_weapon(i, j, rg);
    const int wj = engagement_weapon(j, i, rg);
    // Both start at 10. A pair of surface units would keep 10, but resolve_battles never pairs
    // them.
    chance_i = chance_j = 10;
    const bool ai = is_aircraft(type_of(i));
    const bool aj = is_aircraft(type_of(j));
    if (ai && aj) {
        chance_i = air_chance(i, j, rg);
        chance_j = air_chance(j, i, rg);
        // Each stealth unit in the pair lowers both chances by 3, so two stealth aircraft lose 6
        // each.
        for (const mobile_move_strct* r : {&i, &j}) {
            if (type_of(*r) == STEALTH_TYPE) {
                chance_i -= 3;
                chance_j -= 3;
            }
        }
        // An easy target lowers its opponent's chance by one.
        if (easy_target(type_of(i)))
            chance_j -= 1;
        if (easy_target(type_of(j)))
            chance_i -= 1;
    } else if (ai) {
        // The surface unit counts as able to fire when it has a store against the aircraft.
        air_surface_chances(i, j, rg, wj >= 0, chance_i, chance_j);
    } else if (aj) {
        air_surface_chances(j, i, rg, wi >= 0, chance_j, chance_i);
    }
    // A unit with no store gets 0 whatever its computed chance, as does a negative chance.
    if (wi < 0 || chance_i < 0)
        chance_i = 0;
    if (wj < 0 || chance_j < 0)
        chance_j = 0;
}

void resolve_battles(mobs_array_strct* cell, collide_rg rg, long time)
{
    // A destroyed unit takes no further part: it is never paired again, so
    // no later shot can kill it a second time.
    for (int i = 0; i < cell->count; ++i) {
        mobile_move_strct& a = *cell->mobs[i];
        if (a.engaged != 0 || a.state == MOVE_DESTROYED)
            continue;
        // The inner loop ends as soon as a is destroyed.
        for (int j = 0; j < cell->count && a.state != MOVE_DESTROYED; ++j) {
            mobile_move_strct& b = *cell->mobs[j];
            // The hostility test is one-sided: only a's attitude toward b is checked.
            if (j == i || b.engaged != 0 || b.state == MOVE_DESTROYED || b.allegiance == a.allegiance ||
                !engages(a.allegiance, b.allegiance))
                continue;
            if (type_of(a) >= FIRST_SHIP_TYPE && type_of(b) >= FIRST_SHIP_TYPE)
                continue;
            const int wa = engagement_weapon(a, b, rg);
            const int wb = engagement_weapon(b, a, rg);
            // Neither can fire: there is no roll and engaged stays unset, so both units stay free
            // for other pairings.
            if (wa < 0 && wb < 0)
                continue;
            int ca, cb;
            engagement_chances(a, b, rg, ca, cb);
            // A hit needs the draw modulo 10 below the chance: a chance of 7 hits on 0 to 6, and 0
            // never hits.
            const bool a_hits = plat::rand_draw() % 10 < ca;
            const bool b_hits = plat::rand_draw() % 10 < cb;
            if (!a_hits && !b_hits) {
                // A mutual miss still marks both units engaged.
                a.engaged = b.engaged = rg;
                continue;
            }
            mobile_move_strct* shooter = a_hits ? &a : &b;
            mobile_move_strct* target = a_hits ? &b : &a;
            // When both hit, a coin toss decides which shot is fired first.
            if (a_hits && b_hits && plat::rand_draw() % 2 == 1)
                std::swap(shooter, target);
            // The two shots of an exchange are simultaneous: a unit killed by
            // the first still fires back. Each kill is logged as it happens.
            const int shots = a_hits && b_hits ? 2 : 1;
            for (int k = 0; k < shots; ++k) {
                if (shoot(*target, rg))
                    update_results_file(prgrss_append, shooter, target, shooter == &a ? wa : wb, time);
                std::swap(shooter, target);
            }
            a.engaged = b.engaged = rg;
        }
    }
}
