#include "windows/profile_geometry.h"

#include "model/flight.h"

float profile_time_x(long seconds, float axis_x)
{
    long span = flight::endtime - flight::starttime;
    if (span == 0)
        span = 28800;
    return axis_x + static_cast<float>(seconds - flight::starttime) * 562.0f / static_cast<float>(span);
}

float profile_alt_y(long alt_hundreds, float base_y)
{
    const float a = static_cast<float>(alt_hundreds) * 100.0f;
    if (a < 1000.0f) {
        const float y = base_y - a * 0.025f;
        return y > base_y ? base_y : y;
    }
    if (a < 10000.0f)
        return base_y - 25.0f - (a - 1000.0f) * 0.00333f;
    return base_y - 55.0f - (a - 10000.0f) * 0.001f;
}

int profile_alt_from_height(int h)
{
    int feet;
    if (h < 25) {
        feet = h * 40;
        feet = feet < 0 ? 0 : feet > 1000 ? 1000 : feet;
    } else if (h < 55) {
        feet = (h - 25) * 300 + 1000;
        feet = feet > 10000 ? 10000 : feet;
    } else {
        feet = (h - 55) * 1000 + 10000;
        feet = feet > 60000 ? 60000 : feet;
    }
    return static_cast<int>(feet * 0.01);
}
