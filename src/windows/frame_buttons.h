// The frame buttons of a window as the frame code uses them. Null buttons
// (a kind without that button) are never hit and draw nothing.
#pragma once

class Button;

int fbtn_hit(Button* b);
int fbtn_react(Button* b);
void fbtn_press(Button* b);
void fbtn_show(Button* b);
int fbtn_is_pressed(Button* b);
void fbtn_repos(Button* b, int x, int y);
