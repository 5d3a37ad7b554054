// The player's flight: the air flight that the simulator's pilot will fly.
#pragma once

// Chooses the player flight (with ask 0 without asking when one is found);
// -1 when no flight was chosen.
int Set_Player_AC_Dlg(int ask);
// Moves the chosen player flight to flight slot 0 of mission number 0; 1
// done, 0 when nothing was moved.
int set_player_flight_zero();
// 1 when the selected air flight can be the player's flight (the "Set Player
// Flight" button is enabled), else 0.
int player_flight_choosable();
