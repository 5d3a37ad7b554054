#include "views/dialogs/text_editor.h"

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/file_services.h"
#include "files/tokenizer.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"

int get_mouseline(int y, int top, int h)
{
    if (h == 0 || y < top)
        return 0;
    const int line = (y - top) / h + 1;
    return line > 19 ? 19 : line;
}

namespace {

int width_in(int font, const char* text, int n)
{
    const int old = fgf_select(font);
    const int w = n > 0 ? fgf_width(text, n) : 0;
    fgf_select(old);
    return w;
}

}  // namespace

int get_mouse_offx(int x, int left, const char* text, int font)
{
    const int len = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
    if (x < left || len == 0)
        return 0;
    if (x >= left + width_in(font, text, len))
        return len;
    int col = 0;
    while (col + 1 < len && left + width_in(font, text, col + 1) <= x)
        ++col;
    return col;
}

coord get_position(int col, const char* text, int left, int top, int h, int line, int font)
{
    coord c;
    c.x = left + width_in(font, text, col);
    c.y = top + line * h;
    return c;
}

namespace text_edit {

buffer::buffer(std::function<int(const std::string&)> width, int limit)
    : width_(std::move(width)), limit_(limit)
{
    lines_.push_back("");
    dropped_.push_back(0);
}

void buffer::load(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            plain += c;
    std::vector<std::vector<size_t>> where;
    split(plain, 0, &where);
    rest_.clear();
    if (static_cast<int>(lines_.size()) > MAX_LINES) {
        // The editor holds the first 20 lines; the text after them, from
        // the blank a wrap dropped on, is kept as it is.
        size_t end = 0;
        for (int r = MAX_LINES - 1; r >= 0 && end == 0; --r)
            if (!where[static_cast<size_t>(r)].empty())
                end = where[static_cast<size_t>(r)].back() + 1;
        rest_ = plain.substr(end);
        lines_.resize(MAX_LINES);
        dropped_.resize(MAX_LINES);
        dropped_.back() = 0;
    }
    row_ = col_ = 0;
    typed_ = 0;
    refusing_ = false;
}

std::string buffer::joined(size_t* caret) const
{
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (caret != nullptr && static_cast<int>(i) == row_)
            *caret = text.size() + static_cast<size_t>(col_);
        text += lines_[i];
        if (dropped_[i] != 0 && i + 1 < lines_.size())
            text += ' ';
    }
    if (caret != nullptr && row_ >= static_cast<int>(lines_.size()))
        *caret = text.size();
    return text;
}

std::string buffer::file_text() const
{
    return joined(nullptr) + rest_;
}

// Joins the lines into one run of text and splits it again; the caret
// keeps its place in the text.
void buffer::reflow()
{
    size_t caret = 0;
    const std::string text = joined(&caret);
    split(text, caret, nullptr);
}

// Splits the text into lines: at line feeds, at 121 characters, and before
// a character that would make the line wider than the limit, the line
// going back to its last blank (the blank is dropped, and the line
// remembers it) or, for one word wider than the line, ending before that
// character. Each line's characters' places in the text go to where.
void buffer::split(const std::string& text, size_t caret, std::vector<std::vector<size_t>>* where_out)
{
    std::vector<std::string> out;
    std::vector<char> drop;
    std::vector<std::vector<size_t>> where;  // text index of each character
    std::string cur;
    std::vector<size_t> idx;
    int new_row = -1, new_col = 0;
    auto end_line = [&](bool dropped_blank) {
        out.push_back(cur);
        drop.push_back(dropped_blank ? 1 : 0);
        where.push_back(idx);
        cur.clear();
        idx.clear();
    };
    // The caret before a dropped blank stays at the end of the line that
    // ended there.
    auto dropped_at = [&](size_t i) {
        if (caret == i) {
            new_row = static_cast<int>(out.size()) - 1;
            new_col = static_cast<int>(out.back().size());
        }
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n') {
            if (static_cast<int>(cur.size()) >= MAX_CHARS) {
                end_line(false);
            } else if (c == ' ' && width_(cur + c) > limit_ && !cur.empty()) {
                // The blank that does not fit is where the line wraps.
                end_line(true);
                dropped_at(i);
                continue;
            } else if (width_(cur + c) > limit_ && !cur.empty()) {
                const size_t blank = cur.find_last_of(' ');
                if (blank != std::string::npos && blank > 0) {
                    std::string rest = cur.substr(blank + 1);
                    std::vector<size_t> rest_idx(idx.begin() + static_cast<long>(blank) + 1, idx.end());
                    const size_t dropped = idx[blank];
                    cur.erase(blank);
                    idx.resize(blank);
                    end_line(true);
                    dropped_at(dropped);
                    cur = rest;
                    idx = rest_idx;
                } else {
                    end_line(false);
                }
            }
        }
        cur += c;
        idx.push_back(i);
        if (c == '\n')
            end_line(false);
    }
    // A blank dropped at the very end still belongs to the text: an empty
    // last line follows it.
    if (!cur.empty() || out.empty() || drop.back() != 0)
        end_line(false);
    lines_ = out;
    dropped_ = drop;
    // The caret stands before the character it stood before.
    bool found = new_row >= 0;
    for (size_t r = 0; r < where.size() && !found; ++r)
        for (size_t k = 0; k < where[r].size(); ++k)
            if (where[r][k] == caret) {
                new_row = static_cast<int>(r);
                new_col = static_cast<int>(k);
                found = true;
                break;
            }
    if (!found) {
        new_row = static_cast<int>(lines_.size()) - 1;
        new_col = static_cast<int>(lines_.back().size());
    }
    row_ = new_row;
    col_ = new_col;
    clamp();
    if (where_out != nullptr)
        *where_out = std::move(where);
}

