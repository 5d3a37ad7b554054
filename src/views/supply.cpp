// The Supply window's contents: a small theatre map on which every listed
// site stands as a gauge of its supply, with the routes of the supply
// missions under way; beside it each side's total and average, the selected
// site with its supply, and the choice of routes. A click on a gauge selects
// that site (for the Air Base Control and Site Status windows too); the
// counters set the selected site's supply or a whole side's total, which is
// then spread over its sites.
//
// The window keeps a site list of its own: the mission lists and the
// campaign load refill the shared site markers with every site, which would
// leave this window reading kinds and subscripts that no longer match.
#include "views/supply.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "model/backdoor.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/supply_ledger.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/checkbox.h"
#include "kit/countbox.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/panel.h"
#include "kit/picture_files.h"
#include "kit/radio.h"
#include "kit/widget.h"
#include "views/site_figures.h"
#include "views/widget_maker.h"
#include "views/window_kinds.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/window_hooks.h"

namespace {

constexpr const char* MAP_PICTURE = "sply3.pcx";
constexpr int MAP_W = 320, MAP_H = 320;
constexpr int MIS_AIR_SUPPLY = 17, MIS_SEA_SUPPLY = 5, MIS_LAND_SUPPLY = 17;
constexpr int WPT_LANDING = 2;

// The widgets in the order create makes them.
enum { MAP_PANEL, SIDE_PANEL, SITE_PANEL, ROUTE_PANEL, FIRST_SWATCH };
constexpr int SITE_COUNTER = 6;
enum { ALL_SITES, BASES_PORTS };
enum { BY_SEA, BY_AIR, BY_LAND };

// Run-wide state of the window.
std::vector<shrt_tgt> sites;
// The site tables' sizes at the last rebuild; -1 before the first one.
int built_for = -1;
int repaint_request = 0;
int remembered_pick = -1;
int colour_turn[3] = {0, 0, 0};  // air, sea, ground

constexpr int ROUTE_COLOURS[3][5] = {
    {47, 48, 10, 72, 74},   // air
    {11, 52, 53, 77, 78},   // sea
    {65, 66, 90, 92, 88},   // ground
};

int next_colour(int medium)
{
    const int c = ROUTE_COLOURS[medium][colour_turn[medium]];
    colour_turn[medium] = (colour_turn[medium] + 1) % 5;
    return c;
}

// ---- Gauge pictures ---------------------------------------------------------

// The side's three shades of a gauge: light edge, body, dark edge.
constexpr unsigned char GAUGE_SHADES[6][3] = {
    {3, 2, 17}, {41, 40, 17}, {9, 1, 17}, {254, 255, 17}, {13, 5, 17}, {45, 44, 17},
};
constexpr unsigned char HIGHLIGHT = 15;

using gauge_set = std::array<std::array<unsigned char, 8 * 16>, 12>;

// Picture 11 - L of a set shows level L: a column L + 4 rows tall, 7 pixels
// wide, on its base row; picture 11 is empty.
gauge_set make_gauges(int alleg, bool highlight)
{
    gauge_set set{};
    for (int L = 1; L <= 11; ++L) {
        auto& pic = set[static_cast<size_t>(11 - L)];
        for (int row = 0; row < L + 4; ++row)
            for (int col = 0; col < 7; ++col) {
                unsigned char c = highlight ? HIGHLIGHT : GAUGE_SHADES[alleg][1];
                if (!highlight && col == 0)
                    c = GAUGE_SHADES[alleg][0];
                if (col == 6 || row == 0 || row == L + 3)
                    c = 17;
                pic[static_cast<size_t>(row * 8 + col)] = c;
            }
    }
    return set;
}

const gauge_set& gauges(int alleg, bool highlight)
{
    static const std::array<gauge_set, 6> ordinary = [] {
        std::array<gauge_set, 6> a{};
        for (int s = 0; s < 6; ++s)
            a[static_cast<size_t>(s)] = make_gauges(s, false);
        return a;
    }();
    static const std::array<gauge_set, 6> bright = [] {
        std::array<gauge_set, 6> a{};
        for (int s = 0; s < 6; ++s)
            a[static_cast<size_t>(s)] = make_gauges(s, true);
        return a;
    }();
    const int s = alleg >= 0 && alleg < 6 ? alleg : 0;
    return (highlight ? bright : ordinary)[static_cast<size_t>(s)];
}

// ---- Widgets ------------------------------------------------------------------

Panel& panel(mwindow& win, int i) { return *win.widgets->panels[static_cast<size_t>(i)]; }
CountBox& counter(mwindow& win, int i) { return *win.widgets->counters[static_cast<size_t>(i)]; }
Gradio& site_set(mwindow& win, int i) { return *win.widgets->radios[static_cast<size_t>(i)]; }
int* painted_totals(mwindow& win) { return win.widgets->heap_ints.data(); }

bool bases_only(mwindow& win) { return site_set(win, BASES_PORTS).is_checked() != 0; }

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(321, 320, 249);
    m.panel(162, 155, 151);
    m.panel(162, 100, 151);
    m.panel(162, 59, 151);
    const char* ways[] = {" Supply by Sea", " Supply by Air", " Supply by Land"};
    for (int i = 0; i < 3; ++i)
        win.side_boxes[i] = m.side_box(ways[i], 151);
    for (int a = 0; a < 6; ++a) {
        m.panel(10, 12, alleg_clr[a]);
        std::string label = std::string(Country_Name(a)) + " ";
        m.counter(0, label.c_str(), 999999, CB_UNSIGNED, 249);
        win.widgets->heap_ints.push_back(0);
    }
    m.counter(0, "Supply:   ", 32768, CB_SIGNED_BIG, 249);
    m.radio("ALL SITES");
    m.radio("BASES & PORTS")->set_check();
}

