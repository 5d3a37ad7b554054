// The Order of Battle window's contents: its widgets. The bar charts, count
// boxes and clicks are not built.
#include "views/window_kinds.h"

#include "views/widget_maker.h"
#include "windows/mwindow.h"

namespace {

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    for (int i = 0; i < 3; ++i)
        m.panel(120, 65, 151);
    m.panel(164, 52, 249);
    m.button(" Detail ");
    m.counter(0, "Aircraft: ", 4001, CB_SIGNED, 249);
    m.counter(0, "Percent Class 1: ", 101, CB_SIGNED, 249);
    m.counter(0, "Ground Units: ", 10001, CB_SIGNED, 249);
    m.counter(0, "Ships: ", 1001, CB_SIGNED, 249);
    m.alleg_boxes();
    for (auto& row : win.oob_cells)
        for (int& cell : row)
            cell = -1;
}

}  // namespace

const window_contents order_of_battle_contents{.create = create};
