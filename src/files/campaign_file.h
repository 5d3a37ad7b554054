// The campaign of the current directory: loading it into an empty plan.
#pragma once

// Loads the campaign of the current directory into the plan, the caller
// having switched to campaign mode. 1 when a campaign was loaded, 0 when not
// (the program is then in no mode).
int Read_Cmpn_Data();
