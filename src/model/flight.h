// A flight: aircraft of one air mission flying one route.
#pragma once

#include <cstdint>
#include <vector>

#include "model/lists.h"
#include "model/plan_types.h"

inline constexpr int MAX_WPTS = 30;        // waypoints of a route
inline constexpr int NUM_PYLONS = 20;      // store stations of a flight
inline constexpr int MAX_TGT_HERE = 4;     // entries of each targeted-here table

// Flight tasks.
inline constexpr int TASK_ESCORT = 0;
inline constexpr int TASK_WW = 1;
inline constexpr int TASK_STRIKE = 2;
inline constexpr int TASK_SEAD_STRIKE = 3;
inline constexpr int TASK_REFUEL = 4;
inline constexpr int TASK_AWACS = 5;
inline constexpr int TASK_JSTAR = 6;
inline constexpr int TASK_ANTISHIP = 7;
inline constexpr int TASK_INTCPT = 8;
inline constexpr int TASK_MOB_STRK = 11;
inline constexpr int TASK_SUPPLY = 12;

// Waypoint actions of flights and groups.
inline constexpr int ACT_NONE = 0;
inline constexpr int ACT_TAKEOFF = 1;
inline constexpr int ACT_LANDING = 2;
inline constexpr int ACT_INGRESS = 3;
inline constexpr int ACT_EGRESS = 4;
inline constexpr int ACT_REFUEL = 5;
inline constexpr int ACT_PATROL = 6;
inline constexpr int ACT_PATROL_LOOP = 7;
inline constexpr int ACT_STRIKE = 8;
inline constexpr int ACT_UNLOAD = 9;
inline constexpr int ACT_LOAD = 10;
inline constexpr int ACT_SCAN_TO_FIRE = 13;
inline constexpr int ACT_STANDBY = 14;
inline constexpr int ACT_LAUNCH = 15;

class flight : public dblink {
public:
    plane_mission* mission = nullptr;
    shrt_mis_desc* desc = nullptr;
    int home_base = -1;
    base* home_base_ptr = nullptr;
    int sim_base = -1;
    int index = 0;
    int allegiance = 0;
    int count = 0;
    int ac_type = 0;
    int task = 0;
    int status = 1;
    int8_t master = 0;
    int8_t pylons[NUM_PYLONS] = {};
    THR_POS_TYPE pos;
    int wpt_count = 0;
    int route_arg1 = 0;
    int loops = 0;
    int cur_wpt = 0;
    FULL_WYPT_TYPE* wpts[MAX_WPTS] = {};
    flight* flts_tgt_here[MAX_TGT_HERE] = {};
    ::group* grps_tgt_here[MAX_TGT_HERE] = {};
    // The flights and groups whose targeted-here tables hold this flight,
    // each once; kept by those tables' set and clear calls.
    std::vector<flight*> held_by_flts;
    std::vector<::group*> held_by_grps;
    int tgt_mission = 0;
    int tgt_index = 0;
    int end_edit = 0;
    int tgt_area_specified = 0;
    int attk_pattern_specified = 0;
    int launch_state = 0;
    int tgt_area_type = -1;
    char* tgt_area_name = nullptr;         // owned, made with new char[]
    THR_POS_TYPE* tgt_area_pos = nullptr;  // owned, made with new
    ::target* assigned[6] = {};
    int attk_kind = 0;
    int attk_variant = -1;
    int attk_routes_qty = 0;
    ATTK_ROUTE_TYPE* attk_routes[6] = {};
    PILOT_MISSNFILE_TYPE* pilots[6] = {};
    FULL_MOBILE_TYPE* aircraft[6] = {};
    // Route display: bookmark 2 when bookmarked in a mission list;
    // show_style how the route is to be shown (0 not, 1 selected, 2 selected
    // and emphasised, -1 a mate of the selection, -2 bookmarked of another
    // mission); map_painted and prof_painted the state it was last painted
    // in on the map and in the profile (0 not painted).
    int8_t bookmark = 0;
    int map_painted = 0;
    int prof_painted = 0;
    int show_style = 0;

    static int player_flight;
    static flight* bkmkd_flts[MAX_BKMKD];
    static int ttl_bkmkd_flights;
    static int32_t starttime;
    static int32_t endtime;

    flight();
    explicit flight(plane_mission* m);
    ~flight() override;
    // A flight is linked into the plan's lists and tables by its address.
    flight(const flight&) = delete;
    flight& operator=(const flight&) = delete;

    void initialize();

