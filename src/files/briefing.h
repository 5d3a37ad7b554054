// The briefing file of a simulator mission.
#pragma once

// 1 when the briefing must be written again (a new simulation, a new player
// flight, changed victory conditions); every successful write clears it.
extern int global_regen_brf;
