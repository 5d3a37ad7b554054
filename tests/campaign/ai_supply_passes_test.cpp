// The ten passes of the computer's supply planning on small theatres:
// convoys near and far, ports feeding airfields, rear to front air supply,
// the ferries and the emergency airlift.
#include "campaign/ai_supply.h"
#include "campaign/ai_supply_parts.h"

#include "ai_supply_fixture.h"
#include "campaign/unit_losses.h"
#include "model/group.h"
#include "model/mission.h"
#include "model/backdoor.h"
#include "model/roads.h"
#include "model/zone.h"

namespace {

class AiSupplyPasses : public AiSupplyTest {
protected:
    void SetUp() override
    {
        AiSupplyTest::SetUp();
        for (int i = 0; i < NUM_ROAD_NODES; ++i)
            saved_route_[i] = ::route[i];
        // One road node in the south-west: every convoy's two ends share it
        // as their nearest node, so convoys go straight.
        for (int i = 0; i < NUM_ROAD_NODES; ++i) {
            node_type n;
            n.index = i;
            n.x = i == 0 ? 100 : 399;
            n.y = i == 0 ? 100 : 399;
            ::route[i] = n;
        }
    }

    void TearDown() override
    {
        for (int i = 0; i < NUM_ROAD_NODES; ++i)
            ::route[i] = saved_route_[i];
        AiSupplyTest::TearDown();
    }

    // A site with supply to spare (surplus level 100).
    Target_Site* giver(int kind, int x, int y, int supply = 3000)
    {
        Target_Site* s = kind == SITE_AIRFIELD ? airfield(0, x, y, supply) : site(kind, 0, x, y, {}, supply);
        s->surplus_level = kind == SITE_PORT ? 650 : 100;
        return s;
    }

    Target_Site* needy(int kind, int x, int y)
    {
        Target_Site* s = kind == SITE_AIRFIELD ? airfield(0, x, y, 100) : site(kind, 0, x, y, {}, 10);
        s->needs_supply = 1;
        s->surplus_level = 1000;
        return s;
    }

    // The missions of the medium and type, as "start->destination" sector
    // pairs of their first member.
    static std::vector<std::string> made(int medium, int type)
    {
        std::vector<std::string> out;
        auto add = [&out](const FULL_WYPT_TYPE* a, const Target_Site* d) {
            out.push_back(std::to_string(a->x) + "," + std::to_string(a->y) + "->" +
                          (d ? std::to_string(d->pos.x) + "," + std::to_string(d->pos.y) : std::string("none")));
        };
        if (medium == MEDIUM_AIR) {
            for (int i = 0; i < Qty_Pl_Ms; ++i)
                if (plane_miss[i]->mis_type == type)
                    add(plane_miss[i]->flights[0]->wpts[0], plane_miss[i]->flights[0]->get_dest_site());
        } else {
            for (int i = 0; i < Qty_Gr_Ms; ++i)
                if (ground_miss[i]->mis_type == type)
                    add(ground_miss[i]->groups[0]->wpts[0], ground_miss[i]->groups[0]->get_dest_site());
        }
        return out;
    }

    static std::vector<std::string> ferries() { return made(MEDIUM_AIR, 13); }

