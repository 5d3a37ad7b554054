// The Site Status window's contents: one site of the theatre at a time,
// chosen by category on a half-scale map: its name, kind, side and state,
// its supply against its capacity, and the local air defence around it.
// Choosing a higher air-defence level builds ground air-defence missions at
// the site, a lower one takes them away.
#include "views/site_status.h"

#include <cstdlib>
#include <vector>

#include "campaign/mission_builder.h"
#include "model/enums.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/site_supply.h"
#include "model/units.h"
#include "planning/add_flights.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/button.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/panel.h"
#include "kit/picture_files.h"
#include "kit/radio.h"
#include "kit/widget.h"
#include "views/dialogs/damage_dlg.h"
#include "views/site_figures.h"
#include "views/widget_maker.h"
#include "views/window_kinds.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

// Panel indexes follow the order of the panels in create.
enum { LOCATION, SUPPLY, GAUGE };
// The order follows the category radio buttons in create and indexes cat_boxes.
enum { CAT_AIR_DEFENSE, CAT_COMMUNICATIONS, CAT_POLITICAL, CAT_AIRBASE, CAT_MARITIME, CAT_SUPPLY };
// Indexes level_boxes in creation order. A lower index means more air defence, so change_level
// creates missions when wanted is below old.
enum { LEVEL_HIGH, LEVEL_MEDIUM, LEVEL_LOW, LEVEL_NONE };

constexpr int AIR_DEFENSE_MISSION = 10;  // AIR_DEFENSE, the ground mission type
constexpr int AIR_DEFENSE_TASK = 8;
constexpr int AIR_DEFENSE_PURPOSE = 6;
// Caps how many overlapping sites one click collects.
constexpr int MAX_CANDIDATES = 29;

// The clicks on a cluster of overlapping sites step through them; the step
// is kept for the whole run.
int click_counter = 0;

Panel& panel(mwindow& win, int i) { return *win.widgets->panels[static_cast<size_t>(i)]; }
// The window's only button is Damage Detail.
Button& damage_button(mwindow& win) { return *win.widgets->buttons[0]; }

// The site kinds of the target categories.
bool kind_in(int category, int kind)
{
    // Kind 0 belongs to both air defence and communications, and kind 3 to both communications and
    // supply, so one site can show in two categories. Airbase and Maritime give false because
    // their sites come from the Airbase and Port tables.
    switch (category) {
    case CAT_AIR_DEFENSE: return kind == 0 || kind == 7 || kind == 15 || kind == 16;
    case CAT_COMMUNICATIONS: return kind == 1 || kind == 3 || kind == 0;
    case CAT_POLITICAL: return kind == 4 || kind == 6 || kind == 13 || kind == 2 || kind == 5;
    case CAT_SUPPLY:
        return kind == 3 || kind == 14 || kind == 17 || kind == 11 || kind == 8 || kind == 9 || kind == 10;
    default: return false;
    }
}

bool target_category(int category)
{
    return category != CAT_AIRBASE && category != CAT_MARITIME;
}

bool hidden(const Target_Site& s)
{
    // An allegiance outside 0 to 5 is never hidden.
    return s.allegiance >= 0 && s.allegiance < 6 && Hide_Allegiance[s.allegiance] != 0;
}

// The chosen category is kept in oob_cells[0][0]. It is -1 from create until the first
// draw_changing.
int& site_category(mwindow& win) { return win.oob_cells[0][0]; }

// Returns the first checked category box; with none checked it falls back to air defence.
int chosen_category(const mwindow& win)
{
    for (int i = 0; i < 6; ++i)
        if (win.cat_boxes[i] != nullptr && win.cat_boxes[i]->is_checked())
            return i;
    return CAT_AIR_DEFENSE;
}

// The indexes in Target of the category's sites whose side is shown.
std::vector<int> listed_targets(int category)
{
    std::vector<int> list;
    for (int i = 0; i < other_tgt_qty; ++i)
        if (Target[i] != nullptr && kind_in(category, Target[i]->kind) && !hidden(*Target[i]))
            list.push_back(i);
    return list;
}

