// The computer's attacks on the supply its enemies send to their own
// airbases and ports: an interception of an air supply flight, an
// anti-shipping strike on a sea supply group or a battlefield interdiction
// of a ground supply group, each a pair of aircraft timed to meet the
// supply on its way.
#include <algorithm>
#include <vector>

#include "campaign/ai_air_supply.h"
#include "campaign/ai_supply.h"
#include "campaign/ai_supply_parts.h"
#include "campaign/ai_units.h"
#include "campaign/engagement.h"
#include "campaign/mission_builder_parts.h"
#include "model/alleg_array.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/site_supply.h"
#include "model/supply_ledger.h"
#include "model/tables.h"
#include "model/targeting.h"
#include "model/time_distance.h"
#include "model/zone.h"
#include "planning/add_flights.h"
#include "planning/weapons.h"
#include "kit/screen.h"

using namespace ai_build;

namespace {

// At most 30 hostile sites of each table are listed per side, taken in table order before the list
// is sorted, so a site past the first 30 matches is never attacked even if it is nearer.
constexpr int MAX_LISTED = 30;
// The attack count is shared by the airbase pass and the port pass, so the port limit of 10 also
// counts the attacks already made on airbases.
constexpr int AIRBASE_LIMIT = 5;
constexpr int PORT_LIMIT = 10;
// The fighter walk in Create_Intc_Mission stops after gathering this many candidates.
constexpr int MAX_TAKEN = 100;
// Distance from the attacking airbase to the meeting point beyond which no attack is built.
constexpr long MAX_REACH = 600;
// Waypoint sectors are clamped into 1..398 on both axes.
constexpr int EDGE_LOW = 1;
constexpr int EDGE_HIGH = 398;

// Side i is hostile to side s here only with a negative attitude toward s.
bool intc_hostile(int i, int s)
{
    return i != s && alleg_attitude(i, s) < 0;
}

// What is attacked: the supply flight of an air mission or the supply group
// of a sea or ground mission.
struct supply_element {
    // find_element sets exactly one of f and g. The accessors below read g whenever f is null, so
    // use them only after find_element succeeded.
    flight* f = nullptr;
    group* g = nullptr;
    int medium = 0;

    int index() const { return f != nullptr ? f->index : g->index; }
    int wpt_count() const { return f != nullptr ? f->wpt_count : g->wpt_count; }
    FULL_WYPT_TYPE* wpt(int k) const { return f != nullptr ? f->wpts[k] : g->wpts[k]; }
};

// The first supply group among the mission's first count members, capped at MAX_MEMBERS; null
// slots are skipped.
template <class M>
group* first_supply_group(M* m)
{
    for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i)
        if (m->groups[i] != nullptr && m->groups[i]->task == TASK_SUPPLY)
            return m->groups[i];
    return nullptr;
}

// The medium is always copied. A plane mission yields its first supply flight. A ship or ground
// mission yields its first supply group. Any other mission type, or no supply member, gives false.
bool find_element(mission* target, supply_element* e)
{
    e->medium = target->medium;
    if (auto* pm = dynamic_cast<plane_mission*>(target)) {
        for (int i = 0; i < pm->count && i < MAX_MEMBERS; ++i)
            if (pm->flights[i] != nullptr && pm->flights[i]->task == TASK_SUPPLY) {
                e->f = pm->flights[i];
                return true;
            }
        return false;
    }
    if (auto* sm = dynamic_cast<ship_mission*>(target))
        e->g = first_supply_group(sm);
    else if (auto* gm = dynamic_cast<ground_mission*>(target))
        e->g = first_supply_group(gm);
    return e->g != nullptr;
}

// The waypoint at which the attack meets the element; -1 when there is
// none.
int meeting_waypoint(const supply_element& e, int H)
{
    const int n = e.wpt_count();
    int W = -2;
    // Ground: the first waypoint whose hour lies in [H, H+4). For hours 10,11,12,13,14 and H=12
    // that is index 2. With no match, or past the second-to-last waypoint, it falls back to n-2,
    // so the last waypoint is never met.
    if (e.medium == MEDIUM_GROUND) {
        for (int k = 0; k < n; ++k) {
            const int h = e.wpt(k)->hour;
            if (h >= H && h < H + 4) {
                W = k;
                break;
            }
        }
        if (W == -2 || W > n - 2)
            W = n - 2;
        return W < 0 ? -1 : W;
    }
    // Air and sea: the waypoint before the first one at H+8 or later. For hours 10,12,19,22 and
    // H=10, index 2 is the first at 18 or later, giving 1. A result below 1 is refused, so the
    // starting waypoint is never the meeting point.
    for (int k = 0; k < n; ++k) {
        const int h = e.f != nullptr ? e.f->Get_waypoint_time(k).hour : e.wpt(k)->hour;
        if (h >= H + 8) {
            W = k - 1;
            break;
        }
    }
    if (W == -2 || W > n - 2)
        W = n - 2;
    return W < 1 ? -1 : W;
}

