// The Simulator menu's work that other parts of the shell share: the look
// for mission files in the current directory and the opening of one.
#pragma once

// True when the current directory holds a ".CFG" file that is not one of
// the program's own; otherwise the user is told "No files!" and the desktop
// redrawn.
bool sim_files_offered();

// Reads the mission file into the plan and, when the occupation it holds
// changed, matches the sites to it. 1 when read.
int read_sim_file(const char* name);

// Reads the mission file into the plan (the caller has switched to
// simulator-mission mode), matches the sites to the occupation it holds and
// rebuilds the lists, the selections and the player's flight. 1 when read.
int open_sim_mission(const char* name);

// The state of a new simulation, after the switch to simulator-mission
// mode: unnamed (the first save asks for a name), without victory
// conditions or player's flight, its briefing to be generated.
void name_new_simulation();

// The About box: the program's picture and release over the desktop, until
// OK, Enter or Esc; the screen is put back.
void About_Dialog();
