// A small theatre for the supply tests: sites of any kind with their
// structures, alliance rows, supply units, and missions with flights or
// groups and routes. Every test starts from an empty plan, the generator
// reset and no alliances, and leaves none behind.
#pragma once

#include <initializer_list>
#include <utility>

#include "model/alleg_array.h"
#include "model/campaign_marker.h"
#include "model/enums.h"
#include "support/plan_fixture.h"
#include "model/unit_creation.h"
#include "platform/random.h"

extern unsigned char backdoor;

// Target structure types used by the theatre.
inline constexpr int TGT_HARDENED_WAREHOUSE = 10;
inline constexpr int TGT_LARGE_WAREHOUSE = 13;
inline constexpr int TGT_SMALL_WAREHOUSE = 12;
inline constexpr int TGT_QUAY = 63;
inline constexpr int TGT_8PL_HANGAR = 44;
inline constexpr int TGT_TOWER = 46;
inline constexpr int TGT_RUNWAY = 48;
inline constexpr int TGT_AAA = 83;
inline constexpr int SITE_DUMP = 2;
inline constexpr int SITE_TOWN = 5;

class SupplyTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        plat::rand_reset();
        for (auto& row : rows_)
            for (signed char& v : row)
                v = 0;
        reset_campaign_state();
        next_id_ = 1;
    }

    void TearDown() override
    {
        reset_campaign_state();
        PlanTest::TearDown();
    }

    // No alliances, no names scanned, no flag bits, no marker.
    static void reset_campaign_state()
    {
        for (auto& r : Alleg_Array)
            r = nullptr;
        hi_strt = -1;
        backdoor = 0;
        continuing_cmpn = 0;
        dead_swede_subsc = -1;
    }

    // Side a's attitude toward side b (the alliance rows come into use).
    void attitude(int a, int b, int v)
    {
        for (int s = 0; s < 6; ++s)
            Alleg_Array[s] = rows_[s];
        rows_[a][1 + b] = static_cast<signed char>(v);
    }

    // A site with structures (type, strength); airfields and ports are bases
    // entered in their tables, other kinds in the Target table.
    Target_Site* site(int kind, int side, int x, int y, std::initializer_list<std::pair<int, int>> structures = {},
                      int supply = 0)
    {
        Target_Site* s = nullptr;
        if (kind == SITE_AIRFIELD) {
            s = add_base(kind, next_id_, Airbase, airbase_qty);
        } else if (kind == SITE_PORT) {
            s = add_base(kind, next_id_, Port, port_qty);
        } else {
            s = new Target_Site();
            s->kind = kind;
            s->site_id = next_id_;
            table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
        }
        ++next_id_;
        s->allegiance = static_cast<int8_t>(side);
        s->pos.x = x;
        s->pos.y = y;
        s->supply = supply;
        int i = 0;
        for (const auto& [type, strength] : structures) {
            s->targets[i] = new ::target();
            s->targets[i]->type = type;
            s->strengths[i] = strength;
            ++i;
        }
        s->target_qty = i;
        s->live_qty = i;
        return s;
    }

    // A unit of the type standing in the site's sector.
    FULL_MOBILE_TYPE* unit_of(int type, int side, const Target_Site* at, int status = UNIT_OK, int mission = -1)
    {
        FULL_MOBILE_TYPE* u = unit(type < FIRST_SHIP_TYPE ? MEDIUM_AIR : type < FIRST_GROUND_TYPE ? MEDIUM_SEA
                                                                                                : MEDIUM_GROUND,
                                   mission);
        u->type = type;
        u->allegiance = side;
        u->status = status;
        u->purpose = unit_purpose(type);
        u->pilot.pos.x = at->pos.x;
        u->pilot.pos.y = at->pos.y;
        return u;
    }

    // A route point in a site's sector.
    static FULL_WYPT_TYPE at(const Target_Site* s, int action = 0)
    {
        FULL_WYPT_TYPE w;
        w.x = s->pos.x;
        w.y = s->pos.y;
        w.action = action;
        return w;
    }

    // Appends waypoints to a flight or group.
    template <class M>
    static void route(M* m, std::initializer_list<FULL_WYPT_TYPE> wpts)
    {
        for (FULL_WYPT_TYPE w : wpts) {
            w.index = m->wpt_count;
            m->Add_waypoint(w);
        }
    }

private:
    signed char rows_[6][7] = {};
    int next_id_ = 1;
};
