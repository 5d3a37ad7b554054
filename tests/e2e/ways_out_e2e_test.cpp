// The ways the boxes give, followed on the sample world as a user follows
// them. In simulator mode, without a campaign in the folder, Alt+6's
// "Trouble!" gives the way to begin one, Open Campaign refuses and leaves
// the simulation open with its windows and its unsaved work, and the way
// given (the program started with CAMPAIGN) leads to a campaign that Alt+6
// turns into a simulation. With a campaign in the folder (new at 08:00,
// after one and two sorties at 16:00 and 00:00) the box gives Open
// Campaign, which loads it, and Alt+6 then converts it. And a combat sortie
// started where the zone holds no units for a supply escort offers none,
// builds with every default, and leaves out one ticked all the same, at the
// place picked.
#include <filesystem>
#include <functional>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "files/mission_file.h"
#include "kit/button.h"
#include "kit/kit_globals.h"
#include "kit/list_layout.h"
#include "kit/msgbox.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/units.h"
#include "platform/input.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "shell/modes.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

namespace {

constexpr unsigned char WO_ENTER = 13, WO_ESC = 27, WO_DOWN = 80, WO_RIGHT = 77;

const std::vector<std::string> wo_begin_one = {"Alt+6 turns a campaign's missions", "into a simulation, and this folder",
                                               "holds no campaign. To begin one,", "start the program with the word",
                                               "CAMPAIGN: it offers a new one."};
const std::vector<std::string> wo_open_it = {"Alt+6 turns a campaign's missions", "into a simulation: open the",
                                             "campaign first (File, Campaign,", "Open Campaign)."};
const char* const wo_groups[] = {"ARMORED PATROL", "SUPPLY ESCORT", "AIR DEFENSE ESCORT"};

// The windows open on the desktop, by kind.
std::set<int> wo_open_windows()
{
    std::set<int> open;
    for (int i = 0; i < NUM_WINDOWS; ++i)
        if (Window[i] != nullptr && Window[i]->state == WIN_OPEN)
            open.insert(i);
    return open;
}

class WaysOutOnWorld : public shell_test::BoxRecordingRunTest {
protected:
    WaysOutOnWorld() : BoxRecordingRunTest("vk_e2e_ways_out_") {}

    // The box shown last and the lines under its title.
    std::vector<std::string> last_lines() const { return boxes.empty() ? std::vector<std::string>{} : boxes.back().lines; }

    // Alt+6 with a campaign loaded: "Changes Made!" answered Yes when the
    // load left work to save, Enter on the victory conditions; the
    // simulation is then open. Then `then`.
    void converts(std::function<void()> then)
    {
        hb.marker([this, then] {
            ASSERT_EQ(Global_Mode, 1);
            ASSERT_EQ(cmpn_loaded, 1);
            const bool asks = work_pending() != 0;
            hb.polls(2).press('6', plat::kAlt);
            if (asks)
                hb.wait_for(plat::kEventBox).key(WO_ENTER, 0);  // Changes Made!: Yes
            hb.wait_for(plat::kEventBox).key(WO_ENTER, 0);      // the victory conditions
            hb.polls(20).wait_for(plat::kEventMainLoop).marker([then] {
                EXPECT_EQ(Global_Mode, 2);
                EXPECT_STREQ(simfile, "TEMP2.CFG");
                then();
            });
        });
    }

    // File, Campaign, Open Campaign.
    void open_campaign() { hb.polls(5).press('f', plat::kAlt).polls(5).key(0, WO_RIGHT).polls(5).key(WO_ENTER, 0); }

    // NATO's COMBAT SORTIE from Ground Mission Control's Add Mission: the
    // start clicked at (x, y) (the zone first offered when x is -1), the
    // destination as offered, SUPPLY ESCORT clicked in the groups when
    // `tick_supply`, and every box after answered with Enter until the one
    // that ends the request. Then `then` with the boxes of the request.
    void combat_sortie(int x, int y, bool tick_supply, std::function<void(std::vector<shown_box>)> then)
    {
        const mwindow& list = *Window[WIN_GROUND_MISSIONS];
        if (list.state != WIN_OPEN || list.focus_level != 1)
            Toggle_Window(WIN_GROUND_MISSIONS);
        hb.polls(10).marker([this, x, y, tick_supply, then] {
            const size_t from = boxes.size();
            const Button& add = *Window[WIN_GROUND_MISSIONS]->widgets->buttons[0];
            hb.move(add.x + add.get_width() / 2, add.y + add.get_height() / 2).down().polls(10).up();
            hb.wait_for(plat::kEventBox).key(WO_ENTER, 0);  // NATO
            hb.wait_for(plat::kEventBox);
            for (int i = 0; i < 4; ++i)
                hb.key(0, WO_DOWN);
            hb.key(WO_ENTER, 0);  // COMBAT SORTIE
            hb.wait_for(plat::kEventBox);
            if (x >= 0)
                hb.click(115 + x, 384 - y).polls(5);
            hb.key(WO_ENTER, 0);
            hb.wait_for(plat::kEventBox).key(WO_ENTER, 0);  // the destination offered
            hb.wait_for(plat::kEventBox).marker([this, tick_supply, from, then] {
                if (tick_supply) {
                    const list_layout L =
                        measure_list_box("Add New Ground Mission", "Groups to Include?", 3, wo_groups, -1, -1);
                    hb.click(L.entry_x + 4, L.top + 30 + 2 * L.row + 4).polls(5);
                }
                hb.key(WO_ENTER, 0);
                answer_to_the_end(from, then, 0);
            });
        });
    }

