// The common shell around every window's contents: the one drawing entry and
// the click entries of the normal windows, which decide whether anything is
// drawn or handled, prepare the drawing state, run the hooks of the window's
// kind and keep the cached picture and the redraw flag right afterwards.
#include <string>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "windows/mwindow.h"
#include "windows/window_boxes.h"

int sply_occs_nd_updt = 0;
selection_snapshot click_selection;

int is_player_flight(const flight* f)
{
    return f != nullptr && f->mission != nullptr && f->index == flight::player_flight &&
                   f->mission->number == plane_mission::player_mission
               ? 1
               : 0;
}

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
        if (contents->picture_kept && !contents->picture_kept(*this))
            return 0;
    }
    if (redraw_flag && !scrollable && !minimized && write_pcx(1))
        redraw_flag = 0;
    return 1;
}

namespace {

// Member index of the mission at entry subscript of a mission table, or null
// when no such mission or member exists.
template <class M, class T>
T* selected_member(M* const* table, int qty, int subscript, T* (M::*members)[MAX_MEMBERS], int index)
{
    if (subscript < 0 || subscript >= qty || table[subscript] == nullptr)
        return nullptr;
    const M* m = table[subscript];
    return index >= 0 && index < m->count ? (m->*members)[index] : nullptr;
}

void snapshot_selection()
{
    selection_snapshot& s = click_selection;
    s.air_wypt = Global_Air_Wypt;
    s.air_mission = Global_Air_Mission;
    s.air_flight = Global_Air_Flight;
    s.air_subscript = GAM_Subscript;
    s.sea_wypt = Global_Sea_Wypt;
    s.sea_mission = Global_Sea_Mission;
    s.sea_group = Global_Sea_Group;
    s.sea_subscript = GSM_Subscript;
    s.grd_wypt = Global_Grd_Wypt;
    s.grd_mission = Global_Grd_Mission;
    s.grd_group = Global_Grd_Group;
    s.grd_subscript = GGM_Subscript;
    s.air_flt = selected_member(plane_miss, Qty_Pl_Ms, GAM_Subscript, &plane_mission::flights,
                                Global_Air_Flight);
    s.sea_grp = selected_member(ship_miss, Qty_Sh_Ms, GSM_Subscript, &ship_mission::groups,
                                Global_Sea_Group);
    s.grd_grp = selected_member(ground_miss, Qty_Gr_Ms, GGM_Subscript, &ground_mission::groups,
                                Global_Grd_Group);
}

// Shared by both click entries: the selection snapshot, the gates, the
// kind's block, and unless the block returned early the wait for the left
// button's release, so that one press acts once.
int inside_react(mwindow& win, int x, int y)
{
    if (win.win_type == 1 || win.win_type == -1)
        return 0;
    snapshot_selection();
    if (win.win_number < 0 || Window[win.win_number] != &win || win.state != WIN_OPEN ||
        win.focus_level != 1)
        return 1;
    if (win.contents->click) {
        const int result = win.contents->click(win, x, y);
        if (result != click_finished)
            return result;
    }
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

int mwindow::Get_Sortmode() const
{
    for (int mode = 0; mode < 4; ++mode)
        if (box_state(sort_boxes[mode]) == 1)
            return mode;
    return -1;
}
