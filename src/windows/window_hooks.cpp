/*
 * Window services: the special actions of the mission lists, Site Status and Victory windows, and
 * the video director. The director flips video pages 0 and 1, keeps a 640 x 400 in-memory copy of
 * the screen as the background page, and repaints queued rectangles from it or from the shown
 * page. It also loads palettes and writes screenshots. Drawing goes to the active page while the
 * other is shown; init_video sets this up with page 0 shown and page 1 active, and
 * swap_video_pages relies on it.
 */
#include "windows/window_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "model/lists.h"
#include "model/victory.h"
#include "kit/button.h"
#include "kit/gstring.h"
#include "windows/content_widgets.h"
#include "windows/list_rows.h"
#include "windows/mwindow.h"
#include "windows/window_boxes.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "model/site.h"

int Global_Follow_Wypt = 0;

// The page being shown, 0 or 1.
int VideoDirector::vpage = 0;
rect VideoDirector::patch[25] = {};
int VideoDirector::patchcount = 0;
VideoDirector screen;

void fg_exxe(int x, int y)
{
    fg_move(x - 4, y - 4);
    fg_draw(x + 4, y + 4);
    fg_move(x + 4, y - 4);
    fg_draw(x - 4, y + 4);
}

// The destination is given by its lower left corner, hence x1, y2.
void fg_transfer(rect r, char from_page, char to_page)
{
    fg_transfer(r.x1, r.x2, r.y1, r.y2, r.x1, r.y2, from_page, to_page);
}

int alt_pressed()
{
    // Bit 0x08 of the keyboard shift status is the Alt key.
    return (shift_stat() & 0x08) ? 1 : 0;
}

int mwindow::special_act(int choice, int mission, int index)
{
    if (win_number == WIN_AIR_MISSIONS || win_number == WIN_SEA_MISSIONS ||
        win_number == WIN_GROUND_MISSIONS) {
        redraw_flag = 1;
        fgf_select(regsys);
        // A null box reads -1, so no box is ticked for it.
        if (choice >= 0 && choice < 6 && box_state(side_boxes[choice]) == 0)
            set_box_state(side_boxes[choice], 1);
        reset_list();
        int row = list_row_of(*this, mission, index);
        // The chosen row goes to the top, but never so far that the last rows leave space below:
        // with 20 rows and 8 shown, row 17 gives a first row of 12; with 5 rows, 5 - 8 = -3 is
        // raised to 0.
        list_first = row < 0 ? 0 : row;
        if (list_first > list_count - list_shown)
            list_first = list_count - list_shown;
        if (list_first < 0)
            list_first = 0;
        // The route is shown from its first waypoint, and the map follows it.
        if (win_number == WIN_AIR_MISSIONS)
            Global_Air_Wypt = 0;
        else if (win_number == WIN_SEA_MISSIONS)
            Global_Sea_Wypt = 0;
        else
            Global_Grd_Wypt = 0;
        Global_Follow_Wypt = 1;
        if (Window[WIN_THEATRE_MAP])
            Window[WIN_THEATRE_MAP]->redraw_flag = 1;
        if (win_number == WIN_AIR_MISSIONS)
            for (int k : {WIN_PROFILE, WIN_ARMAMENTS, WIN_FLIGHT_CONTROL})
                if (Window[k])
                    Window[k]->redraw_flag = 1;
    } else if (win_number == WIN_SITE_STATUS) {
        // The category buttons act as one radio group: all are cleared, then only the chosen one
        // is ticked.
        for (Gradio* box : cat_boxes)
            set_box_state(box, 0);
        if (choice >= 0 && choice < 6)
            set_box_state(cat_boxes[choice], 1);
    }
    return 0;
}

