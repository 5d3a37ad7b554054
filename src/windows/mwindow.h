// The desktop window: one mwindow object per slot of the window table, 17 in
// all, made once at start-up and never destroyed. A window's index in
// `Window` is its window number, which is also its kind.
#pragma once

#include <cstdint>

#include "model/plan_types.h"
#include "kit/requests.h"
#include "windows/window_contents.h"

constexpr int NUM_WINDOWS = 17;

// The desktop picture "korvann.pcx" in its virtual buffer (-1 none), the
// map colour of each side, and the sides the displays must not show (non-zero
// for a hidden side; the display options set them).
extern int pcx_handle;
extern int alleg_clr[6];
extern int Hide_Allegiance[6];

class Button;
class Panel;
class Gcheckbox;
class Gradio;
class CountBox;
class Dropbox;
class Gstring;
class minicheckbox;
class Target_Site;
struct kind_widgets;


inline constexpr int BACK_LEVEL = 17;  // focus level of closed and minimised windows

// States of a window (and of its menu item): -1 not in use, 0 closed, 1 open.
inline constexpr menu_active WIN_NOT_IN_USE = inactive;
inline constexpr menu_active WIN_CLOSED = active;
inline constexpr menu_active WIN_OPEN = selected;

// React codes of the frame input.
enum react_codes {
    RC_NOTHING = 0,
    RC_RESIZE = 1,
    RC_MAXIMISE = 2,
    RC_MINIMISE = 3,
    RC_MOVE = 4,
    RC_HTHUMB = 9,
    RC_VTHUMB = 10,
    RC_CONTENTS = 12,
    RC_ZOOM_IN = 13,
    RC_ZOOM_OUT = 14,
    RC_CLOSE = 15,
};

class mwindow {
public:
    mwindow();
    virtual ~mwindow();
    mwindow(const mwindow&) = delete;
    mwindow& operator=(const mwindow&) = delete;

    // Set-up of an empty slot (win_number -1) or of a normal window.
    int init(int x, int y, int w, int h, int scrollable, const char* image, int win_number,
             int scroll_x, int scroll_y, const char* title, const char* bkgrnd_file,
             const char* spare_file);
    // Set-up of a mission-list window (kinds 3, 4, 5).
    int init(int x, int y, int w, int h, int first_row, const char* title, int win_number,
             int* counts, const char* bkgrnd_file, const char* spare_file);

    // Frame drawing.
    int retitle() { return retitle(0); }
    int retitle(int unclipped);
    void draw_corners() { draw_corners(0); }
    void draw_corners(int place_only);
    int movebars(int mode) { return movebars(mode, 0); }
    int movebars(int mode, int full);
    void push_corner(int) {}
    void unpush_corner(int);

    // Frame input.
    int hit(int x, int y) const;
    int react(int raised_now);
    void clear_buttons();

    // Window manager.
    void set_active(menu_active s);
    int clearview() const;
    int are_you_obscuring_me(int i) const;
    int totally_obscured() const;
    // 1 when the window is not open, or when open windows in front of it
    // cover the whole of what its drawing paints: the content area with its
    // frame, or its box while it is minimised; else 0.
    int frame_obscured() const;
    void save_bkgrnd() {}
    int erase() { return 0; }
    int erase(int, int) { return 0; }

    // Picture caches.
    int write_pcx(int mode);
    int show_pcx(int mode);
    int read_pcx() { return 1; }
    int update_graphic();          // guarded entry to the contents drawing
    int update_graphic(int mode);  // the contents drawing of the window's kind

    // Drawing sequence of one window.
    int draw(int mode);

    // Contents click entries.
    int mission_inside_react(int x, int y);
    int normal_inside_react_1(int x, int y);
    int normal_inside_react_2(int x, int y);

    // The kind's contents hooks that the window system calls; each does
    // nothing when the kind's table leaves it empty.
    // The Theatre Map brought up to date (windows/route_drawing.cpp):
    // emphasis 0 shows no route, -1 the selection, 1, 2 or 3 the selection
    // with the selected flight, sea group or ground group emphasised; force
    // rebuilds the source image. 1, or 0 for any other window.
    int update_map(int emphasis, int force);
    int update_map() { return update_map(-1, 0); }
    int update_map(int emphasis) { return update_map(emphasis, 0); }
    // The routes' show states set as update_map sets them, without drawing.
    int update_show_mes(int emphasis);
    void fill_missions();
    void vrfy_buttons_able();
    void sort_missions(int mode, int count);
    void reset_list();
    // A mission list's sort mode: the index (0 to 3) of its first chosen
    // sort button, -1 when none is chosen.
    int Get_Sortmode() const;

    // Hooks.
    int special_act(int choice, int mission, int index);
    void special_validate(int side);
    int reserve_func0(int) { return 1; }
    int reserve_func1(int) { return 1; }
    void reserve_func2(int) {}

    // Theatre map source image.
    int stuff_vb();
    int stuff_n_rescale(float zoom, int x, int y);
    void refresh_sourceimage();
    void repaint();
    // The Theatre Map's overlays painted into its source image (1 painted,
    // 0 nothing painted) and its scale bar, drawn when off is 0.
    int update_pasted_background();
    int show_scale(int off);
    // Draws nothing; nothing calls it.
    int show_occupation(int) { return 1; }
    void reload_sourceimage(int) {}
    int rescale(float, int, int) { return 1; }

