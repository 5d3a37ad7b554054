// The Theatre Map's pictures: the unzoomed 400 x 400 copy of the chosen map
// picture, the zoomed source image in the map's large buffer, and the names
// of the selectable map pictures.
#pragma once

#include "kit/kit_globals.h"
#include "kit/requests.h"

#include <cstddef>

extern char* mapholder;  // 400 x 400, top row first; null until first loaded

// Reads the Theatre Map window's picture into mapholder. Returns 1.
int stuff_mapholder();

// The file name of map picture i: 0 and every unknown value "MAPTEST.PCX",
// 1 to 6 "MAP1.PCX" to "MAP6.PCX".
const char* mapname(int i);
void copy_map_name(char* field, size_t n, const char* name);

// The zoom limits and the size of the map's large buffer, set at start-up
// from the memory band.
extern long MAP_BUFFER_SIZE;         // Theatre Map zoom buffer
extern float MAX_ZOOMFACTOR;         // 1.2 to the power MAX_ZOOM_INT
