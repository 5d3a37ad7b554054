/*
 * Applies the Armaments window's loading rules to a flight's pylons. Station counts come from the
 * aircraft table, and partner_station pairs stations so that a click loads both sides.
 * station_columns lays the stations out as table columns, and designator_of gives the pod rule
 * that store_click applies after each change. store_box_state reads the same rules to show each
 * box.
 */
#include "planning/store_rules.h"

#include <cstring>

#include "model/flight.h"
#include "model/tables.h"

namespace {

constexpr int kSLX = 5;
constexpr int kECMPod = 31;

int stations_of(int ac_type)
{
    if (!valid_ac_type(ac_type))
        return 0;
    const int n = AC[ac_type].stations;
    // Clamped to 0..MAX_STORE_STATIONS, so loops over a type's stations stay within the table.
    return n < 0 ? 0 : (n > MAX_STORE_STATIONS ? MAX_STORE_STATIONS : n);
}

bool allowed(int ac_type, int i, int s)
{
    // Store 0 is never allowed, so the empty store has no box.
    return valid_ac_type(ac_type) && s > 0 && s < NUM_WEAPONS && i >= 0 && i < MAX_STORE_STATIONS &&
           AC[ac_type].store_ok[s].carried != 0 && AC[ac_type].store_ok[s].station_ok[i] != 0;
}

bool slx_pair(int ac_type, int i) { return ac_type == kSLX && i >= 8 && i <= 11; }

}  // namespace

int partner_station(int ac_type, int i, int n)
{
    if (ac_type == kSLX && i >= 8 && i <= 11)
        return i < 10 ? i + 2 : i - 2;
    // Even stations pair with the next one and odd stations with the one before. The last station
    // of an odd count pairs backwards: with n 7, station 6 pairs with 5.
    if (i == 0 || (i % 2 == 0 && i < n - 1))
        return i + 1;
    return i - 1;
}

std::vector<int> station_columns(int ac_type, int n)
{
    std::vector<int> col(static_cast<size_t>(n > 0 ? n : 0), 0);
    const int mid = n / 2;
    int s = 0;
    // Walked from the highest station down, with evens placed left of mid and odds right: n 4
    // gives stations 0..3 the columns 0, 3, 1, 2.
    for (int i = n - 1; i >= 0; --i) {
        if (i % 2 == 0) {
            col[i] = mid - s;
            if (n % 2 == 1)
                ++s;
        } else {
            col[i] = mid + s;
            if (n % 2 == 0)
                ++s;
        }
    }
    // SLX stations 8..11 then trade columns: 8 takes 10's, 9 takes 8's, 10 takes 11's and 11 takes
    // 9's.
    if (ac_type == kSLX && n >= 12) {
        const int c8 = col[8], c9 = col[9], c10 = col[10], c11 = col[11];
        col[8] = c10;
        col[9] = c8;
        col[10] = c11;
        col[11] = c9;
    }
    return col;
}

designator_pod designator_of(int ac_type)
{
    switch (ac_type) {
    case 5: return {30, 9, 11};
    case 7: return {29, 6, -1};
    case 9: return {29, 8, -1};
    case 18: return {30, 5, 4};
    default: return {};
    }
}

std::vector<int> store_rows(int ac_type)
{
    std::vector<int> rows;
    if (!valid_ac_type(ac_type))
        return rows;
    for (int w = 0; w < NUM_WEAPONS && static_cast<int>(rows.size()) < MAX_STORE_ROWS; ++w)
        if (AC[ac_type].store_ok[w].carried != 0)
            rows.push_back(w);
    return rows;
}

store_box store_box_state(const flight* f, int i, int s)
{
    store_box b;
    if (f == nullptr || i < 0 || i >= stations_of(f->ac_type) || !allowed(f->ac_type, i, s))
        return b;
    b.inuse = true;
    const int held = f->pylons[i];
    b.ticked = held == s;
    b.greyed = held != 0 && held != s;
    const designator_pod d = designator_of(f->ac_type);
    // The reserved station's pod box is greyed whenever it is not ticked.
    if (d.pod != 0 && i == d.k && s == d.pod && !b.ticked)
        b.greyed = true;
    return b;
}

std::vector<int> store_click(flight* f, int i, int s)
{
    std::vector<int> changed;
    if (f == nullptr)
        return changed;
    const int n = stations_of(f->ac_type);
    if (i < 0 || i >= n)
        return changed;
    const designator_pod d = designator_of(f->ac_type);
    // Clicks on the reserved station with either pod store value change nothing and return an
    // empty list.
    if (d.pod != 0 && i == d.k && (s == 29 || s == 30))
        return changed;
    int8_t before[NUM_PYLONS];
    std::memcpy(before, f->pylons, sizeof before);

    const bool load = f->pylons[i] != s;
    const int p = partner_station(f->ac_type, i, n);
    const store_box pb = store_box_state(f, p, s);
    // The partner's box is read before anything changes. The ECM pod never takes its partner
    // along, while the SLX stations 8..11 always do.
    const bool partner_follows =
        s != kECMPod && p >= 0 && p < n && (slx_pair(f->ac_type, i) || (pb.inuse && !pb.greyed));
    f->pylons[i] = static_cast<int8_t>(load ? s : 0);
    if (partner_follows)
        f->pylons[p] = static_cast<int8_t>(load ? s : 0);

    if (d.pod != 0 && d.k < n) {
        bool laser = false;
        for (int j = 0; j < n; ++j)
            if (f->pylons[j] == 9 || f->pylons[j] == 10)
                laser = true;
        // If any station holds store 9 or 10, the reserved station gets the pod. Otherwise a pod
        // there is removed, and the station, once empty, copies station m's store.
        if (laser) {
            f->pylons[d.k] = static_cast<int8_t>(d.pod);
        } else {
            if (f->pylons[d.k] == 29 || f->pylons[d.k] == 30)
                f->pylons[d.k] = 0;
            if (f->pylons[d.k] == 0 && d.m >= 0 && d.m < n)
                f->pylons[d.k] = f->pylons[d.m];
        }
    }
    // Comparing all NUM_PYLONS means the list includes the partner and the reserved station
    // whenever they changed.
    for (int j = 0; j < NUM_PYLONS; ++j)
        if (f->pylons[j] != before[j])
            changed.push_back(j);
    return changed;
}
