// Engagements between hostile units that share a cell of a battle grid
// during the battles fought out at a campaign save: which pairs engage,
// whether each can fire at the other at the cell's range class, each one's
// chance to hit, the shots, and the kill logged for the next load. Surface
// units never engage each other.
#pragma once

#include "campaign/extrapolation.h"

// Side a's attitude toward side b from the alliance rows: above 0 friendly,
// 0 or below hostile; 0 without a row or for a side outside 0..5.
int alleg_attitude(int a, int b);

// The engagements' own hostility test, one-sided: a engages b when a's
// attitude toward b is 0 or below (whatever b thinks of a).
bool engages(int a, int b);

// 1 when some side present in the cell (count above 0) engages another side
// present; else 0.
int fight_indicated(const int counts[6]);

// Resolves the cell's engagements at the range class; time (seconds of the
// day) goes into the logged events. A destroyed unit is paired no more;
// every shot that kills logs its event, once.
void resolve_battles(mobs_array_strct* cell, collide_rg rg, long time);

// The store with which shooter can fire at target at the range class: its
// first station's store that fits (an aircraft), 0 (a surface unit's own air
// defence), or -1 when it cannot fire.
int engagement_weapon(const mobile_move_strct& shooter, const mobile_move_strct& target, collide_rg rg);

// Each unit's chance in tenths to hit the other, 0 for one that cannot fire.
void engagement_chances(const mobile_move_strct& i, const mobile_move_strct& j, collide_rg rg, int& chance_i,
                        int& chance_j);
