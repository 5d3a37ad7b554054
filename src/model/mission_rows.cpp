/*
 * Builds and serves the mission-list windows: one summary row per flight or group in a full table
 * per medium, plus a filtered in-use table that the windows read. rebuild_mission_rows discards
 * every row, per-side counter and site marker and rebuilds them from the three mission tables.
 * filter_mission_rows then copies the rows of ticked sides into the in-use table and points each
 * member back at its row. sort_missions and Set_Mission_Globals read only the in-use table, so
 * they see rows only after a filter has run. append_group_row and remove_group_row change one
 * group's row without a rebuild.
 */
#include "model/mission_rows.h"

#include <algorithm>
#include <initializer_list>

#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"

// Seven slots per side: sides 0 to 6 by value. Any other side is also counted in slot 6 (see
// side_slot).
int air_missns_by_alleg[7] = {};
int sea_missns_by_alleg[7] = {};
int grd_missns_by_alleg[7] = {};
int air_flts_by_alleg[7] = {};
int sea_grps_by_alleg[7] = {};
int grd_grps_by_alleg[7] = {};

// Returns the full row table and, through total, its counter. For an unknown medium both are null,
// so total must not be dereferenced then.
shrt_mis_desc** full_rows(int medium, int** total)
{
    switch (medium) {
    case ROWS_AIR: *total = &Total_Air_Flights; return air_mssns;
    case ROWS_SEA: *total = &Total_Sea_Groups; return sea_mssns;
    case ROWS_GROUND: *total = &Total_Grd_Groups; return grd_mssns;
    default: *total = nullptr; return nullptr;
    }
}

int append_group_row(mission* m, group* g)
{
    int* total = nullptr;
    // Any medium other than sea is filed under the ground rows.
    shrt_mis_desc** rows = full_rows(m->medium == MEDIUM_SEA ? ROWS_SEA : ROWS_GROUND, &total);
    auto* d = new shrt_mis_desc(m, g);
    // The constructor already registered the row on the group. When the table is full, that link
    // is cleared before the row is deleted, and the result is 0.
    if (table_append(rows, *total, MAX_MSSN_ROWS, d))
        return 1;
    g->set_desc_ptr(nullptr);
    delete d;
    return 0;
}

void remove_group_row(group* g)
{
    // A group without a registered row has nothing to remove. Otherwise the row leaves the full
    // table when found, and is then always unlinked and deleted.
    shrt_mis_desc* d = g != nullptr ? g->get_desc_ptr() : nullptr;
    if (d == nullptr)
        return;
    int* total = nullptr;
    shrt_mis_desc** rows = full_rows(g->get_medium() == MEDIUM_SEA ? ROWS_SEA : ROWS_GROUND, &total);
    const int i = table_find(rows, *total, d);
    if (i >= 0)
        table_remove(rows, *total, i);
    g->set_desc_ptr(nullptr);
    delete d;
}

shrt_mis_desc** in_use_rows(int medium)
{
    switch (medium) {
    case ROWS_AIR: return in_use_air_mssns;
    case ROWS_SEA: return in_use_sea_mssns;
    case ROWS_GROUND: return in_use_grd_mssns;
    default: return nullptr;
    }
}

namespace {

// A side as an index of the per-side tables; anything outside 0..6 counts
// as "none" (6).
int side_slot(int side)
{
    // Example: side 3 stays 3, while side -1 or 9 becomes 6.
    return side >= 0 && side <= 6 ? side : 6;
}

void destroy_rows(shrt_mis_desc** rows, int& total)
{
    for (int i = total - 1; i >= 0; --i) {
        delete rows[i];
        rows[i] = nullptr;
    }
    total = 0;
}

// Appends the rows of one mission's members in index order.
template <class Member>
void append_rows(mission* m, Member* const* members, shrt_mis_desc** rows, int& total)
{
    for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i) {
        // Null members are skipped. Once the table holds MAX_MSSN_ROWS rows, later members get no
        // row, though build_rows still counts them through m->count.
        if (members[i] == nullptr || total >= MAX_MSSN_ROWS)
            continue;
        rows[total++] = new shrt_mis_desc(m, members[i]);
    }
}

template <class M>
void build_rows(M* const* table, int qty, int* missions_by_side, int* members_by_side,
                shrt_mis_desc** rows, int& total)
{
    for (int i = 0; i < qty && i < MAX_MISS_TABLE; ++i) {
        M* m = table[i];
        if (m == nullptr)
            continue;
        const int s = side_slot(m->allegiance);
        ++missions_by_side[s];
        members_by_side[s] += m->count;
        // The requires-expression picks flights for air missions and groups for sea and ground
        // missions at compile time.
        if constexpr (requires { m->flights; })
            append_rows(m, m->flights, rows, total);
        else
            append_rows(m, m->groups, rows, total);
    }
}

