// Growing existing missions: the unit finders at a base and near a point,
// another flight or aircraft for an air mission, another sea or ground
// group, and ground forces taken away from a place.
#include "planning/add_flights.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/mission_file.h"
#include "model/mission_rows.h"
#include "model/supply_fixture.h"
#include "model/supply_ledger.h"
#include "model/time_distance.h"
#include "planning/route_edit.h"
#include "kit/msgbox.h"
#include "support/campaign_dump.h"

namespace {

// The supply theatre in campaign mode, with the built-in tables, the
// campaign clock at 08:00 and every message box recorded.
class AddTest : public SupplyTest {
protected:
    void SetUp() override
    {
        SupplyTest::SetUp();
        plan_test::fill_builtin_tables();
        Global_Mode = 1;
        Global_Reserved_Sanctity = 0;
        world_status_conf[0] = 1;
        world_status_conf[1] = 8;
        box_record = &boxes;
        for (int& c : changes)
            c = 0;
    }
    void TearDown() override
    {
        box_record = nullptr;
        SupplyTest::TearDown();
    }

    // An empty plan again, in campaign mode at 08:00 of day 1.
    static void fresh()
    {
        plan_test::clear_test_plan();
        Global_Mode = 1;
        world_status_conf[0] = 1;
        world_status_conf[1] = 8;
    }

    // A unit of the type based at (and standing in) the base's sector.
    FULL_MOBILE_TYPE* based(int type, int side, const Target_Site* b, int status = UNIT_OK)
    {
        FULL_MOBILE_TYPE* u = unit_of(type, side, b, status);
        u->home_site = static_cast<int8_t>(b->site_id);
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "Crew %d", Num_Mobiles - 1);
        return u;
    }

    plane_mission* air(int number, int side, int mis_type, const Target_Site* start)
    {
        plane_mission* m = air_mission(number);
        m->allegiance = side;
        m->mis_type = mis_type;
        m->start_site = start != nullptr ? start->site_id : -1;
        ++Num_Missions;
        return m;
    }

    // Flight of a mission with a route; the take-off at the mission's base.
    flight* flight_of(plane_mission* m, int task, int type, int count,
                      std::initializer_list<FULL_WYPT_TYPE> wpts)
    {
        const int k = m->count;
        m->create_new_flight();
        flight* f = m->flights[k];
        f->task = task;
        f->ac_type = type;
        f->count = count;
        f->allegiance = m->allegiance;
        f->home_base = m->start_site;
        if (wpts.size() > 0)
            f->pos = THR_POS_TYPE{wpts.begin()->x, wpts.begin()->y, 0, 0, 0, 0};
        route(f, wpts);
        return f;
    }

    template <class M>
    group* group_of(M* m, int type, int count, std::initializer_list<FULL_WYPT_TYPE> wpts)
    {
        const int k = m->count;
        m->create_new_group();
        group* g = m->groups[k];
        g->unit_type = type;
        g->count = count;
        g->allegiance = m->allegiance;
        g->Airbase_Number = m->start_site;
        if (wpts.size() > 0)
            g->pos = THR_POS_TYPE{wpts.begin()->x, wpts.begin()->y, 0, 0, 0, 0};
        route(g, wpts);
        return g;
    }

    static int zone_at(int x, int y)
    {
        THR_POS_TYPE p;
        p.x = x;
        p.y = y;
        int r = 0, c = 0;
        get_zone(p, &r, &c);
        return zone_array[r][c];
    }
    static void set_zone(int x, int y, int weight)
    {
        THR_POS_TYPE p;
        p.x = x;
        p.y = y;
        int r = 0, c = 0;
        get_zone(p, &r, &c);
        zone_array[r][c] = weight;
    }

    // Everything a refused request must leave as it was: the plan dump, the
    // reservations, the zones, the rows and the change counters.
    static std::string state()
    {
        std::string s = test_support::campaign_dump();
        for (int i = 0; i < airbase_qty; ++i)
            for (int k = 0; k < Airbase[i]->tslot_qty; ++k) {
                const TIMESLOT_TYPE& t = *Airbase[i]->tslots[k];
                s += "slot " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + " m" +
                     std::to_string(t.mission) + "/" + std::to_string(t.index) + "\n";
            }
        for (int i = 0; i < port_qty; ++i)
            s += "port slots " + std::to_string(Port[i]->tslot_qty) + "\n";
        for (auto& row : zone_array)
            for (int v : row)
                s += std::to_string(v) + ",";
        s += "\nrows " + std::to_string(Total_Air_Flights) + "/" + std::to_string(Total_Sea_Groups) + "/" +
             std::to_string(Total_Grd_Groups);
        for (int c : changes)
            s += " " + std::to_string(c);
        for (dblink* d = mis_start; d != nullptr; d = d->next) {
            auto* m = static_cast<mission*>(d);
            if (auto* pm = dynamic_cast<plane_mission*>(m)) {
                s += " partner=" + std::to_string(pm->partner_mission);
                for (int i = 0; i < pm->count; ++i)
                    for (auto* p : pm->flights[i]->pilots)
                        s += p != nullptr ? std::string(" pil:") + p->name : std::string();
            }
        }
        return s;
    }

    std::vector<shown_box> boxes;
};

// ---- taking one unit ---------------------------------------------------------------------

TEST_F(AddTest, AtBaseTakesTheFirstFreeUnitBasedThere)
{
    Target_Site* b = site(SITE_AIRFIELD, 0, 100, 200);
    Target_Site* other = site(SITE_AIRFIELD, 0, 300, 200);
    based(5, 1, b);                        // other side
    based(6, 0, b);                        // other type
    based(5, 0, other);                    // based elsewhere
    based(5, 0, b, UNIT_DEAD);             // dead
    based(5, 0, b)->mission = 3;           // already taken
    FULL_MOBILE_TYPE* want = based(5, 0, b);
    based(5, 0, b);                        // later in the pool

    FULL_MOBILE_TYPE* got = nullptr;
    ASSERT_EQ(avail_at_base(5, 0, b->site_id, 4, 2, 1, &got), 1);
    EXPECT_EQ(got, want);
    EXPECT_EQ(want->mission, 4);
    EXPECT_EQ(want->index, 2);
    EXPECT_EQ(want->seat, 1);
    EXPECT_EQ(zone_at(100, 200), 1);
}

TEST_F(AddTest, AtBaseTakesAReserveStandingThereByThePolicy)
{
    for (int policy : {0, 1, 2}) {
        SCOPED_TRACE(policy);
        fresh();
        Global_Reserved_Sanctity = policy;
        Target_Site* b = site(SITE_AIRFIELD, 0, 100, 200);
        Target_Site* away = site(SITE_AIRFIELD, 0, 300, 200);
        based(5, 0, away, UNIT_RESERVED);  // a reserve elsewhere
        FULL_MOBILE_TYPE* reserve = unit_of(5, 0, b, UNIT_RESERVED);
        reserve->home_site = static_cast<int8_t>(away->site_id);

        FULL_MOBILE_TYPE* got = nullptr;
        const int r = avail_at_base(5, 0, b->site_id, 4, 0, 0, &got);
        if (policy == 2) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(reserve->mission, -1);
            EXPECT_EQ(reserve->status, UNIT_RESERVED);
            EXPECT_EQ(zone_at(100, 200), 0);
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(got, reserve);
            EXPECT_EQ(reserve->status, UNIT_OK);
            EXPECT_EQ(reserve->home_site, b->site_id);
            EXPECT_EQ(reserve->mission, 4);
        }
    }
}

TEST_F(AddTest, ATransportTakenLowersItsSitesIdleSupplyUnits)
{
    Target_Site* port = site(SITE_PORT, 0, 50, 60);
    port->idle_supply_units[MEDIUM_SEA] = 1;
    FULL_MOBILE_TYPE* a = based(36, 0, port);
    FULL_MOBILE_TYPE* b = based(36, 0, port);
    a->owning_site = port;
    b->owning_site = port;
    FULL_MOBILE_TYPE* got = nullptr;
    ASSERT_EQ(avail_at_base(36, 0, port->site_id, 1, 0, 0, &got), 1);
    EXPECT_EQ(got, a);
    EXPECT_EQ(port->idle_supply_units[MEDIUM_SEA], 0);
    ASSERT_EQ(avail_at_base(36, 0, port->site_id, 1, 1, 0, &got), 1);
    EXPECT_EQ(got, b);
    EXPECT_EQ(port->idle_supply_units[MEDIUM_SEA], 0);  // never below 0
}

TEST_F(AddTest, SimulatorModeFindersTakeNothing)
{
    Global_Mode = 2;
    Target_Site* b = site(SITE_AIRFIELD, 0, 100, 200);
    FULL_MOBILE_TYPE* u = based(5, 0, b);
    FULL_MOBILE_TYPE* got = nullptr;
    EXPECT_EQ(avail_at_base(9, 3, 77, 1, 0, 0, &got), 1);
    EXPECT_EQ(avail_in_area(62, 1, coord{0, 0}, 1, 0, 0, &got), 1);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(u->mission, -1);
}

