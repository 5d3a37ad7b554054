// The Victory Conditions window's contents: the NATO and the Russian list of
// victory conditions, one shown at a time over a theatre map with the sites
// of a chosen category as icons and the list's sites ringed in the colour of
// the side that must hold them; beside the map the list as text, the share
// already met and the controls that add or delete the condition of the
// selected site. The conditions are the plan's 20 victory objects, changed
// in memory only; the save writes them.
#include "views/victory_conditions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/tokenizer.h"
#include "model/enums.h"
#include "model/lists.h"
#include "model/site.h"
#include "model/victory.h"
#include "platform/fg.h"
#include "kit/button.h"
#include "kit/gstring.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/panel.h"
#include "kit/picture_files.h"
#include "kit/radio.h"
#include "kit/widget.h"
#include "views/site_figures.h"
#include "views/widget_maker.h"
#include "views/window_kinds.h"
#include "windows/content_widgets.h"
#include "windows/map_pictures.h"
#include "windows/mwindow.h"

namespace {

constexpr const char* MAP_PICTURE = "victory0.pcx";
enum { MAP_PANEL, DISPLAY_PANEL, CONDITIONS_PANEL, MODIFY_PANEL, LEGEND_PANEL };
enum { NATO_LIST, RUSSIAN_LIST };
enum { ADD_BUTTON, DEL_BUTTON };
constexpr int NUM_CATEGORIES = 5;

Panel& panel(mwindow& win, int i) { return *win.widgets->panels[static_cast<size_t>(i)]; }
Gradio& list_radio(mwindow& win, int i) { return *win.widgets->radios[static_cast<size_t>(i)]; }
Button& button(mwindow& win, int i) { return *win.widgets->buttons[static_cast<size_t>(i)]; }
Gstring& field(mwindow& win, int i) { return *win.widgets->text_fields[static_cast<size_t>(i)]; }

// The list a condition counts for: 0 or 1, any other value none (6).
int list_of(const victory_c& v)
{
    return v.node_kind == 0 || v.node_kind == 1 ? v.node_kind : 6;
}

template <class F>
void for_conditions(F f)
{
    for (dblink* n = vic_start; n != nullptr; n = n->next)
        if (f(*static_cast<victory_c*>(n)))
            return;
}

// The first condition of a list naming the site, null when none.
victory_c* condition_of(int list, const Target_Site* site)
{
    victory_c* found = nullptr;
    for_conditions([&](victory_c& v) {
        if (v.site != nullptr && v.site == site && list_of(v) == list)
            found = &v;
        return found != nullptr;
    });
    return found;
}

int checked_index(Gradio* const* boxes, int n, int none)
{
    for (int i = 0; i < n; ++i)
        if (boxes[i] != nullptr && boxes[i]->is_checked())
            return i;
    return none;
}

int shown_list(mwindow& win)
{
    return list_radio(win, NATO_LIST).is_checked() ? NATO_LIST : RUSSIAN_LIST;
}

int category(mwindow& win) { return checked_index(win.cat_boxes, NUM_CATEGORIES, 0); }
int required_side(mwindow& win) { return checked_index(win.alleg_boxes, 6, 6); }

bool pickable(const Target_Site* s, int cat)
{
    return s->edge == 0 && vic_category_has(cat, s->kind);
}

// ---- Set-up, placing and the fixed contents ----------------------------------

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(401, 360, 249);
    for (int h : {31, 162, 101, 60})
        m.panel(192, h, 151);
    m.alleg_boxes(151);
    m.radio("Nato Victory", 151);
    m.radio("Russian Victory", 151);
    const char* shows[] = {"SHOW ALL SITES", "BASES & PORTS", "SAMS & EWRS", "DAMS & CHK PTS", "POLS & FCTRES"};
    fgf_select(tiny);
    for (int i = 0; i < NUM_CATEGORIES; ++i)
        win.cat_boxes[i] = m.box_radio(shows[i], 151);
    fgf_select(regsys);
    int field_h = fgf_height("H", 1) / 2;
    for (int i = 0; i < 10; ++i)
        for (int chars : {16, 8}) {
            auto g = std::make_unique<Gstring>();
            g->init(0, 0, chars, 1, field_h, regsys);
            // The table's columns were laid out for a "W" of 7 pixels: a name
            // field ends before the value column (x + 531), a value field
            // inside the panel (x + 597), whatever the font's "W".
            g->fit_width(chars == 16 ? 114 : 58);
            g->setincolors(29, 249);
            g->set_abled(0);
            win.widgets->text_fields.push_back(std::move(g));
        }
    m.button(" Add Condition ")->set_able(0);
    m.button(" Del Condition ")->set_able(0);
    win.vctry_site = nullptr;
}

