// The one entry through which mouse clicks and keys reach a window: which
// part of the window is hit, what the frame does itself (move, resize,
// maximise, minimise, close, scroll, zoom, restore from the box) and which
// clicks go on to the contents.
#include <cmath>

#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "windows/frame_buttons.h"
#include "windows/list_rows.h"
#include "windows/map_settings.h"
#include "windows/map_source.h"
#include "windows/mwindow.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "windows/map_features.h"

namespace {

constexpr int SW = 639;  // the screen's last column
constexpr int SH = 399;  // and last row

// How many of the waypoint icons under the mouse have had their details shown
// by successive right clicks on the map.
unsigned char icon_cycle = 0;

bool in(int v, int lo, int hi)
{
    return lo <= v && v <= hi;
}

void poll_mouse(int* mx, int* my, int* b)
{
    fg_mousepos(mx, my, b);
}

void wait_release()
{
    wait_buttons_released(3);
}

// The table index of the mission numbered `number` (-1 when none).
template <class M>
int frame_subscript_of(M* const* table, int qty, int number)
{
    // Scans at most qty entries and never past MAX_MISS_TABLE, skipping empty slots; the first
    // match wins.
    for (int i = 0; i < qty && i < MAX_MISS_TABLE; ++i)
        if (table[i] && table[i]->number == number)
            return i;
    return -1;
}

// Up, Page Up, Down and Page Down on a mission list with rows: the selection
// of the list's medium moves by one row or one page and the desktop is
// redrawn around it.
void mission_list_keys(mwindow& win)
{
    namespace scan = plat::scan;
    const bool up = aux == scan::Up || aux == scan::PgUp;
    const bool down = aux == scan::Down || aux == scan::PgDn;
    const int n = list_rows_usable(win);
    // Any other aux, or a list with no usable rows, returns before anything changes.
    if ((!up && !down) || n <= 0)
        return;
    // Rows visible at once: the smaller of the count and 5, at least 1 (the
    // value the rows' painting keeps; not yet set before the first painting).
    if (win.list_shown < 1 || win.list_shown > n)
        win.list_shown = n < 5 ? n : 5;
    const bool page = aux == scan::PgUp || aux == scan::PgDn;
    const int step = page ? win.list_shown : 1;
    // A selection kept from a longer list may lie past the rows now shown.
    if (win.list_sel > n - 1)
        win.list_sel = n - 1;
    if (win.list_sel < 0)
        win.list_sel = 0;

    int *sel_mission, *sel_member, *subscript, *wypt;
    // The list's medium picks which globals hold its selected mission, member, table index and
    // waypoint; any window other than the air and sea lists uses the ground ones.
    switch (win.win_number) {
    case WIN_AIR_MISSIONS:
        sel_mission = &Global_Air_Mission, sel_member = &Global_Air_Flight;
        subscript = &GAM_Subscript, wypt = &Global_Air_Wypt;
        break;
    case WIN_SEA_MISSIONS:
        sel_mission = &Global_Sea_Mission, sel_member = &Global_Sea_Group;
        subscript = &GSM_Subscript, wypt = &Global_Sea_Wypt;
        break;
    default:
        sel_mission = &Global_Grd_Mission, sel_member = &Global_Grd_Group;
        subscript = &GGM_Subscript, wypt = &Global_Grd_Wypt;
        break;
    }

    if (up) {
        // The selection is found again from the selected mission and member; when it is not among
        // the rows, list_sel keeps its clamped value.
        int row = list_row_of(win, *sel_mission, *sel_member);
        if (row >= 0) {
            win.list_sel = row - step < 0 ? 0 : row - step;
            if (!page && win.list_sel < 1)
                win.unpush_corner(0);
        }
        if (win.list_first < 0)
            win.list_first = 0;
        // The first visible row follows the selection up so that it stays on screen.
        if (win.list_sel < win.list_first)
            win.list_first = win.list_sel;
    } else {
        int row = list_row_of(win, *sel_mission, *sel_member, n - 2);
        if (row >= 0) {
            win.list_sel = row + step > n - 1 ? n - 1 : row + step;
            if (!page && win.list_sel >= n - 1)
                win.unpush_corner(0);
        }
        // Example: 12 rows, 5 shown, first row 0, selection moving from row 4 to 5: 5-0 exceeds 4,
        // so the first row becomes 1.
        if (win.list_sel - win.list_first > win.list_shown - 1)
            win.list_first = win.list_sel - (win.list_shown - 1);
    }
    const shrt_mis_desc* r = list_rows(win.win_number)[win.list_sel];
    // An empty row leaves all selection globals as they were.
    if (!r)
        return;
    *sel_mission = r->mission;
    *sel_member = r->index;
    int found = win.win_number == WIN_AIR_MISSIONS   ? frame_subscript_of(plane_miss, Qty_Pl_Ms, r->mission)
                : win.win_number == WIN_SEA_MISSIONS ? frame_subscript_of(ship_miss, Qty_Sh_Ms, r->mission)
                                                     : frame_subscript_of(ground_miss, Qty_Gr_Ms, r->mission);
    // When the mission is not in its table the old subscript stays; the waypoint always resets to
    // 0.
    if (found >= 0)
        *subscript = found;
    *wypt = 0;
    Broadcast();
}

}  // namespace

