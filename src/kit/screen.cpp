// The title fade, the clip save, the screen shot and the rect forms of the
// kit's calls. The progress panel is in progress_box.cpp.
#include "kit/screen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/helpers.h"
#include "kit/picture_files.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"

void fadein(const char* picture, int delay)
{
    unsigned char target[768];
    unsigned char current[768] = {};
    const bool have_palette = pcxpal(picture, reinterpret_cast<char*>(target)) >= 0;
    if (!have_palette) {
        // Without a palette to fade to, the colours in force are kept and
        // the picture is shown at once (a fade to black would leave the
        // whole run without colours).
        showpcx(picture, 1);
        return;
    }
    fg_setdacs(0, 256, current);
    showpcx(picture, 1);
    for (int k = 0; k < 64; ++k) {
        for (int i = 0; i < 768; ++i)
            if (target[i] > 63 - k && current[i] < target[i])
                ++current[i];
        fg_stall(delay);
        fg_setdacs(0, 256, current);
    }
}

namespace {

bool clip_pushed = false;
rect clip_saved{0, 0, 0, 0};

}  // namespace

int clipping(push_stat op, int x1, int x2, int y1, int y2)
{
    if (x1 > x2 || y1 > y2) {
        corner_write("Assertion failed: x1 <= x2 && y1 <= y2, file kvmain2");
        return 0;
    }
    if (op == push) {
        if (clip_pushed) {
            corner_write("You must pop before you can push!");
            return 0;
        }
        fg_getclip(&clip_saved);
        clip_pushed = true;
        if (x1 != -1)
            fg_setclip(x1, x2, y1, y2);
        return 1;
    }
    if (!clip_pushed) {
        corner_write("You must push before you can pop!");
        return 0;
    }
    fg_setclip(clip_saved);
    clip_pushed = false;
    return 1;
}

int clipping(push_stat op)
{
    return clipping(op, -1, -1, -1, -1);
}

int screen_shot(int)
{
    int n = static_cast<int>(plat::dir_scan("kova*.pcx").size());
    std::string name = "kova" + std::to_string(n) + ".pcx";
    while (file_exists(name.c_str())) {
        ++n;
        if (n >= 9999)
            return 0;
        name = "kova" + std::to_string(n) + ".pcx";
    }
    if (fg_makepcx(0, fg_getmaxx(), 0, fg_getmaxy(), name.c_str()) == 0)
        return 1;
    flushkey();
    key = 0;
    aux = 0;
    return 0;
}

void fg_clprect(rect r)
{
    fg_clprect(r.x1, r.x2, r.y1, r.y2);
}

void fg_restore(rect r)
{
    fg_restore(r.x1, r.x2, r.y1, r.y2);
}

void fg_setclip(rect r)
{
    fg_setclip(r.x1, r.x2, r.y1, r.y2);
}

void fg_getclip(rect* r)
{
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    fg_getclip(&x1, &x2, &y1, &y2);
    r->x1 = x1;
    r->x2 = x2;
    r->y1 = y1;
    r->y2 = y2;
}
