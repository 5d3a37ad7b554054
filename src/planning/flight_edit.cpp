/*
 * Changes a flight's task, aircraft type and size, and works out which aircraft types the editor
 * can offer. Task and size changes refund the flight's stores and unit costs first and charge them
 * again afterwards, so the ledger reflects only the new state. In Global_Mode 1 real units from
 * Mobile are seated into or released from the flight. They come from the free air units of the
 * mission's side, either homed at its start site or standing in its base's sector. Each change
 * returns 1 after note_change, or 0 when refused.
 */
#include "planning/flight_edit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/player_flight_file.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/sim_conditions.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/timeslots.h"
#include "model/units.h"
#include "model/zone.h"
#include "planning/player_flight.h"
#include "planning/route_edit.h"
#include "planning/weapons.h"
#include "kit/helpers.h"
#include "windows/window_contents.h"

namespace {

constexpr int PURPOSE_TRANSPORT = 4;

// Linear search of the airbase table by site id; null when no base matches the mission's start
// site.
base* start_base(const plane_mission* m)
{
    for (int i = 0; i < airbase_qty; ++i)
        if (Airbase[i] != nullptr && Airbase[i]->site_id == m->start_site)
            return Airbase[i];
    return nullptr;
}

// The match is exact on the pilot's position; a null base matches nothing.
bool in_sector(const FULL_MOBILE_TYPE* u, const base* b)
{
    return b != nullptr && u->pilot.pos.x == b->pos.x && u->pilot.pos.y == b->pos.y;
}

// Free means an air unit of the mission's side with mission -1.
bool free_aircraft_of(const FULL_MOBILE_TYPE* u, const plane_mission* m)
{
    return u != nullptr && u->medium == MEDIUM_AIR && u->allegiance == m->allegiance &&
           u->mission == -1;
}

// The free aircraft of type t for the flight, in the order they are taken:
// those homed at the start site and active, then (reserves allowed) those of
// the side standing in the base's sector, reserves included. At most wanted.
std::vector<FULL_MOBILE_TYPE*> find_aircraft(const flight* f, int t, int wanted)
{
    std::vector<FULL_MOBILE_TYPE*> found;
    const plane_mission* m = f->mission;
    for (int i = 0; i < Num_Mobiles && static_cast<int>(found.size()) < wanted; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (free_aircraft_of(u, m) && u->type == t && homed_at(*u, m->start_site) &&
            u->status == UNIT_OK)
            found.push_back(u);
    }
    // Global_Reserved_Sanctity 2 limits the search to the first pass; std::find skips units
    // already taken, since a homed, active unit in the sector matches both passes.
    if (static_cast<int>(found.size()) < wanted && Global_Reserved_Sanctity != 2) {
        const base* b = start_base(m);
        for (int i = 0; i < Num_Mobiles && static_cast<int>(found.size()) < wanted; ++i) {
            FULL_MOBILE_TYPE* u = Mobile[i];
            if (free_aircraft_of(u, m) && u->type == t && u->status != UNIT_DEAD && in_sector(u, b) &&
                std::find(found.begin(), found.end(), u) == found.end())
                found.push_back(u);
        }
    }
    return found;
}

// Takes unit u into seat k of the flight.
void take_unit(flight* f, FULL_MOBILE_TYPE* u, int k)
{
    const plane_mission* m = f->mission;
    // A unit homed elsewhere or not OK is rehomed at the start site, and a reserve becomes OK, so
    // it counts as homed and active from now on.
    if (!homed_at(*u, m->start_site) || u->status != UNIT_OK) {
        u->home_site = static_cast<int8_t>(m->start_site);
        if (u->status == UNIT_RESERVED)
            u->status = UNIT_OK;
    }
    u->seat = static_cast<int8_t>(k);
    u->mission = m->number;
    // Paired with the -1 in release_unit, so zone counts follow seating.
    adjust_zone_array(u, 1);
    if (u->purpose == PURPOSE_TRANSPORT)
        u->take_idle_transport();
    u->index = static_cast<int8_t>(f->index);
    f->Set_Pilot(k, extract_pilot(u->pilot));
    f->aircraft[k] = u;
    u->flight = f;
}

// Takes `wanted` aircraft of type t into the seats from `first` on; all or
// none. Returns the number taken.
int exchange_aircraft(flight* f, int t, int first, int wanted)
{
    const std::vector<FULL_MOBILE_TYPE*> found = find_aircraft(f, t, wanted);
    // All or none: with 2 wanted and 1 found no seat changes, and the 0 returned is read by
    // callers as failure.
    if (static_cast<int>(found.size()) < wanted) {
        corner_write("Trouble finding...");
        return 0;
    }
    int k = first;
    for (FULL_MOBILE_TYPE* u : found)
        take_unit(f, u, k++);
    return wanted;
}

void refund(flight* f)
{
    load_stores(f, ACT_UNLOAD);
    pay_4_units(f, ACT_UNLOAD);
}

void charge_flight(flight* f)
{
    load_stores(f, ACT_LOAD);
    pay_4_units(f, ACT_LOAD);
}

bool is_my_unit(const FULL_MOBILE_TYPE* u, const flight* f)
{
    // Ownership is by mission number and flight index; the seat is not checked.
    return u != nullptr && u->medium == MEDIUM_AIR && u->mission == f->Get_Mission_Number() &&
           u->index == f->index;
}

}  // namespace

