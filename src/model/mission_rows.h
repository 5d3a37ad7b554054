// The rows of the three mission lists (air flights, sea groups, ground
// groups): the full lists rebuilt from the mission tables, the filtered lists
// the windows show, the counts per side, the site markers of the Supply
// map, and the ordering and first-row selection that work on them.
//
// A medium is named by its list window's number: 3 air, 4 sea, 5 ground.
#pragma once

#include "model/lists.h"

inline constexpr int ROWS_AIR = 3;
inline constexpr int ROWS_SEA = 4;
inline constexpr int ROWS_GROUND = 5;
inline constexpr int NUM_LIST_SIDES = 6;  // the side filter's boxes, sides 0 to 5

// Missions and flights or groups per side (index = allegiances, 0 to 6),
// counted by the rebuild.
extern int air_missns_by_alleg[7];
extern int sea_missns_by_alleg[7];
extern int grd_missns_by_alleg[7];
extern int air_flts_by_alleg[7];
extern int sea_grps_by_alleg[7];
extern int grd_grps_by_alleg[7];

// The full list of a medium (owner of its rows) with its count, and its
// filtered list; null for any other number.
shrt_mis_desc** full_rows(int medium, int** total);
shrt_mis_desc** in_use_rows(int medium);

// A new group's row appended to its medium's full list (1), or no row when
// the list is full (0). The row of a group taken out of its medium's full
// list, the later rows moving up, and deleted.
int append_group_row(mission* m, group* g);
void remove_group_row(group* g);

// Throws away every row and site marker and builds them again from the
// mission and site tables: per-side counts, rows in table order (each
// linked to its flight or group), one marker per site ordered from the top
// of the map down. The filtered lists are emptied; the selection is left.
void rebuild_mission_rows();

// Refills the filtered list of a medium with the rows of the full list, in
// its order, whose side is ticked (ticked[0..5]); links each listed flight or
// group to its row again and clears the entries past the last. Returns the
// number listed.
int filter_mission_rows(int medium, const bool ticked[NUM_LIST_SIDES]);

// The current selection of a medium: mission number (-1 none), its
// subscript in the medium's mission table, flight or group, waypoint.
struct list_selection {
    int* mission;
    int* subscript;
    int* member;
    int* wpt;
};
list_selection selection_of(int medium);

// The index in the medium's mission table of the first mission numbered
// `number`; -1 when none is.
int mission_subscript(int medium, int number);

// Orders the first `count` rows of a filtered list by a column (air: 0
// mission number, 1 side, 2 mission type, 3 start site; sea and ground:
// 0 number, 1 side, 2 start site, 3 no key), ascending and stable, then
// stably by bookmark state, highest first. Returns 1.
int sort_missions(int column, int window, int count);

// For each medium without a current mission whose filtered list is not
// empty: the mission of the first listed row becomes current, with member 0
// and waypoint 0, and its table subscript is looked up (kept when the
// number is not found). Returns 1.
int Set_Mission_Globals();
