// The Air Base Control window's contents: one airbase at a time, with its
// aircraft by type, its take-off slots and runway traffic over the next
// eight hours, its operating runways, its supply and sorties, and a small
// map of all airbases on which a click chooses another one. Two buttons open
// the reserves and damage dialogs for the shown base.
#include "views/window_kinds.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <utility>

#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/site_supply.h"
#include "model/target.h"
#include "model/timeslots.h"
#include "platform/fg.h"
#include "kit/button.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/panel.h"
#include "kit/picture_files.h"
#include "kit/widget.h"
#include "views/dialogs/damage_dlg.h"
#include "views/dialogs/reserves_dlg.h"
#include "views/site_figures.h"
#include "views/widget_maker.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

// The widgets in the order create makes them.
enum { AIRCRAFT, MISSIONS, RUNWAYS, LOCATION, SUPPLY, TRAFFIC, TIMELINE, GAUGE, TITLE_BAND };
enum { DAMAGE_BUTTON, RESERVES_BUTTON };

constexpr int RUNWAY_TYPE = 48;

// The window's short name of an aircraft type: the common short names,
// except that type 13 reads "HARRIER".
const char* ac_name(int type)
{
    return type == 13 ? "HARRIER" : actype[type];
}

// The end points of a runway's line in the diagram by designation 1 to 18,
// relative to the diagram's top-left corner.
constexpr int RUNWAY_LINES[18][4] = {
    {12, 24, 15, 4}, {12, 24, 18, 4}, {10, 23, 20, 5}, {8, 22, 22, 6},  {6, 19, 22, 7},
    {5, 18, 23, 8},  {4, 18, 24, 12}, {4, 17, 24, 13}, {4, 14, 24, 14}, {4, 12, 24, 16},
    {4, 11, 24, 19}, {5, 10, 23, 20}, {6, 9, 22, 21},  {8, 7, 22, 23},  {10, 5, 20, 23},
    {12, 4, 18, 24}, {12, 4, 15, 24}, {14, 24, 14, 4}};

Panel& panel(mwindow& win, int i) { return *win.widgets->panels[static_cast<size_t>(i)]; }
Button& button(mwindow& win, int i) { return *win.widgets->buttons[static_cast<size_t>(i)]; }

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    for (auto [w, h] : {std::pair{130, 215}, {130, 179}, {28, 28}, {101, 101}, {101, 62}, {380, 30}})
        m.panel(w, h, 151);
    m.panel(298, 12, 25);
    m.panel(17, 53, 25);
    m.panel(394, 15, 151, 1);  // one pixel beyond each side of the 391 contents
    m.button("  Damage Detail  ", 151);
    m.button("     Reserves     ", 151);
}

void place(mwindow& win)
{
    const int x = win.x, y = win.y;
    panel(win, TITLE_BAND).repos(x - 1, y - 1);
    panel(win, AIRCRAFT).repos(x + 5, y + 28);
    panel(win, MISSIONS).repos(x + 144, y + 28);
    panel(win, RUNWAYS).repos(x + 246, y + 215);
    panel(win, LOCATION).repos(x + 283, y + 28);
    panel(win, SUPPLY).repos(x + 283, y + 145);
    panel(win, TRAFFIC).repos(x + 5, y + 264);
    panel(win, TIMELINE).repos(x + 82, y + 268);
    panel(win, GAUGE).repos(x + 321, y + 149);
    button(win, DAMAGE_BUTTON).repos(x + 283, y + 215);
    button(win, RESERVES_BUTTON).repos(x + 283, y + 231);
}

void label(int x, int y, const char* text)
{
    printflat(x, y, text);
}

