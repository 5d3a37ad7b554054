// The hooks through which the window system reaches the contents of a window
// kind. Each window points at its kind's table, which the program attaches at
// start-up; a hook left empty does nothing. A table that is all empty stands
// for a kind whose contents are not built: its window shows the content area
// filled with colour 249 inside the frame, and nothing else.
#pragma once

class mwindow;

struct window_contents {
    // Makes the kind's widgets into the window's widget lists and box arrays
    // at set-up, with the regular font selected.
    void (*create)(mwindow& win) = nullptr;
    // Places the widgets for the window's current geometry, before each
    // drawing of a window that is not minimised.
    void (*place)(mwindow& win) = nullptr;
    // The fixed contents, drawn once into the static picture, after the
    // content area has been filled with colour 249.
    void (*draw_fixed)(mwindow& win) = nullptr;
    // The changing contents; the mode as the contents drawing is given it.
    void (*draw_changing)(mwindow& win, int mode) = nullptr;
    // A click at x, y inside the contents of the front window; the result as
    // the contents click entries give it.
    int (*click)(mwindow& win, int x, int y) = nullptr;

    // Mission lists: the filter, list area, sort and mission buttons made at
    // set-up; the rows rebuilt from the side filter; the rows painted; the
    // buttons enabled for the selection; the first `count` rows ordered by a
    // sort mode (0 to 3).
    void (*list_setup)(mwindow& win) = nullptr;
    void (*reset)(mwindow& win) = nullptr;
    void (*fill_missions)(mwindow& win) = nullptr;
    void (*vrfy_buttons_able)(mwindow& win) = nullptr;
    void (*sort_missions)(mwindow& win, int mode, int count) = nullptr;

    // Theatre Map: the routes and icons brought up to date before its view
    // of the source picture is pasted.
    void (*update_map)(mwindow& win, int mode) = nullptr;
};

// The table of a kind whose contents are not built.
inline constexpr window_contents empty_contents{};
