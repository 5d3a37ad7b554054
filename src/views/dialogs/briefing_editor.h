// Opening the simulator mission's briefing for editing: in the built-in
// editor, or in the external editor the configuration names.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/dos.h"

// Opens the mission's briefing (a ".CFG" name gives its ".BRF" name),
// writing it first when it does not exist; a mission without a file name
// ("NONE", as the campaign's) is told it has no briefing. 1.
int edit_sim_brf(const char* mission);

// The words the external editor is run with: the configured command split at
// blanks, then the briefing name as one word of its own.
std::vector<std::string> editor_command(const char* configured, const std::string& briefing);

// The two lines under "Editor Request Failed!" for an external editor that
// did not end with 0, chosen by the system's error number when it could not
// be run at all; empty lines when it ran and failed, or for any other error.
std::pair<std::string, std::string> editor_failure_lines(const plat::RunResult& r);
