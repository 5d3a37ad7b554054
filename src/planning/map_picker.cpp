/*
 * Runs the modal map picks of the new-mission wizards. save_screen copies the screen and starts
 * drawing out of sight, draw_frame paints the map, caption and buttons, and show_drawn reveals
 * them. run then loops over mouse and keys until OK or Cancel, and restore_screen puts the saved
 * screen back. Site selection, the 49-pixel block under a marker, the water mask and the unit
 * tally work in between. Most drawing steps widen the clip to the whole screen and narrow it back
 * to the map area, which is the state callers' clicks and drawing expect.
 */
#include "planning/map_picker.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "files/config_file.h"
#include "model/enums.h"
#include "model/lists.h"
#include "model/site.h"
#include "model/units.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/picture_files.h"
#include "kit/widget.h"

namespace {
// The side of the square saved under a marker: 24 pixels either side of its centre plus the centre
// column or row.
constexpr int BLOCK = 49;
constexpr int PANEL_COLOUR = 174;
}  // namespace

// The map spans 400 columns from the origin, the frame starts 5 pixels left of it and the caption
// starts at the frame. With origin 115 the map covers columns 115..514 and the frame starts at
// 110.
map_picker::map_picker(int ox)
    : origin_x(ox), frame_x(ox - 5), map_left(ox), map_right(ox + 399), cap_left(ox - 5)
{
}

map_picker::~map_picker()
{
    // unseen_ is only created by save_screen; deleting a null pointer does nothing.
    delete unseen_;
}

bool map_picker::in_map(int sx, int sy) const
{
    return sx >= map_left && sx <= map_right && sy >= map_top && sy <= map_bottom;
}

bool map_picker::over_caption(int sx, int sy) const
{
    return sx >= cap_left && sx <= cap_right() && sy >= cap_top && sy <= cap_bottom();
}

bool map_picker::save_screen()
{
    // On failure nothing else is allocated, so unseen_ stays null, which show_drawn checks.
    if (!screen_.save(0, 0, fg_getmaxx(), fg_getmaxy())) {
        std::printf("Not enuf mem for tempbuff.\n");
        std::fflush(stdout);
        return false;
    }
    block_.assign(static_cast<size_t>(BLOCK) * BLOCK, 0);
    unseen_ = new UnseenDrawing();
    return true;
}

void map_picker::draw_frame(const char* title, int w, int h, const char* line1, const char* line2,
                            int line1_y, int line2_y, const std::function<void()>& first_layer)
{
    cap_w = w;
    cap_h = h;
    // The frame, the caption and the buttons stand outside the map area, so drawing starts with
    // the whole screen as the clip.
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    set_mouse(0);

    Bevel frame;
    frame.init(frame_x, 19, 409, 370, 1);
    frame.show();
    fg_move(origin_x, map_top);
    showpcx("POLIMAP5.PCX", 3);
    // The first layer is clipped to the map area and drawn before the caption, so the caption
    // covers it.
    if (first_layer) {
        fg_setclip(map_left, map_right, map_top, map_bottom);
        first_layer();
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    }

    Bevel caption;
    caption.init(cap_left, cap_top, cap_w, cap_h, 1, title);
    caption.show();

    // Where the caption overlaps the map frame, three short lines mend the
    // two frames' edges.
    fg_setcolor(25);
    fg_move(frame_x, cap_bottom());
    fg_draw(frame_x, cap_bottom() - 1);
    fg_setcolor(200);
    fg_move(cap_right(), 19);
    fg_draw(cap_right(), 19 + 5);
    fg_move(frame_x + 1, cap_bottom());
    fg_draw(frame_x + 1 + 5, cap_bottom());

    fgf_select(regsys);
    ok.init(cap_mid() - 55, cap_bottom() - 21, " OK ", 0);
    cancel.init(cap_mid() - 5, cap_bottom() - 21, " Cancel ", 0);
    ok.show();
    cancel.show();

    fgf_select(regsys);
    fgf_justify(0, 0);
    print3d(cap_mid(), line1_y, line1, 1);
    print3d(cap_mid(), line2_y, line2, 1);
    // Ends clipped to the map area, the state run and the callers' click handlers rely on.
    fg_setclip(map_left, map_right, map_top, map_bottom);
}

