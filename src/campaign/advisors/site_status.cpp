/*
 * Points the Site Status window at one site. The site's index in its own table becomes the current
 * subscript for its kind, the window's filter is set to the group that kind belongs to, and the
 * window is brought to the front.
 */
#include "campaign/advisors/site_status.h"

#include "model/enums.h"
#include "model/lists.h"
#include "model/site.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

// The Site Status filter that shows a site of the kind.
int site_filter(int kind)
{
    // Several kinds share one filter; a kind not listed falls to filter 5.
    switch (kind) {
    case 0: case 7: case 8: case 15: case 16:
        return 0;
    case 1: case 3:
        return 1;
    case 4: case 5: case 6: case 13:
        return 2;
    case 18:
        return 3;
    case 12:
        return 4;
    default:
        return 5;
    }
}

}  // namespace

void see_site_status(Target_Site* x)
{
    // Ports and airfields also set a global site id beside their subscript; every other kind sets
    // only the Target subscript.
    if (x->kind == SITE_PORT) {
        GP_Subscript = table_find(Port, port_qty, x);
        Global_Port = x->site_id;
    } else if (x->kind == SITE_AIRFIELD) {
        GAB_Subscript = table_find(Airbase, airbase_qty, x);
        Global_Airbase = x->site_id;
    } else {
        GT_Subscript = table_find(Target, other_tgt_qty, x);
    }
    // The filter and the redraw flag are applied only when the window already exists; show_window
    // runs either way.
    if (mwindow* w = Window[WIN_SITE_STATUS]) {
        w->special_act(site_filter(x->kind), 0, 0);
        w->redraw_flag = 1;
    }
    show_window(WIN_SITE_STATUS);
}
