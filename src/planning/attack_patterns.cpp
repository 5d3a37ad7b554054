#include "planning/attack_patterns.h"

#include "model/flight.h"
#include "model/lists.h"
#include "planning/weapons.h"

int get_appropriate_attk_pattern(flight* f, attk_pttrns kind)
{
    int C = kind;
    if (kind == NO_PATTERN && f->attk_pattern_specified)
        C = f->attk_kind;
    switch (store_role(f)) {
    case 2: return C == STAND_OFF_ATTACK ? C : LAYDOWN_ATTACK;
    case 3: return LAYDOWN_ATTACK;
    case 4:
    case 6: return C == LAYDOWN_ATTACK ? C : STAND_OFF_ATTACK;
    case 5: return Global_Mode == 2 ? ALARM_ATTACK : CG_ALARM_ATTACK;
    case 7: return MOBILE_ATTACK;
    case 8: return SEA_MISSILE_ATTACK;
    default: return NO_PATTERN;
    }
}
