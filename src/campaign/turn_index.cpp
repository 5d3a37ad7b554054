/*
 * Look-up tables for the campaign turn, each built from the globals the first time it is asked
 * for: the pool (Mobile, Num_Mobiles), the situation's records (Sit) and the mission, site and
 * unit lists. Later changes reach the tables only through the unit_moved, unit_retyped,
 * unit_added, units_freed, units_removed and mission_gone notices. set_unit_sector and
 * set_unit_type send these notices to the active index. turn_scope makes its index the active one,
 * and index_use lends that index or owns a fresh one. A record is tied to a pool unit by position
 * while records_match_pool holds, and otherwise by name.
 */
#include "campaign/turn_index.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "campaign/situation.h"
#include "kit/helpers.h"
#include "model/enums.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"

namespace {

// The index that set_unit_sector and set_unit_type notify and that index_use lends; each
// turn_scope saves it and puts it back, so scopes nest.
turn_index* active_index = nullptr;
// The indexes of the turn scopes in force, innermost last.
std::vector<turn_index*> scopes;

// Installed as the mission-gone hook while any scope is open, so every index in force drops the
// mission, not only the innermost one.
void forget_mission(const mission* m)
{
    for (turn_index* idx : scopes)
        idx->mission_gone(m);
}

int unit_x(const FULL_MOBILE_TYPE* u)
{
    return u->pilot.pos.x;
}

int unit_y(const FULL_MOBILE_TYPE* u)
{
    return u->pilot.pos.y;
}

// These predicates check again what the free maps took for granted when they were built, because
// units may have been claimed or killed since then.
bool fits_type_at(const FULL_MOBILE_TYPE* u, int type, int side, int x, int y)
{
    return u->mission == -1 && u->status != UNIT_DEAD && u->type == type && u->allegiance == side && unit_x(u) == x &&
           unit_y(u) == y;
}

bool fits_medium_at(const FULL_MOBILE_TYPE* u, int side, int medium, int x, int y)
{
    return u->mission == -1 && u->status != UNIT_DEAD && u->allegiance == side && u->medium == medium &&
           unit_x(u) == x && unit_y(u) == y;
}

// The unnamed fifth parameter only matches the predicate signature that first_free takes.
bool fits_type(const FULL_MOBILE_TYPE* u, int side, int medium, int type, int)
{
    return u->mission == -1 && u->status != UNIT_DEAD && u->allegiance == side && u->medium == medium &&
           u->type == type;
}

// A unit record and a pool unit agree: type and side, and the whole name of
// an aircraft or ship.
bool agrees(const SIT_MOBILE_TYPE* r, const FULL_MOBILE_TYPE* u)
{
    // For a vehicle (type at or above FIRST_GROUND_TYPE) only type and side are compared.
    return r != nullptr && u != nullptr && u->type == r->type && u->allegiance == r->alleg &&
           (r->type >= FIRST_GROUND_TYPE ||
            bare_name(u->pilot.name, sizeof u->pilot.name) == bare_name(r->name, sizeof r->name));
}

// Lists stay in ascending pool order, so "first" is still the first unit of a plain walk.
void insert_sorted(std::vector<int>& v, int i)
{
    v.insert(std::lower_bound(v.begin(), v.end(), i), i);
}

void erase_sorted(std::vector<int>& v, int i)
{
    auto it = std::lower_bound(v.begin(), v.end(), i);
    if (it != v.end() && *it == i)
        v.erase(it);
}

}  // namespace

turn_index::turn_index() = default;

// Each argument is cut to 16 bits, with a in the top 16. For example, (3, 1, 10, 20) packs to
// 0x0003_0001_000A_0014. A value of -1 becomes 0xFFFF, so values that differ by a multiple of
// 65536 share a key.
turn_index::key turn_index::pool_key(int a, int b, int c, int d)
{
    return (static_cast<key>(static_cast<uint16_t>(a)) << 48) | (static_cast<key>(static_cast<uint16_t>(b)) << 32) |
           (static_cast<key>(static_cast<uint16_t>(c)) << 16) | static_cast<key>(static_cast<uint16_t>(d));
}

