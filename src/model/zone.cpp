/*
 * Tracks unit weight for each zone of the 400 by 400 sector theatre; each zone is 10 by 10
 * sectors, and row 0 holds y 399. take_for adds weight through adjust_zone_array, and
 * reset_zone_array rebuilds the grid from every assigned unit. remaining_weight and
 * safe_2_add_miss read the grid to tell whether a mission fits. Overweight and negative warnings
 * go to the diagnostic sink and do not stop a change.
 */
#include "model/zone.h"

#include <cstring>

#include "model/site.h"
#include "model/units.h"
#include "kit/helpers.h"

int zone_array[ZONE_ROWS][ZONE_COLS];

int clamp_sector(int v)
{
    return v < 0 ? 0 : (v > 399 ? 399 : v);
}

bool zone_valid(const THR_POS_TYPE& p)
{
    return p.x >= 0 && p.x <= 399 && p.y >= 0 && p.y <= 399;
}

// Example: y 0 gives row 39, y 399 gives row 0, and x 125 gives column 12; positions outside the
// theatre are clamped first.
void get_zone(THR_POS_TYPE position, int* row, int* column)
{
    *row = (399 - clamp_sector(position.y)) / 10;
    *column = clamp_sector(position.x) / 10;
}

void get_zone(FULL_MOBILE_TYPE* unit, int* row, int* column)
{
    get_zone(unit->pilot.pos, row, column);
}

int get_object_weight(mobiletypes type)
{
    if (type == 29)
        return 2;
    if (type == 68)
        return 3;
    return 1;
}

void adjust_zone_array(FULL_MOBILE_TYPE* unit, adjust_dir direction)
{
    if (unit == nullptr)
        return;
    if (!zone_valid(unit->pilot.pos)) {
        corner_write("Unit outside the theatre: zone not changed");
        return;
    }
    int row = 0, col = 0;
    get_zone(unit, &row, &col);
    int w = get_object_weight(unit->type);
    // Only -1 subtracts; any other direction adds.
    if (direction == -1)
        w = -w;
    int& entry = zone_array[row][col];
    entry += w;
    if (entry < 0)
        corner_write("Weight trouble");
    if (entry >= ZONE_CAPACITY)
        corner_write("Overweight zone!");
}

void reset_zone_array()
{
    std::memset(zone_array, 0, sizeof zone_array);
    for (dblink* n = mob_start; n != nullptr; n = n->next) {
        auto* u = static_cast<FULL_MOBILE_TYPE*>(n);
        // Units without a mission carry no weight.
        if (u->mission == -1)
            continue;
        if (!zone_valid(u->pilot.pos)) {
            corner_write("Screwed up linked list!");
            continue;
        }
        int row = 0, col = 0;
        get_zone(u, &row, &col);
        zone_array[row][col] += get_object_weight(u->type);
    }
    for (int r = 0; r < ZONE_ROWS; ++r)
        for (int c = 0; c < ZONE_COLS; ++c)
            if (zone_array[r][c] >= ZONE_CAPACITY)
                corner_write("Overweight zone!");
}

int remaining_weight(THR_POS_TYPE position)
{
    // A position outside the theatre reports no room left.
    if (!zone_valid(position))
        return 0;
    int row = 0, col = 0;
    get_zone(position, &row, &col);
    return ZONE_CAPACITY - zone_array[row][col];
}

int remaining_weight(Target_Site* site)
{
    return site == nullptr ? 0 : remaining_weight(site->pos);
}

int safe_2_add_miss(THR_POS_TYPE position)
{
    return remaining_weight(position) >= ZONE_MISSION_MARGIN ? 1 : 0;
}

int safe_2_add_miss(Target_Site* site)
{
    return remaining_weight(site) >= ZONE_MISSION_MARGIN ? 1 : 0;
}

int run_test(int)
{
    return 1;
}
