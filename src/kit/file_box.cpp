// The file chooser and the pick list: one list dialog with two layouts.
#include "kit/file_box.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/gstring.h"
#include "kit/modal.h"
#include "kit/panel.h"
#include "kit/pictures.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/screen.h"
#include "kit/widget.h"

namespace {

constexpr int kListBack = 151;
constexpr int kTrackColour = 200;

// Any name containing one of these, compared in capitals, is left out of the chooser by
// excluded_cfg_name.
const char* const kNotMissionFiles[] = {
    "ADDON1.CFG", "ADDON2.CFG", "ADDON3.CFG", "ADDON4.CFG",  "ADDON5.CFG",  "ADDON6.CFG",
    "ADDON7.CFG", "ADDON8.CFG", "ADDON9.CFG", "ADDON10.CFG", "KOVA.CFG",    "KOVAD.CFG",
    "KORVAN.CFG", "MISSION.CFG", "MISTEST.CFG",
    "DEVTOOLS.CFG",   // the build environment's own configuration file
};

std::string upper(std::string s)
{
    // The cast through unsigned char keeps toupper away from negative values for characters above
    // 127.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Where the parts of a list dialog stand.
struct list_geometry {
    int frame_x = 0, frame_y = 0, frame_w = 0, frame_h = 0;
    int field_x = 0, field_y = 0, field_chars = 0;
    bool editable = false;
    int lf_x = 0, lf_y = 0, lf_w = 0, lf_h = 0;        // list frame
    int win_x1 = 0, win_x2 = 0, win_y1 = 0, win_y2 = 0; // visible list window
    int bar_x = 0, track_y1 = 0, track_y2 = 0, track_len = 0;
    int up_y = 0, down_y = 0;
    int ok_x = 0, cancel_x = 0, buttons_y = 0;
    int row_h = 12, page = 10;
};

// Holds a reference to the entries, so the vector must outlive the dialog, as it does in both
// callers. The list is drawn once into an off-screen picture and the window pastes from it at a
// pixel offset.
class ListDialog {
public:
    ListDialog(const list_geometry& g, const std::vector<std::string>& entries, const char* title)
        : g_(g), entries_(entries), title_(title ? title : "")
    {
    }
    // Runs the dialog: true for OK. `field_text` holds the proposal on entry
    // and the field's text on return.
    bool run(std::string& field_text);
    int selection() const { return sel_; }

private:
    int count() const { return static_cast<int>(entries_.size()); }
    int win_h() const { return g_.win_y2 - g_.win_y1 + 1; }
    int col_w() const { return g_.win_x2 - g_.win_x1 + 1; }
    // Worked example: 30 entries with row_h 12 give a 363-pixel picture; a 136-pixel window then
    // gives a max_offset of 227.
    int max_offset() const { return std::max(0, pic_h_ - win_h()); }
    // The entry drawn at screen row y of the window (may be past the last
    // entry). The scroll offset counts pixels and need not be a whole number
    // of rows (scrolled to the end it is the picture's height less the
    // window's), so the row is found from the picture row under y.
    int row_at(int y) const { return (offset_ + y - g_.win_y1) / g_.row_h; }
    // The first entry whose row is shown whole at the window's top.
    int top_row() const { return (offset_ + g_.row_h - 1) / g_.row_h; }
    void make_picture();
    void draw_window();
    void draw_bar();
    void show_field(const std::string& text);
    void select(int s);
    void scroll_to(int offset);
    void keep_visible();
    void move_by(int rows);
    void drag_thumb();
    bool edit_field(const std::string& remembered);
    bool press_arrow(Button& b);
    int thumb_height() const;
    int thumb_y() const;

    list_geometry g_;
    const std::vector<std::string>& entries_;
    std::string title_;
    std::vector<unsigned char> pic_;
    int pic_h_ = 0;
    int pic_vb_ = -1;
    int sel_ = 0;
    int offset_ = 0;
    Gstring field_;
    Button up_, down_, ok_, cancel_;
    Panel thumb_;
    std::string prefix_;
};

int ListDialog::thumb_height() const
{
    int track = g_.track_y2 - g_.track_y1 + 1;
    if (pic_h_ <= win_h()) return track;
    // Sized in proportion to the window, but at least 6 pixels. Worked example: a 124-pixel track,
    // a 136-pixel window and a 363-pixel picture give 124 * 136 / 363 = 46.
    return std::clamp(track * win_h() / pic_h_, 6, track);
}

int ListDialog::thumb_y() const
{
    int track = g_.track_y2 - g_.track_y1 + 1;
    int room = track - thumb_height();
    // The thumb sits at the top while the offset is under one row and at the bottom once scrolled
    // to the end. Worked example: room 78 at offset 113 of 227 gives track_y1 + 38.
    if (max_offset() == 0 || offset_ / g_.row_h == 0) return g_.track_y1;
    if (offset_ >= max_offset()) return g_.track_y1 + room;
    return g_.track_y1 + room * offset_ / max_offset();
}

void ListDialog::make_picture()
{
    // Each entry twice: plain in the left column, raised in the right, each
    // centred in a column as wide as the list. The picture is as tall as the
    // list, however long, so that every entry can be scrolled to.
    pic_h_ = std::max(g_.row_h * count() + 3, 135);
    int w = 2 * col_w();
    pic_.assign(static_cast<size_t>(w) * static_cast<size_t>(pic_h_), kListBack);
    pic_vb_ = fg_vbdefine(pic_.data(), w, pic_h_);
    // If the buffer cannot be defined, pic_vb_ stays negative and draw_window shows only the
    // background.
    if (pic_vb_ < 0) return;
    fg_vbopen(pic_vb_);
    // The clip is the screen's; a long list's picture reaches further down.
    int cx1 = 0, cx2 = 0, cy1 = 0, cy2 = 0;
    fg_getclip(&cx1, &cx2, &cy1, &cy2);
    // The clip is widened to the whole picture, or rows below the screen's height would be cut
    // off. It is restored before closing.
    fg_setclip(0, w - 1, 0, pic_h_ - 1);
    fgf_select(regsys);
    fgf_justify(0, 0);
    for (int i = 0; i < count(); ++i) {
        int y = i * g_.row_h + g_.row_h / 2;
        print3d(col_w() / 2, y, entries_[static_cast<size_t>(i)].c_str(), 0);
        print3d(col_w() + col_w() / 2, y, entries_[static_cast<size_t>(i)].c_str(), 1);
    }
    fg_setclip(cx1, cx2, cy1, cy2);
    fg_vbclose();
}

void ListDialog::draw_window()
{
    set_mouse(0);
    fg_setcolor(kListBack);
    fg_clprect(g_.win_x1, g_.win_x2, g_.win_y1, g_.win_y2);
    if (pic_vb_ < 0) return;
    // last is the last picture row that is both in the window and in the picture. Pastes are
    // placed by their bottom row, hence the (last - offset_) term.
    int last = std::min(offset_ + win_h() - 1, pic_h_ - 1);
    fg_vbopen(pic_vb_);
    if (last >= offset_)
        fg_vbpaste(0, col_w() - 1, offset_, last, g_.win_x1, g_.win_y1 + (last - offset_));
    if (count() > 0) {
        // The raised copy of the selected row is pasted over the plain one, trimmed to the rows
        // that lie inside the window.
        int a = std::max(sel_ * g_.row_h, offset_);
        int b = std::min((sel_ + 1) * g_.row_h - 1, last);
        if (b >= a)
            fg_vbpaste(col_w(), 2 * col_w() - 1, a, b, g_.win_x1, g_.win_y1 + (b - offset_));
    }
    fg_vbclose();
}

void ListDialog::draw_bar()
{
    set_mouse(0);
    fg_setcolor(kTrackColour);
    fg_clprect(g_.bar_x, g_.bar_x + 8, g_.track_y1, g_.track_y2);
    fg_setcolor(KC_DARK);
    fg_move(g_.bar_x + 8, g_.track_y1);
    fg_draw(g_.bar_x + 8, g_.track_y2);
    // The thumb panel is re-initialised at its computed height and place on every draw.
    thumb_.init(g_.bar_x, thumb_y(), 7, thumb_height() - 1, 1, 1);
    thumb_.show();
}

void ListDialog::show_field(const std::string& text)
{
    // The field is drawn in the tiny font; the caller's font is put back afterwards.
    int previous = fgf_select(tiny);
    field_.preset(text.c_str());
    field_.show();
    fgf_select(previous);
}

void ListDialog::scroll_to(int offset)
{
    // No redraw happens when the clamped offset is unchanged, so callers that change sel_ directly
    // must redraw the window themselves.
    offset = std::clamp(offset, 0, max_offset());
    if (offset == offset_) return;
    offset_ = offset;
    draw_window();
    draw_bar();
}

void ListDialog::keep_visible()
{
    // Worked example: with row_h 12, a page of 10 and a top_row of 0, selecting 15 scrolls to (15
    // - 10 + 1) * 12 = 72, showing rows 6 to 15.
    if (sel_ < top_row()) scroll_to(sel_ * g_.row_h);
    else if (sel_ >= top_row() + g_.page) scroll_to((sel_ - g_.page + 1) * g_.row_h);
}

void ListDialog::select(int s)
{
    // The clamp makes any movement stop at the first or last entry rather than wrap around.
    if (count() == 0) return;
    s = std::clamp(s, 0, count() - 1);
    // An unchanged selection only scrolls it into view, without redrawing it or touching the
    // field.
    if (s == sel_) {
        keep_visible();
        return;
    }
    sel_ = s;
    keep_visible();
    draw_window();
    show_field(entries_[static_cast<size_t>(sel_)]);
}

void ListDialog::move_by(int rows)
{
    if (count() == 0) return;
    select(sel_ + rows);
}

bool ListDialog::press_arrow(Button& b)
{
    // This only shows the pressed look; the move itself is up to the caller.
    b.press();
    b.show();
    return true;
}

void ListDialog::drag_thumb()
{
    // The pointer is held in the bar while dragging and given back the whole screen afterwards.
    fg_mouselim(g_.bar_x, g_.bar_x + 8, g_.track_y1, g_.track_y2);
    int start_y = mousey;
    int start_offset = offset_;
    int mx = 0, my = 0, b = 0;
    for (;;) {
        held_mousepos(&mx, &my, &b);
        if (!(b & 1)) break;
        int d = my - start_y;
        // Each pixel of drag moves pic_h_ / track_len picture rows. Worked example: 10 pixels with
        // a 363-pixel picture and a track_len of 126 give 28.
        int o = std::clamp(start_offset + pic_h_ * d / g_.track_len, 0, max_offset());
        if (o != offset_) {
            offset_ = o;
            draw_window();
            set_mouse(0);
            fg_setcolor(kTrackColour);
            // Stops at bar_x + 7, leaving the dark edge at bar_x + 8 standing; the thumb is
            // centred on the pointer rather than placed by the offset.
            fg_clprect(g_.bar_x, g_.bar_x + 7, g_.track_y1, g_.track_y2);
            int ty = std::clamp(my - thumb_height() / 2, g_.track_y1, g_.track_y2 - thumb_height() + 1);
            thumb_.init(g_.bar_x, ty, 7, thumb_height() - 1, 1, 1);
            thumb_.show();
        }
    }
    fg_mouselim(1, fg_getmaxx(), 1, fg_getmaxy());
    // Snap to the start of the row the offset lies in.
    offset_ = (offset_ / g_.row_h) * g_.row_h;
    draw_window();
    draw_bar();
}

// The user edits the field; an empty result (or one naming a directory, such
// as "." or "..") is refused with a beep and the remembered text put back.
bool ListDialog::edit_field(const std::string& remembered)
{
    int previous = fgf_select(tiny);
    field_.get_input();
    std::string t = field_.getstring();
    // A text made only of dots counts as empty. This always returns true, and the field keeps
    // whatever text was accepted.
    bool only_dots = !t.empty() && t.find_first_not_of('.') == std::string::npos;
    if (t.empty() || only_dots) {
        beep();
        field_.preset(remembered.c_str());
        field_.show();
    }
    fgf_select(previous);
    return true;
}

bool ListDialog::run(std::string& field_text)
{
    // Without a screen to draw on, the title goes to stderr and the dialog counts as cancelled.
    if (!box_can_show()) {
        const char* lines[] = {title_.c_str()};
        box_lines_to_stderr(lines, 1);
        return false;
    }
    int old_shape = mouse_shape, old_stat = mouse_stat;
    // Mouse shape 0 is replaced for the dialog; the old shape and visibility are put back on exit.
    if (mouse_shape == 0) mouse_to(1);

    SavedArea saved;
    // The screen under the frame is saved here and restored on exit.
    saved.save(g_.frame_x, g_.frame_y, g_.frame_w, g_.frame_h);
    make_picture();
    UnseenDrawing unseen;

    Bevel frame;
    // Titles of one or two characters are left off the frame.
    if (title_.size() > 2) frame.init(g_.frame_x, g_.frame_y, g_.frame_w, g_.frame_h, 1, title_.c_str());
    else frame.init(g_.frame_x, g_.frame_y, g_.frame_w, g_.frame_h, 1);
    frame.show();
    Bevel list_frame;
    list_frame.init(g_.lf_x, g_.lf_y, g_.lf_w, g_.lf_h, 1);
    list_frame.show();

    field_.init(g_.field_x, g_.field_y, g_.field_chars, 1, -1, tiny);
    field_.setincolors(KC_WHITE, kListBack);
    show_field(field_text);

    up_.init(g_.bar_x, g_.up_y, incr3, 7, 9);
    down_.init(g_.bar_x, g_.down_y, decr3, 7, 9);
    up_.show();
    down_.show();
    fgf_select(regsys);
    ok_.init(g_.ok_x, g_.buttons_y, " OK ", 0);
    cancel_.init(g_.cancel_x, g_.buttons_y, " Cancel ", 0);
    ok_.repos(g_.ok_x, g_.buttons_y);
    cancel_.repos(g_.cancel_x, g_.buttons_y);
    ok_.show();
    cancel_.show();
    draw_window();
    draw_bar();
    unseen.show();
    flushkey();
    box_opened();

    int result = 0;   // 1 OK, -1 cancel
    // An arrow click only shows the press and waits for the release; the move happens at the top
    // of the next pass, after the button is up.
    int pending = 0;  // rows to move on the next pass (arrow buttons)
    while (result == 0) {
        set_mouse(1);
        fgf_select(regsys);
        if (pending != 0) {
            move_by(pending);
            pending = 0;
        }
        fg_mousebut(1, &leftcount, &mousex, &mousey);
        // Clicks are tested in order: field (only when editable), OK, Cancel, arrows, thumb, track
        // and list. Any click clears the typed prefix.
        if (leftcount > 0) {
            prefix_.clear();
            if (g_.editable && field_.hit()) {
                wait_buttons_released(3);
                edit_field(field_.getstring());
            } else if (ok_.hit()) {
                ok_.react();
                result = 1;
            } else if (cancel_.hit()) {
                cancel_.react();
                result = -1;
            } else if (up_.hit()) {
                press_arrow(up_);
                pending = -1;
            } else if (down_.hit()) {
                press_arrow(down_);
                pending = 1;
            } else if (count() > 0 && thumb_.hit()) {
                drag_thumb();
            } else if (count() > 0 && mousex >= g_.bar_x && mousex <= g_.bar_x + 8 &&
                       mousey >= g_.track_y1 && mousey <= g_.track_y2) {
                // A click on the track above the thumb moves a page up; a click below it moves a
                // page down.
                move_by(mousey < thumb_y() ? -g_.page : g_.page);
            } else if (count() > 0 && mousex >= g_.win_x1 && mousex <= g_.win_x2 &&
                       mousey >= g_.win_y1 && mousey <= g_.win_y2) {
                int row = row_at(mousey);
                // A click below the last entry selects nothing.
                if (row < count()) select(row);
            }
            wait_buttons_released(1);
            continue;
        }

        fg_intkey(&key, &aux);
        if (key == 0 && aux == 0) {
            // With neither a click nor a key, the loop rests until input arrives instead of
            // spinning.
            plat::rest_until_input();
            continue;
        }
        if (key == 0) {
            prefix_.clear();
            if (aux == 126) {
                box_screen_shot();
                continue;
            }
            if (count() == 0) continue;
            switch (aux) {
            case 132:   // Ctrl+PgUp: the first entry
                press_arrow(up_);
                // sel_ is set directly, and the window is redrawn because scroll_to skips the
                // redraw when the offset does not change.
                sel_ = 0;
                scroll_to(0);
                draw_window();
                show_field(entries_[0]);
                break;
            case 118:   // Ctrl+PgDn: the last entry
                press_arrow(down_);
                sel_ = count() - 1;
                scroll_to(max_offset());
                draw_window();
                show_field(entries_.back());
                break;
            case 81:    // PgDn
                press_arrow(down_);
                // The view scrolls a whole page before the selection moves, so the selection lands
                // on the new page rather than at its edge.
                scroll_to(offset_ + g_.page * g_.row_h);
                move_by(g_.page);
                break;
            case 73:    // PgUp
                press_arrow(up_);
                scroll_to(offset_ - g_.page * g_.row_h);
                move_by(-g_.page);
                break;
            case 79:    // End: the last row of the visible page
                press_arrow(down_);
                // End and Home work within the visible page, not the whole list.
                select(std::min(top_row() + g_.page - 1, count() - 1));
                break;
            case 71:    // Home: the top visible row
                press_arrow(up_);
                select(top_row());
                break;
            case 80:
                press_arrow(down_);
                move_by(1);
                break;
            case 72:
                press_arrow(up_);
                move_by(-1);
                break;
            default:
                break;
            }
            continue;
        }
        if (key == 13) {
            // Enter accepts whatever the field holds, even in a list with no entries.
            result = 1;
        } else if (key == 27) {
            result = -1;
        } else if (g_.editable && std::isalpha(key)) {
            // Typing proposes the first name that begins with what was typed.
            prefix_.push_back(static_cast<char>(std::toupper(key)));
            auto match = std::find_if(entries_.begin(), entries_.end(), [&](const std::string& e) {
                return upper(e).rfind(prefix_, 0) == 0;
            });
            if (match != entries_.end()) {
                show_field(*match);
            } else {
                // With no match, the prefix is dropped and the typed letter starts a free edit; an
                // empty result restores the text the field held before.
                prefix_.clear();
                std::string remembered = field_.getstring();
                show_field(std::string(1, static_cast<char>(std::toupper(key))));
                edit_field(remembered);
            }
        } else {
            prefix_.clear();
        }
    }

    // The field's text is reported back whether the dialog was accepted or cancelled.
    field_text = field_.getstring();
    saved.restore();
    if (pic_vb_ >= 0) fg_vbundef(pic_vb_);
    pic_vb_ = -1;
    mouse_to(old_shape);
    set_mouse(old_stat);
    box_closed();
    return result == 1;
}

}  // namespace

bool excluded_cfg_name(const std::string& name)
{
    // The match is case-blind and on substrings, so a name merely containing an excluded one is
    // left out too.
    const std::string u = upper(name);
    for (const char* excluded : kNotMissionFiles)
        if (u.find(excluded) != std::string::npos) return true;
    return false;
}

std::vector<std::string> file_box_list(const char* wildcard)
{
    // Only the name part of the wildcard: the list never reaches outside
    // the current directory.
    std::string pattern = wildcard ? wildcard : "*.*";
    size_t cut = pattern.find_last_of("/\\:");
    // Worked example: "C:\\GAMES\\*.CFG" becomes "*.CFG", and a wildcard ending in a separator
    // falls back to "*.*".
    if (cut != std::string::npos) pattern = pattern.substr(cut + 1);
    if (pattern.empty()) pattern = "*.*";

    // Every matching name is listed (the list scrolls): a cut list would hide
    // the last names in order, which are the newest dated backups.
    std::vector<std::string> names;
    for (const std::string& n : plat::dir_scan(pattern)) {
        if (excluded_cfg_name(n)) continue;
        names.push_back(n);
    }
    // By the first character only, keeping the directory's order otherwise.
    // Names are compared as the case-blind file system saw them (in capitals),
    // so that "beta.cfg" stands between "ALPHA.CFG" and "CHARLIE.CFG".
    auto first = [](const std::string& n) { return std::toupper(static_cast<unsigned char>(n[0])); };
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return first(a) < first(b); });
    return names;
}

