// The check list: one check box per entry under a prompt.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/fg.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/ui/bevel.h"
#include "shell/ui/button.h"
#include "shell/ui/checkbox.h"
#include "shell/ui/help.h"
#include "shell/ui/kit_services.h"
#include "shell/ui/list_layout.h"
#include "shell/ui/modal.h"
#include "shell/ui/msgbox.h"

// Shows up to 12 check boxes and returns 1 for OK and -1 for Cancel. It also returns -1 when the
// limits fail or there is no screen, and in the no-screen case the title and prompt go to stderr
// instead. The states are 0 unchecked, 1 checked and 2 always on. They are written back only on
// OK, and an entry whose state pointer is null shows unchecked and is never written.
int chkbox_dlg(const char* title, const char* prompt, int count, const char* const* items,
               int** states, int help_ctx)
{
    if (!box_limits_ok(count, 12, "qtyitems < 13", title)) return -1;
    if (!box_can_show()) {
        const char* lines[] = {title ? title : "", prompt ? prompt : ""};
        box_lines_to_stderr(lines, 2);
        return -1;
    }
    UnseenDrawing unseen;
    list_layout L = measure_list_box(title, prompt, count, items, -1, -1);

    fgf_select(regsys);
    Button ok, cancel, helpb;
    bool with_help = help_ctx != -1;
    // The buttons sit 25 pixels above the box's bottom edge. Without Help, OK is at cx-55 and
    // Cancel at cx-5.
    int by = L.top + L.H - 25;
    ok.init(L.cx + (with_help ? -70 : -55), by, " OK ", 0);
    cancel.init(L.cx + (with_help ? -20 : -5), by, " Cancel ", 0);
    if (with_help) {
        helpb.init(L.cx + 25, by, " Help ", 0);
        ok.repos(L.cx - 70, by);
        cancel.repos(L.cx - 20, by);
        helpb.repos(L.cx + 25, by);
    }
    // The saved area covers the box and every button, so the restore at the end puts back all that
    // the dialog drew over.
    box_area area(L.left, L.top, L.W, L.H);
    area.take_in(ok);
    area.take_in(cancel);
    if (with_help) area.take_in(helpb);
    SavedArea saved;
    area.save(saved);
    Bevel frame;
    if (title && title[0]) frame.init(L.left, L.top, L.W, L.H, 1, title);
    else frame.init(L.left, L.top, L.W, L.H, 1);
    frame.show();
    if (help_ctx != -1) Help::curr_context = help_ctx;
    fgf_select(regsys);
    if (with_help) helpb.show();
    ok.show();
    cancel.show();
    fgf_justify(0, 0);
    print3d(L.cx, L.top + 30, prompt, 1);

    std::vector<std::unique_ptr<Gcheckbox>> boxes;
    for (int i = 0; i < count; ++i) {
        auto b = std::make_unique<Gcheckbox>();
        // Entries start one row below the prompt, at top+30.
        b->init(L.entry_x, L.top + 30 + (i + 1) * L.row, items[i]);
        int s = states[i] ? *states[i] : 0;
        if (s == 1) b->set_check();
        if (s == 2) b->set_always_on(1);
        b->show();
        boxes.push_back(std::move(b));
    }
    // All drawing so far was done unseen and is shown here at once.
    unseen.show();
    flushkey();

    int result = 0;
    while (result == 0) {
        set_mouse(1);
        fgf_select(regsys);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        // Only the left button alone acts. After any left click the loop waits for the release, so
        // one press acts once.
        if (mousebuts == 1) {
            if (ok.hit()) {
                ok.react();
                result = 1;
            } else if (cancel.hit()) {
                cancel.react();
                result = -1;
            } else if (with_help && helpb.hit()) {
                helpb.react();
                help.show();
            } else {
                // Only the first box under the pointer toggles.
                for (auto& b : boxes) {
                    if (b->hit()) {
                        if (b->is_checked()) b->uncheck();
                        else b->check();
                        break;
                    }
                }
            }
            int mx = 0, my = 0, bt = 0;
            do {
                fg_mousepos(&mx, &my, &bt);
            } while (bt == 1);
        }
        if (result != 0) break;
        // Enter confirms and Esc cancels. The extended key 126 takes a screen shot and leaves the
        // dialog open.
        fg_intkey(&key, &aux);
        if (key == 0 && aux == 126) box_screen_shot();
        else if (key == 13) result = 1;
        else if (key == 27) result = -1;
    }

    saved.restore();
    // Waits for the left button's release so the closing click does not reach what lies beneath.
    while (LBP()) {
    }
    if (result == 1) {
        // Checked is written as 1 ahead of always-on as 2; any other box is written as 0.
        for (int i = 0; i < count; ++i) {
            if (!states[i]) continue;
            *states[i] = boxes[i]->is_checked() ? 1 : boxes[i]->is_always_on() ? 2 : 0;
        }
    }
    return result;
}

int chkbox_dlg(const char* title, const char* prompt, int count, const char* const* items,
               int** states)
{
    return chkbox_dlg(title, prompt, count, items, states, -1);
}
