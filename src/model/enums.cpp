/*
 * Turns the plan's numeric codes into display text for mission, flight, aircraft, ship, ground
 * unit, allegiance, site and structure types, most in a long and a short form. Every named lookup
 * goes through one bounds-checked picker, which subtracts the first code of its range and falls
 * back to a fixed text, so a code out of range or without a name never reads past a table. Ship
 * and ground codes start at FIRST_SHIP_TYPE and FIRST_GROUND_TYPE; the other codes start at 0.
 * Beside the text, it gives each unit type a cost, a supply capacity and a purpose, and exports a
 * few upper-case label arrays that callers index directly.
 */
#include "model/enums.h"

namespace {

// Maps code v to entry v - first of a table. N is taken from the array itself, so a table that
// grows or shrinks needs no other change. Example: pick(mission_type_long, 4, 0, ...) returns
// "Interdiction", while v = 24 or v = -1 gives the fallback.
template <int N>
const char* pick(const char* const (&table)[N], int v, int first, const char* fallback)
{
    int i = v - first;
    // A null entry counts as unnamed: mission types 19 and 20 have no short name, so
    // Abbr_Mission_Type(19) returns "Unknown" rather than a null pointer.
    if (i < 0 || i >= N || table[i] == nullptr)
        return fallback;
    return table[i];
}

// Indexed by mission type from 0. Some texts repeat ("Cap" at 2 and 15, "Air Defense" at 10, 14
// and 20), so the text alone does not give the type back.
const char* const mission_type_long[24] = {
    "No Mission",   "Intercept",   "Cap",          "AF Denial",  "Interdiction",
    "Sea Sply",     "AEW Ptrl",    "Jstars Ptrl",  "Refuel Ptrl", "Refuel Dstry",
    "Air Defense",  "SEAD",        "AEW Dstry",    "Ferry",      "Air Defense",
    "Cap",          "Convoy Strk", "Supply",       "ResCap",     "Scramble",
    "Air Defense",  "Anti-Armor",  "Base Capture", "CAS",
};

// Types 19 and 20 have no short name.
const char* const mission_type_abbr[24] = {
    "No Ms", "Intc",   "Cap",    "AF Kl",   "Intd",    "Sply", "AEW",      "Jstar",
    "Refl",  "R Kill", "A Dfns", "SEAD",    "A Kill",  "Frry", "A Dfns",   "Cap",
    "Cnv Kl", "Supply", "RESCAP", nullptr,   nullptr,   "AntArmr", "Bse Cptr", "CAS",
};

// Flight types 0 to 12. flight_type_abbr keeps the same order and length, since both tables are
// read with the same code.
const char* const flight_type_long[13] = {
    "Escort", "WW",     "Strike", "SeadStrk", "Refuel",   "Awacs", "Jstar",
    "AntiShip", "Intcpt", "EECM", "Rescue",   "Mob Strk", "Supply",
};

const char* const flight_type_abbr[13] = {
    "Esc", "WW", "Strk", "SdStk", "Refl", "Awac", "Jstr",
    "A-Shp", "Intc", "EECM", "Rscu", "MbStk", "Sply",
};

// Aircraft types 0 to 35 in long form; ac_type_abbr gives the short form of the same code.
const char* const ac_type_long[36] = {
    "A-10",      "C-17",   "Chinook", "Cobra",     "E-767",  "SLX",    "F-14",
    "F-15",      "F-16",   "F/A-18",  "F-22",      "EF-111R", "F-117A", "G Harrier",
    "C-130",     "J-767",  "Jas 39",  "R-767",     "Tornado", "S Harrier", "A-50",
    "Il-76",     "Il-78M", "Mi-24",   "Mi-26",     "MiG-21", "MiG-27", "MiG-29",
    "MiG-31",    "Su-25",  "Su-27",   "Su-33",     "Su-34",  "Su-35",  "Tu-16",
    "Tu-26",
};

const char* const ac_type_abbr[36] = {
    "A-10",   "C-17",   "Chnk",  "Cbra",   "E-767",  "SLX",    "F-14",   "F-15",
    "F-16",   "FA-18",  "F-22",  "F-111R", "F-117A", "G Harr", "C-130",  "J-767",
    "Jas39",  "R-767",  "Torn",  "S Harr", "A-50",   "Il-76",  "Il-78M", "Mi-24",
    "Mi-26",  "MiG-21", "MiG-27", "MiG-29", "MiG-31", "Su-25", "Su-27",  "Su-33",
    "Su-34",  "Su-35",  "Tu-16", "Tu-26",
};

// Ship texts are indexed from FIRST_SHIP_TYPE, not 0: Sea_Type(FIRST_SHIP_TYPE + 2) returns
// "Type42 Class", and a code below FIRST_SHIP_TYPE gives "Unknown".
const char* const sea_type_long[13] = {
    "Supply Ship",   "Oil Tanker",     "Type42 Class",    "Leander Class",
    "Nimitz Class",  "Invincible Class", "Vanguard Class", "Udaloy Class",
    "Kirov Class",   "Slava Class",    "Neutrashimy Class", "Kuznetsov Class",
    "Akula Class",
};

const char* const sea_type_short[13] = {
    "Supply Ship", "Oil Tanker", "Type 42", "Leander", "Nimitz",      "Invincible", "Vanguard",
    "Udaloy",      "Kirov",      "Slava",   "Neutrashimy", "Kuznetsov", "Akula",
};

// Ground unit texts, indexed from FIRST_GROUND_TYPE. Some names appear twice ("Bedford Truck" at 0
// and 14, "Tank" at 9 and 22 of the short table), so two codes can show the same text.
const char* const gr_type_long[23] = {
    "Bedford Truck",   "M198 Artillery", "M110A Howitzer", "Roland SAM",
    "M-163 Vulcan AAA", "Patriot SAM",   "Rapier SAM",     "MLRS",
    "Warrior IFV",     "Challenger Tank", "Marconi S723 ", "Bridgelayer",
    "S373 Radar Unit", "ZSU-23-4 Shilka", "Bedford Truck", "D-30 Artillery",
    "BMP 1 IFV",       "M1973 Howitzer", "RM70 MLRS",      "SA-11 SAM",
    "SA-6 SAM",        "Bridgelayer",    "T-80 Tank",
};

const char* const gr_type_short[23] = {
    "Truck",  "M198",     "M110A", "Roland",    "M-163", "Patriot", "Rapier", "MLRS",
    "Warrior", "Tank",    "Marconi", "M. Bridge", "S373", "ZSU-23-4", "Truck", "D-30",
    "BMP-1",  "M1973",    "MLRS",  "SA-11",     "SA-6",  "M. Bridge", "Tank",
};

// The three allegiance tables share one order, so one code names the same side in all of them.
// Code 2 is Sweden, the SWEDEN value the campaign marker checks.
const char* const country_name[6] = {"Nato", "Russia", "Sweden", "Finland", "Baltics", "Denmark"};
const char* const alleg_name[6] = {"Nato", "Russian", "Swedish", "Finnish", "Baltic", "Danish"};
const char* const abbr_alleg_name[6] = {"Nato", "Russ", "Swed", "Finn", "Balt", "Dane"};

// Site types 0 to 18. site_type_short and site_type_long pair by index, and their lookups fall
// back to "N/A" rather than "Unknown".
const char* const site_type_short[19] = {
    "EWR",     "C4",      "Sply",   "Chk Pt", "Pol/Ind", "Pol",     "Pwr Sta",
    "Air Dfn", "Artllry", "Grd Frc", "Troops", "ECM Frc", "Port",   "Dam",
    "Oil Dmp", "AAA",     "SAM",    "Sply Un", "Airfld",
};

const char* const site_type_long[19] = {
    "Early Warn Radar", "Command & Control", "Supply Dump",   "Choke Point",
    "Politcal/Indstrl", "Oil Rig",           "Power Station", "Air Defense",
    "Artillery",        "Ground Force",      "Troops",        "ECM Force",
    "Port",             "Dam",               "Oil Dump",      "AAA",
    "SAM",              "Supply Unit",       "Airfield",
};

// Structure types 0 to 84, read only in long form, through tgt_type_long.
const char* const structure_type_long[85] = {
    "Globes",             "Dishes",             "Direct Radar",       "Control Building",
    "HQ Building",        "Comms Building",     "Command Vehicle",    "Command Bunker",
    "Globe Array",        "Access Road",        "Hardened Warehouse", "Cammy Warehouse",
    "Small Warehouse",    "Large Warehouse",    "Munitions Building", "Stacked containers",
    "Road rail Bridge",   "Road Bridge",        "Road Tunnel",        "Rail Bridge",
    "Rail Tunnel",        "Bridging Vhcls",     "Pol Building",       "Road Junction",
    "Rail Crossing",      "Sheltered Term",     "Tile Roof Building", "Multi-story offices",
    "Small Factory",      "Large Factory",      "Power Stat Towers",  "Factory Chimneys",
    "Town Building",      "City Building",      "Oil Refinery",       "Oil Containers",
    "Pumping Station",    "Oilrigs",            "Oil Vessels",        "Conn. Pipe",
    "Nuc Power Building", "Cooling Tower",      "Min Burn Building",  "2-pl Hangar",
    "8-pl Hangar",        "4-pl Hangar",        "Control Tower",      "Apron",
    "Runway",             "Dispersed Target",   "SA 6",               "SA 11",
    "Patriot",            "Rapier",             "Marconi s723",       "Marconi s373",
    "M163 vulcan",        "ZSU shilka",         "Mobile Bridge",      "T80",
    "Bridging Vehcls",    "Mobile Bridge",      "Fortified Marina",   "Quay",
    "Pol Platform",       "Dockside Crane",     "Dry Dock",           "Dam Sluice Control",
    "Tent",               "Dam Gen Plant",      "Hospital",           "Church",
    "Truck",              "Bmp 1",              "Challenger",         "D 30",
    "M198",               "Mlrs",               "M110",               "M 1973",
    "Rm 70",              "Roland",             "Warrior",            "AAA Location",
    "Terminal Location",
};

// unit_purposes of the 72 unit types.
const int purpose_of_type[72] = {
    5, 4, 4, 5, 2, 7, 7, 7, 7, 7, 7, 5, 5, 5, 4, 3, 7, 1, 5, 7, 2, 4, 1, 5,  // 0..23
    4, 7, 5, 7, 7, 5, 7, 7, 7, 7, 5, 5,                                      // 24..35
    4, 4, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 0,                                   // 36..48
    4, 6, 6, 6, 6, 6, 6, 5, 5, 5, 0, 5, 0, 6, 4, 5, 5, 5, 5, 6, 6, 5, 5,     // 49..71
};

}  // namespace

