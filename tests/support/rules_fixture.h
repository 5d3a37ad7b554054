// A plan builder for the rules' tests: every test starts from an empty plan
// with the built-in tables filled, and leaves none behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "model/backdoor.h"
#include "model/alleg_array.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/mission.h"
#include "support/plan_fixture.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/target.h"
#include "model/timeslots.h"
#include "model/units.h"
#include "model/zone.h"
#include "model/attack_patterns.h"
#include "shell/ui/helpers.h"
#include "model/sim_conditions.h"
#include "model/lists.h"

// Builds a waypoint from position, altitude, action and time of day. index is not set here;
// add_route numbers it.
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

// Seconds since midnight, computed in long. For example, hms(8, 30) = 8*3600 + 30*60 = 30600, the
// scale wpt_secs uses too.
inline long hms(int h, int m, int s = 0)
{
    return h * 3600L + m * 60L + s;
}

// A PlanTest whose every test starts in Global_Mode 1 with the rules' globals cleared. The weapon
// and aircraft tables are filled once and kept for the rest of the test program.
class RulesTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        // A function-local static, so the tables are filled by the first test only. Later tests of
        // the same program reuse them.
        static bool tables = false;
        if (!tables) {
            Initialize_WEP_Data();
            Initialize_AC_Data();
            Initialize_AC_Data2();
            Initialize_AC_Data3();
            tables = true;
        }
        // Cleared here as well as in TearDown, so a test starts clean whatever ran before it in
        // the process.
        reset_rules_state();
        Global_Mode = 1;
    }
    void TearDown() override
    {
        // The plan goes first, matching the note below that the rows' flights and groups are gone
        // by the time the rows are deleted.
        PlanTest::TearDown();
        reset_rules_state();
    }
    static void reset_rules_state()
    {
        std::memset(zone_array, 0, sizeof zone_array);
        for (int& c : changes)
            c = 0;
        backdoor = 0;
        for (auto& row : Alleg_Array)
            row = nullptr;
        clear_at_patterns();
        // Each condition is deleted and its slot nulled. num_cond is then zeroed, so count and
        // array agree.
        for (SIM_COND_TYPE*& c : sim_cond) {
            delete c;
            c = nullptr;
        }
        num_cond = 0;
        sim_vic_cond_set = 0;
        // Mission-list rows (their flights and groups are gone by now).
        auto clear_rows = [](shrt_mis_desc** rows, int& total) {
            for (int i = 0; i < total; ++i) {
                delete rows[i];
                rows[i] = nullptr;
            }
            total = 0;
        };
        clear_rows(air_mssns, Total_Air_Flights);
        clear_rows(sea_mssns, Total_Sea_Groups);
        clear_rows(grd_mssns, Total_Grd_Groups);
    }

    // Takes the base that airbase(site_id) gives and places it, with the side narrowed to int8_t.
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

    // A new site, appended to Target through table_append with other_tgt_qty as the count and
    // MAX_OTHER_TGTS as the limit. At most sizeof name - 1 characters of the name are copied.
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
        // Each type becomes a new target at index target_qty, in the order given. The site's
        // actual count is then set to the new total.
        for (int t : types) {
            auto* tg = new target();
            tg->type = t;
            s->targets[s->target_qty++] = tg;
        }
        s->Set_ActualTgts(s->target_qty);
    }

    // Every mission made here adds one to Num_Missions, as sea and ground do.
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
        // The old count is the index of the new flight, and the check asserts that
        // create_new_flight added exactly one. The flight takes its allegiance and home base from
        // the mission.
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
        // As add_flight, without the count check. The group's Airbase_Number is the mission's
        // start site.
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
        // w is a copy, so waypoints are numbered 0, 1, 2… in list order without changing the list.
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

    // Unlike sea, a ground mission gets no start site.
    ground_mission* ground(int number, int mis_type, int side = 0)
    {
        ground_mission* m = group_mission(number, 0, ground_miss, Qty_Gr_Ms);
        m->mis_type = mis_type;
        m->allegiance = side;
        ++Num_Missions;
        return m;
    }

    // purpose follows from type through unit_purpose. The crew name uses Num_Mobiles - 1; if
    // Num_Mobiles is 1 after unit(), the name is "Crew 0".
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

    // Defaults are mission 99, index 0 and action 1. hour, minute and index are narrowed to
    // int8_t.
    static TIMESLOT_TYPE slot(int h, int m, int mission = 99, int index = 0, int action = 1)
    {
        TIMESLOT_TYPE t;
        t.hour = static_cast<int8_t>(h);
        t.minute = static_cast<int8_t>(m);
        t.mission = mission;
        t.index = static_cast<int8_t>(index);
        t.action = action;
        return t;
    }

    // The reservations of a mission at a base, as "hh:mm/action/index".
    static std::string slots_of(const base* b, int mission)
    {
        // Slots of other missions are skipped, and none gives "". For example, two slots of the
        // mission at 08:05 (action 1, index 0) and 09:30 (action 2, index 1) give "08:05/1/0
        // 09:30/2/1".
        std::string s;
        for (int i = 0; i < b->tslot_qty; ++i) {
            const TIMESLOT_TYPE& t = *b->tslots[i];
            if (t.mission != mission)
                continue;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s%02d:%02d/%d/%d", s.empty() ? "" : " ", t.hour, t.minute,
                          t.action, t.index);
            s += buf;
        }
        return s;
    }

    // On the same scale as hms, so a test can compare a waypoint's time with hms(h, m, s).
    static long wpt_secs(const FULL_WYPT_TYPE* w) { return w->hour * 3600L + w->minute * 60L + w->second; }

    // Sum of every cell; reset_rules_state's memset makes it 0.
    static int zone_total()
    {
        int sum = 0;
        for (auto& row : zone_array)
            for (int v : row)
                sum += v;
        return sum;
    }
};
