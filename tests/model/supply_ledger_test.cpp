// Supply paid and carried by missions: made, enlarged, reduced and deleted
// through the plan's operations, the start site's supply and the delivery
// site's slots end where they started.
#include "model/supply_ledger.h"

#include "model/delete_missions.h"
#include "support/campaign_dump.h"
#include "supply_fixture.h"

namespace {

constexpr int MIS_SUPPLY = 17;
constexpr int MIS_SEA_SUPPLY = 5;

class Ledger : public SupplyTest {
protected:
    Target_Site* airfield = nullptr;
    Target_Site* far_field = nullptr;
    Target_Site* port = nullptr;
    Target_Site* far_port = nullptr;
    Target_Site* dump = nullptr;

    void SetUp() override
    {
        SupplyTest::SetUp();
        Global_Mode = 1;
        airfield = site(SITE_AIRFIELD, 0, 50, 50, {}, 3000);
        far_field = site(SITE_AIRFIELD, 0, 90, 50, {}, 1000);
        port = site(SITE_PORT, 0, 50, 80, {}, 5000);
        far_port = site(SITE_PORT, 0, 90, 80, {}, 1000);
        dump = site(SITE_DUMP, 0, 60, 60, {}, 100);
        // Levels that no supply here crosses, so that the round trips leave
        // the flags as they were.
        for (Target_Site* s : {airfield, far_field, port, far_port, dump}) {
            s->max_supply = 6000;
            s->need_level = 0;
            s->surplus_level = 6000;
        }
    }

    // A supply flight of count aircraft of the type from the airfield to
    // the far field, and its mission entered in the air table.
    flight* supply_flight(int type, int count)
    {
        plane_mission* m = air_mission(Qty_Pl_Ms);
        m->mis_type = MIS_SUPPLY;
        GAM_Subscript = Qty_Pl_Ms - 1;
        return add_flight(m, type, count, TASK_SUPPLY);
    }

    flight* add_flight(plane_mission* m, int type, int count, int task)
    {
        flight* f = m->flights[m->create_new_flight()];
        f->ac_type = type;
        f->count = count;
        f->task = task;
        f->pos = airfield->pos;
        route(f, {at(airfield, 1), at(far_field, WPT_UN_LOAD), at(airfield, 2)});
        return f;
    }

    template <class M>
    group* add_group(M* m, int type, int count, const Target_Site* from, const Target_Site* to)
    {
        group* g = m->groups[m->create_new_group()];
        g->unit_type = type;
        g->count = count;
        g->task = TASK_SUPPLY;
        g->pos = from->pos;
        route(g, {at(from), at(to)});
        return g;
    }

