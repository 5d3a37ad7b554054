// Makes a window kind's widgets into its widget lists: each at (0, 0)
// unless a place is given, to be placed when the window is drawn.
#pragma once

#include "kit/countbox.h"
#include "windows/content_widgets.h"

class Button;
class Gcheckbox;
class Gradio;
class mwindow;

struct widget_maker {
    mwindow& win;
    kind_widgets& k;

    void panel(int w, int h, int colour, int raised = 0, int px = 0, int py = 0);
    Button* button(const char* text, int face = 249, int bx = 0, int by = 0);
    void picture_button(const unsigned char* picture, int w, int h);
    // A counter; a minimum below 0 leaves the counter's own.
    void counter(int one_based, const char* label, unsigned long maximum, countbox_types kind,
                 int colour, int minimum = -1);
    void drop_list(const char* label, int colour, int count, const char* const* items);
    // A radio button kept in one of the window's box arrays.
    Gradio* box_radio(const char* label, int background = -1);
    // A radio button of the kind's own.
    Gradio* radio(const char* label, int background = -1);
    // A check box kept in side_boxes.
    Gcheckbox* side_box(const char* label, int background);
    // The six allegiance radio buttons (alleg_boxes).
    void alleg_boxes(int background = -1);
};

// The maker for the window's widget lists.
widget_maker make_widgets(mwindow& win);

// Checks radio button `chosen` of a set of n and unchecks the others, each
// drawn where its state changes.
void check_alone(Gradio* const* boxes, int n, int chosen);
