// The contents table of each window kind; the program attaches them to the
// windows at start-up.
#pragma once

#include "windows/window_contents.h"

extern const window_contents theatre_map_contents;
extern const window_contents mission_profile_contents;
extern const window_contents armaments_contents;
extern const window_contents mission_list_contents;  // Air, Sea and Ground Mission Control
extern const window_contents flight_control_contents;
extern const window_contents air_base_control_contents;
extern const window_contents alliances_contents;
extern const window_contents site_status_contents;
extern const window_contents supply_contents;
extern const window_contents occupation_contents;
extern const window_contents victory_conditions_contents;
extern const window_contents order_of_battle_contents;

// The table of window kind `kind`; the empty table for the unused slots.
const window_contents& contents_of_kind(int kind);
