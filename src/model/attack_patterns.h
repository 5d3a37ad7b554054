// Attack patterns: how the aircraft of a strike flight run in on their
// target and leave it. The library is read from "ATTKPTTN.DAT" at start-up
// (files/attack_pattern_file.h);
// Get_Attk_Route gives one built-in route per kind and variant; a flight
// carries its own copies of its pattern's six routes.
#pragma once

#include <cstdint>

#include "model/plan_types.h"

class flight;

// Pattern kinds (attk_pttrns).
enum attk_pttrns : int {
    NO_PATTERN = 0,
    LAYDOWN_ATTACK = 1,
    MOBILE_ATTACK = 2,
    STAND_OFF_ATTACK = 3,
    CG_ALARM_ATTACK = 4,
    SEA_MISSILE_ATTACK = 5,
    ALARM_ATTACK = 6,
};

// Node actions of an attack route.
inline constexpr int ATTK_PASS = 0;
inline constexpr int ATTK_STRIKE = 1;
inline constexpr int ATTK_STRIKE_THEN_TURN = 2;

inline constexpr int MAX_PATTERNS = 30;
inline constexpr int MAX_PATTERN_VARIANT = 30;
inline constexpr int PATTERN_ROUTES = 6;
inline constexpr int ROUTE_NODES = 10;

// One pattern of the library.
struct ATTK_PTTRN_TYPE {
    char pcx[14] = {};
    char name[35] = {};
    char desc0[40] = {};
    char desc1[40] = {};
    int8_t kind = 0;
    int8_t variant = 0;
    ATTK_ROUTE_TYPE route[PATTERN_ROUTES];
};

// The library, filled in file order from slot 0; null where empty.
extern ATTK_PTTRN_TYPE* a_pttns[MAX_PATTERNS];
// Display texts of the kinds 0 to 6.
extern const char* const pattern_name[7];

// Frees the library.
void clear_at_patterns();

// The built-in route of a kind 1..6 and variant 0..5 (kinds 4 and 6 share
// one route); a route without nodes for any other kind or variant.
ATTK_ROUTE_TYPE Get_Attk_Route(int kind, int variant);

// Name and picture of the first pattern of that kind and variant.
const char* variant_name(int kind, int variant);
const char* attk_pcx(int kind, int variant);

// Chooses the flight's pattern kind from the stores it carries; result 1.
int vrfy_weps_2_pttn(flight* f);
