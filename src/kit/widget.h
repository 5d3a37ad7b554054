// The base of the widget kit: the clip-rectangle record, the common base
// class `Point`, and the thin drawing functions through which the program
// draws text and lines in the kit's style (`print3d` above all).
//
// Widgets are value objects owned by a window or dialog and driven by
// polling: the owner reads the mouse into `mousex`/`mousey`/`mousebuts` (or
// the press count into `leftcount`), asks its widgets `hit()` in a fixed
// order and calls `react()` of the first one hit. Operations named set_...
// change state without drawing; the plain verbs change state and redraw.
//
// Screen model: two 640 x 400 pages of palette indexes, y growing downwards,
// absolute screen pixels, every rectangle including both edges.
#pragma once


// Palette indexes that give the kit its look.
enum kit_colours {
    KC_BLACK = 0,        // shadow layer of raised text, X of check boxes
    KC_FIELD = 7,        // background of text entry fields
    KC_WHITE = 15,       // light layer of raised text
    KC_ARROW = 16,       // arrow glyphs of the count box pictures
    KC_DARK = 17,        // dark edge: bottom/right of raised things
    KC_GREY_TEXT = 19,   // disabled button text on face 249, greyed labels
    KC_GREY_FILL = 20,   // fill of a greyed check box
    KC_MINI_DARK = 22,   // dark edge of the small check box
    KC_CHECK_IN = 23,    // check box interior; light edge of greyed frames
    KC_RADIO_IN = 24,    // radio button interior
    KC_LIGHT = 25,       // light edge: top/left of raised things
    KC_PLAIN = 29,       // plain text
    KC_GREY_TEXT2 = 186, // disabled button text on face 189
    KC_FACE2 = 189,      // a second button face colour
    KC_BEVEL = 200,      // outer frame of a Bevel; default colour of print3d
    KC_FACE = 249,       // the standard face
    KC_DROP_ARROW = 254, // glyph of the drop-down arrow
};

// A copy of the graphics kit's clip rectangle; clip is always 1.
struct viewporttype {
    int left, top, right, bottom, clip;
};

// Copies the kit's clip rectangle into v and sets clip to 1.
void getviewsettings(viewporttype* v);

// The common base of Button, Panel, Bevel, Gcheckbox (and the radio buttons)
// and minicheckbox.
class Point {
public:
    Point();
    virtual ~Point() = default;

    virtual void draw();                 // one pixel at (x, y), current colour
    virtual void setloc(int x, int y);   // relative to the viewport's top-left
    virtual void erase();                // nothing on the screen

    int x = 0;
    int y = 0;
    int colour = 0;                      // kept for the point; no widget reads it
    viewporttype viewport{};             // the clip rectangle at construction
};

// ---- Drawing shims ----------------------------------------------------------
// Text in the selected font and justification. Styles: 0 plain in 29 (or
// colour2), 1 raised (0 at +1,+1 then 15 or colour2 at -1,-1), 2 once in the
// colour, 3 in the colour at +1,+1 and -1,-1; other styles draw nothing.
// Texts outside 1..255 characters draw nothing and leave the cursor alone;
// otherwise the mouse cursor is hidden and stays hidden.
void print3d(int x, int y, const char* text, int style, int colour, int colour2);
void print3d(int x, int y, const char* text, int style, int colour);
void print3d(int x, int y, const char* text, int style);

// Prints at (x, y) in the current colour, selected font and justification.
void outtextxy(int x, int y, const char* text);
// A line in the current colour.
void line(int x1, int y1, int x2, int y2);
// The colour becomes the current drawing colour; fills are always solid.
void setfillstyle(int pattern, int colour);

class Panel;
// Copies the panel's rectangle (x..x + width, y..y + height) from video page
// `from` to the same place on page `to`.
void fg_transfer(Panel* p, char from, char to);

// Live button state, asked of the kit at the call; no global is written.
int LBP();   // 1 while the left button is down
int RBP();   // 1 while the right button is down
int BP();    // 1 while either button is down

// Removes the character before position pos (index pos - 1); returns s.
char* strdel(char* s, int pos);
// Inserts c at index pos; returns s. s must have room for one more character.
char* strins(char* s, int pos, char c);

// ---- Off-page drawing --------------------------------------------------------
// When the drawing page is the visual page, drawing moves to the other page
// so that a change appears at once without flicker; finish() switches back
// and copies the rectangle onto the visual page. When the caller already
// draws on the hidden page, nothing moves and finish() does nothing.
class OffPage {
public:
    explicit OffPage(bool wanted);
    bool active() const { return active_; }
    int page() const { return page_; }   // the page drawn on while active
    void finish(int x1, int x2, int y1, int y2);

private:
    bool active_ = false;
    int page_ = 0;
};
