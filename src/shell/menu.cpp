// The menu bar, the drop-down menus and the cascading menus.
//
// The bar is drawn only while it is in use: the main loop opens it when the
// mouse touches the top edge or on one of the Alt hot keys. Every level saves
// the screen area it covers in a virtual buffer and puts it back when it
// closes; the three saved areas nest (bar, drop-down, cascade).
#include "shell/menu.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/helpers.h"
#include "shell/mainloop.h"
#include "shell/menu_commands.h"
#include "shell/modes.h"
#include "kit/screen.h"
#include "kit/button.h"
#include "kit/widget.h"
#include "kit/msgbox.h"
#include "shell/globals.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "shell/save_sequence.h"
#include "files/briefing.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/sim_conditions.h"
#include "planning/player_flight.h"

// ---- Menu tables ----------------------------------------------------------------

// Fields: handler, text, x1, x2, next, prev, state, has_submenu.
cmd main_menu[6] = {
    {submenu0, "File", 2, 56, 1, 5, active, 0},
    {submenu1, "Advisors", 60, 136, 2, 0, active, 0},
    {submenu2, "Missions", 140, 216, 3, 1, active, 0},
    {submenu3, "Theater", 220, 296, 4, 2, active, 0},
    {submenu4, "Window", 300, 376, 5, 3, active, 0},
    {submenu5, "Help", 380, 433, 0, 4, active, 0},
};

cmd menu0[5] = {
    {menu_file_cmpn, "Campaign  >", 2, 56, 1, 4, active, 1},
    {menu_file_sim, "Simulator >", 2, 56, 2, 0, active, 1},
    {menu_file_rtnkova, "Rtn to KORVAN", 2, 56, 3, 1, active, 0},
    {menu_file_pref, "Preferences...", 2, 56, 4, 2, active, 0},
    {menu_file_2dos, "Exit to DOS", 2, 56, 0, 3, active, 0},
};

cmd menu0a[5] = {
    {menu_cmpn_open, "Open Campaign", 2, 56, 1, 4, active, 0},
    {menu_cmpn_save, "Save Campaign     Ctrl-S", 2, 56, 2, 0, active, 0},
    {menu_cmpn_rvt, "Revert Campaign", 2, 56, 3, 1, active, 0},
    {menu_cmpn_bkp, "Backup Campaign...", 2, 56, 4, 2, active, 0},
    {menu_cmpn_rstr, "Restore Campaign...", 2, 56, 0, 3, active, 0},
};

cmd menu0b[7] = {
    {menu_sim_new, "New Simulation", 2, 56, 1, 6, active, 0},
    {menu_sim_open, "Open Simulation...", 2, 56, 2, 0, active, 0},
    {menu_sim_save, "Save Simulation  Ctrl-S", 2, 56, 3, 1, active, 0},
    {menu_sim_save_as, "Save Simulation As...", 2, 56, 4, 2, active, 0},
    {menu_sim_set_vict, "Set Victory Conditions...", 2, 56, 5, 3, active, 0},
    {menu_sim_gen_brf, "Generate Briefing", 2, 56, 6, 4, active, 0},
    {menu_sim_edit_brf, "Edit Briefing...", 2, 56, 0, 5, active, 0},
};

cmd menu1[4] = {
    {menu_adv_air, "Air...", 60, 136, 1, 3, active, 0},
    {menu_adv_sea, "Sea...", 60, 136, 2, 0, active, 0},
    {menu_adv_grd, "Ground...", 60, 136, 3, 1, active, 0},
    {menu_adv_sply, "Supply...", 60, 136, 0, 2, active, 0},
};

cmd menu2[7] = {
    {menu_miss10, "Air Mission Control", 140, 216, 1, 6, active, 0},
    {menu_miss11, "Ground Mission Control", 140, 216, 2, 0, active, 0},
    {menu_miss12, "Sea Mission Control", 140, 216, 3, 1, active, 0},
    {menu_miss13, "Theater Map", 140, 216, 4, 2, active, 0},
    {menu_miss14, "Flight Control", 140, 216, 5, 3, active, 0},
    {menu_miss15, "Armament", 140, 216, 6, 4, active, 0},
    {menu_miss16, "Mission Profile", 140, 216, 0, 5, active, 0},
};

cmd menu3[7] = {
    {menu_thea_base, "Bases", 220, 296, 1, 6, active, 0},
    {menu_thea_sply, "Supply", 220, 296, 2, 0, active, 0},
    {menu_thea_tgts, "Site Status", 220, 296, 3, 1, active, 0},
    {menu_thea_occ, "Occupation", 220, 296, 4, 2, active, 0},
    {menu_thea_alli, "Alliances", 220, 296, 5, 3, active, 0},
    {menu_thea_vctry, "Victory Conditions", 220, 296, 6, 4, active, 0},
    {menu_thea_oob, "Order of Battle", 220, 296, 0, 5, active, 0},
};

