// The state the window and file tests reset, and the messages of the file
// code, recorded instead of shown.
#pragma once

#include <string>
#include <vector>

extern std::vector<std::vector<std::string>> fake_ok_boxes;

void fake_shell_reset();
