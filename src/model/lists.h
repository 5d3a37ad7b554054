// The plan's object lists and fixed tables, and the plan-wide state that the
// plan operations read and correct (mode, campaign clock, current selections).
//
// Every listed plan class derives from dblink and links itself into its one
// list (creation order) on construction and out of it on destruction. Besides
// the list, objects are reached through dense global tables of fixed
// capacity; the code that creates or deletes an object enters it in its table
// or takes it out (table_append / table_remove below check the bounds).
#pragma once

#include <cstdint>
#include <iterator>

class mission;
class plane_mission;
class ship_mission;
class ground_mission;
class flight;
class group;
class Target_Site;
class base;
class target;
class victory_c;
class FULL_MOBILE_TYPE;
struct shrt_mis_desc;
struct shrt_tgt;

// The node of every plan list.
class dblink {
public:
    dblink* next = nullptr;
    dblink* prev = nullptr;

    virtual void find(int) {}
    virtual ~dblink() = default;

    // Appends this object at the tail of the list (head, tail).
    void store(dblink** head, dblink** tail);
    // Unlinks this object from the list (head, tail) it is in. Its own next
    // and prev are cleared afterwards, so a stale node cannot be followed.
    void remove(dblink** head, dblink** tail);
};

// Head and tail of each list.
extern dblink* mis_start;
extern dblink* mis_end;
extern dblink* flts_start;
extern dblink* flts_end;
extern dblink* grps_start;
extern dblink* grps_end;
extern dblink* tgts_start;
extern dblink* tgts_end;
extern dblink* vic_start;
extern dblink* vic_end;
extern dblink* mob_start;
extern dblink* mob_end;
extern dblink* wpt_mp_start;
extern dblink* wpt_mp_end;
extern dblink* wpt_pr_start;
extern dblink* wpt_pr_end;
extern dblink* shn_sites_start;
extern dblink* shn_sites_end;

// Table capacities.
inline constexpr int MAX_MISS_TABLE = 1000;   // plane_miss, ship_miss, ground_miss
inline constexpr int MAX_BASE_TABLE = 150;    // Airbase, Port, phantom_base, base_ref
inline constexpr int MAX_OTHER_TGTS = 600;    // Target
inline constexpr int MAX_MOBILES = 15000;     // Mobile
// Site markers of the Supply map: one for every site of the three tables.
inline constexpr int MAX_SITE_MARKERS = MAX_OTHER_TGTS + 2 * MAX_BASE_TABLE;
inline constexpr int MAX_MSSN_ROWS = 6000;    // mission-list rows per medium
inline constexpr int MAX_BKMKD = 60;          // bookmarked flights or groups
inline constexpr int MAX_SHOWN = 100;         // flights or groups painted on the map
inline constexpr int MAX_OTH_NEARBY = 64;     // target::oth_nearby
inline constexpr int NUM_VIC_NODES = 20;      // vic_cond
inline constexpr int MAX_MISSIONS = 1000;     // Num_Missions limit of the creators

// Per-base record of the site lists: the base number and its name.
struct BASE_REF_TYPE {
    int32_t number = 0;
    char name[30] = {};
};

extern plane_mission* plane_miss[MAX_MISS_TABLE];
extern ship_mission* ship_miss[MAX_MISS_TABLE];
extern ground_mission* ground_miss[MAX_MISS_TABLE];
extern int Qty_Pl_Ms;
extern int Qty_Sh_Ms;
extern int Qty_Gr_Ms;

extern base* Airbase[MAX_BASE_TABLE];
extern int airbase_qty;
extern base* Port[MAX_BASE_TABLE];
extern int port_qty;
extern Target_Site* Target[MAX_OTHER_TGTS];
extern int other_tgt_qty;
extern base* phantom_base[MAX_BASE_TABLE];
extern int ttl_phantom_bases;
extern BASE_REF_TYPE* base_ref[MAX_BASE_TABLE];
extern shrt_tgt* tgt_des[MAX_SITE_MARKERS];
extern int total_shorts;

extern FULL_MOBILE_TYPE* Mobile[MAX_MOBILES];
extern int Num_Mobiles;

extern shrt_mis_desc* air_mssns[MAX_MSSN_ROWS];
extern shrt_mis_desc* sea_mssns[MAX_MSSN_ROWS];
extern shrt_mis_desc* grd_mssns[MAX_MSSN_ROWS];
extern int Total_Air_Flights;
extern int Total_Sea_Groups;
extern int Total_Grd_Groups;
extern shrt_mis_desc* in_use_air_mssns[MAX_MSSN_ROWS];
extern shrt_mis_desc* in_use_sea_mssns[MAX_MSSN_ROWS];
extern shrt_mis_desc* in_use_grd_mssns[MAX_MSSN_ROWS];

extern flight* flights_shown[MAX_SHOWN];
extern int ttl_flts_shn;
extern group* groups_shown[MAX_SHOWN];
extern int ttl_grps_shn;
extern group* groups_2_show[MAX_SHOWN];
extern int ttl_grps_2_shw;

// Counts of all missions and the counts written in the file headers.
extern int Num_Missions;
extern int Num_Target_Areas;
extern int Num_Bases;
extern int Num_Allegiances;

