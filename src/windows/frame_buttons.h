// The frame buttons of a window as the frame code uses them. A null button
// (a kind without that button) is never hit and draws nothing.
#pragma once
#include "windows/mwindow.h"

class Button;
class mwindow;

int fbtn_hit(Button* b);
int fbtn_react(Button* b);
void fbtn_press(Button* b);
void fbtn_show(Button* b);
int fbtn_is_pressed(Button* b);
void fbtn_repos(Button* b, int x, int y);

// Makes the frame buttons of a normal window (the map's eight besides the
// three that every window has) or of a mission list, all at (0, 0).
void create_frame_buttons(mwindow& win);
