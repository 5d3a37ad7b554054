#include "model/delete_missions.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/units.h"
#include "model/zone.h"
#include "model/sim_conditions.h"
#include "model/lists.h"
#include "kit/requests.h"

namespace {

// Off while a mission that has run its course is ended: what it carried
// was spent or delivered, so nothing goes back to the site where it stands.
bool refund_on_delete = true;

// What the mission's units cost and its supply flights or groups carried
// goes back to their start sites before it is deleted (nothing in
// simulator-mission mode, where nothing was charged).
template <class M>
void supply_refund(M* m)
{
    load_stores(m, WPT_UN_LOAD);
    pay_4_units(m, WPT_UN_LOAD);
}

// A deleted ground mission leaves its sites: the Air Base Control, Site
// Status and Theatre Map windows show them.
void narrowcast_after_ground_delete()
{
    Narrowcast({WIN_AIR_BASE, WIN_SITE_STATUS, WIN_THEATRE_MAP});
}

// The rows of a list after member k of mission n has gone: its row is
// destroyed, the mission's other rows count one member less and the later
// ones move down one index.
void remove_member_row(shrt_mis_desc** rows, int& total, int n, int k)
{
    for (int i = 0; i < total; ++i) {
        if (rows[i] != nullptr && rows[i]->mission == n && rows[i]->index == k) {
            delete rows[i];
            for (int j = i; j < total - 1; ++j)
                rows[j] = rows[j + 1];
            rows[total - 1] = nullptr;
            --total;
            break;
        }
    }
    for (int i = 0; i < total; ++i) {
        if (rows[i] == nullptr || rows[i]->mission != n)
            continue;
        --rows[i]->count;
        if (rows[i]->index > k)
            --rows[i]->index;
    }
}

// The simulator's victory conditions name a mission member by number and
// index: after member k of mission n has gone, a condition on it is
// dropped and those on the later members follow them down; either makes the
// briefing due again.
void renumber_sim_conds(int n, int k)
{
    if (num_cond > MAX_SIM_COND)
        num_cond = MAX_SIM_COND;
    for (int i = 0; i < num_cond;) {
        SIM_COND_TYPE* c = sim_cond[i];
        if (c != nullptr && c->kind != SIM_COND_NO_AMMO && c->mission == n && c->index == k) {
            delete c;
            for (int j = i; j < num_cond - 1; ++j)
                sim_cond[j] = sim_cond[j + 1];
            sim_cond[--num_cond] = nullptr;
            if (num_cond == 0)
                sim_vic_cond_set = 0;
            briefing_due_for_conditions();
            continue;
        }
        if (c != nullptr && c->kind != SIM_COND_NO_AMMO && c->mission == n && c->index > k) {
            --c->index;
            briefing_due_for_conditions();
        }
        ++i;
    }
}

// Targets in mission n after its member k has gone: later members move
// down one index; a reference to member k itself moves to the mission's
// first member.
void renumber_member_refs(int n, int k)
{
    // A deleted flight or group is unsaved work.
    note_change();
    auto fix = [n, k](int& tgt_mission, int& tgt_index) {
        if (tgt_mission != n || (tgt_mission == 0 && tgt_index == 0))
            return;
        if (tgt_index == k)
            tgt_index = 0;
        else if (tgt_index > k)
            --tgt_index;
    };
    for (dblink* l = flts_start; l != nullptr; l = l->next) {
        auto* f = static_cast<flight*>(l);
        fix(f->tgt_mission, f->tgt_index);
    }
    for (dblink* l = grps_start; l != nullptr; l = l->next) {
        auto* g = static_cast<group*>(l);
        fix(g->tgt_mission, g->tgt_index);
    }
    renumber_sim_conds(n, k);
}

// Removes every row of mission number n from a mission list.
void remove_rows(shrt_mis_desc** rows, int& total, int n)
{
    int i = 0;
    while (i < total) {
        if (rows[i] != nullptr && rows[i]->mission == n) {
            delete rows[i];
            for (int j = i; j < total - 1; ++j)
                rows[j] = rows[j + 1];
            rows[total - 1] = nullptr;
            --total;
        } else {
            ++i;
        }
    }
}

// Deletes mission m, entry idx of its table, with its members: release
// frees what each member holds before it is deleted; then the mission's list
// rows and its table entry go (deleting a mission clears it from the supply
// and ferry slots of every site).
template <class M, class Member, class Release>
void drop_mission(M* m, Member* (&members)[MAX_MEMBERS], M** table, int& qty, int idx,
                  shrt_mis_desc** rows, int& total, Release release)
{
    const int n = m->number;
    const int c = m->count < MAX_MEMBERS ? m->count : MAX_MEMBERS;
    if (refund_on_delete)
        supply_refund(static_cast<mission*>(m));
    for (int k = 0; k < c; ++k) {
        Member* x = members[k];
        if (x == nullptr)
            continue;
        release(x);
        delete x;
        members[k] = nullptr;
    }
    m->count = 0;
    remove_rows(rows, total, n);
    delete m;
    table_remove(table, qty, idx);
    --Num_Missions;
}

// Every unit and base reservation whose mission number `gone` accepts is
// freed: a unit with its zone weight, a reservation from its base.
template <class Gone>
void free_what_names(Gone gone)
{
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (u != nullptr && gone(u->mission)) {
            adjust_zone_array(u, -1);
            u->clear_assignment();
        }
    }
    auto drop_slots = [&gone](base* const* table, int qty) {
        for (int b = 0; b < qty; ++b) {
            base* ab = table[b];
            if (ab == nullptr)
                continue;
            for (int i = 0; i < ab->tslot_qty;) {
                if (ab->tslots[i] != nullptr && gone(ab->tslots[i]->mission))
                    ab->Delete_Timeslot(i);
                else
                    ++i;
            }
        }
    };
    drop_slots(Airbase, airbase_qty);
    drop_slots(Port, port_qty);
    drop_slots(phantom_base, ttl_phantom_bases);
}

}  // namespace

