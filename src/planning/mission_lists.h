// The mission lists' rows and the current selections taken from them.
#pragma once

// Rebuilds the rows of the three mission lists, the per-side counters and
// the site descriptors from the plan.
void reset_scanner_wins();
