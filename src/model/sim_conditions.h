// The simulator's victory conditions and their clean-up before they are
// edited or saved.
#pragma once

#include <cstdint>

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

// Drops the conditions that name no existing mission member and keeps the
// no-ammunition entry last. Returns the number left.
int verify_sim_conds();
