/*
 * Counts a base's aircraft by table row from the Mobile pool and finds the unit a reserve or
 * activate action would take. It also turns runway headings into designations, measures and draws
 * a site's supply gauge, keeps the shown-base selection valid, draws a window area on the hidden
 * page and builds small cached pictures. count_base_aircraft and the two unit finders share the
 * same air-of-side and sector tests and map types to rows through base_ac_row. gauge_of computes a
 * supply_gauge that draw_gauge and draw_gauge_scale then draw. A window_offpage is made before the
 * drawing and finished, or destroyed, after it.
 */
#include "views/site_figures.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "platform/fg.h"
#include "kit/helpers.h"
#include "kit/kit_globals.h"
#include "kit/widget.h"

// ---- Aircraft of a base ------------------------------------------------------

int base_first_ac_type(int side)
{
    // Example: side 1 with type 27 gives row 7 through base_ac_row.
    return side == 1 || side == 4 ? 20 : 0;
}

int base_ac_row_count(int side)
{
    return side == 1 || side == 4 ? 16 : 20;
}

int base_ac_row(int side, int type)
{
    const int row = type - base_first_ac_type(side);
    // Examples: for side 1, type 36 gives row 16, past the 16 rows, and type 5 gives -15, so both
    // give -1. For side 0, type 20 gives row 20, also -1.
    return row >= 0 && row < base_ac_row_count(side) ? row : -1;
}

namespace {

// Same sector means equal grid coordinates, not nearness.
bool in_sector_of(const FULL_MOBILE_TYPE& u, const Target_Site& s)
{
    return u.pilot.pos.x == s.pos.x && u.pilot.pos.y == s.pos.y;
}

bool air_of(const FULL_MOBILE_TYPE* u, const base& b)
{
    // Null entries of Mobile fail here, so the loops below need no null test of their own.
    return u != nullptr && u->medium == MEDIUM_AIR && u->allegiance == b.allegiance;
}

}  // namespace

base_aircraft count_base_aircraft(const base& b, bool free_reserves)
{
    base_aircraft c;
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (!air_of(u, b))
            continue;
        const int row = base_ac_row(b.allegiance, u->type);
        if (row < 0)
            continue;
        // Only serviceable aircraft homed at the base count in total, and of those only the ones
        // with mission -1 also count as available.
        if (u->status == UNIT_OK && homed_at(*u, b.site_id)) {
            ++c.total[row];
            if (u->mission == -1) {
                ++c.available[row];
                c.met[row] = true;
            }
        } else if (u->status == UNIT_RESERVED && in_sector_of(*u, b) && (!free_reserves || u->mission == -1)) {
            ++c.reserve[row];
            c.met[row] = true;
        }
    }
    return c;
}

FULL_MOBILE_TYPE* base_available_unit(const base& b, int type)
{
    for (int i = 0; i < Num_Mobiles; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        // Returns the first match in Mobile order, using the same tests that make a unit count as
        // available.
        if (air_of(u, b) && u->type == type && homed_at(*u, b.site_id) && u->status == UNIT_OK &&
            u->mission == -1)
            return u;
    }
    return nullptr;
}

FULL_MOBILE_TYPE* base_reserve_unit(const base& b, int type)
{
    for (int i = 0; i < Num_Mobiles; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        // Matches the reserves that count_base_aircraft counts with free_reserves set.
        if (air_of(u, b) && u->type == type && u->status == UNIT_RESERVED && in_sector_of(*u, b) &&
            u->mission == -1)
            return u;
    }
    return nullptr;
}

// ---- Runways -------------------------------------------------------------------

int runway_designation(int heading)
{
    // The heading comes from the target data unchecked: bring it into
    // 0..359 so the designation stays 1..18.
    heading %= 360;
    if (heading < 0)
        heading += 360;
    // Rounds half up. Example: 275 gives 27 + 1 = 28, less 18 is 10. 354 gives 35, which becomes
    // 17.
    int n = heading / 10 + (heading % 10 >= 5 ? 1 : 0);
    if (n >= 18)
        n -= 18;
    // Headings 0 to 4 and 180 to 184 reach 0 here and read as 18. Headings 355 to 359 give 36,
    // less 18 is 18.
    return n == 0 ? 18 : n;
}

// ---- Supply gauge ---------------------------------------------------------------

