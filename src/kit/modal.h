// What the modal boxes share: the save and restore of the screen under a
// box, drawing unseen on the other page, the check of a box's limits, the
// screen shot of Alt+7 and the layout measures.
#pragma once

#include <vector>

// A box is drawn and starts waiting for the user (after emptying the keyboard
// and the button counts): announced to the backend as plat::kEventBox, so
// that a scripted run can wait for it.
void box_opened();

// The screen area under a box, held in a virtual buffer while the box is open.
class SavedArea {
public:
    SavedArea() = default;
    ~SavedArea();
    SavedArea(const SavedArea&) = delete;
    SavedArea& operator=(const SavedArea&) = delete;

    // Cuts x..x + w, y..y + h of the drawing page (w + 1 by h + 1 pixels)
    // with the cursor hidden. False when no virtual buffer could be had.
    bool save(int x, int y, int w, int h);
    // Pastes the area back with the cursor hidden and releases the buffer.
    // When nothing could be saved, the desktop is rebuilt instead.
    void restore();

private:
    std::vector<unsigned char> pixels_;
    int handle_ = -1;
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    bool wanted_ = false;
};

class Button;
// The rectangle a box saves: its frame, widened to take in any button that
// stands past the frame (short texts give frames narrower than the buttons).
struct box_area {
    int x1, y1, x2, y2;
    box_area(int x, int y, int w, int h) : x1(x), y1(y), x2(x + w), y2(y + h) {}
    void take_in(const Button& b);
    bool save(SavedArea& s) const { return s.save(x1, y1, x2 - x1, y2 - y1); }
};

// When the drawing page is the visual page: hide the cursor, copy the visual
// page onto the other page and draw there until show() makes it visual.
class UnseenDrawing {
public:
    UnseenDrawing();
    void show();   // makes the drawn page the visual page (pages keep roles)

private:
    bool active_ = false;
};

// The limit of a box: count within limit and the title within the frame's
// 39 characters. A broken limit is a slip of the program: it is reported in
// a message box naming the assertion and the box is abandoned (false).
bool box_limits_ok(int count, int limit, const char* assertion, const char* title);

// A box needs the graphics screen. Without it (before the graphics mode is
// set, or after the program went back to text mode on its way out) nobody
// could see or answer the box: its lines go to standard error and the box
// gives the answer that does nothing (OK for a message, Cancel otherwise).
bool box_can_show();
void box_lines_to_stderr(const char* const* lines, int count);

// Alt+7 in a box: a screen shot, a beep, and the "Trouble!" box on failure.
void box_screen_shot();
// One key read by a box's loop (into key and aux), the last read of its
// pass: Alt+7 takes the screen shot; 1 for Enter, -1 for Escape, 0 for
// anything else or no key. With no key the box rests until input comes
// (plat::rest_until_input), so that a box left open does not spin.
int box_key();
// A drawn box starts waiting for the user: the keyboard and both button
// counts emptied, then box_opened().
void box_ready();
// The end of a box, after its screen area is back: waits until the left
// button is released, then spends the presses the box saw (both press
// counts emptied), so that the click that closed the box never reaches the
// window beneath it.
void box_closed();
// box_key() == 1: the box's loop saw Enter.
bool box_enter_key();

// Width of a text and its terminator as the kit measures it.
int measure(const char* text);
// A row of the boxes: the height of "H" in the regular font + 2.
int box_row();
