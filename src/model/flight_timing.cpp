// Route timing, leg speeds and fuel of a flight, from its route, the
// aircraft table and the store table. Patrol routes carry no fixed times on
// their patrol waypoints; the number of patrol loops that fit between the
// arrival at the patrol area and the end of the patrol is worked out here.
#include <cmath>

#include "model/tables.h"
#include "model/flight.h"
#include "model/mission.h"

#include "kit/helpers.h"
#include "model/time_distance.h"

namespace {

constexpr double SECTOR_MILES = 2.56;

double horizontal_miles(const FULL_WYPT_TYPE* a, const FULL_WYPT_TYPE* b)
{
    double dx = std::abs(b->x - a->x) * SECTOR_MILES;
    double dy = std::abs(b->y - a->y) * SECTOR_MILES;
    return std::sqrt(dx * dx + dy * dy);
}

double climb_miles(const FULL_WYPT_TYPE* a, const FULL_WYPT_TYPE* b)
{
    return std::abs(b->alt - a->alt) * 100.0 / 5280.0;
}

const AC_DATA_TYPE* ac_of(int type)
{
    return (type >= 0 && type < NUM_AC_TYPES) ? &AC[type] : nullptr;
}

// The smallest mission_speed of the flight's type and of every flight of its
// mission; 0 when no type is known.
int slowest_speed(const flight* f)
{
    int v = 0;
    auto take = [&v](int type) {
        const AC_DATA_TYPE* ac = ac_of(type);
        if (ac != nullptr && ac->mission_speed > 0 && (v == 0 || ac->mission_speed < v))
            v = ac->mission_speed;
    };
    take(f->ac_type);
    if (f->mission != nullptr)
        for (int i = 0; i < f->mission->count && i < MAX_MEMBERS; ++i)
            if (f->mission->flights[i] != nullptr)
                take(f->mission->flights[i]->ac_type);
    return v;
}

// First row of (bound, factor) for which test(value, bound) holds.
template <size_t N, class Test>
double table_factor(const double (&rows)[N][2], double value, Test test)
{
    for (size_t i = 0; i < N; ++i)
        if (test(value, rows[i][0]))
            return rows[i][1];
    return 1.0;
}

const double ALT_FACTORS[][2] = {
    {7, 1.18},   {10, 1.17},  {15, 1.16},  {20, 1.15},  {25, 1.14},  {30, 1.13},
    {35, 1.12},  {40, 1.11},  {50, 1.10},  {70, 1.09},  {90, 1.08},  {110, 1.07},
    {120, 1.06}, {140, 1.05}, {160, 1.04}, {180, 1.03}, {200, 1.02}, {250, 1.01},
};
const double LOAD_FACTORS[][2] = {
    {0.95, 1.10}, {0.9, 1.09}, {0.85, 1.08}, {0.8, 1.07}, {0.75, 1.06}, {0.7, 1.05},
    {0.6, 1.04},  {0.5, 1.03}, {0.4, 1.025}, {0.3, 1.02}, {0.2, 1.015}, {0.1, 1.01},
};
const double SPEED_FACTORS[][2] = {
    {0.95, 1.4}, {0.9, 1.2},  {0.85, 1.18}, {0.8, 1.16}, {0.75, 1.14},
    {0.7, 1.13}, {0.6, 1.11}, {0.5, 1.09},  {0.4, 1.07}, {0.3, 1.05},
};

}  // namespace

int flight::Get_Leg_Length(int n) const
{
    if (n < 1 || n >= wpt_count || wpts[n] == nullptr || wpts[n - 1] == nullptr)
        return -1;
    return static_cast<int>(horizontal_miles(wpts[n - 1], wpts[n]) +
                            climb_miles(wpts[n - 1], wpts[n]));
}

long flight::Get_waypoint_time_digital(int n)
{
    return Get_waypoint_time_digital(n, 0);
}

long flight::Get_waypoint_time_digital(int n, int mode)
{
    const int N = wpt_count;
    if (N < 1)
        return mode == 1 ? -1 : 0;
    if (n > N - 1)
        n = N - 1;
    if (n < 0)
        n = 0;
    const long t = wpt_digital(wpts[n]);
    if (t != 0 && mode == 0)
        return t;
    const int v = slowest_speed(this);
    if (mode == 2)
        return v;

    const int action = wpts[n]->action;
    const bool patrol = n >= 1 && (action == 6 || action == 7) &&
                        (t == 0 || (action == 7 && mode != 0));
    if (!patrol)
        return mode == 1 ? -1 : t;

    // Patrol start p (first action 6) and patrol end e (first action 7).
    int p = -1, e = -1;
    for (int j = 0; j < N; ++j) {
        if (p < 0 && wpts[j]->action == 6)
            p = j;
        if (e < 0 && wpts[j]->action == 7)
            e = j;
    }
    // Without both ends of the loop, or with a loop of no length, the patrol
    // figures cannot be given: time 0, speed -1.
    const long none = (mode == 1) ? -1 : 0;
    if (p < 1 || e < p || v <= 0)
        return none;

    long A = 0;
    for (int j = 1; j <= p; ++j)
        A += Get_Leg_Length(j);
    long B = 0;
    for (int j = p; j <= e; ++j)
        B += Get_Leg_Length(j);
    if (B <= 0)
        return none;

    const double tA = static_cast<double>(A) / v * 3600.0;
    if (mode == 3)
        return static_cast<long>(static_cast<double>(A + B) / v * 3600.0);

    const double T0 = wpt_digital(wpts[0]) + tA;
    double T7 = static_cast<double>(wpt_digital(wpts[e]));
    if (T7 <= T0)
        T7 += 86400.0;
    double r = -1.0;
    if (T7 > T0) {
        const double D = (T7 - T0) / 3600.0;
        loops = static_cast<int>(std::floor(v * D / B));
        r = loops * B / D;
    }
    if (mode == 1)
        return r >= 0 ? static_cast<long>(r) : -1;
    // No whole loop fits (speed 0): the patrol waypoints get no time.
    if (r <= 0)
        return 0;
    long time = static_cast<long>(T0);
    for (int j = p + 1; j <= n; ++j)
        time = static_cast<long>(time + Get_Leg_Length(j) / r * 3600.0);
    return time;
}

