// The push button, with a text label or a picture.
#pragma once

#include "kit/widget.h"
#include "kit/kit_globals.h"

class Button : public Point {
public:
    Button() = default;
    ~Button() override = default;

    // Text button (the fourth argument is always 0): placed by setloc, so x
    // and y count from the top-left corner of the clip rectangle in force;
    // sets the justification to left/top; width = text width + 14, height =
    // height of "H" + 1, both in the selected font.
    void init(int x, int y, const char* text, int picture);
    // Picture button at absolute (x, y), the picture width x height pixels
    // (bottom row first), with an optional picture for the disabled state.
    void init(int x, int y, const unsigned char* picture, int width, int height);
    void init(int x, int y, const unsigned char* picture, int width, int height,
              const unsigned char* greyed);

    virtual void show() { show(0); }
    virtual void show(int offpage);
    virtual void press();
    int react();
    int hit() const { return hit(mousex, mousey); }
    int hit(int px, int py) const;
    void repos(int nx, int ny) { x = nx; y = ny; }
    void set_backcolor(int c) { face = c; }
    void set_able(int e) { enabled = e; }
    void en_able();
    void dis_able();
    int is_abled() const { return enabled; }
    int is_pressed() const { return pressed; }
    int get_width() const { return width; }
    int get_height() const { return height; }
    const char* get_label() const { return label; }

    int made = 0;
    int is_default = 0;   // default-button mark

private:
    int width = 0;
    int height = 0;
    char label[40] = {};
    int picture_flag = 0;
    const unsigned char* picture = nullptr;
    const unsigned char* greyed_picture = nullptr;
    int pressed = 0;
    int enabled = 1;
    int face = KC_FACE;
};
