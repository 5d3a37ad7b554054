#include "model/time_distance.h"

#include <cmath>
#include <cstdint>

#include "kit/helpers.h"

long digital_time(WPT_TIME_TYPE t)
{
    return static_cast<long>(t.hour) * 3600 + static_cast<long>(t.minute) * 60 + t.second;
}

WPT_TIME_TYPE wpt_time(long seconds)
{
    // A time before the day keeps minutes and seconds 0-59 counted forward
    // from its negative hour (-1 s is -1:59:59), the only form of such a
    // time the mission file holds.
    long hour = 0;
    int minute = 0, second = 0;
    split_seconds(seconds, hour, minute, second);
    WPT_TIME_TYPE t;
    t.hour = static_cast<int32_t>(hour);
    t.minute = minute;
    t.second = second;
    return t;
}

void set_wpt_digital(FULL_WYPT_TYPE* w, unsigned long s)
{
    const WPT_TIME_TYPE t = wpt_time(static_cast<int32_t>(static_cast<uint32_t>(s)));
    w->hour = t.hour;
    w->minute = t.minute;
    w->second = t.second;
}

long time_on_route(long t, long takeoff)
{
    // The first moment at that time of day that is not before the take-off.
    return t < takeoff ? t + (takeoff - t + 86399) / 86400 * 86400 : t;
}

long wpt_digital(const FULL_WYPT_TYPE* w)
{
    return w->hour * 3600L + w->minute * 60L + w->second;
}

long distance(THR_POS_TYPE a, THR_POS_TYPE b)
{
    double dx = std::fabs(static_cast<double>(b.x) - a.x) * 2.56;
    double dy = std::fabs(static_cast<double>(b.y) - a.y) * 2.56;
    return static_cast<long>(std::sqrt(dx * dx + dy * dy));
}

long distance(FULL_WYPT_TYPE a, FULL_WYPT_TYPE b)
{
    THR_POS_TYPE pa;
    pa.x = a.x;
    pa.y = a.y;
    THR_POS_TYPE pb;
    pb.x = b.x;
    pb.y = b.y;
    return distance(pa, pb);
}
