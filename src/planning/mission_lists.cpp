/*
 * Rebuilds the mission rows, then resets the lists of whichever Ground, Sea and Air mission
 * windows exist.
 */
#include "planning/mission_lists.h"

#include <initializer_list>

#include "model/mission_rows.h"
#include "windows/mwindow.h"

int reset_scanner_wins()
{
    rebuild_mission_rows();
    for (int kind : {WIN_GROUND_MISSIONS, WIN_SEA_MISSIONS, WIN_AIR_MISSIONS})
        if (Window[kind] != nullptr)
            Window[kind]->reset_list();
    return 1;
}
