// The built-in tables: aircraft figures (AC), stores (WEP) and the empty
// loadout. Filled once at start-up from constants and only read afterwards.
#pragma once

#include <cstdint>

#include "model/enums.h"

struct ac_point {
    int32_t x = -1;
    int32_t y = -1;
};

struct store_ok_type {
    int32_t carried = 0;
    int32_t station_ok[20] = {};
};

struct AC_DATA_TYPE {
    int32_t airframe = 0;          // 2 helicopter, 0 fixed-wing
    int32_t mission_speed = 0;
    int32_t stations = 0;
    int32_t range_internal = 0;
    int32_t range_max = 0;
    int32_t speed_low = 0;
    int32_t speed_high = 0;
    int32_t cruise_alt = 0;
    int32_t max_load = 0;
    int8_t default_loads[12][20] = {};
    store_ok_type store_ok[NUM_WEAPONS];
    ac_point layout_pts[3];
    ac_point station_pts[20];
    int32_t station_pt_count = 0;
    char picture[14] = {};
    int32_t marker_count = -1;
};

inline constexpr int AIRFRAME_HELICOPTER = 2;

struct WEP_DATA_TYPE {
    char name[25] = {};
    int32_t category = 0;  // 0 air-to-air, 1 air-to-ground, 3 other
    int32_t weight = 0;
};

extern AC_DATA_TYPE AC[NUM_AC_TYPES];
extern WEP_DATA_TYPE WEP[NUM_WEAPONS];
extern int8_t empty_ld[20];

// Fill records 0..14, 15..24 and 25..35; the third then sets the mission
// speeds and their limits, the airframes and the pictures of all 36.
void Initialize_AC_Data();
void Initialize_AC_Data2();
void Initialize_AC_Data3();

// Fills WEP and empties empty_ld; runs before the aircraft table is filled.
void Initialize_WEP_Data();

// True when type is an aircraft type and store a store value.
bool valid_ac_type(int type);
bool valid_store(int store);
