// The stacking order of the windows and the front window's focus: each
// window's focus level, 1 the front window and 17 the back.
#pragma once

#include "windows/mwindow.h"

class mwindow;

// The focus levels as last read by reread_foci, by window number.
extern int focus_levels[NUM_WINDOWS];

// Opens a closed window in front, raises an open one, or closes the front
// window. Returns 1.
int Toggle_Window(int window);
// Every open window below the back moves one level back; the one at level 2
// gets its title redrawn.
void Demote_All();
// The same for the open windows in front of `level` that are not minimised.
void Demote_All_Above(int level);
// The open windows behind `level` that are not minimised move one level
// forward.
void Promote_All_Beneath(int level);
// Every open window other than win whose level is below old_level goes one
// level back; one that reaches level 2 gets its title redrawn inactive.
void push_back_above(mwindow& win, int old_level);
// The open windows in the stack take the levels 1, 2, 3... in their present
// order, so that each has a level of its own and one is in front; closed
// windows and minimised boxes stay at the back. Called whenever a window
// leaves the stack.
void close_up_levels();
// The window w was minimised or closed by its own frame button: it goes to
// the back and the other windows close up behind it.
void window_left(int w);
// The frontmost open window under (x, y), -1 when none.
int window_at(int x, int y);
// Brings an open window to the front: the windows in front of it move one
// level back. No help context or redraw is asked for.
void raise_to_front(mwindow& win);
// Reads every window's focus level and notes on the diagnostic line when two
// windows share one.
void reread_foci();
// Brings a window to the front, opening it when closed, and asks for a
// rebuild. Returns 1.
int show_window(int window);
