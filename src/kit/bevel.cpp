// Framed group boxes.
#include "kit/bevel.h"

#include <cstring>

#include "platform/fg.h"
#include "kit/helpers.h"
#include "kit/kit_globals.h"
#include "kit/widget.h"

// Untitled box: the inner panel is inset 4 pixels on every side, which makes it 8 pixels narrower
// and lower than the outer one.
void Bevel::init(int nx, int ny, int w, int h, int thin)
{
    x = nx;
    y = ny;
    width = w;
    height = h;
    titled = 0;
    font = -1;
    outer.init(nx, ny, w, h, 1, thin, KC_BEVEL);
    inner.init(nx + 4, ny + 4, w - 8, h - 8, 0, thin, KC_FACE);
}

void Bevel::set_title(const char* t)
{
    if (t == nullptr) t = "";
    // A title of 40 or more characters is reported. strncpy copies at most 39 and index 39 is
    // zeroed, so the stored title always ends inside the field.
    if (std::strlen(t) >= 40) {
        // Titles are the program's own; a longer one is a slip that is
        // reported and cut rather than allowed to run past the field.
        corner_write("Assertion failed: strlen(ttl)<40");
    }
    std::strncpy(title, t, 39);
    title[39] = '\0';
}

void Bevel::init(int nx, int ny, int w, int h, int thin, const char* t)
{
    init(nx, ny, w, h, thin, t, -1);
}

void Bevel::init(int nx, int ny, int w, int h, int thin, const char* t, int f)
{
    x = nx;
    y = ny;
    width = w;
    height = h;
    titled = 1;
    font = f;
    set_title(t);
    outer.init(nx, ny, w, h, 1, thin, KC_BEVEL);
    // The tiny font leaves 11 pixels above the inner panel and any other font leaves 14; the
    // heights h - 15 and h - 18 keep a 4-pixel bottom margin either way.
    if (f != -1 && f == tiny) {
        inner.init(nx + 4, ny + 11, w - 8, h - 15, 0, thin, KC_FACE);
    } else {
        inner.init(nx + 4, ny + 14, w - 8, h - 18, 0, thin, KC_FACE);
    }
}

void Bevel::show()
{
    outer.show();
    inner.show();
    if (titled) {
        fgf_select(font == -1 ? boldsys : font);
        fgf_justify(0, 0);
        // The title is centred on x + width / 2, drawn 8 pixels down in the bold system font and 7
        // in any other font.
        print3d(x + width / 2, y + (font == -1 ? 8 : 7), title, 1);
    }
}

void Bevel::repos(int nx, int ny)
{
    x = nx;
    y = ny;
    outer.repos(nx, ny);
    inner.repos(nx + 4, ny + 14);
}

int Bevel::hit() const
{
    // The edges count as inside, so the box covers width + 1 by height + 1 pixels.
    return (x <= mousex && mousex <= x + width && y <= mousey && mousey <= y + height) ? 1 : 0;
}

void Bevel::set_recolor(int outer_colour, int inner_colour)
{
    outer.set_recolor(outer_colour);
    inner.set_recolor(inner_colour);
}