// The chosen port, chosen as the airbase is when none is.
base* shown_port()
{
    return shown_base(Port, port_qty, GP_Subscript, Global_Port);
}

// The site chosen in the category, null when none is (the clicks then do
// nothing).
Target_Site* chosen_site(int category)
{
    // For bases only the subscript's range is checked, not the stored site_id or whether the side
    // is hidden.
    if (category == CAT_AIRBASE)
        return GAB_Subscript >= 0 && GAB_Subscript < airbase_qty ? Airbase[GAB_Subscript] : nullptr;
    if (category == CAT_MARITIME)
        return GP_Subscript >= 0 && GP_Subscript < port_qty ? Port[GP_Subscript] : nullptr;
    // A choice that is out of range, null or of a kind outside the category gives null, so
    // switching to a category that does not contain the chosen site drops the choice.
    if (GT_Subscript < 0 || GT_Subscript >= other_tgt_qty || Target[GT_Subscript] == nullptr ||
        !kind_in(category, Target[GT_Subscript]->kind))
        return nullptr;
    return Target[GT_Subscript];
}

// The sites the map of the category shows.
std::vector<Target_Site*> map_sites(int category)
{
    std::vector<Target_Site*> sites;
    if (category == CAT_AIRBASE || category == CAT_MARITIME) {
        base* const* table = category == CAT_AIRBASE ? Airbase : Port;
        const int qty = category == CAT_AIRBASE ? airbase_qty : port_qty;
        // Bases of hidden sides are left off the map.
        for (int i = 0; i < qty; ++i)
            if (table[i] != nullptr && !hidden(*table[i]))
                sites.push_back(table[i]);
    } else {
        for (int i : listed_targets(category))
            sites.push_back(Target[i]);
    }
    return sites;
}

// The map is half scale with y flipped, so a larger pos.y is drawn higher. Example: pos (100, 60)
// maps to (win.x + 191, win.y + 190).
void map_point(const mwindow& win, const Target_Site& s, int* px, int* py)
{
    *px = win.x + 141 + s.pos.x / 2;
    *py = win.y + 220 - s.pos.y / 2;
}

// The level shown for n air-defence units.
int level_of(int n)
{
    // Zero units is None, 1 or 2 Low, 3 or 4 Medium and 5 or more High.
    return n == 0 ? LEVEL_NONE : n <= 2 ? LEVEL_LOW : n <= 4 ? LEVEL_MEDIUM : LEVEL_HIGH;
}

void create(mwindow& win)
{
    // The order of creation fixes the indexes: panels 0 to 2, button 0, then six category radios
    // and four level radios.
    widget_maker m = make_widgets(win);
    m.panel(201, 201, 151);
    m.panel(101, 62, 151);
    m.panel(17, 53, 25);
    m.button("  Damage Detail  ", 151);
    const char* cats[] = {"AIR-DEFENSE", "COMMUNICATIONS", "POLITICAL/INDSTRL", "AIRBASE", "MARITIME", "SUPPLY"};
    for (int i = 0; i < 6; ++i)
        win.cat_boxes[i] = m.box_radio(cats[i]);
    win.cat_boxes[0]->set_check();
    const char* levels[] = {"High", "Medium", "Low", "None"};
    for (int i = 0; i < 4; ++i)
        win.level_boxes[i] = m.box_radio(levels[i]);
    site_category(win) = -1;
}

void place(mwindow& win)
{
    const int x = win.x, y = win.y;
    panel(win, LOCATION).repos(x + 139, y + 18);
    panel(win, SUPPLY).repos(x + 12, y + 74);
    panel(win, GAUGE).repos(x + 50, y + 78);
    damage_button(win).repos(x + 190, y + 230);
    for (int i = 0; i < 6; ++i)
        win.cat_boxes[i]->repos(x + 12, y + 168 + 13 * i);
    // The level buttons run right to left: High at 297, None at 117.
    const int level_x[4] = {297, 237, 177, 117};
    for (int i = 0; i < 4; ++i)
        win.level_boxes[i]->repos(x + level_x[i], y + 258);
}

