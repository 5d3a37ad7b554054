/*
 * Lays out and runs the frame shared by the list boxes. measure_list_box sizes and places the box
 * from its texts, and the resulting layout is what list_box_frame::open needs. open places and
 * draws the frame, prompt and buttons, and saves the screen beneath when asked. After that, the
 * list's loop calls click on a button press and read_key once per pass; Enter and OK answer 1,
 * while Escape and Cancel answer -1.
 */
#include "kit/list_layout.h"

#include <algorithm>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/help.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/kit_globals.h"
#include "kit/widget.h"

list_layout measure_list_box(const char* title, const char* prompt, int count,
                             const char* const* items, int x, int y)
{
    list_layout L;
    int widest_title = 0;
    if (title && title[0]) {
        fgf_select(boldsys);
        widest_title = measure(title);
    }
    fgf_select(regsys);
    int widest_entry = 0;
    for (int i = 0; i < count; ++i) widest_entry = std::max(widest_entry, measure(items[i]));
    // For example, a title 80 wide, a prompt 90 wide and a widest entry of 100 give max(80, 90,
    // 120) + 40 = 160.
    L.W = std::max({widest_title, measure(prompt), widest_entry + 20}) + 40;
    L.row = box_row();
    // The box is six rows taller than the number of entries.
    L.H = L.row * (count + 6);
    L.left = x != -1 ? x : fg_getmaxx() / 2 - L.W / 2;
    L.top = y != -1 ? y : fg_getmaxy() / 2 - L.H / 2;
    L.cx = L.left + L.W / 2;
    // The entries form a block 20 wider than the widest entry, centred on the box.
    L.entry_x = L.cx - (widest_entry + 20) / 2;
    return L;
}

void list_box_frame::open(const list_layout& L, const char* title, const char* prompt,
                          int help_ctx, int ok_dx, int cancel_dx, int help_dx, bool save_screen)
{
    fgf_select(regsys);
    with_help = help_ctx != -1;
    int by = L.top + L.H - 25;
    // Without Help, OK stands at cx - 55 and Cancel at cx - 5; the dx offsets apply only when Help
    // is shown.
    ok.init(L.cx + (with_help ? ok_dx : -55), by, " OK ", 0);
    cancel.init(L.cx + (with_help ? cancel_dx : -5), by, " Cancel ", 0);
    if (with_help) {
        helpb.init(L.cx + help_dx, by, " Help ", 0);
        ok.repos(L.cx + ok_dx, by);
        cancel.repos(L.cx + cancel_dx, by);
        helpb.repos(L.cx + help_dx, by);
    }
    // The area to save is widened to include the buttons before saving, so that pixels under
    // buttons reaching past the frame are saved as well.
    box_area area(L.left, L.top, L.W, L.H);
    area.take_in(ok);
    area.take_in(cancel);
    if (with_help) area.take_in(helpb);
    // The save comes before any drawing, so that it holds the screen as it was before the box.
    if (save_screen) area.save(saved);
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
}

int list_box_frame::click(bool& hit)
{
    // hit is set first and cleared only when none of the buttons was under the mouse.
    hit = true;
    if (ok.hit()) {
        ok.react();
        return 1;
    }
    if (cancel.hit()) {
        cancel.react();
        return -1;
    }
    if (with_help && helpb.hit()) {
        helpb.react();
        help.show();
        return 0;
    }
    hit = false;
    return 0;
}

int list_box_frame::read_key()
{
    fg_intkey(&key, &aux);
    // With no key waiting, the loop rests until input arrives instead of spinning; extended code
    // 126 takes a screen shot and returns 0.
    if (key == 0 && aux == 0) plat::rest_until_input();
    else if (key == 0 && aux == 126) box_screen_shot();
    else if (key == 13) return 1;
    else if (key == 27) return -1;
    return 0;
}