void place(mwindow& win)
{
    const int x = win.x, y = win.y;
    panel(win, MAP_PANEL).repos(x + 2, y + 2);
    panel(win, DISPLAY_PANEL).repos(x + 406, y + 2);
    panel(win, CONDITIONS_PANEL).repos(x + 406, y + 35);
    panel(win, MODIFY_PANEL).repos(x + 406, y + 199);
    panel(win, LEGEND_PANEL).repos(x + 406, y + 302);
    list_radio(win, NATO_LIST).repos(x + 411, y + 27);
    list_radio(win, RUSSIAN_LIST).repos(x + 501, y + 27);
    for (int n = 0; n < 10; ++n) {
        field(win, 2 * n).repos(x + 413, y + 55 + 13 * n);
        field(win, 2 * n + 1).repos(x + 534, y + 55 + 13 * n);
    }
    for (int i = 0; i < 6; ++i)
        win.alleg_boxes[i]->repos(x + 421 + 55 * (i % 3), y + (i < 3 ? 268 : 280));
    button(win, ADD_BUTTON).repos(x + 410, y + 286);
    button(win, DEL_BUTTON).repos(x + 505, y + 286);
    const int cx[NUM_CATEGORIES] = {456, 411, 504, 411, 504};
    const int cy[NUM_CATEGORIES] = {338, 348, 348, 358, 358};
    for (int i = 0; i < NUM_CATEGORIES; ++i)
        win.cat_boxes[i]->repos(x + cx[i], y + cy[i]);
}

void show_categories(mwindow& win)
{
    fgf_select(tiny);
    for (int i = 0; i < NUM_CATEGORIES; ++i)
        win.cat_boxes[i]->show();
    fgf_select(regsys);
}

// On the content area, which the drawing has filled with colour 249.
void draw_fixed(mwindow& win)
{
    const int x = win.x, y = win.y;
    fgf_select(regsys);
    for (auto& p : win.widgets->panels)
        p->show();
    for (Gradio* r : win.alleg_boxes)
        r->show();
    fgf_justify(0, 1);
    printflat(x + 503, y + 5, "Display");
    printflat(x + 503, y + 37, "Required Conditions");
    printflat(x + 503, y + 201, "Modify Conditions");
    fgf_select(tiny);
    printflat(x + 503, y + 215, "SELECT SITE ON MAP", 29);
    printflat(x + 503, y + 251, "SELECT REQUIRED OCCUPATION", 29);
    fgf_select(regsys);
    fgf_justify(-1, -1);
    printflat(x + 449, y + 190, "% of Conditions are Met", 29);
    list_radio(win, NATO_LIST).show();
    list_radio(win, RUSSIAN_LIST).show();
    fgf_justify(1, 1);
    printflat(x + 446, y + 222, "Name:", 29);
    printflat(x + 446, y + 234, "Type:", 29);
    button(win, ADD_BUTTON).show();
    button(win, DEL_BUTTON).show();
    for (auto& f : win.widgets->text_fields)
        f->show();
    struct legend {
        const char* text;
        int x, y, icon;
    };
    const legend items[] = {{"BASE:", 441, 311, 6}, {"POL:", 441, 324, 5},   {"SAM:", 481, 311, 0},
                            {"EWR:", 481, 324, 2},  {"PORT:", 521, 311, 1},  {"DAM:", 521, 324, 4},
                            {"FCTRY:", 576, 311, 3}, {"CHK PT:", 576, 324, 7}};
    fgf_select(tiny);
    fgf_justify(1, -1);
    for (const legend& l : items) {
        printflat(x + l.x, y + l.y, l.text, 29);
        fg_move(x + l.x + 3, y + l.y + 3);
        fg_clpimage(allicn(0, 0, l.icon), 11, 11);
    }
    fgf_select(regsys);
    show_categories(win);
}

// ---- Drawing -------------------------------------------------------------------

