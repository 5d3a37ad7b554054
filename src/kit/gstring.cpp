// The text entry field and its editor.
#include "kit/gstring.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/screen.h"
#include "kit/widget.h"

namespace {
// The clock tick of the last caret toggle, shared by every field; -1 until
// the first use.
long blink_timer = -1;

// Measures one character in the font that is selected now, through a one-character string; the
// editor uses it to move caret_x by exactly the character it steps over.
int char_width(char c)
{
    char s[2] = {c, '\0'};
    return fgf_width(s, 1);
}
}  // namespace

Gstring::Gstring()
{
    enabled = 1;
}

// The field's font is selected only to measure "W", and the previous font is selected again at the
// end, so the caller's font is left as it was. For example, 8 chars with a "W" 9 pixels wide gives
// a text area 8*9+2 = 74 pixels wide.
void Gstring::init(int nx, int ny, int nchars, int upper, int height, int f)
{
    int previous = fgf_select(f);
    font = f;
    half_height = height == -1 ? 9 : height;
    x = nx;
    y = ny;
    chars = nchars;
    upper_case = upper;
    caret = 0;
    width = nchars * fgf_width("W", 1) + 2;
    text[0] = '\0';
    shown = escape = ret = up_arrow = down_arrow = 0;
    text_colour = 0;
    background_colour = KC_FIELD;
    caret_x = nx;
    caret_visible = 1;
    first_key = 1;
    // The frame sits 3 pixels left of x and one row above the text area, and is 5 pixels wider and
    // 2 taller; a half height of 9 gives a frame 20 high whose top is at y-10.
    frame.init(nx - 3, ny - half_height - 1, width + 5, 2 * half_height + 2, 0, 1, KC_FACE);
    fgf_select(previous);
}

// Clears the same rectangle that show() copies to the screen at the end; hit() tests this area
// widened 2 pixels to the right.
void Gstring::fill_area() const
{
    fg_setcolor(background_colour);
    fg_clprect(x - 2, x + width, y - half_height, y + half_height);
}

// Text is drawn left-justified at x+1, with the disabled look when enabled is 0.
void Gstring::draw_text() const
{
    fgf_justify(-1, 0);
    if (!scrolls) {
        print3d(x + 1, y, text, enabled ? 1 : 0);
        return;
    }
    // What fits the field from the first character shown.
    const int len = static_cast<int>(std::strlen(text));
    int end = first;
    // Grows the shown part one character at a time while it still fits width-2. With width 74 and
    // 9-pixel characters, 8 characters (72 pixels) fit and a ninth (81) does not.
    while (end < len && span_width(first, end + 1) <= width - 2)
        ++end;
    const std::string shown(text + first, static_cast<size_t>(end - first));
    print3d(x + 1, y, shown.c_str(), enabled ? 1 : 0);
}

int Gstring::span_width(int from, int to) const
{
    // An empty or reversed range measures 0, so callers may pass the same index twice.
    return to > from ? fgf_width(text + from, to - from) : 0;
}

void Gstring::hold(int n)
{
    // Clamps to 0..kMaxLong, so text[capacity] always lies in the kMaxLong+1 buffer; for example
    // hold(300) keeps 259.
    capacity = n < 0 ? 0 : (n > kMaxLong ? kMaxLong : n);
    scrolls = true;
}

// Moves the view in three steps: back to the caret if the caret lies before it, forward until the
// text from first to the caret fits width-3, then back again while the text from one character
// earlier to the end still fits, so deleting near the end brings hidden text back into view.
void Gstring::follow_caret()
{
    const int len = static_cast<int>(std::strlen(text));
    if (first > caret)
        first = caret;
    while (first < caret && span_width(first, caret) > width - 3)
        ++first;
    // No empty room at the end while text lies before the view.
    while (first > 0 && span_width(first - 1, len) <= width - 3)
        --first;
    caret_x = x + span_width(first, caret) - 1;
}

// Resets escape and ret, clears the area and draws the text and frame, with the mouse cursor
// hidden; a scrolling field starts its view at the first character.
void Gstring::show(int offpage)
{
    int previous = fgf_select(font);
    set_mouse(0);
    OffPage off(offpage != 0);
    frame.show();
    escape = 0;
    ret = 0;
    fill_area();
    if (scrolls)
        first = 0;
    if (text[0] != '\0') {
        // A field that does not scroll is cut to its chars limit before drawing: with chars 8, a
        // preset of 10 characters keeps the first 8.
        if (!scrolls && static_cast<int>(std::strlen(text)) >= chars && chars >= 0) text[chars] = '\0';
        draw_text();
    }
    move_caret_to_end();
    shown = 1;
    off.finish(x - 2, x + width, y - half_height, y + half_height);
    fgf_select(previous);
}

