// The message box and progress panel of the file code, which tests,
// benchmarks and fuzz targets can turn away from the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A message to the user: a beep, OK_Box with the lines (the first the
// title), and the mouse cursor hidden afterwards.
void file_message_box(const std::vector<std::string>& lines);

// The progress panel of the file operations (0 opens, 2 shows done of
// total, 1 closes).
void file_progress(int mode, long done, long total, const char* text);

// Tests, benchmarks and fuzz targets run the file code without a screen:
// with a hook set, messages go to the hook and no panel is drawn.
void set_file_ui_hook(std::function<void(const std::vector<std::string>&)> hook);
