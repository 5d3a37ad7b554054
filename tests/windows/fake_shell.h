// Test stand-ins for the shell's globals and helpers that the window system
// uses, until the shell lands them. Message boxes are recorded, not shown.
#pragma once

#include <string>
#include <vector>

extern std::vector<std::vector<std::string>> fake_ok_boxes;
extern int fake_help_context_calls;
extern int fake_menu_state[17];

void fake_shell_reset();
