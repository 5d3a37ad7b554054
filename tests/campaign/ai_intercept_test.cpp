// The computer's attacks on its enemies' supply missions: which supply
// missions are attacked and in what order, and how one attack is built.
#include "campaign/ai_supply.h"
#include "campaign/ai_supply_parts.h"

#include "ai_supply_fixture.h"
#include "model/zone.h"

namespace {

constexpr int AI_F16 = 8;

class AiIntercept : public AiSupplyTest {
protected:
    void SetUp() override
    {
        AiSupplyTest::SetUp();
        attitude(1, 0, -1);  // Russia is NATO's enemy
    }

    // NATO's airbase with free F-16s and room in its zone for any number of
    // missions.
    Target_Site* fighter_base(int x, int y, int f16s = 60)
    {
        Target_Site* b = airfield(0, x, y, 9000, "HOME");
        units(AI_F16, f16s, b);
        int row = 0, col = 0;
        get_zone(b->pos, &row, &col);
        zone_array[row][col] = -100000;
        return b;
    }

    // An air supply mission of the side (Russian unless given) bound for the
    // site: take-off 6:00 at (x0, y0), a turn at h1:m1 (7:00 unless given)
    // at (x1, y1), landing at the site at 8:00.
    plane_mission* air_supply(Target_Site* to, int x0, int y0, int x1, int y1, int h1 = 7, int m1 = 0,
                              int side = 1)
    {
        plane_mission* m = air_mission(next_number_++, 1);
        m->mis_type = 17;
        m->allegiance = side;
        ++Num_Missions;
        flight* f = m->flights[0];
        f->task = TASK_SUPPLY;
        f->ac_type = 14;
        f->count = 2;
        f->allegiance = side;
        route(f, {wp(x0, y0, 0, 1, 6), wp(x1, y1, 0, 0, h1, m1), wp(to->pos.x, to->pos.y, 0, 2, 8)});
        mark_dest_site(f);
        return m;
    }

    static std::vector<int> attacked()
    {
        std::vector<int> out;
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            if (plane_miss[i]->vc_gen == 4)
                out.push_back(plane_miss[i]->flights[0]->tgt_mission);
        return out;
    }

