/*
 * Builds the map and profile pictures on demand and caches each one in a function-local static
 * table. A picture is drawn into a Canvas the first time its arguments are asked for, and the same
 * pixels are returned afterwards. Each function that takes arguments clamps or remaps them before
 * indexing its table, so out-of-range values pick an existing entry. Once filled, a cached vector
 * is never reassigned, so returned pointers stay valid for the rest of the run.
 */
#include "windows/map_pictures.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "windows/mwindow.h"
#include "windows/picture_canvas.h"

namespace {

constexpr int TEXT_INK = 17;  // the kit's dark edge colour

// Tile faces per medium (air, ground, sea) and brightness (dimmest, dim, bright).
constexpr int kTileFace[3][3] = {{24, 27, 15}, {112, 114, 116}, {32, 34, 36}};

// Fills the whole tile with the face colour, frames its edge in TEXT_INK and writes the number
// from row (h - 5) / 2. That is row 2 for a 10-high tile and row 3 for a 12-high one.
std::vector<unsigned char> numbered_tile(int w, int h, int face, int number)
{
    Canvas c(w, h);
    c.fill(0, 0, w - 1, h - 1, face);
    c.frame(0, 0, w - 1, h - 1, TEXT_INK);
    c.centred((h - 5) / 2, std::to_string(number), TEXT_INK);
    return c.px;
}

std::vector<unsigned char> hollow(int w, int h, int colour, int inset)
{
    Canvas c(w, h);
    c.frame(inset, inset, w - 1 - inset, h - 1 - inset, colour);
    // With inset 0, a second frame one pixel inside makes the edge two pixels thick. Any other
    // inset gives a single frame that far in; inset 1, for example, leaves the outer ring
    // transparent.
    if (inset == 0)
        c.frame(1, 1, w - 2, h - 2, colour);
    return c.px;
}

// Returns lo when v is below it and hi when v is above it; lo must not exceed hi.
int clamp_to(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// Kinds of site symbols: roundel letters.
const char* const kKindMark[8] = {"", "P", "R", "F", "HEP", "P", "A", ""};

// Draws a site symbol centred in a w x h canvas in the side's colour. side and kind must already
// lie in 0 .. 5 and 0 .. 7, as symbol_of ensures.
std::vector<unsigned char> site_symbol(int w, int h, int side, int highlight, int kind)
{
    Canvas c(w, h);
    const int ink = alleg_clr[side];
    const int cx = w / 2, cy = h / 2;
    // The highlight recolours the symbol's own pixels (the cross, or the
    // circle's rim, in white): the plain symbol drawn over a highlighted one
    // covers it whole, as the pickers do when another site is chosen.
    if (kind == 7) {  // a small cross
        // Two diagonals of 7 pixels each, crossing at the centre.
        for (int d = -3; d <= 3; ++d) {
            c.set(cx + d, cy + d, highlight ? 15 : ink);
            c.set(cx + d, cy - d, highlight ? 15 : ink);
        }
        return c.px;
    }
    // Disc radius: 4 when w is under 12 and 6 otherwise, minus 2 for kind 0. icnwrk's 14-wide
    // symbols therefore get 6, and allicn's 11-wide ones get 4.
    const int r = (w < 12 ? 4 : 6) - (kind == 0 ? 2 : 0);
    const int rim = highlight ? 15 : TEXT_INK;
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r)
                c.set(cx + x, cy + y, x * x + y * y >= (r - 1) * (r - 1) ? rim : ink);
    std::string mark = kKindMark[kind];
    // Small symbols keep only the first letter of a longer mark, and a mark wider than the canvas
    // is left out.
    if (w < 12 && mark.size() > 1)
        mark = mark.substr(0, 1);
    if (!mark.empty() && c.text_width(mark) <= w)
        c.centred(cy - 2, mark, 15);
    return c.px;
}

const char* const kZoneName[6] = {"NATO", "RUSSIAN", "SWEDISH", "FINNISH", "BALTIC", "DANISH"};

}  // namespace

const unsigned char* map_wicon(int medium, int brightness, int index)
{
    // Holds one tile per medium, brightness and index, each built the first time it is asked for;
    // brightness 1 .. 3 is stored at 0 .. 2.
    static std::array<std::array<std::array<std::vector<unsigned char>, 30>, 3>, 3> tiles;
    medium = clamp_to(medium, 0, 2);
    brightness = clamp_to(brightness, 1, 3);
    // Any index outside 0 .. 29 shows tile 0, which is numbered 1.
    if (index < 0 || index > 29)
        index = 0;
    auto& t = tiles[medium][brightness - 1][index];
    if (t.empty())
        t = numbered_tile(10, 10, kTileFace[medium][brightness - 1], index + 1);
    return t.data();
}

const unsigned char* map_wicon_frame(int medium)
{
    static std::array<std::vector<unsigned char>, 3> frames;
    medium = clamp_to(medium, 0, 2);
    // The frame uses the medium's bright face colour, column 2 of kTileFace.
    if (frames[medium].empty())
        frames[medium] = hollow(10, 10, kTileFace[medium][2], 0);
    return frames[medium].data();
}

const unsigned char* mapovr()
{
    static const std::vector<unsigned char> p = hollow(10, 10, 40, 0);
    return p.data();
}

const unsigned char* mp_strkovr()
{
    static const std::vector<unsigned char> p = [] {
        Canvas c(10, 10);
        // Eight three-pixel segments, two at each corner running along its two edges, leave the
        // middle of every edge and the interior transparent.
        c.fill(0, 0, 2, 0, 40);
        c.fill(7, 0, 9, 0, 40);
        c.fill(0, 9, 2, 9, 40);
        c.fill(7, 9, 9, 9, 40);
        c.fill(0, 0, 0, 2, 40);
        c.fill(9, 0, 9, 2, 40);
        c.fill(0, 7, 0, 9, 40);
        c.fill(9, 7, 9, 9, 40);
        return c.px;
    }();
    return p.data();
}