void place(mwindow& win)
{
    const int x = win.x, y = win.y;
    panel(win, MAP_PANEL).repos(x + 2, y + 2);
    panel(win, SIDE_PANEL).repos(x + 326, y + 2);
    panel(win, SITE_PANEL).repos(x + 326, y + 160);
    panel(win, ROUTE_PANEL).repos(x + 326, y + 263);
    for (int a = 0; a < 6; ++a) {
        panel(win, FIRST_SWATCH + a).repos(x + 330, y + 39 + 16 * a);
        counter(win, a).repos(x + 393, y + 39 + 16 * a);
    }
    counter(win, SITE_COUNTER).repos(x + 388, y + 237);
    site_set(win, ALL_SITES).repos(x + 333, y + 148);
    site_set(win, BASES_PORTS).repos(x + 407, y + 148);
    for (int i = 0; i < 3; ++i)
        win.side_boxes[i]->repos(x + 358, y + 284 + 11 * i);
    // Every drawing in the normal form paints the map again.
    for (int a = 0; a < 6; ++a)
        painted_totals(win)[a] = 0;
}

void draw_fixed(mwindow& win)
{
    const int x = win.x, y = win.y;
    fg_setcolor(249);
    fg_clprect(x - 1, x + win.w + 1, y - 1, y + win.h + 1);
    fgf_select(regsys);
    for (int p = MAP_PANEL; p <= ROUTE_PANEL; ++p)
        panel(win, p).show();
    for (int i = 0; i < 3; ++i)
        win.side_boxes[i]->show();
    fgf_select(tiny);
    site_set(win, ALL_SITES).show();
    site_set(win, BASES_PORTS).show();
    fgf_select(regsys);
    fgf_justify(0, 1);
    if (File_Config.flags0 & CFG0_UK_SPELLING)
        printflat(x + 406, y + 13, "Theatre Wide");
    else
        printflat(x + 406, y + 10, "Theater Wide");
    printflat(x + 403, y + 25, "Total Supply", 30);
    printflat(x + 470, y + 25, "Avg", 30);
    for (int a = 0; a < 6; ++a) {
        panel(win, FIRST_SWATCH + a).show();
        counter(win, a).show();
    }
    fgf_justify(0, 1);
    printflat(x + 406, y + 168, "Selected Site");
    printflat(x + 406, y + 270, "Current Missions Display");
    fgf_justify(1, 1);
    const char* labels[] = {"Name:", "Alleg:", "Type:", "Status:"};
    for (int i = 0; i < 4; ++i)
        printflat(x + 375, y + 185 + 13 * i, labels[i], 29);
    counter(win, SITE_COUNTER).show();
}

