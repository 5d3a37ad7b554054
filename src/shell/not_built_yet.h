// Services that the shell calls but that are not built yet. Each placeholder
// stands for exactly one named service of another part of the program, says
// on standard error that it is a PLACEHOLDER, and never fakes a result: it
// gives the answer its caller takes for "not done" (nothing saved, nothing
// read, nothing chosen). Replace each call by the real service when it lands,
// then delete its placeholder here.
#pragma once

// Writes "PLACEHOLDER: <what> is not built yet" to standard error.
void not_built_yet_note(const char* what);

// Raised and plain text of the widget kit: until it lands, the text is drawn
// flat in the colour the style would give its face.
void not_built_yet_print3d(int x, int y, const char* text, int style, int colour = 200);
// The message boxes: the lines go to standard error; the box answers 1 (OK)
// and the question box 0 (Cancel), the answer for "nothing done".
int not_built_yet_message_box(const char* const* lines, int count, int titled);
int not_built_yet_question_box(const char* const* lines, int count, int titled,
                               int yes_no_cancel, int help);

// The save sequence of the current mode: nothing is saved (-2, "refused").
int not_built_yet_save_files(int backup);
// The player-flight dialog: no flight chosen (-1).
int not_built_yet_Set_Player_AC_Dlg(int ask);
void not_built_yet_set_player_flight_zero();
// Whether the selected air flight can be the player's flight: not known, so
// the "Set Player Flight" button stays disabled (0).
int not_built_yet_player_flight_choosable();

// A menu command of a later issue: puts the menus away and closes every menu
// level (-2), doing nothing else.
int not_built_yet_menu_command(const char* name);

// The progress panel's frame (a titled Bevel and a sunken Panel of the
// widget kit): until the kit lands, a plain face with the title.
void not_built_yet_progress_frame(int x, int y, const char* title);
// The clearing of plan data whose tables are not built yet.
