/*
 * Holds the fixed 85-node road table and the searches over it. closest_node and closest_site scan
 * linearly for the nearest node or nearest listed site, and set_node_controllers stores each
 * node's nearest site in its controller field. road_path turns two node numbers into a route in
 * three stages that share one result array. First comes a greedy walk along links toward b, then a
 * loop-removal pass over that walk, then shortening passes that drop inner nodes by class and by
 * link count until the route fits within limit. The route table is global and writable; only its
 * controller fields are changed here.
 */
#include "model/roads.h"

#include "model/site.h"
#include "kit/helpers.h"
#include "model/time_distance.h"

// Node 26 links to 24 while 24 does not link back. Fields: index, x, y,
// links, level, side, controller.
node_type route[NUM_ROAD_NODES] = {
    {0, 282, 320, {3, 4, -1, -1, -1, -1}, 0, 255, nullptr},
    {1, 247, 314, {2, 6, -1, -1, -1, -1}, 1, 255, nullptr},
    {2, 257, 312, {1, 3, -1, -1, -1, -1}, 2, 255, nullptr},
    {3, 264, 309, {0, 2, -1, -1, -1, -1}, 1, 255, nullptr},
    {4, 305, 307, {0, 5, 11, 13, -1, -1}, 0, 255, nullptr},
    {5, 325, 304, {4, 7, -1, -1, -1, -1}, 2, 255, nullptr},
    {6, 222, 303, {9, 18, 1, 8, -1, -1}, 0, 255, nullptr},
    {7, 347, 299, {5, 12, 17, -1, -1, -1}, 0, 255, nullptr},
    {8, 209, 288, {14, 15, 6, -1, -1, -1}, 0, 255, nullptr},
    {9, 241, 281, {6, 10, -1, -1, -1, -1}, 1, 255, nullptr},
    {10, 255, 281, {9, 11, -1, -1, -1, -1}, 1, 255, nullptr},
    {11, 267, 272, {4, 10, 18, -1, -1, -1}, 0, 255, nullptr},
    {12, 397, 270, {7, 17, -1, -1, -1, -1}, 0, 255, nullptr},
    {13, 310, 265, {4, 18, -1, -1, -1, -1}, 0, 255, nullptr},
    {14, 238, 262, {8, 16, 19, -1, -1, -1}, 0, 255, nullptr},
    {15, 184, 251, {8, 27, -1, -1, -1, -1}, 2, 255, nullptr},
    {16, 223, 249, {14, 22, -1, -1, -1, -1}, 1, 255, nullptr},
    {17, 319, 247, {7, 23, 24, 12, -1, -1}, 0, 255, nullptr},
    {18, 282, 244, {11, 13, 20, 6, -1, -1}, 0, 255, nullptr},
    {19, 248, 233, {14, 20, 28, -1, -1, -1}, 255, 255, nullptr},
    {20, 279, 228, {18, 19, 26, -1, -1, -1}, 255, 255, nullptr},
    {21, 388, 218, {25, -1, -1, -1, -1, -1}, 0, 255, nullptr},
    {22, 220, 217, {16, 30, -1, -1, -1, -1}, 1, 255, nullptr},
    {23, 347, 216, {17, 34, -1, -1, -1, -1}, 0, 255, nullptr},
    {24, 310, 215, {17, 29, -1, -1, -1, -1}, 0, 255, nullptr},
    {25, 398, 215, {21, -1, -1, -1, -1, -1}, 0, 255, nullptr},
    {26, 283, 212, {20, 24, 32, -1, -1, -1}, 0, 255, nullptr},
    {27, 161, 208, {15, 30, 36, -1, -1, -1}, 0, 255, nullptr},
    {28, 233, 202, {19, 35, -1, -1, -1, -1}, 2, 255, nullptr},
    {29, 307, 200, {24, 33, 45, -1, -1, -1}, 0, 255, nullptr},
    {30, 195, 197, {22, 27, 35, 37, -1, -1}, 0, 255, nullptr},
    {31, 386, 192, {39, 52, -1, -1, -1, -1}, 0, 255, nullptr},
    {32, 286, 191, {26, 38, -1, -1, -1, -1}, 0, 255, nullptr},
    {33, 333, 191, {29, 34, 44, -1, -1, -1}, 255, 255, nullptr},
    {34, 340, 189, {23, 33, -1, -1, -1, -1}, 0, 255, nullptr},
    {35, 226, 186, {28, 30, 40, -1, -1, -1}, 0, 255, nullptr},
    {36, 144, 185, {27, 43, -1, -1, -1, -1}, 2, 255, nullptr},
    {37, 182, 185, {30, 46, -1, -1, -1, -1}, 2, 255, nullptr},
    {38, 267, 181, {32, 41, -1, -1, -1, -1}, 2, 255, nullptr},
    {39, 368, 165, {31, 42, 52, -1, -1, -1}, 0, 255, nullptr},
    {40, 212, 164, {35, 49, -1, -1, -1, -1}, 2, 255, nullptr},
    {41, 237, 160, {38, 45, 58, -1, -1, -1}, 0, 255, nullptr},
    {42, 362, 157, {39, 44, 51, -1, -1, -1}, 0, 255, nullptr},
    {43, 127, 156, {36, 46, 47, -1, -1, -1}, 0, 255, nullptr},
    {44, 330, 154, {33, 42, 45, -1, -1, -1}, 0, 255, nullptr},
    {45, 288, 151, {29, 41, 44, 54, -1, -1}, 0, 255, nullptr},
    {46, 171, 147, {37, 43, 49, 56, -1, -1}, 0, 255, nullptr},
    {47, 119, 143, {43, 48, -1, -1, -1, -1}, 2, 255, nullptr},
    {48, 114, 137, {47, 50, -1, -1, -1, -1}, 2, 255, nullptr},
    {49, 197, 134, {40, 46, 57, -1, -1, -1}, 0, 255, nullptr},
    {50, 107, 130, {48, 55, -1, -1, -1, -1}, 2, 255, nullptr},
    {51, 321, 130, {42, 54, 59, -1, -1, -1}, 0, 255, nullptr},
    {52, 379, 127, {39, 53, 31, -1, -1, -1}, 255, 255, nullptr},
    {53, 393, 123, {52, 70, -1, -1, -1, -1}, 1, 255, nullptr},
    {54, 285, 111, {45, 51, 60, -1, -1, -1}, 0, 255, nullptr},
    {55, 85, 109, {50, 61, -1, -1, -1, -1}, 2, 255, nullptr},
    {56, 161, 109, {46, 68, -1, -1, -1, -1}, 2, 255, nullptr},
    {57, 188, 109, {49, 67, -1, -1, -1, -1}, 2, 255, nullptr},
    {58, 240, 108, {41, 60, -1, -1, -1, -1}, 0, 255, nullptr},
    {59, 346, 106, {51, 62, -1, -1, -1, -1}, 255, 255, nullptr},
    {60, 282, 105, {54, 58, -1, -1, -1, -1}, 0, 255, nullptr},
    {61, 79, 102, {55, 63, 66, -1, -1, -1}, 0, 255, nullptr},
    {62, 337, 95, {59, 64, 69, -1, -1, -1}, 0, 255, nullptr},
    {63, 53, 91, {61, 66, -1, -1, -1, -1}, 2, 255, nullptr},
    {64, 328, 89, {62, 65, -1, -1, -1, -1}, 2, 255, nullptr},
    {65, 288, 86, {64, 76, -1, -1, -1, -1}, 1, 255, nullptr},
    {66, 116, 82, {61, 68, 74, 63, 71, -1}, 0, 255, nullptr},
    {67, 183, 79, {57, 68, 72, -1, -1, -1}, 0, 255, nullptr},
    {68, 152, 71, {56, 66, 67, 79, -1, -1}, 0, 255, nullptr},
    {69, 328, 69, {62, 78, -1, -1, -1, -1}, 2, 255, nullptr},
    {70, 391, 68, {53, 75, -1, -1, -1, -1}, 1, 255, nullptr},
    {71, 54, 57, {73, 66, -1, -1, -1, -1}, 0, 255, nullptr},
    {72, 184, 55, {67, 81, -1, -1, -1, -1}, 2, 255, nullptr},
    {73, 79, 54, {71, 74, 77, -1, -1, -1}, 0, 255, nullptr},
    {74, 114, 62, {66, 73, 77, 80, -1, -1}, 0, 255, nullptr},
    {75, 370, 43, {70, 82, -1, -1, -1, -1}, 2, 255, nullptr},
    {76, 290, 41, {65, 84, 78, -1, -1, -1}, 0, 255, nullptr},
    {77, 60, 36, {73, 74, -1, -1, -1, -1}, 0, 255, nullptr},
    {78, 310, 33, {69, 82, 76, 84, -1, -1}, 0, 255, nullptr},
    {79, 148, 30, {68, 80, -1, -1, -1, -1}, 1, 255, nullptr},
    {80, 128, 21, {79, 83, 74, -1, -1, -1}, 0, 255, nullptr},
    {81, 185, 18, {72, 83, -1, -1, -1, -1}, 1, 255, nullptr},
    {82, 346, 17, {75, 78, -1, -1, -1, -1}, 1, 255, nullptr},
    {83, 159, 14, {81, 80, -1, -1, -1, -1}, 2, 255, nullptr},
    {84, 247, 6, {76, 78, -1, -1, -1, -1}, 0, 255, nullptr},
};

