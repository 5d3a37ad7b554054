// The Occupation window's contents: the 40 x 40 zones of the theatre drawn
// as cells tinted in the colour of the side that holds them, over a picture
// of the theatre, and repainted by the user with a brush or a fill. In
// campaign mode a change must touch the area the painted side held before,
// or it is undone. A zone that changes side hands its sites over: the
// missions based there, landing only there or standing there are deleted,
// and the old side's units there that flew them go to the reserve.
#include "views/occupation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "files/mission_file.h"
#include "model/delete_missions.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "model/site.h"
#include "model/units.h"
#include "model/zone.h"
#include "planning/mission_lists.h"
#include "planning/player_flight.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/panel.h"
#include "kit/picture_files.h"
#include "kit/radio.h"
#include "kit/screen.h"
#include "kit/widget.h"
#include "views/site_figures.h"
#include "views/widget_maker.h"
#include "views/window_kinds.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

constexpr const char* MAP_PICTURE = "newoccu.pcx";
constexpr int HELP_NON_CONTIGUOUS = 42;
enum { BRUSH, FILL };
constexpr int MAP_PANEL = 0, FIRST_SWATCH = 1;

// The picture's colours that a repainted cell keeps.
bool kept_colour(unsigned char c)
{
    return c == 79 || c == 110 || c == 4 || c == 24;
}

const unsigned char TILE_COLOURS[6] = {2, 40, 1, 255, 5, 44};

Panel& panel(mwindow& win, int i) { return *win.widgets->panels[static_cast<size_t>(i)]; }
Gradio& mode_radio(mwindow& win, int i) { return *win.widgets->radios[static_cast<size_t>(i)]; }

// The first chosen side, 0 when none is chosen.
int chosen_side(const mwindow& win)
{
    for (int s = 0; s < 6; ++s)
        if (win.alleg_boxes[s]->is_checked())
            return s;
    return 0;
}

void choose_defaults(mwindow& win)
{
    bool any = false;
    for (Gradio* r : win.alleg_boxes)
        any = any || r->is_checked();
    if (!any)
        win.alleg_boxes[0]->set_check();
    if (!mode_radio(win, BRUSH).is_checked() && !mode_radio(win, FILL).is_checked())
        mode_radio(win, BRUSH).set_check();
}

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(321, 321, 249);
    m.alleg_boxes();
    for (int a = 0; a < 6; ++a)
        m.panel(33, 9, 0);
    m.radio("Brush");
    m.radio("Fill");
}

void place(mwindow& win)
{
    const int x = win.x, y = win.y;
    panel(win, MAP_PANEL).repos(x + 2, y + 2);
    for (int i = 0; i < 6; ++i) {
        win.alleg_boxes[i]->repos(x + 335, y + 45 + 27 * i);
        panel(win, FIRST_SWATCH + i).repos(x + 346, y + 48 + 27 * i);
    }
    mode_radio(win, BRUSH).repos(x + 338, y + 255);
    mode_radio(win, FILL).repos(x + 338, y + 268);
    choose_defaults(win);
}

// On the content area, which the drawing has filled with colour 249.
void draw_fixed(mwindow& win)
{
    const int x = win.x, y = win.y;
    fgf_select(regsys);
    fgf_justify(0, 1);
    printflat(x + 360, y + 20, "Allegiance");
    printflat(x + 360, y + 230, "Paint Mode");
    panel(win, MAP_PANEL).show();
    choose_defaults(win);
    for (int i = 0; i < 6; ++i) {
        win.alleg_boxes[i]->show();
        panel(win, FIRST_SWATCH + i).show();
        for (int k = 0; k < 4; ++k) {
            fg_move(x + 347 + 8 * k, y + 56 + 27 * i);
            fg_clpimage(occu_tile(i), 8, 8);
        }
    }
    mode_radio(win, BRUSH).show();
    mode_radio(win, FILL).show();
}

