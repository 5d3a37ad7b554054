// The main loop with its hot keys, the keyboard and cursor functions, the
// check of the windows' focus levels and bringing a window to the front.
#include "shell/mainloop.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "kit/helpers.h"
#include "shell/menu.h"
#include "shell/menu_commands.h"
#include "shell/modes.h"
#include "kit/screen.h"
#include "kit/msgbox.h"
#include "kit/help.h"
#include "windows/mwindow.h"
#include "model/lists.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "windows/help_context.h"
#include "shell/save_sequence.h"
#include "windows/stacking.h"

namespace {

// State of the loop kept across passes.
bool deferred_click = false;   // a click raised a window by a rebuild; pass it on after it
// The left presses up to this pass's read of the press count and up to its
// read of the held buttons, by running number (plat::press_serial).
uint64_t left_counted_to = 0, left_seen_to = 0;
// A click this pass took from a button that went down between those two
// reads: the running number of its press, which the next read counts; 0
// when there is none.
uint64_t late_press = 0;
bool low_mem_noted = false;    // a low-memory text has been written
long low_mem_value = 0;        // the free memory last written

constexpr long kLowMemory = 1000000;

bool is_open(int i)
{
    return Window[i] != nullptr && Window[i]->state == selected;
}

// A window that a click closed or minimised has left the stack: the
// windows behind it close up. True when it left.
bool closed_up_after(int w)
{
    const mwindow* W = Window[w];
    if (W->state == selected && !(W->minimized && W->focus_level == 17))
        return false;
    window_left(w);
    return true;
}

void wait_left_release()
{
    if (!mouse)
        return;
    wait_buttons_released(1);
}

void limit_mouse()
{
    fg_mouselim(1, fg_getmaxx(), 1, fg_getmaxy());
}

void trouble(const char* line1, const char* line2)
{
    beep();
    const char* lines[] = {"Trouble!", line1, line2};
    OK_Box(lines, line2 ? 3 : 2, 1);
}

// A click (a held button or a press since the last query). Returns true when
// it was handled.
bool handle_click()
{
    // The button went down after this pass read the press counts: the next
    // pass counts this press, which is this click and no new one. A button
    // held since an earlier pass has no such press.
    if (leftcount == 0 && (mousebuts & 1) && left_seen_to != left_counted_to)
        late_press = left_seen_to;
    if (leftcount > 0)
        mousebuts = 1;
    if (rightcount > 0)
        mousebuts = 2;
    fg_setpage(fg_getvpage());

    // The front window, when the click hit it.
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        if (!is_open(i) || Window[i]->focus_level != 1 || !Window[i]->hit(mousex, mousey))
            continue;
        const int code = Window[i]->react(0);
        if (code == 3 || code == 15)
            window_left(i);
        set_help_context();
        return true;
    }

    const int w = window_at(mousex, mousey);
    if (w < 0)
        return false;
    mwindow* W = Window[w];
    const int old_level = W->focus_level;

    if (W->clearview() && !W->minimized) {
        raise_window(*W);
        W->retitle();
        W->react(1);
        // The click that raised it may also have closed it.
        closed_up_after(w);
        wait_left_release();
        return true;
    }

    if (mwindow* front = front_window())
        front->retitle();
    W->focus_level = 1;
    set_help_context();
    if (w != 13)
        deferred_click = true;
    if (W->minimized)
        W->react(0);
    else
        rebuild_screen = 1;
    wait_left_release();
    push_back_above(*W, old_level);
    // A box whose close button was hit is gone again.
    closed_up_after(w);
    set_help_context();
    return true;
}

void menu_hot_key(int title)
{
    set_mouse(0);
    do_menu(title);
}

void convert_to_simulator()
{
    if (!cnvrt_cmpn_mis_2_sim()) {
        beep();
        const std::vector<std::string> told = conversion_trouble();
        std::vector<const char*> lines;
        for (const std::string& l : told)
            lines.push_back(l.c_str());
        OK_Box(lines.data(), static_cast<int>(lines.size()), 1);
    }
}

namespace scan = plat::scan;

