/*
 * Keeps the plan's missions, and their member flights or groups, consistent as they are made,
 * removed and renumbered. A mission links itself into the mission list when constructed. Its
 * destructor unlinks it, tells the optional gone hook, and empties site slots that point at it.
 * Deleting a member moves each later member down one slot and lowers every stored (mission number,
 * index) pair that named one of them. After whole missions are deleted, renumber_stored walks
 * missions, flights, groups, base reservations, units, list rows, simulator conditions and the
 * selection globals, so mission numbers stay dense and references to deleted missions are cleared.
 */
#include "model/mission.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "model/flight.h"
#include "model/group.h"
#include "model/site.h"
#include "model/units.h"
#include "model/sim_conditions.h"
#include "model/lists.h"

// Stays -1 until a deletion sets it. It must be set before missions are renumbered, because
// miss_decr_conditional compares against it.
int mission::last_mis_deleted = -1;

namespace {

mission_gone_hook gone_hook = nullptr;

}  // namespace

mission_gone_hook set_mission_gone_hook(mission_gone_hook hook)
{
    // Swaps in the new hook and returns the old one, so a caller can put it back later.
    return std::exchange(gone_hook, hook);
}
// Both stay -1 while the player has no mission. After deletions the number is renumbered like any
// stored number, and its subscript is looked up again.
int plane_mission::player_mission = -1;
int plane_mission::player_mission_subscrpt = -1;

mission::mission()
{
    next = nullptr;
    prev = nullptr;
    // A new mission is dated at the clock only in Global_Mode 1. Otherwise created_at and the
    // hours keep their zero defaults.
    if (Global_Mode == 1)
        date_at_clock();
    store(&mis_start, &mis_end);
}

void mission::date_at_clock()
{
    for (int i = 0; i < 6; ++i)
        created_at[i] = world_status_conf[i];
    // Example: values 2 and 9 give start_hour 2 * 24 + 9 = 57 and end_hour 64.
    start_hour = world_status_conf[0] * 24 + world_status_conf[1];
    end_hour = start_hour + 7;
}

mission::~mission()
{
    // Unlinks first, so find_mission no longer returns this mission while the hook runs.
    remove(&mis_start, &mis_end);
    if (gone_hook != nullptr)
        gone_hook(this);
    // No site may keep this mission among its incoming supply or ferry
    // missions, whatever tasks its flights or groups had at the end.
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        for (int i = 0; i < MAX_SUPPLY_SLOTS; ++i) {
            if (s->supply_missions[i] == this)
                s->supply_missions[i] = nullptr;
            if (s->ferry_missions[i] == this)
                s->ferry_missions[i] = nullptr;
        }
    }
}

void mission::miss_decr_conditional()
{
    // Example: with last_mis_deleted 3, numbers 4 and 7 become 3 and 6, while numbers 0 to 2 stay.
    if (number > last_mis_deleted)
        --number;
}

mission* find_mission(int number)
{
    for (dblink* d = mis_start; d != nullptr; d = d->next) {
        auto* m = static_cast<mission*>(d);
        if (m->number == number)
            return m;
    }
    return nullptr;
}

flight* mission_flight(mission* m, int i)
{
    auto* pm = dynamic_cast<plane_mission*>(m);
    if (pm == nullptr || i < 0 || i >= MAX_MEMBERS)
        return nullptr;
    return pm->flights[i];
}

group* mission_group(mission* m, int i)
{
    if (i < 0 || i >= MAX_MEMBERS)
        return nullptr;
    // Sea and ground missions keep separate group tables, so each type is tried in turn. Air
    // missions fall through to null.
    if (auto* sm = dynamic_cast<ship_mission*>(m))
        return sm->groups[i];
    if (auto* gm = dynamic_cast<ground_mission*>(m))
        return gm->groups[i];
    return nullptr;
}

namespace {

// Lowers the member index of this mission's reservations above n at base b.
void renumber_tslots(base* b, int mission_number, int n)
{
    if (b == nullptr)
        return;
    for (int i = 0; i < b->tslot_qty && i < MAX_TSLOTS; ++i) {
        TIMESLOT_TYPE* t = b->tslots[i];
        // Entries for member n itself are skipped, because delete_flight and delete_group release
        // that member's reservations before this runs.
        if (t != nullptr && t->mission == mission_number && t->index > n)
            --t->index;
    }
}

// Units name their flight or group by (mission number, index): after member
// n of the mission left, the units of the later members follow them down.
void renumber_unit_marks(int mission_number, bool air, int n)
{
    // Example: after member 1 leaves, a matching unit marked index 3 becomes index 2. Any medium
    // other than MEDIUM_AIR matches air == false, so sea and ground units are both renumbered by
    // group deletions.
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (u != nullptr && u->mission == mission_number && (u->medium == MEDIUM_AIR) == air &&
            u->index > n)
            --u->index;
    }
}

