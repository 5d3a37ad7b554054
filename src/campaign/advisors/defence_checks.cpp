// The checks that defend the reviewed side: a site the enemy strikes with
// too little air defence, a surveillance or tanker patrol the enemy hunts,
// a convoy the enemy hunts, and the side's own strikes into defended
// targets.
#include <algorithm>
#include <vector>

#include "campaign/advisors/review.h"
#include "campaign/advisors/site_status.h"
#include "campaign/mission_builder.h"
#include "kit/keys_cursor.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "planning/add_flights.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace advisors {

namespace {

// The number of defenders a site should have. Ground air-defence units already on missions count
// toward it, as do aircraft in CAP missions flying from the site.
inline constexpr int DEFENCE_NEED = 3;
// A convoy whose first task-0 group holds more than this many units is not reported as in danger.
inline constexpr int CONVOY_ESCORT_LIMIT = 2;
// In the same seconds as waypoint times: 28800 is eight hours past the clock.
inline constexpr long LOOK_AHEAD = 28800;
// Distance per hour, used to turn the time left before the meeting into a reach for the CAP bases.
inline constexpr double INTERCEPTOR_SPEED = 600.0;

// A membership test on a fixed list of unit types.
bool wild_weasel_type(int type)
{
    static const int types[] = {0,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 16, 18,
                                23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// Guards every per-type array index in this file.
bool valid_type(int type)
{
    return type >= 0 && type < NUM_UNIT_TYPES;
}

// The count of aircraft that can join a flight: walks of the candidates,
// each counted once, stopping when the count with those already there
// reaches the target, or else holding it at six once it passes six.
struct joiners {
    // The number of joiners found so far, across both walks.
    int k = 0;
    // Indexes already counted, so a unit met in both the homed and the standing list counts once.
    std::vector<int> counted;

    template <class Pred>
    void walk(const std::vector<int>& list, Pred ok, int have, int target)
    {
        for (int i : list) {
            const FULL_MOBILE_TYPE* u = Mobile[i];
            if (u == nullptr || !ok(*u) || std::find(counted.begin(), counted.end(), i) != counted.end())
                continue;
            counted.push_back(i);
            ++k;
            // For example, have 2 and target 5: the walk stops once the third joiner is counted.
            if (k + have >= target)
                return;
            if (k > FLIGHT_LIMIT) {
                k = FLIGHT_LIMIT;
                return;
            }
        }
    }
};

// Missions are shown one higher than they are stored: stored number 0 reads "Mission 1".
std::string number_text(int mission_number)
{
    return std::to_string(mission_number + 1);
}

}  // namespace

// Weighs the first site in the sector of m's strike target that the review has not yet examined.
// The examined flags are shared with strike_into_trap, so a sector already weighed by either check
// is skipped. Returns false on cancel or when a window is opened.
bool review::underdefended_site(plane_mission* m)
{
    const flight* f = first_flight_with(m, {TASK_STRIKE, TASK_SEAD_STRIKE});
    if (f == nullptr || f->tgt_area_pos == nullptr)
        return true;
    const THR_POS_TYPE t = *f->tgt_area_pos;
    for (size_t k = 0; k < sites.size(); ++k) {
        Target_Site* x = sites[k];
        if (!same_sector(x->pos, t))
            continue;
        if (examined[k])
            return true;
        examined[k] = 1;

        // Only units that are OK count. Those on missions count toward the need, and the free ones
        // are tallied per type.
        const std::vector<int>& here = units.ground_ad_at(x->pos);
        int on_missions = 0;
        int free_of_type[NUM_UNIT_TYPES] = {};
        for (int i : here) {
            const FULL_MOBILE_TYPE* u = Mobile[i];
            if (u->status != UNIT_OK || !valid_type(u->type))
                continue;
            if (u->mission != -1)
                ++on_missions;
            else
                ++free_of_type[u->type];
        }
        // This site is already well defended, so the check moves on to the next site in the same
        // sector.
        if (on_missions >= DEFENCE_NEED)
            continue;

        // Picks the lowest type whose free units, added to on_missions, reach the need. For
        // example, with on_missions 1, a type with two free units reaches 3 and is chosen.
        int type = -1;
        for (int ty = 0; ty < NUM_UNIT_TYPES && type == -1; ++ty)
            if (free_of_type[ty] + on_missions >= DEFENCE_NEED)
                type = ty;
        // The reserve pass ignores status. It counts free units in list order, and the first type
        // to reach the need wins.
        if (type == -1 && reserves_allowed()) {
            int counted[NUM_UNIT_TYPES] = {};
            for (int i : here) {
                const FULL_MOBILE_TYPE* u = Mobile[i];
                if (u->mission != -1 || !valid_type(u->type))
                    continue;
                if (++counted[u->type] + on_missions >= DEFENCE_NEED) {
                    type = u->type;
                    break;
                }
            }
        }

        const std::string kind = tgt_area_type_long(x->kind);
        const std::string heading = "Underdefended " + kind + "!";
        const std::string our_site = std::string("Our site ") + x->name + " is poorly defended";
        const bool airfield = x->kind == SITE_AIRFIELD;
        // The ground advisor offers an air-defence mission when a type was found, or the site's
        // info when none was found and the site is not an airfield. The air advisor hands an
        // airfield with no ground type to cap_path. Every other case returns true without a box.
        if (type != -1 && medium == MEDIUM_GROUND) {
            const int a = ask({heading, " ", our_site, "and would be an easy target for the enemy. There are",
                               "unassigned ground air defense assets available in the",
                               "area.  Shall I assign these units to active air", "defense of the site?"});
            if (a == 0)
                return false;
            if (a == 1)
                requested(Create_Mission(MEDIUM_GROUND, side, MT_AIR_DEFENSE, type, x->pos));
            set_mouse(0);
        } else if (type == -1 && !airfield && medium == MEDIUM_GROUND) {
            const int a = ask({heading, " ", our_site, "and would be an easy target for the enemy.",
                               "There are no available ground assets!", "Would you like to see the site's info?"});
            if (a == 0)
                return false;
            if (a == 1) {
                // Opening the site's info returns false, so the review stops and that window comes
                // forward.
                see_site_status(x);
                return false;
            }
        } else if (type == -1 && airfield && medium == MEDIUM_AIR) {
            return cap_path(x, on_missions);
        }
        return true;
    }
    return true;
}

// The air advisor's answer for a poorly defended airfield: fighters for a CAP when the side's CAPs
// from this site fall short, otherwise the base's info.
bool review::cap_path(Target_Site* x, int on_missions)
{
    int sum = 0;
    // Sums the aircraft of the side's CAP missions that start from this site, stopping as soon as
    // the need is met.
    for (int i = 0; i < Qty_Pl_Ms && on_missions + sum < DEFENCE_NEED; ++i) {
        const plane_mission* p = plane_miss[i];
        if (p == nullptr || p->allegiance != side || p->mis_type != MT_CAP || p->start_site != x->site_id)
            continue;
        for (int j = 0; j < p->count && j < MAX_MEMBERS && on_missions + sum < DEFENCE_NEED; ++j)
            if (p->flights[j] != nullptr)
                sum += p->flights[j]->count;
    }
    if (on_missions + sum >= DEFENCE_NEED)
        return true;

    int chosen = -1;
    int per_type[NUM_UNIT_TYPES] = {};
    // Takes the first OK fighter whose type count, added to the defenders already counted, reaches
    // the need. Create_Mission receives that unit's index.
    for (int i : units.standing_at(x->pos)) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (u->status != UNIT_OK || !is_fighter(*u) || !valid_type(u->type))
            continue;
        if (++per_type[u->type] + on_missions + sum >= DEFENCE_NEED) {
            chosen = i;
            break;
        }
    }

    // Fighters the builder would not make a patrol of are no fighters to
    // assign.
    if (chosen != -1 && !Air_Mission_Builds(side, MT_CAP, x->pos, x->pos, -1, -1, -1, -1))
        chosen = -1;
    const std::string kind = tgt_area_type_long(x->kind);
    const std::string our_site = std::string("Our site ") + x->name + " is poorly defended";
    // Either box returns false on cancel, and the info box also returns false after opening the
    // view.
    if (chosen != -1) {
        const int a = ask({"Underdefended " + kind + "!", " ", our_site,
                           "and would be an easy target for the enemy. There are",
                           "unassigned fighters at the base.  Shall I assign these", "units to a CAP mission?"});
        if (a == 0)
            return false;
        if (a == 1)
            requested(Create_Mission(MEDIUM_AIR, side, MT_CAP, chosen, x->pos));
        return true;
    }
    const int a = ask({"      Underdefended Airbase!        ", " ", our_site,
                       "and would be an easy target for the enemy. There are",
                       "no available ground assets or fighters at the base!", "Would you like to see the base's info?"});
    if (a == 0)
        return false;
    if (a == 1) {
        see_site_status(x);
        return false;
    }
    return true;
}

// m is a hunting mission. An AWACS kill threatens the side's AWACS and JSTARS patrols, and a
// refueller kill threatens its refueller patrols. Each patrol whose lead waypoint the intercept
// flight passes over is weighed in turn, so one call can show several boxes.
bool review::flight_in_danger(plane_mission* m)
{
    const flight* h = first_flight_with(m, {TASK_INTCPT});
    if (h == nullptr)
        return true;
    for (int pi = 0; pi < Qty_Pl_Ms; ++pi) {
        plane_mission* p = plane_miss[pi];
        if (p == nullptr || p->allegiance != side)
            continue;
        const int pt = p->mis_type;
        const bool candidate = (m->mis_type == MT_AWACS_KILL && (pt == MT_AWACS_PATROL || pt == MT_JSTARS_PATROL)) ||
                               (m->mis_type == MT_REFUELLER_KILL && pt == MT_REFUELLER_PATROL);
        if (!candidate || p->count == 0 || p->flights[0] == nullptr || p->flights[0]->wpt_count == 0 ||
            p->flights[0]->wpts[0] == nullptr)
            continue;
        const FULL_WYPT_TYPE& w = *p->flights[0]->wpts[0];
        bool hunted_here = false;
        for (int k = 0; k < h->wpt_count && k < MAX_WPTS; ++k)
            if (h->wpts[k] != nullptr && h->wpts[k]->x == w.x && h->wpts[k]->y == w.y)
                hunted_here = true;
        if (!hunted_here)
            continue;

        // escort totals the aircraft in escort flights. g is the last escort flight with room
        // below FLIGHT_LIMIT, or -1.
        int escort = 0;
        int g = -1;
        for (int j = 0; j < p->count && j < MAX_MEMBERS; ++j) {
            const flight* f = p->flights[j];
            if (f == nullptr || f->task != TASK_ESCORT)
                continue;
            escort += f->count;
            if (f->count < FLIGHT_LIMIT)
                g = j;
        }
        const int hunters = h->count;
        // Fewer hunters than escorts ends the whole check, so later patrols are not weighed
        // against this hunter.
        if (hunters < escort)
            return true;

        const int b = p->start_site;
        // An escort flight takes only aircraft of its own type: with one to
        // strengthen, fighters of other types cannot join it and count as
        // none, so that the advisor never offers an escort it cannot add.
        const int joining_type = g != -1 ? p->flights[g]->ac_type : -1;
        auto joins = [joining_type](const FULL_MOBILE_TYPE& u) {
            return is_fighter(u) && (joining_type == -1 || u.type == joining_type);
        };
        // The target of hunters + 1 asks for enough joiners to outnumber the hunters. For example,
        // with hunters 4 and escort 2, the walk stops after 3 joiners.
        joiners k;
        k.walk(units.homed_at(b), joins, escort, hunters + 1);
        // The standing aircraft at the patrol's base are only walked when the homed ones still
        // leave the escort unable to outnumber the hunters.
        if (k.k + escort <= hunters && reserves_allowed()) {
            const int ab = airbase_index(b);
            if (ab != -1)
                k.walk(units.standing_at(Airbase[ab]->pos), joins, escort, hunters + 1);
        }

        const char* what = pt == MT_AWACS_PATROL ? "AEW" : pt == MT_JSTARS_PATROL ? "JSTARS" : "refueller";
        const std::string question = k.k == 0  ? "Would you like to see this mission?"
                                     : g != -1 ? "Would you like me to strengthen its escort?     "
                                               : "Would you like me add an escort flight?";
        const int a = ask({"Flight in Danger!", " ",
                           std::string("Intelligence indicates that the ") + what + " flight (Mission " +
                               number_text(p->number) + ")",
                           "may have a difficult time in its current location.", question});
        if (a == 0)
            return false;
        // With nobody to add, yes opens the mission view and stops the review.
        if (a == 1 && k.k == 0) {
            see_air_mission(p, pi);
            return false;
        }
        if (a == 1) {
            // A flight holds six aircraft: the count asked never passes the
            // room left in it. The builder may add nothing (a base that
            // cannot pay, a full zone, aircraft of another type than the
            // flight's): the user is told.
            if (g != -1) {
                const flight* escort_flight = p->flights[g];
                const int before = escort_flight->count;
                // The count asked is clamped to the room left: a flight of 4 with 5 joiners asks
                // for 2.
                const int got = add_aircraft_to_flight(std::min(k.k, FLIGHT_LIMIT - before), side, b, pi, g);
                // The add refuses only when the base's zone has no room for
                // the aircraft.
                if (got == 0)
                    refusal({"No aircraft have been added:", "too many units are under way",
                             "in the area of the base."});
                else if (escort_flight->count <= before)
                    refusal("No aircraft have been added.");
                // accepted is called after either refusal message as well as after a real
                // addition.
                accepted();
            } else {
                // A new escort flight holds at most FLIGHT_LIMIT aircraft.
                added(add_flight(std::min(k.k, FLIGHT_LIMIT), side, b, pi, TASK_ESCORT) != 0,
                      "No flight has been added.");
            }
        }
    }
    return true;
}

// m is a mission with an antiship flight. That flight's tgt_mission names the convoy. Only the
// side's own convoys are weighed, each once per review through convoys_seen.
bool review::convoy_in_danger(plane_mission* m)
{
    int fi = -1;
    for (int j = 0; j < m->count && j < MAX_MEMBERS && fi == -1; ++j)
        if (m->flights[j] != nullptr && m->flights[j]->task == TASK_ANTISHIP)
            fi = j;
    if (fi == -1)
        return true;
    const flight* f = m->flights[fi];

    int ci = -1;
    for (int i = 0; i < Qty_Sh_Ms && ci == -1; ++i)
        if (ship_miss[i] != nullptr && ship_miss[i]->number == f->tgt_mission)
            ci = i;
    if (ci == -1)
        return true;
    ship_mission* c = ship_miss[ci];
    if (c->allegiance != side ||
        std::find(convoys_seen.begin(), convoys_seen.end(), c->number) != convoys_seen.end())
        return true;
    // Beyond the cap the convoy is not recorded, so it can be asked about again from another
    // hunting mission.
    if (static_cast<int>(convoys_seen.size()) < MAX_CONVOYS_SEEN)
        convoys_seen.push_back(c->number);

    // Only the first task-0 group is looked at. More than CONVOY_ESCORT_LIMIT units in it means
    // the convoy is left alone.
    for (int j = 0; j < c->count && j < MAX_MEMBERS; ++j) {
        if (c->groups[j] != nullptr && c->groups[j]->task == 0) {
            if (c->groups[j]->count > CONVOY_ESCORT_LIMIT)
                return true;
            break;
        }
    }
    if (c->count == 0 || c->groups[0] == nullptr || f->wpt_count == 0)
        return true;

    // Where the convoy will be: the mean of its next waypoints within the
    // look-ahead.
    const group* g = c->groups[0];
    // world_status_conf[1] is scaled by 3600 into the seconds that waypoint times use.
    const long clock_hour = world_status_conf[1] * 3600L;
    const int first = std::max(g->cur_wpt, 0);
    int end = first;
    // end stops at the first waypoint, counting from the current one, that is timed after the
    // look-ahead.
    while (end < g->wpt_count && g->Get_waypoint_time_digital(end) <= clock_hour + LOOK_AHEAD)
        ++end;
    THR_POS_TYPE expected = g->pos;
    // For example, waypoints at x 100 and 300 give an expected x of 200.
    if (end > first) {
        long sx = 0, sy = 0;
        int n = 0;
        for (int k = first; k < end; ++k)
            if (g->wpts[k] != nullptr) {
                sx += g->wpts[k]->x;
                sy += g->wpts[k]->y;
            }
        n = end - first;
        expected.x = static_cast<int32_t>(sx / n);
        expected.y = static_cast<int32_t>(sy / n);
    } else if (first >= 0 && first < g->wpt_count && g->wpts[first] != nullptr) {
        expected = extract_pos(*g->wpts[first]);
    }

    // Where to meet the hunters: the waypoint before their nearest one.
    int nearest = -1;
    long best = 0;
    // Finds the hunters' waypoint nearest the expected position. The first one wins ties.
    for (int k = 0; k < f->wpt_count && k < MAX_WPTS; ++k) {
        if (f->wpts[k] == nullptr)
            continue;
        const long d = distance(extract_pos(*f->wpts[k]), expected);
        if (nearest == -1 || d < best) {
            nearest = k;
            best = d;
        }
    }
    if (nearest == -1)
        return true;
    // The meeting point is one waypoint earlier, so the CAP arrives before the attack. It falls
    // back to the nearest waypoint when that is the first or the earlier slot is null.
    int ii = nearest > 0 ? nearest - 1 : nearest;
    if (f->wpts[ii] == nullptr)
        ii = nearest;
    const FULL_WYPT_TYPE& iw = *f->wpts[ii];
    const THR_POS_TYPE meet = extract_pos(iw);
    WPT_TIME_TYPE when;
    when.hour = iw.hour;
    when.minute = iw.minute;
    when.second = iw.second;
    const long t_meet = digital_time(when);
    // Range is the hours until the meeting, counted from the clock plus world_status_conf[2]
    // minutes, times INTERCEPTOR_SPEED. For example, 2 hours gives 1200 before the RANGE_LIMIT
    // cap. A past meeting gives a negative range, and then no base is close enough.
    double range = static_cast<double>(t_meet - (clock_hour + world_status_conf[2] * 60L)) / 3600.0 * INTERCEPTOR_SPEED;
    if (range > RANGE_LIMIT)
        range = RANGE_LIMIT;

    int chosen = -1;
    // Takes the first side base in table order that lies within range, has two fighters and passes
    // the builder check.
    for (int i = 0; i < airbase_qty && chosen == -1; ++i) {
        const base* b = Airbase[i];
        if (b == nullptr || b->allegiance != side || !(static_cast<double>(distance(b->pos, meet)) < range))
            continue;
        // Homed fighters are counted up to 2. Reserves add fighters standing at the base that are
        // not homed there in OK status.
        int found = std::min(units.homed_fighter_count(b->site_id), 2);
        if (found < 2 && reserves_allowed()) {
            for (int u : units.standing_at(b->pos)) {
                const FULL_MOBILE_TYPE& unit = *Mobile[u];
                const bool homed_here = unit.status == UNIT_OK && ::homed_at(unit, b->site_id);
                if (is_fighter(unit) && !homed_here && ++found >= 2)
                    break;
            }
        }
        // Offered only where the builder would build the patrol.
        if (found >= 2 && Air_Mission_Builds(side, MT_INTC, b->pos, meet, i, m->number, fi, t_meet))
            chosen = i;
    }

    const std::string convoy = "Intelligence reports that the convoy (Mission " + number_text(c->number) + ")";
    int a;
    if (chosen != -1)
        a = ask({"Convoy in Danger!", " ", convoy, "is extremely vulnerable in its current location.",
                 std::string("We have air assets at ") + Airbase[chosen]->name,
                 "that can provide CAP.  Would you like me to assign them?"});
    else
        a = ask({"Convoy in Danger!", " ", convoy, "is extremely vulnerable in its current location.",
                 "We have no air assets in range.", "Would you like to see this mission?"});
    if (a == 0)
        return false;
    // With no base in range, yes opens the convoy's mission view and stops the review.
    if (a == 1 && chosen == -1) {
        see_sea_mission(c, ci);
        return false;
    }
    if (a == 1)
        requested(Create_Mission(MEDIUM_AIR, side, MT_INTC, -1, Airbase[chosen]->pos, meet, chosen, m->number, fi,
                                 t_meet, 1));
    return true;
}

// Weighs the side's strike m against enemy ground air defence in its target sector, using the last
// strike or SEAD-strike flight. If that sector was already examined, here or by
// underdefended_site, it returns without a box.
bool review::strike_into_trap(plane_mission* m, int index)
{
    int weasels = 0;
    const flight* f = nullptr;
    for (int j = 0; j < m->count && j < MAX_MEMBERS; ++j) {
        const flight* fl = m->flights[j];
        if (fl == nullptr)
            continue;
        if (fl->task == TASK_WW)
            weasels += fl->count;
        if (fl->task == TASK_STRIKE || fl->task == TASK_SEAD_STRIKE)
            f = fl;
    }
    if (f == nullptr || f->tgt_area_pos == nullptr || f->tgt_area_name == nullptr)
        return true;
    const THR_POS_TYPE t = *f->tgt_area_pos;

    bool met = false;
    // Unexamined sites in the sector are marked until one already examined is met. Once one is
    // met, the check stops.
    for (size_t k = 0; k < sites.size(); ++k) {
        if (!same_sector(sites[k]->pos, t))
            continue;
        if (examined[k])
            met = true;
        else if (!met)
            examined[k] = 1;
    }
    if (met)
        return true;

    int defence = 0;
    // Adds up the units of enemy air-defence groups standing in the target's sector.
    for (int i = 0; i < Qty_Gr_Ms; ++i) {
        const ground_mission* g = ground_miss[i];
        if (g == nullptr || g->allegiance == side || g->mis_type != MT_AIR_DEFENSE)
            continue;
        for (int j = 0; j < g->count && j < MAX_MEMBERS; ++j)
            if (g->groups[j] != nullptr && same_sector(g->groups[j]->pos, t))
                defence += g->groups[j]->count;
    }
    // An undefended target, or as many weasels as defenders, needs no warning.
    if (defence == 0 || weasels >= defence)
        return true;
    // The joiner target is at least 2, so with one defender and no weasels the walk looks for two.
    if (defence < 2)
        defence = 2;

    const int b = m->start_site;
    auto weasel = [](const FULL_MOBILE_TYPE& u) { return wild_weasel_type(u.type); };
    joiners k;
    // The walk starts at m's start site: homed weasel types first, then aircraft standing at the
    // base when reserves are allowed.
    k.walk(units.homed_at(b), weasel, weasels, defence);
    if (k.k + weasels < defence && reserves_allowed()) {
        const int ab = airbase_index(b);
        if (ab != -1)
            k.walk(units.standing_at(Airbase[ab]->pos), weasel, weasels, defence);
    }

    const std::string heading = "Strike Mission " + number_text(m->number) + " Headed into a Trap!";
    const std::string no_support = "!Currently No Wild Weasel Support for this mission!!!";
    const std::string defended = std::string(f->tgt_area_name) + " is well defended";
    if (k.k > 0) {
        // The second line warns of missing support only when m has no weasel aircraft at all.
        const int a = ask({heading, weasels == 0 ? no_support : std::string(" "), defended,
                           "by enemy anti-air ground units. There are unassigned",
                           "Wild Weasel aircraft available at the originating base.",
                           "Shall I assign these units to an escort flight?"});
        if (a == 0)
            return false;
        if (a == 1) {
            // The new flight is clamped to FLIGHT_LIMIT aircraft, and added reports when nothing
            // was made.
            added(add_flight(std::min(k.k, FLIGHT_LIMIT), side, b, index, TASK_WW) != 0,
                  "No flight has been added.");
        }
        return true;
    }
    const int a = ask({heading, " ", defended, "by enemy anti-air ground units.",
                       weasels == 0 ? no_support : "  The assigned Wild Weasel flight may not be enough.  ",
                       "Would you like to see this mission?"});
    if (a == 0)
        return false;
    // Yes opens the strike's mission view and stops the review so that window comes forward.
    if (a == 1) {
        see_air_mission(m, index);
        return false;
    }
    return true;
}

}  // namespace advisors