int mwindow::hit(int px, int py) const
{
    // Example: x 100, w 200, frame_w 12 accepts px from 87 to 313; closed windows are never hit.
    return state == WIN_OPEN && x - frame_w - 1 <= px && px <= x + w + frame_w + 1 &&
                   y - frame_h - 1 <= py && py <= y + h + frame_h + 1
               ? 1
               : 0;
}

// Turns the current mouse and key state into one reaction code and acts on it. Restoring a box and
// the feature menu return 0, closing returns RC_CLOSE without finish, and a scroll key at the
// image's edge returns 0 without finish.
int mwindow::react(int raised_now)
{
    if (state != WIN_OPEN)
        return 0;
    if (src_vb >= 0) {
        fg_vbopen(src_vb);
        fg_vbclose();
    }
    last_code = 0;
    int code = RC_NOTHING;

    // A minimised box answers only its maximise button, which restores it and asks for the whole
    // screen to be rebuilt.
    if (minimized && fbtn_hit(max_btn)) {
        fbtn_react(max_btn);
        set_mouse(0);
        restore_from_box();
        rebuild_screen = 1;
        set_mouse(1);
        return 0;
    }

    // With no button down or counted, the pointer is shown and a key is read only when none is
    // held yet.
    if (mousebuts == 0 && leftcount == 0 && rightcount == 0) {
        set_mouse(1);
        if (aux == 0 && key == 0)
            fg_intkey(&key, &aux);
    } else if (win_type == 0) {
        if (fbtn_hit(feature_btn))
            return react_feature();
        code = normal_frame_code();
    } else if (win_type == 1) {
        code = list_frame_code();
    }

    // Thumb drags run their own loop and skip act_on.
    if (code == RC_HTHUMB || code == RC_VTHUMB)
        return finish(react_thumb(code));

    if (aux == 0 && code == RC_NOTHING)
        return 0;

    // Keys reach this only when no frame part was hit; the arrow buttons set aux in
    // normal_frame_code, so a press on one scrolls like the matching key.
    if (aux && code == RC_NOTHING) {
        if (win_type == 0 && scrollable) {
            if (!react_keys())
                return 0;
        } else if (win_type == 1 && list_count > 0) {
            mission_list_keys(*this);
        }
    }
    return act_on(code, raised_now);
}

// Runs the map features dialog from the feature button and always returns 0.
int mwindow::react_feature()
{
    fbtn_react(feature_btn);
    // The press on the button is spent: the menu takes only presses of its own.
    spend_presses();
    // One choice steps one switch and closes the menu, whichever switch it was.
    int old_picture = mapo & MAPO_PICTURE_MASK;
    int result = map_feature_dlg(x, y, w, h);
    if (result) {
        // Out-of-range fields wrap to 0: a picture above 6 or a radar value above 2.
        if ((mapo & MAPO_PICTURE_MASK) > 6)
            mapo = static_cast<unsigned short>(mapo & ~MAPO_PICTURE_MASK);
        if (((mapo & MAPO_RADAR_MASK) >> MAPO_RADAR_SHIFT) > 2)
            mapo = static_cast<unsigned short>(mapo & ~MAPO_RADAR_MASK);
        int picture = mapo & MAPO_PICTURE_MASK;
        // The image name is refreshed and the holder restuffed only when the picture changed.
        if (picture != old_picture) {
            copy_map_name(image_name, sizeof image_name, mapname(picture));
            stuff_mapholder();
        }
        clear_images(0);
        refresh_sourceimage();
    }
    // Result 2 updates the map at once; result 1 only marks the window and screen for redrawing.
    if (result == 2) {
        update_map(-1);
    } else if (result == 1) {
        redraw_flag = 1;
        rebuild_screen = 1;
    }
    return 0;
}