// ---- Site list ------------------------------------------------------------------

shrt_tgt marker(const Target_Site* s, int kind, int subscript)
{
    shrt_tgt t;
    t.selected = 0;
    t.kind = static_cast<int8_t>(kind);
    t.subscript = subscript;
    t.allegiance = s->allegiance;
    t.x = s->pos.x;
    t.y = s->pos.y;
    t.size = s->supply;
    t.extra = s->site_id;
    return t;
}

bool hidden_side(int a)
{
    return a >= 0 && a < 6 && Hide_Allegiance[a] != 0;
}

bool is_selected(const shrt_tgt& e)
{
    return e.kind == Global_Tgt_Type && e.subscript == Global_Tgt_Subscrpt;
}

// The entry of the site the panel shows: the current selection, when its
// side is shown and it stands on the map; sites.size() when none.
size_t shown_site()
{
    for (size_t i = 0; i < sites.size(); ++i)
        if (!hidden_side(sites[i].allegiance) && !pos_off_map(sites[i].x, sites[i].y) && is_selected(sites[i]))
            return i;
    return sites.size();
}

int level_of(const shrt_tgt& e)
{
    return sply_gauge_level(e.size);
}

// The screen row of y sector py: (row - 0.8 py) truncated as a whole,
// which for a sector 0 to 399 is row - ceil(0.8 py), kept in integers.
int map_row(int row, int py)
{
    return row - (4 * py + 4) / 5;
}

// A gauge's base point on the screen.
void base_point(const mwindow& win, shrt_tgt& e)
{
    e.row_x = win.x + 1 + static_cast<int>(0.8 * e.x);
    e.row_y = win.y + map_row(323, e.y);
}

void draw_gauge(const shrt_tgt& e, bool highlight)
{
    fg_move(e.row_x, e.row_y);
    fg_clpimage(sply_gauge(e.allegiance, highlight, level_of(e)), 8, 16);
}

bool counted(const shrt_tgt& e, bool only_bases)
{
    if (pos_off_map(e.x, e.y))
        return false;
    return !only_bases || e.kind == SITE_AIRFIELD || e.kind == SITE_PORT;
}

// ---- Drawing -------------------------------------------------------------------

struct side_totals {
    long total[6] = {};
    int count[6] = {};
};

// The records keep a copy of each site's supply for the gauges and the
// totals; the sites' own supply changes without the window (a campaign turn,
// a load or restore, a site held to its maximum after an edit), so every
// drawing and every click takes it afresh. Without this a side's total would
// show, and its spreading write back, supplies the sites no longer have.
void refresh_supplies()
{
    for (shrt_tgt& e : sites)
        if (const Target_Site* s = sply_site_of(e))
            e.size = s->supply;
}

side_totals add_up()
{
    side_totals t;
    for (const shrt_tgt& e : sites) {
        if (hidden_side(e.allegiance) || e.allegiance < 0 || e.allegiance > 5 || pos_off_map(e.x, e.y))
            continue;
        t.total[e.allegiance] += e.size;
        ++t.count[e.allegiance];
    }
    return t;
}

// The selection rules of the window: with bases only a selection of another
// kind becomes the airfield selection, and a side's last choice stands for
// the selection; with none yet the first site of the table is taken, unless
// the table is empty, which leaves no selection.
void settle_selection(bool only_bases)
{
    if (only_bases && Global_Tgt_Type != SITE_AIRFIELD && Global_Tgt_Type != SITE_PORT)
        Global_Tgt_Type = SITE_AIRFIELD;
    int* last = Global_Tgt_Type == SITE_AIRFIELD ? &GAB_Subscript
                : Global_Tgt_Type == SITE_PORT   ? &GP_Subscript
                                                 : &GT_Subscript;
    const int qty = Global_Tgt_Type == SITE_AIRFIELD ? airbase_qty
                    : Global_Tgt_Type == SITE_PORT   ? port_qty
                                                     : other_tgt_qty;
    if (*last >= qty)
        *last = -1;
    if (*last == -1 && qty > 0)
        *last = 0;
    Global_Tgt_Subscrpt = *last;
}

