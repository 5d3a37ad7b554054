// Opening, raising and closing windows from the menus: the stacking order is
// each window's focus level, 1 the front window and 17 the back.
#include "shell/globals.h"
#include "shell/menu.h"
#include "shell/ui/help.h"
#include "windows/mwindow.h"
#include "shell/ui/requests.h"
#include "windows/help_context.h"

namespace {

// A window takes part in the stacking only while it exists and is in the selected state; windows
// in the active state are passed over by every restacking loop below.
bool open_window(int i)
{
    return Window[i] != nullptr && Window[i]->state == selected;
}

}  // namespace

// Three cases. If the window is open at the front, it closes and goes to the back. If it is open
// behind others, it comes to the front. If it is in the active state, it opens at the front. An
// index out of range or an empty slot changes nothing, and every path returns 1.
int Toggle_Window(int window)
{
    if (window < 0 || window >= NUM_WINDOWS || Window[window] == nullptr)
        return 1;
    mwindow* w = Window[window];
    if (w->state == selected && w->focus_level == 1) {
        // Every open, unminimised window behind the front moves up one level. The window at 2
        // becomes the new front: levels 1, 2, 3 become 17, 1, 2 once this window is sent to level
        // 17.
        Promote_All_Beneath(1);
        w->focus_level = 17;
        set_help_context();
        w->set_active(active);
        rebuild_screen = 1;
    } else if (w->state == selected) {
        if (w->minimized)
            w->redraw_flag = 1;
        // Only the windows in front of this one move back, so the levels stay unbroken. For
        // example, with this window at 3 and others at 1 and 2, those two become 2 and 3 and this
        // one becomes 1.
        Demote_All_Above(w->focus_level);
        w->focus_level = 1;
        rebuild_screen = 1;
    } else if (w->state == active) {
        // This runs before the window is selected, so open_window skips it and it alone ends up
        // holding level 1.
        Demote_All();
        w->set_active(selected);
        w->focus_level = 1;
        w->save_bkgrnd();
        rebuild_screen = 1;
    }
    set_help_context();
    return 1;
}

// Every open window moves back one, minimised ones included, and none goes past 17. Only the first
// window found at level 2, the old front window, is retitled.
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

// Minimised windows and windows at or behind the given level keep their places. The window that
// lands on level 2 is retitled.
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

// Windows at or in front of the given level, and minimised ones, keep their levels. None moves in
// front of level 1.
void Promote_All_Beneath(int level)
{
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        if (!open_window(i) || Window[i]->minimized || Window[i]->focus_level <= level)
            continue;
        if (Window[i]->focus_level > 1)
            --Window[i]->focus_level;
    }
}
