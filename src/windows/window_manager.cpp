// Stacking, covering tests and the rebuild of the whole desktop. The stacking
// order is the focus level of each window: 1 is the front window, 17 the back,
// where closed and minimised windows go.
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/campaign_marker.h"
#include "platform/fg.h"
#include "windows/mwindow.h"
#include "model/lists.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "windows/help_context.h"
#include "kit/widget.h"
#include "windows/stacking.h"

namespace {

bool meets(const rect& a, const rect& b)
{
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

bool is_open(const mwindow* win)
{
    return win && win->state == WIN_OPEN;
}

bool is_mission_list(int kind)
{
    return kind == WIN_AIR_MISSIONS || kind == WIN_SEA_MISSIONS || kind == WIN_GROUND_MISSIONS;
}

// Whether the open windows in front of win cover the rectangle L..R, T..B
// wholly. The rectangle is narrowed in one pass in window-number order: a
// window that spans its full height or width and covers one end of it cuts
// that end off; a window earlier in the order is not tested again against
// the narrowed rectangle.
int covered_in_front(const mwindow& win, int L, int T, int R, int B)
{
    for (const mwindow* other : Window) {
        if (!is_open(other) || other->focus_level >= win.focus_level)
            continue;
        const rect& o = other->outer;
        if (o.x1 <= L && o.x2 >= R && o.y1 <= T && o.y2 >= B)
            return 1;
        if (o.y1 <= T && B <= o.y2) {
            if (o.x1 < L && L < o.x2 && o.x2 < R)
                L = o.x2;
            if (L < o.x1 && o.x1 < R && R < o.x2)
                R = o.x1;
        }
        if (o.x1 <= L && R <= o.x2) {
            if (T < o.y1 && o.y1 < B && B < o.y2)
                B = o.y1;
            if (o.y1 < T && T < o.y2 && o.y2 < B)
                T = o.y2;
        }
    }
    return 0;
}

}  // namespace

int pcx_handle = -1;
int alleg_clr[6] = {2, 40, 1, 15, 5, 44};
int Hide_Allegiance[6] = {};

void mwindow::set_active(menu_active s)
{
    if (win_number == -1) {
        state = s;
        return;
    }
    // A window that stops being open leaves the stack: it goes to the back
    // and the windows behind it close up.
    const bool leaves = s != WIN_OPEN && state == WIN_OPEN;
    if (leaves) {
        // A box gives its slot back, so that its window, opened again or
        // restored from a saved desktop, finds its own slot free.
        if (minimized)
            restore_from_box();
        focus_level = BACK_LEVEL;
        rebuild_screen = 1;
    }
    state = s;
    if (leaves)
        close_up_levels();
    Activate_Menu(win_number, s);
    if (s != WIN_NOT_IN_USE && (win_number == WIN_SEA_MISSIONS || win_number == WIN_GROUND_MISSIONS)) {
        // The map shows sea and ground routes only while these lists are open.
        if (Window[WIN_THEATRE_MAP])
            Window[WIN_THEATRE_MAP]->redraw_flag = 1;
        redraw_flag = 1;
        rebuild_screen = 1;
    }
}

int mwindow::clearview() const
{
    for (const mwindow* other : Window)
        if (other != this && is_open(other) && other->focus_level < focus_level &&
            meets(other->outer, outer))
            return 0;
    return 1;
}

int mwindow::are_you_obscuring_me(int i) const
{
    if (i < 0 || i >= NUM_WINDOWS)
        return 0;
    const mwindow* other = Window[i];
    return is_open(other) && other->focus_level < focus_level && meets(other->outer, outer) ? 1 : 0;
}

int mwindow::totally_obscured() const
{
    if (state != WIN_OPEN)
        return 1;
    return covered_in_front(*this, x, y, x + w, y + h);
}

int mwindow::frame_obscured() const
{
    if (state != WIN_OPEN)
        return 1;
    if (minimized)
        return covered_in_front(*this, x - 1, y - 1, x + w + 16, y + h + 1);
    return covered_in_front(*this, x - frame_w, y - frame_h, x + w + frame_w, y + h + frame_h);
}

mwindow* front_window()
{
    for (mwindow* win : Window)
        if (is_open(win) && win->focus_level == 1)
            return win;
    return nullptr;
}

void raise_window(mwindow& win)
{
    push_back_above(win, win.focus_level);
    win.focus_level = 1;
    set_help_context();
}

void draw_top_line()
{
    const char* top = nullptr;
    if (Global_Mode == 2 && std::strcmp(simfile, "NONE") != 0)
        top = simfile;
    else if (Global_Mode == 1)
        top = cmpn_time_str;
    if (top) {
        int old_font = fgf_select(tiny);
        fgf_justify(0, 1);
        print3d(320, 4, top, 1);
        fgf_justify(-1, -1);
        fgf_select(old_font);
    }
}

int screen_rebuild()
{
    int V = fg_getvpage();
    fg_setpage(1 - V);
    if (pcx_handle >= 0 && fg_vbopen(pcx_handle) == 0) {
        fg_vbpaste(0, 639, 0, 399, 0, 399);
        fg_vbclose();
    } else {
        fg_erase();
    }
    draw_top_line();
    fgf_select(regsys);
    std::vector<mwindow*> open;
    for (mwindow* win : Window)
        if (is_open(win))
            open.push_back(win);
    std::stable_sort(open.begin(), open.end(),
                     [](const mwindow* a, const mwindow* b) { return a->focus_level > b->focus_level; });
    for (size_t i = 0; i < open.size(); ++i) {
        mwindow* win = open[i];
        if (win->minimized && win->focus_level == BACK_LEVEL) {
            win->draw(3);
        } else {
            if (i + 1 == open.size())
                win->save_bkgrnd();
            win->draw(0);
            win->retitle(1);
        }
    }
    mouse_ovrd = 0;
    set_mouse(0);
    fg_setvpage(1 - V);
    mouse_to(1);
    set_mouse(1);
    rebuild_screen = 0;
    return 1;
}

void Rotate_Windows(int direction)
{
    if (direction == 0)
        return;
    mwindow* front = front_window();
    if (!front) {
        set_help_context();
        return;
    }
    int f = front->win_number;
    mwindow* target = nullptr;
    if (direction > 0) {
        for (int i = f + 1; i < NUM_WINDOWS && !target; ++i)
            if (is_open(Window[i]))
                target = Window[i];
        for (int i = 0; i < f && !target; ++i)
            if (is_open(Window[i]))
                target = Window[i];
    } else {
        for (int i = f - 1; i >= 0 && !target; --i)
            if (is_open(Window[i]))
                target = Window[i];
        for (int i = NUM_WINDOWS - 1; i > f && !target; --i)
            if (is_open(Window[i]))
                target = Window[i];
    }
    if (!target) {
        set_help_context();
        return;
    }
    // A minimised window comes back through the rebuild, which restores it;
    // its title alone would float above the icon box.
    bool clear = !target->minimized && target->clearview();
    raise_window(*target);
    if (clear)
        target->retitle();
    else
        screen_rebuild();
    set_help_context();
}

void Close_Window()
{
    mwindow* front = front_window();
    if (!front) {
        set_help_context();
        return;
    }
    front->set_active(WIN_CLOSED);
    rebuild_screen = 1;
    front->focus_level = BACK_LEVEL;
    close_up_levels();
    set_help_context();
}

// Every open window is closed as its close button closes it: its menu item
// stays enabled, so each window opens again from its menu.
void Close_All_Windows()
{
    for (mwindow* win : Window)
        if (is_open(win)) {
            win->set_active(WIN_CLOSED);
            win->focus_level = BACK_LEVEL;
        }
    rebuild_screen = 1;
    set_help_context();
}

void Maximize_Window()
{
    if (mwindow* front = front_window())
        front->draw(2);
    set_help_context();
}

// Only the front window goes: it moves to the back and becomes its box; the
// other windows keep their levels, so none is in front until one is raised
// (its own minimise button, by contrast, moves the others forward).
void Minimize_Window()
{
    if (mwindow* front = front_window()) {
        front->minimise();
        front->draw(3);
    }
    set_help_context();
}

int Narrowcast(int window, int except)
{
    if (window < 0 || window >= NUM_WINDOWS || !Window[window])
        return 0;
    mwindow* win = Window[window];
    bool skip = is_mission_list(window) && (win->focus_level == 1 || except == window);
    if (!skip)
        win->redraw_flag = 1;
    return is_open(win) && !win->minimized ? 1 : 0;
}

int Narrowcast(std::initializer_list<int> windows)
{
    int visible = 0;
    for (int w : windows)
        visible |= Narrowcast(w);
    if (visible != 0)
        rebuild_screen = 1;
    return visible;
}

int Broadcast()
{
    for (mwindow* win : Window)
        if (win)
            win->redraw_flag = 1;
    screen_rebuild();
    return 1;
}

int Broadcast(int)
{
    return Broadcast();
}
