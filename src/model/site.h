// Sites of the theatre and the airbases and ports among them, and the small
// zone rectangle that places a ground mission.
#pragma once

#include <cstdint>
#include <vector>

#include "model/lists.h"
#include "model/plan_types.h"

// A position on the theatre's edge rows or columns stands for a site outside
// the map (a supply base beyond the theatre).
inline bool pos_off_map(int x, int y)
{
    return x == 0 || x == 399 || y == 0 || y == 399;
}

inline constexpr int MAX_SITE_TGTS = 32;      // structures of one site
inline constexpr int MAX_SUPPLY_SLOTS = 10;   // supply and ferry missions of a site
inline constexpr int MAX_TSLOTS = 240;        // reservations of one base
inline constexpr int MAX_APPROACH = 5;        // approach records of a port
inline constexpr int SITE_PORT = 12;
inline constexpr int SITE_AIRFIELD = 18;

struct flt_coord;

class Target_Site : public dblink {
public:
    int kind = 0;
    int site_id = -1;
    int sim_num = -1;
    char name[24] = {};
    int8_t allegiance = 0;
    int zone = 0;
    int cmpn_value = 0;
    int live_qty = 0;
    int target_qty = 0;
    int8_t status = 0;
    int strengths[MAX_SITE_TGTS] = {};
    int16_t serial = 0;
    // Map drawing (windows/site_icons.cpp): the buffer point where the site
    // was last painted into the map's source image; map_painted 1 once drawn
    // on the map's screen, map_painted2 once painted into its source image;
    // pick_mark the highlight a map picker gives the sites it offers;
    // small_set the second set of the small symbols; scr_x, scr_y (below) the
    // unzoomed screen point last computed by Show or vctry_hit.
    float map_fx = 0;
    float map_fy = 0;
    int8_t map_painted = 0;
    int8_t map_painted2 = 0;
    int pick_mark = 0;
    int small_set = 0;
    float sim_real = 0;
    THR_POS_TYPE pos;
    int supply = 0;
    int capacity = 0;
    int max_supply = 6500;
    int need_level = 50;
    int needs_supply = 0;
    int surplus_level = 0;
    int surplus_flag = 0;  // read and recomputed through has_surplus()
    int idle_supply_units[3] = {};
    int supply_rate = 50;
    int sply_missions_allowed = 0;
    ::mission* supply_missions[MAX_SUPPLY_SLOTS] = {};
    ::mission* ferry_missions[MAX_SUPPLY_SLOTS] = {};
    int scr_x = 0;
    int scr_y = 0;
    int spread_w = 0;
    int spread_h = 0;
    int8_t edge = 0;
    ::target* targets[MAX_SITE_TGTS] = {};

    // The serial counter: every construction takes the next value; it is
    // never reset.
    static int16_t next_serial;

    Target_Site();
    ~Target_Site() override;

    // live_qty = n; strengths 0..n-1 become 100, the rest -1 (n kept in 0..32).
    void Set_ActualTgts(int n);
    int being_supplied(int medium) const;
    int being_supplied() const { return being_supplied(-1); }
    int ferrying(int medium) const;
    // Bounding square of the structures: (centre x, centre y, size, size).
    rect get_max_spread();

    // Pays this hour's new missions out of the supply (supply_adjust.cpp).
    int adjust_sorties_2_supply(int, int);

    // Supply bookkeeping (site_supply.cpp).
    void Set_Capacity();
    void Set_MaxSply();
    // Recomputes surplus_flag (above the surplus level and not in need) and
    // returns it.
    int has_surplus();
    // Raises needs_supply and surplus_flag as the supply now stands; only
    // has_surplus() ever lowers a flag, and a site in need has no surplus.
    void reset_sply_flags();
    void reset_supply_units();
    // Distance to the nearest airbase of a hostile side; 10000 when none.
    int closest_danger() const;
    // Smallest distance to another site of the allegiance whose kind is
    // kind1 or kind2; -1 when there is none.
    int closest_site(int kind1, int kind2, int allegiance, Target_Site*) const;
    // An airfield is usable while its runway and control tower both stand
    // above strength 75.
    int is_usable() const;