// Tests the frame parts in a fixed order (resize, arrows, corner buttons, zoom, bar tracks,
// thumbs, move edge, contents) and the first hit wins; arrow presses set aux and fall through to
// RC_NOTHING.
int mwindow::normal_frame_code()
{
    namespace scan = plat::scan;
    const int X = x, Y = y, W = w, H = h, FW = frame_w, FH = frame_h;
    const int HTL = hthumb_len, HTO = hthumb_pos, VTL = vthumb_len, VTO = vthumb_pos;
    const int mx = mousex, my = mousey;
    if (fbtn_hit(resize_btn)) {
        fbtn_press(resize_btn);
        return RC_RESIZE;
    }
    if (fbtn_hit(down_btn)) {
        fbtn_press(down_btn);
        aux = scan::Down;
    } else if (fbtn_hit(up_btn)) {
        fbtn_press(up_btn);
        aux = scan::Up;
    } else if (fbtn_hit(left_btn)) {
        fbtn_press(left_btn);
        aux = scan::Left;
    } else if (fbtn_hit(right_btn)) {
        fbtn_press(right_btn);
        aux = scan::Right;
    } else if (const int c = corner_button_code(minimized || scrollable); c != RC_NOTHING) {
        return c;
    } else if (fbtn_hit(zoomin_btn)) {
        // A right click on either zoom button marks a jump, which react_zoom takes as a move
        // straight to the largest or smallest zoom.
        if (mousebuts == 2)
            zoom_jump[0] = zoom_jump[1] = -1;
        fbtn_react(zoomin_btn);
        return RC_ZOOM_IN;
    } else if (fbtn_hit(zoomout_btn)) {
        if (mousebuts == 2)
            zoom_jump[0] = zoom_jump[1] = -1;
        fbtn_react(zoomout_btn);
        return RC_ZOOM_OUT;
    } else if (scrollable && in(my, Y + H, Y + H + FH) &&
               (in(mx, X + HTO + HTL, X + W) || in(mx, X, X + HTO))) {
        // A click right of the horizontal thumb pages right by the window's width. Example: W 200,
        // image 800 wide, scroll_x 500: 700 is held to 600.
        if (in(mx, X + HTO + HTL, X + W)) {
            scroll_x += W;
            if (scroll_x > img_w - W)
                scroll_x = img_w - W;
        } else {
            scroll_x -= W;
            if (scroll_x < 0)
                scroll_x = 0;
        }
        // page_step repaints and waits for release, so one click moves one page; the code stays
        // RC_NOTHING.
        page_step(1);
    } else if (scrollable && in(mx, X + W, X + W + FW) &&
               (in(my, Y, Y + FH + VTO) || in(my, Y + FH + VTO + VTL, Y + H))) {
        if (in(my, Y, Y + FH + VTO)) {
            scroll_y -= H;
            if (scroll_y < 0)
                scroll_y = 0;
        } else {
            scroll_y += H;
            if (scroll_y > img_h - H)
                scroll_y = img_h - H;
        }
        page_step(2);
    } else if (scrollable && in(mx, X + HTO, X + HTO + HTL) && in(my, Y + H, Y + H + FH)) {
        return RC_HTHUMB;
    } else if (scrollable && in(mx, X + W, X + W + FW) && in(my, Y + FH + VTO, Y + FH + VTO + VTL)) {
        return RC_VTHUMB;
    } else if (on_move_edge(mx, my)) {
        return RC_MOVE;
    } else if (in(mx, X, X + W) && in(my, Y, Y + H)) {
        return win_number == WIN_THEATRE_MAP ? map_click_code() : RC_CONTENTS;
    }
    return RC_NOTHING;
}