TEST_F(AddTest, InAreaReachesThreeSectorsEachWayAndTheReservesByPolicy)
{
    struct row {
        int dx, dy, status, policy;
        bool found;
    } rows[] = {
        {3, 3, UNIT_OK, 0, true},    {-3, -3, UNIT_OK, 0, true},  {4, 0, UNIT_OK, 0, false},
        {0, -4, UNIT_OK, 0, false},  {3, 3, UNIT_RESERVED, 0, true}, {0, 0, UNIT_RESERVED, 1, true},
        {0, 0, UNIT_RESERVED, 2, false}, {0, 0, UNIT_DEAD, 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.dx << "," << r.dy << " status " << r.status << " policy " << r.policy);
        fresh();
        Global_Reserved_Sanctity = r.policy;
        FULL_MOBILE_TYPE* u = unit(MEDIUM_GROUND);
        u->type = 62;
        u->allegiance = 1;
        u->status = r.status;
        u->pilot.pos.x = 200 + r.dx;
        u->pilot.pos.y = 100 + r.dy;
        FULL_MOBILE_TYPE* got = nullptr;
        EXPECT_EQ(avail_in_area(62, 1, coord{200, 100}, 5, 1, 0, &got), r.found ? 1 : 0);
        EXPECT_EQ(got, r.found ? u : nullptr);
        EXPECT_EQ(u->mission, r.found ? 5 : -1);
        if (r.found) {
            EXPECT_EQ(u->status, UNIT_OK);
        }
    }
}

// ---- add_air_flight ----------------------------------------------------------------------

TEST_F(AddTest, AirFlightCopiesTheLastRouteTwoMinutesLater)
{
    Global_Mode = 2;
    base* b = static_cast<base*>(site(SITE_AIRFIELD, 0, 100, 200));
    plane_mission* m = air(0, 0, 3, b);
    flight* p = flight_of(m, 2, 7, 4,
                          {wp(100, 200, 0, 1, 9, 59), wp(150, 250, 80, 3, 10, 30), wp(160, 260, 90, 8, 10, 58),
                           wp(170, 270, 40, 0, 11, 0), wp(100, 200, 0, 2, 11, 58)});
    p->cur_wpt = 2;
    // Another mission's take-off holds 10:01 at the airbase.
    b->Add_Timeslot(timeslot_at(1, hms(10, 1), 1, 3, 7, 0));
    GAM_Subscript = 0;

    ASSERT_EQ(add_air_flight(), 1);
    ASSERT_EQ(m->count, 2);
    flight* f = m->flights[1];
    EXPECT_EQ(f->ac_type, 5);  // NATO's first type
    EXPECT_EQ(f->count, 1);
    EXPECT_EQ(f->task, 0);
    EXPECT_EQ(f->cur_wpt, 2);
    EXPECT_EQ(f->route_arg1, 1);
    EXPECT_EQ(f->tgt_area_type, -1);
    ASSERT_EQ(f->wpt_count, 5);
    EXPECT_EQ(wpt_seconds(f->wpts[0]), hms(10, 3));  // 10:01 held: settled two minutes on
    EXPECT_EQ(f->wpts[0]->action, 1);
    EXPECT_EQ(f->wpts[1]->alt, 10);
    EXPECT_EQ(f->wpts[1]->action, 0);
    EXPECT_EQ(f->wpts[2]->alt, 10);
    EXPECT_EQ(f->wpts[2]->action, 0);
    // The route follows its take-off's further two minutes.
    EXPECT_EQ(wpt_seconds(f->wpts[1]), hms(10, 34));
    EXPECT_EQ(wpt_seconds(f->wpts[2]), hms(11, 2));
    EXPECT_EQ(f->wpts[3]->alt, 40);
    EXPECT_EQ(wpt_seconds(f->wpts[4]), hms(12, 2));
    EXPECT_EQ(f->wpts[4]->action, 2);
    EXPECT_EQ(plan_test::slots_of(b, 0), "10:03/1/1 12:02/2/1");
    ASSERT_NE(f->pilots[0], nullptr);
    EXPECT_STREQ(f->pilots[0]->name, "trovlen");
    EXPECT_EQ(Total_Air_Flights, 1);
    EXPECT_EQ(air_mssns[0]->flt, f);
    EXPECT_EQ(changes[4], 1);
}

TEST_F(AddTest, AirFlightShortRouteAndMidnight)
{
    Global_Mode = 2;
    world_status_conf[1] = 20;
    base* b = static_cast<base*>(site(SITE_AIRFIELD, 3, 100, 200));
    plane_mission* m = air(0, 3, 3, b);
    FULL_WYPT_TYPE first = wp(100, 200, 0, 1, 23, 59);
    first.reserved1 = 7;
    first.reserved2 = 8;
    flight_of(m, 0, 9, 2, {first, wp(120, 220, 0, 2, 23, 30)})->cur_wpt = 1;
    GAM_Subscript = 0;
    ASSERT_EQ(add_air_flight(), 1);
    flight* f = m->flights[1];
    EXPECT_EQ(f->ac_type, 9);  // Finland's first type
    ASSERT_EQ(f->wpt_count, 1);
    EXPECT_EQ(f->cur_wpt, 0);  // the staging waypoint 1 is not on the copy
    EXPECT_EQ(f->wpts[0]->reserved1, 0);
    EXPECT_EQ(f->wpts[0]->reserved2, 0);
    EXPECT_EQ(wpt_seconds(f->wpts[0]), hms(23, 59));  // a short route's waypoint is not moved

    // With three waypoints the take-off and landing from 23:59 become 00:01
    // of the next day, on the routes' clock, and are reserved on that day.
    plane_mission* m2 = air(1, 3, 3, b);
    flight_of(m2, 0, 9, 2, {first, wp(120, 220, 0, 0, 23, 40), wp(100, 200, 0, 2, 23, 59)});
    GAM_Subscript = 1;
    ASSERT_EQ(add_air_flight(), 1);
    EXPECT_EQ(wpt_seconds(m2->flights[1]->wpts[0]), hms(24, 1));
    EXPECT_EQ(wpt_seconds(m2->flights[1]->wpts[2]), hms(24, 3));  // 120 s after the take-off
    std::string held;
    for (int i = 0; i < b->tslot_qty; ++i)
        if (b->tslots[i]->mission == 1)
            held += std::to_string(b->tslots[i]->day) + "/" + std::to_string(b->tslots[i]->hour) + ":" +
                    std::to_string(b->tslots[i]->minute) + " ";
    EXPECT_EQ(held, std::to_string(world_status_conf[0] + 1) + "/0:1 " + std::to_string(world_status_conf[0] + 1) +
                        "/0:3 ");
}

// Day 1, 16:00: every take-off and landing of a copied flight is reserved
// on its own day where it happens. A patrol landing at 01:46 of the next
// day (kept as an hour of that day) gives a copy landing at 01:48, reserved
// on day 2 and kept off another mission's minute there; a ferry's copy
// lands at the ferry's destination, and is reserved there.
TEST_F(AddTest, AirFlightCopyIsReservedWhereAndWhenItLands)
{
    Global_Mode = 2;
    world_status_conf[1] = 16;
    base* b = static_cast<base*>(site(SITE_AIRFIELD, 0, 100, 200));
    base* c = static_cast<base*>(site(SITE_AIRFIELD, 0, 160, 260));
    struct Case {
        const char* what;
        int mis_type;
        FULL_WYPT_TYPE landing;
        long busy;  // another mission's landing at the base landed at, -1 none
        base* lands_at;
        long takeoff, landed;
        const char* held;  // at the base landed at: "day/hh:mm/action"
    };
    const Case cases[] = {
        {"patrol past midnight", 6, wp(100, 200, 0, 2, 1, 46), -1, b, hms(18, 2), hms(1, 48), "1/18:02/1 2/01:48/2"},
        {"the next day's minute taken", 6, wp(100, 200, 0, 2, 1, 46), hms(25, 48), b, hms(18, 2), hms(1, 50),
         "1/18:02/1 2/01:50/2"},
        {"ferry", 13, wp(160, 260, 0, 2, 19, 30), -1, c, hms(18, 2), hms(19, 32), "1/19:32/2"},
    };
    for (const Case& k : cases) {
        for (base* x : {b, c})
            while (x->tslot_qty > 0)
                x->Delete_Timeslot(0);
        if (k.busy >= 0)
            k.lands_at->Add_Timeslot(timeslot_at(1, k.busy, 2, 4, 9, 0));
        plane_mission* m = air(Qty_Pl_Ms, 0, k.mis_type, b);
        flight_of(m, 5, 4, 1, {wp(100, 200, 0, 1, 18, 0), wp(130, 230, 0, 0, 19, 0), k.landing});
        GAM_Subscript = Qty_Pl_Ms - 1;
        ASSERT_EQ(add_air_flight(), 1) << k.what;
        const flight* f = m->flights[1];
        ASSERT_EQ(f->wpt_count, 3) << k.what;
        EXPECT_EQ(wpt_seconds(f->wpts[0]), k.takeoff) << k.what;
        EXPECT_EQ(wpt_seconds(f->wpts[1]), hms(19, 2)) << k.what;
        EXPECT_EQ(wpt_seconds(f->wpts[2]), k.landed) << k.what;
        std::string held;
        for (int i = 0; i < k.lands_at->tslot_qty; ++i) {
            const TIMESLOT_TYPE& t = *k.lands_at->tslots[i];
            if (t.mission != m->number)
                continue;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s%d/%02d:%02d/%d", held.empty() ? "" : " ", t.day, t.hour, t.minute,
                          t.action);
            held += buf;
        }
        EXPECT_EQ(held, k.held) << k.what;
    }
}