// The lower-left corner of cell (c, r) on the screen.
int cell_x(const mwindow& win, int c) { return win.x + 3 + 8 * c; }
int cell_y(const mwindow& win, int r) { return win.y + 10 + 8 * r; }

// Tints a cell in side v's colour: the picture's pixels that pass `tinted`
// take the tile's colour, the others show through.
template <class Tinted>
void tint_cell(const mwindow& win, int c, int r, int v, Tinted tinted)
{
    unsigned char block[64];
    fg_move(cell_x(win, c), cell_y(win, r));
    fg_getimage(block, 8, 8);
    const unsigned char* tile = occu_tile(v);
    for (int i = 0; i < 64; ++i)
        block[i] = tinted(block[i]) ? tile[i] : 0;
    fg_clpimage(block, 8, 8);
}

void repaint_cell(const mwindow& win, int c, int r, int v)
{
    tint_cell(win, c, r, v, [](unsigned char p) { return !kept_colour(p); });
}

void draw_changing(mwindow& win, int)
{
    const int x = win.x, y = win.y;
    OffPage off(true);
    fg_move(x + 3, y + 3);
    showpcx(MAP_PICTURE, 3);
    fgf_select(regsys);
    for (Gradio* r : win.alleg_boxes)
        r->show();
    mode_radio(win, BRUSH).show();
    mode_radio(win, FILL).show();
    for (int c = 0; c < 40; ++c)
        for (int r = 0; r < 40; ++r) {
            const int v = Alleg_Mtx[r][c];
            if (v >= 0 && v <= 5)
                tint_cell(win, c, r, v, [](unsigned char p) { return p == 0; });
        }
    off.finish(x + 3, x + 390, y + 3, y + 322);
}

// ---- Clicks ------------------------------------------------------------------

void free_mouse()
{
    fg_mouselim(1, 639, 1, 399);
}

void confine_mouse(const mwindow& win)
{
    fg_mouselim(win.x + 2, win.x + 316, win.y + 2, win.y + 316);
}

struct cell_pos {
    int c, r;
};

cell_pos cell_at(const mwindow& win, int mx, int my)
{
    return cell_pos{std::clamp((mx - 2 - win.x) / 8, 0, 39), std::clamp((my - 2 - win.y) / 8, 0, 39)};
}

// The brush: paints the cell under the mouse, and every cell the mouse
// passes while the left button alone is held. True when a cell changed.
bool brush_stroke(mwindow& win)
{
    confine_mouse(win);
    const int side = chosen_side(win);
    bool changed = false;
    auto paint = [&](int mx, int my) {
        set_mouse(0);
        const cell_pos p = cell_at(win, mx, my);
        if (Alleg_Mtx[p.r][p.c] != side) {
            Alleg_Mtx[p.r][p.c] = static_cast<int8_t>(side);
            changed = true;
            // The cell's picture is read back from the page drawn on,
            // so that page must hold what is on the screen.
            window_offpage off(cell_x(win, p.c), cell_x(win, p.c) + 7, cell_y(win, p.r) - 7, cell_y(win, p.r));
            repaint_cell(win, p.c, p.r, side);
            off.finish();
        }
        set_mouse(1);
    };
    int mx = 0, my = 0, b = 0;
    fg_mousepos(&mx, &my, &b);
    paint(mx, my);
    int lx = mx, ly = my;
    while (b == 1) {
        held_mousepos(&mx, &my, &b);
        if (b == 1 && (mx != lx || my != ly)) {
            paint(mx, my);
            lx = mx;
            ly = my;
        }
    }
    free_mouse();
    return changed;
}

