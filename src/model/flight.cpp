#include "model/flight.h"

#include <cstdio>
#include <new>

#include "model/group.h"
#include "model/mission.h"
#include "model/route_table.h"
#include "model/targeted_here.h"
#include "model/zone.h"
#include "model/site.h"
#include "model/target.h"
#include "model/units.h"
#include "kit/requests.h"

int flight::player_flight = 0;
flight* flight::bkmkd_flts[MAX_BKMKD] = {};
int flight::ttl_bkmkd_flights = 0;
int32_t flight::starttime = 0;
int32_t flight::endtime = 0;

flight::flight()
{
    next = nullptr;
    prev = nullptr;
    initialize();
}

flight::flight(plane_mission* m) : flight() { mission = m; }

void flight::initialize()
{
    store(&flts_start, &flts_end);
    mission = nullptr;
    desc = nullptr;
    home_base = -1;
    home_base_ptr = nullptr;
    sim_base = -1;
    master = 0;
    wpt_count = 0;
    route_arg1 = 0;
    cur_wpt = 0;
    for (auto& w : wpts)
        w = nullptr;
    for (int i = 0; i < MAX_TGT_HERE; ++i) {
        flts_tgt_here[i] = nullptr;
        grps_tgt_here[i] = nullptr;
    }
    tgt_mission = 0;
    tgt_index = 0;
    end_edit = 0;
    tgt_area_specified = 0;
    attk_pattern_specified = 0;
    launch_state = 0;
    tgt_area_name = nullptr;
    tgt_area_pos = nullptr;
    attk_variant = -1;
    for (int i = 0; i < 6; ++i) {
        assigned[i] = nullptr;
        attk_routes[i] = nullptr;
        pilots[i] = nullptr;
        aircraft[i] = nullptr;
    }
    bookmark = 0;
    map_painted = 0;
    prof_painted = 0;
    show_style = 0;
}

flight::~flight()
{
    remove(&flts_start, &flts_end);

    if (task == TASK_SUPPLY && mission != nullptr)
        free_supply_slot(mission);

    // The route's icons go with it, before its waypoints are freed.
    forget_route_icons(this, nullptr);
    for (FULL_WYPT_TYPE*& w : wpts) {
        delete w;
        w = nullptr;
    }

    // Whoever targets this flight loses the target.
    for (int i = 0; i < MAX_TGT_HERE; ++i) {
        if (flight* f = flts_tgt_here[i]) {
            f->tgt_mission = 0;
            f->tgt_index = 0;
            flts_tgt_here[i] = nullptr;
            drop_holder(f->held_by_flts, this);
        }
        if (::group* g = grps_tgt_here[i]) {
            g->tgt_mission = 0;
            g->tgt_index = 0;
            grps_tgt_here[i] = nullptr;
            drop_holder(g->held_by_flts, this);
        }
    }

    // No targeted-here table may keep a pointer to this flight: the one of
    // what it targets, and any an earlier target left (a target of mission
    // 0, index 0 cannot be told from none). Each table that holds it is
    // known here, so leaving costs the same however large the plan is.
    for (flight* h : held_by_flts)
        clear_all(h->flts_tgt_here, this);
    for (::group* h : held_by_grps)
        clear_all(h->flts_tgt_here, this);
    held_by_flts.clear();
    held_by_grps.clear();

    delete[] tgt_area_name;
    tgt_area_name = nullptr;
    delete tgt_area_pos;
    tgt_area_pos = nullptr;

    if (desc != nullptr) {
        if (desc->flt == this)
            desc->flt = nullptr;
        desc = nullptr;
    }
    // The map's and the bookmarks' lists are rebuilt by their owners; until
    // then they must not name a dead flight.
    table_forget(flights_shown, ttl_flts_shn, this);
    table_forget(bkmkd_flts, ttl_bkmkd_flights, this);

    // Free the aircraft that still fly this flight; a unit that has since
    // been given to another flight or group is left alone.
    int num = Get_Mission_Number();
    for (FULL_MOBILE_TYPE*& u : aircraft) {
        if (u == nullptr)
            continue;
        bool ours = u->mission == -1 || (u->mission == num && u->index == index);
        if (ours) {
            u->mission = -1;
            u->seat = -1;
            u->index = -1;
            if (u->flight == this)
                u->flight = nullptr;
        }
        u = nullptr;
    }

    for (int i = 0; i < 6; ++i) {
        delete pilots[i];
        pilots[i] = nullptr;
        delete attk_routes[i];
        attk_routes[i] = nullptr;
    }
    for (int i = 0; i < 6; ++i)
        Set_Assigned_Tgt(i, nullptr);

    tgt_area_specified = 0;
    attk_pattern_specified = 0;
    master = 0;
    end_edit = 0;
    home_base = -1;
    home_base_ptr = nullptr;
}