// Closes the gap at slot n of a member table and renumbers the moved members.
template <class M>
void close_member_gap(M** slots, int& count, int n)
{
    // Example: with count 4 and n 1, slots 2 and 3 move to 1 and 2, their index fields are
    // rewritten, slot 3 is emptied and count becomes 3. When n is at or past count, no slot moves
    // and only count drops.
    if (n < count) {
        for (int j = n; j < count - 1; ++j) {
            slots[j] = slots[j + 1];
            if (slots[j] != nullptr)
                slots[j]->index = j;
        }
        slots[count - 1] = nullptr;
    }
    --count;
}

// Creates a member in the first free slot after the last one; 0 when full.
template <class M, class Owner>
int add_member(M** slots, int& count, Owner* owner)
{
    // Members are only appended at slot count, so a table stays packed from slot 0. A negative
    // count also refuses.
    if (count >= MAX_MEMBERS || count < 0)
        return 0;
    int slot = count;
    slots[slot] = new M(owner);
    slots[slot]->index = slot;
    ++count;
    return slot;
}

// Deletes every member of a table and leaves it empty.
template <class M>
void delete_members(M* (&slots)[MAX_MEMBERS], int& count)
{
    for (M*& m : slots) {
        delete m;
        m = nullptr;
    }
    count = 0;
}

}  // namespace

plane_mission::plane_mission()
{
    medium = MEDIUM_AIR;
}

plane_mission::~plane_mission()
{
    delete_members(flights, count);
    partner_mission = -1;
}

int plane_mission::create_new_flight()
{
    return add_member(flights, count, this);
}

void plane_mission::delete_flight(int n)
{
    if (n < 0 || n >= MAX_MEMBERS || flights[n] == nullptr)
        return;
    flight* f = flights[n];
    // This applies only in the player's mission. Losing the player's own flight is reported.
    // Deleting an earlier flight lowers player_flight by one, matching the shift close_member_gap
    // makes.
    if (number == player_mission) {
        if (n == flight::player_flight)
            player_flight_lost();
        else if (n < flight::player_flight)
            --flight::player_flight;  // keep naming the same flight
    }
    // Planes, pilots and then reservations are released while the flight still exists. home_base
    // is set to the start site before release_tslots runs.
    f->release_planes_pilots();
    f->home_base = start_site;
    f->release_tslots();
    delete f;
    flights[n] = nullptr;
    // Slot n is nulled first. close_member_gap then fills it with the next member, if there is
    // one.
    close_member_gap(flights, count, n);
    // Landing reservations may lie at another airbase than the start one
    // (ferry and supply missions), so every airbase is renumbered.
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        renumber_tslots(Airbase[i], number, n);
    renumber_unit_marks(number, true, n);
}

ship_mission::ship_mission()
{
    medium = MEDIUM_SEA;
}

ship_mission::~ship_mission()
{
    delete_members(groups, count);
}

int ship_mission::create_new_group()
{
    return add_member(groups, count, this);
}

void ship_mission::delete_group(int n)
{
    if (n < 0 || n >= MAX_MEMBERS || groups[n] == nullptr)
        return;
    group* g = groups[n];
    // Works as for flights, except that the group's Airbase_Number is reset, only ports are
    // renumbered, and non-air units follow.
    g->release_units_pilots();
    g->Airbase_Number = start_site;
    g->release_tslots();
    delete g;
    groups[n] = nullptr;
    close_member_gap(groups, count, n);
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE; ++i)
        renumber_tslots(Port[i], number, n);
    renumber_unit_marks(number, false, n);
}

ground_mission::ground_mission()
{
    medium = MEDIUM_GROUND;
}

ground_mission::~ground_mission()
{
    delete_members(groups, count);
}

int ground_mission::create_new_group()
{
    return add_member(groups, count, this);
}

void ground_mission::delete_group(int n)
{
    if (n < 0 || n >= MAX_MEMBERS || groups[n] == nullptr)
        return;
    group* g = groups[n];
    // Ground groups release units and pilots, but no base reservations are released or renumbered.
    g->release_units_pilots();
    delete g;
    groups[n] = nullptr;
    close_member_gap(groups, count, n);
    renumber_unit_marks(number, false, n);
}