void mwindow::special_validate(int side)
{
    if (win_number != WIN_VICTORY || !widgets || widgets->buttons.size() < 2)
        return;
    Button* add = widgets->buttons[0].get();
    Button* del = widgets->buttons[1].get();
    add->set_able(0);
    del->set_able(0);
    // The last ticked of the six allegiance boxes; 6 when none is ticked.
    int chosen = 6;
    for (int i = 0; i < 6; ++i)
        if (box_state(alleg_boxes[i]) == 1)
            chosen = i;
    // A node counts for the side of its kind; a kind other than 0 or 1 counts as 6.
    auto counts_for = [side](const victory_c& v) {
        int kind = v.node_kind == 0 || v.node_kind == 1 ? v.node_kind : 6;
        return kind == side;
    };
    bool on_site = false;
    int counted = 0;
    for (const victory_c& v : vic_cond) {
        if (!v.site || !counts_for(v))
            continue;
        ++counted;
        // The selected site already has a condition for the chosen allegiance, so it can be
        // deleted.
        if (v.site == vctry_site && v.side == chosen)
            on_site = true;
    }
    // A condition needs a site: with none selected there is nothing to add.
    if (on_site)
        del->set_able(1);
    else if (counted < 10 && vctry_site != nullptr)
        add->set_able(1);
    for (auto& field : widgets->text_fields)
        field->set_abled(0);
    const victory_c* first = nullptr;
    for (const victory_c& v : vic_cond)
        if (v.site && v.site == vctry_site && counts_for(v)) {
            first = &v;
            break;
        }
    if (!first)
        return;
    // Fields come in pairs, a site name followed by its value. Only the pair naming the first
    // condition on the selected site is enabled.
    for (size_t i = 0; i + 1 < widgets->text_fields.size(); i += 2) {
        const char* text = widgets->text_fields[i]->getstring();
        if (std::strlen(text) > 3 && get_tsite_ptr(text) == first->site) {
            widgets->text_fields[i]->set_abled(1);
            widgets->text_fields[i + 1]->set_abled(1);
            break;
        }
    }
}

namespace {

// Page 2: the background page, kept in memory.
std::vector<unsigned char>& background_page()
{
    // Made on first use, one byte per pixel.
    static std::vector<unsigned char> page(static_cast<size_t>(640) * 400, 0);
    return page;
}

// Runs `copy` with the background page open as the virtual buffer and video
// page `page` active; the active page is put back after.
template <class Copy>
void with_background_open(int page, Copy copy)
{
    const int vb = fg_vbdefine(background_page().data(), 640, 400);
    // When the buffer cannot be defined, nothing is copied.
    if (vb < 0)
        return;
    const int active = fg_getpage();
    fg_setpage(page);
    fg_vbopen(vb);
    copy();
    fg_vbclose();
    fg_vbundef(vb);
    fg_setpage(active);
}

// Copies the whole of video page `page` onto the background page.
void cut_to_background(int page)
{
    // fg_vbcut reads from the active page, which is why the page is made active first.
    with_background_open(page, [] { fg_vbcut(0, 639, 0, 399, 0, 399); });
}

// Copies the rectangle of the background page to the same place on video
// page `page`.
void paste_from_background(int page, int x1, int y1, int x2, int y2)
{
    with_background_open(page, [=] { fg_vbpaste(x1, x2, y1, y2, x1, y2); });
}

std::string shot_path;      // the "screen.pcx" this object wrote, absolute
bool shot_taken = false;    // on_hs has written once

}  // namespace

// The pages are left as they are: the object lives until static destruction,
// when the graphics layer may already be gone.
VideoDirector::~VideoDirector()
{
    vpage = 0;
}

void VideoDirector::init_video()
{
    fg_setvpage(0);
    fg_setpage(1);
    vpage = 0;
}

void VideoDirector::swap_video_pages()
{
    fg_setpage(vpage);
    vpage = 1 - vpage;
    fg_setvpage(vpage);
}

void VideoDirector::synch_video_pages()
{
    fg_copypage(fg_getvpage(), 1 - fg_getvpage());
}

void VideoDirector::fill_background_buffer(int page)
{
    cut_to_background(page);
}