cmd menu4[6] = {
    {menu_win_winlst, "Window List  Alt+0", 300, 376, 1, 5, active, 0},
    {menu_win_save_dsktp, "Save Desktop", 300, 376, 2, 0, active, 0},
    {menu_win_restr_dsktp, "Restore Desktop", 300, 376, 3, 1, active, 0},
    {menu_win_next, "Next    F6", 300, 376, 4, 2, active, 0},
    {menu_win_close, "Close   Alt+F3", 300, 376, 5, 3, active, 0},
    {menu_win_close_all, "Close All", 300, 376, 0, 4, active, 0},
};

cmd menu5[2] = {
    {menu_hlp_hlp, "Help     F1", 380, 433, 1, 1, active, 0},
    {menu_hlp_about, "About", 380, 433, 0, 0, active, 0},
};

cmd mapmenu[7] = {
    {f_map_img, "Map", 0, 0, 1, 6, active, 0},
    {f_map_sams, "SAMs", 0, 0, 2, 0, active, 0},
    {f_map_rdr, "Radar", 0, 0, 3, 1, active, 0},
    {f_map_arflds, "Sites", 0, 0, 4, 2, active, 0},
    {f_map_scl, "Scale", 0, 0, 5, 3, active, 0},
    {f_map_prop, "Icn Prpties", 0, 0, 6, 4, active, 0},
    {f_map_nfllw, "Auto-Follow", 0, 0, 0, 5, active, 0},
};

// ---- Module state ---------------------------------------------------------------


int main_option = 0;
int redraw = 1;
int redraw_casc = 1;
int flex_x1 = 0, flex_x2 = 0;
int xlimit = 639, ylimit = 399;
int mouse_limits[9] = {2, 60, 140, 220, 300, 380, 436, 0, 0};
menu_rect ver = {-1, -1, -1, -1};
menu_rect cas = {-1, -1, -1, -1};
menu_rect parent_menu = {-1, -1, -1, -1};

