// The Mission Profile's scales: time across over 562 pixels from the span's
// start to its end, altitude upwards on three bands from the base line: the
// first 1,000 feet take 25 pixels, the next 9,000 feet 30 pixels, every
// further 1,000 feet one pixel.
#pragma once

// Time to profile x, from the time axis origin x0 over 562 pixels (a span
// of 0 counts as eight hours).
double profile_x(long t, long start, long end, double x0);
// Altitude (hundreds of feet) to profile y above the base line.
double profile_y(int alt, double base);
// The inverse of both for a point dragged in the profile: the time, and the
// altitude in hundreds of feet for height h pixels above the base line,
// kept within 0 to 60,000 feet.
long profile_time_at(int x, long start, long end, int x0);
int profile_alt_at(int h);