// A marker for a site, placed on the 320 x 320 Supply map (north up): x
// sector x 0.8 and 320 - y sector x 0.8 + 2, each truncated; worked in whole
// numbers so that no rounding of 0.8 moves a marker by a pixel.
shrt_tgt* make_marker(const Target_Site* s, int kind, int subscript)
{
    auto* t = new shrt_tgt();
    t->selected = 0;
    t->kind = static_cast<int8_t>(kind);
    t->subscript = subscript;
    t->allegiance = s->allegiance;
    t->x = s->pos.x;
    t->y = s->pos.y;
    t->size = s->supply;
    // Example: sector (101, 100) gives row_x 404 / 5 = 80 and row_y 322 - 404 / 5 = 242. These
    // match 101 x 0.8 = 80.8 truncated, and 320 - 80 + 2.
    t->row_x = s->pos.x * 4 / 5;
    t->row_y = 322 - (s->pos.y * 4 + 4) / 5;
    return t;
}

void build_markers()
{
    // All old markers are deleted before new ones are made, so no marker from a larger earlier
    // build remains.
    for (int i = 0; i < MAX_SITE_MARKERS; ++i) {
        delete tgt_des[i];
        tgt_des[i] = nullptr;
    }
    int n = 0;
    auto add = [&n](const Target_Site* s, int kind, int subscript) {
        if (s != nullptr && n < MAX_SITE_MARKERS)
            tgt_des[n++] = make_marker(s, kind, subscript);
    };
    // Other targets come first, then ports, then airbases. Each subscript is the index in that
    // site's own table, and a null entry makes no marker.
    for (int i = 0; i < other_tgt_qty && i < MAX_OTHER_TGTS; ++i)
        add(Target[i], Target[i] != nullptr ? Target[i]->kind : 0, i);
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE; ++i)
        add(Port[i], SITE_PORT, i);
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        add(Airbase[i], SITE_AIRFIELD, i);
    total_shorts = n;
    // From the top of the map down; equal rows keep their build order.
    std::stable_sort(tgt_des, tgt_des + n,
                     [](const shrt_tgt* a, const shrt_tgt* b) { return a->y > b->y; });
}

}  // namespace

void rebuild_mission_rows()
{
    // All six counters are zeroed first, because build_rows only adds to them.
    for (int* counts : {air_missns_by_alleg, sea_missns_by_alleg, grd_missns_by_alleg,
                        air_flts_by_alleg, sea_grps_by_alleg, grd_grps_by_alleg})
        std::fill(counts, counts + 7, 0);
    for (int medium : {ROWS_AIR, ROWS_SEA, ROWS_GROUND}) {
        int* total = nullptr;
        shrt_mis_desc** rows = full_rows(medium, &total);
        destroy_rows(rows, *total);
        std::fill(rows, rows + MAX_MSSN_ROWS, nullptr);
        // The in-use table pointed at the rows just deleted, so it is nulled as well.
        shrt_mis_desc** in_use = in_use_rows(medium);
        std::fill(in_use, in_use + MAX_MSSN_ROWS, nullptr);
    }
    build_markers();
    build_rows(plane_miss, Qty_Pl_Ms, air_missns_by_alleg, air_flts_by_alleg, air_mssns,
               Total_Air_Flights);
    build_rows(ship_miss, Qty_Sh_Ms, sea_missns_by_alleg, sea_grps_by_alleg, sea_mssns,
               Total_Sea_Groups);
    build_rows(ground_miss, Qty_Gr_Ms, grd_missns_by_alleg, grd_grps_by_alleg, grd_mssns,
               Total_Grd_Groups);
}