// A flight added to a patrol (CAP, AWACS, JSTARS, refueller) flies the
// patrol it copies: its patrol points stay patrol points without a time of
// their own (00:00:00, not plain waypoints of 00:02, before the take-off),
// and its loop stays the loop, two minutes later with the take-off and
// landing. At the 08:00, 16:00 (landing at 01:48 of the next day) and 00:00
// sittings; a patrol point with a time of its own keeps it, moved as well.
TEST_F(AddTest, AirFlightOnAPatrolKeepsItsUntimedPatrol)
{
    Global_Mode = 2;
    base* b = static_cast<base*>(site(SITE_AIRFIELD, 0, 100, 200));
    const struct {
        int clock, mis_type;
        FULL_WYPT_TYPE takeoff, second_point, loop, landing;
        long copied_second, copied_loop, copied_landing;
        const char* held;  // the copy's reservations: "day/hh:mm/action"
    } cases[] = {
        {8, 2, wp(100, 200, 0, 1, 8, 8), wp(140, 260, 250, 6), wp(150, 250, 250, 7, 10, 8),
         wp(100, 200, 0, 2, 10, 40), 0, hms(10, 10), hms(10, 42), "1/08:10/1 1/10:42/2"},
        {16, 6, wp(100, 200, 0, 1, 18, 0), wp(140, 260, 250, 6), wp(150, 250, 250, 7, 1, 16),
         wp(100, 200, 0, 2, 1, 46), 0, hms(1, 18), hms(1, 48), "1/18:02/1 2/01:48/2"},
        {0, 7, wp(100, 200, 0, 1, 0, 30), wp(140, 260, 250, 6), wp(150, 250, 250, 7, 4, 30),
         wp(100, 200, 0, 2, 5, 0), 0, hms(4, 32), hms(5, 2), "1/00:32/1 1/05:02/2"},
        {0, 8, wp(100, 200, 0, 1, 0, 30), wp(140, 260, 250, 6, 1, 10), wp(150, 250, 250, 7, 4, 30),
         wp(100, 200, 0, 2, 5, 0), hms(1, 12), hms(4, 32), hms(5, 2), "1/00:32/1 1/05:02/2"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("clock " + std::to_string(k.clock) + ", type " + std::to_string(k.mis_type));
        while (b->tslot_qty > 0)
            b->Delete_Timeslot(0);
        world_status_conf[1] = k.clock;
        plane_mission* m = air(Qty_Pl_Ms, 0, k.mis_type, b);
        flight_of(m, 5, 4, 1, {k.takeoff, wp(130, 250, 250, 6), k.second_point, k.loop, k.landing});
        GAM_Subscript = Qty_Pl_Ms - 1;
        ASSERT_EQ(add_air_flight(), 1);
        const flight* f = m->flights[1];
        ASSERT_EQ(f->wpt_count, 5);
        const int actions[] = {1, 6, 6, 7, 2};
        const long times[] = {wpt_seconds(&k.takeoff) + 120, 0, k.copied_second, k.copied_loop, k.copied_landing};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(f->wpts[i]->action, actions[i]) << "waypoint " << i;
            EXPECT_EQ(wpt_seconds(f->wpts[i]), times[i]) << "waypoint " << i;
        }
        EXPECT_EQ(f->wpts[1]->alt, 250);  // not the attack altitude
        std::string held;
        for (int i = 0; i < b->tslot_qty; ++i) {
            const TIMESLOT_TYPE& t = *b->tslots[i];
            if (t.mission != m->number || t.index != 1)
                continue;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s%d/%02d:%02d/%d", held.empty() ? "" : " ", t.day, t.hour, t.minute,
                          t.action);
            held += buf;
        }
        EXPECT_EQ(held, k.held);
    }
}

// In simulator mode the new flight gets its side's first type: the
// Russian and Baltic sides share the eastern list.
TEST_F(AddTest, AirFlightTakesItsSidesFirstType)
{
    const int first_type[6] = {5, 33, 16, 9, 33, 5};
    for (int side = 0; side < 6; ++side) {
        SCOPED_TRACE(side);
        fresh();
        Global_Mode = 2;
        base* b = static_cast<base*>(site(SITE_AIRFIELD, side, 100, 200));
        plane_mission* m = air(0, side, 3, b);
        flight_of(m, 0, 7, 2, {wp(100, 200, 0, 1, 9), wp(150, 250, 80, 0, 10), wp(100, 200, 0, 2, 11)});
        GAM_Subscript = 0;
        ASSERT_EQ(add_air_flight(), 1);
        EXPECT_EQ(m->flights[1]->ac_type, first_type[side]);
    }
}

TEST_F(AddTest, AirFlightDropsAWaypointOutsideTheTheatre)
{
    Global_Mode = 2;
    base* b = static_cast<base*>(site(SITE_AIRFIELD, 0, 100, 200));
    plane_mission* m = air(0, 0, 3, b);
    flight_of(m, 2, 7, 4, {wp(100, 200, 0, 1, 9), wp(150, 400, 80), wp(160, 260, 90), wp(100, 200, 0, 2, 11)});
    GAM_Subscript = 0;
    ASSERT_EQ(add_air_flight(), 1);
    flight* f = m->flights[1];
    ASSERT_EQ(f->wpt_count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f->wpts[i]->index, i);
    EXPECT_EQ(f->wpts[1]->x, 160);
}

TEST_F(AddTest, AirFlightRefusals)
{
    Target_Site* b = site(SITE_AIRFIELD, 0, 100, 200);
    plane_mission* empty = air(0, 0, 3, b);
    plane_mission* full = air(1, 0, 3, b);
    for (int i = 0; i < MAX_MEMBERS; ++i)
        flight_of(full, 0, 5, 1, {wp(100, 200, 0, 1, 9), wp(150, 250), wp(100, 200, 0, 2, 11)});
    plane_mission* no_units = air(2, 0, 3, b);
    flight_of(no_units, 0, 5, 1, {wp(100, 200, 0, 1, 9), wp(150, 250), wp(100, 200, 0, 2, 11)});
    based(5, 1, b);  // a unit of another side
    (void)empty;
    const std::string before = state();
    for (int sub : {0, 1, 2, 3, -1}) {
        GAM_Subscript = sub;
        EXPECT_EQ(add_air_flight(), 0) << sub;
    }
    EXPECT_EQ(state(), before);
    EXPECT_EQ(no_units->count, 1);
}

TEST_F(AddTest, AirFlightTiesExactlyTheUnitTaken)
{
    base* b = static_cast<base*>(site(SITE_AIRFIELD, 0, 100, 200));
    plane_mission* m = air(0, 0, 3, b);
    flight_of(m, 0, 5, 1, {wp(100, 200, 0, 1, 9), wp(150, 250), wp(100, 200, 0, 2, 11)});
    // A unit whose name lies within the taken unit's name comes first.
    FULL_MOBILE_TYPE* decoy = based(6, 0, b);
    std::strcpy(decoy->pilot.name, "Viper");
    based(5, 0, b, UNIT_DEAD);
    FULL_MOBILE_TYPE* taken = based(18, 0, b);  // no SLX here: the second type
    std::strcpy(taken->pilot.name, "Viper Two");
    GAM_Subscript = 0;

    ASSERT_EQ(add_air_flight(), 1);
    flight* f = m->flights[1];
    EXPECT_EQ(f->ac_type, 18);
    EXPECT_EQ(f->aircraft[0], taken);
    EXPECT_EQ(taken->flight, f);
    EXPECT_EQ(taken->mission, 0);
    EXPECT_EQ(taken->index, 1);
    EXPECT_EQ(taken->seat, 0);
    EXPECT_EQ(decoy->mission, -1);
    EXPECT_EQ(decoy->flight, nullptr);
    ASSERT_NE(f->pilots[0], nullptr);
    EXPECT_STREQ(f->pilots[0]->name, "Viper Two");
    EXPECT_EQ(zone_at(100, 200), 2);  // taken, then weighed once more when tied
}

// ---- add_flight --------------------------------------------------------------------------

