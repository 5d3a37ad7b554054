/*
 * Draws the structures of a site inside a dialog's site picture. The 18 x 18 structure pictures
 * and the two marks are built in code once, on first use, and returned as pixel arrays.
 * target_place scales a structure's site position into the area, snaps it to a grid cell and moves
 * it when an already placed structure holds that cell; the result is stored in the structure's
 * pic_x/pic_y. target_show and the mark and name drawers read that stored position, so placement
 * must come before them.
 */
#include "windows/target_pictures.h"

#include <array>
#include <cstring>
#include <vector>

#include "model/flight.h"
#include "model/target.h"
#include "platform/fg.h"
#include "kit/helpers.h"
#include "kit/widget.h"
#include "windows/picture_canvas.h"

namespace {

// One constant serves as both picture size and grid step, so a picture fills its cell and centre()
// adds half of it (9).
constexpr int kCell = 18;       // picture size and grid step
constexpr int kGrid = 19;       // cells a side
constexpr int kDark = 17, kMid = 20, kLight = 28;

// A filled block with a dark outline.
void block(Canvas& p, int x1, int y1, int x2, int y2, int face)
{
    // Filling the whole rectangle dark and then the inset with the face leaves a one-pixel
    // outline.
    p.fill(x1, y1, x2, y2, kDark);
    p.fill(x1 + 1, y1 + 1, x2 - 1, y2 - 1, face);
}

// A filled disc with a dark rim.
void disc(Canvas& p, int cx, int cy, int r, int face)
{
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            // Squared distances avoid a square root. Pixels with d from (r-1)² to r² form the rim;
            // for r = 3 that is d 4..9, and d below 4 is face.
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d <= r * r)
                p.set(x, y, d >= (r - 1) * (r - 1) ? kDark : face);
        }
}

// The plan view of one structure kind. The cells fall into a few families
// (buildings, tanks, masts, bunkers, vehicles, ships...), each cell a
// variant of its family so that neighbouring kinds look different.
Canvas make_cell(int cell)
{
    Canvas p(kCell, kCell);
    // cell / 8 picks the family in the switch and v picks the variant within it; cell 13 is family
    // 1 (tanks), variant 1.
    const int v = cell % 4;
    // The special cells are tested first, because 41, 47 and 48 would otherwise fall to the
    // default family.
    if (cell == 41) {  // runway: a striped diagonal strip
        // A five-pixel-wide band runs from bottom-left to top-right; its middle pixel alternates
        // light and mid every two steps of i.
        for (int i = 0; i < kCell; ++i)
            for (int d = -2; d <= 2; ++d)
                p.set(i + d, kCell - 1 - i, d == 0 ? ((i / 2) % 2 ? kLight : kMid) : kDark);
        return p;
    }
    if (cell == 47) {  // hospital: a building marked with a cross
        block(p, 1, 1, 16, 16, kLight);
        p.fill(8, 4, 9, 13, 4);
        p.fill(4, 8, 13, 9, 4);
        return p;
    }
    if (cell == 48) {  // generic building
        block(p, 2, 3, 15, 14, kMid);
        p.fill(4, 5, 13, 6, kLight);
        return p;
    }
    // Families 0..4 cover cells 0..39; cells 40..48 other than the special ones reach the default.
    switch (cell / 8) {
    case 0:  // halls and sheds
        // Each variant step narrows the hall by one pixel on each side.
        block(p, 1 + v, 2, 16 - v, 15, kMid);
        for (int x = 3 + v; x < 15 - v; x += 3)
            p.fill(x, 4, x, 13, kLight);
        break;
    case 1:  // storage tanks
        disc(p, 5, 5, 3 + v % 2, kLight);
        disc(p, 12, 11, 3 + (v + 1) % 2, kMid);
        if (v >= 2)
            disc(p, 5, 12, 3, kLight);
        break;
    case 2:  // masts and antennas
        p.fill(8, 1, 9, 16, kDark);
        disc(p, 8, 8, 2 + v, kMid);
        p.fill(2, 8, 15, 9, kLight);
        break;
    case 3:  // bunkers and shelters
        disc(p, 8, 9, 6, kMid);
        p.fill(6 - v, 9, 10 + v, 15, kDark);
        break;
    case 4:  // vehicles and launchers
        block(p, 3, 5 + v, 14, 12, kMid);
        p.fill(8, 1, 9, 6 + v, kLight);
        break;
    default:  // compounds: several small buildings
        block(p, 1, 1, 7, 7, kMid);
        block(p, 10, 2 + v, 16, 8 + v, kLight);
        block(p, 3 + v, 10, 12, 16, kMid);
        break;
    }
    return p;
}