    void answer_to_the_end(size_t from, std::function<void(std::vector<shown_box>)> then, int step)
    {
        hb.wait_for(plat::kEventBox).marker([this, from, then, step] {
            const std::string title = boxes.size() > from ? boxes.back().title : "";
            const bool ended = title == "Mission Request Successful." || title == "Mission Request Failed!";
            hb.key(WO_ENTER, 0);
            if (!ended && step < 8) {
                answer_to_the_end(from, then, step + 1);
                return;
            }
            hb.polls(20).wait_for(plat::kEventMainLoop).marker([this, from, then] {
                then(std::vector<shown_box>(boxes.begin() + static_cast<long>(from), boxes.end()));
            });
        });
    }
};

// A free ground unit counted by the ground wizard in the zone round (x, y):
// free, or a NATO reserve.
bool wo_in_zone(const FULL_MOBILE_TYPE* u, int x, int y)
{
    const bool counted = (u->mission == -1 && u->status == UNIT_OK) ||
                         (u->status == UNIT_RESERVED && u->allegiance == 0 && Global_Reserved_Sanctity != 2);
    return u->medium == MEDIUM_GROUND && counted && u->pilot.pos.x >= x - 5 && u->pilot.pos.x <= x + 5 &&
           u->pilot.pos.y >= y - 5 && u->pilot.pos.y <= y + 5;
}

// A point of a NATO zone that the ground picker shows where the zone round
// it holds units for an armored patrol (an M1, Leopard, Bradley or
// Warrior... of the types it takes) and none for a supply escort (a truck,
// a Marder or a bridge layer: 49, 59, 60); x -1 when there is none.
std::pair<int, int> wo_zone_without_supply_escort()
{
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr || u->medium != MEDIUM_GROUND || u->allegiance != 0 || u->mission != -1)
            continue;
        const int x = u->pilot.pos.x, y = u->pilot.pos.y;
        if (y > 355 || y < 5 || x < 5 || x > 394 || Alleg_Mtx[(400 - y) / 10][x / 10] != 0)
            continue;
        bool patrol = false, escort = false;
        for (int k = 0; k < Num_Mobiles; ++k) {
            const FULL_MOBILE_TYPE* v = Mobile[k];
            if (v == nullptr || !wo_in_zone(v, x, y))
                continue;
            patrol = patrol || v->type == 51 || v->type == 56 || v->type == 57 || v->type == 58;
            escort = escort || v->type == 49 || v->type == 59 || v->type == 60;
        }
        if (patrol && !escort)
            return {x, y};
    }
    return {-1, -1};
}

}  // namespace

