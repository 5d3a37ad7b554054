// The contents of the three mission lists, Air (kind 3), Sea (4) and Ground
// (5) Mission Control: their widgets and places, the fixed labels, the rows
// painted five at a time, the side filter, the sort buttons, the bookmarks,
// and the buttons that add and delete missions, flights and groups.
#include "views/window_kinds.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/button.h"
#include "kit/checkbox.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/panel.h"
#include "kit/radio.h"
#include "model/delete_missions.h"
#include "planning/add_flights.h"
#include "planning/air_wizard.h"
#include "planning/ground_wizard.h"
#include "planning/player_flight.h"
#include "planning/sea_wizard.h"
#include "views/dialogs/mission_details.h"
#include "views/mission_list_pictures.h"
#include "views/widget_maker.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/window_boxes.h"
#include "windows/window_hooks.h"

namespace {

// The buttons in the order set-up makes them.
enum list_button { ADD_MISSION, DEL_MISSION, ADD_MEMBER, DEL_MEMBER, DETAILS };

// Equals ROW_PANEL_H, so each row panel fills its slot exactly; row_click also caps its band
// height at this value.
constexpr int kRowH = 47;      // a painted row's height
// fill_missions paints at most this many rows: list_shown is the smaller of this and the row
// count.
constexpr int kMaxShown = 5;   // rows painted at once

// The Air list differs from Sea and Ground in its sort count, its button set, its player-flight
// highlighting and the windows it notifies.
bool is_air(const mwindow& win)
{
    return win.win_number == WIN_AIR_MISSIONS;
}

// The Air list has a fourth sort, Air Base; sort_boxes past this count are never made or touched.
int sort_count(const mwindow& win)
{
    return is_air(win) ? 4 : 3;
}

// Buttons are found by position in win.widgets->buttons, which follows list_button because
// list_setup makes them in that order. The Air list makes no DETAILS button, so that index falls
// past the size and gives null, which every caller checks.
Button* button(const mwindow& win, list_button which)
{
    if (win.widgets == nullptr || static_cast<size_t>(which) >= win.widgets->buttons.size())
        return nullptr;
    return win.widgets->buttons[which].get();
}

// A missing button counts as disabled.
bool enabled(const mwindow& win, list_button which)
{
    const Button* b = button(win, which);
    return b != nullptr && b->is_abled();
}

// Passes the state through the button's set_able rather than the en_able/dis_able pair that
// show_able uses; a null button is skipped.
void set_able(const mwindow& win, list_button which, int on)
{
    if (Button* b = button(win, which))
        b->set_able(on);
}

// Enables or greys a button and shows it so.
void show_able(const mwindow& win, list_button which, int on)
{
    if (Button* b = button(win, which))
        on ? b->en_able() : b->dis_able();
}

// The selected mission of the window's medium and its flight or group
// count; null and -1 when none is selected.
mission* selected_mission(const mwindow& win)
{
    // The subscript is checked against both the medium's mission count and the table size, so a -1
    // or stale subscript gives null rather than reading outside plane_miss, ship_miss or
    // ground_miss.
    const int s = *selection_of(win.win_number).subscript;
    switch (win.win_number) {
    case WIN_AIR_MISSIONS: return s >= 0 && s < Qty_Pl_Ms && s < MAX_MISS_TABLE ? plane_miss[s] : nullptr;
    case WIN_SEA_MISSIONS: return s >= 0 && s < Qty_Sh_Ms && s < MAX_MISS_TABLE ? ship_miss[s] : nullptr;
    case WIN_GROUND_MISSIONS:
        return s >= 0 && s < Qty_Gr_Ms && s < MAX_MISS_TABLE ? ground_miss[s] : nullptr;
    default: return nullptr;
    }
}

// The -1 for no selection makes the callers' count >= 2 tests fail, which greys Del Flight/Group.
int member_count(const mwindow& win)
{
    const mission* m = selected_mission(win);
    return m != nullptr ? m->count : -1;
}

// The selected sea or ground group; null for the air list and when no
// mission or no such group is selected.
group* selected_group(const mwindow& win)
{
    // Air missions are not treated as holding groups here, so only Sea and Ground look one up.
    if (is_air(win))
        return nullptr;
    mission* m = selected_mission(win);
    const int k = *selection_of(win.win_number).member;
    // The member index must lie within both the mission's count and MAX_MEMBERS before groups is
    // indexed.
    if (m == nullptr || k < 0 || k >= m->count || k >= MAX_MEMBERS)
        return nullptr;
    // The cast follows the window kind: the Sea list's missions are read as ship_mission, the
    // Ground list's as ground_mission.
    return win.win_number == WIN_SEA_MISSIONS ? static_cast<ship_mission*>(m)->groups[k]
                                              : static_cast<ground_mission*>(m)->groups[k];
}

void ticked_sides(const mwindow& win, bool ticked[NUM_LIST_SIDES])
{
    // A side counts as ticked only when box_state reports exactly 1.
    for (int i = 0; i < NUM_LIST_SIDES; ++i)
        ticked[i] = box_state(win.side_boxes[i]) == 1;
}

// Refills the filtered list from the full list and the ticked sides.
void refill(mwindow& win)
{
    bool ticked[NUM_LIST_SIDES];
    ticked_sides(win, ticked);
    // list_count becomes the number of rows filter_mission_rows keeps for this medium and these
    // sides.
    win.list_count = filter_mission_rows(win.win_number, ticked);
}

void sort_by_chosen(mwindow& win)
{
    const int mode = win.Get_Sortmode();
    // A negative sort mode leaves the rows in the order the filter produced.
    if (mode >= 0)
        sort_missions(mode, win.win_number, win.list_count);
}

// Tells the user, after the warning sound, in a titled box.
void refuse(std::initializer_list<const char*> lines)
{
    beep();
    // The line count comes from the initializer list, so any number of lines can be passed.
    OK_Box(lines.begin(), static_cast<int>(lines.size()), 1);
    set_mouse(0);
}

// The refusal of an add button; with reserves never used the box adds a
// hint about releasing them.
void refuse_add(const mwindow& win)
{
    // Each array has five lines, and the fourth is a blank spacer before the hint.
    const char* air[] = {"Flight Request Failed!", "There are no free assets at this base.",
                         "No flights may be added from here.", " ", "Releasing your reserves may help."};
    const char* sea[] = {"Request Failed!", "There are no free assets at this port.",
                         "No units may be added from here.", " ", "Releasing your reserves may help."};
    const char* grd[] = {"Request Failed!", "There are no free assets in the vicinity.", "No units may be added.",
                         " ", "Releasing your reserves may help."};
    const char* const* lines = win.win_number == WIN_AIR_MISSIONS ? air
                               : win.win_number == WIN_SEA_MISSIONS ? sea
                                                                    : grd;
    beep();
    // All five lines are shown only when Global_Reserved_Sanctity is 2; otherwise the box stops
    // after the three refusal lines, leaving out the spacer and the hint.
    OK_Box(lines, Global_Reserved_Sanctity == 2 ? 5 : 3, 1);
    set_mouse(0);
}

void repaint_rows(mwindow& win)
{
    // Every change of order, marks or selection ends here: the visible rows are painted, then
    // movebars(2) runs.
    win.fill_missions();
    win.movebars(2);
}

// ---- Set-up, placing and the fixed contents ----

void reset(mwindow& win);

// Everything is placed from the window's corner. The filter area and side boxes are measured up
// from the bottom edge (Y + H - offset), so they follow the window's height, while the sort boxes
// and buttons sit at fixed offsets from the top.
void place(mwindow& win)
{
    const int X = win.x, Y = win.y, H = win.h;
    win.filt_x = X + 4;
    win.filt_y = Y + H - 89;
    if (win.main_panel != nullptr)
        win.main_panel->repos(X + 1, Y + 1);
    // Three columns of two: even sides on the row 89 above the bottom, odd sides 78 above it. For
    // example side 3 goes to column 58 at Y + H - 78, which is filt_y + 11, as list_setup
    // computes.
    const int box_x[NUM_LIST_SIDES] = {4, 4, 58, 58, 113, 113};
    const int box_y[NUM_LIST_SIDES] = {89, 78, 89, 78, 89, 78};
    for (int i = 0; i < NUM_LIST_SIDES; ++i)
        if (win.side_boxes[i] != nullptr)
            win.side_boxes[i]->repos(X + box_x[i], Y + H - box_y[i]);

    struct At {
        int x, y;
    };
    const At air_sorts[4] = {{5, 292}, {5, 303}, {78, 292}, {78, 303}};
    const At sea_sorts[3] = {{5, 292}, {64, 292}, {117, 292}};
    const At grd_sorts[3] = {{5, 292}, {58, 292}, {102, 292}};
    // Only the first sort_count entries are read, so the three-entry tables are not overrun.
    const At* sorts = is_air(win) ? air_sorts : win.win_number == WIN_SEA_MISSIONS ? sea_sorts : grd_sorts;
    for (int i = 0; i < sort_count(win); ++i)
        if (win.sort_boxes[i] != nullptr)
            win.sort_boxes[i]->repos(X + sorts[i].x, Y + sorts[i].y);

    const At air_buttons[4] = {{6, 311}, {81, 311}, {8, 325}, {81, 325}};
    const At group_buttons[5] = {{6, 311}, {81, 311}, {9, 325}, {81, 325}, {34, 296}};
    const At* places = is_air(win) ? air_buttons : group_buttons;
    // The Air list has four buttons and Sea and Ground a fifth, Mission Details, matching what
    // list_setup made.
    const int n = is_air(win) ? 4 : 5;
    for (int i = 0; i < n; ++i)
        if (Button* b = button(win, static_cast<list_button>(i)))
            b->repos(X + places[i].x, Y + places[i].y);
}

void list_setup(mwindow& win)
{
    // Builds the widgets once, in this order: side boxes, panel, buttons and sort radios. The
    // order of the m.button calls fixes the list_button indices, and the panel is taken from
    // panels.back() right after it is made.
    widget_maker m = make_widgets(win);
    // The side filter in three columns of two, only "Nato" ticked.
    const int col[3] = {0, 54, 109};
    for (int i = 0; i < NUM_LIST_SIDES; ++i) {
        win.side_boxes[i] = m.side_box(Alleg_Name(i), 249);
        win.side_boxes[i]->repos(win.filt_x + col[i / 2], win.filt_y + 11 * (i % 2));
    }
    // Only side 0 starts ticked, so a new list shows just that side's rows.
    win.side_boxes[0]->set_check();

    m.panel(win.w - 14, win.h - 104, 249, 0, win.x + 1, win.y + 1);
    win.main_panel = win.widgets->panels.back().get();

    const bool air = is_air(win);
    m.button("Add Mission");
    m.button("Del Mission");
    m.button(air ? " Add Flight" : " Add Group");
    m.button(air ? " Del Flight" : " Del Group");
    if (!air)
        m.button("Mission Details");
    win.list_count = 0;

    const char* air_sorts[] = {"Number", "Allegiance", "Mission Type", "Air Base"};
    const char* sea_sorts[] = {"Number", "Alleg", "Port"};
    const char* grd_sorts[] = {"Number", "Alleg", "Location"};
    const char* const* sorts = air ? air_sorts : win.win_number == WIN_SEA_MISSIONS ? sea_sorts : grd_sorts;
    for (int i = 0; i < sort_count(win); ++i)
        win.sort_boxes[i] = m.box_radio(sorts[i], 249);
    // The first sort, Number, starts selected.
    win.sort_boxes[0]->set_check();
    win.redraw_flag = 1;
    // place sets every widget for the window's current geometry, then reset fills the list and
    // clamps the selection.
    place(win);
    reset(win);
}

void draw_fixed(mwindow& win)
{
    if (win.main_panel != nullptr)
        win.main_panel->show();
    // The previous font is restored afterwards, so the labels' font does not leak into other
    // drawing.
    const int old_font = fgf_select(regsys);
    fgf_justify(0, -1);
    printflat(win.x + win.w / 2, win.y + win.h - 93, "Allegiance", 15);
    printflat(win.x + win.w / 2, win.y + 281, "Sort Order", 15);
    fgf_select(old_font);
}

// ---- The list ----

void reset(mwindow& win)
{
    // list_count is cleared, and refill then gives the real count; the list also scrolls back to
    // its top.
    win.list_count = 0;
    win.redraw_flag = 1;
    refill(win);
    win.list_first = 0;
    // A row chosen by the keys in a longer list stays within the rows.
    if (win.list_sel > win.list_count - 1)
        win.list_sel = win.list_count - 1;
    // An empty list makes list_count - 1 equal -1, so list_sel is floored at 0 here.
    if (win.list_sel < 0)
        win.list_sel = 0;
}

// The state of a row (see row_face) and the colour of its texts.
struct row_look {
    // state indexes panels and row_face; text is the palette colour passed to printflat.
    int state, text;
};

// Cases are tested in priority order: the player's flight (Air list only) beats current, and
// current beats mate. For example, another member of the selected mission gets state 1 with text
// colour 30, and the player's flight while selected gets state 4.
row_look look_of(const mwindow& win, const shrt_mis_desc& r, int mission, int member)
{
    const bool current = r.mission == mission && r.index == member;
    if (is_air(win) && r.mission == plane_mission::player_mission && r.index == flight::player_flight)
        return {current ? 4 : 3, 15};
    if (current)
        return {2, 15};
    if (r.mission == mission)
        return {1, 30};
    return {0, 29};
}

void text_at(int x, int y, const char* text, int colour)
{
    printflat(x, y, text, colour);
}

// The base reference entry of a start site id, null when it has none.
const BASE_REF_TYPE* base_entry(int site)
{
    // A negative id, or one at or past MAX_BASE_TABLE, gives null without touching base_ref.
    return site >= 0 && site < MAX_BASE_TABLE ? base_ref[site] : nullptr;
}

void paint_row(const mwindow& win, const shrt_mis_desc& r, int slot, row_look look)
{
    // Rows stack down from the window top in kRowH steps: slot 2 starts at y + 2 + 94.
    const int X = win.x, top = win.y + 2 + kRowH * slot;
    fg_move(X + 2, top + kRowH - 1);
    // The panel is drawn from its bottom row at top + kRowH - 1, before clipping is set.
    // Everything after it is clipped to the list area, and the clip returns to the full 640 x 400
    // screen at the end.
    fg_clpimage(panels[look.state], ROW_PANEL_W, ROW_PANEL_H);
    fg_setclip(X + 1, X + win.w - 18, win.y + 1, win.y + win.h - 105);

    // A side outside the six has no flag.
    if (r.allegiance >= 0 && r.allegiance < NUM_LIST_SIDES) {
        fg_move(X + 6, top + 11);
        fg_clpimage(flag[r.allegiance], FLAG_W, FLAG_H);
    }
    text_at(X + 64, top + 3, Alleg_Name(r.allegiance), look.text);
    fg_move(X + 135, top + 9);
    // A mark of 2 shows the tick; 0 and 1 (a mate of a bookmarked row) show the empty box.
    fg_clpimage(r.mark >= 2 ? minchk : minunchk, MINCHK_SIZE, MINCHK_SIZE);

    char text[48];
    // Mission and member numbers are shown counting from 1.
    std::snprintf(text, sizeof text, "Ms: %d", r.mission + 1);
    text_at(X + 6, top + 13, text, look.text);
    text_at(X + 64, top + 13, Mission_Type(r.mis_type), look.text);
    std::snprintf(text, sizeof text, "%s: %d", is_air(win) ? "Flt" : "Grp", r.index + 1);
    text_at(X + 6, top + 23, text, look.text);
    text_at(X + 64, top + 23, Flight_Type(r.task), look.text);
    // The Ground list's fourth line gives unit quantity and type; Air and Sea show the start base
    // there instead.
    if (win.win_number == WIN_GROUND_MISSIONS) {
        std::snprintf(text, sizeof text, "Qty: %d", r.unit_count);
        text_at(X + 6, top + 33, text, look.text);
        std::snprintf(text, sizeof text, "Unit: %s", Gr_Type_shrt(r.unit_type));
        text_at(X + 64, top + 33, text, look.text);
    } else if (const BASE_REF_TYPE* b = r.start_site != -1 ? base_entry(r.start_site) : nullptr) {
        // A start site without a base reference entry has no "Base:" line.
        std::snprintf(text, sizeof text, "Base: %d", b->number);
        text_at(X + 6, top + 33, text, look.text);
        text_at(X + 64, top + 33, b->name, look.text);
    }
    fg_setclip(0, 639, 0, 399);
}

void fill_missions(mwindow& win)
{
    // Only windows of win_type 1 hold a list; an empty list only repaints the bare panel.
    if (win.win_type != 1)
        return;
    set_mouse(0);
    if (win.list_count <= 0) {
        if (win.main_panel != nullptr)
            win.main_panel->show();
        return;
    }
    // The count is capped at MAX_MSSN_ROWS here, as in mark_mission and row_click.
    const int count = win.list_count < MAX_MSSN_ROWS ? win.list_count : MAX_MSSN_ROWS;
    win.list_shown = count < kMaxShown ? count : kMaxShown;
    // One less than the last top row that still fills the window.
    if (win.list_first > count - win.list_shown)
        win.list_first = count - win.list_shown - 1;
    // For example, count 8 with 5 shown turns a list_first of 4 into 2, and count 3 with 3 shown
    // turns 1 into -1, which is raised to 0 here.
    if (win.list_first < 0)
        win.list_first = 0;

    shrt_mis_desc** rows = in_use_rows(win.win_number);
    const list_selection sel = selection_of(win.win_number);
    int mission = *sel.mission;
    // With no mission selected, the first listed row's mission stands in as the selected one for
    // the mate colouring.
    if (mission < 0 && rows[0] != nullptr)
        mission = rows[0]->mission;
    const int member = *sel.member;

    const int old_font = fgf_select(regsys);
    fgf_justify(-1, 1);
    const int visible = fg_getvpage();
    // When the drawing page is the visible one, rows are drawn on the other page and copied over
    // in one transfer, so the list never shows half-painted; otherwise they go straight to the
    // drawing page.
    const bool switched = fg_getpage() == visible;
    if (switched) {
        fg_setpage(1 - visible);
        if (win.main_panel != nullptr)
            win.main_panel->show();
    }
    for (int r = 0; r < win.list_shown; ++r) {
        const int entry = win.list_first + r;
        // Painting stops at the first missing row.
        if (entry >= count || rows[entry] == nullptr)
            break;
        paint_row(win, *rows[entry], r, look_of(win, *rows[entry], mission, member));
    }
    if (switched) {
        fg_setpage(visible);
        // The copied rectangle is the list area under the panel, the same area paint_row clips to.
        fg_transfer(rect{win.x + 2, win.y + 2, win.x + win.w - 14, win.y + win.h - 104},
                    static_cast<char>(1 - visible), static_cast<char>(visible));
    }
    fg_setclip(0, 639, 0, 399);
    fgf_select(old_font);
}

void vrfy_buttons_able(mwindow& win)
{
    if (win.win_type != 1 || win.state != WIN_OPEN)
        return;
    // Add Mission depends only on the global mission count. The other three buttons need a listed,
    // selected mission, and Del Flight/Group also needs at least two members.
    set_able(win, ADD_MISSION, Num_Missions < MAX_MISSIONS ? 1 : 0);
    if (win.list_count == 0 || *selection_of(win.win_number).subscript == -1) {
        set_able(win, DEL_MISSION, 0);
        set_able(win, ADD_MEMBER, 0);
        set_able(win, DEL_MEMBER, 0);
        return;
    }
    set_able(win, DEL_MISSION, 1);
    set_able(win, DEL_MEMBER, member_count(win) >= 2 ? 1 : 0);
    set_able(win, ADD_MEMBER, 1);
}

void sort_hook(mwindow& win, int mode, int count)
{
    // Sorts the first count rows by mode without repainting; callers repaint themselves.
    sort_missions(mode, win.win_number, count);
}

// The changing contents: the filter boxes, the sort buttons and the
// buttons, enabled for the selection. The rows are painted by fill_missions.
void draw_changing(mwindow& win, int)
{
    // The font is selected even when the window is closed or minimized, and then nothing else is
    // done.
    fgf_select(regsys);
    if (win.state != WIN_OPEN || win.minimized)
        return;
    const int count = member_count(win);
    if (*selection_of(win.win_number).subscript == -1) {
        set_able(win, DEL_MISSION, 0);
        set_able(win, DEL_MEMBER, 0);
        set_able(win, ADD_MEMBER, 0);
        set_able(win, DETAILS, 0);
    } else {
        set_able(win, DEL_MEMBER, count >= 2 ? 1 : 0);
        // count <= MAX_MEMBERS keeps the button on for a full mission; for Air and Sea,
        // button_click then refuses with a message instead.
        set_able(win, ADD_MEMBER, count <= MAX_MEMBERS ? 1 : 0);
        set_able(win, DETAILS, 1);
    }
    // All side boxes, sort radios and buttons are shown again; the Air list's null DETAILS is
    // skipped.
    for (Gcheckbox* box : win.side_boxes)
        if (box != nullptr)
            box->show();
    for (int i = 0; i < sort_count(win); ++i)
        if (win.sort_boxes[i] != nullptr)
            win.sort_boxes[i]->show();
    for (list_button b : {DETAILS, ADD_MISSION, DEL_MISSION, ADD_MEMBER, DEL_MEMBER})
        if (Button* p = button(win, b))
            p->show();
}

// ---- Clicks ----

// A row's bookmark state, kept in its flight or group too.
void set_mark(shrt_mis_desc& r, int state)
{
    r.mark = static_cast<int8_t>(state);
    // The mark is stored on the flight (Air) or group (Sea, Ground) as well as on the row; a row
    // with neither only changes its own copy.
    if (r.flt != nullptr)
        r.flt->set_bookmarked(static_cast<char>(state));
    else if (r.grp != nullptr)
        r.grp->set_bookmarked(static_cast<char>(state));
}

// The listed rows of the clicked row's mission get bookmark state `mate`,
// the clicked row state `own`.
void mark_mission(mwindow& win, const shrt_mis_desc* clicked, int own, int mate)
{
    // Only rows now listed are changed, up to MAX_MSSN_ROWS; members of the mission that the
    // filter hides keep their old marks.
    shrt_mis_desc** rows = in_use_rows(win.win_number);
    const int n = win.list_count < MAX_MSSN_ROWS ? win.list_count : MAX_MSSN_ROWS;
    const int mission = clicked->mission;
    for (int i = 0; i < n; ++i) {
        shrt_mis_desc* r = rows[i];
        if (r == nullptr || r->mission != mission)
            continue;
        set_mark(*r, r == clicked ? own : mate);
    }
}

int row_click(mwindow& win, int x, int y)
{
    // Any click inside a non-empty list returns 1; an empty list returns 0.
    if (win.list_count == 0)
        return 0;
    const int dx = x - (win.x + 2), dy = y - (win.y + 2);
    // The band height is the list area divided by the rows shown, capped at kRowH. With h 350 and
    // 5 rows, 246 / 5 = 49 is capped to 47, so the bands line up with the painted rows.
    int r = win.list_shown != 0 ? (win.h - 104) / win.list_shown : kRowH;
    if (r > kRowH)
        r = kRowH;
    if (win.list_first < 0)
        win.list_first = 0;
    const int count = win.list_count < MAX_MSSN_ROWS ? win.list_count : MAX_MSSN_ROWS;
    shrt_mis_desc** rows = in_use_rows(win.win_number);

    // The lowest band holding the click; a click on the line between two
    // bands belongs to the lower row. A band past the last row is no row.
    int band = -1;
    for (int i = 0; i < win.list_shown; ++i)
        if (r * i <= dy && dy <= r * (i + 1) && win.list_first + i < count && rows[win.list_first + i] != nullptr)
            band = i;
    int code = 0;
    if (band >= 0) {
        shrt_mis_desc* row = rows[win.list_first + band];
        // The bookmark box spans columns 133 to 143 and rows 1 to 9 of the band, around where
        // paint_row draws the mark at X + 135.
        const bool bookmark = dx >= 133 && dx <= 143 && dy >= r * band + 1 && dy <= r * band + 9;
        if (bookmark)
            wait_buttons_released(3);

        const list_selection sel = selection_of(win.win_number);
        const int old_mission = *sel.mission, old_member = *sel.member;
        *sel.mission = row->mission;
        *sel.member = row->index;

        if (bookmark) {
            set_mouse(0);
            // Marking sets the clicked row to 2 and its mission's other listed rows to 1; clicking
            // a marked row clears the whole mission to 0.
            if (row->mark < 2)
                mark_mission(win, row, 2, 1);
            else
                mark_mission(win, row, 0, 0);
            // The list is sorted and repainted at once, so changed marks show even when the
            // selection stays the same.
            sort_by_chosen(win);
            repaint_rows(win);
        }
        // Only a change of mission or member updates the subscript, the buttons and the other
        // windows; the waypoint index goes back to 0.
        if (*sel.mission != old_mission || *sel.member != old_member) {
            *sel.subscript = mission_subscript(win.win_number, *sel.mission);
            const int n = member_count(win);
            show_able(win, DEL_MEMBER, n >= 2 ? 1 : 0);
            // n < MAX_MEMBERS + 1 is the same limit as draw_changing's count <= MAX_MEMBERS.
            show_able(win, ADD_MEMBER, n < MAX_MEMBERS + 1 ? 1 : 0);
            *sel.wpt = 0;
            if (is_air(win)) {
                win.redraw_flag = 1;
                // When Narrowcast to these five windows returns 0, this window updates its own
                // graphic and rows.
                if (Narrowcast({WIN_THEATRE_MAP, WIN_PROFILE, WIN_ARMAMENTS, WIN_FLIGHT_CONTROL, WIN_AIR_BASE}) == 0) {
                    win.update_graphic();
                    repaint_rows(win);
                }
            } else {
                // Changes on the Sea and Ground lists go to every window through Broadcast.
                Broadcast();
            }
            code = 1;
        }
    }
    if (code != 0)
        repaint_rows(win);
    return 1;
}

// An allegiance box hit: unticking it drops the bookmarks of its rows and,
// when they hold the selected mission, the selection.
void side_box_click(mwindow& win, int side)
{
    Gcheckbox* box = win.side_boxes[side];
    // The rows are not refilled here; mission_inside_react does that afterwards because it sets
    // code to 1.
    if (box->is_checked()) {
        box->uncheck();
        shrt_mis_desc** rows = in_use_rows(win.win_number);
        const int n = win.list_count < MAX_MSSN_ROWS ? win.list_count : MAX_MSSN_ROWS;
        const list_selection sel = selection_of(win.win_number);
        for (int i = 0; i < n; ++i) {
            shrt_mis_desc* r = rows[i];
            if (r == nullptr || r->allegiance != side)
                continue;
            if (r->mark != 0) {
                set_mark(*r, 0);
                // The Air list asks for the rebuild; Sea and Ground only mark.
                int visible = 0;
                // Narrowcast runs for all four windows on every list, but only the Air list uses
                // the sum.
                for (int w : {WIN_ARMAMENTS, WIN_PROFILE, WIN_FLIGHT_CONTROL, WIN_THEATRE_MAP})
                    visible += Narrowcast(w);
                if (is_air(win) && visible != 0)
                    rebuild_screen = 1;
            }
            // The walk stops at the first row of the selected mission, after telling the four
            // windows and clearing mission, subscript and member.
            if (r->mission == *sel.mission) {
                for (int w : {WIN_ARMAMENTS, WIN_PROFILE, WIN_FLIGHT_CONTROL, WIN_THEATRE_MAP})
                    Narrowcast(w);
                *sel.mission = -1;
                *sel.subscript = -1;
                *sel.member = 0;
                break;
            }
        }
    } else {
        box->check();
    }
    wait_buttons_released(1, true);
}

// The player's flight before a deletion. Once the deletion took it away,
// another flight is chosen in its place, and the user is told which (or
// that none is left), as the deleted one is named.
struct player_flight_before_deletion {
    // The initialisers run when the object is made, so it must be built before the deletion to
    // keep the old player flight's state and text.
    bool had = player_ac_set != 0;
    std::string text = player_flight_text();

