// The words of the simulator's mission file: the keyword pools by which the
// reader recognises enumerated values, and the tables from which the writer
// writes them, with the numbered word written for a value a record does not
// accept.
#pragma once

#include <string>

// One keyword of a reader pool.
struct pool_word {
    const char* word;
    int value;
    bool exact;  // the whole word must equal the keyword (else containment)
};

struct value_pool {
    const pool_word* words;
    int count;
};

// Sentinel of a word that matches no keyword of its pool.
inline constexpr int NO_MATCH = -32768;

// The value of the first keyword of the pool, in pool order, that the word
// contains (or equals, for exact keywords); NO_MATCH when none.
int pool_match(const value_pool& pool, const char* word);

// ---- Reader pools ------------------------------------------------------------------
extern const value_pool pool_mission_side;      // MISSION word 2
extern const value_pool pool_purpose;           // MISSION word 3
extern const value_pool pool_status;            // MISSION, GROUP, FLIGHT word 4
extern const value_pool pool_ground_unit;       // ground GROUP word 2 (side rule applied by the reader)
extern const value_pool pool_ship;              // sea GROUP word 2
extern const value_pool pool_ground_task;
extern const value_pool pool_sea_task;
extern const value_pool pool_aircraft;          // FLIGHT word 2
extern const value_pool pool_flight_task;       // FLIGHT word 3 (exact)
extern const value_pool pool_store;             // PYLON word 2
extern const value_pool pool_ground_action;     // WAYPOINT word 7
extern const value_pool pool_sea_action;
extern const value_pool pool_air_action;
extern const value_pool pool_vc_code;           // ;DKOVA_VC lines
extern const value_pool pool_site_kind;         // TARGET_AREA word 1 (exact)
extern const value_pool pool_attack_kind;       // ATTACK_PATTERN word 1
extern const value_pool pool_node_action;       // ATTACK_NODE word 7
extern const value_pool pool_base_side;         // BASE word 1
extern const value_pool pool_airbase_action;    // TIMESLOT word 4 at an airbase
extern const value_pool pool_port_action;       // at a port
extern const value_pool pool_airbase_purpose;   // TIMESLOT word 5 at an airbase
extern const value_pool pool_port_purpose;      // at a port

// The aircraft position words "LEAD", "TWO", ... "SIX" of places 0..5.
const char* position_word(int place);

// ---- Writer tables -----------------------------------------------------------------
// Each returns the keyword followed by its blank, or the table's out-of-table
// word ("UNEXP COND!n ") when the record does not accept the value.
enum class mis_record { ground, sea, air, airbase_tslot, port_tslot };

std::string side_text(int side, int table);                 // sides 0..6
std::string status_text(int status, int table);
std::string purpose_text(int purpose, mis_record rec, int table);
std::string ground_unit_text(int type);                      // table 4
std::string ship_text(int type);                             // table 11
std::string aircraft_text(int type);                         // table 19
std::string flight_task_text(int task);                      // table 20
std::string group_task_text(int task, int table);            // tables 5, 12
std::string store_text(int store);                           // never out of table: NO_WEAPON
std::string action_text(int action, mis_record rec, int table);  // waypoints and port timeslots
std::string airbase_tslot_action_text(int action);           // no word when unlisted
std::string site_kind_text(int kind);                        // table 25
std::string attack_kind_text(int kind);                      // table 28
std::string node_action_text(int action);                    // ends with the line end; table 29
const char* condition_kind_word(int kind);                   // null when unlisted
const char* vc_code_word(int code);                          // 1..4, null otherwise

// "UNEXP COND!n " (with the blank).
std::string unexp(int table);