// The sites of the category in drawing order: other sites, then ports, then
// airfields, as far as the category shows them.
template <class F>
void for_category_sites(int cat, F f)
{
    for (int pass = 0; pass < 3; ++pass)
        for (dblink* n = tgts_start; n != nullptr; n = n->next) {
            auto* s = static_cast<Target_Site*>(n);
            const int p = s->kind == SITE_AIRFIELD ? 2 : s->kind == SITE_PORT ? 1 : 0;
            if (p == pass && pickable(s, cat))
                f(*s, pass);
        }
}

void fill_rows(mwindow& win, int list)
{
    for (auto& f : win.widgets->text_fields)
        f->reset();
    int row = 0;
    for_conditions([&](victory_c& v) {
        if (v.site == nullptr || list_of(v) != list)
            return false;
        char name[sizeof v.site->name];
        std::memcpy(name, v.site->name, sizeof name);
        name[sizeof name - 1] = '\0';
        strip(name, "\"");
        field(win, 2 * row).preset(name);
        field(win, 2 * row + 1).preset(Alleg_Name(v.side));
        return ++row >= 10;
    });
}

// The selected site, forgotten when the plan no longer holds it (a campaign
// or mission loaded since deletes every site).
void forget_gone_site(mwindow& win)
{
    for (dblink* n = tgts_start; n != nullptr; n = n->next)
        if (n == win.vctry_site)
            return;
    win.vctry_site = nullptr;
}

void draw_changing(mwindow& win, int)
{
    forget_gone_site(win);
    const int x = win.x, y = win.y;
    const int x0 = x + 2, y0 = y + 2;
    if (!list_radio(win, NATO_LIST).is_checked() && !list_radio(win, RUSSIAN_LIST).is_checked())
        list_radio(win, NATO_LIST).set_check();
    if (checked_index(win.cat_boxes, NUM_CATEGORIES, -1) < 0)
        win.cat_boxes[0]->set_check();
    if (checked_index(win.alleg_boxes, 6, -1) < 0)
        win.alleg_boxes[0]->set_check();
    const int list = shown_list(win);
    const int cat = category(win);

    fill_rows(win, list);
    win.special_validate(list);

    const bool had_site = win.vctry_site != nullptr;
    window_offpage off(x + 3, x + 596, y + 2, y + 361);
    fg_move(x + 3, y + 2);
    showpcx(MAP_PICTURE, 3);
    fg_setclip(x + 2, x + 402, y + 2, y + 361);
    for_category_sites(cat, [&](Target_Site& s, int pass) {
        s.Show(x0, y0, 2, 400, 400);
        // In the first two categories the airfields come last and never
        // become the selection of their own.
        if (win.vctry_site == nullptr && !(pass == 2 && cat <= 1))
            win.vctry_site = &s;
    });
    // A site selected by this drawing may now have a condition added.
    if (win.vctry_site != nullptr && !had_site)
        win.special_validate(list);
    if (Target_Site* s = win.vctry_site) {
        const int kept = s->small_set;
        s->small_set = 1;
        s->Show(x0, y0, 2, 400, 400);
        s->small_set = kept;
    }
    for_conditions([&](victory_c& v) {
        if (v.site != nullptr && list_of(v) == list) {
            v.hilit = v.site == win.vctry_site ? 1 : 0;
            v.show(x0, y0);
        }
        return false;
    });

    fg_setclip(x, x + win.w, y, y + win.h);
    fg_setcolor(151);
    fg_clprect(x + 448, x + 596, y + 222, y + 245);
    fgf_select(regsys);
    if (const Target_Site* s = win.vctry_site) {
        char name[sizeof s->name];
        std::memcpy(name, s->name, sizeof name);
        name[sizeof name - 1] = '\0';
        strip(name, "\"");
        fgf_justify(-1, 1);
        print3d(x + 453, y + 223, name, 1);
        print3d(x + 453, y + 235, tgt_area_type_long(s->kind), 1);
    }
    fg_setcolor(151);
    fg_clprect(x + 426, x + 448, y + 180, y + 190);
    fgf_justify(1, -1);
    printflat(x + 448, y + 190, std::to_string(vic_share_met(list)).c_str());
    fg_setclip(0, 639, 0, 399);
    off.finish();

    window_offpage widgets_off(x + 406, x + 598, y + 2, y + 362);
    list_radio(win, NATO_LIST).show();
    list_radio(win, RUSSIAN_LIST).show();
    show_categories(win);
    for (auto& f : win.widgets->text_fields)
        f->show();
    for (Gradio* r : win.alleg_boxes)
        r->show();
    button(win, ADD_BUTTON).show();
    button(win, DEL_BUTTON).show();
    widgets_off.finish();
}