void buffer::clamp()
{
    const int n = static_cast<int>(lines_.size());
    if (row_ >= n) row_ = n - 1;
    if (row_ < 0) row_ = 0;
    const std::string& l = lines_[row_];
    if (col_ > static_cast<int>(l.size())) col_ = static_cast<int>(l.size());
    if (col_ < 0) col_ = 0;
    if (col_ > 0 && l[col_ - 1] == '\n') --col_;
}

void buffer::place(int row, int col)
{
    typed_ = 0;
    refusing_ = false;
    row_ = row;
    col_ = col;
    clamp();
}

bool buffer::key(int code, int ext)
{
    const std::vector<std::string> before = lines_;
    const std::vector<char> dropped_before = dropped_;
    const int brow = row_, bcol = col_;
    bool changed = false;
    // A letter typed in insert mode (or at the line's end) carries on the
    // word typed before it; any other key ends that word.
    bool letter = false;
    full_ = false;
    const bool appends = insert_ || col_ >= static_cast<int>(line().size());
    if (refusing_ && code > 32 && code != 127 && appends)
        return false;
    // The blank that ends a refused word, typed after the blank the word
    // followed, is not doubled: the next word stands one blank on.
    if (refusing_ && code == ' ' && appends && col_ > 0 && line()[static_cast<size_t>(col_ - 1)] == ' ') {
        refusing_ = false;
        typed_ = 0;
        return true;
    }
    refusing_ = false;
    const int n = static_cast<int>(lines_.size());
    if (code == 8) {
        if (col_ > 0) {
            line().erase(static_cast<size_t>(col_ - 1), 1);
            --col_;
            changed = true;
        } else if (row_ > 0) {
            --row_;
            if (dropped_[static_cast<size_t>(row_)] != 0) {
                // The character before the caret is the blank the wrap
                // dropped: deleting it joins the two words.
                dropped_[static_cast<size_t>(row_)] = 0;
                col_ = static_cast<int>(line().size());
                changed = true;
            } else {
                col_ = static_cast<int>(line().size()) - 1;
                if (col_ >= 0) {
                    line().erase(static_cast<size_t>(col_), 1);
                    changed = true;
                } else {
                    col_ = 0;
                }
            }
        }
    } else if (code == 13) {
        if (n >= SPLIT_LIMIT) {
            typed_ = 0;
            full_ = true;
            return false;
        }
        std::string rest = line().substr(static_cast<size_t>(col_));
        line().erase(static_cast<size_t>(col_));
        line() += '\n';
        lines_.insert(lines_.begin() + row_ + 1, rest);
        // The new line ends as the split one did; the split one at its
        // line feed.
        dropped_.insert(dropped_.begin() + row_ + 1, dropped_[static_cast<size_t>(row_)]);
        dropped_[static_cast<size_t>(row_)] = 0;
        ++row_;
        col_ = 0;
        changed = true;
    } else if (code == 9) {
        insert_ = true;
        line().insert(static_cast<size_t>(col_), 5, ' ');
        col_ += 5;
        changed = true;
    } else if (code >= 32 && code != 127) {
        const char c = static_cast<char>(code);
        if (insert_ || col_ >= static_cast<int>(line().size())) {
            line().insert(line().begin() + col_, c);
            letter = c != ' ';
        } else {
            line()[static_cast<size_t>(col_)] = c;
        }
        ++col_;
        changed = true;
    } else if (code == 0) {
        const int len = static_cast<int>(line().size());
        switch (ext) {
        case 71: col_ = 0; break;
        case 72: if (row_ > 0) --row_; break;
        case 73: row_ = 0; break;
        case 75:
            if (col_ > 0) {
                --col_;
            } else if (row_ > 0) {
                // One character back: before the line feed or the last
                // character above, or after the last letter of a line
                // whose wrap dropped a blank.
                --row_;
                col_ = static_cast<int>(line().size()) - (dropped_[static_cast<size_t>(row_)] != 0 ? 0 : 1);
            }
            break;
        case 77:
            if (col_ >= len - 1) {
                row_ = row_ + 1 < n ? row_ + 1 : n - 1;
                col_ = 0;
            } else if (col_ < MAX_CHARS) {
                ++col_;
            }
            break;
        case 79: col_ = len; break;
        case 80: if (row_ + 1 < n) ++row_; break;
        case 81: row_ = n - 1; break;
        case 82: insert_ = !insert_; break;
        case 83:
            if (col_ < len) {
                line().erase(static_cast<size_t>(col_), 1);
                changed = true;
            }
            break;
        case 115: {
            int c = col_ - 1;
            while (c > 0 && !(line()[c] != ' ' && line()[c - 1] == ' ')) --c;
            col_ = c > 0 ? c : 0;
            break;
        }
        case 116: {
            int c = col_ + 1;
            while (c < len && !(line()[c] != ' ' && line()[c - 1] == ' ')) ++c;
            col_ = c < len ? c : len;
            break;
        }
        default: break;
        }
    }
    clamp();
    if (changed) {
        reflow();
        if (static_cast<int>(lines_.size()) > MAX_LINES) {
            // The text would grow past 20 lines: the key is refused, and a
            // letter takes the letters of its word typed before it along,
            // so that no word is kept in part.
            lines_ = before;
            dropped_ = dropped_before;
            row_ = brow;
            col_ = bcol;
            if (letter && typed_ > 0) {
                size_t caret = 0;
                std::string text = joined(&caret);
                const size_t from = caret - static_cast<size_t>(typed_);
                text.erase(from, static_cast<size_t>(typed_));
                split(text, from, nullptr);
            }
            typed_ = 0;
            full_ = true;
            refusing_ = letter;
            return false;
        }
    }
    typed_ = letter ? typed_ + 1 : 0;
    return true;
}

}  // namespace text_edit

