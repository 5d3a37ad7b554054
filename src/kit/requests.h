// The few calls that code on every floor makes to the floors above it: the
// redraw requests to the windows, the menu item state, the program's fatal
// end and the Theatre Map's large buffer. Each is declared here once; the
// comment names the file that defines it.
#pragma once

#include <cstdint>
#include <initializer_list>

// State of a menu item, and of a window (1 open, 0 closed, -1 not in use).
enum menu_active : int32_t {
    inactive = -1,  // disabled, greyed; a window: not in use
    active = 0,     // enabled; a window: closed
    selected = 1,   // enabled and marked; a window: open
};

// Window kinds: a window's number in the window table, which the redraw
// requests take.
enum window_kinds {
    WIN_THEATRE_MAP = 0,
    WIN_PROFILE = 1,
    WIN_ARMAMENTS = 2,
    WIN_AIR_MISSIONS = 3,
    WIN_SEA_MISSIONS = 4,
    WIN_GROUND_MISSIONS = 5,
    WIN_FLIGHT_CONTROL = 6,
    WIN_AIR_BASE = 9,
    WIN_ALLIANCES = 10,
    WIN_SITE_STATUS = 11,
    WIN_SUPPLY = 12,
    WIN_OCCUPATION = 13,
    WIN_VICTORY = 14,
    WIN_ORDER_OF_BATTLE = 15,
};

// Defined in windows/window_manager.cpp.
// Marks one window for redrawing (a mission list at the front, or the window
// named by `except`, is not marked); 1 when it is open and not minimised.
int Narrowcast(int window, int except = 0);
// Marks each of the windows and, when any of them is open and not
// minimised, asks for the desktop to be rebuilt; 1 when one is.
int Narrowcast(std::initializer_list<int> windows);
// Marks every window and rebuilds the whole desktop at once.
int Broadcast();
int Broadcast(int);

// Defined in shell/globals.cpp: 1 asks the main loop's next pass to redraw
// the whole desktop.
extern int rebuild_screen;

// Defined in shell/modes.cpp: the orderly end (exit code Global_Mode when
// the end returns to the simulator, else 0; 0 as well when the mission could
// not be handed to the simulator's directory, so that the simulator is not
// started on a stale file; "NONE" prints nothing) and the
// fatal end (the message on standard output, exit code 1). Neither returns.
[[noreturn]] void terminate_prog(const char* msg);
[[noreturn]] void terminate_prog();
[[noreturn]] void abort_program(const char* msg);

// Defined in windows/waypoint_icons.cpp: the map's and the profile's
// waypoint icons give up a route (a flight or group) that is being
// destroyed, or with a waypoint given only that waypoint of the route, which
// is being freed; an icon never keeps a pointer to either once it is gone.
void forget_route_icons(const void* route, const void* waypoint);

// Defined in shell/menu.cpp: sets the state of a window's menu item.
void Activate_Menu(int window, menu_active state);

// Defined in windows/map_source.cpp: frees (s = 1) or re-creates (any other
// s) the Theatre Map's large buffer; 1 when it did so, 0 when it was already
// so.
int manip_map_mem(int s);
// Defined there too: the zoom steps of 1.2 the map allows, set at start-up
// from the memory band (7 or less on the smaller bands, whose map buffer
// the campaign lends out and asks back).
extern int MAX_ZOOM_INT;
