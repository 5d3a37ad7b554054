// The plan fixture of the tests: an empty plan to start from and to leave
// behind, a small theatre, and builders of missions, sites and units.
//
// plan_test::reset_plan() is the start of a test that builds its own plan;
// PlanTest empties the plan before and after each test, and RulesTest adds
// the built-in tables and campaign mode for the rules' tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/alleg_array.h"
#include "model/attack_patterns.h"
#include "model/backdoor.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/plan_types.h"
#include "model/sim_conditions.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/target.h"
#include "model/timeslots.h"
#include "model/units.h"
#include "model/victory.h"
#include "model/zone.h"
#include "kit/helpers.h"
#include "support/temp_dir.h"

namespace plan_test {

// Empties the plan through the model's clearing, deletes what a test made
// outside the tables, and resets the plan-wide state and the file values a
// test may have set.
void clear_test_plan();

// clear_test_plan(), with the user's messages caught afresh instead of shown.
void reset_plan();

// Airbases BODO (100, 200) id 0 and ROVIK (120, 300) id 1 with a runway
// (10, 20, 0) and a hangar (30, 40, 0), and the port NORDPORT (50, 60) id 2.
void build_theatre();

base* add_base(bool airfield, const char* name, int x, int y, int site_id);

// Messages shown since the last reset.
std::vector<std::vector<std::string>>& messages();

std::string fixture(const std::string& name);  // path of tests/files/fixtures/<name>

// Fills the built-in aircraft and store tables (once per test program).
void fill_builtin_tables();

// The reservations of a mission at a base, as "hh:mm/action/index".
std::string slots_of(const base* b, int mission);

}  // namespace plan_test

// The name the mission-file tests know the fixture's functions by.
namespace mf_test = plan_test;

// A test that builds its plan through plan_test: the plan is emptied and
// the messages caught before it, and the plan emptied after it.
class PlanFileTest : public ::testing::Test {
protected:
    void SetUp() override { plan_test::reset_plan(); }
    void TearDown() override { plan_test::clear_test_plan(); }
};

// An empty plan before and after each test, and builders of plan objects.
class PlanTest : public ::testing::Test {
protected:
    void SetUp() override { plan_test::clear_test_plan(); }
    void TearDown() override { plan_test::clear_test_plan(); }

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

inline FULL_WYPT_TYPE wp(int x, int y, int alt = 0, int action = 0, int h = 0, int m = 0, int s = 0)
{
    FULL_WYPT_TYPE w;
    w.x = x;
    w.y = y;
    w.alt = alt;
    w.action = action;
    w.hour = h;
    w.minute = m;
    w.second = s;
    return w;
}

inline long hms(int h, int m, int s = 0)
{
    return h * 3600L + m * 60L + s;
}

// The time of a waypoint in seconds.
inline long wpt_seconds(const FULL_WYPT_TYPE* w)
{
    return hms(w->hour, w->minute, w->second);
}

// PlanTest with the built-in tables filled and campaign mode set, and the
// builders the rules' tests use.
class RulesTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        plan_test::fill_builtin_tables();
        Global_Mode = 1;
    }

    base* airbase_at(int site_id, int x, int y, int side = 0)
    {
        base* b = airbase(site_id);
        b->pos.x = x;
        b->pos.y = y;
        b->allegiance = static_cast<int8_t>(side);
        return b;
    }

    base* port_at(int site_id, int x, int y, int side = 0)
    {
        base* b = port(site_id);
        b->pos.x = x;
        b->pos.y = y;
        b->allegiance = static_cast<int8_t>(side);
        return b;
    }

    Target_Site* site_at(int kind, int x, int y, int side, const char* name)
    {
        auto* s = new Target_Site();
        s->kind = kind;
        s->pos.x = x;
        s->pos.y = y;
        s->allegiance = static_cast<int8_t>(side);
        std::strncpy(s->name, name, sizeof s->name - 1);
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
        return s;
    }

    // Structures of a site, all intact.
    static void structures(Target_Site* s, std::initializer_list<int> types)
    {
        for (int t : types) {
            auto* tg = new target();
            tg->type = t;
            s->targets[s->target_qty++] = tg;
        }
        s->Set_ActualTgts(s->target_qty);
    }

    plane_mission* air(int number, int mis_type, int start_site, int side = 0)
    {
        plane_mission* m = air_mission(number);
        m->mis_type = mis_type;
        m->start_site = start_site;
        m->allegiance = side;
        ++Num_Missions;
        return m;
    }

    flight* add_flight(plane_mission* m, int task, int ac_type, int count,
                       std::initializer_list<FULL_WYPT_TYPE> route = {})
    {
        const int before = m->count;
        m->create_new_flight();
        EXPECT_EQ(m->count, before + 1);
        flight* f = m->flights[before];
        f->task = task;
        f->ac_type = ac_type;
        f->count = count;
        f->allegiance = m->allegiance;
        f->home_base = m->start_site;
        add_route(f, route);
        return f;
    }

    template <class M>
    group* add_group(M* m, int task, int unit_type, int count,
                     std::initializer_list<FULL_WYPT_TYPE> route = {})
    {
        const int before = m->count;
        m->create_new_group();
        group* g = m->groups[before];
        g->task = task;
        g->unit_type = unit_type;
        g->count = count;
        g->allegiance = m->allegiance;
        g->Airbase_Number = m->start_site;
        add_route(g, route);
        return g;
    }

    template <class T>
    static void add_route(T* member, std::initializer_list<FULL_WYPT_TYPE> route)
    {
        int i = 0;
        for (FULL_WYPT_TYPE w : route) {
            w.index = i++;
            member->Add_waypoint(w);
        }
    }

    ship_mission* sea(int number, int mis_type, int start_site, int side = 0)
    {
        ship_mission* m = group_mission(number, 0, ship_miss, Qty_Sh_Ms);
        m->mis_type = mis_type;
        m->start_site = start_site;
        m->allegiance = side;
        ++Num_Missions;
        return m;
    }

    ground_mission* ground(int number, int mis_type, int side = 0)
    {
        ground_mission* m = group_mission(number, 0, ground_miss, Qty_Gr_Ms);
        m->mis_type = mis_type;
        m->allegiance = side;
        ++Num_Missions;
        return m;
    }

    FULL_MOBILE_TYPE* unit_at(int medium, int type, int side, int home, int x, int y,
                              int status = UNIT_OK)
    {
        FULL_MOBILE_TYPE* u = unit(medium);
        u->type = type;
        u->allegiance = side;
        u->home_site = static_cast<int8_t>(home);
        u->status = status;
        u->pilot.pos.x = x;
        u->pilot.pos.y = y;
        u->purpose = unit_purpose(type);
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "Crew %d", Num_Mobiles - 1);
        return u;
    }

    // A reservation at h:m of the clock's day.
    static TIMESLOT_TYPE slot(int h, int m, int mission = 99, int index = 0, int action = 1)
    {
        TIMESLOT_TYPE t;
        t.day = static_cast<int8_t>(world_status_conf[0]);
        t.hour = static_cast<int8_t>(h);
        t.minute = static_cast<int8_t>(m);
        t.mission = mission;
        t.index = static_cast<int8_t>(index);
        t.action = action;
        return t;
    }

    static std::string slots_of(const base* b, int mission) { return plan_test::slots_of(b, mission); }

    static long wpt_secs(const FULL_WYPT_TYPE* w) { return wpt_seconds(w); }

    static int zone_total()
    {
        int sum = 0;
        for (auto& row : zone_array)
            for (int v : row)
                sum += v;
        return sum;
    }
};
