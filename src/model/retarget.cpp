// Target recomputation from a flight's own route: the strike waypoint (or
// the waypoint farthest from home), the nearest hostile site to it, and the
// flight targeted from there.
#include <climits>
#include <cstring>

#include "model/alleg_array.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/targeting.h"
#include "model/target.h"
#include "model/timeslots.h"
#include "kit/helpers.h"
#include "model/lists.h"
#include "model/time_distance.h"

namespace {

THR_POS_TYPE pos_of(const FULL_WYPT_TYPE* w)
{
    return extract_pos(*w);
}

// Side s is hostile to side own: in a campaign by the alliance attitudes,
// otherwise every other side. A side without attitudes (no side, or no
// campaign rows) treats every other side as hostile.
bool hostile(int own, int s)
{
    if (s < 0 || s > 5 || s == own)
        return false;
    if (Global_Mode == 1 && own >= 0 && own < ALLEG_SIDES && Alleg_Array[own] != nullptr)
        return Alleg_Array[own][s + 1] < 0;
    return true;
}

}  // namespace

int flight::set_target()
{
    if (tgt_area_specified) {
        // The named target site must still exist; when it does not, the
        // flight's targeting is left as it is and the user is told.
        if (find_named_site(tgt_area_type, tgt_area_name) == nullptr) {
            targeting_trouble("The flight's target site no longer exists.");
            return 0;
        }
        for (int k = 0; k < 6; ++k)
            Set_Assigned_Tgt(k, nullptr);
        for (ATTK_ROUTE_TYPE*& r : attk_routes) {
            delete r;
            r = nullptr;
        }
        attk_routes_qty = 0;
        tgt_area_specified = 0;
        attk_pattern_specified = 0;
        delete[] tgt_area_name;
        tgt_area_name = nullptr;
        delete tgt_area_pos;
        tgt_area_pos = nullptr;
    }

    if (task != 1 && task != 2 && task != 3 && task != 7 && task != 11) {
        for (int i = 0; i < wpt_count; ++i) {
            int& a = wpts[i]->action;
            if (a == 8 || a == 3 || a == 4)
                a = 0;
        }
        drop_mission_target(this);
        return 1;
    }

    if (mission == nullptr || mission->mis_type == -1) {
        targeting_trouble("The flight's mission has no type.");
        return 0;
    }
    if (wpt_count < 1) {
        targeting_trouble("The flight has no waypoints.");
        return 0;
    }
    const int own = allegiance;
    auto enemy = [own](int side) { return hostile(own, side); };

    // Strike waypoint: the first strike-target waypoint, else the one
    // farthest from the home airbase (from waypoint 0 when the airbase is
    // unknown).
    int w = -1;
    for (int i = 0; i < wpt_count; ++i)
        if (wpts[i]->action == 8) {
            w = i;
            break;
        }
    if (w < 0) {
        const base* home = find_airbase(home_base);
        const THR_POS_TYPE ref = home != nullptr ? home->pos : pos_of(wpts[0]);
        long best = -1;
        for (int i = 0; i < wpt_count; ++i) {
            const long d = distance(ref, pos_of(wpts[i]));
            if (d > best) {
                best = d;
                w = i;
            }
        }
    }
    const THR_POS_TYPE at = pos_of(wpts[w]);

    Target_Site* nearest = nullptr;
    long best = LONG_MAX;
    auto consider = [&](Target_Site* s) {
        if (s == nullptr || !hostile(own, s->allegiance))
            return;
        const long d = distance(at, s->pos);
        if (d < best) {
            best = d;
            nearest = s;
        }
    };
    for (int i = 0; i < airbase_qty; ++i)
        consider(Airbase[i]);
    if (mission->mis_type != 3) {
        for (int i = 0; i < port_qty; ++i)
            if (Port[i] != nullptr && Port[i]->edge == 0)
                consider(Port[i]);
        for (int i = 0; i < other_tgt_qty; ++i)
            consider(Target[i]);
    }
    if (nearest == nullptr && (task == 1 || task == 11)) {
        // The site only centres the search for an enemy ground group, and a
        // side with no hostile site has no hostile group either: the flight
        // ends as after a search that finds none (a convoy attack of a side
        // hostile to nobody carries such a Wild Weasel pair).
        set_attack_routes(this, 2);
        if (task == 11)
            mobile_strike_pattern(this);
        return 1;
    }
    if (nearest == nullptr) {
        targeting_trouble("No hostile site lies near the flight's route.");
        return 0;
    }

    switch (task) {
    case 2:
    case 3: {
        delete tgt_area_pos;
        tgt_area_pos = new THR_POS_TYPE(nearest->pos);
        drop_mission_target(this);
        wpts[w]->action = 8;
        if (w > 1)
            wpts[w - 1]->action = 3;
        tgt_area_type = nearest->kind;
        delete[] tgt_area_name;
        tgt_area_name = new char[std::strlen(nearest->name) + 1];
        std::strcpy(tgt_area_name, nearest->name);
        const int aircraft = count < 6 ? count : 6;
        if (!strike_assignment(this, nearest, 0, aircraft, false)) {
            targeting_trouble("The target site has no structure to attack.");
            return 0;
        }
        Set_Tgt_Area_Specified(1);
        if (assigned[0] != nullptr)
            set_attack_routes(this, attack_kind_from_route(assigned[0]->type));
        break;
    }
    case 1:
        ground_group_search(this, nearest->pos.x, nearest->pos.y, true, enemy);
        break;
    case 11:
        if (!ground_group_search(this, nearest->pos.x, nearest->pos.y, false, enemy))
            mobile_strike_pattern(this);
        break;
    case 7: {
        ship_mission* found = nullptr;
        long far = LONG_MAX;
        for (int i = 0; i < Qty_Sh_Ms; ++i) {
            ship_mission* m = ship_miss[i];
            if (m == nullptr || !hostile(own, m->allegiance) || m->count < 1 || m->groups[0] == nullptr)
                continue;
            const long d = distance(at, m->groups[0]->pos);
            if (d < far) {
                far = d;
                found = m;
            }
        }
        if (found == nullptr) {
            targeting_trouble("No hostile sea mission for the anti-ship flight.");
            return 0;
        }
        drop_mission_target(this);
        tgt_mission = found->number;
        tgt_index = 0;
        for (int s = 0; s < found->count && s < MAX_MEMBERS; ++s)
            if (found->groups[s] != nullptr && found->groups[s]->task == 12) {
                tgt_index = s;
                break;
            }
        set_attack_routes(this, 5);
        break;
    }
    default:
        break;
    }
    return 1;
}
