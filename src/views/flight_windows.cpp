#include "views/flight_windows.h"

#include <algorithm>

#include "model/flight.h"
#include "model/mission.h"
#include "model/tables.h"
#include "model/time_distance.h"

namespace {

enum tasks { ESCORT, WW, STRIKE, SEADSTRK, REFUEL, AWACS, JSTAR, ANTISHIP, INTCPT, EECM, RESCUE,
             MOB_STRK, SUPPLY };

// Tasks offered by mission type 0 to 23.
const std::vector<int> kTaskTable[24] = {
    {INTCPT},
    {INTCPT, ESCORT, WW, EECM},
    {INTCPT, ESCORT, WW},
    {INTCPT, ESCORT, WW, STRIKE, SEADSTRK, EECM},
    {INTCPT, ESCORT, WW, STRIKE, SEADSTRK, EECM},
    {SUPPLY, ESCORT},
    {INTCPT, ESCORT, WW, EECM, AWACS},
    {INTCPT, ESCORT, WW, EECM, JSTAR},
    {INTCPT, ESCORT, WW, EECM, REFUEL},
    {INTCPT, ESCORT, WW, EECM},
    {INTCPT},
    {INTCPT, ESCORT, WW, STRIKE, EECM},
    {INTCPT, ESCORT, WW, EECM},
    {ESCORT, WW},
    {INTCPT},
    {INTCPT, ESCORT, WW, STRIKE, EECM},
    {ESCORT, WW, EECM, ANTISHIP},
    {ESCORT, WW, SUPPLY},
    {},
    {},
    {},
    {},
    {ESCORT, WW, MOB_STRK, EECM, SUPPLY},
    {INTCPT, ESCORT, WW, MOB_STRK, EECM},
};

}  // namespace

int offered_tasks(int mis_type, int* flags)
{
    if (mis_type < 0 || mis_type >= 24)
        return 0;
    for (int t : kTaskTable[mis_type])
        flags[t] = 1;
    return static_cast<int>(kTaskTable[mis_type].size());
}

int offered_actions(const flight* f, int w, int* flags)
{
    const int n = f->wpt_count;
    std::vector<int> acts;
    if (w == 0)
        acts = {n == 1 ? 14 : 1};
    else if (w == n - 1)
        acts = {2};
    else
        switch (f->task) {
        case ESCORT:
        case REFUEL:
        case AWACS:
        case JSTAR:
        case INTCPT:
            acts = {0, 5, 6};
            break;
        case STRIKE:
        case SEADSTRK:
        case ANTISHIP:
            acts = {0, 3, 4, 5, 8};
            break;
        default:
            acts = {0, 5};
            break;
        }
    if (w > 1 && w != n - 1 && f->wpts[w - 1]->action == 6)
        acts.push_back(7);
    for (int a : acts)
        flags[a] = 1;
    return static_cast<int>(acts.size());
}

std::vector<long> route_times(flight* f)
{
    const int n = f->wpt_count;
    std::vector<long> t(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        t[i] = i == 0 ? f->Get_waypoint_time_digital(0) : time_on_route(f->Get_waypoint_time_digital(i), t[0]);
    return t;
}

namespace {

long hour_below(long t)
{
    return (t >= 0 ? t : t - 3599) / 3600 * 3600;
}

}  // namespace

strip_band flight_strip_band(const plane_mission* m)
{
    strip_band b;
    long first = 0, last = 0;
    bool any = false;
    for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i) {
        flight* f = m->flights[i];
        if (f == nullptr || f->wpt_count < 1)
            continue;
        const int hour = f->Get_waypoint_time(0).hour;
        b.start = hour < 8 ? 0 : hour < 16 ? 28800 : 57600;
        for (long t : route_times(f)) {
            first = any ? std::min(first, t) : t;
            last = any ? std::max(last, t) : t;
            any = true;
        }
    }
    b.end = b.start + 28799;
    // The routes' whole hours where they do not fit in the eight hours.
    if (any && first < b.start)
        b.start = hour_below(first);
    if (any && last > b.end + 1)
        b.end = hour_below(last - 1) + 3599;
    return b;
}

int strip_x(long t, const strip_band& b, int x0)
{
    const long span = b.end - b.start > 0 ? b.end - b.start : 28799;
    return x0 + static_cast<int>((t - b.start) * (305.0 / static_cast<double>(span)));
}

std::vector<coord> strip_points(flight* f, const strip_band& b, int x0, int y0)
{
    const int n = f->wpt_count;
    std::vector<long> t = route_times(f);
    // A waypoint timed before the one after it is drawn at that one's time.
    for (int i = 1; i < n; ++i)
        if (t[i] < t[i - 1])
            t[i - 1] = t[i];
    std::vector<coord> pts(n);
    for (int i = 0; i < n; ++i) {
        pts[i].x = strip_x(t[i], b, x0);
        const double a = f->wpts[i]->alt * 100.0;
        pts[i].y = static_cast<int>(a < 1000 ? y0 - a * 0.026 : y0 - 26 - (a - 1000) * 0.0008333);
    }
    return pts;
}

