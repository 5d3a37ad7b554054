// Tying the two halves of a campaign together after a load: the mission
// file's flights and groups (with their pilots by name and their positions)
// and the campaign file's unit pool. Every aircraft slot and unit slot gets a
// unit of the pool; where the pool has none, a unit is made.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files/campaign_file.h"
#include "files/file_services.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/enums.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/unit_creation.h"
#include "model/units.h"
#include "kit/helpers.h"

namespace {

constexpr int MAX_PROBLEMS = 75;

struct pool_full {};

void assign(flight* f, int slot, FULL_MOBILE_TYPE* u)
{
    f->aircraft[slot] = u;
    u->mission = f->Get_Mission_Number();
    u->seat = static_cast<int8_t>(slot);
    u->index = static_cast<int8_t>(f->index);
    u->home_site = home_for_side(static_cast<int8_t>(f->home_base), f->allegiance, MEDIUM_AIR, u->pilot.pos);
    u->flight = f;
}

void assign(group* g, int slot, FULL_MOBILE_TYPE* u)
{
    g->units[slot] = u;
    u->mission = g->Get_Mission_Number();
    u->seat = static_cast<int8_t>(slot);
    u->index = static_cast<int8_t>(g->index);
    u->home_site = home_for_side(static_cast<int8_t>(g->Airbase_Number), g->allegiance, g->get_medium(), u->pilot.pos);
    u->group = g;
}

void move_to(FULL_MOBILE_TYPE* u, const THR_POS_TYPE& p)
{
    u->pilot.pos.x = p.x;
    u->pilot.pos.y = p.y;
}

// A new unit at the sector of pos: named with the next number, at full
// strength, with the kept values and crew values of a template drawn once
// from the pool (random_pool_index: the draw modulo Num_Mobiles - 1, so
// 0..Num_Mobiles - 2; index 0 for a pool of one; none for an empty pool).
FULL_MOBILE_TYPE* create_unit(int medium, int type, int side, const THR_POS_TYPE& pos)
{
    if (Num_Mobiles >= MAX_MOBILES)
        throw pool_full{};
    auto* u = new FULL_MOBILE_TYPE();
    u->medium = static_cast<int8_t>(medium);
    u->type = type;
    u->allegiance = side;
    name_numbered_unit(u->pilot.name, sizeof u->pilot.name);
    u->strength = 100;
    u->status = UNIT_OK;
    u->purpose = unit_purpose(type);
    u->mission = -1;
    if (Num_Mobiles > 0) {
        const FULL_MOBILE_TYPE* t = Mobile[random_pool_index(Num_Mobiles)];
        std::memcpy(u->file_values, t->file_values, sizeof u->file_values);
        std::memcpy(u->pilot.values, t->pilot.values, sizeof u->pilot.values);
    }
    u->pilot.pos.x = pos.x;
    u->pilot.pos.y = pos.y;
    u->pilot.pos.alt = 0;
    u->pilot.pos.x_off = 1024;
    u->pilot.pos.y_off = 1024;
    u->pilot.pos.extra = 0;
    enter_mobile(u);
    return u;
}

PILOT_MISSNFILE_TYPE pilot_of(const FULL_MOBILE_TYPE* u)
{
    return extract_pilot(u->pilot);
}

bool filled(const flight* f)
{
    for (int i = 0; i < f->count && i < 6; ++i)
        if (f->aircraft[i] == nullptr)
            return false;
    return true;
}

bool filled(const group* g)
{
    for (int i = 0; i < g->count && i < MAX_GROUP_UNITS; ++i)
        if (g->units[i] == nullptr)
            return false;
    return true;
}

template <class T>
void drop_filled(std::vector<T*>& list)
{
    std::erase_if(list, [](T* x) { return filled(x); });
}

class matcher {
public:
    int run();

private:
    void flights_by_name();
    void flights_from_pool();
    void flights_new();
    void note_group_claims();
    void groups_by_position();
    bool take_own_units(group* g);
    void groups_from_pool();
    void groups_new();
    void tick() { file_progress(2, ++done_, total_, nullptr); }