// Max, min and close are tested in that order; the first button hit is reacted to and its code
// returned.
int mwindow::corner_button_code(bool may_maximise)
{
    if (may_maximise && fbtn_hit(max_btn)) {
        fbtn_react(max_btn);
        return RC_MAXIMISE;
    }
    if (fbtn_hit(min_btn)) {
        fbtn_react(min_btn);
        return RC_MINIMISE;
    }
    if (fbtn_hit(close_btn)) {
        fbtn_react(close_btn);
        return RC_CLOSE;
    }
    return RC_NOTHING;
}

bool mwindow::on_move_edge(int px, int py) const
{
    // The move handle is the top frame band from frame_w in to 2*frame_w short of the right edge,
    // or the left frame band beside the contents.
    return (in(px, x + frame_w, x + w - 2 * frame_w) && in(py, y - frame_h, y)) ||
           (in(px, x - frame_w, x) && in(py, y, y + h));
}

// A right click zooms in, Shift with a right click zooms out and mousebuts 3 zooms out; with icon
// properties on, plain right clicks step through the icons under the mouse instead.
int mwindow::map_click_code()
{
    if (mousebuts == 2) {
        if (!(mapo & MAPO_ICON_PROPS) || shift_pressed()) {
            const int code = shift_pressed() ? RC_ZOOM_OUT : RC_ZOOM_IN;
            if (code == RC_ZOOM_OUT)
                icon_cycle = 0;
            return code;
        }
        int hits = icons_under_mouse();
        // Example: three icons under the mouse show details of 0, 1 and 2; the fourth click finds
        // 3 hits not above icon_cycle and starts again at 0.
        if (hits <= icon_cycle)
            icon_cycle = 0;
        // Each right click on a pile of icons opens the next one's details.
        if (!show_icon_details(icon_cycle))
            return RC_ZOOM_IN;
        ++icon_cycle;
        return RC_NOTHING;
    }
    if (mousebuts == 3) {
        icon_cycle = 0;
        return RC_ZOOM_OUT;
    }
    icon_cycle = 0;
    return RC_CONTENTS;
}

// Plays the part of normal_frame_code for mission lists, which have only a vertical bar; arrows
// and bar clicks scroll here directly, refilling rows and bar, and return RC_NOTHING.
int mwindow::list_frame_code()
{
    const int X = x, Y = y, W = w, H = h, FW = frame_w, FH = frame_h;
    const int VTL = vthumb_len, VTO = vthumb_pos;
    const int mx = mousex, my = mousey;
    // global_pref records the list's medium, 0 air, 1 ground and 2 otherwise, and react_zoom reads
    // it.
    global_pref = win_number == WIN_AIR_MISSIONS ? 0 : win_number == WIN_GROUND_MISSIONS ? 1 : 2;
    if (fbtn_hit(up_btn)) {
        fbtn_press(up_btn);
        if (list_first > 0) {
            --list_first;
            fill_missions();
            movebars(2);
        }
        set_mouse(1);
    } else if (fbtn_hit(down_btn)) {
        fbtn_press(down_btn);
        if (list_first < 0)
            list_first = 0;
        if (list_first + list_shown < list_count) {
            ++list_first;
            if (list_first > list_count - list_shown)
                list_first = list_count - list_shown;
            fill_missions();
            movebars(2);
        }
        set_mouse(1);
    } else if (in(mx, X + W - FW, X + W) && in(my, Y, Y + FH + VTO)) {
        // A click on the bar above the thumb pages up, and is the bar's
        // even when the list is at its top already.
        if (list_first > 0) {
            list_first -= list_shown;
            if (list_first < 0)
                list_first = 0;
            // The rows and the bar show the new page at once.
            fill_missions();
            movebars(2);
        }
    } else if (in(mx, X + W - FW, X + W) && in(my, Y + FH + VTO + VTL, Y + H - 104)) {
        // Example: 20 rows, 5 shown, first row 12: paging to 17 is held to 15, the last possible
        // first row.
        if (list_first + list_shown < list_count) {
            list_first += list_shown;
            if (list_first > list_count - list_shown)
                list_first = list_count - list_shown;
            fill_missions();
            movebars(2);
        }
    } else if (in(mx, X + W - FW, X + W) && in(my, Y + FH + VTO, Y + FH + VTO + VTL)) {
        return RC_VTHUMB;
    } else if (const int c = corner_button_code(minimized); c != RC_NOTHING) {
        return c;
    } else if (on_move_edge(mx, my)) {
        return RC_MOVE;
    } else if (in(mx, X, X + W) && in(my, Y, Y + H)) {
        return RC_CONTENTS;
    }
    return RC_NOTHING;
}

