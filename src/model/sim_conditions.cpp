/*
 * Keeps the global table of sim conditions and the flags that mark the briefing for regeneration.
 * verify_sim_conds prunes the table against the mission tables and drops each condition whose
 * mission member is gone. It then sets sim_vic_cond_set from what remains.
 */
#include "model/sim_conditions.h"

#include <cstdio>

#include "model/lists.h"
#include "model/mission.h"

SIM_COND_TYPE* sim_cond[MAX_SIM_COND] = {};
int num_cond = 0;
int32_t sim_vic_cond_set = 0;
int global_regen_brf = 0;
int regen_brf_player = 0;
int regen_brf_conds = 0;

void briefing_due_for_conditions()
{
    global_regen_brf = 1;
    regen_brf_conds = 1;
}

void briefing_due_for_player_flight()
{
    global_regen_brf = 1;
    regen_brf_player = 1;
}

void player_flight_lost()
{
    player_ac_set = 0;
    // The briefing is flagged only when victory conditions are set.
    if (sim_vic_cond_set != 0)
        briefing_due_for_player_flight();
}

const char* player_mission_deleted_why = nullptr;

void note_player_mission_deleted(const mission* m, const char* why)
{
    // The reason is recorded only for a plane mission that is the player's, while a player
    // aircraft is set.
    if (m != nullptr && player_ac_set != 0 && dynamic_cast<const plane_mission*>(m) != nullptr &&
        m->number == plane_mission::player_mission)
        player_mission_deleted_why = why;
}

namespace {

void drop(int i)
{
    // Deletes entry i and shifts the rest down, so a caller must not move past i after a drop.
    delete sim_cond[i];
    for (int j = i; j < num_cond - 1; ++j)
        sim_cond[j] = sim_cond[j + 1];
    sim_cond[--num_cond] = nullptr;
}

bool member_exists(int mission, int index)
{
    auto check = [&](auto** table, int qty) {
        for (int i = 0; i < qty; ++i)
            if (table[i] && table[i]->number == mission && table[i]->count > index)
                return true;
        return false;
    };
    return check(plane_miss, Qty_Pl_Ms) || check(ship_miss, Qty_Sh_Ms) || check(ground_miss, Qty_Gr_Ms);
}

}  // namespace

int verify_sim_conds()
{
    if (num_cond < 0)
        num_cond = 0;
    if (num_cond > MAX_SIM_COND)
        num_cond = MAX_SIM_COND;
    bool had_no_ammo = false;
    // Only the first no-ammo condition is taken out here; it is appended again at the end of the
    // table.
    for (int i = 0; i < num_cond; ++i)
        if (sim_cond[i] && sim_cond[i]->kind == SIM_COND_NO_AMMO) {
            drop(i);
            had_no_ammo = true;
            break;
        }
    for (int i = 0; i < num_cond;) {
        if (sim_cond[i] && member_exists(sim_cond[i]->mission, sim_cond[i]->index)) {
            ++i;
        } else {
            // Each condition dropped here flags the briefing for regeneration.
            drop(i);
            briefing_due_for_conditions();
        }
    }
    if (had_no_ammo && num_cond < MAX_SIM_COND) {
        sim_cond[num_cond++] = new SIM_COND_TYPE{SIM_COND_NO_AMMO, -1, -1, -1};
    }
    sim_vic_cond_set = num_cond != 0 ? 1 : 0;
    return num_cond;
}