// Built once from Sit; a null record is skipped. A record's mission number changed afterwards is
// seen only when it goes through renumber_records. When nothing matches, the shared empty_ is
// returned.
const std::vector<int>& turn_index::records_of(int n)
{
    if (!records_built_) {
        records_built_ = true;
        for (int i = 0; Sit != nullptr && i < Sit->mob_qty && i < MAX_SIT_MOBS; ++i)
            if (Sit->mobs[i] != nullptr)
                records_[Sit->mobs[i]->mission].push_back(i);
    }
    auto it = records_.find(n);
    return it == records_.end() ? empty_ : it->second;
}

void turn_index::renumber_records(int from, int to)
{
    if (from == to)
        return;
    // A copy is needed: records_.erase(from) destroys the vector that records_of returned a
    // reference to.
    const std::vector<int> moved = records_of(from);
    for (int i : moved)
        Sit->mobs[i]->mission = to;
    records_.erase(from);
    std::vector<int>& dest = records_[to];
    dest.insert(dest.end(), moved.begin(), moved.end());
    // Sorting puts record order back after the moved records are appended to any that `to` already
    // had.
    std::sort(dest.begin(), dest.end());
}

// Unlike the free maps, the pool map holds dead units and units on missions too.
void turn_index::build_pool()
{
    pool_built_ = true;
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i)
        if (const FULL_MOBILE_TYPE* u = Mobile[i])
            pool_[pool_key(u->type, u->allegiance, unit_x(u), unit_y(u))].push_back(i);
}

const std::vector<int>& turn_index::units_at(int type, int side, int x, int y)
{
    if (!pool_built_)
        build_pool();
    auto it = pool_.find(pool_key(type, side, x, y));
    return it == pool_.end() ? empty_ : it->second;
}

// Only units that are free (mission -1) and not dead are entered, once in each of the three maps.
// The maps are cleared first because build_free runs again after free_built_ is reset.
void turn_index::build_free()
{
    free_built_ = true;
    free_at_type_.clear();
    free_at_medium_.clear();
    free_of_type_.clear();
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr || u->mission != -1 || u->status == UNIT_DEAD)
            continue;
        free_at_type_[pool_key(u->type, u->allegiance, unit_x(u), unit_y(u))].push_back(i);
        free_at_medium_[pool_key(u->allegiance, u->medium, unit_x(u), unit_y(u))].push_back(i);
        free_of_type_[pool_key(u->allegiance, u->medium, u->type, 0)].push_back(i);
    }
}

// Units that stopped being free are dropped from the front of the list as
// they are met; a unit freed again makes the lists be built anew.
FULL_MOBILE_TYPE* turn_index::first_free(std::unordered_map<key, std::vector<int>>& map, key k,
                                         bool (*fits)(const FULL_MOBILE_TYPE*, int, int, int, int), int a, int b,
                                         int c, int d)
{
    auto it = map.find(k);
    if (it == map.end())
        return nullptr;
    std::vector<int>& v = it->second;
    size_t gone = 0;
    FULL_MOBILE_TYPE* found = nullptr;
    for (size_t j = 0; j < v.size(); ++j) {
        FULL_MOBILE_TYPE* u = v[j] < Num_Mobiles ? Mobile[v[j]] : nullptr;
        if (u != nullptr && fits(u, a, b, c, d)) {
            found = u;
            break;
        }
        // gone grows only over the leading run of null or claimed entries; an entry beyond
        // Num_Mobiles counts as null. A dead free unit stops the run. For example, v = [5 claimed,
        // 8 claimed, 9 fitting] gives gone = 2, returns unit 9 and leaves [9].
        if (gone == j && (u == nullptr || u->mission != -1))
            gone = j + 1;
    }
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(gone));
    return found;
}

FULL_MOBILE_TYPE* turn_index::free_of_type_at(int type, int side, int x, int y)
{
    if (!free_built_)
        build_free();
    return first_free(free_at_type_, pool_key(type, side, x, y), fits_type_at, type, side, x, y);
}

