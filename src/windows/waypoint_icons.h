// Waypoint icons: the small numbered tile of each waypoint that the Theatre
// Map or the Mission Profile shows. Icons come from two fixed pools, one per
// window, and are handed out afresh each time the routes are painted; the
// icons in use are linked in their window's list (wpt_mp_start / wpt_mp_end
// for the map, wpt_pr_start / wpt_pr_end for the profile), newest last.
#pragma once

#include "model/lists.h"
#include "model/plan_types.h"
#include "windows/map_coords.h"

class mwindow;
class flight;
class group;

// 0 nothing, 1 dimmest, 2 dim, 3 bright, 4 highlighted.
enum icon_brightness { ICN_NONE = 0, ICN_DIMMEST = 1, ICN_DIM = 2, ICN_BRIGHT = 3, ICN_HIGHLIGHT = 4 };

class wpt_icn : public dblink {
public:
    wpt_icn() = default;
    wpt_icn(flight* f, FULL_WYPT_TYPE* w, mwindow* win) { initialize(f, w, win); }
    wpt_icn(group* g, FULL_WYPT_TYPE* w, mwindow* win) { initialize(g, w, win); }
    ~wpt_icn() override = default;

    void initialize(flight* f, FULL_WYPT_TYPE* w, mwindow* win);
    void initialize(group* g, FULL_WYPT_TYPE* w, mwindow* win);
    // Links the icon into its window's list, both brightnesses 0, in use.
    void initialize();
    // Unlinks the icon and marks it free.
    void release();
    int get_initialized() const { return initialized; }

    // The float screen point of the waypoint: on the map its fractional
    // position, in the profile its time and altitude (axis from window x + 35).
    flt_coord get_screenpos_flt() const;
    // On the map the point of the waypoint's sectors alone, truncated; in
    // the profile the float point truncated.
    coord get_screenpos() const;
    int get_screenx() const { return get_screenpos().x; }
    int get_screeny() const { return get_screenpos().y; }
    float get_screenx_flt() const { return get_screenpos_flt().x; }
    float get_screeny_flt() const { return get_screenpos_flt().y; }

    // Draws on the screen (b 0 draws and records nothing).
    void show(icon_brightness b);
    void show() { show(ICN_NONE); }
    // Draws into the window's source image (b 0 does nothing); 4 pastes the
    // bright tile.
    void paste(icon_brightness b);
    void paste() { paste(ICN_DIM); }
    void hide() { shown = pasted = ICN_NONE; }
    void save_background();
    void erase();
    int get_strike() const;

    // Mouse: a map icon is hit within 5 pixels while the left or right
    // button is down (and becomes hoticn); a profile icon within 5 across and
    // 12 above while the left button is down.
    int hit(int x, int y);
    int hit();
    // Profile icons of flights: the waypoint's time and altitude from a
    // mouse point.
    void screenpos_2_wypt(int x, int y);
    // Waits for every button's release and opens the waypoint's details.
    void show_details();
    void hide_details() {}
    void translate() {}
    // The details pop-up of this icon's waypoint.
    void details_react();
    void update_icons(missmedium, int, int, void*, map_plot_type) {}

    // The medium of the icon's route: 0 air, 1 ground, 2 sea.
    int medium() const;
    // The waypoint's index in its route, kept within the tile sets (0 to 29).
    int tile_index() const;

    int kind = 0;  // 1 a flight's waypoint, 2 a group's
    void* owner = nullptr;
    FULL_WYPT_TYPE* waypoint = nullptr;
    mwindow* window = nullptr;
    int saved_x = 0, saved_y = 0;
    int shown = ICN_NONE;
    int pasted = ICN_NONE;
    signed char initialized = 0;
    unsigned char background[130] = {};

    flight* owner_flight() const { return kind == 1 ? static_cast<flight*>(owner) : nullptr; }
    group* owner_group() const { return kind == 2 ? static_cast<group*>(owner) : nullptr; }

    // The waypoint of the map icon last hit with a mouse button.
    static FULL_WYPT_TYPE* hoticn;
};

inline constexpr int MAX_MAP_WICONS = 540;
inline constexpr int MAX_PROF_WICONS = 180;
extern wpt_icn wicon_mp[MAX_MAP_WICONS];
extern int ttl_mp_wicon;
extern wpt_icn wicon_pr[MAX_PROF_WICONS];
extern int ttl_pr_wicon;

// The next free icon of the map (window 0) or profile (1) pool, raising its
// count; null once the pool is used up, which is said once on standard
// error until the pool is released again.
wpt_icn* next_wicon(int window);

// Walks a window's icon list from its end (newest, on top) towards its start.
template <class F>
void for_icons_from_end(int window, F&& f)
{
    for (dblink* d = window == 0 ? wpt_mp_end : wpt_pr_end; d != nullptr; d = d->prev)
        if (f(static_cast<wpt_icn*>(d)))
            return;
}
