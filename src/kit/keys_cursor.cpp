// The keyboard functions (special keys through the shift state, emptying the
// keyboard) and the mouse cursor's shape and visibility.
#include <cstdint>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"

namespace {

// The cursor pictures, 16 x 16, bottom row first, colour 0 transparent; the
// hot spot is at (1, 1).
struct CursorPic {
    unsigned char p[16 * 16];
};

constexpr CursorPic make_arrow()
{
    CursorPic c{};
    // A plain arrow: outline 0 is transparent, so the shape is drawn in white
    // (15) with a black (16) edge, tip at the top-left.
    for (int r = 0; r < 16; ++r) {
        for (int col = 0; col < 16; ++col) {
            unsigned char v = 0;
            if (r >= 1 && r <= 12 && col >= 1 && col <= r) {
                v = (col == 1 || col == r || r == 12) ? 16 : 15;
            } else if (r >= 13 && r <= 15 && col >= 5 && col <= 7 && col - 5 <= r - 13 + 1) {
                v = 16;
            }
            c.p[(15 - r) * 16 + col] = v;
        }
    }
    return c;
}

constexpr CursorPic make_hourglass()
{
    CursorPic c{};
    for (int r = 0; r < 16; ++r) {
        const int half = r < 8 ? 7 - r : r - 8;  // width shrinks to the waist
        for (int col = 0; col < 16; ++col) {
            unsigned char v = 0;
            if (r == 1 || r == 14) {
                if (col >= 1 && col <= 14)
                    v = 16;
            } else if (r > 1 && r < 14) {
                const int lo = 8 - half - 1;
                const int hi = 7 + half + 1;
                if (col == lo || col == hi)
                    v = 16;
                else if (col > lo && col < hi)
                    v = 15;
            }
            c.p[(15 - r) * 16 + col] = v;
        }
    }
    return c;
}

constexpr CursorPic kArrow = make_arrow();
constexpr CursorPic kHourglass = make_hourglass();

}  // namespace

// ---- Keyboard ---------------------------------------------------------------------

int special_key_code(int shift, unsigned char k, unsigned char a)
{
    const bool shift_tab = k == 0 && a == 15;
    if (shift & 0x08)
        return k == 13 ? 2 : k == 27 ? 1 : shift_tab ? 4 : 0;
    if (shift & 0x04)
        return k == 9 ? 7 : k == 13 ? 6 : k == 27 ? 5 : shift_tab ? 8 : 0;
    return 0;
}

// While Alt or Ctrl is held alone the loop below waits for the key that goes
// with it; between two reads it rests until input comes or the clock ticks
// on, so that a held modifier does not spin a processor.
int check_spcl_keys(unsigned char* k, unsigned char* a)
{
    *k = 0;
    *a = 0;
    int shift = shift_stat();
    // Alt first: a key with Alt and Ctrl held is an Alt key.
    const int held = (shift & 0x08) != 0 ? 0x08 : shift & 0x04;
    if (held == 0) {
        fg_intkey(k, a);
        return 0;
    }
    while (shift & held) {
        fg_intkey(k, a);
        if (*k != 0 || *a != 0)
            return special_key_code(held, *k, *a);
        shift = held_shift_state() & 0xFF;
    }
    return 0;
}

void spend_presses()
{
    int count = 0, x = 0, y = 0;
    fg_mousebut(1, &count, &x, &y);
    fg_mousebut(2, &count, &x, &y);
    leftcount = 0;
    rightcount = 0;
}

void flushkey()
{
    if (mouse == 1) {
        int count = 0, x = 0, y = 0;
        fg_mousebut(1, &count, &x, &y);
        fg_mousebut(2, &count, &x, &y);
    }
    unsigned char k = 0, a = 0;
    do {
        fg_intkey(&k, &a);
    } while (k != 0 || a != 0);
}

int shift_stat()
{
    return bios_shift_state() & 0xFF;
}

int shift_pressed()
{
    return (shift_stat() & 0x03) != 0 ? 1 : 0;
}

int tab_stat()
{
    return 0;
}

// ---- Cursor ----------------------------------------------------------------------------

void mouse_to(int shape)
{
    if (shape == 0)
        fg_mouse256(kHourglass.p, 16, 16, 1, 1);
    else if (shape == 1)
        fg_mouse256(kArrow.p, 16, 16, 1, 1);
    mouse_shape = shape;
}

void set_mouse(int visible)
{
    int v = visible;
    if (mouse_ovrd == -1)
        v = 0;
    else if (mouse_ovrd == 1)
        v = 1;
    fg_mousevis(v);
    mouse_stat = v;
}

void set_mouse(int visible, int force)
{
    if (visible == 0 && force == 0 && fg_getpage() != fg_getvpage())
        return;
    set_mouse(visible);
}
