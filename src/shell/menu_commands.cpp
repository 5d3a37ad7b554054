// The commands behind the menu items. Every command first puts the menus
// away (Hide_Menu) and returns -2 so that every menu level closes.
#include "shell/menu_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "files/desktop_file.h"
#include "files/mission_file.h"
#include "files/tokenizer.h"
#include "platform/dos.h"
#include "shell/globals.h"
#include "kit/helpers.h"
#include "shell/mainloop.h"
#include "shell/menu.h"
#include "shell/modes.h"
#include "kit/help.h"
#include "kit/msgbox.h"
#include "windows/mwindow.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "model/lists.h"
#include "shell/save_sequence.h"
#include "windows/map_features.h"
#include "windows/map_settings.h"
#include "windows/stacking.h"

namespace {

int toggle(int window, bool move_mouse)
{
    Hide_Menu();
    Toggle_Window(window);
    if (move_mouse)
        movemouse_rel(0, 10);
    return -2;
}

}  // namespace

// Returns 1 when every checked line starts with a known word, and 0 when the file cannot be
// opened, a line overflows the buffer, or an unknown first word ends a line that has a line end. A
// FLAK line makes the shown number of following lines go unchecked: "FLAK 3" skips the next three
// lines whatever they hold.
int sim_file_valid(const char* name)
{
    // The match is a substring test on the first word, so ";" accepts any first word holding a
    // semicolon and "WAYPOINT" also accepts "WAYPOINTS".
    static const char* const keywords[] = {
        ";",          "COMPLETION", "CONDITION", "NUM_MISSIONS", "WORLD_STATUS",
        "MISSION",    "GROUP",      "3DP",        "WP_ROUTE",  "WAYPOINT",     "TARGET",
        "PYLON",      "FLIGHT",     "ATTACK_PATTERN", "ATTACK_ROUTE", "ATTACK_NODE", "PIL",
        "LEAD",       "TWO",        "THREE",      "FOUR",      "FIVE",         "SIX",
        "NUM_BASES",  "TIMESLOT",   "BASE",
    };
    FILE* f = plat::open_existing(name != nullptr ? name : "", "rb");
    if (f == nullptr)
        return 0;
    int result = 1;
    int skip = 0;
    // Room for a line of MAX_FILE_LINE characters, its '\n' and the terminator.
    char line[MAX_FILE_LINE + 2];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        const size_t n = std::strlen(line);
        const bool has_end = n > 0 && line[n - 1] == '\n';
        // No line end before end of file means fgets stopped because the buffer filled.
        if (!has_end && !std::feof(f)) {
            // Longer than any line a mission file holds.
            result = 0;
            break;
        }
        // Lines counted down here are the ones announced by the last FLAK line.
        if (skip > 0) {
            --skip;
            continue;
        }
        // The simulator's files end their lines with CR LF; the CR is not
        // part of any word.
        std::string text(line);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        // ssplit takes a char*, so it gets a writable, terminated copy of the line without CRs.
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        char* words[64];
        const int count = ssplit(buffer.data(), words, 64);
        const char* first = words[0];
        // An empty line: the first word is only the line end.
        bool known = std::strcmp(first, "\n") == 0;
        for (const char* k : keywords)
            if (!known && std::strstr(first, k) != nullptr) {
                known = true;
                break;
            }
        if (known)
            continue;
        if (std::strstr(first, "FLAK") != nullptr) {
            // A missing or non-numeric count gives 0 skipped lines, and a negative one is clamped
            // to 0.
            skip = count > 1 ? std::atoi(words[1]) : 0;
            if (skip < 0)
                skip = 0;
            continue;
        }
        // An unknown word: acceptable only on a last line without a line end.
        result = has_end ? 0 : 1;
        break;
    }
    std::fclose(f);
    return result;
}

int uk_spellings()
{
    return (File_Config.flags0 & CFG0_UK_SPELLING) ? 1 : 0;
}

// ---- File ------------------------------------------------------------------------

int menu_file_rtnkova()
{
    Hide_Menu();
    // If saving fails the shell keeps running, but -2 still closes every menu.
    return_to_simulator();
    return -2;
}

void return_to_simulator()
{
    if (save_files_to_fly() < 1)
        return;
    // 1 here and 0 in menu_file_2dos tell terminate_prog's caller which way out was taken.
    rtn_2_kv = 1;
    terminate_prog();
}

