/*
 * Holds the table of weapon packages and picks a flight's default loadout from it. setup_weps
 * parses each type's package text into wep_set and marks in the aircraft table which stores each
 * station may carry. pylon_allowed and Armament_Verify check that marking later, so setup_weps
 * must run before loadouts are chosen. Load_Default maps the flight's task and target to a role
 * and takes the first package of that type and role, drawing among variants. When no pylon ends up
 * loaded, it falls back to a computed loadout. The other entry points find the current flight by
 * mission number or subscript.
 */
#include "planning/weapons.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "model/enums.h"
#include "model/flight.h"
#include "model/mission.h"
#include "model/tables.h"
#include "model/target.h"
#include "platform/random.h"
#include "kit/helpers.h"

WEP_PKG_TYPE* wep_set[MAX_WEPSETS] = {};
// Stays -1 until setup_weps runs; loops bounded by it then do nothing.
int Total_Wepsets = -1;

// A package is packed as 25 bytes: type, role, variant count, variant and reserved, then the 20
// pylon stores. unpack reads the same layout back, re-signing each byte.
void pack(const WEP_PKG_TYPE& r, uint8_t* out)
{
    out[0] = static_cast<uint8_t>(r.ac_type);
    out[1] = static_cast<uint8_t>(r.role);
    out[2] = static_cast<uint8_t>(r.qty_variants);
    out[3] = static_cast<uint8_t>(r.variant);
    out[4] = static_cast<uint8_t>(r.reserved);
    std::memcpy(out + 5, r.pylons, 20);
}

void unpack(const uint8_t* in, WEP_PKG_TYPE& r)
{
    r.ac_type = static_cast<int8_t>(in[0]);
    r.role = static_cast<int8_t>(in[1]);
    r.qty_variants = static_cast<int8_t>(in[2]);
    r.variant = static_cast<int8_t>(in[3]);
    r.reserved = static_cast<int8_t>(in[4]);
    std::memcpy(r.pylons, in + 5, 20);
}

WEP_PKG_TYPE new_wep_pkg(int ac_type)
{
    WEP_PKG_TYPE p;
    p.ac_type = static_cast<int8_t>(ac_type);
    return p;
}

WEP_PKG_TYPE new_wep_pkg() { return new_wep_pkg(-1); }