// What a click outside the map does: a side or a paint mode is chosen.
void click_buttons(mwindow& win)
{
    for (int s = 0; s < 6; ++s)
        if (win.alleg_boxes[s]->hit() && !win.alleg_boxes[s]->is_checked()) {
            check_alone(win.alleg_boxes, 6, s);
            return;
        }
    Gradio* modes[2] = {&mode_radio(win, BRUSH), &mode_radio(win, FILL)};
    for (int m = 0; m < 2; ++m)
        if (modes[m]->hit() && !modes[m]->is_checked()) {
            check_alone(modes, 2, m);
            return;
        }
}

const char* const NON_CONTIGUOUS[] = {"Non Contiguous Area", "The change you requested does not meet",
                                      "the contiguity requirements."};

// After a handover that deleted missions: how many, and whether the
// player's flight was among them; when it was, another is chosen as a
// deleted mission's is in the mission list, and the user is told which.
// player_before is the player's mission before the handover (null when
// none was set); it is only compared, never followed, as it may be gone.
void tell_missions_deleted(int deleted, const plane_mission* player_before)
{
    bool player_gone = false;
    if (player_before != nullptr) {
        player_gone = true;
        for (int i = 0; i < Qty_Pl_Ms && player_gone; ++i)
            if (plane_miss[i] != nullptr && plane_miss[i] == player_before)
                player_gone = false;
    }
    if (player_gone && player_ac_set == 0)
        Set_Player_AC_Dlg(0);
    std::vector<std::string> lines = {"Missions Deleted!",
                                      std::to_string(deleted) + (deleted == 1 ? " mission" : " missions") +
                                          " based at or bound for the",
                                      "sites that changed sides " + std::string(deleted == 1 ? "was" : "were") +
                                          " deleted."};
    if (player_gone) {
        lines.emplace_back("The player's flight was among them.");
        for (std::string& l : player_flies_now_lines())
            lines.push_back(std::move(l));
    } else if (player_before != nullptr) {
        lines.emplace_back("The player's flight was not among them.");
    }
    std::vector<const char*> text;
    for (const std::string& l : lines)
        text.push_back(l.c_str());
    OK_Box(text.data(), static_cast<int>(text.size()), 1);
    set_mouse(0);
}

int click(mwindow& win, int px, int py)
{
    int8_t before[40][40];
    std::memcpy(before, Alleg_Mtx, sizeof before);
    const bool brush = mode_radio(win, BRUSH).is_checked() != 0;
    const bool on_map = px >= win.x + 2 && px <= win.x + 323 && py >= win.y + 2 && py <= win.y + 323;
    bool changed = false;
    fgf_select(regsys);
    if (on_map && brush) {
        changed = brush_stroke(win);
    } else if (on_map) {
        confine_mouse(win);
        const int side = chosen_side(win);
        int mx = 0, my = 0, b = 0;
        fg_mousepos(&mx, &my, &b);
        const cell_pos p = cell_at(win, mx, my);
        const int held = Alleg_Mtx[p.r][p.c];
        if (held == side || held < 0 || held > 5) {
            free_mouse();
            return 0;
        }
        set_mouse(0);
        window_offpage off(win.x + 3, win.x + 322, win.y + 3, win.y + 322);
        occu_fill(Alleg_Mtx, p.c, p.r, side, [&](int c, int r) {
            changed = true;
            repaint_cell(win, c, r, side);
        });
        off.finish();
        set_mouse(1);
        free_mouse();
    } else {
        click_buttons(win);
    }
    wait_buttons_released(3);

    if (changed && Global_Mode == 1 && !verify_contiguous_zones(before)) {
        beep();
        OK_Box(NON_CONTIGUOUS, 3, 1, HELP_NON_CONTIGUOUS);
        set_mouse(0);
        std::memcpy(Alleg_Mtx, before, sizeof before);
        win.redraw_flag = 1;
        rebuild_screen = 1;
        return click_finished;
    }
    if (changed) {
        note_change();
        const flight* player = current_player_flight();
        const plane_mission* player_mission = player != nullptr ? player->mission : nullptr;
        const int deleted = occu_hand_over(before);
        Gradio* modes[2] = {&mode_radio(win, BRUSH), &mode_radio(win, FILL)};
        check_alone(modes, 2, BRUSH);
        win.redraw_flag = 1;
        rebuild_screen = 1;
        if (deleted > 0)
            tell_missions_deleted(deleted, player_mission);
    }
    return click_finished;
}

