// The Theatre Map's display-switch menu and the forgetting of what the map
// and the profile have painted.
#pragma once

// The map window's display-switch menu under its feature button, for a
// window at x with width w, hanging from y (the fourth value is not read).
// 2 when the map picture must be rebuilt, 1 when only a redraw is needed, 0
// when nothing changed. Defined with the menu commands (shell/menu_commands.cpp).
int map_feature_dlg(int x, int y, int w, int h);

// Releases the waypoint icons of the Theatre Map (0), of the Mission Profile
// (1) or of both (-1); a selected mission that changed since the last call
// also clears the marks of the waypoints shown and marks the windows for
// redrawing.
void clear_images(int window);
inline void clear_images() { clear_images(-1); }
// Forgets what was painted: every flight's map and profile painted states
// and flights_shown; for window 0 also the groups' painted states,
// groups_shown, the shown sites and the site-name labels.
void clear_map_painted(int window);
inline void clear_map_painted() { clear_map_painted(-1); }
// Test seam: when set, clear_map_painted runs it instead.
extern void (*clear_map_painted_test_stand_in)(int window);
// The number of map waypoint icons under the mouse (icon properties on a
// right click).
int icons_under_mouse();
// Opens the details pop-up of the n-th map icon under the mouse (counting
// from 0, the top icon first); false when there are not that many.
bool show_icon_details(int n);
