// The simulator's mission file: the text file in which the simulator gets
// its missions and in which the campaign keeps its current missions. One
// reader builds the plan from it, one writer writes it from the plan; the
// globals below are the parts of the file that are not plan objects.
#pragma once

#include <cstdint>

#include "model/plan_types.h"
#include "model/sim_conditions.h"  // SIM_COND_TYPE, sim_cond, num_cond

class target;

// One flak area in sector coordinates: x1 < x2, y2 < y1.
struct FLAK_ZONE_TYPE {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t center_x = 0;
    int32_t center_y = 0;
};

inline constexpr int MAX_REMARKS = 10;
inline constexpr int REMARK_SIZE = 200;
inline constexpr int MAX_FLAK_ZONES = 1000;
inline constexpr int ALLEG_ROWS = 40;
inline constexpr int ALLEG_COLS = 40;
// The longest line the reader takes; a longer one refuses the file. Every
// line the writer makes is shorter.
inline constexpr int MAX_FILE_LINE = 512;

extern int world_status_mssn[4];
// Missions in the plan after the last mission-file read.
extern int push_mis_qty;
extern int tmout_min;
extern int tmout_sec;
extern int exit_on_cond;
extern int cmplt_pct;
extern int32_t winchester_array[21];
extern char mis_file_rems[MAX_REMARKS][REMARK_SIZE];
extern int mis_file_rems_used;
extern FLAK_ZONE_TYPE* flak_zone[MAX_FLAK_ZONES];
extern int flak_areas;
extern int8_t Alleg_Mtx[ALLEG_ROWS][ALLEG_COLS];
extern int redo_allegiances;
// Which target data the simulator-mode loader reads: 1 "VESKARO.BIN".
extern int Global_Veskaro;

// Reads the named mission file into the plan (the caller has set Global_Mode
// and emptied the mission tables). 1 on success; 0 when the file cannot be
// opened or is refused, with a message to the user; after a refusal the plan
// holds no mission and nothing else that the file would have set.
int read_mission_file(const char* name);

// The number the plan gives the mission that the last mission file read
// numbered n: n itself when that file's numbers ran from 0 without gaps; -1
// when the file was renumbered and none of its missions was numbered n.
// Files read beside it (the campaign file's unit claims) follow it; valid
// until the plan's missions change.
int mission_number_read_as(int n);

// Where the last mission file read gave a flight (its FLIGHT line) and the
// pilot of one of its slots (the PIL line): line numbers, 0 when none (a
// flight the file did not give, a slot without a pilot line). Valid until
// the plan's flights change.
class flight;
int flight_line_of(const flight* f);
int pilot_line_of(const flight* f, int slot);

// Checks the zones' capacities (a refusal gives 0 and writes nothing), then
// writes the plan as the named mission file, in the form of the current mode,
// through the safe writer. 1 when the whole file was written; 0 otherwise
// (the old file then stays, and the user is told).
int save_mission_file(const char* name);

// The same write without the zone check, for a caller that has already run
// certify_zone_capacities() (the simulator save runs it before its reviews
// change the plan, so that a refusal leaves the plan as it was).
int write_mission_file(const char* name);

// Simulator-mission mode, direction 0: numbers the airbases and ports for the
// file and fills phantom_base. 0 outside simulator-mission mode.
int sim_translate_bases(int direction);

// Linking after a load.
target* match_target_pointer(THR_POS_TYPE pos, const target& t);
void Link_Attkrs2MobTgts();
void Link_Attkrs2StaTgts();
int set_mobs_still_assigned();
void purge_bad_cptl_units();
