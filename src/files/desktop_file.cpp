/*
 * Saves and restores the desktop layout. Save_Desktop fills one record per window slot in save_win
 * (word 0 is -1 for a slot with no open window), packs the 17 records into one buffer and writes
 * it through the platform's safe writer. Restore_Desktop reads the file back and checks every
 * whole record against its slot. Only when at least one record is usable does it close every
 * window, reopen the ones the records name, apply their geometry, titles and ticked boxes, and
 * then renumber the stacking levels. save_win carries the records from one call to the next.
 */
#include "files/desktop_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/file_services.h"
#include "platform/dos.h"
#include "windows/mwindow.h"
#include "windows/window_boxes.h"
#include "kit/keys_cursor.h"
#include "kit/requests.h"
#include "windows/minimised_slots.h"
#include "windows/help_context.h"
#include "model/mission_rows.h"
#include "planning/mission_lists.h"

namespace {

const char* const kDesktopName = "KOVAD.CFG";

// A record in which word 0 is -1 holds no window, and Restore_Desktop passes it over.
window_push_strct closed_record()
{
    window_push_strct r;
    r.word[0] = -1;
    return r;
}

void tell_desktop_unopened(const std::string& reason)
{
    std::vector<std::string> lines = {"Can't open file!", "Can't open the file KOVAD.CFG."};
    if (!reason.empty())
        lines.push_back(reason);
    file_message_box(lines);
}

int clamp(int v, int lo, int hi)
{
    return std::max(lo, std::min(v, hi));
}

// Positions a window may take: its frame's top edge at least 4 pixels and its
// left edge at least 2 pixels from the screen edge, its top-left corner at
// least 3 pixels inside the right and bottom edges (the rules of a move).
void hold_position(const mwindow& win, int& x, int& y)
{
    // With frame_w 5, x stays within 7 to 641, so a saved x of 0 becomes 7; y is held the same way
    // against frame_h and 399.
    x = clamp(x, win.frame_w + 2, 639 + win.frame_w - 3);
    y = clamp(y, win.frame_h + 4, 399 + win.frame_h - 3);
}

void hold_size(const mwindow& win, int& w, int& h)
{
    // A scrollable window with a known image size is held between 45 pixels and the image size, so
    // with img_w 300 a saved w of 500 becomes 300; any other window is held to the 640 by 400
    // screen.
    if (win.scrollable && win.img_w > 0 && win.img_h > 0) {
        w = clamp(w, 45, win.img_w);
        h = clamp(h, 45, win.img_h);
    } else {
        w = clamp(w, 1, 640);
        h = clamp(h, 1, 400);
    }
}

// Word layout: 0 is the slot, 1 and 18 the minimised flag, 2 to 5 the geometry, 6 to 9 the saved
// geometry (in h, w, x, y order), 10 and 11 the scroll offsets, 12 and 20 the focus level, 14 to
// 17 the thumbs, 19 the icon slot, and 21 to 46 the five box groups in the order apply_record
// reads them back.
void fill_record(mwindow& win, int slot, window_push_strct& r)
{
    int32_t* v = r.word;
    v[0] = slot;
    v[1] = win.minimized;
    v[2] = win.x;
    v[3] = win.y;
    v[4] = win.w;
    v[5] = win.h;
    v[6] = win.saved_h;
    v[7] = win.saved_w;
    v[8] = win.saved_x;
    v[9] = win.saved_y;
    v[10] = win.scroll_x;
    v[11] = win.scroll_y;
    v[12] = win.focus_level;
    // The four raw bytes of zoomfactor are stored unconverted in word 13.
    std::memcpy(&v[13], &win.zoomfactor, 4);
    v[14] = win.hthumb_len;
    v[15] = win.hthumb_pos;
    v[16] = win.vthumb_len;
    v[17] = win.vthumb_pos;
    v[18] = win.minimized;
    v[19] = win.icon_slot;
    v[20] = win.focus_level;
    for (int i = 0; i < 6; ++i)
        v[21 + i] = box_state(win.side_boxes[i]);
    for (int i = 0; i < 4; ++i)
        v[27 + i] = box_state(win.sort_boxes[i]);
    for (int i = 0; i < 6; ++i)
        v[31 + i] = box_state(win.alleg_boxes[i]);
    for (int i = 0; i < 6; ++i)
        v[37 + i] = box_state(win.cat_boxes[i]);
    for (int i = 0; i < 4; ++i)
        v[43 + i] = box_state(win.level_boxes[i]);
    std::memset(r.title, 0, sizeof r.title);
    // At most 23 characters are copied, so the title stays terminated inside the zeroed field.
    std::memcpy(r.title, win.title, strnlen(win.title, sizeof r.title - 1));
}

// Applies one saved record to its window (already opened).
void apply_record(mwindow& win, const window_push_strct& r)
{
    const int32_t* v = r.word;
    win.focus_level = clamp(v[12], 1, BACK_LEVEL);
    // Either minimised word marks the record as boxed.
    bool boxed = v[1] != 0 || v[18] != 0;
    win.saved_h = v[6];
    win.saved_w = v[7];
    win.saved_x = v[8];
    win.saved_y = v[9];
    if (boxed) {
        // The saved geometry is what the box restores to.
        hold_position(win, win.saved_x, win.saved_y);
        hold_size(win, win.saved_w, win.saved_h);
        // The box goes to its saved slot unless that slot is not a slot or is
        // taken already; then to the first free one.
        int slot = v[19];
        if (slot >= 0 && slot < NUM_WINDOWS && !free_spot[slot])
            reclaim_free_spot(slot);
        else
            slot = get_free_spot();
        // With no free slot left, the window opens at its own saved geometry instead of as a box.
        if (slot < 0) {
            boxed = false;
        } else {
            win.minimized = 1;
            win.icon_slot = slot;
            coord at = minimised_box_place(slot);
            win.x = at.x;
            win.y = at.y;
            // A box is always 75 by 12 pixels at the place of its slot, and it sits at the back.
            win.w = 75;
            win.h = 12;
            win.focus_level = BACK_LEVEL;
        }
    }
    if (!boxed) {
        win.minimized = 0;
        win.x = v[2];
        win.y = v[3];
        win.w = v[4];
        win.h = v[5];
        hold_position(win, win.x, win.y);
        hold_size(win, win.w, win.h);
        win.focus_level = clamp(v[20], 1, BACK_LEVEL);
    }
    std::memcpy(win.title, r.title, sizeof win.title);
    // The title is terminated whatever the record held, so strlen cannot run past it.
    win.title[sizeof win.title - 1] = 0;
    win.title_len = static_cast<int>(std::strlen(win.title));
    if (win.minimized)
        win.cut_short_title();  // the box shows the restored title
    // In each box word, -1 leaves the box as it is, 1 ticks it and any other value unticks it.
    for (int i = 0; i < 6; ++i)
        if (v[21 + i] != -1)
            set_box_state(win.side_boxes[i], v[21 + i] == 1);
    for (int i = 0; i < 4; ++i)
        if (v[27 + i] != -1)
            set_box_state(win.sort_boxes[i], v[27 + i] == 1);
    for (int i = 0; i < 6; ++i)
        if (v[31 + i] != -1)
            set_box_state(win.alleg_boxes[i], v[31 + i] == 1);
    for (int i = 0; i < 6; ++i)
        if (v[37 + i] != -1)
            set_box_state(win.cat_boxes[i], v[37 + i] == 1);
    for (int i = 0; i < 4; ++i)
        if (v[43 + i] != -1)
            set_box_state(win.level_boxes[i], v[43 + i] == 1);
}

// Open windows that are not minimised take the levels 1, 2, ... in the order
// of their saved levels (slot order on a tie), so that no two share a level.
void settle_levels()
{
    std::vector<mwindow*> open;
    for (mwindow* win : Window)
        if (win && win->state == WIN_OPEN && !win->minimized)
            open.push_back(win);
    // stable_sort keeps slot order on a tie: slots 0, 2 and 5 with saved levels 3, 1 and 3 get the
    // levels 2, 1 and 3.
    std::stable_sort(open.begin(), open.end(),
                     [](const mwindow* a, const mwindow* b) { return a->focus_level < b->focus_level; });
    int level = 1;
    for (mwindow* win : open)
        win->focus_level = level++;
}

bool real_window(int slot)
{
    // A slot in range that holds a window whose win_number is not -1.
    return slot >= 0 && slot < NUM_WINDOWS && Window[slot] && Window[slot]->win_number != -1;
}

}  // namespace

