// The keyboard functions (special keys through the shift state, emptying the
// keyboard) and the mouse cursor's shape and visibility.
#pragma once
#include "kit/kit_globals.h"

// Keyboard.
// Reads a key; while Alt or Ctrl is held it waits for the key that goes with
// it. Returns the special-key code of what was read (special_key_code).
int check_spcl_keys(unsigned char* key, unsigned char* aux);
// The special-key code of a key read while the shift state was `shift`: with
// Alt held 1 Esc, 2 Enter, 4 Shift+Tab (extended code 15); else with Ctrl
// held 5 Esc, 6 Enter, 7 Tab, 8 Shift+Tab; 0 for any other key.
int special_key_code(int shift, unsigned char key, unsigned char aux);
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
