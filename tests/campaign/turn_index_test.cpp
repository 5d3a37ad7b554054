#include <string>
#include <vector>

#include "campaign/ai_supply_parts.h"
#include "campaign/turn_index.h"
#include "campaign_fixture.h"
#include "model/unit_creation.h"
#include "model/units.h"

namespace {

class TurnIndexTest : public CampaignTest {};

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

}  // namespace
