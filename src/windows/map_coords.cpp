/*
 * Converts between stored theatre positions (a whole sector plus an offset in 2048ths) and
 * fractional map coordinates clamped to 0 .. 399, and draws points, lines and circles into memory
 * pictures. The memory-picture routines share one current point, mm_curr_x and mm_curr_y. mm_move
 * sets it and every mm_line leaves it at the line's given end, so mm_draw continues from wherever
 * the last line or move stopped. fg_mapwork projects a position onto the Theatre Map window on
 * screen, under a temporary clip rectangle.
 */
#include "windows/map_coords.h"

#include <cmath>
#include <cstdlib>

#include "platform/fg.h"
#include "windows/mwindow.h"
#include "kit/keys_cursor.h"

namespace {

// The current point of the memory-picture routines, read by mm_draw, mm_getxpos and mm_getypos.
int mm_curr_x = 0;
int mm_curr_y = 0;

float clamp_map(float v)
{
    if (v > 399.0f)
        return 399.0f;
    if (v < 0.0f)
        return 0.0f;
    return v;
}

// Each offset unit is 1/2048 of a sector: sector 10 with offset 1024 gives 10.5, and any result
// outside 0 .. 399 is pinned to the nearer end. The function always returns 1.
int to_flt(int32_t xs, int32_t ys, int32_t xo, int32_t yo, float* x, float* y)
{
    *x = clamp_map(static_cast<float>(xo) * (1.0f / 2048.0f) + static_cast<float>(xs));
    *y = clamp_map(static_cast<float>(yo) * (1.0f / 2048.0f) + static_cast<float>(ys));
    return 1;
}

void from_flt(float f, int32_t* sector, int32_t* offset)
{
    *sector = static_cast<int32_t>(std::floor(f));
    *offset = static_cast<int32_t>((f - static_cast<float>(*sector)) * 2048.0f);
    // Keeps 399.0 as the highest stored position: 399.5 would otherwise be stored as sector 399,
    // offset 1024, which lies beyond the 399.0 that to_flt clamps to.
    if (*sector == 399 && *offset > 0)
        *offset = 0;
}

// Shared by the flt_2_wpt overloads; it touches only x, x_off, y and y_off, which each of the four
// record types provides.
template <class T>
int store(const float* x, const float* y, T* pos)
{
    from_flt(*x, &pos->x, &pos->x_off);
    from_flt(*y, &pos->y, &pos->y_off);
    return 1;
}

// The Theatre Map's zoom, for the spokes of style 7.
float map_zoom()
{
    // Falls back to 1.0 when the Theatre Map window does not exist, which gives a spoke spacing of
    // 6 pixels.
    return Window[WIN_THEATRE_MAP] ? Window[WIN_THEATRE_MAP]->zoomfactor : 1.0f;
}

}  // namespace

int wypt_2_flt(const THR_POS_TYPE* p, float* x, float* y) { return to_flt(p->x, p->y, p->x_off, p->y_off, x, y); }
int wypt_2_flt(const FULL_WYPT_TYPE* p, float* x, float* y) { return to_flt(p->x, p->y, p->x_off, p->y_off, x, y); }
int wypt_2_flt(const WPT_THR_POS_TYPE* p, float* x, float* y) { return to_flt(p->x, p->y, p->x_off, p->y_off, x, y); }
int wypt_2_flt(const WYPT_TYPE* p, float* x, float* y) { return to_flt(p->x, p->y, p->x_off, p->y_off, x, y); }
int flt_2_wpt(const float* x, const float* y, THR_POS_TYPE* p) { return store(x, y, p); }
int flt_2_wpt(const float* x, const float* y, FULL_WYPT_TYPE* p) { return store(x, y, p); }
int flt_2_wpt(const float* x, const float* y, WPT_THR_POS_TYPE* p) { return store(x, y, p); }
int flt_2_wpt(const float* x, const float* y, WYPT_TYPE* p) { return store(x, y, p); }

