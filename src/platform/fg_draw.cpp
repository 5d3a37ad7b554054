// Drawing, clipping and the kit's bitmap images (bottom row first, colour 0
// transparent) on the active surface.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fg_internal.h"

using namespace plat::gfx;

namespace {

// Takes the active surface, the colour and the clip rectangle once at construction; later calls to
// fg_setcolor or fg_setclip affect only Painters made afterwards.
struct Painter {
    Surface s;
    plat::ClipRect c;
    uint8_t colour;
    bool xor_mode;

    explicit Painter(bool x = false, bool clipped = true)
        : s(active_surface()), colour(uint8_t(st().colour)), xor_mode(x)
    {
        // Unclipped drawing is still bounded by the surface itself, so no call writes outside its
        // pixel memory.
        c = clipped ? effective_clip(s) : plat::ClipRect{0, s.w - 1, 0, s.h - 1};
    }
    bool inside(int x, int y) const
    {
        return x >= c.minx && x <= c.maxx && y >= c.miny && y <= c.maxy;
    }
    void plot(int x, int y) const
    {
        if (!s.px || !inside(x, y)) return;
        uint8_t& p = s.px[size_t(y) * s.w + x];
        // In XOR mode, drawing the same pixel twice restores it.
        p = xor_mode ? uint8_t(p ^ colour) : colour;
    }
    void span(int x1, int x2, int y) const
    {
        if (!s.px || y < c.miny || y > c.maxy) return;
        // The ends may come in either order; after clipping, a span wholly outside the clip draws
        // nothing.
        if (x1 > x2) std::swap(x1, x2);
        x1 = std::max(x1, c.minx);
        x2 = std::min(x2, c.maxx);
        if (x1 > x2) return;
        uint8_t* p = s.px + size_t(y) * s.w;
        if (xor_mode) {
            for (int x = x1; x <= x2; ++x) p[x] ^= colour;
        } else {
            std::memset(p + x1, colour, size_t(x2 - x1 + 1));
        }
    }
    // Each drawing call ends here, passing the surface it drew on to touched.
    void done() const { touched(s); }
};

// Bresenham from (x0, y0) to (x1, y1), both ends included, each pixel once.
void line(const Painter& p, int x0, int y0, int x1, int y1)
{
    // Trace (0,0) to (3,1): dx is 3, dy is -1 and err starts at 2, and the pixels drawn are (0,0),
    // (1,0), (2,1), (3,1).
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        p.plot(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void line_to(int x, int y, bool xor_mode)
{
    Painter p(xor_mode);
    // The cursor moves to the end point even when the whole line is clipped away.
    line(p, st().cx, st().cy, x, y);
    st().cx = x;
    st().cy = y;
    p.done();
}

// The outline inside the rectangle: left and right bands xd columns wide, top
// and bottom bands yd rows high; every pixel once.
void box(int minx, int maxx, int miny, int maxy, bool xor_mode)
{
    if (minx > maxx) std::swap(minx, maxx);
    if (miny > maxy) std::swap(miny, maxy);
    // Depths below 1 count as 1.
    int xd = std::max(st().box_dx, 1), yd = std::max(st().box_dy, 1);
    Painter p(xor_mode);
    for (int y = miny; y <= maxy; ++y) {
        bool band = y < miny + yd || y > maxy - yd;
        // When the two side bands would meet or overlap (width 2 with depth 1, say), the row is
        // filled as one span instead of two.
        if (band || maxx - minx + 1 <= 2 * xd) {
            p.span(minx, maxx, y);
        } else {
            p.span(minx, minx + xd - 1, y);
            p.span(maxx - xd + 1, maxx, y);
        }
    }
    p.done();
}

// Radii beyond this are refused instead of sizing a table for them.
constexpr int kMaxRadius = 1 << 16;

// Midpoint circle: calls fn(x1, x2, y) for the horizontal extent of each row.
template <class Fn>
void circle_rows(int cx, int cy, int r, Fn fn)
{
    if (r < 0 || r > kMaxRadius) return;
    // half[k] = half-width of row cy +- k
    std::vector<int> half(size_t(r) + 1, -1);
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
        // Each step sets two octants: row y reaches x and row x reaches y, and max keeps the
        // widest extent seen for a row.
        half[size_t(y)] = std::max(half[size_t(y)], x);
        half[size_t(x)] = std::max(half[size_t(x)], y);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
    for (int k = 0; k <= r; ++k) {
        // Row cy is passed once (k is 0), and every other row twice. Trace r = 1: half becomes {1,
        // 0}, giving x -1..1 at cy and x 0..0 at cy-1 and cy+1.
        fn(cx - half[size_t(k)], cx + half[size_t(k)], cy - k, k);
        if (k) fn(cx - half[size_t(k)], cx + half[size_t(k)], cy + k, k);
    }
}

void image(const unsigned char* bm, int w, int h, bool clipped, bool opaque)
{
    if (!bm || w <= 0 || h <= 0) return;
    Painter p(false, clipped);
    if (!p.s.px) return;
    int x0 = st().cx, y0 = st().cy;
    for (int r = 0; r < h; ++r) {
        // Bitmap row r, counted from the bottom, lands r rows above the cursor's row.
        int y = y0 - r;
        if (y < p.c.miny || y > p.c.maxy) continue;
        const unsigned char* src = bm + size_t(r) * w;
        // Column bounds are worked out in 64 bits so a cursor far off-screen cannot overflow; a
        // cursor x of -5 with clip minx 0 gives i1 5, skipping the bitmap's first five columns.
        int64_t i1 = std::max<int64_t>(0, int64_t(p.c.minx) - x0);
        int64_t i2 = std::min<int64_t>(w - 1, int64_t(p.c.maxx) - x0);
        if (i1 > i2) continue;
        uint8_t* dst = p.s.px + size_t(y) * p.s.w + size_t(x0 + i1);
        src += i1;
        size_t n = size_t(i2 - i1 + 1);
        if (opaque) {
            std::memcpy(dst, src, n);
        } else {
            // Colour 0 leaves the destination pixel as it was.
            for (size_t i = 0; i < n; ++i)
                if (src[i]) dst[i] = src[i];
        }
    }
    p.done();
}

}  // namespace

// Only the low eight bits are kept, so 256 becomes colour 0.
void fg_setcolor(int colour) { st().colour = colour & 0xFF; }
int fg_getcolor() { return st().colour; }
void fg_move(int x, int y) { st().cx = x; st().cy = y; }
void fg_moverel(int dx, int dy) { st().cx += dx; st().cy += dy; }
int fg_getxpos() { return st().cx; }
int fg_getypos() { return st().cy; }

void fg_draw(int x, int y) { line_to(x, y, false); }
void fg_drawrel(int dx, int dy) { line_to(st().cx + dx, st().cy + dy, false); }
void fg_drawx(int x, int y) { line_to(x, y, true); }
void fg_drawrelx(int dx, int dy) { line_to(st().cx + dx, st().cy + dy, true); }

void fg_point(int x, int y)
{
    Painter p;
    p.plot(x, y);
    p.done();
}

int fg_getpixel(int x, int y)
{
    Surface s = active_surface();
    // Coordinates outside the active surface give -1, and the clip rectangle plays no part.
    if (!s.px || x < 0 || y < 0 || x >= s.w || y >= s.h) return -1;
    return s.px[size_t(y) * s.w + x];
}

void fg_circle(int radius)
{
    Painter p;
    // Outline: the ends of each row, plus the run to the next row's extent so
    // that the outline has no gaps.
    int r = radius;
    if (r < 0 || r > kMaxRadius) return;
    // half[k] receives the right end of row offset k from circle_rows centred at the origin.
    std::vector<int> half(size_t(r) + 1, 0);
    circle_rows(0, 0, r, [&](int x1, int x2, int, int k) { half[size_t(k)] = x2; });
    int cx = st().cx, cy = st().cy;
    for (int k = 0; k <= r; ++k) {
        int outer = half[size_t(k)];
        // inner is the next row's extent; filling from inner+1 to outer joins this row to it
        // without a gap.
        int inner = k < r ? half[size_t(k) + 1] : -1;
        int from = std::max(inner + 1, 0);
        if (from > outer) from = outer;
        for (int sign : {1, -1}) {
            if (sign < 0 && k == 0) continue;
            int y = cy + sign * k;
            p.span(cx + from, cx + outer, y);
            // The left span stops at column -1, so the centre column is drawn only by the right
            // span. Trace r = 1: row cy gets columns -1 and +1, and rows cy±1 get only column 0.
            if (from > 0 || outer > 0) p.span(cx - outer, cx - std::max(from, 1), y);
        }
    }
    p.done();
}

void fg_circlef(int radius)
{
    Painter p;
    // Each row's full extent is filled.
    circle_rows(st().cx, st().cy, radius, [&](int x1, int x2, int y, int) { p.span(x1, x2, y); });
    p.done();
}

void fg_clprect(int minx, int maxx, int miny, int maxy)
{
    if (minx > maxx) std::swap(minx, maxx);
    if (miny > maxy) std::swap(miny, maxy);
    Painter p;
    // Rows outside the clip are skipped here, and span clips the columns.
    for (int y = std::max(miny, p.c.miny); y <= std::min(maxy, p.c.maxy); ++y) p.span(minx, maxx, y);
    p.done();
}

void fg_boxdepth(int xdepth, int ydepth)
{
    // Depths below 1 are stored as 1.
    st().box_dx = std::max(xdepth, 1);
    st().box_dy = std::max(ydepth, 1);
}

void fg_box(int minx, int maxx, int miny, int maxy) { box(minx, maxx, miny, maxy, false); }
void fg_boxx(int minx, int maxx, int miny, int maxy) { box(minx, maxx, miny, maxy, true); }

void fg_setclip(int minx, int maxx, int miny, int maxy)
{
    if (minx > maxx) std::swap(minx, maxx);
    if (miny > maxy) std::swap(miny, maxy);
    // Stores the rectangle with its ends in order, without limiting it to the surface.
    st().clip = {minx, maxx, miny, maxy};
}

void fg_getclip(int* minx, int* maxx, int* miny, int* maxy)
{
    const plat::ClipRect& c = st().clip;
    // Null pointers are skipped, so a caller may ask for only some sides.
    if (minx) *minx = c.minx;
    if (maxx) *maxx = c.maxx;
    if (miny) *miny = c.miny;
    if (maxy) *maxy = c.maxy;
}

void fg_clpimage(const unsigned char* bm, int w, int h) { image(bm, w, h, true, false); }
void fg_drwimage(const unsigned char* bm, int w, int h) { image(bm, w, h, false, false); }
void fg_putimage(const unsigned char* bm, int w, int h) { image(bm, w, h, false, true); }

void fg_getimage(unsigned char* bm, int w, int h)
{
    if (!bm || w <= 0 || h <= 0) return;
    Surface s = active_surface();
    int x0 = st().cx, y0 = st().cy;
    for (int r = 0; r < h; ++r) {
        int y = y0 - r;
        unsigned char* dst = bm + size_t(r) * w;
        for (int i = 0; i < w; ++i) {
            int x = x0 + i;
            // Pixels outside the surface read as 0, and the clip rectangle is not applied.
            dst[i] = (s.px && x >= 0 && x < s.w && y >= 0 && y < s.h)
                         ? s.px[size_t(y) * s.w + x] : 0;
        }
    }
}

void fg_invert(unsigned char* bm, int w, int h)
{
    if (!bm || w <= 0 || h <= 1) return;
    // Swaps row a with row h-1-a, turning bottom-first into top-first and back; a single row is
    // left alone.
    for (int a = 0, b = h - 1; a < b; ++a, --b)
        std::swap_ranges(bm + size_t(a) * w, bm + size_t(a) * w + w, bm + size_t(b) * w);
}