namespace {

// A screen area saved under a menu level: the memory and its virtual buffer.
struct MenuArea {
    unsigned char* buf = nullptr;
    int handle = -1;
    int minx = 0, maxx = -1, miny = 0, maxy = -1;
};
MenuArea h_menu;  // the bar strip
MenuArea v_menu;  // the open drop-down
MenuArea c_menu;  // the open cascade

// The hot key of the main loop that closed the menus (the bar's, or the map
// window's menu, which runs without the bar), for the loop to run.
std::optional<std::pair<unsigned char, unsigned char>> bar_hot_key;

// A key that the bar and its menus hand back to the main loop: a hot key of
// its table. Alt+7 stays the menus' own screen shot.
bool loop_key(unsigned char k, unsigned char a)
{
    return !(k == 0 && a == plat::scan::Alt7) && main_loop_hot_key(k, a);
}

constexpr int kFaceColour = 200;
constexpr int kReturnBoxX1 = 570;
constexpr int kReturnBoxX2 = 635;

// Saves the area x1..x2, y1..y2 of the drawing page. A virtual buffer that
// cannot be had stops the program with the check that failed.
void save_area(MenuArea& a, int x1, int x2, int y1, int y2, const char* check)
{
    const int w = x2 - x1 + 1;
    const int h = y2 - y1 + 1;
    a.buf = new unsigned char[static_cast<size_t>(w) * h];
    a.handle = fg_vbdefine(a.buf, w, h);
    if (a.handle == -1) {
        delete[] a.buf;
        a.buf = nullptr;
        char text[120];
        std::snprintf(text, sizeof text, "Assertion failed: %s, file kvmenu", check);
        abort_program(text);
    }
    a.minx = x1;
    a.maxx = x2;
    a.miny = y1;
    a.maxy = y2;
    fg_vbopen(a.handle);
    fg_vbcut(x1, x2, y1, y2, 0, h - 1);
    fg_vbclose();
}

// Puts a saved area back and releases it; nothing when nothing is held.
bool restore_area(MenuArea& a)
{
    if (a.handle == -1 && a.buf == nullptr)
        return false;
    if (a.handle != -1) {
        fg_vbopen(a.handle);
        fg_vbpaste(0, a.maxx - a.minx, 0, a.maxy - a.miny, a.minx, a.maxy);
        fg_vbclose();
        fg_vbundef(a.handle);
    }
    delete[] a.buf;
    a.buf = nullptr;
    a.handle = -1;
    return true;
}

void empty_keyboard()
{
    unsigned char k = 0, a = 0;
    do {
        fg_intkey(&k, &a);
    } while (k != 0 || a != 0);
}

bool title_enabled(int i)
{
    return i >= 0 && i < 6 && main_menu[i].state != inactive;
}

// The bar title whose mouse span holds x, or -1.
int title_at(int x)
{
    for (int i = 0; i < 6; ++i)
        if (mouse_limits[i] <= x && x <= mouse_limits[i + 1])
            return i;
    return -1;
}

bool in_return_box(int x)
{
    return x >= kReturnBoxX1 && x <= kReturnBoxX2;
}

void draw_titles(int highlight)
{
    horizontal_menu(main_menu, -6, highlight);
}

// The return box at the right end of the bar: face, text and frame.
// text_style 0: " KORVAN " plain; 1: "  KORVAN" raised; 2: "  KORVAN" flat.
void draw_return_box(int text_style, bool pressed)
{
    fg_setcolor(40);
    fg_clprect(571, 635, 4, 16);
    fgf_kerning(0);
    if (text_style == 1) {
        fgf_justify(-1, -1);
        print3d(574, 14, "  KORVAN", 1);
    } else {
        fg_setcolor(0);
        fg_move(574, 14);
        const char* t = text_style == 0 ? " KORVAN " : "  KORVAN";
        fgf_printc(t, 8);
    }
    const int light = pressed ? 21 : 27;
    const int dark = pressed ? 27 : 21;
    fg_setcolor(light);
    fg_move(570, 16);
    fg_draw(570, 4);
    fg_draw(635, 4);
    fg_setcolor(dark);
    fg_move(635, 5);
    fg_draw(635, 16);
    fg_draw(571, 16);
}

// The return box pressed from a drop-down or cascade: the titles lose their
// highlight and the box is drawn pressed until the button is released.
void press_return_box_from_menu()
{
    draw_titles(-1);
    fg_setcolor(40);
    fg_clprect(571, 634, 5, 15);
    fgf_justify(-1, -1);
    print3d(574, 14, " KORVAN ", 1);
    fg_setcolor(21);
    fg_move(570, 16);
    fg_draw(570, 4);
    fg_draw(635, 4);
    fg_setcolor(27);
    fg_move(635, 5);
    fg_draw(635, 16);
    fg_draw(571, 16);
    wait_for_mouse_buttons();
    fg_setcolor(27);
    fg_move(570, 16);
    fg_draw(570, 4);
    fg_draw(635, 4);
    fg_setcolor(21);
    fg_move(635, 5);
    fg_draw(635, 16);
    fg_draw(571, 16);
}

// The "Set Player Flight" button on the bar: enabled for the selected air
// flight when it may be flown by the player and is not the player's already.
bool player_flight_button_enabled()
{
    if (GAM_Subscript < 0 || GAM_Subscript >= Qty_Pl_Ms || plane_miss[GAM_Subscript] == nullptr)
        return false;
    const plane_mission* m = plane_miss[GAM_Subscript];
    if (Global_Air_Flight < 0 || Global_Air_Flight >= m->count ||
        m->flights[Global_Air_Flight] == nullptr)
        return false;
    if (!verify_flight_flyable(m->flights[Global_Air_Flight]))
        return false;
    return m->number != plane_mission::player_mission || Global_Air_Flight != flight::player_flight;
}

void draw_item(const cmd& item, int tx, int baseline, int style)
{
    if (item.state == inactive) {
        put_fgstring(item.text, tx, baseline, -1);
        return;
    }
    put_fgstring(item.text, tx, baseline, style);
    if (item.state == selected) {
        fg_move(tx - 10, baseline);
        fg_clpimage(style == 1 ? diamond_bright : diamond_dim, 9, 9);
    }
}

int first_enabled(const cmd* menu, int count)
{
    for (int i = 0; i < count; ++i)
        if (menu[i].state != inactive)
            return i;
    return -1;
}

int last_enabled(const cmd* menu, int count)
{
    for (int i = count - 1; i >= 0; --i)
        if (menu[i].state != inactive)
            return i;
    return -1;
}

int step_enabled(const cmd* menu, int count, int from, bool forward)
{
    int i = from;
    for (int n = 0; n < count; ++n) {
        i = forward ? menu[i].next : menu[i].prev;
        if (i < 0 || i >= count)
            return from;
        if (menu[i].state != inactive)
            return i;
    }
    return from;
}

// The drop-down and the cascade share one loop; these are their differences.
struct MenuLevel {
    bool cascade;
    cmd* menu;
    int bar;
    int count;
    int left, top, right, bottom;
    int row_h;
    int tx;
    MenuArea* area;
    int* redraw_flag;
    menu_rect* frame;
};

void close_level(MenuLevel& m)
{
    set_mouse(0);
    restore_area(*m.area);
    set_mouse(1);
    *m.redraw_flag = 1;
    *m.frame = {-1, -1, -1, -1};
    if (!m.cascade)
        wait_for_mouse_buttons();
}

int baseline_of(const MenuLevel& m, int row)
{
    return m.top + (row + 1) * m.row_h - 3;
}

// What one pass over the keyboard and the mouse asks of an open level.
struct LevelInput {
    int mx = 0, my = 0;         // the mouse
    int cand = 0;               // the row to highlight
    bool enter = false;         // run the highlighted row
    bool enter_waits = true;    // after the buttons are released
    int opening_code = 0;       // the code when the row's submenu gives nothing
    bool leave = false;         // the level has been closed: return `result`
    int result = 0;
};

// The row at y, or -1 when it is disabled.
int enabled_row_at(const MenuLevel& m, int y)
{
    int row = (y - m.top) / m.row_h;
    if (row > m.count - 1)
        row = m.count - 1;
    return m.menu[row].state != inactive ? row : -1;
}

// A left press outside the rows: the level closes, and the bar or the
// parent level takes what the press hit.
int level_click_outside(MenuLevel& m, int px, int py)
{
    // The menu's own bar title: its mouse span, less the gap to the next one.
    int own_x1 = -1, own_x2 = -2;
    if (m.bar >= 0 && m.bar < 6) {
        own_x1 = mouse_limits[m.bar];
        own_x2 = mouse_limits[m.bar + 1] - 2;
    }
    const int strip_bottom = m.cascade ? 18 : 19;
    const bool on_strip = py >= 0 && py <= strip_bottom;
    const bool on_own_title = on_strip && px >= own_x1 && px <= own_x2;
    if (on_own_title || py < 0 || !on_strip) {
        close_level(m);
        if (m.cascade && parent_menu.left != -1 && px >= parent_menu.left &&
            px <= parent_menu.right && py >= parent_menu.top && py <= parent_menu.bottom - 2)
            return plat::scan::Left;
        return 40;
    }
    close_level(m);
    const int t = title_at(px);
    if (t >= 0)
        return t;
    if (in_return_box(px)) {
        // Back to the simulator, as from the bar: the mission is saved first
        // and the program ends only when the save succeeded.
        press_return_box_from_menu();
        return_to_simulator();
    }
    // Elsewhere on the strip: the menu is closed; the bar takes this like a
    // click outside.
    return 40;
}

// A key on an open level.
void level_key(MenuLevel& m, int cur, unsigned char k, unsigned char a, LevelInput& in)
{
    namespace scan = plat::scan;
    namespace ascii_key = plat::ascii_key;
    cmd* menu = m.menu;
    const int count = m.count;
    auto leave = [&](int result) {
        close_level(m);
        in.leave = true;
        in.result = result;
    };
    if (loop_key(k, a)) {
        // Every level closes, as for a command; the key's command runs in
        // the main loop, also from a menu that runs without the bar (the
        // map window's).
        bar_hot_key = {k, a};
        close_level(m);
        Hide_Menu();
        in.leave = true;
        in.result = -2;
    } else if (k == 0 && a == scan::Up) {
        in.cand = step_enabled(menu, count, cur, false);
    } else if (k == ascii_key::Backspace) {
        in.cand = step_enabled(menu, count, cur, false);
    } else if ((k == 0 && a == scan::Down) || k == ascii_key::Space) {
        in.cand = step_enabled(menu, count, cur, true);
    } else if (k == 0 && (a == scan::Home || a == scan::PgUp)) {
        in.cand = first_enabled(menu, count);
    } else if (k == 0 && (a == scan::End || a == scan::PgDn)) {
        in.cand = last_enabled(menu, count);
    } else if (k == 0 && a == scan::Left) {
        leave(scan::Left);
    } else if (k == 0 && a == scan::Right) {
        if (m.cascade || !menu[cur].has_submenu) {
            leave(scan::Right);
            return;
        }
        in.cand = cur;
        in.enter = true;
        in.enter_waits = false;
        in.opening_code = scan::Right;
    } else if (k == ascii_key::Esc) {
        leave(ascii_key::Esc);
    } else if (k == ascii_key::Enter) {
        in.cand = cur;
        in.enter = true;
    } else if (k != 0 && std::isalpha(k)) {
        const int want = std::toupper(k);
        int found = -1;
        for (int i = cur + 1; i < count && found < 0; ++i)
            if (menu[i].state != inactive &&
                std::toupper(static_cast<unsigned char>(first_nonblank(menu[i].text))) == want)
                found = i;
        for (int i = 0; i <= cur && found < 0; ++i)
            if (menu[i].state != inactive &&
                std::toupper(static_cast<unsigned char>(first_nonblank(menu[i].text))) == want)
                found = i;
        if (found < 0) {
            leave(-1);
            return;
        }
        in.cand = found;
    } else {
        leave(-1);
    }
}

// One pass of input on an open level: the key, the mouse over the rows and a
// left press.
LevelInput read_level_input(MenuLevel& m, int cur)
{
    fg_mouselim(1, fg_getmaxx(), 1, fg_getmaxy());
    set_mouse(1);
    unsigned char k = 0, a = 0;
    read_key_folded(&k, &a);
    const bool have_key = k != 0 || a != 0;
    if (k == 0 && a == plat::scan::Alt7) {
        // As on the bar: a beep either way, the box only on failure.
        const bool shot = screen_shot(0) != 0;
        beep();
        if (!shot) {
            const char* lines[] = {"Trouble!", "The screen shot was not", "properly created."};
            OK_Box(lines, 3, 1);
        }
    }

    LevelInput in;
    int mb = 0;
    fg_mousepos(&in.mx, &in.my, &mb);
    in.cand = cur;

    // Hover.
    if (in.mx >= m.left && in.mx <= m.right && in.my >= m.top && in.my <= m.bottom - 2) {
        const int row = enabled_row_at(m, in.my);
        if (row >= 0)
            in.cand = row;
        // The mouse is held at its place while the highlight is redrawn; the
        // next pass lets it move over the whole screen again.
        if (in.cand != cur)
            fg_mouselim(in.mx, in.mx, in.my, in.my);
    }

    if (!have_key && mouse) {
        int presses = 0, px = 0, py = 0;
        fg_mousebut(1, &presses, &px, &py);
        if (presses > 0) {
            if (px >= m.left && px <= m.right && py >= m.top && py <= m.bottom) {
                // A click on a row the menu does not offer does nothing.
                const int row = enabled_row_at(m, py);
                if (row >= 0) {
                    in.cand = row;
                    in.enter = true;
                }
            } else {
                in.leave = true;
                in.result = level_click_outside(m, px, py);
                return in;
            }
        }
    }

    if (have_key)
        level_key(m, cur, k, a, in);
    return in;
}

// Moves the highlight from row cur to the row the input asks for, taking the
// mouse along to the row's middle when it is over the rows' columns.
void move_highlight(const MenuLevel& m, int& cur, const LevelInput& in)
{
    if (in.cand == cur || in.cand < 0)
        return;
    set_mouse(0);
    draw_item(m.menu[cur], m.tx, baseline_of(m, cur), 0);
    draw_item(m.menu[in.cand], m.tx, baseline_of(m, in.cand), 1);
    set_mouse(1);
    cur = in.cand;
    if (in.mx >= m.left && in.mx <= m.right)
        fg_mousemov(in.mx, m.top + cur * m.row_h + m.row_h / 2);
}

int run_level(MenuLevel& m)
{
    namespace scan = plat::scan;
    namespace ascii_key = plat::ascii_key;
    cmd* menu = m.menu;
    int cur = first_enabled(menu, m.count);
    fg_setnum(0);
    empty_keyboard();

    for (;;) {
        const LevelInput in = read_level_input(m, cur);
        if (in.leave)
            return in.result;
        move_highlight(m, cur, in);
        if (!in.enter) {
            plat::rest_until_input();
            continue;
        }
        // A click that moved the highlight held the mouse at its place; the
        // chosen item's boxes and windows need the whole screen.
        fg_mouselim(1, fg_getmaxx(), 1, fg_getmaxy());

        // Run the chosen item.
        if (m.cascade) {
            wait_for_mouse_buttons();
            close_level(m);
            const int r = menu[cur].handler();
            return r == -2 ? -2 : m.bar + 20;
        }
        if (in.enter_waits)
            wait_for_mouse_buttons();
        if (!menu[cur].has_submenu) {
            close_level(m);
            const int r = menu[cur].handler();
            return r == -2 ? -2 : m.bar + 20;
        }
        parent_menu = {m.left, m.top, m.right, m.bottom};
        const int r = menu[cur].handler();
        if (r == -2)
            return -2;
        if (r == scan::Left || r == ascii_key::Esc) {
            empty_keyboard();
            continue;
        }
        close_level(m);
        empty_keyboard();
        wait_for_mouse_buttons();
        if (r >= 0 && r <= 6)
            return r;
        return in.opening_code;
    }
}

int open_level(bool cascade, cmd* menu, int bar, int count, int x, int y)
{
    fgf_select(boldsys);
    if (first_enabled(menu, count) < 0) {
        if (!cascade)
            wait_for_mouse_buttons();
        return -1;
    }

    MenuLevel m{};
    m.cascade = cascade;
    m.menu = menu;
    m.bar = bar;
    m.count = count;
    m.row_h = fgf_height("X", 1) + 5;

    // The longest text: the first item with the greatest length.
    int longest = 0;
    for (int i = 1; i < count; ++i)
        if (std::strlen(menu[i].text) > std::strlen(menu[longest].text))
            longest = i;
    const int w = fgf_width(menu[longest].text, static_cast<int>(std::strlen(menu[longest].text)) + 2);

    if (cascade) {
        m.tx = x + 13;
        m.left = x - 1 < 1 ? 1 : x - 1;
        m.top = y + 1;
    } else {
        m.tx = menu[longest].x1 + 13;
        m.left = menu[longest].x1 - 1 < 1 ? 1 : menu[longest].x1 - 1;
        m.top = 20;
    }
    m.right = m.left + w + 18;
    m.bottom = m.top + count * m.row_h + 2;
    m.area = cascade ? &c_menu : &v_menu;
    m.redraw_flag = cascade ? &redraw_casc : &redraw;
    m.frame = cascade ? &cas : &ver;
    *m.frame = {m.left, m.top, m.right, m.bottom};

    // An area still held by an earlier level of the same kind goes back first.
    restore_area(*m.area);
    save_area(*m.area, m.left, m.right + 2, m.top - 1, m.bottom + 2,
              cascade ? "c_menuhnd != -1 && c_menubuf" : "v_menuhnd != -1 && v_menubuf");

    if (*m.redraw_flag == 1) {
        set_mouse(0);
        fg_boxdepth(1, 1);
        fg_setcolor(25);
        fg_box(m.left, m.right, m.top, m.bottom);
        fg_setcolor(17);
        fg_box(m.left + 1, m.right + 2, m.top + 1, m.bottom + 2);
        fg_setcolor(kFaceColour);
        fg_clprect(m.left + 1, m.right + 1, m.top + 1, m.bottom + 1);
        fgf_justify(-1, -1);
        for (int i = 0; i < count; ++i)
            draw_item(menu[i], m.tx, baseline_of(m, i), 0);
        const int first = first_enabled(menu, count);
        draw_item(menu[first], m.tx, baseline_of(m, first), 1);
        set_mouse(1);
        *m.redraw_flag = 0;
    }
    return run_level(m);
}

}  // namespace

