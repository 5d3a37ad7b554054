// Map coordinates (theatre positions, map-buffer pixels, screen pixels), the
// conversions between stored positions and fractional map positions, and the
// primitives that draw straight into a memory picture.
#pragma once

#include "model/plan_types.h"

// A position record laid out like THR_POS_TYPE.
struct WPT_THR_POS_TYPE {
    int32_t x = 0;
    int32_t y = 0;
    int32_t alt = 0;
    int32_t x_off = 0;
    int32_t y_off = 0;
    int32_t extra = 0;
};

// A shorter waypoint record: its position follows its index, as in FULL_WYPT_TYPE.
struct WYPT_TYPE {
    int32_t index = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t alt = 0;
    int32_t x_off = 0;
    int32_t y_off = 0;
    int32_t action = 0;
};

// A screen point of two floats, the twin of coord.
struct flt_coord {
    float x = 0.0f;
    float y = 0.0f;
};

// Styles of a memory-picture circle; other values draw nothing.
enum fill_type {
    FILL_OUTLINE = 1,
    FILL_EVERY_THIRD_ROW = 2,
    FILL_SOLID = 3,
    FILL_EVERY_FIFTH_COLUMN = 5,
    FILL_SPOKES = 7,
};

// ---- Conversions (clamped to 0.0 .. 399.0 on the way out) ----
int wypt_2_flt(const THR_POS_TYPE* pos, float* x, float* y);
int wypt_2_flt(const FULL_WYPT_TYPE* pos, float* x, float* y);
int wypt_2_flt(const WPT_THR_POS_TYPE* pos, float* x, float* y);
int wypt_2_flt(const WYPT_TYPE* pos, float* x, float* y);
int flt_2_wpt(const float* x, const float* y, THR_POS_TYPE* pos);
int flt_2_wpt(const float* x, const float* y, FULL_WYPT_TYPE* pos);
int flt_2_wpt(const float* x, const float* y, WPT_THR_POS_TYPE* pos);
int flt_2_wpt(const float* x, const float* y, WYPT_TYPE* pos);

// ---- Memory-picture primitives (colour: the kit's current colour) ----
void plot(int x, int y, char* buf, int w, int h);
void mm_line(int x1, int y1, int x2, int y2, char* buf, int w, int h);
void mm_move(int x, int y);
void mm_draw(int x, int y, char* buf, int w, int h);
int mm_getxpos();
int mm_getypos();
void mm_circle(int cx, int cy, int r, char* buf, int w, int h, fill_type f);
void plot4(int cx, int cy, int a, int b, char* buf, int w, int h, fill_type f);
void plot8(int cx, int cy, int a, int b, char* buf, int w, int h, fill_type f);
void mm_printflat(int x, int y, const char* text, int w, int h);  // draws nothing

// ---- Screen wrappers of the kit's cursor calls ----
void fg_move(coord p);
void fg_draw(coord p);
void fg_drawx(coord p);
void fg_move(flt_coord p);
void fg_draw(flt_coord p);
void fg_drawx(flt_coord p);
// Moves to (draw 0) or draws a line to (draw 1) the screen point of the
// position's sectors on the Theatre Map, clipped to the map window.
int fg_mapwork(WPT_THR_POS_TYPE pos, int draw);
