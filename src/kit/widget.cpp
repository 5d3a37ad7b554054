// The widget base and the drawing shims.
#include "kit/widget.h"

#include <cstring>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/panel.h"
#include "kit/keys_cursor.h"

void getviewsettings(viewporttype* v)
{
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    // The kit returns x1, x2, y1, y2, mapped here onto left, right, top and bottom.
    fg_getclip(&minx, &maxx, &miny, &maxy);
    v->left = minx;
    v->top = miny;
    v->right = maxx;
    v->bottom = maxy;
    v->clip = 1;
}

Point::Point()
{
    // The viewport is a snapshot taken at construction; later clip changes do not move setloc.
    getviewsettings(&viewport);
}

void Point::draw()
{
    fg_point(x, y);
}

void Point::setloc(int nx, int ny)
{
    // With a viewport left of 100, setloc(5, 5) gives x 105.
    x = nx + viewport.left;
    y = ny + viewport.top;
}

void Point::erase() {}

// ---- Text -----------------------------------------------------------------------

namespace {

int drawable_length(const char* text)
{
    // Null, empty or 256-character-and-longer texts count as 0, so every caller draws nothing for
    // them.
    if (text == nullptr) return 0;
    size_t n = std::strlen(text);
    return (n == 0 || n >= 256) ? 0 : static_cast<int>(n);
}

void layer(int x, int y, const char* text, int n, int colour)
{
    fg_setcolor(colour);
    fg_move(x, y);
    fgf_printc(text, n);
}

}  // namespace

void print3d(int x, int y, const char* text, int style, int colour, int colour2)
{
    int n = drawable_length(text);
    if (n == 0) return;
    // The cursor is hidden before drawing and never shown again here.
    set_mouse(0);
    switch (style) {
    case 0:
        layer(x, y, text, n, colour2);
        break;
    case 1:
        // The black shadow goes first so the light layer drawn at -1,-1 lands on top.
        layer(x + 1, y + 1, text, n, KC_BLACK);
        layer(x - 1, y - 1, text, n, colour2);
        break;
    case 2:
        layer(x, y, text, n, colour);
        break;
    case 3:
        layer(x + 1, y + 1, text, n, colour);
        layer(x - 1, y - 1, text, n, colour);
        break;
    default:
        break;
    }
}

void print3d(int x, int y, const char* text, int style, int colour)
{
    // The second colour replaces 29 in style 0 and 15 in style 1.
    print3d(x, y, text, style, colour, style == 0 ? KC_PLAIN : KC_WHITE);
}

void print3d(int x, int y, const char* text, int style)
{
    print3d(x, y, text, style, KC_BEVEL);
}

void outtextxy(int x, int y, const char* text)
{
    int n = drawable_length(text);
    if (n == 0) return;
    fg_move(x, y);
    fgf_printc(text, n);
}

void line(int x1, int y1, int x2, int y2)
{
    fg_move(x1, y1);
    fg_draw(x2, y2);
}

void setfillstyle(int, int colour)
{
    fg_setcolor(colour);
}

void fg_transfer(Panel* p, char from, char to)
{
    int px = 0, py = 0;
    p->get_pos(&px, &py);
    int x2 = px + p->get_width();
    int y2 = py + p->get_height();
    // The destination is given as the left and bottom corner, so the copy lands in the same place.
    fg_transfer(px, x2, py, y2, px, y2, from, to);
}

// ---- Mouse buttons ---------------------------------------------------------------

namespace {
int live_buttons()
{
    int x = 0, y = 0, b = 0;
    fg_mousepos(&x, &y, &b);
    return b;
}
}  // namespace

// Bit 1 is the left button, bit 2 the right.
int LBP() { return (live_buttons() & 1) ? 1 : 0; }
int RBP() { return (live_buttons() & 2) ? 1 : 0; }
int BP() { return (live_buttons() & 3) ? 1 : 0; }

// ---- Strings ------------------------------------------------------------------------

char* strdel(char* s, int pos)
{
    size_t n = std::strlen(s);
    // pos is 1-based; memmove shifts the tail with its terminator: "abc" at pos 2 becomes "ac".
    // Outside 1..length nothing changes.
    if (pos < 1 || static_cast<size_t>(pos) > n) return s;
    std::memmove(s + pos - 1, s + pos, n - pos + 1);
    return s;
}

char* strins(char* s, int pos, char c)
{
    size_t n = std::strlen(s);
    // pos 0..length is allowed, length appends: "ac" with 'b' at 1 becomes "abc".
    if (pos < 0 || static_cast<size_t>(pos) > n) return s;
    std::memmove(s + pos + 1, s + pos, n - pos + 1);
    s[pos] = c;
    return s;
}

// ---- Off-page drawing -------------------------------------------------------------------

OffPage::OffPage(bool wanted)
{
    if (wanted && fg_getpage() == fg_getvpage()) {
        active_ = true;
        // With two pages, the hidden one is 1 minus the visual page.
        page_ = 1 - fg_getvpage();
        fg_setpage(page_);
    } else {
        page_ = fg_getpage();
    }
}

void OffPage::finish(int x1, int x2, int y1, int y2)
{
    if (!active_) return;
    // Clearing active_ makes finish one-shot; a second call does nothing.
    active_ = false;
    int visual = fg_getvpage();
    fg_setpage(visual);
    fg_transfer(x1, x2, y1, y2, x1, y2, page_, visual);
}