// ---- Start-up filling -------------------------------------------------------------

void init_menus()
{
    cmd* menus[] = {main_menu, menu0, menu0a, menu0b, menu1, menu2, menu3, menu4, menu5, mapmenu};
    const int counts[] = {6, 5, 5, 7, 4, 7, 7, 6, 2, 7};
    for (int m = 0; m < 10; ++m)
        for (int i = 0; i < counts[m]; ++i)
            menus[m][i].state = active;
    for (cmd& c : mapmenu) {
        c.x1 = flex_x1;
        c.x2 = flex_x2;
    }
    mouse_limits[7] = flex_x1;
    mouse_limits[8] = flex_x2;
    main_menu[3].text = "Theater";
    menu2[3].text = "Theater Map";
}

// ---- The bar ------------------------------------------------------------------------

int horizontal_menu(cmd* bar, int count, int highlight)
{
    if (count < 0) {
        const int n = -count;
        if (highlight >= n)
            return 0;
        fgf_select(boldsys);
        fgf_justify(-1, -1);
        for (int i = 0; i < n; ++i) {
            int style = 0;
            if (bar[i].state == inactive)
                style = -1;
            else if (i == highlight)
                style = 1;
            put_fgstring(bar[i].text, bar[i].x1 + 7, 13, style);
        }
        return 1;
    }

    set_mouse(1);
    fg_setnum(0);
    empty_keyboard();
    int cur = highlight;
    for (;;) {
        // A disabled title opens nothing; the caller goes on reading input.
        if (cur < 0 || cur >= count || bar[cur].state == inactive)
            return -1;
        main_option = cur;
        const int r = bar[cur].handler();
        if (r == -2)
            return -2;
        if (r == plat::ascii_key::Esc || r == -1)
            return -1;
        int nw = cur;
        if (r == plat::scan::Left || r == plat::ascii_key::Backspace) {
            nw = step_enabled(bar, count, cur, false);
        } else if (r == plat::scan::Right || r == plat::ascii_key::Space) {
            nw = step_enabled(bar, count, cur, true);
        } else if (r >= 0 && r < count) {
            nw = r;
            for (int n = 0; n < count && bar[nw].state == inactive; ++n)
                nw = bar[nw].prev;
            if (bar[nw].state == inactive)
                return -1;
        } else if (r == count) {
            return -1;
        } else if (r >= 20) {
            return 27;
        } else {
            return cur;
        }
        if (nw != cur) {
            put_fgstring(bar[cur].text, bar[cur].x1 + 7, 13, 0);
            put_fgstring(bar[nw].text, bar[nw].x1 + 7, 13, 1);
            cur = nw;
        }
    }
}

