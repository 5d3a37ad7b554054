// The layout shared by the check list and the pick-one list.
#pragma once

struct list_layout {
    int W = 0, H = 0, left = 0, top = 0, cx = 0;
    int row = 0;       // height of "H" in the regular font + 2
    int entry_x = 0;   // left edge of the entries
};

// Width: the widest of the title (bold), the prompt and the widest entry +
// 20, plus 40; height: rows x (count + 6); centred on the screen unless x or
// y (not -1) give the top-left corner.
list_layout measure_list_box(const char* title, const char* prompt, int count,
                             const char* const* items, int x, int y);
