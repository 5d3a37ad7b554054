// Services that the window system calls but that no part of the program
// builds yet. Each stands for exactly one named service, says on standard
// error that it is a PLACEHOLDER, and never fakes a result: it does nothing
// and returns what tells its caller "nothing was done". Replace each call by
// the real service when it lands, then delete its placeholder here.
#pragma once
#include "windows/mwindow.h"

// The mission lists' rebuild from the plan.
void not_built_yet_reset_scanner_wins();
// The current-selection globals set from the mission lists.
void not_built_yet_Set_Mission_Globals();

class mwindow;
// The side filter, list area, sort and mission buttons of a mission list.
void not_built_yet_mission_list_setup(mwindow& win);

// The map's waypoint icons (released) and its painted marks (forgotten).
void not_built_yet_clear_images(int window);
void not_built_yet_clear_map_painted(int keep_groups);
// The overlays painted into the map's source image, and the scale bar.
void not_built_yet_update_pasted_background(mwindow& win);
void not_built_yet_show_scale(mwindow& win);
// The waypoint details under the mouse on a right click (icon properties):
// the number of icons hit, none while the icons are not built.
int not_built_yet_icons_under_mouse();

// A mission list's filtered list refilled from its side filter.
void not_built_yet_list_reset(mwindow& win);
class Target_Site;
// The site a typed name names (null: none found).
Target_Site* not_built_yet_get_tsite_ptr(const char* name);
