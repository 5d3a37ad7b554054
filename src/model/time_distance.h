// Times of day and distances of the plan: the digital form of a time is its
// count of seconds; distances are in miles between whole sectors (2.56 miles
// a sector).
#pragma once

#include "model/plan_types.h"

long digital_time(WPT_TIME_TYPE t);
// The hour is rounded down: a time before the day has a negative hour and
// minutes and seconds 0-59 (wpt_time(-1) is -1:59:59); hours are not wrapped.
WPT_TIME_TYPE wpt_time(long seconds);
// The digital time of a waypoint.
long wpt_digital(const FULL_WYPT_TYPE* w);
// Stores the time s, in seconds, into w's hour, minute and second. It is a
// 32-bit count read as signed: a time before the clock's day (a carried
// route's hours reduced by the days gone by) keeps a negative hour, with
// minutes and seconds counted forward from it, and reads back the same.
void set_wpt_digital(FULL_WYPT_TYPE* w, unsigned long s);
// A waypoint's time t as its route flies it, for a take-off at `takeoff`:
// a time before the take-off's is a time past midnight kept as the hour of
// the day it falls on, and is the first such time of day after the take-off
// (a landing kept as 00:07 after a take-off at 16:21 lands at 24:07). Other
// times are as they are.
long time_on_route(long t, long takeoff);

long distance(THR_POS_TYPE a, THR_POS_TYPE b);
long distance(FULL_WYPT_TYPE a, FULL_WYPT_TYPE b);
