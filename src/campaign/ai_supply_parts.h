// The pieces of the computer's supply war that its tests reach: the removal
// of the units made for a failed airlift, the nearest off-map supply base
// of a side, one interception of a supply mission, the ordering of the
// hostile sites and the time of a waypoint.
#pragma once

#include <cstdint>

#include "model/plan_types.h"

class Target_Site;
class mission;
class plane_mission;

// Deletes the units made from pool entry `first` on (none of them serves in
// a mission) and gives their name numbers back (the name counter returns to
// names_before). The turn's index forgets them first.
void remove_new_units(int first, int names_before);

// The nearest site of the site's allegiance that stands for a supply base
// beyond the theatre's edge (any kind); the earlier in the site list on a
// tie; null when there is none.
Target_Site* closest_friendly_offsite(Target_Site* site);

// A hostile site and its distance in miles from the attacking side's centre.
struct site_dist {
    Target_Site* site = nullptr;
    int32_t dist = 0;
};

// -1 when a's distance is smaller, 1 when larger, 0 when equal.
int base_distsrt_func(const void* a, const void* b);

// One attack by the side on the supply element (first supply flight or
// group) of the target mission: a pair of aircraft from the side's nearest
// suitable airbase, timed to meet it, with escort and Wild Weasel pairs when
// the base's zone has room. recheck 0 refuses an element already attacked.
// The action is not used. The new mission, or null.
plane_mission* Create_Intc_Mission(allegiances side, mission* target, int action, int recheck);

// The waypoint's own stored time: as hour, minute and second in *time and
// seconds of the day in *secs. Both return 1.
int extract_wpt_time(FULL_WYPT_TYPE w, WPT_TIME_TYPE* time, long* secs);
int extract_wpt_time(FULL_WYPT_TYPE w, long* secs);
