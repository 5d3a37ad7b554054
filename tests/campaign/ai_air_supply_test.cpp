// The computer's air supply and ferry missions: the transport type, the
// escort, reserves, times, the start in the air from an off-map base, and
// the supply charged and registered.
#include "campaign/ai_air_supply.h"

#include "ai_supply_fixture.h"

namespace {

class AiAirSupply : public AiSupplyTest {
protected:
    void SetUp() override
    {
        AiSupplyTest::SetUp();
        origin = airfield(0, 100, 100, 3000, "ORIGIN");
        dest = airfield(0, 150, 100, 500, "DEST");
    }

    plane_mission* build(int type = 17, int count = 4) { return Create_AI_Mission(0, origin, dest, count, type); }

    Target_Site* origin = nullptr;
    Target_Site* dest = nullptr;
};

TEST_F(AiAirSupply, MostNumerousTransportTypeWithTiesToTheLowerNumber)
{
    struct row {
        int c17, c130, chosen;
    };
    for (const row& r : {row{20, 40, 14}, row{30, 30, 1}, row{3, 2, 1}}) {
        TearDown();
        SetUp();
        units(1, r.c17, origin);
        units(14, r.c130, origin);
        plane_mission* m = build();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->count, 1) << "no fighters, no escort";
        EXPECT_EQ(m->flights[0]->ac_type, r.chosen);
        EXPECT_EQ(m->flights[0]->count, r.chosen == 1 ? std::min(4, r.c17) : 4);
    }
}

TEST_F(AiAirSupply, SupplyMissionIsChargedLoadedAndRegistered)
{
    std::vector<FULL_MOBILE_TYPE*> c130 = units(14, 6, origin);
    count_supply_units();
    ASSERT_EQ(origin->idle_supply_units[0], 6);
    plane_mission* m = build();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Qty_Pl_Ms, 1);
    EXPECT_EQ(Num_Missions, 1);
    EXPECT_EQ(m->vc_gen, 4);
    EXPECT_EQ(m->mis_type, 17);
    EXPECT_EQ(m->start_site, origin->site_id);
    EXPECT_EQ(changes[3], 2);
    const flight* f = m->flights[0];
    EXPECT_EQ(f->task, TASK_SUPPLY);
    EXPECT_EQ(f->master, 1);
    EXPECT_EQ(f->count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f->aircraft[i], c130[static_cast<size_t>(i)]) << "the first candidates in list order";
        EXPECT_EQ(c130[static_cast<size_t>(i)]->mission, m->number);
        EXPECT_EQ(c130[static_cast<size_t>(i)]->seat, i);
        ASSERT_NE(f->pilots[i], nullptr);
    }
    EXPECT_EQ(c130[4]->mission, -1);
    EXPECT_EQ(origin->idle_supply_units[0], 2);
    // 4 C-130 cost 4 x 20 and carry 4 x 125.
    EXPECT_EQ(origin->supply, 3000 - 80 - 500);
    EXPECT_EQ(dest->supply_missions[0], m);
    EXPECT_EQ(Total_Air_Flights, 1);
    // Timed from the clock hour + 1 by the airfield's synchronisation.
    EXPECT_EQ(f->wpt_count, 4);
    EXPECT_EQ(f->wpts[0]->action, ACT_TAKEOFF);
    EXPECT_EQ(f->wpts[3]->action, ACT_LANDING);
    EXPECT_EQ(m->start_hour, 2 * 24 + f->wpts[0]->hour);
    EXPECT_EQ(m->end_hour, 2 * 24 + f->wpts[3]->hour);
}

// Sites at the map's edges: the straight route's turning points, three
// sectors beyond each end, are held to the theatre, since the mission file's
// reader refuses a waypoint off the map.
TEST_F(AiAirSupply, RouteFromAndToTheMapsEdgesStaysInsideTheTheatre)
{
    origin->pos.x = origin->pos.y = 1;
    dest->pos.x = 398;
    dest->pos.y = 399;
    units(14, 4, origin);
    plane_mission* m = build();
    ASSERT_NE(m, nullptr);
    const flight* f = m->flights[0];
    ASSERT_EQ(f->wpt_count, 4);
    EXPECT_EQ(f->wpts[1]->x, 0);
    EXPECT_EQ(f->wpts[1]->y, 0);
    EXPECT_EQ(f->wpts[2]->x, 399);
    EXPECT_EQ(f->wpts[2]->y, 399);
    EXPECT_EQ(f->wpts[3]->x, 398);
    EXPECT_EQ(f->wpts[3]->y, 399);
}

TEST_F(AiAirSupply, FerryCarriesNothing)
{
    units(14, 4, origin);
    plane_mission* m = build(13);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->flights[0]->task, TASK_ESCORT);
    EXPECT_EQ(m->flights[0]->tgt_mission, 0);
    EXPECT_EQ(origin->supply, 3000 - 80);
    EXPECT_EQ(dest->supply_missions[0], nullptr);
}

