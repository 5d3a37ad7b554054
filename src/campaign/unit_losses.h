// The period's losses taken into the live plan. The situation's unit records
// say how many units of each saved flight or group were destroyed (the
// simulator's summary or the system's own battle results marked them); the
// campaign file says which units the simulator left dead. A flight or group
// keeps its living units only: a destroyed unit leaves it for good, dead, and
// its unit count follows.
#pragma once

class mis_info;
class mission;

// For the live mission that saved mission m now names (after its
// recreation): in each of its flights or groups, as many units of each type
// are dead as the records of that flight or group report destroyed (a unit
// the campaign file left dead counts, then the records' own units, then the
// first living ones); the records follow the units they name; the dead units
// leave the flight or group, which keeps its living units in slot order and
// their count (a flight or group left with none is dead). A saved mission
// under way that names no live mission (its units serve on one that is not
// its twin) takes its losses on its own units as the pool tells them
// (turn_index::unit_for_record), wherever they serve; its dead units leave
// their seats. Needs Sit.
void take_losses(mis_info* m);

// Every flight and group of the plan keeps its living units only: a dead
// unit leaves its seat, free, as a loss taken in at a turn would (the load
// without a situation, which takes no loss in).
void drop_dead_units();

// The losses of saved mission m, which has ended by the clock, taken in
// before it leaves the plan: into twin, its live mission, as above; without
// one (the sortie dropped it and its units stand free), each record
// reported destroyed kills a unit that was on the mission, where its route
// ended or else where the record stands; the record's own unit dead already
// is its loss, and its own unit serving on another live mission dies there.
// Needs Sit; m still carries its saved number.
void take_losses_of_ended(mis_info* m, mission* twin);

// A mission none of whose units lives is no supply on its way: it holds no
// incoming-supply slot at any site, and a sea mission holds no reservation
// at any port, so that the computer's supply planning of the same turn sees
// its destination as it is. The mission itself stays in the plan until its
// route ends.
void release_missions_of_no_living_unit();