    // Changes a member's unit count as an editor does: refund, change,
    // charge.
    template <class M>
    static void resize(M* m, int count)
    {
        load_stores(m, WPT_UN_LOAD);
        pay_4_units(m, WPT_UN_LOAD);
        m->count = count;
        load_stores(m, WPT_LOAD);
        pay_4_units(m, WPT_LOAD);
    }
};

TEST_F(Ledger, SupplyFlightMadeEnlargedReducedAndDeleted)
{
    const std::string before = test_support::campaign_dump();
    flight* f = supply_flight(14, 2);  // C-130, 125 each
    plane_mission* m = f->mission;
    load_stores(m);
    pay_4_units(m);
    EXPECT_EQ(airfield->supply, 3000 - 250 - 40);
    EXPECT_EQ(far_field->supply_missions[0], m);
    EXPECT_EQ(far_field->being_supplied(), 1);

    // An escort flight pays for its aircraft and carries nothing.
    flight* escort = add_flight(m, 8, 2, 0);
    load_stores(escort, WPT_LOAD);
    pay_4_units(escort, WPT_LOAD);
    EXPECT_EQ(airfield->supply, 2710 - 40);
    EXPECT_EQ(far_field->being_supplied(), 1);  // entered once

    resize(f, 4);
    EXPECT_EQ(airfield->supply, 2670 - 250 - 40);
    resize(f, 1);
    EXPECT_EQ(airfield->supply, 2380 + 375 + 60);
    EXPECT_EQ(far_field->supply_missions[0], m);

    Global_Air_Flight = 1;
    EXPECT_EQ(del_air_flight(), 1);  // the escort's aircraft come back
    EXPECT_EQ(airfield->supply, 2815 + 40);
    EXPECT_EQ(del_air_miss(m), -1);
    EXPECT_EQ(far_field->being_supplied(), 0);
    EXPECT_EQ(test_support::campaign_dump(), before);
}

TEST_F(Ledger, SeaSupplyGroupAndPortToAirfieldConvoy)
{
    const std::string before = test_support::campaign_dump();
    ship_mission* sea = group_mission(0, 0, ship_miss, Qty_Sh_Ms);
    sea->mis_type = MIS_SEA_SUPPLY;
    group* ships = add_group(sea, 36, 1, port, far_port);  // 2000 a ship
    group* escort = add_group(sea, 38, 2, port, far_port);
    escort->task = 0;
    load_stores(sea);
    pay_4_units(sea);
    EXPECT_EQ(port->supply, 5000 - 2000 - 30 - 60);
    EXPECT_EQ(far_port->supply_missions[0], sea);

    ground_mission* convoy = group_mission(1, 0, ground_miss, Qty_Gr_Ms);
    convoy->mis_type = MIS_SUPPLY;
    group* trucks = add_group(convoy, 49, 4, port, airfield);  // 650 each to an airfield
    add_group(convoy, 49, 4, port, dump);                     // 25 each elsewhere
    load_stores(convoy);
    pay_4_units(convoy);
    EXPECT_EQ(port->supply, 2910 - 2600 - 20 - 100 - 20);
    EXPECT_EQ(airfield->supply_missions[0], convoy);
    EXPECT_EQ(dump->supply_missions[0], convoy);

    resize(trucks, 2);
    EXPECT_EQ(port->supply, 170 + 1300 + 10);
    resize(ships, 1);  // an unchanged size costs nothing
    EXPECT_EQ(port->supply, 1480);

    // Deleting a group, then the missions, gives everything else back.
    GSM_Subscript = 0;
    Global_Sea_Group = 1;
    EXPECT_EQ(del_sea_group(), 1);
    EXPECT_EQ(port->supply, 1480 + 60);
    EXPECT_EQ(del_grd_group(0, 1), 1);
    EXPECT_EQ(port->supply, 1540 + 100 + 20);
    EXPECT_EQ(dump->being_supplied(), 0);
    EXPECT_EQ(del_sea_miss(0), -1);
    EXPECT_EQ(del_grd_miss(0), -1);
    EXPECT_EQ(port->supply, 5000);
    EXPECT_EQ(test_support::campaign_dump(), before);
}

TEST_F(Ledger, ChargesStopAtZeroAndRefundsAtTheMaximum)
{
    flight* f = supply_flight(1, 1);  // one C-17: 500 and 20
    airfield->supply = 100;
    load_stores(f, WPT_LOAD);
    EXPECT_EQ(airfield->supply, 0);
    // The refund gives back the whole load although the charge took only
    // 100 of it.
    load_stores(f, WPT_UN_LOAD);
    EXPECT_EQ(airfield->supply, 500);
    airfield->supply = 5990;
    load_stores(f, WPT_UN_LOAD);
    pay_4_units(f, WPT_UN_LOAD);
    EXPECT_EQ(airfield->supply, 6000);
    // A supply already above the maximum is not lowered by a refund.
    airfield->supply = 6001;
    load_stores(f, WPT_UN_LOAD);
    pay_4_units(f, WPT_UN_LOAD);
    EXPECT_EQ(airfield->supply, 6001);
    // Loading raises the start site's flags as its supply now stands.
    airfield->need_level = 6500;
    load_stores(f, WPT_LOAD);
    EXPECT_EQ(airfield->needs_supply, 1);
}

TEST_F(Ledger, DeliverySiteAndItsTenSlots)
{
    flight* f = supply_flight(1, 1);
    EXPECT_EQ(f->get_dest_site(), far_field);  // the unloading waypoint
    f->Del_waypoint(1);
    EXPECT_EQ(f->get_dest_site(), airfield);  // else the last one
    FULL_WYPT_TYPE nowhere = at(airfield, 2);
    nowhere.x = 200;
    nowhere.index = f->wpt_count;
    f->Add_waypoint(nowhere);
    EXPECT_EQ(f->get_dest_site(), nullptr);
    mark_dest_site(f);  // registered nowhere, and nothing breaks
    for (Target_Site* s : {airfield, far_field})
        EXPECT_EQ(s->being_supplied(), 0);

    std::vector<plane_mission*> missions;
    for (int i = 0; i < 11; ++i) {
        flight* g = supply_flight(1, 1);
        mark_dest_site(g);
        missions.push_back(g->mission);
    }
    EXPECT_EQ(far_field->being_supplied(), 10);  // the eleventh is not entered
    EXPECT_EQ(far_field->supply_missions[9], missions[9]);
    mark_dest_site(missions[3]->flights[0], WPT_UN_LOAD);
    EXPECT_EQ(far_field->supply_missions[3], nullptr);
    mark_dest_site(missions[10]->flights[0]);
    EXPECT_EQ(far_field->supply_missions[3], missions[10]);
}

TEST_F(Ledger, SimulatorMissionModeChangesNothing)
{
    flight* f = supply_flight(14, 2);
    ship_mission* sea = group_mission(1, 0, ship_miss, Qty_Sh_Ms);
    sea->mis_type = MIS_SEA_SUPPLY;
    add_group(sea, 36, 1, port, far_port);
    Global_Mode = 2;
    const std::string before = test_support::campaign_dump();
    for (mission* m : {static_cast<mission*>(f->mission), static_cast<mission*>(sea)}) {
        load_stores(m);
        pay_4_units(m);
        load_stores(m, WPT_UN_LOAD);
        pay_4_units(m, WPT_UN_LOAD);
    }
    mark_dest_site(f);
    EXPECT_EQ(test_support::campaign_dump(), before);
    EXPECT_EQ(f->get_dest_site(), far_field);  // answered in every mode
}

}  // namespace