TEST_F(AiAirSupply, EscortOnlyAwayFromDangerWithMoreThanEighteenFighters)
{
    attitude(1, 0, -1);
    struct row {
        int enemy_x;  // a hostile airbase on the origin's row
        int f16s;
        int f15s;
        bool escort;
    };
    // 59 sectors is 151 miles, 79 sectors 202 miles.
    for (const row& r : {row{159, 30, 0, false}, row{179, 19, 0, true}, row{179, 18, 0, false},
                         row{179, 10, 12, true}, row{0, 0, 0, false}}) {
        TearDown();
        SetUp();
        attitude(1, 0, -1);
        if (r.enemy_x != 0)
            airfield(1, r.enemy_x, 100, 0);
        else
            units(5, 25, origin);  // the player's type never escorts
        units(14, 4, origin);
        units(8, r.f16s, origin);
        units(7, r.f15s, origin);
        plane_mission* m = build();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->count, r.escort ? 2 : 1) << r.enemy_x << " " << r.f16s;
        if (r.escort) {
            const flight* e = m->flights[1];
            EXPECT_EQ(e->task, TASK_ESCORT);
            EXPECT_EQ(e->master, 0);
            EXPECT_EQ(e->count, 2);
            EXPECT_EQ(e->ac_type, r.f15s > r.f16s ? 7 : 8);
            EXPECT_EQ(e->wpt_count, 4);
        }
    }
}

TEST_F(AiAirSupply, ReservesByThePolicyAndRangeOverTwiceTheDistance)
{
    // 250 miles away: the Chinooks (range 450) cannot fly it twice, the
    // reserve C-130s can.
    dest->pos.x = 198;  // 98 sectors: 250 miles
    units(2, 5, origin);
    std::vector<FULL_MOBILE_TYPE*> reserve = units(14, 3, origin, UNIT_RESERVED);
    Global_Reserved_Sanctity = 2;
    EXPECT_EQ(build(), nullptr);
    EXPECT_EQ(Qty_Pl_Ms, 0);
    EXPECT_EQ(changes[3], 0);

    Global_Reserved_Sanctity = 0;
    plane_mission* m = build();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->flights[0]->ac_type, 14);
    EXPECT_EQ(m->flights[0]->count, 3) << "4 asked, 3 of the type";
    for (FULL_MOBILE_TYPE* u : reserve) {
        EXPECT_EQ(u->status, UNIT_OK);
        EXPECT_EQ(u->home_site, origin->site_id);
        EXPECT_EQ(u->owning_site, origin);
    }
}

TEST_F(AiAirSupply, UnitsWalkedKeepTheirOwnersWhenNoMissionResults)
{
    std::vector<FULL_MOBILE_TYPE*> fighters = units(8, 2, origin);
    EXPECT_EQ(fighters[0]->owning_site, nullptr);
    EXPECT_EQ(build(), nullptr);
    EXPECT_EQ(fighters[0]->owning_site, origin);
    EXPECT_EQ(fighters[1]->owning_site, origin);
}

TEST_F(AiAirSupply, OffMapOriginStartsInTheAirAndIsChargedNowhere)
{
    // A port on the theatre's edge, 127 sectors (325 miles) from the
    // destination, with two new transports.
    Target_Site* off = site(SITE_PORT, 0, 100, 0, {{TGT_QUAY, 100}}, 5000);
    off->edge = 1;
    dest->pos = pos(227, 0);
    ASSERT_EQ(create_units(off, 0, 4, 0, 2), 1);
    plane_mission* m = Create_AI_Mission(0, off, dest, 4, 17);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->start_site, dest->site_id);
    const flight* f = m->flights[0];
    EXPECT_EQ(f->ac_type, 1);
    EXPECT_EQ(f->count, 2);
    EXPECT_EQ(route_of(f), "100,0/1@7:00:00 97,1/0@7:00:00 230,3/0@7:55:00 227,0/2@8:00:00");
    EXPECT_EQ(f->cur_wpt, 1);
    EXPECT_EQ(f->pos.x, 97);
    EXPECT_EQ(f->pos.y, 1);
    // Charged and loaded at the flight's position, where no site stands.
    EXPECT_EQ(off->supply, 5000);
    EXPECT_EQ(dest->supply_missions[0], m);

    // No take-off is reserved anywhere, but the landing at the destination
    // airfield is: the next airlift there lands two minutes later.
    auto* at = static_cast<base*>(dest);
    EXPECT_EQ(plan_test::slots_of(at, m->number), "08:00/2/0");
    ASSERT_EQ(create_units(off, 0, 4, 0, 2), 1);
    plane_mission* m2 = Create_AI_Mission(0, off, dest, 4, 17);
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(route_of(m2->flights[0]), "100,0/1@7:00:00 97,1/0@7:00:00 230,3/0@7:55:00 227,0/2@8:02:00");
    EXPECT_EQ(plan_test::slots_of(at, m2->number), "08:02/2/0");
    EXPECT_EQ(at->tslot_qty, 2);
}

TEST_F(AiAirSupply, RefusedWithoutRoomOrMedium)
{
    units(14, 4, origin);
    EXPECT_EQ(Create_AI_Mission(1, origin, dest, 4, 17), nullptr);
    Num_Missions = 1000;
    EXPECT_EQ(build(), nullptr);
    Num_Missions = 0;
    for (FULL_MOBILE_TYPE* u : units(33, 80, origin))
        adjust_zone_array(u, 1);
    EXPECT_EQ(build(), nullptr);
    for (int i = 0; i < Num_Mobiles; ++i)
        if (Mobile[i]->type == 33)
            adjust_zone_array(Mobile[i], -1);
    EXPECT_EQ(Qty_Pl_Ms, 0);
    ASSERT_NE(build(), nullptr) << "room again";
}

TEST_F(AiAirSupply, FreeTransportCountOfTheOriginStopsAtZero)
{
    // Four transports taken from an origin that counts one free: the count
    // goes down to 0 and no further.
    units(14, 6, origin);
    count_supply_units();
    origin->idle_supply_units[MEDIUM_AIR] = 1;
    plane_mission* m = build();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->flights[0]->count, 4);
    EXPECT_EQ(origin->idle_supply_units[MEDIUM_AIR], 0);
}

}  // namespace
