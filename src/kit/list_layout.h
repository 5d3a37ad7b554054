// The layout shared by the check list and the pick-one list.
#pragma once

#include "kit/button.h"
#include "kit/modal.h"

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

// The frame, prompt and OK / Cancel (/ Help) buttons of both lists, and the
// clicks and keys they answer alike.
struct list_box_frame {
    Button ok, cancel, helpb;
    bool with_help = false;
    SavedArea saved;

    // Draws the box; with Help shown, the three buttons stand at ok_dx,
    // cancel_dx and help_dx from the centre. save_screen keeps what the box
    // covers, for close() to put back.
    void open(const list_layout& L, const char* title, const char* prompt, int help_ctx,
              int ok_dx, int cancel_dx, int help_dx, bool save_screen);
    // A press of the left button: 1 on OK, -1 on Cancel, 0 otherwise (Help
    // shows its page); hit says whether any of the buttons was under the mouse.
    int click(bool& hit);
    // Reads a key into key / aux, the last read of the box's pass: 1 Enter,
    // -1 Esc, 0 otherwise (Alt+= takes a screen shot). With no key the box
    // rests until input comes (plat::rest_until_input).
    int read_key();
};
