// Check boxes. The label is switched between plain and raised by rubbing the
// old look out in the face colour 249 and drawing the new one.
#include "kit/checkbox.h"

#include "platform/fg.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/screen.h"
#include "kit/widget.h"

void Gcheckbox::init(int nx, int ny, const char* l)
{
    x = nx;
    y = ny;
    label = l ? l : "";
    checked = 0;
    grayed = 0;
    always_on = 0;
    width = fgf_width(label.c_str(), static_cast<int>(label.size())) + 12;
    background = KC_FACE;
}

// Draws the sunken 9 x 9 frame over the box fill, then the label in one of four looks, checked in
// this order: grayed, then always_on, then checked.
void Gcheckbox::show()
{
    set_mouse(0);
    fg_setcolor(KC_CHECK_IN);
    fg_clprect(x + 1, x + 7, y + 1, y + 7);
    fg_setcolor(KC_DARK);
    fg_move(x + 8, y);
    fg_draw(x, y);
    fg_draw(x, y + 8);
    fg_setcolor(KC_LIGHT);
    fg_draw(x + 8, y + 8);
    fg_draw(x + 8, y);
    if (grayed) gray();
    fgf_justify(-1, 0);
    const char* t = label.c_str();
    if (grayed) {
        print3d(x + 11, y + 4, t, 3, KC_FACE);
        print3d(x + 11, y + 4, t, 0, KC_BEVEL, KC_GREY_TEXT);
    } else if (always_on) {
        print3d(x + 11, y + 4, t, 2, KC_FACE);
        print3d(x + 11, y + 4, t, 1);
    } else if (checked) {
        // check draws the cross and the raised label itself, and sets checked again.
        check();
    } else {
        print3d(x + 11, y + 4, t, 0);
    }
    set_mouse(1);
}

void Gcheckbox::check()
{
    set_mouse(0);
    fg_setcolor(KC_CHECK_IN);
    fg_clprect(x + 1, x + 7, y + 1, y + 7);
    fg_setcolor(KC_BLACK);
    fg_move(x + 1, y + 1);
    fg_draw(x + 7, y + 7);
    fg_move(x + 7, y + 1);
    fg_draw(x, y + 8);
    fgf_justify(-1, 0);
    print3d(x + 11, y + 4, label.c_str(), 2, KC_FACE);
    print3d(x + 11, y + 4, label.c_str(), 1);
    set_mouse(1);
    checked = 1;
}

void Gcheckbox::uncheck()
{
    set_mouse(0);
    fg_setcolor(KC_CHECK_IN);
    fg_clprect(x + 1, x + 7, y + 1, y + 7);
    fgf_justify(-1, 0);
    print3d(x + 11, y + 4, label.c_str(), 3, KC_FACE);
    print3d(x + 11, y + 4, label.c_str(), 0);
    set_mouse(1);
    checked = 0;
}

// gray fills only the box and sets the flag without redrawing the label; set_gray sets the flag
// without drawing anything.
void Gcheckbox::gray()
{
    set_mouse(0);
    fg_setcolor(KC_GREY_FILL);
    fg_clprect(x + 1, x + 7, y + 1, y + 7);
    grayed = 1;
}

int Gcheckbox::react()
{
    // A grayed box returns -1 and is not drawn; otherwise the box toggles and returns its new
    // state, 1 for checked and 0 for unchecked.
    if (grayed) return -1;
    if (checked) {
        uncheck();
        return 0;
    }
    check();
    return 1;
}

int Gcheckbox::hit() const
{
    // The sensitive area is the label width + 12 across and the 9 box rows down; grayed boxes,
    // always-on ones included, never hit.
    return (!grayed && x <= mousex && mousex <= x + width && y <= mousey && mousey <= y + 8) ? 1 : 0;
}

void Gcheckbox::set_always_on(int on)
{
    // always_on also grays the box, and set_always_on(0) leaves it grayed.
    always_on = on;
    if (on) grayed = 1;
}
