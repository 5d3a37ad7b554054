// The campaign of the current directory: loading it into an empty plan, and
// the campaign's own files that a campaign save writes after "MISSION.CFG".
#pragma once

// Loads the campaign of the current directory into the plan, the caller
// having switched to campaign mode. 1 when a campaign was loaded, 0 when not
// (the program is then in no mode).
int Read_Cmpn_Data();

// Writes the named campaign file; 1 when the whole file was written, 0 when
// not (the old file then stays).
int save_campaign_file(const char* name);
// Writes the campaign's victory file; 1 when written, 0 when not.
int save_vctry_data();
// Writes the campaign's player-flight file; 1 when written, 0 when not.
int save_player_flight();