    // Inserts w at the place named by w.index; later waypoints move up, the
    // staging waypoint cur_wpt with them (staging_after_insertion).
    // Result 1, or 0 (nothing changed) for a full route or an index outside
    // 0..wpt_count.
    int Add_waypoint(FULL_WYPT_TYPE w);
    // Removes waypoint n; an empty slot changes nothing. The staging
    // waypoint cur_wpt stays on the same waypoint, or on the one before the
    // removed one, and within the route (staging_after_removal).
    void Del_waypoint(int n);

    void set_desc_ptr(shrt_mis_desc* d) { desc = d; }
    shrt_mis_desc* get_desc_ptr() const { return desc; }
    // Bookmark state of the mission lists: 2 bookmarks the route and lists
    // it (once) in bkmkd_flts; any other value hides it (show_style 0) and
    // takes it off the list. A full list (60) takes no more.
    void set_bookmarked(char b);
    // Empties bkmkd_flts; the flights keep their bookmark bytes.
    static void clear_bkmkd_flights();
    // Pilot records, one per aircraft slot 0 to 5 (other slots do nothing).
    // Delete_Pilot frees the slot's record; Set_Pilot copies the whole record
    // in, making it first when the slot is empty; Create_New_Pilot makes an
    // empty record in an empty slot, and tells on the console when the slot
    // already holds one or no memory is left.
    void Delete_Pilot(int slot);
    void Set_Pilot(int slot, PILOT_MISSNFILE_TYPE pilot);
    void Create_New_Pilot(int slot);
    void Set_Tgt_Area_Specified(int v) { tgt_area_specified = v; }
    void Set_Attk_Pattern_Specified(int v) { attk_pattern_specified = v; }

    // Assigns target t (null allowed) to aircraft slot, keeping the target's
    // attacker records in step with the assigned table.
    void Set_Assigned_Tgt(int slot, ::target* t);

    int set_flts_targeted_here(flight* f);
    int set_grps_targeted_here(::group* g);
    int clear_flts_targeted_here(flight* f);
    int clear_grps_targeted_here(::group* g);
    int get_is_targeted() const;

    // Frees every aircraft unit marked with this flight.
    void release_planes_pilots();
    int Get_Mission_Number() const;
    // The site that takes the delivery: the site at the first unloading
    // waypoint, else at the last waypoint; null when none (supply_ledger.cpp).
    Target_Site* get_dest_site() const;

    // Every change of a waypoint is accepted (1).
    int check_waypoint_validity(int, int, int) { return 1; }

    // Route timing, speed and fuel (flight_timing.cpp). Times are seconds of
    // the day, not wrapped; mode 1 (patrol speed) gives -1 when unknown.
    int Get_Leg_Length(int n) const;
    long Get_waypoint_time_digital(int n);
    long Get_waypoint_time_digital(int n, int mode);
    WPT_TIME_TYPE Get_waypoint_time(int n);
    void Set_waypoint_time_digital(int n, unsigned long s);
    double Get_Wpt_Speed(int n);
    double Get_Wpt_Speed(int n, double dist);
    double Get_Pct_Fuel_Used(int n);

    // Reservations at the airbases (timeslots.cpp): action 0 releases all.
    void release_tslots(int action);
    void release_tslots() { release_tslots(0); }

    // Targeting from a site (targeting.cpp) and from the route (retarget.cpp).
    int set_target(int n, THR_POS_TYPE pos, int kind, coord* c);
    int set_target(int n, THR_POS_TYPE pos, int kind) { return set_target(n, pos, kind, nullptr); }
    int set_target();
    int resize_targeting(int direction, int from, int to);

    // Painting on the Theatre Map (window 0) and in the Mission Profile (1),
    // -1 both (windows/route_drawing.cpp): drag non-zero lets the mouse move
    // the selected waypoint, follow 1 scrolls the map to the route, quiet
    // paints it as a bookmark (dots, no icons). Returns 1.
    int Show(int window, int drag, int follow, int quiet);
    int Show() { return Show(-1, 0, 0, 0); }
    int Show(int window) { return Show(window, 0, 0, 0); }
    int Show(int window, int drag, int follow) { return Show(window, drag, follow, 0); }
    // The point of waypoint n (held to the route) in the Theatre Map
    // (window 0) or the Mission Profile (1), truncated to whole pixels
    // (windows/route_drawing.cpp). On the map: its screen point, or with
    // PLOT_BUFFER its point in the map's memory picture. In the profile:
    // time across and altitude up, on the screen, or with PLOT_BUFFER or
    // PLOT_PROFILE in the profile's memory picture (axis from 0, base line
    // at 90); PLOT_PROFILE times a patrol loop's end by the loop. (0, 0)
    // for another window or a flight without waypoints.
    coord Get_screenpos(int n, int window, map_plot_type where);

    // Attack patterns (planning/attack_patterns.cpp).
    void reset_attack_pattern();
    void Determine_Pttrn_Variant();
};
