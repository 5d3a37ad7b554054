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

constexpr double kStripScale = 305.0 / 28799.0;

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

strip_band flight_strip_band(const plane_mission* m)
{
    strip_band b;
    for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i) {
        flight* f = m->flights[i];
        if (f == nullptr || f->wpt_count < 1)
            continue;
        const int hour = f->Get_waypoint_time(0).hour;
        b.start = hour < 8 ? 0 : hour < 16 ? 28800 : 57600;
    }
    b.end = b.start + 28799;
    return b;
}

int strip_x(long t, const strip_band& b, int x0)
{
    return x0 + static_cast<int>((t - b.start) * kStripScale);
}

std::vector<coord> strip_points(flight* f, const strip_band& b, int x0, int y0)
{
    const int n = f->wpt_count;
    std::vector<long> t(n);
    for (int i = 0; i < n; ++i) {
        t[i] = f->Get_waypoint_time_digital(i);
        if (i > 0 && t[i] < t[0])
            t[i] = t[0] + 180;
        if (i > 0 && t[i] < t[i - 1])
            t[i - 1] = t[i];
    }
    std::vector<coord> pts(n);
    for (int i = 0; i < n; ++i) {
        pts[i].x = (i == 0 || t[i] > t[0]) ? strip_x(t[i], b, x0) : pts[0].x;
        const double a = f->wpts[i]->alt * 100.0;
        pts[i].y = static_cast<int>(a < 1000 ? y0 - a * 0.026 : y0 - 26 - (a - 1000) * 0.0008333);
    }
    return pts;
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

double profile_x(long t, long start, long end, double x0)
{
    const long span = end - start != 0 ? end - start : 28800;
    return x0 + static_cast<double>(t - start) * 562 / span;
}

double profile_y(int alt, double base)
{
    const double a = alt * 100.0;
    if (a < 1000)
        return std::min(base, base - a * 0.025);
    if (a < 10000)
        return base - 25 - (a - 1000) * 0.00333;
    return base - 55 - (a - 10000) * 0.001;
}

long profile_time_at(int x, long start, long end, int x0)
{
    const long span = end - start != 0 ? end - start : 28800;
    return static_cast<long>((x - x0) * span / 562.0) + start;
}

int profile_alt_at(int h)
{
    long feet;
    if (h < 25)
        feet = std::clamp(h * 40L, 0L, 1000L);
    else if (h < 55)
        feet = std::clamp((h - 25) * 300L + 1000, 1000L, 10000L);
    else
        feet = std::clamp((h - 55) * 1000L + 10000, 10000L, 60000L);
    return static_cast<int>(feet * 0.01);
}

void screenpos_2_wypt(flight* f, int W, int x, int y, long start, long end, int x0, int base)
{
    FULL_WYPT_TYPE* w = f->wpts[W];
    if (w->action != 6)
        f->Set_waypoint_time_digital(W, static_cast<unsigned long>(std::max(0L, profile_time_at(x, start, end, x0))));
    if (W != 0 && W != f->wpt_count - 1)
        w->alt = profile_alt_at(base - y);
}
