// The services of the shell and of the plan's rules that the file code
// calls. Those whose home code has not been built yet go through one
// PLACEHOLDER each, named not_built_yet_<what>: it says so on standard error
// and fakes no result. The code that builds them replaces these calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

class flight;

// A message to the user: a beep, OK_Box with the lines (the first the
// title), and the mouse cursor hidden afterwards.
void file_message_box(const std::vector<std::string>& lines);

// The progress panel of the file operations (0 opens, 2 shows done of
// total, 1 closes).
void file_progress(int mode, long done, long total, const char* text);

// Tests, benchmarks and fuzz targets run the file code without a screen:
// with a hook set, messages go to the hook and no panel is drawn.
void set_file_ui_hook(std::function<void(const std::vector<std::string>&)> hook);

// PLACEHOLDER: gathers each airfield's runway structures.
void not_built_yet_set_airbase_rwys();

// PLACEHOLDER: the zone-capacity check before a save. Until it is built no
// zone is checked or trimmed and the save goes on.
void not_built_yet_certify_zone_capacities();
