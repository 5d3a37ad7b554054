// The simulator's victory conditions and their clean-up before they are
// edited or saved.
#pragma once

#include <cstdint>

class mission;

// One simulator victory condition: outcome kind (0 killed, 1 on target,
// 2 landed, 3 taken off, 4 no ammunition), mission number, flight or group
// index and percent. The no-ammunition entry applies to no mission and
// carries -1 in the other three.
struct SIM_COND_TYPE {
    int32_t kind = 0;
    int32_t mission = 0;
    int32_t index = 0;
    int32_t percent = 0;
};

inline constexpr int MAX_SIM_COND = 6;
inline constexpr int SIM_COND_NO_AMMO = 4;

extern SIM_COND_TYPE* sim_cond[MAX_SIM_COND];
extern int num_cond;             // entries in use, from the first
extern int32_t sim_vic_cond_set; // 1 when any condition is set

// 1 when the briefing must be written again: it describes the player's
// flight and the victory conditions, so a new simulation, another player
// flight, and every change of a condition (made in its dialog, or by a
// deletion or renumbering that drops it or changes its numbers) make it due;
// every successful write of the briefing clears it.
extern int global_regen_brf;
// What made the briefing due, for its question to name: another player's
// flight (regen_brf_player), a change of the victory conditions or of the
// other values of their dialog (regen_brf_conds); both when both happened.
// Cleared with global_regen_brf.
extern int regen_brf_player;
extern int regen_brf_conds;
// Makes the briefing due for a change of the victory conditions, or for
// another player's flight.
void briefing_due_for_conditions();
void briefing_due_for_player_flight();

// The player's flight has left the plan or can no longer be flown: no
// player flight is chosen (player_ac_set 0), and once victory conditions
// are set the briefing that describes it is due again.
void player_flight_lost();

// Why a turn's own rule took the player's mission off the plan before it
// was flown (its base can no longer be used; its base cannot pay for it),
// as a clause of a sentence; null while none did. The rule notes it just
// before the deletion; a load clears it before its turn and tells it after.
extern const char* player_mission_deleted_why;
void note_player_mission_deleted(const mission* m, const char* why);

// Drops the conditions that name no existing mission member and keeps the
// no-ammunition entry last (a condition dropped makes the briefing due).
// Returns the number left.
int verify_sim_conds();
