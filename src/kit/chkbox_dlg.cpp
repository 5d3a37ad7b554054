// The check list: one check box per entry under a prompt.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/checkbox.h"
#include "kit/help.h"
#include "kit/list_layout.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"

// Returns -1 for more than 12 entries, or when the box cannot be shown (title and prompt then go
// to stderr); otherwise it returns the value from click or read_key. Only a result of 1 writes the
// states back. A state is 0 for unchecked, 1 for checked or 2 for always on; a null pointer reads
// as 0 and is never written.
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

    list_box_frame box;
    box.open(L, title, prompt, help_ctx, -70, -20, 25, true);

    std::vector<std::unique_ptr<Gcheckbox>> boxes;
    for (int i = 0; i < count; ++i) {
        auto b = std::make_unique<Gcheckbox>();
        // Entries are one row apart, starting one row below top + 30, so entry 0 sits at top + 30
        // + row.
        b->init(L.entry_x, L.top + 30 + (i + 1) * L.row, items[i]);
        int s = states[i] ? *states[i] : 0;
        if (s == 1) b->set_check();
        if (s == 2) b->set_always_on(1);
        b->show();
        boxes.push_back(std::move(b));
    }
    // All boxes were drawn unseen and appear together here.
    unseen.show();
    flushkey();
    box_opened();

    int result = 0;
    while (result == 0) {
        set_mouse(1);
        fgf_select(regsys);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        // Only the left button pressed alone (mousebuts exactly 1) is handled; when click reports
        // that a frame button took the press, the check boxes are skipped.
        if (mousebuts == 1) {
            bool on_button = false;
            result = box.click(on_button);
            if (!on_button) {
                for (auto& b : boxes) {
                    if (b->hit()) {
                        // The first box hit toggles directly rather than through react; hit never
                        // matches a grayed box, so always-on entries cannot toggle.
                        if (b->is_checked()) b->uncheck();
                        else b->check();
                        break;
                    }
                }
            }
            // Waiting for the release makes a held press toggle only once.
            wait_buttons_released(1, true);
        }
        if (result != 0) break;
        result = box.read_key();
    }

    box.saved.restore();
    box_closed();
    if (result == 1) {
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
