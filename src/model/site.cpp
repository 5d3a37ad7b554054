/*
 * Keeps the theatre's sites in the site list and answers questions about them. Each site links
 * itself into the list bounded by tgts_start and tgts_end when built. When destroyed, it unlinks
 * itself and clears every pointer to it held by victory nodes, route nodes, units, flights and
 * groups. Lookups walk the list or the airbase, port and other-site tables: by sector, by name, or
 * by nearest distance. set_airbase_rwys reads each airfield's runway structures into its runway
 * fields, so it must run after the structures are loaded.
 */
#include "model/site.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/roads.h"
#include "model/units.h"
#include "model/victory.h"
#include "model/time_distance.h"
#include "model/target.h"

int16_t Target_Site::next_serial = 0;

Target_Site::Target_Site()
{
    next = nullptr;
    prev = nullptr;
    store(&tgts_start, &tgts_end);
    // Serials are handed out in construction order; the counter goes through uint16_t so that
    // after 32767 it wraps to -32768 and keeps counting.
    serial = next_serial;
    next_serial = static_cast<int16_t>(static_cast<uint16_t>(next_serial) + 1);
}

Target_Site::~Target_Site()
{
    // The site leaves the list first, so none of the walks below can reach it.
    remove(&tgts_start, &tgts_end);
    // Nothing may keep pointing at a deleted site: victory nodes, road-node
    // controllers, the owning site of units, the home bases of flights and
    // the home ports of groups.
    for (victory_c& v : vic_cond)
        if (v.site == this)
            v.reset();
    for (node_type& n : route)
        if (n.controller == this)
            n.controller = nullptr;
    for (dblink* d = mob_start; d != nullptr; d = d->next)
        if (auto* u = static_cast<FULL_MOBILE_TYPE*>(d); u->owning_site == this)
            u->owning_site = nullptr;
    for (dblink* d = flts_start; d != nullptr; d = d->next)
        if (auto* f = static_cast<flight*>(d); f->home_base_ptr == this)
            f->home_base_ptr = nullptr;
    for (dblink* d = grps_start; d != nullptr; d = d->next)
        if (auto* g = static_cast<group*>(d); g->home_port_ptr == this)
            g->home_port_ptr = nullptr;
    // The site owns its structures and deletes them here.
    for (::target*& t : targets) {
        delete t;
        t = nullptr;
    }
    pick_mark = 0;
    sim_real = 0;
    capacity = 0;
    pos = THR_POS_TYPE{};
    edge = 0;
    target_qty = 0;
}

void Target_Site::Set_ActualTgts(int n)
{
    // n is clamped to 0..MAX_SITE_TGTS. For example, n = 3 gives strengths 100, 100, 100 and then
    // -1 in all 29 other slots.
    if (n < 0)
        n = 0;
    if (n > MAX_SITE_TGTS)
        n = MAX_SITE_TGTS;
    live_qty = n;
    for (int i = 0; i < MAX_SITE_TGTS; ++i)
        strengths[i] = i < n ? 100 : -1;
}

int Target_Site::being_supplied(int medium) const
{
    int n = 0;
    // Counts the occupied incoming-supply slots whose mission travels by the given medium; -1
    // counts every medium.
    for (::mission* m : supply_missions)
        if (m != nullptr && (medium == -1 || m->medium == medium))
            ++n;
    return n;
}

void free_supply_slot(const ::mission* m)
{
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        // A site with no supply mission cannot hold m in a slot, so its slot scan is skipped.
        if (s->being_supplied() == 0)
            continue;
        for (::mission*& slot : s->supply_missions) {
            // Only the first slot that names m is cleared at each site; a second slot naming the
            // same mission would stay set.
            if (slot == m) {
                slot = nullptr;
                break;
            }
        }
    }
}

int Target_Site::ferrying(int medium) const
{
    // Returns 1 as soon as one ferry mission matches the medium (-1 for any medium); it does not
    // count them.
    for (::mission* m : ferry_missions)
        if (m != nullptr && (medium == -1 || m->medium == medium))
            return 1;
    return 0;
}

rect Target_Site::get_max_spread()
{
    int min_x = 2048;
    int min_y = 2048;
    int max_x = 0;
    int max_y = 0;
    for (int i = 0; i < target_qty && i < MAX_SITE_TGTS; ++i) {
        const ::target* t = targets[i];
        // Hidden structure types and empty slots do not widen the square.
        if (t == nullptr || tgt_type_hidden(t->type))
            continue;
        // Structure 0 seeds both corners; later structures widen the box from there. If structure
        // 0 is skipped, the box grows from the starting values 2048 and 0 instead.
        if (i == 0) {
            min_x = max_x = t->x;
            min_y = max_y = t->y;
            continue;
        }
        if (t->x < min_x)
            min_x = t->x;
        if (t->x > max_x)
            max_x = t->x;
        if (t->y < min_y)
            min_y = t->y;
        if (t->y > max_y)
            max_y = t->y;
    }
    int dx = max_x - min_x;
    int dy = max_y - min_y;
    // The box becomes a square on its longer side. For example, structures at (10,20) and (30,25)
    // give dx 20 and dy 5, so size is 20 and the centre is (20,22).
    int size = dx > dy ? dx : dy;
    spread_w = size;
    spread_h = size;
    return rect{min_x + dx / 2, min_y + dy / 2, size, size};
}

