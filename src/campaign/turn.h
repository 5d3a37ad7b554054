// The campaign's turn between two sorties, run once each time a campaign is
// loaded.
#pragma once

// The between-turn step: takes in the sortie's results, repairs and supplies
// the sites, advances the saved missions and plans the computer's missions.
// 1 done, 0 when the situation file cannot be read, -1 when it is later than
// the campaign clock (nothing of the turn runs, and the user is told so).
// Saved missions that the situation lists a second time, or with no units,
// are passed over and told in one box; the rest of the turn runs.
int analyze_situation(int show_progress);

// Whether the turn continues from the situation file: the campaign carries
// the marker and something stands under the situation's name. Otherwise it
// starts afresh and reads no situation.
bool turn_reads_situation();

// Every live site takes the supply the situation recorded for the site of
// its name, cut to its maximum. Always 1; the argument is not used.
int supply_restore(int);

// Every live site gains its supply rate, cut to its maximum. Always 1; the
// argument is not used.
int supply_update(int);

// Trims the missions that start at each airbase to its supply. Always 1;
// the second argument is not used.
int adjust_KOVA_Flights(int show_progress, int);
