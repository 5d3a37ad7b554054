// The player-flight file's rule for the flights that may be the player's.
#pragma once

class flight;

// 1 when the flight may be the player's: the player's aircraft type (5) of
// side 0, at least two waypoints, the first not before the campaign hour
// and the last at most seven hours after it (hours only), and, when the
// configuration's size rule is on, at least its minimum of aircraft.
int verify_flight_flyable(flight* f);
// Test seam: when set, verify_flight_flyable runs it instead.
extern int (*verify_flight_flyable_test_stand_in)(flight* f);
