// The Flight Control window's contents: its widgets. The flight figures and
// the editing clicks are not built.
#include "views/window_kinds.h"

#include "model/enums.h"
#include "views/widget_maker.h"
#include "windows/frame_pictures.h"
#include "windows/mwindow.h"

namespace {

const char* const kActions[16] = {"As Tasked", "Takeoff", "Land",     "Ingress",  "Egress",  "Refuel",
                                  "Patrol",    "Ptrl Loop", "Strike", "Unload",   "Load",    "Pass",
                                  "ScanLock",  "ScanFire", "Standby", "Launch"};
const char* const kTasks[13] = {"ESCORT", "WW",    "STRIKE", "SEADSTRK", "REFUEL", "AWACS",  "JSTAR",
                                "ANTISHIP", "INTCPT", "EECM", "RESCUE",   "MOB STRK", "SUPPLY"};

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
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
}

}  // namespace

const window_contents flight_control_contents{.create = create};