// The hot keys. The main loop runs them from this table, and the open menus
// hand these same keys back to it, so that the two never differ.
constexpr main_loop_key kHotKeys[] = {
    {plat::ascii_key::CtrlS, 0, [] { save_files(0); }, false},
    {0, scan::AltF, [] { menu_hot_key(0); }, false},
    {0, scan::AltA, [] {
         if (Global_Mode != 2)
             menu_hot_key(1);
     }, false},
    {0, scan::AltM, [] { menu_hot_key(2); }, false},
    {0, scan::AltT, [] { menu_hot_key(3); }, false},
    {0, scan::AltW, [] { menu_hot_key(4); }, false},
    {0, scan::AltH, [] { menu_hot_key(5); }, false},
    {0, scan::AltE, [] { return_to_simulator(); }, false},
    {0, scan::AltX, [] {
         rtn_2_kv = 0;
         terminate_prog();
     }, false},
    {0, scan::F1, [] { file_help_screen(); }, true},
    {0, scan::F2, [] { save_files(0); }, false},
    {0, scan::F5, [] { Maximize_Window(); }, false},
    {0, scan::F6, [] { Rotate_Windows(1); }, false},
    {0, scan::AltF3, [] { Close_Window(); }, false},
    {0, scan::AltF5, [] { Minimize_Window(); }, false},
    {0, scan::AltF6, [] { Rotate_Windows(-1); }, false},
    {0, scan::AltF9, [] { print_mem(); }, false},
    {0, scan::AltF10, [] { delete_all_missions(1, 1); }, false},
    {0, scan::Alt6, convert_to_simulator, true},
    {0, scan::Alt7, [] {
         if (!screen_shot(0))
             trouble("The screen shot was not", "properly created.");
     }, true},
    {0, scan::Alt8, [] {}, false},
    {0, scan::Alt9, [] {}, false},
    {0, scan::Alt0, [] {
         Choose_Win_Dlg();
         wait_left_release();
     }, false},
};

const main_loop_key* find_hot_key(unsigned char k, unsigned char a)
{
    for (const main_loop_key& h : kHotKeys)
        if (h.key == k && (k != 0 || h.aux == a))
            return &h;
    return nullptr;
}

// The key in `key` and `aux`: a hot key of the table, else an ASCII key for
// the front window; any other extended key beeps. Returns true when the key
// was handled.
bool dispatch_key()
{
    bool handled = true;
    bool pass_on = false;
    if (const main_loop_key* h = find_hot_key(key, aux)) {
        h->run();
        pass_on = h->pass_on;
    } else if (key != 0) {
        handled = false;
        pass_on = true;
    } else {
        beep();
        flushkey();
    }

    if (pass_on) {
        if (mwindow* f = front_window()) {
            f->react(0);
            set_mouse(1);
            handled = true;
        }
    }
    return handled;
}

// Keys: returns true when a key was read and handled.
bool handle_keys()
{
    const int special = check_spcl_keys(&key, &aux);
    if (special != 0 && !fold_special_key(special, &key, &aux))
        key = 0;
    if (key == 0 && aux == 0)
        return false;
    return dispatch_key();
}

void idle_work()
{
    if (TEST == 1) {
        const int probe = fg_vbdefine(dummybuffer, 4, 4);
        if (probe > 29)
            corner_write("Gettin' close...");
        else if (probe == -1)
            corner_write("Out of Handles!");
        if (probe >= 0)
            fg_vbundef(probe);
        const long free_bytes = plat::free_memory();
        char text[64];
        if (free_bytes < kLowMemory && !low_mem_noted) {
            std::snprintf(text, sizeof text, "Memory Low: %ld", free_bytes);
            corner_write(text);
            low_mem_noted = true;
            low_mem_value = free_bytes;
        } else if (low_mem_noted && free_bytes != low_mem_value) {
            std::snprintf(text, sizeof text, "Memory Low: %ld", free_bytes);
            corner_write(text);
            low_mem_value = free_bytes;
            if (free_bytes >= kLowMemory)
                low_mem_noted = false;
        }
    }
    for (int i = 0; i < NUM_WINDOWS; ++i)
        if (Window[i] != nullptr)
            Window[i]->clear_buttons();
    if (!plat::heap_ok())
        terminate_prog("Heap is corrupted--MAIN LOOP");
    // Nothing to do: rest until input comes or the clock ticks on, so that
    // an idle program does not spin a processor.
    plat::rest_until_input();
}

}  // namespace

