// The working state of one advisor run and the rules its checks share:
// sides and blocs, the units a side can spare, the question boxes and the
// end of a review. Only the advisors' own files include this.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/plan_types.h"

class FULL_MOBILE_TYPE;
class Target_Site;
class base;
class flight;
class plane_mission;
class ship_mission;

namespace advisors {

// Mission types the checks look at.
enum : int {
    MT_INTC = 1,
    MT_CAP = 2,
    MT_AF_KILL = 3,
    MT_INTERD = 4,
    MT_SEA_SUPPLY = 5,
    MT_AWACS_PATROL = 6,
    MT_JSTARS_PATROL = 7,
    MT_REFUELLER_PATROL = 8,
    MT_REFUELLER_KILL = 9,
    MT_AIR_DEFENSE = 10,
    MT_SEAD = 11,
    MT_AWACS_KILL = 12,
    MT_NCONV_KILL = 16,
    MT_CAPTURE_BASE = 22,
};

inline constexpr int FLIGHT_LIMIT = 6;      // aircraft of one flight
inline constexpr int MAX_CONVOYS_SEEN = 99; // examined-convoy entries used
inline constexpr int RANGE_LIMIT = 400;     // miles an attack may fly
inline constexpr int PATROL_ALT = 250;

// A side's free units by place, taken once per side and again after every
// proposal the user accepts, so that the checks find the units of a base
// or a sector without walking the whole pool.
struct unit_index {
    // Free, active air units homed at a site id, in pool order.
    std::unordered_map<int, std::vector<int>> homed;
    // Free air units standing at a sector, active or reserves, in pool order.
    std::unordered_map<int64_t, std::vector<int>> standing;
    // Ground air-defence units at a sector, active or reserves, free or on a
    // mission, in pool order.
    std::unordered_map<int64_t, std::vector<int>> ground_ad;
    // Fighters among homed and standing.
    std::unordered_map<int, int> homed_fighters;
    std::unordered_map<int64_t, int> standing_fighters;

    void build(int side);
    const std::vector<int>& homed_at(int site_id) const;
    const std::vector<int>& standing_at(const THR_POS_TYPE& p) const;
    const std::vector<int>& ground_ad_at(const THR_POS_TYPE& p) const;
    int homed_fighter_count(int site_id) const;
    int standing_fighter_count(const THR_POS_TYPE& p) const;
};

int64_t sector_key(const THR_POS_TYPE& p);
bool same_sector(const THR_POS_TYPE& a, const THR_POS_TYPE& b);

bool is_fighter(const FULL_MOBILE_TYPE& u);
bool is_ground_ad(const FULL_MOBILE_TYPE& u);
bool reserves_allowed();

// The state of one run.
class review {
public:
    explicit review(int medium);

    int medium;  // 0 air, 1 ground, 2 sea
    int side = 0;
    int findings = 0;
    int built = 0;

    std::vector<Target_Site*> sites;
    std::vector<char> examined;     // one flag per entry of sites
    std::vector<int> convoys_seen;  // sea mission numbers
    unit_index units;

    // Reviews side s: phases A to E and the summary box. false when the
    // review ended (Cancel or a window brought forward).
    bool review_side(int s);

    // Rules shared by the checks.
    int bloc(int s) const;
    bool enemy(int s) const;  // of the side under review
    std::string title() const;
    // Shows a finding box: the title, then the body lines. 1 Yes, -1 No,
    // 0 Cancel.
    int ask(std::initializer_list<std::string> body);
    // After a proposal the user accepted: the unit index again.
    void accepted();
    // After an accepted proposal that asked for a mission, with the
    // builder's result: counted as built either way; a refused request is
    // told to the user with the builder's reason, so that a Yes never ends
    // in a silent nothing.
    void requested(int result);
    // After an accepted proposal that adds a flight or aircraft to a
    // mission, with whether anything was added: nothing added is told to
    // the user with `nothing`, the second line of the refusal box.
    void added(bool anything, const char* nothing);
    // The refusal box: the request failed, and `what` was not built.
    static void refusal(const char* what);
    // The refusal box with the lines that say why.
    static void refusal(const std::vector<std::string>& why);
    // Index in Airbase of the first airbase with that site id; -1.
    static int airbase_index(int site_id);
    // The airbase for an attack on point p (farthest candidate in range
    // with two fighters); -1 when none.
    int choose_airbase(const THR_POS_TYPE& p) const;

    // Site lists of the phases, the examined flags cleared: the side's own
    // sites (own), every other side's (others_all), or the enemy's; each in
    // the order airbases, ports on the map, other sites.
    void fill_sites(bool own, bool others_all);
    void fill_enemy_sites();
    template <class Take>
    void fill_sites_where(Take take);

    // Ends the review by bringing forward a mission of a list window.
    void see_air_mission(const plane_mission* m, int index);
    void see_sea_mission(const ship_mission* m, int index);

    // The checks; false ends the review.
    bool underdefended_site(plane_mission* m);  // phase A, strikes
    bool flight_in_danger(plane_mission* m);    // phase A, hunters
    bool convoy_in_danger(plane_mission* m);    // phase A, convoy hunters
    bool untargeted_patrol(plane_mission* m);   // phase A, patrols
    bool strike_into_trap(plane_mission* m, int index);  // phase B
    bool untargeted_sites();                    // phase C
    bool untargeted_convoys();                  // phase D
    bool surveillance_aloft();                  // phase E

private:
    // The air advisor's answer for an airfield without ground defence.
    bool cap_path(Target_Site* x, int on_missions);
};

// The first flight of m with one of the tasks; null when none.
flight* first_flight_with(const plane_mission* m, std::initializer_list<int> tasks);

}  // namespace advisors
