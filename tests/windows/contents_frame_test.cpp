// The click entries of the normal windows: the selection snapshot a block
// reads, a block's early return, and the player's flight.
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/input.h"
#include "kit/kit_globals.h"
#include "support/window_fixture.h"
#include "windows/mwindow.h"

namespace {

using ContentsClicks = WindowTest;

// An air mission of two flights at entry 0 of the table.
plane_mission* first_air_mission(int number)
{
    auto* m = new plane_mission();
    m->number = number;
    m->create_new_flight();
    m->create_new_flight();
    plane_miss[0] = m;
    Qty_Pl_Ms = 1;
    return m;
}

void drop_first_air_mission()
{
    delete plane_miss[0];
    plane_miss[0] = nullptr;
    Qty_Pl_Ms = 0;
    GAM_Subscript = -1;
    Global_Air_Mission = -1;
    Global_Air_Flight = 0;
}

int block_result = click_finished;
selection_snapshot seen;

// A block that reads the snapshot, then moves the selection to flight 0.
int selecting_block(mwindow&, int, int)
{
    seen = click_selection;
    Global_Air_Flight = 0;
    return block_result;
}

TEST_F(ContentsClicks, BlockSeesTheSelectionBeforeTheClickAndMayReturnEarly)
{
    plane_mission* m = first_air_mission(3);
    GAM_Subscript = 0;
    Global_Air_Mission = 3;
    Global_Air_Flight = 1;

    window_contents table;
    table.click = selecting_block;
    open(WIN_ALLIANCES, 1);
    mwindow& al = *Window[WIN_ALLIANCES];
    al.contents = &table;

    // Returning at once: the result stands and the held button is not awaited.
    block_result = 0;
    hb.move(al.x + 5, al.y + 5).down(1);
    poll();
    EXPECT_EQ(al.normal_inside_react_1(al.x + 5, al.y + 5), 0);
    EXPECT_EQ(mousebuts, 1);
    EXPECT_EQ(seen.air_flight, 1);
    EXPECT_EQ(seen.air_flt, m->flights[1]);
    EXPECT_EQ(seen.sea_grp, nullptr);

    // A finished block: the entry waits for the release and gives 1.
    block_result = click_finished;
    Global_Air_Flight = 1;
    hb.up(1);
    EXPECT_EQ(al.normal_inside_react_1(al.x + 5, al.y + 5), 1);
    EXPECT_EQ(mousebuts, 0);
    EXPECT_EQ(seen.air_flt, m->flights[1]);
    al.contents = &empty_contents;
    drop_first_air_mission();
}

TEST_F(ContentsClicks, PlayerFlightIsTheMissionAndIndexChosen)
{
    plane_mission* m = first_air_mission(4);
    plane_mission::player_mission = 4;
    flight::player_flight = 1;
    EXPECT_EQ(is_player_flight(m->flights[1]), 1);
    EXPECT_EQ(is_player_flight(m->flights[0]), 0);
    plane_mission::player_mission = 5;
    EXPECT_EQ(is_player_flight(m->flights[1]), 0);
    EXPECT_EQ(is_player_flight(nullptr), 0);
    plane_mission::player_mission = -1;
    flight::player_flight = 0;
    drop_first_air_mission();
}

}  // namespace
