// The briefing file of a simulator mission: its name, its text in the two
// forms (plain, and padded to 18 lines for the simulator's display while
// TEST is set) and its writing through the safe writer.
#pragma once

#include <string>

#include "model/sim_conditions.h"  // global_regen_brf

// The briefing name a mission name gives. A name holding ".CFG" gives its
// file-name part with ".BRF" in the current directory (from_cfg set); a name
// holding "UNKNOWN" gives a fresh dated name "S<month><day><year><letter>.BRF",
// the first letter A..Z not taken (all_taken when even Z exists, the Z name
// then given); a name ending in ".BRF" is taken as it is; any other name
// gives no briefing name (empty).
struct brf_name {
    std::string name;
    bool from_cfg = false;
    bool all_taken = false;
};
brf_name brf_name_for(const char* mission);

// The briefing's text, lines ending in "\n", for the chosen player flight
// (which must be set); padded: the form of the TEST writer.
std::string briefing_text(const std::string& brf_file, bool padded);

// What a briefing write came to.
enum brf_result {
    BRF_FAILED = -1,   // the file could not be written (the user was told)
    BRF_NOT_WRITTEN = 0,  // declined, no player flight, or no briefing name
    BRF_WRITTEN = 1,
};

// Writes the briefing of the named mission ("UNKNOWN": simfile) for the
// chosen player flight: ask 0 without a question, 1 asking "OK to
// Overwrite?", 2 asking "Update Briefing File?" when a ".CFG" name's
// briefing exists. The dated name's last letter is overwritten only after
// asking. A successful write clears global_regen_brf. The caller has made
// sure a player flight is chosen.
brf_result write_sim_brf(const char* mission, int ask, bool padded);