    int next_number_ = 0;
};

TEST_F(AiIntercept, NearestSitesFirstWithSoftLimitsFiveAndTen)
{
    fighter_base(100, 100, 100);
    // Seven Russian airbases from 20 to 80 sectors east, listed farthest
    // first, three supply missions each; then two ports with two each.
    std::vector<Target_Site*> abs;
    for (int k = 6; k >= 0; --k)
        abs.push_back(airfield(1, 120 + 10 * k, 100, 0));
    std::vector<Target_Site*> ports = {site(SITE_PORT, 1, 120, 150, {}, 0), site(SITE_PORT, 1, 120, 160, {}, 0)};
    std::vector<std::vector<int>> missions(9);
    for (int k = 0; k < 7; ++k)
        for (int j = 0; j < 3; ++j)
            missions[static_cast<size_t>(6 - k)].push_back(air_supply(abs[static_cast<size_t>(k)], 200, 100, 115, 110)->number);
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            missions[static_cast<size_t>(7 + k)].push_back(air_supply(ports[static_cast<size_t>(k)], 200, 100, 115, 110)->number);

    gen_AI_splyintc_mssns(0);
    std::vector<int> expect;
    for (int j = 0; j < 3; ++j)
        expect.push_back(missions[0][static_cast<size_t>(j)]);
    for (int j = 0; j < 3; ++j)
        expect.push_back(missions[1][static_cast<size_t>(j)]);
    for (size_t k = 2; k < 9; ++k)
        expect.push_back(missions[k][0]);
    EXPECT_EQ(attacked(), expect);
}

TEST_F(AiIntercept, InterceptionOfAnAirSupplyFlight)
{
    Target_Site* home = fighter_base(100, 100);
    Target_Site* dest = airfield(1, 180, 100, 0);
    plane_mission* target = air_supply(dest, 200, 120, 150, 120);
    gen_AI_splyintc_mssns(0);
    ASSERT_EQ(attacked(), std::vector<int>{target->number});
    plane_mission* m = nullptr;
    for (int i = 0; i < Qty_Pl_Ms; ++i)
        if (plane_miss[i]->vc_gen == 4)
            m = plane_miss[i];
    EXPECT_EQ(m->mis_type, 1);
    EXPECT_EQ(m->allegiance, 0);
    EXPECT_EQ(m->start_site, home->site_id);
    const flight* f = m->flights[0];
    EXPECT_EQ(f->task, TASK_INTCPT);
    EXPECT_EQ(f->count, 2);
    EXPECT_EQ(f->ac_type, AI_F16);
    EXPECT_EQ(f->master, 1);
    EXPECT_EQ(f->tgt_index, 0);
    EXPECT_EQ(target->flights[0]->flts_tgt_here[0], f);
    // 137 miles at 450 an hour: 1096 s each way around 7:00, each end
    // rounded down to its minute.
    EXPECT_EQ(route_of(f), "100,100/1@6:41:00 97,97/0@6:46:00 147,117/0@6:55:00 150,120/0@7:00:00 "
                           "147,117/0@7:05:00 103,103/0@7:13:00 100,100/2@7:18:00");
    // Charged at its base: two F-16s, and the pairs added there.
    EXPECT_GE(m->count, 1);
    EXPECT_LE(home->supply, 9000 - 40);
    EXPECT_EQ(Num_Missions, 2);

    // The supply flight is now attacked: no second attack.
    gen_AI_splyintc_mssns(0);
    EXPECT_EQ(attacked().size(), 1u);
}

TEST_F(AiIntercept, ReachRangeAndTimesBound)
{
    struct row {
        const char* what;
        int base_x, base_y;
        int range;      // of the F-16 for this row; 0 keeps it
        int meet_hour;  // of the supply flight's turn
        bool attacked;
        int meet_minute = 0;
    };
    const int kept_range = AC[AI_F16].range_max;
    // The turn at (300, 100); the base 600 miles (234, 14 sectors) away, or
    // 100 miles (39, 3 sectors), which needs a range of 210.
    for (const row& r : {row{"600 miles", 66, 86, 0, 7, true}, row{"601 miles", 65, 100, 0, 7, false},
                         row{"range 2.1 d", 261, 97, 209, 7, false}, row{"range 210", 261, 97, 210, 7, true},
                         row{"meets and lands before take-off", 261, 100, 0, 5, false},
                         // 600 miles at 450 an hour: 80 minutes each way, so
                         // a take-off clamped to the clock hour (6:00) still
                         // lands after it; the meeting must come after it too.
                         row{"meets before take-off, lands after", 66, 86, 0, 5, false},
                         row{"meets at the take-off", 66, 86, 0, 6, false},
                         row{"meets a minute after take-off", 66, 86, 0, 6, true, 1}}) {
        TearDown();
        SetUp();
        AC[AI_F16].range_max = r.range != 0 ? r.range : kept_range;
        fighter_base(r.base_x, r.base_y);
        Target_Site* dest = airfield(1, 350, 100, 0);
        air_supply(dest, 390, 100, 300, 100, r.meet_hour, r.meet_minute);
        gen_AI_splyintc_mssns(0);
        ASSERT_EQ(attacked().size(), r.attacked ? 1u : 0u) << r.what;
        if (r.attacked && r.meet_minute == 1) {
            // Off at the clock hour, at the meeting a minute later, home 80
            // minutes after it.
            const flight* f = nullptr;
            for (int i = 0; i < Qty_Pl_Ms; ++i)
                if (plane_miss[i]->vc_gen == 4)
                    f = plane_miss[i]->flights[0];
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->wpts[0]->hour * 60 + f->wpts[0]->minute, 6 * 60);
            EXPECT_EQ(f->wpts[3]->hour * 60 + f->wpts[3]->minute, 6 * 60 + 1);
            EXPECT_EQ(f->wpts[6]->hour * 60 + f->wpts[6]->minute, 7 * 60 + 21);
        }
    }
    AC[AI_F16].range_max = kept_range;
}

TEST_F(AiIntercept, OnlyTheSupplyOfAHostileSideIsAttacked)
{
    // A Russian airbase awaits supply from Russia, from NATO itself and from
    // Sweden. Hostile means a negative attitude of the other side toward
    // NATO; 0 is not hostile, and NATO's own attitude does not count.
    struct row {
        const char* what;
        int russia_to_nato, sweden_to_nato, nato_to_russia;
        std::vector<int> attacked;  // by the missions' sides
    };
    for (const row& r : {row{"Russia hostile", -1, 0, 0, {1}}, row{"Russia and Sweden hostile", -1, -1, 0, {1, 2}},
                         row{"Sweden hostile, Russia not", 0, -1, -1, {}},
                         row{"Russia at attitude 0", 0, 0, -1, {}}}) {
        TearDown();
        SetUp();
        attitude(1, 0, r.russia_to_nato);
        attitude(2, 0, r.sweden_to_nato);
        attitude(0, 1, r.nato_to_russia);
        fighter_base(100, 100);
        Target_Site* dest = airfield(1, 180, 100, 0);
        const int by_side[3] = {air_supply(dest, 200, 120, 150, 120, 7, 0, 1)->number,
                                air_supply(dest, 200, 120, 150, 120, 7, 0, 0)->number,
                                air_supply(dest, 200, 120, 150, 120, 7, 0, 2)->number};
        ASSERT_NE(dest->supply_missions[2], nullptr) << "all three are registered at the airbase";
        std::vector<int> expect;
        for (int side : r.attacked)
            expect.push_back(by_side[side == 1 ? 0 : side == 0 ? 1 : 2]);
        gen_AI_splyintc_mssns(0);
        EXPECT_EQ(attacked(), expect) << r.what;
    }
}

