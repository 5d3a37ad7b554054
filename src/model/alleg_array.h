// The campaign's alliance attitudes, read with the campaign: one row per
// side (null when no campaign is loaded); row s holds side s's attitude
// towards side j at position j + 1 (negative hostile, positive friendly,
// 0 neutral).
#pragma once

inline constexpr int ALLEG_SIDES = 6;
inline constexpr int ALLEG_ROW = ALLEG_SIDES + 1;

extern signed char* Alleg_Array[ALLEG_SIDES];
