// The kit's run-wide state: the mouse and key globals that every polling
// pass and modal loop fills, the cursor settings, the handles of the fonts
// and of the picture library, the sound switch and the diagnostics switch.
#pragma once

extern int mousex, mousey;           // last position
extern int mousebuts;                // held buttons: 1 left, 2 right, 3 both
extern int leftcount, rightcount;    // presses since the previous query
extern unsigned char key;            // ASCII of the last key, 0 for an extended key
extern unsigned char aux;            // extended code of the last key, 0 for ASCII
extern int mouse;                    // 1 once the mouse answered
extern int mouse_shape;              // 0 hourglass, 1 arrow
extern int mouse_stat;               // visibility last set
extern int mouse_ovrd;               // -1 always hidden, 1 always shown, 0 follow requests

extern int tiny, boldsys, regsys, helpsys;  // font handles
extern int imagehandle;              // picture library "dkova.dat", 0 when closed

// The size of the allocation about to be made, which the out-of-memory
// handler reports.
extern long mem_req;

extern int SoundOff;                 // 1 from the start; nothing clears it
extern int TEST;                     // idle diagnostics on (0 with "/NOTEST")
