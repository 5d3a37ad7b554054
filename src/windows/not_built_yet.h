// Services that the window system calls but that no part of the program
// builds yet. Each stands for exactly one named service, says on standard
// error that it is a PLACEHOLDER, and never fakes a result: it does nothing
// and returns what tells its caller "nothing was done". Replace each call by
// the real service when it lands, then delete its placeholder here.
#pragma once

// The mission lists' rebuild from the plan.
void not_built_yet_reset_scanner_wins();
// The current-selection globals set from the mission lists.
void not_built_yet_Set_Mission_Globals();

class mwindow;
// The frame buttons and the content widgets of a window kind (widget kit).
void not_built_yet_frame_buttons(mwindow& win);
void not_built_yet_content_widgets(mwindow& win);
// The side filter, list area, sort and mission buttons of a mission list.
void not_built_yet_mission_list_setup(mwindow& win);