// A point of a route on the map, shifted onto the gauges' column.
coord route_point(const mwindow& win, int px, int py)
{
    return coord{win.x + static_cast<int>(0.8 * px) + 4, win.y + map_row(320, py) + 1};
}

// One supply route: from the member's position through the waypoints from
// the leg in progress up to the end waypoint, which is marked with an X, and
// a dot at the member.
template <class M>
void draw_route(const mwindow& win, const M* m, int end_action, int colour)
{
    int end = -1;
    for (int i = 0; i < m->wpt_count && i < MAX_WPTS; ++i)
        if (m->wpts[i] != nullptr && m->wpts[i]->action == end_action) {
            end = i;
            break;
        }
    if (end < 0 || end < m->cur_wpt)
        return;
    fg_setcolor(colour);
    const coord from = route_point(win, m->pos.x, m->pos.y);
    fg_move(from.x, from.y);
    for (int i = std::max(m->cur_wpt, 0); i <= end; ++i) {
        if (m->wpts[i] == nullptr)
            continue;
        const coord p = route_point(win, m->wpts[i]->x, m->wpts[i]->y);
        fg_draw(p.x, p.y);
    }
    const coord last = route_point(win, m->wpts[end]->x, m->wpts[end]->y);
    fg_exxe(last.x, last.y);
    fg_move(from.x, from.y);
    fg_circlef(2);
    fg_setcolor(0);
    fg_circle(2);
}

template <class M, class Member>
Member* first_supply_member(M* m, Member* (M::*members)[MAX_MEMBERS])
{
    for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i) {
        Member* x = (m->*members)[i];
        if (x != nullptr && x->task == TASK_SUPPLY)
            return x;
    }
    return nullptr;
}

// The routes of one medium's supply missions (of the given mission type,
// of a shown side): each mission's first supply member, when `drawn`
// accepts it, takes the medium's next colour.
template <class M, class Member, class Drawn>
void draw_medium_routes(const mwindow& win, M* const* table, int qty, int mis_type,
                        Member* (M::*members)[MAX_MEMBERS], int end_action, int medium, Drawn drawn)
{
    for (int i = 0; i < qty; ++i) {
        M* m = table[i];
        if (m == nullptr || m->mis_type != mis_type || hidden_side(m->allegiance))
            continue;
        Member* x = first_supply_member(m, members);
        if (x == nullptr || !drawn(x))
            continue;
        draw_route(win, x, end_action, next_colour(medium));
    }
}

void draw_routes(mwindow& win)
{
    auto any = [](const auto*) { return true; };
    if (win.side_boxes[BY_SEA]->is_checked())
        draw_medium_routes(win, ship_miss, Qty_Sh_Ms, MIS_SEA_SUPPLY, &ship_mission::groups, WPT_UN_LOAD, 1, any);
    if (win.side_boxes[BY_AIR]->is_checked())
        draw_medium_routes(win, plane_miss, Qty_Pl_Ms, MIS_AIR_SUPPLY, &plane_mission::flights, WPT_LANDING, 0, any);
    // A land convoy is drawn unless it delivers to a site that is not an
    // airfield.
    if (win.side_boxes[BY_LAND]->is_checked())
        draw_medium_routes(win, ground_miss, Qty_Gr_Ms, MIS_LAND_SUPPLY, &ground_mission::groups, WPT_UN_LOAD, 2,
                           [](const group* g) {
                               const Target_Site* dest = g->get_dest_site();
                               return dest == nullptr || dest->kind == SITE_AIRFIELD;
                           });
}

void paint_map(mwindow& win, bool only_bases)
{
    const int x = win.x, y = win.y;
    OffPage off(true);
    fg_move(x + 3, y + 2);
    showpcx(MAP_PICTURE, 3);
    fg_setclip(x, x + 322, y, y + 321);
    draw_routes(win);
    for (shrt_tgt& e : sites) {
        if (!counted(e, only_bases))
            continue;
        if (const Target_Site* s = sply_site_of(e)) {
            e.x = s->pos.x;
            e.y = s->pos.y;
            if (pos_off_map(e.x, e.y))
                continue;
        }
        base_point(win, e);
        e.selected = is_selected(e) ? 1 : 0;
        draw_gauge(e, e.selected != 0);
    }
    fg_setclip(0, 639, 0, 399);
    off.finish(x + 3, x + 322, y + 2, y + 321);
}

