// The briefing file of a simulator mission, and the sides of the sites that
// a mission file's occupation block sets.
#pragma once

// Gives every site the side that holds its zone in Alleg_Mtx and clears
// redo_allegiances. 1 when done.
int match_sites_2_alleg();
