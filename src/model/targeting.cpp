// Flight targeting from a given site: strike flights get one structure of
// the site per aircraft, defence-suppression and mobile-strike flights an
// enemy ground group near it, the interceptors and anti-ship flights of the
// kill missions the enemy mission's flight or group; every attacking flight
// gets the routes of its attack pattern.
#include "model/targeting.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "model/attack_patterns.h"
#include "kit/helpers.h"
#include "kit/msgbox.h"

namespace {

constexpr int RUNWAY = 48;

// Null counts as unusable, and the excluded types are the ones tgt_type_hidden names.
bool usable(const target* t)
{
    return t != nullptr && t->type != 49 && t->type != 83 && t->type != 84;
}

// Clamps target_qty into 0..MAX_SITE_TGTS so that the loops over targets never index past the
// array; a negative count gives 0.
int structure_count(const Target_Site* s)
{
    int n = s->target_qty;
    return n < 0 ? 0 : (n > MAX_SITE_TGTS ? MAX_SITE_TGTS : n);
}

// The caller owns the copy and frees it with delete[], as set_area_name does.
char* copy_string(const char* s)
{
    const size_t n = std::strlen(s);
    char* out = new char[n + 1];
    std::memcpy(out, s, n + 1);
    return out;
}

void set_area_pos(flight* f, const THR_POS_TYPE& pos)
{
    // The flight owns a heap copy of the position; the old one is freed before the new one is
    // made.
    delete f->tgt_area_pos;
    f->tgt_area_pos = new THR_POS_TYPE(pos);
}

void set_area_name(flight* f, const char* name)
{
    delete[] f->tgt_area_name;
    f->tgt_area_name = copy_string(name);
}

}  // namespace

void targeting_trouble(const char* why)
{
    corner_write("Trouble Targeting!");
    const char* lines[2] = {"Trouble Targeting!", why};
    OK_Box(lines, 2, 1);
}

// Fills slots from..to-1, with from raised to 0 and to lowered to 6, so (-2, 9) works on slots
// 0..5. It returns true only when every slot in that range holds a structure. Otherwise the slots
// this call filled are emptied again, while slots it never filled keep what they held.
bool strike_assignment(flight* f, Target_Site* site, int from, int to, bool capture_rule)
{
    if (from < 0)
        from = 0;
    if (to > 6)
        to = 6;
    const int n = structure_count(site);
    bool runway_mode = false;
    bool filled[6] = {};
    auto assign = [&](int k, target* t) {
        f->Set_Assigned_Tgt(k, t);
        // filled is read back from assigned, so a slot that Set_Assigned_Tgt left empty does not
        // count as filled by this call.
        filled[k] = f->assigned[k] != nullptr;
    };

    // Pass 1: free, intact (unless the site's status is 1) structures; once
    // slot 0 took a runway, only runways.
    for (int k = from; k < to; ++k) {
        for (int i = 0; i < n; ++i) {
            target* t = site->targets[i];
            if (!usable(t) || t->is_targeted() != 0)
                continue;
            // A site with status 1 lets damaged structures into the first pass; otherwise only
            // structures at strength 100 are taken.
            if (site->status != 1 && site->strengths[i] != 100)
                continue;
            if (runway_mode && t->type != RUNWAY)
                continue;
            // The capture rule keeps runways out of the first pass only; the fallback passes below
            // may still assign one.
            if (capture_rule && t->type == RUNWAY)
                continue;
            assign(k, t);
            // Runway mode is decided by slot 0 alone, so when from is above 0 it never begins.
            if (k == 0 && t->type == RUNWAY)
                runway_mode = true;
            break;
        }
    }
    auto give_first = [&](int k, auto accept) {
        // Each slot takes the first accepted structure in site order and stops there.
        for (int i = 0; i < n && f->assigned[k] == nullptr; ++i)
            if (usable(site->targets[i]) && accept(site->targets[i]))
                assign(k, site->targets[i]);
    };
    // The first fallback prefers structures nobody attacks; the second accepts any usable one, so
    // aircraft may share a structure.
    if (!runway_mode) {
        for (int k = from; k < to; ++k)
            if (f->assigned[k] == nullptr)
                give_first(k, [](target* t) { return t->is_targeted() == 0; });
        for (int k = from; k < to; ++k)
            if (f->assigned[k] == nullptr)
                give_first(k, [](target*) { return true; });
    } else {
        // In runway mode only runways fill the remaining slots, even runways already attacked.
        for (int k = from; k < to; ++k)
            if (f->assigned[k] == nullptr)
                give_first(k, [](target* t) { return t->type == RUNWAY; });
    }
    bool whole = true;
    for (int k = from; k < to; ++k)
        if (f->assigned[k] == nullptr)
            whole = false;
    if (!whole) {
        // No half-made targeting: the slots this call filled give their
        // structures up again before the failure is reported.
        for (int k = from; k < to; ++k)
            if (filled[k])
                f->Set_Assigned_Tgt(k, nullptr);
    }
    return whole;
}