// ---- Handover ------------------------------------------------------------------

// The missions a handover deletes, each listed once, by medium.
struct doomed_missions {
    std::vector<plane_mission*> air;
    std::vector<ship_mission*> sea;
    std::vector<ground_mission*> ground;
    std::vector<int> numbers;

    template <class M>
    void add(std::vector<M*>& into, M* m)
    {
        if (m == nullptr || std::find(into.begin(), into.end(), m) != into.end())
            return;
        into.push_back(m);
        numbers.push_back(m->number);
        sply_occs_nd_updt = 1;
    }
    size_t size() const { return air.size() + sea.size() + ground.size(); }
};

template <class M>
M* by_number(M* const* table, int qty, int number)
{
    for (int i = 0; i < qty; ++i)
        if (table[i] != nullptr && table[i]->number == number)
            return table[i];
    return nullptr;
}

// A base's missions: those starting there, and those that only land there
// (a landing reservation without a departure, action `departure`, at the
// same base).
template <class M>
void list_base_missions(base* b, M* const* table, int qty, int departure, std::vector<M*>& into,
                        doomed_missions& doomed)
{
    for (int i = 0; i < qty; ++i)
        if (table[i] != nullptr && table[i]->start_site == b->site_id)
            doomed.add(into, table[i]);
    for (int i = 0; i < b->tslot_qty && i < MAX_TSLOTS; ++i) {
        const TIMESLOT_TYPE* t = b->tslots[i];
        if (t == nullptr || t->action != 2)
            continue;
        bool departs = false;
        for (int j = 0; j < b->tslot_qty && j < MAX_TSLOTS && !departs; ++j)
            departs = b->tslots[j] != nullptr && b->tslots[j]->action == departure && b->tslots[j]->mission == t->mission;
        if (!departs)
            doomed.add(into, by_number(table, qty, t->mission));
    }
}

// A unit that goes back to the reserve of its side.
void to_reserve(FULL_MOBILE_TYPE* u)
{
    u->mission = -1;
    if (u->purpose == 4)
        u->release_idle_transport();
    u->clear_assignment();
    u->status = UNIT_RESERVED;
    u->home_site = -1;
}

// The selection of one medium, kept by its mission object so that it can be
// found again after the missions before it have gone.
template <class M>
struct kept_selection {
    M* mission = nullptr;
    int member = 0, wpt = 0;

    kept_selection(M* const* table, int qty, int subscript, int mem, int w)
        : mission(subscript >= 0 && subscript < qty ? table[subscript] : nullptr), member(mem), wpt(w)
    {
    }

    void restore(M* const* table, int qty, int& number, int& subscript, int& mem, int& w) const
    {
        const int i = mission != nullptr ? table_find(table, qty, mission) : -1;
        number = i >= 0 ? mission->number : -1;
        subscript = i;
        mem = i >= 0 ? member : 0;
        w = i >= 0 ? wpt : 0;
    }
};

}  // namespace

const unsigned char* occu_tile(int side)
{
    static const auto tiles = [] {
        std::array<std::array<unsigned char, 64>, 6> t{};
        for (int s = 0; s < 6; ++s)
            t[static_cast<size_t>(s)].fill(TILE_COLOURS[s]);
        return t;
    }();
    return tiles[static_cast<size_t>(std::clamp(side, 0, 5))].data();
}

