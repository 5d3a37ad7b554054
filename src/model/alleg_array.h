// The campaign's alliance attitudes, read with the campaign: one row per
// side (null when no campaign is loaded); row s holds side s's attitude
// towards side j at position j + 1 (negative hostile, positive friendly,
// 0 neutral).
#pragma once

inline constexpr int ALLEG_SIDES = 6;
inline constexpr int ALLEG_ROW = ALLEG_SIDES + 1;

extern signed char* Alleg_Array[ALLEG_SIDES];

// The blocs of the ground planning: super_alleg holds each side's bloc and
// Super_Alleg_Mtx the bloc holding each zone of 10 x 10 sectors (row 0
// north, as the occupation grid), rebuilt by whoever uses them.
extern signed char super_alleg[ALLEG_SIDES];
extern signed char Super_Alleg_Mtx[40][40];
