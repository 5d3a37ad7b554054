// "RESULTS.DAT", the log of the battles fought out at a campaign save: a
// head (the event count and the campaign clock at the save) and up to 149
// events of 54 bytes, each a kill or a store released on a site structure.
// The next campaign load applies the events that the simulator's own
// results do not cover.
#pragma once

#include <cstddef>
#include <string>

struct mobile_move_strct;

inline constexpr int MAX_RESULT_EVENTS = 149;
inline constexpr size_t RESULTS_HEAD_SIZE = 28;
inline constexpr size_t RESULT_EVENT_SIZE = 54;

// Medium of a structure event; result of a structure event.
inline constexpr int EVENT_STRUCTURE = 4;
inline constexpr int EVENT_RELEASE = 2;

// Modes of update_results_file.
enum prgrss_vals : int {
    prgrss_create = 0,
    prgrss_close = 1,
    prgrss_append = 2,
};

// Create: starts a new log in memory and prepares "RESULTS.DAT" for
// writing; 0 when the file cannot be created. Append: one event (a kill
// when victim is given, else a release of weapon on the attacker's assigned
// structure); 0 when no log is open or 149 events are already held (the
// event is then dropped). Close: writes the whole log through the safe
// writer; 0 when no log is open or the file could not be written (the old
// file then stays). Any other mode does nothing and returns 1.
int update_results_file(int mode, const mobile_move_strct* attacker, const mobile_move_strct* victim, int weapon,
                        long time);

// Why the last create or close failed ("" when it did not).
const std::string& results_file_error();

// Applies the events of "results.dat" (any case) from start_time (seconds of
// the day) on, to the loaded situation (Sit) and the site structures; with
// ground_only only ground units' kills; with collect_kills aircraft and ships
// killed are also marked dead among the free units of the pool (by whole
// name). 1 read; 0 when there is no file, it cannot be read, or it is not the
// log of the 8 hours that end at the clock (one written at the clock or later
// is left in place, an older one is deleted). A file shorter than its count
// says is read up to its end.
int read_selfgen_results_file(long start_time, bool ground_only, bool collect_kills);
