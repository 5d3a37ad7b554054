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
#include "shell/ui/picture_files.h"

namespace {

constexpr int PATH_SLOTS = 160;
constexpr int MAX_PATH_ENTRY = 158;
constexpr int MAX_WALK_STEPS = 500;
constexpr uint8_t NEVER_DROPPED = 255;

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

// Node n's side byte holds a bloc of -1, 0, +1 or 10.
int node_bloc(int n)
{
    return static_cast<signed char>(route[n].side);
}

long node_distance(int a, int b)
{
    return distance(route[a], route[b]);
}

// One shortening pass over the c entries of `result` (its last entry b):
// entries 1 to c - 2 that `drop` names are dropped while the excess lasts.
void shorten_pass(int* result, int& c, int& excess, int b, bool (*drop)(int node, int slot), int slot)
{
    int path[PATH_SLOTS];
    for (int i = 0; i < PATH_SLOTS; ++i) {
        path[i] = result[i];
        result[i] = -1;
    }
    int kept = 0;
    result[kept++] = path[0];
    for (int i = 1; i <= c - 2; ++i) {
        if (excess == 0) {
            for (int j = i; j <= c - 2; ++j)
                result[kept++] = path[j];
            break;
        }
        if (drop(path[i], slot)) {
            --excess;
            continue;
        }
        result[kept++] = path[i];
        if (path[i] == b)
            break;
    }
    result[kept++] = b;
    c = 0;
    while (c < PATH_SLOTS && result[c] != -1)
        ++c;
}

bool drop_class(int node, int cls)
{
    return route[node].level == cls;
}

bool drop_few_links(int node, int slot)
{
    return route[node].links[slot] == -1 && route[node].level != NEVER_DROPPED;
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
    int result[PATH_SLOTS];
    for (int& r : result)
        r = -1;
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
        int path[PATH_SLOTS];
        for (int& e : path)
            e = -1;
        path[0] = a;
        int k = 0;
        int steps = 0;
        bool backtracking = false;
        int alternative = -1;
        int choice = a;  // the running choice: never reset between steps
        long d_cur = 0;
        for (;;) {
            const int cur = path[k];
            long best = 10000;
            long own_best = 10000;
            int own = -1;
            for (int j = 0; j < 6; ++j) {
                const int link = route[cur].links[j];
                if (k > 0 && link == path[k - 1])
                    continue;
                if (link == -1)
                    break;
                if (j == 0) {
                    d_cur = node_distance(cur, b);
                    best = node_distance(link, b);
                    choice = link;
                    if (node_bloc(link) == bloc) {
                        own = link;
                        own_best = best;
                    }
                } else {
                    const long d = node_distance(link, b);
                    if (d < best) {
                        if (node_bloc(link) == bloc) {
                            own = link;
                            own_best = d;
                        }
                        best = d;
                        if (backtracking)
                            alternative = choice;
                        choice = link;
                    }
                }
            }
            if (!backtracking && own >= 0 && own_best < d_cur)
                choice = own;
            if (backtracking && alternative >= 0 && route[cur].links[2] != -1) {
                choice = alternative;
                alternative = -1;
                backtracking = false;
                for (int r = k - 1; r >= 1; --r) {
                    if (path[r] == cur) {
                        for (int e = r; e <= k - 1; ++e)
                            path[e] = -1;
                        break;
                    }
                }
            }
            ++k;
            path[k] = choice;
            if (!backtracking) {
                for (int r = 1; r <= k - 1; ++r) {
                    if (path[r] == choice) {
                        backtracking = true;
                        break;
                    }
                }
            }
            ++steps;
            if (steps > MAX_WALK_STEPS || k >= MAX_PATH_ENTRY)
                return 0;
            if (choice == b)
                break;
        }

        // Loop removal.
        const int m = k;
        result[0] = path[0];
        int j = 1;
        int s = 0;
        for (;;) {
            int found = -1;
            for (int r = m; r >= s + 2; --r) {
                if (path[r] == path[j]) {
                    found = r;
                    break;
                }
            }
            s = found >= 0 ? found + 1 : s + 1;
            if (s > m || j >= MAX_PATH_ENTRY)
                return 0;
            result[j] = path[s];
            if (result[j] == b)
                break;
            ++j;
        }
        while (c < PATH_SLOTS && result[c] != -1)
            ++c;

        // Shortening: class 2 nodes first, then class 1, then nodes with
        // few links, until the route fits the group's waypoints.
        const int limit = type == 13 ? 28 : 13;
        int excess = c - limit;
        for (int cls = 2; cls >= 1; --cls)
            if (excess > 0)
                shorten_pass(result, c, excess, b, drop_class, cls);
        for (int slot = 2; slot < 6 && excess > 0; ++slot)
            shorten_pass(result, c, excess, b, drop_few_links, slot);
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
