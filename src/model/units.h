// Units: the aircraft, ships and ground vehicles of the order of battle,
// with their crews, held in one pool (the unit list and the Mobile table).
#pragma once

#include <cstdint>

#include "model/lists.h"
#include "model/plan_types.h"

inline constexpr int UNIT_OK = 1;
inline constexpr int UNIT_DEAD = 0;
inline constexpr int UNIT_RESERVED = -2;
inline constexpr int UNIT_NO_RESULT = 3;

class site_grid;

class FULL_MOBILE_TYPE : public dblink {
public:
    int8_t medium = 0;
    int type = 0;
    int status = UNIT_OK;
    int allegiance = 0;
    int subscript = -1;
    int strength = 100;
    int file_values[16] = {};
    int8_t seat = -1;
    int mission = -1;
    int8_t index = -1;
    int8_t home_site = -1;
    int purpose = 0;
    FULL_PILOT_TYPE pilot;
    Target_Site* owning_site = nullptr;
    ::flight* flight = nullptr;
    ::group* group = nullptr;

    FULL_MOBILE_TYPE();
    ~FULL_MOBILE_TYPE() override;

    // Looks for the site that owns the unit; result 1 when one was stored.
    int set_owning_site();
    // The same answer through a sector index of the site list.
    int set_owning_site(const site_grid& grid);

    // Whether a site can own the unit at all (alive, strong enough, and not a
    // reserve while reserves are never used).
    bool can_be_owned() const;

    // Marks the unit free of any flight or group (mission, index and seat -1,
    // flight and group links null). The zone weight is the caller's business.
    void clear_assignment();

    // Marks the unit taken by member `index` of mission `mission`, in slot
    // `seat`: its weight goes onto its zone, and a transport or supply unit
    // (purpose 4) leaves one idle supply unit of its medium at its owning
    // site (looked up first when unknown; never below 0). Status and home
    // are the caller's business.
    void take_for(int mission, int index, int seat);
    // A transport taken from or given back to its site's pool of free
    // transports: links the unit to its owning site when it has none, then
    // lowers (not below 0) or raises that site's free count of the unit's
    // medium. No site found, no count changed.
    void take_idle_transport();
    void release_idle_transport();
};

// Gives a new unit the sixteen file_values and the six crew values of a
// randomly chosen existing unit of the same medium (u itself excluded), as
// every creator of units does: the k-th such unit in Mobile order, k drawn
// from the program's random generator. Result 1, or 0 (nothing copied, no
// draw) when no other unit of that medium exists.
int copy_random_unit_values(FULL_MOBILE_TYPE* u);

// A unit's home base is an 8-bit id: it is read as unsigned everywhere, so
// that ids 128 to 254 still name their base; 255 (-1) is no home.
bool homed_at(const FULL_MOBILE_TYPE& u, int site_id);

// The home that a unit of the side and medium takes when it is given home
// (such an id) standing at `at`: home itself, unless it names the airfield
// (of an aircraft) or port (of a ship) of another side; then the nearest
// airfield or port of its own side to `at`, or none (-1) when the side has
// none. No unit is homed at a base of another side. A ground unit's home is
// the site it was made at, no base it is drawn from: it stays as given.
int8_t home_for_side(int8_t home, int side, int medium, const THR_POS_TYPE& at);

// Enters u at entry Num_Mobiles of Mobile with its subscript; result 1, or 0
// (nothing entered) when the pool is full.
int enter_mobile(FULL_MOBILE_TYPE* u);
// Destroys unit i of Mobile, closes the gap and corrects the subscripts of
// the moved units and the campaign marker's index; result 0 when i is not
// in use.
int remove_mobile(int i);
// Destroys every unit and empties Mobile.
void clear_mobiles();

// The mission file's pilot record of a crew: the name (at most 17
// characters) and the six crew values.
PILOT_MISSNFILE_TYPE extract_pilot(FULL_PILOT_TYPE pilot);

// Outside simulator-mission mode: every aircraft of every flight gets the
// status OK and its flight's position (the sixth value kept); a slot whose
// unit does not name its flight, or an empty slot, goes to the diagnostic
// sink. Result 1.
int move_units_to_starts();
