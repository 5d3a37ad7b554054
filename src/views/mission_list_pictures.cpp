#include "views/mission_list_pictures.h"

#include <array>

namespace {

constexpr unsigned char LIGHT = 25, DARK = 17;

// A picture of W x H in the kit's layout (bottom row first), drawn with the
// top row as row 0.
template <int W, int H>
struct Picture {
    std::array<unsigned char, W * H> px{};
    void set(int col, int row, int colour) { px[(H - 1 - row) * W + col] = static_cast<unsigned char>(colour); }
    void fill(int c0, int c1, int r0, int r1, int colour)
    {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                set(c, r, colour);
    }
    // A raised tile: light top and left edges, dark bottom and right edges.
    void tile(int face)
    {
        fill(0, W - 1, 0, H - 1, face);
        fill(0, W - 1, 0, 0, LIGHT);
        fill(0, 0, 0, H - 1, LIGHT);
        fill(0, W - 1, H - 1, H - 1, DARK);
        fill(W - 1, W - 1, 0, H - 1, DARK);
    }
    const unsigned char* data() const { return px.data(); }
};

Picture<ROW_PANEL_W, ROW_PANEL_H> make_panel(int face)
{
    Picture<ROW_PANEL_W, ROW_PANEL_H> p;
    p.tile(face);
    return p;
}

const Picture<ROW_PANEL_W, ROW_PANEL_H> kPanels[5] = {
    make_panel(row_face[0]), make_panel(row_face[1]), make_panel(row_face[2]),
    make_panel(row_face[3]), make_panel(row_face[4]),
};

using Flag = Picture<FLAG_W, FLAG_H>;

// A field with a dark border.
Flag field(int colour)
{
    Flag f;
    f.fill(0, FLAG_W - 1, 0, FLAG_H - 1, DARK);
    f.fill(1, FLAG_W - 2, 1, FLAG_H - 2, colour);
    return f;
}

// A field with a cross whose upright stands left of the middle.
Flag cross_flag(int ground, int cross)
{
    Flag f = field(ground);
    f.fill(1, FLAG_W - 2, 4, 6, cross);
    f.fill(5, 7, 1, FLAG_H - 2, cross);
    return f;
}

// Three bands from the top down.
Flag bands(int top, int middle, int bottom)
{
    Flag f = field(top);
    f.fill(1, FLAG_W - 2, 4, 6, middle);
    f.fill(1, FLAG_W - 2, 7, FLAG_H - 2, bottom);
    return f;
}

// A field with a four-pointed star in its middle.
Flag star_flag(int ground, int star)
{
    Flag f = field(ground);
    f.fill(9, 9, 2, 8, star);
    f.fill(6, 12, 5, 5, star);
    f.fill(8, 10, 4, 6, star);
    return f;
}

const Flag kFlags[6] = {
    star_flag(1, 15),     // Nato
    bands(15, 1, 4),      // Russian
    cross_flag(1, 14),    // Swedish
    cross_flag(15, 1),    // Finnish
    bands(14, 2, 4),      // Baltic
    cross_flag(4, 15),    // Danish
};

using Mark = Picture<MINCHK_SIZE, MINCHK_SIZE>;

Mark make_mark(bool ticked)
{
    Mark m;
    m.fill(0, MINCHK_SIZE - 1, 0, MINCHK_SIZE - 1, 23);
    m.fill(0, MINCHK_SIZE - 1, 0, 0, 22);
    m.fill(0, 0, 0, MINCHK_SIZE - 1, 22);
    m.fill(0, MINCHK_SIZE - 1, MINCHK_SIZE - 1, MINCHK_SIZE - 1, LIGHT);
    m.fill(MINCHK_SIZE - 1, MINCHK_SIZE - 1, 0, MINCHK_SIZE - 1, LIGHT);
    if (ticked)
        for (int i = 1; i < MINCHK_SIZE - 1; ++i) {
            m.set(i, i, 16);
            m.set(MINCHK_SIZE - 1 - i, i, 16);
        }
    return m;
}

const Mark kChecked = make_mark(true);
const Mark kUnchecked = make_mark(false);

}  // namespace

const unsigned char* const panels[5] = {kPanels[0].data(), kPanels[1].data(), kPanels[2].data(),
                                        kPanels[3].data(), kPanels[4].data()};
const unsigned char* const flag[6] = {kFlags[0].data(), kFlags[1].data(), kFlags[2].data(),
                                      kFlags[3].data(), kFlags[4].data(), kFlags[5].data()};
const unsigned char* const minchk = kChecked.data();
const unsigned char* const minunchk = kUnchecked.data();
