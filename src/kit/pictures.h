// The kit's widget pictures: one palette index a pixel, 0 transparent,
// stored bottom row first as the kit's image call takes them.
#pragma once

extern const unsigned char* const rad0;      // 9 x 9 empty radio button
extern const unsigned char* const radful;    // 9 x 9 chosen radio button
extern const unsigned char* const radgray;   // 9 x 9 greyed radio button
extern const unsigned char* const MINIEMTY;  // 8 x 7 empty small check box
extern const unsigned char* const MINIGRAY;  // 8 x 7 greyed small check box
extern const unsigned char* const incr3;     // 7 x 9 up arrow
extern const unsigned char* const decr3;     // 7 x 9 down arrow
extern const unsigned char* const DROPARRW;  // 9 x 9 drop-down arrow
