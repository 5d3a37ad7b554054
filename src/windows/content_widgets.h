// The widgets each window kind owns, made once at set-up by the kind's
// contents (at (0, 0) unless a place is given) and placed when the window is
// drawn. Within each list they stand in the order the kind makes them; the
// box arrays of the window (cat_boxes, level_boxes, alleg_boxes, side_boxes,
// sort_boxes) hold the check boxes and radio buttons that the desktop file
// keeps.
#pragma once
#include "windows/mwindow.h"

#include <memory>
#include <vector>

class Button;
class Panel;
class CountBox;
class Dropbox;
class Gstring;
class Gradio;
class Gcheckbox;
class minicheckbox;

struct kind_widgets {
    std::vector<std::unique_ptr<Panel>> panels;
    std::vector<std::unique_ptr<Button>> buttons;
    std::vector<std::unique_ptr<CountBox>> counters;
    std::vector<std::unique_ptr<Dropbox>> drop_lists;
    std::vector<std::unique_ptr<Gstring>> text_fields;  // pairs: 16 then 8 characters
    std::vector<std::unique_ptr<Gradio>> radios;        // radios outside the box arrays
    std::vector<std::unique_ptr<minicheckbox>> minichecks;
    std::vector<std::unique_ptr<Gradio>> box_radios;    // owners of the box arrays' radios
    std::vector<std::unique_ptr<Gcheckbox>> box_checks; // owners of side_boxes
    std::vector<int> heap_ints;                         // Supply: one per allegiance

    kind_widgets();
    ~kind_widgets();
};
