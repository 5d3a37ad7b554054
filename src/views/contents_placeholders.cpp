/*
 * Reports each stage of each window kind's contents as not built yet. The public dispatcher picks
 * a per-kind function by the window's number, and that function joins the stage's name with the
 * kind's display name into one message for `not_built_yet`. The other entries report their own
 * names the same way, and the map's entry also repaints the window. Every path through the
 * dispatcher returns 0, so callers that pass that result on, such as the mission click entry,
 * report nothing handled.
 */
#include "views/contents_placeholders.h"

#include <string>

#include "shell/ui/not_built_yet.h"
#include "windows/mwindow.h"

namespace {

// Indexed directly by the stage, so the order must match the `contents_stage` values 0 to 3.
const char* const kStageNames[] = {"widget placement", "fixed contents", "changing contents",
                                   "click handling"};

void say_once(int, contents_stage stage, const char* what)
{
    // For example, stage 2 for "Supply" gives "changing contents of the Supply window".
    const std::string service = std::string(kStageNames[stage]) + " of the " + what + " window";
    not_built_yet(service.c_str());
}

int not_built_yet_theatre_map_contents(contents_stage s) { say_once(0, s, "Theatre Map"); return 0; }
int not_built_yet_profile_contents(contents_stage s) { say_once(1, s, "Mission Profile"); return 0; }
int not_built_yet_armaments_contents(contents_stage s) { say_once(2, s, "Armaments"); return 0; }
int not_built_yet_air_missions_contents(contents_stage s) { say_once(3, s, "Air Mission Control"); return 0; }
int not_built_yet_sea_missions_contents(contents_stage s) { say_once(4, s, "Sea Mission Control"); return 0; }
int not_built_yet_ground_missions_contents(contents_stage s) { say_once(5, s, "Ground Mission Control"); return 0; }
int not_built_yet_flight_control_contents(contents_stage s) { say_once(6, s, "Flight Control"); return 0; }
int not_built_yet_air_base_contents(contents_stage s) { say_once(9, s, "Air Base Control"); return 0; }
int not_built_yet_alliances_contents(contents_stage s) { say_once(10, s, "Alliances"); return 0; }
int not_built_yet_site_status_contents(contents_stage s) { say_once(11, s, "Site Status"); return 0; }
int not_built_yet_supply_contents(contents_stage s) { say_once(12, s, "Supply"); return 0; }
int not_built_yet_occupation_contents(contents_stage s) { say_once(13, s, "Occupation"); return 0; }
int not_built_yet_victory_contents(contents_stage s) { say_once(14, s, "Victory Conditions"); return 0; }
int not_built_yet_order_of_battle_contents(contents_stage s) { say_once(15, s, "Order of Battle"); return 0; }

}  // namespace

// Kinds not listed here, as well as a negative window number, fall to the default and return 0
// without any message.
int not_built_yet_contents(mwindow& win, contents_stage stage)
{
    switch (win.win_number) {
    case WIN_THEATRE_MAP: return not_built_yet_theatre_map_contents(stage);
    case WIN_PROFILE: return not_built_yet_profile_contents(stage);
    case WIN_ARMAMENTS: return not_built_yet_armaments_contents(stage);
    case WIN_AIR_MISSIONS: return not_built_yet_air_missions_contents(stage);
    case WIN_SEA_MISSIONS: return not_built_yet_sea_missions_contents(stage);
    case WIN_GROUND_MISSIONS: return not_built_yet_ground_missions_contents(stage);
    case WIN_FLIGHT_CONTROL: return not_built_yet_flight_control_contents(stage);
    case WIN_AIR_BASE: return not_built_yet_air_base_contents(stage);
    case WIN_ALLIANCES: return not_built_yet_alliances_contents(stage);
    case WIN_SITE_STATUS: return not_built_yet_site_status_contents(stage);
    case WIN_SUPPLY: return not_built_yet_supply_contents(stage);
    case WIN_OCCUPATION: return not_built_yet_occupation_contents(stage);
    case WIN_VICTORY: return not_built_yet_victory_contents(stage);
    case WIN_ORDER_OF_BATTLE: return not_built_yet_order_of_battle_contents(stage);
    default: return 0;
    }
}

void not_built_yet_update_map(mwindow& win, int)
{
    // The message comes first, and then the window repaints whatever it already holds.
    not_built_yet("update_map");
    // What is built of the map: its view of the source image.
    win.repaint();
}

void not_built_yet_update_show_mes(mwindow&, int)
{
    not_built_yet("update_show_mes");
}

void not_built_yet_update_prof(mwindow&, int)
{
    not_built_yet("update_prof");
}

void not_built_yet_fill_missions(mwindow&)
{
    not_built_yet("fill_missions");
}

void not_built_yet_vrfy_buttons_able(mwindow&)
{
    not_built_yet("vrfy_buttons_able");
}

void not_built_yet_sort_missions(int, int, int)
{
    not_built_yet("sort_missions");
}
