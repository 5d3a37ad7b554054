// Services that the shell calls but that are not built yet. Each placeholder
// stands for exactly one named service of another part of the program, says
// on standard error that it is a PLACEHOLDER, and never fakes a result: it
// gives the answer its caller takes for "not done" (nothing saved, nothing
// read, nothing chosen). Replace each call by the real service when it lands,
// then delete its placeholder here.
#pragma once

// The message boxes and the help context have landed; code that reached them
// through this header still does.
#include "shell/ui/help.h"
#include "shell/ui/msgbox.h"
#include "windows/map_features.h"

// Writes "PLACEHOLDER: <what> is not built yet" to standard error.
void not_built_yet_note(const char* what);

// The save sequence of the current mode: nothing is saved (-2, "refused").
// A test may put a stand-in of its own in save_files_test_stand_in.
int not_built_yet_save_files(int backup);
extern int (*save_files_test_stand_in)(int backup);
// The player-flight dialog: no flight chosen (-1).
int not_built_yet_Set_Player_AC_Dlg(int ask);
void not_built_yet_set_player_flight_zero();
// Whether the selected air flight can be the player's flight: not known, so
// the "Set Player Flight" button stays disabled (0).
int not_built_yet_player_flight_choosable();

// A menu command of a later issue: puts the menus away and closes every menu
// level (-2), doing nothing else.
int not_built_yet_menu_command(const char* name);
// The campaign-to-simulator conversion: not converted (0).
int not_built_yet_cnvrt_cmpn_mis_2_sim();

// Services that other parts of the program call by their own names and that
// are not built yet. Each is defined alone in a file of its own
// (placeholder_*.cpp) so that the real one replaces it by deleting that file.
// PLACEHOLDER: the map window's display-switch menu; nothing changes (0).
int map_feature_dlg(int x, int y, int w, int h);