// The side's airbase nearest to p with room for a mission and the supply to
// fly it; the first on equal distance.
base* attack_base(int side, const THR_POS_TYPE& p, long* dist)
{
    // A candidate base needs room for a mission and at least Unit_Cost(5)*6+40 supply. Because the
    // comparison is strict, the first base on equal distance is kept. *dist is written only when a
    // base is found.
    base* best = nullptr;
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i) {
        base* b = Airbase[i];
        if (b == nullptr || b->allegiance != side || !safe_2_add_miss(b) || b->supply < Unit_Cost(5) * 6 + 40)
            continue;
        const long d = distance(b->pos, p);
        if (best == nullptr || d < *dist) {
            best = b;
            *dist = d;
        }
    }
    return best;
}

// One coordinate d sectors short of ref, coming from prev.
int short_of(int ref, int prev, int d)
{
    // For example, ref 100 with prev 90 and d 3 gives 97. When prev equals ref, the result lands
    // on the ref+d side.
    return prev < ref ? ref - d : ref + d;
}

int edge_clamp(int v)
{
    return std::clamp(v, EDGE_LOW, EDGE_HIGH);
}

struct point {
    int x, y;
};

point short_point(const THR_POS_TYPE& ref, point prev, int d)
{
    return {edge_clamp(short_of(ref.x, prev.x, d)), edge_clamp(short_of(ref.y, prev.y, d))};
}

void add_wpt(flight* f, int index, point p, int alt, int x_off, int y_off, int action, long secs)
{
    add_timed_wpt(f, index, p.x, p.y, alt, x_off, y_off, action, secs);
}

long whole_minute(long secs)
{
    // Drops the seconds, e.g. 3725 becomes 3720.
    return secs - secs % 60;
}

// Attacks on the supply missions bound for the listed sites, nearest first:
// each filled supply slot gets one attempt; once more than `limit` attacks
// were made in all, a site gets only its first attempt.
void attack_list(int side, std::vector<site_dist>& list, int limit, int* made, long* done, long total, bool show)
{
    // The sort is stable, so sites at equal distance keep their table order.
    std::stable_sort(list.begin(), list.end(),
                     [](const site_dist& a, const site_dist& b) { return base_distsrt_func(&a, &b) < 0; });
    for (const site_dist& e : list) {
        for (mission* m : e.site->supply_missions) {
            if (m == nullptr)
                continue;
            // Recheck 0 makes already-targeted supply skip itself. Only successful attacks advance
            // the counters and the progress bar.
            if (Create_Intc_Mission(side, m, TASK_SUPPLY, 0) != nullptr) {
                ++*made;
                ++*done;
                if (show)
                    progress_box(2, *done, total);
            }
            if (*made > limit)
                break;
        }
    }
}

}  // namespace

// A qsort-style three-way comparison on dist, which avoids the overflow a subtraction could give.
int base_distsrt_func(const void* a, const void* b)
{
    const int32_t da = static_cast<const site_dist*>(a)->dist;
    const int32_t db = static_cast<const site_dist*>(b)->dist;
    return da < db ? -1 : da > db ? 1 : 0;
}

// The seconds of day, e.g. 2:03:04 gives 7384. The result is always 1.
int extract_wpt_time(FULL_WYPT_TYPE w, WPT_TIME_TYPE* time, long* secs)
{
    time->hour = w.hour;
    time->minute = w.minute;
    time->second = w.second;
    *secs = w.hour * 3600L + w.minute * 60L + w.second;
    return 1;
}

int extract_wpt_time(FULL_WYPT_TYPE w, long* secs)
{
    WPT_TIME_TYPE t;
    return extract_wpt_time(w, &t, secs);
}