// The exported label tables are read by plain index with no range check, so a reader keeps the
// index inside each array's size (0 to 35 here).
const char* actype[36] = {
    "A-10",   "C-17",    "CHNK",   "COBRA",   "767 (E)", "SLX",    "F-14",   "F-15",
    "F-16",   "F-18",    "F-22",   "F-111R",  "F-117A",  "GR HARR", "C-130", "767 (J)",
    "JAS-39", "767 (R)", "TORNADO", "S HARR", "A-50",    "IL-76",  "IL-78M", "MI-24",
    "MI-26",  "MIG-21",  "MIG-27", "MIG-29",  "MIG-31",  "SU-25",  "SU-27",  "SU-33",
    "SU-34",  "SU-35",   "TU-16",  "TU-26",
};

const char* shtype[13] = {
    "Supply Ship",  "Oil Tanker",       "Type42 Class",      "Leander Class",  "Nimitz Class",
    "Invincible Class", "Vanguard Class", "Udaloy Class",    "Kirov Class",    "Slava Class",
    "Neutrashimy Class", "Kuznetsov Class", "Akula Class",
};

// Ground unit labels. Unlike gr_type_long, some entries carry padding blanks and read "Mobile
// Bridge", so the two tables do not always show the same text for one code.
const char* grtype[23] = {
    "Bedford Truck",   "M198 Artillery",   "M110A Howitzer",  "Roland SAM",
    " M-163 Vulcan AAA ", "Patriot SAM",   "Rapier SAM",      "MLRS",
    "Warrior IFV",     "Challenger Tank",  "Marconi S723 ",   "Mobile Bridge",
    "S373 Radar Unit", "ZSU-23-4 Shilka",  "Bedford Truck",   "D-30 Artillery",
    "BMP 1 IFV",       "M1973 Howitzer",   "RM70 MLRS",       "SA-11 SAM",
    "SA-6 SAM",        "Mobile Bridge",    "T-80 Tank",
};

