// The figures the Order of Battle window draws, for its contents and tests.
#pragma once

#include <array>

// One side's counted units (aircraft, ground units, ships) and its fighters
// of the two classes.
struct oob_side_forces {
    int aircraft = 0, ground = 0, ships = 0;
    int class1 = 0, class2 = 0;
};

// Every side's forces, counted from the unit pool.
std::array<oob_side_forces, 6> oob_count_forces();

// The share of first-class fighters in whole percent (truncated, at most
// 100); 100 for a side without fighters.
int oob_class1_percent(const oob_side_forces& f);

// The value at the top of a chart (0 aircraft, 1 ground units, 2 ships) for
// the chart's largest count plus a twentieth of it.
int oob_chart_scale(int chart, int m);

// A bar's height in rows above the chart's bottom row (0 is that row alone).
int oob_bar_height(int count, int scale);