void draw_fixed(mwindow& win)
{
    const int x = win.x, y = win.y;
    fg_setcolor(249);
    // Clears the window and one pixel beyond it on each side.
    fg_clprect(x - 1, x + win.w + 1, y - 1, y + win.h + 1);
    fgf_select(regsys);
    fgf_justify(-1, 1);
    const std::pair<std::pair<int, int>, const char*> labels[] = {
        {{12, 19}, "Site Type:"},        {{12, 31}, "Allegiance:"}, {{12, 43}, "Status:"},
        {{12, 63}, "Supply:"},           {{12, 249}, "Local Air Defense:"},
        {{139, 7}, "Location:"},         {{12, 146}, "Display Sites:"}};
    for (const auto& [at, text] : labels)
        printflat(x + at.first, y + at.second, text);
    // The gauge panel is left to draw_changing, which redraws it every time.
    panel(win, LOCATION).show();
    panel(win, SUPPLY).show();
    fgf_select(tiny);
    fgf_justify(1, 0);
    // The 0 at the gauge scale's foot. draw_gauge_scale draws the other two figures.
    printflat(x + 46, y + 128, "0");
    fgf_justify(-1, 1);
    fgf_select(regsys);
    damage_button(win).show();
}

// Sets the level buttons from the air defence at the site.
void set_level_buttons(mwindow& win, const Target_Site& s, bool off_map)
{
    Gradio* const* lv = win.level_boxes;
    for (int i = 0; i < 4; ++i)
        lv[i]->set_uncheck();
    // Mode 1 counts ground air-defence units of the site's side that are not dead and stand within
    // 3 cells on each axis. Only the units on a mission set the checked level, while all of them
    // set which levels can be chosen. Example: 3 near and 1 assigned enables None, Low and Medium,
    // and checks Low.
    if (Global_Mode == 1) {
        int assigned = 0, free_units = 0;
        for (int i = 0; i < Num_Mobiles; ++i) {
            const FULL_MOBILE_TYPE* u = Mobile[i];
            if (u == nullptr || u->medium != MEDIUM_GROUND || u->allegiance != s.allegiance ||
                u->purpose != AIR_DEFENSE_PURPOSE || u->status == UNIT_DEAD ||
                std::abs(u->pilot.pos.x - s.pos.x) > 3 || std::abs(u->pilot.pos.y - s.pos.y) > 3)
                continue;
            // Adds one to assigned or to free_units.
            ++(u->mission != -1 ? assigned : free_units);
        }
        const int near = assigned + free_units;
        for (int i = 0; i < 4; ++i)
            lv[i]->set_gray();
        lv[LEVEL_NONE]->set_ungray();
        if (near >= 1)
            lv[LEVEL_LOW]->set_ungray();
        if (near > 2)
            lv[LEVEL_MEDIUM]->set_ungray();
        if (near > 4)
            lv[LEVEL_HIGH]->set_ungray();
        lv[level_of(assigned)]->set_check();
    } else {
        // In the other modes the level counts the units of air-defence groups at exactly the
        // site's position across all ground air-defence missions.
        int n = 0;
        for (int i = 0; i < Qty_Gr_Ms; ++i) {
            const ground_mission* m = ground_miss[i];
            if (m == nullptr || m->mis_type != AIR_DEFENSE_MISSION)
                continue;
            for (int k = 0; k < m->count; ++k) {
                const group* g = m->groups[k];
                if (g != nullptr && g->task == AIR_DEFENSE_TASK && g->pos.x == s.pos.x && g->pos.y == s.pos.y)
                    n += g->count;
            }
        }
        for (int i = 0; i < 4; ++i)
            lv[i]->set_ungray();
        // An off-map site can only be shown at None.
        if (off_map) {
            for (int i : {LEVEL_HIGH, LEVEL_MEDIUM, LEVEL_LOW})
                lv[i]->set_gray();
            lv[LEVEL_NONE]->set_check();
        } else {
            lv[level_of(n)]->set_check();
        }
    }
    for (int i = 0; i < 4; ++i)
        lv[i]->show();
}