// The theatre map drops its images first; then the window goes to the back and the screen is
// rebuilt.
void mwindow::minimise()
{
    if (win_number == WIN_THEATRE_MAP)
        clear_images(0);
    // A box minimised again (raised by a click beside its button, then
    // Alt+F5) keeps its slot and the geometry it will be restored to.
    if (!minimized)
        minimise_to_box();
    focus_level = BACK_LEVEL;
    redraw_flag = 1;
    rebuild_screen = 1;
}

int mwindow::act_on(int code, int raised_now)
{
    switch (code) {
    case RC_NOTHING:
        break;
    case RC_RESIZE:
        react_resize();
        break;
    case RC_MAXIMISE:
        react_maximise();
        break;
    case RC_MINIMISE:
        // A minimise press on a window that was only just raised is returned without minimising,
        // leaving the choice to the caller.
        if (raised_now)
            return RC_MINIMISE;
        minimise();
        break;
    case RC_MOVE:
        react_move();
        break;
    case RC_CONTENTS:
        // Contents clicks go to the mission rows, or for normal windows to one of two handlers
        // split at window number 12.
        if (win_type == 1)
            mission_inside_react(mousex, mousey);
        else if (win_number < 12)
            normal_inside_react_1(mousex, mousey);
        else
            normal_inside_react_2(mousex, mousey);
        set_mouse(1);
        break;
    case RC_ZOOM_IN:
    case RC_ZOOM_OUT:
        react_zoom(code);
        break;
    case RC_CLOSE:
        // Closing skips finish: the window goes to the back, the screen is rebuilt and RC_CLOSE is
        // both returned and kept in last_code.
        set_active(WIN_CLOSED);
        redraw_flag = 1;
        rebuild_screen = 1;
        focus_level = BACK_LEVEL;
        last_code = RC_CLOSE;
        return RC_CLOSE;
    default:
        abort_program("Gotta get these windows together.");
    }
    return finish(code);
}

// Common end of a reaction: an RC_NOTHING code refreshes the rows and bar or the window's graphic;
// then pending keys are cleared, the box depth goes back to the frame size and the code is kept in
// last_code.
int mwindow::finish(int code)
{
    set_mouse(0);
    if (code == RC_NOTHING) {
        if (win_type == 1) {
            fill_missions();
            movebars(2);
        } else {
            update_graphic();
        }
    }
    set_mouse(1);
    aux = 0;
    key = 0;
    fg_boxdepth(frame_w, frame_h);
    flushkey();
    last_code = code;
    return code;
}

void mwindow::page_step(int bar)
{
    // Bar, title, contents, then the wait for release, so a held button does not page again.
    movebars(bar);
    retitle();
    repaint();
    set_mouse(1);
    wait_release();
}

// Scrolls one pixel per arrow key within the pcx extent. Returns 0 at a limit after clearing keys
// and pressed buttons, so react ends without finish; returns 1 otherwise, other keys included.
int mwindow::react_keys()
{
    namespace scan = plat::scan;
    int dir = 0;
    bool at_limit = false;
    switch (aux) {
    case scan::Up:
        at_limit = scroll_y <= pcx_miny;
        if (!at_limit)
            --scroll_y;
        dir = 2;
        break;
    case scan::Down:
        at_limit = scroll_y >= pcx_maxy - pcx_miny - h;
        if (!at_limit)
            ++scroll_y;
        dir = 2;
        break;
    case scan::Left:
        at_limit = scroll_x <= pcx_minx;
        if (!at_limit)
            --scroll_x;
        dir = 1;
        break;
    case scan::Right:
        at_limit = scroll_x >= pcx_maxx - pcx_minx - 1 - w;
        if (!at_limit)
            ++scroll_x;
        dir = 1;
        break;
    default:
        return 1;
    }
    if (at_limit) {
        unpush_corner(0);
        aux = 0;
        key = 0;
        flushkey();
        return 0;
    }
    movebars(dir);
    set_mouse(1);
    return 1;
}

