// The Armaments window's contents: its widgets, their places and the fixed
// picture (labels, outline, the two buttons and the stores picture's panel).
// The stores picture, the store grid and the loading clicks are not built.
#include "views/window_kinds.h"

#include <memory>

#include "platform/fg.h"
#include "shell/ui/button.h"
#include "shell/ui/countbox.h"
#include "shell/ui/helpers.h"
#include "shell/ui/kit_globals.h"
#include "shell/ui/minicheckbox.h"
#include "shell/ui/panel.h"
#include "views/widget_maker.h"
#include "windows/mwindow.h"

namespace {

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(win.img_w + 2, win.img_h + 2, 25, 0, win.x + 2, win.y + 21);
    m.button("Clear All", 249, win.x + 261, win.y + 79);
    m.button("Default Load", 249, win.x + 339, win.y + 79);
    m.counter(1, "Flight:", 9, CB_SIGNED, 249);
    for (int i = 0; i < 20 * 19; ++i) {
        auto c = std::make_unique<minicheckbox>();
        c->init(0, 0);
        win.widgets->minichecks.push_back(std::move(c));
    }
    win.main_panel = win.widgets->panels[0].get();
}

void place(mwindow& win)
{
    kind_widgets& k = *win.widgets;
    k.panels[0]->repos(win.x + 2, win.y + 21);
    k.buttons[0]->repos(win.x + 261, win.y + 79);
    k.buttons[1]->repos(win.x + 339, win.y + 79);
    k.counters[0]->repos(win.x + 214, win.y + 6);
}

void draw_fixed(mwindow& win)
{
    const int x = win.x, y = win.y;
    fgf_select(regsys);
    fg_tcdefine(0, 1);
    fg_setcolor(249);
    fg_clprect(x - 1, x + win.w + 1, y - 1, y + win.h + 1);
    fgf_justify(-1, 1);
    printflat(x + 6, y + 7, "Mission:");
    printflat(x + 74, y + 7, "Type:");
    printflat(x + 259, y + 7, "Role:");
    printflat(x + 330, y + 7, "Target:");
    fg_setcolor(15);
    fg_boxdepth(1, 1);
    fg_box(x + 261, x + 418, y + 21, y + 76);
    fg_boxdepth(win.frame_w, win.frame_h);
    fgf_justify(1, 1);
    printflat(x + 320, y + 24, "A/C Type:");
    printflat(x + 320, y + 37, "A/C Qty:");
    printflat(x + 320, y + 51, "Wep Wt:");
    printflat(x + 320, y + 64, "Remaining:");
    fgf_justify(-1, 1);
    win.widgets->buttons[0]->show();
    win.widgets->buttons[1]->show();
    win.widgets->panels[0]->show();
}

}  // namespace

const window_contents armaments_contents{.create = create, .place = place, .draw_fixed = draw_fixed};
