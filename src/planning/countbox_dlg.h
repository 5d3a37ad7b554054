// The general number dialog: one counter under a title, with OK and Cancel
// (and Help when a help context is given).
#pragma once

#include "kit/countbox.h"

// A modal dialog with one counter, placed near (x, y) and kept 2 pixels
// inside the screen; subtitle may be null. Returns the counter's value on
// OK (Enter), -1 on Cancel (Esc) or when the screen under it cannot be saved.
long countbox_dlg(int one_based, int x, int y, int colour, const char* label, unsigned long maximum,
                  countbox_types kind, int minimum, const char* title, const char* subtitle, int help,
                  long initial);