// flt_ac and gr_ac hold the same thirteen labels in capitals, in the order of the flight types.
const char* flt_ac[13] = {
    "ESCORT", "WW",   "STRIKE", "SEADSTRK", "REFUEL",   "AWACS",  "JSTAR",
    "ANTISHIP", "INTERCEPT", "EECM", "RESCUE", "MOB STRK", "SUPPLY",
};

const char* gr_ac[13] = {
    "ESCORT", "WW",   "STRIKE", "SEADSTRK", "REFUEL",   "AWACS",  "JSTAR",
    "ANTISHIP", "INTERCEPT", "EECM", "RESCUE", "MOB STRK", "SUPPLY",
};

// Sixteen action labels, indexed from 0 to 15.
const char* wayact[16] = {
    "As Tasked", "Takeoff", "Land",  "Ingress",     "Egress",      "Refuel",  "Patrol", "Ptrl Loop",
    "Strike",    "Unload",  "Load",  "Pass",        "Scan & Lock", "Scan & Fire", "Standby", "Launch",
};

// Each lookup returns a pointer to static text that needs no freeing and is never null: a code
// without a name gets its fallback.
const char* Mission_Type(int v) { return pick(mission_type_long, v, 0, "Unknown"); }
const char* Abbr_Mission_Type(int v) { return pick(mission_type_abbr, v, 0, "Unknown"); }
const char* Flight_Type(int v) { return pick(flight_type_long, v, 0, "Unknown"); }
const char* Abbr_Flight_Type(int v) { return pick(flight_type_abbr, v, 0, "Unknown"); }
const char* AC_Type(int v) { return pick(ac_type_long, v, 0, "Unknown"); }
const char* Abbr_AC_Type(int v) { return pick(ac_type_abbr, v, 0, "Unknown"); }
const char* Sea_Type(int v) { return pick(sea_type_long, v, FIRST_SHIP_TYPE, "Unknown"); }
const char* Sea_Type_Short(int v) { return pick(sea_type_short, v, FIRST_SHIP_TYPE, "Unknown"); }
const char* Gr_Type(int v) { return pick(gr_type_long, v, FIRST_GROUND_TYPE, "Unknown"); }
const char* Gr_Type_shrt(int v) { return pick(gr_type_short, v, FIRST_GROUND_TYPE, "Unknown"); }
const char* Country_Name(int v) { return pick(country_name, v, 0, "Unknown"); }
const char* Alleg_Name(int v) { return pick(alleg_name, v, 0, "Unknown"); }
const char* Abbr_Alleg_Name(int v) { return pick(abbr_alleg_name, v, 0, "Unknown"); }
const char* tgt_area_type(int v) { return pick(site_type_short, v, 0, "N/A"); }
const char* tgt_area_type_long(int v) { return pick(site_type_long, v, 0, "N/A"); }
const char* tgt_type_long(int v) { return pick(structure_type_long, v, 0, "Unknown"); }

