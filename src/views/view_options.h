// The data-display options: which sides the windows show.
#pragma once

// Each side's standing towards NATO, one flag per side (allegiances 0..5),
// recomputed by the determine_ functions below.
extern int Enemy_2_NATO[6];
extern int Neutral_2_NATO[6];
extern int Friendly_2_NATO[6];

// Fill the three tables. Simulator-mission mode has a fixed split (Russia
// the enemy, sides 2 to 5 neutral, NATO the friend); otherwise each side's
// attitude towards NATO and NATO's towards it decide: enemy when either is
// hostile, neutral when both are 0, friendly when both are friendly (one 0
// and one friendly is none of the three). A side whose attitudes are not
// loaded counts its attitudes as 0.
void determine_enemy();
void determine_neutral();
void determine_friendly();

// Applies the enemy and neutral display options to the windows, after
// recomputing which sides are enemies, neutrals and friends: the hidden
// sides' boxes in the mission lists and the Order of Battle are unticked and
// greyed, the others ungreyed; the selections are cleared and the windows
// marked.
void set_views();