WPT_TIME_TYPE flight::Get_waypoint_time(int n)
{
    WPT_TIME_TYPE t;
    if (wpt_count < 1)
        return t;
    if (n > wpt_count - 1)
        n = wpt_count - 1;
    if (n < 0)
        n = 0;
    const FULL_WYPT_TYPE* w = wpts[n];
    t.hour = w->hour;
    t.minute = w->minute;
    t.second = w->second;
    if (n != 0 && t.hour == 0 && t.minute == 0 && t.second == 0) {
        long s = Get_waypoint_time_digital(n);
        if (s < 0)
            s = 0;
        t = wpt_time(s);
    }
    return t;
}

void flight::Set_waypoint_time_digital(int n, unsigned long s)
{
    if (n < 0 || n >= wpt_count || wpts[n] == nullptr)
        return;
    set_wpt_digital(wpts[n], s);
}

double flight::Get_Wpt_Speed(int n)
{
    return Get_Wpt_Speed(n, -1.0);
}

double flight::Get_Wpt_Speed(int n, double dist)
{
    if (n < 1 || n > wpt_count - 1)
        return -1.0;
    const long tn = wpt_digital(wpts[n]);
    const long tp = wpt_digital(wpts[n - 1]);
    const int action = wpts[n]->action;
    if (tn == 0 || action == 6 || action == 7) {
        if (wpts[n - 1]->action == 6) {
            long r = Get_waypoint_time_digital(n, 1);
            return r == -1 ? -1.0 : static_cast<double>(r);
        }
        return static_cast<double>(Get_waypoint_time_digital(n, 2));
    }
    if (tn <= tp)
        return -1.0;
    double d = dist;
    if (dist == -1.0)
        d = horizontal_miles(wpts[n - 1], wpts[n]) + climb_miles(wpts[n - 1], wpts[n]);
    return d / ((tn - tp) / 3600.0);
}

double flight::Get_Pct_Fuel_Used(int n)
{
    const AC_DATA_TYPE* ac = ac_of(ac_type);
    if (ac == nullptr)
        return 0.0;
    if (n > wpt_count)
        n = wpt_count;

    // Fuel carried, as miles of flight. A tank adds a share of the difference
    // between the greatest and the internal range; where the internal range is
    // the larger, a tank adds nothing and the internal range is the cap.
    long F = ac->range_internal;
    long X = ac->range_max - ac->range_internal;
    if (X == 0)
        X = 400;
    if (X < 0)
        X = 0;
    long W = 0;
    for (int s = 0; s < NUM_PYLONS; ++s) {
        const int store = pylons[s];
        if (store < 0 || store >= NUM_WEAPONS)
            continue;
        W += WEP[store].weight;
        if (store == 27)
            F = static_cast<long>(F + X * 0.25);
        else if (store == 28)
            F = static_cast<long>(F + X * 0.5);
    }
    const long cap = ac->range_max > ac->range_internal ? ac->range_max : ac->range_internal;
    if (F > cap)
        F = cap;
    const double R = ac->max_load != 0 ? static_cast<double>(W) / ac->max_load : 0.0;

    double T = 0.0, L = 0.0;
    bool has_loop = false;
    for (int i = 1; i <= n - 1; ++i) {
        const FULL_WYPT_TYPE* a = wpts[i - 1];
        const FULL_WYPT_TYPE* b = wpts[i];
        if (a->action == 1)
            T += 90;
        else if (a->action == 5)
            T = 0;
        const double h = horizontal_miles(a, b);
        const double c = climb_miles(a, b);
        double s = Get_Wpt_Speed(i, h + c);
        if (s == -1.0)
            s = 480;
        double q = h + (b->alt > a->alt ? c : 0.0);
        const double M = (a->alt + b->alt) / 2.0;
        q *= table_factor(ALT_FACTORS, M, [](double m, double bound) { return m < bound; });
        if (R > 1.1)
            q *= 1.3;
        if (R > 1.0)
            q *= 1.2;
        q *= table_factor(LOAD_FACTORS, R, [](double r, double bound) { return r > bound; });
        long ref;
        if (M * 100 >= 20000)
            ref = ac->speed_high;
        else
            ref = static_cast<long>(ac->speed_low + (ac->speed_high - ac->speed_low) * M * 100 / 20000);
        const double k = ref != 0 ? s / ref : s / 900.0;
        if (k >= 1.0)
            q *= 1.5;
        else
            q *= table_factor(SPEED_FACTORS, k, [](double v, double bound) { return v > bound; });
        T += q;
        if (a->action == 6 && (b->action == 6 || b->action == 7)) {
            L += q;
            has_loop = true;
        }
    }
    if (has_loop && n == wpt_count)
        T += loops * L;
    return F > 0 ? T / F : 0.0;
}
