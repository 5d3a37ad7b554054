// The one save command of the program and the reviews it runs, and the
// turning of a campaign's missions into a simulator mission (Alt+6).
#pragma once

#include <string>
#include <vector>

// 1 asks the next simulator save for a file name; the menu commands clear it.
extern int save_as;

// Saves the work of the current mode: -2 when the user cancelled or the save
// was refused (nothing written), 0 when a file failed to be written (the
// user was told which), 1 when every file was written. The change counters
// are cleared only after a save that wrote every file. A non-zero backup
// adds compressed copies of the campaign's files.
int save_files(int backup);
// save_files(0) on the way out of the program (Exit to DOS, Return to the
// simulator): a question whose answer keeps the files then says that the
// program stays open.
int save_files_to_leave();
// save_files_to_leave before the simulator is given the files (Return to
// the simulator): a campaign without a player's flight is then not handed
// over without a box that says so.
int save_files_to_fly();
// save_files(0) before a switch out of the campaign's plan (a mode switch,
// Alt+6): a question whose answer keeps the files then says that the
// program stays in campaign mode.
int save_files_to_switch();

// The simulator file name a typed name gives: upper-cased, ".CFG" in place
// of any extension; "" when it is refused (a directory part, nothing before
// the extension, or more than 8 characters before it).
std::string sim_file_name(std::string typed);

// Simulator-mission mode: a ground group of three waypoints or more keeps
// two, the leg it is on: its staging waypoint and the next (on its last
// waypoint, the one before it and that one), renumbered 0 and 1 with the
// staging waypoint on 0. Its position is left where it stands.
void Delete_Xtra_Grd_Wypts();
// Simulator-mission mode: a flight or group whose staging waypoint is above
// 0 and that stands within a sector of the leg from it to the next (on the
// route's last waypoint, of that waypoint) keeps its position; any other
// stands at its staging waypoint (altitude 0). 0 outside simulator-mission
// mode, else 1.
int Stg_Wpt_review();
// Re-targets the strike flights without a specified attack pattern of one
// side (-1 all sides). 1.
int Attk_Pttn_review();
int Attk_Pttn_review(int, int side);
// 1 when the player's mission exists and its player flight may be flown
// (its table index then stored), else 0.
int verify_player_mission();
// Reports flights and groups standing outside the theatre to the
// diagnostic sink.
void chk_for_bad_pos();

// Alt+6: saves the campaign's missions as the simulator mission "TEMP2.CFG",
// on the simulator's clock (every time moved back by the campaign's hour,
// so that the simulation runs from 00:00; its time of day the campaign's
// hour), and reopens it in simulator-mission mode. 0 when no campaign is
// loaded (simulator-mission mode, no mode) or when the conversion failed (the campaign then
// stays loaded in campaign mode, its plan as it was; only a zone trim
// already made stays, and counts as unsaved work); 1 otherwise, also when
// the user stopped it (a refused zone question among the ways to stop it).
int cnvrt_cmpn_mis_2_sim();
// The main loop's box after cnvrt_cmpn_mis_2_sim returned 0: its title,
// "Did not properly convert Mission!" and what the user can do.
std::vector<std::string> conversion_trouble();
