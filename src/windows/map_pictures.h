// The pictures of the theatre map built into the program: waypoint icon
// tiles, their frames and overlays, site and zone symbols, side dots and the
// scale bars. One palette index a pixel, 0 transparent, bottom row first.
// Each is made on first use and kept for the program's run.
#pragma once

// Waypoint tiles of the Theatre Map, 10 x 10, numbered index + 1 (index 0 to
// 29; others are taken as 0). medium: 0 air, 1 ground, 2 sea; brightness 1
// dimmest, 2 dim, 3 bright (DMMRS / DMSS / BRTS and their ground and sea
// twins).
const unsigned char* map_wicon(int medium, int brightness, int index);
// The hollow highlight frame of a medium (BRTSH, BRBRH, BRBLH), 10 x 10.
const unsigned char* map_wicon_frame(int medium);
// The map mark frame (mapovr) and the strike frame (mp_strkovr), 10 x 10.
const unsigned char* mapovr();
const unsigned char* mp_strkovr();

// Profile tiles, 10 x 12, numbered index + 1: brightness 1 PRFDMRS, 2
// PRF_DMS, anything else PRF_BRS. Overlays profovr and prf_strkovr.
const unsigned char* prof_wicon(int brightness, int index);
const unsigned char* profovr();
const unsigned char* prf_strkovr();

// Site symbols: icnwrk 14 x 18 (side 0-5, highlight 0-1, kind 0-7) and
// allicn 11 x 11 (side, small set 0-1, kind). Out-of-range values are taken
// as 0.
const unsigned char* icnwrk(int side, int highlight, int kind);
const unsigned char* allicn(int side, int small_set, int kind);

// Zone boxes of the ground pickers: 48 x 18, labelled with the side's name
// (NATO, RUSSIAN ...), dim when not active; z_nato 11 x 11, z_nato_d 10 x 10.
const unsigned char* zone_box(int side, int dim);
const unsigned char* z_nato();
const unsigned char* z_nato_d();

// The 3 x 3 bookmark dot of a side (sm).
const unsigned char* side_dot(int side);

// Scale bars, 52 x 13: set 0 scale1, 1 scale0, 2 scale2; step 0 to 9 is the
// zoom step, labelled 150, 125, 104, 87, 72, 60, 50, 42, 35, 29.
const unsigned char* scale_bar(int set, int step);
// The distance a scale bar spans at zoom step `step` (0 to 9).
int scale_label(int step);