// A strip of the window cleared in colour 151 and written on the hidden page.
void text_strip(int x1, int x2, int y1, int y2, const std::function<void()>& write)
{
    OffPage off(true);
    fg_setcolor(151);
    fg_clprect(x1, x2, y1, y2);
    write();
    off.finish(x1, x2, y1, y2);
}

void draw_changing(mwindow& win, int)
{
    const int x = win.x, y = win.y;
    for (int a = 0; a < 6; ++a) {
        CountBox& c = counter(win, a);
        const bool shown = Hide_Allegiance[a] == 0;
        if (shown && !c.get_abled())
            c.en_able();
        else if (!shown && c.get_abled())
            c.dis_able();
    }
    const bool only_bases = bases_only(win);
    // The list is also made at the first drawing and whenever the site
    // tables have changed in size since (a campaign or mission loaded).
    if (sply_occs_nd_updt || built_for != airbase_qty + port_qty + other_tgt_qty) {
        sply_rebuild_sites(only_bases);
        sply_occs_nd_updt = 0;
    }
    settle_selection(only_bases);
    refresh_supplies();

    const side_totals t = add_up();
    const size_t shown = shown_site();
    const Target_Site* chosen = shown < sites.size() ? sply_site_of(sites[shown]) : nullptr;

    const bool display_changed = (backdoor & BACKDOOR_SPLY_DISPLAY) != 0;
    backdoor = static_cast<unsigned char>(backdoor & ~BACKDOOR_SPLY_DISPLAY);
    if (sply_repaint_needed(t.total, painted_totals(win), display_changed, repaint_request)) {
        paint_map(win, only_bases);
        for (int a = 0; a < 6; ++a)
            painted_totals(win)[a] = static_cast<int>(t.total[a]);
        repaint_request = 0;
    }

    fg_setclip(0, 639, 0, 399);
    fgf_select(regsys);
    for (int a = 0; a < 6; ++a) {
        if (Hide_Allegiance[a] == 0)
            counter(win, a).update(t.total[a]);
        std::string avg = Hide_Allegiance[a] != 0 ? "-"
                          : t.count[a] == 0       ? "0"
                                                  : std::to_string(t.total[a] / t.count[a]);
        text_strip(x + 454, x + 486, y + 40 + 16 * a, y + 51 + 16 * a, [&] {
            fgf_justify(0, 1);
            print3d(x + 471, y + 41 + 16 * a, avg.c_str(), 1);
        });
    }

    text_strip(x + 387, x + 486, y + 185, y + 235, [&] {
        if (chosen == nullptr)
            return;
        fg_setclip(x, x + 486, y, y + 321);
        fgf_justify(-1, 1);
        const int kind = chosen->kind;
        const char* status = damage_state_word(chosen->status);
        const char* values[] = {chosen->name, Alleg_Name(chosen->allegiance), tgt_area_type_long(kind), status};
        for (int i = 0; i < 4; ++i)
            print3d(x + 389, y + 186 + 13 * i, values[i], 1);
        fg_setclip(0, 639, 0, 399);
    });
    // With no site selected the counter shows 0.
    counter(win, SITE_COUNTER).update(chosen != nullptr ? chosen->supply : 0);

    for (int i = 0; i < 3; ++i)
        win.side_boxes[i]->show();
    for (int a = 0; a < 6; ++a)
        counter(win, a).show();
    fgf_select(tiny);
    site_set(win, ALL_SITES).show();
    site_set(win, BASES_PORTS).show();
    fgf_select(regsys);
    fg_setclip(0, 639, 0, 399);
}

// ---- Clicks ------------------------------------------------------------------

void render(mwindow& win)
{
    win.redraw_flag = 1;
    if (!rebuild_screen)
        win.update_graphic();
}