void VideoDirector::restore_page()
{
    // Restores the hidden page, the one drawn on next, from the background copy.
    paste_from_background(1 - fg_getvpage(), 0, 0, 639, 399);
}

int VideoDirector::set_synch_patch(int x1, int y1, int x2, int y2)
{
    // With 25 rectangles queued, a further one is dropped and 0 is returned.
    if (patchcount >= 25)
        return 0;
    patch[patchcount++] = rect{x1, y1, x2, y2};
    return 1;
}

int VideoDirector::synch_patches(int which)
{
    // Mode 0 repaints each rectangle on the active page from the background page. Any other mode
    // copies it from the shown page. The queue is then emptied and its count returned.
    int n = patchcount;
    for (int i = 0; i < n; ++i)
        if (which == 0)
            restore_patch(patch[i].x1, patch[i].y1, patch[i].x2, patch[i].y2);
        else
            synch_patch(patch[i].x1, patch[i].y1, patch[i].x2, patch[i].y2);
    patchcount = 0;
    return n;
}

void VideoDirector::synch_patch(int x1, int y1, int x2, int y2)
{
    fg_transfer(x1, x2, y1, y2, x1, y2, fg_getvpage(), fg_getpage());
}

void VideoDirector::restore_patch(int x1, int y1, int x2, int y2)
{
    paste_from_background(fg_getpage(), x1, y1, x2, y2);
}

void VideoDirector::flush_patch(int x1, int y1, int x2, int y2)
{
    // Copies the rectangle from the hidden page onto the shown page, then makes the hidden page
    // active again.
    fg_transfer(x1, x2, y1, y2, x1, y2, 1 - vpage, vpage);
    fg_setpage(1 - vpage);
}

int VideoDirector::install_palette(const char* file)
{
    FILE* fp = plat::open_existing(file, "r");
    if (!fp)
        return 0;
    char line[256];
    int n = 0;
    // The count of colours is read from the third line; a file with fewer lines leaves it 0.
    for (int i = 0; i < 3 && std::fgets(line, sizeof line, fp); ++i)
        if (i == 2)
            n = std::atoi(line);
    if (n < 0)
        n = 0;
    if (n > 256)
        n = 256;  // the palette has 256 entries
    unsigned char rgb[768] = {};
    int got = 0;
    for (; got < n; ++got) {
        int r, g, b;
        if (std::fscanf(fp, "%d %d %d", &r, &g, &b) != 3)
            break;
        // Only the low 6 bits are kept, as the DAC takes 0 to 63 per component.
        rgb[got * 3] = static_cast<unsigned char>(r & 63);
        rgb[got * 3 + 1] = static_cast<unsigned char>(g & 63);
        rgb[got * 3 + 2] = static_cast<unsigned char>(b & 63);
    }
    std::fclose(fp);
    // Only the entries read are set: a line without three numbers stops the reading, and the
    // function still returns 1.
    fg_setdacs(0, got, rgb);
    return 1;
}

int VideoDirector::on_s(int)
{
    std::error_code ec;
    const std::optional<std::string> there = plat::resolve_existing("screen.pcx");
    // An existing file at a different path from the one recorded is left alone.
    if (there && std::filesystem::absolute(*there, ec).string() != shot_path)
        return 0;
    // fg_makepcx reads the active page, so the first swap makes the shown picture active. The
    // second swap shows it again and leaves the other page active.
    swap_video_pages();
    const int written = fg_makepcx(0, 639, 0, 399, "screen.pcx") == 0 ? 1 : 0;
    swap_video_pages();
    if (written) {
        const std::optional<std::string> made = plat::resolve_existing("screen.pcx");
        shot_path = made ? std::filesystem::absolute(*made, ec).string() : std::string();
    }
    return written;
}

int VideoDirector::on_hs(int n)
{
    if (shot_taken)
        return 0;
    // The flag is set before the write, so a failed write is not tried again.
    shot_taken = true;
    return on_s(n);
}
