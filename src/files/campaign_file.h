// The campaign's own files beside "MISSION.CFG": the campaign file
// "CAMPAIGN.CG" (sites' state, the unit pool, the sides' attitudes and the
// occupation), the victory file "KOVANODE.DAT" and the player-flight file
// "DKOVAFLT.DAT"; the generation of a new campaign from the scenario data;
// and the matching that ties the units of the campaign file to the flights
// and groups of the mission file after both were read.
#pragma once

#include <string>
#include <vector>

#include "files/mission_file.h"  // MAX_REMARKS, REMARK_SIZE

class mission;

// Difficulty (0..9) and player performance (1 counts, 0 not; a second value
// is carried) of the campaign; -1 when the campaign file names none.
extern int Global_Diff;
extern int Global_Perf1;
extern int Global_Perf2;
// Remark lines of the campaign file, kept for the writer (without line end).
extern char cmpn_file_rems[MAX_REMARKS][REMARK_SIZE];
extern int cmpn_file_rems_used;

// Reads the named campaign file into the sites (already loaded), the unit
// pool, the sides' attitude rows and the occupation. 1 when read; 0 when the
// file cannot be opened or is refused (a message names the file and line),
// and then nothing of the file is in the plan.
// The last clock day a campaign file may carry: the program counts absolute
// hours (day x 24 plus a route's hours) in 32 bits, with room for a route of
// many days beyond it.
constexpr int MAX_CLOCK_DAY = 0x7fffffff / 24 - 1000;

int read_campaign_file(const char* name);
// What of the plan the campaign file's reader would refuse (a unit outside
// the theatre), found before the named file is written: empty when the
// whole pool reads back; else the lines of the box that names the unit.
std::vector<std::string> campaign_save_fault(const char* name);
// Writes the named campaign file; 1 when the whole file was written, 0 when
// not (the old file then stays and the user is told).
int save_campaign_file(const char* name);

// Frees the 20 victory conditions, then reads "KOVANODE.DAT" into them. 1
// when read; 0 when there is none, something other than a plain file stands
// under its name, or it cannot be opened (each reported).
int Read_Vctry_Data();
// Writes the campaign's victory file; 1 when written, 0 when not.
int save_vctry_data();
// Reads "DKOVAFLT.DAT" and makes the flight it names the player's when that
// flight may be flown. 1 when read; 0 when there is none or it cannot be
// opened (reported).
int Read_Player_Flight();
// The two halves of Read_Player_Flight. The first reads the file into the
// player's mission number and flight index as it gives them (-1 and -1 when
// it gives none, or a flight index outside a mission); its result is
// Read_Player_Flight's. The second makes that flight the player's when the
// plan has it and it may be flown; a negative number names none.
int read_player_flight_file(int& mission, int& index);
void set_player_flight(int mission, int index);
// Writes the campaign's player-flight file; 1 when written, 0 when not.
int save_player_flight();

// Asks (ask 1) whether to generate a new campaign, with its difficulty,
// performance and scenario (ask 2: only these, the user having chosen a
// new campaign already), and expands the scenario's data into
// "CAMPAIGN.CG" and "MISSION.CFG"; both are replaced only when both
// expansions succeeded. ask 0 takes difficulty 6, performance 1 and scenario
// 0 without a word. 1 when both files were produced; 0 when declined or
// failed (nothing replaced; also when another copy of the program held the
// folder, which is told); with ask 1, 2 when, the questions answered, the
// folder holds a campaign (both files), or one of its files is no longer as
// it was when the user was asked (another program wrote, removed or
// changed it): nothing is replaced, and the caller looks again. The
// choices go to *difficulty and *performance.
int generate_new_campaign(int ask, int* difficulty, int* performance);
// Every mission gets its start and end hour, counted from hour 0 of
// campaign day 0, from the first and last waypoint of its first flight or
// group, whose hours count from the clock's day. The routes of the missions
// whose types `carried` names (none when null) count from the day they were
// made (`created_at`) instead, and those of them whose first flight or group
// has started keep their hours in a campaign carried on from an earlier
// save (in a new one, without a campaign marker, their routes give them).
void mark_absolute_end_times(bool (*carried)(int mis_type) = nullptr);
// The start and end hour of m from the first and last waypoint of its first
// flight or group, whose hours count from hour 0 of campaign day `day`; a
// last waypoint before the first (a landing stored as a time of the next
// day) falls on the next day. False (m as it was) when it has no route, or
// when keep_launched is set and that flight or group is under way.
bool date_by_route(mission* m, bool keep_launched, int day);
// When the route of m is over, in seconds from midnight of the day its hours
// count from: the latest last waypoint of its flights or groups, each read
// on the next day when it is before its own first waypoint (a landing
// stored as a time of the next day). False when m has no member or a
// member has no route.
bool route_end_seconds(const mission* m, long long* end);

// Each flight's airbase and each sea group's home site from the site at its
// first waypoint.
void match_flts_grps_2_bases();
// Gives every aircraft slot of every flight and every unit slot of every
// group a unit of the pool, creating units where the pool has none. 1 done;
// 0 when more than 75 flights or 75 groups could not be filled from the pool
// or the pool is full (the user is then told why).
int match_missions_2_pilots(int);
// What ties the two files together wrongly, told before the matching: a
// living unit of the pool that claims a mission the mission file does not
// hold, or a pilot line of the mission file that names no aircraft of the
// pool. Empty when none; else the lines of the box that names the file and
// the line or the unit.
std::vector<std::string> campaign_claims_damage();
// After the matching: a living aircraft that claims a seat another aircraft
// took (a pilot line renamed or removed). Empty when none; else the box's
// lines, naming the mission file's line of that seat.
std::vector<std::string> campaign_seats_damage();
// Each non-ground unit's home site from the site it stands on (not called
// by the load).
void set_bases();
