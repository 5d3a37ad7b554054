// The drop-down list and the loop of its opened list.
#include "kit/dropbox.h"

#include <cstring>
#include <vector>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/helpers.h"
#include "kit/modal.h"
#include "kit/pictures.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/screen.h"
#include "kit/widget.h"

// Copies at most 39 characters of each item into its 40-byte slot and measures the widest one in
// the font selected now. Nothing is offered and current is -1 until update is called, so show
// draws an empty field.
void Dropbox::init(int nx, int ny, int c, const char* l, int n, const char* const* list)
{
    colour = c;
    // The lists are the program's own; a longer one is a slip of the program,
    // reported in a message box, and the list is cut to what it can hold.
    if (!box_limits_ok(n, kMaxItems, "Too many items!", nullptr)) n = kMaxItems;
    // A negative count is treated as an empty list.
    if (n < 0) n = 0;
    x = nx;
    y = ny;
    count = n;
    int widest = 0;
    // Every slot is cleared, including those past n, so items beyond the list read as empty
    // strings.
    for (int i = 0; i < kMaxItems; ++i) items[i][0] = '\0';
    for (int i = 0; i < n; ++i) {
        std::strncpy(items[i], list[i] ? list[i] : "", 39);
        items[i][39] = '\0';
        int w = fgf_width(items[i], static_cast<int>(std::strlen(items[i])));
        if (w > widest) widest = w;
    }
    std::memset(available, 0, sizeof available);
    available_count = 0;
    label = l ? l : "";
    // Worked example: with a widest item of 50 pixels, the field is 57 wide, the arrow stands at x
    // + 60 and the outline reaches x + 71.
    width = widest + 7;
    row_height = fgf_height("H", 1) + 1;
    arrow.init(x + width + 3, y + 1, DROPARRW, 9, 9);
    arrow.set_backcolor(colour);
    grayed = 0;
    current = -1;
}

// Returns false after init (current -1), and also for an item that is held but not offered now.
bool Dropbox::current_shown() const
{
    return current >= 0 && current < count && available[current];
}

void Dropbox::draw_current() const
{
    fgf_justify(0, 1);
    print3d(x + width / 2 + 2, y + 2, items[current], 1);
}

void Dropbox::set_arrow(bool on)
{
    if (on) arrow.en_able();
    else arrow.dis_able();
}

// Draws the dark edges on the left and top and the light edges on the right and bottom, which
// gives the sunken look. While grayed, the item text is left out, the light edges take KC_CHECK_IN
// and the arrow is disabled.
void Dropbox::show()
{
    set_mouse(0);
    fg_setcolor(colour);
    fg_clprect(x + 1, x + width, y, y + row_height);
    fgf_justify(1, 1);
    printflat(x - 2, y + 1, label.c_str());
    if (current_shown() && !grayed) draw_current();
    fg_setcolor(KC_DARK);
    fg_move(x, y + row_height);
    fg_draw(x, y);
    fg_draw(x + width + 14, y);
    fg_setcolor(grayed ? KC_CHECK_IN : KC_LIGHT);
    fg_draw(x + width + 14, y + row_height);
    fg_draw(x, y + row_height);
    set_arrow(!grayed);
}

void Dropbox::update(int avail_count, const int* avail, int cur)
{
    set_mouse(0);
    // An avail_count of -1 only blanks the field's interior and resets the arrow. The offer,
    // current and list_height stay as they were.
    if (avail_count == -1) {
        set_arrow(!grayed);
        fg_setcolor(colour);
        fg_clprect(x + 1, x + width, y + 1, y + row_height - 1);
        return;
    }
    OffPage off(true);
    available_count = avail_count;
    // avail must hold at least count entries. Only the low byte counts, so 0x100 marks an item as
    // not offered.
    for (int i = 0; i < count; ++i) available[i] = static_cast<char>(avail[i] & 0xff);
    // A cur that is out of range or not offered leaves current and list_height unchanged.
    if (cur >= 0 && cur < count && available[cur]) {
        // Worked example: a row_height of 10 with 5 offered items gives 9 * 5 + 4 = 49, the same
        // formula react uses.
        list_height = (row_height - 1) * available_count + 4;
        current = cur;
        fg_setcolor(colour);
        fg_clprect(x + 1, x + width + 3, y + 1, y + row_height - 1);
        set_arrow(!grayed);
        draw_current();
        off.finish(x + 1, x + width + 12, y + 1, y + row_height - 1);
    } else {
        // Nothing was drawn off the page: the field keeps the current item,
        // so only the visual page is taken back, with nothing copied over.
        if (off.active()) fg_setpage(fg_getvpage());
        set_arrow(!grayed);
    }
}

