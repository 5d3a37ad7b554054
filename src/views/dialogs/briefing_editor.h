// Opening the simulator mission's briefing for editing: in the built-in
// editor, or in the external editor the configuration names.
#pragma once

#include <string>
#include <vector>

// Opens the mission's briefing (a ".CFG" name gives its ".BRF" name),
// writing it first when it does not exist; a mission without a file name
// ("NONE", as the campaign's) is told it has no briefing. 1.
int edit_sim_brf(const char* mission);

// The words the external editor is run with: the configured command split at
// blanks, then the briefing name as one word of its own.
std::vector<std::string> editor_command(const char* configured, const std::string& briefing);
