// The commands behind the menu items. Every command first puts the menus
// away (Hide_Menu) and returns -2 so that every menu level closes.
#include "shell/menu_commands.h"

#include "files/config_file.h"
#include "files/desktop_file.h"
#include "shell/globals.h"
#include "shell/helpers.h"
#include "shell/mainloop.h"
#include "shell/menu.h"
#include "shell/modes.h"
#include "shell/not_built_yet.h"
#include "windows/mwindow.h"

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

int uk_spellings()
{
    return (File_Config.flags0 & CFG0_UK_SPELLING) ? 1 : 0;
}

int not_built_yet_menu_command(const char* name)
{
    Hide_Menu();
    not_built_yet_note(name);
    return -2;
}

// ---- File ------------------------------------------------------------------------

int menu_file_rtnkova()
{
    Hide_Menu();
    if (not_built_yet_save_files(0) < 1)
        return -2;
    rtn_2_kv = 1;
    terminate_prog();
}

int menu_file_pref() { return not_built_yet_menu_command("Config_Dlg (Preferences...)"); }

// Also the way out of the window's close button.
int menu_file_2dos()
{
    Hide_Menu();
    change_flag = 0;
    for (int c : changes)
        if (c != 0)
            change_flag = 1;
    if (change_flag == 1) {
        beep();
        const int shape = mouse_shape;
        mouse_to(1);
        const char* lines[] = {"Changes Made!", "Do you want to save before exiting?"};
        const int answer = not_built_yet_question_box(lines, 2, 1, 1, -1);
        mouse_to(shape);
        if (answer == 0)
            return 0;
        if (answer == 1 && not_built_yet_save_files(0) < 1)
            return 0;
    }
    rtn_2_kv = 0;
    terminate_prog();
}

// ---- Campaign and Simulator ----------------------------------------------------------

int menu_cmpn_open() { return not_built_yet_menu_command("Open Campaign"); }
int menu_cmpn_save() { return not_built_yet_menu_command("Save Campaign"); }
int menu_cmpn_rvt() { return not_built_yet_menu_command("Revert Campaign"); }
int menu_cmpn_bkp() { return not_built_yet_menu_command("Backup Campaign..."); }
int menu_cmpn_rstr() { return not_built_yet_menu_command("Restore Campaign..."); }
int menu_sim_new() { return not_built_yet_menu_command("New Simulation"); }
int menu_sim_open() { return not_built_yet_menu_command("Open Simulation..."); }
int menu_sim_save() { return not_built_yet_menu_command("Save Simulation"); }
int menu_sim_save_as() { return not_built_yet_menu_command("Save Simulation As..."); }
int menu_sim_set_vict() { return not_built_yet_menu_command("Set Victory Conditions..."); }
int menu_sim_gen_brf() { return not_built_yet_menu_command("Generate Briefing"); }
int menu_sim_edit_brf() { return not_built_yet_menu_command("Edit Briefing..."); }

// ---- Advisors --------------------------------------------------------------------------

int menu_adv_air() { return not_built_yet_menu_command("the air advisor"); }
int menu_adv_sea() { return not_built_yet_menu_command("the sea advisor"); }
int menu_adv_grd() { return not_built_yet_menu_command("the ground advisor"); }
int menu_adv_sply() { return not_built_yet_menu_command("the supply advisor"); }

// ---- Missions and Theater: one window each ------------------------------------------------

int menu_miss10() { return toggle(3, true); }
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
int menu_thea_oob() { return toggle(15, false); }

// ---- Window ------------------------------------------------------------------------------

int menu_win_winlst() { return not_built_yet_menu_command("Choose_Win_Dlg (the window list)"); }

int menu_win_save_dsktp()
{
    Hide_Menu();
    Save_Desktop();
    return -2;
}

int menu_win_restr_dsktp()
{
    Hide_Menu();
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

int menu_hlp_hlp() { return not_built_yet_menu_command("help_index_dlg"); }
int menu_hlp_about() { return not_built_yet_menu_command("About_Dialog"); }
int f_map_img() { return not_built_yet_menu_command("map_feature_dlg: Map"); }
int f_map_sams() { return not_built_yet_menu_command("map_feature_dlg: SAMs"); }
int f_map_rdr() { return not_built_yet_menu_command("map_feature_dlg: Radar"); }
int f_map_arflds() { return not_built_yet_menu_command("map_feature_dlg: Sites"); }
int f_map_scl() { return not_built_yet_menu_command("map_feature_dlg: Scale"); }
int f_map_prop() { return not_built_yet_menu_command("map_feature_dlg: Icn Prpties"); }
int f_map_nfllw() { return not_built_yet_menu_command("map_feature_dlg: Auto-Follow"); }
