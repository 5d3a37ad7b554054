// The services of the shell that the widget kit calls: cursor visibility and
// shape, flat text, the warning sound, emptying the keyboard, the screen shot
// and the diagnostic sink. Each name below is the shell's; where the shell's
// own header has not landed yet, the name forwards to ONE placeholder
// (not_built_yet_...) defined in kit_services.cpp.
#pragma once

// Cursor: 0 hide, 1 show (subject to the cursor override).
void not_built_yet_set_mouse(int visible);
inline void set_mouse(int visible) { not_built_yet_set_mouse(visible); }

// Cursor shape: 0 hourglass, 1 arrow.
void not_built_yet_mouse_to(int shape);
inline void mouse_to(int shape) { not_built_yet_mouse_to(shape); }

// Flat text at (x, y) in the selected font and justification; texts outside
// 1..255 characters print nothing and leave the cursor alone.
void not_built_yet_printflat(int x, int y, const char* text, int colour);
inline void printflat(int x, int y, const char* text, int colour = 15)
{
    not_built_yet_printflat(x, y, text, colour);
}

// The warning sound (silent: the sound-off flag is always set).
void not_built_yet_beep();
inline void beep() { not_built_yet_beep(); }

// Empties the button press counts and the keyboard.
void not_built_yet_flushkey();
inline void flushkey() { not_built_yet_flushkey(); }

// Writes the screen as the next free "kovaN.pcx"; 1 written, 0 failed.
int not_built_yet_screen_shot(int unused);
inline int screen_shot(int unused) { return not_built_yet_screen_shot(unused); }
