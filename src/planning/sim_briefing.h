// Writing the briefing of the simulator mission for the player's flight.
#pragma once

#include "files/briefing.h"

// Writes the briefing of the named mission ("UNKNOWN": the current simulator
// file), choosing a player flight first when none is chosen: ask 0 without a
// question, 1 asking before an existing briefing is overwritten, 2 asking
// "Update Briefing File?". The padded form while TEST is set, else the plain
// one. BRF_WRITTEN, BRF_NOT_WRITTEN (declined, no player flight, no
// briefing name) or BRF_FAILED (the user was told).
brf_result generate_sim_brf(const char* mission, int ask);
// generate_sim_brf("UNKNOWN", 1): the Simulator menu's "Generate Briefing".
brf_result generate_sim_brf();
// The padded writer alone.
brf_result temp_generate_sim_brf(const char* mission, int ask);
