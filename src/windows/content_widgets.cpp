#include "windows/content_widgets.h"

#include <string>

#include "model/enums.h"
#include "platform/fg.h"
#include "shell/ui/button.h"
#include "shell/ui/checkbox.h"
#include "shell/ui/countbox.h"
#include "shell/ui/dropbox.h"
#include "shell/ui/gstring.h"
#include "shell/ui/minicheckbox.h"
#include "shell/ui/panel.h"
#include "shell/ui/radio.h"
#include "windows/frame_pictures.h"
#include "windows/mwindow.h"
#include "shell/ui/kit_globals.h"

kind_widgets::kind_widgets() = default;
kind_widgets::~kind_widgets() = default;

namespace {

struct Maker {
    mwindow& win;
    kind_widgets& k;

    void panel(int w, int h, int colour, int raised = 0, int px = 0, int py = 0)
    {
        auto p = std::make_unique<Panel>();
        p->init(px, py, w, h, raised, 1, colour);
        k.panels.push_back(std::move(p));
    }
    Button* button(const char* text, int face = 249, int bx = 0, int by = 0)
    {
        auto b = std::make_unique<Button>();
        b->init(bx, by, text, 0);
        b->set_backcolor(face);
        k.buttons.push_back(std::move(b));
        return k.buttons.back().get();
    }
    void picture_button(const unsigned char* picture, int w, int h)
    {
        auto b = std::make_unique<Button>();
        b->init(0, 0, picture, w, h);
        k.buttons.push_back(std::move(b));
    }
    void counter(int one_based, const char* label, unsigned long maximum, countbox_types kind,
                 int colour, int minimum = -1)
    {
        auto c = std::make_unique<CountBox>();
        if (minimum >= 0)
            c->init(one_based, 0, 0, colour, label, maximum, kind, minimum);
        else
            c->init(one_based, 0, 0, colour, label, maximum, kind);
        k.counters.push_back(std::move(c));
    }
    void drop_list(const char* label, int colour, int count, const char* const* items)
    {
        auto d = std::make_unique<Dropbox>();
        d->init(0, 0, colour, label, count, items);
        k.drop_lists.push_back(std::move(d));
    }
    Gradio* box_radio(const char* label, int background = -1)
    {
        auto r = std::make_unique<Gradio>();
        r->init(0, 0, label);
        if (background >= 0)
            r->set_bkcolor(background);
        k.box_radios.push_back(std::move(r));
        return k.box_radios.back().get();
    }
    Gradio* radio(const char* label, int background = -1)
    {
        auto r = std::make_unique<Gradio>();
        r->init(0, 0, label);
        if (background >= 0)
            r->set_bkcolor(background);
        k.radios.push_back(std::move(r));
        return k.radios.back().get();
    }
    Gcheckbox* side_box(const char* label, int background)
    {
        auto c = std::make_unique<Gcheckbox>();
        c->init(0, 0, label);
        c->set_bkcolor(background);
        k.box_checks.push_back(std::move(c));
        return k.box_checks.back().get();
    }
    void alleg_boxes(int background = -1)
    {
        for (int i = 0; i < 6; ++i)
            win.alleg_boxes[i] = box_radio(Alleg_Name(i), background);
    }
};

const char* const kActions[16] = {"As Tasked", "Takeoff", "Land",     "Ingress",  "Egress",  "Refuel",
                                  "Patrol",    "Ptrl Loop", "Strike", "Unload",   "Load",    "Pass",
                                  "ScanLock",  "ScanFire", "Standby", "Launch"};
const char* const kTasks[13] = {"ESCORT", "WW",    "STRIKE", "SEADSTRK", "REFUEL", "AWACS",  "JSTAR",
                                "ANTISHIP", "INTCPT", "EECM", "RESCUE",   "MOB STRK", "SUPPLY"};

}  // namespace