char* File_Box(const char* wildcard, char* name, const char* title)
{
    std::vector<std::string> names = file_box_list(wildcard);
    std::string proposal = name ? name : "";
    // A proposal of "NONE", or one shorter than 3 characters, is replaced by the first listed
    // name.
    if ((proposal == "NONE" || proposal.size() < 3) && !names.empty()) proposal = names[0];

    int cx = fg_getmaxx() / 2, cy = fg_getmaxy() / 2;
    int L = cx - 65, T = cy - 110, C = L + 65;
    list_geometry g;
    g.frame_x = L;
    g.frame_y = T;
    g.frame_w = 131;
    g.frame_h = 221;
    g.field_x = L + 14;
    g.field_y = T + 29;
    g.field_chars = 15;
    g.editable = true;
    g.lf_x = L + 10;
    g.lf_y = T + 45;
    g.lf_w = 101;
    g.lf_h = 145;
    g.win_x1 = L + 15;
    g.win_x2 = L + 106;
    g.win_y1 = T + 50;
    g.win_y2 = T + 185;
    g.bar_x = L + 112;
    g.track_y1 = T + 56;
    g.track_y2 = T + 179;
    g.track_len = 126;
    g.up_y = T + 45;
    g.down_y = T + 180;
    g.ok_x = C - 49;
    g.cancel_x = C - 6;
    g.buttons_y = T + 196;
    g.row_h = 12;
    // Paging covers at most 10 rows, fewer for a shorter list, but at least 1.
    g.page = std::max(1, std::min(10, static_cast<int>(names.size())));

    ListDialog dlg(g, names, title);
    std::string text = proposal;
    bool ok = dlg.run(text);
    if (name != nullptr) {
        if (ok) {
            // name must hold Gstring::kMaxText + 1 bytes. It is overwritten with the field's text,
            // or with "NONE" on cancel, and the same pointer is returned.
            std::strncpy(name, text.c_str(), Gstring::kMaxText);
            name[Gstring::kMaxText] = '\0';
        } else {
            std::strcpy(name, "NONE");
        }
    }
    return name;
}