namespace {

constexpr int TEXT_COLOUR = 15;
constexpr int BACK_COLOUR = 249;
constexpr long BLINK_TICKS = 7;

// The caret's blink: 0 while it is drawn, 1 while it is erased; and the tick
// of the last blink, -1 before the first call.
int blink_state = 0;
long blink_tick = -1;

void caret_shape(int x, int y, int height, editor_mode mode, int colour)
{
    int top = y - height, bottom = y;
    if (height < 0) {
        const int hh = fgf_height("H", 1);
        top = y - hh + 2;
        bottom = y + hh - 2;
    }
    fg_setcolor(colour);
    fg_move(x, top);
    fg_draw(x, bottom);
    if (mode == EDIT_OVERWRITE) {
        fg_move(x - 1, top);
        fg_draw(x - 1, bottom);
    }
}

}  // namespace

int chk_n_tgl_crsr(int x, int y, int height, editor_mode mode)
{
    const long now = fg_getclock();
    // The first call starts the count; a clock that went back starts it again.
    if (blink_tick < 0 || now < blink_tick)
        blink_tick = now;
    if (now - blink_tick < BLINK_TICKS)
        return -1;
    blink_tick = now;
    const plat::ClipRect clip = plat::clip_rect();
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    // The mouse cursor is hidden while the caret is drawn near it.
    const bool near = std::abs(mousex - x) <= 20 && mousey >= y - 20 && mousey <= y + 40;
    if (near)
        set_mouse(0);
    caret_shape(x, y, height, mode, blink_state == 0 ? BACK_COLOUR : TEXT_COLOUR);
    blink_state = blink_state == 0 ? 1 : 0;
    fg_setclip(clip.minx, clip.maxx, clip.miny, clip.maxy);
    if (near)
        set_mouse(1);
    return blink_state;
}

void erase_crsr(int x, int y, int height, editor_mode mode)
{
    caret_shape(x, y, height, mode, BACK_COLOUR);
}

