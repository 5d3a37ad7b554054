// The unlabelled 8 x 7 check box of window list rows. A box not in use
// draws nothing; the owner sets it in use before the first show.
#pragma once

#include "kit/widget.h"

class minicheckbox : public Point {
public:
    minicheckbox() = default;
    ~minicheckbox() override = default;

    void init(int x, int y);    // top-left corner; unchecked, not greyed
    void set_inuse(int u) { inuse = u; }
    int get_inuse() const { return inuse; }
    void show();
    void check();
    void uncheck();
    void gray();
    void ungray();
    void set_uncheck() { checked = 0; }
    int is_checked() const { return checked; }
    int is_grayed() const { return grayed; }
    int hit() const;
    void repos(int nx, int ny) { x = nx; y = ny; }

private:
    void tick() const;

    int checked = 0;
    int grayed = 0;
    int inuse = 0;
};