int filter_mission_rows(int medium, const bool ticked[NUM_LIST_SIDES])
{
    int* total = nullptr;
    shrt_mis_desc** rows = full_rows(medium, &total);
    shrt_mis_desc** in_use = in_use_rows(medium);
    // An unknown medium shows 0 rows.
    if (rows == nullptr)
        return 0;
    int n = 0;
    for (int i = 0; i < *total && i < MAX_MSSN_ROWS; ++i) {
        shrt_mis_desc* r = rows[i];
        // A row whose side lies outside 0 to NUM_LIST_SIDES - 1 is never shown, whatever is
        // ticked.
        if (r == nullptr || r->allegiance < 0 || r->allegiance >= NUM_LIST_SIDES ||
            !ticked[r->allegiance])
            continue;
        in_use[n++] = r;
        // Each shown row is registered again on its flight or group, so every shown member points
        // at its on-screen row.
        if (r->flt != nullptr)
            r->flt->set_desc_ptr(r);
        else if (r->grp != nullptr)
            r->grp->set_desc_ptr(r);
    }
    // Slots after the last shown row are nulled. The result is the number of rows shown.
    std::fill(in_use + n, in_use + MAX_MSSN_ROWS, nullptr);
    return n;
}

namespace {

// The sort key of a row for a column of a medium: air 0 number, 1 side,
// 2 mission type, 3 start site; sea and ground 0 number, 1 side, 2 start
// site. The byte keys compare as signed numbers.
long row_key(int column, int window, const shrt_mis_desc* r)
{
    switch (column) {
    case 0: return r->mission;
    case 1: return r->allegiance;
    // Example: column 2 orders air rows by mission type, but sea and ground rows by start site.
    case 2: return window == ROWS_AIR ? r->mis_type : r->start_site;
    default: return r->start_site;
    }
}

bool has_key(int column, int window)
{
    // Column 3 has a key only for air. Without a key, rows keep their order until the mark pass.
    return (column >= 0 && column <= 2) || (column == 3 && window == ROWS_AIR);
}

}  // namespace

int sort_missions(int column, int window, int count)
{
    shrt_mis_desc** rows = in_use_rows(window);
    // With fewer than two rows or an unknown window nothing is sorted. The result is 1 in every
    // case.
    if (rows == nullptr || count <= 1)
        return 1;
    if (count > MAX_MSSN_ROWS)
        count = MAX_MSSN_ROWS;
    // Two stable passes: by column key ascending, then by mark descending. Example: missions 5, 7,
    // 2 with marks 0, 1, 0 become 2, 5, 7 after the first pass and 7, 2, 5 after the second.
    if (has_key(column, window))
        std::stable_sort(rows, rows + count, [column, window](const shrt_mis_desc* a,
                                                              const shrt_mis_desc* b) {
            return row_key(column, window, a) < row_key(column, window, b);
        });
    std::stable_sort(rows, rows + count,
                     [](const shrt_mis_desc* a, const shrt_mis_desc* b) { return a->mark > b->mark; });
    return 1;
}

list_selection selection_of(int medium)
{
    switch (medium) {
    case ROWS_AIR: return {&Global_Air_Mission, &GAM_Subscript, &Global_Air_Flight, &Global_Air_Wypt};
    case ROWS_SEA: return {&Global_Sea_Mission, &GSM_Subscript, &Global_Sea_Group, &Global_Sea_Wypt};
    // Any medium other than air or sea selects the ground globals.
    default: return {&Global_Grd_Mission, &GGM_Subscript, &Global_Grd_Group, &Global_Grd_Wypt};
    }
}

namespace {

template <class M>
int first_numbered(M* const* table, int qty, int number)
{
    // With duplicate numbers the first table entry wins.
    for (int i = 0; i < qty && i < MAX_MISS_TABLE; ++i)
        if (table[i] != nullptr && table[i]->number == number)
            return i;
    return -1;
}

}  // namespace

int mission_subscript(int medium, int number)
{
    switch (medium) {
    case ROWS_AIR: return first_numbered(plane_miss, Qty_Pl_Ms, number);
    case ROWS_SEA: return first_numbered(ship_miss, Qty_Sh_Ms, number);
    case ROWS_GROUND: return first_numbered(ground_miss, Qty_Gr_Ms, number);
    default: return -1;
    }
}

int Set_Mission_Globals()
{
    for (int medium : {ROWS_AIR, ROWS_SEA, ROWS_GROUND}) {
        const shrt_mis_desc* first = in_use_rows(medium)[0];
        list_selection sel = selection_of(medium);
        // Only a medium with no selected mission (negative) and at least one shown row is set: to
        // the first in-use row's mission, member 0 and waypoint 0.
        if (*sel.mission >= 0 || first == nullptr)
            continue;
        *sel.mission = first->mission;
        *sel.member = 0;
        *sel.wpt = 0;
        const int i = mission_subscript(medium, first->mission);
        // The subscript keeps its old value when the mission is not found in its table.
        if (i >= 0)
            *sel.subscript = i;
    }
    return 1;
}