namespace {

int text_width(const std::string& s)
{
    const int old = fgf_select(boldsys);
    const int w = s.empty() ? 0 : fgf_width(s.c_str(), static_cast<int>(s.size()));
    fgf_select(old);
    return w;
}

// A line as it is drawn: without its line feed.
std::string shown(const std::string& l)
{
    return !l.empty() && l.back() == '\n' ? l.substr(0, l.size() - 1) : l;
}

struct editor_box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, cx = 0, w = 0, h = 0, lh = 1;
    Bevel frame;
    Button save_close, save, cancel, helpb;
    std::string title;

    void geometry()
    {
        fgf_select(boldsys);
        const int wm = 42 * fgf_width("M", 1) + 30;
        const int wi = 122 * fgf_width("i", 1) + 30;
        w = wm > wi ? wm : wi;
        h = 25 * fgf_height("H", 1) + 25;
        if (w > fg_getmaxx() - 1) w = fg_getmaxx() - 1;
        if (h > fg_getmaxy() - 1) h = fg_getmaxy() - 1;
        x0 = fg_getmaxx() / 2 - w / 2;
        y0 = fg_getmaxy() / 2 - h / 2;
        x1 = x0 + w;
        y1 = y0 + h;
        cx = x0 + w / 2;
        lh = fgf_height("ABCgji", 6);
        if (lh <= 0) lh = 1;
    }
    int limit() const { return w - 30; }

    void draw_frame()
    {
        fgf_select(boldsys);
        frame.init(x0, y0, w, h, 1, title.c_str());
        frame.show();
        fgf_select(regsys);
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
        save_close.init(cx - 135, y1 - 25, " Save & Close ", 0);
        save.init(cx - 33, y1 - 25, " Save ", 0);
        cancel.init(cx + 26, y1 - 25, " Cancel ", 0);
        helpb.init(cx + 92, y1 - 25, " Help", 0);
        save_close.show();
        save.show();
        cancel.show();
        helpb.show();
    }

    void draw_text(const text_edit::buffer& b)
    {
        set_mouse(0);
        fg_setclip(x0 + 5, x1 - 5, y0 + 15, y1 - 28);
        fg_setcolor(BACK_COLOUR);
        fg_clprect(x0 + 5, x1 - 5, y0 + 15, y1 - 28);
        fgf_select(boldsys);
        fgf_justify(-1, -1);
        for (size_t n = 0; n < b.lines().size(); ++n) {
            const std::string l = shown(b.lines()[n]);
            if (l.empty()) continue;
            fg_setcolor(TEXT_COLOUR);
            fg_move(x0 + 15, y0 + 30 + static_cast<int>(n) * lh);
            fgf_printc(l.c_str(), static_cast<int>(l.size()));
        }
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    }

    // Prints one line of the text again, within the text area.
    void print_line(const text_edit::buffer& b, int row)
    {
        if (row < 0 || row >= static_cast<int>(b.lines().size()))
            return;
        const std::string l = shown(b.lines()[static_cast<size_t>(row)]);
        if (l.empty())
            return;
        const plat::ClipRect clip = plat::clip_rect();
        fg_setclip(x0 + 5, x1 - 5, y0 + 15, y1 - 28);
        fgf_select(boldsys);
        fgf_justify(-1, -1);
        fg_setcolor(TEXT_COLOUR);
        fg_move(x0 + 15, y0 + 30 + row * lh);
        fgf_printc(l.c_str(), static_cast<int>(l.size()));
        fg_setclip(clip.minx, clip.maxx, clip.miny, clip.maxy);
    }

    // The caret's place as the blink draws it: one pixel left of the
    // character, from one pixel below the line's bottom up by the line
    // height less 2.
    coord caret_at(const text_edit::buffer& b) const
    {
        const std::string& l = b.lines()[static_cast<size_t>(b.row())];
        const coord at = get_position(b.col(), l.c_str(), x0 + 15, y0 + 30, lh, b.row(), boldsys);
        return {at.x - 1, at.y + 1};
    }
    static editor_mode mode_of(const text_edit::buffer& b)
    {
        return b.insert_mode() ? EDIT_INSERT : EDIT_OVERWRITE;
    }

    // Blinks the caret; when it was just drawn its line is printed again
    // over it so that the characters stay readable.
    void blink(const text_edit::buffer& b)
    {
        const coord c = caret_at(b);
        if (chk_n_tgl_crsr(c.x, c.y, lh - 2, mode_of(b)) == 0)
            print_line(b, b.row());
    }