FULL_MOBILE_TYPE* turn_index::free_of_medium_at(int side, int medium, int x, int y)
{
    if (!free_built_)
        build_free();
    return first_free(free_at_medium_, pool_key(side, medium, x, y), fits_medium_at, side, medium, x, y);
}

FULL_MOBILE_TYPE* turn_index::free_of_type(int side, int medium, int type)
{
    if (!free_built_)
        build_free();
    return first_free(free_of_type_, pool_key(side, medium, type, 0), fits_type, side, medium, type, 0);
}

// The pool lists are patched in place. The free maps are patched only by discarding them, and only
// when the moved unit is free. names_.emplace leaves an existing entry under the same name
// unchanged.
void turn_index::unit_moved(FULL_MOBILE_TYPE* u, int old_x, int old_y)
{
    if (pool_built_) {
        erase_sorted(pool_[pool_key(u->type, u->allegiance, old_x, old_y)], u->subscript);
        insert_sorted(pool_[pool_key(u->type, u->allegiance, unit_x(u), unit_y(u))], u->subscript);
    }
    free_built_ = free_built_ && u->mission != -1;
    if (names_built_ && u->type < FIRST_GROUND_TYPE)
        names_.emplace(bare_name(u->pilot.name, sizeof u->pilot.name), u->subscript);
}

void turn_index::unit_retyped(FULL_MOBILE_TYPE* u, int old_type)
{
    if (pool_built_) {
        erase_sorted(pool_[pool_key(old_type, u->allegiance, unit_x(u), unit_y(u))], u->subscript);
        insert_sorted(pool_[pool_key(u->type, u->allegiance, unit_x(u), unit_y(u))], u->subscript);
    }
    free_built_ = free_built_ && u->mission != -1;
}

// A unit that joins the pool while free makes the free maps be built anew.
void turn_index::unit_added(FULL_MOBILE_TYPE* u)
{
    if (pool_built_)
        insert_sorted(pool_[pool_key(u->type, u->allegiance, unit_x(u), unit_y(u))], u->subscript);
    free_built_ = free_built_ && u->mission != -1;
}

void turn_index::units_freed()
{
    free_built_ = false;
}

// Every pool list is sorted, so lower_bound finds the tail of indexes at or after `first`, and
// that tail is cut.
void turn_index::units_removed(int first)
{
    for (auto& [k, v] : pool_)
        v.erase(std::lower_bound(v.begin(), v.end(), first), v.end());
    for (auto it = names_.begin(); it != names_.end();)
        it = it->second >= first ? names_.erase(it) : std::next(it);
    free_built_ = false;
    // Set to 0 rather than -1 when the removed units include record positions: the positional tie
    // is no longer used, and the disagreement notice is not written.
    if (match_ == 1 && Sit != nullptr && first < Sit->mob_qty)
        match_ = 0;
}

// Keyed by type, medium, side and count. Built once from mis_start; a mission added later is not
// seen until missions_changed empties the map.
const std::vector<mission*>& turn_index::missions_like(int type, int medium, int side, int count)
{
    if (!missions_built_) {
        missions_built_ = true;
        for (dblink* d = mis_start; d != nullptr; d = d->next) {
            auto* m = static_cast<mission*>(d);
            missions_[pool_key(m->mis_type, m->medium, m->allegiance, m->count)].push_back(m);
        }
    }
    auto it = missions_.find(pool_key(type, medium, side, count));
    return it == missions_.end() ? no_missions_ : it->second;
}

void turn_index::missions_changed()
{
    missions_built_ = false;
    missions_.clear();
}

// The whole mission map is discarded rather than one entry. m also leaves ended_, so take_ended
// never hands back a destroyed mission.
void turn_index::mission_gone(const mission* m)
{
    if (missions_built_)
        missions_changed();
    ended_.erase(std::remove(ended_.begin(), ended_.end(), m), ended_.end());
}

