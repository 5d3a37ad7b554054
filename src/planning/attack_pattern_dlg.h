// The "Attack Pattern" dialog: the variant of a strike flight's pattern.
#pragma once

class flight;

// Lists the library's variants of the flight's pattern kind, shows the one
// chosen and copies it into the flight on closing (Enter or OK; Esc does
// nothing). 1 after the dialog was shown, 0 when no variant could be
// determined or the screen under it could not be saved.
int attk_pttrn_dlg(flight* f);
// Draws the first library pattern of that kind and variant into the screen
// rectangle x1..x2, y1..y2; nothing when there is none.
void draw_pttn(int kind, int variant, int x1, int x2, int y1, int y2);
// A filled circle of radius 3 centred on (x, y): a marker of the pictures.
void eks_it(int x, int y, int colour);
