// The pick-one list: one radio button per entry under a prompt.
#include <memory>
#include <vector>

#include "platform/fg.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/ui/bevel.h"
#include "shell/ui/button.h"
#include "shell/ui/help.h"
#include "shell/ui/kit_services.h"
#include "shell/ui/list_layout.h"
#include "shell/ui/modal.h"
#include "shell/ui/msgbox.h"
#include "shell/ui/radio.h"

// Shows up to 18 radio buttons. It returns the chosen index on OK, and -1 on Cancel, an empty
// list, failed limits or no screen. x and y, unless -1, place the top-left corner. A non-zero
// keep_screen neither saves nor restores what lies under the box, so the box stays drawn after it
// closes.
int radio_dlg(const char* title, const char* prompt, int count, const char* const* items,
              int help_ctx, int initial, int x, int y, int keep_screen)
{
    if (!box_limits_ok(count, 18, "qtyitems < 19", title)) return -1;
    if (count <= 0) return -1;
    if (!box_can_show()) {
        const char* lines[] = {title ? title : "", prompt ? prompt : ""};
        box_lines_to_stderr(lines, 2);
        return -1;
    }
    UnseenDrawing unseen;
    list_layout L = measure_list_box(title, prompt, count, items, x, y);

    fgf_select(regsys);
    Button ok, cancel, helpb;
    bool with_help = help_ctx != -1;
    // With Help, the buttons sit further apart than in the check list: OK at cx-80, Cancel at
    // cx-35 and Help at cx+33.
    int by = L.top + L.H - 25;
    ok.init(L.cx + (with_help ? -80 : -55), by, " OK ", 0);
    cancel.init(L.cx + (with_help ? -35 : -5), by, " Cancel ", 0);
    if (with_help) {
        helpb.init(L.cx + 33, by, " Help ", 0);
        ok.repos(L.cx - 80, by);
        cancel.repos(L.cx - 35, by);
        helpb.repos(L.cx + 33, by);
    }
    box_area area(L.left, L.top, L.W, L.H);
    area.take_in(ok);
    area.take_in(cancel);
    if (with_help) area.take_in(helpb);
    SavedArea saved;
    if (!keep_screen) area.save(saved);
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

    // Out-of-range starts are clamped. For example, with 5 entries, an initial of 7 becomes 4 and
    // -3 becomes 0.
    if (initial > count - 1) initial = count - 1;
    if (initial < 0) initial = 0;
    int chosen = initial;
    std::vector<std::unique_ptr<Gradio>> radios;
    for (int i = 0; i < count; ++i) {
        auto r = std::make_unique<Gradio>();
        // Entries start at top+40, ten pixels lower than in the check list.
        r->init(L.entry_x, L.top + 40 + (i + 1) * L.row, items[i]);
        if (i == chosen) r->set_check();
        r->show();
        radios.push_back(std::move(r));
    }
    unseen.show();
    flushkey();

    // Choosing the current entry does nothing. Otherwise the old mark is cleared before the new
    // one is set, so exactly one entry stays marked.
    auto choose = [&](int i) {
        if (i == chosen) return;
        fgf_select(regsys);
        radios[chosen]->uncheck();
        radios[i]->check();
        chosen = i;
    };

    int result = 0;   // 1 OK, -1 cancel
    while (result == 0) {
        set_mouse(1);
        fgf_select(regsys);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        // Unlike the check list, nothing waits for the release here. A held button over an entry
        // chooses it once, because the current entry is skipped.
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
                for (int i = 0; i < count; ++i) {
                    if (i != chosen && radios[i]->hit()) {
                        choose(i);
                        break;
                    }
                }
            }
        }
        if (result != 0) break;
        // Enter confirms, Esc cancels and extended key 126 takes a screen shot. Extended code 72
        // moves to the previous entry, wrapping from the first to the last, and 80 moves to the
        // next, wrapping from the last to the first.
        fg_intkey(&key, &aux);
        if (key == 0 && aux == 126) box_screen_shot();
        else if (key == 13) result = 1;
        else if (key == 27) result = -1;
        else if (key == 0 && aux == 72) choose(chosen == 0 ? count - 1 : chosen - 1);
        else if (key == 0 && aux == 80) choose(chosen == count - 1 ? 0 : chosen + 1);
    }

    if (!keep_screen) saved.restore();
    // Waits for the left button's release so the closing click does not reach what lies beneath.
    while (LBP()) {
    }
    return result == 1 ? chosen : -1;
}

int radio_dlg(const char* title, const char* prompt, int count, const char* const* items,
              int help_ctx)
{
    // Starts on the first entry, centres the box and saves and restores the screen under it.
    return radio_dlg(title, prompt, count, items, help_ctx, 0, -1, -1, 0);
}

int radio_dlg(const char* title, const char* prompt, int count, const char* const* items)
{
    // The same defaults as the overload above, with no Help button.
    return radio_dlg(title, prompt, count, items, -1, 0, -1, -1, 0);
}
