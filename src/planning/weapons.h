// Built-in weapon packages and the default stores of a flight.
#pragma once

#include <cstddef>
#include <cstdint>

class flight;

// One built-in weapon package: a complete loadout of one aircraft type for
// one store role.
struct WEP_PKG_TYPE {
    int8_t ac_type = -1;
    int8_t role = -1;
    int8_t qty_variants = 1;
    int8_t variant = -1;
    int8_t reserved = 0;
    int8_t pylons[20] = {};
};

inline constexpr size_t WEP_PKG_SIZE = 25;
void pack(const WEP_PKG_TYPE& r, uint8_t* out);
void unpack(const uint8_t* in, WEP_PKG_TYPE& r);

inline constexpr int MAX_WEPSETS = 200;
extern WEP_PKG_TYPE* wep_set[MAX_WEPSETS];
extern int Total_Wepsets;  // -1 before setup_weps

// A fresh package of the given aircraft type (-1 for the form without one).
WEP_PKG_TYPE new_wep_pkg(int ac_type);
WEP_PKG_TYPE new_wep_pkg();

// Builds wep_set and marks in the aircraft table every store and station
// that a package uses. Runs once after the aircraft table is filled.
void setup_weps();

// The store role of a flight: 0 none, 1 air-to-air, 2 unguided bombs,
// 3 anti-runway, 4 guided bombs, 5 anti-radar, 6 rockets, 7 anti-armour,
// 8 anti-ship.
int store_role(const flight* f);

// Gives the flight its default stores; result 1, or 0 (nothing changed) when
// its mission has allegiance -1.
int Load_Default(flight* f);
int Load_Default(int mission_number, int flight_index);
void Load_Default();

// Reloads the defaults when a pylon holds a store the type cannot carry
// there.
void Armament_Verify(flight* f);
void Armament_Verify();

// Empties the pylons of the current air flight.
void Clear_Weps();

int Gen_Pylon_File();
int Wep_Set(int, int*);
