// The common shell around every window's contents: the one drawing entry and
// the click entries of the normal windows, which decide whether anything is
// drawn or handled, prepare the drawing state, run the hooks of the window's
// kind and keep the cached picture and the redraw flag right afterwards.
#include <string>

#include "platform/fg.h"
#include "platform/input.h"
#include "shell/ui/keys_cursor.h"
#include "shell/ui/kit_globals.h"
#include "shell/ui/not_built_yet.h"
#include "windows/mwindow.h"

int sply_occs_nd_updt = 0;

namespace {

// A kind whose table draws no changing contents: its contents are not built.
void note_contents_not_built(const mwindow& win)
{
    not_built_yet(("the contents of the " + std::string(win.title) + " window").c_str());
}

}  // namespace

int mwindow::update_graphic(int mode)
{
    if (state != WIN_OPEN || totally_obscured())
        return 1;
    set_mouse(0);
    fg_setclip(0, 639, 0, 399);
    if (win_type == -1)
        return 0;
    if (win_type == 1) {
        if (contents->draw_changing)
            contents->draw_changing(*this, mode);
        else
            note_contents_not_built(*this);
        return 0;
    }
    if (win_type == 0 && !minimized) {
        vis_w = x + w > 639 ? 639 - x : w;
        vis_h = y + h > 399 ? 399 - y : h;
        if (vis_w < 0)
            vis_w = 0;
        if (vis_h < 0)
            vis_h = 0;
        if (contents->draw_changing)
            contents->draw_changing(*this, mode);
        else
            note_contents_not_built(*this);
        if (win_number == WIN_THEATRE_MAP)
            update_map(mode);
    }
    if (redraw_flag && !scrollable && !minimized && write_pcx(1))
        redraw_flag = 0;
    return 1;
}

namespace {

// Shared by both click entries: the gates, the kind's block, and the wait for
// the left button's release, so that one press acts once.
int inside_react(mwindow& win, int x, int y)
{
    if (win.win_type == 1 || win.win_type == -1)
        return 0;
    if (win.win_number < 0 || Window[win.win_number] != &win || win.state != WIN_OPEN ||
        win.focus_level != 1)
        return 1;
    if (win.contents->click)
        win.contents->click(win, x, y);
    wait_buttons_released(1, true, &mousex, &mousey, &mousebuts);
    return 1;
}

}  // namespace

int mwindow::normal_inside_react_1(int px, int py)
{
    return inside_react(*this, px, py);
}

int mwindow::normal_inside_react_2(int px, int py)
{
    return inside_react(*this, px, py);
}

int mwindow::mission_inside_react(int px, int py)
{
    if (win_type != 1 || !contents->click)
        return 0;
    return contents->click(*this, px, py);
}

void mwindow::update_map(int mode)
{
    if (contents->update_map)
        contents->update_map(*this, mode);
    repaint();
}

void mwindow::fill_missions()
{
    if (contents->fill_missions)
        contents->fill_missions(*this);
}

void mwindow::vrfy_buttons_able()
{
    if (contents->vrfy_buttons_able)
        contents->vrfy_buttons_able(*this);
}

void mwindow::sort_missions(int mode, int count)
{
    if (contents->sort_missions)
        contents->sort_missions(*this, mode, count);
}

void mwindow::reset_list()
{
    if (contents->reset)
        contents->reset(*this);
}
