// Missions: one air, sea or ground task of one side, carried out by up to six
// flights (air) or groups (sea, ground), and the mission-list rows that
// summarise each flight or group.
#pragma once

#include <cstdint>
#include <vector>

#include "model/lists.h"
#include "model/plan_types.h"

inline constexpr int MAX_MEMBERS = 6;  // flights or groups of one mission

// Mission status, shared by missions, flights and groups.
inline constexpr int STATUS_RESERVED = -2;
inline constexpr int STATUS_ABORT = -1;
inline constexpr int STATUS_DEAD = 0;
inline constexpr int STATUS_OK = 1;
inline constexpr int STATUS_COMPLETE = 2;

// Mission media.
inline constexpr int MEDIUM_AIR = 0;
inline constexpr int MEDIUM_GROUND = 1;
inline constexpr int MEDIUM_SEA = 2;

class mission : public dblink {
public:
    int medium = 0;
    int allegiance = 0;
    int mis_type = 0;
    int status = STATUS_OK;
    int start_site = -1;
    int sim_base = -1;
    int number = 0;
    int count = 0;
    int created_at[6] = {};
    int start_hour = 0;
    int end_hour = 0;
    int restored = 0;
    int supply_qty = 0;
    int vc_gen = 0;
    int hidden = 0;

    // Number of the mission being deleted, read by miss_decr_conditional.
    static int last_mis_deleted;

    mission();
    ~mission() override;

    // Dates the mission at the campaign clock: made now, starting this hour
    // and ending seven hours on.
    void date_at_clock();

    // Lowers number by one when it is above last_mis_deleted.
    void miss_decr_conditional();

    // The launch_state of the first flight or group (0 when there is none):
    // non-zero for a mission under way from an earlier turn.
    int get_leftover() const;
};

// Told of each mission as it is destroyed, while set, so that whatever
// holds missions beyond the plan's own lists forgets it; the hook only
// compares the pointer. Returns the hook it replaces.
using mission_gone_hook = void (*)(const mission*);
mission_gone_hook set_mission_gone_hook(mission_gone_hook hook);

// What the synchronisation of a patrol met at the planning window's end,
// for a caller that must tell the user why a patrol cannot be made. Times
// are seconds on the routes' clock, counted from the campaign day's
// midnight.
struct patrol_fit {
    bool pulled_back = false;  // its end lay past the window's end and was brought back into it
    long window_end = 0;       // the planning window's end
    long route_landing = -1;   // the latest landing of a flight's route flown once (its patrol points once)
    long route_seconds = 0;    // how long that flight's route flown once takes from its take-off
};

class plane_mission : public mission {
public:
    int partner_mission = -1;
    flight* flights[MAX_MEMBERS] = {};

    static int player_mission;
    static int player_mission_subscrpt;

    plane_mission();
    ~plane_mission() override;

    // Makes the next flight; result its slot, or 0 (nothing made) when the
    // mission already has six. Callers compare count before and after.
    int create_new_flight();
    // Removes flight n and closes the gap.
    void delete_flight(int n);

    // Re-times the flights as one block (synchronize.cpp): 1 done, 0 when no
    // departure or arrival block was found (the mission is left as it was).
    // When `fit` is given, it is told what a patrol met at the window's end,
    // whether the synchronisation succeeded or not.
    int synchronize(int from_master, patrol_fit* fit = nullptr);
    // In the campaign, whether flight n is under way: launched at an earlier
    // turn, or taking off before the clock. Never in simulator-mission mode,
    // whose missions all start at the simulation's start.
    bool flight_under_way(int n) const;
    // Whether one of its flights is under way.
    bool under_way() const;
    // Times flight n, just added to a mission under way, and reserves its
    // take-off and landing, leaving every other flight's route and
    // reservations as they are: it takes off at the first free minute from
    // the clock at the start airbase, flies the legs of its route at the
    // mission's slowest speed, and lands no earlier than its route flown
    // once, nor than the rest of the mission (spaced after its landings),
    // at the first free minute at the landing airbase. 1 done, 0 when the
    // start airbase has no free take-off within the planning window ("Cannot
    // find timeslot!!!"): the flight's route and reservations stay as they
    // were.
    int time_added_flight(int n);
    // Paints every flight but the selected one, then the selected one with
    // drag; returns 0 (windows/route_drawing.cpp).
    int Show(int window, int drag);
    int Show() { return Show(-1, 0); }
    int Show(int window) { return Show(window, 0); }
    // Targets the flights by mission type (targeting.cpp).
    int set_target(int n, THR_POS_TYPE pos, int kind);
    int set_target(int n, THR_POS_TYPE pos) { return set_target(n, pos, -1); }
};