aircraft_offer aircraft_offers(const flight* f)
{
    aircraft_offer a;
    // A missing flight or mission yields the default-constructed offer.
    if (f == nullptr || f->mission == nullptr)
        return a;
    const plane_mission* m = f->mission;
    if (Global_Mode == 1) {
        const base* b = start_base(m);
        for (int i = 0; i < Num_Mobiles; ++i) {
            const FULL_MOBILE_TYPE* u = Mobile[i];
            if (!free_aircraft_of(u, m) || u->type < 0 || u->type >= NUM_AC_TYPES)
                continue;
            // With Global_Reserved_Sanctity 2 only units homed at the start site and OK count;
            // otherwise any non-dead unit standing in the base's sector.
            const bool counts = Global_Reserved_Sanctity != 2
                                    ? u->status != UNIT_DEAD && in_sector(u, b)
                                    : homed_at(*u, m->start_site) && u->status == UNIT_OK;
            if (counts) {
                ++a.q[u->type];
                ++a.o[u->type];
            }
        }
        // The flight's own aircraft are added back, so its current type can still be offered
        // though those units already have a mission.
        if (f->ac_type >= 0 && f->ac_type < NUM_AC_TYPES) {
            a.q[f->ac_type] += f->count;
            a.o[f->ac_type] += f->count;
        }
    } else if (Global_Mode == 2) {
        // Global_Mode 2 offers 7 of each type in one range: 20 to 35 for allegiance 1 or 4, 0 to
        // 19 otherwise.
        const bool eastern = m->allegiance == 1 || m->allegiance == 4;
        for (int t = eastern ? 20 : 0; t <= (eastern ? 35 : 19); ++t)
            a.q[t] = a.o[t] = 7;
    }
    for (int t = 0; t < NUM_AC_TYPES; ++t) {
        // A type is offered only when enough exist for the whole flight: with count 4 and o 3 it
        // is not.
        a.offered[t] = a.o[t] >= f->count ? 1 : 0;
        a.offered_count += a.offered[t];
    }
    const int own = f->ac_type >= 0 && f->ac_type < NUM_AC_TYPES ? a.q[f->ac_type] : 0;
    // Own stock plus one, capped at 7: own 3 gives 4, own 9 gives 7.
    a.qty_max = std::min(7, own + 1);
    return a;
}

void release_unit(FULL_MOBILE_TYPE* u)
{
    if (u == nullptr)
        return;
    // The seat is cleared only while it still points at this unit, so a seat already holding a
    // replacement is left alone.
    if (u->flight != nullptr && u->seat >= 0 && u->seat < 6 && u->flight->aircraft[u->seat] == u)
        u->flight->aircraft[u->seat] = nullptr;
    adjust_zone_array(u, -1);
    u->clear_assignment();
    if (u->purpose == PURPOSE_TRANSPORT)
        u->release_idle_transport();
}

