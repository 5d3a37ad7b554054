// The commands behind the menu items, declared for the menu tables. The
// window items, the Window menu, "Rtn to KORVAN" and "Exit to DOS" are built
// in menu_commands.cpp; the others beside the subsystems they drive
// (campaign, simulator and advisor commands, Preferences).
// Every command returns -2 so that every menu level closes, except "Exit to
// DOS" when the user keeps the program running (0).
#pragma once

// File.
int menu_file_rtnkova();
int menu_file_pref();
int menu_file_2dos();
// Back to the simulator (File's row, Alt+E, the menu bar's Return box): the
// work is saved first, and the program ends only when every file was
// written; otherwise it returns, the program staying open, as a question
// that kept the files has said.
void return_to_simulator();
// Campaign.
int menu_cmpn_open();
// Whether the current folder holds a campaign file for Open Campaign to
// open; without one Open Campaign refuses and changes nothing.
bool campaign_to_open();
int menu_cmpn_save();
int menu_cmpn_rvt();
int menu_cmpn_bkp();
int menu_cmpn_rstr();
// Simulator.
int menu_sim_new();
int menu_sim_open();
int menu_sim_save();
int menu_sim_save_as();
int menu_sim_set_vict();
int menu_sim_gen_brf();
int menu_sim_edit_brf();
// Advisors.
int menu_adv_air();
int menu_adv_sea();
int menu_adv_grd();
int menu_adv_sply();
// Missions.
int menu_miss10();
int menu_miss11();
int menu_miss12();
int menu_miss13();
int menu_miss14();
int menu_miss15();
int menu_miss16();
// Theater.
int menu_thea_base();
int menu_thea_sply();
int menu_thea_tgts();
int menu_thea_occ();
int menu_thea_alli();
int menu_thea_vctry();
int menu_thea_oob();
// Window.
int menu_win_winlst();
int menu_win_save_dsktp();
int menu_win_restr_dsktp();
int menu_win_next();
int menu_win_close();
int menu_win_close_all();
// Help.
int menu_hlp_hlp();
int menu_hlp_about();
// Map display switches.
int f_map_img();
int f_map_sams();
int f_map_rdr();
int f_map_arflds();
int f_map_scl();
int f_map_prop();
int f_map_nfllw();

// 1 when the file reads as a simulator mission file: every line begins with
// a mission-file keyword (flak lines counted by their "FLAK" record), or an
// unknown word stands on a last line without a line end. 0 otherwise, or when
// the file cannot be read.
int sim_file_valid(const char* name);

// 1 when the configuration asks for UK spellings ("Theatre").
int uk_spellings();

// The window list: brings a chosen open window to the front. 1 when a
// window was brought to the front, else 0.
int Choose_Win_Dlg();
// The Help menu's topic list. Returns 1.
int help_index_dlg();