void map_picker::show_drawn()
{
    if (unseen_ != nullptr)
        unseen_->show();
    flushkey();
    fgf_select(regsys);
    fg_setclip(map_left, map_right, map_top, map_bottom);
}

void map_picker::restore_screen()
{
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    set_mouse(0);
    screen_.restore();
    set_mouse(1);
    // An empty block_ and a zero position make block_saved() false, so restore_block does nothing
    // until the next save_block.
    block_.clear();
    block_x_ = block_y_ = 0;
    // The click on OK or Cancel is not a click on the window beneath.
    box_closed();
}

int map_picker::run(const std::function<void()>& do_refresh, const std::function<void(int, int)>& click,
                    const std::function<bool()>& can_accept)
{
    box_opened();
    int result = 0;
    while (result == 0) {
        // refresh starts true, so the first pass calls do_refresh; select_site sets it again after
        // each choice.
        if (refresh) {
            do_refresh();
            refresh = false;
        }
        set_mouse(1);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        // Only a lone left button press is handled, and waiting for release makes one press act
        // once.
        if (mousebuts == 1) {
            if (ok.hit()) {
                // The button's press drawing may fall outside the map, so the clip is widened for
                // it and narrowed again afterwards.
                fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
                ok.react();
                if (can_accept())
                    result = 1;
                else
                    beep();
                fg_setclip(map_left, map_right, map_top, map_bottom);
            } else if (cancel.hit()) {
                fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
                cancel.react();
                result = -1;
            } else {
                click(mousex, mousey);
            }
            wait_buttons_released(1);
        }
        // A mouse result leaves before the keys are read, so a key pressed in the same pass is not
        // taken.
        if (result != 0)
            break;
        fg_intkey(&key, &aux);
        // With neither key nor aux code, the loop rests until input instead of spinning.
        if (key == 0 && aux == 0)
            plat::rest_until_input();
        if (key == 0 && aux == 126) {
            fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
            box_screen_shot();
            fg_setclip(map_left, map_right, map_top, map_bottom);
        } else if (key == 13) {
            if (can_accept())
                result = 1;
            else
                beep();
        } else if (key == 27) {
            result = -1;
        }
    }
    return result;
}

int map_picker::site_under(const std::vector<Target_Site*>& sites, int from, bool wrap, int x, int y)
{
    const int n = static_cast<int>(sites.size());
    // A start outside 0..n becomes 0, and n itself is allowed. With n 5, from 3 and wrap, pass 0
    // checks 3 and 4 and pass 1 checks 0 to 2; without wrap only 3 and 4 are checked.
    if (from < 0 || from > n)
        from = 0;
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
        const int a = pass == 0 ? from : 0;
        const int b = pass == 0 ? n : from;
        for (int i = a; i < b; ++i)
            if (sites[i]->hit(x, y) && !sites[i]->pick_mark)
                return i;
    }
    return -1;
}

void map_picker::draw_site(Target_Site* s) const
{
    // The second argument is the screen row where sector y 400 would lie, map_bottom - 400 (-16
    // with the default map_bottom).
    s->Show(origin_x, map_bottom - 400);
}

void map_picker::select_site(std::vector<Target_Site*>& sites, int i, THR_POS_TYPE* pos)
{
    set_mouse(0);
    // Each marked site is unmarked and redrawn first, so only sites[i] stays marked among these
    // sites.
    for (Target_Site* s : sites) {
        if (s->pick_mark) {
            s->pick_mark = 0;
            draw_site(s);
        }
    }
    sites[i]->pick_mark = 1;
    draw_site(sites[i]);
    if (pos != nullptr)
        *pos = sites[i]->pos;
    // Asks run to call its refresh on the next pass, for example to redraw the panel for the new
    // site.
    refresh = true;
    fgf_select(regsys);
    set_mouse(1);
}

void map_picker::clear_marks(std::vector<Target_Site*>& sites)
{
    for (Target_Site* s : sites)
        s->pick_mark = 0;
}

