// The hooks through which the window system reaches the contents of a window
// kind. Each window points at its kind's table, which the program attaches at
// start-up; a hook left empty does nothing. A window given the empty table
// shows its content area filled with colour 249 inside the frame, and
// nothing else.
#pragma once

class mwindow;
class flight;
class group;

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
    // Whether what draw_changing just drew is the window's picture to keep.
    // A kind that has only drawn its empty state (nothing selected to show)
    // answers false: the picture is not cached and the window stays marked,
    // so that it is drawn afresh next time. Left empty: always kept.
    // A kind whose figures are counted from the plan on every drawing (units,
    // supplies, missions) takes picture_drawn_afresh: a change made anywhere
    // else then shows the next time the window is drawn.
    bool (*picture_kept)(const mwindow& win) = nullptr;
    // A click at x, y inside the contents of the front window. A mission
    // list's result is its click entry's; a normal window's block returns
    // click_finished when it is done (the entry then waits for the left
    // button's release and gives 1), any other value returns at once.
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

    // The Mission Profile: paints flight f into the window's memory picture,
    // or drags its selected waypoint when drag is set (the profile's part of
    // flight::Show).
    void (*show_flight)(mwindow& win, flight& f, int drag, int follow, int quiet) = nullptr;
};

// The picture_kept of a kind that counts its figures afresh at every
// drawing: no picture is kept, and the window always draws its contents.
inline bool picture_drawn_afresh(const mwindow&)
{
    return false;
}

// The table of a window that has no contents of its own.
inline constexpr window_contents empty_contents{};

// A normal window's click block that has done its work.
inline constexpr int click_finished = -1;

// The selection as it stood when a click reached a normal window's contents,
// so that its block can tell afterwards whether the click changed it. The
// pointers are null when no mission of that medium is selected.
struct selection_snapshot {
    int air_wypt = 0, air_mission = -1, air_flight = 0, air_subscript = -1;
    int sea_wypt = 0, sea_mission = -1, sea_group = 0, sea_subscript = -1;
    int grd_wypt = 0, grd_mission = -1, grd_group = 0, grd_subscript = -1;
    flight* air_flt = nullptr;
    group* sea_grp = nullptr;
    group* grd_grp = nullptr;
};
extern selection_snapshot click_selection;

// 1 when f is the player's flight: its index in its mission and its
// mission's number are the player's; else 0.
int is_player_flight(const flight* f);
