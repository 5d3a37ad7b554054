// A small theatre and a clean plan for the mission-file tests, with the
// user's messages caught instead of shown.
#pragma once

#include <string>
#include <vector>

#include "model/plan_types.h"
#include "support/temp_dir.h"

class base;

namespace mf_test {

// Deletes every mission, site and file global the mission file touches.
void reset_plan();

// Airbases BODO (100, 200) id 0 and ROVIK (120, 300) id 1 with a runway
// (10, 20, 0) and a hangar (30, 40, 0), and the port NORDPORT (50, 60) id 2.
void build_theatre();

base* add_base(bool airfield, const char* name, int x, int y, int site_id);

// Messages shown since the last reset.
std::vector<std::vector<std::string>>& messages();

std::string fixture(const std::string& name);  // path of tests/files/fixtures/<name>

}  // namespace mf_test
