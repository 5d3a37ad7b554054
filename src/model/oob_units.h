// The user's direct edits of a side's forces, outside any mission: which
// units count as a side's forces, how one unit is added to or deleted from
// the pool, and the weighted choice of a unit type. The Order of Battle
// window and its detail dialog share these rules; where they differ, the
// variant says which one is asking.
#pragma once

#include <vector>

class FULL_MOBILE_TYPE;
class Target_Site;
class base;

enum oob_variant {
    OOB_WINDOW = 0,
    OOB_DIALOG = 1,
};

// The medium (0 air, 1 ground, 2 sea) of a unit type.
int oob_medium_of(int type);

// Whether a reserve aircraft stands on an airbase of another side: the first
// airbase in table order with its x and y sectors decides. False for any
// other unit.
bool oob_on_foreign_airbase(const FULL_MOBILE_TYPE* u);

// Whether a reserve aircraft stands on an airbase of its own side (the first
// airbase in table order with its sectors).
bool oob_on_own_airbase(const FULL_MOBILE_TYPE* u);

// Whether the unit counts as one of the side's forces: its side, alive and
// with a result (status neither 0 nor 3), and no reserve aircraft standing on
// an airbase of another side.
bool oob_counted(const FULL_MOBILE_TYPE* u, int side);

// Fighter class of an aircraft type: 1 or 2, 0 for the other types.
int oob_aircraft_class(int type);

// The side's airbase with the fewest of the side's aircraft (the first in
// table order on a tie), null when the side holds none. An active aircraft
// counts at the airbase whose site id is its home base id, a reserve one at
// the airbase it stands on when that airbase is the side's.
base* oob_fewest_aircraft_base(int side);

// The sites a new ground unit of the side may stand on: its airbases; when
// it holds none, its ports; when none either, its other sites.
std::vector<Target_Site*> oob_ground_sites(int side);

enum oob_add_result {
    OOB_ADDED = 1,
    OOB_POOL_FULL = 0,     // 15,000 units: nothing added
    OOB_NO_PLACE = -1,     // no airbase, site or reference ship to place it at
};

// Appends one new unit of the type and side to the pool: active, free, at
// full strength, named, with the crew values of a random template of its
// medium, and placed by its medium. An aircraft stands at `airbase`; a
// ground unit on a site drawn from `ground_sites`; a ship in the sectors of a
// randomly drawn ship of the reference side (NATO for the western sides,
// Russia for the eastern ones), drawn at most as often as the template. The
// window's transport units are entered among their owning site's idle
// supply units.
oob_add_result oob_add_unit(int type, int side, base* airbase, const std::vector<Target_Site*>& ground_sites,
                            oob_variant variant);

// Deletes one free unit of the side and medium, searching the pool from the
// end: search 1 the type active, 2 the type in reserve (no aircraft standing
// on an airbase of another side), and for the window 3 and 4 the same for
// any type of the medium. Every search takes only units of no mission. The
// pool closes up behind the deleted unit. True when one was deleted.
bool oob_del_unit(int medium, int type, int side, oob_variant variant);
// One search alone (1 to 4; type -1 for any type of the medium).
bool oob_del_unit_search(int medium, int type, int side, int search, oob_variant variant);

// A unit type of the medium drawn in proportion to counts, indexed by unit
// type (72 entries); the side's default type when the medium's total is 0.
int oob_pick_type(const int* counts, int medium, int side);