const std::vector<Canvas>& cells()
{
    // Built on the first call and kept; the 49 entries 0..48 match the range big_col clamps to,
    // and the pointers handed out stay valid.
    static const std::vector<Canvas> all = [] {
        std::vector<Canvas> v;
        for (int i = 0; i < 49; ++i)
            v.push_back(make_cell(i));
        return v;
    }();
    return all;
}

// Cell centre of grid row r, column c of the area whose top-left is (l, t).
coord centre(int l, int t, int r, int c) { return coord{l + kCell * c + 9, t + kCell * r + 9}; }

bool taken(coord c)
{
    // Only the first ttl_oth_nearby entries count as placed, capped at the array size. The
    // structure being placed is not yet among them, so it never blocks itself.
    const int n = target::ttl_oth_nearby < MAX_OTH_NEARBY ? target::ttl_oth_nearby : MAX_OTH_NEARBY;
    for (int i = 0; i < n; ++i) {
        const target* o = target::oth_nearby[i];
        if (o != nullptr && o->pic_x == c.x && o->pic_y == c.y)
            return true;
    }
    return false;
}

// The structure's point in the area; a spread of 0 maps to the centre.
int scaled(int centre_at, int half, int pos, int origin, int spread, int sign)
{
    if (spread == 0)
        return centre_at;
    // The division is done in double and then truncated: centre 100, half 171, pos 110, origin
    // 100, spread 50 gives 100 + 171 * 10 / 50 = 134.2, so 134. With sign -1 a larger site y lands
    // higher on screen.
    return static_cast<int>(centre_at + sign * static_cast<double>(half) * (pos - origin) / spread);
}

bool drawable(const target* t) { return t != nullptr && !tgt_type_hidden(t->type); }

}  // namespace

int get_bigcol_loc(int type)
{
    static constexpr std::array<std::array<int, 2>, 48> table = {{
        {0, 10},  {1, 9},   {2, 8},   {3, 7},   {4, 6},   {5, 5},   {7, 4},   {10, 3},
        {11, 2},  {12, 1},  {13, 0},  {14, 21}, {17, 20}, {18, 19}, {19, 18}, {22, 17},
        {26, 16}, {27, 15}, {28, 14}, {29, 13}, {30, 12}, {31, 11}, {32, 32}, {33, 31},
        {34, 30}, {35, 29}, {36, 28}, {37, 27}, {38, 26}, {41, 25}, {42, 24}, {43, 23},
        {44, 22}, {45, 43}, {46, 42}, {48, 41}, {49, 40}, {62, 39}, {63, 38}, {64, 37},
        {65, 36}, {66, 35}, {67, 34}, {68, 33}, {70, 47}, {71, 46}, {83, 45}, {84, 44},
    }};
    // A linear search; any type missing from the table gets the generic cell 48.
    for (const auto& e : table)
        if (e[0] == type)
            return e[1];
    return 48;
}

const unsigned char* big_col(int cell)
{
    // Anything outside 0..48 is clamped to the generic building.
    if (cell < 0 || cell > 48)
        cell = 48;
    return cells()[static_cast<size_t>(cell)].px.data();
}

const unsigned char* TGTDSTRD()
{
    static const Canvas pic = [] {
        Canvas p(19, 19);
        // Two three-pixel-wide diagonals form an X across the 19 x 19 square.
        for (int i = 0; i < 19; ++i)
            for (int d = -1; d <= 1; ++d) {
                p.set(i + d, i, 4);
                p.set(18 - i + d, i, 4);
            }
        return p;
    }();
    return pic.px.data();
}

const unsigned char* TARGETED()
{
    static const Canvas pic = [] {
        Canvas p(kCell, kCell);
        for (int i = 0; i < kCell; ++i) {
            p.set(i, 0, 176);
            p.set(i, kCell - 1, 176);
            p.set(0, i, 176);
            p.set(kCell - 1, i, 176);
        }
        p.fill(8, 2, 9, 15, 176);
        p.fill(2, 8, 15, 9, 176);
        return p;
    }();
    return pic.px.data();
}

