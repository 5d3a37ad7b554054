// The pick-one list: one radio button per entry under a prompt.
#include <memory>
#include <vector>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/help.h"
#include "kit/list_layout.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/radio.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"

// Returns the chosen entry's index on OK, else -1 (cancel, a count outside 1..18, or no box can be
// shown); a nonzero keep_screen leaves the screen unsaved and unrestored.
int radio_dlg(const char* title, const char* prompt, int count, const char* const* items,
              int help_ctx, int initial, int x, int y, int keep_screen)
{
    if (!box_limits_ok(count, 18, "qtyitems < 19", title)) return -1;
    if (count <= 0) return -1;
    // Without a screen the title and prompt go to standard error and nothing is chosen.
    if (!box_can_show()) {
        const char* lines[] = {title ? title : "", prompt ? prompt : ""};
        box_lines_to_stderr(lines, 2);
        return -1;
    }
    UnseenDrawing unseen;
    list_layout L = measure_list_box(title, prompt, count, items, x, y);

    list_box_frame box;
    box.open(L, title, prompt, help_ctx, -80, -35, 33, !keep_screen);

    // Clamps the start into 0..count-1: initial 7 with 5 entries becomes 4, -2 becomes 0.
    if (initial > count - 1) initial = count - 1;
    if (initial < 0) initial = 0;
    int chosen = initial;
    std::vector<std::unique_ptr<Gradio>> radios;
    for (int i = 0; i < count; ++i) {
        auto r = std::make_unique<Gradio>();
        // A radio's y is its bottom row, so (i + 1) puts entry 0's bottom one row below top + 40:
        // with top 100 and row 20, entry 0 sits at 160 and entry 1 at 180.
        r->init(L.entry_x, L.top + 40 + (i + 1) * L.row, items[i]);
        if (i == chosen) r->set_check();
        r->show();
        radios.push_back(std::move(r));
    }
    unseen.show();
    flushkey();
    box_opened();

    // Unchecks the old button before checking the new one, so exactly one stays checked; choosing
    // the current entry does nothing.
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
        // Only the left button alone counts as a click.
        if (mousebuts == 1) {
            bool on_button = false;
            result = box.click(on_button);
            // Radios are hit-tested only when the click missed the box's own buttons.
            if (!on_button) {
                for (int i = 0; i < count; ++i) {
                    if (i != chosen && radios[i]->hit()) {
                        choose(i);
                        break;
                    }
                }
            }
        }
        if (result != 0) break;
        result = box.read_key();
        if (result != 0) break;
        // Extended keys 72 and 80 step back and forward, wrapping at the ends.
        if (key == 0 && aux == 72) choose(chosen == 0 ? count - 1 : chosen - 1);
        else if (key == 0 && aux == 80) choose(chosen == count - 1 ? 0 : chosen + 1);
    }

    if (!keep_screen) box.saved.restore();
    box_closed();
    return result == 1 ? chosen : -1;
}

int radio_dlg(const char* title, const char* prompt, int count, const char* const* items,
              int help_ctx)
{
    // Defaults: first entry, box placed by the layout, screen saved and restored.
    return radio_dlg(title, prompt, count, items, help_ctx, 0, -1, -1, 0);
}

int radio_dlg(const char* title, const char* prompt, int count, const char* const* items)
{
    return radio_dlg(title, prompt, count, items, -1, 0, -1, -1, 0);
}
