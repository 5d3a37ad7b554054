// The Mission Profile's scales: time across over 562 pixels from the span's
// start (flight::starttime) to its end (flight::endtime), altitude upwards on
// three bands from the base line: the first 1,000 feet take 25 pixels, the
// next 9,000 feet 30 pixels, every further 1,000 feet one pixel.
#pragma once

// x of a time of day (seconds) on an axis starting at axis_x; a span of 0
// is taken as 8 hours.
float profile_time_x(long seconds, float axis_x);
// y of an altitude field (hundreds of feet) above the base line base_y.
float profile_alt_y(long alt_hundreds, float base_y);
// The altitude field (hundreds of feet) of a point h pixels above the base
// line: the inverse of profile_alt_y, kept within 0 to 60,000 feet.
int profile_alt_from_height(int h);
