/*
 * Shows a small modal box in which a counter picks the flight's start waypoint, with the action of
 * the picked waypoint printed beside it. Set_Start_Spot_Dlg keeps the pick in a local value. It
 * writes the pick into the flight's cur_wpt only when the box closes with OK or Enter and the
 * value differs; Esc discards it.
 */
#include "views/dialogs/set_start_spot.h"

#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/countbox.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/widget.h"

namespace {

constexpr int HLP_MAP_SEA = 36;

}  // namespace

// The start waypoint is the flight's cur_wpt, which the mission file carries.
int Set_Start_Spot_Dlg(flight* f)
{
    // Returns 0 at once when Global_Mode is not 2 or there is no flight.
    if (Global_Mode != 2 || f == nullptr)
        return 0;
    fgf_select(regsys);
    const int x1 = fg_getmaxx() / 2 - 100, y1 = fg_getmaxy() / 2 - 50;
    const int y2 = y1 + 100, cx = x1 + 100;

    SavedArea saved;
    if (!saved.save(x1, y1, 200, 100)) {
        const char* lines[] = {"Not enuf mem for tempbuff."};
        OK_Box(lines, 1, 0);
        return 0;
    }
    Bevel frame;
    frame.init(x1, y1, 200, 100, 1, "Set Flight Starting Waypoint");
    Button ok, helpb;
    ok.init(0, 0, " OK ", 0);
    ok.repos(cx - 45, y2 - 25);
    helpb.init(0, 0, " Help ", 0);
    helpb.repos(cx + 10, y2 - 25);
    CountBox counter;
    // A flight without waypoints still gets a counter range of 1.
    const int count = f->wpt_count > 0 ? f->wpt_count : 1;
    counter.init(1, cx + 40, y2 - 71, 249, "Start Flight at Wypt: ", count, CB_SIGNED_BIG);
    const int old_context = Help::curr_context;
    Help::curr_context = HLP_MAP_SEA;

    frame.show();
    ok.show();
    helpb.show();
    counter.show();
    counter.update(f->cur_wpt, count);
    fgf_justify(-1, 0);
    print3d(x1 + 35, y2 - 43, "Waypoint Action: ", 0);
    flushkey();
    box_opened();

    // value is the only copy of the pick until the box closes.
    int value = f->cur_wpt;
    int shown_action = -1;
    bool redraw = true;
    int outcome = 0;
    while (outcome == 0) {
        if (redraw) {
            fgf_select(regsys);
            fgf_justify(-1, 0);
            // Before a new action is shown, the one drawn last is printed again with other colour
            // arguments to clear it; a shown_action of -1 means there is nothing to clear.
            if (shown_action >= 0)
                print3d(x1 + 125, y2 - 42, wayact[shown_action], 3, 249);
            shown_action = -1;
            // An action is printed only for an in-range waypoint whose action code is 0–15;
            // otherwise the field stays empty.
            if (value >= 0 && value < f->wpt_count && f->wpts[value] != nullptr) {
                const int a = f->wpts[value]->action;
                if (a >= 0 && a < 16) {
                    print3d(x1 + 125, y2 - 42, wayact[a], 1);
                    shown_action = a;
                }
            }
            redraw = false;
        }
        set_mouse(1);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        if (mousebuts == 1) {
            if (ok.hit()) {
                ok.react();
                outcome = 1;
            } else if (helpb.hit()) {
                helpb.react();
                help.show();
            } else if (counter.hit()) {
                const int v = counter.react();
                // A return of -1 from the counter means no step was taken.
                if (v != -1) {
                    // The step only moves the value: the field shows it
                    // once it is drawn again.
                    value = v;
                    counter.update(value);
                    redraw = true;
                }
            }
            wait_buttons_released(1);
        }
        if (outcome != 0)
            break;
        fg_intkey(&key, &aux);
        // With no key waiting, the loop rests until input arrives instead of spinning.
        if (key == 0 && aux == 0)
            plat::rest_until_input();
        if (key == 0 && aux == 126)
            box_screen_shot();
        else if (key == 13)
            outcome = 1;
        else if (key == 27)
            outcome = -1;
    }
    // Waits for both buttons to be up before the screen is restored.
    wait_buttons_released(3);
    // Esc (outcome -1) and an unchanged OK leave the flight and the change flag untouched; the
    // result is 1 either way.
    if (outcome == 1 && value != f->cur_wpt) {
        f->cur_wpt = value;
        note_change();
    }
    saved.restore();
    Help::curr_context = old_context;
    box_closed();
    return 1;
}