class AddFlightTest : public AddTest {
protected:
    // NATO airbase at (50, 50) with two SLX (range 1,090 miles); mission 1
    // (table entry 1) flies to (50, 323), 698 miles away: the pair reaches
    // it only with a tanker. Entry 0 is the side's tanker mission, patrolling
    // from `from` to `to` with its refuelling point at (50, 290). Reserves
    // are used freely, so that the allocation reports the SLX's range.
    void build(long from, long to)
    {
        Global_Reserved_Sanctity = 1;
        b = static_cast<base*>(site(SITE_AIRFIELD, 0, 50, 50, {}, 1000));
        tanker = air(0, 0, 8, b);
        const WPT_TIME_TYPE f = wpt_time(from), t = wpt_time(to);
        flight_of(tanker, 4, 17, 1,
                  {wp(50, 50, 0, 1, f.hour, f.minute), wp(50, 290, 250, 6), wp(50, 50, 0, 2, t.hour, t.minute)});
        m = air(1, 0, 3, b);
        flight_of(m, 2, 7, 2, {wp(50, 50, 0, 1, 10, 0), wp(50, 323, 80, 8, 11, 0), wp(50, 50, 0, 2, 12, 0)});
        s1 = based(5, 0, b);
        s2 = based(5, 0, b);
    }
    base* b = nullptr;
    plane_mission* tanker = nullptr;
    plane_mission* m = nullptr;
    FULL_MOBILE_TYPE* s1 = nullptr;
    FULL_MOBILE_TYPE* s2 = nullptr;
};

TEST_F(AddFlightTest, ATankerOnStationGetsTheFlightThere)
{
    build(hms(10, 0), hms(14, 0));
    ASSERT_EQ(add_flight(2, 0, b->site_id, 1, 0), 1);
    EXPECT_EQ(m->partner_mission, 0);
    ASSERT_EQ(m->count, 2);
    flight* f = m->flights[1];
    EXPECT_EQ(f->ac_type, 5);
    EXPECT_EQ(f->count, 2);
    EXPECT_EQ(f->task, 0);
    EXPECT_EQ(f->aircraft[0], s1);
    EXPECT_EQ(f->aircraft[1], s2);
    EXPECT_EQ(s2->seat, 1);
    EXPECT_EQ(s1->flight, f);
    ASSERT_NE(f->pilots[1], nullptr);
    EXPECT_STREQ(f->pilots[1]->name, s2->pilot.name);
    ASSERT_EQ(f->wpt_count, 3);
    EXPECT_EQ(f->wpts[0]->action, 1);
    EXPECT_EQ(f->wpts[1]->action, 0);
    EXPECT_EQ(f->wpts[2]->action, 2);
    EXPECT_EQ(b->supply, 1000 - 2 * 20);  // the two aircraft are paid for
    EXPECT_EQ(Total_Air_Flights, 1);
    EXPECT_EQ(changes[4], 1);
}

TEST_F(AddFlightTest, TheSearchWaitsForALaterTankerWindow)
{
    // The take-off is 10:02; the tanker patrols from 11:00: the passes move
    // it on until it lies in the window.
    build(hms(11, 0), hms(14, 0));
    ASSERT_EQ(add_flight(2, 0, b->site_id, 1, 0), 1);
    EXPECT_EQ(m->partner_mission, 0);
}