int pick_list_dlg(const char* title, char* buffer, int count, const char* const* items, int)
{
    // At most 39 items are accepted; a longer list puts "NONE" in buffer and returns -1 without
    // opening the dialog.
    if (!box_limits_ok(count, 39, "qtyitems < 40", title)) {
        if (buffer) std::strcpy(buffer, "NONE");
        return -1;
    }
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) entries.emplace_back(items[i] ? items[i] : "");

    int widest = 0;
    if (title) {
        fgf_select(boldsys);
        widest = fgf_width(title, static_cast<int>(std::strlen(title)));
    }
    fgf_select(regsys);
    for (const std::string& e : entries)
        widest = std::max(widest, fgf_width(e.c_str(), static_cast<int>(e.size())));
    // The width fits the widest of the title (in bold) and the items, plus 20, but is at least
    // 169. Worked example: a widest of 200 gives 220.
    int W = std::max(widest + 20, 169);
    int cx = fg_getmaxx() / 2, cy = fg_getmaxy() / 2;
    int L = cx - W / 2, T = cy - 110, R = L + W, C = L + W / 2;
    // Lists longer than 32 get a frame 4 pixels shorter.
    int Hl = count <= 32 ? 145 : 141;

    list_geometry g;
    g.frame_x = L - 20;
    g.frame_y = T;
    g.frame_w = W + 40;
    g.frame_h = 221;
    g.field_x = L - 6;
    g.field_y = T + 29;
    g.field_chars = 25;
    g.editable = false;
    g.lf_x = L - 10;
    g.lf_y = T + 45;
    g.lf_w = W + 13;
    g.lf_h = Hl;
    g.bar_x = R - 2;
    g.win_x1 = g.lf_x + 5;
    g.win_x2 = g.bar_x - 6;
    g.win_y1 = g.lf_y + 5;
    g.win_y2 = g.lf_y + Hl - 5;
    g.track_y1 = T + 56;
    g.track_y2 = T + Hl + 34;
    g.track_len = Hl - 19;
    g.up_y = T + 45;
    g.down_y = T + Hl + 35;
    g.ok_x = C - 49;
    g.cancel_x = C - 6;
    g.buttons_y = T + 196;
    // Worked example: longer lists get smaller rows and bigger pages, so up to 32 items use
    // 12-pixel rows, 33 to 36 use 11 and 37 to 39 use 10.
    if (count <= 32) {
        g.row_h = 12;
        g.page = 10;
    } else if (count <= 36) {
        g.row_h = 11;
        g.page = 11;
    } else {
        g.row_h = 10;
        g.page = 12;
    }
    g.page = std::max(1, std::min(g.page, count));

    ListDialog dlg(g, entries, title);
    std::string text = entries.empty() ? std::string() : entries[0];
    bool ok = dlg.run(text);
    // The result is the selected row, not the field's text; the field cannot be edited here.
    int chosen = ok && !entries.empty() ? dlg.selection() : -1;
    if (buffer) {
        if (chosen >= 0) {
            // buffer must hold 40 bytes.
            std::strncpy(buffer, entries[static_cast<size_t>(chosen)].c_str(), 39);
            buffer[39] = '\0';
        } else {
            std::strcpy(buffer, "NONE");
        }
    }
    return chosen;
}

void killit() {}