// Maps a structure type to attack kind 2, 3 or 1, for example 55 to 2, 36 to 3 and 58 to 1. Unlike
// attack_kind_from_route, type 12 gives 3 here, and the types listed for 2 give 2 here where the
// route mapping gives 1.
int attack_kind_from_site(int t)
{
    if ((t >= 50 && t <= 57) || t == 59 || (t >= 72 && t <= 82))
        return 2;
    if ((t >= 0 && t <= 5) || t == 7 || t == 8 || t == 10 || t == 12 || t == 13 || t == 14 ||
        (t >= 16 && t <= 20) || t == 25 || t == 29 || (t >= 34 && t <= 47) || (t >= 62 && t <= 67) ||
        t == 69)
        return 3;
    // The rest, and the mobile bridge (58) like its twin (61): laydown.
    return 1;
}

int attack_kind_from_route(int t)
{
    if ((t >= 0 && t <= 5) || t == 7 || t == 8 || t == 10 || t == 13 || t == 14 ||
        (t >= 16 && t <= 20) || t == 25 || t == 29 || (t >= 34 && t <= 47) || (t >= 62 && t <= 67) ||
        t == 69)
        return 3;
    return 1;
}

// Existing route entries are reused and missing ones allocated; all six are then overwritten with
// the pattern's routes for kind k.
void set_attack_routes(flight* f, int k)
{
    f->attk_kind = k;
    f->attk_routes_qty = 6;
    for (int v = 0; v < 6; ++v) {
        if (f->attk_routes[v] == nullptr)
            f->attk_routes[v] = new ATTK_ROUTE_TYPE;
        *f->attk_routes[v] = Get_Attk_Route(k, v);
    }
    f->Set_Attk_Pattern_Specified(1);
}

// Removes the flight from the targeted-here table of the mission member it attacked, then resets
// its target to (0, 0).
void drop_mission_target(flight* f)
{
    if (f->tgt_mission != 0 || f->tgt_index != 0) {
        mission* m = find_mission(f->tgt_mission);
        if (flight* t = mission_flight(m, f->tgt_index))
            t->clear_flts_targeted_here(f);
        else if (group* g = mission_group(m, f->tgt_index))
            g->clear_flts_targeted_here(f);
    } else {
        // (0, 0) may still be member 0 of mission 0: whatever records the
        // flight as its attacker gives the record up (copies, as each clear
        // takes the entry off the list walked).
        for (flight* t : std::vector<flight*>(f->held_by_flts))
            t->clear_flts_targeted_here(f);
        for (group* g : std::vector<group*>(f->held_by_grps))
            g->clear_flts_targeted_here(f);
    }
    f->tgt_mission = 0;
    f->tgt_index = 0;
}

// Aircraft types 0, 3, 23 and 29 take variant 1 and every other type variant 2; the pattern is
// rebuilt after the variant is set.
void mobile_strike_pattern(flight* f)
{
    const int a = f->ac_type;
    f->attk_variant = (a == 0 || a == 3 || a == 23 || a == 29) ? 1 : 2;
    f->reset_attack_pattern();
}

namespace {

bool in_list(int type, std::initializer_list<int> list)
{
    for (int v : list)
        if (v == type)
            return true;
    return false;
}

bool long_range_air_defence(int t)
{
    return in_list(t, {68, 54, 69, 55});
}

bool air_defence(int t)
{
    // Long-range air defence is a subset of air defence, so a weasel accepts it in every phase.
    return long_range_air_defence(t) || in_list(t, {62, 53, 49, 63});
}

bool mobile_target(int t)
{
    return in_list(t, {58, 71, 49, 63, 50, 64, 51, 65, 66, 67, 57, 56, 59, 61, 52, 53, 54, 55, 62, 68, 69});
}

}  // namespace

