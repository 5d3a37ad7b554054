// The Victory Conditions window's contents: its widgets. The conditions and
// their clicks are not built; the enabling of the buttons and text fields is
// the window's special_validate.
#include "views/window_kinds.h"

#include <memory>

#include "platform/fg.h"
#include "shell/ui/kit_globals.h"
#include "shell/ui/button.h"
#include "shell/ui/gstring.h"
#include "views/widget_maker.h"
#include "windows/mwindow.h"

namespace {

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(401, 360, 249);
    for (int h : {31, 162, 101, 60})
        m.panel(192, h, 151);
    m.alleg_boxes(151);
    m.radio("Nato Victory", 151);
    m.radio("Russian Victory", 151);
    const char* shows[] = {"SHOW ALL SITES", "BASES & PORTS", "SAMS & EWRS", "DAMS & CHK PTS", "POLS & FCTRES"};
    for (int i = 0; i < 5; ++i)
        win.cat_boxes[i] = m.box_radio(shows[i], 151);
    int field_h = fgf_height("H", 1) / 2;
    for (int i = 0; i < 10; ++i)
        for (int chars : {16, 8}) {
            auto g = std::make_unique<Gstring>();
            g->init(0, 0, chars, 1, field_h, regsys);
            g->setincolors(29, 249);
            g->set_abled(0);
            win.widgets->text_fields.push_back(std::move(g));
        }
    m.button(" Add Condition ")->set_able(0);
    m.button(" Del Condition ")->set_able(0);
}

}  // namespace

const window_contents victory_conditions_contents{.create = create};