// The third argument is ignored. Attacks only a hostile side's supply element that is not yet
// targeted, unless recheck is nonzero.
plane_mission* Create_Intc_Mission(allegiances side, mission* target, int, int recheck)
{
    if (target == nullptr || Num_Missions >= MAX_MISSIONS || Qty_Pl_Ms >= MAX_MISS_TABLE)
        return nullptr;
    // A site's supply slots hold every mission bound for it, the attacker's
    // own and its friends' included: only a hostile side's supply is
    // attacked.
    if (!intc_hostile(target->allegiance, side))
        return nullptr;
    supply_element e;
    if (!find_element(target, &e))
        return nullptr;
    if (recheck == 0 && (e.f != nullptr ? e.f->get_is_targeted() : e.g->get_is_targeted()) != 0)
        return nullptr;
    // H is the campaign clock's current hour. It bounds the meeting search and the earliest
    // take-off.
    const int H = world_status_conf[1];
    const int W = meeting_waypoint(e, H);
    if (W < 0)
        return nullptr;
    const FULL_WYPT_TYPE meet = *e.wpt(W);
    THR_POS_TYPE P = extract_pos(meet);
    // A ground group is struck where it stands now, not at its meeting waypoint.
    if (e.medium == MEDIUM_GROUND)
        P = e.g->pos;

    long dist = 0;
    base* b = attack_base(side, P, &dist);
    if (b == nullptr || dist > MAX_REACH)
        return nullptr;
    // The fighter must fly out and back with margin: a distance of 200 needs a range of at least
    // 420.
    const long R = static_cast<long>(2.1 * static_cast<double>(dist));

    // The fighters owned by the base: the first type with two of them.
    const bool vs_flight = e.f != nullptr;
    int per_type[NUM_AC_TYPES] = {};
    std::vector<FULL_MOBILE_TYPE*> taken;
    int chosen = -1;
    owned_units::current().walk(b, [&](FULL_MOBILE_TYPE* u) {
        if (u->medium != MEDIUM_AIR || u->mission != -1 || u->status != UNIT_OK || u->allegiance != side ||
            u->type < 0 || u->type >= NUM_AC_TYPES || AC[u->type].range_max < R)
            return true;
        // Purposes 6 or 7 fit against a flight, and 5 or 7 against a group.
        const bool fits = vs_flight ? (u->purpose == 6 || u->purpose == 7) : (u->purpose == 5 || u->purpose == 7);
        if (!fits)
            return true;
        taken.push_back(u);
        // The first type to reach two candidates is chosen. If none reaches two within the walk,
        // no mission is made.
        if (++per_type[u->type] == 2) {
            chosen = u->type;
            return false;
        }
        return taken.size() < MAX_TAKEN;
    });
    if (chosen == -1)
        return nullptr;

    const int speed = AC[chosen].mission_speed != 0 ? AC[chosen].mission_speed : 450;
    // T is the flight time in seconds at mission speed, which defaults to 450. With a distance of
    // 150 and speed 450, T is 1200. A meeting at 36000 then gives take-off at 34800 and landing at
    // 37200.
    const float T = static_cast<float>(dist) * 3600.0f / static_cast<float>(speed);
    long A = 0;
    extract_wpt_time(meet, &A);
    long takeoff = static_cast<long>(static_cast<float>(A) - T);
    // Take-off may not fall before the start of the current hour.
    if (takeoff < H * 3600L)
        takeoff = H * 3600L;
    long landing = static_cast<long>(static_cast<float>(A) + T);
    takeoff = whole_minute(takeoff);
    landing = whole_minute(landing);
    // A ground strike must land within six hours of the start of the current hour.
    if (e.medium == MEDIUM_GROUND && landing > H * 3600L + 21600)
        return nullptr;
    // A meeting or a landing that does not come after the clamped take-off
    // cannot be flown.
    if (A <= takeoff || landing <= takeoff)
        return nullptr;

    const int type = e.medium == MEDIUM_AIR ? 1 : e.medium == MEDIUM_SEA ? 16 : 23;
    const int task = e.medium == MEDIUM_AIR ? TASK_INTCPT : e.medium == MEDIUM_SEA ? TASK_ANTISHIP : TASK_MOB_STRK;
    plane_mission* m = enter_mission(side, type, b->site_id);
    if (m == nullptr)
        return nullptr;
    // Qty_Pl_Ms is not yet raised, so it is the new mission's table index, which the added escort
    // flights refer to.
    const int table_index = Qty_Pl_Ms;
    flight* f = new_flight(m, task, b->pos, b, b->site_id);
    f->ac_type = chosen;
    f->count = 2;
    FULL_MOBILE_TYPE* crew[2] = {};
    int k = 0;
    // Exactly two units of the chosen type are in taken, since choosing stopped at the second.
    for (FULL_MOBILE_TYPE* u : taken)
        if (u->type == chosen && k < 2)
            crew[k++] = u;
    man_flight(f, crew);
    default_stores(f);
    f->tgt_mission = target->number;
    f->tgt_index = e.index();
    // Group targets also get attack routes (5 at sea, 2 on ground). Either way the element is
    // marked as targeted by this flight, so later calls with recheck 0 skip it.
    if (e.g != nullptr) {
        set_attack_routes(f, e.medium == MEDIUM_SEA ? 5 : 2);
        e.g->set_flts_targeted_here(f);
    } else {
        e.f->set_flts_targeted_here(f);
    }
    pay_4_units(f, WPT_LOAD);
    f->master = 1;
    builder::append_row(m, f);

    const THR_POS_TYPE& base_pos = b->pos;
    const point base_pt{edge_clamp(base_pos.x), edge_clamp(base_pos.y)};
    // The out point is three sectors off the base on each axis, on the side away from P.
    const point out{edge_clamp(base_pos.x < P.x ? base_pos.x - 3 : base_pos.x + 3),
                    edge_clamp(base_pos.y < P.y ? base_pos.y - 3 : base_pos.y + 3)};
    // The near point lies short of P on the out side, 15 sectors at sea and 3 otherwise. A sea
    // strike point lies a further 12 sectors short of P at altitude 120, so the supply group is
    // never overflown. A ground strike is flown at 60, and an air one at the meeting altitude.
    const point near = short_point(P, out, e.medium == MEDIUM_SEA ? 15 : 3);
    point strike{edge_clamp(P.x), edge_clamp(P.y)};
    int strike_alt = P.alt;
    if (e.medium == MEDIUM_SEA) {
        strike = short_point(P, near, 12);
        strike_alt = 120;
    } else if (e.medium == MEDIUM_GROUND) {
        strike_alt = 60;
    }
    const point home = short_point(base_pos, near, 3);
    // Seven waypoints: take-off, five minutes out, the near point five minutes before the meeting,
    // the strike at A, the near point five minutes after, home five minutes before landing, then
    // landing.
    add_wpt(f, 0, base_pt, base_pos.alt, base_pos.x_off, base_pos.y_off, ACT_TAKEOFF, takeoff);
    add_wpt(f, 1, out, 10, 0, 0, ACT_NONE, takeoff + 300);
    add_wpt(f, 2, near, 10, 0, 0, ACT_NONE, A - 300);
    add_wpt(f, 3, strike, strike_alt, 0, 0, ACT_NONE, A);
    add_wpt(f, 4, near, 10, 0, 0, ACT_NONE, A + 300);
    add_wpt(f, 5, home, 10, 0, 0, ACT_NONE, landing - 300);
    add_wpt(f, 6, base_pt, base_pos.alt, base_pos.x_off, base_pos.y_off, ACT_LANDING, landing);

    // The mission is counted only once it is fully built.
    m->synchronize(1);
    ++Qty_Pl_Ms;
    ++Num_Missions;
    for (int i = 0; i < m->count; ++i)
        Load_Default(m->number, i);

    // An escort flight and then a WW flight join this mission, each only while the base still has
    // room.
    if (safe_2_add_miss(base_pos)) {
        add_flight(2, side, b->site_id, table_index, TASK_ESCORT);
        if (safe_2_add_miss(base_pos))
            add_flight(2, side, b->site_id, table_index, TASK_WW);
    }
    return m;
}

