#include "windows/window_boxes.h"

#include <cstdio>

// PLACEHOLDER: the widget kit is not built yet, so windows own no boxes and
// every slot reads as "no box". Replace by the boxes' own state calls.
static int not_built_yet_widget_box_state(const void*)
{
    std::fprintf(stderr, "PLACEHOLDER box state (widget kit not built yet)\n");
    return -1;
}

int box_state(Gcheckbox* box)
{
    return box ? not_built_yet_widget_box_state(box) : -1;
}

int box_state(Gradio* box)
{
    return box ? not_built_yet_widget_box_state(box) : -1;
}

void set_box_state(Gcheckbox* box, int)
{
    if (box)
        not_built_yet_widget_box_state(box);
}

void set_box_state(Gradio* box, int)
{
    if (box)
        not_built_yet_widget_box_state(box);
}
