// The modal "Damage Detail" dialog of the Air Base Control and Site Status
// windows.
#pragma once

// Shows the structures of a site (kind 12 an entry of Port, 18 an entry of
// Airbase, any other kind an entry of Target) as pictures and as a list with
// their strengths, and repairs or razes them. Result 1 when a strength was
// changed, else 0 (also when no dialog was shown).
int damage_dlg(int kind, int index);
