// The slots along the desktop's foot where minimised windows sit: 1 where a
// slot is taken.
#pragma once

#include "windows/mwindow.h"

extern int free_spot[NUM_WINDOWS];

// The first free slot, now taken; -1 when none is free.
int get_free_spot();
void set_free_spot(int slot);
void reclaim_free_spot(int slot);
