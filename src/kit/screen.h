// Screen-level services shared across the program: the title fade at
// start-up, the progress panel of long steps, a one-deep save of the clip
// rectangle, the screen shot of Alt+7, and the rect forms of four graphics
// calls (the program's rect is x1, y1, x2, y2; the kit's order is x1, x2,
// y1, y2).
#pragma once

#include <string>
#include <vector>

#include "kit/geometry.h"

enum push_stat : int {
    pop = 0,
    push = 1,
};

// Fades the screen in from black to the picture, one of 64 steps every
// `delay` milliseconds; the picture's palette stays in force afterwards.
void fadein(const char* picture, int delay);

// The progress panel: mode 0 opens it titled `text`, 2 shows `done` of
// `total`, 1 closes it; other modes do nothing. Returns 1.
int progress_box(int mode, long done, long total, const char* text);
int progress_box(int mode, const char* text);
int progress_box(int mode);
int progress_box(int mode, long done, long total);
// For tests: while progress_record is set, the title of every progress
// panel opened is also recorded there.
extern std::vector<std::string>* progress_record;

// Push (1) saves the clip rectangle and, unless x1 is -1, sets the new one;
// pop (0) puts the saved one back. 0 when pushed twice or popped unpushed.
int clipping(push_stat op, int x1, int x2, int y1, int y2);
int clipping(push_stat op);

// Writes the whole drawing page as the next free "kova<n>.pcx"; 1 written,
// 0 when no name below 9999 was free or the file could not be written.
int screen_shot(int);

void fg_clprect(rect r);
void fg_restore(rect r);
void fg_setclip(rect r);
void fg_getclip(rect* r);
