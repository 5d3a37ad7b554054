// Definitions of the program's run-wide state, with the values they hold
// before start-up runs, and of the redraw request.
#include "shell/globals.h"

#include "kit/requests.h"
#include "windows/mwindow.h"

unsigned long start_mem = 0;
int Exit_All = 0;
int old_mode = 3;
char* pcx_buffer = nullptr;
int BrightColor[7] = {15, 15, 15, 15, 15, 15, 15};
int DimColor[7] = {26, 26, 26, 26, 26, 26, 26};
char sim_brffile[260] = "";
int holdspot[NUM_WINDOWS] = {};
int dummyhandle = -1;
unsigned char dummybuffer[16] = {};
int low_mem_use = 0;

int rebuild_screen = 0;

int change_flag = 0;
int rtn_2_kv = 0;