void renumber_missions_after(int n)
{
    // A unit or reservation that the release did not find (a member without
    // a home base) still names the deleted mission: it is freed before the
    // numbers are lowered, since the next mission down is about to take the
    // number.
    free_what_names([n](int k) { return k == n; });
    renumber_after_mission_delete(n);
    // A deleted mission is unsaved work.
    note_change();
}

int del_air_miss()
{
    return del_air_miss(GAM_Subscript);
}

int del_air_miss(int index)
{
    if (index < 0 || index >= Qty_Pl_Ms || plane_miss[index] == nullptr)
        return 0;
    return del_air_miss(plane_miss[index]);
}

int del_air_miss(plane_mission* m)
{
    if (m == nullptr)
        return 0;
    const int idx = table_find(plane_miss, Qty_Pl_Ms, m);
    if (idx < 0)
        return 0;
    const int s = m->start_site;
    const int n = m->number;
    if (n == plane_mission::player_mission)
        player_flight_lost();

    drop_mission(m, m->flights, plane_miss, Qty_Pl_Ms, idx, air_mssns, Total_Air_Flights,
                 [s](flight* f) {
                     f->release_planes_pilots();
                     f->home_base = s;
                     f->release_tslots();
                 });

    renumber_missions_after(n);
    GAM_Subscript = -1;
    Global_Air_Mission = -1;
    Global_Air_Flight = 0;
    return -1;
}

int del_sea_miss()
{
    return del_sea_miss(GSM_Subscript);
}