    // Minimises the window into its box along the bottom edge (shared by the
    // frame input and the drawing sequence).
    void minimise_to_box();
    // Minimises the window as its "_" button does: the Theater Map first
    // forgets its waypoint icons, then the window becomes its box at the
    // back level, marked for redrawing, and a rebuild is asked for.
    void minimise();
    // Brings a minimised window back to its saved geometry.
    void restore_from_box();
    // The title as the minimised box shows it (short_title).
    void cut_short_title();

    // Fields, in the order of the window object.
    char pcx_header[128] = {};
    char image_name[80] = {};
    int scrollable = 0;
    int title_len = 0;
    char title[24] = {};
    char short_title[24] = {};
    float zoomfactor = 1.0f;
    int zoom_int = 0;
    int win_type = -1;
    int scroll_x = 0, scroll_y = 0;
    int h = 0, w = 0, x = 0, y = 0;
    int frame_w = 0, frame_h = 0;
    signed char win_number = -1;
    int src_size = 0;
    int src_vb = -1;
    rect outer{-1, -1, -1, -1};
    int cache_vb = -1;
    int img_w = 0, img_h = 0;
    int pcx_status = 0;
    int pcx_minx = 0, pcx_maxx = 0, pcx_miny = 0, pcx_maxy = 0;
    int drawn_once = 0;
    char bkgrnd_file[260] = {};
    uint8_t redraw_flag = 1;
    char spare_file[260] = {};
    int last_code = 0;
    int hthumb_len = 0, hthumb_pos = 0, vthumb_len = 0, vthumb_pos = 0;
    int minimized = 0;
    menu_active state = WIN_NOT_IN_USE;
    int focus_level = BACK_LEVEL;
    int has_bkgrnd2 = 0;
    char bkgrnd2_name[80] = {};
    int saved_x = 0, saved_w = 0, saved_y = 0, saved_h = 0;
    int vis_w = 0, vis_h = 0;
    Panel* main_panel = nullptr;
    int filt_x = 0, filt_y = 0;
    int list_count = 0, list_shown = 0, list_first = 0, list_sel = 0;
    Button* max_btn = nullptr;
    Button* min_btn = nullptr;
    Button* close_btn = nullptr;
    Button* resize_btn = nullptr;
    Button* down_btn = nullptr;
    Button* up_btn = nullptr;
    Button* left_btn = nullptr;
    Button* right_btn = nullptr;
    Button* feature_btn = nullptr;
    Button* zoomin_btn = nullptr;
    Button* zoomout_btn = nullptr;
    Gradio* cat_boxes[6] = {};
    Gradio* level_boxes[4] = {};
    Gradio* alleg_boxes[6] = {};
    Gcheckbox* side_boxes[6] = {};
    Gradio* sort_boxes[4] = {};
    int zoom_jump[2] = {0, 0};
    int icon_slot = 0;

    // The other widgets of the window's kind.
    kind_widgets* widgets = nullptr;
    // The hooks of the window's kind (attached by the program at start-up).
    const window_contents* contents = &empty_contents;

    // Content state kept for the contents drawing of some kinds.
    int oob_cells[3][7] = {};  // Order of Battle; its first cell also Site Status
    Target_Site* vctry_site = nullptr;

    static int last_alg_displyd;  // kept by the Flight Control contents

private:
    void setup_empty_slot();
    // Frame input: the frame part hit by a press on a normal window, on a
    // mission list, or in the Theatre Map's contents, as a react code; the
    // map-feature button; the work a react code asks for.
    int normal_frame_code();
    int list_frame_code();
    int map_click_code();
    // The maximise (when allowed), minimise and close buttons: the code of
    // the one hit, else RC_NOTHING.
    int corner_button_code(bool may_maximise);
    // The title bar left of the buttons, or the left frame: the window moves.
    bool on_move_edge(int px, int py) const;
    int react_feature();
    int act_on(int code, int raised_now);
    void react_zoom(int code);
    int react_keys();
    void react_resize();
    void react_maximise();
    void react_move();
    int react_thumb(int code);
    void page_step(int bar);
    int finish(int code);
};

// Set when the Supply window must recompute its picture at its next drawing.
extern int sply_occs_nd_updt;

// The window table and the memory the windows own, indexed by window number.
extern mwindow* Window[NUM_WINDOWS];
extern char* winbuffer[NUM_WINDOWS];     // source pictures
extern char* image_holder[NUM_WINDOWS];  // cached pictures
extern int wwsize;                       // size of the buffer being defined

// Slot geometry of the minimised boxes along the bottom edge; every slot has
// a place of its own, six to a row, rows 17 pixels apart.
coord minimised_box_place(int slot);

// The content size of a non-scrollable kind (false for the Theatre Map, the
// mission lists and empty slots).
bool natural_size(int kind, int* w, int* h);

// ---- Window manager ----
int screen_rebuild();
// The desktop's top line on the drawing page, over the desktop picture: the
// mission file's name in simulator-mission mode, the campaign's clock
// ("DAY n   HOUR hh:00") in campaign mode, nothing in no mode. Every whole
// drawing of the desktop draws it.
void draw_top_line();
void Rotate_Windows(int direction);
void Close_Window();
void Close_All_Windows();
void Maximize_Window();
void Minimize_Window();
// Raises an open window to the front: every open window in front of it moves
// one level back, and the one that arrives at level 2 gets its title redrawn
// in the inactive style.
void raise_window(mwindow& win);
// The front window (open, at level 1, lowest window number), or null.
mwindow* front_window();