void text_field(int x1, int x2, int y1, int y2, int tx, int ty, const char* text)
{
    fg_setcolor(249);
    fg_clprect(x1, x2, y1, y2);
    print3d(tx, ty, text, 1);
}

// The int argument is not used. Everything inside the block is drawn unseen and copied back when
// off goes out of scope; the damage button is drawn after that.
void draw_changing(mwindow& win, int)
{
    const int x = win.x, y = win.y;
    {
        window_offpage off(x - 1, x + win.w + 1, y - 1, y + win.h + 1);
        fg_setclip(0, 639, 0, 399);
        fgf_select(regsys);
        const int category = chosen_category(win);
        site_category(win) = category;

        Target_Site* s = nullptr;
        int kind = 0;
        if (target_category(category)) {
            // A choice that does not fit the category is dropped, and the first listed target is
            // taken in its place.
            if (chosen_site(category) == nullptr)
                GT_Subscript = -1;
            if (GT_Subscript == -1) {
                const std::vector<int> list = listed_targets(category);
                if (list.empty()) {
                    // With no listed target the function writes a corner message and returns.
                    // off's destructor still copies the area back.
                    corner_write("prob gt");
                    return;
                }
                GT_Subscript = list.front();
            }
            s = Target[GT_Subscript];
            kind = s->kind;
        } else if (category == CAT_AIRBASE) {
            s = shown_airbase();
            // Airbases and ports take a fixed kind rather than their own kind field.
            kind = SITE_AIRFIELD;
        } else {
            s = shown_port();
            kind = SITE_PORT;
        }
        // Returning here leaves the damage button as it was.
        if (s == nullptr)
            return;
        const bool off_map = pos_off_map(s->pos.x, s->pos.y);

        panel(win, GAUGE).show();
        fg_move(x + 140, y + 19);
        showpcx("thum2.pcx", 3);
        for (Gradio* r : win.cat_boxes)
            r->show();

        set_level_buttons(win, *s, off_map);

        // Clips to the map. Each site is drawn as its side dot, and the chosen site's marker goes
        // on top of them.
        fg_setclip(x + 140, x + 338, y + 21, y + 218);
        for (const Target_Site* m : map_sites(category)) {
            int px, py;
            map_point(win, *m, &px, &py);
            draw_centred(side_tiny(m->allegiance), 3, 3, px, py);
        }
        int px, py;
        map_point(win, *s, &px, &py);
        draw_centred(site_marker(), 9, 9, px, py);
        fg_setclip(0, 639, 0, 399);

        // Text is clipped left of the map so a long name cannot run into it.
        fg_setclip(0, x + 137, 0, 399);
        fgf_select(regsys);
        fgf_justify(-1, 1);
        text_field(x + 12, x + 137, y + 8, y + 18, x + 12, y + 8, s->name);
        text_field(x + 64, x + 137, y + 20, y + 30, x + 65, y + 20, tgt_area_type(kind));
        text_field(x + 72, x + 137, y + 32, y + 42, x + 73, y + 32, Alleg_Name(s->allegiance));
        text_field(x + 52, x + 137, y + 44, y + 54, x + 53, y + 44,
                   off_map ? "Off Map" : damage_state_word(s->status));
        fg_setclip(0, 639, 0, 399);

        // The gauge is 52 pixels tall, and the scale and bar backgrounds are cleared in 151 before
        // drawing. The bar's foot is at y + 131.
        const supply_gauge g = gauge_of(*s, 52);
        fg_setcolor(151);
        fg_clprect(x + 26, x + 46, y + 78, y + 106);
        draw_gauge_scale(g, x + 46, y + 81, y + 104);
        fg_setcolor(151);
        fg_clprect(x + 71, x + 106, y + 76, y + 134);
        draw_gauge(g, x + 51, x + 66, y + 131, 52, x + 72);
    }
    // The button is disabled in mode 2. It is drawn after the off-page copy, so it goes straight
    // to the visible page.
    damage_button(win).set_able(Global_Mode == 2 ? 0 : 1);
    fgf_select(regsys);
    damage_button(win).show();
}

