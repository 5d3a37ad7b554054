// What the window system and its files use of the shell and of the widget
// kit, declared by the names those parts give them. This header stands in for
// their own headers until they land; then it includes those instead.
#pragma once

#include "shell/globals.h"

// Owned by the window contents.
extern int global_pref;  // medium of the route last selected: 0 air, 1 ground, 2 sea

// ---- Shared helpers of the shell ----
int OK_Box(const char* const* lines, int count, int titled);
void beep();
[[noreturn]] void terminate_prog();
[[noreturn]] void terminate_prog(const char* message);
[[noreturn]] void abort_program(const char* text);
void corner_write(const char* text);
void set_mouse(int visible);
void mouse_to(int shape);
int get_free_spot();
void set_free_spot(int slot);
void reclaim_free_spot(int slot);
int set_help_context();
void Activate_Menu(int window, menu_active state);
void flushkey();
int shift_pressed();
int shift_stat();
int LBP();
int RBP();
int BP();
int print3d(int x, int y, const char* text, int style);               // colour 200
int print3d(int x, int y, const char* text, int style, int colour);
int pcxhead(const char* name, char* header);
int loadpcx(const char* name, int flags);
int showpcx(const char* name, int flags);
int map_feature_dlg(int x, int y, int w, int h);
