// The sides of the sites that a mission file's occupation block sets.
#pragma once

// Gives every site the side (0..5) that holds its zone in Alleg_Mtx and clears
// redo_allegiances. A site outside the matrix, or in a zone of no side, keeps
// its side. 1 when done.
int match_sites_2_alleg();
