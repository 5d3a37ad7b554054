// The Theatre Map's pictures: the unzoomed 400 x 400 copy of the chosen map
// picture, the zoomed source image in the map's large buffer, and the names
// of the selectable map pictures.
#pragma once

#include <cstddef>

extern char* mapholder;  // 400 x 400, top row first; null until first loaded
extern long mem_req;     // size of the allocation last announced to the out-of-memory handler

// Reads the Theatre Map window's picture into mapholder. Returns 1.
int stuff_mapholder();
// Frees (s = 1) or re-creates (any other s) the map's large buffer; 1 when
// it did so, 0 when it was already so.
int manip_map_mem(int s);

// The file name of map picture i: 0 and every unknown value "MAPTEST.PCX",
// 1 to 6 "MAP1.PCX" to "MAP6.PCX".
const char* mapname(int i);
void copy_map_name(char* field, size_t n, const char* name);
