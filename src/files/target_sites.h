// The theatre's sites from the simulator's target data: the loaders of both
// modes, the simulator version test and the review of wild-weasel and
// mobile-strike flights before a mission file is saved.
#pragma once

// Simulator-mission mode: sites, base numbers and the occupation matrix from
// "VESKARO.BIN" ("TGTDAT.BIN" when Global_Veskaro is 0). 1, or 0 with a
// message when the file cannot be read or is refused (no site is then made).
int set_sites_for_sim_mode(int show);

// Campaign mode: the sites of the named target data file. 1, or 0 as above.
int read_tgt_data(const char* name);

// The simulator's version from the size of "_KORVAN.EXE": 0, 1 or -1.
// Global_Veskaro is 1 afterwards whatever happens.
int Check_4_Veskaro();

// Re-targets the wild-weasel flights without a targeted flight or group, then
// the mobile-strike ones, of one side or of all (-1). Returns 1.
int WW_tgt_review();
int WW_tgt_review(int, int side);
