// The pictures are written here top row first, as one reads them, and
// turned bottom row first when the program starts.
#include "kit/pictures.h"

#include <array>
#include <cstddef>

namespace {

// W and H are deduced from the table, with H rows of W entries each. Row r goes to row H - 1 - r
// in the flat array, so for 9 x 9 the top row lands at offsets 72..80 and the bottom row at 0..8.
// Columns keep their order.
template <size_t W, size_t H>
constexpr std::array<unsigned char, W * H> bottom_first(const unsigned char (&top_first)[H][W])
{
    // Zero-filled first, though the loop overwrites every one of the W * H cells.
    std::array<unsigned char, W * H> out{};
    for (size_t r = 0; r < H; ++r)
        for (size_t c = 0; c < W; ++c) out[(H - 1 - r) * W + c] = top_first[r][c];
    return out;
}

// Each table is written as rows by columns, so a table declared [9][7] is 7 wide and 9 tall. The
// sizes given in the header must match these dimensions.
constexpr unsigned char kRad0[9][9] = {
    {0, 0, 0, 17, 17, 17, 0, 0, 0},
    {0, 0, 17, 24, 24, 24, 17, 0, 0},
    {0, 17, 24, 24, 24, 24, 24, 27, 0},
    {17, 24, 24, 24, 24, 24, 24, 24, 27},
    {17, 24, 24, 24, 24, 24, 24, 24, 27},
    {17, 24, 24, 24, 24, 24, 24, 24, 27},
    {0, 17, 24, 24, 24, 24, 24, 27, 0},
    {0, 0, 27, 24, 24, 24, 27, 0, 0},
    {0, 0, 0, 27, 27, 27, 0, 0, 0},
};

constexpr unsigned char kRadful[9][9] = {
    {0, 0, 0, 17, 17, 17, 0, 0, 0},
    {0, 0, 17, 24, 24, 24, 17, 0, 0},
    {0, 17, 24, 17, 17, 17, 24, 27, 0},
    {17, 24, 17, 17, 17, 17, 17, 24, 27},
    {17, 24, 17, 17, 17, 17, 17, 24, 27},
    {17, 24, 17, 17, 17, 17, 17, 24, 27},
    {0, 17, 24, 17, 17, 17, 24, 27, 0},
    {0, 0, 27, 24, 24, 24, 27, 0, 0},
    {0, 0, 0, 27, 27, 27, 0, 0, 0},
};

constexpr unsigned char kRadgray[9][9] = {
    {0, 0, 0, 17, 17, 17, 0, 0, 0},
    {0, 0, 17, 19, 19, 19, 17, 0, 0},
    {0, 17, 19, 19, 19, 19, 19, 27, 0},
    {17, 19, 19, 19, 19, 19, 19, 19, 27},
    {17, 19, 19, 19, 19, 19, 19, 19, 27},
    {17, 19, 19, 19, 19, 19, 19, 19, 27},
    {0, 17, 19, 19, 19, 19, 19, 27, 0},
    {0, 0, 27, 19, 19, 19, 27, 0, 0},
    {0, 0, 0, 27, 27, 27, 0, 0, 0},
};

constexpr unsigned char kMiniEmpty[7][8] = {
    {22, 22, 22, 22, 22, 22, 22, 22},
    {22, 25, 25, 25, 25, 25, 25, 28},
    {22, 25, 25, 25, 25, 25, 25, 28},
    {22, 25, 25, 25, 25, 25, 25, 28},
    {22, 25, 25, 25, 25, 25, 25, 28},
    {22, 25, 25, 25, 25, 25, 25, 28},
    {22, 28, 28, 28, 28, 28, 28, 28},
};

constexpr unsigned char kMiniGray[7][8] = {
    {26, 26, 26, 26, 26, 26, 26, 26},
    {26, 23, 23, 23, 23, 23, 23, 20},
    {26, 23, 23, 23, 23, 23, 23, 20},
    {26, 23, 23, 23, 23, 23, 23, 20},
    {26, 23, 23, 23, 23, 23, 23, 20},
    {26, 23, 23, 23, 23, 23, 23, 20},
    {26, 20, 20, 20, 20, 20, 20, 20},
};

constexpr unsigned char kIncr3[9][7] = {
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 16, 0, 0, 0},
    {0, 0, 16, 16, 16, 0, 0},
    {0, 16, 16, 16, 16, 16, 0},
    {0, 0, 16, 16, 16, 0, 0},
    {0, 0, 16, 16, 16, 0, 0},
    {0, 0, 16, 16, 16, 0, 0},
    {0, 0, 16, 16, 16, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
};

constexpr unsigned char kDecr3[9][7] = {
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 16, 16, 16, 0, 0},
    {0, 0, 16, 16, 16, 0, 0},
    {0, 0, 16, 16, 16, 0, 0},
    {0, 0, 16, 16, 16, 0, 0},
    {0, 16, 16, 16, 16, 16, 0},
    {0, 0, 16, 16, 16, 0, 0},
    {0, 0, 0, 16, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
};

constexpr unsigned char kDropArrow[9][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 254, 254, 254, 0, 0, 0},
    {0, 0, 0, 254, 254, 254, 0, 0, 0},
    {0, 0, 0, 254, 254, 254, 0, 0, 0},
    {0, 0, 0, 254, 254, 254, 0, 0, 0},
    {0, 0, 254, 254, 254, 254, 254, 0, 0},
    {0, 0, 0, 254, 254, 254, 0, 0, 0},
    {0, 0, 0, 0, 254, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Each turned array holds W * H bytes: 81 for the 9 x 9 pictures and 56 for the 8 x 7 ones. They
// have static storage, so the exported pointers stay valid for the life of the program.
constexpr auto kRad0B = bottom_first(kRad0);
constexpr auto kRadfulB = bottom_first(kRadful);
constexpr auto kRadgrayB = bottom_first(kRadgray);
constexpr auto kMiniEmptyB = bottom_first(kMiniEmpty);
constexpr auto kMiniGrayB = bottom_first(kMiniGray);
constexpr auto kIncr3B = bottom_first(kIncr3);
constexpr auto kDecr3B = bottom_first(kDecr3);
constexpr auto kDropArrowB = bottom_first(kDropArrow);

}  // namespace

// The exported pointers carry no size, so a caller has to pass the width and height that match the
// picture's table.
const unsigned char* const rad0 = kRad0B.data();
const unsigned char* const radful = kRadfulB.data();
const unsigned char* const radgray = kRadgrayB.data();
const unsigned char* const MINIEMTY = kMiniEmptyB.data();
const unsigned char* const MINIGRAY = kMiniGrayB.data();
const unsigned char* const incr3 = kIncr3B.data();
const unsigned char* const decr3 = kDecr3B.data();
const unsigned char* const DROPARRW = kDropArrowB.data();
