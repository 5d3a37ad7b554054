// The program's own run-wide state: start-up values, the unsaved-work flag
// and the way out. Everything here lives for the whole run.
//
// The kit's input, font and picture-library globals are in
// kit/kit_globals.h; the redraw request in kit/requests.h; the
// window system's (the focus levels among them) in windows/; the plan's own
// globals (mode, missions, selections, counts, change counters) with the plan
// model.
#pragma once

#include "windows/mwindow.h"

// ---- Start-up -------------------------------------------------------------------
extern unsigned long start_mem;      // free memory at entry
extern int Exit_All;
extern int old_mode;                 // video mode found at entry
extern char* pcx_buffer;             // desktop picture "korvann.pcx"
extern int BrightColor[7];
extern int DimColor[7];
extern char sim_brffile[260];        // last briefing name from the configuration
extern int holdspot[NUM_WINDOWS];    // -1 after start-up
extern int dummyhandle;              // 4 x 4 probe buffer of the idle check
extern unsigned char dummybuffer[16];
extern int low_mem_use;

// ---- Unsaved work and the way out -------------------------------------------------
extern int change_flag;              // any of changes[] not 0
extern int rtn_2_kv;                 // the end returns to the simulator
