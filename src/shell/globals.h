// The program-wide state of the shell: start-up values, the mouse and key
// globals that every modal loop fills, the redraw request, the unsaved-work
// counters, the program mode and the handles of the fonts and pictures that
// start-up loads. Everything here lives for the whole run.
//
// The plan's own globals (missions, selections, counts) live with the plan
// model; the window objects and the configuration block live with the window
// system and the configuration file.
#pragma once

#include <cstdint>

// State of a menu item, and of a window (1 open, 0 closed, -1 not in use).
enum menu_active : int32_t {
    inactive = -1,  // disabled, greyed; a window: not in use
    active = 0,     // enabled; a window: closed
    selected = 1,   // enabled and marked; a window: open
};

constexpr int NUM_WINDOWS = 17;

// ---- Start-up -------------------------------------------------------------------
extern unsigned long start_mem;      // free memory at entry
extern long MAP_BUFFER_SIZE;         // Theatre Map zoom buffer, from the memory band
extern int MAX_ZOOM_INT;             // zoom steps of 1.2 allowed
extern float MAX_ZOOMFACTOR;         // 1.2 to the power MAX_ZOOM_INT
extern int TEST;                     // idle diagnostics on (0 with "/NOTEST")
extern int Global_Mode;              // 0 no mode, 1 campaign, 2 simulator mission
extern int command_ovrd;             // 1: the command line chose the mode
extern int Global_Reserved_Sanctity; // reserve policy: 0 as necessary, 1 freely, 2 never
extern int Exit_All;
extern int old_mode;                 // video mode found at entry
extern int imagehandle;              // picture library "dkova.dat", 0 when closed
extern int mouse;                    // 1 once the mouse answered
extern char* pcx_buffer;             // desktop picture "korvann.pcx"
extern int pcx_handle;               // its virtual buffer
extern int tiny, boldsys, regsys, helpsys;  // font handles
extern int alleg_clr[6];             // map colour of each side
extern int BrightColor[7];
extern int DimColor[7];
extern char simfile[260];            // current simulator mission file, "NONE" when none
extern char sim_brffile[260];        // last briefing name from the configuration
extern int holdspot[NUM_WINDOWS];  // -1 after start-up
extern int dummyhandle;              // 4 x 4 probe buffer of the idle check
extern unsigned char dummybuffer[16];
extern int low_mem_use;

// ---- Mouse, keys and redraws (filled by every pass and modal loop) --------------
extern int mousex, mousey;           // last position
extern int mousebuts;                // held buttons: 1 left, 2 right, 3 both
extern int leftcount, rightcount;    // presses since the previous query
extern unsigned char key;            // ASCII of the last key, 0 for an extended key
extern unsigned char aux;            // extended code of the last key, 0 for ASCII
extern int rebuild_screen;           // 1: the next pass redraws the desktop
extern int focus_levels[NUM_WINDOWS];
extern int mouse_shape;              // 0 hourglass, 1 arrow
extern int mouse_stat;               // visibility last set
extern int mouse_ovrd;               // -1 always hidden, 1 always shown, 0 follow requests

// ---- Unsaved work and the way out -------------------------------------------------
extern int change_flag;              // any of changes[] not 0
extern int changes[15];
extern int push_mis_qty;             // missions after the last mission-file read
extern int rtn_2_kv;                 // the end returns to the simulator

// ---- Shared helpers ---------------------------------------------------------------
extern int SoundOff;                 // 1 from the start; nothing clears it
extern int free_spot[NUM_WINDOWS];   // 1 where a minimised-window slot is taken
