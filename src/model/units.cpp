/*
 * Keeps the unit pool. Each FULL_MOBILE_TYPE joins the unit list when constructed and leaves it
 * when destroyed, while enter_mobile and remove_mobile keep the Mobile table packed so that each
 * unit's subscript is its index. The destructor nulls every flight and group slot that points at
 * the unit. take_for and the idle-transport methods tie an assignment to zone weights and to the
 * owning site's free transport counts, and move_units_to_starts puts flight aircraft at their
 * flight's position.
 */
#include "model/units.h"

#include <cstring>

#include "model/campaign_marker.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/roads.h"
#include "model/site.h"
#include "model/site_grid.h"
#include "model/timeslots.h"
#include "model/zone.h"
#include "platform/random.h"
#include "model/lists.h"
#include "kit/helpers.h"

FULL_MOBILE_TYPE::FULL_MOBILE_TYPE()
{
    next = nullptr;
    prev = nullptr;
    store(&mob_start, &mob_end);
    owning_site = nullptr;
    flight = nullptr;
    group = nullptr;
}

FULL_MOBILE_TYPE::~FULL_MOBILE_TYPE()
{
    remove(&mob_start, &mob_end);
    owning_site = nullptr;
    // A flight or group keeps its units' pointers even after releasing them;
    // none may outlive the unit.
    for (dblink* d = flts_start; d != nullptr; d = d->next)
        for (FULL_MOBILE_TYPE*& a : static_cast<::flight*>(d)->aircraft)
            if (a == this)
                a = nullptr;
    for (dblink* d = grps_start; d != nullptr; d = d->next)
        for (FULL_MOBILE_TYPE*& a : static_cast<::group*>(d)->units)
            if (a == this)
                a = nullptr;
}

bool FULL_MOBILE_TYPE::can_be_owned() const
{
    // A reserve is refused under sanctity 2 whatever its strength; otherwise strength 75 passes
    // and 74 fails.
    if (status == UNIT_RESERVED && Global_Reserved_Sanctity == 2)
        return false;
    return strength >= 75 && status != UNIT_DEAD;
}

int FULL_MOBILE_TYPE::set_owning_site()
{
    // Cleared first, so a unit that no site owns ends with null; the first site in list order that
    // owns the unit wins.
    owning_site = nullptr;
    if (!can_be_owned())
        return 0;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        if (site_owns(*s, allegiance, pilot.pos)) {
            owning_site = s;
            return 1;
        }
    }
    return 0;
}

int FULL_MOBILE_TYPE::set_owning_site(const site_grid& grid)
{
    owning_site = can_be_owned() ? grid.owner(allegiance, pilot.pos) : nullptr;
    return owning_site != nullptr ? 1 : 0;
}

void FULL_MOBILE_TYPE::clear_assignment()
{
    mission = -1;
    index = -1;
    seat = -1;
    flight = nullptr;
    group = nullptr;
}

void FULL_MOBILE_TYPE::take_for(int mission_number, int member, int slot)
{
    // Setting the mission keeps reset_zone_array, which counts only units that have a mission, in
    // step with the weight added here.
    mission = mission_number;
    adjust_zone_array(this, 1);
    if (purpose == 4)
        take_idle_transport();
    index = static_cast<int8_t>(member);
    seat = static_cast<int8_t>(slot);
}

void FULL_MOBILE_TYPE::take_idle_transport()
{
    if (owning_site == nullptr)
        set_owning_site();
    if (owning_site != nullptr && medium >= 0 && medium < 3 && owning_site->idle_supply_units[medium] > 0)
        --owning_site->idle_supply_units[medium];
}

void FULL_MOBILE_TYPE::release_idle_transport()
{
    if (owning_site == nullptr)
        set_owning_site();
    if (owning_site != nullptr && medium >= 0 && medium < 3)
        ++owning_site->idle_supply_units[medium];
}

namespace {

// The one random draw of unit creation.
int unit_draw() { return plat::rand_draw(); }

}  // namespace

