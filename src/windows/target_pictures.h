// Pictures of a site's structures in the site pictures of the dialogs: each
// structure's 18 x 18 picture placed on a 19 x 19 grid of 18-pixel cells at
// the point matching its position inside the site (moved to a free cell when
// that one is taken), the destroyed and targeted marks, and the names of a
// flight's aircraft that attack it.
//
// Calling order: set the clip rectangle (pictures are drawn clipped); for
// the structures in their order set `target::ttl_oth_nearby` to the number
// already placed, call target_show (placing), then store the structure as
// the next `target::oth_nearby` entry (its picture position is what later
// placements read); draw the marks afterwards. Redraws of the same layout
// pass keep 1.
#pragma once

#include "kit/geometry.h"

class target;
class flight;

// The placement frame: x1, y1 the point of the site mapped to the area's
// centre; x2, y2 the site distances mapped to half the area's width and
// height. `Target_Site::get_max_spread` gives it.
using quadord = rect;

// The big_col picture cell of a structure type; 48 (a generic building) for
// every type without a picture of its own, out-of-range values included.
int get_bigcol_loc(int type);

// Built-in pictures, one palette index a pixel, 0 transparent, bottom row
// first: big_col cell 0..48 (18 x 18; other values give cell 48), the
// destroyed mark TGTDSTRD (19 x 19) and the targeted mark TARGETED (18 x 18).
const unsigned char* big_col(int cell);
const unsigned char* TGTDSTRD();
const unsigned char* TARGETED();

// Places the structure in the area of w x h pixels centred on (cx, cy):
// writes and returns its picture position, (-1, -1) when no cell is free for
// it. Draws nothing and leaves hidden types (49, 83, 84) alone.
coord target_place(target* t, int cx, int w, int cy, int h, quadord q);

// keep 0: places the structure and draws its picture ("Trouble
// displaying!!!!" to standard error when it finds no place); otherwise draws
// it at its stored picture position (nothing when it has none). Hidden types
// are never drawn.
void target_show(target* t, int cx, int w, int cy, int h, quadord q, int keep = 0);
// The destroyed mark with its lower-left corner at (px - 10, py + 10).
void target_show_dead_X(target* t, int cx, int w, int cy, int h, quadord q);
// The targeted mark with its lower-left corner at (px - 9, py + 9).
void target_show_targeted(target* t, int cx, int w, int cy, int h, quadord q);
// Under the picture, "LEAD" ... "SIX" for every aircraft slot of f that
// attacks the structure, centred at px from py + 6 down in steps of 10; the
// slot `member` raised with its upper text in 54, the others plain in 1.
void target_show_ac_tgt(target* t, int cx, int w, int cy, int h, quadord q, int member, flight* f);
