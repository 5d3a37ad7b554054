// The Supply window's contents: its widgets and its state. The supply figures
// and clicks are not built.
#include "views/window_kinds.h"

#include <string>

#include "model/enums.h"
#include "shell/ui/radio.h"
#include "views/widget_maker.h"
#include "windows/mwindow.h"

namespace {

// The one number the Supply window keeps of its own.
int supply_state = 0;

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(321, 320, 249);
    m.panel(162, 155, 151);
    m.panel(162, 100, 151);
    m.panel(162, 59, 151);
    const char* ways[] = {" Supply by Sea", " Supply by Air", " Supply by Land"};
    for (int i = 0; i < 3; ++i)
        win.side_boxes[i] = m.side_box(ways[i], 151);
    supply_state = 0;
    for (int a = 0; a < 6; ++a) {
        m.panel(10, 12, alleg_clr[a]);
        std::string label = std::string(Country_Name(a)) + " ";
        m.counter(0, label.c_str(), 999999, CB_UNSIGNED, 249);
        win.widgets->heap_ints.push_back(0);
    }
    m.counter(0, "Supply:   ", 32768, CB_SIGNED_BIG, 249);
    m.radio("ALL SITES");
    m.radio("BASES & PORTS")->set_check();
}

}  // namespace

const window_contents supply_contents{.create = create};