// ---- Clicks ------------------------------------------------------------------

// A site under the mouse, searched from the site after the selected one and
// then from the head, so that repeated clicks walk through overlapping sites.
Target_Site* pick_site(mwindow& win, int cat)
{
    const int x0 = win.x + 2, y0 = win.y + 2;
    auto search = [&](dblink* from, dblink* to) -> Target_Site* {
        for (dblink* n = from; n != nullptr && n != to; n = n->next) {
            auto* s = static_cast<Target_Site*>(n);
            if (pickable(s, cat) && s->vctry_hit(x0, y0))
                return s;
        }
        return nullptr;
    };
    dblink* after = win.vctry_site != nullptr ? win.vctry_site->next : nullptr;
    if (after != nullptr)
        if (Target_Site* s = search(after, nullptr))
            return s;
    return search(tgts_start, nullptr);
}

// The lines that tell why a pick checked another required occupation: the
// site stands in the list not shown, whose condition gave the occupation.
std::vector<std::string> occupation_switched(const victory_c& v, int shown)
{
    std::string name = v.site->name;
    std::erase(name, '"');
    const char* other = shown == NATO_LIST ? "Russian Victory" : "Nato Victory";
    const std::string side = Alleg_Name(v.side);
    return {"Occupation Taken from Other List", name + " stands in the " + other,
            "list with the occupation " + side + ",", "so \"" + side + "\" is now checked. Check",
            "the occupation this list needs before", "Add Condition."};
}

// A pick; the lines to tell the user when it switched the required
// occupation by a condition of the list not shown (else empty).
std::vector<std::string> click_map(mwindow& win, int cat)
{
    Target_Site* s = pick_site(win, cat);
    if (s == nullptr)
        return {};
    win.vctry_site = s;
    win.redraw_flag = 1;
    clear_vic_hilit();
    // The site's condition in the shown list gives the occupation; only a
    // site that stands in the other list alone takes that list's, and the
    // user is told why the occupation changed.
    std::vector<std::string> tell;
    const int shown = shown_list(win);
    const int before = required_side(win);
    victory_c* v = condition_of(shown, s);
    if (v == nullptr)
        for_conditions([&](victory_c& c) {
            if (c.site == s)
                v = &c;
            return v != nullptr;
        });
    if (v == nullptr)
        return tell;
    v->hilit = 1;
    if (v->side >= 0 && v->side < 6) {
        check_alone(win.alleg_boxes, 6, v->side);
        if (v->side != before && list_of(*v) != shown)
            tell = occupation_switched(*v, shown);
    }
    return tell;
}

const char* const NATO_INTO_RUSSIAN[] = {"Nonsensical Condition!", "Do you want to add a NATO occupancy",
                                         "to the RUSSIAN victory requirements?", "Press OK to continue with addition."};
const char* const RUSSIAN_INTO_NATO[] = {"Nonsensical Condition!", "Do you want to add a RUSSIAN occupancy",
                                         "to the NATO victory requirements?", "Press OK to continue with addition."};

void add_condition(mwindow& win, int list, int side)
{
    // Without a selected site there is nothing to add a condition for.
    if (win.vctry_site == nullptr)
        return;
    const char* const* ask = list == RUSSIAN_LIST && side == 0 ? NATO_INTO_RUSSIAN
                             : list == NATO_LIST && side == 1  ? RUSSIAN_INTO_NATO
                                                               : nullptr;
    if (ask != nullptr) {
        beep();
        const int ok = OK_Cancel_Box(ask, 4, 1);
        set_mouse(0);
        if (ok != 1)
            return;
    }
    if (victory_c* old = condition_of(list, win.vctry_site))
        old->reset();
    victory_c* free_one = nullptr;
    for_conditions([&](victory_c& v) {
        if (v.site == nullptr)
            free_one = &v;
        return free_one != nullptr;
    });
    if (free_one == nullptr)
        return;
    free_one->site = win.vctry_site;
    free_one->side = side;
    free_one->node_kind = list;
    free_one->hilit = 1;
    note_change();
    win.redraw_flag = 1;
}

