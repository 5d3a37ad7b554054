/*
 * Converts times and altitudes to Mission Profile pixels and back, with the inverse functions
 * working band by band.
 */
#include "windows/profile_geometry.h"

#include <algorithm>

double profile_x(long t, long start, long end, double x0)
{
    const long span = end - start != 0 ? end - start : 28800;
    return x0 + static_cast<double>(t - start) * 562 / span;
}

double profile_y(int alt, double base)
{
    const double a = alt * 100.0;
    // std::min keeps a negative altitude on the base line: alt -5 gives base + 12.5, so base is
    // returned.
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
    // The result goes back into hundreds of feet: h 30 gives 2,500 feet, which returns 25.
    return static_cast<int>(feet * 0.01);
}
