// The out-of-memory handler and the small test hooks of start-up.
#pragma once

// The out-of-memory handler: lists the heap and ends the program (exit code 0).
[[noreturn]] void mem_warn();

int run_test_2(int);
void toggle(bool* b);
int run_the_flights();
int run_the_groups();
int read_nav_file(int, char*);
