/*
 * Turns the words of the text files into numbers and back. Structure keywords map to kinds 0 to
 * 84, side names to allegiances and layout names to shape indices, each by the first listed entry
 * found inside the text. The file also holds small in-place string helpers and a file-name stem.
 */
#include "files/tokenizer.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "kit/helpers.h"

namespace {

// One structure keyword and the kind number it stands for.
struct tgt_key {
    const char* word;
    int type;
};

// The search order decides between keywords that contain one another.
// "T8O", "M11O" and "RM_7O" end in the letter O.
constexpr tgt_key tgt_keys[] = {
    {"GLOBES", 0}, {"CYLINDRICAL_VESSELS", 38}, {"HAS2", 43}, {"CONNECTING_PIPE", 39},
    {"POLITICAL_BUILDING", 22}, {"HANGAR8", 44}, {"HANGAR4", 45}, {"CONTROL_TOWER", 46},
    {"APRON", 47}, {"RUNWAY", 48}, {"DISPERSED", 49}, {"SHELTERED_TERMINUS", 25},
    {"TILE_ROOF_BUILDING", 26}, {"MULTI_STOREY_OFFICES", 27}, {"SMALL_FACTORY", 28},
    {"LARGE_FACTORY", 29}, {"DISHES", 1}, {"DIRECTIONAL_RADAR", 2}, {"CONTROL_BUILDING", 3},
    {"HQ_BUILDING", 4}, {"COMMAND_VEHICLE", 6}, {"COMMAND_BUNKER", 7}, {"GLOBE_ARRAY", 8},
    {"COMMS_BUILDING", 5}, {"ACCESS_ROAD", 9}, {"HARDENED_WAREHOUSE", 10},
    {"CAMOUFLAGED_WAREHOUSE", 11}, {"SMALL_WAREHOUSE", 12}, {"LARGE_WAREHOUSE", 13},
    {"MUNITIONS_BUILDING", 14}, {"STACKED_CONTAINERS", 15}, {"ROAD_RAIL_BRIDGE", 16},
    {"ROAD_BRIDGE", 17}, {"RAIL_BRIDGE", 19}, {"ROAD_TUNNEL", 18}, {"RAIL_TUNNEL", 20},
    {"COOLING_TOWER", 41}, {"BRIDGING_VEHICLES", 21}, {"ROAD_JUNCTION", 23},
    {"RAIL_CROSSING", 24}, {"POWER_STATION_TOWERS", 30}, {"FACTORY_CHIMNEYS", 31},
    {"TOWN_BUILDING", 32}, {"CITY_BUILDING", 33}, {"OIL_REFINERY", 34}, {"OIL_CONTAINERS", 35},
    {"PUMPING_STATION", 36}, {"OILRIGS", 37}, {"NUCLEAR_POWER_BUILDING", 40},
    {"MINERAL_BURN_BUILDING", 42}, {"SA_6", 50}, {"SA_11", 51}, {"PATRIOT", 52},
    {"RAPIER", 53}, {"MARCONI_S723", 54}, {"MARCONI_S373", 55}, {"M_163_VULCAN", 56},
    {"ZSU_23_4_SHILKA", 57}, {"T8O", 59}, {"BRIDGING_VEHICLE", 60}, {"MOBILE_BRIDGE", 61},
    {"FORTIFIED_MARINER", 62}, {"QUAY", 63}, {"POL_PLATFORM", 64}, {"DOCKSIDE_CRANE", 65},
    {"DRY_DOCK", 66}, {"DAM_SLUICE_CONTROL", 67}, {"TENT", 68}, {"DAM_GENERATION_PLANT", 69},
    {"HOSPITAL", 70}, {"CHURCH", 71}, {"TRUCK", 72}, {"BMP_1", 73}, {"CHALENGER", 74},
    {"D_30", 75}, {"M198", 76}, {"MLRS", 77}, {"M11O", 78}, {"M_1973", 79}, {"RM_7O", 80},
    {"ROLAND", 81}, {"WARRIOR", 82}, {"AAA_LOCATION", 83}, {"TERMINAL_LOCATION", 84},
};

}  // namespace

