// The plan checked as a whole, for tests that build or change it (wizards,
// edits, turns, loads): each rule every mission of a plan keeps, whatever
// made it, is tried on every member and every reservation, and each fault
// found is named by its mission, its member and the rule it breaks.
//
// The rules:
//  - "staging": a member's staging waypoint lies inside its route; a new
//    member (one not in the set taken before the change) stands at its
//    start: staging waypoint 0.
//  - "units": every unit a member names is in the pool and claims that
//    member in that seat, and every unit that claims a member is named by
//    it (the program's own check, verify_mobs_2_flts, must pass too).
//  - "times": a route's times go forward from its first waypoint to its
//    last; a flight's landing may be stored as a time of the next day
//    (before its take-off's), and is read so.
//  - "reserved": every take-off, landing and launch at or after the clock
//    (of a mission not over) is reserved once, at its base, on its own day,
//    hour and minute; one before the clock at most once, as its route gives
//    it; no reservation names a member without that waypoint.
//  - "spacing": no two reservations at one base lie closer than the base's
//    spacing (2 minutes at an airfield, 15 at a port).
//  - "ended": nothing is reserved for a mission that is not in the plan,
//    nor for one whose routes are over.
//
// Days of reservations are compared as their difference from the clock's
// day folded into -128..127 (the file's day is a signed byte), so the check
// holds on every campaign day.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace plan_check {

// The flights and groups of the plan, by address.
using member_set = std::set<const void*>;
member_set members_now();

// Every fault of the plan, one line each: "<mission> <member>: <rule>:
// <what>". Members not in `before` are new; with no set given none is.
std::vector<std::string> plan_faults(const member_set* before = nullptr);

// The faults as one text for a test's message, "" when there are none.
std::string faults_text(const std::vector<std::string>& faults);

}  // namespace plan_check
