// Services of planning/ that are not built yet.
#include "planning/mission_lists.h"
#include "planning/player_flight.h"
#include "shell/ui/not_built_yet.h"

int Set_Player_AC_Dlg(int)
{
    not_built_yet("Set_Player_AC_Dlg");
    return -1;
}

int set_player_flight_zero()
{
    not_built_yet("set_player_flight_zero");
    return 0;
}

// Not known, so the "Set Player Flight" button stays disabled.
int player_flight_choosable()
{
    not_built_yet("player_flight_choosable");
    return 0;
}

void reset_scanner_wins()
{
    not_built_yet("reset_scanner_wins (the mission lists)");
}
