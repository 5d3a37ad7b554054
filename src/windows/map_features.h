// The Theatre Map's display-switch menu.
#pragma once

// Opens the menu at (x, y), w x h; 1 when a display option changed, 0 when
// nothing changed.
int map_feature_dlg(int x, int y, int w, int h);

// Releases the waypoint icons of the Theatre Map (0), of the Mission Profile
// (1) or of both (-1).
void clear_images(int window);
// Forgets what was painted on the map: the flights, and the groups and sites
// too unless keep_groups is non-zero.
void clear_map_painted(int keep_groups);
// Test seam: when set, clear_map_painted runs it instead.
extern void (*clear_map_painted_test_stand_in)(int keep_groups);
// The number of waypoint icons under the mouse (icon properties on a right
// click).
int icons_under_mouse();

class flight;
// The Mission Profile's waypoint icons of flight f, handed out from the
// profile's pool and pasted into its memory picture, the icon of waypoint
// `selected` last and brightest (-1: none emphasised).
void wpt_icn_profile_paste(flight* f, int selected);
