/*
 * Reads and sets a window's boxes as 1 ticked, 0 not, -1 without a box; radio buttons are handled
 * as check boxes.
 */
#include "windows/window_boxes.h"

#include "kit/checkbox.h"
#include "kit/radio.h"

int box_state(Gcheckbox* box)
{
    return box ? (box->is_checked() ? 1 : 0) : -1;
}

int box_state(Gradio* box)
{
    return box_state(static_cast<Gcheckbox*>(box));
}

void set_box_state(Gcheckbox* box, int ticked)
{
    if (!box)
        return;
    if (ticked)
        box->set_check();
    else
        box->set_uncheck();
}

void set_box_state(Gradio* box, int ticked)
{
    set_box_state(static_cast<Gcheckbox*>(box), ticked);
}