// The sample world in simulator mode, with a combat sortie made and not
// saved: Alt+6 says that the folder holds no campaign and how to begin one;
// Open Campaign refuses and leaves everything open as it was; leaving asks
// about the unsaved work. Followed, the way given begins a campaign, and
// Alt+6 turns it into a simulation.
TEST_F(WaysOutOnWorld, WithoutACampaignTheBoxesGiveTheWayThatBeginsOne)
{
    int missions = -1;
    std::string file;
    std::set<int> windows;
    bool stayed = false, converted = false;
    hb.wait_for(plat::kEventMainLoop).polls(10).marker([&] {
        ASSERT_EQ(Global_Mode, 2);
        // In simulator mode every escort can be made: all three are offered.
        combat_sortie(-1, -1, false, [&](const std::vector<shown_box>& seen) {
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back().title, "Mission Request Successful.");
            ASSERT_GT(Qty_Gr_Ms, 0);
            EXPECT_EQ(ground_miss[Qty_Gr_Ms - 1]->count, 3);
            missions = Num_Missions;
            file = simfile;
            windows = wo_open_windows();
            EXPECT_EQ(work_pending(), 1);
            hb.polls(2).press('6', plat::kAlt).wait_for(plat::kEventBox).marker([&] {
                EXPECT_EQ(boxes.back().title, "Trouble!");
                const std::vector<std::string> lines = last_lines();
                EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), wo_begin_one);
            });
            hb.key(WO_ENTER, 0);
            open_campaign();
            hb.wait_for(plat::kEventBox).marker([&] { EXPECT_EQ(boxes.back().title, "Can't open campaign file!"); });
            hb.key(WO_ENTER, 0).polls(10).wait_for(plat::kEventMainLoop).marker([&] {
                EXPECT_EQ(Global_Mode, 2);
                EXPECT_EQ(Num_Missions, missions);
                EXPECT_EQ(std::string(simfile), file);
                EXPECT_EQ(wo_open_windows(), windows);
                EXPECT_EQ(work_pending(), 1);
            });
            // Leaving by the window's close button asks about the work; Esc stays.
            hb.close_window().wait_for(plat::kEventBox).marker([&] {
                EXPECT_EQ(boxes.back().title, "Changes Made!");
            });
            hb.key(WO_ESC, 0).polls(10).wait_for(plat::kEventMainLoop).marker([&] {
                EXPECT_EQ(Num_Missions, missions);
                stayed = true;
                hb.press('x', plat::kAlt);
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(std::filesystem::exists(dir / "CAMPAIGN.CG"));

    // The way given: the program started with the word CAMPAIGN offers a
    // new campaign (four boxes, each with Enter); Alt+6 converts it.
    shell_test::release_program();
    shell_test::reset_program_state();
    for (int i = 0; i < 4; ++i)
        hb.wait_for(plat::kEventBox).key(WO_ENTER, 0);
    hb.wait_for(plat::kEventMainLoop).polls(10);
    converts([&] {
        converted = true;
        hb.press('x', plat::kAlt);
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_TRUE(converted);
    EXPECT_TRUE(std::filesystem::exists(dir / "CAMPAIGN.CG"));
}

// Open Campaign from a simulation where a directory stands under the
// campaign file's name: the load says so and the simulation is open again.
// With unsaved work: Cancel on "Changes Made!" keeps the simulation open
// with its work, and says nothing more.
// Yes saves it; where the folder's campaign is then refused by its load,
// the simulation is opened again as just saved, nothing of it lost.
TEST_F(WaysOutOnWorld, ARefusedOpenCampaignLeavesTheSimulationOpen)
{
    int missions = -1;
    std::string file;
    bool reopened = false;
    std::function<void()> directory_told;
    hb.wait_for(plat::kEventMainLoop).polls(10).marker([&] {
        ASSERT_EQ(Global_Mode, 2);
        // A directory under the campaign file's name: the load says so, and
        // the simulation, with nothing unsaved, is open again.
        missions = Num_Missions;
        std::filesystem::create_directory(dir / "campaign.cg");
        open_campaign();
        hb.wait_for(plat::kEventBox).marker([&] {
            EXPECT_EQ(last_lines(), std::vector<std::string>{"CAMPAIGN.CG is a directory."});
        });
        hb.key(WO_ENTER, 0).polls(10).wait_for(plat::kEventMainLoop).marker([&] { directory_told(); });
    });
    directory_told = [&] {
        EXPECT_EQ(Global_Mode, 2);
        EXPECT_EQ(Num_Missions, missions);
        std::filesystem::remove(dir / "campaign.cg");
        combat_sortie(-1, -1, false, [&](const std::vector<shown_box>&) {
            missions = Num_Missions;
            file = simfile;
            ASSERT_EQ(work_pending(), 1);
            // A campaign that its load refuses: both files empty.
            write_text_file((dir / "CAMPAIGN.CG").string(), "");
            write_text_file((dir / "MISSION.CFG").string(), "");
            const size_t from = boxes.size();
            open_campaign();
            hb.wait_for(plat::kEventBox).marker([this] { EXPECT_EQ(boxes.back().title, "Changes Made!"); });
            hb.key(WO_ESC, 0).polls(10).wait_for(plat::kEventMainLoop).marker([&, from] {
                EXPECT_EQ(boxes.size(), from + 1);
                EXPECT_EQ(Global_Mode, 2);
                EXPECT_EQ(Num_Missions, missions);
                EXPECT_EQ(work_pending(), 1);
                EXPECT_EQ(menu0b[2].state, active);  // Save Simulation
                open_campaign();
                hb.wait_for(plat::kEventBox).key(WO_ENTER, 0);  // Changes Made!: Yes
                hb.answer_boxes(WO_ENTER).wait_for(plat::kEventMainLoop).polls(10).marker([&] {
                    EXPECT_EQ(Global_Mode, 2);
                    EXPECT_EQ(std::string(simfile), file);
                    EXPECT_EQ(Num_Missions, missions);
                    EXPECT_EQ(work_pending(), 0);
                    reopened = true;
                    hb.press('x', plat::kAlt);
                });
            });
        });
    };
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(reopened);
    // The empty files' refusal was told.
    bool refused = false;
    for (const shown_box& b : boxes)
        refused = refused || b.title == "Request Failed!";
    EXPECT_TRUE(refused);
}

// A campaign in the folder, the program in simulator mode: Alt+6 gives Open
// Campaign, which loads the campaign at its hour, and Alt+6 then turns it
// into a simulation.
class WaysOutAtTheHour : public WaysOutOnWorld, public ::testing::WithParamInterface<int> {};

TEST_P(WaysOutAtTheHour, WithACampaignAltSixGivesOpenCampaignWhichLoadsIt)
{
    const int periods = GetParam();
    const std::vector<uint8_t> config = read_bytes((dir / "KOVA.CFG").string());
    campaign(periods);
    hb.clear_script();  // the load comes with Open Campaign, below
    write_bytes((dir / "KOVA.CFG").string(), config);
    bool converted = false;
    hb.wait_for(plat::kEventMainLoop).polls(10).marker([&] {
        ASSERT_EQ(Global_Mode, 2);
        hb.polls(2).press('6', plat::kAlt).wait_for(plat::kEventBox).marker([&] {
            EXPECT_EQ(boxes.back().title, "Trouble!");
            const std::vector<std::string> lines = last_lines();
            EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), wo_open_it);
        });
        hb.key(WO_ENTER, 0);
        open_campaign();
        hb.answer_boxes(WO_ENTER).wait_for(plat::kEventMainLoop).polls(10).marker([&, periods] {
            EXPECT_EQ(world_status_conf[1], periods == 0 ? 8 : periods == 1 ? 16 : 0);
            EXPECT_EQ(world_status_conf[0], periods < 2 ? 0 : 1);
            converts([&] {
                converted = true;
                hb.press('x', plat::kAlt);
            });
        });
    });
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(converted);
}

// Where the zone picked holds units for an armored patrol and none for a
// supply escort, the combat sortie does not offer that escort: with every
// default it is made. Ticked all the same, the escort is left out and
// named, and the sortie is made from the place picked.
TEST_P(WaysOutAtTheHour, ACombatSortieOffersOnlyTheEscortsItCanMake)
{
    campaign(GetParam());
    bool both = false;
    hb.wait_for(plat::kEventMainLoop).polls(10).marker([&] {
        ASSERT_EQ(Global_Mode, 1);
        const std::pair<int, int> at = wo_zone_without_supply_escort();
        const int x = at.first, y = at.second;
        ASSERT_GE(x, 0) << "no such zone on the sample world";
        auto check = [x, y](const std::vector<shown_box>& seen) {
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back().title, "Mission Request Successful.");
            const ground_mission* m = ground_miss[Qty_Gr_Ms - 1];
            EXPECT_EQ(m->mis_type, 21);
            for (int g = 0; g < m->count; ++g) {
                const group* grp = m->groups[g];
                EXPECT_NE(grp->unit_type, 49);
                EXPECT_NE(grp->unit_type, 59);
                EXPECT_NE(grp->unit_type, 60);
                ASSERT_GT(grp->wpt_count, 0);
                EXPECT_EQ(grp->wpts[0]->x, x);
                EXPECT_EQ(grp->wpts[0]->y, y);
            }
        };
        combat_sortie(x, y, false, [&, check](const std::vector<shown_box>& seen) {
            check(seen);
            for (const shown_box& b : seen)
                EXPECT_NE(b.title, "Can't Create Escort Group!");
            // The next such zone, with the units the first sortie left.
            const std::pair<int, int> at2 = wo_zone_without_supply_escort();
            const int x2 = at2.first, y2 = at2.second;
            ASSERT_GE(x2, 0) << "no second such zone";
            combat_sortie(x2, y2, true, [this, x2, y2, &both](const std::vector<shown_box>& seen2) {
                ASSERT_GE(seen2.size(), 2u);
                EXPECT_EQ(seen2[0].title, "Can't Create Escort Group!");
                EXPECT_EQ(seen2[0].lines.back(), "SUPPLY ESCORT is left out.");
                EXPECT_EQ(seen2.back().title, "Mission Request Successful.");
                const ground_mission* m = ground_miss[Qty_Gr_Ms - 1];
                ASSERT_GT(m->count, 0);
                EXPECT_EQ(m->groups[0]->wpts[0]->x, x2);
                EXPECT_EQ(m->groups[0]->wpts[0]->y, y2);
                both = true;
                hb.press('x', plat::kAlt);
            });
        });
    });
    EXPECT_EQ(run({"CAMPAIGN"}), 0);
    EXPECT_TRUE(both);
}

INSTANTIATE_TEST_SUITE_P(Hours, WaysOutAtTheHour, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return p.param == 0 ? std::string("At0800") : p.param == 1 ? "At1600" : "At0000";
                         });