int copy_random_unit_values(FULL_MOBILE_TYPE* u)
{
    if (u == nullptr)
        return 0;
    // The new unit itself and empty entries never count.
    auto eligible = [u](const FULL_MOBILE_TYPE* m) {
        return m != nullptr && m != u && m->medium == u->medium;
    };
    int n = 0;
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i)
        if (eligible(Mobile[i]))
            ++n;
    if (n == 0)
        return 0;
    // Two passes over Mobile: first the count, then a walk to the k-th eligible unit. Example:
    // eligible units at 3, 7 and 9 with a draw of 5 give k = 2; k-- passes 3 and 7, and unit 9
    // donates.
    int k = unit_draw() % n;
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        const FULL_MOBILE_TYPE* m = Mobile[i];
        // Because of the order of this test, k is decremented only for eligible units.
        if (!eligible(m) || k-- > 0)
            continue;
        std::memcpy(u->file_values, m->file_values, sizeof u->file_values);
        std::memcpy(u->pilot.values, m->pilot.values, sizeof u->pilot.values);
        return 1;
    }
    return 0;
}

int enter_mobile(FULL_MOBILE_TYPE* u)
{
    if (u == nullptr || Num_Mobiles < 0 || Num_Mobiles >= MAX_MOBILES)
        return 0;
    u->subscript = Num_Mobiles;
    Mobile[Num_Mobiles++] = u;
    return 1;
}

bool homed_at(const FULL_MOBILE_TYPE& u, int site_id)
{
    const int home = static_cast<uint8_t>(u.home_site);
    return home != 0xFF && home == site_id;
}

int8_t home_for_side(int8_t home, int side, int medium, const THR_POS_TYPE& at)
{
    // The int8_t is read as unsigned: -56 becomes id 200, and -1 becomes 0xFF, which means no
    // home.
    const int id = static_cast<uint8_t>(home);
    if (id == 0xFF || (medium != MEDIUM_AIR && medium != MEDIUM_SEA))
        return home;
    const base* b = medium == MEDIUM_AIR ? find_airbase(id) : find_port(id);
    if (b == nullptr || b->allegiance == side)
        return home;
    const Target_Site* own = closest_site(at, side, medium == MEDIUM_AIR ? SITE_AIRFIELD : SITE_PORT);
    return own != nullptr ? static_cast<int8_t>(own->site_id) : static_cast<int8_t>(-1);
}

int remove_mobile(int i)
{
    if (i < 0 || i >= Num_Mobiles || i >= MAX_MOBILES)
        return 0;
    // Deleted before the shift, since the destructor unlinks the unit from the unit list and from
    // flight and group slots. Example for the marker: if it is at 5 and unit 2 is removed, it
    // moves to 4.
    delete Mobile[i];
    // The campaign marker's index follows its unit down the pool.
    if (dead_swede_subsc == i)
        dead_swede_subsc = -1;
    else if (dead_swede_subsc > i)
        --dead_swede_subsc;
    for (int j = i; j < Num_Mobiles - 1; ++j) {
        Mobile[j] = Mobile[j + 1];
        if (Mobile[j] != nullptr)
            Mobile[j]->subscript = j;
    }
    // The freed last slot is nulled so no stale pointer remains past Num_Mobiles.
    Mobile[--Num_Mobiles] = nullptr;
    return 1;
}

void clear_mobiles()
{
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        // Each delete also unlinks the unit from the unit list through the destructor.
        delete Mobile[i];
        Mobile[i] = nullptr;
    }
    Num_Mobiles = 0;
}

PILOT_MISSNFILE_TYPE extract_pilot(FULL_PILOT_TYPE pilot)
{
    PILOT_MISSNFILE_TYPE p;
    // Copies the name up to its first zero, at most size - 1 bytes.
    std::memcpy(p.name, pilot.name, strnlen(pilot.name, sizeof pilot.name - 1));
    std::memcpy(p.values, pilot.values, sizeof p.values);
    return p;
}

int move_units_to_starts()
{
    // Mode 2 leaves every unit where it is.
    if (Global_Mode == 2)
        return 1;
    for (dblink* n = flts_start; n != nullptr; n = n->next) {
        auto* f = static_cast<::flight*>(n);
        const int number = f->Get_Mission_Number();
        // At most six slots are read, whatever count says.
        for (int k = 0; k < f->count && k < 6; ++k) {
            FULL_MOBILE_TYPE* u = f->aircraft[k];
            if (u == nullptr) {
                corner_write("trouble-no mob!");
                continue;
            }
            if (u->seat != k || u->index != f->index || u->mission != number)
                corner_write("trouble mob!");
            u->status = UNIT_OK;
            // extra is saved and restored so the flight position does not overwrite it.
            const int32_t extra = u->pilot.pos.extra;
            u->pilot.pos = f->pos;
            u->pilot.pos.extra = extra;
        }
    }
    return 1;
}