    // Takes the caret off the screen before the text or the caret changes.
    void erase_caret(const text_edit::buffer& b)
    {
        const coord c = caret_at(b);
        const plat::ClipRect clip = plat::clip_rect();
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
        erase_crsr(c.x, c.y, lh - 2, mode_of(b));
        fg_setclip(clip.minx, clip.maxx, clip.miny, clip.maxy);
        print_line(b, b.row());
    }
};

bool write_text(const std::string& name, const std::string& text)
{
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    plat::SafeWriter sw(name);
    if (sw.ok() && sw.write(crlf) && sw.commit())
        return true;
    file_message_box({"Save Failed!", "The text file was not written.", sw.error()});
    return false;
}

}  // namespace

int edit_textfile(char* name)
{
    std::string file = upper_text(name != nullptr ? name : "");
    if (name != nullptr)
        std::snprintf(name, file.size() + 1, "%s", file.c_str());
    std::string contents;
    FILE* f = plat::open_existing(file, "rb");
    if (f == nullptr) {
        corner_write("Could not read text file");
        file_message_box({"Cannot Edit!", "Could not read the text file", file});
        return 0;
    }
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        contents.append(chunk, got);
    const bool read_error = std::ferror(f) != 0;
    std::fclose(f);
    if (read_error) {
        file_message_box({"Cannot Edit!", "Could not read the text file", file});
        return 0;
    }

    editor_box box;
    box.title = "Editing Briefing";
    if (file.find(".BRF") != std::string::npos)
        box.title = upper_text(box.title + " for " + file_stem(file));
    box.geometry();
    text_edit::buffer text(text_width, box.limit());
    text.load(contents);
    if (text.cut())
        file_message_box({"Long Text!", "The editor shows the first 20 lines of", file + ".",
                          "The rest is kept and saved unchanged."});
    set_mouse(0);
    UnseenDrawing unseen;
    SavedArea saved;
    saved.save(box.x0, box.y0, box.w, box.h);
    const plat::ClipRect old_clip = plat::clip_rect();
    box.draw_frame();
    box.draw_text(text);
    unseen.show();
    flushkey();
    box_opened();

    int exit_code = 0;
    while (exit_code == 0) {
        set_mouse(1);
        box.blink(text);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        if ((mousebuts & 1) != 0) {
            fgf_select(regsys);
            if (box.save_close.hit() || box.save.hit()) {
                const bool close = box.save_close.hit() != 0;
                (close ? box.save_close : box.save).react();
                if (write_text(file, text.file_text()) && close)
                    exit_code = 1;
            } else if (box.cancel.hit()) {
                box.cancel.react();
                exit_code = -1;
            } else if (box.helpb.hit()) {
                box.helpb.react();
                help.show();
            } else {
                box.erase_caret(text);
                // Line n has its bottom edge at the text origin's y plus n
                // line heights, so the line under the mouse counts from there.
                const int r = get_mouseline(mousey, box.y0 + 30, box.lh);
                const std::vector<std::string>& ls = text.lines();
                const std::string l = r < static_cast<int>(ls.size()) ? shown(ls[static_cast<size_t>(r)]) : "";
                text.place(r, get_mouse_offx(mousex, box.x0 + 15, l.c_str(), boldsys));
            }
            wait_buttons_released(1, false, &mousex, &mousey, &mousebuts);
            if (exit_code == 0)
                box.draw_text(text);
            continue;
        }
        fg_intkey(&key, &aux);
        if (key == 0 && aux == 0) {
            plat::rest_until_input();
            continue;
        }
        if (key == 0 && aux == 126) {
            box_screen_shot();
            continue;
        }
        if (key == 27) {
            exit_code = -2;
            break;
        }
        box.erase_caret(text);
        if (!text.key(key, aux)) {
            beep();
            if (text.full()) {
                box.draw_text(text);
                if (key == 13) {
                    const char* told[] = {"Text Full!", "The briefing holds its 20 lines:",
                                          "no new line can be begun."};
                    OK_Box(told, 3, 1);
                } else {
                    const char* told[] = {"Text Full!", "The briefing holds its 20 lines:",
                                          "a word that does not fit whole", "is left out."};
                    OK_Box(told, 4, 1);
                }
            }
        }
        box.draw_text(text);
    }

    saved.restore();
    box_closed();
    fg_setclip(old_clip.minx, old_clip.maxx, old_clip.miny, old_clip.maxy);
    return exit_code == 1 ? 1 : (exit_code == -1 ? 0 : -1);
}