    using strings = std::vector<std::string>;

private:
    node_type saved_route_[NUM_ROAD_NODES];
};

TEST_F(AiSupplyPasses, ConvoysNearerThanSixtyThenTwoHundred)
{
    // 59 miles (23, 2 sectors) and 60 miles (23, 5) from the depot.
    Target_Site* depot = giver(SITE_TOWN, 100, 100);
    Target_Site* d59 = needy(SITE_DUMP, 123, 102);
    needy(SITE_DUMP, 123, 105);
    units(49, 1, depot);
    count_supply_units();
    gen_AI_sply_mssns(0);
    EXPECT_EQ(made(MEDIUM_GROUND, 17), strings{"100,100->123,102"});
    EXPECT_EQ(backdoor & BACKDOOR_SUPPLY_BUILD, 0);
    EXPECT_EQ(d59->being_supplied(), 1);
}

TEST_F(AiSupplyPasses, SiteExpectingTwoSupplyMissionsGetsNoConvoy)
{
    Target_Site* depot = giver(SITE_TOWN, 100, 100);
    Target_Site* d59 = needy(SITE_DUMP, 123, 102);
    needy(SITE_DUMP, 123, 105);
    plane_mission* a = air_mission(50);
    plane_mission* b = air_mission(51);
    d59->supply_missions[3] = a;
    d59->supply_missions[7] = b;
    units(49, 1, depot);
    count_supply_units();
    gen_AI_sply_mssns(0);
    // The farther dump is served by the wider pass.
    EXPECT_EQ(made(MEDIUM_GROUND, 17), strings{"100,100->123,105"});
}

// Two convoys are on their way to the needy dump, one of them with no
// living truck (all destroyed in the sortie). Once the turn has released
// what the destroyed one held, the dump expects one supply mission, and the
// first pass sends it another convoy.
TEST_F(AiSupplyPasses, ADumpAwaitingAConvoyOfNoLivingTruckGetsAnotherConvoy)
{
    Target_Site* depot = giver(SITE_TOWN, 100, 100);
    Target_Site* dump = needy(SITE_DUMP, 123, 102);
    std::vector<ground_mission*> on_way;
    for (const int status : {UNIT_OK, UNIT_DEAD}) {
        ground_mission* m = group_mission(60 + static_cast<int>(on_way.size()), 1, ground_miss, Qty_Gr_Ms);
        m->mis_type = 17;
        group* g = m->groups[0];
        g->task = TASK_SUPPLY;
        g->unit_type = 49;
        route(g, {at(depot), at(dump, ACT_UNLOAD)});
        FULL_MOBILE_TYPE* u = unit_of(49, 0, depot, status, m->number);
        u->index = 0;
        u->group = g;
        g->units[0] = u;
        g->count = 1;
        mark_dest_site(g);
        on_way.push_back(m);
    }
    ASSERT_EQ(dump->being_supplied(), 2);
    units(49, 1, depot);
    release_missions_of_no_living_unit();
    EXPECT_EQ(dump->being_supplied(), 1);
    count_supply_units();
    gen_AI_sply_mssns(0);
    EXPECT_EQ(made(MEDIUM_GROUND, 17), (strings{"100,100->123,102", "100,100->123,102", "100,100->123,102"}));
    EXPECT_EQ(dump->being_supplied(), 2);
    EXPECT_EQ(Qty_Gr_Ms, 3);
    EXPECT_EQ(ground_miss[0], on_way[0]);
    EXPECT_EQ(ground_miss[1], on_way[1]);
}

TEST_F(AiSupplyPasses, ConvoyTakesOnlyUnitsAtTheCentreOfItsStart)
{
    Target_Site* depot = giver(SITE_TOWN, 100, 100);
    needy(SITE_DUMP, 123, 102);
    FULL_MOBILE_TYPE* truck = unit_of(49, 0, depot);
    truck->pilot.pos.x = 101;  // owned by the depot, not at its centre
    count_supply_units();
    ASSERT_EQ(depot->idle_supply_units[MEDIUM_GROUND], 1);
    gen_AI_sply_mssns(0);
    EXPECT_TRUE(made(MEDIUM_GROUND, 17).empty());
    EXPECT_EQ(backdoor & BACKDOOR_SUPPLY_BUILD, 0);
}

TEST_F(AiSupplyPasses, PortsChooseTheirAirfieldAndRoles)
{
    attitude(1, 0, -1);
    Target_Site* port = giver(SITE_PORT, 100, 100, 5000);
    Target_Site* letnyaya = giver(SITE_PORT, 300, 300, 5000);
    std::snprintf(letnyaya->name, sizeof letnyaya->name, "Letnyaya Bay");
    Target_Site* visby = airfield(0, 101, 101, 0, "Visby North");
    Target_Site* full = airfield(0, 102, 100, 0, "FULL");
    Target_Site* brim = airfield(0, 104, 100, 0, "BRIM");
    Target_Site* far = airfield(0, 110, 100, 0, "FAR");
    for (Target_Site* a : {visby, full, brim, far})
        a->capacity = 100;
    full->supply = 96;  // 0.96 of its capacity
    brim->supply = 95;  // exactly 0.95
    airfield(1, 182, 100, 0);  // 199 miles from BRIM
    units(49, 2, port);
    count_supply_units();
    gen_AI_sply_mssns(0);
    EXPECT_EQ(port->sply_missions_allowed, 0);
    EXPECT_EQ(letnyaya->sply_missions_allowed, 3);
    EXPECT_EQ(brim->sply_missions_allowed, 2) << "a hostile airbase 199 away";
    for (Target_Site* a : {visby, full, far})
        EXPECT_EQ(a->sply_missions_allowed, 2) << a->name << ": no port chose it";
    // Two trucks from the port to BRIM: 650 a truck, 5 each to run.
    EXPECT_EQ(made(MEDIUM_GROUND, 17), strings{"100,100->104,100"});
    EXPECT_EQ(port->supply, 5000 - 2 * 650 - 2 * 5);

    // 200 miles from the danger, the port's airfield is a rear one.
    TearDown();
    SetUp();
    attitude(1, 0, -1);
    giver(SITE_PORT, 100, 100, 5000);
    Target_Site* rear = airfield(0, 104, 100, 0, "REAR");
    rear->capacity = 100;
    airfield(1, 183, 100, 0);
    gen_AI_sply_mssns(0);
    EXPECT_EQ(rear->sply_missions_allowed, 1);
}

TEST_F(AiSupplyPasses, RearAirfieldSuppliesTheFront)
{
    giver(SITE_PORT, 100, 100, 5000);
    Target_Site* rear = giver(SITE_AIRFIELD, 104, 100, 3000);
    rear->capacity = 3400;
    Target_Site* front = needy(SITE_AIRFIELD, 160, 100);
    front->capacity = 3400;
    front->supply = 3300;  // no port chooses it
    units(14, 4, rear);
    count_supply_units();
    gen_AI_sply_mssns(0);
    EXPECT_EQ(rear->sply_missions_allowed, 1);
    EXPECT_EQ(front->sply_missions_allowed, 2);
    EXPECT_EQ(made(MEDIUM_AIR, 17), strings{"104,100->160,100"});
    EXPECT_EQ(rear->supply, 3000 - 4 * 20 - 4 * 125);
    EXPECT_TRUE(ferries().empty());
}

TEST_F(AiSupplyPasses, RearSuppliesTheFirstFrontExpectingFewerThanTwoByAir)
{
    // A rear airfield with transports for one mission, and two needy front
    // airfields: the first in the list already expects supply.
    struct row {
        const char* what;
        int expected;
        int medium;
        const char* served;
    };
    for (const row& r : {row{"one by air", 1, MEDIUM_AIR, "104,100->160,100"},
                         row{"two by air", 2, MEDIUM_AIR, "104,100->160,140"},
                         row{"two by road", 2, MEDIUM_GROUND, "104,100->160,100"}}) {
        TearDown();
        SetUp();
        giver(SITE_PORT, 100, 100, 5000);
        Target_Site* rear = giver(SITE_AIRFIELD, 104, 100, 3000);
        rear->capacity = 3400;
        Target_Site* first = needy(SITE_AIRFIELD, 160, 100);
        Target_Site* second = needy(SITE_AIRFIELD, 160, 140);
        for (Target_Site* f : {first, second}) {
            f->capacity = 3400;
            f->supply = 3300;  // no port chooses them
        }
        for (int k = 0; k < r.expected; ++k) {
            plane_mission* m = air_mission(50 + k);
            m->medium = r.medium;
            first->supply_missions[k] = m;
        }
        units(14, 4, rear);
        count_supply_units();
        gen_AI_sply_mssns(0);
        EXPECT_EQ(made(MEDIUM_AIR, 17), strings{r.served}) << r.what;
    }
}

TEST_F(AiSupplyPasses, FrontAirfieldFerriesToEveryRearInThreePasses)
{
    giver(SITE_PORT, 100, 100, 5000);
    giver(SITE_PORT, 200, 200, 5000);
    Target_Site* r1 = airfield(0, 104, 100, 0, "R1");
    Target_Site* r2 = airfield(0, 204, 200, 0, "R2");
    for (Target_Site* r : {r1, r2})
        r->capacity = 3400;
    Target_Site* front = airfield(0, 150, 150, 3000, "FRONT");
    front->capacity = 3400;
    front->supply = 3300;
    units(14, 40, front);
    count_supply_units();
    gen_AI_sply_mssns(0);
    EXPECT_EQ(ferries(), (strings{"150,150->104,100", "150,150->204,200", "150,150->104,100", "150,150->204,200",
                                  "150,150->104,100", "150,150->204,200"}));
    EXPECT_EQ(front->idle_supply_units[MEDIUM_AIR], 40 - 24);
    EXPECT_EQ(r1->supply_missions[0], nullptr) << "a ferry registers nowhere";
}

TEST_F(AiSupplyPasses, EmergencyAirliftFromTheNearestOffMapBase)
{
    attitude(1, 0, -1);
    Target_Site* far_edge = site(SITE_PORT, 0, 399, 100, {}, 9000);
    far_edge->edge = 1;
    Target_Site* edge = site(SITE_PORT, 0, 100, 0, {}, 9000);
    edge->edge = 1;
    Target_Site* threatened = needy(SITE_AIRFIELD, 100, 60);
    threatened->supply = 299;
    threatened->capacity = 0;  // no port chooses it
    airfield(1, 168, 60, 0);   // 174 miles
    EXPECT_EQ(closest_friendly_offsite(threatened), edge);
    gen_AI_sply_mssns(0);
    EXPECT_EQ(made(MEDIUM_AIR, 17), strings{"100,0->100,60"});
    ASSERT_EQ(Num_Mobiles, 2);
    EXPECT_EQ(Mobile[0]->type, 1);
    EXPECT_EQ(Mobile[0]->mission, plane_miss[0]->number);
    EXPECT_EQ(threatened->being_supplied(MEDIUM_AIR), 1);

    for (int supply : {300, -1}) {
        TearDown();
        SetUp();
        attitude(1, 0, -1);
        if (supply == -1) {
            supply = 299;
        } else {
            Target_Site* e = site(SITE_PORT, 0, 100, 0, {}, 9000);
            e->edge = 1;
        }
        Target_Site* t = needy(SITE_AIRFIELD, 100, 60);
        t->supply = supply;
        t->capacity = 0;
        airfield(1, 168, 60, 0);
        gen_AI_sply_mssns(0);
        EXPECT_EQ(Num_Mobiles, 0) << supply;
        EXPECT_EQ(Qty_Pl_Ms, 0) << supply;
    }
}

TEST_F(AiSupplyPasses, FailedAirliftTakesBackItsTransports)
{
    // Two threatened airfields fed from one edge; the transports (range 400
    // here) can make the round trip to the near one only.
    const int kept_range = AC[1].range_max;
    AC[1].range_max = 400;
    attitude(1, 0, -1);
    Target_Site* edge = site(SITE_PORT, 0, 100, 0, {}, 9000);
    edge->edge = 1;
    Target_Site* far = needy(SITE_AIRFIELD, 100, 120);  // 307 miles: 614 there and back
    Target_Site* near = needy(SITE_AIRFIELD, 100, 60);  // 154 miles: 308
    for (Target_Site* t : {far, near}) {
        t->supply = 299;
        t->capacity = 0;
    }
    airfield(1, 130, 90, 0);
    gen_AI_sply_mssns(0);
    // The far one's airlift failed and left nothing; the near one's took
    // only the two transports made for it.
    EXPECT_EQ(made(MEDIUM_AIR, 17), strings{"100,0->100,60"});
    ASSERT_EQ(Num_Mobiles, 2);
    EXPECT_EQ(plane_miss[0]->flights[0]->count, 2);
    for (int i = 0; i < Num_Mobiles; ++i)
        EXPECT_EQ(Mobile[i]->mission, plane_miss[0]->number);

    // Turn after turn, a failing airlift adds nothing.
    TearDown();
    SetUp();
    attitude(1, 0, -1);
    Target_Site* e = site(SITE_PORT, 0, 100, 0, {}, 9000);
    e->edge = 1;
    Target_Site* t = needy(SITE_AIRFIELD, 100, 120);
    t->supply = 299;
    t->capacity = 0;
    airfield(1, 130, 90, 0);
    for (int turn = 0; turn < 3; ++turn) {
        gen_AI_sply_mssns(0);
        EXPECT_EQ(Num_Mobiles, 0) << turn;
        EXPECT_EQ(Qty_Pl_Ms, 0) << turn;
    }
    AC[1].range_max = kept_range;
}

TEST_F(AiSupplyPasses, AirliftNeverFromAnEnemyOffMapSite)
{
    attitude(1, 0, -1);
    Target_Site* enemy_edge = site(SITE_PORT, 1, 100, 30, {}, 9000);  // nearer than NATO's own edge
    enemy_edge->edge = 1;
    Target_Site* own_edge = site(SITE_PORT, 0, 100, 0, {}, 9000);
    own_edge->edge = 1;
    Target_Site* t = needy(SITE_AIRFIELD, 100, 60);
    t->supply = 299;
    t->capacity = 0;
    airfield(1, 168, 60, 0);
    EXPECT_EQ(closest_friendly_offsite(t), own_edge);
    gen_AI_sply_mssns(0);
    EXPECT_EQ(made(MEDIUM_AIR, 17), strings{"100,0->100,60"});

    // With only the enemy's edge, nothing is made anywhere.
    TearDown();
    SetUp();
    attitude(1, 0, -1);
    site(SITE_PORT, 1, 100, 30, {}, 9000)->edge = 1;
    Target_Site* alone = needy(SITE_AIRFIELD, 100, 60);
    alone->supply = 299;
    alone->capacity = 0;
    airfield(1, 168, 60, 0);
    EXPECT_EQ(closest_friendly_offsite(alone), nullptr);
    gen_AI_sply_mssns(0);
    EXPECT_EQ(Num_Mobiles, 0);
    EXPECT_EQ(Qty_Pl_Ms, 0);
}

// ---- The three limits of 500 missions a turn ------------------------------

TEST_F(AiSupplyPasses, FiveHundredConvoysATurn)
{
    // 501 ports with one truck each feed one airfield: the 501st sends none.
    Target_Site* field = airfield(0, 104, 100, 0, "FIELD");
    field->capacity = 3400;
    for (int i = 0; i < 501; ++i)
        units(49, 1, giver(SITE_PORT, 20 + 8 * (i % 23), 20 + 8 * (i / 23)));
    count_supply_units();
    gen_AI_sply_mssns(0);
    EXPECT_EQ(made(MEDIUM_GROUND, 17).size(), 500u);
    EXPECT_EQ(Mobile[500]->mission, -1) << "the last port's truck stays";
}

TEST_F(AiSupplyPasses, FiveHundredConvoysATurnAlsoForTheNeedySitesNearby)
{
    // 251 needy dumps, each with two depots of one truck nearby: 502
    // convoys could go in the first pass, the 501st and 502nd do not, nor in
    // the wider pass.
    std::vector<Target_Site*> dumps;
    for (int c = 0; c < 251; ++c) {
        const int x = 10 + 24 * (c % 16), y = 10 + 24 * (c / 16);
        dumps.push_back(needy(SITE_DUMP, x, y));
        units(49, 1, giver(SITE_TOWN, x + 3, y));
        units(49, 1, giver(SITE_TOWN, x, y + 3));
    }
    count_supply_units();
    gen_AI_sply_mssns(0);
    EXPECT_EQ(made(MEDIUM_GROUND, 17).size(), 500u);
    EXPECT_EQ(dumps[249]->being_supplied(), 2);
    EXPECT_EQ(dumps[250]->being_supplied(), 0);
}

TEST_F(AiSupplyPasses, FiveHundredFerryRequestsATurn)
{
    // One front airfield that can fly a ferry, then 499 whose zone has no
    // room for one: their requests fail but count. The first front's request
    // of the second pass would be the 501st.
    giver(SITE_PORT, 100, 100, 5000);
    Target_Site* rear = airfield(0, 104, 100, 0, "REAR");
    rear->capacity = 3400;
    Target_Site* front = airfield(0, 150, 150, 0, "FRONT");
    units(14, 8, front);
    for (int i = 0; i < 499; ++i) {
        Target_Site* f = airfield(0, 250 + 4 * (i % 25), 250 + 4 * (i / 25), 0, "FULL");
        units(14, 1, f);
        int row = 0, col = 0;
        get_zone(f->pos, &row, &col);
        zone_array[row][col] = 80;
    }
    count_supply_units();
    gen_AI_sply_mssns(0);
    EXPECT_EQ(rear->sply_missions_allowed, 1);
    EXPECT_EQ(ferries(), strings{"150,150->104,100"});
    EXPECT_EQ(front->idle_supply_units[MEDIUM_AIR], 4);
}

TEST_F(AiSupplyPasses, FiveHundredEmergencyAirliftsATurn)
{
    // 501 threatened airfields around a hostile airbase, all fed from one
    // edge with room for every mission: the 501st gets nothing.
    const int kept_range = AC[1].range_max;
    AC[1].range_max = 5000;
    attitude(1, 0, -1);
    Target_Site* edge = site(SITE_PORT, 0, 200, 0, {}, 9000);
    edge->edge = 1;
    int row = 0, col = 0;
    get_zone(edge->pos, &row, &col);
    zone_array[row][col] = -1000000;
    airfield(1, 200, 200, 0);
    std::vector<Target_Site*> fields;
    for (int i = 0; i < 501; ++i) {
        Target_Site* t = needy(SITE_AIRFIELD, 160 + 3 * (i % 28), 160 + 3 * (i / 28));
        t->supply = 299;
        t->capacity = 0;
        fields.push_back(t);
    }
    gen_AI_sply_mssns(0);
    EXPECT_EQ(made(MEDIUM_AIR, 17).size(), 500u);
    EXPECT_EQ(Num_Mobiles, 1000);
    EXPECT_EQ(fields[499]->being_supplied(MEDIUM_AIR), 1);
    EXPECT_EQ(fields[500]->being_supplied(MEDIUM_AIR), 0);
    AC[1].range_max = kept_range;
}

}  // namespace
