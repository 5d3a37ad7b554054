// The save sequence of the current mode and the campaign-to-simulator
// conversion, with the checks that run before a mission file is written.
#pragma once

// Saves the work of the current mode; -2 when refused (nothing saved).
int save_files(int backup);
// Test seam: when set, save_files runs it instead.
extern int (*save_files_test_stand_in)(int backup);

// Turns the campaign's missions into a simulator mission; 0 when not
// converted.
int cnvrt_cmpn_mis_2_sim();

// The zone-capacity check before a mission file is written: 1 when every
// zone is within capacity or was trimmed, 0 when the user refused.
int certify_zone_capacities();