void create_content_widgets(mwindow& win)
{
    delete win.widgets;
    win.widgets = new kind_widgets();
    int old_font = fgf_select(regsys);
    Maker m{win, *win.widgets};
    switch (win.win_number) {
    case WIN_PROFILE:
        m.panel(587, 101, 25);
        m.counter(1, "Flight:", 9, CB_SIGNED, 151);
        m.counter(1, "Wypt:", 30, CB_SIGNED_BIG, 151);
        m.counter(0, "Alt:", 90000, CB_UNSIGNED, 151);
        m.counter(0, "Time:", 86400, CB_TIME, 151);
        m.button("  Set  ", 151);
        m.button(" Break ", 151);
        m.button("Clr All", 151);
        break;
    case WIN_ARMAMENTS:
        m.panel(win.img_w + 2, win.img_h + 2, 25, 0, win.x + 2, win.y + 21);
        m.button("Clear All", 249, win.x + 261, win.y + 79);
        m.button("Default Load", 249, win.x + 338, win.y + 79);
        m.counter(1, "Flight:", 9, CB_SIGNED, 249);
        for (int i = 0; i < 20 * 19; ++i) {
            auto c = std::make_unique<minicheckbox>();
            c->init(0, 0);
            win.widgets->minichecks.push_back(std::move(c));
        }
        break;
    case WIN_FLIGHT_CONTROL:
        m.panel(343, 62, 25);
        m.panel(20, 52, 25);
        m.panel(20, 52, 25);
        m.button("Add");
        m.button("Del");
        m.button("Tgts", 151);
        m.button("Set Start", 151);
        m.picture_button(TIMEDTL, 51, 7);
        m.picture_button(ARMSBUT, 51, 7);
        m.drop_list("Act:", 249, 16, kActions);
        m.drop_list("A/C Type:", 151, 36, actype);
        m.drop_list("Task:", 151, 13, kTasks);
        m.counter(1, "Flight:", 9, CB_SIGNED, 151);
        m.counter(0, "A/C Qty:", 9, CB_SIGNED, 151, 1);
        m.counter(1, "Wypt:", 30, CB_SIGNED_BIG, 249);
        m.counter(0, "Alt:", 90000, CB_UNSIGNED, 249);
        m.counter(0, "Time:", 86400, CB_TIME, 249);
        break;
    case WIN_AIR_BASE:
        for (auto [w, h] : {std::pair{130, 215}, {130, 179}, {28, 28}, {101, 101}, {101, 62}, {380, 30}})
            m.panel(w, h, 151);
        m.panel(298, 12, 25);
        m.panel(17, 53, 25);
        m.panel(win.w + 3, 15, 151, 1);
        m.button("  Damage Detail  ", 151);
        m.button("     Reserves     ", 151);
        break;
    case WIN_ALLIANCES:
        m.panel(386, 134, 151);
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b)
                if (a != b)
                    m.panel(62, 20, 249, 1);
        break;
    case WIN_SITE_STATUS: {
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
        break;
    }
    case WIN_SUPPLY: {
        m.panel(321, 320, 249);
        m.panel(162, 155, 151);
        m.panel(162, 100, 151);
        m.panel(162, 59, 151);
        const char* ways[] = {" Supply by Sea", " Supply by Air", " Supply by Land"};
        for (int i = 0; i < 3; ++i)
            win.side_boxes[i] = m.side_box(ways[i], 151);
        win.supply_state = 0;
        for (int a = 0; a < 6; ++a) {
            m.panel(10, 12, alleg_clr[a]);
            std::string label = std::string(Country_Name(a)) + " ";
            m.counter(0, label.c_str(), 999999, CB_UNSIGNED, 249);
            win.widgets->heap_ints.push_back(0);
        }
        m.counter(0, "Supply:   ", 32768, CB_SIGNED_BIG, 249);
        m.radio("ALL SITES");
        m.radio("BASES & PORTS")->set_check();
        break;
    }
    case WIN_OCCUPATION:
        m.panel(321, 321, 249);
        m.alleg_boxes();
        for (int a = 0; a < 6; ++a)
            m.panel(33, 9, 0);
        m.radio("Brush");
        m.radio("Fill");
        break;
    case WIN_VICTORY: {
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
        break;
    }
    case WIN_ORDER_OF_BATTLE:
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
        break;
    default:
        break;
    }
    fgf_select(old_font);
}
