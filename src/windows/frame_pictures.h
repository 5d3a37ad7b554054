// The pictures of the frame buttons, built into the program: one palette
// index a pixel, 0 transparent (the button face shows), bottom row first.
#pragma once

extern const unsigned char* const CLOSEWIN;   // 10 x 9
extern const unsigned char* const MINWIN;     // 10 x 9
extern const unsigned char* const MAXWIN;     // 10 x 9
extern const unsigned char* const OPTS2;      // 10 x 9
extern const unsigned char* const I_ZOOM;     // 10 x 9
extern const unsigned char* const I_UNZOOM;   // 10 x 9
extern const unsigned char* const I_RESIZE2;  // 11 x 9
extern const unsigned char* const UARROW;     // 9 x 9
extern const unsigned char* const DNARROW;    // 9 x 9
extern const unsigned char* const LFTARROW;   // 10 x 8
extern const unsigned char* const RTARROW;    // 10 x 8

// Picture buttons of the Flight Control window.
extern const unsigned char* const TIMEDTL;    // 51 x 7
extern const unsigned char* const ARMSBUT;    // 51 x 7
