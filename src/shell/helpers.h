// Small helpers that every subsystem calls: times of day and their
// printing, distances on the theatre grid and the diagnostic text sink.
#pragma once

#include "model/plan_types.h"

// Times: the digital form of a time is its count of seconds.
long digital_time(WPT_TIME_TYPE t);
WPT_TIME_TYPE wpt_time(long seconds);

// The text that print_time shows: "hh:mm" or "hh:mm:ss", the hour brought
// into 0..23 by one step of 24 either way. out needs room for 9 characters.
void time_text(long seconds, int with_seconds, char* out);

// Prints the time of day at (x, y) in the selected font.
void print_time(long seconds, int x, int y, int style, int justify_x, int justify_y,
                int with_seconds);
void print_time(long seconds, int x, int y, int style);
void print_time(long seconds, int x, int y);

// Distances in miles between whole sectors (2.56 miles a sector).
long distance(THR_POS_TYPE a, THR_POS_TYPE b);
long distance(FULL_WYPT_TYPE a, FULL_WYPT_TYPE b);

// The sink for one-line diagnostics: written to standard error, never
// waited on.
void corner_write(int line, const char* text, int wait);
void corner_write(int line, const char* text);
void corner_write(const char* text);
