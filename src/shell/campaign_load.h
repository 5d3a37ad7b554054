// Loading the campaign of the current directory.
#pragma once

#include <string>
#include <vector>

class flight;
class FULL_MOBILE_TYPE;

// Loads the campaign of the current directory into the plan, the caller
// having switched to campaign mode; offers to generate a new campaign when
// "CAMPAIGN.CG" or "MISSION.CFG" is missing. 1 when a campaign was loaded;
// 0 when not, and then the plan is empty and the program in no mode.
int Read_Cmpn_Data();

// A flight the turn made again in the place of the player's flight (a
// carried mission rebuilt from the situation), which then stays the
// player's: named as `text` names the player's flight before the turn (the
// same mission number, slot, aircraft, size and task), flown by units of
// `crew`, the units that flew the player's flight before the turn, and one
// the player may fly. Null when there is none.
flight* player_flight_made_again(const std::string& text, const std::vector<FULL_MOBILE_TYPE*>& crew);

// After a load and the choice of a player's flight in place of a lost one:
// when the flight the last save named as the player's could not stay the
// player's (it can no longer be flown, or its mission ended in the turn),
// the box "Player's Flight Changed!" names the flight the player flies now,
// or says that none is left and how to plan one. Told once per load.
void tell_player_flight_lost_at_load();

// True while a restore of a backup that carries no player's-flight file
// loads it: the folder's player's-flight file, when one is left, was
// written for the plan before the restore, so the load takes the restored
// campaign for one that names no player's flight, and says the backup held
// none.
extern bool load_follows_restore_without_player_flight;

// 1 from a campaign load that succeeded until the plan is cleared again (a
// refused load, any switch of mode): only then is there a campaign to save.
extern int cmpn_loaded;

// The backup name the Backup command offers for a date (without ".CBK"):
// "S", month, day and the two-digit year (from 2001 the year less 2000,
// before that less 1900), then the first letter A..Z whose ".CBK" does not
// exist yet, Z when all do.
std::string default_backup_name(int year, int month, int day);
