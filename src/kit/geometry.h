#pragma once

#include <cstdint>

// A screen point and a screen rectangle.
struct coord {
    int32_t x = 0;
    int32_t y = 0;
};

struct rect {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};
