// The data-display options: which sides the windows show.
#pragma once

// Applies the enemy and neutral display options to the windows, after
// recomputing which sides are enemies, neutrals and friends.
void set_views();
