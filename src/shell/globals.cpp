// Definitions of the shell's program-wide state, with the values they hold
// before start-up runs. Global_Mode, Global_Reserved_Sanctity and changes are
// defined with the plan's globals.
#include "shell/globals.h"

unsigned long start_mem = 0;
long MAP_BUFFER_SIZE = 477800;
int MAX_ZOOM_INT = 3;
float MAX_ZOOMFACTOR = 1.728f;
int TEST = 1;
int command_ovrd = 0;
int Exit_All = 0;
int old_mode = 3;
int imagehandle = 0;
int mouse = 0;
char* pcx_buffer = nullptr;
int pcx_handle = -1;
int tiny = 0, boldsys = 0, regsys = 0, helpsys = 0;
int alleg_clr[6] = {2, 40, 1, 15, 5, 44};
int BrightColor[7] = {15, 15, 15, 15, 15, 15, 15};
int DimColor[7] = {26, 26, 26, 26, 26, 26, 26};
char simfile[260] = "NONE";
char sim_brffile[260] = "";
int holdspot[NUM_WINDOWS] = {};
int dummyhandle = -1;
unsigned char dummybuffer[16] = {};
int low_mem_use = 0;

int mousex = 0, mousey = 0;
int mousebuts = 0;
int leftcount = 0, rightcount = 0;
unsigned char key = 0;
unsigned char aux = 0;
int rebuild_screen = 0;
int focus_levels[NUM_WINDOWS] = {};
int mouse_shape = 0;
int mouse_stat = 0;
int mouse_ovrd = -1;

int change_flag = 0;
int push_mis_qty = 0;
int rtn_2_kv = 0;

int SoundOff = 1;
int free_spot[NUM_WINDOWS] = {};