namespace {

// The packages of each aircraft type in table order. A package is its role,
// an optional "(variant v of n)", then pylons (n or n-m) with their store.
struct type_packages {
    int ac_type;
    const char* text;
};

// A package's leading number is its role, the same number store_role returns: "6: 0-1 ASRAAM, 2-3
// MK_83" is role 6 with ASRAAM on pylons 0 and 1 and MK_83 on 2 and 3. Order matters, since
// Load_Default takes the first package of a type and role.
const type_packages packages[] = {
    {5, "6: 0-1 ASRAAM, 2-3 MK_83, 4-5 WING_FUEL, 6-7 MAVERICK, 9 SS225, 11-12 SS225; 7: 0-1 ASRAAM, 2-3 CRV_7, 4-5 WING_FUEL, 6-7 MAVERICK, 8-11 SS225, 12 BL_755; 4: 0-1 ASRAAM, 2-3 GBU_12, 4-5 WING_FUEL, 6-7 GBU_12, 8 SS225, 9 TIALD_POD, 10-11 SS225, 12 GBU_16; 1: 0-3 ASRAAM, 4-5 WING_FUEL, 8-11 SS225; 8 (variant 0 of 2): 0-3 ASRAAM, 4-5 WING_FUEL, 6-7 SEA_EAGLE, 8-11 SS225; 8 (variant 1 of 2): 0-1 ASRAAM, 2-3 CRV_7, 4-5 WING_FUEL, 6-7 CRV_7, 8-11 SS225; 5 (variant 0 of 2): 0-1 ASRAAM, 2-3 CRV_7, 4-5 WING_FUEL, 6-7 ALARM, 8-11 SS225; 5 (variant 1 of 2): 0-1 ASRAAM, 2-3 BL_755, 4-5 WING_FUEL, 6-7 ALARM, 8-11 SS225; 3 (variant 0 of 2): 0-1 ASRAAM, 2-3 BL_755, 4-5 WING_FUEL, 6-7 DURANDAL, 8-11 SS225; 3 (variant 1 of 2): 0-1 ASRAAM, 2-3 DURANDAL, 4-5 WING_FUEL, 6-7 DURANDAL, 8-11 SS225; 2: 0-1 ASRAAM, 2-3 MK_83, 4-5 WING_FUEL, 6-7 MK_83, 8-11 SS225, 12 MK_82"},  // SLX
    {28, "6: 0-3 S_5, 4-5 KERRY, 6-7 ALAMO; 8: 0-1 APHID, 2-5 MOSKIT, 6-7 ALAMO; 5: 0-5 KILTER, 6-7 ALAMO; 1: 0-1 ALAMO, 2-7 ARCHER; 3: 0-1 ALAMO, 2-7 FAB_250_HD; 2: 0-1 ALAMO, 2-7 FAB_250; 4: 0-1 ALAMO, 2-3 ARCHER, 4-7 KAB_500"},  // MIG-31
    {3, "6: 0-1 AIM_9S, 2-9 CRV_7; 7: 0-1 AIM_9S, 2-9 MAVERICK; 1: 0-3 AIM_9S; 2: 0-1 AIM_9S, 2-5 MK_82"},  // COBRA
    {0, "6: 0-1 AIM_9S, 2-9 CRV_7; 7: 0-1 AIM_9S, 2-9 MAVERICK; 1: 0-3 AIM_9S; 2: 0-1 AIM_9S, 2-9 MK_82; 5: 0-1 AIM_9S, 2-5 ALARM, 6-9 MAVERICK"},
    {23, "6: 0-9 S_5; 7: 0-1 APHID, 2-9 KERRY"},  // MI-24
    {24, "1: 0-1 APHID"},  // MI-26
    {10, "4: 0-3 GBU_12; 1: 0-3 SS225"},  // F-22
    {9, "1: 0-1 ASRAAM, 2-7 AMRAAM; 6: 0-1 ASRAAM, 2-5 CRV_7, 6-7 AMRAAM; 4: 0-3 GBU_12, 4-5 GBU_16, 6-7 AMRAAM, 8 LASER_POD; 8: 0-3 ASRAAM, 4-5 SEA_EAGLE, 6-7 AMRAAM; 5: 0-1 ASRAAM, 2-5 ALARM, 6-7 AMRAAM, 8 ECM_POD; 3: 0-5 DURANDAL, 6-7 AMRAAM; 2: 0-3 MK_82, 4-5 MK_83, 6-7 AMRAAM"},  // F-18
    {8, "6: 0-3 ASRAAM, 4-7 CRV_7; 4: 0-3 ASRAAM, 4-8 GBU_12; 1: 0-1 ASRAAM, 2-7 AMRAAM; 8: 0-1 ASRAAM, 2-3 AMRAAM, 4-5 SEA_EAGLE; 5: 0-1 ASRAAM, 2-3 BL_755, 4-7 ALARM, 8 ECM_POD; 3: 0-3 ASRAAM, 4-8 DURANDAL; 2: 0-3 ASRAAM, 4-8 MK_82"},  // F-16
    {7, "6: 0-3 CRV_7, 4-5 AMRAAM; 4: 0-1 ASRAAM, 2-3 GBU_16, 6 LASER_POD; 1: 0-1 ASRAAM, 2-5 AMRAAM; 8: 0-1 ASRAAM, 2-3 SEA_EAGLE, 6 ECM_POD; 5: 0-1 ASRAAM, 2-3 ALARM, 4-6 AMRAAM; 3: 0-3 DURANDAL, 4-5 AMRAAM, 6 DURANDAL; 2: 0-1 ASRAAM, 2-3 MK_83, 6 MK_83"},  // F-15
    {6, "4: 0-1 GBU_16, 2-5 SS225; 1: 0-1 AMRAAM, 2-5 SS225; 8: 0-1 SEA_EAGLE, 2-5 SS225; 5: 0-5 ALARM; 3: 0-1 DURANDAL, 2-5 SS225; 2: 0-1 MK_83, 2-5 SS225"},  // F-14
    {13, "6: 0-6 CRV_7; 4: 0-6 GBU_12; 1: 0-3 ASRAAM, 4-5 AMRAAM; 5: 0-1 ASRAAM, 2-5 ALARM; 3: 0-1 ASRAAM, 2-6 DURANDAL; 2: 0-6 MK_82"},  // GR HARR
    {19, "6: 0-6 CRV_7; 4: 0-6 GBU_12; 1: 0-3 ASRAAM, 4-5 AMRAAM; 8: 0-1 ASRAAM, 2-3 SEA_EAGLE; 5: 0-1 ASRAAM, 2-5 ALARM; 3: 0-1 ASRAAM, 2-6 DURANDAL; 2: 0-6 MK_82"},  // S HARR
    {30, "1: 0-1 APHID, 4-7 ARCHER; 6: 0-1 APHID, 2-3 S_5, 4-7 ARCHER; 4: 0-1 APHID, 2-3 KAB_500, 4-7 ARCHER; 1: 0-1 APHID, 2-3 ALAMO, 4-7 ARCHER; 8: 0-1 APHID, 2-3 MOSKIT, 4-7 ARCHER; 5: 0-1 APHID, 2-3 KILTER, 4-7 ARCHER; 3: 0-1 APHID, 2-3 FAB_250_HD, 4-7 ARCHER"},  // SU-27
    {31, "2: 0-1 APHID, 2-3 FAB_500, 4-7 ARCHER; 6: 0-1 APHID, 2-3 S_5, 4-7 ARCHER; 4: 0-1 APHID, 2-3 KAB_500, 4-7 ARCHER; 1: 0-1 APHID, 2-3 ALAMO, 4-7 ARCHER; 8: 0-1 APHID, 2-3 MOSKIT, 4-7 ARCHER; 5: 0-1 APHID, 2-3 KILTER, 4-7 ARCHER; 3: 0-1 APHID, 2-3 FAB_250_HD, 4-7 ARCHER; 2: 0-1 APHID, 2-3 FAB_500, 4-7 ARCHER; 6: 0-1 APHID, 2-3 S_5, 4-7 ARCHER"},  // SU-33
    {33, "4: 0-1 APHID, 2-3 KAB_500, 4-7 ARCHER; 1: 0-1 APHID, 2-3 ALAMO, 4-7 ARCHER; 8: 0-1 APHID, 2-3 MOSKIT, 4-7 ARCHER; 5: 0-1 APHID, 2-3 KILTER, 4-7 ARCHER; 3: 0-1 APHID, 2-3 FAB_250_HD, 4-7 ARCHER; 2: 0-1 APHID, 2-3 FAB_500, 4-7 ARCHER"},  // SU-35
    {25, "6: 0-5 S_5; 1: 0-3 ALAMO; 3: 0-3 FAB_250_HD; 2: 0-3 FAB_250"},  // MIG-21
    {26, "4: 0-5 KAB_500; 1: 0-1 APHID, 2-5 ALAMO; 5: 0-1 KILTER, 2-5 ALAMO; 3: 2-5 FAB_250_HD; 6: 0-1 S_5, 2 KERRY, 3 ALAMO, 4 KERRY, 5 ALAMO; 2: 0-1 FAB_500, 2-5 FAB_250"},  // MIG-27
    {27, "6: 0-1 S_5, 2-3 KERRY, 4-5 ALAMO; 4: 0-5 KAB_500; 1: 0-1 APHID, 2-3 ALAMO, 4-5 ARCHER; 8: 0-1 APHID, 2-3 MOSKIT, 4-5 ALAMO; 5: 0-3 KILTER, 4-5 ALAMO; 3: 0-5 FAB_250_HD; 2: 0-5 FAB_250"},  // MIG-29
    {16, "6: 0-1 CRV_7, 2-3 MAVERICK, 4-5 AMRAAM; 4: 0-5 GBU_16; 1: 0-1 ASRAAM, 2-3 AMRAAM, 4-5 SS225; 8: 0-1 ASRAAM, 2-3 SEA_EAGLE, 4-5 AMRAAM; 5: 0-3 ALARM, 4-5 AMRAAM; 3: 0-5 DURANDAL; 2: 0-5 MK_82"},  // JAS-39
    {12, "4: 0-1 GBU_16; 2: 0-1 MK_82"},  // F-117A
    {11, "1: 0-1 ASRAAM, 2-3 AMRAAM; 2: 0-5 MK_83; 7: 0-5 MAVERICK; 4: 0-1 AMRAAM, 2-5 GBU_16; 8: 0-1 ASRAAM, 2-3 AMRAAM, 4-5 SEA_EAGLE; 5: 0-1 AMRAAM, 2-5 ALARM"},  // F-111R
    {18, "4: 0-4 GBU_16, 5 TIALD_POD; 1: 0-1 ASRAAM, 2-5 AMRAAM; 8: 0-1 SEA_EAGLE, 2-5 AMRAAM; 5: 0-4 ALARM, 5 ECM_POD; 3: 0-5 DURANDAL; 6: 0-5 CRV_7; 2: 0-5 MK_83"},  // TORNADO
    {34, "1: 0-3 ALAMO; 4: 2-7 KAB_500; 8: 2-3 MOSKIT; 3: 0-7 FAB_250_HD; 2: 0-7 FAB_500"},  // TU-16
    {35, "4: 0-7 KAB_500; 1: 0-3 ALAMO; 8: 0-1 MOSKIT; 3: 0-7 FAB_250_HD; 2: 0-7 FAB_500"},  // TU-26
    {32, "4: 0-5 KAB_500; 1: 0-3 ALAMO; 6: 0-5 S_5; 8: 0-5 MOSKIT; 5: 0-5 KILTER; 3: 0-5 FAB_250_HD; 2: 0-5 FAB_500"},  // SU-34
    {29, "6: 0-9 S_5; 1: 0-3 ALAMO; 4: 0-4 KAB_500"},  // SU-25
};

struct store_word {
    const char* word;
    int value;
};

const store_word loadout_store_words[] = {
    {"NO_WEAPON", NO_WEAPON}, {"AIM_9S", AIM_9S},       {"ASRAAM", ASRAAM},
    {"AMRAAM", AMRAAM},       {"SS225", SS225},         {"ALARM", ALARM},
    {"MAVERICK", MAVERICK},   {"SEA_EAGLE", SEA_EAGLE}, {"CRV_7", CRV_7},
    {"GBU_12", GBU_12},       {"GBU_16", GBU_16},       {"MK_82", MK_82},
    {"MK_83", MK_83},         {"DURANDAL", DURANDAL},   {"BL_755", BL_755},
    {"APHID", APHID},         {"ALAMO", ALAMO},         {"ARCHER", ARCHER},
    {"KILTER", KILTER},       {"S_5", S_5},             {"KERRY", KERRY},
    {"MOSKIT", MOSKIT},       {"FAB_250", FAB_250},     {"FAB_500", FAB_500},
    {"FAB_250_HD", FAB_250_HD}, {"RBK_500_CL", RBK_500_CL}, {"KAB_500", KAB_500},
    {"WING_FUEL", WING_FUEL}, {"CENTRE_FUEL", CENTRE_FUEL}, {"LASER_POD", LASER_POD},
    {"TIALD_POD", TIALD_POD}, {"ECM_POD", ECM_POD},
};

// A word not in the table reads as NO_WEAPON, leaving its pylons empty.
int store_of_word(const std::string& w)
{
    for (const store_word& s : loadout_store_words)
        if (w == s.word)
            return s.value;
    return NO_WEAPON;
}

void skip_blanks(const char*& p)
{
    while (*p == ' ')
        ++p;
}

long read_number(const char*& p)
{
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    p = end;
    return v;
}

// Reads one package from p (up to ';' or the end) into pkg.
void read_package(const char*& p, WEP_PKG_TYPE& pkg)
{
    skip_blanks(p);
    pkg.role = static_cast<int8_t>(read_number(p));
    skip_blanks(p);
    // The variant part is read only when the text matches "(variant " exactly; the separator and
    // ')' are then stepped over by fixed counts.
    if (std::strncmp(p, "(variant ", 9) == 0) {
        p += 9;
        pkg.variant = static_cast<int8_t>(read_number(p));
        p += 4;  // " of "
        pkg.qty_variants = static_cast<int8_t>(read_number(p));
        ++p;  // ')'
    }
    if (*p == ':')
        ++p;
    while (*p != '\0' && *p != ';') {
        skip_blanks(p);
        long first = read_number(p);
        long last = first;
        // A single pylon has last equal to first. A range such as 8-11 sets pylons 8, 9, 10 and
        // 11, and numbers outside 0..19 are dropped.
        if (*p == '-') {
            ++p;
            last = read_number(p);
        }
        skip_blanks(p);
        std::string word;
        while (*p != '\0' && *p != ',' && *p != ';' && *p != ' ')
            word += *p++;
        int store = store_of_word(word);
        for (long s = first; s <= last; ++s)
            if (s >= 0 && s < 20)
                pkg.pylons[s] = static_cast<int8_t>(store);
        if (*p == ',')
            ++p;
    }
    if (*p == ';')
        ++p;
}

}  // namespace

