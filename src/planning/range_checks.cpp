#include "planning/range_checks.h"

#include "model/flight.h"
#include "model/lists.h"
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
    const int n = f->wpt_count < MAX_WPTS ? f->wpt_count : MAX_WPTS;
    for (int i = 0; i < n; ++i)
        if (f->wpts[i] != nullptr && f->wpts[i]->action == ACT_PATROL_LOOP)
            return f->wpts[i];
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
    const long half = range / 2;
    if (distance(from, to) < half) {
        if (via != nullptr)
            via->x = -1;
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        if (points[i] == nullptr)
            continue;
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
