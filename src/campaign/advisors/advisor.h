// The air, sea and ground advisors of the Advisors menu: a review of one
// side, or of several one after the other, that shows each weakness or
// opportunity it finds in a question box and builds the remedy when the
// user agrees.
#pragma once

// How deep an advisor looks and how much it asks; the advisors read
// neither beyond the noise's "ask for the side" (0: do not ask).
using advisor_depths = int;
using advisor_noise = int;

// The depth the Advisors menu hands to every advisor: 1, never changed.
extern advisor_depths advisor_dp;

// Reviews the plan for the medium's advisor (0 air, 1 ground, 2 sea).
// allegiance -1 asks for the side when noise is not 0; 0 to 5 reviews that
// side, 6 every side but Russia, 7 or more every side. depth and resume are
// not read. Result 1 when the review of the last side ended normally; 0 when
// the side was not chosen, a box was cancelled or the review stopped to
// bring a window forward. Whatever was built stays in the plan.
int Advisor_Dlg(int medium, int allegiance, advisor_depths depth, advisor_noise noise, int resume);