// emplace keeps the first site of the list under each key.
Target_Site* turn_index::site_at(int x, int y)
{
    if (!sites_built_) {
        sites_built_ = true;
        for (dblink* d = tgts_start; d != nullptr; d = d->next) {
            auto* s = static_cast<Target_Site*>(d);
            sites_.emplace(pool_key(0, 0, s->pos.x, s->pos.y), s);
        }
    }
    auto it = sites_.find(pool_key(0, 0, x, y));
    // The position is checked again because the key keeps only 16 bits of each coordinate.
    return it == sites_.end() || it->second->pos.x != x || it->second->pos.y != y ? nullptr : it->second;
}

// The map is built from the mob_start list and keeps the first unit under each name. It holds pool
// subscripts, which are checked against the pool bounds because units may have left since.
FULL_MOBILE_TYPE* turn_index::named_unit(const std::string& name)
{
    if (!names_built_) {
        names_built_ = true;
        for (dblink* d = mob_start; d != nullptr; d = d->next) {
            auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
            if (u->type < FIRST_GROUND_TYPE)
                names_.emplace(bare_name(u->pilot.name, sizeof u->pilot.name), u->subscript);
        }
    }
    if (name.empty())
        return nullptr;
    const auto it = names_.find(name);
    if (it == names_.end() || it->second < 0 || it->second >= Num_Mobiles || it->second >= MAX_MOBILES)
        return nullptr;
    // A unit renamed since the index was made is no longer found by its
    // old name.
    FULL_MOBILE_TYPE* u = Mobile[it->second];
    if (u == nullptr || bare_name(u->pilot.name, sizeof u->pilot.name) != name)
        return nullptr;
    return u;
}

// Worked out once per index. There must be no more records than pool units, and every record must
// agree with the pool unit at its own index. The loop stops at the first record that does not.
bool turn_index::records_match_pool()
{
    if (match_ < 0) {
        match_ = Sit != nullptr && Sit->mob_qty <= Num_Mobiles ? 1 : 0;
        // When there are more records than units, the notice names the count and takes record
        // Num_Mobiles as its place. With no situation, first is -1 and nothing is written.
        int first = Sit != nullptr && match_ == 0 ? Num_Mobiles : -1;
        for (int i = 0; match_ == 1 && i < Sit->mob_qty && i < MAX_SIT_MOBS; ++i)
            if (!agrees(Sit->mobs[i].get(), Mobile[i])) {
                match_ = 0;
                first = i;
            }
        // Vehicles carry no names: without this agreement none of them is
        // known by its record for the rest of the turn. Say so, and where.
        if (first >= 0 && first < MAX_SIT_MOBS && Sit->mobs[first] != nullptr) {
            const SIT_MOBILE_TYPE* r = Sit->mobs[first].get();
            const std::string name = bare_name(r->name, sizeof r->name);
            const std::string text =
                first >= Num_Mobiles
                    ? "The situation holds " + std::to_string(Sit->mob_qty) + " unit records for " +
                          std::to_string(Num_Mobiles) + " units: vehicles are not known by their records this turn."
                    : "Unit record " + std::to_string(first) + " (type " + std::to_string(r->type) + ", side " +
                          std::to_string(r->alleg) + (name.empty() ? "" : ", " + name) +
                          ") does not agree with the unit pool: vehicles are not known by their records this turn.";
            // Written at most once per index, because match_ stays 0 or 1 from then on.
            corner_write(text.c_str());
        }
    }
    return match_ == 1;
}

// Returns null for a record index out of range or a null record.
FULL_MOBILE_TYPE* turn_index::unit_for_record(int i)
{
    if (Sit == nullptr || i < 0 || i >= Sit->mob_qty || i >= MAX_SIT_MOBS || Sit->mobs[i] == nullptr)
        return nullptr;
    const SIT_MOBILE_TYPE* r = Sit->mobs[i].get();
    // The positional tie is used only when the whole records agree with the pool and this pair
    // still agrees.
    if (i < Num_Mobiles && records_match_pool() && agrees(r, Mobile[i]))
        return Mobile[i];
    if (r->type >= FIRST_GROUND_TYPE)
        return nullptr;
    FULL_MOBILE_TYPE* u = named_unit(bare_name(r->name, sizeof r->name));
    return u != nullptr && u->type == r->type && u->allegiance == r->alleg ? u : nullptr;
}

