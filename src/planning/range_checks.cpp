/*
 * Decides whether a new air mission's aircraft reach a target, either straight from the base or by
 * way of a tanker. One path collects a side's tanker waypoints that lie within an aircraft type's
 * full range into the caller's table with refuel_points. within_range then tests a target against
 * half the range, measured from the start or from one of those points. The other path searches
 * tanker missions in plane_miss by their time on station and their refuelling point. It then tests
 * out-and-back distances against a figure of reach, either for one figure with air_reach or flight
 * by flight from a base's aircraft with mission_reach.
 */
#include "planning/range_checks.h"

#include "model/allocation.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/time_distance.h"

namespace {

// A waypoint widened to a theatre position whose sixth field is 0.
THR_POS_TYPE widened(const FULL_WYPT_TYPE& w)
{
    return THR_POS_TYPE{w.x, w.y, w.alt, w.x_off, w.y_off, 0};
}

// The waypoint that gives a tanker flight's refuelling point, null when none.
const FULL_WYPT_TYPE* tanker_point(const flight* f)
{
    // Only the first MAX_WPTS slots are read, whatever wpt_count says.
    const int n = f->wpt_count < MAX_WPTS ? f->wpt_count : MAX_WPTS;
    for (int i = 0; i < n; ++i)
        if (f->wpts[i] != nullptr && f->wpts[i]->action == ACT_PATROL_LOOP)
            return f->wpts[i];
    // With no patrol loop, the last-but-one waypoint is used, e.g. wpts[3] of five. A route of one
    // or two waypoints gives none.
    if (n > 2)
        return f->wpts[n - 2];
    return nullptr;
}

}  // namespace

int ac_full_range(mobiletypes type)
{
    if (!valid_ac_type(type))
        return 0;
    return AC[type].range_max;
}

int refuel_points(allegiances side, const FULL_WYPT_TYPE** points, int capacity,
                  THR_POS_TYPE start, mobiletypes aircraft)
{
    for (int i = 0; i < capacity; ++i)
        points[i] = nullptr;
    // An invalid type gives 0, which keeps only places at the start itself.
    const long range = ac_full_range(aircraft);
    int count = 0;
    // Every qualifying place is looked at, and the range filter runs before
    // the capacity is applied, so the table keeps the first `capacity` places
    // in reach in flight-list order and is never written past its end.
    for (dblink* n = flts_start; n != nullptr && count < capacity; n = n->next) {
        const auto* f = static_cast<const flight*>(n);
        if (f->task != TASK_REFUEL || f->allegiance != side)
            continue;
        const FULL_WYPT_TYPE* w = tanker_point(f);
        if (w == nullptr)
            continue;
        // A place exactly at the range is kept; only a greater distance is skipped.
        if (range < distance(start, widened(*w)))
            continue;
        points[count++] = w;
    }
    return count;
}

int within_range(THR_POS_TYPE from, THR_POS_TYPE to, const FULL_WYPT_TYPE* const* points,
                 int count, WPT_THR_POS_TYPE* via, int range, bool check_range)
{
    if (!check_range)
        return 1;
    // The halving is integer division: a range of 301 gives 150, and a target 150 away is not
    // direct.
    const long half = range / 2;
    if (distance(from, to) < half) {
        if (via != nullptr)
            via->x = -1;
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        if (points[i] == nullptr)
            continue;
        // Only the point's distance to the target counts here; the distance from `from` to the
        // point is not checked.
        if (distance(widened(*points[i]), to) < half) {
            if (via != nullptr)
                *via = WPT_THR_POS_TYPE{points[i]->x, points[i]->y, points[i]->alt, points[i]->x_off,
                                        points[i]->y_off, 0};
            return 1;
        }
    }
    return 0;
}

int within_range(THR_POS_TYPE from, const Target_Site* site, const FULL_WYPT_TYPE* const* points,
                 int count, WPT_THR_POS_TYPE* via, int range, bool check_range)
{
    return within_range(from, site->pos, points, count, via, range, check_range);
}

namespace {

// Each tanker search pass moves the take-off this much later.
constexpr long kTankerStep = 1200;
// The mission type of a tanker's patrol.
constexpr int kRefuellerPatrol = 8;

}  // namespace

bool patrol_window(const plane_mission* tanker, long* from, long* to)
{
    const flight* f = tanker->count > 0 ? tanker->flights[0] : nullptr;
    if (f == nullptr || f->wpt_count < 1 || f->wpts[0] == nullptr ||
        f->wpts[f->wpt_count - 1] == nullptr)
        return false;
    *from = wpt_digital(f->wpts[0]);
    *to = wpt_digital(f->wpts[f->wpt_count - 1]);
    // A patrol that lands past midnight keeps its landing as a time of the
    // next day, below its take-off: it is on station until then, not never.
    if (*to < *from)
        *to += 86400;
    return true;
}

