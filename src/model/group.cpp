#include "model/group.h"

#include <cstdlib>

#include "model/mission.h"
#include "model/route_table.h"
#include "model/targeted_here.h"
#include "model/zone.h"
#include "model/site.h"
#include "model/units.h"
#include "platform/fg.h"
#include "kit/picture_files.h"
#include "kit/helpers.h"
#include "model/time_distance.h"
#include "kit/keys_cursor.h"
#include "kit/requests.h"

group* group::bkmkd_grps[MAX_BKMKD] = {};
int group::ttl_bkmkd_groups = 0;
int group::preference = 0;

group::group()
{
    next = nullptr;
    prev = nullptr;
    initialize();
}

group::group(::mission* m) : group() { mission = m; }

void group::initialize()
{
    store(&grps_start, &grps_end);
    mission = nullptr;
    desc = nullptr;
    status = 1;
    wpt_count = 0;
    route_arg1 = 0;
    cur_wpt = 0;
    for (auto& w : wpts)
        w = nullptr;
    tgt_mission = 0;
    tgt_index = 0;
    launch_state = 0;
    Airbase_Number = -1;
    home_port_ptr = nullptr;
    sim_base = -1;
    for (int& z : blocked_zones)
        z = -1;
    blocked_zone_qty = 0;
    bookmark = 0;
    map_painted = 0;
    show_style = 0;
    for (int i = 0; i < MAX_TGT_HERE; ++i) {
        flts_tgt_here[i] = nullptr;
        grps_tgt_here[i] = nullptr;
    }
    for (auto& u : units)
        u = nullptr;
    end_edit = 0;
}

group::~group()
{
    remove(&grps_start, &grps_end);

    if (task == TASK_SUPPLY && mission != nullptr)
        free_supply_slot(mission);

    if (desc != nullptr) {
        if (desc->grp == this)
            desc->grp = nullptr;
        desc = nullptr;
    }
    // As for flights: the map's and the bookmarks' lists keep no dead group.
    table_forget(groups_shown, ttl_grps_shn, this);
    table_forget(groups_2_show, ttl_grps_2_shw, this);
    table_forget(bkmkd_grps, ttl_bkmkd_groups, this);

    // The route's icons go with it, before its waypoints are freed.
    forget_route_icons(this, nullptr);
    for (FULL_WYPT_TYPE*& w : wpts) {
        delete w;
        w = nullptr;
    }

    // Units still marked with this group are freed and leave their zone's
    // weight. A unit already released (release_units_pilots took its weight
    // away) or since given to another member is not touched again.
    int num = Get_Mission_Number();
    for (FULL_MOBILE_TYPE*& u : units) {
        if (u == nullptr)
            continue;
        if (num >= 0 && u->mission == num && u->index == index) {
            u->mission = -1;
            adjust_zone_array(u, -1);
            u->seat = -1;
            u->index = -1;
            u->group = nullptr;
        } else if (u->group == this) {
            u->group = nullptr;
        }
        u = nullptr;
    }

    for (int i = 0; i < MAX_TGT_HERE; ++i) {
        if (flight* f = flts_tgt_here[i]) {
            f->tgt_mission = 0;
            f->tgt_index = 0;
            flts_tgt_here[i] = nullptr;
            drop_holder(f->held_by_grps, this);
        }
        if (group* g = grps_tgt_here[i]) {
            g->tgt_mission = 0;
            g->tgt_index = 0;
            grps_tgt_here[i] = nullptr;
            drop_holder(g->held_by_grps, this);
        }
    }

    // As for flights: no targeted-here table may keep a pointer to this
    // group, and the tables that hold it are the ones it knows.
    for (flight* h : held_by_flts)
        clear_all(h->grps_tgt_here, this);
    for (group* h : held_by_grps)
        clear_all(h->grps_tgt_here, this);
    held_by_flts.clear();
    held_by_grps.clear();
}

int group::get_medium() const { return mission != nullptr ? mission->medium : -1; }

int group::Add_waypoint(FULL_WYPT_TYPE w)
{
    const int before = wpt_count;
    if (!insert_waypoint(wpts, wpt_count, w))
        return 0;
    cur_wpt = staging_after_insertion(cur_wpt, w.index, before);
    map_painted = 0;
    return 1;
}

