// The five levels of one side's attitude toward another, as the Alliances
// window shows and writes them.
#pragma once

struct alliance_level {
    int colour;          // the cell's colour
    const char* line1;   // the cell's text, one or two lines
    const char* line2;   // null for a one-line text
    int value;           // the value an edit writes
};

// The level of an attitude value: 2 from 51 up, 1 from 1 to 50, 0 at 0, -1
// from -50 to -1, -2 from -51 down.
int attitude_level(int value);
// The colour, text and written value of level -2 to 2.
const alliance_level& level_info(int level);
// The level one step up (+1) or down (-1), wrapping from 2 to -2 and back.
int next_level(int level, int step);
