// The rows a mission-list window shows: the filtered list of its medium, one
// row per flight (Air Mission Control) or group (Sea and Ground Mission
// Control), from the first to list_count - 1.
#pragma once
#include "windows/mwindow.h"

struct shrt_mis_desc;
class mwindow;

// The filtered list of a mission-list kind (3, 4, 5); null for other kinds.
shrt_mis_desc** list_rows(int kind);
// The number of rows of the window that may be read: list_count held to the
// table's size, 0 for a window that is not a mission list.
int list_rows_usable(const mwindow& win);
// The first of the window's rows from 0 to last (inclusive; -1 means the last
// row) whose mission number and flight or group index are the ones given;
// -1 when none is.
int list_row_of(const mwindow& win, int mission, int index, int last = -1);
