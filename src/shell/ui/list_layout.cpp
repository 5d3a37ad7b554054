/*
 * Sizes and places the box that the check list and the pick-one list draw into. The title is
 * measured in the bold font and everything else in the regular font, which stays selected
 * afterwards.
 */
#include "shell/ui/list_layout.h"

#include <algorithm>

#include "platform/fg.h"
#include "shell/globals.h"
#include "shell/ui/modal.h"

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
    L.W = std::max({widest_title, measure(prompt), widest_entry + 20}) + 40;
    L.row = box_row();
    L.H = L.row * (count + 6);
    L.left = x != -1 ? x : fg_getmaxx() / 2 - L.W / 2;
    L.top = y != -1 ? y : fg_getmaxy() / 2 - L.H / 2;
    L.cx = L.left + L.W / 2;
    // The entries are centred as one block. For example, with cx at 320 and the widest entry 100
    // wide, entry_x is 320 − 120/2 = 260.
    L.entry_x = L.cx - (widest_entry + 20) / 2;
    return L;
}
