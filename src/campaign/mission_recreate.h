// The saved moving missions found again among the live ones, or built anew
// with their flights or groups, routes, units, pilots and list rows, at
// each turn of a continued campaign; and the check that units and flights
// or groups agree.
#pragma once

#include "model/plan_types.h"

class flight;
class group;
class mis_info;
class mission;

// The unit type of a flight's aircraft or of a group's units.
int member_type(const flight* f);
int member_type(const group* g);

// Saved mission numbers are raised by this at the start of a turn, so that
// they never meet live ones.
inline constexpr int SAVED_NUMBER_BASE = 5000;

// Why recreate_mssn_from_tsit carried a saved mission into nothing (result
// 0) for a damaged situation: `repeated`, the turn has met it already, under
// its number or, alike in all but its number, under another, and it found
// no live twin of its own (the copy of a mission already carried); or
// `no_units`, no unit record, alive or dead, is of it and it found no twin
// (it would be built of nobody). The caller drops it from the situation, so
// that nothing of the turn delivers, moves or kills for it, and tells the
// user. A listing of no unit records alike, but for its number, a later
// listing that has records is that mission's copy (`repeated`) too.
enum class passed_over { none, repeated, no_units };

// 0 when m's status is 0 or a unit for it could be neither found nor made
// (or the mission tables are full), or when its own units serve on a live
// mission that cannot be its twin (nothing is built then), or when it is
// passed over (*why, when given, says so); -2 when the clock's day is
// earlier than the situation's; 1 when the mission had ended, was matched,
// or was built. Its twin is the live mission its own units serve on,
// whatever the hours of its route in either file; when they serve on none,
// an unclaimed one of its kind whose route agrees. m's number and its unit
// records leave with the number of the live mission (+10000 for an ended
// mission). The listings before m in the situation (Sit->mssns) are the
// ones the turn has met. *copy_of, when given, is the place in Sit->mssns
// of the listing that a copy under another number copies; -1 otherwise
// (a mission listed twice under its own number is known by that number).
int recreate_mssn_from_tsit(mis_info* m, passed_over* why = nullptr, int* copy_of = nullptr);

// Ends live mission `live`, whose route is over: it leaves the plan with
// nothing given back, its units free. The saved missions (and their unit
// records) that carry live numbers above it follow the numbers down.
// Within a turn its units are freed at once and it is kept out of the
// matching, but it leaves the plan with the others at the next
// end_ended_missions, one renumbering for them all.
void end_live_mission(mission* live);

// The live missions ended in the turn since the last call leave the plan
// together; nothing outside a turn.
void end_ended_missions();

// 1 when every flight, group and unit agrees, 0 at the first disagreement.
int verify_mobs_2_flts();

// The name a unit takes with a new type.
const char* mob_typename(mobiletypes t);