bool turn_index::vehicle_left_dead(int i)
{
    const FULL_MOBILE_TYPE* u = unit_for_record(i);
    return u != nullptr && u->type >= FIRST_GROUND_TYPE && u->status == UNIT_DEAD;
}

// Uses the unit's pool subscript as its record index. This holds only while records and pool agree
// throughout.
const SIT_MOBILE_TYPE* turn_index::record_for_unit(const FULL_MOBILE_TYPE* u)
{
    if (u == nullptr || Sit == nullptr || u->subscript < 0 || u->subscript >= Sit->mob_qty ||
        u->subscript >= MAX_SIT_MOBS || !records_match_pool())
        return nullptr;
    const SIT_MOBILE_TYPE* r = Sit->mobs[u->subscript].get();
    return agrees(r, u) ? r : nullptr;
}

// A vehicle's tie comes from its own record's mission number, so a free vehicle beside it with no
// matching record is not counted.
bool turn_index::on_records_mission(const FULL_MOBILE_TYPE* u, const SIT_MOBILE_TYPE* r)
{
    if (u == nullptr || r == nullptr)
        return false;
    if (r->type < FIRST_GROUND_TYPE)
        return unit_of_record(u, r);
    const SIT_MOBILE_TYPE* own = record_for_unit(u);
    return own != nullptr && own->mission == r->mission;
}

turn_index* active_turn_index()
{
    return active_index;
}

// The hook is installed when the first scope opens.
turn_scope::turn_scope() : outer_(active_index)
{
    active_index = &index_;
    if (scopes.empty())
        set_mission_gone_hook(forget_mission);
    scopes.push_back(&index_);
}

// Puts back the index that was active when this scope opened. The hook is removed when the last
// scope closes.
turn_scope::~turn_scope()
{
    active_index = outer_;
    scopes.erase(std::remove(scopes.begin(), scopes.end(), &index_), scopes.end());
    if (scopes.empty())
        set_mission_gone_hook(nullptr);
}

// Owns a fresh index only when no turn is in progress; otherwise it borrows the active one.
index_use::index_use() : use_(active_index)
{
    if (use_ == nullptr) {
        own_ = std::make_unique<turn_index>();
        use_ = own_.get();
    }
}

// The position is written before the notice, so unit_moved reads the new sector from the unit and
// gets only the old one as arguments. No notice is sent when the sector is unchanged.
void set_unit_sector(FULL_MOBILE_TYPE* u, int x, int y)
{
    const int ox = u->pilot.pos.x;
    const int oy = u->pilot.pos.y;
    u->pilot.pos.x = x;
    u->pilot.pos.y = y;
    if (active_index != nullptr && (ox != x || oy != y))
        active_index->unit_moved(u, ox, oy);
}

void set_unit_type(FULL_MOBILE_TYPE* u, int type)
{
    const int old = u->type;
    u->type = type;
    if (active_index != nullptr && old != type)
        active_index->unit_retyped(u, old);
}

// Reads at most size bytes even without a terminator. For example, a field holding "Red" with its
// quotes gives Red, and a null text gives an empty string.
std::string bare_name(const char* text, size_t size)
{
    std::string out;
    for (size_t i = 0; text != nullptr && i < size && text[i] != '\0'; ++i)
        if (text[i] != '"')
            out += text[i];
    return out;
}

// Two empty names do not match, so two nameless units are never the same by name.
bool same_name(const char* a, size_t a_size, const char* b, size_t b_size)
{
    const std::string x = bare_name(a, a_size);
    return !x.empty() && x == bare_name(b, b_size);
}

bool unit_of_record(const FULL_MOBILE_TYPE* u, const SIT_MOBILE_TYPE* r)
{
    return r->type >= FIRST_GROUND_TYPE || same_name(u->pilot.name, sizeof u->pilot.name, r->name, sizeof r->name);
}

// One direction only: a reported 70 against a record of 60 does not match.
bool same_unit_kind(int reported_type, int record_type)
{
    return record_type == reported_type || (reported_type == 60 && record_type == 70) ||
           (reported_type == 49 && record_type == 63);
}