// The Air Base Control and Site Status windows show the selected site and
// its supply: they are marked, and this window drawn at once unless the
// screen is to be rebuilt anyway.
void announce(mwindow& win)
{
    win.redraw_flag = 1;
    const int shown = Narrowcast(WIN_AIR_BASE) + Narrowcast(WIN_SITE_STATUS);
    if (shown != 0)
        rebuild_screen = 1;
    else
        win.update_graphic();
}

// Steps a counter once per left press, or, while the right button alone is
// held on its arrow, at once and then at the counter's held pace; the value
// after stepping, within 0..hi.
int step_counter(CountBox& cb, int hi)
{
    int v = cb.get_current();
    if (mousebuts != 2) {
        const int r = cb.react(0);
        if (r >= 0)
            v = std::clamp(r, 0, hi);
        cb.update(v);
        return v;
    }
    cb.hold_right(
        [&] {
            const int r = cb.react(3);
            if (r < 0)
                return false;
            v = std::clamp(r, 0, hi);
            cb.update(v);
            set_mouse(1);
            return true;
        },
        true);
    return v;
}

void keep_below_max(Target_Site* s)
{
    if (s != nullptr && s->supply > s->max_supply)
        s->supply = s->max_supply;
}

// Pastes back the part of the map picture under a gauge and draws again the
// gauges near it, so that an edited site's gauge shows at once without a
// full repaint. False when the picture cannot be had.
bool patch_gauge(mwindow& win, size_t k)
{
    static std::vector<unsigned char> pixels;
    pixels.assign(static_cast<size_t>(MAP_W) * MAP_H, 0);
    const int handle = fg_vbdefine(pixels.data(), MAP_W, MAP_H);
    if (handle < 0)
        return false;
    const int was_open = plat::open_vb();
    fg_vbopen(handle);
    const int loaded = loadpcx(MAP_PICTURE, 1);
    fg_vbclose();
    if (was_open >= 0)
        fg_vbopen(was_open);
    if (loaded != 0) {
        fg_vbundef(handle);
        return false;
    }
    const shrt_tgt& e = sites[k];
    const int x = win.x, y = win.y;
    window_offpage off(x + 3, x + 322, y + 2, y + 321);
    // The picture's column and row of the gauge's base point.
    const int col = e.row_x - (x + 3);
    const int row = e.row_y - (y + 2);
    const int c1 = std::max(col, 0), c2 = std::min(col + 10, MAP_W - 1);
    const int r1 = std::max(row - 13, 0), r2 = std::min(row, MAP_H - 1);
    if (c1 <= c2 && r1 <= r2) {
        fg_vbopen(handle);
        fg_vbpaste(c1, c2, r1, r2, x + 3 + c1, y + 2 + r2);
        fg_vbclose();
        if (was_open >= 0)
            fg_vbopen(was_open);
    }
    fg_vbundef(handle);
    fg_setclip(x, x + 322, y, y + 321);
    for (size_t j = 0; j < sites.size(); ++j) {
        const shrt_tgt& o = sites[j];
        if (!counted(o, bases_only(win)) || std::abs(o.row_y - e.row_y) > 13 || std::abs(o.row_x - e.row_x) > 9)
            continue;
        // A later entry stands further south: drawn again only when its
        // column reaches up to the edited gauge's base row.
        if (j > k && o.row_y - level_of(o) - 3 > e.row_y)
            continue;
        draw_gauge(o, j == k);
    }
    fg_setclip(0, 639, 0, 399);
    off.finish();
    return true;
}

int click_site_supply(mwindow& win)
{
    CountBox& cb = counter(win, SITE_COUNTER);
    const int before = cb.get_current();
    const int v = step_counter(cb, 32767);
    if (v == before)
        return click_finished;
    // The edit goes to the site the panel shows, which may have been
    // chosen in another window since the map's gauges were last painted;
    // the gauge marked then loses its mark.
    const size_t k = shown_site();
    if (k == sites.size())
        return click_finished;
    fg_setclip(win.x, win.x + 322, win.y, win.y + 321);
    for (size_t i = 0; i < sites.size(); ++i)
        if (i != k && sites[i].selected) {
            sites[i].selected = 0;
            if (counted(sites[i], bases_only(win)))
                draw_gauge(sites[i], false);
        }
    fg_setclip(0, 639, 0, 399);
    sites[k].selected = 1;
    shrt_tgt& e = sites[k];
    if (e.allegiance >= 0 && e.allegiance < 6)
        painted_totals(win)[e.allegiance] += v - e.size;
    e.size = v;
    Target_Site* s = sply_site_of(e);
    if (s != nullptr) {
        const int was = s->supply;
        s->supply = v;
        keep_below_max(s);
        if (s->supply != was)
            note_change(12);
    }
    // A picture that cannot be had leaves the whole map to the next drawing.
    if (!patch_gauge(win, k))
        repaint_request = 100;
    announce(win);
    return click_finished;
}

