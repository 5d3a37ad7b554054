// Adding one flight or group to the current mission of its medium. Each
// refusal is a result of 0 without a message (add_grd_group excepted, below);
// the list window that asked tells the user.
#pragma once

// Adds a flight of one aircraft to the air mission of plane_miss entry
// GAM_Subscript; 1 done, 0 nothing added.
int add_air_flight();
// Adds a group to the sea mission of ship_miss entry GSM_Subscript; 1 done,
// 0 nothing added.
int add_sea_group();
// Adds a group to the ground mission of ground_miss entry GGM_Subscript; 0
// when the mission has six groups, no unit is near, or the zone is full (the
// last after a box of its own); else 1.
int add_grd_group();
