// The sea-mission wizard behind "Add Mission" of Sea Mission Control.
#pragma once

// Asks for the side, the mission type, the start port and the destination,
// and builds the sea mission. 1 when a mission was made, 0 when it was
// refused, cancelled or failed.
int add_miss_sea();