// Every record starts closed, so a restore before any save reopens nothing.
window_push_strct save_win[DESKTOP_RECORDS] = {
    closed_record(), closed_record(), closed_record(), closed_record(), closed_record(),
    closed_record(), closed_record(), closed_record(), closed_record(), closed_record(),
    closed_record(), closed_record(), closed_record(), closed_record(), closed_record(),
    closed_record(), closed_record()};

// 47 words of 4 bytes each, then the 24-byte title, fill exactly the 212 bytes of a record.
void pack(const window_push_strct& r, uint8_t out[DESKTOP_RECORD_SIZE])
{
    for (size_t i = 0; i < DESKTOP_WORDS; ++i)
        put_i32(out + 4 * i, r.word[i]);
    std::memcpy(out + 4 * DESKTOP_WORDS, r.title, DESKTOP_TITLE_LEN);
}

void unpack(const uint8_t in[DESKTOP_RECORD_SIZE], window_push_strct& r)
{
    for (size_t i = 0; i < DESKTOP_WORDS; ++i)
        r.word[i] = get_i32(in + 4 * i);
    std::memcpy(r.title, in + 4 * DESKTOP_WORDS, DESKTOP_TITLE_LEN);
    // The title is terminated whatever bytes the file gave.
    r.title[DESKTOP_TITLE_LEN - 1] = 0;
}

