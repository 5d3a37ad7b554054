/*
 * Enforces the per-zone weight cap before a mission file is written. certify_zone_capacities
 * resets zone_array, then walks every zone at or above ZONE_CAPACITY. At the first full zone it
 * asks the user once, naming the site closest to that zone. If the user agrees, it calls
 * slim_2_cap on each full zone and notifies the mission windows. slim_2_cap collects up to 20
 * target sites inside the zone and, pass by pass over ground, sea and then air units based at
 * those sites, takes the last unit off their groups or flights through release_last until the
 * weight released covers the excess.
 */
#include "files/zone_check.h"

#include <cstdio>
#include <string>
#include <vector>

#include "files/file_services.h"
#include "files/tokenizer.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/roads.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "model/units.h"
#include "model/zone.h"
#include "kit/helpers.h"
#include "kit/requests.h"

namespace {

// Caps how many sites slim_2_cap looks at in one zone; sites found after the twentieth, in
// target-list order, are not trimmed.
constexpr int MAX_ZONE_SITES = 20;

// Writes a corner message for each flight whose count has gone negative; it runs both before and
// after trimming.
void report_bad_flights()
{
    for (dblink* n = flts_start; n != nullptr; n = n->next)
        if (static_cast<flight*>(n)->count < 0)
            corner_write("trouble flt!");
}

// A position with no valid zone never matches; otherwise both the row and the column from get_zone
// must equal the ones asked for.
bool in_zone(const THR_POS_TYPE& p, int row, int col)
{
    if (!zone_valid(p))
        return false;
    int r = 0, c = 0;
    get_zone(p, &r, &c);
    return r == row && c == col;
}

// Takes the last unit out of a group or flight whose supplies and unit costs
// are given back first and taken again for the smaller group afterwards.
// The released unit's weight.
template <class Owner>
int release_last(Owner* owner, FULL_MOBILE_TYPE** slots)
{
    // Stores and unit payments are given back at the old count and taken again after the count
    // drops, so they match the smaller owner.
    load_stores(owner, WPT_UN_LOAD);
    pay_4_units(owner, WPT_UN_LOAD);
    // The last filled slot is count - 1; callers require count > 1 and a non-null slot, so an
    // owner always keeps at least one unit.
    FULL_MOBILE_TYPE* last = slots[owner->count - 1];
    slots[owner->count - 1] = nullptr;
    adjust_zone_array(last, -1);
    last->clear_assignment();
    --owner->count;
    load_stores(owner, WPT_LOAD);
    pay_4_units(owner, WPT_LOAD);
    // The weight comes from the unit's type; slim_2_cap adds it to its running total against the
    // excess.
    return get_object_weight(last->type);
}

}  // namespace

void slim_2_cap(int row, int col)
{
    if (row < 0 || row >= ZONE_ROWS || col < 0 || col >= ZONE_COLS)
        return;
    // A zone exactly at capacity is still trimmed: its excess is 0, so the first released unit
    // ends the trim.
    if (zone_array[row][col] < ZONE_CAPACITY)
        return;
    const int excess = zone_array[row][col] - ZONE_CAPACITY;

    std::vector<Target_Site*> sites;
    for (dblink* n = tgts_start; n != nullptr && sites.size() < MAX_ZONE_SITES; n = n->next) {
        auto* s = static_cast<Target_Site*>(n);
        if (in_zone(s->pos, row, col))
            sites.push_back(s);
    }

    int removed = 0;
    // Ground units are trimmed first, then sea, then air; each pass visits every gathered site and
    // every mobile unit based there, skipping units whose mission is -1.
    const int passes[] = {MEDIUM_GROUND, MEDIUM_SEA, MEDIUM_AIR};
    for (int medium : passes) {
        for (Target_Site* site : sites) {
            for (dblink* n = mob_start; n != nullptr; n = n->next) {
                auto* u = static_cast<FULL_MOBILE_TYPE*>(n);
                // A group or flight with several units based at the site can be reached through
                // more than one of them, and each visit takes one more unit off it while its count
                // stays above 1.
                if (u->medium != medium || u->owning_site != site || u->mission == -1)
                    continue;
                if (medium == MEDIUM_AIR) {
                    flight* f = u->flight;
                    // A flight is cut only while it holds 2 to 6 aircraft and its last slot is
                    // filled; groups follow the same rule up to MAX_GROUP_UNITS.
                    if (f == nullptr || f->count <= 1 || f->count > 6 || f->aircraft[f->count - 1] == nullptr)
                        continue;
                    removed += release_last(f, f->aircraft);
                } else {
                    group* g = u->group;
                    if (g == nullptr || g->count <= 1 || g->count > MAX_GROUP_UNITS ||
                        g->units[g->count - 1] == nullptr)
                        continue;
                    removed += release_last(g, g->units);
                }
                // Checked after each release: with an excess of 15 and units of weight 10,
                // trimming stops after the second release (20 >= 15). If the candidates run out
                // first, the zone stays over capacity.
                if (removed >= excess)
                    return;
            }
        }
    }
}

// Cleared at the start of each run and set only when a zone was trimmed, so a refused run leaves
// it false.
bool zone_trimmed = false;

int certify_zone_capacities()
{
    zone_trimmed = false;
    report_bad_flights();
    reset_zone_array();
    bool asked = false;
    for (int row = 0; row < ZONE_ROWS; ++row) {
        for (int col = 0; col < ZONE_COLS; ++col) {
            if (zone_array[row][col] < ZONE_CAPACITY)
                continue;
            if (!asked) {
                // The question names the site closest to the zone's corner: col maps to x = 10 *
                // col and row to y = 399 - 10 * row, so row 0, col 3 gives (30, 399); y runs
                // opposite to the row index.
                THR_POS_TYPE corner;
                corner.x = 10 * col;
                corner.y = 399 - 10 * row;
                std::string where = "The area around ";
                if (Target_Site* s = closest_site(corner); s != nullptr) {
                    // The buffer is one byte longer than the name field, so snprintf always
                    // terminates it; its double quotes are then stripped.
                    char name[sizeof s->name + 1] = {};
                    std::snprintf(name, sizeof name, "%s", s->name);
                    strip(name, "\"");
                    where += name;
                }
                // asked is set before the question, so it is never repeated whatever the answer;
                // any reply other than 1 returns 0 before any zone has been trimmed.
                asked = true;
                // Yes/No/Cancel with the Help button of the zone question.
                if (file_question_box({"Area Over Capacity!", where, "has too many units specified.",
                                       "Shall I make adjustments?"},
                                      1, 39) != 1)
                    return 0;
            }
            slim_2_cap(row, col);
            zone_trimmed = true;
            // The windows are notified once for each trimmed zone, so several full zones produce
            // several notices.
            Narrowcast({WIN_GROUND_MISSIONS, WIN_SEA_MISSIONS, WIN_AIR_MISSIONS, WIN_FLIGHT_CONTROL, WIN_PROFILE});
        }
    }
    report_bad_flights();
    return 1;
}
