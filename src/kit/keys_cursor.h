// The keyboard functions (special keys through the shift state, emptying the
// keyboard) and the mouse cursor's shape and visibility.
#pragma once
#include "kit/kit_globals.h"

// Keyboard.
int check_spcl_keys(unsigned char* key, unsigned char* aux);
void flushkey();
// Forgets the button presses counted so far (both press counts, leftcount
// and rightcount): a press that has been acted on is spent, so that no later
// reader of the counts takes it for a new click.
void spend_presses();
int shift_stat();
int shift_pressed();
int tab_stat();

// Cursor.
void mouse_to(int shape);
void set_mouse(int visible);
void set_mouse(int visible, int force);
