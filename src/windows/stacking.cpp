// Opening, raising and closing windows from the menus and the main loop: the
// stacking order is each window's focus level, 1 the front window and 17 the
// back.
#include "windows/stacking.h"

#include <algorithm>

#include "kit/helpers.h"
#include "kit/requests.h"
#include "windows/help_context.h"
#include "windows/mwindow.h"

int focus_levels[NUM_WINDOWS] = {};

namespace {

bool open_window(int i)
{
    return Window[i] != nullptr && Window[i]->state == selected;
}

// A window is in the stack while it is open, unless it is a minimised box
// at the back; a box raised above the back is restored by the next rebuild
// and so counts.
bool in_stack(const mwindow* win)
{
    return win != nullptr && win->state == selected && !(win->minimized && win->focus_level == 17);
}

}  // namespace

void close_up_levels()
{
    mwindow* order[NUM_WINDOWS];
    int n = 0;
    for (mwindow* win : Window)
        if (in_stack(win))
            order[n++] = win;
    // Front to back. Of two windows at one level the rebuild paints the later
    // window number over the other, so that one is the one in front.
    std::stable_sort(order, order + n, [](const mwindow* a, const mwindow* b) {
        if (a->focus_level != b->focus_level)
            return a->focus_level < b->focus_level;
        return a->win_number > b->win_number;
    });
    for (int i = 0; i < n; ++i)
        order[i]->focus_level = i + 1;
}

// A window closed or minimised by its own frame button goes to the back and
// the windows behind it close up, so the next one is in front.
void window_left(int w)
{
    Window[w]->focus_level = 17;
    close_up_levels();
    set_help_context();
}

// Every open window other than win whose level is below old_level goes one
// level back; one that reaches level 2 gets its title redrawn inactive.
void push_back_above(mwindow& win, int old_level)
{
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        if (Window[i] == &win || !open_window(i))
            continue;
        int& lv = Window[i]->focus_level;
        if (lv < old_level) {
            lv = lv + 1 > 17 ? 17 : lv + 1;
            if (lv == 2 && !Window[i]->minimized)
                Window[i]->retitle();
        }
    }
}


int Toggle_Window(int window)
{
    if (window < 0 || window >= NUM_WINDOWS || Window[window] == nullptr)
        return 1;
    mwindow* w = Window[window];
    if (w->state == selected && w->focus_level == 1) {
        Promote_All_Beneath(1);
        w->focus_level = 17;
        set_help_context();
        w->set_active(active);
        rebuild_screen = 1;
    } else if (w->state == selected) {
        if (w->minimized)
            w->redraw_flag = 1;
        Demote_All_Above(w->focus_level);
        w->focus_level = 1;
        rebuild_screen = 1;
    } else if (w->state == active) {
        Demote_All();
        w->set_active(selected);
        w->focus_level = 1;
        w->save_bkgrnd();
        rebuild_screen = 1;
    }
    set_help_context();
    return 1;
}

void Demote_All()
{
    for (int i = 0; i < NUM_WINDOWS; ++i)
        if (open_window(i) && Window[i]->focus_level < 17)
            ++Window[i]->focus_level;
    for (int i = 0; i < NUM_WINDOWS; ++i)
        if (open_window(i) && Window[i]->focus_level == 2) {
            Window[i]->retitle();
            break;
        }
}

void Demote_All_Above(int level)
{
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        if (!open_window(i) || Window[i]->minimized || Window[i]->focus_level >= level)
            continue;
        if (Window[i]->focus_level < 17)
            ++Window[i]->focus_level;
        if (Window[i]->focus_level == 2)
            Window[i]->retitle();
    }
}

int window_at(int x, int y)
{
    int best = -1;
    for (int i = 0; i < NUM_WINDOWS; ++i)
        if (open_window(i) && Window[i]->hit(x, y) &&
            (best < 0 || Window[i]->focus_level < Window[best]->focus_level))
            best = i;
    return best;
}

void raise_to_front(mwindow& win)
{
    Demote_All_Above(win.focus_level);
    win.focus_level = 1;
}

void Promote_All_Beneath(int level)
{
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        if (!open_window(i) || Window[i]->minimized || Window[i]->focus_level <= level)
            continue;
        if (Window[i]->focus_level > 1)
            --Window[i]->focus_level;
    }
}

void reread_foci()
{
    for (int i = 0; i < NUM_WINDOWS; ++i)
        focus_levels[i] = Window[i] != nullptr ? Window[i]->focus_level : 17;
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        if (Window[i] == nullptr || focus_levels[i] == 17)
            continue;
        for (int j = 0; j < i; ++j) {
            if (Window[j] != nullptr && focus_levels[j] == focus_levels[i]) {
                // The wait for a key that followed this note is left out:
                // nothing is shown, so it would be a silent hang.
                corner_write("Screwed up foci!");
                return;
            }
        }
    }
}

int show_window(int window)
{
    if (window < 0 || window >= NUM_WINDOWS || Window[window] == nullptr)
        return 1;
    mwindow* W = Window[window];
    if (W->state == selected && W->focus_level == 1) {
        rebuild_screen = 1;
    } else if (W->state != selected) {
        Toggle_Window(window);
    } else {
        Demote_All_Above(W->focus_level);
        W->focus_level = 1;
        set_help_context();
    }
    rebuild_screen = 1;
    return 1;
}

