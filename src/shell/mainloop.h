// The main loop: one polling pass after the other until the program ends
// inside a pass. Each pass reads the mouse, redraws the desktop when asked,
// opens the menu bar at the top edge, hands a click to a window (raising it
// first when it was behind) or else handles a key: a hot key or a key for the
// front window. A pass that handled nothing runs the idle checks.
#pragma once

#include <span>

// Runs passes for ever; the program ends inside one (terminate_prog).
[[noreturn]] void main_loop();
// Clears the loop's own state (deferred click, low-memory note): start-up
// does this before the first pass.
void main_loop_reset();
// One pass of the loop.
void main_loop_pass();

// One hot key of the loop: the key as the keyboard gives it (`key` the ASCII
// code, 0 for an extended key, whose code is then `aux`), its command, and
// whether the key then also goes to the front window.
struct main_loop_key {
    unsigned char key;
    unsigned char aux;
    void (*run)();
    bool pass_on;
};
// The loop's table of hot keys: Ctrl+S and the listed extended keys.
std::span<const main_loop_key> main_loop_hot_keys();
// Whether the key is in that table. Its command runs wherever the pointer
// rests: the open menus close and hand it back to the loop.
bool main_loop_hot_key(unsigned char key, unsigned char aux);
// The special keys the loop folds into its table (check_spcl_keys' codes):
// Alt+Shift+Tab acts as Alt+F6 and Ctrl+Esc as Alt+0. True when `code` is one
// of them, and the key is then that hot key.
bool fold_special_key(int code, unsigned char* key, unsigned char* aux);
// Reads a key without waiting, a folded special key as its hot key, so that
// the open menus know the table's keys as the loop does. Any other key
// comes as read.
void read_key_folded(unsigned char* key, unsigned char* aux);
