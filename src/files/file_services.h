// The message box and progress panel of the file code, which tests,
// benchmarks and fuzz targets can turn away from the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A message to the user: a beep, OK_Box with the lines (the first the
// title), and the mouse cursor hidden afterwards.
void file_message_box(const std::vector<std::string>& lines);

// While queue is set, the messages of file_message_box are added to it
// instead of shown (a question shows those added so far first), so that
// whoever holds a folder other copies of the program wait for can tell
// them once it has let go; nullptr shows them at once again. The caller
// shows or drops what the queue holds.
void hold_messages(std::vector<std::vector<std::string>>* queue);

// lines with more appended, for boxes put together from parts.
std::vector<std::string> with_lines(std::vector<std::string> lines, const std::vector<std::string>& more);

// Of a finish's reason: the file whose kept copy is gone, which a torn
// set's reason ends with ("file" when it names none); and whether the last
// save is of another version of the program.
std::string kept_copy_gone(const std::string& why);
bool last_save_of_other_version(const std::string& why);

// A put-back of the current folder's last save that was not told yet (its
// process was stopped before the user saw its box) is told in a box of its
// own, before a command that replaces or copies the campaign's files
// (a restore, a new campaign, a backup) goes on with the files as they
// were put back; then it is told no more. Any other state of the folder is
// left to the command's own writes.
void tell_last_save_put_back();

// A text that may be too long for one line of a message box (a reason that
// names a folder or a file), broken at blanks into lines of at most width
// characters; a word longer than BOX_LINE_MAX is cut. A line of
// BOX_LINE_MAX characters fits the screen whatever its letters.
inline constexpr size_t BOX_LINE_MAX = 60;
std::vector<std::string> box_lines(const std::string& text, size_t width = BOX_LINE_MAX);

// A question to the user: a beep, OK_Cancel_Box with the lines (the first
// the title), Yes/No/Cancel when yes_no_cancel is set, a Help button for
// help when it is not -1; the arrow cursor while it is shown, the cursor
// shape of before afterwards. 1 OK or Yes,
// -1 No, 0 Cancel or Escape.
int file_question_box(const std::vector<std::string>& lines, int yes_no_cancel, int help);
// The same for a question whose OK or Yes removes or replaces the user's
// files: Enter gives enter_answer (0 Cancel, -1 No), as Escape gives Cancel.
int file_question_box(const std::vector<std::string>& lines, int yes_no_cancel, int help, int enter_answer);

// The progress panel of the file operations (0 opens, 2 shows done of
// total, 1 closes).
void file_progress(int mode, long done, long total, const char* text);

// Tests, benchmarks and fuzz targets run the file code without a screen:
// with a hook set, messages go to the hook and no panel is drawn.
void set_file_ui_hook(std::function<void(const std::vector<std::string>&)> hook);
// Questions go to this hook, which gives the answer, when it is set; with
// only the message hook set they go to that one and are answered Cancel.
void set_file_question_hook(std::function<int(const std::vector<std::string>&)> hook);
// The same, before that one, for a hook that is also given what Enter
// answers the question: a test answers as the user's Enter would.
void set_file_question_enter_hook(std::function<int(const std::vector<std::string>&, int enter_answer)> hook);