void group::Del_waypoint(int n)
{
    if (n < 0 || n >= MAX_WPTS || wpts[n] == nullptr)
        return;
    bool sea = get_medium() == MEDIUM_SEA;
    int& sel = sea ? Global_Sea_Wypt : Global_Grd_Wypt;
    int sel_mission = sea ? Global_Sea_Mission : Global_Grd_Mission;
    int sel_group = sea ? Global_Sea_Group : Global_Grd_Group;
    bool selected = mission != nullptr && sel_mission == mission->number && sel_group == index;
    // Only the deletion of the selected waypoint itself pulls the selection
    // back (to the one before it); deleting another waypoint leaves the number.
    if (n == sel) {
        --sel;
        if (sel < 0)
            sel = 0;
    }
    // The table's last waypoint is the one freed (the later ones move down).
    if (n < wpt_count)
        forget_route_icons(this, wpts[wpt_count - 1]);
    const int before = wpt_count;
    remove_waypoint(wpts, wpt_count, n);
    if (wpt_count < before)
        cur_wpt = staging_after_removal(cur_wpt, n, wpt_count);
    if (selected && sel > wpt_count - 1)
        sel = wpt_count > 0 ? wpt_count - 1 : 0;
    map_painted = 0;
}

long group::Get_waypoint_time_digital(int n) const
{
    if (n < 0 || n >= wpt_count || n >= MAX_WPTS || wpts[n] == nullptr)
        return -1;
    return wpt_digital(wpts[n]);
}

void group::Set_waypoint_time_digital(int n, unsigned long s)
{
    if (n < 0 || n >= wpt_count || n >= MAX_WPTS || wpts[n] == nullptr)
        return;
    set_wpt_digital(wpts[n], s);
}

double group::Get_Wpt_Speed(int n) const { return Get_Wpt_Speed(n, -1.0); }

double group::Get_Wpt_Speed(int n, double dist) const
{
    if (n <= 0 || n > wpt_count - 1 || n >= MAX_WPTS || wpts[n] == nullptr ||
        wpts[n - 1] == nullptr)
        return -1.0;
    const FULL_WYPT_TYPE* w = wpts[n];
    bool unfixed = w->hour == 0 && w->minute == 0 && w->second == 0;
    if (unfixed || w->action == 6 || w->action == 7)
        return 25.0;
    long t1 = Get_waypoint_time_digital(n);
    long t0 = Get_waypoint_time_digital(n - 1);
    if (t1 <= t0)
        return -1.0;
    if (dist == -1.0)
        dist = static_cast<double>(distance(*wpts[n - 1], *w));
    return dist / ((t1 - t0) / 3600.0);
}

int group::set_flts_targeted_here(flight* f)
{
    const int stored = store_first_free(flts_tgt_here, f);
    if (stored && f != nullptr)
        note_holder(f->held_by_grps, this);
    return stored;
}

int group::set_grps_targeted_here(group* g)
{
    const int stored = store_first_free(grps_tgt_here, g);
    if (stored && g != nullptr)
        note_holder(g->held_by_grps, this);
    return stored;
}

int group::clear_flts_targeted_here(flight* f)
{
    const int found = clear_all(flts_tgt_here, f);
    if (found)
        drop_holder(f->held_by_grps, this);
    return found;
}

int group::clear_grps_targeted_here(group* g)
{
    const int found = clear_all(grps_tgt_here, g);
    if (found)
        drop_holder(g->held_by_grps, this);
    return found;
}

int group::get_is_targeted() const
{
    return count_targeted_here(flts_tgt_here, grps_tgt_here);
}

void group::clear_bottleneck(int n)
{
    if (n < 0 || n >= blocked_zone_qty || n >= MAX_BLOCKED_ZONES)
        return;
    for (int i = n; i < MAX_BLOCKED_ZONES - 1; ++i)
        blocked_zones[i] = blocked_zones[i + 1];
    blocked_zones[MAX_BLOCKED_ZONES - 1] = -1;
    --blocked_zone_qty;
}

void group::release_units_pilots()
{
    int num = Get_Mission_Number();
    if (num < 0)
        return;
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr || u->medium == MEDIUM_AIR || u->mission != num || u->index != index)
            continue;
        u->mission = -1;
        adjust_zone_array(u, -1);
        u->seat = -1;
        u->index = -1;
        u->flight = nullptr;
        u->group = nullptr;
    }
}

