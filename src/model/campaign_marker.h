// The campaign marker: a dead unit in the pool by which a campaign that this
// system saved is known again when it is loaded. It carries the campaign
// clock of the last save in its six crew values. Also the campaign time text
// that the desktop shows in campaign mode.
#pragma once

// 1 when the loaded campaign carries the marker.
extern int continuing_cmpn;
// The marker's index in Mobile, -1 when none.
extern int dead_swede_subsc;
// "DAY d   HOUR hh:00" of the campaign clock; one blank at start-up.
extern char cmpn_time_str[64];

// The marker is known by all four: air, dead, Swedish, and this exact name
// with its double quotes.
inline constexpr char MARKER_NAME[] = "\"DEADSWEDE\"";

// Looks for the marker from the last unit of the pool down: the first found
// sets dead_swede_subsc and continuing_cmpn (1). Result 1 when found. Every
// campaign load calls it once, and it starts from no marker (0, -1), so
// that nothing of an earlier load's unit list is kept.
int chk_4_dead_swede();

// At every campaign save, before the files are written: the marker takes the
// clock's low bytes; a campaign without one gets a new marker at the end of
// the pool, at the first airbase's sector (sector 0, 0 without an airbase).
// The marker is the one the load found or an earlier save of the session
// made (looked for again when units deleted before it moved it), so a pool
// never holds two. Result 0 when the pool is full and no marker could be
// made (the save goes on without it, and the caller tells the user), else 1.
int update_dead_swede();

void set_cmpn_time_str();

// The day of the last save, which the routes of the campaign's missions
// count their hours from: the marker keeps the low byte of the saved day,
// and the save is the latest day with that byte not after the clock's (a
// sortie moves the clock on by hours, not by months; never before day 0).
// The clock's day when the campaign carries no marker.
int last_save_day();

// Whether the unit is a campaign marker.
class FULL_MOBILE_TYPE;
bool is_campaign_marker(const FULL_MOBILE_TYPE* u);
