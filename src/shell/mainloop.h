// The main loop: one polling pass after the other until the program ends
// inside a pass. Each pass reads the mouse, redraws the desktop when asked,
// opens the menu bar at the top edge, hands a click to a window (raising it
// first when it was behind) or else handles a key: a hot key or a key for the
// front window. A pass that handled nothing runs the idle checks.
#pragma once

// Runs passes for ever; the program ends inside one (terminate_prog).
[[noreturn]] void main_loop();
// Clears the loop's own state (deferred click, low-memory note): start-up
// does this before the first pass.
void main_loop_reset();
// One pass of the loop.
void main_loop_pass();
// Whether the key (`key`, `aux` as the keyboard gives them) is a hot key of
// the loop's table: Ctrl+S and the listed extended keys, whose command runs
// also while the pointer rests on the menu bar.
bool main_loop_hot_key(unsigned char key, unsigned char aux);