    // Drawing and hits on the theatre pictures (windows/site_icons.cpp). Show()
    // draws on the Theatre Map at zoom 1.0 without scroll; Show(x, y, style,
    // w, h) at an unzoomed scale inside another window (style 1 a marker, 2
    // the small symbol, else the large one; w and h -1 for 400 pixels);
    // Show_on_Map(1) paints into the map's source image, another mode draws on
    // the map's screen, and any mode but 2 lists the site as shown.
    void Show();
    void Show(int x, int y) { Show(x, y, 0); }
    void Show(int x, int y, int style) { Show(x, y, style, -1, -1); }
    void Show(int x, int y, int style, int w, int h);
    void Show_on_Map(int mode);
    // The site's name in capitals beside it on the Theatre Map.
    void Show_ID();
    void show_sply() {}
    // 1 for a left press within the tolerance of the site's kind (4 to 7
    // pixels) of its map point, else of its stored screen point.
    int hit(int x, int y);
    int hit();
    // The Victory Conditions picture's hit: within 5 pixels.
    int vctry_hit(int x, int y);
    // The map screen point of the site's fractional position.
    flt_coord get_screenpos_flt() const;
    // The radar circle of an active early-warning site (windows/map_overlays.cpp):
    // its state byte when painted, else 0.
    int show_range(int where, int style);
    int show_details() { return 0; }
    void hide_details() {}
    int details_react() { return 1; }
};

class base : public Target_Site {
public:
    int tslot_qty = 0;
    TIMESLOT_TYPE* tslots[MAX_TSLOTS] = {};
    int32_t* approach[MAX_APPROACH] = {};  // owned records of five int32 (new int32_t[5])
    int8_t approach_qty = 0;
    int junction = -1;
    int8_t circuit = -1;
    int8_t runway_qty = 0;
    int runway_max = -1;
    int runway_b[3] = {};
    int runway_a[3] = {};
    int cptl_units_allwd = 4;

    // Reservations (timeslots.cpp). Add_Timeslot refuses a record beyond the
    // table's 240 entries (result 0); Delete_Timeslot ignores an n not in use.
    // get_tslot moves *time (routes' clock) off the reservations held and
    // reserves the time found on the day it falls on; a time before the
    // clock hour is left as it is and reserves nothing.
    int Add_Timeslot(TIMESLOT_TYPE t);
    void Delete_Timeslot(int n);
    int get_tslot(mistype mis_type, int mission, int index, WPT_TIME_TYPE* time,
                  waypoint_actions action, int kind, int direction = 1);

    // Unit allocation (allocation.cpp, unit_allocation.cpp).
    int Get_AC(mistype mis_type, int task, int mission, int index, int* seat, int* ac_type,
               int* count, long* time, PILOT_MISSNFILE_TYPE** pilots, long* range);
    int Get_Unit(mistype mis_type, int task, int mission, int index, int* seat, int* type,
                 int* count, long* time, int);

    // Capital units (unit_creation.cpp): no unit type is a capital unit.
    int get_cptl_units_allwd() const { return cptl_units_allwd; }
    int get_cptls_at_base();

    base();
    ~base() override;
};

// The first site of the site list standing at the x and y sectors of pos
// (altitude and offsets are not compared); null when there is none.
Target_Site* get_site(THR_POS_TYPE pos);

// The structure type of an anti-aircraft spot inside a site.
inline constexpr int TGT_AAA_LOCATION = 83;

// The position of the site nearest to pos (airbases, then ports, then the
// other sites; the earlier wins a tie), with its offsets replaced by those
// of its first anti-aircraft spot that no ground mission's first group
// stands on. pos itself when the theatre has no site.
THR_POS_TYPE get_closest_site_posit(THR_POS_TYPE pos);

// A supply flight or group that goes frees, at every site it was supplying,
// the first incoming-supply slot that names its mission.
void free_supply_slot(const ::mission* m);

class miss_zone {
public:
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int allegiance = 0;  // side of the ground mission the zone places
    int active = 0;
    int center_x = 0;
    int center_y = 0;
    // Drawing and hits of the ground pickers (windows/site_icons.cpp): the
    // side's labelled box at (left, bottom), dim when not active; a small
    // box at (x + left, y + bottom); 1 for a point inside, edges included.
    void show() const;
    void show(int x, int y) const;
    int hit(int x, int y) const;

    void setcenter(int x, int y);
    void get_center(int* x, int* y) const;

    // Takes ground units inside the zone (unit_allocation.cpp).
    int get_unit(int mis_type, int task, int mission, int index, int* seat, int* type,
                 int* count, int grp_kind);
    // Whether get_unit with these arguments would take units, nothing taken.
    bool has_unit(int mis_type, int task, int grp_kind) const;
    // For groups of these kinds made one after the other, each wanting
    // `count` units: whether get_unit would take units for each, from what
    // the kinds before it that could be made left. Nothing is taken.
    std::vector<bool> kinds_to_be_had(int mis_type, int task, const std::vector<int>& grp_kinds, int count) const;
};

// Gathers each airfield's runway structures into its runway fields.
void set_airbase_rwys();
// The first site whose name equals `name` (upper-cased, double quotes
// stripped); null when none does.
Target_Site* get_tsite_ptr(const char* name);