void map_picker::save_block(int x, int y)
{
    // restore_screen may have emptied the buffer, so it is sized again here.
    if (block_.empty())
        block_.assign(static_cast<size_t>(BLOCK) * BLOCK, 0);
    set_mouse(0);
    // The image's lower-left corner lies 24 pixels left of and below the centre, so the block
    // covers columns x-24..x+24 and rows y-24..y+24.
    fg_move(x - 24, y + 24);
    fg_getimage(block_.data(), BLOCK, BLOCK);
    // A block centred on (0, 0) reads as unsaved to block_saved.
    block_x_ = x;
    block_y_ = y;
}

void map_picker::restore_block()
{
    // The saved state is kept after putting the block back, so a second call puts the same pixels
    // back again.
    if (!block_saved() || block_.empty())
        return;
    int a, b, c, d;
    // The caller's clip is kept and restored, while the block itself is put back unclipped even
    // where it reaches outside the map area.
    fg_getclip(&a, &b, &c, &d);
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    set_mouse(0);
    fg_move(block_x_ - 24, block_y_ + 24);
    fg_putimage(block_.data(), BLOCK, BLOCK);
    fg_setclip(a, b, c, d);
}

void map_picker::draw_box_marker(int x, int y)
{
    auto squares = [&](int cl, int cr, int ct, int cb) {
        fg_setclip(cl, cr, ct, cb);
        fg_boxdepth(2, 2);
        fg_setcolor(249);
        fg_box(x - 10, x + 8, y - 10, y + 8);
        fg_setcolor(4);
        fg_box(x - 9, x + 9, y - 9, y + 9);
        fg_boxdepth(1, 1);
    };
    const int cr = cap_right();
    const int cb = cap_bottom();
    // The boxes reach from x-10 to x+9, so this window is where they can touch the caption's
    // lower-right corner. There they are drawn twice, clipped right of the caption and then below
    // it.
    if (x >= cr - 9 && x <= cr + 11 && y >= cb - 9 && y <= cb + 11) {
        squares(cr + 1, map_right, map_top, map_bottom);
        squares(map_left, map_right, cb + 1, map_bottom);
    } else {
        int cl = map_left, ct = map_top;
        // Left of the caption's right edge the clip starts below the caption; above its bottom the
        // clip starts right of it. Left of and above the corner, only the area right of and below
        // the corner is painted.
        if (x < cr)
            ct = cb + 1;
        if (y < cb)
            cl = cr + 1;
        squares(cl, map_right, ct, map_bottom);
    }
    fg_setclip(map_left, map_right, map_top, map_bottom);
}

namespace {
std::unique_ptr<plat::PcxPicture>& water_mask()
{
    // One mask shared by every picker. A failed read leaves it empty, so the next call tries the
    // file again.
    static std::unique_ptr<plat::PcxPicture> mask;
    return mask;
}
}  // namespace

bool map_picker::open_water(int x, int y)
{
    std::unique_ptr<plat::PcxPicture>& mask = water_mask();
    if (!mask) {
        auto p = std::make_unique<plat::PcxPicture>();
        if (readpcx("MAP_ABST.PCX", *p) != 0)
            return false;
        mask = std::move(p);
    }
    // Picture rows count down from the top while sectors count up, so sector y 360 is row 40.
    const int row = 400 - y;
    if (x < 0 || row < 0 || x >= mask->width || row >= mask->height)
        return false;
    return mask->pixels[static_cast<size_t>(row) * static_cast<size_t>(mask->width) + static_cast<size_t>(x)] == 15;
}

void map_picker::forget_water_mask()
{
    water_mask().reset();
}

void map_picker::draw_panel(int x1, int x2, int y1, int y2, const std::vector<panel_line>& lines)
{
    int a, b, c, d;
    fg_getclip(&a, &b, &c, &d);
    // Drawn with the whole screen as the clip; the caller's clip is put back at the end.
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    set_mouse(0);
    fg_setcolor(PANEL_COLOUR);
    fg_clprect(x1, x2, y1, y2);
    fgf_select(tiny);
    fgf_justify(-1, 0);
    for (const panel_line& l : lines)
        print3d(l.x, l.y, l.text.c_str(), 1);
    fgf_select(regsys);
    fg_setclip(a, b, c, d);
    set_mouse(1);
}

