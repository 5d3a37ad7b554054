// What the window system and its files use of the shell and of the widget
// kit. The parts that have landed come from their own headers; the few that
// have not are declared here by the names their Parts give them.
#pragma once

#include "shell/globals.h"
#include "shell/helpers.h"
#include "shell/mainloop.h"
#include "shell/pictures.h"
#include "shell/screen.h"
#include "shell/ui/widget.h"

// Owned by the window contents.
extern int global_pref;  // medium of the route last selected: 0 air, 1 ground, 2 sea

// ---- Not landed yet: message box, orderly ends, help context, menu marks ----
int OK_Box(const char* const* lines, int count, int titled);
[[noreturn]] void terminate_prog();
[[noreturn]] void terminate_prog(const char* message);
[[noreturn]] void abort_program(const char* text);
int set_help_context();
void Activate_Menu(int window, menu_active state);
int map_feature_dlg(int x, int y, int w, int h);