supply_gauge gauge_of(const Target_Site& s, int tall)
{
    supply_gauge g;
    // Capacities above 5000 are measured against 5000, so any supply beyond that fills the bar.
    g.cap = std::min(s.capacity, 5000);
    if (g.cap <= 0) {
        // A site without capacity has nothing to measure against: the
        // lowest bar.
        g.cap = 0;
        return g;
    }
    // The product is taken in long so tall * supply cannot overflow int. Example: tall 52, supply
    // 2500, cap 5000 gives 26. Supply above the scale clamps to tall, and zero or negative supply
    // clamps to 1.
    g.height = std::clamp(static_cast<int>(static_cast<long>(tall) * s.supply / g.cap), 1, tall);
    // The thresholds are truncated and the tests are strict. With cap 5000, high is 3200 and
    // medium 1000, so a supply of exactly 3200 reads Medium.
    const int high = static_cast<int>(0.64 * g.cap);
    const int medium = static_cast<int>(0.2 * g.cap);
    if (s.supply > high) {
        g.colour = 119;
        g.word = "High";
    } else if (s.supply > medium) {
        g.colour = 44;
        g.word = "Medium";
    }
    // A mark is drawn only when the maximum supply lies below the scale and its height falls
    // strictly between 1 and tall. Example: max_supply 2500, cap 5000, tall 52 gives a mark at 26.
    if (s.max_supply < g.cap) {
        const int m = static_cast<int>(static_cast<long>(tall) * s.max_supply / g.cap);
        if (m > 1 && m < tall)
            g.mark = m;
    }
    return g;
}

void draw_gauge(const supply_gauge& g, int left, int right, int bottom, int tall, int word_x)
{
    fg_setcolor(g.colour);
    // Fills rows bottom - height + 1 through bottom, so height 1 fills the bottom row alone.
    fg_clprect(left, right, bottom - g.height + 1, bottom);
    if (g.mark > 0 && g.mark < tall) {
        fg_setcolor(1);
        // The mark is drawn on the row where a bar of height mark would end.
        fg_move(left, bottom - g.mark + 1);
        fg_draw(right, bottom - g.mark + 1);
    }
    fgf_select(regsys);
    fgf_justify(-1, 0);
    print3d(word_x, bottom - g.height + 1, g.word, 1);
    // Justification goes back to (-1, 1) after the word; regsys stays selected.
    fgf_justify(-1, 1);
}

void draw_gauge_scale(const supply_gauge& g, int x, int top, int middle)
{
    fgf_select(tiny);
    fgf_justify(1, 0);
    printflat(x, top, std::to_string(g.cap).c_str(), 30);
    printflat(x, middle, std::to_string(g.cap / 2).c_str(), 30);
    // Restores the regular font and (-1, 1) justification for the caller's later text.
    fgf_justify(-1, 1);
    fgf_select(regsys);
}

// ---- The chosen airbase ------------------------------------------------------------

base* shown_base(base* const* table, int qty, int& subscript, int& site_id)
{
    // The stored site_id must still match the entry at subscript, so a table whose order or
    // contents changed is noticed and a new base is picked.
    const bool valid =
        subscript >= 0 && subscript < qty && table[subscript] != nullptr && table[subscript]->site_id == site_id;
    if (site_id == -1 || !valid) {
        int pick = -1;
        // The first pass looks for allegiance 0 and the second takes any non-null entry; each loop
        // stops once pick is set.
        for (int i = 0; i < qty && pick < 0; ++i)
            if (table[i] != nullptr && table[i]->allegiance == 0)
                pick = i;
        for (int i = 0; i < qty && pick < 0; ++i)
            if (table[i] != nullptr)
                pick = i;
        subscript = pick;
        // Both globals change together. With no non-null entry, both become -1 and null is
        // returned.
        site_id = pick < 0 ? -1 : table[pick]->site_id;
    }
    return subscript < 0 ? nullptr : table[subscript];
}

base* shown_airbase()
{
    return shown_base(Airbase, airbase_qty, GAB_Subscript, Global_Airbase);
}

// ---- Drawing unseen ------------------------------------------------------------------

window_offpage::window_offpage(int x1, int x2, int y1, int y2)
    : x1_(std::max(x1, 0)), x2_(std::min(x2, 639)), y1_(std::max(y1, 0)), y2_(std::min(y2, 399))
{
    // An area that is empty after clamping to the 640 x 400 screen leaves page_ at -1, so finish
    // does nothing.
    if (x1_ > x2_ || y1_ > y2_)
        return;
    // When drawing already goes to a page other than the visible one, the constructor leaves both
    // pages as they are.
    if (fg_getpage() != fg_getvpage())
        return;
    const int visual = fg_getvpage();
    // The other page is taken to be 1 - visual.
    page_ = 1 - visual;
    // The hidden area starts as a copy of the visible one, so the parts the caller does not redraw
    // stay as they were.
    fg_transfer(x1_, x2_, y1_, y2_, x1_, y2_, visual, page_);
    fg_setpage(page_);
}

