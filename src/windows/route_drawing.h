// Route drawing on the Theatre Map: the routes of the selected missions and
// of the bookmarked flights and groups are painted into the map's source
// image with a numbered icon at each waypoint (or, for bookmarks of other
// missions, a dot of their side), and repainted by copying. Each route keeps
// the state it was painted in (map_painted) beside the state it is to be
// shown in (show_style: 0 not shown, 1 selected, 2 selected and emphasised,
// -1 a mate of the selection, -2 bookmarked of another mission); the source
// image is rebuilt only when the two differ for a painted route, the zoom or
// a selected mission changed, or a caller forces it.
//
// The painting members (flight::Show, group::Show, mwindow::update_map,
// mwindow::update_show_mes, the missions' Show) are declared with their
// classes and defined in route_drawing.cpp.
#pragma once

class flight;

// Releases the waypoint icons of the map (0), the profile (1) or both (-1);
// declared in map_features.h. clear_map_painted(window): every flight's map
// and profile painted states become 0 and flights_shown is emptied; for
// window 0 also every group's painted state, groups_shown, and the sites of
// the shown-sites list (their shown and painted flags) and the label table of
// the site names.
#include "windows/map_features.h"

class group;
class mwindow;
struct FULL_WYPT_TYPE;

// Hands out the icons of a route's waypoints from the pool of win (the
// Theatre Map's or the Mission Profile's), last waypoint first, and pastes
// them into its source image: all dimmest for a route shown below 1; dim for
// a selected route (1) with the selected waypoint's bright and pasted once
// more on top; dim for an emphasised one (2) with the selected waypoint's
// left out, as its drag draws it. In the profile a waypoint that already
// has an icon is reported and its older icon released. f or g is the owner.
void paste_route_icons(mwindow& win, flight* f, group* g, FULL_WYPT_TYPE* const* wpts, int count,
                       int show_me, int sel_wpt);

// The drawing order of the three media by global_pref: the medium of the
// last selection is painted last (on top). Entries 0 air, 1 ground, 2 sea.
void media_order(int pref, int order[3]);
