// The common shell around every window's contents: the one drawing entry and
// the click entries of the normal windows, which decide whether anything is
// drawn or handled, prepare the drawing state, dispatch on the window kind
// and keep the cached picture and the redraw flag right afterwards.
#include "platform/fg.h"
#include "platform/input.h"
#include "views/contents_placeholders.h"
#include "windows/mwindow.h"
#include "shell/ui/keys_cursor.h"
#include "shell/ui/kit_globals.h"

int sply_occs_nd_updt = 0;

int mwindow::update_graphic(int mode)
{
    if (state != WIN_OPEN || totally_obscured())
        return 1;
    set_mouse(0);
    fg_setclip(0, 639, 0, 399);
    if (win_type == -1)
        return 0;
    if (win_type == 1) {
        not_built_yet_contents(*this, CONTENTS_CHANGING);
        return 0;
    }
    if (win_type == 0 && !minimized) {
        vis_w = x + w > 639 ? 639 - x : w;
        vis_h = y + h > 399 ? 399 - y : h;
        if (vis_w < 0)
            vis_w = 0;
        if (vis_h < 0)
            vis_h = 0;
        not_built_yet_contents(*this, CONTENTS_CHANGING);
        if (win_number == WIN_THEATRE_MAP) {
            not_built_yet_update_map(*this, mode);
        } else if (win_number == WIN_PROFILE) {
            not_built_yet_update_show_mes(*this, mode);
            not_built_yet_update_prof(*this, mode);
        }
    }
    if (redraw_flag && !scrollable && !minimized && write_pcx(1))
        redraw_flag = 0;
    return 1;
}

namespace {

// Shared by both click entries: the gates, the kind's block, and the wait for
// the left button's release, so that one press acts once.
int inside_react(mwindow& win)
{
    if (win.win_type == 1 || win.win_type == -1)
        return 0;
    if (win.win_number < 0 || Window[win.win_number] != &win || win.state != WIN_OPEN ||
        win.focus_level != 1)
        return 1;
    not_built_yet_contents(win, CONTENTS_CLICK);
    wait_buttons_released(1, true, &mousex, &mousey, &mousebuts);
    return 1;
}

}  // namespace

int mwindow::normal_inside_react_1(int, int)
{
    return inside_react(*this);
}

int mwindow::normal_inside_react_2(int, int)
{
    return inside_react(*this);
}

int mwindow::mission_inside_react(int, int)
{
    if (win_type != 1)
        return 0;
    return not_built_yet_contents(*this, CONTENTS_CLICK);
}