// caret_x is one pixel left of the end of the text measured from the first character shown.
void Gstring::move_caret_to_end()
{
    caret = static_cast<int>(std::strlen(text));
    caret_x = x + span_width(first, caret) - 1;
}

int Gstring::hit() const
{
    return (x - 2 <= mousex && mousex <= x + width + 2 && y - half_height <= mousey &&
            mousey <= y + half_height)
               ? 1
               : 0;
}

// strncpy leaves no terminator when the source is capacity characters or longer, so the terminator
// is written at text[capacity]; a null string gives an empty field. The caret is not moved here.
void Gstring::preset(const char* s)
{
    std::strncpy(text, s ? s : "", static_cast<size_t>(capacity));
    text[capacity] = '\0';
    first = 0;
}

void Gstring::reset()
{
    text[0] = '\0';
    first = 0;
    caret = 0;
    // x-1 is the caret position before the first character, the same place Home uses.
    caret_x = x - 1;
    shown = escape = ret = up_arrow = down_arrow = 0;
    caret_visible = 1;
    first_key = 1;
}

void Gstring::setincolors(int t, int b)
{
    text_colour = t;
    background_colour = b;
}

void Gstring::repos(int nx, int ny)
{
    x = nx;
    y = ny;
    frame.repos(nx - 3, ny - half_height - 1);
}

// Does nothing for a limit below 2 or when the area is already that narrow; otherwise the frame is
// rebuilt with the offsets init() uses.
void Gstring::fit_width(int most)
{
    if (most < 2 || width <= most) return;
    width = most;
    frame.init(x - 3, y - half_height - 1, width + 5, 2 * half_height + 2, 0, 1, KC_FACE);
}

// Draws the caret as a vertical line in the given colour, with the clip widened to the whole
// screen and put back afterwards. The mouse cursor is hidden while it is near the field and shown
// again afterwards.
void Gstring::caret_line(int colour)
{
    int cminx = 0, cmaxx = 0, cminy = 0, cmaxy = 0;
    fg_getclip(&cminx, &cmaxx, &cminy, &cmaxy);
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    fg_setcolor(colour);
    if (x - 20 <= mousex && mousex <= x + width + 20 && y - 20 <= mousey && mousey <= y + 40)
        set_mouse(0);
    int top = y - 4, bottom = y + 5;
    // A negative half height takes the caret's length from the font: an "H" 12 pixels high gives a
    // line from y-10 to y+10.
    if (half_height < 0) {
        int h = fgf_height("H", 1);
        top = y - h + 2;
        bottom = y + h - 2;
    }
    fg_move(caret_x, top);
    fg_draw(caret_x, bottom);
    set_mouse(1);
    fg_setclip(cminx, cmaxx, cminy, cmaxy);
}

void Gstring::showcurs()
{
    caret_line(text_colour);
}

void Gstring::hidecurs()
{
    // Erasing draws the caret in the background colour; the text colour is then made current again
    // for the drawing that follows.
    caret_line(background_colour);
    fg_setcolor(text_colour);
}

void Gstring::check_for_blink()
{
    long now = fg_getclock();
    // The first use starts the timer; so does a clock that went back (the
    // tick count starts again at midnight).
    if (blink_timer < 0 || now < blink_timer) blink_timer = now;
    // Toggles once 5 or more ticks have passed: with the timer at 100, tick 104 changes nothing
    // and tick 105 toggles and restarts the timer at 105.
    if (now - blink_timer >= 5) {
        if (caret_visible) hidecurs();
        else showcurs();
        caret_visible = !caret_visible;
        blink_timer = now;
    }
}