namespace {

// The bar strip: its area saved, the face and the lines under it, the "Set
// Player Flight" button, the return box and the titles.
void draw_bar(Button& player_btn)
{
    set_mouse(0);
    const int maxx = fg_getmaxx();
    restore_area(h_menu);
    save_area(h_menu, 0, maxx, 0, 19, "h_menuhnd != -1 && h_menubuf");

    fg_setcolor(kFaceColour);
    fg_clprect(0, maxx, 0, 17);
    fg_setcolor(19);
    fg_move(0, 18);
    fg_draw(maxx, 18);
    fg_setcolor(17);
    fg_move(0, 19);
    fg_draw(maxx, 19);
    fgf_select(boldsys);
    fgf_justify(-1, -1);
    xlimit = maxx;
    ylimit = fg_getmaxy();
    redraw = 1;

    fg_setclip(0, maxx, 0, fg_getmaxy());
    player_btn.init(433, 4, "Set Player Flight", 0);
    player_btn.set_backcolor(189);
    player_btn.set_able(player_flight_button_enabled() ? 1 : 0);
    player_btn.show();
    fgf_select(boldsys);
    fgf_justify(-1, -1);

    if (uk_spellings())
        main_menu[3].text = "Theatre";
    draw_return_box(0, false);
    draw_titles(main_option);
}

void close_bar()
{
    set_mouse(0);
    restore_area(h_menu);
    set_mouse(1);
}

// The mouse over the strip highlights the title under it, or the return box.
void show_bar_hover(int mx, int my, bool& in_box)
{
    if (my >= 0 && my <= 19) {
        const int t = title_at(mx);
        if (t >= 0 && t != main_option) {
            main_option = t;
            draw_titles(t);
        }
        if (in_return_box(mx)) {
            if (!in_box) {
                main_option = -1;
                draw_titles(-1);
                draw_return_box(1, false);
                in_box = true;
            }
        } else if (in_box) {
            draw_return_box(2, false);
            in_box = false;
        }
    } else if (in_box) {
        draw_return_box(2, false);
        in_box = false;
    }
}

// A key on the bar (or the title the bar was opened with): Esc closes it,
// Left and Right move between the titles, and the highlighted title opens.
// True when the bar is done, with its result in `result`.
bool bar_key(unsigned char k, unsigned char a, int* result)
{
    namespace scan = plat::scan;
    if (k == plat::ascii_key::Esc) {
        close_bar();
        *result = 1;
        return true;
    }
    if (k == 0 && (a == scan::Right || a == scan::Left)) {
        const bool forward = a == scan::Right;
        int o = main_option < 0 ? 0 : main_option;
        for (int n = 0; n < 6; ++n) {
            o = forward ? (o + 1) % 6 : (o + 5) % 6;
            if (title_enabled(o))
                break;
        }
        main_option = o;
    }
    if (main_option >= 0) {
        draw_titles(main_option);
        const int r = horizontal_menu(main_menu, 6, main_option);
        if (r == -2) {
            *result = -2;
            return true;
        }
    }
    return false;
}

// A left press on the strip: the return box, the player-flight button or a
// title. True when the bar is done, with its result in `result`.
bool bar_click(Button& player_btn, bool& in_box, int* result)
{
    auto done = [result](int r) {
        *result = r;
        return true;
    };
    int presses = 0, px = 0, py = 0;
    fg_mousebut(1, &presses, &px, &py);
    if (presses <= 0 || py < 0 || py > 19)
        return false;
    if (in_return_box(px)) {
        draw_return_box(2, true);
        wait_for_mouse_buttons();
        draw_return_box(2, false);
        in_box = false;
        return_to_simulator();
        return false;
    }
    if (player_btn.is_abled() && player_btn.hit(px, py)) {
        player_btn.react();
        const int r = Set_Player_AC_Dlg(1);
        // The button offers only another flight than the player's: a new
        // player flight, which the briefing does not describe yet.
        if (r > 0) {
            briefing_due_for_player_flight();
            note_change();
        }
        if (r >= 0)
            set_player_flight_zero();
        close_bar();
        return done(-2);
    }
    const int t = title_at(px);
    // A disabled title opens nothing; the bar goes on reading input.
    if (t < 0 || main_menu[t].state == inactive)
        return false;
    int r = horizontal_menu(main_menu, 6, t);
    if (r == -2)
        return done(-2);
    if (r == 27 || r == -1) {
        close_bar();
        return done(1);
    }
    if (main_option >= 0) {
        r = horizontal_menu(main_menu, 6, main_option);
        if (r == -2)
            return done(-2);
        if (r == 27 || r == -1) {
            close_bar();
            return done(1);
        }
    }
    return false;
}

}  // namespace

