// The modal boxes through which the program talks to the user. Each box is
// one call: it measures its texts, centres a frame on the screen, saves the
// screen under it, runs its own loop over mouse and keyboard (Enter answers
// yes, Escape cancel, Alt+7 takes a screen shot), puts the screen back and
// returns the answer. A message box shows at most 12 lines, the title
// (lines[0] when titled) included; a check list at most 12 entries, a pick
// list at most 18.
#pragma once

#include <string>
#include <vector>

// Tells something and waits for OK; returns 1. help -1: no Help button,
// otherwise the help context the Help button shows.
int OK_Box(const char* const* lines, int count, int titled, int help);
int OK_Box(const char* const* lines, int count, int titled);

// Asks OK/Cancel, or Yes/No/Cancel with yes_no_cancel non-zero: 1 for OK,
// Yes or Enter; 0 for Cancel or Escape; -1 for No. A body line that begins
// with "!" is highlighted (upper layer in colour 40); the last one flashes.
int OK_Cancel_Box(const char* const* lines, int count, int titled, int yes_no_cancel, int help);
int OK_Cancel_Box(const char* const* lines, int count, int titled);
// The same box for a question whose OK or Yes removes or replaces the
// user's files: Enter gives enter_answer (0 Cancel, or -1 No with
// yes_no_cancel), the answer that changes nothing; Escape gives Cancel. Only
// a click on OK or Yes gives 1.
int OK_Cancel_Box(const char* const* lines, int count, int titled, int yes_no_cancel, int help,
                  int enter_answer);

// For tests: while box_record is set, every message box shown is also
// recorded there (title empty for an untitled box; buttons 1 OK, 2 OK and
// Cancel, 3 Yes, No and Cancel; help -1 without a Help button).
struct shown_box {
    std::string title;
    std::vector<std::string> lines;
    int buttons = 1;
    int help = -1;
    int enter = 1;  // what Enter answers
};
extern std::vector<shown_box>* box_record;

// Lets the user tick entries. states[i] points to 0 unticked, 1 ticked or 2
// ticked for good (greyed, cannot change). 1 for OK or Enter (the states are
// written back); -1 for Cancel or Escape (the states are left alone).
int chkbox_dlg(const char* title, const char* prompt, int count, const char* const* items,
               int** states, int help);
int chkbox_dlg(const char* title, const char* prompt, int count, const char* const* items,
               int** states);

// Lets the user pick one entry: its index for OK or Enter, -1 for Cancel or
// Escape. initial is capped at count - 1; x and y (when not -1) place the
// box's top-left corner; keep_screen non-zero leaves the screen unsaved.
int radio_dlg(const char* title, const char* prompt, int count, const char* const* items,
              int help, int initial, int x, int y, int keep_screen);
int radio_dlg(const char* title, const char* prompt, int count, const char* const* items,
              int help);
int radio_dlg(const char* title, const char* prompt, int count, const char* const* items);

// Stands behind the Revert Campaign command: shows nothing, returns 1.
int testbox(const char* name);
