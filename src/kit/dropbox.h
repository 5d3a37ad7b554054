// The drop-down list: a label, a sunken field with the current item and an
// arrow button. Clicking the arrow opens the list of the items available now
// below the field; the opened list runs its own loop until an item is taken
// or the choice is abandoned, then puts the screen back.
#pragma once

#include <string>

#include "kit/button.h"

class Dropbox {
public:
    static constexpr int kMaxItems = 36;

    Dropbox() = default;
    virtual ~Dropbox() = default;

    void init(int x, int y, int colour, const char* label, int count, const char* const* items);
    void show();
    void update(int available_count, const int* available, int current);
    // Makes item the current one and shows it in the closed field even when
    // it is not among the items offered now (an owner's value that lies
    // outside what can be chosen at the moment); the offer stays as it is.
    void show_item(int item);
    bool offers(int item) const { return item >= 0 && item < count && available[item] != 0; }
    int react();
    int hit() const { return arrow.hit(); }
    void set_current(int i) { current = i; }
    int get_current() const { return current; }
    void gray() { grayed = 1; }
    void ungray() { grayed = 0; }
    void repos(int x, int y);
    // Narrows the field to at most `most` pixels (the arrow follows), for a
    // layout whose room was made for narrower item texts than the font in
    // use gives.
    void fit_width(int most);

    int get_width() const { return width; }
    int get_row_height() const { return row_height; }
    int get_list_height() const { return list_height; }
    const Button& get_arrow() const { return arrow; }

private:
    bool current_shown() const;
    void draw_current() const;
    void set_arrow(bool on);

    int x = 0;
    int y = 0;
    int colour = 0;
    int current = -1;
    int count = 0;
    int available_count = 0;
    std::string label;
    char items[kMaxItems][40] = {};
    char available[kMaxItems] = {};
    int grayed = 0;
    Button arrow;
    int width = 0;
    int row_height = 0;
    int list_height = 0;
};
