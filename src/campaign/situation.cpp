/*
 * Holds the campaign situation as owned records: sites, units and missions, the missions carrying
 * flights or groups with their waypoints. Each table is a fixed array of unique_ptr with a count
 * beside it, and the add functions are the only things here that grow the counts, each refusing at
 * its limit. The equality operators compare whole situations field by field, from the clock down
 * to each waypoint. get_sply_qty works from a live mission rather than a saved record and computes
 * the supply its members carry.
 */
#include "campaign/situation.h"

#include <cstring>

#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "kit/helpers.h"

// Set only while a turn is processed; repair_sites and the readers test it for null.
situation* Sit = nullptr;

namespace {

// Every field counts, including both reserved values, so a waypoint differing only in a reserved
// value is a different waypoint.
bool same_wpt(const FULL_WYPT_TYPE& a, const FULL_WYPT_TYPE& b)
{
    return a.index == b.index && a.x == b.x && a.y == b.y && a.alt == b.alt && a.x_off == b.x_off &&
           a.y_off == b.y_off && a.action == b.action && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.reserved1 == b.reserved1 && a.reserved2 == b.reserved2;
}

bool same_pos(const THR_POS_TYPE& a, const THR_POS_TYPE& b)
{
    return a.x == b.x && a.y == b.y && a.alt == b.alt && a.x_off == b.x_off && a.y_off == b.y_off &&
           a.extra == b.extra;
}

// Only the first n slots are compared. A slot that is null on one side only makes the tables
// unequal.
template <class T, size_t N>
bool same_records(const std::unique_ptr<T> (&a)[N], const std::unique_ptr<T> (&b)[N], int n)
{
    for (int i = 0; i < n; ++i) {
        if ((a[i] == nullptr) != (b[i] == nullptr))
            return false;
        if (a[i] != nullptr && !(*a[i] == *b[i]))
            return false;
    }
    return true;
}

}  // namespace

// ---- site and unit records ---------------------------------------------------------

bool SIT_SITE_TYPE::operator==(const SIT_SITE_TYPE& o) const
{
    // memcmp covers all 32 strengths, so values past tgt_qty must match too.
    return site_type == o.site_type && std::strncmp(name, o.name, sizeof name) == 0 && alleg == o.alleg &&
           supply == o.supply && tgt_qty == o.tgt_qty && str_state == o.str_state &&
           std::memcmp(strength, o.strength, sizeof strength) == 0 && str_sum == o.str_sum;
}

bool SIT_MOBILE_TYPE::operator==(const SIT_MOBILE_TYPE& o) const
{
    // told_by_sim is left out, so two units that differ only in that flag compare equal.
    return std::strncmp(name, o.name, sizeof name) == 0 && type == o.type && status == o.status &&
           alleg == o.alleg && strength == o.strength && slot == o.slot && mission == o.mission &&
           fg_index == o.fg_index && home_site == o.home_site && same_pos(pos, o.pos);
}

// ---- fltgrp --------------------------------------------------------------------

fltgrp::fltgrp()
{
    initialize();
}

// Waypoints keep their old contents except index; wp_qty = 0 is what makes them unused.
void fltgrp::initialize()
{
    wp_qty = 0;
    task = -1;
    qty = 0;
    type = -1;
    status = -1;
    pos.x = -1;
    pos.y = -1;
    route_a = -1;
    route_b = -1;
    tgt_mis = 0;
    tgt_fg = 0;
    home_base = -1;
    for (int32_t& b : bneck)
        b = -1;
    bneck_qty = 0;
    for (FULL_WYPT_TYPE& w : wp)
        w.index = 0;
}

int fltgrp::add_wp(const FULL_WYPT_TYPE& w)
{
    // A negative count is refused as well as a full one, so wp_qty never indexes outside wp.
    if (wp_qty < 0 || wp_qty >= MAX_WAYPOINTS) {
        corner_write("Too many wpts!");
        return 0;
    }
    wp[wp_qty++] = w;
    return 1;
}

const FULL_WYPT_TYPE* fltgrp::get_wp_ptr(int num) const
{
    // Checks against wp_qty as well as the array size, so a slot past the route is never returned.
    if (num < 0 || num >= wp_qty || num >= MAX_WAYPOINTS) {
        corner_write("Saved waypoint not in the route!");
        return nullptr;
    }
    return &wp[num];
}

std::optional<FULL_WYPT_TYPE> fltgrp::get_wp(int num) const
{
    if (const FULL_WYPT_TYPE* w = get_wp_ptr(num))
        return *w;
    return std::nullopt;
}

bool fltgrp::operator==(const fltgrp& o) const
{
    if (wp_qty != o.wp_qty || task != o.task || qty != o.qty || type != o.type || status != o.status ||
        !same_pos(pos, o.pos) || route_a != o.route_a || route_b != o.route_b || tgt_mis != o.tgt_mis ||
        tgt_fg != o.tgt_fg || home_base != o.home_base || bneck_qty != o.bneck_qty)
        return false;
    // All six bottleneck slots are compared, including those past bneck_qty.
    for (int i = 0; i < MAX_BNECKS; ++i)
        if (bneck[i] != o.bneck[i])
            return false;
    // Only waypoints in use are compared; stale slots past wp_qty do not count.
    for (int i = 0; i < wp_qty && i < MAX_WAYPOINTS; ++i)
        if (!same_wpt(wp[i], o.wp[i]))
            return false;
    return true;
}