// ---- Clicks ----------------------------------------------------------------

void redraw_unless_rebuilding(mwindow& win)
{
    // While rebuild_screen is set the whole screen is rebuilt later, so the window is not redrawn
    // here.
    if (!rebuild_screen)
        win.update_graphic();
}

bool hits(const mwindow& win, const Target_Site& s, int cx, int cy)
{
    int px, py;
    map_point(win, s, &px, &py);
    // The hit box is 9 x 9, centred one pixel left of and one below the map point. Example: point
    // (200, 100) accepts x 195 to 203 and y 97 to 105.
    return std::abs(cx - (px - 1)) <= 4 && std::abs(cy - (py + 1)) <= 4;
}

void choose_on_map(mwindow& win, int category, int cx, int cy)
{
    if (target_category(category)) {
        // With no valid choice in the category, map clicks are ignored.
        if (chosen_site(category) == nullptr)
            return;
        std::vector<int> candidates;
        for (int i : listed_targets(category)) {
            // The chosen site is left out, so clicking on it picks another site of the cluster.
            if (i != GT_Subscript && hits(win, *Target[i], cx, cy))
                candidates.push_back(i);
            if (candidates.size() >= MAX_CANDIDATES)
                break;
        }
        if (candidates.empty()) {
            click_counter = 0;
            return;
        }
        // The shared counter advances before it is used. With 3 candidates and the counter at 0,
        // the click takes candidates[1]; the counter wraps to 0 at the size.
        if (++click_counter >= static_cast<int>(candidates.size()))
            click_counter = 0;
        const int before = GT_Subscript;
        GT_Subscript = candidates[static_cast<size_t>(click_counter)];
        win.redraw_flag = 1;
        if (GT_Subscript != before)
            win.update_graphic();
        return;
    }
    const bool airbases = category == CAT_AIRBASE;
    base* const* table = airbases ? Airbase : Port;
    const int qty = airbases ? airbase_qty : port_qty;
    int& subscript = airbases ? GAB_Subscript : GP_Subscript;
    int& site_id = airbases ? Global_Airbase : Global_Port;
    // With no chosen base the click is ignored.
    if (subscript < 0)
        return;
    int hit = -1;
    // Bases take the first hit in table order, with no stepping through a cluster.
    for (int i = 0; i < qty && hit < 0; ++i)
        if (table[i] != nullptr && i != subscript && !hidden(*table[i]) && hits(win, *table[i], cx, cy))
            hit = i;
    // For ports the window is flagged for redraw even when nothing is hit.
    if (!airbases)
        win.redraw_flag = 1;
    if (hit < 0)
        return;
    subscript = hit;
    site_id = table[hit]->site_id;
    win.redraw_flag = 1;
    // When Narrowcast(WIN_AIR_BASE) returns nonzero, a new airbase triggers a full screen rebuild
    // instead of a window update.
    if (airbases && Narrowcast(WIN_AIR_BASE) != 0)
        rebuild_screen = 1;
    else
        win.update_graphic();
}

void damage_detail(mwindow& win, int category)
{
    Target_Site* s = chosen_site(category);
    if (s == nullptr)
        return;
    fgf_select(regsys);
    // The dialog gets the site's kind and its subscript in its own table.
    const int changed = category == CAT_AIRBASE   ? damage_dlg(SITE_AIRFIELD, GAB_Subscript)
                        : category == CAT_MARITIME ? damage_dlg(SITE_PORT, GP_Subscript)
                                                   : damage_dlg(s->kind, GT_Subscript);
    if (changed == 1) {
        // When the dialog reports 1, the site's maximum supplies are recalculated before the
        // redraw.
        set_site_maxsplys(0, s);
        win.redraw_flag = 1;
        redraw_unless_rebuilding(win);
    }
}