void plot(int x, int y, char* buf, int w, int h)
{
    // Points outside the w x h buffer are dropped silently. The row offset is computed in long, so
    // y * w is not multiplied in int.
    if (x >= 0 && x <= w - 1 && y >= 0 && y <= h - 1)
        buf[static_cast<long>(y) * w + x] = static_cast<char>(fg_getcolor());
}

void mm_line(int x1, int y1, int x2, int y2, char* buf, int w, int h)
{
    // The current point is set to the end point as passed, before the swap below can exchange the
    // two ends.
    mm_curr_x = x2;
    mm_curr_y = y2;
    // Ordering the ends by x lets both loops below step x only upward.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int dx = x2 - x1;
    int dy = y2 - y1;
    if (dx == 0) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            plot(x1, y, buf, w, h);
        return;
    }
    if (dy == 0) {
        for (int x = x1; x <= x2; ++x)
            plot(x, y1, buf, w, h);
        return;
    }
    int ady = std::abs(dy);
    int step = dy > 0 ? 1 : -1;
    int err = 0;
    // Shallow lines step x on every pixel and move y one step each time the accumulated |dy|
    // reaches dx. For dx = 4, dy = 2, the pixels sit at y offsets 0, 0, 1, 1, 2, ending exactly on
    // the far end. Lines at 45 degrees or steeper take the other branch.
    if (ady < dx) {
        int y = y1;
        for (int x = x1; x <= x2; ++x) {
            plot(x, y, buf, w, h);
            err += ady;
            if (err >= dx) {
                err -= dx;
                y += step;
            }
        }
    } else {
        // Steep lines step y toward y2, stopping on it, and advance x each time the accumulated dx
        // reaches |dy|. When dx equals |dy|, x advances on every step, which gives a diagonal.
        int x = x1;
        for (int y = y1;; y += step) {
            plot(x, y, buf, w, h);
            if (y == y2)
                break;
            err += dx;
            if (err >= ady) {
                err -= ady;
                ++x;
            }
        }
    }
}

void mm_move(int x, int y)
{
    mm_curr_x = x;
    mm_curr_y = y;
}

void mm_draw(int x, int y, char* buf, int w, int h)
{
    mm_line(mm_curr_x, mm_curr_y, x, y, buf, w, h);
}

int mm_getxpos() { return mm_curr_x; }
int mm_getypos() { return mm_curr_y; }

void plot4(int cx, int cy, int a, int b, char* buf, int w, int h, fill_type f)
{
    // The lines of the hatched, solid and spoked styles are drawn with
    // mm_line, so the current point ends where the last of them ends.
    switch (f) {
    // Draws only the four mirrored points (cx ± a, cy ± b).
    case FILL_OUTLINE:
        plot(cx + a, cy + b, buf, w, h);
        plot(cx + a, cy - b, buf, w, h);
        plot(cx - a, cy + b, buf, w, h);
        plot(cx - a, cy - b, buf, w, h);
        break;
    // Joins the mirrored points with horizontal spans at rows cy + b and cy - b.
    case FILL_EVERY_THIRD_ROW:
        mm_line(cx + a, cy + b, cx - a, cy + b, buf, w, h);
        mm_line(cx + a, cy - b, cx - a, cy - b, buf, w, h);
        break;
    // Joins the mirrored points with vertical spans at columns cx + a and cx - a.
    // FILL_EVERY_FIFTH_COLUMN draws the same spans with their ends swapped.
    case FILL_SOLID:
        mm_line(cx + a, cy + b, cx + a, cy - b, buf, w, h);
        mm_line(cx - a, cy + b, cx - a, cy - b, buf, w, h);
        break;
    case FILL_EVERY_FIFTH_COLUMN:
        mm_line(cx - a, cy - b, cx - a, cy + b, buf, w, h);
        mm_line(cx + a, cy - b, cx + a, cy + b, buf, w, h);
        break;
    case FILL_SPOKES: {
        plot(cx + a, cy + b, buf, w, h);
        plot(cx + a, cy - b, buf, w, h);
        plot(cx - a, cy + b, buf, w, h);
        plot(cx - a, cy - b, buf, w, h);
        // Spokes from the centre are added only where a or b is a multiple of k. At zoom 1.0, k is
        // 6; a zoom under 1/6 makes k 0, and only the outline points are drawn.
        int k = static_cast<int>(map_zoom() * 6.0f);
        if (k > 0 && (b % k == 0 || a % k == 0)) {
            mm_line(cx, cy, cx + a, cy + b, buf, w, h);
            mm_line(cx, cy, cx + a, cy - b, buf, w, h);
            mm_line(cx, cy, cx - a, cy + b, buf, w, h);
            mm_line(cx, cy, cx - a, cy - b, buf, w, h);
        }
        break;
    }
    default:
        break;
    }
}

