#include "model/victory.h"

#include "model/site.h"
#include "platform/fg.h"
#include "kit/keys_cursor.h"

namespace {

// Colour of each side's ring.
constexpr unsigned char side_colour[6] = {71, 63, 52, 30, 85, 44};
constexpr unsigned char OUTLINE = 17;

// A ring of the given size around its centre pixel, outlined, with short
// ticks pointing inwards at the four compass points. Squared distances from
// the centre decide each pixel: body [body_lo, body_hi], outer outline up to
// outer_hi, inner outline from inner_lo, ticks from tick_lo on the axes.
struct ring_shape {
    int size;
    int tick_lo, inner_lo, body_lo, body_hi, outer_hi;
};

constexpr unsigned char ring_pixel(const ring_shape& r, int x, int y, unsigned char body,
                                   unsigned char inner_shade, unsigned char outer_shade,
                                   unsigned char tick)
{
    int c = r.size / 2;
    int dx = x - c;
    int dy = y - c;
    int d2 = dx * dx + dy * dy;
    bool on_axis = dx == 0 || dy == 0;
    bool by_axis = (dx == 1 || dx == -1) || (dy == 1 || dy == -1);
    if (d2 >= r.body_lo && d2 <= r.body_hi) {
        // Thin shaded edges inside and outside the body.
        if (d2 < r.body_lo + 4)
            return inner_shade;
        if (d2 > r.body_hi - 5)
            return outer_shade;
        return body;
    }
    if (d2 > r.body_hi && d2 <= r.outer_hi)
        return OUTLINE;
    if (d2 >= r.tick_lo && d2 < r.body_lo) {
        if (on_axis)
            return tick;
        if (by_axis && (dx * dx <= 1 || dy * dy <= 1))
            return OUTLINE;
        if (d2 >= r.inner_lo)
            return OUTLINE;
    }
    return 0;
}

constexpr ring_shape plain_ring{21, 21, 43, 57, 90, 110};
constexpr ring_shape high_ring{23, 31, 57, 73, 110, 132};

constexpr std::array<unsigned char, 6 * 21 * 21> make_rings()
{
    std::array<unsigned char, 6 * 21 * 21> a{};
    for (int s = 0; s < 6; ++s)
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x) {
                unsigned char c = side_colour[s];
                a[s * 441 + y * 21 + x] = ring_pixel(plain_ring, x, y, c, c, c, c);
            }
    return a;
}

constexpr std::array<unsigned char, 23 * 23> make_hiring()
{
    std::array<unsigned char, 23 * 23> a{};
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 23; ++x)
            a[y * 23 + x] = ring_pixel(high_ring, x, y, 15, 30, 26, 28);
    return a;
}

}  // namespace

const std::array<unsigned char, 6 * 21 * 21> rings = make_rings();
const std::array<unsigned char, 23 * 23> hiring = make_hiring();

victory_c vic_cond[NUM_VIC_NODES];

victory_c::victory_c()
{
    next = nullptr;
    prev = nullptr;
    reset();
    store(&vic_start, &vic_end);
}

victory_c::~victory_c() { remove(&vic_start, &vic_end); }

void victory_c::reset()
{
    site = nullptr;
    side = 6;
    node_kind = 6;
    hilit = 0;
}

void victory_c::show(int x0, int y0)
{
    if (site == nullptr)
        return;
    set_mouse(0);
    int cx = site->pos.x + x0;
    int cy = 400 - site->pos.y - 40 + y0;
    if (hilit == 0) {
        // A node without a side has no ring of its own.
        if (side < 0 || side > 5)
            return;
        fg_move(cx - 10, cy + 10);
        fg_clpimage(rings.data() + side * 441, 21, 21);
    } else {
        fg_move(cx - 11, cy + 11);
        fg_clpimage(hiring.data(), 23, 23);
    }
}

void reset_vic_cond()
{
    for (victory_c& v : vic_cond)
        v.reset();
}

victory_c* clear_vic_hilit()
{
    for (dblink* n = vic_start; n != nullptr; n = n->next) {
        auto* v = static_cast<victory_c*>(n);
        if (v->hilit != 0) {
            v->hilit = 0;
            return v;
        }
    }
    return nullptr;
}
