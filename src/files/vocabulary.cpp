/*
 * Maps the campaign text files' keywords to numeric codes and back. Reading runs a word through
 * pool_match over one of the value pools, where the first keyword found decides. Writing goes
 * through the *_text helpers, which look a code up in a word table indexed by code, or by code
 * minus a base. A code a table lacks, or one the record may not carry, is written as an "UNEXP
 * COND!" marker carrying the table's number in place of the keyword. Most helpers end the word
 * with one blank, so that callers can join fields directly.
 */
#include "files/vocabulary.h"

#include <cstring>
#include <iterator>

// Returns the value of the first pool word matching word, in the pool's order: an exact word must
// equal it, any other word need only occur inside it. NO_MATCH when nothing matches.
int pool_match(const value_pool& pool, const char* word)
{
    // A null word matches nothing rather than reaching strcmp or strstr.
    if (word == nullptr)
        return NO_MATCH;
    for (int i = 0; i < pool.count; ++i) {
        const pool_word& k = pool.words[i];
        // Containment makes order decide: for "RESCAP" in pool_purpose, the RESCAP entry (18) is
        // met before CAP (2), which would also match.
        if (k.exact ? std::strcmp(word, k.word) == 0 : std::strstr(word, k.word) != nullptr)
            return k.value;
    }
    return NO_MATCH;
}

