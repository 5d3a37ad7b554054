// The Air Base Control window's contents: its widgets. The base figures and
// clicks are not built.
#include "views/window_kinds.h"

#include <utility>

#include "views/widget_maker.h"
#include "windows/mwindow.h"

namespace {

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    for (auto [w, h] : {std::pair{130, 215}, {130, 179}, {28, 28}, {101, 101}, {101, 62}, {380, 30}})
        m.panel(w, h, 151);
    m.panel(298, 12, 25);
    m.panel(17, 53, 25);
    m.panel(win.w + 3, 15, 151, 1);
    m.button("  Damage Detail  ", 151);
    m.button("     Reserves     ", 151);
}

}  // namespace

const window_contents air_base_control_contents{.create = create};
