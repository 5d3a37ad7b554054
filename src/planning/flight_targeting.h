// The "Flight Targeting" dialog of a flight: its targets and attack pattern.
#pragma once

class flight;

// Opens the dialog on flight f; 1 when it ran.
int flight_tgt_dlg(flight* f);
