// The Mission Profile window's contents: its widgets. The profile figures,
// the messages and the time-altitude dragging are not built.
#include "views/window_kinds.h"

#include "views/widget_maker.h"
#include "windows/mwindow.h"

namespace {

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(587, 101, 25);
    m.counter(1, "Flight:", 9, CB_SIGNED, 151);
    m.counter(1, "Wypt:", 30, CB_SIGNED_BIG, 151);
    m.counter(0, "Alt:", 90000, CB_UNSIGNED, 151);
    m.counter(0, "Time:", 86400, CB_TIME, 151);
    m.button("  Set  ", 151);
    m.button(" Break ", 151);
    m.button("Clr All", 151);
}

}  // namespace

const window_contents mission_profile_contents{.create = create};
