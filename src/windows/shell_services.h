// What the window system and its files use of the shell and of the widget
// kit, declared by the names those parts give them. This header stands in for
// their own headers until they land; then it includes those instead.
#pragma once

// ---- Globals of the shell ----
extern int Global_Mode;               // 0 no mode, 1 campaign, 2 simulator mission
extern int command_ovrd;              // 1 when the command line chose the mode
extern int Global_Reserved_Sanctity;  // 0 as necessary, 1 freely, 2 never
extern int SoundOff;                  // 1 from the start; every sound is silent
extern int rebuild_screen;            // 1: the main loop rebuilds the desktop
extern int mousex, mousey, mousebuts, leftcount, rightcount;
extern unsigned char key, aux;
extern int mouse_ovrd;
extern int regsys, boldsys, tiny;     // font handles
extern int pcx_handle;                // the desktop picture's virtual buffer
extern char simfile[260];
extern char cmpn_time_str[];
extern int MAX_ZOOM_INT;
extern float MAX_ZOOMFACTOR;
extern long MAP_BUFFER_SIZE;
extern int alleg_clr[6];
extern int global_pref;

// ---- Shared helpers of the shell ----
int OK_Box(const char* const* lines, int count, int titled);
void beep();
[[noreturn]] void terminate_prog();
[[noreturn]] void abort_program(const char* text);
void corner_write(const char* text);
void set_mouse(int visible);
void mouse_to(int shape);
int get_free_spot();
void set_free_spot(int slot);
void reclaim_free_spot(int slot);
int set_help_context();
void Activate_Menu(int window, int state);
void flushkey();
int shift_pressed();
int shift_stat();
int LBP();
int RBP();
int BP();
int print3d(int x, int y, const char* text, int style, int colour);
int pcxhead(const char* name, char* header);
int loadpcx(const char* name, int flags);
int showpcx(const char* name, int flags);
int map_feature_dlg(int x, int y, int w, int h);
