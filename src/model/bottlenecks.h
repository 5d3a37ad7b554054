// The movement zones of the ground war and the choke points that decide
// whether a side's ground groups can enter them: a ground group whose route
// crosses into a zone where its side holds no usable choke point is delayed
// six hours from the crossing on, once, and gets the time back when the
// choke points are usable again.
#pragma once

#include <array>

inline constexpr int NUM_MOVEMENT_ZONES = 7;
inline constexpr int NUM_BOTTLENECK_ROWS = 6;   // zones 0 to 5; zone 6 has none
inline constexpr int BOTTLENECKS_PER_ZONE = 16;
inline constexpr long BOTTLENECK_DELAY = 21600;  // seconds

// A zone of the 400 x 400 theatre grid in whole sectors, edges included.
struct movement_zone {
    int x1, y1, x2, y2, number;
};

extern const movement_zone movement_zones[NUM_MOVEMENT_ZONES];

// The site ids of the choke points of zones 0 to 5; -1 marks an empty entry.
using bottleneck_table = std::array<std::array<int, BOTTLENECKS_PER_ZONE>, NUM_BOTTLENECK_ROWS>;
// The table as the program holds it, and the table in use, which start-up
// sets from it for the target data in use (raise_bottleneck_ids).
extern const bottleneck_table stored_bottlenecks;
extern bottleneck_table bottlenecks;

// Sets the table in use to the stored one with every id above 26 raised by
// one (the ids of the command-and-control target data).
void raise_bottleneck_ids();

// Applies the choke-point rule to every group of the ground mission at
// place index of ground_miss. Returns 1.
int adjust_gr_spd(int index);
