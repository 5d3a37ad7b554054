// Weapon release on site structures during the battles fought out at a
// campaign save: a strike aircraft that comes within a sector of its target
// position gets one chance to release a store on the structure assigned to
// it, depending on the enemies around it; the release is logged for the next
// load, which destroys the structure.
#pragma once

#include "campaign/extrapolation.h"

// The release's own hostility test: two different sides neither of which is
// friendly (attitude above 0) toward the other. 1 enemies, else 0.
int are_enemies(int a, int b);

// Weight of store that a structure type needs (1 to 3; 1 outside 0..71).
int min_wep_4_tgt(int structure_type);
// Weight of a store (0 for no store, tanks, pods and any unknown value).
int weapon_wt(int store);
// 1 for a guided store, else 0.
int guided_wep(int store);

// The aircraft's one chance to release, at time (seconds of the day); an
// aircraft that is not active (shot down in this step) releases nothing.
void resolve_bomb_drop(mobile_move_strct* r, long time);