namespace {

// Copies only the node's x and y into a position, so the position form of distance() can be reused
// for nodes.
THR_POS_TYPE node_pos(const node_type& n)
{
    THR_POS_TYPE p;
    p.x = n.x;
    p.y = n.y;
    return p;
}

}  // namespace

int closest_node(THR_POS_TYPE position)
{
    int best = 0;
    // Starts from node 0 and replaces it only on a strictly smaller distance, which is why ties go
    // to the lower node number.
    long best_d = distance(position, node_pos(route[0]));
    for (int i = 1; i < NUM_ROAD_NODES; ++i) {
        long d = distance(position, node_pos(route[i]));
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

long distance(node_type a, node_type b) { return distance(node_pos(a), node_pos(b)); }

Target_Site* closest_site(THR_POS_TYPE position, int side, int kind)
{
    // 10000 works as a ceiling: a site at that distance or further is never returned, so null
    // comes back for an empty list, for no matching site, or for only distant ones.
    long best_d = 10000;
    Target_Site* best = nullptr;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        // Every entry of the tgts_start list is taken to be a Target_Site.
        auto* s = static_cast<Target_Site*>(d);
        // A negative side or kind switches that filter off; allegiance and kind are compared only
        // when the argument is 0 or more.
        if ((side >= 0 && s->allegiance != side) || (kind >= 0 && s->kind != kind))
            continue;
        long dist = distance(s->pos, position);
        if (dist < best_d) {
            best_d = dist;
            best = s;
            // Early exit: the first site in list order that is closer than 6 is returned at once,
            // even when a later site would be nearer.
            if (dist < 6)
                return s;
        }
    }
    return best;
}

void set_node_controllers()
{
    // Both filters are off here, so a site of any side or kind may become a node's controller; the
    // result follows whatever the site list holds at the call.
    for (node_type& n : route)
        n.controller = closest_site(node_pos(n));
}

namespace {

// Last walk position a give_up walk may reach; both the walk and the loop removal stop there.
constexpr int MAX_PATH_ENTRY = 158;
// The few-links passes never drop a node with this level, and the class passes only drop levels 2
// and 1, so such a node survives every pass.
constexpr uint8_t NEVER_DROPPED = 255;

// Node n's side byte holds the bloc of the zone it stands in.
int node_bloc(int n)
{
    // Reading the byte as a signed char turns the default 255 into -1, so nodes with no side set
    // match a bloc of -1.
    return static_cast<signed char>(route[n].side);
}

long node_distance(int a, int b)
{
    return distance(route[a], route[b]);
}

// One shortening pass over the c entries of `result` (its last entry end):
// entries 1 to c - 2 that `drop` names are dropped while the excess lasts.
void shorten_pass(int* result, int& c, int& excess, int end, bool (*drop)(int node, int slot), int slot)
{
    // Works on a copy: all 160 slots move into path and result is cleared, so slots past the
    // rebuilt route become -1 and the recount below finds the new length.
    int path[ROAD_WALK_SLOTS];
    for (int i = 0; i < ROAD_WALK_SLOTS; ++i) {
        path[i] = result[i];
        result[i] = -1;
    }
    int kept = 0;
    // The first entry is always kept; only entries 1 to c - 2 can be dropped, and the end is
    // appended after the loop.
    result[kept++] = path[0];
    for (int i = 1; i <= c - 2; ++i) {
        // Once the excess is used up, the remaining inner entries are copied unchanged. Example:
        // with c 10, excess 2 and entries 2 and 5 droppable, both go and entries 6 to 8 are
        // copied, which leaves 8 entries.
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
        // Meeting the end node among the inner entries stops the pass there, and later entries are
        // not copied.
        if (path[i] == end)
            break;
    }
    // A one-entry route keeps only its first entry, which is also its end.
    if (c > 1)
        result[kept++] = end;
    c = 0;
    while (c < ROAD_WALK_SLOTS && result[c] != -1)
        ++c;
}

bool drop_class(int node, int cls)
{
    // Drops nodes of exactly the given level; nodes of level 0 or 255 never match the classes 2
    // and 1 used here.
    return route[node].level == cls;
}

bool drop_few_links(int node, int slot)
{
    // links[slot] == -1 means the node has at most slot links, since the table fills links from
    // the front. Slot 2 drops nodes with two links or fewer, and each later slot allows one more.
    return route[node].links[slot] == -1 && route[node].level != NEVER_DROPPED;
}

}  // namespace

int road_path(int a, int b, int bloc, int limit, bool give_up, int out[ROAD_WALK_SLOTS])
{
    int result[ROAD_WALK_SLOTS];
    for (int& r : result)
        r = -1;
    // Out-of-range node numbers give 0 before out is touched.
    if (a < 0 || a >= NUM_ROAD_NODES || b < 0 || b >= NUM_ROAD_NODES)
        return 0;

    int path[ROAD_WALK_SLOTS];
    for (int& e : path)
        e = -1;
    path[0] = a;
    int k = 0;
    bool backtracking = false;
    int alternative = -1;
    int choice = a;  // the running choice: never reset between steps
    long d_cur = 0;
    // Each step picks the link of the current node that is nearest to b, leaving out the node just
    // left. d_cur is measured only when slot 0 is looked at.
    while (path[k] != b) {
        if (!give_up && k >= ROAD_WALK_SLOTS - 1)
            break;  // 160 nodes: the walk ends where it stands
        const int cur = path[k];
        // 10000 works as infinity: any real link distance below it replaces it.
        long best = 10000;
        long own_best = 10000;
        int own = -1;
        for (int j = 0; j < 6; ++j) {
            const int link = route[cur].links[j];
            // Skipping the previous node stops the walk from stepping straight back. If that node
            // is the only link, choice stays unchanged, so the current node is written again and
            // the next step leaves it. Nodes 21 and 25 link only to each other, so a walk from
            // either one to any other node never reaches b; it ends at the slot limit, or returns
            // 0 with give_up.
            if (k > 0 && link == path[k - 1])
                continue;
            // Links are packed from slot 0, so the first -1 ends the list.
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
                // Only a strictly nearer link takes over, so on equal distances the earlier link
                // stays the choice.
                if (d < best) {
                    // own follows a bloc link only while that link is the running best, so a bloc
                    // link that never led the comparison is not remembered.
                    if (node_bloc(link) == bloc) {
                        own = link;
                        own_best = d;
                    }
                    best = d;
                    // While backtracking, the choice being replaced is kept as the runner-up to
                    // take later.
                    if (backtracking)
                        alternative = choice;
                    choice = link;
                }
            }
        }
        // Outside backtracking, a bloc link that led at some point wins over a nearer later link,
        // as long as it is closer to b than the current node.
        if (!backtracking && own >= 0 && own_best < d_cur)
            choice = own;
        // The runner-up is taken only at a node with three or more links. The stretch from the
        // earlier visit of this node up to the previous step is then blanked to -1.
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
            // Landing on a node already in path[1..k-1] switches backtracking on; path[0] is not
            // checked.
            for (int r = 1; r <= k - 1; ++r) {
                if (path[r] == choice) {
                    backtracking = true;
                    break;
                }
            }
        }
        // A walk that has filled its places fails, even on the step that
        // reaches b.
        if (give_up && k >= MAX_PATH_ENTRY)
            return 0;
    }

    // Loop removal: from each node, jump to the place after its latest
    // repeat further down the walk.
    const int m = k;
    result[0] = path[0];
    int c = 1;
    // When a equals b the walk never moved, so the route is a alone and c is 1.
    if (a != b) {
        int s = 0;
        for (int j = 1;; ++j) {
            int found = -1;
            // Searches from the walk's end downward for the latest repeat at least two places past
            // s, so a found repeat moves s at least three places forward.
            for (int r = m; r >= s + 2; --r) {
                if (path[r] == path[j]) {
                    found = r;
                    break;
                }
            }
            s = found >= 0 ? found + 1 : s + 1;
            // The pass ends on reaching b, on running past the walk's last entry, or at entry 158.
            // The last two cases fail a give_up call; otherwise what was built is kept.
            if (s > m || j >= MAX_PATH_ENTRY) {
                if (give_up)
                    return 0;
                break;  // the end of an unfinished walk
            }
            result[j] = path[s];
            if (result[j] == b)
                break;
        }
        // The length is the count of leading entries that are not -1.
        c = 0;
        while (c < ROAD_WALK_SLOTS && result[c] != -1)
            ++c;
    }

    // Shortening: class 2 nodes first, then class 1, then nodes with few
    // links (slots 2 to 5, never past the last slot), until the route fits.
    const int end = result[c - 1];
    // excess is how many inner nodes must go; when c is at or below limit it is 0 or less and no
    // pass runs. Example: c 12 and limit 8 give 4.
    int excess = c - limit;
    for (int cls = 2; cls >= 1; --cls)
        if (excess > 0)
            shorten_pass(result, c, excess, end, drop_class, cls);
    // The slot passes run from slot 2 up, so nodes with two links go before nodes with three. They
    // stop once the excess is met; any excess left after slot 5 leaves the route longer than
    // limit.
    for (int slot = 2; slot < 6 && excess > 0; ++slot)
        shorten_pass(result, c, excess, end, drop_few_links, slot);
    // Only the first c slots of out are written; later slots keep their earlier contents.
    for (int i = 0; i < c; ++i)
        out[i] = result[i];
    return c;
}