bool take_bar_hot_key(unsigned char* key, unsigned char* aux)
{
    if (!bar_hot_key)
        return false;
    *key = bar_hot_key->first;
    *aux = bar_hot_key->second;
    bar_hot_key.reset();
    return true;
}

int do_menu(int start)
{
    bar_hot_key.reset();
    main_option = start == -1 ? 0 : start;
    Button player_btn;
    draw_bar(player_btn);

    bool in_box = false;
    for (;;) {
        set_mouse(1);
        unsigned char k = 0, a = 0;
        read_key_folded(&k, &a);
        bool have_key = k != 0 || a != 0;
        // A hot key of the main loop closes the bar and runs its command
        // there.
        if (have_key && loop_key(k, a)) {
            close_bar();
            bar_hot_key = {k, a};
            return 1;
        }
        if (k == 0 && a == plat::scan::Alt7) {
            if (!screen_shot(0)) {
                beep();
                const char* lines[] = {"Trouble!", "The screen shot was not", "properly created."};
                OK_Box(lines, 3, 1);
            } else {
                beep();
            }
        }
        if (start != -1 && !have_key)
            have_key = true;
        int result = 0;
        if (have_key && bar_key(k, a, &result))
            return result;

        int mx = 0, my = 0, mb = 0;
        fg_mousepos(&mx, &my, &mb);
        show_bar_hover(mx, my, in_box);
        if (bar_click(player_btn, in_box, &result))
            return result;

        fg_mousepos(&mx, &my, &mb);
        if (my > 19) {
            close_bar();
            return 1;
        }
        plat::rest_until_input();
    }
}