// Unlike update, this does not consult the offer, so an item that is not offered can be shown.
void Dropbox::show_item(int item)
{
    if (item < 0 || item >= count) return;
    set_mouse(0);
    OffPage off(true);
    current = item;
    fg_setcolor(colour);
    fg_clprect(x + 1, x + width + 3, y + 1, y + row_height - 1);
    set_arrow(!grayed);
    if (!grayed) draw_current();
    off.finish(x + 1, x + width + 12, y + 1, y + row_height - 1);
}

void Dropbox::fit_width(int most)
{
    // Worked example: a width of 80 with most = 60 gives a width of 60 and puts the arrow at x +
    // 63. A most below 1, or a field already narrow enough, changes nothing.
    if (most < 1 || width <= most) return;
    width = most;
    arrow.repos(x + width + 3, y + 1);
}

void Dropbox::repos(int nx, int ny)
{
    x = nx;
    y = ny;
    arrow.repos(nx + width + 3, ny + 1);
}

// Returns the newly chosen item's index. It returns -1 when grayed, when no box can be shown, when
// nothing is offered, when the save buffer cannot be defined, or when the choice ends unchanged.
int Dropbox::react()
{
    if (grayed || !box_can_show()) return -1;
    set_mouse(0);
    arrow.press();
    // The press that opened the list must be released first, or the loop below would read it as a
    // pick.
    wait_buttons_released(1);
    arrow.show();

    // The rows: the available items in item order.
    std::vector<int> rows;
    for (int i = 0; i < count; ++i)
        if (available[i]) rows.push_back(i);
    int n = static_cast<int>(rows.size());
    if (n == 0) return -1;   // nothing to choose from
    // row_height is the font height plus 1, so each row here takes exactly H pixels, matching the
    // spacing the text is printed at.
    int lh = (row_height - 1) * n + 4;

    int top = y + row_height + 1;
    bool moved = false;
    if (y + row_height + lh + 1 > 399) {
        top -= y + row_height + lh + 1 - 399;
        moved = true;
    }
    int bottom = top + lh;
    int left = x, right = x + width + 3;

    // Save the screen under the list.
    int sw = width + 4, sh = lh + 1;
    // The buffer spans left..right (width + 4 columns) and top..bottom (lh + 1 rows).
    std::vector<unsigned char> save(static_cast<size_t>(sw) * sh);
    int handle = fg_vbdefine(save.data(), sw, sh);
    if (handle < 0) return -1;
    fg_vbopen(handle);
    fg_vbcut(left, right, top, bottom, 0, sh - 1);
    fg_vbclose();

    fg_setcolor(colour);
    fg_clprect(left, right, top, bottom);
    auto vline = [](int c, int xx, int y1, int y2) {
        fg_setcolor(c);
        fg_move(xx, y1);
        fg_draw(xx, y2);
    };
    auto hline = [](int c, int x1, int x2, int yy) {
        fg_setcolor(c);
        fg_move(x1, yy);
        fg_draw(x2, yy);
    };
    vline(KC_LIGHT, left, top, bottom);
    vline(KC_DARK, right, top, bottom);
    hline(KC_DARK, left, right, bottom);
    vline(KC_DARK, left + 1, top, bottom - 1);
    vline(KC_LIGHT, right - 1, top, bottom - 1);
    hline(KC_LIGHT, left + 1, right - 1, bottom - 1);
    if (moved) {
        hline(KC_LIGHT, left, right, top);
        hline(KC_DARK, left + 1, right - 1, top + 1);
    }

    int H = fgf_height("H", 1);
    int cx = x + width / 2 + 2;
    fgf_justify(0, 1);
    for (int r = 0; r < n; ++r) print3d(cx, top + 2 + r * H, items[rows[r]], 0);

    fg_setnum(0);
    flushkey();
    box_opened();

    // The highlighted row; the current item is expected among the rows.
    int hl = 0;
    // If current is not among the rows, the highlight starts on the first row.
    for (int r = 0; r < n; ++r)
        if (rows[r] == current) hl = r;
    // The highlight lies exactly on the row's plain text, so that rubbing one
    // look out removes it whole before the other is drawn.
    auto highlight = [&](int r, bool on) {
        fgf_justify(0, 1);
        int base = top + 2 + r * H;
        if (on) {
            print3d(cx, base, items[rows[r]], 2, colour);
            print3d(cx, base, items[rows[r]], 1);
        } else {
            print3d(cx, base, items[rows[r]], 3, colour);
            print3d(cx, base, items[rows[r]], 0);
        }
    };
    highlight(hl, true);

    auto row_at = [&](int my) {
        int r = (my - top) / H;
        // Clamps the row to 0..n-1, so a point in the bottom edge still maps to the last row.
        return r >= n ? n - 1 : (r < 0 ? 0 : r);
    };
    auto move_highlight = [&](int r) {
        if (r == hl) return;
        highlight(hl, false);
        highlight(r, true);
        hl = r;
    };

    int chosen = current;
    for (;;) {
        set_mouse(1);
        fg_waitfor(1);
        unsigned char k = 0, a = 0;
        fg_intkey(&k, &a);
        fg_mousepos(&mousex, &mousey, &mousebuts);

        // bottom - 2 leaves out the two edge lines, so hovering there does not move the highlight.
        if (left <= mousex && mousex <= right && top <= mousey && mousey <= bottom - 2)
            move_highlight(row_at(mousey));

        // Any left click closes the list. A click on a row takes that row's item, a click on the
        // arrow only animates it, and a click anywhere else takes nothing.
        if (mouse == 1 && k == 0 && a == 0) {
            int presses = 0, px = 0, py = 0;
            fg_mousebut(1, &presses, &px, &py);
            if (presses > 0) {
                if (left <= px && px <= right && top <= py && py <= bottom - 2) {
                    chosen = rows[row_at(py)];
                } else if (arrow.hit(px, py)) {
                    arrow.press();
                    wait_buttons_released(1);
                    arrow.show();
                }
                break;
            }
            continue;
        }
        if (k == 0 && a == 0) continue;

        int r = hl;
        if (k == 0) {
            switch (a) {
            // Up and Down wrap around at the ends of the list.
            case 72: r = hl == 0 ? n - 1 : hl - 1; break;   // Up
            case 80: r = hl == n - 1 ? 0 : hl + 1; break;   // Down
            case 71:                                        // Home
            case 73: r = 0; break;                          // PgUp
            case 79:                                        // End
            case 81: r = n - 1; break;                      // PgDn
            default: r = -1; break;
            }
        } else if (k == 13) {
            wait_buttons_released(3);
            chosen = rows[hl];
            break;
        } else {
            r = -1;
        }
        // chosen is still current here, so react returns -1.
        if (r < 0) break;   // Escape and every other key leave the choice as it was
        if (r != hl) {
            move_highlight(r);
            // Worked example: the pointer follows the highlight to the middle of the new row, at
            // top + hl * H + H / 2, but only while it is within the list's columns.
            if (mouse == 1 && left <= mousex && mousex <= right)
                fg_mousemov(mousex, top + hl * H + H / 2);
        }
    }

    wait_buttons_released(3);
    fg_vbopen(handle);
    fg_vbpaste(0, sw - 1, 0, sh - 1, left, bottom);
    fg_vbclose();
    fg_vbundef(handle);
    box_closed();

    // Taking the item that was already current also returns -1.
    if (chosen != current) {
        current = chosen;
        return current;
    }
    return -1;
}