void setup_weps()
{
    // Packages from an earlier call are freed first, so setup_weps can run again; the store_ok
    // flags below are only ever set, not cleared.
    for (WEP_PKG_TYPE*& w : wep_set) {
        delete w;
        w = nullptr;
    }
    int total = 0;
    for (const type_packages& t : packages) {
        const char* p = t.text;
        // Reading stops once MAX_WEPSETS packages exist; the rest of that type's text and all
        // later types are not read.
        while (*p != '\0' && total < MAX_WEPSETS) {
            auto* pkg = new WEP_PKG_TYPE(new_wep_pkg(t.ac_type));
            read_package(p, *pkg);
            wep_set[total++] = pkg;
        }
    }
    Total_Wepsets = total;

    // Every package teaches the aircraft table what the type carries where.
    for (int i = 0; i < Total_Wepsets; ++i) {
        const WEP_PKG_TYPE* pkg = wep_set[i];
        if (!valid_ac_type(pkg->ac_type))
            continue;
        AC_DATA_TYPE& ac = AC[pkg->ac_type];
        for (int s = 0; s < 20; ++s) {
            int store = pkg->pylons[s];
            if (store != NO_WEAPON && valid_store(store)) {
                ac.store_ok[store].carried = 1;
                ac.store_ok[store].station_ok[s] = 1;
            }
        }
    }
}

