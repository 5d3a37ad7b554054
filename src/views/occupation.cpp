// The Occupation window's contents: its widgets. The zone picture and the
// brush and fill clicks are not built.
#include "views/window_kinds.h"

#include "views/widget_maker.h"
#include "windows/mwindow.h"

namespace {

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(321, 321, 249);
    m.alleg_boxes();
    for (int a = 0; a < 6; ++a)
        m.panel(33, 9, 0);
    m.radio("Brush");
    m.radio("Fill");
}

}  // namespace

const window_contents occupation_contents{.create = create};
