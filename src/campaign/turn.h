// The campaign's turn between two sorties, run once each time a campaign is
// loaded.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The between-turn step: takes in the sortie's results, repairs and supplies
// the sites, advances the saved missions and plans the computer's missions.
// 1 done, 0 when the situation file cannot be read, -1 when it is later than
// the campaign clock (nothing of the turn runs, and the user is told so).
// Saved missions that the situation lists a second time, or with no units,
// are passed over and told in one box; the rest of the turn runs.
int analyze_situation(int show_progress);

// A mission that the turn passed over, as the user is told of it: its
// number in the situation (shown from 1, as the mission windows show
// numbers), side and kind, and how many copies of it were passed over, or
// that it has no units.
struct passed_over_mission {
    int number = 0;
    int side = 0;
    int kind = 0;
    int copies = 0;
    bool no_units = false;
};

// The most missions the box names; past them it names one fewer and says
// how many more there are.
inline constexpr size_t MISSIONS_NAMED = 5;

// The title and lines of the "Missions Passed Over!" box for the situation
// file of that name.
std::vector<std::string> missions_passed_over_lines(const std::string& file,
                                                    const std::vector<passed_over_mission>& missions);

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
