/*
 * Defines the run-wide globals with their start values: the cursor is overridden to hidden (-1),
 * sound is off and diagnostics are on.
 */
#include "kit/kit_globals.h"

int mousex = 0, mousey = 0;
int mousebuts = 0;
int leftcount = 0, rightcount = 0;
unsigned char key = 0;
unsigned char aux = 0;
int mouse = 0;
int mouse_shape = 0;
int mouse_stat = 0;
int mouse_ovrd = -1;

int tiny = 0, boldsys = 0, regsys = 0, helpsys = 0;
int imagehandle = 0;

long mem_req = 0;

int SoundOff = 1;
int TEST = 1;
