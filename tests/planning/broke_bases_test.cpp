// Air missions at airbases that cannot be used are deleted before a new
// campaign's first turn, with their supply given back.
#include "planning/broke_bases.h"

#include "model/supply_fixture.h"
#include "model/supply_ledger.h"

namespace {

using BrokeBases = SupplyTest;

TEST_F(BrokeBases, EveryMissionNotUnderWayAtAnUnusableAirbaseGoes)
{
    Global_Mode = 1;
    Target_Site* broken = site(SITE_AIRFIELD, 0, 10, 10, {{TGT_RUNWAY, 60}, {TGT_TOWER, 100}}, 1000);
    Target_Site* sound = site(SITE_AIRFIELD, 0, 20, 20, {{TGT_RUNWAY, 100}, {TGT_TOWER, 100}}, 1000);
    broken->max_supply = sound->max_supply = 6500;
    // Missions 0, 1 and 3 start at the broken airbase; 1 is under way.
    const int starts[] = {broken->site_id, broken->site_id, sound->site_id, broken->site_id, broken->site_id};
    for (int n = 0; n < 5; ++n) {
        plane_mission* m = air_mission(n, 1);
        m->start_site = starts[n];
        flight* f = m->flights[0];
        f->ac_type = 8;
        f->count = 2;
        f->pos = n == 2 ? sound->pos : broken->pos;
    }
    plane_miss[1]->flights[0]->launch_state = 1;
    for (int n = 0; n < 5; ++n)
        pay_4_units(plane_miss[n]);
    EXPECT_EQ(broken->supply, 1000 - 4 * 40);

    del_flts_from_broke_bases();
    ASSERT_EQ(Qty_Pl_Ms, 2);
    EXPECT_EQ(plane_miss[0]->start_site, broken->site_id);  // under way: kept
    EXPECT_EQ(plane_miss[0]->get_leftover(), 1);
    EXPECT_EQ(plane_miss[1]->start_site, sound->site_id);
    EXPECT_EQ(broken->supply, 1000 - 40);
    EXPECT_EQ(sound->supply, 960);
}

}  // namespace
