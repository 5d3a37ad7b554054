// What the modal boxes share.
#include "kit/modal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/button.h"
#include "kit/msgbox.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "kit/screen.h"

SavedArea::~SavedArea()
{
    // Frees the buffer when the area was saved but restore never ran.
    if (handle_ >= 0) fg_vbundef(handle_);
}

void box_opened()
{
    plat::note_event(plat::kEventBox);
}

bool SavedArea::save(int x, int y, int w, int h)
{
    x_ = x;
    y_ = y;
    w_ = w;
    h_ = h;
    wanted_ = true;
    // The cut is inclusive at both ends, so it takes (w + 1) x (h + 1) pixels; for example w 10
    // and h 5 give 66.
    pixels_.assign(static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1), 0);
    handle_ = fg_vbdefine(pixels_.data(), w + 1, h + 1);
    // On failure wanted_ stays true, so restore() sees no handle and asks for the desktop to be
    // rebuilt.
    if (handle_ < 0) return false;
    set_mouse(0);
    fg_vbopen(handle_);
    // The cut rows are placed in the buffer with their bottom row at h.
    fg_vbcut(x, x + w, y, y + h, 0, h);
    fg_vbclose();
    return true;
}

void SavedArea::restore()
{
    if (!wanted_) return;
    wanted_ = false;
    if (handle_ < 0) {
        // Nothing could be saved: the main loop redraws the desktop.
        rebuild_screen = 1;
        return;
    }
    set_mouse(0);
    fg_vbopen(handle_);
    // The paste is anchored at the bottom row y_ + h_, mirroring where save cut.
    fg_vbpaste(0, w_, 0, h_, x_, y_ + h_);
    fg_vbclose();
    fg_vbundef(handle_);
    handle_ = -1;
    pixels_.clear();
}

void box_area::take_in(const Button& b)
{
    x1 = std::min(x1, b.x);
    y1 = std::min(y1, b.y);
    // The + 1 keeps the pixel just past each button's width and height inside the saved area.
    x2 = std::max(x2, b.x + b.get_width() + 1);
    y2 = std::max(y2, b.y + b.get_height() + 1);
}

UnseenDrawing::UnseenDrawing()
{
    int visual = fg_getvpage();
    // Only when drawing happens on the visible page; otherwise drawing is already unseen, active_
    // stays false and show() does nothing.
    if (fg_getpage() == visual) {
        active_ = true;
        set_mouse(0);
        fg_copypage(visual, 1 - visual);
        // The two pages are 0 and 1, so 1 - visual is always the other one.
        fg_setpage(1 - visual);
    }
}

void UnseenDrawing::show()
{
    if (!active_) return;
    active_ = false;
    fg_setvpage(fg_getpage());
}

bool box_limits_ok(int count, int limit, const char* assertion, const char* title)
{
    const char* broken = nullptr;
    // A count below zero or above the limit breaks the assertion; a title of 40 characters or more
    // breaks the title limit.
    if (count > limit || count < 0) broken = assertion;
    else if (title != nullptr && std::strlen(title) >= 40) broken = "strlen(ttl)<40";
    if (broken == nullptr) return true;
    corner_write(broken);
    beep();
    const char* lines[] = {"Program Error!", "A box could not be shown:", broken};
    OK_Box(lines, 3, 1);
    return false;
}

bool box_can_show()
{
    int mode = fg_getmode();
    // Only modes 20 to 29 count as the graphics screen.
    return mode >= 20 && mode <= 29;
}

void box_lines_to_stderr(const char* const* lines, int count)
{
    for (int i = 0; i < count; ++i) std::fprintf(stderr, "%s\n", lines[i] ? lines[i] : "");
    std::fflush(stderr);
}

void box_screen_shot()
{
    int ok = screen_shot(0);
    beep();
    if (!ok) {
        const char* lines[] = {"Trouble!", "The screen shot was not", "properly created."};
        OK_Box(lines, 3, 1);
    }
}

int box_key()
{
    fg_intkey(&key, &aux);
    if (key == 0 && aux == 0)
        plat::rest_until_input();
    else if (key == 0 && aux == 126)
        box_screen_shot();
    // The return reflects only the key just read: no key and the screen-shot key both give 0.
    return key == 13 ? 1 : key == 27 ? -1 : 0;
}

int measure(const char* text)
{
    if (text == nullptr) return 0;
    // The width is measured over strlen + 1 characters, which includes the terminator.
    return fgf_width(text, static_cast<int>(std::strlen(text)) + 1);
}

int box_row()
{
    // The regular font is selected only for the measurement, and the previous font is restored
    // afterwards.
    int previous = fgf_select(regsys);
    int row = fgf_height("H", 1) + 2;
    fgf_select(previous);
    return row;
}

void box_ready()
{
    flushkey();
    int count, x, y;
    // Reading each button's press count empties it, so that presses made before the box do not
    // reach its loop.
    fg_mousebut(1, &count, &x, &y);
    fg_mousebut(2, &count, &x, &y);
    box_opened();
}

void box_closed()
{
    // The wait comes first, so that the release of the closing click is not later read as a new
    // press.
    wait_buttons_released(1);
    spend_presses();
    plat::note_event(plat::kEventBoxClosed);
}

bool box_enter_key()
{
    return box_key() == 1;
}
