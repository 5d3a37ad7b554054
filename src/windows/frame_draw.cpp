// What sits on a window's frame and is redrawn on its own: the title, the
// frame buttons and the scroll bars.
#include <cstring>

#include "platform/fg.h"
#include "platform/input.h"
#include "windows/frame_buttons.h"
#include "windows/mwindow.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/screen.h"
#include "kit/widget.h"

namespace {

// True when rect a and the box x1..x2, y1..y2 share at least one point; all four bounds are
// inclusive, so boxes that only touch at an edge count as meeting.
bool meets(const rect& a, int x1, int y1, int x2, int y2)
{
    return a.x1 <= x2 && x1 <= a.x2 && a.y1 <= y2 && y1 <= a.y2;
}

void line(int colour, int x1, int y1, int x2, int y2)
{
    fg_setcolor(colour);
    fg_move(x1, y1);
    fg_draw(x2, y2);
}

}  // namespace

// Measures the title in the bold system font and, when it fits, prints it centred above the
// window. Every path returns 1 and puts the previous font back.
int mwindow::retitle(int unclipped)
{
    int was_shown = mouse_stat;
    int old_font = fgf_select(boldsys);
    int tw = fgf_width(title, title_len + 1);
    int th = fgf_height(title, title_len + 1);
    // Example: with w at 100, a title 96 pixels wide is not drawn at all, so 95 is the widest that
    // shows.
    if (tw >= w - 4) {
        fgf_select(old_font);
        return 1;
    }
    bool active_style = focus_level == 1;
    int cx = x + w / 2;
    // The title sits 3 pixels above the window's top edge, in the frame band.
    int cy = y - 3;
    // A clipped, inactive title is skipped whole when any other open window with a lower
    // focus_level overlaps its box grown by 2 pixels on each side.
    if (!unclipped && !active_style) {
        int bx1 = cx - (tw / 2 + 2), bx2 = cx + tw / 2 + 2;
        int by1 = cy - (th / 2 + 2), by2 = cy + th / 2 + 2;
        for (const mwindow* other : Window)
            if (other && other != this && other->state == WIN_OPEN &&
                other->focus_level < focus_level && meets(other->outer, bx1, by1, bx2, by2)) {
                fgf_select(old_font);
                return 1;
            }
    }
    // The pointer is hidden while printing and set back to its earlier visibility afterwards.
    set_mouse(0);
    fgf_justify(0, -1);
    // The active window's title is printed in two passes with 2 then 1 as the fourth argument; any
    // other title takes 3 then 0.
    if (active_style) {
        print3d(cx, cy, title, 2, 200);
        print3d(cx, cy, title, 1, 200);
    } else {
        print3d(cx, cy, title, 3, 200);
        print3d(cx, cy, title, 0, 200);
    }
    fgf_justify(-1, -1);
    if (!unclipped)
        fgf_kerning(0);
    fgf_select(old_font);
    set_mouse(was_shown);
    return 1;
}

// Moves each frame button to its place around the window and, unless place_only is set, draws it;
// closed and minimised windows are left alone.
void mwindow::draw_corners(int place_only)
{
    if (state != WIN_OPEN || minimized)
        return;
    set_mouse(0);
    int X = x, Y = y, W = w, H = h, FW = frame_w, FH = frame_h;
    auto place = [place_only](Button* b, int bx, int by) {
        if (!b)
            return;
        fbtn_repos(b, bx, by);
        if (!place_only)
            fbtn_show(b);
    };
    if (win_type == 0) {
        place(close_btn, X - FW + 1, Y - FH + 1);
        // Example, frame_w 12: feature, zoom in and zoom out sit at X+W-42, -31 and -20, and max
        // at -9, each frame_w-1 apart along the top right.
        place(feature_btn, X + W - 4 * FW + 6, Y - FH + 1);
        place(zoomin_btn, X + W - 3 * FW + 5, Y - FH + 1);
        place(zoomout_btn, X + W - 2 * FW + 4, Y - FH + 1);
        place(min_btn, X + W + 2, Y - FH + 1);
        if (scrollable)
            place(max_btn, X + W - FW + 3, Y - FH + 1);
        place(up_btn, X + W + 2, Y);
        place(down_btn, X + W + 2, Y + H - FH + 2);
        place(resize_btn, X + W, Y + H + 1);
        place(right_btn, X + W - FW + 1, Y + H + 2);
        place(left_btn, X - FW + 1, Y + H + 2);
    } else if (win_type == 1) {
        // Mission lists use fixed arrow places 226 pixels apart, the same ones movebars uses.
        place(up_btn, X + W - FW + 1, Y + 1);
        place(down_btn, X + W - FW + 1, Y + 227);
        place(min_btn, X + W + 1, Y - FH + 1);
        place(close_btn, X - FW + 1, Y - FH + 1);
    }
}