int del_sea_miss(int index)
{
    if (index < 0 || index >= Qty_Sh_Ms || ship_miss[index] == nullptr)
        return 0;
    ship_mission* m = ship_miss[index];
    const int n = m->number;
    const int s = m->start_site;
    drop_mission(m, m->groups, ship_miss, Qty_Sh_Ms, index, sea_mssns, Total_Sea_Groups,
                 [s](group* g) {
                     g->release_units_pilots();
                     g->Airbase_Number = s;
                     g->release_tslots();
                 });

    renumber_missions_after(n);
    GSM_Subscript = -1;
    Global_Sea_Mission = -1;
    Global_Sea_Group = 0;
    return -1;
}

int del_grd_miss()
{
    return del_grd_miss(GGM_Subscript);
}

int del_grd_miss(int index)
{
    if (index < 0 || index >= Qty_Gr_Ms || ground_miss[index] == nullptr)
        return 0;
    ground_mission* m = ground_miss[index];
    const int n = m->number;
    drop_mission(m, m->groups, ground_miss, Qty_Gr_Ms, index, grd_mssns, Total_Grd_Groups,
                 [](group* g) { g->release_units_pilots(); });
    narrowcast_after_ground_delete();

    renumber_missions_after(n);
    GGM_Subscript = -1;
    Global_Grd_Mission = -1;
    Global_Grd_Group = 0;
    return -1;
}

int end_mission(mission* m)
{
    refund_on_delete = false;
    int result = 0;
    if (auto* pm = dynamic_cast<plane_mission*>(m))
        result = del_air_miss(pm);
    else if (auto* sm = dynamic_cast<ship_mission*>(m))
        result = del_sea_miss(table_find(ship_miss, Qty_Sh_Ms, sm));
    else if (auto* gm = dynamic_cast<ground_mission*>(m))
        result = del_grd_miss(table_find(ground_miss, Qty_Gr_Ms, gm));
    refund_on_delete = true;
    return result;
}

int del_air_flight()
{
    if (GAM_Subscript < 0 || GAM_Subscript >= Qty_Pl_Ms || plane_miss[GAM_Subscript] == nullptr)
        return 0;
    plane_mission* m = plane_miss[GAM_Subscript];
    const int k = Global_Air_Flight;
    if (m->count < 2 || k < 0 || k >= m->count)
        return 0;
    const int n = m->number;
    supply_refund(m->flights[k]);
    m->delete_flight(k);
    remove_member_row(air_mssns, Total_Air_Flights, n, k);
    renumber_member_refs(n, k);
    Global_Air_Flight = 0;
    Narrowcast({WIN_FLIGHT_CONTROL, WIN_PROFILE, WIN_ARMAMENTS, WIN_THEATRE_MAP});
    return 1;
}

namespace {

template <class Member>
void drop_members(Member* (&members)[MAX_MEMBERS], int count)
{
    const int c = count < MAX_MEMBERS ? count : MAX_MEMBERS;
    for (int k = 0; k < c; ++k) {
        delete members[k];
        members[k] = nullptr;
    }
}

// Takes the leaving missions out of a dense table in one walk.
template <class M>
void compact(M** table, int& qty, const std::unordered_set<const mission*>& leaving)
{
    int kept = 0;
    for (int i = 0; i < qty; ++i)
        if (leaving.count(table[i]) == 0)
            table[kept++] = table[i];
    for (int i = kept; i < qty; ++i)
        table[i] = nullptr;
    qty = kept;
}

}  // namespace

