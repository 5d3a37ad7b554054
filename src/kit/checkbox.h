// The 9 x 9 check box with a label.
#pragma once

#include <string>

#include "kit/widget.h"

class Gcheckbox : public Point {
public:
    Gcheckbox() = default;
    ~Gcheckbox() override = default;

    // (x, y) is the box's top-left corner; the sensitive width is the label
    // width in the selected font + 12.
    void init(int x, int y, const char* label);
    virtual void show();
    virtual void check();
    virtual void uncheck();
    void gray();
    int react();
    virtual int hit() const;
    void set_check() { checked = 1; }
    void set_uncheck() { checked = 0; }
    void set_gray() { grayed = 1; }
    void set_ungray() { grayed = 0; }
    void set_always_on(int on);
    void set_bkcolor(int c) { background = c; }
    int is_checked() const { return checked; }
    int is_grayed() const { return grayed; }
    int is_always_on() const { return always_on; }
    void repos(int nx, int ny) { x = nx; y = ny; }
    int get_width() const { return width; }
    const char* get_label() const { return label.c_str(); }

protected:
    int checked = 0;
    int grayed = 0;
    std::string label;
    int width = 0;
    int always_on = 0;
    int background = KC_FACE;
};
