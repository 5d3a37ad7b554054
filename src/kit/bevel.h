// The framed group box that every dialog and message box is drawn in: a
// raised outer panel (200), a sunken inner panel (249) and an optional title.
#pragma once

#include "kit/panel.h"

class Bevel : public Point {
public:
    Bevel() = default;
    ~Bevel() override = default;

    void init(int x, int y, int width, int height, int thin);
    // Titled in the bold system font; titles hold at most 39 characters.
    void init(int x, int y, int width, int height, int thin, const char* title);
    // Titled in a font of its own (-1: the bold system font).
    void init(int x, int y, int width, int height, int thin, const char* title, int font);
    virtual void show();
    void repos(int nx, int ny);
    int hit() const;
    void set_recolor(int outer_colour, int inner_colour);

    int get_width() const { return width; }
    int get_height() const { return height; }
    const Panel& get_inner() const { return inner; }

private:
    void set_title(const char* t);

    int width = 0;
    int height = 0;
    Panel outer;
    Panel inner;
    char title[41] = {};
    int titled = 0;
    int font = -1;
};