int click_map(mwindow& win)
{
    const bool only_bases = bases_only(win);
    std::vector<size_t> under;
    for (size_t i = 0; i < sites.size() && under.size() < 10; ++i)
        if (counted(sites[i], only_bases) && sites[i].hit(mousex, mousey))
            under.push_back(i);
    size_t chosen = 0;
    if (under.empty()) {
        remembered_pick = -1;
    } else {
        auto at = std::find(under.begin(), under.end(), static_cast<size_t>(remembered_pick));
        if (remembered_pick >= 0 && at == under.end())
            remembered_pick = -1;
        if (under.size() == 1 || remembered_pick < 0)
            chosen = under.front();
        else
            chosen = ++at == under.end() ? under.front() : *at;
        remembered_pick = static_cast<int>(chosen);
    }
    if (!under.empty() && !sites[chosen].selected) {
        fg_setclip(win.x, win.x + 322, win.y, win.y + 321);
        for (shrt_tgt& e : sites)
            if (e.selected && counted(e, only_bases)) {
                e.selected = 0;
                draw_gauge(e, false);
                break;
            }
        shrt_tgt& c = sites[chosen];
        draw_gauge(c, true);
        Global_Tgt_Type = c.kind;
        Global_Tgt_Subscrpt = c.subscript;
        (c.kind == SITE_AIRFIELD ? GAB_Subscript : c.kind == SITE_PORT ? GP_Subscript : GT_Subscript) = c.subscript;
        c.selected = 1;
        announce(win);
    }
    wait_buttons_released(3, false, &mousex, &mousey, &mousebuts);
    fg_setclip(0, 639, 0, 399);
    return click_finished;
}

int click_total(mwindow& win, int a)
{
    CountBox& cb = counter(win, a);
    const int before = cb.get_current();
    const int v = step_counter(cb, 999998);
    if (v == before)
        return click_finished;
    const long sum = sply_spread(a, static_cast<long>(v) - before);
    if (sum < 0) {
        cb.update(0);
        return 0;
    }
    cb.update(sum);
    note_change(12);
    announce(win);
    // The press has done its work: moved off the arrow and back while still
    // held, it steps the side's total no more.
    wait_buttons_released(3, false, &mousex, &mousey, &mousebuts);
    return click_finished;
}

int click(mwindow& win, int, int)
{
    fgf_select(regsys);
    refresh_supplies();
    if (counter(win, SITE_COUNTER).hit())
        return click_site_supply(win);
    if (panel(win, MAP_PANEL).hit())
        return click_map(win);
    for (int a = 0; a < 6; ++a)
        if (counter(win, a).hit())
            return click_total(win, a);
    for (int i = 0; i < 3; ++i)
        if (win.side_boxes[i]->hit()) {
            if (win.side_boxes[i]->is_checked())
                win.side_boxes[i]->uncheck();
            else
                win.side_boxes[i]->check();
            repaint_request = 100;
            render(win);
            return click_finished;
        }
    for (int r : {ALL_SITES, BASES_PORTS}) {
        Gradio& b = site_set(win, r);
        if (!b.hit() || b.is_checked())
            continue;
        fgf_select(tiny);
        sply_occs_nd_updt = 1;
        b.check();
        site_set(win, r == ALL_SITES ? BASES_PORTS : ALL_SITES).uncheck();
        fgf_select(regsys);
        repaint_request = 100;
        render(win);
        return click_finished;
    }
    return click_finished;
}

}  // namespace

// ---- Figures -------------------------------------------------------------------

const std::vector<shrt_tgt>& sply_sites()
{
    return sites;
}