void plot8(int cx, int cy, int a, int b, char* buf, int w, int h, fill_type f)
{
    // Swapping a and b mirrors the point across the diagonal, so one computed point covers all
    // eight octants.
    plot4(cx, cy, a, b, buf, w, h, f);
    plot4(cx, cy, b, a, buf, w, h, f);
}

void mm_circle(int cx, int cy, int r, char* buf, int w, int h, fill_type f)
{
    // The step s is how far u moves on each pass and how far v moves when it shrinks, so the
    // hatched styles visit only every third or fifth point and their spans lie that far apart.
    // Unknown styles return before drawing anything.
    int s;
    switch (f) {
    case FILL_OUTLINE:
    case FILL_SOLID:
    case FILL_SPOKES: s = 1; break;
    case FILL_EVERY_THIRD_ROW: s = 3; break;
    case FILL_EVERY_FIFTH_COLUMN: s = 5; break;
    default: return;
    }
    // Starts at (0, r) and walks until u passes v, which ends one octant; e accumulates the error
    // that decides when v must shrink. A radius of 0 draws only the centre point.
    int u = 0, v = r, e = 0;
    while (u <= v) {
        plot8(cx, cy, u, v, buf, w, h, f);
        e += 2 * u + s;
        u += s;
        if (v <= e) {
            e -= 2 * v - s;
            v -= s;
        }
    }
}

void mm_printflat(int, int, const char*, int, int) {}

void fg_move(coord p) { fg_move(p.x, p.y); }
void fg_draw(coord p) { fg_draw(p.x, p.y); }
void fg_drawx(coord p) { fg_drawx(p.x, p.y); }
// The casts truncate fractional coordinates toward zero before they reach the kit.
void fg_move(flt_coord p) { fg_move(static_cast<int>(p.x), static_cast<int>(p.y)); }
void fg_draw(flt_coord p) { fg_draw(static_cast<int>(p.x), static_cast<int>(p.y)); }
void fg_drawx(flt_coord p) { fg_drawx(static_cast<int>(p.x), static_cast<int>(p.y)); }

int fg_mapwork(WPT_THR_POS_TYPE pos, int draw)
{
    // Without a Theatre Map window, nothing is drawn and 1 is still returned.
    mwindow* map = Window[WIN_THEATRE_MAP];
    if (!map)
        return 1;
    set_mouse(0);
    int cx1, cx2, cy1, cy2;
    // Saves the caller's clip rectangle, which is restored at the end, so the move or line is
    // limited to the map window without changing the clip for later drawing.
    fg_getclip(&cx1, &cx2, &cy1, &cy2);
    fg_setclip(map->x, map->x + map->w, map->y, map->y + map->h);
    float z = map->zoomfactor;
    int sx = static_cast<int>(map->x + pos.x * z - map->scroll_x);
    // The y axis is flipped: sector y is drawn (400 - y) * zoom pixels below the map's top, less
    // the scroll, so at zoom 2 sector 100 lands 600 pixels down. Only the whole sectors are used;
    // x_off and y_off are ignored.
    int sy = static_cast<int>(map->y + (400 * z - pos.y * z) - map->scroll_y);
    if (draw)
        fg_draw(sx, sy);
    else
        fg_move(sx, sy);
    fg_setclip(cx1, cx2, cy1, cy2);
    return 1;
}
