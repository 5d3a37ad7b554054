// Small check boxes drawn from pictures, with a black tick.
#include "kit/minicheckbox.h"

#include "platform/fg.h"
#include "kit/pictures.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"

void minicheckbox::init(int nx, int ny)
{
    x = nx;
    y = ny;
    checked = 0;
    grayed = 0;
}

void minicheckbox::tick() const
{
    fg_setcolor(KC_BLACK);
    fg_move(x + 1, y + 1);
    // Two diagonal strokes across the 8 x 7 box, drawn over whatever picture is already there.
    fg_draw(x + 7, y + 6);
    fg_move(x + 7, y);
    fg_draw(x, y + 6);
}

void minicheckbox::show()
{
    if (!inuse) return;
    if (grayed) {
        gray();
        return;
    }
    set_mouse(0);
    // The picture is placed by its bottom-left corner, so moving to y + 6 makes the 7 rows cover y
    // through y + 6.
    fg_move(x, y + 6);
    fg_clpimage(MINIEMTY, 8, 7);
    if (checked) tick();
}

void minicheckbox::check()
{
    if (!inuse) return;
    set_mouse(0);
    // The tick is drawn onto the current picture without redrawing the box.
    tick();
    grayed = 0;
    checked = 1;
}

void minicheckbox::uncheck()
{
    if (!inuse) return;
    checked = 0;
    show();
}

void minicheckbox::gray()
{
    if (!inuse) return;
    set_mouse(0);
    fg_move(x, y + 6);
    fg_clpimage(MINIGRAY, 8, 7);
    grayed = 1;
}

void minicheckbox::ungray()
{
    if (!inuse) return;
    grayed = 0;
    show();
}

int minicheckbox::hit() const
{
    // The hit area is inclusive, columns x to x + 7 and rows y to y + 6; a greyed box never counts
    // as hit.
    return (!grayed && x <= mousex && mousex <= x + 7 && y <= mousey && mousey <= y + 6) ? 1 : 0;
}
