/*
 * Helpers for the flight views. The current air mission and flight are looked up from globals with
 * range checks, giving null when an index is out of range. A window can be marked for redraw while
 * the others of chosen kinds are told. Small pieces of an altitude strip are drawn: the word
 * ALTITUDE reading upwards, built once when the program starts, crosses, row labels, two shaded
 * bands with grid lines, and axes. The drawing helpers leave the colour they set as the current
 * one.
 */
#include "views/flight_common.h"

#include <array>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "kit/helpers.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "windows/mwindow.h"

plane_mission* selected_air_mission()
{
    if (GAM_Subscript < 0 || GAM_Subscript >= Qty_Pl_Ms)
        return nullptr;
    return plane_miss[GAM_Subscript];
}

flight* selected_air_flight()
{
    plane_mission* m = selected_air_mission();
    // The flight index must lie below both the mission's flight count and MAX_MEMBERS.
    if (m == nullptr || Global_Air_Flight < 0 || Global_Air_Flight >= m->count ||
        Global_Air_Flight >= MAX_MEMBERS)
        return nullptr;
    return m->flights[Global_Air_Flight];
}

// The window's own picture is redrawn at once only when Narrowcast returns 0.
void mark_windows(mwindow& win, std::initializer_list<int> kinds)
{
    win.redraw_flag = 1;
    if (Narrowcast(kinds) == 0)
        win.update_graphic();
}

namespace {

// The letters of ALTITUDE, 4 x 7, top row first.
struct Glyph {
    char c;
    const char* rows[7];
};
const Glyph kGlyphs[] = {
    {'A', {".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
    {'L', {"#...", "#...", "#...", "#...", "#...", "#...", "####"}},
    {'T', {"###.", ".#..", ".#..", ".#..", ".#..", ".#..", ".#.."}},
    {'I', {"###.", ".#..", ".#..", ".#..", ".#..", ".#..", "###."}},
    {'U', {"#..#", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'D', {"###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."}},
    {'E', {"####", "#...", "#...", "###.", "#...", "#...", "####"}},
};

// The word turned a quarter left, so that it reads upwards: a letter's top
// row is the picture's left column, its left column the lowest row.
struct AltWord {
    // A picture 8 pixels wide and 42 rows high. Each letter takes 4 rows with one blank row
    // between letters, starting at row 1, so 8 letters fill rows 1..40.
    std::array<unsigned char, 8 * 42> px{};
    AltWord()
    {
        const char* word = "ALTITUDE";
        for (int i = 0; word[i] != 0; ++i)
            for (const Glyph& g : kGlyphs) {
                if (g.c != word[i])
                    continue;
                for (int r = 0; r < 7; ++r)
                    for (int c = 0; c < 4; ++c)
                        if (g.rows[r][c] == '#')
                            px[(1 + i * 5 + c) * 8 + r] = 29;  // bottom row first
            }
    }
};
const AltWord kAltWord;

}  // namespace

void draw_altword(int x, int y)
{
    fg_move(x, y);
    fg_clpimage(kAltWord.px.data(), 8, 42);
}

// An X five pixels across whose two diagonals cross at (x, y); the centre is set twice.
void draw_cross(int x, int y, int colour)
{
    fg_setcolor(colour);
    for (int i = -2; i <= 2; ++i) {
        fg_point(x + i, y + i);
        fg_point(x + i, y - i);
    }
}

void altitude_marks(int x, std::initializer_list<const char*> labels, std::initializer_list<int> rows)
{
    const int old = fgf_select(tiny);
    fgf_justify(1, 0);
    auto row = rows.begin();
    // Labels and rows are paired in order; surplus labels or rows are ignored.
    for (const char* text : labels) {
        if (row == rows.end())
            break;
        printflat(x, *row++, text);
    }
    // The font is restored, but justification is left at (-1, 1), not at what it was before.
    fgf_select(old);
    fgf_justify(-1, 1);
}

void fill_rect(int colour, int x1, int x2, int y1, int y2)
{
    fg_setcolor(colour);
    fg_clprect(x1, x2, y1, y2);
}

// One colour fills from top to split and another from split to bottom, both starting 35 pixels
// right of x. A grid line is drawn at each given row from x + 36 to right.
void altitude_strip(int x, int right, int top, int split, int bottom, std::initializer_list<int> rows)
{
    fill_rect(79, x + 35, right, top, split);
    fill_rect(78, x + 35, right, split, bottom);
    fg_setcolor(80);
    for (int row : rows) {
        fg_move(x + 36, row);
        fg_draw(right, row);
    }
}

// A vertical line at x from top to bottom, then the bottom line out to right, both in colour 0.
void strip_axes(int x, int top, int bottom, int right)
{
    fg_setcolor(0);
    fg_move(x, top);
    fg_draw(x, bottom);
    fg_draw(right, bottom);
}