int gen_AI_splyintc_mssns(int show)
{
    // The owned-unit scope spans the whole pass, so every Create_Intc_Mission walk in it reads
    // owned_units::current().
    owned_units::scope units;
    int sides = 0;
    for (int s = 0; s < ALLEG_SIDES; ++s)
        if (has_airbase(s) > 0)
            ++sides;
    const long total = 2L * sides;
    long done = 0;
    if (show != 0)
        progress_box(0, "Adding Intercept Missions");

    for (int s = 0; s < ALLEG_SIDES; ++s) {
        if (has_airbase(s) == 0)
            continue;
        bool hostile[ALLEG_SIDES] = {};
        for (int i = 0; i < ALLEG_SIDES; ++i)
            hostile[i] = intc_hostile(i, s);

        // The centre is the average position of the side's airbases. Hostile sites are ranked by
        // their distance from it.
        long sx = 0, sy = 0, n = 0;
        for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
            if (Airbase[i] != nullptr && Airbase[i]->allegiance == s) {
                sx += Airbase[i]->pos.x;
                sy += Airbase[i]->pos.y;
                ++n;
            }
        THR_POS_TYPE centre;
        centre.x = static_cast<int32_t>(sx / n);
        centre.y = static_cast<int32_t>(sy / n);

        auto listed = [&](base* const* table, int qty) {
            std::vector<site_dist> list;
            for (int i = 0; i < qty && i < MAX_BASE_TABLE && static_cast<int>(list.size()) < MAX_LISTED; ++i) {
                base* b = table[i];
                if (b != nullptr && b->allegiance >= 0 && b->allegiance < ALLEG_SIDES && hostile[b->allegiance])
                    list.push_back({b, static_cast<int32_t>(distance(centre, b->pos))});
            }
            return list;
        };
        // made is shared by both lists. Airbases are attacked first, then ports.
        int made = 0;
        std::vector<site_dist> airbases = listed(Airbase, airbase_qty);
        attack_list(s, airbases, AIRBASE_LIMIT, &made, &done, total, show != 0);
        std::vector<site_dist> ports = listed(Port, port_qty);
        attack_list(s, ports, PORT_LIMIT, &made, &done, total, show != 0);
    }
    if (show != 0)
        progress_box(1);
    return 1;
}