TEST_F(AiIntercept, SupplyFlightWithoutATurnIsNotAttacked)
{
    fighter_base(100, 100);
    airfield(1, 180, 100, 0);  // the flight's destination
    plane_mission* m = air_mission(next_number_++, 1);
    m->mis_type = 17;
    m->allegiance = 1;
    ++Num_Missions;
    flight* f = m->flights[0];
    f->task = TASK_SUPPLY;
    route(f, {wp(200, 100, 0, 1, 6), wp(180, 100, 0, 2, 8)});
    mark_dest_site(f);
    EXPECT_EQ(Create_Intc_Mission(0, m, 12, 0), nullptr);
}

TEST_F(AiIntercept, SeaSupplyGetsAnAntiShippingStrike)
{
    fighter_base(100, 100);
    site(SITE_PORT, 1, 200, 100, {}, 0);  // the group's destination
    ship_mission* m = group_mission<ship_mission>(next_number_++, 1, ship_miss, Qty_Sh_Ms);
    m->medium = MEDIUM_SEA;
    m->mis_type = 5;
    m->allegiance = 1;
    ++Num_Missions;
    group* g = m->groups[0];
    g->task = TASK_SUPPLY;
    g->unit_type = 36;
    g->count = 1;
    route(g, {wp(250, 100, 0, 0, 6), wp(160, 100, 0, 0, 7), wp(200, 100, 0, 9, 9)});
    mark_dest_site(g);
    plane_mission* a = Create_Intc_Mission(0, m, 12, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mis_type, 16);
    const flight* f = a->flights[0];
    EXPECT_EQ(f->task, TASK_ANTISHIP);
    EXPECT_EQ(f->attk_kind, 5);
    EXPECT_EQ(f->attk_routes_qty, 6);
    EXPECT_EQ(f->attk_pattern_specified, 1);
    EXPECT_EQ(g->flts_tgt_here[0], f);
    // 15 sectors short of the turn (160, 100), the strike 12 short of it.
    EXPECT_EQ(f->wpts[2]->x, 145);
    EXPECT_EQ(f->wpts[3]->x, 148);
    EXPECT_EQ(f->wpts[3]->alt, 120);
}

TEST_F(AiIntercept, GroundSupplyOnlyWithinSixHours)
{
    for (int meet : {9, 13}) {
        TearDown();
        SetUp();
        fighter_base(100, 100);
        site(SITE_DUMP, 1, 200, 100, {}, 0);  // the group's destination
        ground_mission* m = group_mission<ground_mission>(next_number_++, 1, ground_miss, Qty_Gr_Ms);
        m->medium = MEDIUM_GROUND;
        m->mis_type = 17;
        m->allegiance = 1;
        ++Num_Missions;
        group* g = m->groups[0];
        g->task = TASK_SUPPLY;
        g->unit_type = 49;
        g->count = 2;
        g->pos = pos(150, 100);
        // Only the turn can lie in the four hours from the clock.
        route(g, {wp(150, 100, 0, 0, 3), wp(180, 100, 0, 0, meet), wp(200, 100, 0, 9, meet + 1)});
        mark_dest_site(g);
        plane_mission* a = Create_Intc_Mission(0, m, 12, 0);
        if (meet == 9) {
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->mis_type, 23);
            EXPECT_EQ(a->flights[0]->attk_kind, 2);
            // The strike goes for the group where it stands now.
            EXPECT_EQ(a->flights[0]->wpts[3]->x, 150);
            EXPECT_EQ(a->flights[0]->wpts[3]->alt, 60);
        } else {
            EXPECT_EQ(a, nullptr) << "landing after 12:00";
        }
    }
}

TEST_F(AiIntercept, DistanceOrderKeepsTableOrderOnTies)
{
    site_dist a{nullptr, 5}, b{nullptr, 7};
    EXPECT_EQ(base_distsrt_func(&a, &b), -1);
    EXPECT_EQ(base_distsrt_func(&b, &a), 1);
    EXPECT_EQ(base_distsrt_func(&a, &a), 0);
    // Two hostile airbases at the same distance from the side's centre
    // (bases at x 100 and 300: centre x 200): table order decides.
    fighter_base(100, 100);
    fighter_base(300, 100);
    Target_Site* first = airfield(1, 200, 150, 0);
    Target_Site* second = airfield(1, 200, 50, 0);
    const int m1 = air_supply(first, 250, 150, 220, 150)->number;
    const int m2 = air_supply(second, 250, 50, 220, 50)->number;
    gen_AI_splyintc_mssns(0);
    EXPECT_EQ(attacked(), (std::vector<int>{m1, m2}));
}

}  // namespace
