/*
 * Applies the choke-point rule to ground missions. adjust_gr_spd walks each group's legs, finds
 * each end's zone by the first rectangle containing it, and on entering another of zones 0 to 5
 * calls cross_into. cross_into counts the side's choke-point sites of that zone in Target; it then
 * either delays the rest of the route and records the zone on the group, or takes the delay back
 * and drops the record. The table in use starts as the stored one; raise_bottleneck_ids resets it
 * with shifted ids.
 */
#include "model/bottlenecks.h"

#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"

// Rectangles can touch: row y 257 for x 0 to 241 lies in both zone 4 and zone 5.
const movement_zone movement_zones[NUM_MOVEMENT_ZONES] = {
    {230, 0, 399, 104, 0},   {230, 105, 399, 192, 1}, {300, 193, 399, 399, 2},
    {242, 193, 299, 399, 3}, {0, 257, 241, 399, 4},   {0, 193, 241, 257, 5},
    {0, 0, 229, 192, 6},
};

// Row r holds the site ids of zone r's choke points, padded with -1.
const bottleneck_table stored_bottlenecks = {{
    {490, 493, 403, 492, 450, 489, 449, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {381, 433, 432, 476, 378, 377, 475, 376, -1, -1, -1, -1, -1, -1, -1, -1},
    {374, 369, 368, 364, 426, 469, 422, 464, 465, 419, 462, 421, 425, 468, 360, 361},
    {370, 362, 428, 471, 359, 418, 461, 417, 460, -1, -1, -1, -1, -1, -1, -1},
    {473, 472, 429, 430, 375, 363, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {480, 477, 434, 437, 438, 481, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
}};

// Starts equal to the stored table, so the rule works even before raise_bottleneck_ids runs.
bottleneck_table bottlenecks = stored_bottlenecks;

void raise_bottleneck_ids()
{
    // Copying from the stored table first keeps repeated calls from raising ids twice; 403 becomes
    // 404 while -1 stays, being below 27.
    bottlenecks = stored_bottlenecks;
    for (auto& row : bottlenecks)
        for (int& id : row)
            if (id > 26)
                ++id;
}

namespace {

bool in_zone(const movement_zone& z, int x, int y)
{
    return x >= z.x1 && x <= z.x2 && y >= z.y1 && y <= z.y2;
}

int blocked_place(const group* g, int zone)
{
    // Bounded by both the count and the array size; -1 when the zone is not recorded.
    for (int i = 0; i < g->blocked_zone_qty && i < MAX_BLOCKED_ZONES; ++i)
        if (g->blocked_zones[i] == zone)
            return i;
    return -1;
}

void shift_times(group* g, int from, long by)
{
    // Moves the times of waypoint `from` and all later ones by the same amount.
    for (int n = from; n < g->wpt_count && n < MAX_WPTS; ++n)
        g->Set_waypoint_time_digital(n, static_cast<unsigned long>(g->Get_waypoint_time_digital(n) + by));
}

// The crossing of a leg into zone z2 (0 to 5) from waypoint k on.
void cross_into(group* g, int side, int z2, int k)
{
    // total is the side's target count minus one per site holding a target below 80; one site with
    // a single target at 50 gives 0 and a delay, while three targets with one at 50 give 2 and no
    // change at all.
    const int place = blocked_place(g, z2);
    const bool recorded = place >= 0;
    bool intact = recorded;
    int total = 0;
    for (int id : bottlenecks[z2]) {
        if (id == -1)
            continue;
        const Target_Site* s = nullptr;
        for (int i = 0; i < other_tgt_qty && i < MAX_OTHER_TGTS; ++i)
            if (Target[i] != nullptr && Target[i]->site_id == id) {
                s = Target[i];
                break;
            }
        // Sites absent from Target or held by the other side add nothing.
        if (s == nullptr || s->allegiance != side)
            continue;
        total += s->target_qty;
        for (int j = 0; j < s->target_qty && j < MAX_SITE_TGTS; ++j)
            if (s->strengths[j] < 80) {
                --total;
                intact = false;
                break;
            }
    }
    if (total == 0) {
        // The list has a place for each of zones 0 to 5, so it never fills.
        if (!recorded && g->blocked_zone_qty < MAX_BLOCKED_ZONES) {
            shift_times(g, k, BOTTLENECK_DELAY);
            g->blocked_zones[g->blocked_zone_qty++] = z2;
        }
    } else if (intact) {
        shift_times(g, k, -BOTTLENECK_DELAY);
        g->clear_bottleneck(place);
    }
}

}  // namespace

int adjust_gr_spd(int index)
{
    // A bad index or empty slot returns 1 just as success does.
    if (index < 0 || index >= Qty_Gr_Ms || index >= MAX_MISS_TABLE || ground_miss[index] == nullptr)
        return 1;
    ground_mission* m = ground_miss[index];
    for (int gi = 0; gi < m->count && gi < MAX_MEMBERS; ++gi) {
        group* g = m->groups[gi];
        if (g == nullptr)
            continue;
        for (int k = 1; k < g->wpt_count && k < MAX_WPTS; ++k) {
            const FULL_WYPT_TYPE* a = g->wpts[k - 1];
            const FULL_WYPT_TYPE* b = g->wpts[k];
            if (a == nullptr || b == nullptr)
                continue;
            // The leg's start zone; a start outside every rectangle skips the leg.
            int z = -1;
            for (const movement_zone& zone : movement_zones)
                if (in_zone(zone, a->x, a->y)) {
                    z = zone.number;
                    break;
                }
            if (z < 0)
                continue;
            // The loop goes on after a crossing, so an end lying in two zones can cross into both,
            // unless the earlier one is the start's zone, which stops the loop.
            for (const movement_zone& zone : movement_zones) {
                if (!in_zone(zone, b->x, b->y))
                    continue;
                if (zone.number == z)
                    break;
                // Zone 6 has no choke points: entering it changes nothing.
                if (zone.number < NUM_BOTTLENECK_ROWS)
                    cross_into(g, m->allegiance, zone.number, k);
            }
        }
    }
    return 1;
}
