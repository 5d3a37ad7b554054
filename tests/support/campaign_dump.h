// The campaign state as canonical text, one line per object, for tests that
// compare whole plans: every site with its supply fields, strengths and
// incoming-supply slots (list order), every unit of the pool (Mobile order),
// and every mission (air, sea, ground table order) with its flights or groups
// and their waypoints. Missions are named by number wherever they appear.
#pragma once

#include <string>

namespace test_support {

std::string campaign_dump();

}  // namespace test_support
