// PLACEHOLDERS for the shell services of kit_services.h that have not landed
// yet. Each does the least its callers need and fakes no result: the screen
// shot reports "not written". Replace each by the shell's own function when
// it lands, then delete it here.
#include "shell/ui/kit_services.h"

#include <cstdio>
#include <cstring>

#include "platform/fg.h"
#include "platform/input.h"
#include "shell/globals.h"

// PLACEHOLDER for set_mouse: the requested visibility, without the override.
void not_built_yet_set_mouse(int visible)
{
    fg_mousevis(visible ? 1 : 0);
    mouse_stat = visible ? 1 : 0;
}

// PLACEHOLDER for mouse_to: records the shape; no cursor picture yet.
void not_built_yet_mouse_to(int shape)
{
    mouse_shape = shape;
}

// PLACEHOLDER for printflat.
void not_built_yet_printflat(int x, int y, const char* text, int colour)
{
    if (text == nullptr) return;
    size_t n = std::strlen(text);
    if (n == 0 || n >= 256) return;
    set_mouse(0);
    fg_setcolor(colour);
    fg_move(x, y);
    fgf_printc(text, static_cast<int>(n));
}

// PLACEHOLDER for beep: silent, as the real one is while the sound is off.
void not_built_yet_beep() {}

// PLACEHOLDER for flushkey.
void not_built_yet_flushkey()
{
    int count = 0, x = 0, y = 0;
    if (mouse == 1) {
        fg_mousebut(1, &count, &x, &y);
        fg_mousebut(2, &count, &x, &y);
    }
    unsigned char k = 0, a = 0;
    do {
        fg_intkey(&k, &a);
    } while (k != 0 || a != 0);
}

// PLACEHOLDER for screen_shot: nothing is written.
int not_built_yet_screen_shot(int)
{
    std::fputs("PLACEHOLDER: screen_shot is not built yet\n", stderr);
    return 0;
}