void group::verify_wpt_locs(const std::function<bool(int, int)>& valid)
{
    auto ok = [&](long long x, long long y) {
        return x >= 0 && x <= 399 && y >= 0 && y <= 399 &&
               valid(static_cast<int>(x), static_cast<int>(y));
    };

    // Walks (sx, sy) towards (tx, ty) in steps of 2 along x, y in proportion;
    // true when a valid spot was found and stored in w.
    auto walk = [&](FULL_WYPT_TYPE* w, int sx, int sy, int tx, int ty) {
        long long dx = std::llabs(static_cast<long long>(tx) - sx);
        long long dy = std::llabs(static_cast<long long>(ty) - sy);
        if (dx > 2000)
            return false;  // a leg from far outside the theatre is not walked
        int step_x = tx >= sx ? 1 : -1;
        int step_y = ty >= sy ? 1 : -1;
        for (long long s = 0; s < dx; s += 2) {
            // The point is truncated, not the step: a walk towards a smaller
            // y reaches 102 from 104 by 1.5, where a truncated step stops at 103.
            long long x = sx + static_cast<long long>(step_x) * s;
            long long y = static_cast<long long>(
                static_cast<double>(sy) +
                step_y * (static_cast<double>(s) / static_cast<double>(dx) * static_cast<double>(dy)));
            if (ok(x, y)) {
                w->x = static_cast<int32_t>(x);
                w->y = static_cast<int32_t>(y);
                return true;
            }
        }
        return false;
    };

    for (int i = 0; i < wpt_count && i < MAX_WPTS; ++i) {
        FULL_WYPT_TYPE* w = wpts[i];
        if (w == nullptr || w->index == cur_wpt || ok(w->x, w->y))
            continue;
        int sx = w->x;
        int sy = w->y;
        bool found = false;
        if (i == 0) {
            if (wpt_count > 1 && wpts[1] != nullptr && ok(wpts[1]->x, wpts[1]->y))
                found = walk(w, sx, sy, wpts[1]->x, wpts[1]->y);
        } else if (wpts[i - 1] != nullptr) {
            found = walk(w, sx, sy, wpts[i - 1]->x, wpts[i - 1]->y);
        }
        if (found)
            continue;
        w->x = sx;
        w->y = sy;
        // Rings around the start; a start far outside the theatre cannot reach
        // it within the bound and stays where it is.
        const long long x0 = sx;
        const long long y0 = sy;
        for (long long r = 0;
             r <= 1200 && (x0 + r <= 399 || y0 + r <= 399 || x0 - r >= 0 || y0 - r >= 0); ++r) {
            const long long cand[8][2] = {{x0 + r, y0 + r}, {x0, y0 + r},     {x0 - r, y0 + r},
                                          {x0 - r, y0},     {x0 - r, y0 - r}, {x0, y0 - r},
                                          {x0 + r, y0 - r}, {x0 + r, y0}};
            bool placed = false;
            for (const auto& c : cand) {
                if (ok(c[0], c[1])) {
                    w->x = static_cast<int32_t>(c[0]);
                    w->y = static_cast<int32_t>(c[1]);
                    placed = true;
                    break;
                }
            }
            if (placed)
                break;
        }
    }
}

void group::verify_wpt_locs()
{
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    fg_getclip(&minx, &maxx, &miny, &maxy);
    int page = fg_getpage();
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    set_mouse(0);
    // The mask goes onto the hidden page, keeping the screen's palette; its
    // colour 15 marks water (sea groups) or land (ground groups).
    fg_setpage(fg_gethpage());
    fg_move(0, 0);
    const char* mask = get_medium() == MEDIUM_SEA ? "GD_WTR.PCX" : "GD_LND.PCX";
    if (showpcx(mask, 3) == 0) {
        // Row 400 - y: a sector on the southern edge reads outside the page,
        // which is never valid.
        verify_wpt_locs([](int x, int y) { return fg_getpixel(x, 400 - y) == 15; });
    } else {
        // Without the mask every waypoint would look misplaced; leave them.
        corner_write("terrain mask missing: waypoints not checked");
    }
    fg_setpage(page);
    fg_setclip(minx, maxx, miny, maxy);
}

int group::Get_Mission_Number() const { return mission != nullptr ? mission->number : -1; }

void group::set_bookmarked(char b)
{
    bookmark = static_cast<int8_t>(b);
    if (b != 2)
        show_style = 0;
    table_list_once(bkmkd_grps, ttl_bkmkd_groups, this, b == 2);
}