// Narrowing casts store the byte fields, so values outside -128..127 are not kept as they were.
// The row then registers itself as the flight's description.
shrt_mis_desc::shrt_mis_desc(::mission* m, ::flight* f)
    : flt(f),
      grp(nullptr),
      allegiance(static_cast<int8_t>(m->allegiance)),
      mark(f->bookmark),
      mission(m->number),
      mis_type(static_cast<int8_t>(m->mis_type)),
      count(static_cast<int8_t>(m->count)),
      index(static_cast<int8_t>(f->index)),
      task(static_cast<int8_t>(f->task)),
      start_site(m->start_site),
      unit_type(static_cast<int8_t>(f->ac_type)),
      unit_count(static_cast<int8_t>(f->count))
{
    f->set_desc_ptr(this);
}

shrt_mis_desc::shrt_mis_desc(::mission* m, ::group* g)
    : flt(nullptr),
      grp(g),
      allegiance(static_cast<int8_t>(m->allegiance)),
      mark(g->bookmark),
      mission(m->number),
      mis_type(static_cast<int8_t>(m->mis_type)),
      count(static_cast<int8_t>(m->count)),
      index(static_cast<int8_t>(g->index)),
      task(static_cast<int8_t>(g->task)),
      start_site(m->start_site),
      unit_type(static_cast<int8_t>(g->unit_type)),
      unit_count(static_cast<int8_t>(g->count))
{
    g->set_desc_ptr(this);
}

shrt_mis_desc::~shrt_mis_desc()
{
    // The member's link is cleared only while it still points at this row, because
    // filter_mission_rows may have registered another row for the same flight or group.
    mark = 0;
    if (flt != nullptr) {
        if (flt->get_desc_ptr() == this)
            flt->set_desc_ptr(nullptr);
    } else if (grp != nullptr) {
        if (grp->get_desc_ptr() == this)
            grp->set_desc_ptr(nullptr);
    }
}

namespace {

// A stored mission number after the deletion of `deleted`: -1 when it named
// the deleted mission, lowered by one above it.
int renumbered(int number, int deleted)
{
    // Example: with deleted 3, the value 3 maps to -1, 5 maps to 4, and 2 and -1 stay as they are.
    if (number == deleted)
        return -1;
    return number > deleted ? number - 1 : number;
}

template <class M>
int subscript_of(M* const* table, int qty, int number)
{
    if (number < 0)
        return -1;
    for (int i = 0; i < qty && i < MAX_MISS_TABLE; ++i)
        if (table[i] != nullptr && table[i]->number == number)
            return i;
    return -1;
}

}  // namespace

namespace {

// Every stored mission number after deletions: renumber_mission(m) lowers
// a remaining mission's own number, renum(n) is n's new value, removed(n)
// whether n named a deleted one.
template <class RenumberMission, class Renum, class Removed>
void renumber_stored(RenumberMission renumber_mission, Renum renum, Removed removed)
{
    // Each remaining mission is renumbered through the caller's function. An air mission's
    // partner_mission goes through renum, so a deleted partner becomes -1.
    for (dblink* d = mis_start; d != nullptr; d = d->next) {
        auto* m = static_cast<mission*>(d);
        renumber_mission(m);
        if (auto* pm = dynamic_cast<plane_mission*>(m))
            pm->partner_mission = renum(pm->partner_mission);
    }
    // A target of a deleted mission becomes no target (0, 0).
    auto retarget = [&](int& tgt_mission, int& tgt_index) {
        if (removed(tgt_mission)) {
            tgt_mission = 0;
            tgt_index = 0;
        } else {
            tgt_mission = renum(tgt_mission);
        }
    };
    for (dblink* d = flts_start; d != nullptr; d = d->next) {
        auto* f = static_cast<flight*>(d);
        retarget(f->tgt_mission, f->tgt_index);
    }
    for (dblink* d = grps_start; d != nullptr; d = d->next) {
        auto* g = static_cast<group*>(d);
        retarget(g->tgt_mission, g->tgt_index);
    }
    auto renumber_base = [&](base* b) {
        if (b == nullptr)
            return;
        // A missing timeslot is only reported on standard output. Reservations naming a deleted
        // mission are left as they are; all others are renumbered.
        for (int i = 0; i < b->tslot_qty && i < MAX_TSLOTS; ++i) {
            TIMESLOT_TYPE* t = b->tslots[i];
            if (t == nullptr)
                std::puts("Timeslot doesn't exist!");
            else if (!removed(t->mission))
                t->mission = renum(t->mission);
        }
    };
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        renumber_base(Airbase[i]);
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE; ++i)
        renumber_base(Port[i]);
    for (int i = 0; i < ttl_phantom_bases && i < MAX_BASE_TABLE; ++i)
        renumber_base(phantom_base[i]);
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr)
            continue;
        // A unit of a deleted mission loses its assignment entirely instead of getting a number.
        if (removed(u->mission))
            u->clear_assignment();
        else
            u->mission = renum(u->mission);
    }
    auto renumber_rows = [&](shrt_mis_desc* const* rows, int qty) {
        for (int i = 0; i < qty && i < MAX_MSSN_ROWS; ++i)
            if (rows[i] != nullptr && !removed(rows[i]->mission))
                rows[i]->mission = renum(rows[i]->mission);
    };
    // The full row tables are renumbered, skipping rows of deleted missions.
    renumber_rows(air_mssns, Total_Air_Flights);
    renumber_rows(sea_mssns, Total_Sea_Groups);
    renumber_rows(grd_mssns, Total_Grd_Groups);
    // A condition renumbered or dropped (mission -1) is another than the
    // briefing describes.
    for (int i = 0; i < num_cond && i < MAX_SIM_COND; ++i)
        if (SIM_COND_TYPE* c = sim_cond[i]; c != nullptr && c->mission >= 0) {
            // Conditions with a negative mission are skipped. The briefing is flagged once for
            // each condition that changed.
            const int was = c->mission;
            c->mission = renum(c->mission);
            if (c->mission != was)
                briefing_due_for_conditions();
        }

    // The loss is reported before renum turns player_mission into -1.
    if (removed(plane_mission::player_mission))
        player_flight_lost();
    plane_mission::player_mission = renum(plane_mission::player_mission);
    plane_mission::player_mission_subscrpt =
        subscript_of(plane_miss, Qty_Pl_Ms, plane_mission::player_mission);

    // Each selection gets its new number, then its subscript is found again. The subscript is -1
    // when the selected mission was deleted.
    Global_Air_Mission = renum(Global_Air_Mission);
    GAM_Subscript = subscript_of(plane_miss, Qty_Pl_Ms, Global_Air_Mission);
    Global_Sea_Mission = renum(Global_Sea_Mission);
    GSM_Subscript = subscript_of(ship_miss, Qty_Sh_Ms, Global_Sea_Mission);
    Global_Grd_Mission = renum(Global_Grd_Mission);
    GGM_Subscript = subscript_of(ground_miss, Qty_Gr_Ms, Global_Grd_Mission);
}

}  // namespace

