// The load's search for the player's flight made again by the turn: a
// carried mission rebuilt from the situation leaves a copy of the player's
// flight in its place, which keeps the role only when the old flight's
// units fly it and the player may fly it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/player_flight_file.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/units.h"
#include "planning/player_flight.h"
#include "shell/campaign_load.h"
#include "support/plan_fixture.h"

namespace {

class PlayerFlightMadeAgain : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        plan_test::fill_builtin_tables();
        world_status_conf[1] = 8;
    }

    // Air mission `number` with `flights` flights of two Stormlancers of the
    // player's side, 08:00 to 09:00.
    plane_mission* stormlancers(int number, int flights)
    {
        plane_mission* m = air_mission(number, flights);
        for (int i = 0; i < flights; ++i) {
            flight* f = m->flights[i];
            f->ac_type = 5;
            f->allegiance = 0;
            f->count = 2;
            for (int k = 0; k < 2; ++k) {
                FULL_WYPT_TYPE w;
                w.index = k;
                w.hour = static_cast<char>(8 + k);
                f->Add_waypoint(w);
            }
        }
        return m;
    }
    // A unit of the pool flying flight f.
    static FULL_MOBILE_TYPE* pilot_of(flight* f)
    {
        auto* u = new FULL_MOBILE_TYPE();
        u->flight = f;
        Mobile[Num_Mobiles++] = u;
        return u;
    }
};

// The turn ended mission 3, whose flight 2 was the player's, and made it
// again from the situation: the copy in the same slot keeps the role when
// a unit of the old flight flies it, and only then; a copy of another
// size, or one the player can no longer fly, does not keep it either.
TEST_F(PlayerFlightMadeAgain, TheCopyFlownByTheOldCrewKeepsTheRole)
{
    plane_mission* before = stormlancers(3, 2);
    flight* old = before->flights[1];
    const std::string text = flight_text(old);
    ASSERT_EQ(text.rfind("Ms 4 Flt 2: 2 ", 0), 0u) << text;
    const std::vector<FULL_MOBILE_TYPE*> crew = {pilot_of(old), pilot_of(old)};
    // The turn ends the old mission (its number goes) and frees its units
    // until the copy takes them.
    before->number = 9;
    for (FULL_MOBILE_TYPE* u : crew)
        u->flight = nullptr;
    plane_mission* again = stormlancers(3, 2);
    flight* copy = again->flights[1];
    ASSERT_EQ(flight_text(copy), text);
    FULL_MOBILE_TYPE* stranger = pilot_of(nullptr);

    struct row {
        const char* what;
        FULL_MOBILE_TYPE* flies;  // the unit on the copy
        int count;                // the copy's size
        char landing;             // the copy's landing hour
        bool kept;
    };
    const row rows[] = {
        {"one of the old crew flies it", crew[1], 2, 9, true},
        {"a unit that never flew the old flight flies it", stranger, 2, 9, false},
        {"nobody flies it", nullptr, 2, 9, false},
        {"the copy has another size", crew[0], 3, 9, false},
        {"the copy lands after the player's hours", crew[0], 2, 16, false},
        {"the copy lands at the last of the player's hours", crew[0], 2, 15, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        for (int i = 0; i < Num_Mobiles; ++i)
            Mobile[i]->flight = nullptr;
        if (r.flies != nullptr)
            r.flies->flight = copy;
        copy->count = r.count;
        copy->wpts[1]->hour = r.landing;
        flight* found = player_flight_made_again(text, crew);
        EXPECT_EQ(found, r.kept ? copy : nullptr);
    }
    // The other flight of the copy, flown by the crew, is never the one.
    for (int i = 0; i < Num_Mobiles; ++i)
        Mobile[i]->flight = nullptr;
    copy->count = 2;
    copy->wpts[1]->hour = 9;
    crew[0]->flight = again->flights[0];
    EXPECT_EQ(player_flight_made_again(text, crew), nullptr);
}

}  // namespace
