// Deleting whole missions. Mission numbers are dense over the three media:
// after a mission is deleted every number above it is lowered by one
// wherever a mission number is stored (missions, target references, list
// rows, base reservations, units, the player's mission, the current
// selections, partner missions, the simulator's victory conditions), and
// references to the deleted mission are cleared.
#pragma once

class plane_mission;

// The air mission of plane_miss entry GAM_Subscript, entry index, or m.
// Result 0 when there is nothing to delete, -1 after deleting.
int del_air_miss();
int del_air_miss(int index);
int del_air_miss(plane_mission* m);

// The sea or ground mission of ship_miss / ground_miss entry index (or of
// the current selection). Result 0 for an empty entry, -1 after deleting.
int del_sea_miss();
int del_sea_miss(int index);
int del_grd_miss();
int del_grd_miss(int index);

// Deleting one member of the current mission (the last member is never
// deleted: result 0), or group group_index of ground_miss entry
// mission_index. The member's row goes, the later members and the targets
// pointing at them move down one index, and a target naming the deleted
// member names the mission's first member instead. Result 1 after the
// deletion.
int del_air_flight();
int del_sea_group();
int del_grd_group();
int del_grd_group(int mission_index, int group_index);

// Lowers by one every stored mission number above n and clears the
// references to n. Run by the deleters after mission n has gone.
void renumber_missions_after(int n);