// ---- mis_info ------------------------------------------------------------------

int mis_info::add_FltGrp(const fltgrp& g)
{
    if (fg_qty < 0 || fg_qty >= MAX_SIT_FLTGRPS) {
        corner_write("Too many grps!");
        return 0;
    }
    fg[fg_qty++] = g;
    return 1;
}

bool mis_info::operator==(const mis_info& o) const
{
    if (fg_qty != o.fg_qty || medium != o.medium || alleg != o.alleg || mis_num != o.mis_num ||
        mis_type != o.mis_type || status != o.status || sply_carried != o.sply_carried ||
        strt_hour != o.strt_hour || end_hour != o.end_hour)
        return false;
    for (int i = 0; i < 6; ++i)
        if (strt_time[i] != o.strt_time[i])
            return false;
    for (int i = 0; i < fg_qty && i < MAX_SIT_FLTGRPS; ++i)
        if (!(fg[i] == o.fg[i]))
            return false;
    return true;
}

// ---- situation -----------------------------------------------------------------

int situation::add_svd_Missions(const mis_info& m)
{
    // The limit is checked here first so that no copy is made for a table that is already full.
    if (mssn_qty < 0 || mssn_qty >= MAX_SIT_MISSIONS) {
        corner_write("Too many miss!");
        return 0;
    }
    return add_svd_Missions(std::make_unique<mis_info>(m));
}

int situation::add_svd_Missions(std::unique_ptr<mis_info> m)
{
    if (m == nullptr)
        return 0;
    if (mssn_qty < 0 || mssn_qty >= MAX_SIT_MISSIONS) {
        corner_write("Too many miss!");
        return 0;
    }
    // The ferry and supply counts change only through this overload, so they stay in step with the
    // records actually stored.
    if (m->mis_type == MT_FERRY)
        ++ferry_mssn_qty;
    else if (m->mis_type == MT_SEA_SUPPLY || m->mis_type == MT_LAND_SUPPLY)
        ++sply_mssn_qty;
    mssns[mssn_qty++] = std::move(m);
    return 1;
}

int situation::add_site(const SIT_SITE_TYPE& s)
{
    // Unlike the mission tables, a full site or unit table drops the record without a diagnostic.
    if (site_qty < 0 || site_qty >= MAX_SIT_SITES)
        return 0;
    sites[site_qty++] = std::make_unique<SIT_SITE_TYPE>(s);
    return 1;
}

int situation::add_mob(const SIT_MOBILE_TYPE& u)
{
    if (mob_qty < 0 || mob_qty >= MAX_SIT_MOBS)
        return 0;
    mobs[mob_qty++] = std::make_unique<SIT_MOBILE_TYPE>(u);
    return 1;
}

void situation::clear()
{
    for (auto& p : sites)
        p.reset();
    for (auto& p : mssns)
        p.reset();
    for (auto& p : mobs)
        p.reset();
    // Counts go to 0 together with the records, so every slot below a count is non-null again.
    site_qty = ferry_mssn_qty = sply_mssn_qty = mssn_qty = mob_qty = 0;
}

bool situation::operator==(const situation& o) const
{
    for (int i = 0; i < 6; ++i)
        if (sit_time[i] != o.sit_time[i])
            return false;
    // The counts are compared first, which makes each same_records call run over equal lengths.
    return site_qty == o.site_qty && ferry_mssn_qty == o.ferry_mssn_qty && sply_mssn_qty == o.sply_mssn_qty &&
           mssn_qty == o.mssn_qty && mob_qty == o.mob_qty && same_records(sites, o.sites, site_qty) &&
           same_records(mssns, o.mssns, mssn_qty) && same_records(mobs, o.mobs, mob_qty);
}

// ---- supply carried ------------------------------------------------------------

int get_sply_qty(const mission* m)
{
    // A null or dead mission carries 0.
    if (m == nullptr || m->status == STATUS_DEAD)
        return 0;
    int qty = 0;
    // For air, live flights are summed as count times capacity. Two flights of 4 and 2 with
    // capacity 10 give 60.
    if (m->medium == MEDIUM_AIR) {
        for (const flight* f : static_cast<const plane_mission*>(m)->flights)
            if (f != nullptr && f->status != STATUS_DEAD)
                qty += f->count * Unit_Supply_Capacity(f->ac_type);
        return qty;
    }
    group* const* groups = m->medium == MEDIUM_SEA ? static_cast<const ship_mission*>(m)->groups
                                                   : static_cast<const ground_mission*>(m)->groups;
    for (int i = 0; i < MAX_MEMBERS; ++i) {
        const group* g = groups[i];
        if (g == nullptr || g->status == STATUS_DEAD)
            continue;
        // Sea groups are summed the same way as flights.
        if (m->medium == MEDIUM_SEA) {
            qty += g->count * Unit_Supply_Capacity(g->unit_type);
            continue;
        }
        // A ground mission carries what its last live group carries: trucks
        // bound for an airfield a full load each, any other group the
        // capacity of one unit.
        const Target_Site* dest = g->get_dest_site();
        // Each live ground group overwrites qty instead of adding to it.
        if (dest != nullptr && dest->kind == SITE_AIRFIELD && (g->unit_type == 63 || g->unit_type == 49))
            qty = Unit_Supply_Capacity(73) * g->count;
        else
            qty = Unit_Supply_Capacity(g->unit_type);
    }
    return qty;
}