// ---- Drop-downs and cascades ---------------------------------------------------------

int vertical_menu(cmd* menu, int bar, int count)
{
    return open_level(false, menu, bar, count, 0, 0);
}

int cascading_menu(cmd* menu, int bar, int count, int x, int y)
{
    return open_level(true, menu, bar, count, x, y);
}

int Hide_Menu(int both)
{
    set_mouse(0);
    if (both == 1)
        restore_area(c_menu);
    restore_area(v_menu);
    redraw = 1;
    restore_area(h_menu);
    set_mouse(1);
    return -1;
}

int Hide_Menu()
{
    return Hide_Menu(0);
}

int submenu0() { return vertical_menu(menu0, 0, 5); }
int submenu1() { return vertical_menu(menu1, 1, 4); }
int submenu2()
{
    if (uk_spellings())
        menu2[3].text = "Theatre Map";
    return vertical_menu(menu2, 2, 7);
}
int submenu3() { return vertical_menu(menu3, 3, 7); }
int submenu4() { return vertical_menu(menu4, 4, 6); }
int submenu5() { return vertical_menu(menu5, 5, 2); }
int menu_file_cmpn() { return cascading_menu(menu0a, 0, 5, 92, 19); }
int menu_file_sim() { return cascading_menu(menu0b, 0, 7, 92, 35); }

