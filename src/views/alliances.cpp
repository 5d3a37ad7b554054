// The Alliances window's contents: its widgets. The allegiance table and its
// clicks are not built.
#include "views/window_kinds.h"

#include "views/widget_maker.h"
#include "windows/mwindow.h"

namespace {

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(386, 134, 151);
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            if (a != b)
                m.panel(62, 20, 249, 1);
}

}  // namespace

const window_contents alliances_contents{.create = create};