    long done_ = 0, total_ = 0;
    // The sea and ground units that the campaign file puts in each group
    // (mission number, group index), in pool order.
    std::map<std::pair<int, int>, std::vector<FULL_MOBILE_TYPE*>> group_claims_;
    std::vector<flight*> prob_flights_;
    std::vector<group*> prob_groups_;
};

void matcher::flights_by_name()
{
    // The first aircraft of the unit list under each name.
    std::unordered_map<std::string, FULL_MOBILE_TYPE*> by_name;
    by_name.reserve(static_cast<size_t>(Num_Mobiles) * 2);
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
        if (u->medium == MEDIUM_AIR)
            by_name.emplace(std::string(u->pilot.name, strnlen(u->pilot.name, sizeof u->pilot.name)), u);
    }
    for (dblink* d = flts_start; d != nullptr; d = d->next) {
        auto* f = static_cast<flight*>(d);
        const int mission = f->Get_Mission_Number();
        for (int i = 0; i < f->count && i < 6; ++i) {
            FULL_MOBILE_TYPE* u = nullptr;
            if (f->pilots[i] == nullptr) {
                corner_write("No pilot to Give!");
            } else {
                const auto it = by_name.find(
                    std::string(f->pilots[i]->name, strnlen(f->pilots[i]->name, sizeof f->pilots[i]->name)));
                if (it != by_name.end())
                    u = it->second;
            }
            // A unit already in another slot (a name repeated in the
            // mission) is not tied to a second one.
            if (u != nullptr && (u->mission == -1 || u->mission == mission) && u->flight == nullptr) {
                assign(f, i, u);
                continue;
            }
            if (static_cast<int>(prob_flights_.size()) >= MAX_PROBLEMS)
                throw std::out_of_range("flights");
            prob_flights_.push_back(f);
            break;
        }
        tick();
    }
}

void matcher::flights_from_pool()
{
    for (flight* f : prob_flights_) {
        for (int i = 0; i < f->count && i < 6; ++i) {
            if (f->aircraft[i] != nullptr)
                continue;
            for (dblink* d = mob_start; d != nullptr; d = d->next) {
                auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
                if (u->medium == MEDIUM_AIR && u->mission == -1 && u->flight == nullptr && u->type == f->ac_type &&
                    u->allegiance == f->allegiance && u->pilot.pos.x == f->pos.x && u->pilot.pos.y == f->pos.y &&
                    u->strength >= 75) {
                    assign(f, i, u);
                    f->Set_Pilot(i, pilot_of(u));
                    break;
                }
            }
        }
    }
    drop_filled(prob_flights_);
}

void matcher::flights_new()
{
    for (flight* f : prob_flights_) {
        corner_write("adding probflight-air");
        for (int i = 0; i < f->count && i < 6; ++i) {
            if (f->aircraft[i] != nullptr)
                continue;
            FULL_MOBILE_TYPE* u = create_unit(MEDIUM_AIR, f->ac_type, f->allegiance, f->pos);
            assign(f, i, u);
            f->Set_Pilot(i, pilot_of(u));
        }
        tick();
    }
}

void matcher::note_group_claims()
{
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
        if (u->medium != MEDIUM_AIR && u->mission != -1 && u->status != UNIT_RESERVED)
            group_claims_[{u->mission, static_cast<uint8_t>(u->index)}].push_back(u);
    }
}

// A group that the campaign file gives units of its type and side takes
// back those and no other: its living ones first (moved to where it
// stands), then the ones that died in it, which stay where they fell for
// the turn to take out. Its count follows what it got back. A unit standing
// free beside it is never drafted, so that a loss reported for the group
// does not fall on a second of its units while a spare fills the seat.
// Without such units (a mission file written without the campaign file's
// claims) the group is filled by position.
bool matcher::take_own_units(group* g)
{
    const auto it = group_claims_.find({g->Get_Mission_Number(), static_cast<uint8_t>(g->index)});
    if (it == group_claims_.end())
        return false;
    std::vector<FULL_MOBILE_TYPE*> own;
    for (const bool dead : {false, true})
        for (FULL_MOBILE_TYPE* u : it->second)
            if (u->type == g->unit_type && u->allegiance == g->allegiance && u->medium == g->get_medium() &&
                (u->status == UNIT_DEAD) == dead && u->mission == -1 && u->group == nullptr && u->flight == nullptr)
                own.push_back(u);
    if (own.empty())
        return false;
    const int room = g->count < 0 ? 0 : g->count > MAX_GROUP_UNITS ? MAX_GROUP_UNITS : g->count;
    int n = 0;
    for (FULL_MOBILE_TYPE* u : own) {
        if (n == room)
            break;
        if (u->status != UNIT_DEAD)
            move_to(u, g->pos);
        assign(g, n++, u);
    }
    g->count = n;
    return true;
}