void renumber_after_mission_delete(int deleted)
{
    // Set before renumber_stored, because miss_decr_conditional reads it for every mission in the
    // list.
    mission::last_mis_deleted = deleted;
    renumber_stored([](mission* m) { m->miss_decr_conditional(); },
                    [deleted](int n) { return renumbered(n, deleted); },
                    [deleted](int n) { return n == deleted; });
}

int number_after_deletions(const std::vector<int>& deleted, int n)
{
    // Example: with deleted {1, 4}, n 5 has two deleted numbers below it and becomes 3. n 3 finds
    // 4 at position 1 and becomes 2. n 4 is found and gives -1.
    const auto below = std::lower_bound(deleted.begin(), deleted.end(), n);
    if (below != deleted.end() && *below == n)
        return -1;
    return n - static_cast<int>(below - deleted.begin());
}

void renumber_after_missions_delete(const std::vector<int>& deleted)
{
    if (deleted.empty())
        return;
    // Holds the largest deleted number. The missions themselves are renumbered through
    // number_after_deletions, not miss_decr_conditional.
    mission::last_mis_deleted = deleted.back();
    auto renum = [&deleted](int n) { return number_after_deletions(deleted, n); };
    renumber_stored([&renum](mission* m) { m->number = renum(m->number); }, renum,
                    [&deleted](int n) { return std::binary_search(deleted.begin(), deleted.end(), n); });
}

void clamp_mission_counts()
{
    if (Qty_Pl_Ms < 0)
        Qty_Pl_Ms = 0;
    if (Qty_Sh_Ms < 0)
        Qty_Sh_Ms = 0;
    if (Qty_Gr_Ms < 0)
        Qty_Gr_Ms = 0;
}

int get_next_miss_num()
{
    // Example: missions numbered 0, 2 and 5 give 6. A plan holding only mission 0 gives 1.
    if (Qty_Pl_Ms == 0 && Qty_Sh_Ms == 0 && Qty_Gr_Ms == 0)
        return 0;
    int largest = 0;
    auto scan = [&largest](auto* const* table, int qty) {
        for (int i = 0; i < qty && i < MAX_MISS_TABLE; ++i)
            if (table[i] != nullptr && table[i]->number > largest)
                largest = table[i]->number;
    };
    scan(plane_miss, Qty_Pl_Ms);
    scan(ship_miss, Qty_Sh_Ms);
    scan(ground_miss, Qty_Gr_Ms);
    return largest + 1;
}
