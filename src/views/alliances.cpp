// The Alliances window's contents: the attitude of each side toward every
// other side as a 6 x 6 table without its diagonal, each cell coloured and
// labelled by one of five levels. A left click raises the row side's
// attitude toward the column side by one level, a right click lowers it,
// wrapping round; every edit recomputes the sides the windows show.
#include "views/window_kinds.h"

#include <vector>

#include "model/alleg_array.h"
#include "model/lists.h"
#include "model/enums.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/panel.h"
#include "kit/widget.h"
#include "views/alliance_levels.h"
#include "views/view_options.h"
#include "views/widget_maker.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

// Byte 1 + c of a side's row is its attitude toward side c; bytes 13 + c
// hold a second copy that every edit writes too.
constexpr int FIRST_SET = 1;
constexpr int SECOND_SET = 13;

Panel& table(mwindow& win) { return *win.widgets->panels[0]; }

// The panel of cell (r, c), r != c; the cells follow the table panel row by
// row, leaving out the diagonal.
Panel& cell(mwindow& win, int r, int c)
{
    const int k = r * 5 + (c > r ? c - 1 : c);
    return *win.widgets->panels[static_cast<size_t>(1 + k)];
}

// The attitudes exist only while a campaign is loaded.
bool attitudes_loaded()
{
    for (signed char* row : Alleg_Array)
        if (row == nullptr)
            return false;
    return true;
}

// The picture of the word FORCE reading upwards, 7 x 26, in colour 15.
const unsigned char* force_picture()
{
    static const std::vector<unsigned char> px = [] {
        // Letters 5 pixels wide and 7 high before turning, drawn upwards:
        // column k of a letter becomes row k from the bottom of its place.
        static const char* const letters[5][7] = {
            {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},
            {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
            {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},
            {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},
            {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},
        };
        std::vector<unsigned char> p(7 * 26, 0);
        for (int l = 0; l < 5; ++l)
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    if (letters[l][row][col] != '#')
                        continue;
                    // Turned a quarter left: the letter's column runs up the
                    // picture, its top row stands at the picture's left.
                    const int px_x = row;
                    const int from_bottom = l * 5 + col + 1;
                    p[static_cast<size_t>(from_bottom * 7 + px_x)] = 15;
                }
        return p;
    }();
    return px.data();
}

void create(mwindow& win)
{
    widget_maker m = make_widgets(win);
    m.panel(386, 134, 151);
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            if (a != b)
                m.panel(62, 20, 249, 1);
}

void place(mwindow& win)
{
    table(win).repos(win.x + 73, win.y + 33);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (r != c)
                cell(win, r, c).repos(win.x + 75 + 64 * c, win.y + 35 + 22 * r);
}

void draw_fixed(mwindow& win)
{
    const int x = win.x, y = win.y;
    fg_setcolor(249);
    fg_clprect(x - 1, x + win.w + 1, y - 1, y + win.h + 1);
    table(win).show();
    fgf_select(boldsys);
    fgf_justify(0, 1);
    printflat(x + win.w / 2 + 37, y + 8, "Relationship To");
    fg_move(x + 17, y + 105);
    fg_clpimage(force_picture(), 7, 26);
    fgf_justify(1, 0);
    for (int i = 0; i < 6; ++i)
        print3d(x + 70, y + 45 + 22 * i, Country_Name(i), 1);
    fgf_justify(0, -1);
    for (int i = 0; i < 6; ++i)
        print3d(x + 106 + 64 * i, y + 30, Country_Name(i), 1);
    fgf_justify(-1, 1);
}

// The text of a cell at its level, in the tiny font.
void draw_cell_text(const mwindow& win, int r, int c, int level)
{
    const alliance_level& l = level_info(level);
    const int cx = win.x + 108 + 64 * c;
    const int style = level == 0 ? 0 : 1;
    fgf_select(tiny);
    fgf_justify(0, -1);
    if (l.line2 == nullptr) {
        print3d(cx, win.y + 47 + 22 * r, l.line1, style);
    } else {
        print3d(cx, win.y + 43 + 22 * r, l.line1, style);
        print3d(cx, win.y + 51 + 22 * r, l.line2, style);
    }
    fgf_justify(-1, 1);
    fgf_select(regsys);
}

void draw_changing(mwindow& win, int)
{
    if (!attitudes_loaded())
        return;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (r != c)
                cell(win, r, c).set_recolor(level_info(attitude_level(Alleg_Array[r][FIRST_SET + c])).colour);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (r != c)
                cell(win, r, c).show();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (r != c)
                draw_cell_text(win, r, c, attitude_level(Alleg_Array[r][FIRST_SET + c]));
}

int click(mwindow& win, int, int)
{
    if (!attitudes_loaded())
        return click_finished;
    int hit_r = -1, hit_c = -1;
    for (int r = 0; r < 6 && hit_r < 0; ++r)
        for (int c = 0; c < 6; ++c)
            if (r != c && cell(win, r, c).hit()) {
                hit_r = r;
                hit_c = c;
                break;
            }
    if (hit_r < 0)
        return click_finished;
    set_mouse(0);
    // The click's button as the main loop read it (1 left, 2 right), else
    // the button down now.
    const int step = mousebuts == 1 || (mousebuts != 2 && LBP()) ? 1 : -1;
    wait_buttons_released(3);
    const int level = next_level(attitude_level(Alleg_Array[hit_r][FIRST_SET + hit_c]), step);
    const alliance_level& l = level_info(level);
    Alleg_Array[hit_r][FIRST_SET + hit_c] = static_cast<signed char>(l.value);
    Alleg_Array[hit_r][SECOND_SET + hit_c] = static_cast<signed char>(l.value);
    // The attitudes are the campaign's, saved with it.
    note_change();
    Panel& p = cell(win, hit_r, hit_c);
    p.set_recolor(l.colour);
    p.show();
    draw_cell_text(win, hit_r, hit_c, level);
    set_views();
    set_mouse(1);
    return click_finished;
}

}  // namespace

int attitude_level(int v)
{
    if (v >= 51)
        return 2;
    if (v >= 1)
        return 1;
    if (v == 0)
        return 0;
    if (v >= -50)
        return -1;
    return -2;
}

const alliance_level& level_info(int level)
{
    static const alliance_level levels[5] = {
        {112, "FULL", "WAR", -100},   {4, "HOSTILE", nullptr, -50}, {22, "NEUTRAL", nullptr, 0},
        {2, "FRIENDLY", nullptr, 50}, {193, "STRONG", "ALLIANCE", 100},
    };
    if (level < -2 || level > 2)
        level = 0;
    return levels[level + 2];
}

int next_level(int level, int step)
{
    level += step;
    if (level > 2)
        return -2;
    if (level < -2)
        return 2;
    return level;
}

const window_contents alliances_contents{
    .create = create,
    .place = place,
    .draw_fixed = draw_fixed,
    .draw_changing = draw_changing,
    .click = click,
};