base::base() { sply_missions_allowed = 4; }

base::~base()
{
    // A base owns its reservation records (deleted singly) and its approach records (arrays, so
    // delete[]).
    for (TIMESLOT_TYPE*& t : tslots) {
        delete t;
        t = nullptr;
    }
    for (int32_t*& a : approach) {
        delete[] a;
        a = nullptr;
    }
    tslot_qty = 0;
    approach_qty = 0;
    junction = -1;
    circuit = -1;
}

void miss_zone::setcenter(int x, int y)
{
    // The zone is a box 46 wide and 16 tall around (x, y); setcenter(100,50) gives left 77, right
    // 123, top 42, bottom 58.
    left = x - 23;
    top = y - 8;
    right = x + 23;
    bottom = y + 8;
    center_x = x;
    center_y = y;
}

void miss_zone::get_center(int* x, int* y) const
{
    *x = left + (right - left) / 2;
    *y = top + (bottom - top) / 2;
}

Target_Site* get_site(THR_POS_TYPE pos)
{
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        // Only the x and y sectors are compared; the first matching site in list order wins.
        if (s->pos.x == pos.x && s->pos.y == pos.y)
            return s;
    }
    return nullptr;
}

namespace {

// Whether the first group of a ground mission stands on the spot (ox, oy)
// of the site s.
bool spot_taken(const Target_Site* s, int ox, int oy)
{
    for (int i = 0; i < Qty_Gr_Ms && i < MAX_MISS_TABLE; ++i) {
        const ground_mission* m = ground_miss[i];
        const group* g = m != nullptr ? m->groups[0] : nullptr;
        // Only each ground mission's first group is checked, against both the site's sectors and
        // the spot's offsets.
        if (g != nullptr && g->pos.x == s->pos.x && g->pos.y == s->pos.y && g->pos.x_off == ox &&
            g->pos.y_off == oy)
            return true;
    }
    return false;
}

}  // namespace

THR_POS_TYPE get_closest_site_posit(THR_POS_TYPE pos)
{
    const Target_Site* best = nullptr;
    // Candidates must be closer than 100000. Because the comparison is strict, the earlier table
    // entry keeps a tie.
    long best_dist = 100000;
    auto consider = [&](const Target_Site* s) {
        if (s == nullptr)
            return;
        const long d = distance(pos, s->pos);
        if (d < best_dist) {
            best_dist = d;
            best = s;
        }
    };
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        consider(Airbase[i]);
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE; ++i)
        consider(Port[i]);
    for (int i = 0; i < other_tgt_qty && i < MAX_OTHER_TGTS; ++i)
        consider(Target[i]);
    if (best == nullptr)
        return pos;
    THR_POS_TYPE result = best->pos;
    // If every anti-aircraft spot is taken, or the site has none, the offsets stay those of the
    // site's own position.
    for (int i = 0; i < best->target_qty && i < MAX_SITE_TGTS; ++i) {
        const target* t = best->targets[i];
        if (t != nullptr && t->type == TGT_AAA_LOCATION && !spot_taken(best, t->x, t->y)) {
            result.x_off = t->x;
            result.y_off = t->y;
            break;
        }
    }
    return result;
}

namespace {

// A site name as names are compared: upper-cased, double quotes dropped.
std::string name_key(const char* name)
{
    std::string s;
    for (const char* p = name; p != nullptr && *p != '\0'; ++p)
        if (*p != '"')
            s += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return s;
}

}  // namespace

Target_Site* get_tsite_ptr(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const std::string key = name_key(name);
    for (dblink* n = tgts_start; n != nullptr; n = n->next) {
        auto* s = static_cast<Target_Site*>(n);
        // The buffer is one byte longer than the name field and zero-filled, so a name that fills
        // all 24 bytes still ends.
        char own[sizeof s->name + 1] = {};
        std::memcpy(own, s->name, sizeof s->name);
        // Both sides go through name_key, so "Kiel" and KIEL match.
        if (name_key(own) == key)
            return s;
    }
    return nullptr;
}

void set_airbase_rwys()
{
    constexpr int RUNWAY = 48;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        auto* b = dynamic_cast<base*>(s);
        // The dynamic_cast is checked as well, so an airfield-kind site that is not a base is
        // skipped.
        if (s->kind != SITE_AIRFIELD || b == nullptr)
            continue;
        b->runway_qty = 0;
        // runway_max stays -1 when the airfield has no runway structure.
        b->runway_max = -1;
        // At most three runways are recorded; any later runway structures are ignored.
        for (int i = 0; i < s->target_qty && i < MAX_SITE_TGTS && b->runway_qty < 3; ++i) {
            const target* t = s->targets[i];
            if (t == nullptr || t->type != RUNWAY)
                continue;
            b->runway_a[b->runway_qty] = t->extra1;
            b->runway_b[b->runway_qty] = t->extra3;
            b->runway_max = std::max(b->runway_max, t->extra3);
            ++b->runway_qty;
        }
    }
}