// Follows a held left button, moving the scroll position or first row with each mouse step while
// the mouse is kept inside the bar; afterwards the mouse is freed and put on the thumb's middle.
int mwindow::react_thumb(int code)
{
    const int X = x, Y = y, W = w, H = h, FW = frame_w, FH = frame_h;
    // Positions add up as doubles so fractions of a pixel carry over between steps.
    double fx = scroll_x, fy = scroll_y;
    int lx = mousex, ly = mousey;
    int mx = lx, my = ly, b = 1;
    for (;;) {
        held_mousepos(&mx, &my, &b);
        if (b != 1)
            break;
        if (code == RC_HTHUMB) {
            if (mx == lx)
                continue;
            fg_mouselim(X, X + W, Y + H + 2, Y + H + FH - 2);
            double dx = mx - lx;
            // Example: W 200, frame_w 12, image 800 wide: a 10-pixel drag adds 10*800/188, about
            // 42.55.
            if (W != FW)
                dx = dx * img_w / (W - FW);
            if (dx != 0) {
                fx += dx;
                if (fx < 0)
                    fx = 0;
                if (fx > img_w - W)
                    fx = img_w - W;
                scroll_x = static_cast<int>(fx);
                movebars(1);
                repaint();
            }
            lx = mx;
        } else if (win_type == 1) {
            if (my == ly)
                continue;
            int divisor = H - 104 - 2 * FH;
            // Mouse steps map to rows in the proportion list_count/divisor; trunc drops each
            // step's fraction of a row.
            double rows = divisor ? static_cast<double>(list_count) * (my - ly) / divisor : 0;
            if (rows != 0) {
                if (list_first < 0)
                    list_first = 0;
                fg_mouselim(X + W - FW + 1, X + W - 1, Y, Y + H - 104);
                list_first += static_cast<int>(std::trunc(rows));
                if (list_first > list_count - list_shown)
                    list_first = list_count - list_shown;
                if (list_first < 0)
                    list_first = 0;
                movebars(2);
                fill_missions();
            }
            ly = my;
        } else {
            if (my == ly)
                continue;
            fg_mouselim(X + W + 2, X + W + FW - 2, Y, Y + H);
            double dy = my - ly;
            if (H - 2 * FH != 0)
                dy = dy * img_h / (H - 2 * FH);
            if (dy != 0) {
                fy += dy;
                // The vertical scroll is held between 1 and img_h-H-1.
                if (fy < 1)
                    fy = 1;
                if (fy + H >= img_h)
                    fy = img_h - H - 1;
                scroll_y = static_cast<int>(fy);
                movebars(2);
                repaint();
            }
            ly = my;
        }
    }
    fg_mouselim(1, SW, 1, SH);
    if (code == RC_HTHUMB)
        fg_mousemov(X + hthumb_pos + hthumb_len / 2, Y + H + FH / 2);
    else if (win_type == 1)
        fg_mousemov(X + W - FW / 2, Y + FH + vthumb_pos + vthumb_len / 2);
    else
        fg_mousemov(X + W + FW / 2, Y + vthumb_pos + vthumb_len / 2);
    // Normal windows take the fractional totals as their final scroll.
    if (win_type == 0) {
        scroll_x = static_cast<int>(fx);
        scroll_y = static_cast<int>(fy);
    }
    set_mouse(1);
    return code;
}

