/*
 * Maps a window kind number to its contents table. The three mission-control kinds share one
 * table, and any other number, negatives included, gets the empty table.
 */
#include "views/window_kinds.h"

#include "windows/mwindow.h"

const window_contents& contents_of_kind(int kind)
{
    // The tables are global constants, so the returned reference stays valid for callers to keep.
    switch (kind) {
    case WIN_THEATRE_MAP: return theatre_map_contents;
    case WIN_PROFILE: return mission_profile_contents;
    case WIN_ARMAMENTS: return armaments_contents;
    case WIN_AIR_MISSIONS:
    case WIN_SEA_MISSIONS:
    case WIN_GROUND_MISSIONS: return mission_list_contents;
    case WIN_FLIGHT_CONTROL: return flight_control_contents;
    case WIN_AIR_BASE: return air_base_control_contents;
    case WIN_ALLIANCES: return alliances_contents;
    case WIN_SITE_STATUS: return site_status_contents;
    case WIN_SUPPLY: return supply_contents;
    case WIN_OCCUPATION: return occupation_contents;
    case WIN_VICTORY: return victory_conditions_contents;
    case WIN_ORDER_OF_BATTLE: return order_of_battle_contents;
    default: return empty_contents;
    }
}