void window_offpage::finish()
{
    // A second call, such as the destructor's after an explicit finish, does nothing.
    if (page_ < 0)
        return;
    const int visual = fg_getvpage();
    fg_setpage(visual);
    // The finished area is copied to the visible page at once, and page_ is reset so it is not
    // copied again.
    fg_transfer(x1_, x2_, y1_, y2_, x1_, y2_, page_, visual);
    page_ = -1;
}

// ---- Site state -------------------------------------------------------------------

const char* damage_state_word(int status)
{
    // Any status other than 1 or 2, including 0, reads "Destroyed".
    return status == 1 ? "Undamaged" : status == 2 ? "Damaged" : "Destroyed";
}

// ---- Pictures -----------------------------------------------------------------------

namespace {

// A picture drawn top row first, kept bottom row first as the kit wants.
struct picture {
    int w, h;
    std::vector<unsigned char> px;
    // Every pixel starts at 0, which is transparent.
    picture(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), 0) {}
    void set(int x, int y, int c)
    {
        // Writes outside the picture are ignored. Row y is stored at h - 1 - y, so the top row
        // drawn comes last in memory.
        if (x >= 0 && x < w && y >= 0 && y < h)
            px[static_cast<size_t>((h - 1 - y) * w + x)] = static_cast<unsigned char>(c);
    }
};

}  // namespace

const unsigned char* side_tiny(int side)
{
    // The side is clamped, so an allegiance below 0 uses side 0's dot and one above 5 uses side
    // 5's.
    static constexpr int centre[6] = {46, 40, 53, 15, 36, 44};
    static std::array<std::vector<unsigned char>, 6> dots;
    side = std::clamp(side, 0, 5);
    // Each side's dot is built on its first request: nine bytes of 16 with index 4, the centre, in
    // the side's colour. The pattern is symmetric, so row order does not matter.
    if (dots[side].empty()) {
        dots[side].assign(9, 16);
        dots[side][4] = static_cast<unsigned char>(centre[side]);
    }
    return dots[side].data();
}

const unsigned char* site_marker()
{
    // The picture is built once, on the first call, and the returned pointer stays valid
    // afterwards.
    static const std::vector<unsigned char> px = [] {
        picture p(9, 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool ring = x == 0 || y == 0 || x == 8 || y == 8;
                // A transparent cross in the middle lets the site's dot show.
                const bool hole = (x == 4 && y >= 3 && y <= 5) || (y == 4 && x >= 3 && x <= 5);
                // The border ring is 16, the central plus sign is 0 (transparent) and the rest is
                // 40.
                p.set(x, y, ring ? 16 : hole ? 0 : 40);
            }
        return p.px;
    }();
    return px.data();
}

const unsigned char* norunway()
{
    static const std::vector<unsigned char> px = [] {
        picture p(27, 27);
        // Two diagonal bars five pixels wide: filled in 4, outlined in 39.
        auto on_bar = [](int x, int y) { return std::abs(x - y) <= 2 || std::abs(x + y - 26) <= 2; };
        for (int y = 0; y < 27; ++y)
            for (int x = 0; x < 27; ++x) {
                if (!on_bar(x, y))
                    continue;
                // A bar pixel is an edge when any of its four neighbours is off both bars or when
                // it lies on the picture's border.
                const bool edge = !on_bar(x - 1, y) || !on_bar(x + 1, y) || !on_bar(x, y - 1) ||
                                  !on_bar(x, y + 1) || x == 0 || y == 0 || x == 26 || y == 26;
                p.set(x, y, edge ? 39 : 4);
            }
        return p.px;
    }();
    return px.data();
}

void draw_centred(const unsigned char* pic, int w, int h, int cx, int cy)
{
    // The cursor goes to the picture's lower-left corner. Example: a 9 x 9 picture at (100, 50)
    // moves to (96, 54) and covers columns 96 to 104 and rows 46 to 54.
    fg_move(cx - w / 2, cy + h / 2);
    fg_clpimage(pic, w, h);
}