int end_missions(const std::vector<mission*>& ended)
{
    // The missions of the tables among them, each once.
    std::unordered_set<const mission*> asked(ended.begin(), ended.end());
    std::vector<mission*> gone;
    auto pick = [&](auto* const* table, int qty) {
        for (int i = 0; i < qty; ++i)
            if (table[i] != nullptr && asked.erase(table[i]) != 0)
                gone.push_back(table[i]);
    };
    pick(plane_miss, Qty_Pl_Ms);
    pick(ship_miss, Qty_Sh_Ms);
    pick(ground_miss, Qty_Gr_Ms);
    if (gone.empty())
        return 0;
    std::vector<int> numbers;
    for (const mission* m : gone)
        numbers.push_back(m->number);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    auto is_gone = [&numbers](int n) { return std::binary_search(numbers.begin(), numbers.end(), n); };

    // Every unit and reservation of theirs is freed in one walk each, as
    // each member's release and the deleter's sweep free them.
    free_what_names(is_gone);

    // Their flights and groups, then their list rows, then the missions.
    bool air = false, sea = false, ground = false;
    for (mission* m : gone) {
        if (auto* pm = dynamic_cast<plane_mission*>(m)) {
            air = true;
            drop_members(pm->flights, m->count);
        } else if (auto* sm = dynamic_cast<ship_mission*>(m)) {
            sea = true;
            drop_members(sm->groups, m->count);
        } else if (auto* gm = dynamic_cast<ground_mission*>(m)) {
            ground = true;
            drop_members(gm->groups, m->count);
        }
        m->count = 0;
    }
    auto drop_rows = [&is_gone](shrt_mis_desc** rows, int& total) {
        int kept = 0;
        for (int i = 0; i < total; ++i) {
            if (rows[i] != nullptr && is_gone(rows[i]->mission))
                delete rows[i];
            else
                rows[kept++] = rows[i];
        }
        for (int i = kept; i < total; ++i)
            rows[i] = nullptr;
        total = kept;
    };
    drop_rows(air_mssns, Total_Air_Flights);
    drop_rows(sea_mssns, Total_Sea_Groups);
    drop_rows(grd_mssns, Total_Grd_Groups);
    const std::unordered_set<const mission*> leaving(gone.begin(), gone.end());
    compact(plane_miss, Qty_Pl_Ms, leaving);
    compact(ship_miss, Qty_Sh_Ms, leaving);
    compact(ground_miss, Qty_Gr_Ms, leaving);
    for (mission* m : gone)
        delete m;
    Num_Missions -= static_cast<int>(gone.size());

    renumber_after_missions_delete(numbers);
    if (air) {
        GAM_Subscript = -1;
        Global_Air_Mission = -1;
        Global_Air_Flight = 0;
    }
    if (sea) {
        GSM_Subscript = -1;
        Global_Sea_Mission = -1;
        Global_Sea_Group = 0;
    }
    if (ground) {
        narrowcast_after_ground_delete();
        GGM_Subscript = -1;
        Global_Grd_Mission = -1;
        Global_Grd_Group = 0;
    }
    return static_cast<int>(gone.size());
}

int del_sea_group()
{
    if (GSM_Subscript < 0 || GSM_Subscript >= Qty_Sh_Ms || ship_miss[GSM_Subscript] == nullptr)
        return 0;
    ship_mission* m = ship_miss[GSM_Subscript];
    const int k = Global_Sea_Group;
    if (m->count < 2 || k < 0 || k >= m->count)
        return 0;
    const int n = m->number;
    supply_refund(m->groups[k]);
    m->delete_group(k);
    remove_member_row(sea_mssns, Total_Sea_Groups, n, k);
    renumber_member_refs(n, k);
    Global_Sea_Group = 0;
    Narrowcast({WIN_THEATRE_MAP});
    return 1;
}

int del_grd_group()
{
    return del_grd_group(GGM_Subscript, Global_Grd_Group);
}

int del_grd_group(int mission_index, int group_index)
{
    if (mission_index < 0 || mission_index >= Qty_Gr_Ms || ground_miss[mission_index] == nullptr)
        return 0;
    ground_mission* m = ground_miss[mission_index];
    if (m->count < 2 || group_index < 0 || group_index >= m->count)
        return 0;
    const int n = m->number;
    supply_refund(m->groups[group_index]);
    m->delete_group(group_index);
    remove_member_row(grd_mssns, Total_Grd_Groups, n, group_index);
    renumber_member_refs(n, group_index);
    Global_Grd_Group = 0;
    Narrowcast({WIN_THEATRE_MAP});
    return 1;
}
