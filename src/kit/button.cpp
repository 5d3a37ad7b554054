// Push buttons: raised when idle, pressed in while the mouse holds them.
#include "kit/button.h"

#include <cstring>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/screen.h"
#include "kit/widget.h"

// The label is measured in the font selected when init runs, so that font must be selected before
// the call; the fourth argument is not used.
void Button::init(int nx, int ny, const char* text, int)
{
    made = 1;
    pressed = 0;
    enabled = 1;
    face = KC_FACE;
    picture_flag = 0;
    getviewsettings(&viewport);
    setloc(nx, ny);
    fgf_justify(-1, 1);
    // The label holds 39 characters; a longer text is cut there.
    std::strncpy(label, text ? text : "", sizeof label - 1);
    label[sizeof label - 1] = '\0';
    // For example, a label 50 pixels wide gives a button 64 pixels wide.
    width = fgf_width(label, static_cast<int>(std::strlen(label))) + 14;
    height = fgf_height("H", 1) + 1;
}

void Button::init(int nx, int ny, const unsigned char* pic, int w, int h)
{
    init(nx, ny, pic, w, h, nullptr);
}

// A picture button skips setloc, so its coordinates are absolute, and its label is left as it was.
void Button::init(int nx, int ny, const unsigned char* pic, int w, int h,
                  const unsigned char* greyed)
{
    made = 1;
    x = nx;
    y = ny;
    picture = pic;
    greyed_picture = greyed;
    picture_flag = 1;
    width = w;
    height = h;
    face = KC_FACE;
    enabled = 1;
    pressed = 0;
}

namespace {
void path(int colour, int x0, int y0, int x1, int y1, int x2, int y2)
{
    fg_setcolor(colour);
    fg_move(x0, y0);
    fg_draw(x1, y1);
    fg_draw(x2, y2);
}
}  // namespace

void Button::show(int offpage)
{
    // show hides the cursor while drawing and clears pressed, so it also draws the released look
    // after react.
    set_mouse(0);
    pressed = 0;
    OffPage off(offpage != 0);
    fg_setcolor(face);
    fg_clprect(x + 1, x + width, y, y + height);
    if (!picture_flag) {
        fgf_justify(-1, 1);
        if (enabled) {
            print3d(x + 8, y + 1, label, 0, KC_PLAIN);
        } else {
            // Disabled text is KC_GREY_TEXT on KC_FACE, KC_GREY_TEXT2 on KC_FACE2, and face + 2 on
            // any other face.
            int grey = face == KC_FACE ? KC_GREY_TEXT : face == KC_FACE2 ? KC_GREY_TEXT2 : face + 2;
            printflat(x + 8, y + 1, label, grey);
        }
        // Light top and left edges with dark bottom and right edges give the raised look; press
        // swaps the two colours. Picture buttons draw their frame one pixel further out.
        path(KC_LIGHT, x, y + height, x, y, x + width, y);
        path(KC_DARK, x + width, y, x + width, y + height, x, y + height);
    } else {
        // A disabled picture button with no greyed picture draws only its frame over the face
        // fill.
        const unsigned char* pic = enabled ? picture : greyed_picture;
        if (pic != nullptr) {
            fg_move(x + 1, y + height);
            fg_clpimage(pic, width, height);
        }
        path(KC_LIGHT, x, y + height + 1, x, y, x + width + 1, y);
        path(KC_DARK, x + width + 1, y, x + width + 1, y + height + 1, x, y + height + 1);
    }
    off.finish(x + 1, x + width, y, y + height);
}

void Button::press()
{
    // A disabled button is left untouched. press leaves pressed at 1 and shows the cursor again;
    // only show clears pressed.
    if (!enabled) return;
    pressed = 1;
    set_mouse(0);
    fg_setcolor(face);
    fg_clprect(x + 1, x + width - 1, y + 1, y + height - 1);
    if (!picture_flag) {
        fgf_justify(-1, 1);
        print3d(x + 8, y + 1, label, 1);
        path(KC_DARK, x, y + height - 1, x, y, x + width, y);
        path(KC_LIGHT, x + width, y, x + width, y + height, x, y + height);
    } else {
        if (picture != nullptr) {
            fg_move(x, y + height);
            fg_clpimage(picture, width, height);
        }
        path(KC_DARK, x, y + height + 1, x, y, x + width + 1, y);
        path(KC_LIGHT, x + width + 1, y, x + width + 1, y + height + 1, x, y + height + 1);
    }
    set_mouse(1);
}

int Button::react()
{
    if (!enabled) return 0;
    press();
    // Draws the pressed look, waits until the mouse buttons are released, then redraws the raised
    // look. It returns 1 without checking where the mouse was when it was released.
    wait_buttons_released(1, true);
    show();
    return 1;
}

int Button::hit(int px, int py) const
{
    // The last column and row are excluded, so a 64-pixel-wide button covers x to x + 63; a
    // disabled button never hits.
    return (enabled && x <= px && px <= x + width - 1 && y <= py && py <= y + height - 1) ? 1 : 0;
}

void Button::en_able()
{
    enabled = 1;
    show();
}

void Button::dis_able()
{
    enabled = 0;
    show();
}
