// What the window system asks of a mission list's contents: the set-up of
// its side filter, list area, sort and mission buttons, and the refill of its
// filtered list from the side filter.
#pragma once

class mwindow;

void mission_list_setup(mwindow& win);
void list_reset(mwindow& win);
