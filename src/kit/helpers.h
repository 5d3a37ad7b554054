// Small helpers that every subsystem calls: the printing of times of day,
// the diagnostic text sink, the test for a file on disk or in the picture
// library, flat text, upper-cased names and the warning sound.
#pragma once

#include <string>

// The text upper-cased ("" for null), as the dialogs show names.
std::string upper_case(const char* s);

// Seconds split as every time of the plan is: the hour rounded down, the
// minutes and seconds (0-59) counted forward from it, so that a time before
// the day (-1 s) is hour -1, minute 59, second 59.
void split_seconds(long seconds, long& hour, int& minute, int& second);

// The day a time of the plan falls on, counted from the day its seconds
// count from: 0 for 0..86399, 1 the day after, -1 the day before.
int day_of(long seconds);
// The day as the dialogs show it beside a time of day: "" for the same
// day, "+1 day", "+2 days", "-1 day"...
std::string day_text(int days);

// The text that print_time shows: "hh:mm" or "hh:mm:ss", the time of day
// the moment falls on (00:00:00 to 23:59:59, whatever the day). out needs
// room for 9 characters.
void time_text(long seconds, int with_seconds, char* out);

// The time of day and, when the moment falls on another day, that day
// after it: "23:59", "00:00 +1 day", "23:00 -1 day".
std::string time_day_text(long seconds, int with_seconds);
// An hour mark of a time axis: the time of day, except that the midnight
// starting a day other than the first reads as that day ("+1 day"), so an
// axis across midnight tells which day its hours fall on.
std::string hour_mark_text(long seconds);

// Prints the time of day at (x, y) in the selected font.
void print_time(long seconds, int x, int y, int style, int justify_x, int justify_y,
                int with_seconds);
// Prints a time of a route as print_time does, with the day it falls on
// after it when that is not the first day (time_day_text), upper-cased for
// the strips' tiny labels, whose last row leaves no room for a descender.
void print_route_time(long seconds, int x, int y, int style, int justify_x, int justify_y,
                      int with_seconds);
void print_time(long seconds, int x, int y, int style);
void print_time(long seconds, int x, int y);

// The sink for one-line diagnostics: written to standard error, never
// waited on.
void corner_write(int line, const char* text, int wait);
void corner_write(int line, const char* text);
void corner_write(const char* text);


// 1 when the file is readable on disk (any case); otherwise 2 when the
// picture library "dkova.dat" holds a member whose name contains it; else 0.
int file_exists(const char* name);
// 1 when a member name in the library's directory contains name as a
// substring (case-sensitive); 0 when the library cannot be read or none does.
int fgi_fileexists(const char* name, const char* library);

// Flat text at (x, y) in the selected font and justification, clipped; an
// empty text or one of 256 characters or more draws nothing.
void printflat(int x, int y, const char* text, int colour);
void printflat(int x, int y, const char* text);

// The warning sound: silent while SoundOff is set, which it always is.
void beep();

// Splits line in place into words: every blank outside double quotes becomes
// a terminator and starts a new word, so two blanks give an empty word; a run
// between double quotes (quotes included) stays one word; the line's own
// characters, end-of-line included, stay in the last word. words[0] is the
// start of the line. Result: the number of words, at least 1.
//
// At most max_words words are made: once the table is full the rest of the
// line stays in the last word. An opening quote without its closing quote
// runs to the end of the line.
int ssplit(char* line, char** words, int max_words);