bool ground_group_search(flight* f, int x, int y, bool weasel, const std::function<bool(int)>& enemy)
{
    // phase 0: same sector; 1: within h (first sweep only, long-range
    // air defence for weasels); 2: within h up to 200.
    for (int sweep = 0; sweep < 2; ++sweep) {
        for (int phase = 0; phase < 3; ++phase) {
            if (phase == 1 && sweep == 1)
                continue;
            const int h_first = phase == 0 ? 0 : 4;
            const int h_last = phase == 0 ? 0 : (phase == 1 ? 24 : 200);
            for (int h = h_first; h <= h_last; h += 4) {
                for (int i = 0; i < Qty_Gr_Ms; ++i) {
                    ground_mission* m = ground_miss[i];
                    if (m == nullptr || !enemy(m->allegiance))
                        continue;
                    for (int s = 0; s < m->count && s < MAX_MEMBERS; ++s) {
                        group* g = m->groups[s];
                        if (g == nullptr)
                            continue;
                        if (sweep == 0 && g->get_is_targeted() != 0)
                            continue;
                        const int dx = std::abs(g->pos.x - x), dy = std::abs(g->pos.y - y);
                        // The box is square: both distances must be within h, so dx 8, dy 0 and dx
                        // 8, dy 8 both enter at h 8.
                        if (dx > h || dy > h)
                            continue;
                        const bool fits = weasel ? (phase == 1 ? long_range_air_defence(g->unit_type)
                                                               : air_defence(g->unit_type))
                                                 : mobile_target(g->unit_type);
                        if (!fits)
                            continue;
                        // The old target's table gives up the flight before the new mission and
                        // member are recorded and the group's table takes it.
                        drop_mission_target(f);
                        f->tgt_mission = m->number;
                        f->tgt_index = s;
                        set_area_pos(f, g->pos);
                        g->set_flts_targeted_here(f);
                        set_attack_routes(f, 2);
                        if (!weasel)
                            mobile_strike_pattern(f);
                        return true;
                    }
                }
            }
        }
    }
    set_attack_routes(f, 2);
    return false;
}

Target_Site* find_named_site(int tgt_area_type, const char* name)
{
    if (name == nullptr)
        return nullptr;
    // Only the part before the first CR or LF is compared, and its length must equal the site
    // name's length. "Depot\r\n" finds "Depot" but not "Depot 2".
    size_t len = std::strcspn(name, "\r\n");
    auto same = [&](const Target_Site* s) {
        return s != nullptr && std::strlen(s->name) == len && std::strncmp(s->name, name, len) == 0;
    };
    // The kind picks the array; any kind other than airfield or port searches Target.
    if (tgt_area_type == SITE_AIRFIELD) {
        for (int i = 0; i < airbase_qty; ++i)
            if (same(Airbase[i]))
                return Airbase[i];
    } else if (tgt_area_type == SITE_PORT) {
        for (int i = 0; i < port_qty; ++i)
            if (same(Port[i]))
                return Port[i];
    } else {
        for (int i = 0; i < other_tgt_qty; ++i)
            if (same(Target[i]))
                return Target[i];
    }
    return nullptr;
}

namespace {

// The ingress offset of a lead structure's angle; false for no move.
bool ingress_offset(int a, int& dx, int& dy)
{
    // Angles from -180 to 360 map to a step of up to 4 in x and y, and the first matching row
    // wins. For example, 100 gives (-4, 2), and 0 matches no row, so it gives no move.
    struct row { int lo, hi, dx, dy; };
    static const row rows[] = {
        {1, 44, -2, -4},    {45, 45, -3, -3},    {46, 89, -4, -2},     {90, 90, -4, 0},
        {91, 134, -4, 2},   {135, 135, -3, 3},   {136, 179, -2, 4},    {180, 180, 0, -4},
        {-180, -180, 0, -4}, {181, 225, 2, 4},   {-179, -135, 2, 4},   {226, 269, 4, 2},
        {-134, -91, 4, 2},  {270, 270, 4, 0},    {-90, -90, 4, 0},     {271, 314, 4, -2},
        {-89, -46, 4, -2},  {315, 315, 4, -4},   {-45, -45, 4, -4},    {316, 359, 2, -4},
        {-44, -1, 2, -4},   {360, 360, 0, 4},
    };
    for (const row& r : rows) {
        if (a >= r.lo && a <= r.hi) {
            dx = r.dx;
            dy = r.dy;
            return true;
        }
    }
    return false;
}

Target_Site* site_of(int n, int kind)
{
    // An index outside its array's count gives null rather than an out-of-range read.
    if (kind == SITE_AIRFIELD)
        return (n >= 0 && n < airbase_qty) ? Airbase[n] : nullptr;
    if (kind == SITE_PORT)
        return (n >= 0 && n < port_qty) ? Port[n] : nullptr;
    return (n >= 0 && n < other_tgt_qty) ? Target[n] : nullptr;
}

}  // namespace

