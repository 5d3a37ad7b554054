// The rules by which the Armaments window loads and empties the stations of
// a flight: left-right partner stations, the designator pod of the four
// types that carry one, and a station holding one store at a time.
#pragma once

#include <vector>

class flight;

inline constexpr int MAX_STORE_ROWS = 19;     // kinds of store a type may carry in the table
inline constexpr int MAX_STORE_STATIONS = 20; // stations of the table

// The partner of station i on a type with n stations (SLX: 8-10, 9-11).
int partner_station(int ac_type, int i, int n);
// The table column of each of the n stations (symmetric, station 0 left,
// station 1 right, the highest in the middle; SLX 8..11 swapped).
std::vector<int> station_columns(int ac_type, int n);

// The designator pod of a type: pod store, reserved station k and the
// station m whose store k takes over (-1 none); pod 0 for other types.
struct designator_pod {
    int pod = 0, k = -1, m = -1;
};
designator_pod designator_of(int ac_type);

// The store kinds the type carries, in store order (the table's rows, at
// most MAX_STORE_ROWS).
std::vector<int> store_rows(int ac_type);

// States of the box of station i, store s: in use (s may go on i), ticked (i
// holds s) and greyed (i holds another store, or the reserved pod box not
// ticked).
struct store_box {
    bool inuse = false, ticked = false, greyed = false;
};
store_box store_box_state(const flight* f, int i, int s);

// The click on the box of station i, store s: loads or empties it with its
// partner and applies the pod rule. Returns the stations whose load changed
// (empty: nothing changed, as for the reserved pod boxes).
std::vector<int> store_click(flight* f, int i, int s);