class ship_mission : public mission {
public:
    group* groups[MAX_MEMBERS] = {};

    ship_mission();
    ~ship_mission() override;

    int create_new_group();
    void delete_group(int n);
    int synchronize(int);
    // As plane_mission::Show, returning 1 (windows/route_drawing.cpp).
    int Show(int window, int drag);
    int Show() { return Show(-1, 0); }
    int Show(int window) { return Show(window, 0); }
};

class ground_mission : public mission {
public:
    group* groups[MAX_MEMBERS] = {};

    ground_mission();
    ~ground_mission() override;

    int create_new_group();
    void delete_group(int n);
    int synchronize(int);
    // As plane_mission::Show, returning 1 (windows/route_drawing.cpp).
    int Show(int window, int drag);
    int Show() { return Show(-1, 0); }
    int Show(int window) { return Show(window, 0); }
};

// One row of a mission-list window: one flight or one group.
struct shrt_mis_desc {
    flight* flt = nullptr;
    group* grp = nullptr;
    int8_t allegiance = 0;
    int8_t mark = 0;
    int32_t mission = 0;
    int8_t mis_type = 0;
    int8_t count = 0;
    int8_t index = 0;
    int8_t task = 0;
    int32_t start_site = 0;
    int8_t unit_type = 0;
    int8_t unit_count = 0;

    shrt_mis_desc(::mission* m, ::flight* f);
    shrt_mis_desc(::mission* m, ::group* g);
    virtual ~shrt_mis_desc();
};

// After the mission numbered `deleted` was taken out of its table and
// destroyed: keeps mission numbers dense by lowering by one every stored
// mission number above it, and clears every reference to the deleted one.
// Covers the missions themselves (through last_mis_deleted and
// miss_decr_conditional), the refuelling partners, the targets of flights and
// groups, the reservations of every airbase, port and extra base, the units,
// the mission-list rows, the simulator's victory conditions (one naming the
// deleted mission gets mission -1, which their check drops), the player's
// mission and the current selections (whose table subscripts are looked up
// again).
void renumber_after_mission_delete(int deleted);
// The same at once for several missions taken out together: `deleted`
// holds their numbers in ascending order, each once; a number above them
// is lowered by the count of deleted numbers below it.
void renumber_after_missions_delete(const std::vector<int>& deleted);
// The number that mission n takes once the missions numbered `deleted`
// (ascending, each once) have left: lowered by the count of those below it;
// -1 when n is one of them.
int number_after_deletions(const std::vector<int>& deleted, int n);

// The number of the next new mission: 0 for an empty plan, else one above
// the largest number of the air, sea and ground missions.
int get_next_miss_num();

// A new mission's creators first set any negative count of the three
// mission tables (Qty_Pl_Ms, Qty_Sh_Ms, Qty_Gr_Ms) to 0.
void clamp_mission_counts();

// The first mission of the mission list with this number, null when none.
mission* find_mission(int number);
// Flight i of m when m is an air mission and the slot is in range, else null.
flight* mission_flight(mission* m, int i);
// Group i of m when m is a sea or ground mission and the slot is in range.
group* mission_group(mission* m, int i);