int Save_Desktop()
{
    for (int i = 0; i < static_cast<int>(DESKTOP_RECORDS); ++i) {
        mwindow* win = Window[i];
        if (win && win->state == WIN_OPEN)
            fill_record(*win, i, save_win[i]);
        else
            save_win[i].word[0] = -1;
    }
    std::vector<uint8_t> bytes(DESKTOP_FILE_SIZE);
    for (size_t i = 0; i < DESKTOP_RECORDS; ++i)
        pack(save_win[i], bytes.data() + i * DESKTOP_RECORD_SIZE);
    std::string error;
    // On failure the user sees the platform's reason, the mouse is shown again and 0 is returned;
    // save_win keeps the new records.
    if (!plat::write_file_safely(kDesktopName, bytes.data(), bytes.size(), &error)) {
        tell_desktop_unopened(error);
        set_mouse(1);
        return 0;
    }
    return 1;
}

bool desktop_saved()
{
    return plat::file_exists_any_case(kDesktopName);
}

int Restore_Desktop()
{
    if (!plat::file_exists_any_case(kDesktopName))
        return 0;
    FILE* fp = plat::open_existing(kDesktopName, "rb");
    if (!fp) {
        tell_desktop_unopened("");
        return 0;
    }
    std::vector<uint8_t> bytes(DESKTOP_FILE_SIZE);
    // A short file is not an error: got counts only the bytes that were actually read.
    size_t got = std::fread(bytes.data(), 1, bytes.size(), fp);
    // ferror tells a read error apart from a file that is merely short.
    bool bad = std::ferror(fp) != 0;
    std::fclose(fp);
    if (bad) {
        tell_desktop_unopened("");
        return 0;
    }
    // Only whole records are taken; a record that names another slot or a slot
    // that holds no window is not reopened. The file is checked before any
    // window is closed: without one usable record it is no desktop, and the
    // windows stay as they are.
    const size_t records = got / DESKTOP_RECORD_SIZE;
    std::vector<window_push_strct> read(records);
    bool usable = false;
    for (size_t i = 0; i < records; ++i) {
        unpack(bytes.data() + i * DESKTOP_RECORD_SIZE, read[i]);
        int32_t& slot = read[i].word[0];
        // A closed record also counts as usable, so a file of closed records closes every window.
        // A record naming another slot is turned into a closed one.
        if (slot == -1 || (slot == static_cast<int32_t>(i) && real_window(slot)))
            usable = true;
        else
            slot = -1;
    }
    if (!usable) {
        file_message_box({"Can't restore the desktop!", "The file KOVAD.CFG holds no usable",
                          "window record."});
        return 0;
    }
    if (got != DESKTOP_FILE_SIZE)
        std::fprintf(stderr, "KOVAD.CFG: %zu of %zu bytes; missing records left as they were\n",
                     got, DESKTOP_FILE_SIZE);
    // Only the first records entries of save_win are replaced; the later ones keep what an earlier
    // save put there.
    std::copy(read.begin(), read.end(), save_win);

    // Every window in use is taken out of its box, closed and sent to the back, so the reopened
    // windows start from the same state.
    for (mwindow* win : Window) {
        if (!win || win->state == WIN_NOT_IN_USE)
            continue;
        if (win->minimized)
            win->restore_from_box();
        win->set_active(WIN_CLOSED);
        win->focus_level = BACK_LEVEL;
    }
    bool lists_open = false;
    for (int i = 0; i < static_cast<int>(DESKTOP_RECORDS); ++i) {
        // real_window is checked again because entries beyond the file's records may be stale.
        if (save_win[i].word[0] == -1 || !real_window(i))
            continue;
        mwindow& win = *Window[i];
        rebuild_screen = 1;
        // The window is opened before apply_record, which expects it to be open already.
        win.set_active(WIN_OPEN);
        apply_record(win, save_win[i]);
        win.redraw_flag = 1;
        if (i == WIN_AIR_MISSIONS || i == WIN_SEA_MISSIONS || i == WIN_GROUND_MISSIONS)
            lists_open = true;
    }
    // Levels are settled only after every record is applied, so that the levels compared are the
    // saved ones.
    settle_levels();
    if (lists_open)
        reset_scanner_wins();
    Set_Mission_Globals();
    rebuild_screen = 1;
    set_help_context();
    return 1;
}
