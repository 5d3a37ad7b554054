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
// from the last mission-file read, or any unsaved-work counter.
int work_pending();

// The orderly end: never returns. Exit code Global_Mode when rtn_2_kv is set,
// else 0; 0 as well when the mission could not be handed to the simulator's
// directory, so that the simulator is not started on a stale file (the user
// is told which file failed and why). "NONE" prints nothing.
[[noreturn]] void terminate_prog(const char* msg);
[[noreturn]] void terminate_prog();
// The fatal end: the message on standard output, exit code 1.
[[noreturn]] void abort_program(const char* msg);

// Byte-for-byte copy through the safe writer; 1 done, 0 failed (with the
// reason, naming the file, in *why when given).
int filecopy(const char* from, const char* to, std::string* why = nullptr);

// The memory status box of Alt+F9.
void print_mem();

// The windows' background files, deleted at the end.
void delete_tmp_files();
