// The progress panel that long steps show: a titled frame with a bar that
// grows and a percentage. One panel at a time; the screen under it is saved
// while it is open.
#include <algorithm>
#include <cstdio>

#include "platform/fg.h"
#include "kit/helpers.h"
#include "kit/screen.h"
#include "kit/bevel.h"
#include "kit/panel.h"
#include "kit/widget.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"

namespace {

// State shared by calls until the panel closes. prog_buffer backs the 261 x 61 virtual buffer
// named by prog_handle. last_value is -1 until the first update after opening, and bar_end is the
// x up to which the bar is filled.
unsigned char* prog_buffer = nullptr;
int prog_handle = -1;
long last_value = -1;
int bar_end = 0;
int saved_visible = 0;
int saved_shape = 1;

// The panel is 260 wide and centred on the screen; for example, maxx 639 gives 319 - 130 = 189.
int panel_x()
{
    return fg_getmaxx() / 2 - 130;
}

int panel_y()
{
    return fg_getmaxy() / 2 - 30;
}

void put_back_saved_area()
{
    // Can be called with nothing saved: the paste is skipped, and the handle and buffer are reset
    // either way.
    const int X = panel_x();
    const int Y = panel_y();
    if (prog_handle >= 0) {
        fg_vbopen(prog_handle);
        fg_vbpaste(0, 260, 0, 60, X, Y + 60);
        fg_vbclose();
        fg_vbundef(prog_handle);
    }
    prog_handle = -1;
    delete[] prog_buffer;
    prog_buffer = nullptr;
}

// done / total as a fraction capped at 1; 0 when there is no total.
double fraction(long done, long total)
{
    // For example, 50 of 200 gives 0.25, and 300 of 200 is capped at 1.0.
    if (total <= 0)
        return 0.0;
    return std::min(static_cast<double>(done) / static_cast<double>(total), 1.0);
}

}  // namespace

// When set, the title of each panel opened is recorded here, with a null title recorded as " ".
std::vector<std::string>* progress_record = nullptr;

int progress_box(int mode, long done, long total, const char* text)
{
    const int X = panel_x();
    const int Y = panel_y();
    // Mode 0 opens the panel, 2 updates it and 1 closes it. Any other mode does nothing, and every
    // mode returns 1.
    if (mode == 0) {
        if (progress_record != nullptr)
            progress_record->push_back(text != nullptr ? text : " ");
        // The mouse visibility and shape saved here are restored by mode 1.
        saved_visible = mouse_stat;
        saved_shape = mouse_shape;
        mouse_to(0);
        set_mouse(0);
        // Opening again without a close first reports this, then restores and frees the earlier
        // save.
        if (prog_buffer != nullptr || prog_handle >= 0) {
            corner_write("Buffer already allocated!");
            // The area under the earlier panel goes back before it is freed.
            put_back_saved_area();
        }
        mem_req = 261 * 61;
        prog_buffer = new unsigned char[261 * 61];
        prog_handle = fg_vbdefine(prog_buffer, 261, 61);
        // If the buffer cannot be defined, the screen is not saved; closing then only frees the
        // memory.
        if (prog_handle >= 0) {
            fg_vbopen(prog_handle);
            fg_vbcut(X, X + 260, Y, Y + 60, 0, 60);
            fg_vbclose();
        }
        fgf_select(boldsys);
        last_value = -1;
        // The bar starts at the trough's first inner column, X + 16.
        bar_end = X + 16;
        fgf_justify(0, 0);
        Bevel frame;
        frame.init(X, Y, 260, 60, 1, text != nullptr ? text : " ");
        Panel trough;
        trough.init(X + 15, Y + 19, 230, 20, 0, 1);
        frame.show();
        trough.show();
        fgf_select(regsys);
        return 1;
    }
    if (mode == 2) {
        // done is clamped to 0..total before any drawing.
        if (done > total)
            done = total;
        if (done < 0)
            done = 0;
        fgf_select(regsys);
        fgf_justify(1, 0);
        set_mouse(0);
        // When the active page is the one on screen, the number is drawn on the other page and
        // copied over afterwards. Otherwise it is drawn on the active page.
        const bool on_visible = fg_getpage() == fg_getvpage();
        const int draw_page = on_visible ? 1 - fg_getvpage() : fg_getpage();
        int old_pct = -1, new_pct = -1;
        // The first update after opening draws no percentage, because last_value is still -1.
        if (last_value != -1) {
            old_pct = static_cast<int>(100.0 * fraction(last_value, total));
            new_pct = static_cast<int>(100.0 * fraction(done, total));
        }
        const bool pct_changed = last_value != -1 && old_pct != new_pct;
        const int page = fg_getpage();
        if (pct_changed) {
            fg_setpage(draw_page);
            fg_setcolor(249);
            fg_clprect(X + 111, X + 140, Y + 42, Y + 52);
            fg_setpage(page);
        }
        // For example, 25 % gives X + 16 + 57.25, which is X + 73 as an integer. The bar only
        // grows: a smaller done leaves it as it was.
        int end = static_cast<int>(X + 16 + 229 * fraction(done, total));
        if (end > X + 244)
            end = X + 244;
        if (end > bar_end) {
            fg_setcolor(4);
            fg_clprect(bar_end, end, Y + 20, Y + 38);
            bar_end = end;
        }
        if (pct_changed) {
            fg_setpage(draw_page);
            char number[16];
            std::snprintf(number, sizeof number, "%d", new_pct);
            print3d(X + 128, Y + 47, number, 1);
            print3d(X + 139, Y + 46, "%", 1);
            fg_setpage(page);
            if (on_visible)
                fg_transfer(X + 111, X + 140, Y + 42, Y + 52, X + 111, Y + 52, draw_page, page);
        }
        last_value = done;
        return 1;
    }
    if (mode == 1) {
        set_mouse(0);
        put_back_saved_area();
        mouse_to(saved_shape);
        set_mouse(saved_visible);
        return 1;
    }
    return 1;
}

// These overloads pass done and total as 0, so a mode-2 call through them sees a fraction of 0.
int progress_box(int mode, const char* text)
{
    return progress_box(mode, 0, 0, text);
}

int progress_box(int mode)
{
    return progress_box(mode, 0, 0, " ");
}

int progress_box(int mode, long done, long total)
{
    return progress_box(mode, done, total, " ");
}
