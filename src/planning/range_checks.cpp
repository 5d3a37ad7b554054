#include "planning/range_checks.h"

#include "model/flight.h"
#include "model/lists.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/time_distance.h"

namespace {

constexpr int ACTION_PATROL_LOOP = 7;

// A waypoint widened to a theatre position whose sixth field is 0.
THR_POS_TYPE widened(const FULL_WYPT_TYPE& w)
{
    const WPT_THR_POS_TYPE f = wpt_pos_fields(w);
    return THR_POS_TYPE{f.x, f.y, f.alt, f.x_off, f.y_off, 0};
}

// The waypoint that gives a tanker flight's refuelling point, null when none.
const FULL_WYPT_TYPE* tanker_point(const flight* f)
{
    const int n = f->wpt_count < MAX_WPTS ? f->wpt_count : MAX_WPTS;
    for (int i = 0; i < n; ++i)
        if (f->wpts[i] != nullptr && f->wpts[i]->action == ACTION_PATROL_LOOP)
            return f->wpts[i];
    if (n > 2)
        return f->wpts[n - 2];
    return nullptr;
}

}  // namespace

WPT_THR_POS_TYPE wpt_pos_fields(const FULL_WYPT_TYPE& w)
{
    WPT_THR_POS_TYPE p;
    p.x = w.x;
    p.y = w.y;
    p.alt = w.alt;
    p.x_off = w.x_off;
    p.y_off = w.y_off;
    return p;
}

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
                *via = wpt_pos_fields(*points[i]);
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
