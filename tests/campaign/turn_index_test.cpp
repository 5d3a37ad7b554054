#include <memory>
#include <string>
#include <vector>

#include "campaign/ai_supply_parts.h"
#include "campaign/situation.h"
#include "campaign/turn_index.h"
#include "campaign_fixture.h"
#include "model/delete_missions.h"
#include "model/mission.h"
#include "model/unit_creation.h"
#include "model/units.h"

namespace {

class TurnIndexTest : public CampaignTest {
protected:
    void TearDown() override
    {
        Sit = nullptr;
        sit_.reset();
        CampaignTest::TearDown();
    }

    // A situation whose unit records are the pool's units as they stand.
    void save_records()
    {
        sit_ = std::make_unique<situation>();
        Sit = sit_.get();
        for (int i = 0; i < Num_Mobiles; ++i) {
            const FULL_MOBILE_TYPE* u = Mobile[i];
            SIT_MOBILE_TYPE r;
            std::snprintf(r.name, sizeof r.name, "%s", u->pilot.name);
            r.type = u->type;
            r.status = u->status;
            r.alleg = u->allegiance;
            r.mission = u->mission;
            r.pos = u->pilot.pos;
            Sit->add_mob(r);
        }
    }

    std::unique_ptr<situation> sit_;
};

// Transports made for an airlift that then fails leave the pool within the
// turn. Whatever the index held of them before is forgotten: a later look-up
// neither touches the destroyed units nor names their pool entries.
TEST_F(TurnIndexTest, UnitsRemovedInTheTurnAreForgotten)
{
    Target_Site* edge = site(SITE_AIRFIELD, 0, 100, 0);
    FULL_MOBILE_TYPE* kept = unit_of(4, 0, edge);
    std::snprintf(kept->pilot.name, sizeof kept->pilot.name, "\"KEPT\"");
    turn_scope scope;
    turn_index& idx = scope.index();
    const int first = Num_Mobiles;
    const int names_before = hi_strt;
    ASSERT_EQ(create_units(edge, 0, static_cast<mobiletypes>(4), 2), 1);
    ASSERT_EQ(Num_Mobiles, first + 2);
    const std::string name = bare_name(Mobile[first]->pilot.name, sizeof Mobile[first]->pilot.name);
    ASSERT_FALSE(name.empty());
    // The index is made while they stand in the pool.
    EXPECT_EQ(idx.named_unit(name), Mobile[first]);
    EXPECT_EQ(idx.units_at(4, 0, 100, 0).size(), 3u);

    remove_new_units(first, names_before);
    ASSERT_EQ(Num_Mobiles, first);
    EXPECT_EQ(hi_strt, names_before);
    EXPECT_EQ(idx.named_unit(name), nullptr);
    EXPECT_EQ(idx.units_at(4, 0, 100, 0), std::vector<int>{kept->subscript});
    EXPECT_EQ(idx.named_unit("KEPT"), kept);
    // A unit made afterwards in a removed unit's entry is found by its own
    // name only.
    ASSERT_EQ(create_units(edge, 0, static_cast<mobiletypes>(8), 1), 1);
    EXPECT_EQ(idx.named_unit(name), nullptr);
    EXPECT_EQ(idx.free_of_type_at(8, 0, 100, 0), Mobile[first]);
}

// The situation's records stand for the pool's units in pool order while
// the two agree unit by unit; a vehicle, which has no name of its own, is
// found no other way.
TEST_F(TurnIndexTest, ARecordStandsForThePoolUnitInItsPlaceWhileThePoolAgrees)
{
    Target_Site* depot = site(SITE_TOWN, 0, 100, 100);
    FULL_MOBILE_TYPE* truck = unit_of(49, 0, depot);
    FULL_MOBILE_TYPE* ship = unit_of(36, 0, depot);
    std::snprintf(ship->pilot.name, sizeof ship->pilot.name, "\"SHIP\"");
    FULL_MOBILE_TYPE* other = unit_of(49, 0, depot);
    save_records();
    {
        turn_index idx;
        EXPECT_EQ(idx.unit_for_record(0), truck);
        EXPECT_EQ(idx.unit_for_record(1), ship);
        EXPECT_EQ(idx.record_for_unit(other), Sit->mobs[2].get());
        EXPECT_EQ(idx.unit_for_record(3), nullptr);
    }
    // The truck in place 0 is of another side than its record: the pool
    // no longer agrees. The ship is still found by its name; no truck is.
    truck->allegiance = 1;
    {
        turn_index idx;
        EXPECT_EQ(idx.unit_for_record(0), nullptr);
        EXPECT_EQ(idx.unit_for_record(1), ship);
        EXPECT_EQ(idx.unit_for_record(2), nullptr);
        EXPECT_EQ(idx.record_for_unit(other), nullptr);
    }
    // A record beyond the pool: no agreement either.
    truck->allegiance = 0;
    Sit->add_mob(*Sit->mobs[0]);
    {
        turn_index idx;
        EXPECT_EQ(idx.unit_for_record(2), nullptr);
        EXPECT_EQ(idx.unit_for_record(1), ship);
    }
}

}  // namespace

namespace {

// A step may destroy missions later in the turn (flights deleted for want
// of supply): the index then holds none of them. The missions of a kind are
// walked anew, and an ended mission still to leave the plan with the others
// is forgotten, so that no later step meets a freed mission through it.
TEST_F(TurnIndexTest, MissionsDestroyedInTheTurnAreForgotten)
{
    plane_mission* kept = air_mission(0, 1);
    plane_mission* deleted = air_mission(1, 1);
    plane_mission* ended = air_mission(2, 1);
    Num_Missions = 3;
    turn_scope scope;
    turn_index& idx = scope.index();
    ASSERT_EQ(idx.missions_like(kept->mis_type, MEDIUM_AIR, kept->allegiance, 1).size(), 3u);
    idx.mission_ended(ended);
    ASSERT_EQ(del_air_miss(deleted), -1);
    ASSERT_EQ(del_air_miss(ended), -1);
    EXPECT_EQ(idx.missions_like(kept->mis_type, MEDIUM_AIR, kept->allegiance, 1), std::vector<mission*>{kept});
    EXPECT_TRUE(idx.take_ended().empty());
}

}  // namespace

// The pools of one place are kept apart by type and side together: a unit
// of type 5 of side 0 and one of type 4 of side 1 at one base are each
// found only under their own type and side, as is a free unit.
TEST_F(TurnIndexTest, UnitsOfOtherTypesAndSidesAtOnePlaceAreApart)
{
    Target_Site* base = site(SITE_AIRFIELD, 0, 100, 0);
    FULL_MOBILE_TYPE* five = unit_of(5, 0, base);
    FULL_MOBILE_TYPE* four = unit_of(4, 1, base);
    turn_scope scope;
    turn_index& idx = scope.index();
    EXPECT_EQ(idx.units_at(5, 0, 100, 0), std::vector<int>{five->subscript});
    EXPECT_EQ(idx.units_at(4, 1, 100, 0), std::vector<int>{four->subscript});
    EXPECT_EQ(idx.units_at(1, 4, 100, 0), std::vector<int>{});
    EXPECT_EQ(idx.free_of_type_at(4, 1, 100, 0), four);
    EXPECT_EQ(idx.free_of_type_at(5, 0, 100, 0), five);
}