// Program mode: 1 campaign, 2 simulator mission (0 before a mode is chosen).
extern int Global_Mode;
// The campaign clock: [0] campaign day, [1] hour of the day.
extern int world_status_conf[6];
// Reserve policy: 0 use reserves as necessary, 1 freely, 2 never.
extern int Global_Reserved_Sanctity;
// Change counters; any non-zero entry means unsaved work: 2 units taken
// from zones, 3 missions created, 4 flights or aircraft added, 5 groups
// added, 12 base units or supplies changed, CHANGE_EDITS every other change
// the user makes to the plan or the campaign's data. A successful save
// clears them all.
extern int changes[15];
inline constexpr int CHANGE_EDITS = 0;
// Counts one change of the plan or the campaign's data as unsaved work, on
// the given counter.
void note_change(int counter = CHANGE_EDITS);
// The change counters as they stood when it was made; put_back() returns
// them to that, for work begun and then given up with nothing of it kept
// (a wizard cancelled), which is no change.
struct change_counts {
    int kept[std::size(changes)];
    change_counts();
    void put_back() const;
};
// The current simulator mission file ("NONE" when none).
extern char simfile[260];

// Current selections of the windows.
extern int global_pref;  // medium of the route last selected: 0 air, 1 ground, 2 sea
extern int Global_Air_Mission;
extern int GAM_Subscript;
extern int Global_Air_Flight;
extern int Global_Air_Wypt;
extern int Global_Sea_Mission;
extern int GSM_Subscript;
extern int Global_Sea_Group;
extern int Global_Sea_Wypt;
extern int Global_Grd_Mission;
extern int GGM_Subscript;
extern int Global_Grd_Group;
extern int Global_Grd_Wypt;
// The chosen airbase, port and target site: site id and table index (in
// Airbase, Port, Target), -1 when none is chosen.
extern int Global_Airbase;
extern int GAB_Subscript;
extern int Global_Port;
extern int GP_Subscript;
extern int Global_Target;
extern int GT_Subscript;
// Non-zero while a player flight is chosen (plane_mission::player_mission,
// player_mission_subscrpt and flight::player_flight are then valid).
extern int player_ac_set;
// The Supply window's selected site: its kind (18 airfield, 12 port, else
// the site's own kind) and its subscript in Airbase, Port or Target by that
// kind; the last choice per kind is GAB_, GP_ and GT_Subscript above.
extern int8_t Global_Tgt_Type;
extern int Global_Tgt_Subscrpt;

// Appends obj at entry count of a dense table and raises count. Result 1, or
// 0 (nothing entered) when the table is full or obj is null.
template <class T>
int table_append(T** table, int& count, int capacity, T* obj)
{
    if (obj == nullptr || count < 0 || count >= capacity)
        return 0;
    table[count++] = obj;
    return 1;
}

// Takes entry i out of a dense table: later entries move down one place, the
// vacated last entry is nulled and count drops. The object is not destroyed.
// Result 1, or 0 when i is not an entry in use.
template <class T>
int table_remove(T** table, int& count, int i)
{
    if (i < 0 || i >= count)
        return 0;
    for (int j = i; j < count - 1; ++j)
        table[j] = table[j + 1];
    table[--count] = nullptr;
    return 1;
}

// Takes every entry equal to obj out of a dense table of `capacity` entries
// (as table_remove); a count outside the table changes nothing.
template <class T>
void table_forget_in(T** table, int capacity, int& count, const T* obj)
{
    if (count < 0 || count > capacity)
        return;
    for (int i = 0; i < count;) {
        if (table[i] == obj)
            table_remove(table, count, i);
        else
            ++i;
    }
}

// The same for a fixed table, its size taken from its type.
template <class T, int N>
void table_forget(T* (&table)[N], int& count, const T* obj)
{
    table_forget_in(&table[0], N, count, obj);
}

// Index of obj among the entries in use, -1 when absent. obj may be of a
// base type of the entries (a site looked up among the airbases).
template <class T, class U>
int table_find(T* const* table, int count, const U* obj)
{
    for (int i = 0; i < count; ++i)
        if (table[i] == obj)
            return i;
    return -1;
}

// Lists obj once in a table of entries in use (appended at the end while
// there is room) when `listed`, else takes every entry of it out.
template <class T, int N>
void table_list_once(T* (&table)[N], int& count, T* obj, bool listed)
{
    if (!listed)
        table_forget(table, count, obj);
    else if (table_find(table, count, obj) < 0)
        table_append(table, count, N, obj);
}

// Calls f on every base of the airbase, port and extra-base tables, each
// base once even where two tables hold it.
template <class F>
void each_base(F&& f)
{
    base* seen[3 * MAX_BASE_TABLE];
    int seen_qty = 0;
    auto walk = [&](base* const* table, int qty) {
        for (int i = 0; i < qty && i < MAX_BASE_TABLE; ++i)
            if (base* b = table[i]; b != nullptr && table_find(seen, seen_qty, b) < 0) {
                seen[seen_qty++] = b;
                f(b);
            }
    };
    walk(Airbase, airbase_qty);
    walk(Port, port_qty);
    walk(phantom_base, ttl_phantom_bases);
}
