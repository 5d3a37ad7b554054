// The ground-mission wizard behind "Add Mission" of Ground Mission Control.
#pragma once

// Asks for the side, the kind of mission, the start and the destination, and
// builds the ground mission. 1 when a mission was made, 0 when it was
// refused, cancelled or failed.
int add_miss_grd();