namespace {

// Maps a target structure type to a role, that is, a row of computed_store. It gives 0 outside
// 0..84 and for 58, and 4 for any type in range that matches none of the lists.
int role_of_structure(int t)
{
    auto in = [t](int a, int b) { return t >= a && t <= b; };
    if (t < 0 || t > 84 || t == 58)
        return 0;
    if (t == 6 || t == 68 || t == 72)
        return 6;
    if (t == 21 || in(59, 61) || in(73, 82))
        return 7;
    if (t == 47 || t == 48)
        return 3;
    if (in(50, 57))
        return 5;
    if (t == 3 || t == 4 || t == 9 || t == 11 || t == 15 || in(23, 29) || t == 38 || t == 39 ||
        t == 49)
        return 2;
    return 4;
}

// With an attack pattern, the pattern kind chooses the role; target type 48 turns kinds 1 and 3
// into role 3, and unknown kinds give 0.
int role_of_pattern(int kind, int t)
{
    switch (kind) {
    case 1: return t == 48 ? 3 : 2;
    case 2: return 5;
    case 3: return t == 48 ? 3 : 4;
    case 4:
    case 6: return 5;
    case 5: return 8;
    default: return 0;
    }
}

struct role_store {
    int west;
    int east;
    int quantity;
};

// Indexed by role: the store for types below 20, the store for the other types, and how many
// pylons to fill. Row 0 places nothing.
const role_store computed_store[9] = {
    {NO_WEAPON, NO_WEAPON, 0}, {SS225, ALAMO, 4},         {SS225, ALAMO, 6},
    {DURANDAL, FAB_250_HD, 6}, {GBU_16, KAB_500, 6},      {ALARM, KILTER, 6},
    {CRV_7, S_5, 6},           {MAVERICK, KERRY, 6},      {SEA_EAGLE, MOSKIT, 2},
};

bool pylon_allowed(int type, int store, int pylon)
{
    return valid_store(store) && pylon >= 0 && pylon < 20 &&
           AC[type].store_ok[store].station_ok[pylon] != 0;
}

// One pass of the computed loadout: store s, quantity q, on pylons 0..n-1.
void place(int8_t* load, int type, int n, int s, int q)
{
    int placed = 0;
    // Fills pylons from the highest down with s wherever the table allows it. If fewer than q fit,
    // the shortfall is made up with other allowed kinds, lowest kind and pylon first: for q 6 with
    // s allowed on four pylons, two more pylons get other stores.
    for (int p = n - 1; p >= 0 && placed < q; --p) {
        if (load[p] == NO_WEAPON && pylon_allowed(type, s, p)) {
            load[p] = static_cast<int8_t>(s);
            ++placed;
        }
    }
    for (int k = 0; k < NUM_WEAPONS && placed < q; ++k) {
        for (int p = 0; p < n && placed < q; ++p) {
            if (load[p] == NO_WEAPON && pylon_allowed(type, k, p)) {
                load[p] = static_cast<int8_t>(k);
                ++placed;
            }
        }
    }
}

void computed_loadout(int8_t* load, int type, int role)
{
    int n = AC[type].stations;
    if (n > 20)
        n = 20;
    // Three passes in order: the role store, then four AMRAAM or ARCHER, then two wing tanks. Each
    // pass fills only pylons still empty.
    bool west = type < 20;
    const role_store& rs = computed_store[role];
    place(load, type, n, west ? rs.west : rs.east, rs.quantity);
    place(load, type, n, west ? AMRAAM : ARCHER, 4);
    place(load, type, n, WING_FUEL, 2);

    bool guided = false;
    for (int p = 0; p < n; ++p)
        if (load[p] == GBU_12 || load[p] == GBU_16)
            guided = true;
    if (!guided)
        return;
    // A GBU_12 or GBU_16 on any pylon puts a pod on the station designator_of reserves for these
    // four types, overwriting what was placed there.
    switch (type) {
    case 5: load[9] = TIALD_POD; break;
    case 7: load[6] = LASER_POD; break;
    case 9: load[8] = LASER_POD; break;
    case 18: load[5] = TIALD_POD; break;
    default: break;
    }
}

// Draws for the choice among a package's variants.
int variant_draw() { return plat::rand_draw(); }

}  // namespace