// ---- Item states ------------------------------------------------------------------------

int set_active(int item, menu_active state)
{
    main_menu[item].state = state;
    return 1;
}

int set_active(int menu, int item, menu_active state)
{
    cmd* menus[] = {menu0, menu1, menu2, menu3, menu4, menu5, menu0a, menu0b};
    if (menu < 0 || menu > 7)
        return 1;
    menus[menu][item].state = state;
    return 1;
}

void Activate_Menu(int window, menu_active state)
{
    // Window number -> (menu, item): Missions is menu 2, Theater menu 3.
    static const int item_of[17][2] = {
        {2, 3}, {2, 6}, {2, 5}, {2, 0}, {2, 2}, {2, 1}, {2, 4}, {-1, -1}, {-1, -1},
        {3, 0}, {3, 4}, {3, 2}, {3, 1}, {3, 3}, {3, 5}, {3, 6}, {-1, -1},
    };
    if (window < 0 || window >= 17 || item_of[window][0] < 0)
        return;
    set_active(item_of[window][0], item_of[window][1], state);
}

// ---- Text and mouse functions -----------------------------------------------------------

void put_fgstring(const char* text, int x, int y, int style)
{
    fgf_justify(-1, -1);
    switch (style) {
    case 0:
        print3d(x, y, text, 3);
        print3d(x, y, text, 0);
        break;
    case 1:
        print3d(x, y, text, 2);
        print3d(x, y, text, 1);
        break;
    case -1:
        printflat(x, y, text, 24);
        break;
    default:
        break;
    }
}

char first_nonblank(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (static_cast<signed char>(*p) > 32)
            return *p;
    return 0;
}

void wait_for_mouse_buttons()
{
    if (!mouse)
        return;
    wait_buttons_released(3);
}

void movemouse_rel(int dx, int dy)
{
    int x = 0, y = 0, b = 0;
    fg_mousepos(&x, &y, &b);
    x += dx;
    y += dy;
    const int maxx = fg_getmaxx();
    const int maxy = fg_getmaxy();
    if (x > maxx)
        x = maxx;
    if (y > maxy)
        y = maxy;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    set_mouse(0);
    fg_mousemov(x, y);
    set_mouse(1);
}

// ---- The diamond marks --------------------------------------------------------------------

namespace {

struct Picture9 {
    unsigned char p[81];
};

// Rows 1..7 of the picture hold a diamond 1, 3, 5, 7, 5, 3, 1 pixels wide;
// the bright one sits one pixel up and left and is lit on its upper-left half.
constexpr Picture9 make_diamond(bool bright)
{
    Picture9 pic{};
    const int cr = bright ? 3 : 4;  // centre row, counted from the top
    const int cc = bright ? 3 : 4;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int dr = r - cr;
            const int dc = c - cc;
            const int ar = dr < 0 ? -dr : dr;
            const int ac = dc < 0 ? -dc : dc;
            unsigned char v = 200;
            if (ar + ac <= 3)
                v = bright ? (dr + dc < 0 || (dr + dc == 0 && dr < 0) ? 15 : 16) : 28;
            pic.p[(8 - r) * 9 + c] = v;  // bottom row first
        }
    }
    return pic;
}

constexpr Picture9 kDiamondDim = make_diamond(false);
constexpr Picture9 kDiamondBright = make_diamond(true);

}  // namespace

const unsigned char* const diamond_dim = kDiamondDim.p;
const unsigned char* const diamond_bright = kDiamondBright.p;
