// The menu bar along the top edge of the screen, its drop-down menus and the
// cascading menus that hang off items, with the window-stacking operations
// that the menu commands use and the setters of item states.
//
// Each menu level runs its own modal loop and talks to the level above through
// small return codes: -2 a command ran and every menu must close; -1 nothing
// to choose or an unrecognised key; 27 Esc; 75 Left arrow (from a cascade also
// a click inside its parent drop-down); 77 Right arrow; 40 a click outside the
// menu; 0..5 a click on that bar title; bar index + 20 a command ran and
// returned something else.
#pragma once

#include "files/player_flight_file.h"

class flight;

#include "shell/globals.h"
#include "kit/requests.h"

// One menu item.
struct cmd {
    int (*handler)();      // the item's command, or the opener of a deeper menu
    const char* text;      // not owned
    int x1, x2;            // extent of the bar title the item belongs to
    int next, prev;        // ring of items in array order
    menu_active state;
    int has_submenu;       // 1 when the handler opens a cascading menu
};

// The menus, filled at start-up by init_menus().
extern cmd main_menu[6];   // bar titles
extern cmd menu0[5];       // File
extern cmd menu0a[5];      // Campaign (cascade of File)
extern cmd menu0b[7];      // Simulator (cascade of File)
extern cmd menu1[4];       // Advisors
extern cmd menu2[7];       // Missions
extern cmd menu3[7];       // Theater
extern cmd menu4[6];       // Window
extern cmd menu5[2];       // Help
extern cmd mapmenu[7];     // map display switches

// Module state.
extern int main_option;    // current bar title, -1 over the return box
extern int redraw;         // 1: a drop-down draws its frame and items
extern int redraw_casc;    // the same for the cascade
extern int flex_x1, flex_x2;
extern int xlimit, ylimit;
extern int mouse_limits[9];
struct menu_rect {
    int left, top, right, bottom;
};
extern menu_rect ver, cas, parent_menu;

// Start-up filling: every item enabled, the map menu placed at flex_x1/x2.
void init_menus();

// Menu levels.
int do_menu(int start);                    // -1 mouse route, 0..5 keyboard route
// A hot key of the main loop typed on the bar, in one of its drop-downs and
// cascades, or in a menu that runs without the bar (the map window's),
// closes every menu (do_menu returns 1 from the bar, -2 from a menu below
// it; the map window's menu -2) and waits here for the loop to run it:
// true, with the key, once.
bool take_bar_hot_key(unsigned char* key, unsigned char* aux);
int horizontal_menu(cmd* bar, int count, int highlight);
int vertical_menu(cmd* menu, int bar, int count);
int cascading_menu(cmd* menu, int bar, int count, int x, int y);
int Hide_Menu(int both);
int Hide_Menu();

// Bar handlers and the two cascading File items.
int submenu0();
int submenu1();
int submenu2();
int submenu3();
int submenu4();
int submenu5();
int menu_file_cmpn();
int menu_file_sim();


// Item states.
int set_active(int item, menu_active state);
int set_active(int menu, int item, menu_active state);

// Text and mouse functions of the menu module.
void put_fgstring(const char* text, int x, int y, int style);
char first_nonblank(const char* text);
void wait_for_mouse_buttons();
void movemouse_rel(int dx, int dy);

// The mark of a state-1 item, 9 x 9, bottom row first.
extern const unsigned char* const diamond_dim;
extern const unsigned char* const diamond_bright;