// Cost by code band: codes below FIRST_SHIP_TYPE cost 20, codes from FIRST_SHIP_TYPE up to
// FIRST_GROUND_TYPE cost 30, and every code from FIRST_GROUND_TYPE up costs 5.
int Unit_Cost(int type)
{
    if (type < FIRST_SHIP_TYPE)
        return 20;
    if (type < FIRST_GROUND_TYPE)
        return 30;
    return 5;
}

// Supply that a unit of the type can carry. Only the listed codes carry any; every other code,
// out-of-range ones included, gives 0. Types 36 and 37 carry the most, 2000.
int Unit_Supply_Capacity(int type)
{
    switch (type) {
    case 1: return 500;
    case 2: return 50;
    case 14: return 125;
    case 17:
    case 21:
    case 22: return 250;
    case 24: return 100;
    case 36:
    case 37: return 2000;
    case 49:
    case 63: return 25;
    case 73:
    case 74: return 650;
    default: return 0;
    }
}

// Purpose of a unit type, read from purpose_of_type. A code outside 0..NUM_UNIT_TYPES-1 gives 0,
// the same value the table holds for types 48, 59 and 61, so a result of 0 alone does not mark a
// bad code.
int unit_purpose(int type)
{
    if (type < 0 || type >= NUM_UNIT_TYPES)
        return 0;
    return purpose_of_type[type];
}