std::span<const main_loop_key> main_loop_hot_keys()
{
    return kHotKeys;
}

bool main_loop_hot_key(unsigned char k, unsigned char a)
{
    return find_hot_key(k, a) != nullptr;
}

bool fold_special_key(int code, unsigned char* k, unsigned char* a)
{
    if (code != 4 && code != 5)
        return false;
    *k = 0;
    *a = code == 4 ? scan::AltF6 : scan::Alt0;
    return true;
}

void read_key_folded(unsigned char* k, unsigned char* a)
{
    fg_intkey(k, a);
    // The modifiers the key came with: a menu reads keys between its other
    // polls, by when the modifier may have been let go.
    fold_special_key(special_key_code(plat::key_shift_state(), *k, *a), k, a);
}

void main_loop_reset()
{
    deferred_click = false;
    late_press = 0;
    left_counted_to = left_seen_to = 0;
    low_mem_noted = false;
    low_mem_value = 0;
}

void main_loop_pass()
{
    plat::note_event(plat::kEventMainLoop);
    fg_mousebut(1, &leftcount, nullptr, nullptr);
    left_counted_to = plat::press_serial(1);
    fg_mousebut(2, &rightcount, &mousex, &mousey);
    // The presses counted now are the latest leftcount ones; the one the last
    // pass took a click from is not counted again (when a dialog's own read
    // took it meanwhile, it is not among them).
    if (late_press != 0 && late_press <= left_counted_to &&
        late_press > left_counted_to - static_cast<uint64_t>(leftcount))
        --leftcount;
    late_press = 0;
    if (mouse_shape == 0)
        mouse_to(1);
    limit_mouse();
    key = 0;
    aux = 0;

    // The window's close button asks for the way out that "Exit to DOS" takes.
    if (plat::take_close_request())
        menu_file_2dos();

    if (Global_Mode == 1 && change_flag == 0) {
        for (int c : changes)
            if (c != 0)
                change_flag = 1;
    }
    // Save Campaign only while there is a campaign to save.
    if (Global_Mode == 1)
        set_active(6, 1, cmpn_loaded != 0 ? active : inactive);

    if (rebuild_screen) {
        screen_rebuild();
        reread_foci();
        if (deferred_click) {
            // The click that raised the window may close or minimise it.
            if (mwindow* f = front_window()) {
                f->react(0);
                closed_up_after(f->win_number);
            }
            wait_left_release();
            deferred_click = false;
        }
    }

    limit_mouse();
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    bool handled = false;
    set_mouse(1);
    fg_mousepos(&mousex, &mousey, &mousebuts);
    left_seen_to = plat::press_serial(1);

    if (mousey <= 4) {
        set_mouse(0);
        do_menu(-1);
        handled = true;
    } else if (mousebuts != 0 || leftcount != 0 || rightcount != 0) {
        handled = handle_click();
    }
    const bool keys_read = !handled;
    if (!handled)
        handled = handle_keys();
    // A hot key typed in the open menus closed them and waits here: its
    // command runs as it does wherever else the pointer rests. A menu that
    // command opens may hand on the next one.
    while (take_bar_hot_key(&key, &aux))
        dispatch_key();
    if (!handled)
        idle_work();
    else if (plat::mouse_buttons() != 0 && !rebuild_screen) {
        // A button held on: a held repeat's next step, a drag's next move or
        // the release comes with the clock or with input; rest until then.
        // A pass that a click took read no keys, and a click on a part of a
        // window's frame that does nothing drops none, so it rests also
        // while a key waits: a pass without the click reads the key.
        if (keys_read)
            plat::rest_until_input();
        else
            plat::rest_reading_no_keys();
    }
}

void main_loop()
{
    for (;;)
        main_loop_pass();
}
