// A small simulation that the save sequence accepts without asking: a
// NATO airbase with a flight of the player's type (the player's flight, on
// mission 0) and a ground mission whose group has five waypoints; one
// victory condition, the briefing up to date. Messages to the user and the
// questions are recorded.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "files/briefing.h"
#include "files/file_services.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/sim_conditions.h"
#include "model/tables.h"
#include "shell/campaign_load.h"
#include "shell/save_sequence.h"
#include "support/plan_fixture.h"

namespace save_test {

struct recorder {
    std::vector<std::vector<std::string>> messages;
    std::vector<std::vector<std::string>> questions;
    std::vector<int> answers;  // given in turn; Cancel when they run out

    recorder()
    {
        set_file_ui_hook([this](const std::vector<std::string>& l) { messages.push_back(l); });
        set_file_question_hook([this](const std::vector<std::string>& l) {
            questions.push_back(l);
            if (answers.empty())
                return 0;
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
    }
    ~recorder()
    {
        set_file_ui_hook(nullptr);
        set_file_question_hook(nullptr);
    }
    recorder(const recorder&) = delete;
    recorder& operator=(const recorder&) = delete;
};

// The plan emptied (conditions and player flight with it) and the save's
// own state back to an unnamed simulation.
inline void reset_save_state()
{
    plan_test::clear_test_plan();
    std::snprintf(simfile, sizeof simfile, "%s", "NONE");
    save_as = 0;
    global_regen_brf = regen_brf_player = regen_brf_conds = 0;
    Num_Missions = 0;
    cmpn_loaded = 0;
}

inline void make_saveable_sim(const char* name)
{
    plan_test::fill_builtin_tables();
    reset_save_state();
    Global_Mode = 2;
    std::snprintf(simfile, sizeof simfile, "%s", name);
    base* bodo = plan_test::add_base(true, "BODO", 100, 200, 0);
    bodo->allegiance = 0;

    auto* m = new plane_mission();
    m->number = 0;
    m->start_site = 0;
    m->mis_type = 3;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    m->create_new_flight();
    flight* f = m->flights[0];
    f->ac_type = 5;
    f->count = 2;
    f->task = 8;
    const FULL_WYPT_TYPE route[] = {wp(100, 200, 0, 0, 1, 0, 0), wp(150, 250, 300, 0, 2, 0, 0),
                                    wp(100, 200, 0, 0, 3, 0, 0)};
    for (int i = 0; i < 3; ++i) {
        FULL_WYPT_TYPE w = route[i];
        w.index = i;
        f->Add_waypoint(w);
    }

    auto* g = new ground_mission();
    g->number = 1;
    g->allegiance = 1;
    g->medium = MEDIUM_GROUND;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, g);
    g->create_new_group();
    for (int i = 0; i < 5; ++i) {
        FULL_WYPT_TYPE w = wp(200 + i, 200, 0, 0, 1, i, 0);
        w.index = i;
        g->groups[0]->Add_waypoint(w);
    }
    Num_Missions = 2;

    plane_mission::player_mission = 0;
    plane_mission::player_mission_subscrpt = 0;
    flight::player_flight = 0;
    player_ac_set = 1;
    sim_cond[0] = new SIM_COND_TYPE{3, 0, 0, 100};
    num_cond = 1;
    sim_vic_cond_set = 1;
    global_regen_brf = regen_brf_player = regen_brf_conds = 0;
    // Switched to campaign mode, the plan stands for a loaded campaign.
    cmpn_loaded = 1;
}

}  // namespace save_test