namespace {

// The columns a label takes, with the raised text's shadow a column either
// side.
struct label_span {
    int left, right;
};

int left_of(const row_label& l, int justify)
{
    return justify < 0 ? l.x : justify > 0 ? l.x - l.width + 1 : l.x - l.width / 2;
}

label_span span_at(const row_label& l, int left)
{
    return {left - 1, left + l.width};
}

// Whether s leaves a column clear of every span laid out.
bool clear_of(const std::vector<label_span>& laid, const label_span& s)
{
    return std::all_of(laid.begin(), laid.end(),
                       [&s](const label_span& p) { return s.right + 1 < p.left || p.right + 1 < s.left; });
}

}  // namespace

std::vector<std::optional<int>> lay_out_labels(const std::vector<row_label>& labels, int lo, int hi)
{
    std::vector<std::optional<int>> out(labels.size());
    std::vector<label_span> laid;
    // A time moved off its point keeps a blank glyph's width from the
    // others, so that it does not read as part of the one beside it.
    constexpr int kMovedGap = 4;
    // The times laid out so far, in the route's order, which they keep
    // along the row: a landing never reads before its take-off.
    std::vector<size_t> times;
    auto span_of = [&](size_t k) { return span_at(labels[k], *out[k]); };
    for (size_t i = 0; i < labels.size(); ++i) {
        const row_label& l = labels[i];
        if (l.hour_mark)
            continue;
        const int after = times.empty() ? lo - 1 : span_of(times.back()).right + 1;
        auto fits = [&](int left, int gap) {
            const label_span s = span_at(l, left);
            return s.left - gap > after && s.right <= hi && s.left >= lo;
        };
        const int own = left_of(l, l.justify), other = left_of(l, -l.justify);
        std::optional<int> at;
        if (fits(own, 0))
            at = own;
        else if (fits(other, 0))
            at = other;
        // Both sides meet the time before it or pass the row's ends: the
        // nearest place along the row where it shows whole and clear.
        for (int d = 1; !at && d <= hi - lo; ++d)
            for (int left : {own + d, own - d})
                if (!at && fits(left, kMovedGap))
                    at = left;
        if (at) {
            out[i] = at;
            times.push_back(i);
            continue;
        }
        // No room after the times before it: it ends at the row's end, and
        // those before it go left as far as they must, each to its own or
        // its other side where that is far enough, else just clear. A row
        // too full for them all (more times than it can hold) has them run
        // over each other at its start rather than lose one.
        out[i] = std::max(lo + 1, hi - l.width);
        times.push_back(i);
        for (size_t k = times.size() - 1; k > 0; --k) {
            const label_span next = span_of(times[k]);
            const row_label& p = labels[times[k - 1]];
            auto clear_before = [&](int left, int gap) {
                const label_span s = span_at(p, left);
                return s.left >= lo && s.right + 1 + gap < next.left;
            };
            if (span_at(p, *out[times[k - 1]]).right + 1 < next.left)
                break;
            const int p_own = left_of(p, p.justify), p_other = left_of(p, -p.justify);
            int left = next.left - 2 - kMovedGap - p.width;
            if (clear_before(p_own, 0))
                left = p_own;
            else if (clear_before(p_other, 0))
                left = p_other;
            out[times[k - 1]] = std::max(left, lo + 1);
        }
    }
    for (size_t k : times)
        laid.push_back(span_of(k));
    for (size_t i = 0; i < labels.size(); ++i) {
        const row_label& l = labels[i];
        const int left = left_of(l, l.justify);
        // An hour mark is flat: it needs its own columns within the row.
        if (!l.hour_mark || left < lo || left + l.width - 1 > hi || !clear_of(laid, span_at(l, left)))
            continue;
        out[i] = left;
        laid.push_back(span_at(l, left));
    }
    return out;
}

gauge_scale fuel_gauge_scale(const flight* f)
{
    gauge_scale s;
    if (f->ac_type < 0 || f->ac_type >= NUM_AC_TYPES)
        return s;
    const AC_DATA_TYPE& ac = AC[f->ac_type];
    // A tank adds a share of the difference between the ranges; a type whose
    // internal range is the larger gains nothing and keeps its internal range.
    const long internal = ac.range_internal;
    const long extra = std::max(0L, static_cast<long>(ac.range_max) - internal);
    const long cap = std::max(internal, static_cast<long>(ac.range_max));
    long c = internal;
    for (int p = 0; p < NUM_PYLONS && c < cap; ++p) {
        if (f->pylons[p] == 27)
            c += extra / 4;
        else if (f->pylons[p] == 28)
            c += extra / 2;
        if (c >= cap)
            c = cap;
    }
    s.capacity = c;
    s.h = internal != 0 ? static_cast<double>(c) / internal * 25 : 1;
    return s;
}

std::vector<gauge_band> gauge_bands(double used, double h)
{
    std::vector<gauge_band> bands;
    if (used <= 0)
        return bands;
    const int top = static_cast<int>(used * h);
    const int b90 = static_cast<int>(0.9 * h);
    const int full = static_cast<int>(h);
    bands.push_back({0, std::min(top, b90), 119});
    if (top > b90)
        bands.push_back({b90, std::min(top, full), 44});
    if (top > full)
        bands.push_back({full, top, 4});
    return bands;
}

void profile_span(long first, long last, long* start, long* end)
{
    if (first % 3600 < 240) {
        first -= 240;
        if (first < 0)
            first -= 3600;
    }
    *start = first / 3600 * 3600;
    if (last % 3600 > 3360)
        last += 240;
    *end = (last / 3600 + 1) * 3600;
}