int store_role(const flight* f)
{
    // Most tasks map straight to a role. Tasks 2 and 3 go on to the target: an attack pattern
    // decides first; with no target, mission type 23 gives role 7 and others give 2; otherwise the
    // first assigned target's structure type decides.
    switch (f->task) {
    case 0:
    case 8:
    case 10: return 1;
    case 1:
    case 9: return 5;
    case 7: return 8;
    case 11: return 7;
    case 2:
    case 3: break;
    default: return 0;
    }
    int t = -1;
    if (f->tgt_area_specified && f->assigned[0] != nullptr)
        t = f->assigned[0]->type;
    if (f->attk_pattern_specified)
        return role_of_pattern(f->attk_kind, t);
    if (t == -1)
        return f->mission != nullptr && f->mission->mis_type == 23 ? 7 : 2;
    return role_of_structure(t);
}

int Load_Default(flight* f)
{
    if (f == nullptr || f->mission == nullptr || f->mission->allegiance == -1)
        return 0;
    int type = f->ac_type;
    int role = store_role(f);
    int8_t load[20];
    std::memcpy(load, empty_ld, sizeof load);
    // A type outside the aircraft table gets the empty loadout.
    if (role != 0 && valid_ac_type(type)) {
        // The first package of this type and role in wep_set order is the base. With a variant
        // count above 1, a draw picks the variant: a draw of 7 with two variants looks for variant
        // 1. If no package has that variant, load keeps the empty_ld copy.
        const WEP_PKG_TYPE* first = nullptr;
        for (int i = 0; i < Total_Wepsets && first == nullptr; ++i)
            if (wep_set[i] != nullptr && wep_set[i]->ac_type == type && wep_set[i]->role == role)
                first = wep_set[i];
        if (first != nullptr) {
            const WEP_PKG_TYPE* chosen = first;
            if (first->qty_variants > 1) {
                int v = variant_draw() % first->qty_variants;
                chosen = nullptr;
                for (int i = 0; i < Total_Wepsets && chosen == nullptr; ++i) {
                    const WEP_PKG_TYPE* w = wep_set[i];
                    if (w != nullptr && w->ac_type == type && w->role == role && w->variant == v)
                        chosen = w;
                }
            }
            if (chosen != nullptr)
                std::memcpy(load, chosen->pylons, sizeof load);
        }
        // When no pylon holds a store after the package step, the loadout is computed instead;
        // role 0 skips both steps.
        bool any = false;
        for (int8_t s : load)
            if (s != NO_WEAPON)
                any = true;
        if (!any)
            computed_loadout(load, type, role);
    }
    // Once past the guard, load is always written back and 1 returned, even for role 0.
    std::memcpy(f->pylons, load, sizeof load);
    return 1;
}