// The first pass moves the 10:02 take-off to 10:22: a tanker on station
// from or until exactly then is taken; one gone a minute before is not.
TEST_F(AddFlightTest, ATankerWindowHoldsTheTakeOffAtBothEnds)
{
    const struct {
        long from, to;
        int added;
    } cases[] = {
        {hms(9, 0), hms(10, 22), 1},
        {hms(10, 22), hms(10, 30), 1},
        {hms(9, 0), hms(10, 21), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        fresh();
        build(c.from, c.to);
        EXPECT_EQ(add_flight(2, 0, b->site_id, 1, 0), c.added);
        EXPECT_EQ(m->partner_mission, c.added == 1 ? 0 : -1);
        EXPECT_EQ(m->count, 1 + c.added);
    }
}

TEST_F(AddFlightTest, EveryTankerWindowOverFailsWithNothingLeft)
{
    build(hms(6, 0), hms(8, 0));
    const std::string before = state();
    EXPECT_EQ(add_flight(2, 0, b->site_id, 1, 0), 0);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(m->count, 1);
    EXPECT_EQ(m->partner_mission, -1);
}

TEST_F(AddFlightTest, ShortEvenWithTheMissionsTankerIsRefused)
{
    // The mission already relies on the tanker, whose refuelling point is
    // now so far off that the SLX fall short: the flight would get no
    // aircraft and no type, so nothing is added.
    build(hms(10, 0), hms(14, 0));
    m->partner_mission = 0;
    tanker->flights[0]->wpts[1]->x = 399;
    tanker->flights[0]->wpts[1]->y = 50;
    const std::string before = state();
    EXPECT_EQ(add_flight(2, 0, b->site_id, 1, 0), 0);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(m->count, 1);
}

TEST_F(AddFlightTest, RoomSupplySideAndTheOneAircraftTasks)
{
    build(hms(10, 0), hms(14, 0));
    // A base whose zone holds 79 takes a flight of one, not two.
    set_zone(50, 50, 79);
    const std::string before = state();
    EXPECT_EQ(add_flight(2, 0, b->site_id, 1, 0), 0);
    EXPECT_EQ(add_flight(2, 1, b->site_id, 1, 0), 0);      // another side
    EXPECT_EQ(add_flight(2, 0, b->site_id + 9, 1, 0), 0);  // no such airbase
    EXPECT_EQ(add_flight(2, 0, b->site_id, 7, 0), 0);      // no such mission
    EXPECT_EQ(state(), before);
    EXPECT_EQ(add_flight(1, 0, b->site_id, 1, 0), 1);
    EXPECT_EQ(m->flights[1]->count, 1);

    // An AWACS flight is one aircraft, but the zone and the supply are
    // checked for the whole count.
    set_zone(50, 50, 0);
    based(4, 0, b);
    based(4, 0, b);
    b->supply = 59;
    EXPECT_EQ(add_flight(3, 0, b->site_id, 1, 5), 0);
    b->supply = 60;
    ASSERT_EQ(add_flight(3, 0, b->site_id, 1, 5), 1);
    EXPECT_EQ(m->flights[2]->ac_type, 4);
    EXPECT_EQ(m->flights[2]->count, 1);
}

TEST_F(AddFlightTest, SimulatorModeNeverMakesMoreThanSix)
{
    build(hms(10, 0), hms(14, 0));
    Global_Mode = 2;
    m->flights[0]->wpts[1]->y = 100;  // within every type's reach
    ASSERT_EQ(add_flight(8, 0, b->site_id, 1, 0), 1);
    const flight* f = m->flights[1];
    EXPECT_EQ(f->count, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(f->pilots[i], nullptr) << i;
}

// ---- a flight added to a mission under way -----------------------------------------------

// An AWACS patrol of one E-767 from the airbase at (50, 50), at the sitting
// of day 9 at `hour`: out to its patrol point (50, 100), looping until the
// loop time at (70, 100), landing at `landing` (by default 00:02:44 and
// 00:10, a time of the next day when before the take-off); its take-off
// `takeoff` seconds of the day (before it: the day before) reserved on its
// day, and its landing. Two SLX stand ready at the base for an escort.
class UnderWayTest : public AddTest {
protected:
    void build(long takeoff, int hour = 0, long loop = hms(0, 2, 44), long landing = hms(0, 10))
    {
        world_status_conf[0] = 9;
        world_status_conf[1] = hour;
        b = static_cast<base*>(site(SITE_AIRFIELD, 0, 50, 50, {}, 1000));
        m = air(0, 0, MIS_AWACS_PATROL_TYPE, b);
        FULL_WYPT_TYPE up = wp(50, 50, 0, 1), round = wp(70, 100, 250, 7), down = wp(50, 50, 0, 2);
        set_wpt_digital(&up, static_cast<unsigned long>(takeoff));
        set_wpt_digital(&round, static_cast<unsigned long>(loop));
        set_wpt_digital(&down, static_cast<unsigned long>(landing));
        awacs = flight_of(m, 5, 4, 1, {up, wp(50, 100, 250, 6), round, down});
        b->Add_Timeslot(timeslot_at(takeoff < 0 ? 8 : 9, takeoff < 0 ? takeoff + DAY_SECONDS : takeoff, 1, 6, 0, 0));
        b->Add_Timeslot(timeslot_at(landing < takeoff ? 10 : 9, landing, 2, 6, 0, 0));
        based(5, 0, b);
        based(5, 0, b);
    }
    std::vector<long> times(const flight* f) const
    {
        std::vector<long> t;
        for (int k = 0; k < f->wpt_count; ++k)
            t.push_back(wpt_seconds(f->wpts[k]));
        return t;
    }
    static constexpr int MIS_AWACS_PATROL_TYPE = 6;
    base* b = nullptr;
    plane_mission* m = nullptr;
    flight* awacs = nullptr;
};

// The advisor's escort for the patrol. In the air since a minute before the
// clock, the patrol keeps its take-off, loop and landing and its
// reservations; the escort leaves at the first free minute from the clock,
// 00:02 (the patrol's take-off at 23:59 of the day before holds the runway
// until 00:01), and flies the route at the E-767's 310 knots: 128 miles out
// (1,486 s), 51 across (592 s), 137 home (1,590 s), landing at 01:03:08,
// reserved at the next whole minute after it, 01:04, as a synchronisation
// lands a flight whose route ends late. At
// the clock or before, the patrol has not left: the mission is synchronised
// as before, the escort first and the patrol two minutes behind it on a
// patrol of its whole length.
TEST_F(UnderWayTest, AnEscortForAPatrolInTheAirLeavesThePatrolsTimes)
{
    for (const long takeoff : {-60L, 0L, 60L}) {
        SCOPED_TRACE(takeoff);
        fresh();
        build(takeoff);
        const std::vector<long> before = times(awacs);
        ASSERT_EQ(add_flight(2, 0, b->site_id, 0, TASK_ESCORT), 1);
        ASSERT_EQ(m->count, 2);
        const flight* escort = m->flights[1];
        ASSERT_EQ(escort->wpt_count, 4);
        EXPECT_EQ(escort->count, 2);
        if (takeoff < 0) {
            EXPECT_EQ(times(awacs), before);
            EXPECT_EQ(times(escort), (std::vector<long>{120, 1606, 2198, hms(1, 4)}));
            EXPECT_EQ(plan_test::slots_of(b, 0), "23:59/1/0 00:02/1/1 00:10/2/0 01:04/2/1");
            for (int i = 0; i < b->tslot_qty; ++i)
                EXPECT_EQ(b->tslots[i]->day, b->tslots[i]->hour == 23 ? 8 : 9) << i;
        } else {
            EXPECT_EQ(wpt_seconds(escort->wpts[0]), 0);
            EXPECT_EQ(wpt_seconds(awacs->wpts[0]), hms(0, 2));
            EXPECT_GT(wpt_seconds(awacs->wpts[3]), hms(7, 0));
        }
    }
}

// Add Flight on a strike whose flight took off at 07:59, at the 08:00
// sitting: the copy would leave before the clock. It stands at the base and
// leaves at the first free minute, 08:02 (its leader's take-off holds 07:59
// to 08:01), flies the route at 450 knots (181 miles each way, 1,448 s) and
// lands two minutes behind its leader, at 09:02. The leader keeps its route
// and reservations.
TEST_F(AddTest, AddFlightOnAFlightInTheAirTimesTheNewFlightFromTheClock)
{
    base* b = static_cast<base*>(site(SITE_AIRFIELD, 0, 100, 200));
    plane_mission* m = air(0, 0, 3, b);
    flight* p = flight_of(m, 2, 7, 2,
                          {wp(100, 200, 0, 1, 7, 59), wp(150, 250, 80, 8, 8, 30), wp(100, 200, 0, 2, 9, 0)});
    p->cur_wpt = 1;
    p->pos = THR_POS_TYPE{120, 220, 80, 0, 0, 0};
    b->Add_Timeslot(timeslot_at(1, hms(7, 59), 1, 3, 0, 0));
    b->Add_Timeslot(timeslot_at(1, hms(9, 0), 2, 3, 0, 0));
    based(5, 0, b);
    GAM_Subscript = 0;

    ASSERT_EQ(add_air_flight(), 1);
    const flight* f = m->flights[1];
    ASSERT_EQ(f->wpt_count, 3);
    EXPECT_EQ(wpt_seconds(f->wpts[0]), hms(8, 2));
    EXPECT_EQ(wpt_seconds(f->wpts[1]), hms(8, 2) + 1448);
    EXPECT_EQ(wpt_seconds(f->wpts[2]), hms(9, 2));
    EXPECT_EQ(f->cur_wpt, 0);
    EXPECT_EQ(f->pos.x, 100);
    EXPECT_EQ(f->pos.y, 200);
    EXPECT_EQ(wpt_seconds(p->wpts[0]), hms(7, 59));
    EXPECT_EQ(wpt_seconds(p->wpts[1]), hms(8, 30));
    EXPECT_EQ(wpt_seconds(p->wpts[2]), hms(9, 0));
    EXPECT_EQ(p->cur_wpt, 1);
    EXPECT_EQ(plan_test::slots_of(b, 0), "07:59/1/0 08:02/1/1 09:00/2/0 09:02/2/1");
}

// With the airbase's take-offs held every four minutes until past the
// planning window's end, the escort of the patrol in the air finds no
// minute to leave: it is not added, its aircraft are free again, weighed
// in their zone as before, and the patrol and its reservations are as they
// were.
TEST_F(UnderWayTest, AnEscortWithNoTakeOffInTheWindowIsNotAdded)
{
    build(-60);
    for (long t = 0; t <= hms(8, 4); t += 240)
        b->Add_Timeslot(timeslot_at(9, t, 1, 3, 7, 0));
    const std::vector<long> before = times(awacs);
    const std::string slots = plan_test::slots_of(b, 0);
    const int zone = zone_at(50, 50);
    EXPECT_EQ(add_flight(2, 0, b->site_id, 0, TASK_ESCORT), 0);
    EXPECT_EQ(zone_at(50, 50), zone);
    EXPECT_EQ(m->count, 1);
    EXPECT_EQ(times(awacs), before);
    EXPECT_EQ(plan_test::slots_of(b, 0), slots);
    EXPECT_EQ(m->partner_mission, -1);
    EXPECT_EQ(Total_Air_Flights, 0);
    for (int i = 0; i < Num_Mobiles; ++i) {
        if (Mobile[i]->type == 5) {
            EXPECT_EQ(Mobile[i]->mission, -1) << i;
        }
    }
}

// At the 16:00 sitting the patrol, up since 15:59, lands at 01:46 of the
// next day, kept as a time of that day. The escort leaves at 16:02 (the
// patrol's take-off holds the runway until 16:01), flies its route by 17:03
// and stays until the patrol lands: it lands two minutes after it, at 01:48
// of day 10, kept and reserved so.
TEST_F(UnderWayTest, AnEscortForAPatrolLandingAfterMidnightLandsOnTheNextDay)
{
    build(hms(15, 59), 16, hms(1, 36), hms(1, 46));
    const std::vector<long> before = times(awacs);
    ASSERT_EQ(add_flight(2, 0, b->site_id, 0, TASK_ESCORT), 1);
    EXPECT_EQ(times(awacs), before);
    const flight* escort = m->flights[1];
    EXPECT_EQ(times(escort), (std::vector<long>{hms(16, 2), hms(16, 2) + 1486, hms(16, 2) + 2078, hms(1, 48)}));
    EXPECT_EQ(plan_test::slots_of(b, 0), "15:59/1/0 16:02/1/1 01:46/2/0 01:48/2/1");
    for (int i = 0; i < b->tslot_qty; ++i)
        EXPECT_EQ(b->tslots[i]->day, b->tslots[i]->hour < 2 ? 10 : 9) << i;
}

// The same escort where another mission lands the next morning, at 01:48 or
// at 01:50: the escort's landing, first asked for 01:48, meets it on that
// day and moves on by two minutes until it is clear of it by more than the
// spacing (a reservation exactly two minutes from a time meets it). Its
// minute of the day alone would meet nothing of day 9.
TEST_F(UnderWayTest, AnEscortsLandingOfTheNextDayKeepsOffAnotherMissionsMinute)
{
    // A reservation that comes after the one met in the table does not
    // undo the meeting.
    const struct {
        long other, after, lands;
        const char* slots;
    } cases[] = {
        {hms(1, 48), -1, hms(1, 52), "15:59/1/0 16:02/1/1 01:46/2/0 01:52/2/1"},
        {hms(1, 50), -1, hms(1, 54), "15:59/1/0 16:02/1/1 01:46/2/0 01:54/2/1"},
        {hms(1, 48), hms(3, 0), hms(1, 52), "15:59/1/0 16:02/1/1 01:46/2/0 01:52/2/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        SCOPED_TRACE(c.after);
        fresh();
        build(hms(15, 59), 16, hms(1, 36), hms(1, 46));
        b->Add_Timeslot(timeslot_at(10, c.other, 2, 3, 7, 0));
        if (c.after >= 0)
            b->Add_Timeslot(timeslot_at(10, c.after, 1, 3, 8, 0));
        ASSERT_EQ(add_flight(2, 0, b->site_id, 0, TASK_ESCORT), 1);
        const flight* escort = m->flights[1];
        EXPECT_EQ(wpt_seconds(escort->wpts[escort->wpt_count - 1]), c.lands);
        EXPECT_EQ(plan_test::slots_of(b, 0), c.slots);
    }
}

// The escort of the patrol in the air (its own route lands at 01:03:08)
// lands one spacing after the patrol's landing when that comes later than
// its own route's landing less one spacing: a patrol landing at 01:01:08
// puts it at exactly 01:03:08, reserved at 01:03; a patrol landing a second
// earlier leaves it a minute after its own route, 01:04.
TEST_F(UnderWayTest, AnEscortLandsOneSpacingAfterThePatrolAtTheBoundary)
{
    const struct {
        long patrol_lands, lands;
    } cases[] = {{hms(1, 1, 8), hms(1, 3)}, {hms(1, 1, 7), hms(1, 4)}, {hms(1, 1, 9), hms(1, 3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patrol_lands);
        fresh();
        build(-60, 0, hms(0, 2, 44), c.patrol_lands);
        ASSERT_EQ(add_flight(2, 0, b->site_id, 0, TASK_ESCORT), 1);
        const flight* escort = m->flights[1];
        ASSERT_EQ(escort->wpt_count, 4);
        EXPECT_EQ(wpt_seconds(escort->wpts[2]) + 1590, hms(1, 3, 8));  // its own route's landing
        EXPECT_EQ(wpt_seconds(escort->wpts[3]), c.lands);
        char held[16];
        std::snprintf(held, sizeof held, "%02ld:%02ld/2/1", c.lands / 3600, c.lands / 60 % 60);
        EXPECT_NE(plan_test::slots_of(b, 0).find(held), std::string::npos) << plan_test::slots_of(b, 0);
    }
}

// A flight added to a ferry in the air lands, and is reserved, at the
// ferry's destination, not at the base it leaves from.
TEST_F(UnderWayTest, AFlightAddedToAFerryInTheAirIsReservedAtItsDestination)
{
    world_status_conf[0] = 9;
    world_status_conf[1] = 0;
    b = static_cast<base*>(site(SITE_AIRFIELD, 0, 50, 50, {}, 1000));
    base* c = static_cast<base*>(site(SITE_AIRFIELD, 0, 90, 50, {}, 1000));
    m = air(0, 0, 13, b);
    FULL_WYPT_TYPE up = wp(50, 50, 0, 1), on = wp(70, 50, 250, 0, 0, 10), down = wp(90, 50, 0, 2, 0, 30);
    set_wpt_digital(&up, static_cast<unsigned long>(hms(23, 59)));
    up.hour = -1;
    flight_of(m, 0, 14, 1, {up, on, down});
    b->Add_Timeslot(timeslot_at(8, hms(23, 59), 1, 13, 0, 0));
    c->Add_Timeslot(timeslot_at(9, hms(0, 30), 2, 13, 0, 0));
    based(5, 0, b);
    based(5, 0, b);
    ASSERT_TRUE(m->under_way());

    ASSERT_EQ(add_flight(2, 0, b->site_id, 0, TASK_ESCORT), 1);
    const flight* f = m->flights[1];
    ASSERT_GE(f->wpt_count, 2);
    const long lands = wpt_seconds(f->wpts[f->wpt_count - 1]);
    char held[40];
    std::snprintf(held, sizeof held, "00:30/2/0 %02ld:%02ld/2/1", lands / 3600, lands / 60 % 60);
    EXPECT_EQ(plan_test::slots_of(c, 0), held);
    EXPECT_EQ(plan_test::slots_of(b, 0), "23:59/1/0 00:02/1/1");
}

// ---- add_aircraft_to_flight --------------------------------------------------------------

TEST_F(AddTest, ReinforcingStopsAtSixAndGivesPilots)
{
    base* b = static_cast<base*>(site(SITE_AIRFIELD, 0, 100, 200, {}, 500));
    plane_mission* m = air(0, 0, 3, b);
    flight* f = flight_of(m, 0, 7, 4, {wp(100, 200, 0, 1, 9), wp(150, 250), wp(100, 200, 0, 2, 11)});
    based(7, 0, b, UNIT_DEAD);
    FULL_MOBILE_TYPE* a = based(7, 0, b);
    FULL_MOBILE_TYPE* reserve = unit_of(7, 0, b, UNIT_RESERVED);
    FULL_MOBILE_TYPE* spare = based(7, 0, b);

    ASSERT_EQ(add_aircraft_to_flight(5, 0, b->site_id, 0, 0), 1);
    EXPECT_EQ(f->count, 6);
    EXPECT_EQ(a->seat, 4);
    EXPECT_EQ(a->mission, 0);
    EXPECT_EQ(spare->seat, 5);  // the free aircraft come before the reserve
    EXPECT_EQ(reserve->mission, -1);
    EXPECT_EQ(f->aircraft[4], a);
    EXPECT_EQ(f->aircraft[5], spare);
    ASSERT_NE(f->pilots[5], nullptr);
    EXPECT_STREQ(f->pilots[5]->name, spare->pilot.name);
    EXPECT_EQ(b->supply, 500 - 2 * 20);
    EXPECT_EQ(zone_at(100, 200), 2);

    // The reserve is taken by the second pass when no free one is left.
    f->count = 5;
    spare->clear_assignment();
    f->aircraft[5] = nullptr;
    f->Delete_Pilot(5);
    spare->status = UNIT_DEAD;
    // Under the policy "never use reserves" it is not.
    const int policy = Global_Reserved_Sanctity;
    Global_Reserved_Sanctity = 2;
    EXPECT_EQ(add_aircraft_to_flight(1, 0, b->site_id, 0, 0), 1);
    EXPECT_EQ(f->count, 5);
    EXPECT_EQ(reserve->mission, -1);
    EXPECT_EQ(reserve->status, UNIT_RESERVED);
    EXPECT_EQ(b->supply, 500 - 2 * 20);
    Global_Reserved_Sanctity = policy;
    ASSERT_EQ(add_aircraft_to_flight(1, 0, b->site_id, 0, 0), 1);
    EXPECT_EQ(reserve->seat, 5);
    EXPECT_EQ(reserve->status, UNIT_OK);
    EXPECT_EQ(reserve->home_site, b->site_id);
}

TEST_F(AddTest, ReinforcingWithoutAircraftOrRoom)
{
    base* b = static_cast<base*>(site(SITE_AIRFIELD, 0, 100, 200, {}, 500));
    plane_mission* m = air(0, 0, 3, b);
    flight* f = flight_of(m, 0, 7, 2, {wp(100, 200, 0, 1, 9), wp(150, 250), wp(100, 200, 0, 2, 11)});
    pay_4_units(f, WPT_LOAD);
    EXPECT_EQ(b->supply, 460);
    // None found: still 1, and the supply is where it was.
    EXPECT_EQ(add_aircraft_to_flight(2, 0, b->site_id, 0, 0), 1);
    EXPECT_EQ(f->count, 2);
    EXPECT_EQ(b->supply, 460);
    set_zone(100, 200, 79);
    EXPECT_EQ(add_aircraft_to_flight(2, 0, b->site_id, 0, 0), 0);
    EXPECT_EQ(add_aircraft_to_flight(1, 0, b->site_id, 0, 3), 0);  // no such flight
}

// ---- add_sea_group -----------------------------------------------------------------------

TEST_F(AddTest, SeaGroupLaunchesFifteenMinutesLaterAndKeepsTheSpacing)
{
    Global_Mode = 2;
    world_status_conf[1] = 20;
    base* port = static_cast<base*>(site(SITE_PORT, 0, 50, 60));
    ship_mission* m = group_mission(0, 0, ship_miss, Qty_Sh_Ms);
    m->start_site = port->site_id;
    ++Num_Missions;
    group_of(m, 38, 2, {wp(50, 60, 0, 15, 21, 50), wp(70, 80, 0, 0, 22, 40), wp(50, 60, 0, 2, 23, 50)});
    // A launch at 22:05 is taken: the new one is settled at 22:20.
    port->Add_Timeslot(timeslot_at(1, hms(22, 5), 15, 4, 9, 0));
    GSM_Subscript = 0;

    ASSERT_EQ(add_sea_group(), 1);
    group* g = m->groups[1];
    EXPECT_EQ(g->unit_type, 38);
    EXPECT_EQ(g->task, 0);
    EXPECT_EQ(g->count, 1);
    ASSERT_EQ(g->wpt_count, 3);
    EXPECT_EQ(wpt_seconds(g->wpts[0]), hms(22, 20));
    EXPECT_EQ(g->wpts[0]->action, 15);
    EXPECT_EQ(wpt_seconds(g->wpts[1]), hms(23, 10));
    EXPECT_EQ(wpt_seconds(g->wpts[2]), hms(24, 20));  // not wrapped
    EXPECT_EQ(g->wpts[2]->action, 2);
    EXPECT_EQ(Total_Sea_Groups, 1);
    EXPECT_EQ(changes[5], 1);

    // A launch copied from 23:50 is asked for 24:05.
    ship_mission* late = group_mission(1, 0, ship_miss, Qty_Sh_Ms);
    late->start_site = port->site_id;
    ++Num_Missions;
    group_of(late, 38, 2, {wp(50, 60, 0, 15, 23, 50), wp(70, 80), wp(50, 60, 0, 2, 23, 59)});
    GSM_Subscript = 1;
    ASSERT_EQ(add_sea_group(), 1);
    EXPECT_EQ(late->groups[1]->wpts[0]->hour, 24);
    EXPECT_EQ(late->groups[1]->wpts[0]->minute, 5);
}

TEST_F(AddTest, SeaGroupZoneRoomHomePortAndNoShip)
{
    base* port = static_cast<base*>(site(SITE_PORT, 2, 50, 60));
    ship_mission* m = group_mission(0, 0, ship_miss, Qty_Sh_Ms);
    m->allegiance = 2;
    m->start_site = port->site_id;
    ++Num_Missions;
    group_of(m, 38, 2, {wp(50, 60, 0, 15, 9, 0), wp(70, 80), wp(50, 60, 0, 2, 11, 0)});
    GSM_Subscript = 0;

    // No ship at the port: the opened group goes again.
    const std::string before = state();
    EXPECT_EQ(add_sea_group(), 0);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(boxes.empty());

    // A full port zone refuses with the box; 79 still has room.
    set_zone(50, 60, 80);
    EXPECT_EQ(add_sea_group(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Request Failed!");
    set_zone(50, 60, 79);
    FULL_MOBILE_TYPE* ship = based(39, 2, port);
    ASSERT_EQ(add_sea_group(), 1);
    EXPECT_EQ(m->groups[1]->unit_type, 39);
    EXPECT_EQ(m->groups[1]->units[0], ship);
    EXPECT_EQ(ship->group, m->groups[1]);
    EXPECT_EQ(ship->index, 1);
    EXPECT_EQ(zone_at(50, 60), 81);  // taken, then weighed once more when tied

    // A mission whose home port is gone: 0 and no box of its own.
    boxes.clear();
    m->start_site = 99;
    EXPECT_EQ(add_sea_group(), 0);
    EXPECT_TRUE(boxes.empty());
}

// A convoy under way at the sitting of day 2: launched four hours before
// the clock, it stands at sea on its way to waypoint 2. Add Sea Group at
// 08:00, 16:00 and 00:00 takes a ship in port and launches it at the first
// free time from the clock, a quarter hour past it (another mission's
// launch holds the clock's own), reserved on its day; the route follows at
// the convoy's legs and its landing is reserved on the day it falls on. The
// new group stands in port at its first waypoint; the convoy keeps its
// route, place and reservations. With every launch time of the planning
// window taken, no group is added and nothing changes.
TEST_F(AddTest, ASeaGroupAddedToAConvoyUnderWayLeavesPortFromTheClock)
{
    for (const int hour : {8, 16, 0}) {
        SCOPED_TRACE(hour);
        fresh();
        world_status_conf[0] = 2;
        world_status_conf[1] = hour;
        const long clock = hms(hour, 0);
        base* port = static_cast<base*>(site(SITE_PORT, 0, 50, 60));
        ship_mission* m = group_mission(0, 0, ship_miss, Qty_Sh_Ms);
        m->start_site = port->site_id;
        m->mis_type = 5;
        ++Num_Missions;
        group* convoy = group_of(m, 36, 3,
                                 {wp(50, 60, 0, 15, hour - 4), wp(70, 80, 0, 0, hour - 2), wp(90, 100, 0, 0, hour + 2),
                                  wp(50, 60, 0, 2, hour + 5)});
        convoy->cur_wpt = 1;
        convoy->pos = THR_POS_TYPE{80, 90, 0, 0, 0, 0};
        port->Add_Timeslot(timeslot_at(2, clock - hms(4, 0), 15, 5, 0, 0));
        port->Add_Timeslot(timeslot_at(2, clock + hms(5, 0), 2, 5, 0, 0));
        port->Add_Timeslot(timeslot_at(2, clock, 15, 4, 9, 0));
        FULL_MOBILE_TYPE* ship = based(38, 0, port);
        GSM_Subscript = 0;

        ASSERT_EQ(add_sea_group(), 1);
        const group* g = m->groups[1];
        EXPECT_EQ(g->units[0], ship);
        EXPECT_EQ(g->cur_wpt, 0);
        EXPECT_EQ(g->pos.x, 50);
        EXPECT_EQ(g->pos.y, 60);
        ASSERT_EQ(g->wpt_count, 4);
        const long out = clock + hms(0, 15);
        const std::vector<long> expected = {out, out + hms(2, 0), out + hms(6, 0), out + hms(9, 0)};
        std::vector<long> times;
        for (int k = 0; k < 4; ++k)
            times.push_back(wpt_seconds(g->wpts[k]));
        EXPECT_EQ(times, expected);
        // Its launch and landing, each reserved once on its own day.
        auto reserved = [&](int action, long at) {
            int n = 0;
            for (int i = 0; i < port->tslot_qty; ++i) {
                const TIMESLOT_TYPE& r = *port->tslots[i];
                n += r.mission == 0 && r.index == 1 && r.action == action && r.day == 2 + at / DAY_SECONDS &&
                     hms(r.hour, r.minute) == at % DAY_SECONDS;
            }
            return n;
        };
        EXPECT_EQ(reserved(15, expected[0]), 1);
        EXPECT_EQ(reserved(2, expected[3]), 1);
        EXPECT_EQ(port->tslot_qty, 5);
        EXPECT_EQ(convoy->cur_wpt, 1);
        EXPECT_EQ(convoy->pos.x, 80);
        EXPECT_EQ(wpt_seconds(convoy->wpts[0]), clock - hms(4, 0));
        EXPECT_EQ(wpt_seconds(convoy->wpts[3]), clock + hms(5, 0));
    }

    // Every quarter hour of the window taken from 07:00 on: not added.
    fresh();
    world_status_conf[0] = 2;
    base* port = static_cast<base*>(site(SITE_PORT, 0, 50, 60));
    for (int q = 0; q < 48; ++q)
        port->Add_Timeslot(timeslot_at(2, hms(7, 0) + 900L * q, 15, 4, 9, 1));
    ship_mission* m = group_mission(0, 0, ship_miss, Qty_Sh_Ms);
    m->start_site = port->site_id;
    ++Num_Missions;
    group_of(m, 36, 3, {wp(50, 60, 0, 15, 4), wp(70, 80, 0, 0, 6), wp(50, 60, 0, 2, 9)});
    based(38, 0, port);
    GSM_Subscript = 0;
    const std::string before = state();
    EXPECT_EQ(add_sea_group(), 0);
    EXPECT_EQ(state(), before);
}

// ---- add_grd_group -----------------------------------------------------------------------

TEST_F(AddTest, GroundGroupGetsTheFirstWaypointOnly)
{
    ground_mission* m = group_mission(0, 0, ground_miss, Qty_Gr_Ms);
    m->allegiance = 1;
    ++Num_Missions;
    FULL_WYPT_TYPE first = wp(200, 100, 0, 0, 9, 0);
    first.reserved1 = 3;
    group_of(m, 69, 4, {first, wp(210, 100), wp(220, 100)});
    FULL_MOBILE_TYPE* near = unit(MEDIUM_GROUND);
    near->type = 68;
    near->allegiance = 1;
    near->pilot.pos.x = 203;
    near->pilot.pos.y = 97;
    GGM_Subscript = 0;

    // 78 in the zone refuses, 77 accepts.
    set_zone(200, 100, 78);
    EXPECT_EQ(add_grd_group(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Request Failed!");
    set_zone(200, 100, 77);
    ASSERT_EQ(add_grd_group(), 1);
    group* g = m->groups[1];
    EXPECT_EQ(g->unit_type, 68);  // no Shilka near: the SA-11
    EXPECT_EQ(g->task, 8);
    EXPECT_EQ(g->units[0], near);
    EXPECT_EQ(near->group, g);
    ASSERT_EQ(g->wpt_count, 1);
    EXPECT_EQ(g->wpts[0]->x, 200);
    EXPECT_EQ(g->wpts[0]->reserved1, 0);
    EXPECT_EQ(Total_Grd_Groups, 1);
    EXPECT_EQ(changes[5], 1);  // unsaved work, counted with the sea groups'

    // Nothing near: nothing left behind.
    set_zone(200, 100, 0);
    const std::string before = state();
    EXPECT_EQ(add_grd_group(), 0);
    EXPECT_EQ(state(), before);
}

// ---- Remove_Mission ----------------------------------------------------------------------

class RemoveTest : public AddTest {
protected:
    // A ground mission of the given type and side whose groups have these
    // unit counts, at (60, 60) when `here`, else at (90, 90).
    ground_mission* gm(int number, std::initializer_list<std::pair<int, bool>> groups, int type = 4, int side = 1)
    {
        ground_mission* m = group_mission(number, 0, ground_miss, Qty_Gr_Ms);
        m->mis_type = type;
        m->allegiance = side;
        ++Num_Missions;
        for (auto [count, here] : groups)
            group_of(m, 62, count, {here ? wp(60, 60) : wp(90, 90)});
        return m;
    }
    static THR_POS_TYPE place()
    {
        THR_POS_TYPE p;
        p.x = 60;
        p.y = 60;
        return p;
    }
    static std::string counts()
    {
        std::string s;
        for (int i = 0; i < Qty_Gr_Ms; ++i) {
            s += "[";
            for (int k = 0; k < ground_miss[i]->count; ++k)
                s += std::to_string(ground_miss[i]->groups[k]->count) +
                     (ground_miss[i]->groups[k]->pos.x == 60 ? "h" : "") + " ";
            s += "]";
        }
        return s;
    }
};

TEST_F(RemoveTest, TheCasesOfBothPasses)
{
    struct row {
        const char* what;
        std::vector<std::vector<std::pair<int, bool>>> missions;
        int result;
        const char* after;
    };
    const std::vector<row> rows = {
        {"two units, one group", {{{2, true}}}, 1, ""},
        {"two units, two groups", {{{3, false}, {2, true}}}, 1, "[3 ]"},
        {"one and one, the last", {{{1, true}, {1, true}}}, 1, ""},
        {"one and one, then more", {{{1, true}, {1, true}, {4, false}}}, 1, "[4 ]"},
        {"one here and one elsewhere", {{{1, true}, {1, false}, {1, true}, {5, false}}}, 1, "[5 ]"},
        {"no two: the first mission there", {{{5, false}}, {{3, true}, {4, false}}, {{4, true}}}, 1,
         "[5 ][4h ]"},
        {"nothing there", {{{2, false}}}, 0, "[2 ]"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        fresh();
        int n = 0;
        for (const auto& groups : r.missions) {
            ground_mission* m = gm(n++, {});
            for (auto [count, here] : groups)
                group_of(m, 62, count, {here ? wp(60, 60) : wp(90, 90)});
        }
        EXPECT_EQ(Remove_Mission(MEDIUM_GROUND, 1, 4, -1, place()), r.result);
        EXPECT_EQ(counts(), r.after);
    }
}

TEST_F(RemoveTest, OnlyTheGroundMediumTypeAndSide)
{
    gm(0, {{2, true}});
    gm(1, {{2, true}}, 4, 0);
    gm(2, {{2, true}}, 5, 1);
    EXPECT_EQ(Remove_Mission(MEDIUM_AIR, 1, 4, -1, place()), 0);
    EXPECT_EQ(Remove_Mission(MEDIUM_SEA, 1, 4, -1, place()), 0);
    EXPECT_EQ(Qty_Gr_Ms, 3);
    EXPECT_EQ(Remove_Mission(MEDIUM_GROUND, 1, 4, -1, place()), 1);
    ASSERT_EQ(Qty_Gr_Ms, 2);
    EXPECT_EQ(ground_miss[0]->allegiance, 0);
    EXPECT_EQ(ground_miss[1]->mis_type, 5);
    EXPECT_EQ(Remove_Mission(MEDIUM_GROUND, 1, 4, -1, place()), 0);
}

// ---- the mission file -------------------------------------------------------------------

// A campaign mission file read into a fresh plan at 10:00, with no message.
void load_campaign_file(const std::string& in)
{
    plan_test::reset_plan();
    plan_test::build_theatre();
    Global_Mode = 1;
    world_status_conf[1] = 10;
    EXPECT_EQ(read_mission_file(in.c_str()), 1) << in;
    for (auto& m : plan_test::messages())
        for (auto& l : m)
            ADD_FAILURE() << l;
}

// The campaign sample grown by each operation is written and read back
// unchanged. Its air mission took off at 9:00, before the clock: the flight
// added is timed from the clock at the aircraft's speeds.
TEST_F(PlanFileTest, GrownCampaignMissionsRoundTrip)
{
    TempDir dir;
    plan_test::fill_builtin_tables();
    load_campaign_file(plan_test::fixture("CAMPAIGN.CFG"));
    plane_mission* air = plane_miss[0];
    ship_mission* sea = ship_miss[0];
    ground_mission* ground = ground_miss[0];
    ASSERT_EQ(air->allegiance, 0);
    auto add_unit = [](int medium, int type, int side, int home, int x, int y) {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = static_cast<int8_t>(medium);
        u->type = type;
        u->allegiance = side;
        u->home_site = static_cast<int8_t>(home);
        u->pilot.pos.x = x;
        u->pilot.pos.y = y;
        u->purpose = unit_purpose(type);
        std::snprintf(u->pilot.name, sizeof u->pilot.name, "GROWN%d", Num_Mobiles);
        enter_mobile(u);
    };
    add_unit(MEDIUM_AIR, 5, 0, air->start_site, 0, 0);
    add_unit(MEDIUM_SEA, 38, sea->allegiance, sea->start_site, 0, 0);
    const group* last = ground->groups[ground->count - 1];
    add_unit(MEDIUM_GROUND, 62, ground->allegiance, -1, last->pos.x, last->pos.y);
    const int flights = air->count, groups = sea->count, grounds = ground->count;
    GAM_Subscript = GSM_Subscript = GGM_Subscript = 0;
    ASSERT_EQ(add_air_flight(), 1);
    ASSERT_EQ(add_sea_group(), 1);
    ASSERT_EQ(add_grd_group(), 1);

    ASSERT_EQ(save_mission_file(dir.file("A.CFG").c_str()), 1);
    const std::string a = read_text_file(dir.file("A.CFG"));
    load_campaign_file(dir.file("A.CFG"));
    EXPECT_EQ(plane_miss[0]->count, flights + 1);
    EXPECT_EQ(ship_miss[0]->count, groups + 1);
    EXPECT_EQ(ground_miss[0]->count, grounds + 1);
    ASSERT_EQ(save_mission_file(dir.file("B.CFG").c_str()), 1);
    EXPECT_EQ(read_text_file(dir.file("B.CFG")), a);
    EXPECT_NE(a.find("PIL GROWN0"), std::string::npos);
    EXPECT_TRUE(plan_test::messages().empty());
}

// A sea route begun the day before (its hours below 0): a waypoint inserted
// in it gets a time before the day with minutes and seconds 0-59, which the
// file holds; the group added to it leaves its port at the clock (10:00) and
// follows at the route's legs. They are written and read back unchanged.
TEST_F(PlanFileTest, ARouteBegunTheDayBeforeGrowsAndRoundTrips)
{
    TempDir dir;
    load_campaign_file(plan_test::fixture("CAMPAIGN.CFG"));
    ship_mission* sea = ship_miss[0];
    group* first = sea->groups[0];
    ASSERT_EQ(first->wpt_count, 2);
    // 11:00 and 14:00 of the day before; halfway between them is -11:30,
    // stored as -12:30:00.
    first->wpts[0]->hour -= 24;
    first->wpts[1]->hour -= 24;
    ASSERT_EQ(add_wpt(first, first->wpts[0], nullptr, nullptr), 1);
    ASSERT_EQ(first->wpt_count, 3);
    EXPECT_EQ(first->wpts[1]->hour, -12);
    EXPECT_EQ(first->wpts[1]->minute, 30);
    EXPECT_EQ(first->wpts[1]->second, 0);

    auto* u = new FULL_MOBILE_TYPE();
    u->medium = MEDIUM_SEA;
    u->type = 38;
    u->allegiance = sea->allegiance;
    u->home_site = static_cast<int8_t>(sea->start_site);
    u->purpose = unit_purpose(38);
    std::snprintf(u->pilot.name, sizeof u->pilot.name, "GROWN%d", Num_Mobiles);
    enter_mobile(u);
    GSM_Subscript = 0;
    ASSERT_EQ(add_sea_group(), 1);
    group* added = sea->groups[sea->count - 1];
    ASSERT_EQ(added->wpt_count, 3);
    // From the clock at the route's legs: 10:00, 11:30 and 13:00.
    const int hours[] = {10, 11, 13};
    const int minutes[] = {0, 30, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(added->wpts[k]->hour, hours[k]) << k;
        EXPECT_EQ(added->wpts[k]->minute, minutes[k]) << k;
        EXPECT_EQ(added->wpts[k]->second, 0) << k;
    }

    std::vector<long> before;
    for (const group* g : {first, added})
        for (int k = 0; k < g->wpt_count; ++k)
            before.push_back(wpt_seconds(g->wpts[k]));
    ASSERT_EQ(save_mission_file(dir.file("A.CFG").c_str()), 1);
    load_campaign_file(dir.file("A.CFG"));
    std::vector<long> after;
    for (const group* g : {ship_miss[0]->groups[0], ship_miss[0]->groups[ship_miss[0]->count - 1]})
        for (int k = 0; k < g->wpt_count; ++k)
            after.push_back(wpt_seconds(g->wpts[k]));
    EXPECT_EQ(after, before);
    EXPECT_EQ(before, (std::vector<long>{-46800, -41400, -36000, 36000, 41400, 46800}));
}

}  // namespace