void draw_fixed(mwindow& win)
{
    const int x = win.x, y = win.y;
    fg_setcolor(249);
    fg_clprect(x - 1, x + win.w + 1, y - 1, y + win.h + 1);
    panel(win, TITLE_BAND).show();
    fgf_select(regsys);
    fgf_justify(-1, 1);
    label(x + 15, y + 3, "Airbase:");
    label(x + 165, y + 3, "Allegiance:");
    label(x + 274, y + 3, "Status:");
    label(x + 50, y + 17, "Aircraft");
    label(x + 190, y + 17, "Missions");
    label(x + 312, y + 17, "Location");
    label(x + 320, y + 134, "Supply");
    label(x + 145, y + 214, "Operating Runways");
    label(x + 147, y + 252, "Air Traffic Control");
    for (int p : {AIRCRAFT, MISSIONS, RUNWAYS, LOCATION, SUPPLY})
        panel(win, p).show();
    button(win, DAMAGE_BUTTON).show();
    button(win, RESERVES_BUTTON).show();
    for (int p : {TRAFFIC, TIMELINE, GAUGE})
        panel(win, p).show();
    fgf_select(tiny);
    fgf_justify(0, 1);
    const std::pair<int, const char*> heads[] = {{68, "TTL"}, {94, "AVL"}, {120, "RSV"}, {154, "TM"},
                                                 {173, "MIS"}, {200, "TYPE"}, {223, "FL"}, {252, "QTY/AC"}};
    for (auto [hx, text] : heads)
        label(x + hx, y + 32, text);
    fgf_justify(1, 0);
    label(x + 316, y + 199, "0");
    fgf_justify(-1, 1);
    label(x + 8, y + 273, "RUNWAY USAGE:");
    label(x + 8, y + 284, "SORTIES:");
    fgf_select(regsys);
}

void clear(int x1, int x2, int y1, int y2, int colour = 151)
{
    fg_setcolor(colour);
    fg_clprect(x1, x2, y1, y2);
}

// The base's point on the quarter-scale map of airbases.
void map_point(const mwindow& win, const Target_Site& s, int* px, int* py)
{
    *px = win.x + 284 + s.pos.x / 4;
    *py = win.y + 129 - s.pos.y / 4;
}

void draw_runways(const mwindow& win, const base& b)
{
    const int x = win.x, y = win.y;
    const int dx = x + 246, dy = y + 215;
    int listed = 0;
    for (int i = 0; i < b.target_qty && i < MAX_SITE_TGTS; ++i) {
        const target* t = b.targets[i];
        if (t == nullptr || t->type != RUNWAY_TYPE || b.strengths[i] < 75)
            continue;
        const int n = runway_designation(t->extra3);
        const std::string text = std::to_string(n) + "/" + std::to_string(n + 18);
        fgf_justify(0, 1);
        print3d(x + 170, y + 224 + 10 * listed, text.c_str(), 1);
        print3d(x + 220, y + 224 + 10 * listed, b.strengths[i] >= 100 ? "INTACT" : "DAMAGED", 1);
        const int* e = RUNWAY_LINES[n - 1];
        const bool along_x = n <= 3 || n >= 16;
        for (int off : {-1, 0, 1}) {
            fg_setcolor(off == 0 ? 30 : 26);
            const int ox = along_x ? off : 0, oy = along_x ? 0 : off;
            fg_move(dx + e[0] + ox, dy + e[1] + oy);
            fg_draw(dx + e[2] + ox, dy + e[3] + oy);
        }
        ++listed;
    }
    if (listed == 0) {
        fgf_justify(0, 1);
        print3d(x + 195, y + 224, "NONE", 1);
        fg_move(x + 247, y + 242);
        fg_clpimage(norunway(), 27, 27);
    }
    fgf_justify(-1, 1);
}

void draw_airbase_map(const mwindow& win, const base& shown)
{
    const int x = win.x, y = win.y;
    fg_setclip(x + 284, x + 384, y + 29, y + 129);
    for (int i = 0; i < airbase_qty; ++i) {
        if (Airbase[i] == nullptr)
            continue;
        int px, py;
        map_point(win, *Airbase[i], &px, &py);
        draw_centred(side_tiny(Airbase[i]->allegiance), 3, 3, px, py);
    }
    int px, py;
    map_point(win, shown, &px, &py);
    draw_centred(site_marker(), 9, 9, px, py);
    fg_setclip(0, 639, 0, 399);
}

