// The rebuild of the three mission lists from the plan.
#pragma once

// Rebuilds every row and site marker from the mission and site tables and
// refills the Ground, Sea and Air Mission Control windows' lists from their
// side filters. Every operation that creates, deletes or renumbers missions
// or sites in bulk calls it afterwards; Set_Mission_Globals (model) then
// gives each medium a current mission. Returns 1.
int reset_scanner_wins();
