// The window list: brings a chosen open window to the front.
#include <vector>

#include "platform/input.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "kit/help.h"
#include "kit/msgbox.h"
#include "kit/widget.h"
#include "windows/mwindow.h"
#include "kit/requests.h"
#include "shell/menu_commands.h"
#include "windows/help_context.h"
#include "windows/stacking.h"

namespace {
// Indexed by window number. Entry 16 is null, and the loop below skips 16, so radio_dlg never
// receives a null name.
const char* const kWindowNames[NUM_WINDOWS] = {
    "Theater Map",       "Mission Profile",     "Armament",
    "Air Mission Control", "Sea Mission Control", "Ground Mission Control",
    "Flight Control",    "SEA_WPT_CTRL",        "GRD_WPT_CTRL",
    "Air Bases",         "Alliances",           "Site Status",
    "Supply",            "Occupation",          "Victory Conditions",
    "Order Of Battle",   nullptr,
};
}  // namespace

// Returns 1 after raising the chosen window. Returns 0 when no window is open, when the dialog
// gives a negative choice, or when the chosen window already has focus_level 1.
int Choose_Win_Dlg()
{
    std::vector<const char*> names;
    // Parallel to names, it maps the dialog's answer back to a window number. For example, with
    // only windows 0 and 9 open, a choice of 1 gives Window[9].
    std::vector<int> numbers;
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        // Window 16 is never listed.
        if (i == 16 || Window[i] == nullptr || Window[i]->state != WIN_OPEN) continue;
        names.push_back(kWindowNames[i]);
        numbers.push_back(i);
    }
    if (names.empty()) return 0;

    int chosen = radio_dlg("Window List", "Please Select Window", static_cast<int>(names.size()),
                           names.data());
    if (chosen < 0) {
        wait_buttons_released(3);
        return 0;
    }
    mwindow* win = Window[numbers[static_cast<size_t>(chosen)]];
    // A window already at focus level 1 returns early without the redraw request or the button
    // wait below.
    if (win->focus_level == 1) return 0;
    raise_to_front(*win);
    set_help_context();
    set_help_context();
    rebuild_screen = 1;
    wait_buttons_released(3);
    return 1;
}
