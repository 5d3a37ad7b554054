// The waypoint details pop-up of a map or profile icon (wpt_icn::details_react)
// and its two small dialogs for the altitude and the time of a waypoint.
#pragma once

#include "model/plan_types.h"

class flight;
class group;

// The pop-up's top-left corner for an icon at (ix, iy): beside the icon,
// kept 2 pixels inside the screen.
coord wpt_details_corner(int ix, int iy);

// Which of the pop-up's buttons are enabled for a waypoint of f (or g).
struct wpt_details_able {
    bool time, alt, add, del, tgts, active, collis;
};
wpt_details_able wpt_details_buttons(flight* f, group* g, const FULL_WYPT_TYPE* w);

// Asks for a new altitude of waypoint w of f near (x, y): 1 when changed.
int new_alt(flight* f, FULL_WYPT_TYPE* w, int x, int y);
// Asks for a new time of day of waypoint w; when changed, stores it and
// re-times the route: 1 when changed.
int new_time(flight* f, FULL_WYPT_TYPE* w, int x, int y);