// Paints scroll bars: for a normal window mode 1 is horizontal, 2 vertical and 3 both; full clears
// the whole track first, otherwise only the strip the thumb left. Returns 0 only for win_type -1.
int mwindow::movebars(int mode, int full)
{
    if (win_type == -1)
        return 0;
    int X = x, Y = y, W = w, H = h, FW = frame_w, FH = frame_h;
    if (win_type == 1) {
        if (mode == 1)
            return 1;
        fg_setclip(0, 639, 0, 399);
        set_mouse(0);
        fg_setcolor(249);
        fg_clprect(X + W - FW, X + W - 1, Y + 2, Y + 237);
        // An unset row count defaults to the smaller of list_count and 5.
        if (list_shown == 0 && list_count != 0)
            list_shown = list_count < 5 ? list_count : 5;
        if (list_count > 0) {
            if (list_shown < 0 || list_shown > list_count)
                list_shown = list_count;
            if (list_first < 0)
                list_first = 0;
            // Thumb length and offset are shares of a 215-pixel track. Example: 20 rows, 5 shown,
            // first 10 gives len 53 and ofs 107.
            int len = static_cast<int>(static_cast<double>(list_shown) / list_count * 215);
            int ofs = static_cast<int>(static_cast<double>(list_first) / list_count * 215);
            if (list_first + list_shown > list_count)
                ofs = 0;
            // The thumb's end is kept at most 226 pixels below Y; if that leaves it under 2 pixels
            // long it is set to 2 and moved up instead.
            while (FH + ofs + len > 226)
                --len;
            if (len < 2) {
                len = 2;
                while (ofs > 0 && FH + ofs + len > 226)
                    --ofs;
            }
            vthumb_len = len;
            vthumb_pos = ofs;
            int tx1 = X + W - FW + 1, tx2 = tx1 + FW - 3;
            int ty1 = Y + FH + ofs, ty2 = ty1 + len;
            // Colour 25 goes on the top and left edges of the thumb, 17 on the bottom and right.
            line(25, tx1, ty2, tx1, ty1);
            line(17, tx1, ty2, tx2, ty2);
            line(17, tx2, ty2, tx2, ty1);
            line(25, tx1, ty1, tx2, ty1);
            fbtn_repos(up_btn, X + W - FW + 1, Y + 1);
            fbtn_repos(down_btn, X + W - FW + 1, Y + 227);
            fbtn_show(up_btn);
            fbtn_show(down_btn);
        }
        return 1;
    }
    int PW = pcx_maxx - pcx_minx;
    int PH = pcx_maxy - pcx_miny;
    // No bars without an image extent; this also keeps the divisions below from dividing by zero.
    if (!scrollable || PW == 0 || PH == 0)
        return 1;
    fg_setclip(0, 639, 0, 399);
    set_mouse(0);
    if (mode == 1 || mode == 3) {
        int span = W - FW;
        // Example: W 200, frame_w 12, extent 800 wide, scroll 400 past pcx_minx: span 188, len 48,
        // ofs 94.
        int len = static_cast<int>(static_cast<double>(W) / PW * span + 1);
        if (len > W - 13)
            len = W - 13;
        int ofs = static_cast<int>(static_cast<double>(scroll_x - pcx_minx) / PW * span);
        if (ofs + len > W - 13)
            ofs = W - len - 13;
        if (ofs < 0)
            ofs = 0;
        int ty1 = Y + H + 2, ty2 = Y + H + FH - 1;
        fg_setcolor(200);
        if (full) {
            fg_clprect(X, X + W - FW, ty1, ty2);
        } else {
            // Only the part of the old thumb that the new one does not cover is cleared: its left
            // strip when the thumb moved right, its right strip when it moved left.
            if (hthumb_pos <= ofs)
                fg_clprect(X + hthumb_pos, X + ofs, ty1, ty2);
            if (ofs + len <= hthumb_pos + hthumb_len)
                fg_clprect(X + ofs + len, X + hthumb_pos + hthumb_len, ty1, ty2);
        }
        hthumb_len = len;
        hthumb_pos = ofs;
        int tx1 = X + ofs, tx2 = X + ofs + len;
        fg_setcolor(249);
        fg_clprect(tx1, tx2, ty1, ty2);
        line(25, tx1, ty1, tx2, ty1);
        line(17, tx2, ty1, tx2, ty2);
        line(17, tx2, ty2, tx1, ty2);
        line(25, tx1, ty2, tx1, ty1);
    }
    if (mode == 2 || mode == 3) {
        int span = H - (2 * FH - 3);
        int len = static_cast<int>(static_cast<double>(H) / PH * span);
        int ofs = static_cast<int>(static_cast<double>(scroll_y - pcx_miny) / PH * span);
        if (ofs + len > span)
            ofs = H - len - (2 * FH - 3);
        if (ofs < 0)
            ofs = 0;
        int tx1 = X + W + 2, tx2 = X + W + FW - 1;
        fg_setcolor(200);
        if (full) {
            fg_clprect(tx1, tx2, Y + FH - 1, Y + H - FH);
        } else {
            if (vthumb_pos <= ofs)
                fg_clprect(tx1, tx2, Y + FH + vthumb_pos - 1, Y + FH + ofs - 1);
            if (ofs + len <= vthumb_pos + vthumb_len)
                fg_clprect(tx1, tx2, Y + FH + ofs + len - 1, Y + FH + vthumb_pos + vthumb_len - 1);
        }
        vthumb_len = len;
        vthumb_pos = ofs;
        int ty1 = Y + FH + ofs - 1, ty2 = Y + FH + ofs + len - 1;
        fg_setcolor(249);
        fg_clprect(tx1, tx2, ty1, ty2);
        line(25, tx1, ty2, tx1, ty1);
        line(17, tx1, ty2, tx2, ty2);
        line(17, tx2, ty2, tx2, ty1);
        line(25, tx1, ty1, tx2, ty1);
    }
    fbtn_show(up_btn);
    fbtn_show(down_btn);
    fbtn_show(left_btn);
    fbtn_show(right_btn);
    return 1;
}

void mwindow::unpush_corner(int)
{
    if (state != WIN_OPEN || minimized)
        return;
    set_mouse(0);
    // The maximise button takes part only when the window is minimised or scrollable.
    Button* order[] = {close_btn, feature_btn, min_btn, (minimized || scrollable) ? max_btn : nullptr,
                       up_btn, down_btn, resize_btn, right_btn, left_btn, zoomin_btn, zoomout_btn};
    for (Button* b : order)
        if (fbtn_is_pressed(b))
            fbtn_show(b);
}

// Unlike unpush_corner this also runs for minimised windows, leaves the pointer alone and skips
// the zoom buttons.
void mwindow::clear_buttons()
{
    if (state != WIN_OPEN)
        return;
    Button* order[] = {close_btn, feature_btn, min_btn, (minimized || scrollable) ? max_btn : nullptr,
                       up_btn, down_btn, resize_btn, right_btn, left_btn};
    for (Button* b : order)
        if (fbtn_is_pressed(b))
            fbtn_show(b);
}
