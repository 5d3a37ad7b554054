// The road route of a ground mission over the built-in road network: a
// greedy walk from the node nearest the start to the node nearest the
// destination that prefers its own bloc's roads and backtracks out of dead
// ends, the loops taken out, the path shortened to what a group's
// waypoints can hold; and the land mask that decides whether a group whose
// two ends share their nearest node can go straight.
#include <memory>

#include "campaign/mission_builder.h"
#include "model/roads.h"
#include "model/time_distance.h"
#include "platform/fg.h"
#include "kit/picture_files.h"

namespace {

std::unique_ptr<plat::PcxPicture>& land_mask()
{
    static std::unique_ptr<plat::PcxPicture> mask;
    return mask;
}

// Colour 15 marks land; a pixel outside the picture is not land.
bool land_at(const plat::PcxPicture& p, int x, int y)
{
    int row = 400 - y;
    if (row > 399)
        row = 399;  // sector row 0 lies on the picture's last row
    if (x < 0 || row < 0 || x >= p.width || row >= p.height)
        return false;
    return p.pixels[static_cast<size_t>(row) * static_cast<size_t>(p.width) + static_cast<size_t>(x)] == 15;
}

}  // namespace

void forget_land_mask()
{
    land_mask().reset();
}

int water_in_path(THR_POS_TYPE a, THR_POS_TYPE b)
{
    std::unique_ptr<plat::PcxPicture>& mask = land_mask();
    if (!mask) {
        auto p = std::make_unique<plat::PcxPicture>();
        if (readpcx("GD_LND.PCX", *p) != 0)
            return 0;
        mask = std::move(p);
    }
    for (int i = 1; i <= 6; ++i) {
        const int x = static_cast<int>(a.x + (b.x - a.x) * i / 7.0);
        const int y = static_cast<int>(a.y + (b.y - a.y) * i / 7.0);
        if (!land_at(*mask, x, y))
            return 1;
    }
    return 0;
}

int road_route(THR_POS_TYPE from, THR_POS_TYPE to, int bloc, mistype type, int nodes[MAX_ROAD_ROUTE], int* count)
{
    const int a = closest_node(from);
    const int b = closest_node(to);
    int result[ROAD_WALK_SLOTS];
    int c = 0;

    if (a == b) {
        THR_POS_TYPE p;
        p.x = route[b].x;
        p.y = route[b].y;
        if (!(distance(from, to) < distance(from, p) && water_in_path(from, to) == 0)) {
            result[0] = b;
            c = 1;
        }
    } else {
        c = road_path(a, b, bloc, type == 13 ? 28 : 13, true, result);
        if (c == 0)
            return 0;
    }

    if (c > MAX_ROAD_ROUTE)
        c = MAX_ROAD_ROUTE;
    if (c > 0 && route[result[c - 1]].x == to.x && route[result[c - 1]].y == to.y)
        --c;
    for (int i = 0; i < c; ++i)
        nodes[i] = result[i];
    *count = c;
    return 1;
}