bool refuelling_point(const plane_mission* tanker, THR_POS_TYPE* at)
{
    const flight* f = tanker->count > 0 ? tanker->flights[0] : nullptr;
    if (f == nullptr)
        return false;
    // Waypoint 1 is taken only for routes of three or more waypoints; a shorter route falls back
    // to the flight's own position.
    if (f->wpt_count > 2 && f->wpts[1] != nullptr)
        *at = extract_pos(*f->wpts[1]);
    else
        *at = f->pos;
    return true;
}

bool search_tanker(int before, int side, THR_POS_TYPE farthest, long* takeoff, tanker_choice* out,
                   const plane_mission* except)
{
    auto candidate = [&](const plane_mission* t, long* from, long* to) {
        return t != nullptr && t != except && t->allegiance == side &&
               t->mis_type == kRefuellerPatrol && patrol_window(t, from, to);
    };
    // This bounds the search. With no candidate it stays -1, and the first pass ends the search.
    long latest_end = -1;
    for (int i = 0; i < before; ++i) {
        long from = 0, to = 0;
        if (candidate(plane_miss[i], &from, &to) && to > latest_end)
            latest_end = to;
    }
    // This is set once any candidate's window is missed and is never cleared, so passes go on
    // until the take-off passes latest_end.
    bool out_of_time = false;
    for (;;) {
        *takeoff += kTankerStep;
        // A tanker whose point lies 10000 or more from the farthest point is never chosen.
        long best = 10000;
        for (int i = 0; i < before; ++i) {
            const plane_mission* t = plane_miss[i];
            long from = 0, to = 0;
            if (!candidate(t, &from, &to))
                continue;
            // Both ends of the window count as on station.
            if (*takeoff < from || *takeoff > to) {
                out_of_time = true;
                continue;
            }
            THR_POS_TYPE point;
            if (!refuelling_point(t, &point))
                continue;
            const long d = distance(point, farthest);
            if (d < best) {
                best = d;
                out->mission = t;
                out->point = point;
            }
        }
        // out->mission is read to tell whether a tanker was found, so it must come in null, as
        // tanker_choice starts. Example: take-off 36000 and one window 37000–40000. Pass one moves
        // the take-off to 37200, which is inside, so that tanker is chosen.
        if (out->mission != nullptr)
            return true;
        if (!out_of_time || *takeoff > latest_end)
            return false;
    }
}

bool reaches_through_tanker(long out, long back, long reach)
{
    return out + back <= reach;
}

int air_reach(THR_POS_TYPE from, THR_POS_TYPE to, long reach, int side, long takeoff,
              WPT_THR_POS_TYPE* via)
{
    const long out = distance(from, to);
    // Example: reach 600 and a target 300 away is direct, since 600 ≤ 600.
    if (2 * out <= reach) {
        if (via != nullptr)
            via->x = -1;
        return 1;
    }
    tanker_choice tanker;
    // takeoff is a copy, so the later take-off the search settles on stays inside this call.
    if (!search_tanker(Qty_Pl_Ms, side, to, &takeoff, &tanker) ||
        !reaches_through_tanker(out, distance(tanker.point, to), reach))
        return 0;
    if (via != nullptr)
        *via = WPT_THR_POS_TYPE{tanker.point.x, tanker.point.y, tanker.point.alt, tanker.point.x_off,
                                tanker.point.y_off, 0};
    return 2;
}

int mission_reach(const base* b, THR_POS_TYPE to, const std::vector<asked_flight>& flights, int side,
                  long takeoff, WPT_THR_POS_TYPE* via)
{
    if (b == nullptr)
        return 0;
    aircraft_trial trial(b);
    // Every flight starts at b's position, so one distance serves them all.
    const long out = distance(b->pos, to);
    bool refuelled = false;
    THR_POS_TYPE point{};
    for (const asked_flight& f : flights) {
        // Example: with out 400, the need is 800 directly, or 550 once a tanker 150 from the
        // target is arranged.
        const long need = refuelled ? out + distance(point, to) : 2 * out;
        const int got = trial.take(f.task, f.want, need);
        if (got == 1)
            continue;
        // No aircraft at all, or none that reaches while a tanker is
        // already arranged: the builder refuses the flight.
        if (got == 0 || refuelled)
            return 0;
        const long reach = trial.reach(f.task, f.want).reach;
        // A target beyond the figure even one way cannot be helped by a tanker on the way back.
        if (out > reach)
            return 0;
        // Each search starts from the mission's take-off and leaves the caller's value unchanged.
        long t = takeoff;
        tanker_choice tanker;
        if (!search_tanker(Qty_Pl_Ms, side, to, &t, &tanker) ||
            !reaches_through_tanker(out, distance(tanker.point, to), reach) ||
            trial.take(f.task, f.want, out + distance(tanker.point, to)) != 1)
            return 0;
        refuelled = true;
        point = tanker.point;
    }
    if (via != nullptr) {
        if (refuelled)
            *via = WPT_THR_POS_TYPE{point.x, point.y, point.alt, point.x_off, point.y_off, 0};
        else
            via->x = -1;
    }
    return refuelled ? 2 : 1;
}