// One editing step: 0 when nothing came, -1 for a left click (ret -1), 13 for Return, 27 for
// Escape, otherwise the key or, for a key that arrives as 0, its following code. Return and Escape
// leave before the caret is hidden.
int Gstring::input()
{
    if (!shown) show();
    fg_setcolor(text_colour);
    check_for_blink();

    if (!con_kbhit()) {
        fg_mousebut(1, &leftcount, &mousex, &mousey);
        if (leftcount > 0) {
            if (caret_visible) hidecurs();
            ret = -1;
            return -1;
        }
        // Nothing typed or clicked: rest until input comes or the clock
        // ticks on (the caret's blink runs by the clock).
        plat::rest_until_input();
        return 0;
    }

    int k = con_getch();
    first_key = 0;
    if (k == 13) {
        ret = 1;
        return 13;
    }
    if (k == 27) {
        escape = 1;
        return 27;
    }

    // The caret is erased before the text changes, so no line is left behind where it stood.
    if (caret_visible) hidecurs();
    int len = static_cast<int>(std::strlen(text));
    int result = k;
    bool redraw_area = false;

    if (k == 0) {
        int code = con_getch();
        result = code;
        switch (code) {
        case 71:  // Home
            caret = 0;
            caret_x = x - 1;
            break;
        case 79:  // End
            move_caret_to_end();
            break;
        case 75:  // Left
            if (caret > 0) {
                --caret;
                caret_x -= char_width(text[caret]);
                // The caret never goes left of x-1, the place before the first character.
                if (caret_x <= x) caret_x = x - 1;
            }
            break;
        case 77:  // Right
            if (caret < len) {
                caret_x += char_width(text[caret]);
                ++caret;
            } else {
                // At the end, caret_x is set again from the whole text, measured from the start.
                caret_x = x + span_width(0, len) - 1;
            }
            break;
        case 83:  // Del
            if (caret < len) {
                strdel(text, caret + 1);
                redraw_area = true;
            }
            break;
        case 72:
            up_arrow = 1;
            break;
        case 80:
            down_arrow = 1;
            break;
        default:
            break;
        }
    } else if (k == 8) {
        // Backspace at the end drops the last character and puts the caret at the new end;
        // elsewhere it removes the character before the caret and moves the caret left by that
        // character's width.
        if (len > 0 && caret == len) {
            text[len - 1] = '\0';
            move_caret_to_end();
            redraw_area = true;
        } else if (caret > 0) {
            caret_x -= char_width(text[caret - 1]);
            strdel(text, caret);
            --caret;
            redraw_area = true;
        }
    } else if (std::isalnum(static_cast<unsigned char>(k)) || k == '.' ||
               (path_chars && k >= 32 && k <= 126)) {
        char c = static_cast<char>(k);
        if (upper_case == 1) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        int w_w = fgf_width("W", 1);
        // The buffer's own bound comes first: a font far narrower than "W"
        // in a very wide field could otherwise fill it. A field that holds
        // more than it shows takes characters up to what it holds.
        const bool fits = scrolls ? len < capacity
                                  : len < kMaxText && span_width(0, len) < width - w_w && caret_x < x + width - w_w;
        if (fits) {
            // Appending writes the character and a new terminator, and only the new character
            // needs drawing; inserting moves the rest, so the whole area is redrawn.
            if (caret >= len) {
                text[len] = c;
                text[len + 1] = '\0';
            } else {
                strins(text, caret, c);
                redraw_area = true;
            }
            ++caret;
            caret_x += char_width(c);
        }
    }

    // A scrolling field moves its view after every key and is redrawn whole.
    if (scrolls) {
        follow_caret();
        redraw_area = true;
    }
    if (redraw_area) fill_area();
    set_mouse(0);
    draw_text();
    if (caret_visible) showcurs();
    return result;
}

// The modal editor: it returns 0 on each path, and the caller reads escape and ret. Each pass puts
// the caret at the end. After a click it moves the caret to the character under the mouse, and it
// then calls input() until Return, Escape or a click.
int Gstring::get_input()
{
    escape = 0;
    ret = -1;
    wait_buttons_released(1);
    leftcount = 0;
    for (;;) {
        move_caret_to_end();
        if (ret == -1) {
            int len = static_cast<int>(std::strlen(text));
            // The characters as shown: from the first one in view (the
            // start, in a field that does not scroll).
            const int from = first;
            // The last character is not tested, so a click on it or past it leaves the caret at
            // the end. With x 100, 9-pixel characters and mousex 115, character 1 matches
            // (106..115): the caret becomes 1 and caret_x 108.
            for (int i = from; i <= len - 2; ++i) {
                if (x + span_width(from, i) - 3 <= mousex && mousex <= x + span_width(from, i + 1) - 3) {
                    caret = i;
                    caret_x = x + span_width(from, i) - 1;
                    break;
                }
            }
            if (scrolls) {
                follow_caret();
                fill_area();
                set_mouse(0);
                draw_text();
            }
            ret = 0;
        }
        if (caret_visible) showcurs();
        int count = 0, mx = 0, my = 0;
        // The press count read here is thrown away, so only presses after this point end the
        // editing.
        fg_mousebut(1, &count, &mx, &my);
        while (ret == 0 && !escape) input();
        if (caret_visible) hidecurs();
        // A click inside the field goes on editing at the clicked character.
        if (ret == -1 && hit()) continue;
        return 0;
    }
}
