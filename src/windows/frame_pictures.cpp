#include "windows/frame_pictures.h"

#include <array>
#include <cstring>

namespace {

constexpr unsigned char INK = 16;  // the glyph colour of the kit's arrows

// Builds a picture from rows drawn top row first ('#' ink, anything else
// transparent) into the kit's bottom-row-first layout.
template <int W, int H>
struct Picture {
    std::array<unsigned char, W * H> px{};
    explicit Picture(const char* const (&rows)[H])
    {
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

// A 51 x 7 strip with a row of marks: the time-detail and armament buttons.
template <int Step>
struct Strip {
    std::array<unsigned char, 51 * 7> px{};
    Strip()
    {
        for (int r = 1; r < 6; ++r)
            for (int c = 3; c < 48; c += Step)
                px[r * 51 + c] = INK;
    }
};

const Strip<4> timedtl;
const Strip<6> armsbut;

}  // namespace

const unsigned char* const TIMEDTL = timedtl.px.data();
const unsigned char* const ARMSBUT = armsbut.px.data();
