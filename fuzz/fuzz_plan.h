// The small plan that the fuzz targets read into: a clean plan, three bases
// and a site with two structures, and messages swallowed.
#pragma once

#include <string>

namespace fuzz_plan {

// Empties the plan and builds the theatre again.
void reset();
// A private directory for the files of one fuzz run (made once).
const std::string& dir();
// The last message the file code gave the user.
std::string& last_message();
// The bytes of a file.
std::string slurp(const std::string& path);

}  // namespace fuzz_plan
