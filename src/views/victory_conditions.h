// The Victory Conditions window's figures, for its contents and tests.
#pragma once

// The share (whole percent, at most 99) of the conditions of a list (0 the
// NATO victory list, 1 the Russian) whose site is held by the side they
// require; 0 for an empty list.
int vic_share_met(int list);

// Whether a site kind is shown under a site category of the window (0 every
// site, 1 bases and ports, 2 air defence and radar, 3 dams and checkpoints,
// 4 fuel and factories).
bool vic_category_has(int category, int kind);