void click_row(mwindow& win, int list, int row)
{
    const char* name = field(win, 2 * row).getstring();
    if (std::strlen(name) <= 3)
        return;
    const victory_c* before = clear_vic_hilit();
    Target_Site* site = get_tsite_ptr(name);
    std::string word = field(win, 2 * row + 1).getstring();
    const int side = get_alleg(word.data());
    victory_c* found = nullptr;
    for_conditions([&](victory_c& v) {
        if (v.site != nullptr && v.site == site && list_of(v) == list && v.side == side)
            found = &v;
        return found != nullptr;
    });
    if (found == nullptr)
        return;
    found->hilit = 1;
    if (found != before) {
        win.vctry_site = site;
        if (side >= 0 && side < 6)
            check_alone(win.alleg_boxes, 6, side);
        win.redraw_flag = 1;
    }
}

// One click; `tell` receives the lines of a message to show once the
// window is drawn again.
void handle(mwindow& win, std::vector<std::string>& tell)
{
    const int list = shown_list(win);
    const int side = required_side(win);
    const int cat = category(win);
    if (panel(win, MAP_PANEL).hit()) {
        tell = click_map(win, cat);
        return;
    }
    if (button(win, ADD_BUTTON).hit() && button(win, ADD_BUTTON).react() == 1) {
        add_condition(win, list, side);
        return;
    }
    if (button(win, DEL_BUTTON).hit() && button(win, DEL_BUTTON).react() == 1) {
        if (victory_c* v = condition_of(list, win.vctry_site)) {
            v->reset();
            note_change();
            win.vctry_site = nullptr;
            win.redraw_flag = 1;
        }
        return;
    }
    for (int l : {NATO_LIST, RUSSIAN_LIST}) {
        Gradio& r = list_radio(win, l);
        if (!r.hit() || r.is_checked())
            continue;
        r.check();
        list_radio(win, 1 - l).uncheck();
        check_alone(win.alleg_boxes, 6, l);
        clear_vic_hilit();
        win.redraw_flag = 1;
        return;
    }
    for (int c = 0; c < NUM_CATEGORIES; ++c) {
        if (!win.cat_boxes[c]->hit() || win.cat_boxes[c]->is_checked())
            continue;
        fgf_select(tiny);
        check_alone(win.cat_boxes, NUM_CATEGORIES, c);
        fgf_select(regsys);
        win.vctry_site = nullptr;
        clear_vic_hilit();
        win.redraw_flag = 1;
        return;
    }
    for (int a = 0; a < 6; ++a) {
        if (!win.alleg_boxes[a]->hit() || win.alleg_boxes[a]->is_checked())
            continue;
        check_alone(win.alleg_boxes, 6, a);
        win.redraw_flag = 1;
        return;
    }
    for (int row = 0; row < 10; ++row)
        if (field(win, 2 * row).hit() || field(win, 2 * row + 1).hit()) {
            click_row(win, list, row);
            return;
        }
}

int click(mwindow& win, int, int)
{
    forget_gone_site(win);
    fgf_select(regsys);
    std::vector<std::string> tell;
    handle(win, tell);
    if (win.redraw_flag && !rebuild_screen)
        win.update_graphic();
    if (!tell.empty()) {
        std::vector<const char*> lines;
        for (const std::string& l : tell)
            lines.push_back(l.c_str());
        OK_Box(lines.data(), static_cast<int>(lines.size()), 1);
        set_mouse(0);
    }
    return click_finished;
}

}  // namespace

int vic_share_met(int list)
{
    int n = 0, m = 0;
    for_conditions([&](victory_c& v) {
        if (v.site != nullptr && list_of(v) == list) {
            ++n;
            m += v.site->allegiance == v.side;
        }
        return false;
    });
    return n == 0 ? 0 : std::min(100 * m / n, 99);
}

bool vic_category_has(int cat, int kind)
{
    switch (cat) {
    case 1: return kind == SITE_PORT || kind == SITE_AIRFIELD;
    case 2: return kind == 0 || kind == 1 || (kind >= 7 && kind <= 11) || kind == 15 || kind == 16;
    case 3: return kind == 3 || kind == 13;
    case 4: return kind == 2 || (kind >= 4 && kind <= 6) || kind == 14 || kind == 17;
    default: return true;
    }
}

const window_contents victory_conditions_contents{
    .create = create,
    .place = place,
    .draw_fixed = draw_fixed,
    .draw_changing = draw_changing,
    .click = click,
};