void matcher::groups_by_position()
{
    // The free units of each type, side and sector, in list order; a cursor
    // passes over those taken since.
    // A destroyed unit comes after every living one of its place, so that a
    // wreck left where its group stood never takes a living unit's seat.
    using key = std::tuple<int, int, int, int, bool>;
    struct bucket {
        std::vector<FULL_MOBILE_TYPE*> units;
        size_t next = 0;
    };
    std::map<key, bucket> at;
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
        if (u->mission == -1 && u->status != UNIT_RESERVED && u->flight == nullptr)
            at[key{u->type, u->allegiance, u->pilot.pos.x, u->pilot.pos.y, u->status == UNIT_DEAD}].units.push_back(u);
    }
    auto take = [&at](int type, int side, int x, int y) -> FULL_MOBILE_TYPE* {
        for (const bool dead : {false, true}) {
            const auto it = at.find(key{type, side, x, y, dead});
            if (it == at.end())
                continue;
            bucket& b = it->second;
            while (b.next < b.units.size()) {
                FULL_MOBILE_TYPE* u = b.units[b.next];
                if (u->mission == -1 && u->group == nullptr)
                    return u;
                ++b.next;
            }
        }
        return nullptr;
    };
    for (dblink* d = grps_start; d != nullptr; d = d->next) {
        auto* g = static_cast<group*>(d);
        if (take_own_units(g)) {
            tick();
            continue;
        }
        for (int i = 0; i < g->count && i < MAX_GROUP_UNITS; ++i) {
            FULL_MOBILE_TYPE* u = take(g->unit_type, g->allegiance, g->pos.x, g->pos.y);
            if (u == nullptr && g->cur_wpt > 0 && g->wpts[0] != nullptr) {
                u = take(g->unit_type, g->allegiance, g->wpts[0]->x, g->wpts[0]->y);
                if (u != nullptr)
                    move_to(u, g->pos);
            }
            if (u != nullptr) {
                assign(g, i, u);
                continue;
            }
            if (static_cast<int>(prob_groups_.size()) >= MAX_PROBLEMS)
                throw std::out_of_range("groups");
            prob_groups_.push_back(g);
            break;
        }
        tick();
    }
}

void matcher::groups_from_pool()
{
    for (int pass = 0; pass < 2; ++pass) {
        for (group* g : prob_groups_) {
            for (int i = 0; i < g->count && i < MAX_GROUP_UNITS; ++i) {
                if (g->units[i] != nullptr)
                    continue;
                for (dblink* d = mob_start; d != nullptr; d = d->next) {
                    auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
                    // A destroyed unit is never brought back to fill a seat.
                    if (u->type != g->unit_type || u->allegiance != g->allegiance || u->mission != -1 ||
                        u->flight != nullptr || u->group != nullptr || u->status == UNIT_DEAD)
                        continue;
                    if (pass == 1 && (u->status != UNIT_RESERVED || u->medium != g->get_medium()))
                        continue;
                    move_to(u, g->pos);
                    assign(g, i, u);
                    u->status = UNIT_OK;
                    break;
                }
            }
            if (pass == 1)
                tick();
        }
        drop_filled(prob_groups_);
    }
}

void matcher::groups_new()
{
    for (group* g : prob_groups_) {
        corner_write("adding probflight-sea/ground");
        for (int i = 0; i < g->count && i < MAX_GROUP_UNITS; ++i) {
            if (g->units[i] != nullptr)
                continue;
            assign(g, i, create_unit(g->get_medium(), g->unit_type, g->allegiance, g->pos));
            tick();
        }
    }
}

int matcher::run()
{
    int flights = 0, groups = 0;
    for (dblink* d = flts_start; d != nullptr; d = d->next)
        ++flights;
    for (dblink* d = grps_start; d != nullptr; d = d->next)
        ++groups;
    total_ = flights + groups;
    file_progress(0, 0, total_, "Correlating Forces and Missions");
    try {
        // The reserve is free again; a reserve unit that had a mission is
        // active from now on.
        for (dblink* d = mob_start; d != nullptr; d = d->next) {
            auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
            if (u->status == UNIT_RESERVED) {
                if (u->mission != -1)
                    u->status = UNIT_OK;
                u->mission = -1;
                u->index = -1;
            }
        }
        flights_by_name();
        flights_from_pool();
        if (hi_strt == -1)
            set_hi_strt_number();
        flights_new();
        note_group_claims();
        for (dblink* d = mob_start; d != nullptr; d = d->next) {
            auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
            if (u->medium != MEDIUM_AIR)
                u->mission = -1;
        }
        groups_by_position();
        groups_from_pool();
        if (hi_strt == -1)
            set_hi_strt_number();
        groups_new();
    } catch (const std::out_of_range& which) {
        file_progress(1, 0, 0, nullptr);
        corner_write((std::string("More than 75 ") + which.what() + " could not be matched.").c_str());
        return 0;
    } catch (const pool_full&) {
        file_progress(1, 0, 0, nullptr);
        corner_write("The unit pool is full: no unit can be made for a mission.");
        return 0;
    }
    file_progress(1, 0, 0, nullptr);
    return 1;
}

}  // namespace

