// The program modes (0 none, 1 campaign, 2 simulator mission), the clearing of
// the plan they use, and the ends of the program: the orderly end that also
// hands a saved simulator mission to the simulator, and the fatal end.
#pragma once

#include <string>

int set_cmpn_mode(int show);
int set_sim_mode(int show);
int set_no_mode(int);
int delete_all_sites(int show);
int delete_all_missions(int ask, int show);

// 1 while there is work that no save has taken: a mission count that differs
// from the last mission-file read or write, or any unsaved-work counter;
// never in no mode, nor in campaign mode without a campaign, where no save
// could keep anything (what a simulator mission left in memory when Open
// Campaign found no campaign included). The one rule for every question
// about unsaved work (Exit to DOS, the switches of mode) and for the
// hand-over of the mission at the end.
int work_pending();
// With work pending, asks "Changes Made!" before something replaces the
// plan: Yes saves, No lets it go. False when the plan must stay (Cancel, or
// a save that did not succeed); true without a question when nothing is
// pending.
bool offer_to_save_work();

// Byte-for-byte copy through the safe writer; 1 done, 0 failed (with the
// reason, naming the file, in *why when given).
int filecopy(const char* from, const char* to, std::string* why = nullptr);

// The memory status box of Alt+F9.
void print_mem();

// The windows' background files, deleted at the end.
void delete_tmp_files();