std::vector<std::pair<int, std::string>> map_picker::tally(const std::function<bool(const FULL_MOBILE_TYPE*)>& counts,
                                           const std::function<const char*(int)>& short_name)
{
    int per_type[NUM_UNIT_TYPES] = {};
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        // Units of a type outside the table are skipped, which keeps the per_type index in range.
        if (u == nullptr || u->type < 0 || u->type >= NUM_UNIT_TYPES)
            continue;
        // When Global_Reserved_Sanctity is 2 only status 1 counts; otherwise any status but 0
        // does.
        const bool status_ok = Global_Reserved_Sanctity == 2 ? u->status == 1 : u->status != 0;
        if (status_ok && counts(u))
            ++per_type[u->type];
    }
    std::vector<std::pair<int, std::string>> out;
    for (int t = 0; t < NUM_UNIT_TYPES; ++t) {
        if (per_type[t] == 0)
            continue;
        out.emplace_back(per_type[t], upper_case(short_name(t)));
    }
    return out;
}

void map_picker::tally_lines(std::vector<panel_line>& lines, const std::vector<std::pair<int, std::string>>& t, int x,
                             int start, int limit, bool plural, int none_y)
{
    const int step = t.size() > 10 ? 8 : 9;
    int line = start;
    size_t printed = 0;
    for (const auto& [count, name] : t) {
        // The limit is checked before stepping, so the last line may sit up to one step past it.
        // With start 100, limit 120 and step 9, lines go at 109, 118 and 127.
        if (line >= limit)
            break;
        line += step;
        lines.push_back({x, line, std::to_string(count) + " " + name + (plural && count > 1 ? "s" : "")});
        ++printed;
    }
    // "NO UNITS" appears only when the tally is empty or start is already at or past limit.
    if (printed == 0)
        lines.push_back({x, none_y, "NO UNITS"});
}

const char* site_status_text(int status)
{
    if (status == 1)
        return "STATUS: UNDAMAGED";
    if (status == 2)
        return "STATUS: DAMAGED";
    // Any status other than 1 and 2, including 0 and negatives.
    return (File_Config.flags0 & CFG0_UK_SPELLING) ? "STATUS: OUTSIDE THEATRE" : "STATUS: OUTSIDE THEATER";
}

const char* site_supply_text(int supply)
{
    // The thresholds are strict: 2800 gives MEDIUM and 1000 gives LOW.
    if (supply > 2800)
        return "SUPPLY: HIGH";
    if (supply > 1000)
        return "SUPPLY: MEDIUM";
    return "SUPPLY: LOW";
}

bool typical_point(FULL_WYPT_TYPE* const* w, int count, int* x, int* y)
{
    if (count <= 0 || w[0] == nullptr)
        return false;
    // With fewer than three waypoints, or a missing second or third, the first waypoint stands.
    if (count < 3 || w[1] == nullptr || w[2] == nullptr) {
        *x = w[0]->x;
        *y = w[0]->y;
        return true;
    }
    // Counts from the smaller value, so the midpoint rounds toward it: mid(3, 6) and mid(6, 3)
    // both give 4.
    auto mid = [](int a, int b) { return a < b ? a + (b - a) / 2 : b + (a - b) / 2; };
    *x = mid(w[1]->x, w[2]->x);
    *y = mid(w[1]->y, w[2]->y);
    return true;
}

void map_picker::activate_marker(std::vector<area_marker>& markers, size_t i, int x_origin, THR_POS_TYPE* pos)
{
    // There is one saved block, the one under the marker last activated; it is put back before the
    // new marker's block is saved.
    for (area_marker& m : markers)
        if (m.zone.active) {
            m.zone.active = 0;
            restore_block();
        }
    area_marker& m = markers[i];
    save_block(m.zone.center_x, m.zone.center_y);
    m.zone.active = 1;
    m.zone.show();
    // With centre (315, 284) and x_origin 115, pos becomes (200, 100) under the default map_bottom
    // 384.
    pos->x = m.zone.center_x - x_origin;
    pos->y = map_bottom - m.zone.center_y;
}