void sply_rebuild_sites(bool bases_only_set)
{
    sites.clear();
    if (!bases_only_set)
        for (int i = 0; i < other_tgt_qty; ++i)
            if (Target[i] != nullptr && !hidden_side(Target[i]->allegiance))
                sites.push_back(marker(Target[i], Target[i]->kind, i));
    for (int i = 0; i < port_qty; ++i)
        if (Port[i] != nullptr && !hidden_side(Port[i]->allegiance))
            sites.push_back(marker(Port[i], SITE_PORT, i));
    for (int i = 0; i < airbase_qty; ++i)
        if (Airbase[i] != nullptr && !hidden_side(Airbase[i]->allegiance))
            sites.push_back(marker(Airbase[i], SITE_AIRFIELD, i));
    std::stable_sort(sites.begin(), sites.end(), [](const shrt_tgt& a, const shrt_tgt& b) { return a.y > b.y; });
    remembered_pick = -1;
    built_for = airbase_qty + port_qty + other_tgt_qty;
}

Target_Site* sply_site_of(const shrt_tgt& e)
{
    Target_Site* s = nullptr;
    if (e.kind == SITE_AIRFIELD)
        s = e.subscript >= 0 && e.subscript < airbase_qty ? Airbase[e.subscript] : nullptr;
    else if (e.kind == SITE_PORT)
        s = e.subscript >= 0 && e.subscript < port_qty ? Port[e.subscript] : nullptr;
    else
        s = e.subscript >= 0 && e.subscript < other_tgt_qty ? Target[e.subscript] : nullptr;
    // An entry left from before its tables changed names no site.
    return s != nullptr && s->site_id == e.extra ? s : nullptr;
}

int sply_gauge_level(int supply)
{
    return std::clamp(supply / 500, 1, 11);
}

const unsigned char* sply_gauge(int alleg, bool highlight, int level)
{
    const int L = std::clamp(level, 1, 11);
    return gauges(alleg, highlight)[static_cast<size_t>(11 - L)].data();
}

long sply_spread(int alleg, long change)
{
    std::vector<shrt_tgt*> mine;
    long sum = 0;
    for (shrt_tgt& e : sites)
        if (e.allegiance == alleg && !pos_off_map(e.x, e.y)) {
            mine.push_back(&e);
            sum += e.size;
        }
    if (mine.empty())
        return -1;
    auto store = [](shrt_tgt* e, long v) {
        e->size = static_cast<int32_t>(std::max(v, 0L));
        if (Target_Site* s = sply_site_of(*e)) {
            s->supply = e->size;
            keep_below_max(s);
        }
    };
    long after = 0;
    for (shrt_tgt* e : mine) {
        const double share = sum == 0 ? 0.0 : static_cast<double>(e->size) / static_cast<double>(sum);
        store(e, e->size + static_cast<long>(std::trunc(static_cast<double>(change) * share)));
        after += e->size;
    }
    if (change > 0 && after == 0) {
        const long n = static_cast<long>(mine.size());
        long given = 0;
        for (shrt_tgt* e : mine) {
            store(e, change / n);
            given += change / n;
        }
        for (size_t i = 0; given < change; i = (i + 1) % mine.size()) {
            store(mine[i], mine[i]->size + 1L);
            ++given;
        }
        after = given;
    }
    return after;
}

bool sply_repaint_needed(const long totals[6], const int painted[6], bool display_changed, int request)
{
    if (display_changed || request == 100)
        return true;
    for (int a = 0; a < 6; ++a) {
        const unsigned long T = static_cast<unsigned long>(totals[a]);
        const unsigned long p = static_cast<unsigned long>(static_cast<unsigned int>(painted[a]));
        if (T - T / 20 > p || T + T / 20 < p)
            return true;
    }
    return false;
}

void reset_supply_window()
{
    sites.clear();
    built_for = -1;
    repaint_request = 0;
    remembered_pick = -1;
    for (int& c : colour_turn)
        c = 0;
}

const window_contents supply_contents{
    .create = create,
    .place = place,
    .draw_fixed = draw_fixed,
    .draw_changing = draw_changing,
    .picture_kept = picture_drawn_afresh,
    .click = click,
};
