// Repair of damaged site structures between two turns: for every whole
// 8-hour period since the situation was saved, each damaged structure gains
// a share of its full strength that depends on its kind.
#pragma once

// 1 when the sites were repaired (damaged or not), 0 without a situation or
// when the clock is not later than the situation's time. The argument is
// not used.
int repair_sites(int show_progress);

// The 8-hour periods a structure of the type needs to be rebuilt from 0.
int repair_periods(int structure_type);