namespace {

// Opens inside the anonymous namespace, so each word array stays internal. It then closes that
// namespace to define the pool object, sized by std::size, outside it, and reopens it so that the
// next POOL or the closing brace stays balanced.
#define POOL(name, ...)                                                  \
    constexpr pool_word name##_words[] = {__VA_ARGS__};                  \
    }                                                                    \
    const value_pool name{name##_words, static_cast<int>(std::size(name##_words))}; \
    namespace {

// Where one keyword contains another, the longer one comes first.
POOL(pool_mission_side, {"NATO", 0, false}, {"RUSSIAN", 1, false}, {"SWEDISH", 2, false},
     {"FINNISH", 3, false}, {"BALTIC", 4, false}, {"DANISH", 5, false})

POOL(pool_purpose, {"NO_MISSION", 0, false}, {"INTC", 1, false}, {"CAPTURE_BASE", 22, false},
     {"RESCAP", 18, false}, {"CAP", 2, false}, {"AF_KILL", 3, false},
     {"BATTLEFIELD_AIR_INTERD", 23, false}, {"INTERD", 4, false}, {"SEA_SUPPLY", 5, false},
     {"LAND_SUPPLY", 17, false}, {"AWACS_PATROL", 6, false}, {"REFUELLER_PATROL", 8, false},
     {"REFUELLER_KILL", 9, false}, {"AIR_DEFENSE", 10, false}, {"SEAD", 11, false},
     {"AWACS_KILL", 12, false}, {"JSTARS_PATROL", 7, false}, {"FERRY", 13, false},
     {"ANTI_PLAYER_SAS", 20, false}, {"ANTI_PLAYER_SA", 14, false},
     {"ANTI_PLAYER_AA", 15, false}, {"NCONV_KILL", 16, false}, {"SCRAMBLE", 19, false},
     {"ANTI_ARMOUR", 21, false})

POOL(pool_status, {"RESERVED", -2, false}, {"ABORT", -1, false}, {"DEAD", 0, false},
     {"OK", 1, false}, {"COMPLETE", 2, false})

// BEDFORD_1 and MOBRIDGE give the western types here; the reader turns them
// into 63 and 70 for the eastern sides.
POOL(pool_ground_unit, {"BEDFORD_1", 49, false}, {"M198", 50, false}, {"M110", 51, false},
     {"ROLAND", 52, false}, {"M_163_VULCAN", 53, false}, {"PATRIOT_1", 54, false},
     {"RAPIER", 55, false}, {"MLRS", 56, false}, {"WARRIOR", 57, false},
     {"CHALENGER", 58, false}, {"MARCONI_S723", 59, false}, {"MARCONI_S373", 61, false},
     {"ZSU_23_4_SHILKA", 62, false}, {"D_30", 64, false}, {"BMP_1", 65, false},
     {"M1973", 66, false}, {"RM70", 67, false}, {"SA_11", 68, false}, {"SA_6", 69, false},
     {"MOBRIDGE", 60, false}, {"T80", 71, false})

POOL(pool_ship, {"SUPPLY_SHIP", 36, false}, {"OIL_TANKER", 37, false},
     {"TYPE42_CLASS", 38, false}, {"LEANDER_CLASS", 39, false}, {"NIMITZ_CLASS", 40, false},
     {"INVINCIBLE_CLASS", 41, false}, {"VANGUARD_CLASS", 42, false},
     {"UDALOY_CLASS", 43, false}, {"KIROV_CLASS", 44, false}, {"SLAVA_CLASS", 45, false},
     {"NEUTRASHIMY_CLASS", 46, false}, {"KUZNETSOV_CLASS", 47, false},
     {"AKULA_CLASS", 48, false})

POOL(pool_ground_task, {"ESCORT", 0, false}, {"INTERCEPT", 8, false}, {"SUPPLY", 12, false})
POOL(pool_sea_task, {"ESCORT", 0, false}, {"SUPPLY", 12, false}, {"INTERCEPT", 8, false})

POOL(pool_aircraft, {"JAS39", 16, false}, {"SLX", 5, false}, {"TORNADO", 18, false},
     {"SEA_HARRIER", 19, false}, {"HERCULES", 14, false}, {"C17", 1, false},
     {"CHINOOK", 2, false}, {"IL76", 21, false}, {"E767", 4, false}, {"F14", 6, false},
     {"J767", 15, false}, {"SU27", 30, false}, {"MIG27", 26, false}, {"SU33", 31, false},
     {"IL78M", 22, false}, {"SU35", 33, false}, {"F117A", 12, false}, {"F22", 10, false},
     {"F15", 7, false}, {"F16", 8, false}, {"TU16", 34, false}, {"HARRIER_GR6", 13, false},
     {"F111R", 11, false}, {"MIG21", 25, false}, {"F18", 9, false}, {"R767", 17, false},
     {"MIG29", 27, false}, {"SU34", 32, false}, {"A10", 0, false}, {"SU25", 29, false},
     {"MI24", 23, false}, {"MI26", 24, false}, {"COBRA", 3, false}, {"TU26", 35, false},
     {"A50", 20, false}, {"MIG31", 28, false})

POOL(pool_flight_task, {"ESCORT", 0, true}, {"WW", 1, true}, {"STRIKE", 11, true},
     {"SEAD_STRIKE", 3, true}, {"INTERCEPT", 8, true}, {"REFUEL", 4, true},
     {"AWACS", 5, true}, {"SUPPLY", 12, true}, {"JSTAR", 6, true}, {"EECM", 9, true},
     {"ANTI_SHIP", 7, true})

POOL(pool_store, {"NO_WEAPON", 0, false}, {"AIM_9S", 1, false}, {"ASRAAM", 2, false},
     {"AMRAAM", 3, false}, {"SS225", 4, false}, {"APHID", 15, false}, {"ALAMO", 16, false},
     {"ARCHER", 17, false}, {"ALARM", 5, false}, {"MAVERICK", 6, false},
     {"SEA_EAGLE", 7, false}, {"CRV_7", 8, false}, {"KILTER", 18, false}, {"S_5", 19, false},
     {"KERRY", 20, false}, {"MOSKIT", 21, false}, {"GBU_12", 9, false}, {"GBU_16", 10, false},
     {"MK_82", 11, false}, {"MK_83", 12, false}, {"DURANDAL", 13, false},
     {"BL_755", 14, false}, {"FAB_250_HD", 24, false}, {"FAB_250", 22, false},
     {"FAB_500", 23, false}, {"RBK_500_CL", 25, false}, {"KAB_500", 26, false},
     {"CENTRE_FUEL", 28, false}, {"LASER_POD", 29, false}, {"TIALD_POD", 30, false},
     {"ECM_POD", 31, false}, {"WING_FUEL", 27, false})

POOL(pool_ground_action, {"NO_ACTION", 0, false}, {"SCAN_TO_LOCK", 12, false},
     {"SCAN_TO_FIRE", 13, false}, {"UN_LOAD", 9, false})
POOL(pool_sea_action, {"NO_ACTION", 0, false}, {"UN_LOAD", 9, false}, {"LOAD", 10, false},
     {"LAUNCH", 15, false}, {"LANDING", 2, false}, {"PATROL_LOOP", 7, true},
     {"PATROL", 6, true})
POOL(pool_air_action, {"NO_ACTION", 0, false}, {"STANDBY", 14, false},
     {"STRIKE_TARGET", 8, false}, {"TAKE_OFF", 1, false}, {"LANDING", 2, false},
     {"INGRESS", 3, false}, {"EGRESS", 4, false}, {"REFUEL", 5, false},
     {"PATROL_LOOP", 7, true}, {"PATROL", 6, true})

POOL(pool_vc_code, {"EGEN", 0, false}, {"UGEN", 1, false}, {"AGEN", 2, false},
     {"SGEN", 3, false}, {"RGEN", 4, false})

POOL(pool_site_kind, {"EWR_SITE", 0, true}, {"C4_TYPE", 1, true}, {"SUPPLY_DUMP", 2, true},
     {"CHOKE_POINT", 3, true}, {"POLITICAL_INDUSTRIAL", 4, true}, {"POL_TYPE", 5, true},
     {"POWER_STATION", 6, true}, {"AIR_DEFENSE", 7, true}, {"ARTILLERY_UNIT", 8, true},
     {"GROUND_FORCE", 9, true}, {"TROOPS", 10, true}, {"ECM_FORCE", 11, true},
     {"PORT", 12, true}, {"DAM", 13, true}, {"OIL_AND_SUPPLY_DUMP", 14, true},
     {"TRIPPLE_A", 15, true}, {"SAM_SITE", 16, true}, {"SUPPLY_UNIT", 17, true},
     {"AIRFIELD", 18, true})

POOL(pool_attack_kind, {"LAYDOWN_ATTACK", 1, false}, {"MOBILE_ATTACK", 2, false},
     {"STAND_OFF_ATTACK", 3, false}, {"CG_ALARM_ATTACK", 4, false},
     {"SEA_MISSILE_ATTACK", 5, false}, {"ALARM_ATTACK", 6, false})

POOL(pool_node_action, {"PASS", 0, false}, {"STRIKE_THEN_TURN", 2, false},
     {"STRIKE", 1, false})

POOL(pool_base_side, {"SWEDISH", 2, false}, {"NATO", 0, false}, {"RUSSIAN", 1, false},
     {"FINNISH", 3, false}, {"BALTIC", 4, false}, {"DANISH", 5, false},
     {"NO_ALLEGIANCE", 6, false})

POOL(pool_airbase_action, {"TAKE_OFF", 1, false}, {"LANDING", 2, false})
POOL(pool_port_action, {"LAUNCH", 15, false}, {"LANDING", 2, false}, {"UN_LOAD", 9, false},
     {"LOAD", 10, false})

POOL(pool_airbase_purpose, {"NO_MISSION", 0, false}, {"INTC", 1, false},
     {"CAPTURE_BASE", 22, false}, {"RESCAP", 18, false}, {"CAP", 2, false},
     {"AF_KILL", 3, false}, {"BATTLEFIELD_AIR_INTERD", 23, false}, {"INTERD", 4, false},
     {"SEA_SUPPLY", 5, false}, {"AWACS_PATROL", 6, false}, {"JSTARS_PATROL", 7, false},
     {"REFUELLER_PATROL", 8, false}, {"REFUELLER_KILL", 9, false},
     {"AIR_DEFENSE", 10, false}, {"SEAD", 11, false}, {"AWACS_KILL", 12, false},
     {"FERRY", 13, false}, {"NCONV_KILL", 16, false}, {"SCRAMBLE", 19, false},
     {"ANTI_PLAYER_SAS", 20, false}, {"LAND_SUPPLY", 17, false})
POOL(pool_port_purpose, {"NO_MISSION", 0, false}, {"SEA_SUPPLY", 5, false},
     {"INTC", 1, false}, {"FERRY", 13, false}, {"AIR_DEFENSE", 10, false})

#undef POOL

const char* const side_words[] = {"NATO", "RUSSIAN", "SWEDISH", "FINNISH",
                                  "BALTIC", "DANISH", "NO_ALLEGIANCE"};

// Indexed by status + 2, so the codes -2..2 read RESERVED, ABORT, DEAD, OK, COMPLETE.
const char* const status_words[] = {"RESERVED", "ABORT", "DEAD", "OK", "COMPLETE"};

// Purposes 0..23 and the records that accept each (G, S, A, AT, PT).
struct purpose_entry {
    // Indexed by purpose code; the word is the keyword the pools give that code.
    const char* word;
    // Letters naming the records that may carry the purpose. The blanks are only padding and are
    // never searched for.
    const char* accepted;
};
const purpose_entry purposes[] = {
    {"NO_MISSION", "A T P"},      {"INTC", "GSATP"},           {"CAP", "A T"},
    {"AF_KILL", "A T"},           {"INTERD", "A T"},           {"SEA_SUPPLY", "S TP"},
    {"AWACS_PATROL", "A T"},      {"JSTARS_PATROL", "A T"},    {"REFUELLER_PATROL", "A T"},
    {"REFUELLER_KILL", "A T"},    {"AIR_DEFENSE", "GSATP"},    {"SEAD", "A T"},
    {"AWACS_KILL", "A T"},        {"FERRY", "GSATP"},          {"ANTI_PLAYER_SA", "G A"},
    {"ANTI_PLAYER_AA", "A"},      {"NCONV_KILL", "A T"},       {"LAND_SUPPLY", "G A T"},
    {"RESCAP", "A T"},            {"SCRAMBLE", "A T"},         {"ANTI_PLAYER_SAS", "A T"},
    {"ANTI_ARMOUR", "G"},         {"CAPTURE_BASE", "A T"},     {"BATTLEFIELD_AIR_INTERD", "A T"},
};

// Indexed by aircraft type 0..35, the values pool_aircraft reads; JAS39 sits at 16.
const char* const aircraft_words[] = {
    "A10", "C17", "CHINOOK", "COBRA", "E767", "SLX", "F14", "F15", "F16", "F18", "F22", "F111R",
    "F117A", "HARRIER_GR6", "HERCULES", "J767", "JAS39", "R767", "TORNADO", "SEA_HARRIER", "A50",
    "IL76", "IL78M", "MI24", "MI26", "MIG21", "MIG27", "MIG29", "MIG31", "SU25", "SU27", "SU33",
    "SU34", "SU35", "TU16", "TU26"};

// Indexed by ship type minus 36, so the types 36..48 of pool_ship.
const char* const ship_words[] = {"SUPPLY_SHIP", "OIL_TANKER", "TYPE42_CLASS", "LEANDER_CLASS",
                                  "NIMITZ_CLASS", "INVINCIBLE_CLASS", "VANGUARD_CLASS",
                                  "UDALOY_CLASS", "KIROV_CLASS", "SLAVA_CLASS",
                                  "NEUTRASHIMY_CLASS", "KUZNETSOV_CLASS", "AKULA_CLASS"};

// Indexed by type minus 49, types 49..71. BEDFORD_1 and MOBRIDGE appear twice, at 49/63 and 60/70,
// so the eastern types write the same words the reader takes as western.
const char* const ground_words[] = {
    "BEDFORD_1", "M198", "M110", "ROLAND", "M_163_VULCAN", "PATRIOT_1", "RAPIER", "MLRS",
    "WARRIOR", "CHALENGER", "MARCONI_S723", "MOBRIDGE", "MARCONI_S373", "ZSU_23_4_SHILKA",
    "BEDFORD_1", "D_30", "BMP_1", "M1973", "RM70", "SA_11", "SA_6", "MOBRIDGE", "T80"};

// Indexed by task code. Code 10 has no word and is written as unexpected. Codes 2 and 11 both
// write STRIKE, which pool_flight_task reads back as 11.
const char* const task_words[] = {"ESCORT", "WW",    "STRIKE",    "SEAD_STRIKE", "REFUEL",
                                  "AWACS",  "JSTAR", "ANTI_SHIP", "INTERCEPT",   "EECM",
                                  nullptr,  "STRIKE", "SUPPLY"};

// Indexed by store code, matching pool_store; FAB_250_HD sits at 24, after FAB_250 and FAB_500.
const char* const store_words[] = {
    "NO_WEAPON", "AIM_9S", "ASRAAM", "AMRAAM", "SS225", "ALARM", "MAVERICK", "SEA_EAGLE",
    "CRV_7", "GBU_12", "GBU_16", "MK_82", "MK_83", "DURANDAL", "BL_755", "APHID", "ALAMO",
    "ARCHER", "KILTER", "S_5", "KERRY", "MOSKIT", "FAB_250", "FAB_500", "FAB_250_HD",
    "RBK_500_CL", "KAB_500", "WING_FUEL", "CENTRE_FUEL", "LASER_POD", "TIALD_POD", "ECM_POD"};

// Actions 0..15 and the records that accept each: air, ground, sea, airbase
// timeslot, port timeslot.
struct action_entry {
    const char* word;
    // The record letters: air, ground, sea, airbase timeslot (B), port timeslot.
    const char* accepted;  // letters A G S B P
};
// Indexed by action code. Code 11 has no word, so action_text never writes it.
const action_entry actions[] = {
    {"NO_ACTION", "AGS"}, {"TAKE_OFF", "AB"},     {"LANDING", "ASBP"},  {"INGRESS", "A"},
    {"EGRESS", "A"},      {"REFUEL", "A"},        {"PATROL", "AS"},     {"PATROL_LOOP", "AS"},
    {"STRIKE_TARGET", "A"}, {"UN_LOAD", "GSP"},   {"LOAD", "SP"},       {nullptr, ""},
    {"SCAN_TO_LOCK", "G"}, {"SCAN_TO_FIRE", "G"}, {"STANDBY", "A"},     {"LAUNCH", "SP"},
};

// Indexed by site kind 0..18, the values pool_site_kind reads.
const char* const site_kind_words[] = {
    "EWR_SITE", "C4_TYPE", "SUPPLY_DUMP", "CHOKE_POINT", "POLITICAL_INDUSTRIAL", "POL_TYPE",
    "POWER_STATION", "AIR_DEFENSE", "ARTILLERY_UNIT", "GROUND_FORCE", "TROOPS", "ECM_FORCE",
    "PORT", "DAM", "OIL_AND_SUPPLY_DUMP", "TRIPPLE_A", "SAM_SITE", "SUPPLY_UNIT", "AIRFIELD"};

// Attack kinds start at 1: kind 0, like anything past 6, has no word.
const char* const attack_words[] = {nullptr, "LAYDOWN_ATTACK", "MOBILE_ATTACK",
                                    "STAND_OFF_ATTACK", "CG_ALARM_ATTACK", "SEA_MISSILE_ATTACK",
                                    "ALARM_ATTACK"};

// Indexed by node action: PASS 0, STRIKE 1, STRIKE_THEN_TURN 2, as pool_node_action reads them.
const char* const node_words[] = {"PASS", "STRIKE", "STRIKE_THEN_TURN"};
const char* const condition_words[] = {"KILLED", "TARGET", "LANDED", "TAKEN_OFF", "NO_AMMO"};
// Code 0 has no word, so vc_code_word gives null for it even though pool_vc_code reads EGEN as 0.
const char* const vc_words[] = {nullptr, "UGEN", "AGEN", "SGEN", "RGEN"};
const char* const position_words[] = {"LEAD", "TWO", "THREE", "FOUR", "FIVE", "SIX"};

// The table's word at i, or null for a negative i or one past the end.
template <size_t N>
const char* entry(const char* const (&table)[N], int i)
{
    return i >= 0 && static_cast<size_t>(i) < N ? table[i] : nullptr;
}

// The word with a trailing blank; a null word becomes the marker of the given table, e.g. table 19
// gives "UNEXP COND!19 ".
std::string word_or(const char* word, int table)
{
    return word != nullptr ? std::string(word) + " " : unexp(table);
}

// The letter of a record in the accepted strings of purposes and actions.
char record_letter(mis_record rec)
{
    switch (rec) {
    case mis_record::ground: return 'G';
    case mis_record::sea: return 'S';
    case mis_record::air: return 'A';
    case mis_record::airbase_tslot: return 'B';
    case mis_record::port_tslot: return 'P';
    }
    // Reached only for a value outside the five records; '?' occurs in no accepted string, so such
    // a record accepts nothing.
    return '?';
}

}  // namespace

// Null for any place outside 0..5.
const char* position_word(int place) { return entry(position_words, place); }

// The marker written in place of a keyword, with one blank, like the words themselves.
std::string unexp(int table) { return "UNEXP COND!" + std::to_string(table) + " "; }

// Side 6 writes NO_ALLEGIANCE; anything outside 0..6 writes the table's marker.
std::string side_text(int side, int table) { return word_or(entry(side_words, side), table); }

std::string status_text(int status, int table)
{
    return word_or(entry(status_words, status + 2), table);
}

// Writes the purpose's word only if the purpose is in 0..23 and its accepted string holds the
// record's letter. For example, CAPTURE_BASE (22) is written for an air record but not for a
// ground one.
std::string purpose_text(int purpose, mis_record rec, int table)
{
    // The purpose tables of the timeslots use the letter T (airbase) and P (port).
    const char letter = rec == mis_record::airbase_tslot ? 'T' : record_letter(rec);
    // The bounds test comes first, so purposes[purpose] is never read out of range.
    if (purpose >= 0 && static_cast<size_t>(purpose) < std::size(purposes) &&
        std::strchr(purposes[purpose].accepted, letter) != nullptr)
        return std::string(purposes[purpose].word) + " ";
    // A refused purpose on an airbase timeslot always gets this fixed marker, whatever table is
    // passed, with two blanks after it.
    if (rec == mis_record::airbase_tslot)
        return "UNEXP COND!31  ";
    // Port timeslots likewise always use table 33.
    if (rec == mis_record::port_tslot)
        return unexp(33);
    return unexp(table);
}

// Out-of-range types, below 49 or above 71, are written as unexpected with table 4.
std::string ground_unit_text(int type) { return word_or(entry(ground_words, type - 49), 4); }
// Types outside 36..48 write table 11's marker.
std::string ship_text(int type) { return word_or(entry(ship_words, type - 36), 11); }
std::string aircraft_text(int type) { return word_or(entry(aircraft_words, type), 19); }
// Task 10 and anything outside 0..12 write table 20's marker.
std::string flight_task_text(int task) { return word_or(entry(task_words, task), 20); }

// Ground and sea groups take only ESCORT (0), INTERCEPT (8) and SUPPLY (12). Each of these has a
// word in task_words, so the direct index is in range.
std::string group_task_text(int task, int table)
{
    if (task == 0 || task == 8 || task == 12)
        return std::string(task_words[task]) + " ";
    return unexp(table);
}

// Unlike the others, the word carries no trailing blank, and an unknown store is written as
// NO_WEAPON rather than as a marker.
std::string store_text(int store)
{
    const char* w = entry(store_words, store);
    return w != nullptr ? w : "NO_WEAPON";
}

// The action needs a word and the record's letter in its accepted string. LOAD (10) is accepted on
// sea and port records only, so an air record writes the marker instead.
std::string action_text(int action, mis_record rec, int table)
{
    if (action >= 0 && static_cast<size_t>(action) < std::size(actions) &&
        actions[action].word != nullptr &&
        std::strchr(actions[action].accepted, record_letter(rec)) != nullptr)
        return std::string(actions[action].word) + " ";
    // A refused port action always writes this marker, whatever table is passed.
    if (rec == mis_record::port_tslot)
        return "UNEXP COND!33a ";
    return unexp(table);
}

// Only TAKE_OFF (1) and LANDING (2) are written for an airbase timeslot.
std::string airbase_tslot_action_text(int action)
{
    if (action == 1 || action == 2)
        return std::string(actions[action].word) + " ";
    // Any other action writes nothing at all, not even a blank or a marker.
    return "";
}

// Kinds outside 0..18 write table 25's marker.
std::string site_kind_text(int kind) { return word_or(entry(site_kind_words, kind), 25); }
// Kind 0 and kinds above 6 write table 28's marker.
std::string attack_kind_text(int kind) { return word_or(entry(attack_words, kind), 28); }

// Ends the word with a line break rather than a blank.
std::string node_action_text(int action)
{
    const char* w = entry(node_words, action);
    // The marker for an unknown action is followed by a line break and then a blank.
    return w != nullptr ? std::string(w) + "\n" : "UNEXP COND!29\n ";
}

// Null outside 0..4, so callers must check the result before using it.
const char* condition_kind_word(int kind) { return entry(condition_words, kind); }
// Null for 0 and for anything outside 1..4.
const char* vc_code_word(int code) { return entry(vc_words, code); }
