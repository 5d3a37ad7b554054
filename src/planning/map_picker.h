// The frame the new-mission map pickers share: the whole screen saved and
// put back exactly, a fixed unzoomed political map with a title panel and
// OK / Cancel, the modal loop over mouse and keys, the choice of one site
// among offered sites, the movable point marker with the screen block under
// it, the information panel and the tally of units. Each picker gives its
// map origin (the air picker's map stands one pixel right of the sea and
// ground pickers'), its texts, its offers and its panel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/plan_types.h"
#include "model/site.h"
#include "kit/button.h"
#include "kit/modal.h"

class Target_Site;

// The point that stands for an enemy mission in the attack pickers: its
// first member's first waypoint, or, from three waypoints on, the midpoint
// of the second and the third (rounded down). False without a waypoint.
bool typical_point(FULL_WYPT_TYPE* const* w, int count, int* x, int* y);

// An enemy mission's area offered by an attack pick: its zone record
// (centred on the mission's typical point) and the mission's number.
struct area_marker {
    miss_zone zone;
    int number;
};

// A site's status line of the pickers' panels: "STATUS: UNDAMAGED" (1),
// "STATUS: DAMAGED" (2), else outside the theatre (in the configured
// spelling).
const char* site_status_text(int status);
// "SUPPLY: HIGH" above 2800, "SUPPLY: MEDIUM" above 1000, else "SUPPLY: LOW".
const char* site_supply_text(int supply);

class map_picker {
public:
    // origin_x: the screen column of map sector x 0 (115 or 116); the map
    // frame stands 5 pixels left of it.
    explicit map_picker(int origin_x);
    ~map_picker();
    map_picker(const map_picker&) = delete;
    map_picker& operator=(const map_picker&) = delete;

    // Geometry (screen pixels).
    int origin_x;
    int frame_x;
    int map_left, map_right, map_top = 24, map_bottom = 384;
    int cap_left, cap_top = 9, cap_w = 0, cap_h = 0;
    int cap_right() const { return cap_left + cap_w; }
    int cap_bottom() const { return cap_top + cap_h; }
    int cap_mid() const { return cap_left + cap_w / 2; }

    // A theatre position's screen point and back (the map area's points
    // only give sectors 0..399 x 0..360).
    int screen_x(int sector_x) const { return sector_x + origin_x; }
    int screen_y(int sector_y) const { return map_bottom - sector_y; }
    int sector_x(int sx) const { return sx - origin_x; }
    int sector_y(int sy) const { return map_bottom - sy; }
    bool in_map(int sx, int sy) const;
    bool over_caption(int sx, int sy) const;

    // Saves the whole screen and starts drawing out of sight. False (after
    // "Not enuf mem for tempbuff.") when the buffer cannot be had.
    bool save_screen();
    // Draws the map frame and picture, the titled caption of width w and
    // height h, the joining lines, OK and Cancel and the two prompt lines at
    // line1_y and line2_y; ends clipped to the map area.
    // first_layer, when given, draws right after the map picture, under the
    // caption.
    void draw_frame(const char* title, int w, int h, const char* line1, const char* line2, int line1_y,
                    int line2_y, const std::function<void()>& first_layer = nullptr);
    // Makes the drawn page visual and readies the loop.
    void show_drawn();
    // Puts the whole screen back (clip to the screen, cursor hidden), and
    // releases the marker buffer.
    void restore_screen();

    // The loop: refresh() when `refresh` is set, then one left press goes
    // to OK, Cancel or click(x, y); keys: Enter OK, Esc Cancel, Alt+7 a
    // screen shot. OK and Enter are refused with a beep while can_accept()
    // says no. Result 1 (OK) or -1 (Cancel).
    bool refresh = true;
    int run(const std::function<void()>& do_refresh, const std::function<void(int, int)>& click,
            const std::function<bool()>& can_accept);

    // The first offered site (from `from`, wrapping once to the start when
    // wrap is set) whose icon lies under (x, y) and that is not the selected
    // one; -1 when none.
    static int site_under(const std::vector<Target_Site*>& sites, int from, bool wrap, int x, int y);
    // Makes sites[i] the selected one: every selected offered site is drawn
    // plain, this one selected; its position is copied to *pos.
    void select_site(std::vector<Target_Site*>& sites, int i, THR_POS_TYPE* pos);
    // Draws a site's icon on this map.
    void draw_site(Target_Site* s) const;
    // Clears the selection flag of every offered site.
    static void clear_marks(std::vector<Target_Site*>& sites);

    // Makes markers[i] the active area: every active one is drawn plain
    // again (its block put back), the block under markers[i] is saved and
    // it is drawn active; *pos takes its centre's sectors, counted from
    // screen column x_origin.
    void activate_marker(std::vector<area_marker>& markers, size_t i, int x_origin, THR_POS_TYPE* pos);

    // The point marker's block: saving the 49 x 49 pixels around (x, y),
    // and putting them back.
    void save_block(int x, int y);
    void restore_block();
    bool block_saved() const { return block_x_ != 0 || block_y_ != 0; }

    // The square marker of a free point at (x, y): two boxes (colour 249,
    // then 4), kept off the caption (drawn twice, clipped either side, near
    // its lower-right corner). Ends clipped to the map area.
    void draw_box_marker(int x, int y);

    // The panel: fills the rectangle with colour 174 and prints left-aligned
    // raised lines in the tiny font.
    struct panel_line {
        int x, y;
        std::string text;
    };
    void draw_panel(int x1, int x2, int y1, int y2, const std::vector<panel_line>& lines);

    // The tally of units by type for the panel: the units for which counts
    // holds and whose status passes the reserve rule, as (count, upper-cased
    // short name) of each type with units, in type order.
    static std::vector<std::pair<int, std::string>> tally(
        const std::function<bool(const class FULL_MOBILE_TYPE*)>& counts,
        const std::function<const char*(int)>& short_name);

    // The tally's panel lines: from line position `start`, while below
    // `limit`, the position steps down 9 pixels (8 when more than 10 types
    // have units) and "count NAME" (with "s" for more than one when plural)
    // is printed there at x; "NO UNITS" at (x, none_y) when nothing was.
    static void tally_lines(std::vector<panel_line>& lines, const std::vector<std::pair<int, std::string>>& t,
                            int x, int start, int limit, bool plural, int none_y);

    Button ok, cancel;

    // Open water at theatre sector (x, y): the pixel at column x, row
    // 400 - y of "MAP_ABST.PCX" has colour 15. A point outside the picture,
    // or without the picture, is not open water. The picture is decoded
    // once and kept; forget_water_mask drops it (tests).
    static bool open_water(int x, int y);
    static void forget_water_mask();

private:
    SavedArea screen_;
    UnseenDrawing* unseen_ = nullptr;
    std::vector<uint8_t> block_;
    int block_x_ = 0, block_y_ = 0;
};
