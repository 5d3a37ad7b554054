// The sortie's results taken into the saved situation: the simulator's
// summary "SUM0.TXT" when it covers the period that has just ended, else the
// deaths of named units from the campaign file (the system's own battle
// results then supply the rest). Also the count of a saved flight's or
// group's survivors, by the rule of the road that was taken.
#pragma once

#include <string>

#include "model/plan_types.h"

class mis_info;

// 0 while the period's losses came from the simulator's summary, 1 when they
// came from the system's own battle results.
extern int Sit_updated;

// 1 when "SUM0.TXT" belongs to the period that has just ended (the absolute
// hour of its start is the clock's less 8), reaches to within an hour of its
// end and the sortie was a success (more than 0.9 of its targets killed);
// the result of the battle results' reading when the summary stops short;
// else 0. Needs Sit. Kills land on the situation's unit records.
int read_results_file();

// The unit type of a simulator type name found anywhere in the text (the
// text from "LAUNCHER" on is ignored); -1, with a diagnostic, when none is.
int get_mobile_type(const char* text);

// Hour, minute and second of a text of three numbers joined by ":"; a
// missing part reads as 0.
WPT_TIME_TYPE deciph_time(const char* text);

// Dead air and sea units of the pool kill the situation's unit records of
// their own name (whole names). 0 without a situation, else 1.
int update_named_mobs_fr_cg_file();

// Survivors of saved flight or group index of m, at most its unit count:
// its records not reported destroyed; on the summary's road those whose own
// unit (turn_index::unit_for_record) is alive, never another unit.
int get_survivors(const mis_info* m, int index);

// The run-long state of the summary reader (the last collision time, the
// success rate) back to the start of a run. Tests only.
void reset_results_intake();

// Last collision time kept by the reader (tests).
WPT_TIME_TYPE last_collision_time();
