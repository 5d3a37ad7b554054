/*
 * Builds the frame-button and Flight Control button pictures once, at program start, and publishes
 * each one as a pointer to its pixels. Picture turns rows of text, written top row first, into a
 * fixed-size array flipped into the bottom-row-first layout: '#' becomes INK and anything else is
 * transparent. Word instead draws a text label into a Canvas. Each exported pointer is defined
 * after the object it points into, so dynamic initialization in this file builds the picture
 * before the pointer is set.
 */
#include "windows/frame_pictures.h"

#include <array>
#include <cstring>

#include "kit/widget.h"
#include "windows/picture_canvas.h"

namespace {

constexpr unsigned char INK = 16;  // the glyph colour of the kit's arrows

// Builds a picture from rows drawn top row first ('#' ink, anything else
// transparent) into the kit's bottom-row-first layout.
template <int W, int H>
struct Picture {
    // The array is value-initialized, so every pixel that a short row leaves untouched stays 0,
    // which is transparent.
    std::array<unsigned char, W * H> px{};
    explicit Picture(const char* const (&rows)[H])
    {
        // Text row r lands in buffer row H - 1 - r: with W = 10 and H = 9, the first string fills
        // indices 80 to 89 and the last fills 0 to 9. A row stops at its terminating NUL or after
        // W characters, whichever comes first, so a longer string is cut and a shorter one leaves
        // its tail transparent.
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W && rows[r][c]; ++c)
                px[(H - 1 - r) * W + c] = rows[r][c] == '#' ? INK : 0;
    }
};

const Picture<10, 9> closewin({
    "..........", ".#......#.", "..#....#..", "...#..#...", "....##....",
    "...#..#...", "..#....#..", ".#......#.", "..........",
});
const Picture<10, 9> minwin({
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..######..", "..######..", "..........",
});
const Picture<10, 9> maxwin({
    "..........", ".########.", ".########.", ".#......#.", ".#......#.",
    ".#......#.", ".#......#.", ".########.", "..........",
});
const Picture<10, 9> opts2({
    "..........", ".########.", "..........", ".########.", "..........",
    ".########.", "..........", ".########.", "..........",
});
const Picture<10, 9> i_zoom({
    "..........", "....##....", "....##....", ".########.", ".########.",
    "....##....", "....##....", "..........", "..........",
});
const Picture<10, 9> i_unzoom({
    "..........", "..........", "..........", ".########.", ".########.",
    "..........", "..........", "..........", "..........",
});
const Picture<11, 9> i_resize2({
    "...........", "......#####", ".......####", "........###", ".......#.##",
    "......#...#", ".....#.....", "....#......", "...........",
});
const Picture<9, 9> uarrow({
    ".........", "....#....", "...###...", "..#####..", ".#######.",
    "...###...", "...###...", "...###...", ".........",
});
const Picture<9, 9> dnarrow({
    ".........", "...###...", "...###...", "...###...", ".#######.",
    "..#####..", "...###...", "....#....", ".........",
});
const Picture<10, 8> lftarrow({
    "...#......", "..##......", ".#########", "##########", ".#########",
    "..##......", "...#......", "..........",
});
const Picture<10, 8> rtarrow({
    "......#...", "......##..", "#########.", "##########", "#########.",
    "......##..", "......#...", "..........",
});

}  // namespace

// These pointers stay valid for the whole run because the pictures they point into are
// namespace-scope constants of this file.
const unsigned char* const CLOSEWIN = closewin.px.data();
const unsigned char* const MINWIN = minwin.px.data();
const unsigned char* const MAXWIN = maxwin.px.data();
const unsigned char* const OPTS2 = opts2.px.data();
const unsigned char* const I_ZOOM = i_zoom.px.data();
const unsigned char* const I_UNZOOM = i_unzoom.px.data();
const unsigned char* const I_RESIZE2 = i_resize2.px.data();
const unsigned char* const UARROW = uarrow.px.data();
const unsigned char* const DNARROW = dnarrow.px.data();
const unsigned char* const LFTARROW = lftarrow.px.data();
const unsigned char* const RTARROW = rtarrow.px.data();

namespace {

// A 51 x 7 picture holding its word in the 3 x 5 letter set, in the plain
// text colour of the kit's buttons (a word in colour 0 would be transparent
// and leave the face empty).
struct Word {
    Canvas c{51, 7};
    // Canvas::centred draws the word from row 1 in KC_PLAIN; the whole 51 x 7 buffer, transparent
    // elsewhere, is what the exported pointer exposes.
    explicit Word(const char* word) { c.centred(1, word, KC_PLAIN); }
};

const Word timedtl("TIMING DETAIL");
const Word armsbut("ARMAMENTS");

}  // namespace

// These pointers point into each Canvas's pixel vector, so they depend on timedtl and armsbut
// being constructed first, which their earlier definition in this file ensures.
const unsigned char* const TIMEDTL = timedtl.c.px.data();
const unsigned char* const ARMSBUT = armsbut.c.px.data();