void draw_aircraft(const mwindow& win, const base& b)
{
    const int x = win.x, y = win.y;
    const base_aircraft c = count_base_aircraft(b);
    const int rows = base_ac_row_count(b.allegiance);
    const int height = std::max(206 / rows - 1, 10);
    const int first = base_first_ac_type(b.allegiance);
    fgf_select(regsys);
    // A type name stands from x + 14 to two pixels before the widest total
    // (two digits centred on x + 68). A name the regular font makes wider
    // than that is written in the tiny font, centred on the row's regular
    // line, so that it never runs into the counts.
    const int room = 68 - fgf_width("00", 2) / 2 - 2 - 14;
    const int line_middle = fgf_height("H", 1) / 2;
    for (int i = 0; i < rows; ++i) {
        const int ry = y + 32 + height * (i + 1);
        const char* name = ac_name(first + i);
        if (fgf_width(name, static_cast<int>(std::strlen(name))) > room) {
            fgf_select(tiny);
            fgf_justify(-1, 0);
            printflat(x + 14, ry + line_middle, name, 15);
            fgf_select(regsys);
        } else {
            fgf_justify(-1, 1);
            printflat(x + 14, ry, name, 15);
        }
        const int counts[3] = {c.total[i], c.available[i], c.reserve[i]};
        const int cols[3] = {68, 94, 120};
        fgf_justify(0, 1);
        for (int k = 0; k < 3; ++k) {
            if (counts[k] == 0)
                printflat(x + cols[k], ry + 1, "-", 15);
            else
                print3d(x + cols[k], ry + 1, std::to_string(counts[k]).c_str(), 1);
        }
    }
    fgf_justify(-1, 1);
}

// "QTY/AC" of a slot: the count and type of its flight, empty when the
// mission or the flight is gone.
std::string slot_aircraft(const TIMESLOT_TYPE& t)
{
    for (int i = 0; i < Qty_Pl_Ms; ++i) {
        const plane_mission* m = plane_miss[i];
        if (m == nullptr || m->number != t.mission)
            continue;
        if (t.index < 0 || t.index >= m->count || m->flights[t.index] == nullptr)
            return {};
        const flight* f = m->flights[t.index];
        return upper_case((std::to_string(f->count) + " " + Abbr_AC_Type(f->ac_type)).c_str());
    }
    return {};
}

void draw_traffic_list(const mwindow& win, const base& b)
{
    const int x = win.x, y = win.y;
    fgf_select(tiny);
    fgf_justify(0, 1);
    int row = 0;
    for (int i = 0; i < b.tslot_qty && i < MAX_TSLOTS && row < 20; ++i) {
        const TIMESLOT_TYPE* t = b.tslots[i];
        if (t == nullptr || t->action != 1)
            continue;
        const int ry = y + 40 + 8 * row;
        char tm[16];
        std::snprintf(tm, sizeof tm, "%02d%02d", t->hour, t->minute);
        printflat(x + 154, ry, tm, 15);
        printflat(x + 173, ry, std::to_string(t->mission + 1).c_str(), 15);
        printflat(x + 200, ry, upper_case(Abbr_Mission_Type(t->mis_type)).c_str(), 15);
        printflat(x + 223, ry, std::to_string(t->index + 1).c_str(), 15);
        const std::string qty = slot_aircraft(*t);
        if (!qty.empty())
            printflat(x + 252, ry, qty.c_str(), 15);
        ++row;
    }
    fgf_justify(-1, 1);
    fgf_select(regsys);
}

void draw_timeline(const mwindow& win, const base& b, int clock)
{
    const int x = win.x, y = win.y;
    for (int i = 0; i < b.tslot_qty && i < MAX_TSLOTS; ++i) {
        const TIMESLOT_TYPE* t = b.tslots[i];
        if (t == nullptr)
            continue;
        // Minutes from the clock, the reservation's day counted: one of the
        // next day comes after the evening's, one of a day gone before.
        const int m = static_cast<int>((tslot_time(*t) - clock * 3600L) / 60);
        // Only the next eight hours fit on the bar.
        if (m < 0 || m > 480)
            continue;
        const int tx = x + 83 + m * 296 / 480;
        fg_setcolor(t->action == 1 ? 14 : 1);
        fg_move(tx, y + 269);
        fg_draw(tx, y + 278);
    }
}

int sorties_of(const base& b)
{
    int sum = 0;
    for (int i = 0; i < Qty_Pl_Ms; ++i) {
        const plane_mission* m = plane_miss[i];
        if (m == nullptr || m->start_site != Global_Airbase || m->allegiance != b.allegiance)
            continue;
        for (int k = 0; k < m->count; ++k)
            if (m->flights[k] != nullptr && m->flights[k]->wpt_count > 1)
                sum += m->flights[k]->count;
    }
    return sum;
}

