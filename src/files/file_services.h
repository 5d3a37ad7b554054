// The services of the shell and of the plan's rules that the file code
// calls. Those whose home code has not been built yet go through one
// PLACEHOLDER each, named not_built_yet_<what>: it says so on standard error
// and fakes no result. The code that builds them replaces these calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

class flight;
class base;

// The user's message boxes: a beep, OK_Box with the lines (the first the
// title) and the mouse cursor hidden afterwards.
void file_message_box(const std::vector<std::string>& lines);

// Tests watch the boxes through this hook (null: the boxes are shown).
void set_file_message_hook(std::function<void(const std::vector<std::string>&)> hook);

// PLACEHOLDER: OK_Box of the widget kit.
void not_built_yet_OK_Box(const std::vector<std::string>& lines);

// PLACEHOLDER: the progress panel (0 opens, 2 shows done of total, 1 closes).
void not_built_yet_progress_box(int mode, long done, long total, const char* text);

// PLACEHOLDER: re-reserves a flight's pending timeslots.
void not_built_yet_verify_tslots(flight* f);

// PLACEHOLDER: removes timeslot n of a base, closing the gap.
void not_built_yet_Delete_Timeslot(base* b, int n);

// PLACEHOLDER: works a flight's targets out again from its route.
void not_built_yet_set_target(flight* f);

// PLACEHOLDER: gathers each airfield's runway structures.
void not_built_yet_set_airbase_rwys();

// PLACEHOLDER: the zone-capacity check before a save. Until it is built no
// zone is checked or trimmed and the save goes on.
void not_built_yet_certify_zone_capacities();

// PLACEHOLDER: the player-flight chooser (0: choose without asking).
void not_built_yet_Set_Player_AC_Dlg(int ask);