// Tasks 1 and 11 search for enemy ground groups around pos, with any other allegiance counted as
// enemy. Tasks 2 and 3 strike site n. Other tasks change nothing. The method returns 0 on every
// path; failures are shown to the user through targeting_trouble.
int flight::set_target(int n, THR_POS_TYPE pos, int kind, coord* c)
{
    auto any_other_side = [this](int side) { return side != allegiance; };
    switch (task) {
    case 1:
        ground_group_search(this, pos.x, pos.y, true, any_other_side);
        return 0;
    case 11:
        ground_group_search(this, pos.x, pos.y, false, any_other_side);
        return 0;
    case 2:
    case 3:
        break;
    default:
        return 0;
    }

    Target_Site* site = site_of(n, kind);
    if (site == nullptr) {
        targeting_trouble("The target site does not exist.");
        return 0;
    }
    // A new target site: no slot keeps a structure of the previous one.
    for (int k = 0; k < 6; ++k)
        Set_Assigned_Tgt(k, nullptr);
    drop_mission_target(this);
    set_area_pos(this, pos);
    // Airfield and port kinds are kept as given; any other kind takes the site's own kind.
    tgt_area_type = (kind == SITE_AIRFIELD || kind == SITE_PORT) ? kind : site->kind;
    set_area_name(this, site->name);
    const bool capture = mission != nullptr && mission->mis_type == 22;
    // One slot per aircraft, at most six: a flight of 4 fills slots 0..3.
    const int aircraft = count < 6 ? count : 6;
    // If the assignment fails, the area position and name stay set but the area is not marked as
    // specified.
    if (!strike_assignment(this, site, 0, aircraft, capture)) {
        targeting_trouble("The target site has no structure to attack.");
        return 0;
    }
    Set_Tgt_Area_Specified(1);
    const target* lead = assigned[0];
    if (lead != nullptr)
        set_attack_routes(this, attack_kind_from_site(lead->type));

    for (int i = 0; i < wpt_count; ++i) {
        if (wpts[i]->action != 3)
            continue;
        // c receives the old position of the last ingress waypoint, before any move, so the
        // mission can find matching waypoints in other flights.
        if (c != nullptr) {
            c->x = wpts[i]->x;
            c->y = wpts[i]->y;
        }
        int dx = 0, dy = 0;
        // With a lead angle of 100 and a next waypoint at (200, 300), the ingress point moves to
        // (196, 302).
        if (lead != nullptr && lead->extra3 != 0 && i + 1 < wpt_count &&
            ingress_offset(lead->extra3, dx, dy)) {
            wpts[i]->x = wpts[i + 1]->x + dx;
            wpts[i]->y = wpts[i + 1]->y + dy;
        }
    }
    return 0;
}

