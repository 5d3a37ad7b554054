// The dialog that chooses the waypoint at which a simulator flight starts.
#pragma once

class flight;

// In simulator-mission mode: lets the user choose f's start waypoint; Enter
// or OK stores it, Esc keeps the old one; 1 when the dialog ran. 0 without
// showing anything in any other mode, without a flight, or when the screen
// under the dialog could not be saved (the user is told; f unchanged).
int Set_Start_Spot_Dlg(flight* f);
