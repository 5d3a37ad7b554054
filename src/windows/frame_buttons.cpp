#include "windows/frame_buttons.h"

#include <cstdio>

// PLACEHOLDER: the widget kit is not built yet, so no window has frame
// buttons (every pointer is null). Replace by the buttons' own operations.
static void not_built_yet_frame_button(const char* what)
{
    std::fprintf(stderr, "PLACEHOLDER frame button %s: widget kit not built yet\n", what);
}

int fbtn_hit(Button* b)
{
    if (b)
        not_built_yet_frame_button("hit");
    return 0;
}

int fbtn_react(Button* b)
{
    if (b)
        not_built_yet_frame_button("react");
    return 0;
}

void fbtn_press(Button* b)
{
    if (b)
        not_built_yet_frame_button("press");
}

void fbtn_show(Button* b)
{
    if (b)
        not_built_yet_frame_button("show");
}

int fbtn_is_pressed(Button* b)
{
    if (b)
        not_built_yet_frame_button("is_pressed");
    return 0;
}

void fbtn_repos(Button* b, int, int)
{
    if (b)
        not_built_yet_frame_button("repos");
}
