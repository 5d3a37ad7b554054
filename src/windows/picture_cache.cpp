// The two pictures every window but the Theatre Map keeps of itself: the
// static picture (frame and fixed contents) in its background file, and the
// cached picture of its last complete rendering in memory.
#include <cstdio>
#include <new>

#include "platform/dos.h"
#include "platform/fg.h"
#include "windows/mwindow.h"
#include "kit/helpers.h"

int mwindow::write_pcx(int mode)
{
    if (mode == 0) {
        // The static picture is shown wherever the window goes later, so it is
        // taken only of a frame that lies wholly on the screen; otherwise the
        // window is drawn in full again next time.
        int x1 = x - frame_w, x2 = x + w + frame_w, y1 = y - frame_h, y2 = y + h + frame_h;
        if (x1 < 0 || y1 < 0 || x2 > 639 || y2 > 399)
            return 0;
        return fg_makepcx(x1, x2, y1, y2, bkgrnd_file) == 0 ? 1 : 0;
    }
    if (mode != 1 || win_number < 0)
        return 0;
    if (cache_vb >= 0)
        fg_vbundef(cache_vb);
    cache_vb = -1;
    delete[] image_holder[win_number];
    image_holder[win_number] = nullptr;
    int cw = outer.x2 - outer.x1 + 1;
    int ch = outer.y2 - outer.y1 + 1;
    if (cw <= 0 || ch <= 0)
        return 0;
    wwsize = cw * ch;
    image_holder[win_number] = new (std::nothrow) char[wwsize];
    if (!image_holder[win_number]) {
        std::printf("Not enuf mem for tempbuff.");
        return 0;
    }
    cache_vb = fg_vbdefine(image_holder[win_number], cw, ch);
    if (cache_vb < 0) {
        delete[] image_holder[win_number];
        image_holder[win_number] = nullptr;
        return 0;
    }
    fg_vbopen(cache_vb);
    fg_vbcut(outer.x1, outer.x2, outer.y1, outer.y2, 0, outer.y2 - outer.y1);
    fg_vbclose();
    return 1;
}

int mwindow::show_pcx(int mode)
{
    fg_move(x - frame_w, y - frame_h);
    if (mode == 0) {
        fg_showpcx(bkgrnd_file, 3);
    } else if (mode == 1 && cache_vb >= 0) {
        fg_vbopen(cache_vb);
        fg_vbpaste(0, outer.x2 - outer.x1, 0, outer.y2 - outer.y1, outer.x1, outer.y2);
        fg_vbclose();
    }
    return 1;
}

int mwindow::update_graphic()
{
    static long free_stack_at_first = plat::free_stack();
    if (free_stack_at_first < 1000000)
        corner_write("Low memory condition!");
    return update_graphic(0);
}