// Also the way out of the window's close button.
int menu_file_2dos()
{
    Hide_Menu();
    // change_flag keeps the result of work_pending for code outside this function.
    change_flag = work_pending();
    if (change_flag == 1) {
        beep();
        // The mouse shape is set to 1 for the box and put back afterwards.
        const int shape = mouse_shape;
        mouse_to(1);
        const char* lines[] = {"Changes Made!", "Do you want to save before exiting?"};
        // 0 stays in the shell; 1 saves first and stays if that fails; any other answer exits
        // without saving.
        const int answer = OK_Cancel_Box(lines, 2, 1, 1, -1);
        mouse_to(shape);
        if (answer == 0)
            return 0;
        if (answer == 1) {
            if (save_files_to_leave() < 1)
                return 0;
        }
    }
    rtn_2_kv = 0;
    terminate_prog();
}

// ---- Campaign and Simulator ----------------------------------------------------------

int menu_cmpn_rvt()
{
    Hide_Menu();
    testbox("Revert Dialog");
    return -2;
}

// ---- Advisors --------------------------------------------------------------------------

// ---- Missions and Theater: one window each ------------------------------------------------

int menu_miss10() { return toggle(3, true); }
// Each of these handlers toggles one window by its number and moves the mouse 10 down.
int menu_miss11() { return toggle(5, true); }
int menu_miss12() { return toggle(4, true); }
int menu_miss13() { return toggle(0, true); }
int menu_miss14() { return toggle(6, true); }
int menu_miss15() { return toggle(2, true); }
int menu_miss16() { return toggle(1, true); }
int menu_thea_base() { return toggle(9, true); }
int menu_thea_sply() { return toggle(12, true); }
int menu_thea_tgts() { return toggle(11, true); }
int menu_thea_occ() { return toggle(13, true); }
int menu_thea_alli() { return toggle(10, true); }
int menu_thea_vctry() { return toggle(14, true); }
// Passes false, so this one leaves the mouse where it was.
int menu_thea_oob() { return toggle(15, false); }

// ---- Window ------------------------------------------------------------------------------

int menu_win_winlst()
{
    Hide_Menu();
    Choose_Win_Dlg();
    return -2;
}

int menu_win_save_dsktp()
{
    Hide_Menu();
    Save_Desktop();
    return -2;
}

int menu_win_restr_dsktp()
{
    Hide_Menu();
    // Without a saved desktop there is nothing to restore: the user is told
    // so, rather than left wondering why nothing happened.
    if (!desktop_saved()) {
        beep();
        const char* lines[] = {"No Saved Desktop!", "There is no saved desktop (KOVAD.CFG)",
                               "in this folder. Arrange the windows,", "then choose Window, Save Desktop."};
        OK_Box(lines, 4, 1);
        // Set after the box so the screen is rebuilt once it is gone.
        rebuild_screen = 1;
        return -2;
    }
    Restore_Desktop();
    return -2;
}

int menu_win_next()
{
    Hide_Menu();
    Rotate_Windows(1);
    return -2;
}

int menu_win_close()
{
    Hide_Menu();
    Close_Window();
    return -2;
}

int menu_win_close_all()
{
    Hide_Menu();
    Close_All_Windows();
    return -2;
}

// ---- Help and the map switches -----------------------------------------------------------

int menu_hlp_hlp()
{
    Hide_Menu();
    help_index_dlg();
    return -2;
}

// ---- The Theatre Map's display switches ----------------------------------------------

namespace {

// Steps the field of mapo under mask by one, wrapping from its top value to 0.
int step_map_field(unsigned short mask, int shift, int top)
{
    // With top 3 the field runs 0, 1, 2, 3, 0; the picture field (top 7) runs 0 to 7.
    int v = (mapo & mask) >> shift;
    v = v >= top ? 0 : v + 1;
    // Masking after the shift keeps the new value inside its field, leaving the other bits of mapo
    // untouched.
    mapo = static_cast<unsigned short>((mapo & ~mask) | ((v << shift) & mask));
    return 1;
}

// Toggles a bit of mapo and copies it into File_Config byte 1.
int toggle_map_bit(unsigned short bit, uint8_t config_bit)
{
    // Keeps the bit in mapo and its copy in File_Config.flags1 equal, so the choice outlives the
    // dialog.
    mapo ^= bit;
    if (mapo & bit)
        File_Config.flags1 |= config_bit;
    else
        File_Config.flags1 = static_cast<uint8_t>(File_Config.flags1 & ~config_bit);
    return 1;
}

}  // namespace