void occu_fill(alleg_matrix& mtx, int c, int r, int nw, const std::function<void(int, int)>& paint)
{
    const int old = mtx[r][c];
    if (old == nw)
        return;
    auto is_old = [&](int cc, int rr) { return mtx[rr][cc] == old; };
    int maxc = -1, maxr = -1;
    int upc = -1, upr = -1, downc = -1, downr = -1;
    bool climb = true;
    for (;;) {
        if (climb) {
            bool moved = true;
            while (moved) {
                moved = false;
                while (r > 0 && is_old(c, r - 1)) {
                    --r;
                    moved = true;
                }
                while (c > 0 && is_old(c - 1, r)) {
                    --c;
                    moved = true;
                    if (r > 0 && is_old(c, r - 1))
                        break;
                }
            }
            upc = upr = downc = downr = -1;
            climb = false;
        }
        // One run along the row.
        while (c > 0 && is_old(c - 1, r))
            --c;
        if (upc == -1 && r > 0 && is_old(c, r - 1))
            upc = c, upr = r;
        if (downc == -1 && r < 39 && is_old(c, r + 1))
            downc = c, downr = r;
        mtx[r][c] = static_cast<int8_t>(nw);
        paint(c, r);
        if (c >= maxc)
            maxc = c, maxr = r;
        if (c < 39 && is_old(c + 1, r)) {
            ++c;
            continue;
        }
        if (downc != -1) {
            c = downc;
            r = downr + 1;
            downc = downr = -1;
            continue;
        }
        if (upc != -1) {
            c = upc;
            r = upr - 1;
            climb = true;
            continue;
        }
        c = maxc;
        r = maxr;
        while (c > 0 && mtx[r][c - 1] == nw)
            --c;
        bool found = false;
        for (; c <= maxc; ++c)
            if (r < 39 && is_old(c, r + 1)) {
                downc = c;
                downr = r;
                found = true;
                break;
            }
        if (!found)
            return;
    }
}

int verify_contiguous_zones(const int8_t (*before)[40])
{
    int s = -1;
    bool any = false;
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c)
            if (Alleg_Mtx[r][c] != before[r][c]) {
                s = Alleg_Mtx[r][c];
                any = true;
            }
    if (!any)
        return 1;
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c) {
            if (Alleg_Mtx[r][c] == before[r][c])
                continue;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int nr = r + dr, nc = c + dc;
                    if ((dr != 0 || dc != 0) && nr >= 0 && nr < 40 && nc >= 0 && nc < 40 && before[nr][nc] == s)
                        return 1;
                }
        }
    return 0;
}

