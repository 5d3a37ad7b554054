// The preferences dialog and the data-display options it applies.
#pragma once

// Applies the enemy and neutral display options to the windows, after
// recomputing which sides are enemies, neutrals and friends.
void set_views();