const unsigned char* prof_wicon(int brightness, int index)
{
    static std::array<std::array<std::vector<unsigned char>, 30>, 3> tiles;
    // Brightness 1 and 2 keep their own tiles, and every other value, including 0 and negatives,
    // uses the bright set. The face colours come from the air row of kTileFace.
    brightness = brightness == 1 ? 0 : brightness == 2 ? 1 : 2;
    if (index < 0 || index > 29)
        index = 0;
    auto& t = tiles[brightness][index];
    if (t.empty()) {
        t = numbered_tile(10, 12, kTileFace[0][brightness], index + 1);
        // The shield's point: the two bottom corners cut away.
        Canvas c(10, 12);
        // The Canvas here only edits the finished tile: it takes the pixels, clears (0, 11) and
        // (9, 11) to transparent and hands them back.
        c.px = t;
        c.set(0, 11, 0);
        c.set(9, 11, 0);
        t = c.px;
    }
    return t.data();
}

const unsigned char* profovr()
{
    static const std::vector<unsigned char> p = hollow(10, 12, 40, 0);
    return p.data();
}

const unsigned char* prf_strkovr()
{
    static const std::vector<unsigned char> p = hollow(10, 12, 44, 1);
    return p.data();
}

namespace {

using symbol_set = std::array<std::array<std::array<std::vector<unsigned char>, 8>, 2>, 6>;

// icnwrk and allicn keep separate tables because their canvas sizes differ. For allicn, the second
// argument is passed on as site_symbol's highlight flag.
const unsigned char* symbol_of(symbol_set& pics, int w, int h, int side, int set, int kind)
{
    side = clamp_to(side, 0, 5);
    set = clamp_to(set, 0, 1);
    kind = clamp_to(kind, 0, 7);
    auto& p = pics[side][set][kind];
    if (p.empty())
        p = site_symbol(w, h, side, set, kind);
    return p.data();
}

}  // namespace

const unsigned char* icnwrk(int side, int highlight, int kind)
{
    static symbol_set pics;
    return symbol_of(pics, 14, 18, side, highlight, kind);
}

const unsigned char* allicn(int side, int small_set, int kind)
{
    static symbol_set pics;
    return symbol_of(pics, 11, 11, side, small_set, kind);
}

const unsigned char* zone_box(int side, int dim)
{
    static std::array<std::array<std::vector<unsigned char>, 2>, 6> pics;
    side = clamp_to(side, 0, 5);
    // Any non-zero dim selects the dim box, which uses colours 249 and 200 in place of the side
    // colour and 15.
    dim = dim ? 1 : 0;
    auto& p = pics[side][dim];
    if (p.empty()) {
        Canvas c(48, 18);
        c.fill(0, 0, 47, 17, dim ? 249 : alleg_clr[side]);
        c.frame(0, 0, 47, 17, TEXT_INK);
        c.centred(6, kZoneName[side], dim ? 200 : 15);
        p = c.px;
    }
    return p.data();
}

const unsigned char* z_nato()
{
    static const std::vector<unsigned char> p = [] {
        Canvas c(11, 11);
        c.fill(0, 0, 10, 10, alleg_clr[0]);
        c.frame(0, 0, 10, 10, TEXT_INK);
        return c.px;
    }();
    return p.data();
}

const unsigned char* z_nato_d()
{
    static const std::vector<unsigned char> p = [] {
        Canvas c(10, 10);
        c.fill(0, 0, 9, 9, 249);
        c.frame(0, 0, 9, 9, 200);
        return c.px;
    }();
    return p.data();
}

const unsigned char* side_dot(int side)
{
    static std::array<std::vector<unsigned char>, 6> dots;
    side = clamp_to(side, 0, 5);
    if (dots[side].empty())
        dots[side].assign(9, static_cast<unsigned char>(alleg_clr[side]));
    return dots[side].data();
}

int scale_label(int step)
{
    static const int labels[10] = {150, 125, 104, 87, 72, 60, 50, 42, 35, 29};
    // A step outside 0 .. 9 reads the nearest end of the table, 150 or 29.
    return labels[clamp_to(step, 0, 9)];
}

const unsigned char* scale_bar(int set, int step)
{
    static std::array<std::array<std::vector<unsigned char>, 10>, 3> bars;
    static const int ink[3] = {15, TEXT_INK, 40};
    // A background of 0 leaves the picture transparent behind the bar, so only set 1 gets a filled
    // background.
    static const int back[3] = {0, 249, 0};
    set = clamp_to(set, 0, 2);
    step = clamp_to(step, 0, 9);
    auto& p = bars[set][step];
    if (p.empty()) {
        Canvas c(52, 13);
        if (back[set])
            c.fill(0, 0, 51, 12, back[set]);
        // The bar spans columns 1 to 50 on rows 2 and 3. End ticks at columns 1 and 50 run from
        // row 0 to row 4, and a shorter middle tick at column 25 runs from row 1. The label starts
        // at row 7.
        c.fill(1, 2, 50, 3, ink[set]);
        c.fill(1, 0, 1, 4, ink[set]);
        c.fill(50, 0, 50, 4, ink[set]);
        c.fill(25, 1, 25, 4, ink[set]);
        c.centred(7, std::to_string(scale_label(step)), ink[set]);
        p = c.px;
    }
    return p.data();
}
