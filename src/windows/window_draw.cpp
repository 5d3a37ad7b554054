// Puts one desktop window on the screen: the frame with its title and
// buttons, the fixed contents, then the changing contents; or the minimised
// box along the bottom edge. Most redraws cost one paste of a cached picture.
#include "platform/fg.h"
#include "platform/input.h"
#include "windows/frame_buttons.h"
#include "windows/mwindow.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/screen.h"

namespace {

void edge(int colour, int x1, int y1, int x2, int y2)
{
    fg_setcolor(colour);
    fg_move(x1, y1);
    fg_draw(x2, y2);
}

// The band in colour 200 around the content area, raised outside and sunken
// inside.
void draw_frame(const mwindow& win)
{
    int x1 = win.x - win.frame_w, x2 = win.x + win.w + win.frame_w;
    int y1 = win.y - win.frame_h, y2 = win.y + win.h + win.frame_h;
    fg_boxdepth(win.frame_w, win.frame_h);
    fg_setcolor(200);
    fg_box(x1, x2, y1, y2);
    fg_boxdepth(1, 1);
    edge(25, x1, y2, x1, y1);
    edge(25, x1, y1, x2, y1);
    edge(17, x2, y1, x2, y2);
    edge(17, x2, y2, x1, y2);
    int ix1 = win.x - 1, ix2 = win.x + win.w + 1, iy1 = win.y - 1, iy2 = win.y + win.h + 1;
    edge(17, ix1, iy2, ix1, iy1);
    edge(17, ix1, iy1, ix2, iy1);
    edge(25, ix2, iy1, ix2, iy2);
    edge(25, ix2, iy2, win.x, iy2);
}

void set_outer(mwindow& win)
{
    if (win.minimized)
        win.outer = rect{win.x - 1, win.y - 1, win.x + win.w + 16, win.y + win.h + 1};
    else
        win.outer = rect{win.x - win.frame_w, win.y - win.frame_h, win.x + win.w + win.frame_w,
                         win.y + win.h + win.frame_h};
}

void draw_box(mwindow& win)
{
    int X = win.x, Y = win.y, W = win.w, H = win.h;
    fg_setcolor(25);
    fg_clprect(X - 1, X + W + 16, Y - 1, Y + H + 1);
    fg_setcolor(19);
    fg_clprect(X, X + W + 16, Y, Y + H + 1);
    fg_setcolor(200);
    fg_clprect(X, X + W + 15, Y, Y + H);
    int old_font = fgf_select(boldsys);
    fgf_justify(-1, -1);
    fg_setcolor(29);
    fg_move(X + 3, Y + 9);
    fgf_printc(win.short_title, static_cast<int>(sizeof win.short_title));
    fgf_select(old_font);
    fbtn_repos(win.max_btn, X + 78, Y + 1);
    fbtn_show(win.max_btn);
}

// One axis of hold_view: the size at least 45 and the view inside a picture
// of img pixels along it.
void hold_axis(int& size, int& scroll, int img)
{
    if (size < 45)
        size = 45;
    if (scroll + size >= img && scroll > 0) {
        scroll = img - size;
        if (scroll < 0)
            scroll = 0;
    }
    if (scroll + size >= img && scroll <= 0) {
        size = img - 1;
        if (scroll < 0)
            scroll = 0;
    }
}

// The fixed contents of the window's kind, on the content area filled with
// colour 249 so that no earlier picture shows through or is cached with it.
void draw_fixed_contents(mwindow& win)
{
    fg_setcolor(249);
    fg_clprect(win.x, win.x + win.w, win.y, win.y + win.h);
    if (win.contents->draw_fixed)
        win.contents->draw_fixed(win);
}

// A scrollable window keeps at least 45 x 45 and a view inside its picture.
void hold_view(mwindow& win)
{
    hold_axis(win.w, win.scroll_x, win.img_w);
    hold_axis(win.h, win.scroll_y, win.img_h);
}

}  // namespace

int mwindow::draw(int mode)
{
    if (win_type == -1 || state != WIN_OPEN)
        return 1;
    // The window first takes the form it is drawn in, its box or its normal
    // form, so that what covers it is judged where it is drawn: a window
    // minimised while others cover its old place still becomes its box.
    const bool restoring = minimized && mode != 3;
    if (mode == 3 && !minimized) {
        minimise_to_box();
    } else if (restoring) {
        uint8_t flag_before = redraw_flag;
        restore_from_box();
        if (win_type == 1)
            redraw_flag = flag_before;  // a mission list keeps its flag
    }
    set_outer(*this);
    // Skipped only when nothing of it would show, its frame included: a
    // window whose contents are covered may still show its title bar.
    if (frame_obscured())
        return 1;
    set_mouse(0);
    fgf_select(boldsys);
    fg_setclip(0, 639, 0, 399);
    if (!minimized) {
        if (contents->place)
            contents->place(*this);
        int kw, kh;
        if (natural_size(win_number, &kw, &kh)) {
            w = kw;
            h = kh;
        }
    }
    set_outer(*this);

    bool switched = false;
    int V = fg_getvpage();
    if (fg_getpage() == V) {
        fg_setpage(1 - V);
        fg_copypage(V, 1 - V);
        switched = true;
    }
    // A box, and a window just restored from its box, are drawn in full.
    const bool full = mode == 3 || restoring;
    bool show_cursor = true;
    if (!full && drawn_once && !scrollable && !minimized && redraw_flag) {
        show_pcx(0);
        retitle();
        draw_corners(1);
        if (win_type == 1)
            vrfy_buttons_able();
        update_graphic();
        if (win_type == 1) {
            // The bar in full, also for an empty list: the static picture may
            // hold the thumb of rows that have gone since.
            movebars(3, 1);
            fill_missions();
        }
        show_cursor = false;
    } else if (!full && !scrollable && !minimized && !redraw_flag) {
        show_pcx(1);
        retitle();
        draw_corners(1);
        show_cursor = false;
    } else {
        if (win_type == 0 && !scrollable && !minimized)
            scroll_x = scroll_y = 0;
        if (plat::open_vb() >= 0)
            fg_vbclose();
        if (minimized) {
            draw_box(*this);
            show_cursor = false;
        } else {
            if (win_type == 0) {
                if (scrollable)
                    hold_view(*this);
                set_outer(*this);
                draw_fixed_contents(*this);
                draw_frame(*this);
                retitle();
                draw_corners();
                if (!drawn_once && !scrollable && write_pcx(0))
                    drawn_once = 1;
                if (scrollable && img_w > 1 && img_h > 1)
                    movebars(3, 1);
                update_graphic();
            } else {
                fg_setcolor(249);
                fg_clprect(x - 1, x + w + 1, y - 1, y + h + 1);
                draw_frame(*this);
                retitle();
                draw_fixed_contents(*this);
                if (list_count > 0)
                    movebars(3, 1);
                draw_corners();
                // The first chosen sort button orders the rows; with none
                // chosen they keep their order.
                if (const int mode = Get_Sortmode(); mode >= 0)
                    sort_missions(mode, list_count);
                if (!drawn_once && write_pcx(0))
                    drawn_once = 1;
                update_graphic();
                fill_missions();
            }
        }
    }
    if (show_cursor)
        set_mouse(1);
    if (switched)
        fg_setvpage(fg_getpage());
    return 1;
}
