// Panels: the face of every frame, field and bar.
#include "kit/panel.h"

#include "platform/fg.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/screen.h"

// Only stores the values; nothing is drawn until show.
void Panel::init(int nx, int ny, int w, int h, int r, int t, int c)
{
    x = nx;
    y = ny;
    width = w;
    height = h;
    raised = r;
    thin = t;
    fill = c;
}

void Panel::init(int nx, int ny, int w, int h, int r, int t)
{
    init(nx, ny, w, h, r, t, KC_FACE);
}

namespace {
// Draws connected segments through the n points, starting at pts[0]; n must be at least 1.
void polyline(const int (*pts)[2], int n)
{
    fg_move(pts[0][0], pts[0][1]);
    for (int i = 1; i < n; ++i) fg_draw(pts[i][0], pts[i][1]);
}
}  // namespace

void Panel::show()
{
    // The mouse is hidden while drawing and shown again on both exits.
    set_mouse(0);
    fg_setcolor(fill);
    // A panel of height 0 fills 19 rows with no border and skips the full fill below.
    if (height == 0) {
        fg_clprect(x, x + width, y, y + 18);
        set_mouse(1);
        return;
    }
    fg_clprect(x, x + width, y, y + height);
    // A raised panel is light on the top and left edges and dark on the bottom and right; a sunken
    // panel swaps the two.
    int first = raised ? KC_LIGHT : KC_DARK;
    int second = raised ? KC_DARK : KC_LIGHT;
    // thin == 0 gives a two-pixel border: a traces the outer and inner top and left edges, and b
    // traces the bottom and right.
    if (thin == 0) {
        const int a[][2] = {{x, y},
                            {x + width, y},
                            {x + width - 1, y + 1},
                            {x + 1, y + 1},
                            {x + 1, y + height - 1},
                            {x, y + height},
                            {x, y}};
        const int b[][2] = {{x + width, y + height},
                            {x, y + height},
                            {x + 1, y + height - 1},
                            {x + width - 1, y + height - 1},
                            {x + width - 1, y + 1},
                            {x + width, y},
                            {x + width, y + height}};
        fg_setcolor(first);
        polyline(a, 7);
        fg_setcolor(second);
        polyline(b, 7);
    } else {
        const int a[][2] = {{x + width, y}, {x, y}, {x, y + height}};
        const int b[][2] = {{x, y + height}, {x + width, y + height}, {x + width, y}};
        fg_setcolor(first);
        polyline(a, 3);
        fg_setcolor(second);
        polyline(b, 3);
    }
    set_mouse(1);
}

void Panel::recolor(int c)
{
    // Unlike set_recolor, this redraws the whole panel, border included.
    fill = c;
    show();
}

void Panel::get_extremes(rect* r) const
{
    r->x1 = x;
    r->y1 = y;
    r->x2 = x + width;
    r->y2 = y + height;
}

int Panel::hit() const
{
    // All edges count as inside. The test reads mousex and mousey as last stored, not a fresh
    // mouse read.
    return (x <= mousex && mousex <= x + width && y <= mousey && mousey <= y + height) ? 1 : 0;
}
