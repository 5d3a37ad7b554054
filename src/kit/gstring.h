// The one-line text entry field: a thin sunken frame, the text and a
// blinking caret, with its own little editor. It has no react(): when the
// owner finds a click in it (hit()), it calls get_input(), which edits until
// Return, Escape or a click outside, and then reads getstring(). The field
// takes letters, digits and the full stop only (a path field every printable
// character), and no more than fits its pixel width.
#pragma once

#include "kit/panel.h"

class Gstring {
public:
    Gstring();
    virtual ~Gstring() = default;

    // Sets the field up (draws nothing): height -1 gives a half height of 9;
    // the text area is chars x width of "W" in the field's font + 2 wide.
    void init(int x, int y, int chars, int upper_case, int height, int font);
    void show() { show(0); }
    void show(int offpage);
    int get_input();
    int input();
    int hit() const;
    void preset(const char* s);
    void reset();
    char* getstring() { return text; }
    void setincolors(int text_colour, int background_colour);
    void set_abled(char e) { enabled = e; }
    // A field for a directory: every printable character may be typed.
    void take_path_chars(bool on) { path_chars = on; }
    // The field holds up to n characters (at most kMaxLong), more than it
    // shows: it shows what fits from the start and, while editing, scrolls
    // to keep the caret in view; the width rule does not apply.
    void hold(int n);
    void repos(int x, int y);
    // Narrows the text area to at most `most` pixels, for a layout whose
    // room was made for a font with a narrower "W" than the one in use.
    void fit_width(int most);
    int isshown() const { return shown; }
    void check_for_blink();
    void showcurs();
    void hidecurs();

    // Flags of the last editing step.
    int escape = 0;       // 1 when Escape ended the editing
    int ret = 0;          // 1 when Return ended it, -1 when a click did
    int up_arrow = 0;     // set by the Up key
    int down_arrow = 0;   // set by the Down key

    int get_caret() const { return caret; }
    int get_caret_x() const { return caret_x; }
    int get_width() const { return width; }
    int caret_shown() const { return caret_visible; }

    static constexpr int kMaxText = 80;
    static constexpr int kMaxLong = 259;

private:
    void caret_line(int colour);
    void fill_area() const;
    void draw_text() const;
    void move_caret_to_end();
    // The width of the characters from..to-1; for a field that holds more
    // than it shows, the view moved so that the caret lies in it.
    int span_width(int from, int to) const;
    void follow_caret();

    Panel frame;
    int half_height = 9;
    int x = 0;
    int y = 0;
    int caret = 0;
    int width = 0;
    int upper_case = 0;
    char text[kMaxLong + 1] = {};
    int capacity = kMaxText;  // characters the text may hold
    bool scrolls = false;     // set by hold(): the view follows the caret
    int first = 0;            // the first character shown
    int shown = 0;
    int text_colour = 0;
    int background_colour = KC_FIELD;
    int first_key = 1;
    int caret_x = 0;
    int caret_visible = 1;
    char enabled = 1;
    int font = 0;
    int chars = 0;
    bool path_chars = false;
};
