// The small text editor of the briefing: at most 20 lines of word-wrapped
// text in a framed box over the desktop, written back on " Save & Close " or
// " Save ".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/geometry.h"

// Edits the named file (upper-cased in place): 1 after " Save & Close ",
// 0 after " Cancel " or when the file cannot be read (the user is told),
// -1 after Esc. Of a file longer than 20 lines the first 20 are edited and
// the rest is written back unchanged; the user is told so.
int edit_textfile(char* name);

// The text line under the mouse's y: 0 when h is 0 or y lies above top,
// else (y - top) / h + 1, at most 19.
int get_mouseline(int y, int top, int h);

// The column under the mouse's x in text drawn from left in font: the
// text's length right of its end, 0 left of left, else the last character
// whose left edge lies at or left of x.
int get_mouse_offx(int x, int left, const char* text, int font);

// Where the caret stands before column col of text, drawn from left on line
// `line` of lines h high starting at top.
coord get_position(int col, const char* text, int left, int top, int h, int line, int font);

// The caret's form: overwrite mode draws it thick, insert mode thin.
enum editor_mode : int { EDIT_OVERWRITE = 0, EDIT_INSERT = 1 };

// Blinks the caret, a vertical line at x from y - height to y (with a
// negative height, centred on y by the height of "H" in the current font),
// at most every 7 clock ticks: -1 when it is not yet time, else the new blink
// state, 0 after the caret was drawn and 1 after it was erased. The blink
// state and the tick of the last blink are kept for the whole program.
int chk_n_tgl_crsr(int x, int y, int height, editor_mode mode);
// Draws the same caret in the background colour at once.
void erase_crsr(int x, int y, int height, editor_mode mode);

namespace text_edit {

inline constexpr int MAX_LINES = 20;
inline constexpr int MAX_CHARS = 121;
// Enter splits a line only while the text holds fewer lines than this.
inline constexpr int SPLIT_LIMIT = 19;

// The editor's text and caret, without the screen. A line that the user or
// the file ended holds its line feed as its last character; a line ended by
// the wrap holds none, and remembers whether the wrap dropped a blank (at a
// blank) or cut the text (at 121 characters, or inside a word wider than
// the line). The caret stays within the text's lines, never after a line
// feed; no change makes the text longer than 20 lines or a line longer than
// 121 characters plus its line feed.
class buffer {
public:
    // width: the width of a text in pixels; limit: the widest a line may be.
    buffer(std::function<int(const std::string&)> width, int limit);

    // Takes the file's text (CR dropped). A last line without a line feed
    // is kept. Of a text longer than 20 lines after wrapping the first 20
    // are taken and the rest is kept apart, unchanged (cut()).
    void load(const std::string& text);
    // The text as it is written: every line with its line feed, a line whose
    // wrap dropped a blank followed by that blank, then the rest kept apart.
    // Unchanged lines give back the text they were read from.
    std::string file_text() const;
    // True when the text was longer than the editor holds.
    bool cut() const { return !rest_.empty(); }

    // One key (character code, extended code). False when the key was
    // refused (a beep): Enter on 19 lines or more, or a change that would
    // make the text longer than 20 lines. A word is taken whole or not at
    // all: when a typed letter does not fit, the letters of its word typed
    // just before it go out again with it (full() tells), and the letters
    // typed after it are refused too, up to the next key that is no letter;
    // a blank that ends them after a blank is taken without being doubled.
    bool key(int code, int extended);
    // True when the last key was refused because the text was full: an
    // Enter on 19 lines or more, or a letter none of whose word had been
    // refused before.
    bool full() const { return full_; }
    // Puts the caret on a line and column (clamped into the text).
    void place(int row, int col);

    const std::vector<std::string>& lines() const { return lines_; }
    int row() const { return row_; }
    int col() const { return col_; }
    bool insert_mode() const { return insert_; }

private:
    void reflow();
    void split(const std::string& text, size_t caret, std::vector<std::vector<size_t>>* where);
    std::string joined(size_t* caret) const;
    void clamp();
    std::string& line() { return lines_[row_]; }

    std::function<int(const std::string&)> width_;
    int limit_;
    std::vector<std::string> lines_;
    std::vector<char> dropped_;  // per line: its wrap dropped a blank
    std::string rest_;           // the text after the first 20 lines
    int row_ = 0;
    int col_ = 0;
    bool insert_ = true;
    int typed_ = 0;      // letters of one word typed in a row before the caret
    bool full_ = false;
    bool refusing_ = false;  // the word being typed did not fit
};

}  // namespace text_edit
