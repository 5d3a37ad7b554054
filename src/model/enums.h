// The numberings of the plan's enumerations, the texts under which the user
// sees each value, and the properties that depend on the unit type alone.
// All constant. Every name function answers a value outside its table with
// its fallback text and never returns null.
#pragma once

// Store values (weapons).
enum : int {
    NO_WEAPON = 0,
    AIM_9S = 1,
    ASRAAM = 2,
    AMRAAM = 3,
    SS225 = 4,
    ALARM = 5,
    MAVERICK = 6,
    SEA_EAGLE = 7,
    CRV_7 = 8,
    GBU_12 = 9,
    GBU_16 = 10,
    MK_82 = 11,
    MK_83 = 12,
    DURANDAL = 13,
    BL_755 = 14,
    APHID = 15,
    ALAMO = 16,
    ARCHER = 17,
    KILTER = 18,
    S_5 = 19,
    KERRY = 20,
    MOSKIT = 21,
    FAB_250 = 22,
    FAB_500 = 23,
    FAB_250_HD = 24,
    RBK_500_CL = 25,
    KAB_500 = 26,
    WING_FUEL = 27,
    CENTRE_FUEL = 28,
    LASER_POD = 29,
    TIALD_POD = 30,
    ECM_POD = 31,
};

inline constexpr int NUM_WEAPONS = 32;
inline constexpr int NUM_AC_TYPES = 36;       // mobiletypes 0..35 are aircraft
inline constexpr int FIRST_SHIP_TYPE = 36;    // 36..48 ships
inline constexpr int FIRST_GROUND_TYPE = 49;  // 49..71 ground units
inline constexpr int NUM_UNIT_TYPES = 72;

const char* Mission_Type(int v);
const char* Abbr_Mission_Type(int v);
const char* Flight_Type(int v);
const char* Abbr_Flight_Type(int v);
const char* AC_Type(int v);
const char* Abbr_AC_Type(int v);
const char* Sea_Type(int v);
const char* Sea_Type_Short(int v);
const char* Gr_Type(int v);
const char* Gr_Type_shrt(int v);
const char* Country_Name(int v);
const char* Alleg_Name(int v);
const char* Abbr_Alleg_Name(int v);
const char* tgt_area_type(int v);
const char* tgt_area_type_long(int v);
const char* tgt_type_long(int v);

// Drop-down item texts in value order (unit types less the range's first).
extern const char* actype[36];
extern const char* shtype[13];
extern const char* grtype[23];
extern const char* flt_ac[13];
extern const char* gr_ac[13];
extern const char* wayact[16];

// Supply one unit of the type costs its site when a mission takes it.
int Unit_Cost(int type);
// Supplies one unit carries on a supply mission (73 and 74: a truck's load
// when a port supplies an airfield).
int Unit_Supply_Capacity(int type);
// The unit_purposes class of the type; 0 outside 0..71.
int unit_purpose(int type);
