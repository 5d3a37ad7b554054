// The modal "Manage Reserves" dialog of the Air Base Control window.
#pragma once

// Lists the aircraft of airbase `base_index` (an entry of Airbase) by type,
// available and in reserve, and moves one aircraft per press between the
// two. Result 1 when an aircraft was moved, else 0 (also when there was
// nothing to list and no dialog was shown).
int reserves_dlg(int base_index);