// Drags an outline of the new size while the left button is held, then applies it. fg_boxx draws
// by exclusive-or, so drawing the same outline again erases it; the size is held to the image.
void mwindow::react_resize()
{
    // A press counted in leftcount counts as held even if the button is already up.
    int mx = mousex, my = mousey, b = mousebuts | (leftcount ? 1 : 0);
    int lx = mx, ly = my;
    int nw = w, nh = h;
    fg_boxdepth(1, 1);
    auto outline = [&] { fg_boxx(x - frame_w, x + nw + frame_w, y - frame_h, y + nh + frame_h); };
    outline();
    while (b & 1) {
        held_mousepos(&mx, &my, &b);
        if (mx == lx && my == ly)
            continue;
        outline();
        nw += mx - lx;
        nh += my - ly;
        if (nw > img_w)
            nw = img_w;
        if (nh > img_h)
            nh = img_h;
        lx = mx;
        ly = my;
        outline();
    }
    if (b != 0)
        wait_buttons_released(3);
    outline();
    fg_boxdepth(frame_w, frame_h);
    // The 45-pixel minimum applies only after release; example: dragged to 30 wide, the window
    // becomes 45.
    if (nw < 45)
        nw = 45;
    if (nh < 45)
        nh = 45;
    if (nw != w || nh != h) {
        w = nw;
        h = nh;
        redraw_flag = 1;
        screen_rebuild();
    }
    unpush_corner(0);
}

// Grows the window to the image size within the screen; returns early when it already has that
// size or already sits at the full-screen place.
void mwindow::react_maximise()
{
    const int FW = frame_w, FH = frame_h;
    if (w == img_w && h == img_h)
        return;
    if (x == FW + 1 && x + w + FW == SW + 1 - 3 && y == FH + 8 && y + h + FH == SH + 1 - 3)
        return;
    // Keeps the frame's top at or below row 8 and its bottom at or above row SH-2; the top wins
    // when both cannot hold.
    auto hold_y = [&] {
        if (y + h + FH > SH - 2)
            y = SH - 1 - (2 * FH + h + 8);
        if (y - FH < 8)
            y = FH + 8;
    };
    hold_y();
    w = img_w;
    if (2 * FW + w > SW - 2)
        w = SW - 1 - 2 * FW;
    h = img_h;
    if (2 * FH + h > SH - 2)
        h = SH - 2 * FH - 9;
    if (x + w + FW > SW - 2)
        x = SW - 1 - (2 * FW + w);
    if (x - FW < 1)
        x = FW + 1;
    hold_y();
    draw(2);
}

// Drags an outline of the framed window and moves it on release; returns at once unless the left
// button is down now or was in the stored press.
void mwindow::react_move()
{
    int mx, my, b;
    poll_mouse(&mx, &my, &b);
    if (!(b & 1) && !(mousebuts & 1))
        return;
    const int FW = frame_w, FH = frame_h;
    int x0 = mousex, y0 = mousey;
    int nx = x, ny = y;
    fg_boxdepth(1, 1);
    auto outline = [&] { fg_boxx(nx - FW, nx + w + FW, ny - FH, ny + h + FH); };
    outline();
    while (b & 1) {
        held_mousepos(&mx, &my, &b);
        // The top-left is kept within frame_w+2 to SW+frame_w-3 across and frame_h+4 to
        // SH+frame_h-3 down.
        int tx = x + (mx - x0), ty = y + (my - y0);
        if (tx < FW + 2)
            tx = FW + 2;
        if (ty < FH + 4)
            ty = FH + 4;
        if (tx > SW + FW - 3)
            tx = SW + FW - 3;
        if (ty > SH + FH - 3)
            ty = SH + FH - 3;
        if (tx == nx && ty == ny)
            continue;
        outline();
        nx = tx;
        ny = ty;
        outline();
    }
    outline();
    fg_boxdepth(FW, FH);
    if (nx != x || ny != y) {
        x = nx;
        y = ny;
        if (win_number == WIN_SUPPLY)
            sply_occs_nd_updt = 1;
        redraw_flag = 1;
        rebuild_screen = 1;
    }
}

