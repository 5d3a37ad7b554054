// The Armaments window's contents: its widgets. The stores picture and the
// loading clicks are not built.
#include "views/window_kinds.h"

#include <memory>

#include "shell/ui/minicheckbox.h"
#include "views/widget_maker.h"
#include "windows/mwindow.h"

namespace {

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(win.img_w + 2, win.img_h + 2, 25, 0, win.x + 2, win.y + 21);
    m.button("Clear All", 249, win.x + 261, win.y + 79);
    m.button("Default Load", 249, win.x + 338, win.y + 79);
    m.counter(1, "Flight:", 9, CB_SIGNED, 249);
    for (int i = 0; i < 20 * 19; ++i) {
        auto c = std::make_unique<minicheckbox>();
        c->init(0, 0);
        win.widgets->minichecks.push_back(std::move(c));
    }
}

}  // namespace

const window_contents armaments_contents{.create = create};