// Returns the kind of the first listed keyword found anywhere inside word, not only as a whole
// word. For example, "ROAD_RAIL_BRIDGE" also contains "RAIL_BRIDGE", but it gives 16 because its
// entry comes first. A word with no keyword gives -1 and a corner message.
int gettgt(const char* word)
{
    for (const tgt_key& k : tgt_keys)
        if (std::strstr(word, k.word) != nullptr)
            return k.type;
    corner_write("\nUnexpected Condition 31!");
    return -1;
}

// The reverse lookup returns the first entry with the type. Kinds 83 and 84 have entries that
// gettgt reads, yet give nullptr here, as does 58, which has no entry.
const char* tgt_keyword(int type)
{
    // The writer has words for the types 0 to 82 (58 has none).
    if (type < 0 || type > 82)
        return nullptr;
    for (const tgt_key& k : tgt_keys)
        if (k.type == type)
            return k.word;
    return nullptr;
}

// Removes every occurrence of the first character of c only, compacting s in place: "A_B_C" with
// "_" gives "ABC". A null or empty c leaves s as it is.
void strip(char* s, const char* c)
{
    if (s == nullptr || c == nullptr || c[0] == '\0')
        return;
    char* out = s;
    for (const char* in = s; *in != '\0'; ++in)
        if (*in != c[0])
            *out++ = *in;
    *out = '\0';
}

// Appends a blank and n when the buffer has at least one free byte besides the terminator;
// snprintf cuts the result to fit, so "AB" in a 5-byte buffer with 12 becomes "AB 1".
void add(char* s, size_t size, int n)
{
    const size_t len = std::strlen(s);
    if (len + 1 >= size)
        return;
    std::snprintf(s + len, size - len, " %d", n);
}

// Upper-cases the caller's text in place, then returns the index of the first side name found in
// it, in list order: "nato forces" gives 0. Null text or no match gives 6, the "no side" value of
// the target data.
int get_alleg(char* text)
{
    if (text == nullptr)
        return 6;
    for (char* p = text; *p != '\0'; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    static const char* const sides[] = {"NATO", "RUSSIAN", "SWEDISH", "FINNISH", "BALTIC", "DANISH"};
    for (int i = 0; i < 6; ++i)
        if (std::strstr(text, sides[i]) != nullptr)
            return i;
    return 6;
}

// Case-sensitive substring search over the 40 layout names, taking the first match in list order.
// No match and null text both give 0, the same result as "airfld_1".
int char_2_shape(const char* text)
{
    static const char* const layouts[] = {
        "airfld_1", "andoya",   "armydok",  "bardu",    "bodo",     "bridge1",  "ctydoc_c", "ctydoc_i",
        "ctydoccl", "ctydoccr", "dam",      "early1",   "f_armtwn", "f_c4twn",  "f_oiltwn", "f_poltwn",
        "f_pwrtwn", "f_suptwn", "oil_dok",  "orland",   "oslo",     "politdok", "portdok",  "powerdok",
        "rig_1",    "ryggeq",   "s_helsin", "s_oslo",   "s_stock",  "stpete_s", "suplydok", "trond",
        "tun_rl1",  "tun_rr1",  "v_armtwn", "v_c4twn",  "v_oiltwn", "v_poltwn", "v_pwrtwn", "v_suptwn"};
    for (int i = 0; text != nullptr && i < 40; ++i)
        if (std::strstr(text, layouts[i]) != nullptr)
            return i;
    return 0;
}

std::string upper_text(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Drops everything up to and including the last '/', '\\' or ':', then everything from the last
// dot: "C:\\DATA\\TGTDAT.BIN" gives "TGTDAT" and "a.b.c" gives "a.b". A name without a dot is kept
// whole.
std::string file_stem(const std::string& path)
{
    std::string s = path;
    const size_t cut = s.find_last_of("/\\:");
    if (cut != std::string::npos)
        s = s.substr(cut + 1);
    const size_t dot = s.find_last_of('.');
    if (dot != std::string::npos)
        s = s.substr(0, dot);
    return s;
}
