// The simulation victory conditions dialog: up to five conditions that must
// all hold for the player's mission to count as accomplished, whether the
// simulator ends the mission then, and the default weather and time of day.
#pragma once

#include <vector>

#include "model/sim_conditions.h"

class mission;

// Runs the dialog: 1 after OK or Enter, -1 after Cancel or Esc (everything
// it edited put back) or when the screen under it could not be kept, 0 when
// the plan has no mission.
int Sim_Vict_Dlg();

// The hook for default conditions when none are set yet: changes nothing, 1.
int set_default_conds();

// The dialog's work on the plan, apart from its drawing.
namespace sim_vict {

// What Cancel puts back.
struct snapshot {
    int num_cond = 0;
    int sim_vic_cond_set = 0;
    int cmplt_pct = 0;
    int exit_on_cond = 0;
    int tmout_min = 0;
    int tmout_sec = 0;
    int hour = 0;
    int weather = 0;
    int regen = 0;
    int regen_conds = 0;
    std::vector<SIM_COND_TYPE> conds;
};
snapshot take();
void put_back(const snapshot& s);

// Plane, ship and ground missions, in table order.
std::vector<mission*> mission_list();
// The flights or groups a mission has.
int member_count(const mission* m);

// With no condition: one condition, exit_on_cond set; on the first Russian
// air mission, else the first Russian mission, else the first mission not
// of side 0 (destroyed), else mission 0 launched. 100 percent, member 0.
// Makes the briefing due.
void default_condition();
// Takes the out-of-ammunition condition out of the list.
void drop_no_ammo();
// Adds a condition (mission 0, member 0, 100 percent, destroyed); false when
// five are set.
bool add_condition();
// Deletes condition i; the later ones move up.
void delete_condition(int i);
// Keeps condition i within its mission: the member index is lowered to the
// last flight or group, and a sea or ground mission allows only destroyed.
// Sets global_regen_brf when it changed the condition.
void fit_condition(int i);
// The hour a time-of-day item sets (Night 0, Day 8, Twilight 16) and the
// item an hour shows.
int hour_of_item(int item);
int item_of_hour(int hour);

}  // namespace sim_vict
