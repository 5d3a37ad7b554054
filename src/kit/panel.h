// A filled rectangle with a raised or sunken border, single or double.
#pragma once

#include "kit/geometry.h"
#include "kit/widget.h"

class Panel : public Point {
public:
    Panel() = default;
    ~Panel() override = default;

    void init(int x, int y, int width, int height, int raised, int thin, int colour);
    void init(int x, int y, int width, int height, int raised, int thin);
    // Fills x..x + width, y..y + height and draws the border. A panel of
    // height 0 fills rows y..y + 18 and has no border.
    virtual void show();
    void recolor(int c);
    void set_recolor(int c) { fill = c; }
    void repos(int nx, int ny) { x = nx; y = ny; }
    void get_extremes(rect* r) const;
    void get_pos(int* px, int* py) const { *px = x; *py = y; }
    int get_width() const { return width; }
    int get_height() const { return height; }
    int get_colour() const { return fill; }
    int hit() const;

private:
    int width = 0;
    int height = 0;
    int raised = 1;   // 1 raised, 0 sunken
    int thin = 1;     // 1 single-line border, 0 double-line
    int fill = KC_FACE;
};
