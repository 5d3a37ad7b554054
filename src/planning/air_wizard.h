// The air-mission wizard behind "Add Mission" of the Air Mission Control
// window: the side, the mission type, the start airbase and the target or
// patrol area on the map, the start time in campaign mode and the flights to
// include; then the mission is built. Leaving at any step removes the
// half-built mission.
#pragma once

#include <vector>

#include "model/plan_types.h"

// 1 when a mission was made, 0 when the wizard was left, refused or failed.
int add_miss_air();

// 1 in simulator-mission mode; otherwise 1 when some aircraft of the side
// belongs to no mission and is usable (OK, or any living status unless the
// reserves are never used).
int usable_aircraft(allegiances side);

// Whether the side (any side for -1) has an aircraft of the type (any type
// for -1) that belongs to no mission and is usable as usable_aircraft
// counts it; in simulator-mission mode always.
bool free_aircraft_of_type(int side, int type);
// Whether aircraft of the side (any side for -1) and type (any type for -1)
// stand free in reserve while the reserves are never used: released, they
// could fly.
bool reserves_to_release(int side, int type);

inline constexpr int NUM_MISTYPES = 24;

// The free aircraft of the side counted by the mistypes they can fly.
void count_available(allegiances side, int counts[NUM_MISTYPES]);

// One mission type the wizard offers (the flights it offers for each type:
// offered_flights, air_mission_build.h).
struct offered_type {
    const char* label;
    int mis_type;
};
// The labels offered for these availability counts, in list order; the
// three "DESTROY" types only when missions of other sides call for them.
std::vector<offered_type> offered_types(allegiances side, const int counts[NUM_MISTYPES]);

// The mistype of a chosen label by the wizard's search words (first hit),
// with whether its targets are filtered by range; -1 when none matches.
int label_mistype(const char* label, bool* range_check);
