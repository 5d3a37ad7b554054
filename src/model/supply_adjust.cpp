// Sortie adjustment to supply: an airbase pays for this hour's new ground
// and air missions of the user out of its supply, in a fixed order of
// mission types; the missions it cannot pay for are deleted.
#include <algorithm>
#include <vector>

#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "model/delete_missions.h"
#include "model/lists.h"
#include "model/sim_conditions.h"

namespace {

const int GROUND_PRIORITY[] = {10, 17, 21, 1, 13};
const int AIR_PRIORITY[] = {2, 1, 6, 7, 8, 16, 3, 4, 9, 12, 11, 15, 17, 13, 18, 21, 23, 22};

template <size_t N>
int rank_of(const int (&order)[N], int mis_type)
{
    for (size_t i = 0; i < N; ++i)
        if (order[i] == mis_type)
            return static_cast<int>(i);
    return -1;
}

bool this_hour_and_own(const mission* m)
{
    return m->created_at[0] == world_status_conf[0] && m->created_at[1] == world_status_conf[1] &&
           m->vc_gen == 0;
}

struct charge {
    int number;
    int rank;
};

// Sorts by priority (stable within a type); missions of a type without a
// rank are neither paid for nor deleted.
template <size_t N>
std::vector<charge> ranked(const std::vector<std::pair<int, int>>& collected, const int (&order)[N])
{
    std::vector<charge> out;
    for (const auto& [number, type] : collected) {
        const int r = rank_of(order, type);
        if (r >= 0)
            out.push_back({number, r});
    }
    std::stable_sort(out.begin(), out.end(), [](const charge& a, const charge& b) { return a.rank < b.rank; });
    return out;
}

template <class M>
int find_number(M* const* table, int qty, int number)
{
    for (int i = 0; i < qty; ++i)
        if (table[i] != nullptr && table[i]->number == number)
            return i;
    return -1;
}

// Pays the sorted missions out of S; deletes what cannot be paid. cost(m)
// gives the unit cost and the members' counts; del deletes entry i.
template <class M, class Cost, class Del>
bool pay(std::vector<charge>& list, long& S, M* const* table, const int& qty, Cost cost, Del del)
{
    bool deleted = false;
    for (size_t k = 0; k < list.size(); ++k) {
        const int i = find_number(table, qty, list[k].number);
        if (i < 0)
            continue;
        M* m = table[i];
        const long before = S;
        bool ok = true;
        const int c = cost(m, -1);
        if (S < c) {
            ok = false;
        } else {
            const int members = m->count < MAX_MEMBERS ? m->count : MAX_MEMBERS;
            for (int j = 0; j < members && ok; ++j) {
                S -= static_cast<long>(cost(m, j)) * c;
                if (S < 0)
                    ok = false;
            }
        }
        if (!ok) {
            S = before;
            const int number = list[k].number;
            del(i);
            note_change(12);
            deleted = true;
            for (size_t j = k + 1; j < list.size(); ++j)
                if (list[j].number > number)
                    --list[j].number;
        }
    }
    return deleted;
}

// At most this many missions of one medium are charged in one call.
constexpr size_t MAX_CHARGED = 99;

}  // namespace

// The ground missions are charged first. The air missions that start here
// are charged only when the ground step paid something and deleted nothing,
// as the campaign's rules have it (every mission already paid its units'
// cost when it was made). The result is -1 after any deletion; otherwise
// the last step's: 1 when it paid, 0 when it collected or paid nothing.
int Target_Site::adjust_sorties_2_supply(int, int)
{
    // Ground missions whose first unit belongs to this site.
    std::vector<std::pair<int, int>> collected;
    for (int i = 0; i < Qty_Gr_Ms && collected.size() < MAX_CHARGED; ++i) {
        ground_mission* m = ground_miss[i];
        if (m == nullptr || !this_hour_and_own(m) || m->count < 1 || m->groups[0] == nullptr)
            continue;
        FULL_MOBILE_TYPE* u = m->groups[0]->units[0];
        if (u == nullptr)
            continue;
        if (u->owning_site == nullptr)
            u->set_owning_site();
        if (u->owning_site == this)
            collected.push_back({m->number, m->mis_type});
    }
    if (collected.empty())
        return 0;
    std::vector<charge> list = ranked(collected, GROUND_PRIORITY);
    long S = supply;
    bool deleted = pay(list, S, ground_miss, Qty_Gr_Ms,
                       [](ground_mission* m, int j) {
                           if (j < 0)
                               return m->groups[0] != nullptr ? Unit_Cost(m->groups[0]->unit_type) : 0;
                           return m->groups[j] != nullptr ? m->groups[j]->count : 0;
                       },
                       [](int i) { del_grd_miss(i); });
    if (S == supply)
        return deleted ? -1 : 0;
    supply = static_cast<int>(S);
    if (deleted)
        return -1;

    // Air missions that start here.
    if (kind != SITE_AIRFIELD)
        return 1;
    collected.clear();
    for (int i = 0; i < Qty_Pl_Ms && collected.size() < MAX_CHARGED; ++i) {
        plane_mission* m = plane_miss[i];
        if (m != nullptr && this_hour_and_own(m) && m->start_site == site_id)
            collected.push_back({m->number, m->mis_type});
    }
    if (collected.empty())
        return 0;
    list = ranked(collected, AIR_PRIORITY);
    S = supply;
    deleted = pay(list, S, plane_miss, Qty_Pl_Ms,
                  [](plane_mission* m, int j) {
                      if (j < 0)
                          return m->flights[0] != nullptr ? Unit_Cost(m->flights[0]->ac_type) : 0;
                      return m->flights[j] != nullptr ? m->flights[j]->count : 0;
                  },
                  [](int i) {
                      note_player_mission_deleted(plane_miss[i],
                                                  "its base had too little supply for it, so its mission was deleted");
                      del_air_miss(i);
                  });
    if (S == supply)
        return deleted ? -1 : 0;
    supply = static_cast<int>(S);
    return deleted ? -1 : 1;
}
