// Radio buttons: a picture and a label that is plain, raised or grey.
#include "kit/radio.h"

#include <cstdio>

#include "platform/fg.h"
#include "kit/pictures.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/screen.h"
#include "kit/widget.h"

void Gradio::show(int offpage)
{
    // With offpage set, the label's row band is cleared to background first, and finish closes off
    // the same rectangle at the end.
    OffPage off(offpage != 0);
    if (off.active()) {
        fg_setcolor(background);
        fg_clprect(x, x + width, y - 9, y);
    }
    // The tiny font sits one row lower.
    int up = (fgf_getfont() == tiny && tiny != 0) ? 4 : 5;
    set_mouse(0);
    fg_move(x, y);
    // The grey picture wins over the checked picture.
    fg_clpimage(grayed ? radgray : checked ? radful : rad0, 9, 9);
    fgf_justify(-1, 0);
    const char* t = label.c_str();
    if (grayed) {
        print3d(x + 12, y - up, t, 3, background);
        print3d(x + 12, y - up, t, 0, KC_BEVEL, KC_GREY_TEXT);
    } else if (checked) {
        print3d(x + 12, y - up, t, 2, background);
        print3d(x + 12, y - up, t, 1);
    } else {
        print3d(x + 12, y - up, t, 3, background);
        print3d(x + 12, y - up, t, 0);
    }
    off.finish(x, x + width, y - 9, y);
}

void Gradio::check()
{
    checked = 1;
    show();
}

void Gradio::uncheck()
{
    checked = 0;
    show();
}

int Gradio::hit() const
{
    // A grey button never hits. The hit area runs from y - 8 to y across the full width.
    return (!grayed && x <= mousex && mousex <= x + width && y - 8 <= mousey && mousey <= y) ? 1 : 0;
}

// Position and label come from Gcheckbox::init; column is the x offset at which the value is
// printed.
void Gradio_extra::init(int nx, int ny, const char* l, int col, int v, int t, int c)
{
    Gcheckbox::init(nx, ny, l);
    column = col;
    value = v;
    tag = t;
    rub_colour = c;
}

void Gradio_extra::draw_value(int style) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    print3d(x + column, y - 5, text, style, rub_colour);
}

void Gradio_extra::show()
{
    set_mouse(0);
    fg_move(x, y);
    fg_clpimage(checked ? radful : rad0, 9, 9);
    fgf_justify(-1, 0);
    const char* t = label.c_str();
    // A checked but grey button is drawn as if unchecked.
    if (checked && !grayed) {
        print3d(x + 12, y - 5, t, 2, rub_colour);
        print3d(x + 12, y - 5, t, 1);
        draw_value(2);
        draw_value(1);
    } else {
        print3d(x + 12, y - 5, t, 3, rub_colour);
        print3d(x + 12, y - 5, t, 0);
        draw_value(3);
        draw_value(0);
    }
}

void Gradio_extra::check()
{
    checked = 1;
    show();
}

void Gradio_extra::uncheck()
{
    checked = 0;
    show();
}

// The old value is printed again in rub_colour before the new value is stored and drawn.
void Gradio_extra::Update(int v)
{
    fgf_justify(-1, 0);
    draw_value(checked ? 3 : 2);
    value = v;
    draw_value(checked ? 1 : 0);
}

int Gradio_extra::hit() const
{
    // The hit area ends 6 past the value column rather than at the widget's width.
    return (!grayed && x <= mousex && mousex <= x + column + 6 && y - 8 <= mousey && mousey <= y) ? 1 : 0;
}
