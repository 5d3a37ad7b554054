/*
 * Fills the global store table WEP from a fixed list of names, category numbers and weights, one
 * entry per store index, and clears empty_ld. Initialize_WEP_Data has to run before WEP is read,
 * and valid_store tells whether an index falls inside the table.
 */
#include "model/tables.h"

#include <cstdio>
#include <cstring>

WEP_DATA_TYPE WEP[NUM_WEAPONS];
int8_t empty_ld[20] = {};

namespace {

struct wep_figures {
    const char* name;
    int category;
    int weight;
};

// Entry i fills WEP[i], so the order of this list is the store numbering.
const wep_figures stores[NUM_WEAPONS] = {
    {"No Wep", 3, 0},
    {"AIM-9", 0, 191},
    {"Asraam", 0, 191},
    {"Amraam", 0, 345},
    {"Lraam", 0, 352},
    {"Alarm", 1, 589},
    {"Maverick", 1, 484},
    {"Sea Eagle", 1, 1320},
    {"CRV 7", 1, 440},
    {"GBU 12", 1, 495},
    {"GBU 16", 1, 998},
    {"Mk 82", 1, 530},
    {"Mk 83", 1, 983},
    {"Durandal", 1, 407},
    {"BL 755", 1, 609},
    {"Aphid", 0, 191},
    {"Alamo", 0, 367},
    {"Archer", 0, 213},
    {"Kilter", 1, 814},
    {"S-5", 1, 609},
    {"Kerry", 1, 506},
    {"Moskit", 1, 1650},
    {"Fab 250", 1, 550},
    {"Fab 500", 1, 1100},
    {"F-250HD", 1, 550},
    {"RBK-500", 1, 1100},
    {"Kab 500", 1, 1210},
    {"Wg Fuel", 3, 1750},
    {"Ctr Fuel", 3, 3500},
    {"Lsr Pod", 3, 500},
    {"Tld Pod", 3, 500},
    {"ECM Pod", 3, 500},
};

}  // namespace

void Initialize_WEP_Data()
{
    std::memset(empty_ld, 0, sizeof empty_ld);
    for (int i = 0; i < NUM_WEAPONS; ++i) {
        // Each entry is value-initialised first, so fields not copied from the list start from
        // their default values.
        WEP[i] = WEP_DATA_TYPE{};
        // snprintf bounds the copy by the name buffer, cutting a longer name and ending it with a
        // terminator.
        std::snprintf(WEP[i].name, sizeof WEP[i].name, "%s", stores[i].name);
        WEP[i].category = stores[i].category;
        WEP[i].weight = stores[i].weight;
    }
}

// Accepts 0 to NUM_WEAPONS - 1, where index 0 is the "No Wep" entry.
bool valid_store(int store) { return store >= 0 && store < NUM_WEAPONS; }