int f_map_img() { return step_map_field(MAPO_PICTURE_MASK, 0, 7); }
int f_map_sams() { return step_map_field(MAPO_SAMS_MASK, MAPO_SAMS_SHIFT, 3); }
int f_map_rdr() { return step_map_field(MAPO_RADAR_MASK, MAPO_RADAR_SHIFT, 3); }
int f_map_arflds()
{
    // Unlike the two switches below, this bit is not copied into File_Config.
    mapo ^= MAPO_SITES;
    return 1;
}
int f_map_scl() { return step_map_field(MAPO_SCALE_MASK, MAPO_SCALE_SHIFT, 3); }
int f_map_prop() { return toggle_map_bit(MAPO_ICON_PROPS, CFG1_ICON_PROPS); }
int f_map_nfllw() { return toggle_map_bit(MAPO_AUTO_FOLLOW, CFG1_AUTO_FOLLOW); }

// Returns 2 when the picture changed or SAMs, scale or radar changed to a nonzero value, 1 when
// only another watched bit changed (SAMs switched off, say), and 0 when nothing changed.
int map_feature_dlg(int x, int y, int w, int)
{
    // File_Config is the source of these two bits; whatever mapo held for them is replaced.
    mapo = static_cast<unsigned short>(mapo & ~(MAPO_AUTO_FOLLOW | MAPO_ICON_PROPS));
    if (File_Config.flags1 & CFG1_AUTO_FOLLOW)
        mapo |= MAPO_AUTO_FOLLOW;
    if (File_Config.flags1 & CFG1_ICON_PROPS)
        mapo |= MAPO_ICON_PROPS;
    const unsigned short before = mapo;
    // The menu hangs from the window's right side: for x 100 and w 300 its items span 286 to 362.
    flex_x1 = x + w - 114;
    flex_x2 = x + w - 38;
    for (cmd& c : mapmenu) {
        c.x1 = flex_x1;
        c.x2 = flex_x2;
    }
    auto mark = [](bool on) { return on ? selected : active; };
    // Item 0 steps the picture through its values and never shows a mark.
    mapmenu[0].state = active;
    mapmenu[1].state = mark((mapo & MAPO_SAMS_MASK) != 0);
    mapmenu[2].state = mark((mapo & MAPO_RADAR_MASK) != 0);
    mapmenu[3].state = mark((mapo & MAPO_SITES) != 0);
    mapmenu[4].state = mark((mapo & MAPO_SCALE_MASK) != 0);
    mapmenu[5].state = mark((mapo & MAPO_ICON_PROPS) != 0);
    mapmenu[6].state = mark((mapo & MAPO_AUTO_FOLLOW) != 0);
    // Bar -1 runs the cascade without the bar; its return value is ignored and the outcome is read
    // back from mapo.
    cascading_menu(mapmenu, -1, 7, flex_x1, y - 1);

    auto changed = [&](unsigned short mask) { return (mapo & mask) != (before & mask); };
    if (changed(MAPO_SAMS_MASK) && (mapo & MAPO_SAMS_MASK) != 0)
        return 2;
    if (changed(MAPO_SCALE_MASK) && (mapo & MAPO_SCALE_MASK) != 0)
        return 2;
    if (changed(MAPO_RADAR_MASK)) {
        // Radar stepping reaches 3, which is folded back to 0 here, so after the dialog radar only
        // holds 0, 1 or 2; going from 2 to 3 reads as switched off and falls through to the final
        // check.
        if (((mapo & MAPO_RADAR_MASK) >> MAPO_RADAR_SHIFT) == 3)
            mapo = static_cast<unsigned short>(mapo & ~MAPO_RADAR_MASK);
        if ((mapo & MAPO_RADAR_MASK) != 0)
            return 2;
    }
    if (changed(MAPO_PICTURE_MASK))
        return 2;
    const unsigned short watched = MAPO_PICTURE_MASK | MAPO_SAMS_MASK | MAPO_RADAR_MASK | MAPO_SCALE_MASK |
                                   MAPO_SITES | MAPO_ICON_PROPS | MAPO_AUTO_FOLLOW;
    // Catches changes the checks above let through, such as a field switched off or a site, icon
    // or follow toggle.
    return (mapo & watched) != (before & watched) ? 1 : 0;
}
