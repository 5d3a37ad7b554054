// A fixture that starts every test with an empty plan and leaves none behind.
#pragma once

#include <gtest/gtest.h>

#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "model/units.h"
#include "model/victory.h"

inline void clear_plan()
{
    // Missions first: their flights drop their targets, which live in sites.
    while (mis_start != nullptr)
        delete static_cast<mission*>(mis_start);
    for (auto& p : plane_miss) p = nullptr;
    for (auto& p : ship_miss) p = nullptr;
    for (auto& p : ground_miss) p = nullptr;
    Qty_Pl_Ms = Qty_Sh_Ms = Qty_Gr_Ms = Num_Missions = 0;
    while (tgts_start != nullptr)
        delete static_cast<Target_Site*>(tgts_start);
    for (auto& p : Airbase) p = nullptr;
    for (auto& p : Port) p = nullptr;
    for (auto& p : Target) p = nullptr;
    airbase_qty = port_qty = other_tgt_qty = 0;
    clear_mobiles();
    while (mob_start != nullptr)
        delete static_cast<FULL_MOBILE_TYPE*>(mob_start);
    reset_vic_cond();
    Global_Mode = 0;
    for (int& w : world_status_conf) w = 0;
    Global_Reserved_Sanctity = 0;
    Global_Air_Mission = Global_Sea_Mission = Global_Grd_Mission = -1;
    GAM_Subscript = GSM_Subscript = GGM_Subscript = -1;
    Global_Air_Flight = Global_Air_Wypt = 0;
    Global_Sea_Group = Global_Sea_Wypt = 0;
    Global_Grd_Group = Global_Grd_Wypt = 0;
    plane_mission::player_mission = -1;
    plane_mission::player_mission_subscrpt = -1;
    flight::player_flight = 0;
    player_ac_set = 0;
    mission::last_mis_deleted = -1;
}

class PlanTest : public ::testing::Test {
protected:
    void SetUp() override { clear_plan(); }
    void TearDown() override { clear_plan(); }

    plane_mission* air_mission(int number, int flights = 0)
    {
        auto* m = new plane_mission();
        m->number = number;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        for (int i = 0; i < flights; ++i)
            m->create_new_flight();
        return m;
    }

    template <class M>
    M* group_mission(int number, int groups, M** table, int& qty)
    {
        auto* m = new M();
        m->number = number;
        table_append(table, qty, MAX_MISS_TABLE, m);
        for (int i = 0; i < groups; ++i)
            m->create_new_group();
        return m;
    }

    base* airbase(int site_id) { return add_base(SITE_AIRFIELD, site_id, Airbase, airbase_qty); }
    base* port(int site_id) { return add_base(SITE_PORT, site_id, Port, port_qty); }

    // A base of the given kind, appended to its table.
    static base* add_base(int kind, int site_id, base** table, int& qty)
    {
        auto* b = new base();
        b->kind = kind;
        b->site_id = site_id;
        table_append(table, qty, MAX_BASE_TABLE, b);
        return b;
    }

    static void add_tslot(base* b, int mission, int index, int action = 1)
    {
        auto* t = new TIMESLOT_TYPE();
        t->mission = mission;
        t->index = static_cast<int8_t>(index);
        t->action = action;
        b->tslots[b->tslot_qty++] = t;
    }

    FULL_MOBILE_TYPE* unit(int medium, int mission = -1, int index = -1)
    {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = static_cast<int8_t>(medium);
        u->mission = mission;
        u->index = static_cast<int8_t>(index);
        enter_mobile(u);
        return u;
    }
};