// Steps the zoom by 1.2 per click, or on a jump goes straight to the largest or smallest zoom;
// then rescales, clamps the scroll and redraws unless a screen rebuild is pending.
void mwindow::react_zoom(int code)
{
    int cx = -1, cy = -1;
    bool jump = zoom_jump[0] == -1;
    // A right press on the theatre map centres the new zoom on the mouse.
    if (win_number == WIN_THEATRE_MAP && (mousebuts & 2)) {
        cx = mousex;
        cy = mousey;
    }
    wait_release();
    float jump_zoom = -1.0f;
    if (code == RC_ZOOM_IN) {
        if (jump) {
            zoomfactor = MAX_ZOOMFACTOR;
            zoom_int = MAX_ZOOM_INT;
            jump_zoom = 1.0f;
            cx = cy = -1;
            const THR_POS_TYPE* pos = nullptr;
            // A jump in centres on the selected flight or group of the medium in global_pref, when
            // its position lies within 0..399 with y counted down from 400.
            if (global_pref == 0 && GAM_Subscript >= 0 && GAM_Subscript < Qty_Pl_Ms) {
                plane_mission* m = plane_miss[GAM_Subscript];
                if (m && Global_Air_Flight >= 0 && Global_Air_Flight < MAX_MEMBERS && m->flights[Global_Air_Flight])
                    pos = &m->flights[Global_Air_Flight]->pos;
            } else if (global_pref == 1 && GGM_Subscript >= 0 && GGM_Subscript < Qty_Gr_Ms) {
                ground_mission* m = ground_miss[GGM_Subscript];
                if (m && Global_Grd_Group >= 0 && Global_Grd_Group < MAX_MEMBERS && m->groups[Global_Grd_Group])
                    pos = &m->groups[Global_Grd_Group]->pos;
            } else if (global_pref == 2 && GSM_Subscript >= 0 && GSM_Subscript < Qty_Sh_Ms) {
                ship_mission* m = ship_miss[GSM_Subscript];
                if (m && Global_Sea_Group >= 0 && Global_Sea_Group < MAX_MEMBERS && m->groups[Global_Sea_Group])
                    pos = &m->groups[Global_Sea_Group]->pos;
            }
            if (pos && in(pos->x, 0, 399) && in(400 - pos->y, 0, 399)) {
                cx = pos->x;
                cy = 400 - pos->y;
            }
        } else {
            // Example: 1.0 steps to 1.2, then 1.44; a step past MAX_ZOOMFACTOR+0.2 snaps to the
            // maximum and returns without redrawing, and one within 0.2 of it snaps too.
            float z = zoomfactor * 1.2f;
            if (z > MAX_ZOOMFACTOR + 0.2f) {
                zoomfactor = MAX_ZOOMFACTOR;
                zoom_int = MAX_ZOOM_INT;
                zoom_jump[0] = zoom_jump[1] = 0;
                return;
            }
            zoomfactor = z;
            ++zoom_int;
            if (std::fabs(z - MAX_ZOOMFACTOR) <= 0.2f) {
                zoomfactor = MAX_ZOOMFACTOR;
                zoom_int = MAX_ZOOM_INT;
            }
        }
    } else {
        if (jump) {
            zoomfactor = 1.0f;
            zoom_int = 0;
            jump_zoom = 1.0f;
            cx = cy = -1;
        } else {
            if (zoomfactor <= 1.0f) {
                zoom_jump[0] = zoom_jump[1] = 0;
                return;
            }
            // Example: 1.44 steps to 1.2, which stays, then to 1.0 by the snap under 1.19; at 1.0
            // a further step returns without redrawing.
            zoomfactor = zoomfactor * (1.0f / 1.2f);
            --zoom_int;
            if (zoomfactor < 1.19f) {
                zoomfactor = 1.0f;
                zoom_int = 0;
            }
        }
    }
    set_mouse(0);
    stuff_n_rescale(jump_zoom, cx, cy);
    update_pasted_background();
    if (scroll_x > img_w - w)
        scroll_x = img_w - w;
    if (scroll_x < 0)
        scroll_x = 0;
    if (scroll_y > img_h - h)
        scroll_y = img_h - h;
    if (scroll_y < 0)
        scroll_y = 0;
    // The mouse moves to the window's middle only when a centre was given and the scroll is held
    // at no edge.
    if (cx != -1 && cy != -1 && scroll_x > 0 && scroll_y > 0 && scroll_x < img_w - w &&
        scroll_y < img_h - h)
        fg_mousemov(x + w / 2, y + h / 2);
    redraw_flag = 1;
    // With a rebuild pending, graphic, bars and buttons are left to it.
    if (!rebuild_screen) {
        update_graphic();
        movebars(3, 1);
        unpush_corner(0);
    }
    // Jump marks are cleared on every path, the early returns included.
    zoom_jump[0] = zoom_jump[1] = 0;
}
