// Look-ups the campaign turn makes many times over: the situation's unit
// records by mission number, and the units of the pool by type, side and
// sector, and the free ones by what the recreation of a mission asks for.
// Every list keeps its entries in record or pool order, so "the first" is
// the first of the plain walk. A turn holds one index (turn_scope); a call
// outside a turn gets a fresh one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class FULL_MOBILE_TYPE;
class Target_Site;
class mission;
struct SIT_MOBILE_TYPE;

class turn_index {
public:
    turn_index();

    // Record indexes (Sit->mobs) whose mission is n, in record order.
    const std::vector<int>& records_of(int n);
    // The records of mission `from` now carry `to`: the records' mission
    // numbers are changed and the index follows.
    void renumber_records(int from, int to);

    // Pool indexes (Mobile) of every unit of the type and side at (x, y).
    const std::vector<int>& units_at(int type, int side, int x, int y);

    // The first free unit (mission -1) in pool order, never a destroyed
    // one (a unit once destroyed is not taken again): (a) of the type and
    // side at (x, y); (b) of the side and medium byte at (x, y); (c) of the
    // side, medium byte and type anywhere. Null when there is none.
    FULL_MOBILE_TYPE* free_of_type_at(int type, int side, int x, int y);
    FULL_MOBILE_TYPE* free_of_medium_at(int side, int medium, int x, int y);
    FULL_MOBILE_TYPE* free_of_type(int side, int medium, int type);

    // Keep the index true when a unit changes place or type, or joins the
    // pool, or when units are set free again.
    void unit_moved(FULL_MOBILE_TYPE* u, int old_x, int old_y);
    void unit_retyped(FULL_MOBILE_TYPE* u, int old_type);
    void unit_added(FULL_MOBILE_TYPE* u);
    void units_freed();
    // The units from pool entry `first` on are about to leave the pool: the
    // index forgets them (call it before they are destroyed).
    void units_removed(int first);

    // The live missions of the type, medium, side and member count, in
    // mission-list order, as they were at the first call (or at the first
    // call since a mission was destroyed).
    const std::vector<mission*>& missions_like(int type, int medium, int side, int count);
    // A live mission has left the plan: the next look-up walks the list anew.
    void missions_changed();
    // Mission m is being destroyed (whatever step destroys it): the index
    // holds it no more, among the missions of a kind nor among the ended.
    void mission_gone(const mission* m);

    // The first site of the site list at (x, y); null when none.
    Target_Site* site_at(int x, int y);

    // The first aircraft or ship of the pool whose name, as the turn
    // compares names, is `name`; null when none (or an empty name).
    FULL_MOBILE_TYPE* named_unit(const std::string& name);

    // The pool unit that unit record i (Sit->mobs) stands for, or null. The
    // situation's records and the campaign file's units are written from the
    // pool in its order at one save, and the simulator changes the units in
    // place: while the two agree unit by unit (type and side, and the whole
    // name of an aircraft or ship) as the turn finds them, record i stands
    // for pool unit i, as long as that unit keeps the record's type and
    // side. Else an aircraft or ship is found by its whole name (of the
    // record's type and side); a vehicle, which has no name of its own, is
    // not found.
    FULL_MOBILE_TYPE* unit_for_record(int i);
    // Whether vehicle record i stands for a pool unit (unit_for_record)
    // that the campaign file left dead: the one a loss of the record's
    // mission and type falls on before any other record.
    bool vehicle_left_dead(int i);
    // The record that pool unit u stands for while the records and the
    // pool agree as above (a vehicle too), or null.
    const SIT_MOBILE_TYPE* record_for_unit(const FULL_MOBILE_TYPE* u);
    // Whether pool unit u was on the mission of unit record r: an aircraft
    // or ship under the record's whole name; a vehicle, which has no name
    // of its own, when the pool tells that it stands for a record of that
    // mission (record_for_unit). A free vehicle standing beside it was not.
    bool on_records_mission(const FULL_MOBILE_TYPE* u, const SIT_MOBILE_TYPE* r);

    // True the first time in the turn a saved mission number is asked for:
    // the situation lists each saved mission once.
    bool first_listing(int saved_number) { return listed_.insert(saved_number).second; }

    // Live missions the turn has ended that are still to leave the plan
    // together (their units are already free).
    void mission_ended(mission* m) { ended_.push_back(m); }
    std::vector<mission*> take_ended() { return std::exchange(ended_, {}); }

private:
    using key = uint64_t;
    static key pool_key(int a, int b, int c, int d);
    void build_pool();
    void build_free();
    bool records_match_pool();
    FULL_MOBILE_TYPE* first_free(std::unordered_map<key, std::vector<int>>& map, key k,
                                 bool (*fits)(const FULL_MOBILE_TYPE*, int, int, int, int), int a, int b, int c,
                                 int d);

    bool missions_built_ = false;
    std::unordered_map<key, std::vector<mission*>> missions_;
    std::vector<mission*> no_missions_;
    // Pool indexes, never unit pointers: a step may destroy units.
    bool names_built_ = false;
    std::unordered_map<std::string, int> names_;
    int match_ = -1;  // whether records and pool agree: -1 not yet known
    bool sites_built_ = false;
    std::unordered_map<key, Target_Site*> sites_;
    bool records_built_ = false;
    std::unordered_map<int, std::vector<int>> records_;
    bool pool_built_ = false;
    std::unordered_map<key, std::vector<int>> pool_;
    bool free_built_ = false;
    std::unordered_map<key, std::vector<int>> free_at_type_;
    std::unordered_map<key, std::vector<int>> free_at_medium_;
    std::unordered_map<key, std::vector<int>> free_of_type_;
    std::vector<int> empty_;
    std::vector<mission*> ended_;
    std::unordered_set<int> listed_;
};

// The index of the turn in progress, or null outside a turn.
turn_index* active_turn_index();

// Makes an index the turn's for the scope's lifetime; while it lasts, a
// mission destroyed is forgotten by it (and by the scopes it is within).
class turn_scope {
public:
    turn_scope();
    ~turn_scope();
    turn_scope(const turn_scope&) = delete;
    turn_scope& operator=(const turn_scope&) = delete;
    turn_index& index() { return index_; }

private:
    turn_index index_;
    turn_index* outer_;
};

// Either the turn's index or, outside a turn, a fresh one held by the caller.
class index_use {
public:
    index_use();
    turn_index& operator*() { return *use_; }
    turn_index* operator->() { return use_; }

private:
    std::unique_ptr<turn_index> own_;
    turn_index* use_;
};

// A unit's sector or type changed by the turn, the index kept true.
void set_unit_sector(FULL_MOBILE_TYPE* u, int x, int y);
void set_unit_type(FULL_MOBILE_TYPE* u, int type);

// A name of this program's own files as compared by the turn: the text up
// to its terminator (at most size bytes) with every double quote removed.
std::string bare_name(const char* text, size_t size);
// Whole, exact names; an empty name matches nothing.
bool same_name(const char* a, size_t a_size, const char* b, size_t b_size);

// Whether a pool unit at a record's place and of its type is the record's
// own: an aircraft or ship only under the record's whole name, a vehicle
// whatever its name.
bool unit_of_record(const FULL_MOBILE_TYPE* u, const SIT_MOBILE_TYPE* r);

// A unit type reported for a kill against a record's type: the same type,
// or the second type of the bridge-layer (60 → 70) and of the truck
// (49 → 63), in that direction only.
bool same_unit_kind(int reported_type, int record_type);