int flight::Add_waypoint(FULL_WYPT_TYPE w)
{
    const int before = wpt_count;
    if (!insert_waypoint(wpts, wpt_count, w))
        return 0;
    cur_wpt = staging_after_insertion(cur_wpt, w.index, before);
    map_painted = 0;
    return 1;
}

void flight::Del_waypoint(int n)
{
    if (n < 0 || n >= MAX_WPTS || wpts[n] == nullptr)
        return;
    bool selected = mission != nullptr && Global_Air_Mission == mission->number &&
                    Global_Air_Flight == index;
    // Only the deletion of the selected waypoint itself pulls the selection
    // back (to the one before it); deleting another waypoint leaves the number.
    if (n == Global_Air_Wypt) {
        --Global_Air_Wypt;
        if (Global_Air_Wypt < 0)
            Global_Air_Wypt = 0;
    }
    // The table's last waypoint is the one freed (the later ones move down).
    if (n < wpt_count)
        forget_route_icons(this, wpts[wpt_count - 1]);
    const int before = wpt_count;
    remove_waypoint(wpts, wpt_count, n);
    if (wpt_count < before)
        cur_wpt = staging_after_removal(cur_wpt, n, wpt_count);
    if (selected && Global_Air_Wypt > wpt_count - 1)
        Global_Air_Wypt = wpt_count > 0 ? wpt_count - 1 : 0;
    map_painted = 0;
}

void flight::Set_Assigned_Tgt(int slot, ::target* t)
{
    if (slot < 0 || slot >= 6)
        return;
    if (assigned[slot] != nullptr)
        assigned[slot]->clear_courter(this, static_cast<char>(slot));
    assigned[slot] = t;
    // A structure holds six attacker records: a seventh attacker gets the
    // structure all the same, without a record.
    if (t != nullptr && !t->set_courter(this, static_cast<char>(slot)) &&
        !t->get_is_courter(this, static_cast<char>(slot)))
        t->unrecorded_attackers = true;
}

int flight::set_flts_targeted_here(flight* f)
{
    const int stored = store_first_free(flts_tgt_here, f);
    if (stored && f != nullptr)
        note_holder(f->held_by_flts, this);
    return stored;
}

int flight::set_grps_targeted_here(::group* g)
{
    const int stored = store_first_free(grps_tgt_here, g);
    if (stored && g != nullptr)
        note_holder(g->held_by_flts, this);
    return stored;
}

int flight::clear_flts_targeted_here(flight* f)
{
    const int found = clear_all(flts_tgt_here, f);
    if (found)
        drop_holder(f->held_by_flts, this);
    return found;
}

int flight::clear_grps_targeted_here(::group* g)
{
    const int found = clear_all(grps_tgt_here, g);
    if (found)
        drop_holder(g->held_by_flts, this);
    return found;
}

int flight::get_is_targeted() const
{
    return count_targeted_here(flts_tgt_here, grps_tgt_here);
}

void flight::release_planes_pilots()
{
    int num = Get_Mission_Number();
    if (num < 0)
        return;
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr || u->medium != MEDIUM_AIR || u->mission != num || u->index != index)
            continue;
        u->mission = -1;
        adjust_zone_array(u, -1);
        u->index = -1;
        u->seat = -1;
        u->flight = nullptr;
        u->group = nullptr;
    }
}

int flight::Get_Mission_Number() const { return mission != nullptr ? mission->number : -1; }

void flight::set_bookmarked(char b)
{
    bookmark = static_cast<int8_t>(b);
    if (b != 2)
        show_style = 0;
    table_list_once(bkmkd_flts, ttl_bkmkd_flights, this, b == 2);
}

void flight::clear_bkmkd_flights()
{
    for (flight*& f : bkmkd_flts)
        f = nullptr;
    ttl_bkmkd_flights = 0;
}

void flight::Delete_Pilot(int slot)
{
    if (slot < 0 || slot >= 6)
        return;
    delete pilots[slot];
    pilots[slot] = nullptr;
}

void flight::Set_Pilot(int slot, PILOT_MISSNFILE_TYPE pilot)
{
    if (slot < 0 || slot >= 6)
        return;
    if (pilots[slot] == nullptr)
        pilots[slot] = new PILOT_MISSNFILE_TYPE();
    *pilots[slot] = pilot;
}

void flight::Create_New_Pilot(int slot)
{
    if (slot < 0 || slot >= 6)
        return;
    if (pilots[slot] != nullptr) {
        std::printf("\nPilot already exists!");
        return;
    }
    pilots[slot] = new (std::nothrow) PILOT_MISSNFILE_TYPE();
    if (pilots[slot] == nullptr)
        std::printf("\nInsufficient memory for pilot.");
}