    void tell_if_deleted(bool with_mission) const
    {
        // If a player flight is still set after the deletion, there is nothing to do.
        if (player_ac_set != 0)
            return;
        choose_player_flight();
        // A new flight is chosen even when none was set before, but the user is told only when one
        // was taken away.
        if (!had)
            return;
        const char* how = with_mission ? "was deleted with its mission." : "was deleted.";
        // With empty text the message is one line that names no flight; otherwise the old flight's
        // text gets a line of its own.
        tell_player_flight_changed(text.empty() ? std::vector<std::string>{std::string("The player's flight ") + how}
                                                : std::vector<std::string>{"The player's flight, " + text + ",", how},
                                   true);
    }
};

// The buttons, the first hit one only; the result of what it ran.
int button_click(mwindow& win, group* old_group)
{
    const int medium = win.win_number;
    // Buttons are tested in a fixed order (Add Mission, Del Mission, Add member, Del member,
    // Details), and only the first one hit runs.
    auto hit = [&win](list_button b) {
        const Button* p = button(win, b);
        return p != nullptr && p->hit();
    };
    if (hit(ADD_MISSION)) {
        fg_mouselim(1, fg_getmaxx(), 1, fg_getmaxy());
        button(win, ADD_MISSION)->react();
        return medium == WIN_AIR_MISSIONS ? add_miss_air() : medium == WIN_SEA_MISSIONS ? add_miss_sea() : add_miss_grd();
    }
    if (hit(DEL_MISSION)) {
        button(win, DEL_MISSION)->react();
        // Captured before the deletion so that a lost player flight can be named; only the Air
        // list reports it.
        const player_flight_before_deletion before;
        const int code = medium == WIN_AIR_MISSIONS ? del_air_miss() : medium == WIN_SEA_MISSIONS ? del_sea_miss() : del_grd_miss();
        if (medium == WIN_AIR_MISSIONS)
            before.tell_if_deleted(true);
        return code;
    }
    if (hit(ADD_MEMBER)) {
        button(win, ADD_MEMBER)->react();
        const int count = member_count(win);
        if (medium == WIN_GROUND_MISSIONS) {
            // The ground add refuses a seventh group itself.
            const int code = add_grd_group();
            // A result of 0 means no group was added; refuse_add explains, adding the reserves
            // hint when it applies.
            if (code == 0)
                refuse_add(win);
            return code;
        }
        // Air and Sea enforce the six-member limit here, before asking for assets.
        if (count >= MAX_MEMBERS) {
            if (medium == WIN_AIR_MISSIONS)
                refuse({"Request Failed!", "A mission may contain no more than six flights."});
            else
                refuse({"Request Failed!", "A mission may contain no more than six groups."});
            return 0;
        }
        const int code = medium == WIN_AIR_MISSIONS ? add_air_flight() : add_sea_group();
        if (code == 0) {
            refuse_add(win);
        } else if (medium == WIN_AIR_MISSIONS) {
            win.redraw_flag = 1;
            Narrowcast({WIN_THEATRE_MAP, WIN_PROFILE, WIN_ARMAMENTS, WIN_FLIGHT_CONTROL, WIN_AIR_BASE});
        }
        return code;
    }
    if (hit(DEL_MEMBER)) {
        button(win, DEL_MEMBER)->react();
        const player_flight_before_deletion before;
        const int code = medium == WIN_AIR_MISSIONS ? del_air_flight() : medium == WIN_SEA_MISSIONS ? del_sea_group() : del_grd_group();
        // The member count is checked again after the deletion, so the button greys once one
        // member is left.
        show_able(win, DEL_MEMBER, member_count(win) >= 2 ? 1 : 0);
        if (medium == WIN_AIR_MISSIONS)
            before.tell_if_deleted(false);
        return code;
    }
    if (hit(DETAILS)) {
        fg_mouselim(1, fg_getmaxx(), 1, fg_getmaxy());
        button(win, DETAILS)->react();
        // old_group was taken before anything in this click changed, so it is the group that was
        // selected when the click began.
        const int code = miss_dtl_dlg(medium);
        if (code != 0) {
            // The group's route is painted again.
            if (old_group != nullptr)
                old_group->map_painted = 0;
            Narrowcast({WIN_THEATRE_MAP});
        }
        return code;
    }
    return 0;
}

int mission_inside_react(mwindow& win, int x, int y)
{
    if (win.win_type != 1)
        return 0;
    const list_selection sel = selection_of(win.win_number);
    // The subscript from before the click lets the end broadcast only when the selected mission
    // changed.
    const int old_subscript = *sel.subscript;
    group* old_group = *sel.subscript == -1 ? nullptr : selected_group(win);
    int code = 0;
    fg_mouselim(1, fg_getmaxx(), 1, fg_getmaxy());

    // A hit on the list panel is handled by row_click alone; otherwise the side boxes, sort radios
    // and buttons are all tested.
    if (win.main_panel != nullptr && win.main_panel->hit())
        return row_click(win, x, y);

    for (int i = 0; i < NUM_LIST_SIDES; ++i)
        if (win.side_boxes[i] != nullptr && win.side_boxes[i]->hit()) {
            side_box_click(win, i);
            code = 1;
        }
    for (int i = 0; i < sort_count(win); ++i) {
        Gradio* radio = win.sort_boxes[i];
        // Clicking the sort already chosen does nothing; another sort unchecks the rest, sorts by
        // its index and repaints.
        if (radio == nullptr || !radio->hit() || radio->is_checked())
            continue;
        for (int j = 0; j < sort_count(win); ++j)
            if (j != i && win.sort_boxes[j] != nullptr && win.sort_boxes[j]->is_checked())
                win.sort_boxes[j]->uncheck();
        radio->check();
        sort_missions(i, win.win_number, win.list_count);
        repaint_rows(win);
        break;
    }
    // A button's nonzero result replaces a side box's 1, so a -1 from a button reaches the test
    // below.
    if (const int pressed = button_click(win, old_group); pressed != 0)
        code = pressed;

    if (code != 0) {
        // After any change the filtered list is rebuilt, the mission globals are set and the sort
        // is applied again, before the rows are repainted.
        refill(win);
        Set_Mission_Globals();
        sort_by_chosen(win);
        if (*sel.subscript != old_subscript)
            Broadcast();
        // show_able is called only when the state differs: three buttons go off when the selection
        // was lost, and two come on when a mission became selected.
        if (*sel.subscript == -1 && enabled(win, DEL_MISSION)) {
            show_able(win, DEL_MISSION, 0);
            show_able(win, ADD_MEMBER, 0);
            show_able(win, DEL_MEMBER, 0);
        } else if (*sel.subscript != -1 && !enabled(win, DEL_MISSION)) {
            show_able(win, DEL_MISSION, 1);
            show_able(win, ADD_MEMBER, 1);
        }
    }
    if (code == -1) {
        // A result of -1 also marks the window for redraw and tells the five windows; when
        // Narrowcast returns 0, this window updates its own graphic.
        win.redraw_flag = 1;
        if (Narrowcast({WIN_THEATRE_MAP, WIN_PROFILE, WIN_ARMAMENTS, WIN_FLIGHT_CONTROL, WIN_AIR_BASE}) == 0)
            win.update_graphic();
    }
    if (code != 0)
        repaint_rows(win);
    return 1;
}

}  // namespace

// The hooks the window code calls for all three mission lists; list_setup itself calls place and
// reset.
const window_contents mission_list_contents{
    .place = place,
    .draw_fixed = draw_fixed,
    .draw_changing = draw_changing,
    .click = mission_inside_react,
    .list_setup = list_setup,
    .reset = reset,
    .fill_missions = fill_missions,
    .vrfy_buttons_able = vrfy_buttons_able,
    .sort_missions = sort_hook,
};