coord target_place(target* t, int cx, int w, int cy, int h, quadord q)
{
    if (!drawable(t))
        return coord{-1, -1};
    // The grid is laid out from the area's top-left corner, not from its centre.
    const int left = cx - w / 2;
    const int top = cy - h / 2;
    int px = scaled(cx, w / 2, t->x, q.x1, q.x2, 1);
    int py = scaled(cy, h / 2, t->y, q.y1, q.y2, -1);
    // Cleared first, so a search that finds no free cell leaves (-1, -1) for the caller and for
    // the drawers.
    t->pic_x = -1;
    t->pic_y = -1;

    int moves = 0;
    int r = 0;
    int c = 0;
    // Only kGrid - 1 rows and columns are scanned. The square between cell centres a and b that
    // contains the point snaps the structure to a, its top-left centre; points outside every
    // square are never placed.
    while (r < kGrid - 1) {
        bool restarted = false;
        for (; c < kGrid - 1; ++c) {
            const coord a = centre(left, top, r, c);
            const coord b = centre(left, top, r + 1, c + 1);
            if (px < a.x || px > b.x || py < a.y || py > b.y)
                continue;
            if (!taken(a)) {
                t->pic_x = a.x;
                t->pic_y = a.y;
                // The scan still runs through the remaining rows. A point lying exactly on a row
                // boundary also matches the next row's square, and that cell, if free, replaces
                // this one.
                break;  // on with the next row
            }
            // The cell is taken: move one cell left or up, alternately; a move
            // past the area's left or top edge is undone.
            if (moves++ % 2 == 0) {
                if (px - kCell >= left)
                    px -= kCell;
            } else if (py - kCell >= top) {
                py -= kCell;
            }
            // The scan starts over from the top with the moved point, from column 1 of row 0.
            r = 0;
            c = 1;
            restarted = true;
            break;
        }
        if (restarted)
            continue;
        ++r;
        c = 0;
    }
    return coord{t->pic_x, t->pic_y};
}

void target_show(target* t, int cx, int w, int cy, int h, quadord q, int keep)
{
    if (!drawable(t))
        return;
    // With keep 0 the structure is placed again; a failed placement writes the note and draws
    // nothing.
    if (keep == 0 && target_place(t, cx, w, cy, h, q).x == -1) {
        corner_write("Trouble displaying!!!!");
        return;
    }
    // A redraw (keep non-zero) of a structure that was never placed draws nothing.
    if (t->pic_x == -1 && t->pic_y == -1)
        return;
    // fg_move sets the lower-left corner, since pictures are stored bottom row first; minus 9 and
    // plus 9 centre the picture on the cell centre.
    fg_move(t->pic_x - 9, t->pic_y + 9);
    fg_clpimage(big_col(get_bigcol_loc(t->type)), kCell, kCell);
}

void target_show_dead_X(target* t, int, int, int, int, quadord)
{
    if (!drawable(t) || (t->pic_x == -1 && t->pic_y == -1))
        return;
    fg_move(t->pic_x - 10, t->pic_y + 10);
    fg_clpimage(TGTDSTRD(), 19, 19);
}

void target_show_targeted(target* t, int, int, int, int, quadord)
{
    if (!drawable(t) || (t->pic_x == -1 && t->pic_y == -1))
        return;
    fg_move(t->pic_x - 9, t->pic_y + 9);
    fg_clpimage(TARGETED(), kCell, kCell);
}

void target_show_ac_tgt(target* t, int, int, int, int, quadord, int member, flight* f)
{
    static const char* const names[6] = {"LEAD", "TWO", "THREE", "FOUR", "FIVE", "SIX"};
    if (!drawable(t) || f == nullptr || (t->pic_x == -1 && t->pic_y == -1))
        return;
    // The names are printed with this justification, and the left setting is restored on the way
    // out.
    fgf_justify(0, 1);
    int y = t->pic_y + 6;
    for (int k = 0; k < 6; ++k) {
        // Only attacking slots print, stacked in slot order without gaps; the line of slot k =
        // member uses the highlighted style.
        if (!t->get_is_courter(f, static_cast<char>(k)))
            continue;
        if (k == member)
            print3d(t->pic_x, y, names[k], 1, KC_BEVEL, 54);
        else
            print3d(t->pic_x, y, names[k], 0, KC_BEVEL, 1);
        y += 10;
    }
    fgf_justify(-1, 1);
}