// Returns 1 for the mission types it handles and 0 for the rest.
int plane_mission::set_target(int n, THR_POS_TYPE pos, int kind)
{
    const int members = count < MAX_MEMBERS ? count : MAX_MEMBERS;
    switch (mis_type) {
    case 3: case 4: case 11: case 22: case 23: {
        coord c;
        c.x = -1;
        bool moved = false;
        for (int i = 0; i < members; ++i) {
            flight* f = flights[i];
            if (f == nullptr || !(f->task == 1 || f->task == 2 || f->task == 3 || f->task == 11))
                continue;
            f->set_target(n, pos, kind, &c);
            // c is shared by every flight in the loop, so it holds the old ingress of the last
            // flight that had one.
            if (f->task == 2 && c.x != -1)
                moved = true;
        }
        if (!moved)
            return 1;
        // The other flights follow the strike flights' new ingress point.
        const FULL_WYPT_TYPE* ingress = nullptr;
        // The new ingress is the first action-3 waypoint of the first strike flight that has one.
        for (int i = 0; i < members && ingress == nullptr; ++i) {
            flight* f = flights[i];
            if (f == nullptr || f->task != 2)
                continue;
            for (int k = 0; k < f->wpt_count; ++k) {
                if (f->wpts[k]->action == 3) {
                    ingress = f->wpts[k];
                    break;
                }
            }
        }
        if (ingress == nullptr)
            return 1;
        for (int i = 0; i < members; ++i) {
            flight* f = flights[i];
            if (f == nullptr || f->task == 2)
                continue;
            for (int k = 0; k < f->wpt_count; ++k) {
                // Only the first waypoint at the old ingress coordinates is moved in each
                // non-strike flight.
                if (f->wpts[k]->x == c.x && f->wpts[k]->y == c.y) {
                    f->wpts[k]->x = ingress->x;
                    f->wpts[k]->y = ingress->y;
                    break;
                }
            }
        }
        return 1;
    }
    case 9:
    case 12: {
        int slot = 0;
        mission* target_m = nullptr;
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            if (plane_miss[i] != nullptr && plane_miss[i]->number == n) {
                target_m = plane_miss[i];
                break;
            }
        if (target_m != nullptr) {
            auto* pm = static_cast<plane_mission*>(target_m);
            // The member index is the first fighter-type member (tasks 4, 5 or 6) of mission n, or
            // 0 when there is none or mission n is absent.
            for (int s = 0; s < pm->count && s < MAX_MEMBERS; ++s) {
                const flight* t = pm->flights[s];
                if (t != nullptr && (t->task == 4 || t->task == 5 || t->task == 6)) {
                    slot = s;
                    break;
                }
            }
        }
        for (int i = 0; i < members; ++i) {
            flight* f = flights[i];
            if (f == nullptr || f->task != 8)
                continue;
            drop_mission_target(f);
            f->tgt_mission = n;
            f->tgt_index = slot;
        }
        return 1;
    }
    case 16: {
        ship_mission* convoy = nullptr;
        for (int i = 0; i < Qty_Sh_Ms; ++i)
            if (ship_miss[i] != nullptr && ship_miss[i]->number == n) {
                convoy = ship_miss[i];
                break;
            }
        // Each anti-ship flight takes the first convoy group of task 12 whose index differs from
        // the previous flight's. With such groups at 1 and 3, the flights take 1, 3 and then 1.
        // With none, a flight keeps index 0.
        int previous = -1;
        for (int i = 0; i < members; ++i) {
            flight* f = flights[i];
            if (f == nullptr || f->task != 7)
                continue;
            drop_mission_target(f);
            f->tgt_mission = n;
            f->tgt_index = 0;
            set_attack_routes(f, 5);
            if (convoy != nullptr) {
                for (int s = 0; s < convoy->count && s < MAX_MEMBERS; ++s) {
                    const group* g = convoy->groups[s];
                    if (g != nullptr && g->task == 12 && s != previous) {
                        f->tgt_index = s;
                        break;
                    }
                }
            }
            previous = f->tgt_index;
        }
        return 1;
    }
    default:
        return 0;
    }
}

// Non-strike flights return 1 unchanged. The site is found again by its stored name and kind, and
// from and to are clamped to 0..6. Direction 1 fills slots from..to-1. Direction -1 empties slots
// from-1 down to to, so (4, 2) empties slots 3 and 2. Any other direction changes nothing. The
// method returns 0 only when the site is gone or growth fails.
int flight::resize_targeting(int direction, int from, int to)
{
    if (task != 2 && task != 3)
        return 1;
    Target_Site* site = find_named_site(tgt_area_type, tgt_area_name);
    if (site == nullptr) {
        targeting_trouble("The flight's target site no longer exists.");
        return 0;
    }
    if (from < 0)
        from = 0;
    if (from > 6)
        from = 6;
    if (to < 0)
        to = 0;
    if (to > 6)
        to = 6;
    if (direction == 1) {
        if (!strike_assignment(this, site, from, to, false)) {
            targeting_trouble("The target site has no structure to attack.");
            return 0;
        }
    } else if (direction == -1) {
        // The structure that slot k held may be any of the site's structures, so every one is
        // asked to drop the record (this, k).
        const int n = structure_count(site);
        for (int k = from - 1; k >= to; --k) {
            for (int i = 0; i < n; ++i)
                if (site->targets[i] != nullptr)
                    site->targets[i]->clear_courter(this, static_cast<char>(k));
            // The slot gives up its structure as well, so that no slot keeps
            // a structure that no longer records it as an attacker.
            Set_Assigned_Tgt(k, nullptr);
        }
    }
    return 1;
}
