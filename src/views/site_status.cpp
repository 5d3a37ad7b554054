// The Site Status window's contents: its widgets. The site figures and clicks
// are not built.
#include "views/window_kinds.h"

#include "shell/ui/radio.h"
#include "views/widget_maker.h"
#include "windows/mwindow.h"

namespace {

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(201, 201, 151);
    m.panel(101, 62, 151);
    m.panel(17, 53, 25);
    m.button("  Damage Detail  ", 151);
    const char* cats[] = {"AIR-DEFENSE", "COMMUNICATIONS", "POLITICAL/INDSTRL", "AIRBASE", "MARITIME", "SUPPLY"};
    for (int i = 0; i < 6; ++i)
        win.cat_boxes[i] = m.box_radio(cats[i]);
    win.cat_boxes[0]->set_check();
    const char* levels[] = {"High", "Medium", "Low", "None"};
    for (int i = 0; i < 4; ++i)
        win.level_boxes[i] = m.box_radio(levels[i]);
    win.oob_cells[0][0] = -1;
}

}  // namespace

const window_contents site_status_contents{.create = create};
