// What the Air Base Control and Site Status windows and the base reserves
// dialog share: the aircraft of a base counted by type, the supply gauge,
// runway designations, the state words of a site and the small built-in
// pictures of their location maps.
#pragma once

#include <cstdint>

class FULL_MOBILE_TYPE;
class Target_Site;
class base;

// ---- Aircraft of a base ------------------------------------------------------

inline constexpr int BASE_AC_ROWS = 20;

// Sides 1 and 4 fly the aircraft types 20 to 35, the others 0 to 19.
int base_first_ac_type(int side);
// The rows an aircraft table of the side shows: 16 for sides 1 and 4, else 20.
int base_ac_row_count(int side);
// The row of an aircraft type at a base of the side, -1 when the type lies
// outside the side's range (such an aircraft has no row and is not counted).
int base_ac_row(int side, int type);

// The counts per row of a base's aircraft: serviceable aircraft homed at the
// base (total) and those of them on no mission (available); reserve
// aircraft of the base's side standing in its sector (reserve; with
// free_reserves only those on no mission, the reserves that can be
// activated). met is set for a row where an available or a reserve
// aircraft was found.
struct base_aircraft {
    int total[BASE_AC_ROWS] = {};
    int available[BASE_AC_ROWS] = {};
    int reserve[BASE_AC_ROWS] = {};
    bool met[BASE_AC_ROWS] = {};
};
base_aircraft count_base_aircraft(const base& b, bool free_reserves = false);

// The first unit of Mobile that " Reserve Unit " takes (air, the base's
// side, homed there, of the type, serviceable, on no mission) or that
// " Activate Unit " takes (air, the base's side, of the type, in reserve, in
// the base's sector, on no mission: a reserve that still sits in a flight
// stays there); null when there is none.
FULL_MOBILE_TYPE* base_available_unit(const base& b, int type);
FULL_MOBILE_TYPE* base_reserve_unit(const base& b, int type);

// ---- Runways -------------------------------------------------------------------

// The designation 1 to 18 of a runway on heading h (degrees, taken modulo
// 360): h / 10 rounded half up, less 18 when 18 or more, 0 read as 18.
int runway_designation(int heading);

// ---- Supply gauge ---------------------------------------------------------------

// A site's supply against its capacity as a gauge `tall` pixels high: the
// scale (capacity at most 5000), the bar's height (1..tall), its colour (119
// above 0.64 of the scale, 44 above 0.2, else 4), the height of the maximum
// supply mark (0 when no mark is drawn) and the level word.
struct supply_gauge {
    int cap = 0;
    int height = 1;
    int colour = 4;
    int mark = 0;
    const char* word = "Low";
};
supply_gauge gauge_of(const Target_Site& s, int tall);
// Draws a gauge's bar from column left to right with its foot on row bottom,
// and the level word in raised text left-aligned at word_x, vertically
// centred on the bar's top, in the regular font.
void draw_gauge(const supply_gauge& g, int left, int right, int bottom, int tall, int word_x);
// The scale's two figures, cap and cap / 2, right-aligned at x in the tiny
// font and colour 30 on rows top and middle.
void draw_gauge_scale(const supply_gauge& g, int x, int top, int middle);

// ---- The chosen airbase ------------------------------------------------------------

// The airbase the windows show (GAB_Subscript, Global_Airbase). When none is
// chosen, or the choice no longer names an airbase of the table, the first
// NATO airbase is chosen, else the first airbase. Null when there is none.
base* shown_airbase();
// The same over another table of bases and its pair of selection globals.
base* shown_base(base* const* table, int qty, int& subscript, int& site_id);

// ---- Drawing a window's changing contents unseen ----------------------------------

// When the drawing page is the visible page, the window's contents area is
// drawn on the other page (a copy of the visible one) and copied back by
// finish() or at the end of the scope; otherwise drawing stays where the
// caller put it.
class window_offpage {
public:
    window_offpage(int x1, int x2, int y1, int y2);
    ~window_offpage() { finish(); }
    window_offpage(const window_offpage&) = delete;
    window_offpage& operator=(const window_offpage&) = delete;
    void finish();

private:
    int x1_, x2_, y1_, y2_;
    int page_ = -1;
};

// ---- Site state -------------------------------------------------------------------

// "Undamaged" for 1, "Damaged" for 2, else "Destroyed".
const char* damage_state_word(int status);

// ---- Pictures -----------------------------------------------------------------------

// The 3 x 3 side dot of allegiance 0 to 5 (colour 16 round a centre in the
// side's colour), the 9 x 9 marker of the chosen site and the 27 x 27
// no-runway cross; one byte a pixel, bottom row first, 0 transparent.
const unsigned char* side_tiny(int side);
const unsigned char* site_marker();
const unsigned char* norunway();
// Draws a w x h picture centred on (cx, cy), clipped.
void draw_centred(const unsigned char* picture, int w, int h, int cx, int cy);