int Load_Default(int mission_number, int flight_index)
{
    // The first mission with the number decides. A missing or out-of-range flight there ends the
    // search, and both that case and no matching mission end in the corner message and 0.
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
        plane_mission* m = plane_miss[i];
        if (m == nullptr || m->number != mission_number)
            continue;
        if (flight_index >= 0 && flight_index < MAX_MEMBERS && m->flights[flight_index] != nullptr)
            return Load_Default(m->flights[flight_index]);
        break;
    }
    corner_write("load default error!");
    return 0;
}

// The result is dropped; a failed lookup has already written its corner message.
void Load_Default() { (void)Load_Default(Global_Air_Mission, Global_Air_Flight); }

void Armament_Verify(flight* f)
{
    if (f == nullptr)
        return;
    int type = f->ac_type;
    for (int p = 0; p < 20; ++p) {
        int s = f->pylons[p];
        if (s == NO_WEAPON)
            continue;
        // Any store on a pylon past the type's station count, or not marked allowed there,
        // replaces the whole loadout with the default. Empty pylons are never checked.
        if (!valid_ac_type(type) || p >= AC[type].stations || !pylon_allowed(type, s, p)) {
            Load_Default(f);
            return;
        }
    }
}

void Armament_Verify()
{
    if (Global_Air_Mission == -1 || Global_Air_Flight == -1)
        return;
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
        plane_mission* m = plane_miss[i];
        if (m != nullptr && m->number == Global_Air_Mission) {
            if (Global_Air_Flight >= 0 && Global_Air_Flight < MAX_MEMBERS)
                Armament_Verify(m->flights[Global_Air_Flight]);
            return;
        }
    }
}

void Clear_Weps()
{
    // Unlike Armament_Verify, this takes the mission by subscript GAM_Subscript rather than by
    // number, then zeroes every pylon of the current flight.
    if (GAM_Subscript < 0 || GAM_Subscript >= Qty_Pl_Ms || GAM_Subscript >= MAX_MISS_TABLE)
        return;
    plane_mission* m = plane_miss[GAM_Subscript];
    if (m == nullptr || Global_Air_Flight < 0 || Global_Air_Flight >= MAX_MEMBERS)
        return;
    flight* f = m->flights[Global_Air_Flight];
    if (f != nullptr)
        std::memset(f->pylons, 0, sizeof f->pylons);
}

int Gen_Pylon_File() { return 1; }

int Wep_Set(int, int*) { return -1; }
