// The air-mission wizard behind "Add Mission" of Air Mission Control.
#pragma once

// Asks for the side, the mission type, the start airbase, the target or
// patrol area and the flights, and builds the air mission. 1 when a mission
// was made, 0 when the wizard was left, refused or failed.
int add_miss_air();
