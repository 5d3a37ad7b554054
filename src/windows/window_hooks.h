// Small services around the windows: two drawing utilities, the Alt test and
// the video director object.
#pragma once

#include "model/plan_types.h"

// An X in the current colour, 9 pixels across, centred on (x, y).
void fg_exxe(int x, int y);
// Copies the rectangle r from one video page to the same place on another.
void fg_transfer(rect r, char from_page, char to_page);
// 1 while the Alt key is down.
int alt_pressed();

extern int Global_Follow_Wypt;  // 1: the map follows the selected waypoint

// Page bookkeeping of which only the one object `screen` is ever made.
// Page 2, the background page, is a picture of the whole screen that the
// object keeps in memory: only pages 0 and 1 are video pages.
class VideoDirector {
public:
    virtual ~VideoDirector();
    void init_video();
    void swap_video_pages();
    void synch_video_pages();
    void fill_background_buffer(int page);
    void restore_page();
    int set_synch_patch(int x1, int y1, int x2, int y2);
    int synch_patches(int which);
    void synch_patch(int x1, int y1, int x2, int y2);
    void restore_patch(int x1, int y1, int x2, int y2);
    void flush_patch(int x1, int y1, int x2, int y2);
    int install_palette(const char* file);
    // Writes the screen as it is shown to "screen.pcx"; 1 when written. A
    // "screen.pcx" that this object did not write is never overwritten.
    int on_s(int);
    // on_s the first time only.
    int on_hs(int);

    static int vpage;
    static rect patch[25];
    static int patchcount;
};

extern VideoDirector screen;