void match_flts_grps_2_bases()
{
    for (dblink* d = flts_start; d != nullptr; d = d->next) {
        auto* f = static_cast<flight*>(d);
        if (f->wpt_count < 1 || f->wpts[0] == nullptr)
            continue;
        Target_Site* s = get_site(extract_pos(*f->wpts[0]));
        if (s != nullptr && s->kind == SITE_AIRFIELD)
            f->home_base_ptr = static_cast<base*>(s);
    }
    for (dblink* d = grps_start; d != nullptr; d = d->next) {
        auto* g = static_cast<group*>(d);
        if (g->get_medium() == MEDIUM_GROUND || g->wpt_count < 1 || g->wpts[0] == nullptr)
            continue;
        if (Target_Site* s = get_site(extract_pos(*g->wpts[0])))
            g->home_port_ptr = s;
    }
}

namespace {

std::string unit_name(const FULL_MOBILE_TYPE* u)
{
    return std::string(u->pilot.name, strnlen(u->pilot.name, sizeof u->pilot.name));
}

// A unit that neither died nor waits in the reserve (whose claims the
// matching drops) and whose claim on a mission therefore counts.
bool claim_counts(const FULL_MOBILE_TYPE* u)
{
    return u->mission != -1 && u->status != UNIT_DEAD && u->status != UNIT_RESERVED;
}

std::vector<std::string> damage(const std::string& where, const std::string& why)
{
    return {"Request Failed!", "The campaign files do not agree.", where, why + "."};
}

}  // namespace

std::vector<std::string> campaign_claims_damage()
{
    std::vector<bool> held(3 * MAX_MISS_TABLE, false);
    auto hold = [&held](auto* const* table, int qty) {
        for (int i = 0; i < qty && i < MAX_MISS_TABLE; ++i)
            if (table[i] != nullptr && table[i]->number >= 0 && table[i]->number < 3 * MAX_MISS_TABLE)
                held[static_cast<size_t>(table[i]->number)] = true;
    };
    hold(plane_miss, Qty_Pl_Ms);
    hold(ship_miss, Qty_Sh_Ms);
    hold(ground_miss, Qty_Gr_Ms);
    std::unordered_map<std::string, int> air_names;
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr)
            continue;
        if (u->medium == MEDIUM_AIR)
            air_names.emplace(unit_name(u), i);
        if (claim_counts(u) && (u->mission < 0 || u->mission >= 3 * MAX_MISS_TABLE ||
                                !held[static_cast<size_t>(u->mission)]))
            return damage("CAMPAIGN.CG, unit " + unit_name(u) + " (number " + std::to_string(i) + "):",
                          "it claims mission " + std::to_string(u->mission) + ", which MISSION.CFG does not hold");
    }
    for (dblink* d = flts_start; d != nullptr; d = d->next) {
        const auto* f = static_cast<flight*>(d);
        for (int i = 0; i < f->count && i < 6; ++i) {
            const int line = pilot_line_of(f, i);
            if (line == 0 || f->pilots[i] == nullptr)
                continue;
            const std::string name(f->pilots[i]->name, strnlen(f->pilots[i]->name, sizeof f->pilots[i]->name));
            if (air_names.find(name) == air_names.end())
                return damage("MISSION.CFG, line " + std::to_string(line) + ":",
                              "the pilot " + name + " is no aircraft of CAMPAIGN.CG");
        }
    }
    return {};
}

std::vector<std::string> campaign_seats_damage()
{
    std::unordered_map<int, const plane_mission*> by_number;
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
        if (plane_miss[i] != nullptr)
            by_number.emplace(plane_miss[i]->number, plane_miss[i]);
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr || u->medium != MEDIUM_AIR || !claim_counts(u) || u->flight != nullptr)
            continue;
        const auto it = by_number.find(u->mission);
        if (it == by_number.end() || u->index < 0 || u->index >= MAX_MEMBERS)
            continue;
        const flight* f = it->second->flights[u->index];
        if (f == nullptr || u->seat < 0 || u->seat >= f->count || u->seat >= 6)
            continue;
        const FULL_MOBILE_TYPE* other = f->aircraft[u->seat];
        if (other == nullptr || other == u)
            continue;
        const int pilot = pilot_line_of(f, u->seat);
        const int line = pilot != 0 ? pilot : flight_line_of(f);
        return damage("MISSION.CFG, line " + std::to_string(line) + ":",
                      "two units on one seat, " + unit_name(other) + " and " + unit_name(u) + " (mission " +
                          std::to_string(u->mission) + ", flight " + std::to_string(u->index) + ", seat " +
                          std::to_string(u->seat) + ")");
    }
    return {};
}

int match_missions_2_pilots(int)
{
    matcher m;
    return m.run();
}

void set_bases()
{
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
        if (u->medium == MEDIUM_GROUND)
            continue;
        if (u->status == UNIT_RESERVED) {
            u->home_site = -1;
        } else if (Target_Site* s = get_site(u->pilot.pos)) {
            u->owning_site = s;
            u->home_site = static_cast<int8_t>(s->site_id);
        }
    }
}