int occu_hand_over(const int8_t (*before)[40])
{
    reset_zone_array();
    progress_box(0, "Updating Sites");
    doomed_missions doomed;
    // The old side's units standing at a handed-over site, to go to the
    // reserve when their missions are deleted.
    std::vector<FULL_MOBILE_TYPE*> at_sites;
    std::unordered_map<int, std::vector<FULL_MOBILE_TYPE*>> units_by_sector;
    bool units_sorted = false;

    std::vector<Target_Site*> all;
    for (int i = 0; i < airbase_qty; ++i)
        all.push_back(Airbase[i]);
    for (int i = 0; i < port_qty; ++i)
        all.push_back(Port[i]);
    for (int i = 0; i < other_tgt_qty; ++i)
        all.push_back(Target[i]);
    long done = 0;
    for (Target_Site* s : all) {
        ++done;
        if (s == nullptr || s->pos.x < 0 || s->pos.x > 399 || s->pos.y < 0 || s->pos.y > 399)
            continue;
        const int c = s->pos.x / 10, r = 39 - s->pos.y / 10;
        const int now = Alleg_Mtx[r][c];
        if (now == before[r][c] || now < 0 || now > 5 || now == s->allegiance) {
            progress_box(2, done, static_cast<long>(all.size()));
            continue;
        }
        const int old = s->allegiance;
        s->allegiance = static_cast<int8_t>(now);
        sply_occs_nd_updt = 1;
        if (s->kind == SITE_AIRFIELD)
            list_base_missions(static_cast<base*>(s), plane_miss, Qty_Pl_Ms, 1, doomed.air, doomed);
        else if (s->kind == SITE_PORT)
            list_base_missions(static_cast<base*>(s), ship_miss, Qty_Sh_Ms, ACT_LAUNCH, doomed.sea, doomed);
        for (int i = 0; i < Qty_Gr_Ms; ++i) {
            ground_mission* m = ground_miss[i];
            const group* g = m != nullptr && m->count > 0 ? m->groups[0] : nullptr;
            if (g != nullptr && g->pos.x == s->pos.x && g->pos.y == s->pos.y)
                doomed.add(doomed.ground, m);
        }
        if (!units_sorted) {
            for (int i = 0; i < Num_Mobiles; ++i)
                if (FULL_MOBILE_TYPE* u = Mobile[i])
                    units_by_sector[u->pilot.pos.x * 400 + u->pilot.pos.y].push_back(u);
            units_sorted = true;
        }
        auto at = units_by_sector.find(s->pos.x * 400 + s->pos.y);
        if (at != units_by_sector.end())
            for (FULL_MOBILE_TYPE* u : at->second)
                if (u->allegiance == old && u->mission != -1)
                    at_sites.push_back(u);
        progress_box(2, done, static_cast<long>(all.size()));
    }
    progress_box(1);

    // Only the units of missions that go are sent to the reserve: a unit of
    // a mission that stays is still held by its flight or group.
    std::vector<FULL_MOBILE_TYPE*> reserve;
    for (FULL_MOBILE_TYPE* u : at_sites)
        if (std::find(doomed.numbers.begin(), doomed.numbers.end(), u->mission) != doomed.numbers.end() &&
            std::find(reserve.begin(), reserve.end(), u) == reserve.end())
            reserve.push_back(u);

    const int deleted = static_cast<int>(doomed.size());
    if (deleted > 0) {
        const kept_selection<plane_mission> air(plane_miss, Qty_Pl_Ms, GAM_Subscript, Global_Air_Flight,
                                                Global_Air_Wypt);
        const kept_selection<ship_mission> sea(ship_miss, Qty_Sh_Ms, GSM_Subscript, Global_Sea_Group,
                                               Global_Sea_Wypt);
        const kept_selection<ground_mission> grd(ground_miss, Qty_Gr_Ms, GGM_Subscript, Global_Grd_Group,
                                                 Global_Grd_Wypt);
        progress_box(0, "Adjusting Missions");
        const long total = 2L * deleted;
        long step = 0;
        // The plan's deletion closes up the mission numbers after each one.
        // Nothing the missions cost or carried goes back: their sites have
        // just changed hands.
        auto end = [&](mission* m) {
            end_mission(m);
            progress_box(2, ++step, total);
        };
        for (plane_mission* m : doomed.air)
            end(m);
        for (ship_mission* m : doomed.sea)
            end(m);
        for (ground_mission* m : doomed.ground)
            end(m);
        for (FULL_MOBILE_TYPE* u : reserve)
            to_reserve(u);
        progress_box(2, total, total);
        air.restore(plane_miss, Qty_Pl_Ms, Global_Air_Mission, GAM_Subscript, Global_Air_Flight, Global_Air_Wypt);
        sea.restore(ship_miss, Qty_Sh_Ms, Global_Sea_Mission, GSM_Subscript, Global_Sea_Group, Global_Sea_Wypt);
        grd.restore(ground_miss, Qty_Gr_Ms, Global_Grd_Mission, GGM_Subscript, Global_Grd_Group, Global_Grd_Wypt);
        reset_scanner_wins();
        Set_Mission_Globals();
        rebuild_screen = 1;
        progress_box(1);
    }
    reset_zone_array();
    return deleted;
}

const window_contents occupation_contents{
    .create = create,
    .place = place,
    .draw_fixed = draw_fixed,
    .draw_changing = draw_changing,
    .click = click,
};
