// The contents of each window kind whose drawing and click handling are not
// built yet: one PLACEHOLDER per kind, which draws nothing (the window shows
// its frame only) and says so once on standard error.
#pragma once
#include "windows/mwindow.h"

class mwindow;

enum contents_stage {
    CONTENTS_PLACE = 0,    // place the kind's widgets for the current geometry
    CONTENTS_FIXED = 1,    // the fixed contents, drawn once into the static picture
    CONTENTS_CHANGING = 2, // the changing contents
    CONTENTS_CLICK = 3,    // a click on the contents
};

// Runs the stage for the window's kind; returns 0 (nothing was done).
int not_built_yet_contents(mwindow& win, contents_stage stage);

// The Theatre Map's routes and icons (brought up to date before the view is
// pasted) and the Mission Profile's figures.
void not_built_yet_update_map(mwindow& win, int mode);
void not_built_yet_update_show_mes(mwindow& win, int mode);
void not_built_yet_update_prof(mwindow& win, int mode);
// A mission list's rows, scroll of rows and buttons.
void not_built_yet_fill_missions(mwindow& win);
void not_built_yet_vrfy_buttons_able(mwindow& win);
// Orders the first `count` rows of a mission list by a sort mode (0 to 3).
void not_built_yet_sort_missions(int mode, int window, int count);
