// The supply advisor of the Advisors menu: for one side, every side, or
// every side but Russia, it finds the airbases and ports short of supply
// with too little on its way, a site of the side with supply and transport
// to spare, and proposes a resupply mission, built when the user agrees.
#pragma once

// advisor_depths, advisor_noise and the menu's depth advisor_dp are shared
// with the air, sea and ground advisors; the supply advisor reads only the
// noise's "ask for the side" (0: do not ask).
#include "campaign/advisors/advisor.h"

// allegiance -1 asks for the side when noise is not 0; 0 to 5 reviews that
// side, 6 every side but Russia, 7 or more every side; a negative
// allegiance that is not asked for (noise 0) reviews nothing. The depth and
// the fourth argument are not read; the noise is passed on to the mission
// builder. 1 when the review ran to its end; 0 when the side was not
// chosen, a box was cancelled or the review stopped to show a port. The
// missions built stay in the plan.
int Supply_Advisor_Dlg(int allegiance, advisor_depths depth, advisor_noise noise, int);