void trouble_with_mission()
{
    beep();
    const char* lines[] = {"Trouble With Mission!", "Automatic Mission creation/deletion",
                           "could not be accomplished."};
    OK_Box(lines, 3, 1);
    set_mouse(0);
}

// A level button chosen: air-defence missions built or removed one at a
// time, and the buttons changed only when every step succeeded.
void change_level(mwindow& win, const Target_Site& s, int wanted)
{
    // old stays 4 when no level button is checked.
    int old = 4;
    for (int i = 0; i < 4; ++i)
        if (win.level_boxes[i]->is_checked()) {
            old = i;
            break;
        }
    if (wanted == old)
        return;
    // Each step creates or removes one mission. Example: from None (3) to Medium (1) takes two
    // Create_Mission calls. Steps that succeeded stand even when a later one fails.
    const int steps = std::abs(old - wanted);
    int done = 0;
    for (int k = 0; k < steps; ++k) {
        if (wanted < old) {
            THR_POS_TYPE none;
            none.x = none.y = -1;
            // The second position is passed as (-1, -1).
            done += Create_Mission(MEDIUM_GROUND, s.allegiance, AIR_DEFENSE_MISSION, -1, s.pos, none, -1, -1,
                                   -1, 1, 0) == 1;
        } else {
            done += Remove_Mission(MEDIUM_GROUND, s.allegiance, AIR_DEFENSE_MISSION, -1, s.pos) == 1;
        }
    }
    // On any failed step the message is shown and the buttons stay as they were.
    if (done != steps) {
        trouble_with_mission();
        return;
    }
    fgf_select(regsys);
    if (old < 4)
        win.level_boxes[old]->uncheck();
    win.level_boxes[wanted]->check();
}

int click(mwindow& win, int cx, int cy)
{
    const int x = win.x, y = win.y;
    const int category = chosen_category(win);
    // A click inside the map square picks a site. The function waits for the buttons to be
    // released before it returns.
    if (cx >= x + 139 && cx <= x + 339 && cy >= y + 18 && cy <= y + 218) {
        choose_on_map(win, category, cx, cy);
        wait_buttons_released(3);
        return click_finished;
    }
    if (damage_button(win).hit()) {
        fgf_select(regsys);
        if (damage_button(win).react() == 1)
            damage_detail(win, category);
        return click_finished;
    }
    for (int i = 0; i < 6; ++i) {
        Gradio* r = win.cat_boxes[i];
        // A click on the category already checked does nothing.
        if (i == category || !r->hit())
            continue;
        fgf_select(regsys);
        win.cat_boxes[category]->uncheck();
        r->check();
        win.redraw_flag = 1;
        // When the category being left is Airbase and Narrowcast(WIN_AIR_BASE) returns nonzero,
        // the whole screen is rebuilt.
        if (category == CAT_AIRBASE && Narrowcast(WIN_AIR_BASE) != 0)
            rebuild_screen = 1;
        redraw_unless_rebuilding(win);
        return click_finished;
    }
    const Target_Site* s = chosen_site(category);
    // Level clicks need a chosen site, and grayed buttons are skipped.
    for (int i = 0; i < 4 && s != nullptr; ++i) {
        Gradio* r = win.level_boxes[i];
        if (r->is_grayed() || !r->hit())
            continue;
        change_level(win, *s, i);
        break;
    }
    return click_finished;
}

}  // namespace

void reset_site_status_clicks()
{
    // Restarts the stepping through clustered sites at the first candidate.
    click_counter = 0;
}

const window_contents site_status_contents{
    .create = create,
    .place = place,
    .draw_fixed = draw_fixed,
    .draw_changing = draw_changing,
    .picture_kept = picture_drawn_afresh,
    .click = click,
};
