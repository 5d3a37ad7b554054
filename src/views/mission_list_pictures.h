// The pictures of the mission-list rows, built into the program: one palette
// index a pixel, 0 transparent, bottom row first as the kit's image call
// takes them.
#pragma once

inline constexpr int ROW_PANEL_W = 145, ROW_PANEL_H = 47;
inline constexpr int FLAG_W = 19, FLAG_H = 11;
inline constexpr int MINCHK_SIZE = 7;

// The face colour of each row state's background (0 any row, 1 a mate of the
// current member, 2 the current member, 3 the player's flight, 4 the player's
// flight as the current member); the edges are the kit's light and dark.
inline constexpr int row_face[5] = {151, 21, 177, 189, 184};

// Row backgrounds, one per row state (145 x 47).
extern const unsigned char* const panels[5];
// Side flags, indexed by side 0 to 5 (19 x 11).
extern const unsigned char* const flag[6];
// The ticked and the empty bookmark mark (7 x 7).
extern const unsigned char* const minchk;
extern const unsigned char* const minunchk;
