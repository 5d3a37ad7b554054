/*
 * Provides the plan's doubly linked lists and defines the global heads, tables, counts, change
 * counters and window selections that lists.h declares. Each list is kept as a head/tail pair that
 * dblink::store appends to and dblink::remove unlinks from, so the head's prev and the tail's next
 * stay null. Every table starts all null with a count of zero, and the selections start at -1
 * (none) or 0. The change counters are raised only through note_change, and a change_counts
 * snapshot can later restore all of them together.
 */
#include "model/lists.h"

#include <algorithm>
#include <iterator>

void dblink::store(dblink** head, dblink** tail)
{
    // On an empty list this node becomes both head and tail; otherwise it is linked after the
    // current tail, which then points to it.
    if (*head == nullptr) {
        next = nullptr;
        prev = nullptr;
        *head = this;
        *tail = this;
        return;
    }
    next = nullptr;
    prev = *tail;
    (*tail)->next = this;
    *tail = this;
}

void dblink::remove(dblink** head, dblink** tail)
{
    // A node with a predecessor is interior or the tail: its neighbours are joined, and when it
    // was the tail (next null) the tail moves back to prev.
    if (prev != nullptr) {
        prev->next = next;
        if (next != nullptr)
            next->prev = prev;
        else
            *tail = prev;
    } else if (*head == this) {
        // The head with a successor hands the head to it; a lone head empties the list by nulling
        // both ends.
        if (next != nullptr) {
            next->prev = nullptr;
            *head = next;
        } else {
            *head = nullptr;
            *tail = nullptr;
        }
    }
    // A node that is neither linked nor the head is left alone: removing it
    // twice must not corrupt the list.
    next = nullptr;
    prev = nullptr;
}

dblink* mis_start = nullptr;
dblink* mis_end = nullptr;
dblink* flts_start = nullptr;
dblink* flts_end = nullptr;
dblink* grps_start = nullptr;
dblink* grps_end = nullptr;
dblink* tgts_start = nullptr;
dblink* tgts_end = nullptr;
dblink* vic_start = nullptr;
dblink* vic_end = nullptr;
dblink* mob_start = nullptr;
dblink* mob_end = nullptr;
dblink* wpt_mp_start = nullptr;
dblink* wpt_mp_end = nullptr;
dblink* wpt_pr_start = nullptr;
dblink* wpt_pr_end = nullptr;
dblink* shn_sites_start = nullptr;
dblink* shn_sites_end = nullptr;

plane_mission* plane_miss[MAX_MISS_TABLE] = {};
ship_mission* ship_miss[MAX_MISS_TABLE] = {};
ground_mission* ground_miss[MAX_MISS_TABLE] = {};
int Qty_Pl_Ms = 0;
int Qty_Sh_Ms = 0;
int Qty_Gr_Ms = 0;

base* Airbase[MAX_BASE_TABLE] = {};
int airbase_qty = 0;
base* Port[MAX_BASE_TABLE] = {};
int port_qty = 0;
Target_Site* Target[MAX_OTHER_TGTS] = {};
int other_tgt_qty = 0;
base* phantom_base[MAX_BASE_TABLE] = {};
int ttl_phantom_bases = 0;
BASE_REF_TYPE* base_ref[MAX_BASE_TABLE] = {};
shrt_tgt* tgt_des[MAX_SITE_MARKERS] = {};
int total_shorts = 0;

FULL_MOBILE_TYPE* Mobile[MAX_MOBILES] = {};
int Num_Mobiles = 0;

shrt_mis_desc* air_mssns[MAX_MSSN_ROWS] = {};
shrt_mis_desc* sea_mssns[MAX_MSSN_ROWS] = {};
shrt_mis_desc* grd_mssns[MAX_MSSN_ROWS] = {};
int Total_Air_Flights = 0;
int Total_Sea_Groups = 0;
int Total_Grd_Groups = 0;
shrt_mis_desc* in_use_air_mssns[MAX_MSSN_ROWS] = {};
shrt_mis_desc* in_use_sea_mssns[MAX_MSSN_ROWS] = {};
shrt_mis_desc* in_use_grd_mssns[MAX_MSSN_ROWS] = {};

flight* flights_shown[MAX_SHOWN] = {};
int ttl_flts_shn = 0;
group* groups_shown[MAX_SHOWN] = {};
int ttl_grps_shn = 0;
group* groups_2_show[MAX_SHOWN] = {};
int ttl_grps_2_shw = 0;

int Num_Missions = 0;
int Num_Target_Areas = 0;
int Num_Bases = 0;
int Num_Allegiances = 0;

int Global_Mode = 0;
int world_status_conf[6] = {};
int Global_Reserved_Sanctity = 0;
int changes[15] = {};

void note_change(int counter)
{
    // An index outside the 15 counters is ignored rather than written past the array.
    if (counter >= 0 && counter < static_cast<int>(std::size(changes)))
        ++changes[counter];
}
change_counts::change_counts()
{
    // Copies all 15 counters at construction, so put_back restores exactly the values seen then.
    std::copy(std::begin(changes), std::end(changes), std::begin(kept));
}
void change_counts::put_back() const
{
    std::copy(std::begin(kept), std::end(kept), std::begin(changes));
}
int global_pref = 0;
char simfile[260] = "NONE";

// Mission selections start at -1, meaning none chosen; their group, flight and waypoint numbers
// start at 0.
int Global_Air_Mission = -1;
int GAM_Subscript = -1;
int Global_Air_Flight = 0;
int Global_Air_Wypt = 0;
int Global_Sea_Mission = -1;
int GSM_Subscript = -1;
int Global_Sea_Group = 0;
int Global_Sea_Wypt = 0;
int Global_Grd_Mission = -1;
int GGM_Subscript = -1;
int Global_Grd_Group = 0;
int Global_Grd_Wypt = 0;
int Global_Airbase = -1;
int GAB_Subscript = -1;
int Global_Port = -1;
int GP_Subscript = -1;
int Global_Target = -1;
int GT_Subscript = -1;
int player_ac_set = 0;
// Starts with the airfield kind (18), with no site subscript chosen.
int8_t Global_Tgt_Type = 18;
int Global_Tgt_Subscrpt = -1;
