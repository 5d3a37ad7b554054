// The sides that the computer plays, taken from the configuration.
#pragma once

#include <cstdint>

// One flag per side (0 NATO to 5 Denmark).
extern int8_t AI_allegiances[6];

// Entry i becomes 1 when bit i of the configuration's third byte is set,
// else 0. Always 1. Start-up calls it once, after reading the configuration.
int get_AI_alls();
