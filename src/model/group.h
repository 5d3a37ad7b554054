// A group: ships of a sea mission or ground vehicles of a ground mission
// moving along one route.
#pragma once

#include <cstdint>
#include <vector>
#include <functional>

#include "model/flight.h"
#include "model/lists.h"
#include "model/plan_types.h"

inline constexpr int MAX_GROUP_UNITS = 9;
inline constexpr int MAX_BLOCKED_ZONES = 6;

class group : public dblink {
public:
    ::mission* mission = nullptr;
    shrt_mis_desc* desc = nullptr;
    int index = 0;
    int allegiance = 0;
    int task = 0;
    int count = 0;
    int unit_type = 0;
    int status = 1;
    THR_POS_TYPE pos;
    int wpt_count = 0;
    int route_arg1 = 0;
    int cur_wpt = 0;
    FULL_WYPT_TYPE* wpts[MAX_WPTS] = {};
    int tgt_mission = 0;
    int tgt_index = 0;
    int launch_state = 0;
    int Airbase_Number = -1;
    Target_Site* home_port_ptr = nullptr;
    int sim_base = -1;
    int blocked_zones[MAX_BLOCKED_ZONES] = {-1, -1, -1, -1, -1, -1};
    int8_t blocked_zone_qty = 0;
    // Route display, as the flight's (map only).
    int8_t bookmark = 0;
    int map_painted = 0;
    int show_style = 0;
    flight* flts_tgt_here[MAX_TGT_HERE] = {};
    group* grps_tgt_here[MAX_TGT_HERE] = {};
    // The flights and groups whose targeted-here tables hold this group,
    // each once; kept by those tables' set and clear calls.
    std::vector<flight*> held_by_flts;
    std::vector<group*> held_by_grps;
    FULL_MOBILE_TYPE* units[MAX_GROUP_UNITS] = {};
    int end_edit = 0;

    static group* bkmkd_grps[MAX_BKMKD];
    static int ttl_bkmkd_groups;
    static int preference;

    explicit group(::mission* m);
    group();
    ~group() override;
    // A group is linked into the plan's lists and tables by its address.
    group(const group&) = delete;
    group& operator=(const group&) = delete;

    void initialize();

    // The owning mission's medium (1 ground, 2 sea); -1 without a mission.
    int get_medium() const;

    void set_desc_ptr(shrt_mis_desc* d) { desc = d; }
    shrt_mis_desc* get_desc_ptr() const { return desc; }
    // As flight::set_bookmarked, with bkmkd_grps (sea and ground together).
    void set_bookmarked(char b);

    // As the flight forms (cur_wpt kept within the route as well).
    int Add_waypoint(FULL_WYPT_TYPE w);
    void Del_waypoint(int n);

    // Stored time of waypoint n in seconds, -1 for a waypoint that does not
    // exist.
    long Get_waypoint_time_digital(int n) const;
    void Set_waypoint_time_digital(int n, unsigned long s);
    double Get_Wpt_Speed(int n) const;
    double Get_Wpt_Speed(int n, double dist) const;

    int set_flts_targeted_here(flight* f);
    int set_grps_targeted_here(group* g);
    int clear_flts_targeted_here(flight* f);
    int clear_grps_targeted_here(group* g);
    int get_is_targeted() const;

    // Removes entry n of blocked_zones.
    void clear_bottleneck(int n);

    // Frees every unit marked with this group.
    void release_units_pilots();

    // Moves waypoints that are not on water (sea group) or land (ground
    // group) onto a valid spot, using the terrain mask picture.
    void verify_wpt_locs();
    // The same walk against a given validity test of sector (x, y).
    void verify_wpt_locs(const std::function<bool(int, int)>& valid);

    int Get_Mission_Number() const;
    // As the flight's (supply_ledger.cpp).
    Target_Site* get_dest_site() const;

    // Painting on the Theatre Map, as flight::Show (windows/route_drawing.cpp).
    int Show(int window, int drag, int follow, int quiet);
    int Show() { return Show(-1, 0, 0, 0); }
    int Show(int window) { return Show(window, 0, 0, 0); }
    int Show(int window, int drag, int follow) { return Show(window, drag, follow, 0); }
    // The air-defence circle of the group's unit type painted into the map's
    // source image (where 1) in a fill_type style; 0 when the type has no
    // reach, else 1 (windows/map_overlays.cpp).
    int show_range(int where, int style);

    // Reservations at the ports (timeslots.cpp): action 0 releases all.
    void release_tslots(int action);
    void release_tslots();
};