int change_flight_task(flight* f, int v)
{
    if (f == nullptr || v == f->task)
        return 0;
    // Costs are given back under the old task, then charged again for the default load of the new
    // one.
    refund(f);
    f->task = v;
    f->set_target();
    Load_Default(f);
    charge_flight(f);
    note_change();
    return 1;
}

int change_flight_type(flight* f, int v)
{
    if (f == nullptr || f->mission == nullptr || v == f->ac_type || v < 0 || v >= NUM_AC_TYPES)
        return 0;
    const int o = f->ac_type;
    if (Global_Mode == 1) {
        // The old aircraft are known before the new ones take their seats.
        std::vector<FULL_MOBILE_TYPE*> old;
        // The old units are gathered before the exchange, because the new ones then match
        // is_my_unit too.
        for (int i = 0; i < Num_Mobiles && static_cast<int>(old.size()) < f->count; ++i)
            if (is_my_unit(Mobile[i], f) && Mobile[i]->type == o)
                old.push_back(Mobile[i]);
        // When too few new aircraft are found, nothing has changed yet, so returning 0 leaves the
        // flight intact.
        if (exchange_aircraft(f, v, 0, f->count) < f->count)
            return 0;
        for (FULL_MOBILE_TYPE* u : old) {
            u->flight = nullptr;  // its seat now holds the new aircraft
            release_unit(u);
        }
    }
    f->ac_type = v;
    // A player's flight that can no longer be flown with the new type stops being the player's:
    // its flight and mission markers are reset and the player aircraft dialog gets 0.
    if (is_player_flight(f) && !verify_flight_flyable(f)) {
        flight::player_flight = -1;
        plane_mission::player_mission = -1;
        plane_mission::player_mission_subscrpt = -1;
        player_flight_lost();
        Set_Player_AC_Dlg(0);
    }
    Armament_Verify(f);
    // Gets the old type o, because f->ac_type already holds the new one.
    Waypoint_Modify(f, o);
    note_change();
    return 1;
}

int change_flight_quantity(flight* f, int v)
{
    if (f == nullptr || f->mission == nullptr || v == f->count || v < 1 || v > 6)
        return 0;
    const int c = f->count;
    refund(f);
    if (Global_Mode == 1) {
        if (v > c) {
            // One aircraft is taken into seat c, the first seat past the current count; if none is
            // found the refunded costs are charged back unchanged.
            if (exchange_aircraft(f, f->ac_type, c, 1) < 1) {
                // No aircraft to take: the count stays.
                charge_flight(f);
                return 0;
            }
        } else {
            // The unit of the last seat: by its pilot's name, else by its seat.
            const PILOT_MISSNFILE_TYPE* p = f->pilots[c - 1];
            // A missing pilot only writes a note; the seat search below can still find the unit.
            if (p == nullptr)
                corner_write("No pilot to Give!");
            FULL_MOBILE_TYPE* gone = nullptr;
            for (int i = 0; i < Num_Mobiles && gone == nullptr; ++i)
                if (is_my_unit(Mobile[i], f) && p != nullptr &&
                    std::strncmp(Mobile[i]->pilot.name, p->name, sizeof Mobile[i]->pilot.name) == 0)
                    gone = Mobile[i];
            for (int i = 0; i < Num_Mobiles && gone == nullptr; ++i)
                if (is_my_unit(Mobile[i], f) && Mobile[i]->seat == c - 1)
                    gone = Mobile[i];
            release_unit(gone);
            f->aircraft[c - 1] = nullptr;
            f->Delete_Pilot(c - 1);
        }
    }
    // Called with +1 to grow or -1 to shrink, plus the old and new counts, before count is
    // updated.
    f->resize_targeting(v > c ? 1 : -1, c, v);
    f->count = v;
    charge_flight(f);
    note_change();
    return 1;
}
