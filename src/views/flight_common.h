// What the three flight planning windows (Flight Control, Mission Profile,
// Armaments) share: the selected air mission and flight, the marking of the
// windows that show a change, and the pictures they draw.
#pragma once

#include <initializer_list>

class mwindow;
class flight;
class plane_mission;

// The selected air mission (GAM_Subscript), null when none.
plane_mission* selected_air_mission();
// Its selected flight (Global_Air_Flight), null when none.
flight* selected_air_flight();

// The marking after an edit: win is marked for redrawing, the windows of the
// given kinds are marked too; when none of them is shown win is redrawn at
// once, else the main loop is asked to rebuild the screen.
void mark_windows(mwindow& win, std::initializer_list<int> kinds);

// Pastes the word ALTITUDE, reading upwards (8 x 42, colour 29), with its
// lower-left corner at (x, y).
void draw_altword(int x, int y);
// A 5 x 5 cross in the given colour centred on (x, y).
void draw_cross(int x, int y, int colour);

// The right-aligned, vertically centred altitude marks of a strip, in the
// tiny font and colour 15, on x.
void altitude_marks(int x, std::initializer_list<const char*> labels, std::initializer_list<int> rows);

// A filled rectangle in a colour.
void fill_rect(int colour, int x1, int x2, int y1, int y2);
// An altitude strip from x + 35 to right: colour 79 over rows top..split,
// colour 78 over split..bottom, and guide lines of colour 80 from x + 36 to
// right on the given rows.
void altitude_strip(int x, int right, int top, int split, int bottom, std::initializer_list<int> rows);
// The strip's axes in colour 0: down from (x, top) to (x, bottom), then along
// to (right, bottom).
void strip_axes(int x, int top, int bottom, int right);