void draw_changing(mwindow& win, int)
{
    base* b = shown_airbase();
    if (b == nullptr) {
        // No airbase at all: the window keeps its empty layout.
        return;
    }
    const int x = win.x, y = win.y;
    const int clock = world_status_conf[1];
    window_offpage off(x - 1, x + win.w + 1, y - 1, y + win.h + 1);

    fg_move(x + 284, y + 29);
    showpcx("thum.pcx", 3);

    fgf_select(regsys);
    fgf_justify(-1, 1);
    clear(x + 61, x + 161, y + 1, y + 13);
    print3d(x + 62, y + 4, b->name, 1);
    clear(x + 223, x + 269, y + 1, y + 13);
    print3d(x + 227, y + 4, Alleg_Name(b->allegiance), 1);
    clear(x + 318, x + 380, y + 1, y + 13);
    print3d(x + 319, y + 4, damage_state_word(b->status), 1);

    clear(x + 7, x + 133, y + 40, y + 242);
    clear(x + 146, x + 272, y + 40, y + 206);
    clear(x + 247, x + 273, y + 216, y + 242, 189);
    clear(x + 150, x + 240, y + 222, y + 242, 249);
    fgf_select(tiny);
    draw_runways(win, *b);

    clear(x + 339, x + 383, y + 147, y + 205);
    clear(x + 7, x + 383, y + 265, y + 292);
    clear(x + 322, x + 337, y + 150, y + 200, 23);
    clear(x + 82, x + 379, y + 269, y + 279, 23);

    draw_airbase_map(win, *b);

    fgf_select(tiny);
    fgf_justify(-1, 1);
    for (int i = 0; i <= 8; ++i)
        print_time(static_cast<long>(clock + i) * 3600, x + 79 + 36 * i, y + 286, 0, -1, 1, 0);

    draw_aircraft(win, *b);
    draw_traffic_list(win, *b);

    const supply_gauge g = gauge_of(*b, 51);
    clear(x + 296, x + 316, y + 150, y + 179);
    draw_gauge_scale(g, x + 316, y + 153, y + 175);
    draw_gauge(g, x + 322, x + 337, y + 202, 51, x + 343);

    draw_timeline(win, *b, clock);

    clear(x + 52, x + 73, y + 282, y + 291);
    fgf_select(tiny);
    fgf_justify(-1, 0);
    print3d(x + 55, y + 287, std::to_string(sorties_of(*b)).c_str(), 1);
    fgf_justify(-1, 1);
    label(x + 8, y + 273, "RUNWAY USAGE:");
    label(x + 8, y + 284, "SORTIES:");
    fgf_select(regsys);
}

// ---- Clicks ----------------------------------------------------------------

void redraw(mwindow& win)
{
    win.redraw_flag = 1;
    win.update_graphic();
}

// The airbase map: the base chosen by a click at (cx, cy). Every base but
// the one chosen so far (at first the shown one) is tried within 2, 3 and 4
// pixels while the click has chosen none, and within 2 once it has; a later
// hit takes the choice over.
int map_pick(const mwindow& win, int cx, int cy)
{
    int current = GAB_Subscript;
    bool picked = false;
    for (int i = 0; i < airbase_qty; ++i) {
        if (Airbase[i] == nullptr || i == current)
            continue;
        int px, py;
        map_point(win, *Airbase[i], &px, &py);
        for (int d = 2; d <= (picked ? 2 : 4); ++d)
            if (std::abs(cx - (px - 1)) <= d && std::abs(cy - (py + 1)) <= d) {
                current = i;
                picked = true;
                break;
            }
    }
    return current;
}

int click(mwindow& win, int cx, int cy)
{
    base* b = shown_airbase();
    if (b == nullptr)
        return click_finished;
    if (button(win, RESERVES_BUTTON).hit()) {
        fgf_select(regsys);
        button(win, RESERVES_BUTTON).react();
        if (reserves_dlg(GAB_Subscript) != 0)
            redraw(win);
        return click_finished;
    }
    if (button(win, DAMAGE_BUTTON).hit()) {
        fgf_select(regsys);
        button(win, DAMAGE_BUTTON).react();
        if (damage_dlg(SITE_AIRFIELD, GAB_Subscript) != 0) {
            set_site_maxsplys(0, b);
            redraw(win);
        }
        return click_finished;
    }
    const int hit = map_pick(win, cx, cy);
    win.redraw_flag = 1;
    if (hit != GAB_Subscript) {
        GAB_Subscript = hit;
        Global_Airbase = Airbase[hit]->site_id;
        win.update_graphic();
    }
    return click_finished;
}

}  // namespace

const window_contents air_base_control_contents{
    .create = create,
    .place = place,
    .draw_fixed = draw_fixed,
    .draw_changing = draw_changing,
    .picture_kept = picture_drawn_afresh,
    .click = click,
};
