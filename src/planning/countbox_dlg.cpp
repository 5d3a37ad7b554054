/*
 * Runs a modal number dialog. It saves the screen area under a bevelled frame, draws the title,
 * optional subtitle, a counter and OK, Cancel and optional Help buttons unseen, then shows them at
 * once. It then polls mouse and keyboard until OK or Enter, or Cancel or Esc, ends it. Left clicks
 * on the counter step it through step_shown, and a held right button steps at the counter's own
 * pace. The saved area is put back before the counter's value or -1 is returned.
 */
#include "planning/countbox_dlg.h"

#include <cstdio>
#include <cstring>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/help.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/widget.h"

namespace {

// Steps the counter at the given speed and shows the new value in its
// field; false when no arrow could step.
bool step_shown(CountBox& counter, int speed)
{
    // react gives the new value, or a negative one when no arrow stepped, so the field is redrawn
    // only after a real step.
    const int v = counter.react(speed);
    if (v < 0)
        return false;
    counter.update(v);
    set_mouse(1);
    return true;
}

}  // namespace

long countbox_dlg(int one_based, int x, int y, int colour, const char* label, unsigned long maximum,
                  countbox_types kind, int minimum, const char* title, const char* subtitle, int help,
                  long initial)
{
    const bool sub = subtitle != nullptr && subtitle[0] != '\0';
    const int W = 160;
    // A subtitle adds 11 pixels of height, and the counter moves down 8 to leave it room.
    const int H = sub ? 71 : 60;
    const int maxx = fg_getmaxx();
    const int maxy = fg_getmaxy();
    // The box opens 10 pixels right of and below (x, y) and is pulled back when it would pass 2
    // pixels from the edge: with maxx 639 and x 500, left 510 plus 160 passes 637, so left becomes
    // 477.
    int left = x + 10;
    int top = y + 10;
    if (left + W > maxx - 2)
        left = maxx - 2 - W;
    if (top + H > maxy - 2)
        top = maxy - 2 - H;
    const int cx = left + 80;
    const int yb = top + H;

    SavedArea saved;
    // A failed save leaves nothing drawn and returns -1, the same value as Cancel.
    if (!saved.save(left, top, W, H)) {
        std::printf("Not enuf mem for tempbuff.\n");
        std::fflush(stdout);
        return -1;
    }
    UnseenDrawing unseen;
    fg_setclip(0, maxx, 0, maxy);
    if (help != -1)
        Help::curr_context = help;

    Bevel frame;
    frame.init(left, top, W, H, 1, title != nullptr ? title : "", tiny);
    frame.show();
    int counter_y = top + 20;
    if (sub) {
        fgf_select(tiny);
        fgf_justify(0, 0);
        print3d(cx, top + 19, subtitle, 1);
        counter_y += 8;
    }
    fgf_select(regsys);
    CountBox counter;
    // The counter starts 30 pixels plus the label's width, measured in the regsys font, right of
    // the frame's left edge.
    const int label_w = label != nullptr ? fgf_width(label, static_cast<int>(std::strlen(label))) : 0;
    counter.init(one_based, left + label_w + 30, counter_y, colour, label, maximum, kind, minimum);
    counter.update(initial);
    counter.show();

    fgf_select(regsys);
    Button ok, cancel, helpb;
    const bool with_help = help != -1;
    // With Help the three buttons shift left to share the row; without it OK and Cancel sit at
    // cx-54 and cx.
    ok.init(with_help ? cx - 64 : cx - 54, yb - 22, " OK ", 0);
    cancel.init(with_help ? cx - 34 : cx, yb - 22, " CANCEL ", 0);
    if (with_help) {
        helpb.init(cx + 14, yb - 22, " HELP ", 0);
        helpb.show();
    }
    ok.show();
    cancel.show();
    unseen.show();
    flushkey();
    box_opened();

    int result = 0;  // 1 OK, -1 cancel
    // Single left clicks step at speed 1 for CB_SIGNED_BIG and CB_UNSIGNED and at 0 for other
    // kinds.
    const int speed = (kind == CB_SIGNED_BIG || kind == CB_UNSIGNED) ? 1 : 0;
    while (result == 0) {
        set_mouse(1);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        if (mousebuts == 2 && counter.hit()) {
            // A held right button steps at the counter's held pace, not on
            // every pass of this loop, which would run through the whole
            // range during one click.
            counter.hold_right([&counter] { return step_shown(counter, 2); }, true);
        } else if (mousebuts == 1) {
            if (ok.hit()) {
                ok.react();
                result = 1;
            } else if (cancel.hit()) {
                cancel.react();
                result = -1;
            } else if (with_help && helpb.hit()) {
                helpb.react();
                ::help.show();
            } else if (counter.hit()) {
                step_shown(counter, speed);
            }
            // Waiting for release keeps one click from being read as many on later passes.
            wait_buttons_released(1);
        }
        if (result != 0)
            break;
        fg_intkey(&key, &aux);
        // With no key pending the loop rests until input instead of spinning.
        if (key == 0 && aux == 0)
            plat::rest_until_input();
        if (key == 0 && aux == 126)
            box_screen_shot();
        else if (key == 13)
            result = 1;
        else if (key == 27)
            result = -1;
    }

    saved.restore();
    set_mouse(1);
    box_closed();
    return result == -1 ? -1 : counter.get_current();
}
